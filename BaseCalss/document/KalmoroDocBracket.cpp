#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/CommandKinds.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/McpCall.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/document/ReserveWalkInPart.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/PackReserveRollUp.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskLists.h"
#include "BaseCalss/model/TaskTreeWalk.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/UsedResourcesMerge.h"
#include "BaseCalss/resources/TreeResources.h"
#include "BaseCalss/schedule/ArrangeNetwork.h"
#include "BaseCalss/schedule/FloatWalkMemory.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/CommandTrail.h"
#include "foundation/Logger.h"
#include "foundation/McpCallState.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "platform/ArchiveException.h"

#include <utility>
#include <vector>

namespace
{

constexpr int nConflictLines = 10;

// Seconds per pixel of the time-scaled panes at each time-scale level 0-21.
constexpr qint64 s_arrSecondsPerPixel[] = {262080, 196559, 131040, 86400, 64799, 43200, 21600, 14400, 7200, 3600, 2700,
                                           1800,   1200,   900,    600,   120,   90,    60,    30,    20,   10,   5};

bool IsTimeScaledView(int nViewType)
{
    return (nViewType >= 1 && nViewType <= 14) || nViewType == 16 || nViewType == 17 || nViewType == 19;
}

bool Before(int nKind, int nColumn)
{
    return CCommandKinds::GetBefore(nKind, nColumn) != 0;
}

bool After(int nKind, int nColumn)
{
    return CCommandKinds::GetAfter(nKind, nColumn) != 0;
}

// The after-columns that only refresh the views and the panel, writing nothing into the
// project.
bool IsViewColumn(int nColumn)
{
    switch (nColumn) {
    case CCommandKinds::nAfterDialogInfo:
    case CCommandKinds::nAfterShowTime:
    case CCommandKinds::nAfterReloadCtrl:
    case CCommandKinds::nAfterReloadModelCtrl:
    case CCommandKinds::nAfterUpdateCtrl:
    case CCommandKinds::nAfterMsg1108:
    case CCommandKinds::nAfterMsg1111:
    case CCommandKinds::nAfterPanelReload:
    case CCommandKinds::nAfterStatusBar:
        return true;
    default:
        return false;
    }
}

// The running MCP call's explanation of the bracket.
void SetCommandMessages(const QString& strText)
{
    g_strCommandMessages = strText;
}

// Appends a text to it, on a new line when it holds one.
void AppendMcpConflict(const QString& strText)
{
    if (strText.isEmpty())
        return;
    if (!g_strCommandMessages.isEmpty())
        g_strCommandMessages += u'\n';
    g_strCommandMessages += strText;
}

QString FixTimeConflictsText(const CConflictFixTimeTasks& list)
{
    QString strText;
    int nLines = 0;
    for (const CConflictFixTimeTask& conflict : list) {
        strText += FormatFixedTimeConflictText(conflict.m_pTask, conflict.m_timeStart) + u'\n';
        if (++nLines == nConflictLines) {
            strText += FormatResourceString(CKalmoroDoc::nIdsConflictCount, int(list.size())) + u'\n';
            break;
        }
    }
    return strText;
}

// Undo and redo give back a snapshot exactly as it was taken: the steps that write derived
// values into the project (the times from the children, the open-items list of the view)
// ran when that state was made. Run again they would change it: a pack opened in the view
// since would enter the open-items list, times from an empty pack would follow today. The
// reserve pass of the time update still runs (RunAfterColumns), and the packs take their
// earliest starts and latest finishes from it: the archive holds none of them.
bool KeepsSnapshot(int nKind, int nColumn)
{
    if (nKind != CCommandHistory::nKindUndo && nKind != CCommandHistory::nKindRedo)
        return false;
    return nColumn == CCommandKinds::nAfterTime || nColumn == CCommandKinds::nAfterSaveOpenItems;
}

// The reserve pass of CKalmoroDoc::UpdateTime alone, without the packs' times from their
// children.
void ReservePass(CPack* pMain, qint64 timeStatus)
{
    if (!g_settings.Builder.bReserve)
        return;
    pMain->BuildIncompatiblSerials();
    BuildReserveTime(pMain, timeStatus);
    pMain->ClearIncompatiblSerials();
}

// The moves of shapes into a new pack and out of their pack: the tree's order changes, the
// tasks stay.
constexpr int nKindMoveInNewPack = 23234;
constexpr int nKindMoveOutPack = 23235;
// Opening and closing packs: the levels, expand and collapse commands.
constexpr int nKindFirstOutline = 23271;
constexpr int nKindLastOutline = 23274;

// Whether the reserve pass would add temporary incompatibility links: a group of two tasks or
// more anywhere in the tree.
bool HasIncompatiblLinks(const CPack* pMain)
{
    std::vector<const CPack*> packs{pMain};
    while (!packs.empty()) {
        const CPack* pPack = packs.back();
        packs.pop_back();
        for (const CIncompatibl* pGroup : pPack->m_incompatibls)
            if (pGroup->m_tasks.GetCount() > 1)
                return true;
        for (const CPack* pChild : pPack->m_packs)
            packs.push_back(pChild);
    }
    return false;
}

} // namespace

bool CanWalkReserveInPart(int nKind, const CPack* pMain)
{
    if (nKind != nKindMoveInNewPack && nKind != nKindMoveOutPack)
        return false;
    if (!g_settings.Builder.bReserve || pMain->m_pParent != nullptr)
        return false;
    return !HasIncompatiblLinks(pMain);
}

namespace
{

// UpdateTime with its reserve pass walked over the memory.
void UpdateTimeInPart(CPack* pMain, qint64 timeStatus)
{
    CTraceScope trace(u"CKalmoroDoc::UpdateTime");
    // No group has two tasks: the temporary links are none, only the group keys are set.
    pMain->BuildIncompatiblSerials();
    PassReserveInPart(pMain, timeStatus, ThreadFloatWalkMemory());
    pMain->ClearIncompatiblSerials();
    pMain->UpdateTimeFromChildren();
}

} // namespace

// --- view and idle work ---------------------------------------------------------------------

void CKalmoroDoc::SendViewMessage(int nMessage, quint64 wParam, bool bPurge)
{
    if (m_pView)
        m_pView->SendMessage(nMessage, wParam, bPurge);
}

void CKalmoroDoc::PostViewMessage(int nMessage, quint64 wParam)
{
    if (m_pView)
        m_pView->PostMessage(nMessage, wParam);
}

void CKalmoroDoc::FreezeView()
{
    if (m_pView)
        m_pView->Freeze();
}

void CKalmoroDoc::ThawView()
{
    if (m_pView)
        m_pView->Thaw();
}

void CKalmoroDoc::RunWhenIdle(std::function<void()> work)
{
    if (!m_bCommandOpen) {
        work();
        return;
    }
    m_listIdleWork.append(std::move(work));
}

void CKalmoroDoc::RunIdleWork()
{
    while (!m_bCommandOpen && !m_listIdleWork.isEmpty()) {
        std::function<void()> work = m_listIdleWork.takeFirst();
        work();
    }
}

void CKalmoroDoc::ReportPrint()
{
    CTraceScope trace(u"CKalmoroDoc::ReportPrint");
}

// --- BeginCommand ---------------------------------------------------------------------------

bool CKalmoroDoc::BeginCommand(int nKind)
{
    CTraceScope trace(u"CKalmoroDoc::BeginCommand");
    if (m_bCommandOpen) {
        // Brackets never nest: the caller should have waited (RunWhenIdle).
        theLogger.Log(2000, u"CKalmoroDoc::BeginCommand: kind %d refused, bracket %d is open", nKind,
                      m_nCommand + CCommandKinds::nFirst);
        return false;
    }
    if (!CCommandKinds::IsValid(nKind)) {
        theLogger.Log(2000, u"CKalmoroDoc::BeginCommand: unknown kind %d", nKind);
        return false;
    }
    if (!CCommandKinds::KeepsViewLive(nKind))
        FreezeView();
    m_nCommand = nKind - CCommandKinds::nFirst;
    AddCommandToHistory(nKind);
    if (!Before(nKind, CCommandKinds::nBeforePortfolio) && m_pBase->m_pMainPack->m_bPortfolio)
        return RefusePortfolioCommand(nKind);

    m_bCommandOpen = true;
    m_bSnapshotTaken = false;
    m_bModifiedAtBegin = m_bModified;
    if (Before(nKind, CCommandKinds::nBeforeDialogInfo))
        SendViewMessage(CDocumentView::nMsgDialogInfo);
    if (Before(nKind, CCommandKinds::nBeforeResetSelect)) {
        SendViewMessage(CDocumentView::nMsgResetSelectShape);
        m_pBase->ResetInteraction();
    }
    if (Before(nKind, CCommandKinds::nBeforeUndo)) {
        CCommandHistory* pHistory = m_pBase->m_pCommandHistory;
        CCommandHistory::s_bSelfTest = g_bTestMode;
        const qsizetype nUndoBefore = pHistory->m_listUndo.GetCount();
        CCommandHistory::CCommand* pTailBefore = nUndoBefore ? pHistory->m_listUndo.GetTail() : nullptr;
        pHistory->Add(nKind, m_pBase->GetCommandState());
        m_bSnapshotTaken = !pHistory->m_listUndo.IsEmpty() && pHistory->m_listUndo.GetTail() != pTailBefore;
    }
    if (Before(nKind, CCommandKinds::nBeforeFixTime))
        UpdateMapFixTime();
    if (Before(nKind, CCommandKinds::nBeforeClearResource)) {
        if (CPropertiesPanel* pPanel = GetPropertiesPanel())
            pPanel->ClearResource();
    }
    return true;
}

bool CKalmoroDoc::RefusePortfolioCommand(int nKind)
{
    const QString strArgument = LoadResourceString(m_bCombine ? nIdsPortfolioCombined : nIdsPortfolio);
    if (IsMcpCallRunning())
        SetCommandMessages(FormatResourceString(nIdsPortfolioRefused, strArgument));
    else
        VelmMessageBoxId(int(nIdsPortfolioRefused), MB_ICONEXCLAMATION | MB_OK, strArgument);
    if (After(nKind, CCommandKinds::nAfterReloadCtrl))
        SendViewMessage(CDocumentView::nMsgReloadCtrl);
    if (After(nKind, CCommandKinds::nAfterUpdateCtrl))
        SendViewMessage(CDocumentView::nMsgUpdateCtrl);
    if (After(nKind, CCommandKinds::nAfterPanelReload))
        ReloadPanelPage(true);
    ThawView();
    return false;
}

void CKalmoroDoc::UpdateMapFixTime()
{
    m_mapFixTime.RemoveAll();
    ForEachTask(m_pBase->m_pMainPack, [this](const CTask* pTask) {
        if (pTask->m_bFixTime)
            m_mapFixTime.SetAt(pTask->m_nId, pTask->m_timeStart);
    });
}

void CKalmoroDoc::GetConflictFixTimeTasks(CConflictFixTimeTasks& list) const
{
    ForEachTask(m_pBase->m_pMainPack, [this, &list](CTask* pTask) {
        if (!pTask->m_bFixTime || pTask == m_pBase->m_pEditTask || m_pBase->m_pSelectShapes->Contains(pTask))
            return;
        qint64 timeRecorded = 0;
        if (m_mapFixTime.Lookup(pTask->m_nId, timeRecorded) && timeRecorded != pTask->m_timeStart)
            list.append({pTask, timeRecorded});
    });
}

// --- EndCommand -----------------------------------------------------------------------------

bool CKalmoroDoc::EndCommand(int nKind, bool bFailed)
{
    CTraceScope trace(u"CKalmoroDoc::EndCommand");
    if (!m_bCommandOpen) {
        theLogger.Log(2000, u"CKalmoroDoc::EndCommand: kind %d without an open bracket", nKind);
        return true;
    }
    CPack* pMain = m_pBase->m_pMainPack;

    // Projects opened read-only in a portfolio that changed.
    QString strChangedText;
    int nChanged = 0;
    for (auto* pPair = m_mapProjectId.PGetFirstAssoc(); pPair; pPair = m_mapProjectId.PGetNextAssoc(pPair)) {
        const qsizetype nMatches = m_arrReadOnlyId.count(quint32(pPair->value));
        if (nMatches == 0)
            continue;
        CPack* pPack = FindProjectPack(pPair->key);
        if (!pPack)
            continue;
        QString strStored;
        if (m_mapProjectMD5.Lookup(pPair->key, strStored) && strStored == pPack->GetMD5())
            continue;
        for (qsizetype i = 0; i < nMatches; ++i) {
            strChangedText += pPack->GetNumberText() + u' ' + pPack->m_strName + u'\n';
            ++nChanged;
        }
    }

    // Employees assigned outside their work dates. Opening or closing packs changes neither
    // an assignment nor a date: what lies outside did so before, and the packs still open.
    QList<CPack::SResourceUseRecord> listUses;
    if (nKind < nKindFirstOutline || nKind > nKindLastOutline)
        pMain->GetEmployeesOutsideWorkDates(&listUses);
    CConflictWorkTasks listWork;
    for (const CPack::SResourceUseRecord& use : listUses)
        listWork.append({use.pTask, use.nKind, use.nId});
    const QString strWorkText = listWork.isEmpty() ? QString() : GetWorkFinishConflictsText(listWork);

    // Fixed tasks that moved.
    CConflictFixTimeTasks listFix;
    if (Before(nKind, CCommandKinds::nBeforeFixTime))
        GetConflictFixTimeTasks(listFix);
    const QString strFixText = FixTimeConflictsText(listFix);

    m_nCommand = nKind - CCommandKinds::nFirst;
    const bool bUndoKind = Before(nKind, CCommandKinds::nBeforeUndo);
    bool bRollBack = false;
    if (bUndoKind && !bFailed && nChanged == 0 && listWork.isEmpty() && !listFix.isEmpty()) {
        if (IsMcpCallRunning() && !IsMcpCallPublishingBoxes()) {
            SetCommandMessages(strFixText);
            bRollBack = m_bSnapshotTaken;
        } else if (m_bSnapshotTaken) {
            if (VelmMessageBoxId(int(nIdsFixTimeQuestion), MB_ICONEXCLAMATION | MB_YESNO, strFixText) != IDYES) {
                bRollBack = true;
                if (IsMcpCallRunning())
                    SetCommandMessages(strFixText);
            }
        } else {
            VelmMessageBoxId(int(nIdsFixTimeInfo), MB_ICONEXCLAMATION | MB_OK, strFixText);
        }
    }
    if (IsMcpCallRunning()) {
        AppendMcpConflict(strWorkText);
        AppendMcpConflict(strChangedText);
    }
    if (bUndoKind && (bFailed || !listWork.isEmpty() || nChanged > 0 || bRollBack)) {
        // Only the step this bracket took is restored: without one (undo switched off, or the
        // undo and redo kinds, which take none) the change stays and only its conflicts are
        // reported.
        if (m_bSnapshotTaken && RollBack(bFailed, strWorkText, strChangedText))
            return false;
        if (!bFailed && (!IsMcpCallRunning() || IsMcpCallPublishingBoxes())) {
            QString strWork = strWorkText;
            QString strChanged = strChangedText;
            if (!strWork.isEmpty())
                VelmMessageBoxId(int(nIdsWorkDateConflict), MB_ICONINFORMATION | MB_OK, LimitMessageText(strWork));
            if (!strChanged.isEmpty())
                VelmMessageBoxId(int(nIdsReadOnlyChanged), MB_ICONINFORMATION | MB_OK, LimitMessageText(strChanged));
        }
    }
    RunAfterColumns(nKind);
    // A failed step whose change could not be undone (no step, or one that cannot be read)
    // still gets the refreshes, but the change mark stays as it was.
    if (bFailed)
        SetModifiedFlag(m_bModifiedAtBegin);
    if (CCommandHistory* pHistory = m_pBase->m_pCommandHistory)
        pHistory->Commit();
    CloseBracket();
    return true;
}

void CKalmoroDoc::EndCommandUnchanged(int nKind)
{
    CTraceScope trace(u"CKalmoroDoc::EndCommandUnchanged");
    if (!m_bCommandOpen) {
        theLogger.Log(2000, u"CKalmoroDoc::EndCommandUnchanged: kind %d without an open bracket", nKind);
        return;
    }
    m_nCommand = nKind - CCommandKinds::nFirst;
    // The project is the step's: no read, no recalculation, only the views drop what the
    // gesture drew.
    if (m_bSnapshotTaken)
        m_pBase->m_pCommandHistory->Drop();
    m_bSnapshotTaken = false;
    RunAfterColumns(nKind, true);
    SetModifiedFlag(m_bModifiedAtBegin);
    CloseBracket();
}

void CKalmoroDoc::CloseBracket()
{
    // The caller may keep the pass networks of its change for the passes above; the idle
    // work may change the tree.
    CPassNetworkScope::EndKeeping();
    m_bCommandOpen = false;
    ThawView();
    RunIdleWork();
}

bool CKalmoroDoc::RollBack(bool bFailed, const QString& strWorkText, const QString& strChangedText)
{
    CTraceScope trace(u"CKalmoroDoc::RollBack");
    // The undo step replaces the tree: no pass network kept over the old one may outlive it.
    CPassNetworkScope::EndKeeping();
    SaveOpenItems();
    if (m_pView)
        m_pView->PumpOneMessage();
    CCommandHistory* pHistory = m_pBase->m_pCommandHistory;
    const qsizetype nFavorit = m_pBase->GetFavoritIndex();
    SCommandState state = m_pBase->GetCommandState();
    try {
        if (!pHistory->Undo(state))
            return false;
    } catch (const CArchiveException& error) {
        // The snapshot could not be read: the project is untouched and the change stays.
        theLogger.Log(2000, u"CKalmoroDoc::RollBack: the undo step could not be read");
        return false;
    }
    pHistory->ClearRedo();
    m_pBase->SetCommandState(state, nFavorit);

    CPack* pMain = m_pBase->m_pMainPack;
    m_pBase->m_pSelectShapes->RemoveAll();
    if (CResourceReference* pReference = pMain->GetReference())
        pReference->BuildCaches();
    MergeUsedResourcesIntoFilter();
    UpdateReadOnly();
    AddDBLinks(false);
    AddDBDocuments();
    UpdateTitle();
    UpdateTime();
    UpdateResourceInfos(true);
    UpdateCriticalPath();
    SendViewMessage(CDocumentView::nMsgDialogInfo, 0, false);
    if (!bFailed && (!IsMcpCallRunning() || IsMcpCallPublishingBoxes())) {
        QString strWork = strWorkText;
        QString strChanged = strChangedText;
        if (!strWork.isEmpty())
            VelmMessageBoxId(int(nIdsWorkDateConflict), MB_ICONINFORMATION | MB_OK, LimitMessageText(strWork));
        if (!strChanged.isEmpty())
            VelmMessageBoxId(int(nIdsReadOnlyChanged), MB_ICONINFORMATION | MB_OK, LimitMessageText(strChanged));
    }
    // The project is as it was, and so is its change mark.
    SetModifiedFlag(m_bModifiedAtBegin);
    m_bCommandOpen = false;
    ThawView();
    PostViewMessage(CDocumentView::nMsgChangeControl, quint64(m_pBase->GetControl()));
    RunIdleWork();
    return true;
}

bool CKalmoroDoc::CanFuseFloatPasses(int nKind) const
{
    // The walk serves both only where neither the view's network arrangement between them nor
    // the temporary incompatibility links of the reserve pass can change what it walks.
    const CPack* pMain = m_pBase->m_pMainPack;
    if (!m_bFuseFloatPasses || !g_settings.Builder.bReserve || pMain->m_pParent != nullptr)
        return false;
    if (!After(nKind, CCommandKinds::nAfterCriticalPath) || !After(nKind, CCommandKinds::nAfterTime))
        return false;
    if (After(nKind, CCommandKinds::nAfterArrangeShape) &&
        (m_pBase->GetControl() == nArrangeViewPert || m_pBase->GetControl() == nArrangeViewGanttNetwork))
        return false;
    return !HasIncompatiblLinks(pMain);
}

void CKalmoroDoc::RunAfterColumns(int nKind, bool bViewOnly)
{
    CPack* pMain = m_pBase->m_pMainPack;
    const bool bFused = CanFuseFloatPasses(nKind);
    for (const int nColumn : CCommandKinds::arrAfterOrder) {
        if (!After(nKind, nColumn) || (bViewOnly && !IsViewColumn(nColumn)))
            continue;
        if (KeepsSnapshot(nKind, nColumn)) {
            // The fused walk of the critical path column has made the reserve pass already.
            if (nColumn == CCommandKinds::nAfterTime && !bFused)
                ReservePass(pMain, GetProjectPack()->m_timeStatus);
            if (nColumn == CCommandKinds::nAfterTime && g_settings.Builder.bReserve)
                UpdateReserveFromChildren(pMain);
            continue;
        }
        switch (nColumn) {
        case CCommandKinds::nAfterNormalizeScroll:
            NormalizeScroll();
            break;
        case CCommandKinds::nAfterCriticalPath:
            if (bFused)
                UpdateCriticalPathAndTime();
            else
                UpdateCriticalPath();
            break;
        case CCommandKinds::nAfterArrangeShape:
            // Only the network views (PERT, Gantt network) show the layout.
            if (m_pBase->GetControl() == nArrangeViewPert || m_pBase->GetControl() == nArrangeViewGanttNetwork)
                ArrangeShape();
            break;
        case CCommandKinds::nAfterTitle:
            UpdateTitle();
            break;
        case CCommandKinds::nAfterFilterMerge:
            MergeUsedResourcesIntoFilter();
            break;
        case CCommandKinds::nAfterTime:
            if (bFused)
                UpdateTimeFused();
            else if (m_bFuseFloatPasses && CanWalkReserveInPart(nKind, pMain))
                UpdateTimeInPart(pMain, GetProjectPack()->m_timeStatus);
            else
                UpdateTime();
            break;
        case CCommandKinds::nAfterDBSerial:
            UpdateDBSerial();
            break;
        case CCommandKinds::nAfterResourceInfos:
            UpdateResourceInfos(true);
            break;
        case CCommandKinds::nAfterEval:
            pMain->EvaluateUserFieldFormulas();
            break;
        case CCommandKinds::nAfterDialogInfo:
            SendViewMessage(CDocumentView::nMsgDialogInfo);
            break;
        case CCommandKinds::nAfterShowTime:
            SendViewMessage(CDocumentView::nMsgShowTime, quint64(GetProjectPack()->m_timeStatus));
            break;
        case CCommandKinds::nAfterReloadCtrl:
            SendViewMessage(CDocumentView::nMsgReloadCtrl);
            break;
        case CCommandKinds::nAfterReloadModelCtrl:
            SendViewMessage(CDocumentView::nMsgReloadModelCtrl);
            break;
        case CCommandKinds::nAfterUpdateCtrl:
            if (!After(nKind, CCommandKinds::nAfterReloadCtrl))
                SendViewMessage(CDocumentView::nMsgUpdateCtrl);
            break;
        case CCommandKinds::nAfterMsg1108:
            SendViewMessage(CDocumentView::nMsgViewWindow1108);
            break;
        case CCommandKinds::nAfterMsg1111:
            SendViewMessage(CDocumentView::nMsgViewWindow1111);
            break;
        case CCommandKinds::nAfterPanelReload:
            ReloadPanelPage(false);
            break;
        case CCommandKinds::nAfterModified:
            SetModifiedFlag(true);
            break;
        case CCommandKinds::nAfterStatusBar:
            UpdateStatusBar();
            break;
        case CCommandKinds::nAfterSaveOpenItems:
            SaveOpenItems();
            break;
        default:
            break;
        }
    }
}

void CKalmoroDoc::ReloadPanelPage(bool bRefusal)
{
    CPropertiesPanel* pPanel = GetPropertiesPanel();
    if (!pPanel)
        return;
    const int nType = pPanel->GetType();
    const bool bReload = bRefusal ? (nType >= 0 && nType <= 3) || (nType >= 6 && nType <= 9)
                                  : (nType >= 0 && nType <= 3) || (nType >= 6 && nType <= 22);
    if (bReload)
        pPanel->SetType(nType, m_pBase->m_typeSource, -1);
}

void CKalmoroDoc::NormalizeScroll()
{
    const int nLevel = qBound(0, m_pBase->m_pMainPack->m_config.Peek().GetScalePosTime(), 21);
    const qint64 nSecondsPerPixel = s_arrSecondsPerPixel[nLevel];
    bool bTooFar = false;
    for (int nView = 0; nView < CBase::nViewTypes; ++nView) {
        if (IsTimeScaledView(nView) && qint64(m_pBase->m_ptScroll[nView].x()) * nSecondsPerPixel > 2147483647)
            bTooFar = true;
    }
    if (!bTooFar)
        return;
    for (int nView = 0; nView < CBase::nViewTypes; ++nView) {
        if (IsTimeScaledView(nView))
            m_pBase->m_ptScroll[nView].setX(0);
    }
}

void CKalmoroDoc::MergeUsedResourcesIntoFilter()
{
    CResourceFilter* pFilter = m_pBase->GetFilter();
    CPack* pMain = m_pBase->m_pMainPack;
    if (!pFilter->m_bUseResource || !pMain->GetReference())
        return;
    CResourceFilter used;
    AddTreeResourcesToFilter(pMain, used);
    CUsedResourcesMerge::ThreadMerge().Merge(*pFilter, used, pMain->GetReference());
}
