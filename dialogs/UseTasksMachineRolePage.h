#pragma once

// The tasks of a machine role with the quantity and utilisation on each.
#include "dialogs/UseTasksPage.h"

class CUseTasksMachineRolePage : public CUseTasksPage
{
public:
    static constexpr int nHelpId = 21572;

    CUseTasksMachineRolePage() : CUseTasksPage(nHelpId) {}

    int GetTypeResource() const override { return 4; }
    int GetColumnQuantity() const override { return 8; }
    int GetColumnUtilization() const override { return 9; }
    int GetColumnNotes() const override { return 10; }

    void AddColumns() override;
    void UpdateVirtual(int nRow, CResourceVirtual* pVirtual) override;
};
