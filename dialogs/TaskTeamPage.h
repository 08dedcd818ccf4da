#pragma once

// The teams a task is assigned to, each with a productivity (team units), a utilisation and
// an effort. Team assignments also feed the team filter of the employee and machine pages.
#include "dialogs/TaskResourcePage.h"

class CTaskTeamPage : public CTaskResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23170;
    static constexpr unsigned nSelectedCaptionId = 26431;
    static constexpr int nHelpId = 21475;

    CTaskTeamPage();
    ~CTaskTeamPage() override;

    int GetEnableStretchColumn() const override { return 3; }
    int GetSelectedStretchColumn() const override { return 3; }
    int GetProductivityColumn() const override { return 7; }
    int GetFreeColumn() const override { return 6; }
    int GetUtilizationColumn() const override { return 8; }
    int GetVolumeColumn() const override { return 9; }
    int GetAvailabilityColumn() const override { return 5; }
    int GetNotesColumn() const override { return 10; }
    int GetCostColumn() const override { return 8; }

    void AddColumns() override;
    void UpdateItemEnable(int nRow, CResourceReference* pPool, CResourceFilter& filter, const CXmlNode& node) override;
    void UpdateItemSelected(int nRow, CResourceReference* pPool, const CResourceVirtual& assignment) override;
};
