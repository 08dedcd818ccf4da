#pragma once

// The machines a project or subproject shares among its tasks, each with a share of its
// capacity, the tasks that use it and notes. The private list shows the pack's shared
// machine roles with their balance (machines of the role chosen minus machines needed); a
// ticked role restricts the pool list to its machines, and a new machine takes the share and
// the tasks of its role's entry.
#include "dialogs/PackResourcePage.h"

class CPackMachinePage : public CPackResourcePage
{
public:
    static constexpr int nTemplateId = 20115;
    static constexpr unsigned nCaptionId = 23155;
    static constexpr unsigned nSelectedCaptionId = 26435;
    static constexpr int nHelpId = 21225;
    enum { COL_FREE = 3, COL_SHARE = 6, COL_TASKS = 7, COL_NOTES = 8 };

    CPackMachinePage();
    ~CPackMachinePage() override;

    int GetTypeResourcePrivate() const override { return 4; }
    QString GetBalance(int nId) override;
    int GetEnableStretchColumn() const override { return 1; }
    int GetSelectedStretchColumn() const override { return 1; }
    int GetPrivateStretchColumn() const override { return 0; }
    void AddColumns() override;
    void UpdateItemEnable(int nRow, CResourceReference* pPool, CResourceFilter& filter, const CXmlNode& node) override;
    void UpdateItemSelected(int nRow, int nColumn, CResourceReference* pPool, CResourceShared& shared,
                            bool bEdit) override;
    CResourceShared* CreateResource(int nId) override;

private:
    // Id, group, code, team and role of a machine from column 0 on.
    void FillMachine(CVelmoraxListCtrlExt* pList, int nRow, CResourceReference* pPool, const CXmlNode& node, int nId);
};
