// New subprojects and tasks, and the planning data of a task.
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpElementPlace.h"
#include "BaseMcp/tools/McpToolFrame.h"
#include "foundation/McpText.h"
#include "foundation/Settings.h"

#include <limits>

namespace
{
constexpr int nKindSubprojectCreate = 23243;
constexpr int nKindTaskCreate = 23249;
constexpr int nKindTaskUpdate = 23226;

// The parent pack of a new element: the project for an empty UUID; a task names no parent.
CPack* FindParent(CKalmoroDoc& doc, SMcpRequest& request)
{
    CShape* pShape = McpFindElement(doc, McpArgString(request.arguments, u"parentUuid"), request.strError);
    return pShape ? static_cast<CPack*>(pShape) : nullptr;
}

// Reads "start" and "finish" when present; false with the parser's message and code.
bool ReadDates(SMcpRequest& request, bool& bStart, qint64& timeStart, bool& bFinish, qint64& timeFinish)
{
    const CMcpJson& arguments = request.arguments;
    bStart = McpArgPresent(arguments, u"start");
    bFinish = McpArgPresent(arguments, u"finish");
    if (bStart && !McpParseDateTime(McpArgString(arguments, u"start"), QStringLiteral("start"), timeStart,
                                    request.strError))
        return false;
    return !bFinish ||
           McpParseDateTime(McpArgString(arguments, u"finish"), QStringLiteral("finish"), timeFinish, request.strError);
}

// The task's work before an update, to keep what is done.
struct SDoneWork {
    double dPercent = 0.0;
    qint64 nDuration = 0, nDurationDone = 0, nEffort = 0, nEffortDone = 0;
    qint64 timeStart = 0, timeFinish = 0;
};

SDoneWork TakeDoneWork(const CTask& task)
{
    SDoneWork done;
    done.dPercent = task.GetPercent();
    done.nDuration = task.GetDuration();
    done.nDurationDone = qint64(double(done.nDuration) * done.dPercent);
    done.nEffort = task.GetLabourIntensity();
    done.nEffortDone = qint64(double(done.nEffort) * done.dPercent);
    done.timeStart = task.m_timeStart;
    done.timeFinish = task.m_timeFinish;
    return done;
}

// Keeps the work already done: the completed seconds stay, the fraction follows the new
// duration (duration-fixed tasks) or the new effort.
void KeepDoneWork(CTask& task, const SDoneWork& done)
{
    double dPercent = task.GetPercent();
    if (task.GetResource().GetTypeFixed() == 0) {
        const qint64 nDuration = task.GetDuration();
        const bool bChanged =
            nDuration != done.nDuration || task.m_timeStart != done.timeStart || task.m_timeFinish != done.timeFinish;
        if (bChanged && done.nDurationDone >= 1)
            dPercent = nDuration == 0 || nDuration <= done.nDurationDone ? 1.0
                                                                         : double(done.nDurationDone) / double(nDuration);
    } else {
        const qint64 nEffort = task.GetLabourIntensity();
        if (nEffort != done.nEffort && done.nEffortDone >= 1)
            dPercent = nEffort == 0 || nEffort <= done.nEffortDone ? 1.0 : double(done.nEffortDone) / double(nEffort);
    }
    task.SetPercent(dPercent);
    task.SetPercentPropagate(task.GetPercent());
}

// The dates of an update that does not give both start and finish.
void MoveOneDate(CTask& task, bool bDuration, qint64 nDuration, bool bStart, qint64 timeStart, bool bFinish,
                 qint64 timeFinish, bool bSwitchChanged)
{
    if (bDuration) {
        if (nDuration == 0) {
            task.SetFinishTime(task.m_timeStart);
            task.SetDuration(0);
            task.m_bFixTime = 1;
        } else {
            task.SetDuration(nDuration);
        }
    }
    if (bStart)
        task.ChangeStartTime(task.GetValidStartTime(timeStart));
    else if (bFinish)
        task.ChangeFinishTime(task.GetValidFinishTime(timeFinish));
    else if ((bDuration && nDuration != 0) || bSwitchChanged)
        task.ChangeStartTime(task.m_timeStart);
}
} // namespace

void McpSubprojectCreate(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    const QString strName = McpArgString(request.arguments, u"name");
    if (strName.isEmpty()) {
        request.strError = CMcpText::Load(34298);
        return;
    }
    CPack* pParent = FindParent(doc, request);
    if (!pParent)
        return;
    if (pParent->m_bPortfolio) {
        request.strError = CMcpText::Load(34299);
        return;
    }
    bool bStart = false, bFinish = false;
    qint64 timeStart = pParent->m_timeStart, timeFinish = pParent->m_timeFinish;
    if (!ReadDates(request, bStart, timeStart, bFinish, timeFinish))
        return;
    if (timeFinish < timeStart) {
        request.strError = CMcpText::Load(34288);
        return;
    }
    if (!McpAcceptsPackDepth(request, pParent->GetDepth() + 1))
        return;
    const QString strTool = QStringLiteral("velmorax_subproject_create");
    if (!McpBeginCommand(doc, request, nKindSubprojectCreate, strTool))
        return;
    CPack* pPack = pParent->NewPack(McpMainPack(doc), pParent->GetMaxChildWbsCode() + 1, pParent->GetFreePertPosition(0),
                                    timeStart, timeFinish);
    pPack->m_strName = strName;
    McpKeepVisible(doc, pPack);
    McpEndCommand(doc, request, nKindSubprojectCreate, strTool, McpElementJson(*pPack));
}

void McpTaskCreate(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    const CMcpJson& arguments = request.arguments;
    const QString strName = McpArgString(arguments, u"name");
    if (strName.isEmpty()) {
        request.strError = CMcpText::Load(34298);
        return;
    }
    CPack* pParent = FindParent(doc, request);
    if (!pParent)
        return;
    if (pParent->m_bPortfolio) {
        request.strError = CMcpText::Load(34300);
        return;
    }
    bool bMilestone = McpArgBool(arguments, u"milestone", false);
    bool bStart = false, bFinish = false;
    qint64 timeStart = pParent->m_timeStart, timeFinish = 0;
    if (!ReadDates(request, bStart, timeStart, bFinish, timeFinish))
        return;
    if (bFinish && timeFinish < timeStart) {
        request.strError = CMcpText::Load(34288);
        return;
    }
    const bool bDuration = McpArgPresent(arguments, u"durationHours");
    qint64 nDuration = -1;
    if (bDuration) {
        if (!McpArgHoursAsSeconds(request, u"durationHours", 0, nDuration))
            return;
        if (nDuration < 0) {
            request.strError = CMcpText::Load(34301);
            return;
        }
        bMilestone = bMilestone || nDuration == 0;
    }
    bool bFixedType = false;
    int nFixedType = g_settings.Default.nTypeResourceFixed;
    if (!McpArgFixedType(request, bFixedType, nFixedType))
        return;
    const QString strTool = QStringLiteral("velmorax_task_create");
    if (!McpBeginCommand(doc, request, nKindTaskCreate, strTool))
        return;
    CTask* pTask = pParent->NewTask(McpMainPack(doc), pParent->GetMaxChildWbsCode() + 1, pParent->GetFreePertPosition(0),
                                    timeStart, bFinish ? timeFinish : 0, bDuration ? nDuration : -1, bMilestone,
                                    nFixedType);
    pTask->m_strName = strName;
    if (McpArgPresent(arguments, u"notes"))
        pTask->m_strNotes = McpArgString(arguments, u"notes");
    McpKeepVisible(doc, pTask);
    CMcpJson answer = McpElementJson(*pTask);
    answer["milestone"] = CMcpJson::boolean(pTask->m_timeFinish == pTask->m_timeStart);
    McpEndCommand(doc, request, nKindTaskCreate, strTool, answer);
}

void McpTaskUpdate(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    const CMcpJson& arguments = request.arguments;
    qint64 nNumber = 0;
    if (!McpArgInteger(request, u"number", 0, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                       nNumber))
        return;
    CTask* pTask =
        McpFindTaskByNumber(doc, McpArgString(arguments, u"uuid"), QStringLiteral("uuid"), request.strError, nNumber);
    if (!pTask)
        return;
    bool bStart = false, bFinish = false;
    qint64 timeStart = 0, timeFinish = 0;
    if (!ReadDates(request, bStart, timeStart, bFinish, timeFinish))
        return;
    const bool bDuration = McpArgPresent(arguments, u"durationHours");
    qint64 nDuration = 0;
    if (bDuration) {
        if (!McpArgHoursAsSeconds(request, u"durationHours", 0, nDuration))
            return;
        if (nDuration < 0) {
            request.strError = CMcpText::Load(34301);
            return;
        }
    }
    bool bFixedType = false;
    int nFixedType = pTask->GetResource().GetTypeFixed();
    if (!McpArgFixedType(request, bFixedType, nFixedType))
        return;
    const bool bCalendar = McpArgPresent(arguments, u"calendarId");
    qint64 nCalendar = 0;
    if (bCalendar) {
        if (!McpArgInteger(request, u"calendarId", 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                           nCalendar))
            return;
        CResourceReference* pPool = pTask->GetRootPack() ? pTask->GetRootPack()->GetReference() : nullptr;
        CResourceReference empty;
        if (!McpCheckCalendarId(nCalendar, pPool ? *pPool : empty, request.strError))
            return;
    }
    const bool bSwitch = McpArgPresent(arguments, u"dynamicRedistribution");
    if (bSwitch) {
        const CPack* pProject = pTask->GetProject();
        if (pProject && pProject->m_bTrustedScheduling) {
            request.strError = CMcpText::Load(34632);
            return;
        }
        if (pProject && pProject->m_bRedistributionDynamic) {
            request.strError = CMcpText::Load(34633);
            return;
        }
    }

    const QString strTool = QStringLiteral("velmorax_task_update");
    if (!McpBeginCommand(doc, request, nKindTaskUpdate, strTool))
        return;
    const SDoneWork done = TakeDoneWork(*pTask);
    const QByteArray recordBefore = McpElementRecord(*pTask);
    if (bFixedType)
        pTask->GetResource().SetTypeFixed(nFixedType);
    if (McpArgPresent(arguments, u"name"))
        pTask->m_strName = McpArgString(arguments, u"name");
    if (McpArgPresent(arguments, u"notes"))
        pTask->m_strNotes = McpArgString(arguments, u"notes");
    if (McpArgPresent(arguments, u"fixed"))
        pTask->m_bFixTime = McpArgBool(arguments, u"fixed", true) ? 1 : 0;
    if (McpArgPresent(arguments, u"sameRow"))
        pTask->m_bSubItem = McpArgBool(arguments, u"sameRow", true) ? 1 : 0;
    if (bCalendar)
        pTask->m_nCalendarId = int(nCalendar);
    if (McpArgPresent(arguments, u"code"))
        pTask->m_strCode = McpArgString(arguments, u"code");
    bool bSwitchChanged = false;
    if (bSwitch) {
        const int nOld = pTask->GetResource().GetRedistributionDynamic();
        const int nNew = McpArgBool(arguments, u"dynamicRedistribution", true) ? 1 : 0;
        pTask->GetResource().SetRedistributionDynamic(nNew);
        bSwitchChanged = nOld != nNew;
        if (bSwitchChanged && nNew == 0)
            pTask->UpdateEmployeeRoleFactors();
    }
    if (bStart && bFinish) {
        const qint64 timeBound = pTask->m_pParent ? pTask->m_pParent->GetChildStartBound() : timeStart;
        const qint64 timeValid = pTask->GetValidStartTime(std::max(timeStart, timeBound));
        pTask->RebuildDuration(timeValid, pTask->GetValidFinishTime(timeFinish));
        pTask->ChangeStartTime(timeValid);
    } else {
        MoveOneDate(*pTask, bDuration, nDuration, bStart, timeStart, bFinish, timeFinish, bSwitchChanged);
    }
    KeepDoneWork(*pTask, done);
    // Values the task has already: nothing to schedule, no undo step.
    if (McpElementRecord(*pTask) == recordBefore) {
        McpEndCommandUnchanged(doc, request, nKindTaskUpdate, McpElementJson(*pTask));
        return;
    }
    // The forward pass's network serves the bracket end's passes over the same tree; where the
    // bracket end's walk writes every task's path weights, the pass leaves them.
    CPassNetworkScope networks;
    PassRebuildTime(McpMainPack(doc), 0, true, !doc.CanFuseFloatPasses(nKindTaskUpdate));
    McpEndCommand(doc, request, nKindTaskUpdate, strTool, McpElementJson(*pTask));
}
