// Completion and split commands on the one selected task.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentCommandDialogs.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Logger.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"

namespace
{
constexpr int nKindTaskSplit = 23254;

// Completion of the commands 11257-11269 in id order.
constexpr double arrPercents[] = {0.0, 0.1, 0.2, 0.25, 0.3, 0.4, 0.5, 0.6, 0.7, 0.75, 0.8, 0.9, 1.0};
} // namespace

double CKalmoroDoc::GetTaskPercentOfCommand(unsigned nId)
{
    if (nId < nIdTaskPercentFirst || nId > nIdTaskPercentLast)
        return -1.0;
    return arrPercents[nId - nIdTaskPercentFirst];
}

CTask* CKalmoroDoc::GetSingleSelectedTask() const
{
    const CShapes* pSelect = m_pBase->m_pSelectShapes;
    if (!pSelect || pSelect->GetCount() != 1 || pSelect->GetHead()->IsPack())
        return nullptr;
    return static_cast<CTask*>(pSelect->GetHead());
}

double CKalmoroDoc::GetShareAtStatusDate(const CTask& task) const
{
    const qint64 tStatus = GetStatusDate();
    if (task.m_timeStart >= tStatus)
        return 0.0;
    if (tStatus >= task.m_timeFinish)
        return 1.0;
    return task.GetPercentAtTime(tStatus);
}

void CKalmoroDoc::OnTaskPercent(unsigned nId)
{
    CTraceScope trace(u"CKalmoroDoc::OnTaskPercent");
    const double dPercent = GetTaskPercentOfCommand(nId);
    if (dPercent >= 0.0)
        SetTaskPercent(dPercent);
}

void CKalmoroDoc::OnTaskPercentControlTime()
{
    CTraceScope trace(u"CKalmoroDoc::OnTaskPercentControlTime");
    if (const CTask* pTask = GetSingleSelectedTask())
        SetTaskPercent(GetShareAtStatusDate(*pTask));
}

void CKalmoroDoc::OnTaskSplitPercent()
{
    CTraceScope trace(u"CKalmoroDoc::OnTaskSplitPercent");
    const CTask* pTask = GetSingleSelectedTask();
    // A task not started or already complete has no progress point inside it.
    if (pTask && pTask->GetPercent() > 0.0 && pTask->GetPercent() < 1.0)
        TaskSplit(pTask->GetProgressTime());
}

void CKalmoroDoc::OnTaskSplitTime(unsigned nId)
{
    CTraceScope trace(u"CKalmoroDoc::OnTaskSplitTime");
    const CTask* pTask = GetSingleSelectedTask();
    if (!pTask || nId < nIdTaskSplitTimeFirst || nId >= nIdTaskSplitTimeFirst + nMaxTaskSplitEntries ||
        pTask->GetPercent() == 1.0)
        return;
    QList<CTask::SSplitPoint> points;
    pTask->GetSplitPoints(points, nMaxTaskSplitEntries);
    const qsizetype nIndex = qsizetype(nId - nIdTaskSplitTimeFirst);
    if (nIndex < points.size())
        TaskSplit(points[nIndex].time);
}

void CKalmoroDoc::OnTaskSplit()
{
    CTraceScope trace(u"CKalmoroDoc::OnTaskSplit");
    CTask* pTask = GetSingleSelectedTask();
    CDocumentCommandDialogs* pDialogs = GetDocumentCommandDialogs();
    if (!pTask || !pDialogs)
        return;
    QList<double> listParts;
    if (!pDialogs->SplitTask(*pTask, listParts))
        return;
    SplitTaskByShares(pTask, listParts);
}

bool CKalmoroDoc::SplitTaskByShares(CTask* pTask, QList<double> listParts)
{
    if (!pTask || listParts.size() < 2)
        return false;
    for (const double dShare : listParts)
        if (!(dShare > 0.0) || dShare > 1.0)
            return false;
    if (!BeginCommand(nKindTaskSplit))
        return false;
    const bool bConnect = g_settings.Connect.SplitDialog != 0;
    const bool bSubItem = g_settings.SubItem.SplitDialog != 0;
    // The last share goes to a new task, the task keeps the rest; the shares still to come
    // are then shares of what the task kept.
    while (listParts.size() > 1) {
        const double dLast = listParts.takeLast();
        pTask->Split(1.0 - dLast, bConnect, bSubItem);
        double dSum = 0.0;
        for (const double dShare : listParts)
            dSum += dShare;
        theLogger.Log(8000, u"< %s", u"CSplitDialog::Normalize");
        if (dSum > 0.0)
            for (double& dShare : listParts)
                dShare /= dSum;
    }
    m_pBase->m_pMainPack->RebuildTime(0, true);
    return EndCommand(nKindTaskSplit, false);
}
