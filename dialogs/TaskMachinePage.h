#pragma once

// The machines of a task, at most one of each machine group. The private list shows the
// machine roles the task asks for, each with its balance in effort units: (machines of the
// role - the quantity asked) x the task's duration.
#include "dialogs/TaskResourcePage.h"

class CTaskMachinePage : public CTaskResourcePage
{
public:
    static constexpr int nTemplateId = 20115;
    static constexpr unsigned nCaptionId = 23105;
    static constexpr unsigned nSelectedCaptionId = 26435;
    static constexpr int nHelpId = 21395;

    CTaskMachinePage();
    ~CTaskMachinePage() override;

    void Activate() override { m_bLoadPending = true; }
    int GetTypeResourcePrivate() const override { return 4; }
    QString GetBalance(int nId) override;
    bool CanAddItem(int nId) override;
    void AddColumns() override;
    void UpdateItemEnable(int nRow, CResourceReference* pPool, CResourceFilter& filter, const CXmlNode& node) override
    {
        UpdateItemEnable1(nRow, pPool, filter, node);
    }
    void UpdateItemSelected(int nRow, CResourceReference* pPool, const CResourceVirtual& assignment) override
    {
        UpdateItemSelected2(nRow, pPool, assignment);
    }
    void UpdateItemSelected3(int nRow, CResourceReference* pPool, const CResourceShared& shared) override;
    void UpdateItemEnable1(int nRow, CResourceReference* pPool, CResourceFilter& filter, const CXmlNode& node);
    void UpdateItemSelected2(int nRow, CResourceReference* pPool, const CResourceVirtual& assignment);

    int GetEnableStretchColumn() const override { return 1; }
    int GetSelectedStretchColumn() const override { return 1; }
    int GetPrivateStretchColumn() const override { return 0; }
    int GetFreeColumn() const override { return 3; }
    int GetUtilizationColumn() const override { return 6; }
    int GetNotesColumn() const override { return 7; }
    int GetCostColumn() const override { return 6; }

protected:
    bool OnInitDialog() override;

private:
    // Id, group, code, team and role of a machine from column 0 on.
    void FillMachine(CVelmoraxListCtrlExt* pList, int nRow, CResourceReference* pPool, int nId);
};
