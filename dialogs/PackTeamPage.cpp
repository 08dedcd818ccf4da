#include "dialogs/PackTeamPage.h"

#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "controls/IconEditListCtrlExt.h"
#include "foundation/XmlNode.h"

namespace
{
constexpr int nKind = 1;
} // namespace

CPackTeamPage::CPackTeamPage() : CPackResourcePage(nTemplateId, nCaptionId, nSelectedCaptionId, nHelpId) {}

CPackTeamPage::~CPackTeamPage() = default;

bool CPackTeamPage::CanAddItem(int nId)
{
    const CResourceShareds* pTeams = GetShareds(nKind);
    return pTeams && !pTeams->Find(nId);
}

void CPackTeamPage::AddColumns()
{
    for (CVelmoraxListCtrlExt* pList : {GetEnableList(), static_cast<CVelmoraxListCtrlExt*>(m_pListSelected)}) {
        if (!pList)
            continue;
        const bool bSelected = pList == m_pListSelected;
        AddText(pList, 24160, 1, 60, true, true, CVelmoraxListCtrlExt::kindId);
        AddText(pList, 24146, 0, 190, true, true);
        AddText(pList, 24034, 0, bSelected ? 60 : 50, true, true);
        AddText(pList, 24240, 0, bSelected ? 140 : 150, true, true);
        AddText(pList, 24013, 0, bSelected ? 90 : 70, true, true);
    }
}

void CPackTeamPage::FillTeam(CVelmoraxListCtrlExt* pList, int nRow, CResourceReference* pPool, const CXmlNode& node)
{
    if (node.IsNull())
        return;
    pList->SetItemString(nRow, 0, IdText(nKind, CResourceReference::GetNodeId(node)));
    pList->SetItemString(nRow, 1, ParentName(node));
    pList->SetItemString(nRow, 2, CResourceReference::GetNodeCode(node));
    pList->SetItemString(nRow, 3, CResourceReference::GetNodeName(node));
    if (pPool)
        pList->SetItemString(nRow, 4, pPool->GetCalendarName(CResourceReference::GetNodeCalendarId(node)));
}

void CPackTeamPage::UpdateItemEnable(int nRow, CResourceReference* pPool, CResourceFilter&, const CXmlNode& node)
{
    FillTeam(GetEnableList(), nRow, pPool, node);
}

void CPackTeamPage::UpdateItemSelected(int nRow, int, CResourceReference* pPool, CResourceShared& shared, bool bEdit)
{
    if (bEdit)
        return; // nothing on this page is editable
    const CXmlNode node = pPool ? pPool->GetNodeResource(nKind, shared.GetId()) : CXmlNode();
    if (node.IsNull())
        m_pListSelected->SetItemString(nRow, 0, IdText(nKind, shared.GetId()));
    FillTeam(m_pListSelected, nRow, pPool, node);
}

CResourceShared* CPackTeamPage::CreateResource(int nId)
{
    return new CResourceShared(nId, 0, 0.0);
}
