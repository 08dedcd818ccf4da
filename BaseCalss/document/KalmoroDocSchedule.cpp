// Scheduling and structure commands of the document: the passes, split, chain reschedules,
// keep-time, incompatibility detach, connect chain and group, filter reset. Each runs in
// its own bracket; a refused bracket changes nothing and leaves no exit trace line.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/capacity/BuildOptimization.h"
#include "BaseCalss/pool/ProgressCancel.h"
#include "BaseCalss/capacity/ResourcePrioritys.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceCandidates.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/DateTimeText.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"

#include <QStringList>

#include <algorithm>
#include <memory>

namespace
{
constexpr int nKindControlTime = 23209;
constexpr int nKindIncompatiblDetach = 23222;
constexpr int nKindFinishTime = 23227;
constexpr int nKindOptimization = 23250;
constexpr int nKindLeftTime = 23228;
constexpr int nKindRightTime = 23253;
constexpr int nKindTaskSplit = 23254;
constexpr int nKindConnects = 23262;
constexpr int nKindLeftChain = 23265;
constexpr int nKindRightChain = 23266;
constexpr int nKindKeepTime = 23285;
constexpr int nKindTaskPercent = 23289;
constexpr int nKindFilterDelete = 23291;
constexpr qint64 timeYear3000 = 32503680000;
constexpr int nMarkHeld = 4;
// The status bar's note on the tasks a chain of links passed over.
constexpr unsigned nIdsConnectsNone = 27100;
constexpr unsigned nIdsConnectsSome = 27101;
constexpr unsigned nIdsConnectsMore = 27102;

void TraceEntry(const char16_t* pszName)
{
    theLogger.Log(4000, u"< %s", pszName);
}

void TraceExit(const char16_t* pszName)
{
    theLogger.Log(5000, u" >%s", pszName);
}

// The tasks of a pack: its own tasks, then every subpack's tree.
void CollectTasks(const CPack* pPack, CTasks& list)
{
    pPack->GetAllTasks(list);
}

// The project a task belongs to in a portfolio.
const CPack* ProjectOfTask(const CTask* pTask)
{
    const CPack* pPack = pTask->m_pParent;
    if (pPack && pPack->m_pParent && !pPack->m_pParent->m_bPortfolio && !pPack->m_pParent->m_bCombine) {
        if (const CPack* pProject = pPack->m_pParent->GetProject())
            return pProject;
    }
    return pPack;
}

// The overloads levelling left, one line per resource: its name, the number of days and
// the days as ranges of consecutive dates; at most 20 resources, then how many more.
QString OverloadLines(CResourceReference* pReference, const std::vector<SLevelOverload>& overloads)
{
    constexpr size_t nMaxLines = 20;
    constexpr qint64 nDay = 86400;
    QStringList lines;
    for (size_t i = 0; i < overloads.size() && i < nMaxLines; ++i) {
        const SLevelOverload& overload = overloads[i];
        QStringList ranges;
        for (size_t k = 0; k < overload.days.size();) {
            size_t n = k;
            while (n + 1 < overload.days.size() && overload.days[n + 1] == overload.days[n] + nDay)
                ++n;
            const QString strFirst = FormatDate(overload.days[k]);
            ranges.append(n == k ? strFirst : strFirst + QStringLiteral(" \u2013 ") + FormatDate(overload.days[n]));
            k = n + 1;
        }
        const QString strName = pReference ? pReference->GetResourceName(overload.nKind, overload.nId, 0, 0)
                                           : QString::number(overload.nId);
        lines.append(FormatResourceString(nIdsLevelOverloadLine, strName, int(overload.days.size()),
                                          ranges.join(QStringLiteral(", "))));
    }
    if (overloads.size() > nMaxLines)
        lines.append(FormatResourceString(nIdsLevelOverloadMore, int(overloads.size() - nMaxLines)));
    return lines.join(u'\n');
}

// Levelling may move tasks past the pack's finish (the user agreed to extend it, or
// overloads were placed later in the frame): the finish, and the project's finish marker
// when the pack is the main pack, follow them.
void FollowLevelledFinish(CPack* pPack, CPack* pMain, CTimeLine* pLineFinish)
{
    CTasks listTasks;
    CollectTasks(pPack, listTasks);
    qint64 timeFinish = pPack->m_timeFinish;
    for (const CTask* pTask : listTasks)
        timeFinish = std::max(timeFinish, pTask->m_timeFinish);
    if (timeFinish == pPack->m_timeFinish)
        return;
    pPack->SetFinishTime(timeFinish);
    if (pPack == pMain)
        pLineFinish->m_time = timeFinish;
}

void MarkChain(CTask* pTask, bool bLeft)
{
    QList<CTask*> stack{pTask};
    while (!stack.isEmpty()) {
        CTask* pCurrent = stack.takeLast();
        const CSerials& serials = bLeft ? pCurrent->m_serialsPrevious : pCurrent->m_serialsNext;
        for (CSerial* pSerial : serials) {
            CTask* pOther = bLeft ? pSerial->m_pStart : pSerial->m_pFinish;
            if (pOther && pOther != pTask && pOther->m_nBuildMark != 0) {
                pOther->m_nBuildMark = 0;
                stack.append(pOther);
            }
        }
    }
}

// Takes an incompatibility group out of the pack that lists it and deletes it, which frees
// the tasks it still holds.
void DissolveGroup(CPack* pMain, CIncompatibl* pGroup)
{
    if (!pMain->m_incompatibls.Remove(pGroup)) {
        CPacks packs;
        pMain->GetAllPacks(packs);
        for (CPack* pPack : packs)
            if (pPack->m_incompatibls.Remove(pGroup))
                break;
    }
    delete pGroup;
}

void MarkSortKeyTree(CShape* pShape)
{
    if (pShape->IsPack())
        static_cast<CPack*>(pShape)->SetSortKeyAll(1);
    else
        pShape->m_nSortKey = 1;
}
} // namespace

void CKalmoroDoc::TaskSplit(qint64 time)
{
    TraceEntry(u"CKalmoroDoc::TaskSplit");
    CShapes* pSelect = m_pBase->m_pSelectShapes;
    CShape* pShape = pSelect && !pSelect->IsEmpty() ? pSelect->GetHead() : nullptr;
    if (!pShape || pShape->IsPack())
        return;
    if (!BeginCommand(nKindTaskSplit))
        return;
    auto* pTask = static_cast<CTask*>(pShape);
    pTask->Split(pTask->GetPercentAtTime(time), true, true);
    m_pBase->m_pMainPack->RebuildTime(0, true);
    EndCommand(nKindTaskSplit, false);
    TraceExit(u"CKalmoroDoc::TaskSplit");
}

void CKalmoroDoc::IncompatiblDetachTask(CTask* pTask)
{
    TraceEntry(u"CKalmoroDoc::IncompatiblDetachTask");
    if (!BeginCommand(nKindIncompatiblDetach))
        return;
    if (CIncompatibl* pGroup = pTask->m_pIncompatibl) {
        if (pGroup->m_tasks.GetCount() <= 2) {
            DissolveGroup(m_pBase->m_pMainPack, pGroup);
        } else {
            pGroup->RemoveTask(pTask);
        }
    }
    EndCommand(nKindIncompatiblDetach, false);
    TraceExit(u"CKalmoroDoc::IncompatiblDetachTask");
}

bool CKalmoroDoc::BuildChain(CTask* pTask, bool bLeft)
{
    const int nKind = bLeft ? nKindLeftChain : nKindRightChain;
    if (!BeginCommand(nKind))
        return false;
    CPack* pMain = m_pBase->m_pMainPack;
    pMain->BuildIncompatiblSerials();
    CTasks listTasks;
    CollectTasks(pMain, listTasks);
    for (CTask* pOne : listTasks)
        pOne->m_nBuildMark = nMarkHeld;
    MarkChain(pTask, bLeft);
    if (bLeft)
        ::BuildRightTime(pMain, 1);
    else
        ::BuildLeftTime(pMain, 1, GetProjectPack()->m_timeStatus);
    pMain->ClearIncompatiblSerials();
    pMain->UpdateTimeFromChildren();
    EndCommand(nKind, false);
    return true;
}

void CKalmoroDoc::BuildLeftChain(CTask* pTask)
{
    TraceEntry(u"CKalmoroDoc::BuildLeftChain");
    if (BuildChain(pTask, true))
        TraceExit(u"CKalmoroDoc::BuildLeftChain");
}

void CKalmoroDoc::BuildRightChain(CTask* pTask)
{
    TraceEntry(u"CKalmoroDoc::BuildRightChain");
    if (BuildChain(pTask, false))
        TraceExit(u"CKalmoroDoc::BuildRightChain");
}

void CKalmoroDoc::KeepTimeFromTasks(CPack* pPack)
{
    TraceEntry(u"CKalmoroDoc::KeepTimeFromTasks");
    qint64 timeStart = timeYear3000;
    qint64 timeFinish = 0;
    CTasks listTasks;
    CollectTasks(pPack, listTasks);
    for (const CTask* pTask : listTasks) {
        timeStart = std::min(timeStart, pTask->m_timeStart);
        timeFinish = std::max(timeFinish, pTask->m_timeFinish);
    }
    if (timeStart != timeYear3000 && timeFinish != 0) {
        pPack->SetStartTime(timeStart);
        pPack->SetFinishTime(timeFinish);
    } else {
        pPack->SetFinishTime(pPack->m_timeStart);
    }
    CPack* pMain = m_pBase->m_pMainPack;
    if (pPack == pMain) {
        m_pBase->m_pLineStart->m_time = pMain->m_timeStart;
        m_pBase->m_pLineFinish->m_time = pMain->m_timeFinish;
        CPack* pProject = GetProjectPack();
        if (pProject->m_timeStatus < pMain->m_timeStart) {
            pMain->m_timeStatus = pMain->m_timeStart;
            m_pBase->m_pLineControl->m_time = GetProjectPack()->m_timeStatus;
        }
    }
    TraceExit(u"CKalmoroDoc::KeepTimeFromTasks");
}

bool CKalmoroDoc::RunPackCommand(int nKind, const std::function<void()>& work)
{
    if (!BeginCommand(nKind))
        return false;
    work();
    EndCommand(nKind, false);
    return true;
}

void CKalmoroDoc::BuildKeepTime(CPack* pPack)
{
    TraceEntry(u"CKalmoroDoc::BuildKeepTime");
    if (RunPackCommand(nKindKeepTime, [&] { KeepTimeFromTasks(pPack); }))
        TraceExit(u"CKalmoroDoc::BuildKeepTime");
}

void CKalmoroDoc::BuildLeftTime(CPack* pPack)
{
    TraceEntry(u"CKalmoroDoc::BuildLeftTime");
    if (RunPackCommand(nKindLeftTime, [&] { pPack->RebuildTime(2, false); }))
        TraceExit(u"CKalmoroDoc::BuildLeftTime");
}

void CKalmoroDoc::BuildRightTime(CPack* pPack)
{
    TraceEntry(u"CKalmoroDoc::BuildRightTime");
    if (RunPackCommand(nKindRightTime, [&] { pPack->RebuildTimeBackward(); }))
        TraceExit(u"CKalmoroDoc::BuildRightTime");
}

void CKalmoroDoc::BuildControlTime(CPack* pPack)
{
    TraceEntry(u"CKalmoroDoc::BuildControlTime");
    if (RunPackCommand(nKindControlTime, [&] { pPack->BuildSplitTimeSheet(); }))
        TraceExit(u"CKalmoroDoc::BuildControlTime");
}

void CKalmoroDoc::BuildTaskPercent(CPack* pPack)
{
    TraceEntry(u"CKalmoroDoc::BuildTaskPercent");
    if (RunPackCommand(nKindTaskPercent, [&] { ::BuildTaskPercent(pPack); }))
        TraceExit(u"CKalmoroDoc::BuildTaskPercent");
}

void CKalmoroDoc::BuildFinishTime(CPack* pPack)
{
    TraceEntry(u"CKalmoroDoc::BuildFinishTime");
    if (!BeginCommand(nKindFinishTime))
        return;
    CPack* pMain = m_pBase->m_pMainPack;
    for (CTask* pTask : pMain->m_tasks)
        pTask->m_nBuildMark = 0;
    for (CPack* pSub : pMain->m_packs)
        pSub->ClearBuildMarks();
    pMain->BuildIncompatiblSerials();
    const qint64 timeFinish = ::BuildFinishTime(pPack, GetProjectPack()->m_timeStatus);
    pMain->ClearIncompatiblSerials();
    pMain->UpdateTimeFromChildren();
    pPack->SetFinishTime(timeFinish);
    EndCommand(nKindFinishTime, false);
    TraceExit(u"CKalmoroDoc::BuildFinishTime");
}

namespace
{
// The status text after the user cancelled levelling.
constexpr int nIdsLevelCancelled = 25296;
} // namespace

void CKalmoroDoc::BuildOptimization(CPack* pPack)
{
    TraceEntry(u"CKalmoroDoc::BuildOptimization");
    // The bar lives around the bracket; the frame shows it only when the work lasts.
    std::unique_ptr<CDocumentProgress> pProgress;
    if (CMainFrameLink* pFrame = GetMainFrameLink())
        pProgress = pFrame->CreateProgressBar(LoadResourceString(nIdsLevelProgressTitle),
                                              LoadResourceString(nIdsLevelProgressText));
    // The bar offers to stop the run; a stopped run rolls back like a refused extension.
    auto* pCancel = dynamic_cast<CProgressCancel*>(pProgress.get());
    if (pCancel)
        pCancel->AllowCancel();
    const auto isCancelled = [&pCancel] { return pCancel && pCancel->IsCancelled(); };
    auto closeProgress = [&pProgress] {
        if (pProgress)
            pProgress->Close();
        pProgress.reset();
    };
    if (!BeginCommand(nKindOptimization)) {
        closeProgress();
        return;
    }
    if (m_pView)
        m_pView->PumpOneMessage();
    CTasks listTasks;
    CollectTasks(pPack, listTasks);
    CResourceCandidates candidates;
    for (const CTask* pTask : listTasks)
        pTask->m_resource.CollectResources(candidates, pTask->GetReference());
    CResourcePrioritys listResources;
    listResources.AddCandidates(candidates);
    listResources.KeepLeadingPersonnel();
    pPack->BuildIncompatiblSerials();
    std::vector<SLevelOverload> overloads;
    const ELevelResult result =
        ::BuildOptimization(pProgress.get(), pPack, listResources, GetProjectPack()->m_timeStatus, {},
                            ELevelPasses::levelIncremental, &overloads);
    pPack->ClearIncompatiblSerials();
    pPack->UpdateTimeFromChildren();
    if (result == ELevelResult::levelDone)
        FollowLevelledFinish(pPack, m_pBase->m_pMainPack, m_pBase->m_pLineFinish);
    listResources.RemoveAll();
    // A refused extension or a cancelled run rolls the project back to its state before the
    // command.
    const bool bCancelled = result != ELevelResult::levelDone && isCancelled();
    EndCommand(nKindOptimization, result != ELevelResult::levelDone);
    closeProgress();
    if (bCancelled) {
        if (CMainFrameLink* pFrame = GetMainFrameLink())
            pFrame->SetInformationText(LoadResourceString(nIdsLevelCancelled));
    }
    if (result == ELevelResult::levelDone) {
        // The status bar says what levelling came to, the warning which overloads stay.
        if (CMainFrameLink* pFrame = GetMainFrameLink())
            pFrame->SetInformationText(overloads.empty()
                                           ? LoadResourceString(nIdsLevelDone)
                                           : FormatResourceString(nIdsLevelDoneOverloads, int(overloads.size())));
        if (!overloads.empty())
            VelmMessageBoxId(nIdsLevelOverloadsLeft, MB_OK | MB_ICONWARNING,
                             OverloadLines(pPack->GetReference(), overloads));
    }
    TraceExit(u"CKalmoroDoc::BuildOptimization");
}

namespace
{
// What the status bar says when a chain of links left tasks out: the chain joins only tasks
// without links, so the user learns which were passed over and why.
QString ConnectsLeftOutText(const QList<const CTask*>& listLeftOut, int nLinks)
{
    constexpr qsizetype nMaxNames = 6;
    QStringList names;
    for (qsizetype i = 0; i < listLeftOut.size() && i < nMaxNames; ++i)
        names.append(listLeftOut[i]->GetNumberText() + u' ' + listLeftOut[i]->m_strName);
    QString strNames = names.join(QStringLiteral(", "));
    if (listLeftOut.size() > nMaxNames)
        strNames = FormatResourceString(nIdsConnectsMore, strNames, int(listLeftOut.size() - nMaxNames));
    return nLinks == 0 ? FormatResourceString(nIdsConnectsNone, strNames)
                       : FormatResourceString(nIdsConnectsSome, nLinks, strNames);
}
} // namespace

void CKalmoroDoc::BuildConnects(const QList<CShape*>& listShapes)
{
    TraceEntry(u"CKalmoroDoc::BuildConnects");
    const QList<CShape*> listCopy = listShapes;
    if (!BeginCommand(nKindConnects))
        return;
    CPack* pMain = m_pBase->m_pMainPack;
    pMain->SetSortKeyAll(0);
    for (CShape* pShape : listCopy)
        MarkSortKeyTree(pShape);
    CTasks listTasks;
    CollectTasks(pMain, listTasks);
    QList<CTask*> arrTasks;
    for (CTask* pTask : listTasks)
        if (pTask->m_nSortKey == 1)
            arrTasks.append(pTask);
    if (arrTasks.size() >= 2)
        std::stable_sort(arrTasks.begin(), arrTasks.end(),
                         [](const CTask* p1, const CTask* p2) { return ShapeOutlineLess(p1, p2); });
    const int nType = m_pBase->m_typeNewSerial;
    QList<const CTask*> listLeftOut;
    int nLinks = 0;
    bool bGroup = false;
    if (nType >= 0 && nType <= 4) {
        CTask* pPrevious = nullptr;
        for (CTask* pTask : arrTasks) {
            if (!pTask->m_serialsPrevious.IsEmpty() || !pTask->m_serialsNext.IsEmpty()) {
                listLeftOut.append(pTask);
                continue;
            }
            if (pPrevious && !(pMain->m_bPortfolio && ProjectOfTask(pPrevious) != ProjectOfTask(pTask))) {
                pMain->AddSerial(new CSerial(pPrevious, pTask, nType));
                ++nLinks;
            }
            pPrevious = pTask;
        }
        if (nLinks > 0)
            pMain->RehomeSerials();
    } else if (nType == 5 && arrTasks.size() >= 2) {
        // A task leaves the group it was in; a group left with fewer than two tasks is not kept.
        QList<CIncompatibl*> listOld;
        for (const CTask* pTask : arrTasks)
            if (pTask->m_pIncompatibl && !listOld.contains(pTask->m_pIncompatibl))
                listOld.append(pTask->m_pIncompatibl);
        auto* pGroup = new CIncompatibl;
        for (CTask* pTask : arrTasks)
            pGroup->AddTask(pTask);
        for (CIncompatibl* pOld : listOld)
            if (pOld->m_tasks.GetCount() < 2)
                DissolveGroup(pMain, pOld);
        pGroup->SortByFinish();
        CPack* pCommon = pGroup->GetCommonPack();
        (pCommon ? pCommon : pMain)->m_incompatibls.AddTail(pGroup);
        bGroup = true;
    }
    if (nLinks > 0 || bGroup) {
        pMain->RebuildTime(3, true);
        EndCommand(nKindConnects, false);
    } else {
        EndCommandUnchanged(nKindConnects);
    }
    if (!listLeftOut.isEmpty() && arrTasks.size() >= 2)
        if (CMainFrameLink* pFrame = GetMainFrameLink())
            pFrame->SetInformationText(ConnectsLeftOutText(listLeftOut, nLinks));
    TraceExit(u"CKalmoroDoc::BuildConnects");
}

void CKalmoroDoc::ResourceFilterDelete(bool bTime, bool bResource, bool bPack, bool bCompleted, bool bText)
{
    TraceEntry(u"CKalmoroDoc::ResourceFilterDelete");
    qint64 nShownId = -1;
    if (CPropertiesPanel* pPanel = GetPropertiesPanel()) {
        const int nType = pPanel->GetType();
        if (nType == 0 && pPanel->GetTaskCopy())
            nShownId = pPanel->GetTaskCopy()->m_nId;
        else if (nType >= 1 && nType <= 4 && pPanel->GetPackCopy())
            nShownId = pPanel->GetPackCopy()->m_nId;
    }
    if (!BeginCommand(nKindFilterDelete))
        return;
    CBase& base = *m_pBase;
    if (bTime) {
        base.m_pSnippet[0] = 0;
        base.m_pSnippet[1] = 0;
    }
    if (bPack)
        base.m_pPack = base.m_pMainPack;
    CResourceFilter* pFilter = base.GetFilter();
    if (bCompleted && pFilter)
        pFilter->m_bHideTaskCompleted = 0;
    if (bResource && pFilter) {
        pFilter->m_bProblemResource = 0;
        for (int nKind = 0; nKind <= 8; ++nKind)
            pFilter->SelectAll(nKind, 0);
        pFilter->SetDirty();
    }
    if (bTime) {
        base.m_pLineSnippetStart->m_time = base.m_pSnippet[0];
        base.m_pLineSnippetFinish->m_time = base.m_pSnippet[1];
    }
    if (bText)
        base.m_strFilterText.clear();
    EndCommand(nKindFilterDelete, false);
    EditShapeById(nShownId);
    TraceExit(u"CKalmoroDoc::OnStartFilterDeleteAll");
}

void CKalmoroDoc::SetTaskPercent(double dPercent)
{
    TraceEntry(u"CKalmoroDoc::SetTaskPercent");
    const CShapes* pSelect = m_pBase->m_pSelectShapes;
    if (!pSelect || pSelect->GetCount() != 1 || pSelect->GetHead()->IsPack()) {
        TraceExit(u"CKalmoroDoc::SetTaskPercent");
        return;
    }
    DialogTask(static_cast<CTask*>(pSelect->GetHead()));
    // The view applies the panel's task in its own bracket; without a panel there is
    // nothing to apply.
    CPropertiesPanel* pPanel = GetPropertiesPanel();
    if (CTask* pCopy = pPanel ? pPanel->GetTaskCopyForEdit() : nullptr) {
        pCopy->SetPercent(dPercent);
        SendViewMessage(CDocumentView::nMsgSuperDialogTaskOk, 0, false);
    }
    TraceExit(u"CKalmoroDoc::SetTaskPercent");
}
