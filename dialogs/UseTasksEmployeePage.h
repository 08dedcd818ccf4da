#pragma once

// The tasks of an employee (or of every employment of the person) with the assignment's figures.
#include "dialogs/UseTasksPage.h"

class CUseTasksEmployeePage : public CUseTasksPage
{
public:
    static constexpr int nHelpId = 21573;

    CUseTasksEmployeePage() : CUseTasksPage(nHelpId) {}

    int GetTypeResource() const override { return 2; }
    int GetColumnRoleBalance() const override { return 8; }
    int GetColumnEfficiency() const override { return 11; }
    int GetColumnFree() const override { return 10; }
    int GetColumnUtilization() const override { return 12; }
    int GetColumnCalendarDisables() const override { return 14; }
    int GetColumnVolume() const override { return 15; }
    int GetColumnAvailability() const override { return 9; }
    int GetColumnNotes() const override { return 19; }
    int GetColumnOwner() const override { return 18; }
    int GetColumnVolumeCompensator() const override { return 16; }
    int GetColumnUtilizationAdd() const override { return 13; }
    int GetColumnSubstitution() const override { return 17; }

    void AddColumns() override;
    void UpdateVirtual(int nRow, CResourceVirtual* pVirtual) override;
};
