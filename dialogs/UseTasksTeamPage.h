#pragma once

// The tasks of a team with the team's availability, free capacity, productivity, utilisation and effort on each.
#include "dialogs/UseTasksPage.h"

class CUseTasksTeamPage : public CUseTasksPage
{
public:
    static constexpr int nHelpId = 21576;

    CUseTasksTeamPage() : CUseTasksPage(nHelpId) {}

    int GetTypeResource() const override { return 1; }
    int GetColumnProductivity() const override { return 9; }
    int GetColumnFree() const override { return 8; }
    int GetColumnUtilization() const override { return 10; }
    int GetColumnVolume() const override { return 11; }
    int GetColumnAvailability() const override { return 7; }
    int GetColumnNotes() const override { return 12; }

    void AddColumns() override;
    void UpdateVirtual(int nRow, CResourceVirtual* pVirtual) override;
};
