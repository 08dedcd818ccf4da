// Outline commands of the start category: the levels of the project tree in the task views
// (the packs below the pack the views show), the rows of the resource table in the
// resource views (the view's table window does the work), and the deletion of the selection.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/OutlineKeys.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "foundation/TraceScope.h"

namespace
{
struct SOutlineCommand {
    unsigned nId;
    const char16_t* pszName;
    int nKind;      // bracket of the task views
    int nMessage;   // message to the view in the resource views
    quint64 wParam; // and its wParam
};

constexpr SOutlineCommand arrOutline[] = {
    {10540, u"CKalmoroDoc::OnBuildCloseAll", 23271, 1130, 0},
    {10541, u"CKalmoroDoc::OnStartExpandLevel1", 23271, 1130, 1},
    {10542, u"CKalmoroDoc::OnStartExpandLevel2", 23271, 1130, 2},
    {10543, u"CKalmoroDoc::OnStartExpandLevel3", 23271, 1130, 3},
    {10544, u"CKalmoroDoc::OnStartExpandAll", 23272, 1131, 0},
    {10545, u"CKalmoroDoc::OnStartCollapse", 23273, 1132, 0},
    {10546, u"CKalmoroDoc::OnStartCollapseAll", 23274, 1133, 0},
};

const SOutlineCommand* FindOutline(unsigned nId)
{
    for (const SOutlineCommand& command : arrOutline)
        if (command.nId == nId)
            return &command;
    return nullptr;
}
} // namespace

int CKalmoroDoc::GetOutlineGroup(int nViewType)
{
    switch (nViewType) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 14:
    case 16:
    case 17:
        return nOutlineTasks;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 13:
        return nOutlineResources;
    default:
        return nOutlineNone;
    }
}

CPack* CKalmoroDoc::GetFilterPack() const
{
    return m_pBase->m_pPack ? m_pBase->m_pPack : m_pBase->m_pMainPack;
}

bool CKalmoroDoc::OnStartOutline(unsigned nId)
{
    const SOutlineCommand* pCommand = FindOutline(nId);
    if (!pCommand)
        return false;
    CTraceScope trace(pCommand->pszName);
    const int nGroup = GetOutlineGroup(m_pBase->GetControl());
    if (nGroup == nOutlineResources) {
        if (m_pView)
            m_pView->SendMessageParams(pCommand->nMessage, pCommand->wParam, 0);
        return true;
    }
    if (nGroup != nOutlineTasks)
        return false;
    CPack* pPack = GetFilterPack();
    if (!BeginCommand(pCommand->nKind))
        return false;
    const bool bCollapse = nId == 10545 || nId == 10546;
    CPack* pMain = m_pBase->m_pMainPack;
    const std::vector<char> flagsBefore = ExpandedFlags(*pMain);
    if (bCollapse && m_pView)
        m_pView->SendMessageParams(CDocumentView::nMsgDialogInfo, 0, 0);
    switch (nId) {
    case 10540:
        pPack->ExpandNextLevel();
        break;
    case 10541:
        pPack->ExpandToLevel(1);
        break;
    case 10542:
        pPack->ExpandToLevel(2);
        break;
    case 10543:
        pPack->ExpandToLevel(3);
        break;
    case 10544:
        pPack->ExpandAll();
        break;
    case 10545:
        pPack->CollapseLastLevel();
        break;
    default:
        pPack->CollapseAll();
        break;
    }
    // The levels the tree showed already: nothing to keep.
    bool bDone = true;
    if (ExpandedFlags(*pMain) == flagsBefore)
        EndCommandUnchanged(pCommand->nKind);
    else
        bDone = EndCommand(pCommand->nKind, false);
    if (m_pView)
        m_pView->SendMessageParams(nMsgOutlineRefresh, 0, 1);
    return bDone;
}

bool CKalmoroDoc::CanExpandOutline() const
{
    switch (GetOutlineGroup(m_pBase->GetControl())) {
    case nOutlineTasks:
        return GetFilterPack()->HasClosedSubpack();
    case nOutlineResources:
        return m_pView && m_pView->QueryMessage(nMsgHasCollapsedRow, 0, 0) != 0;
    default:
        return false;
    }
}

bool CKalmoroDoc::CanCollapseOutline() const
{
    switch (GetOutlineGroup(m_pBase->GetControl())) {
    case nOutlineTasks:
        return GetFilterPack()->HasOpenSubpack();
    case nOutlineResources:
        return m_pView && m_pView->QueryMessage(nMsgHasExpandedRow, 0, 0) != 0;
    default:
        return false;
    }
}

void CKalmoroDoc::OnStartDelete()
{
    CTraceScope trace(u"CKalmoroDoc::OnStartDelete");
    PostViewMessage(nMsgDeleteSelection, 0);
}

bool CKalmoroDoc::CanMoveInOrOutOfPack(bool bOut) const
{
    const CShapes* pSelect = m_pBase->m_pSelectShapes;
    const int t = m_pBase->GetControl();
    if (!pSelect || pSelect->IsEmpty() || (t != 0 && t != 1 && t != 2))
        return false;
    const CPack* pParent = pSelect->GetHead()->m_pParent;
    for (const CShape* pShape : *pSelect)
        if (pShape->m_pParent != pParent)
            return false;
    if (bOut)
        return pParent && pParent->m_pParent;
    return !m_pBase->m_pMainPack->m_packs.IsEmpty();
}

bool CKalmoroDoc::CanMoveWbsCode(bool bDown) const
{
    const CShapes* pSelect = m_pBase->m_pSelectShapes;
    const int t = m_pBase->GetControl();
    if (!pSelect || pSelect->GetCount() != 1 || (t != 2 && t != 3 && t != 16 && t != 17))
        return false;
    CShape* pShape = pSelect->GetHead();
    const CPack* pParent = pShape->m_pParent;
    if (!pParent)
        return false;
    CShapes listSiblings;
    pParent->GetChildrenSorted(listSiblings);
    CShapes listGroup;
    pShape->GetWithSubItems(listGroup);
    if (listSiblings.IsEmpty() || listGroup.IsEmpty())
        return false;
    return bDown ? listSiblings.GetTail() != listGroup.GetTail() : listSiblings.GetHead() != listGroup.GetHead();
}
