#pragma once

// The tasks of a machine (or of every machine of its group) with the free capacity and utilisation on each.
#include "dialogs/UseTasksPage.h"

class CUseTasksMachinePage : public CUseTasksPage
{
public:
    static constexpr int nHelpId = 21571;

    CUseTasksMachinePage() : CUseTasksPage(nHelpId) {}

    int GetTypeResource() const override { return 5; }
    int GetColumnFree() const override { return 8; }
    int GetColumnUtilization() const override { return 9; }
    int GetColumnNotes() const override { return 10; }

    void AddColumns() override;
    void UpdateVirtual(int nRow, CResourceVirtual* pVirtual) override;
};
