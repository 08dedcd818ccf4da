#pragma once

// The preferred teams of a project or subproject, each at most once. With the team filter
// ticked, the pool lists of the resource pages offer only resources of these teams; a pack
// without teams of its own uses those of its nearest ancestor that names any.
#include "dialogs/PackResourcePage.h"

class CPackTeamPage : public CPackResourcePage
{
public:
    static constexpr int nTemplateId = 20111;
    static constexpr unsigned nCaptionId = 23150;
    static constexpr unsigned nSelectedCaptionId = 26431;
    static constexpr int nHelpId = 21270;

    CPackTeamPage();
    ~CPackTeamPage() override;

    int GetEnableStretchColumn() const override { return 3; }
    int GetSelectedStretchColumn() const override { return 3; }
    bool CanAddItem(int nId) override;
    void AddColumns() override;
    void UpdateItemEnable(int nRow, CResourceReference* pPool, CResourceFilter& filter, const CXmlNode& node) override;
    void UpdateItemSelected(int nRow, int nColumn, CResourceReference* pPool, CResourceShared& shared,
                            bool bEdit) override;
    CResourceShared* CreateResource(int nId) override;

private:
    void FillTeam(CVelmoraxListCtrlExt* pList, int nRow, CResourceReference* pPool, const CXmlNode& node);
};
