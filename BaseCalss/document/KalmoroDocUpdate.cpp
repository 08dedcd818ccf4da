#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/document/RootTypeReference.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskTreeWalk.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/schedule/FloatWalkMemory.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"

#include <algorithm>

namespace
{

// Warnings of a load, shown by the view after it (message 1109).
constexpr int nWarningOwnPool = 0;
constexpr int nWarningColumns1 = 1;
constexpr int nWarningColumns2 = 2;
constexpr int nWarningStepTime = 3;

} // namespace

void CKalmoroDoc::UpdateTime()
{
    CTraceScope trace(u"CKalmoroDoc::UpdateTime");
    CPack* pMain = m_pBase->m_pMainPack;
    if (g_settings.Builder.bReserve) {
        pMain->BuildIncompatiblSerials();
        BuildReserveTime(pMain, GetProjectPack()->m_timeStatus);
        pMain->ClearIncompatiblSerials();
    }
    pMain->UpdateTimeFromChildren();
}

void CKalmoroDoc::UpdateCriticalPath()
{
    CTraceScope trace(u"CKalmoroDoc::UpdateCriticalPath");
    m_pBase->m_pMainPack->ClearBuildMarks();
    BuildCriticalPath(m_pBase->m_pMainPack);
}

void CKalmoroDoc::UpdateCriticalPathAndTime()
{
    CTraceScope trace(u"CKalmoroDoc::UpdateCriticalPath");
    m_pBase->m_pMainPack->ClearBuildMarks();
    // The walk before, of this project, leaves what this one may keep.
    BuildCriticalPathAndReserveTime(m_pBase->m_pMainPack, nullptr, &ThreadFloatWalkMemory());
}

void CKalmoroDoc::UpdateTimeFused()
{
    CTraceScope trace(u"CKalmoroDoc::UpdateTime");
    // No group has two tasks: the temporary links are none, only the group keys are set.
    CPack* pMain = m_pBase->m_pMainPack;
    pMain->BuildIncompatiblSerials();
    pMain->ClearIncompatiblSerials();
    pMain->UpdateTimeFromChildren();
}

void CKalmoroDoc::RebuildTime()
{
    CTraceScope trace(u"CKalmoroDoc::RebuildTime");
    m_pBase->m_pMainPack->ClearBuildMarks();
    m_pBase->m_pMainPack->RebuildTime(3, true);
}

void CKalmoroDoc::UpdateDBSerial()
{
    CTraceScope trace(u"CKalmoroDoc::UpdateDBSerial");
    CPack* pMain = m_pBase->m_pMainPack;
    CPacks packs;
    packs.AddTail(pMain);
    pMain->GetAllPacks(packs);

    // The external links of the tree: a link whose end is gone goes; the others ask for no
    // more than the gap their tasks already have.
    for (CPack* pPack : packs) {
        CSerials listExternal;
        for (CSerial* pSerial : pPack->m_sortSerials)
            listExternal.AddTail(pSerial);
        for (CSerial* pSerial : listExternal) {
            CTask* pStart = pMain->GetTaskByUUID(pSerial->m_strStartUuid);
            CTask* pFinish = pMain->GetTaskByUUID(pSerial->m_strFinishUuid);
            if (!pStart || !pFinish) {
                pPack->RemoveSerial(pSerial);
                delete pSerial;
                continue;
            }
            const qint64 nGap = CSerial::GetFinishAnchor(pFinish, pSerial->m_nTypeLink) -
                                CSerial::GetStartAnchor(pStart, pSerial->m_nTypeLink);
            const CSerial* pRecord = nullptr;
            for (qsizetype i = 0; i < m_aDBLinks.GetSize() && !pRecord; ++i) {
                const CSerial* pCandidate = m_aDBLinks.GetAt(i);
                if (pCandidate->m_strStartUuid == pSerial->m_strStartUuid &&
                    pCandidate->m_strFinishUuid == pSerial->m_strFinishUuid)
                    pRecord = pCandidate;
            }
            qint64 nDelay = nGap;
            if (pRecord) {
                const bool bKeepGap =
                    (nGap < 0 && pSerial->GetDelayTime() > nGap) || nGap < pRecord->GetDelayTime();
                nDelay = bKeepGap ? nGap : pRecord->GetDelayTime();
            }
            pSerial->m_nDelayTime = nDelay;
        }
    }

    ForEachTask(pMain, [](CTask* pTask) {
        pTask->m_bDBPreviousMissing = 0;
        pTask->m_bDBNextMissing = 0;
        pTask->m_timeDBReserveBefore = CShape::timeNoDate;
        pTask->m_timeDBReserveAfter = CShape::timeNoDate;
    });

    // The slack each server record leaves to its loaded ends.
    for (qsizetype i = 0; i < m_aDBLinks.GetSize(); ++i) {
        const CSerial* pRecord = m_aDBLinks.GetAt(i);
        CTask* pStart = pRecord->m_strStartUuid.isEmpty() ? nullptr : pMain->GetTaskByUUID(pRecord->m_strStartUuid);
        CTask* pFinish =
            pRecord->m_strFinishUuid.isEmpty() ? nullptr : pMain->GetTaskByUUID(pRecord->m_strFinishUuid);
        const qint64 nSlack = pRecord->ResolveTasks(pMain) - pRecord->GetDelayTime();
        if (pStart) {
            pStart->m_bDBNextMissing = pFinish ? 0 : 1;
            pStart->m_timeDBReserveAfter = std::min(pStart->m_timeDBReserveAfter, nSlack);
        }
        if (pFinish) {
            pFinish->m_bDBPreviousMissing = pStart ? 0 : 1;
            pFinish->m_timeDBReserveBefore = std::min(pFinish->m_timeDBReserveBefore, nSlack);
        }
    }
}

bool CKalmoroDoc::UpdateDocument(bool bRebuild, bool bModified, int nKind)
{
    CTraceScope trace(u"CKalmoroDoc::UpdateDocument");
    CPack* pMain = m_pBase->m_pMainPack;
    if (GetRootTypeReference(pMain) == 1 && pMain->GetReference() != &g_reference) {
        pMain->CompareResource();
        if (pMain->GetRootReferenceMode() == 0)
            PostViewMessage(CDocumentView::nMsgWarning, nWarningOwnPool);
    }
    const bool bStepAdjusted = pMain->AdjustStepTimeToReference();
    if (bStepAdjusted)
        PostViewMessage(CDocumentView::nMsgWarning, nWarningStepTime);
    if (pMain->m_config.Peek().CheckColumnWarning1())
        PostViewMessage(CDocumentView::nMsgWarning, nWarningColumns1);
    if (pMain->m_config.Peek().CheckColumnWarning2())
        PostViewMessage(CDocumentView::nMsgWarning, nWarningColumns2);

    if (!BeginCommand(nKind))
        return false;
    SetModifiedFlag(bModified || bStepAdjusted || !m_mapPlanTemp.IsEmpty());

    if (g_settings.Calendar.bUpdateControlTime) {
        const qint64 timeToday = GetTodayModelTime();
        if (GetProjectPack()->m_timeStatus < timeToday) {
            const qint64 timeEnd = std::max(pMain->m_timeFinish, pMain->GetLastFinishTime());
            pMain->m_timeStatus = timeEnd < timeToday ? timeEnd : timeToday;
        }
    }
    m_pBase->m_pLineStart->m_time = pMain->m_timeStart;
    m_pBase->m_pLineFinish->m_time = pMain->m_timeFinish;
    m_pBase->m_pLineControl->m_time = GetProjectPack()->m_timeStatus;

    if (bRebuild || bStepAdjusted)
        pMain->RebuildTime(3, true);
    EndCommand(nKind, false);
    return true;
}

bool CKalmoroDoc::RestoryMainPlan()
{
    CTraceScope trace(u"CKalmoroDoc::RestoryMainPlan");
    const bool bHadTemporary = !m_mapPlanTemp.IsEmpty();
    for (auto* pPair = m_mapProjectId.PGetFirstAssoc(); pPair; pPair = m_mapProjectId.PGetNextAssoc(pPair)) {
        CPack* pPack = FindProjectPack(pPair->key);
        if (!pPack)
            continue;
        qint64 nPlanId = 0;
        if (m_mapPlanTemp.Lookup(pPair->key, nPlanId))
            pPack->RemovePlan(nPlanId);
        if (m_mapPlanSelect.Lookup(pPair->key, nPlanId))
            pPack->m_nPlanSelect = nPlanId;
    }
    m_mapPlanTemp.RemoveAll();
    m_mapPlanSelect.RemoveAll();
    return bHadTemporary;
}

void CKalmoroDoc::UpdateDialogFocus()
{
    if (!GetMainFrameLink())
        return;
    CPropertiesPanel* pPanel = GetPropertiesPanel();
    if (pPanel && pPanel->IsBarVisible())
        pPanel->SetRootFocus();
    else if (m_pView)
        m_pView->SetFocus();
}

void CKalmoroDoc::UpdateStatusBar()
{
    if (CMainFrameLink* pFrame = GetMainFrameLink())
        pFrame->UpdateZoomTimeSlider(m_pBase->m_pMainPack->m_config.Peek().GetScalePosTime());
}
