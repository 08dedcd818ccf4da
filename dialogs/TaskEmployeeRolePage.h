#pragma once

// The employee roles a task asks for: per role the number of people, their utilisation and
// the effort. What the employee page shows as demand and balance.
#include "dialogs/TaskResourcePage.h"

class CTaskEmployeeRolePage : public CTaskResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23160;
    static constexpr unsigned nSelectedCaptionId = 26430;
    static constexpr int nHelpId = 21470;

    CTaskEmployeeRolePage();
    ~CTaskEmployeeRolePage() override;

    int GetEnableStretchColumn() const override { return 3; }
    int GetSelectedStretchColumn() const override { return 3; }
    int GetQuantityColumn() const override { return 4; }
    int GetUtilizationColumn() const override { return 5; }
    int GetVolumeColumn() const override { return 6; }
    int GetNotesColumn() const override { return 7; }
    int GetCostColumn() const override { return 4; }

    void AddColumns() override;
    void UpdateItemEnable(int nRow, CResourceReference* pPool, CResourceFilter& filter, const CXmlNode& node) override;
    void UpdateItemSelected(int nRow, CResourceReference* pPool, const CResourceVirtual& assignment) override;
};
