// The main view's move requests from the panes and the document.
#include "Main/KalmoroView.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/MoveShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/ShapeHelperInt.h"
#include "BaseCalss/model/Shapes.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"

namespace
{
constexpr unsigned nIdsPortfolioMove = 25866;
} // namespace

qintptr CKalmoroView::OnMoveInPack(CPack* pTarget)
{
    CTraceScope trace(u"CKalmoroView::OnMoveInPack");
    CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    if (!pRoot || !pTarget || !m_pDocument || !pBase->m_pSelectShapes || pBase->m_pSelectShapes->IsEmpty())
        return 0;
    CShapes listMove;
    listMove.AddTail(pBase->m_pSelectShapes);
    listMove.RemoveNestedShapes(pRoot);
    // A pack cannot move into itself or below itself: the tree would lose it.
    for (CShape* pShape : listMove) {
        if (pShape == pRoot || (pShape->IsPack() && (pShape == pTarget || static_cast<CPack*>(pShape)->IsAncestorOf(pTarget))))
            return 0;
    }
    if (pRoot->m_bPortfolio) {
        bool bRefused = pTarget == pRoot;
        const CPack* pTargetProject = pTarget->GetProject();
        for (CShape* pShape : listMove)
            if (pShape->m_pParent && pShape->m_pParent->GetProject() != pTargetProject)
                bRefused = true;
        if (bRefused) {
            const QString strPortfolio = LoadResourceString(m_pDocument->m_bCombine ? 31610 : 31611);
            m_pDocument->McpMessageBox(nIdsPortfolioMove, MB_ICONWARNING, &strPortfolio);
            return 0;
        }
    }
    SortShapesByOutline(listMove);
    if (!m_pDocument->BeginCommand(nCommandKindMoveInPack))
        return 0;
    const qint64 nMovedId = listMove.GetCount() == 1 ? listMove.GetHead()->m_nId : 0;
    MoveShapesIntoPack(listMove, pTarget, pRoot, -1);
    if (!m_pDocument->EndCommand(nCommandKindMoveInPack, false))
        return 0;
    const int nType = pBase->GetControl();
    if (nMovedId != 0 && nType >= 0 && nType <= 3) {
        PumpOneMessage();
        PostWindowMessage(this, nMsgEditShape, quintptr(nMovedId));
    }
    return 1;
}
