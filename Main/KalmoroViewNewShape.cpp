// The main view's insertion of a new task or pack.
#include "Main/KalmoroView.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"

#include <QPoint>

#include <utility>

namespace
{
constexpr unsigned nIdsPortfolioInsert = 25865;
constexpr int nModeTask = 0;
constexpr int nModeFileTask = 2;
constexpr int nModeDBPack = 5;
constexpr int nModePack = 6;
constexpr int nMsgShowPanel = 1080; // +56

qint64 TruncateToStep(qint64 t, qint64 nStep)
{
    if (t == 0 || nStep <= 0)
        return t;
    return t - ((t % nStep) + nStep) % nStep;
}
} // namespace

void CKalmoroView::ShowNewShape(CBase* pBase, CShape* pShape, bool bJoin)
{
    if (!bJoin)
        pBase->ResetInteraction();
    if (pBase->m_pSelectShapes) {
        if (!bJoin)
            pBase->m_pSelectShapes->RemoveAll();
        pBase->m_pSelectShapes->AddTail(pShape);
    }
    for (CResourceFilter* pFilter :
         {pBase->m_pFilterTask, pBase->m_pFilterResource, pBase->m_pFilterFavorit, pBase->m_pFilterAdd})
        if (pFilter)
            pFilter->m_listShapes.AddTail(pShape);
}

qintptr CKalmoroView::OnNewShape(int x, int y)
{
    CTraceScope trace(u"CKalmoroView::OnNewShape");
    CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    if (!pRoot || !m_pDocument)
        return 0;
    // The insertion mode the document's insert commands set (a new task unless one chose
    // otherwise); the panes leave it alone.
    const int nMode = pBase->m_typeNewShape;
    const bool bProject = nMode >= nModeFileTask && nMode <= nModeDBPack;
    if (nMode != nModeTask && nMode != nModePack && !bProject)
        return 0;
    qint64& tStart = pBase->m_nInteractionWord[1];
    qint64& tFinish = pBase->m_nInteractionWord[2];
    qint32& nRow = pBase->m_nInteractionInt[3];

    // Where it goes: the target pack, its outline number and its box.
    CPack* pTarget = nullptr;
    qint64 nCode = 0;
    QPoint point;
    const int nType = pBase->GetControl();
    if (nType == 0 || nType == 1) {
        CPack* pCurrent = pBase->m_pPack ? pBase->m_pPack : pRoot;
        pTarget = pCurrent->GetPackAtCorridorY(y);
        if (!pTarget)
            pTarget = pCurrent;
        nCode = pTarget->GetMaxChildWbsCode() + 1;
        point = QPoint(x, y);
    } else {
        const CShapes* pSelect = pBase->m_pSelectShapes;
        if (pSelect && pSelect->GetCount() == 1 && pSelect->GetHead()->IsPack()) {
            pTarget = static_cast<CPack*>(pSelect->GetHead());
        } else if (pSelect && pSelect->GetCount() == 1) {
            nRow = pSelect->GetHead()->m_nRow + 1;
            pTarget = pSelect->GetHead()->m_pParent;
        }
        if (!pTarget)
            pTarget = pRoot->FindPackAboveRow(nRow, tStart);
        if (!pTarget)
            pTarget = pRoot;
        nCode = pTarget->GetInsertWbsCode(nRow, tStart);
        // Down the first column from the start position to the first free box.
        point = pTarget->GetFreePertPosition(0);
    }

    if (nMode == nModePack && !m_pDocument->AcceptsPackDepth(pTarget->GetDepth() + 1))
        return 0;
    // An inserted project opens its target inside the bracket, so that a refusal leaves the
    // project as it was.
    if (!bProject)
        pTarget->SetExpanded(true);
    if (tStart != 0 && tFinish != 0 && tFinish < tStart)
        std::swap(tStart, tFinish);
    const CConfig* pConfig = pRoot->GetConfig();
    const qint64 nStep = pConfig ? pConfig->m_nStepTime : 3600;
    tStart = TruncateToStep(tStart, nStep);
    tFinish = TruncateToStep(tFinish, nStep);

    if (pTarget->m_bPortfolio) {
        const QString strPortfolio = LoadResourceString(m_pDocument->m_bCombine ? 31610 : 31611);
        m_pDocument->McpMessageBox(nIdsPortfolioInsert, MB_ICONWARNING, &strPortfolio);
        return 0;
    }

    if (bProject) {
        if (!InsertProject(nMode, pTarget, nCode, point, tStart))
            return 0;
    } else if (nMode == nModeTask) {
        if (!m_pDocument->BeginCommand(nCommandKindNewTask))
            return 0;
        const bool bMilestone = tStart != 0 && tFinish != 0 && tStart == tFinish;
        const qint64 tTaskFinish = bMilestone || tStart == 0 || tFinish == 0 ? 0 : tFinish;
        CTask* pTask = pTarget->NewTask(pRoot, nCode, point, tStart, tTaskFinish, -1, bMilestone,
                                        g_settings.Default.nTypeResourceFixed);
        ShowNewShape(pBase, pTask);
        SendWindowMessage(this, nMsgEditTask, reinterpret_cast<quintptr>(static_cast<CShape*>(pTask)));
        if (!m_pDocument->EndCommand(nCommandKindNewTask, false))
            return 0;
    } else {
        if (!m_pDocument->BeginCommand(nCommandKindNewPack))
            return 0;
        const qint64 nDuration = g_settings.Default.nDuration;
        if (tStart != 0 && tFinish != 0) {
            const qint64 tEarliest = pTarget == pRoot ? pTarget->GetStartTime() : pTarget->GetChildStartBound();
            if (tStart < tEarliest) {
                tFinish += tEarliest - tStart;
                tStart = tEarliest;
            }
        } else if (tStart != 0) {
            tFinish = tStart + nDuration;
        } else {
            tStart = pTarget->GetStartTime();
            tFinish = tStart + nDuration;
        }
        CPack* pPack = pTarget->NewPack(pRoot, nCode, point, tStart, tFinish);
        ShowNewShape(pBase, pPack);
        SendWindowMessage(this, nMsgEditPack, reinterpret_cast<quintptr>(static_cast<CShape*>(pPack)));
        if (!m_pDocument->EndCommand(nCommandKindNewPack, false))
            return 0;
    }
    if (g_settings.Editor.bDialogShowOnNewShape)
        PostWindowMessage(this, nMsgShowPanel);
    return 1;
}
