#pragma once

// The tasks of a material with the calculation type and amount on each.
#include "dialogs/UseTasksPage.h"

class CUseTasksMaterialPage : public CUseTasksPage
{
public:
    static constexpr int nHelpId = 21575;

    CUseTasksMaterialPage() : CUseTasksPage(nHelpId) {}

    int GetTypeResource() const override { return 3; }
    int GetColumnAmount() const override { return 8; }
    int GetColumnTypeCalculate() const override { return 7; }
    int GetColumnNotes() const override { return 9; }

    void AddColumns() override;
    void UpdateVirtual(int nRow, CResourceVirtual* pVirtual) override;
};
