#pragma once

// The machine roles a project or subproject shares among its tasks: per role the number of
// machines the pack needs, the share of their capacity, the tasks that use it and notes.
#include "dialogs/PackResourcePage.h"

class CPackMachineRolePage : public CPackResourcePage
{
public:
    static constexpr int nTemplateId = 20111;
    static constexpr unsigned nCaptionId = 23140;
    static constexpr unsigned nSelectedCaptionId = 26434;
    static constexpr int nHelpId = 21220;
    enum { COL_COUNT = 4, COL_SHARE = 5, COL_TASKS = 6, COL_NOTES = 7 };

    CPackMachineRolePage();
    ~CPackMachineRolePage() override;

    int GetEnableStretchColumn() const override { return 3; }
    int GetSelectedStretchColumn() const override { return 3; }
    void AddColumns() override;
    void UpdateItemEnable(int nRow, CResourceReference* pPool, CResourceFilter& filter, const CXmlNode& node) override;
    void UpdateItemSelected(int nRow, int nColumn, CResourceReference* pPool, CResourceShared& shared,
                            bool bEdit) override;
    CResourceShared* CreateResource(int nId) override;
};
