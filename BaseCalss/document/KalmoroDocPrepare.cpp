// The preparation every open ends in: freshly read packs become the document's main pack
// (or projects of the portfolio it is), with a temporary load baseline that holds each
// project as read, and the user learns what loading had to change.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/formats/ExternPatch.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/PlanSnapshot.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/DateTimeText.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <algorithm>
#include <limits>
#include <memory>

// A temporary load baseline not copied yet: the project's snapshot, the id the copy gets,
// and for a portfolio's project the copy's archive with the shift its ids took since.
struct SLoadBaseline {
    CPack* pProject = nullptr;
    qint64 nPlanId = 0;
    CPlanSnapshot snapshot;
    QByteArray bytes;
    qint64 nOffset = 0;
};

namespace
{

// The command kind of a project file's open (its bracket's end runs the float walk).
constexpr int nKindOpenProjectFile = 23293;

constexpr unsigned nIdsLoadBaseline = 26561;
constexpr unsigned nIdsMemberTooDeep = 27143;
constexpr qint64 nBaselineCopyGrowBytes = 524288;
constexpr unsigned nIdsNoDelayLinks = 26542;
constexpr unsigned nIdsAdjustedPortfolio = 26538;
constexpr unsigned nIdsAdjustedProject = 26537;
constexpr unsigned nIdsTimeSheetPortfolio = 26536;
constexpr unsigned nIdsTimeSheetProject = 26535;
constexpr unsigned nIdsTimeSheetCount[3] = {26625, 26626, 26627};
constexpr unsigned nIdsPatchCount[5] = {26640, 26641, 26642, 26643, 26644};
constexpr unsigned nIdsPatched = 26645;
constexpr unsigned nIdsPatchTooDeep = 27144;
constexpr unsigned nIdsMoved = 26533;
constexpr unsigned nIdsBlocked = 26534;
constexpr unsigned nIdsConflictLine = 26574;
constexpr unsigned nIdsConflicts = 26539;
constexpr unsigned nIdsStepLowered = 25950;
constexpr quint32 nFlagsTopmostInformation = 0x1000040;
constexpr int nMaxConflictLines = 10;
constexpr int nTypeLinkNoDelay = 1;
constexpr int nTypeLinkFinishStart = 0;

// The name of a step time, or empty for another step.
QString StepTimeName(qint64 nStep)
{
    const int nId = CConfig::GetStepTimeNameId(nStep);
    return nId < 0 ? QString() : LoadResourceString(unsigned(nId));
}

void RemoveEmployeeAssignment(CTask* pTask, int nKind, int nId)
{
    CResourceVirtuals& list = pTask->m_resource.EditResourceVirtuals(nKind);
    for (CResourceVirtual* pVirtual : list) {
        if (pVirtual->GetId() == nId) {
            list.RemoveVirtual(pVirtual);
            return;
        }
    }
}

bool IsChildAt(const CPack* pPack, int nX, int nY)
{
    for (const CTask* pTask : pPack->m_tasks) {
        if (pTask->m_pointPert.x == nX && pTask->m_pointPert.y == nY)
            return true;
    }
    for (const CPack* pSub : pPack->m_packs) {
        if (pSub->m_pointPert.x == nX && pSub->m_pointPert.y == nY)
            return true;
    }
    return false;
}

// Links of type finish_start_no_delay: the main pack's own first, then those of each pack
// below, depth first.
void CollectNoDelayLinks(const CPack* pPack, QList<CSerial*>& list)
{
    for (CSerial* pSerial : pPack->m_serials) {
        if (pSerial->m_nTypeLink == nTypeLinkNoDelay)
            list.append(pSerial);
    }
    for (const CPack* pSub : pPack->m_packs)
        CollectNoDelayLinks(pSub, list);
}

// The project pack of a task inside a portfolio: the pack directly below the main pack.
const CPack* ProjectOf(const CShape* pShape, const CPack* pMain)
{
    const CPack* pProject = pShape->m_pParent;
    while (pProject && pProject->m_pParent && pProject->m_pParent != pMain)
        pProject = pProject->m_pParent;
    return pProject;
}

// One line per project: number and name in a portfolio, else the pack's name.
QString ProjectLines(const QList<CPack*>& list, bool bPortfolio)
{
    QString strText;
    for (const CPack* pPack : list)
        strText += (bPortfolio ? pPack->GetNumberName() : pPack->m_strName) + u'\n';
    return strText;
}

// In place of CPack::AddPlan: what the copy would start from (sort keys reset), the
// snapshot the comparison needs and the id the copy would get. A portfolio's project also
// keeps the copy's archive, since another project's changes can make its baseline stay; a
// single project's baseline stays only through its own changes, which copy it at once.
std::shared_ptr<SLoadBaseline> DeferLoadBaseline(CPack* pPack, bool bKeepArchive)
{
    auto pBaseline = std::make_shared<SLoadBaseline>();
    pPack->SetSortKeyAll(0);
    pBaseline->pProject = pPack;
    pBaseline->nPlanId = pPack->m_plans.GetMaxId() + 1;
    pBaseline->snapshot.Capture(*pPack);
    if (bKeepArchive) {
        CMemFile file(nBaselineCopyGrowBytes);
        CArchive ar(&file, CArchive::store);
        pPack->StoreBaselineSource(ar);
        ar.Close();
        pBaseline->bytes = file.Detach();
    }
    return pBaseline;
}

// The baseline AddPlan would have made, attached now (its ids shifted as the project's
// were); false when there is no archive to copy from or it does not read.
bool MaterializeLoadBaseline(const SLoadBaseline& baseline)
{
    if (baseline.bytes.isEmpty())
        return false;
    auto pPlan = std::make_unique<CPlan>();
    try {
        CMemFile file(baseline.bytes);
        CArchive ar(&file, CArchive::load);
        CMapShapes mapShapes;
        if (!pPlan->m_pack.Serialize(ar, &mapShapes, true, false))
            return false;
    } catch (const std::exception& e) {
        theLogger.Log(1000, u"A load baseline could not be copied: %s", QString::fromUtf8(e.what()));
        return false;
    }
    if (baseline.nOffset != 0)
        pPlan->m_pack.OffsetIds(baseline.nOffset);
    baseline.pProject->AttachNewPlan(pPlan.release(), LoadResourceString(nIdsLoadBaseline));
    return true;
}

} // namespace

bool CKalmoroDoc::PreparePack(const CXmlDocument* pServerXml, CPack* pPack, bool& bChanged, SPrepareResults& results,
                              bool bAdjust)
{
    CTraceScope trace(u"CKalmoroDoc::PreparePack");
    CPack* pMain = m_pBase->m_pMainPack;
    const int nMode = pPack->m_pParent ? pPack->GetRootPack()->m_nTypeReference : pPack->m_nTypeReference;
    bool bFits = nMode == 1 && pPack->CompareResource();

    const qint64 nPlanSelect = pPack->m_nPlanSelect;
    const bool bServerPatch = pServerXml && !pServerXml->SelectNodes(u"patch/*").IsEmpty();
    // A project that loading leaves as read (no pool adjustment, no time sheets, no server
    // patch) has its baseline copied only if PrepareMainPack keeps it. A server portfolio's
    // projects are regrouped before that, so they keep their copies.
    const bool bJoinsPortfolio = pMain->m_bPortfolio && pPack != pMain;
    // A project whose subprojects would nest too deep below the portfolio never joins it;
    // the caller deletes it.
    if (const int nDepth = bJoinsPortfolio ? pMain->GetDepthWith(*pPack) : 0; nDepth > CPack::nMaxDepth) {
        McpMessageBoxText(FormatResourceString(nIdsMemberTooDeep, pPack->m_strName, nDepth, CPack::nMaxDepth),
                          MB_OK | MB_ICONWARNING);
        bChanged = false;
        return false;
    }
    const bool bDefer = m_bDeferLoadBaselines && !bServerPatch && !(pServerXml && bJoinsPortfolio) &&
                        !pPack->HasTimeSheetTasks() &&
                        !(!bFits && bAdjust && nMode == 1 && pPack->CanAdjustReference());
    std::shared_ptr<SLoadBaseline> pDeferred;
    qint64 nPlanTemp = 0;
    if (bDefer) {
        pDeferred = DeferLoadBaseline(pPack, bJoinsPortfolio);
        nPlanTemp = pDeferred->nPlanId;
    } else {
        const CPlan* pTempPlan = pPack->AddPlan(LoadResourceString(nIdsLoadBaseline));
        nPlanTemp = pTempPlan ? pTempPlan->m_nId : 0;
    }

    bool bAdjusted = false;
    if (!bFits && bAdjust && nMode == 1 && pPack->CanAdjustReference()) {
        pPack->SetReference(1, &g_reference);
        pPack->m_nTypeReference = 1;
        pPack->RebuildTime(3, true);
        QList<CPack::SResourceUseRecord> listOutside;
        pPack->GetEmployeesOutsideWorkDates(&listOutside);
        for (const CPack::SResourceUseRecord& record : listOutside) {
            RemoveEmployeeAssignment(record.pTask, record.nKind, record.nId);
            results.listConflicts.append({record.pTask, record.nKind, record.nId});
        }
        results.listAdjusted.append(pPack);
        bAdjusted = true;
    }
    // A project that neither fits the pool nor was adjusted never joins the portfolio; the
    // caller deletes it, so it must not reach the time-sheet or patch lists (or counts).
    if (bJoinsPortfolio && !bFits && !bAdjusted) {
        bChanged = false;
        return false;
    }
    bool bTimeSheet = false;
    if (pPack->HasTimeSheetTasks()) {
        BuildTimeSheet(pPack, results.nTimeSheet[0], results.nTimeSheet[1], results.nTimeSheet[2]);
        results.listTimeSheet.append(pPack);
        bTimeSheet = true;
    }
    bool bPatched = false;
    if (bServerPatch) {
        SExternPatchCounts counts;
        BuildExternPatch(*pServerXml, pPack, counts);
        results.nPatch[0] += counts.m_nTasksAdded;
        results.nPatch[1] += counts.m_nTasksPatched;
        results.nPatch[2] += counts.m_nSerialsDeleted;
        results.nPatch[3] += counts.m_nSerialsRetimed;
        results.nPatch[4] += counts.m_nSubprojectsTooDeep;
        results.listPatched.append(pPack);
        bPatched = true;
    }
    bChanged = bAdjusted || bTimeSheet || bPatched;

    if (bJoinsPortfolio) {
        pPack->m_nWbsCode = pMain->GetMaxChildWbsCode() + 1;
        const int nX = g_settings.Editor.nStepStartShapePRTH;
        int nY = g_settings.Editor.nStepStartShapePRTV;
        while (IsChildAt(pMain, nX, nY))
            nY += g_settings.Editor.nStepShapePRTV;
        pPack->m_pointPert.x = nX;
        pPack->m_pointPert.y = nY;
        // The pack's own index goes: from now on the main pack's answers for it. The main
        // pack's index is not built for the joining projects: the first use builds it.
        const qint64 nOffset = pMain->GetMaxIdByWalk() + 1;
        pPack->InvalidateIndex();
        pPack->OffsetIds(nOffset);
        if (pDeferred)
            pDeferred->nOffset = nOffset;
        for (int i = 0; i < 20; ++i)
            pMain->m_strUserFieldName[i] = pPack->m_strUserFieldName[i];
        pPack->SetReference(2, nullptr);
        pPack->m_nReferenceMode = 2;
        pPack->m_nTypeReference = 2;
        pPack->m_pParent = pMain;
        pMain->m_packs.AddTail(pPack);
        pMain->RegisterShape(pPack);
    }
    m_mapPlanSelect.SetAt(pPack->m_nId, nPlanSelect);
    m_mapPlanTemp.SetAt(pPack->m_nId, nPlanTemp);
    if (pDeferred)
        m_loadBaselines.push_back(pDeferred);
    return true;
}

void CKalmoroDoc::PrepareLinks(SPrepareResults& results)
{
    CTraceScope trace(u"CKalmoroDoc::PrepareLinks");
    CPack* pMain = m_pBase->m_pMainPack;
    auto findTask = [pMain](const QString& strUuid) -> CTask* {
        for (CTask* pTask : pMain->m_tasks) {
            if (pTask->m_strUUID == strUuid)
                return pTask;
        }
        for (CPack* pProject : pMain->m_packs) {
            if (CTask* pTask = pProject->GetTaskByUUID(strUuid))
                return pTask;
        }
        return nullptr;
    };
    for (qsizetype i = 0; i < m_aDBLinks.GetSize(); ++i) {
        const CSerial* pRecord = m_aDBLinks.GetAt(i);
        if (pRecord->m_nStoredFlag == 0)
            continue;
        CTask* pStart = findTask(pRecord->m_strStartUuid);
        CTask* pFinish = findTask(pRecord->m_strFinishUuid);
        if (!pStart || !pFinish)
            continue;
        const qint64 timeRequired = pRecord->m_nTimeStored + pRecord->GetDelayTime();
        const bool bFinishSide = pRecord->m_nTypeLink == 3 || pRecord->m_nTypeLink == 4;
        const qint64 timeCompared = bFinishSide ? pFinish->m_timeFinish : pFinish->m_timeStart;
        if (timeCompared >= timeRequired)
            continue;
        CPack* pProject = const_cast<CPack*>(ProjectOf(pFinish, pMain));
        if (!pProject)
            continue;
        if (pProject->m_bReadOnly) {
            results.listBlocked.append(pProject);
            continue;
        }
        if (bFinishSide)
            pFinish->ChangeFinishTime(timeRequired);
        else
            pFinish->ChangeStartTime(timeRequired);
        results.listMoved.append(pProject);
    }
}

void CKalmoroDoc::PrepareMainPack(SPrepareResults& results)
{
    CTraceScope trace(u"CKalmoroDoc::PrepareMainPack");
    CPack* pMain = m_pBase->m_pMainPack;
    const bool bPortfolio = pMain->m_bPortfolio != 0;
    const qint64 nStepBefore = pMain->GetConfig() ? pMain->GetConfig()->m_nStepTime : 0;
    const bool bStepLowered = pMain->AdjustStepTimeToReference();

    QList<CSerial*> listNoDelay;
    CollectNoDelayLinks(pMain, listNoDelay);
    if (!listNoDelay.isEmpty()) {
        CTasks sorted;
        pMain->GetAllTasksSorted(sorted);
        QHash<const CTask*, qsizetype> mapPosition;
        qsizetype nPosition = 0;
        for (const CTask* pTask : sorted)
            mapPosition.insert(pTask, nPosition++);
        auto projectCode = [pMain](const CTask* pTask) {
            const CPack* pProject = ProjectOf(pTask, pMain);
            return pProject && pProject != pMain ? pProject->m_nWbsCode : 0;
        };
        std::stable_sort(listNoDelay.begin(), listNoDelay.end(), [&](const CSerial* pA, const CSerial* pB) {
            const qsizetype nA = mapPosition.value(pA->m_pStart, -1);
            const qsizetype nB = mapPosition.value(pB->m_pStart, -1);
            if (nA != nB)
                return nA < nB;
            if (pA->m_pStart->m_timeStart != pB->m_pStart->m_timeStart)
                return pA->m_pStart->m_timeStart < pB->m_pStart->m_timeStart;
            return projectCode(pA->m_pStart) < projectCode(pB->m_pStart);
        });
        QStringList lines;
        for (CSerial* pSerial : listNoDelay) {
            pSerial->m_nTypeLink = nTypeLinkFinishStart;
            lines.append(
                QStringLiteral("%1 %2").arg(pSerial->m_pStart->GetNumberText(), pSerial->m_pStart->m_strName) +
                QStringLiteral("  ->  ") +
                QStringLiteral("%1 %2").arg(pSerial->m_pFinish->GetNumberText(), pSerial->m_pFinish->m_strName));
        }
        QString strList = lines.join(u'\n');
        LimitMessageText(strList);
        ReportMessage(nIdsNoDelayLinks, MB_ICONINFORMATION, FormatResourceString(nIdsNoDelayLinks, strList));
    }

    if (bPortfolio && !pMain->m_packs.IsEmpty()) {
        pMain->m_timeStart = std::numeric_limits<qint64>::max();
        pMain->m_timeFinish = 0;
        for (const CPack* pProject : pMain->m_packs) {
            pMain->m_timeStart = std::min(pMain->m_timeStart, pProject->m_timeStart);
            pMain->m_timeFinish = std::max(pMain->m_timeFinish, pProject->m_timeFinish);
            QList<const CPack*> named;
            if (pProject->m_bCombine) {
                for (const CPack* pInner : pProject->m_packs)
                    named.append(pInner);
            } else {
                named.append(pProject);
            }
            for (const CPack* pNamed : named) {
                for (int i = 0; i < 20; ++i) {
                    if (pMain->m_strUserFieldName[i].isEmpty())
                        pMain->m_strUserFieldName[i] = pNamed->m_strUserFieldName[i];
                }
            }
        }
    }
    if (pMain->m_timeStatus < pMain->m_timeStart)
        pMain->m_timeStatus = pMain->m_timeStart;
    m_pBase->m_pLineControl->m_time = pMain->m_timeStatus;
    m_pBase->m_pLineStart->m_time = pMain->m_timeStart;
    m_pBase->m_pLineFinish->m_time = pMain->m_timeFinish;

    if (m_pBase->m_typeSource == nTypeSourceProject && !bPortfolio && !m_bCommandOpen &&
        CanFuseFloatPasses(nKindOpenProjectFile)) {
        // The open's bracket ends with the float walk over the whole tree, which writes every
        // task's path weights anew: this pass leaves them.
        SPassReport report;
        PassRebuildTime(pMain, 0, true, false, &report);
    } else {
        pMain->RebuildTime(0, true);
    }

    if (bPortfolio) {
        const qint64 timeToday = GetTodayModelTime();
        const qint64 timeLast = std::max(pMain->m_timeFinish, pMain->GetLastFinishTime());
        pMain->m_timeStatus = std::min(std::max(timeToday, pMain->m_timeStart), timeLast);
        m_pBase->m_pLineControl->m_time = pMain->m_timeStatus;
    }
    if (m_bReadOnly)
        m_mapProjectLock.RemoveAllDelete();

    auto nothingToReport = [&results] {
        return results.listAdjusted.isEmpty() && results.listTimeSheet.isEmpty() && results.listPatched.isEmpty() &&
               results.listMoved.isEmpty() && results.listConflicts.isEmpty();
    };
    // With nothing to report every temporary baseline goes again: when all of them are
    // snapshots, the comparison reads those and no baseline is copied.
    bool bComparedSnapshots = false;
    if (!m_loadBaselines.empty()) {
        QList<CPack*> projects;
        if (bPortfolio) {
            for (CPack* pProject : pMain->m_packs)
                projects.append(pProject);
        } else {
            projects.append(pMain);
        }
        QList<const CPlanSnapshot*> snapshots;
        for (CPack* pProject : projects) {
            for (const auto& pBaseline : m_loadBaselines) {
                if (pBaseline->pProject == pProject) {
                    snapshots.append(&pBaseline->snapshot);
                    break;
                }
            }
        }
        if (nothingToReport() && snapshots.size() == projects.size() &&
            qsizetype(m_loadBaselines.size()) == projects.size()) {
            for (CPack* pProject : projects)
                pProject->ClearPlanShapes();
            pMain->ComparePlanSnapshots(snapshots);
            bComparedSnapshots = true;
        } else {
            for (const auto& pBaseline : m_loadBaselines) {
                if (!MaterializeLoadBaseline(*pBaseline))
                    theLogger.Log(1000, u"CKalmoroDoc::PrepareMainPack: the load baseline of %s is missing",
                                  pBaseline->pProject->m_strName);
            }
        }
        m_loadBaselines.clear();
    }

    bool bProjectChanged = false;
    if (!bComparedSnapshots) {
        pMain->UpdatePlanShapes();
        pMain->ComparePlan();
        for (auto* pPair = m_mapProjectId.PGetFirstAssoc(); pPair; pPair = m_mapProjectId.PGetNextAssoc(pPair)) {
            CPack* pPack = pPair->key == pMain->m_nId ? pMain : pMain->GetPackById(pPair->key);
            if (pPack && pPack->IsPlanDifferent())
                bProjectChanged = true;
            else
                results.listAdjusted.removeAll(pPack);
        }
    }
    const bool bNothingToReport = nothingToReport();
    if (!bProjectChanged || bNothingToReport) {
        RestoryMainPlan();
    } else {
        if (!results.listAdjusted.isEmpty()) {
            if (bPortfolio) {
                ReportMessage(nIdsAdjustedPortfolio, MB_ICONINFORMATION,
                              FormatResourceString(nIdsAdjustedPortfolio, ProjectLines(results.listAdjusted, true)));
            } else {
                ReportMessage(nIdsAdjustedProject, MB_ICONINFORMATION, QString());
            }
        }
        if (!results.listTimeSheet.isEmpty()) {
            QString strText = ProjectLines(results.listTimeSheet, bPortfolio);
            LimitMessageText(strText);
            for (int i = 0; i < 3; ++i) {
                if (results.nTimeSheet[i] > 0)
                    strText += FormatResourceString(nIdsTimeSheetCount[i], results.nTimeSheet[i]) + u'\n';
            }
            if (bPortfolio)
                ReportMessage(nIdsTimeSheetPortfolio, MB_ICONINFORMATION,
                              FormatResourceString(nIdsTimeSheetPortfolio, strText));
            else
                ReportMessage(nIdsTimeSheetProject, MB_ICONINFORMATION, QString());
        }
        if (!results.listPatched.isEmpty()) {
            QString strText = ProjectLines(results.listPatched, bPortfolio);
            LimitMessageText(strText);
            // The counts in reporting order; the third slot is always 0.
            const int arrCounts[5] = {results.nPatch[0], results.nPatch[1], 0, results.nPatch[2], results.nPatch[3]};
            for (int i = 0; i < 5; ++i) {
                if (arrCounts[i] > 0)
                    strText += FormatResourceString(nIdsPatchCount[i], arrCounts[i]) + u'\n';
            }
            if (results.nPatch[4] > 0)
                strText += FormatResourceString(nIdsPatchTooDeep, results.nPatch[4], CPack::nMaxDepth) + u'\n';
            ReportMessage(nIdsPatched, MB_ICONINFORMATION, FormatResourceString(nIdsPatched, strText));
        }
        if (!results.listMoved.isEmpty())
            ReportMessage(nIdsMoved, MB_ICONINFORMATION,
                          FormatResourceString(nIdsMoved, ProjectLines(results.listMoved, bPortfolio)));
        if (!results.listConflicts.isEmpty()) {
            QString strText;
            CResourceReference* pPool = pMain->GetReference();
            for (qsizetype i = 0; i < results.listConflicts.size() && i < nMaxConflictLines; ++i) {
                const SConflictRecord& record = results.listConflicts[i];
                const QString strResource = pPool ? pPool->GetResourceName(record.nKind, record.nId, 0, 0) : QString();
                const qint64 timeFinish = pPool ? pPool->GetWorkFinishDate(record.nKind, record.nId) : 0;
                strText += FormatResourceString(nIdsConflictLine, record.pTask->GetNumberName(), strResource,
                                                FormatDate(timeFinish, u"%d.%m.%y")) +
                           u'\n';
            }
            strText += FormatResourceString(nIdsConflictCount, qint64(results.listConflicts.size())) + u'\n';
            LimitMessageText(strText);
            ReportMessage(nIdsConflicts, MB_ICONINFORMATION, FormatResourceString(nIdsConflicts, strText));
        }
    }
    if (!results.listBlocked.isEmpty())
        ReportMessage(nIdsBlocked, MB_ICONINFORMATION,
                      FormatResourceString(nIdsBlocked, ProjectLines(results.listBlocked, bPortfolio)));

    if (bStepLowered && pMain->GetConfig() && pMain->GetConfig()->m_nStepTime < nStepBefore)
        ReportMessage(nIdsStepLowered, nFlagsTopmostInformation,
                      FormatResourceString(nIdsStepLowered, StepTimeName(pMain->GetConfig()->m_nStepTime)));
}
