#pragma once

// The machine roles a task asks for: per role the number of machines and their utilisation.
// Roles an enclosing pack shares with the task are listed too, marked with "*".
#include "dialogs/TaskResourcePage.h"

class CTaskMachineRolePage : public CTaskResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23100;
    static constexpr unsigned nSelectedCaptionId = 26434;
    static constexpr int nHelpId = 21410;

    CTaskMachineRolePage();
    ~CTaskMachineRolePage() override;

    void AddColumns() override;
    void UpdateItemEnable(int nRow, CResourceReference* pPool, CResourceFilter& filter, const CXmlNode& node) override;
    void UpdateItemSelected(int nRow, CResourceReference* pPool, const CResourceVirtual& assignment) override
    {
        UpdateItemSelected1(nRow, pPool, assignment);
    }
    void UpdateItemSelected3(int nRow, CResourceReference* pPool, const CResourceShared& shared) override
    {
        UpdateItemSelected2(nRow, pPool, shared);
    }
    void UpdateItemSelected1(int nRow, CResourceReference* pPool, const CResourceVirtual& assignment);
    void UpdateItemSelected2(int nRow, CResourceReference* pPool, const CResourceShared& shared);

    int GetEnableStretchColumn() const override { return 3; }
    int GetSelectedStretchColumn() const override { return 3; }
    int GetQuantityColumn() const override { return 4; }
    int GetUtilizationColumn() const override { return 5; }
    int GetNotesColumn() const override { return 6; }
    int GetCostColumn() const override { return 4; }

private:
    // Id, group, code and name of a role from column 0 on.
    void FillRole(CVelmoraxListCtrlExt* pList, int nRow, CResourceReference* pPool, int nId);
};
