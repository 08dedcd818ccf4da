// The main view's move requests from the panes and the document.
#include "Main/KalmoroView.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/model/MoveShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/ShapeHelperInt.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"

#include "views/BaseCtrl.h"
#include "views/BaseWnd.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr unsigned nIdsPortfolioMove = 25866;

bool HasLinkOfType(const CSerials& serials, int nTypeLink)
{
    for (const CSerial* pSerial : serials)
        if (pSerial->m_nTypeLink == nTypeLink)
            return true;
    return false;
}

// The part done keeps its amount of work: done / new duration, 1 when nothing remains.
void KeepDoneWork(CTask* pTask, qint64 nDone)
{
    if (pTask->m_dPercent == 1.0 || nDone <= 0)
        return;
    const qint64 nDuration = pTask->GetDuration();
    pTask->SetPercent(nDuration == 0 || nDuration <= nDone ? 1.0 : double(nDone) / double(nDuration));
}

qint64 DoneWork(const CTask* pTask)
{
    return qint64(double(pTask->GetDuration()) * pTask->m_dPercent);
}

// Whether a box dropped on the target's band takes the shape into the target: the target
// itself, its children and the root only move their boxes, and a pack never moves below
// itself.
bool MovesIntoTarget(const CShape* pShape, const CPack* pTarget, const CPack* pRoot)
{
    if (pShape == pTarget || pShape->m_pParent == pTarget || pShape == pRoot)
        return false;
    return !(pShape->IsPack() && static_cast<const CPack*>(pShape)->IsAncestorOf(pTarget));
}

// The sub-item flags of the same-row groups of the shapes, which the move's clearing may
// change.
QList<std::pair<CShape*, qint32>> SubItemFlags(const CShapes& listShapes)
{
    QList<std::pair<CShape*, qint32>> flags;
    for (CShape* pShape : listShapes) {
        CShapes group;
        pShape->GetWithSubItems(group);
        for (CShape* pMember : group)
            flags.append({pMember, pMember->m_bSubItem});
    }
    return flags;
}

bool SubItemFlagsKept(const QList<std::pair<CShape*, qint32>>& flags)
{
    return std::all_of(flags.begin(), flags.end(), [](const auto& flag) { return flag.first->m_bSubItem == flag.second; });
}

// A time on the scale unit and then on a multiple of the step time.
qint64 TruncateToStep(const CConfig* pConfig, qint64 t)
{
    if (!pConfig)
        return t;
    t = pConfig->TruncateToScaleUnit(t);
    const qint64 nStep = pConfig->m_nStepTime;
    if (nStep > 0) {
        const qint64 nRest = t % nStep;
        t -= nRest < 0 ? nRest + nStep : nRest;
    }
    return t;
}
} // namespace

void CKalmoroView::RunForwardPass(CPack* pRoot)
{
    if (!pRoot)
        return;
    pRoot->ClearBuildMarks();
    pRoot->BuildIncompatiblSerials();
    pRoot->UpdateTimeFromChildren();
    ::BuildLeftTime(pRoot, 0, pRoot->GetStartTime());
    pRoot->ClearIncompatiblSerials();
    pRoot->UpdateTimeFromChildren();
}

qintptr CKalmoroView::OnMoveShapeGNT(CShape* pDragged)
{
    CTraceScope trace(u"CKalmoroView::OnMoveShapeGNT");
    CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    if (!m_pDocument || !pRoot || !pDragged || pDragged == pRoot)
        return 0;
    const qint64 nDiff = pBase->m_nInteractionWord[1] - pDragged->GetStartTime();
    // The selection moves; the dragged bar always belongs to it (the press selected it, but
    // a message may arrive after the selection was dropped).
    CShapes listMove;
    if (pBase->m_pSelectShapes)
        listMove.AddTail(pBase->m_pSelectShapes);
    if (!listMove.Find(pDragged))
        listMove.AddTail(pDragged);
    if (!m_pDocument->BeginCommand(nCommandKindMoveShapeGNT))
        return 0;
    bool bMoved = false;
    for (CShape* pShape : listMove) {
        if (pShape == pRoot)
            continue;
        if (!pShape->IsPack()) {
            auto* pTask = static_cast<CTask*>(pShape);
            // A task glued to its predecessor cannot move left of it, nor one glued to its
            // successor right of it.
            if ((nDiff <= 0 && HasLinkOfType(pTask->m_serialsPrevious, typeConnectSerial1FSW)) ||
                (nDiff >= 0 && HasLinkOfType(pTask->m_serialsNext, typeConnectSerial1FSW)))
                continue;
            pTask->ChangeStartTime(pTask->GetStartTime() + nDiff);
            pTask->AlignNoDelayChain(1);
            bMoved = true;
        } else if (pShape->m_bFixTime) {
            auto* pPack = static_cast<CPack*>(pShape);
            pPack->m_timeStart += nDiff;
            pPack->m_timeFinish += nDiff;
            pPack->UpdateTimeFromChildren();
            bMoved = true;
        }
    }
    // Every bar went back (glued tasks, packs that are not fixed): the schedule is the one
    // the last command left.
    if (!bMoved) {
        m_pDocument->EndCommandUnchanged(nCommandKindMoveShapeGNT);
        return 1;
    }
    RunForwardPass(pRoot);
    return m_pDocument->EndCommand(nCommandKindMoveShapeGNT, false) ? 1 : 0;
}

qintptr CKalmoroView::OnMoveShapeStartGNT(CShape* pShape)
{
    CTraceScope trace(u"CKalmoroView::OnMoveShapeStartGNT");
    CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    if (!m_pDocument || !pRoot || !pShape || pShape == pRoot)
        return 0;
    const qint64 tNew = pBase->m_nInteractionWord[1];
    if (pShape->IsPack()) {
        if (!m_pDocument->BeginCommand(nCommandKindMoveStartPack))
            return 0;
        pShape->m_timeStart = tNew;
        pRoot->RebuildTime(0, true);
        return m_pDocument->EndCommand(nCommandKindMoveStartPack, false) ? 1 : 0;
    }
    auto* pTask = static_cast<CTask*>(pShape);
    if (!m_pDocument->BeginCommand(nCommandKindMoveStartTask))
        return 0;
    const qint64 nDone = DoneWork(pTask);
    const qint64 tFinish = pTask->GetFinishTime();
    pTask->SetDuration(pTask->GetWorkDuration(std::min(tNew, tFinish), tFinish));
    pTask->ChangeFinishTime(tFinish);
    KeepDoneWork(pTask, nDone);
    // The links of the task hold again (a pass that only pushes what is violated).
    RunForwardPass(pRoot);
    return m_pDocument->EndCommand(nCommandKindMoveStartTask, false) ? 1 : 0;
}

qintptr CKalmoroView::OnMoveShapeFinishGNT(CShape* pShape)
{
    CTraceScope trace(u"CKalmoroView::OnMoveShapeFinishGNT");
    CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    if (!m_pDocument || !pRoot || !pShape || pShape == pRoot)
        return 0;
    const qint64 tNew = pBase->m_nInteractionWord[2];
    if (pShape->IsPack()) {
        if (!m_pDocument->BeginCommand(nCommandKindMoveFinishPack))
            return 0;
        pShape->m_timeFinish = tNew;
        RunForwardPass(pRoot);
        return m_pDocument->EndCommand(nCommandKindMoveFinishPack, false) ? 1 : 0;
    }
    auto* pTask = static_cast<CTask*>(pShape);
    if (!m_pDocument->BeginCommand(nCommandKindMoveFinishTask))
        return 0;
    const qint64 nDone = DoneWork(pTask);
    const qint64 tStart = pTask->GetStartTime();
    pTask->SetDuration(pTask->GetWorkDuration(tStart, std::max(tNew, tStart)));
    pTask->ChangeStartTime(tStart);
    if (pTask->GetResource().GetTypeFixed() == typeFixedDuration)
        KeepDoneWork(pTask, nDone);
    // A longer task pushes its successors as its links demand.
    RunForwardPass(pRoot);
    return m_pDocument->EndCommand(nCommandKindMoveFinishTask, false) ? 1 : 0;
}

qintptr CKalmoroView::OnMoveShapePRT(int x, int y)
{
    CTraceScope trace(u"CKalmoroView::OnMoveShapePRT");
    CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    if (!m_pDocument || !pRoot || !pBase->m_pSelectShapes || pBase->m_pSelectShapes->IsEmpty())
        return 0;
    CShapes listMove;
    listMove.AddTail(pBase->m_pSelectShapes);
    listMove.RemoveNestedShapes(pRoot);
    if (listMove.IsEmpty())
        return 0;
    CPack* pTarget = pRoot->GetPackAtCorridorY(y);
    if (!pTarget)
        pTarget = pRoot;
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
    CShapes listInto;
    for (CShape* pShape : listMove) {
        if (MovesIntoTarget(pShape, pTarget, pRoot))
            listInto.AddTail(pShape);
    }
    if (!m_pDocument->AcceptsPackDepth(pTarget->GetDepthWith(listInto)))
        return 0;
    // The first selected box lands at (x, y), the others keep their distance to it.
    const POINT first = pBase->m_pSelectShapes->GetHead()->m_pointPert;
    if (!m_pDocument->BeginCommand(nCommandKindMoveShapePRT))
        return 0;
    const QList<std::pair<CShape*, qint32>> subItems = SubItemFlags(listMove);
    ClearSubItemOfParents(listMove);
    // The network views lay every box out again at the bracket's end: a box that stays in its
    // band goes back where the layout puts it, and a move that takes no shape into another
    // pack changes nothing.
    const int nView = pBase->GetControl();
    bool bChanges = !(nView == 0 || nView == 1) || !SubItemFlagsKept(subItems);
    for (const CShape* pShape : listMove)
        bChanges = bChanges || MovesIntoTarget(pShape, pTarget, pRoot);
    if (!bChanges) {
        m_pDocument->EndCommandUnchanged(nCommandKindMoveShapePRT);
        return 1;
    }
    bool bRehome = false;
    for (CShape* pShape : listMove) {
        const POINT old = pShape->m_pointPert;
        pShape->m_pointPert.x = x + (old.x - first.x);
        pShape->m_pointPert.y = y + (old.y - first.y);
        if (!MovesIntoTarget(pShape, pTarget, pRoot))
            continue;
        pShape->m_pParent->RemoveShape(pShape);
        pShape->m_nWbsCode = pTarget->GetMaxChildWbsCode() + 1;
        if (pShape->IsPack()) {
            auto* pPack = static_cast<CPack*>(pShape);
            // A pack moved into another keeps no pool of its own.
            if (pPack->m_nReferenceMode == 0 && pPack->m_pReference != &g_reference)
                delete pPack->m_pReference;
            pPack->m_pReference = nullptr;
            pPack->m_nReferenceMode = 2;
            pTarget->m_packs.AddTail(pPack);
        } else {
            pTarget->m_tasks.AddTail(static_cast<CTask*>(pShape));
        }
        pShape->m_pParent = pTarget;
        pTarget->RegisterShape(pShape);
        bRehome = true;
    }
    if (bRehome) {
        // Both packs take their dates from their children again, as after Move into Pack.
        SettleMovedShapes(pRoot);
        pTarget->m_bExpanded = 1;
    }
    return m_pDocument->EndCommand(nCommandKindMoveShapePRT, false) ? 1 : 0;
}

qintptr CKalmoroView::OnMoveControlTime(qint64 t)
{
    CTraceScope trace(u"CKalmoroView::OnMoveControlTime");
    CBase* pBase = GetBase();
    CPack* pProject = m_pDocument ? m_pDocument->GetProjectPack() : nullptr;
    if (!pBase || !pProject || !m_pDocument->BeginCommand(nCommandKindMoveControlTime))
        return 0;
    const qint64 tControl = TruncateToStep(pBase->m_pMainPack->GetConfig(), t);
    pProject->m_timeStatus = std::max(tControl, pProject->GetStartTime());
    if (pBase->m_pLineControl)
        pBase->m_pLineControl->m_time = pProject->m_timeStatus;
    m_pDocument->DialogPack(pProject);
    return m_pDocument->EndCommand(nCommandKindMoveControlTime, false) ? 1 : 0;
}

qintptr CKalmoroView::OnMoveFinishTime(qint64 t)
{
    CTraceScope trace(u"CKalmoroView::OnMoveFinishTime");
    CBase* pBase = GetBase();
    CPack* pProject = m_pDocument ? m_pDocument->GetProjectPack() : nullptr;
    if (!pBase || !pProject || !m_pDocument->BeginCommand(nCommandKindMoveFinishTime))
        return 0;
    pProject->m_timeFinish = TruncateToStep(pBase->m_pMainPack->GetConfig(), t);
    if (pBase->m_pLineFinish)
        pBase->m_pLineFinish->m_time = pProject->m_timeFinish;
    m_pDocument->DialogPack(pProject);
    return m_pDocument->EndCommand(nCommandKindMoveFinishTime, false) ? 1 : 0;
}

qintptr CKalmoroView::OnMovePeriodTime(qint64 tFirst, qint64 tSecond)
{
    CTraceScope trace(u"CKalmoroView::OnMovePeriodTime");
    CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    if (!m_pDocument || !pRoot || !pBase->m_pSnippet)
        return 0;
    const CConfig* pConfig = pRoot->GetConfig();
    if (pConfig) {
        tFirst = pConfig->TruncateToScaleUnit(tFirst);
        tSecond = pConfig->TruncateToScaleUnit(tSecond);
    }
    const bool bClear = tFirst == tSecond;
    if (bClear && pBase->m_pSnippet[0] == 0 && pBase->m_pSnippet[1] == 0)
        return 1;
    // The bracket's start gives the panel to the project and drops the selection: the shape
    // selected alone is taken now, to be shown again at the end.
    const qint64 nShownId = pBase->m_pSelectShapes && pBase->m_pSelectShapes->GetCount() == 1
                                ? pBase->m_pSelectShapes->GetHead()->m_nId
                                : 0;
    if (!m_pDocument->BeginCommand(nCommandKindMovePeriod))
        return 0;
    pBase->m_pSnippet[0] = bClear ? 0 : std::min(tFirst, tSecond);
    pBase->m_pSnippet[1] = bClear ? 0 : std::max(tFirst, tSecond);
    if (pBase->m_pLineSnippetStart)
        pBase->m_pLineSnippetStart->m_time = pBase->m_pSnippet[0];
    if (pBase->m_pLineSnippetFinish)
        pBase->m_pLineSnippetFinish->m_time = pBase->m_pSnippet[1];
    CBaseCtrl* pChart = m_pBaseWnd ? m_pBaseWnd->GetChartCtrl() : nullptr;
    if (!bClear && pChart && pBase->m_pSnippet[0] != 0 && pBase->m_pSnippet[1] != 0) {
        // The time-scaled views other than the shown one begin at the period.
        const qint64 tOrigin = pChart->GetScrollOrigin();
        const double s = pChart->GetScaleFactor();
        const int x = s > 0 ? std::max(0, int(double(pBase->m_pSnippet[0] - tOrigin) / s)) : 0;
        const int nEffective = pBase->GetControl();
        for (const int v : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 15, 16, 17, 19})
            if (v != nEffective)
                pBase->m_ptScroll[v].setX(x);
    }
    if (!m_pDocument->EndCommand(nCommandKindMovePeriod, false))
        return 0;
    const int nType = pBase->GetControl();
    CShape* pShown = nShownId == 0 ? nullptr : nShownId == pRoot->m_nId ? pRoot : pRoot->GetShapeById(nShownId);
    if (pShown && pShown->m_nRow != -1 && (nType == 2 || nType == 3 || nType == 16 || nType == 17))
        SendWindowMessage(this, pShown->IsPack() ? nMsgEditPack : nMsgEditTask, quintptr(nShownId));
    return 1;
}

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
        if (pShape == pRoot ||
            (pShape->IsPack() && (pShape == pTarget || static_cast<CPack*>(pShape)->IsAncestorOf(pTarget))))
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
    if (!m_pDocument->AcceptsPackDepth(pTarget->GetDepthWith(listMove)))
        return 0;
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
