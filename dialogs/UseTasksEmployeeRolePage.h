#pragma once

// The tasks of an employee role with the role's quantity, utilisation and effort on each.
#include "dialogs/UseTasksPage.h"

class CUseTasksEmployeeRolePage : public CUseTasksPage
{
public:
    static constexpr int nHelpId = 21574;

    CUseTasksEmployeeRolePage() : CUseTasksPage(nHelpId) {}

    int GetTypeResource() const override { return 0; }
    int GetColumnQuantity() const override { return 8; }
    int GetColumnUtilization() const override { return 9; }
    int GetColumnVolume() const override { return 10; }
    int GetColumnNotes() const override { return 11; }

    void AddColumns() override;
    void UpdateVirtual(int nRow, CResourceVirtual* pVirtual) override;
};
