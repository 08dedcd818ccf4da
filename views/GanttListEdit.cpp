// Cell edits of the Gantt list: the edited value goes into the properties panel's working
// task or pack, as if typed on its page, and the main view applies the copy in its command
// bracket (messages 1086 and 1084).
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/LinkValues.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "controls/MultiEditListCtrlExt.h"
#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "foundation/NumberText.h"
#include "foundation/TraceScope.h"
#include "foundation/WeekNumber.h"
#include "views/GanttListCtrl.h"
#include "views/ViewMessages.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace
{
constexpr qint64 nPaymentDelayUnit = 28800;

// Seconds cut to a whole number, then rounded to whole minutes (30 seconds round up).
qint64 Minutes(double dSeconds)
{
    const qint64 nSeconds = qint64(dSeconds);
    const qint64 nRest = nSeconds % 60;
    return nSeconds - nRest + (nRest >= 30 ? 60 : 0);
}

// The new time of a date column: the whole date and time, the date with the old time of
// day (also before 1970), or the week with the old offset into the week. 0 when the text
// names no time.
qint64 DateOfColumn(int nKind, const QString& strText, qint64 timeOld)
{
    if (nKind == 0)
        return MakeDateTime(strText);
    if (nKind == 1) {
        const qint64 timeDate = MakeDate(strText);
        return timeDate ? timeDate + FloorMod(timeOld, SECONDS_PER_DAY) : 0;
    }
    const qint64 timeWeek = ParseWeekText(strText);
    return timeWeek ? timeWeek + (timeOld - GetWeekStart(timeOld)) : 0;
}
// True when the text begins with a digit, or with a decimal sign and a digit.
bool StartsWithNumber(QStringView strText)
{
    auto isDigit = [](QChar ch) { return ch >= u'0' && ch <= u'9'; };
    if (strText.isEmpty())
        return false;
    if (isDigit(strText[0]))
        return true;
    return (strText[0] == u'.' || strText[0] == u',') && strText.size() > 1 && isDigit(strText[1]);
}

// Normalises a link cell: blanks separate like commas, runs of commas count as one, type
// letters in either case.
QString NormalizeLinkText(QString strText)
{
    strText.replace(QLatin1Char(' '), QLatin1Char(','));
    strText.replace(QLatin1String(",,,"), QLatin1String(","));
    strText.replace(QLatin1String(",,"), QLatin1String(","));
    return strText.toUpper();
}
} // namespace

CTask* CGanttListCtrl::FindTaskByNumber(const QString& strNumber) const
{
    CPack* pRoot = GetBase()->m_pMainPack;
    for (CTask* pTask : pRoot->m_tasks) {
        if (pTask->GetNumberText() == strNumber)
            return pTask;
    }
    for (CPack* pSub : pRoot->m_packs) {
        if (CTask* pTask = pSub->GetTaskByNumberText(strNumber))
            return pTask;
    }
    return nullptr;
}

void CGanttListCtrl::ChangeLinks(int nRow, qint64 nTaskId, bool bPredecessors)
{
    CBase* pBase = GetBase();
    const int nColumn = bPredecessors ? COLUMN_PREDECESSORS : COLUMN_SUCCESSORS;
    const QString strText = NormalizeLinkText(m_pList->GetItemString(nRow, nColumn));
    const int nSavedKind = SLinkValues::Read(*pBase).nKind;
    auto findTask = [pBase, nTaskId] { return pBase->m_pMainPack->GetTaskById(nTaskId); };
    auto sideOf = [bPredecessors](CTask* pTask) -> CSerials& {
        return bPredecessors ? pTask->m_serialsPrevious : pTask->m_serialsNext;
    };

    // Every link of the side goes; its colour and emphasis wait for a new link to the same
    // task. Each deletion is a command of the view: the task is looked up again after it.
    struct SKept {
        quint32 nColor;
        qint32 bBold;
    };
    QHash<qint64, SKept> kept;
    CTask* pTask = findTask();
    if (!pTask)
        return;
    QList<qint64> others;
    for (CSerial* pSerial : sideOf(pTask)) {
        const CTask* pOther = bPredecessors ? pSerial->m_pStart : pSerial->m_pFinish;
        others.append(pOther ? pOther->m_nId : 0);
    }
    for (int i = 0; i < others.size(); ++i) {
        pTask = findTask();
        if (!pTask)
            return;
        CSerial* pLink = nullptr;
        for (CSerial* pSerial : sideOf(pTask)) {
            const CTask* pOther = bPredecessors ? pSerial->m_pStart : pSerial->m_pFinish;
            if ((pOther ? pOther->m_nId : 0) == others[i] && !kept.contains(others[i]))
                pLink = pSerial;
        }
        if (!pLink)
            continue;
        kept.insert(others[i], {pLink->GetLineColor(), pLink->m_bBold});
        SendToMainView(WM_VIEW_DELETESERIAL, quintptr(pLink));
    }

    const CPack* pRoot = pBase->m_pMainPack;
    const CConfig* pConfig = pRoot->GetConfig();
    const qint64 nDisplayUnit = pConfig ? pConfig->GetDurationUnit() : 86400;
    const qint64 nRootUnit = pRoot->GetDurationUnitSeconds();
    for (const QString& strPart : strText.split(QLatin1Char(','))) {
        QString strEntry = strPart;
        if (strEntry.isEmpty())
            break;
        SLinkValues values;
        static const struct {
            const char* pszLetters;
            int nKind;
        } s_types[] = {{"SS", 2}, {"FF", 3}, {"SF", 4}, {"FSW", 1}};
        for (const auto& type : s_types) {
            const QLatin1String letters(type.pszLetters);
            if (strEntry.contains(letters)) {
                values.nKind = type.nKind;
                strEntry.remove(letters);
                break;
            }
        }
        if (strEntry.contains(QLatin1Char('%'))) {
            values.nTypeDelay = 2;
            strEntry.remove(QLatin1Char('%'));
        } else if (strEntry.contains(QLatin1Char('\''))) {
            values.nTypeDelay = 1;
            strEntry.remove(QLatin1Char('\''));
        }
        qsizetype nSign = strEntry.indexOf(QLatin1Char('+'));
        if (nSign < 0)
            nSign = strEntry.indexOf(QLatin1Char('-'));
        if (nSign >= 0) {
            // The leading number after the sign, "." or "," as the decimal sign; a sign
            // without a number makes the entry unreadable, and it is skipped like one that
            // names no task rather than linked without delay.
            const QStringView strDelay = QStringView(strEntry).mid(nSign);
            if (!StartsWithNumber(strDelay.mid(1)))
                continue;
            const double dNumber = ParseDecimalText(strDelay);
            strEntry.truncate(nSign);
            // To the nearest second: 1.13 hours are 4068 seconds, though the product of the
            // binary numbers falls just short of it.
            if (values.nTypeDelay == 0)
                values.nDelay = std::llround(dNumber * double(nDisplayUnit));
            else if (values.nTypeDelay == 1)
                values.nDelay = std::llround(dNumber * double(nRootUnit));
            else
                values.dDelayRelative = dNumber / 100.0;
        }
        const CTask* pOther = FindTaskByNumber(strEntry.trimmed());
        if (!pOther)
            continue;
        if (const auto it = kept.constFind(pOther->m_nId); it != kept.constEnd()) {
            values.nColor = qint32(it->nColor);
            values.bBold = it->bBold != 0;
        }
        const qint64 nOtherId = pOther->m_nId;
        values.Write(*pBase);
        if (bPredecessors)
            SendToMainView(WM_VIEW_NEWCONNECT, quintptr(nOtherId), qintptr(nTaskId));
        else
            SendToMainView(WM_VIEW_NEWCONNECT, quintptr(nTaskId), qintptr(nOtherId));
    }

    SyncChartScroll();
    SLinkValues values = SLinkValues::Read(*pBase);
    values.nKind = nSavedKind;
    values.Write(*pBase);
    if ((pTask = findTask()))
        m_pList->SetItemString(nRow, nColumn, bPredecessors ? pTask->GetPreviousText() : pTask->GetNextText());
}

CTask* CGanttListCtrl::FindRowTask(int nRow) const
{
    const CBase* pBase = GetBase();
    const qint64 nId = qint64(m_pList->GetItemData(nRow));
    if (!pBase || nId == 0)
        return nullptr;
    CPack* pRoot = pBase->m_pMainPack;
    for (CTask* pTask : pRoot->m_tasks) {
        if (pTask->m_nId == nId)
            return pTask;
    }
    for (CPack* pSub : pRoot->m_packs) {
        if (CTask* pTask = pSub->GetTaskById(nId))
            return pTask;
    }
    return nullptr;
}

int CGanttListCtrl::GetEditedColumn() const
{
    const CMultiEditListCtrlExt& list = *m_pList;
    return list.GetEditingColumn() ? list.GetColumnIndex(list.m_nEditColumn) : -1;
}

double CGanttListCtrl::EditedNumber(int nRow, int nColumn) const
{
    const CMultiEditListCtrlExt& list = *m_pList;
    const QString strText = list.GetItemString(nRow, nColumn);
    if (const auto* pColumn = list.GetColumn(nColumn))
        return pColumn->TextToDouble(strText);
    return strText.toDouble();
}

void CGanttListCtrl::ChangeTask(int nRow)
{
    CTraceScope trace(u"CGanttListCtrl::ChangeTask", 4000, 5000);
    if (!IsEditableKind())
        return;
    CBase* pBase = GetBase();
    CPropertiesPanel* pPanel = GetPropertiesPanel();
    CTask* pTask = FindRowTask(nRow);
    if (!pBase || !pTask)
        return;
    const int nColumn = GetEditedColumn();
    if (nColumn == COLUMN_PREDECESSORS || nColumn == COLUMN_SUCCESSORS) {
        ChangeLinks(nRow, pTask->m_nId, nColumn == COLUMN_PREDECESSORS);
        return;
    }
    if (!pPanel)
        return;
    pBase->m_pEditTask = pTask;
    pPanel->TakeTask(pTask);
    CTask* pCopy = pPanel->GetTaskCopyForEdit();
    if (!pCopy)
        return;
    CTask& task = *pCopy;
    CResource& resource = task.GetResource();
    const CMultiEditListCtrlExt& list = *m_pList;
    const QString strText = nColumn >= 0 ? list.GetItemString(nRow, nColumn) : QString();
    const double dValue = nColumn >= 0 ? EditedNumber(nRow, nColumn) : 0.0;
    const CShape* pRootOfCopy = task.m_pParent ? static_cast<const CShape*>(task.m_pParent->GetRootPack()) : &task;
    const qint64 nEffortUnit = pRootOfCopy->GetVolumeUnitSeconds();
    const qint64 nDurationUnit = pRootOfCopy->GetDurationUnitSeconds();
    // The work done, noted before a total changes (after it, for the done columns).
    qint64 nEffortDone = qint64(double(task.GetLabourIntensity()) * task.GetPercent());
    qint64 nDurationDone = qint64(double(task.GetDuration()) * task.GetPercent());
    auto applyEffortRule = [&task, &resource] {
        const double dNorm = resource.GetPhysicalNorm();
        const double dVolume = resource.GetPhysicalVolume();
        if (dNorm > 0.0 && dVolume > 0.0) {
            resource.SetLabourIntensity(qint64(std::llround(dNorm * dVolume)));
            resource.DistributeLabourIntensity(task.GetStepTime());
        }
    };
    bool bDate = false;
    switch (nColumn) {
    case COLUMN_NAME:
        task.m_strName = strText;
        break;
    case COLUMN_CODE:
        task.m_strCode = strText;
        break;
    case COLUMN_PHYSICAL_METRIC:
        resource.SetPhysicalMetric(strText);
        break;
    case COLUMN_PERCENT:
        task.SetPercent(dValue / 100.0);
        break;
    case COLUMN_START_DATE_TIME:
    case COLUMN_START_DATE:
    case COLUMN_START_WEEK:
        if (const qint64 t = DateOfColumn(nColumn - COLUMN_START_DATE_TIME, strText, task.m_timeStart)) {
            task.SetStartTime(t);
            if (task.m_timeStart > task.m_timeFinish)
                task.SetFinishTime(task.m_timeStart);
        }
        bDate = true;
        break;
    case COLUMN_FINISH_DATE_TIME:
    case COLUMN_FINISH_DATE:
    case COLUMN_FINISH_WEEK:
        if (const qint64 t = DateOfColumn(nColumn - COLUMN_FINISH_DATE_TIME, strText, task.m_timeFinish)) {
            task.SetFinishTime(t);
            if (task.m_timeFinish < task.m_timeStart)
                task.SetStartTime(task.m_timeFinish);
        }
        // A finish typed in the list keeps the start: the duration follows.
        pPanel->SetTimeMode(2);
        bDate = true;
        break;
    case COLUMN_EXTRA_COST:
        resource.SetExtraCost(dValue);
        break;
    case COLUMN_PAYMENT_COST:
        resource.SetPaymentCost(dValue);
        break;
    case COLUMN_PAYMENT_DELAY:
        // To the nearest second, as the link delays: 1.13 days are 32544 seconds.
        resource.SetPaymentDelay(std::llround(dValue * double(nPaymentDelayUnit)));
        break;
    case COLUMN_PAYMENT_DATE:
        resource.SetPaymentDate(MakeDate(strText));
        break;
    case COLUMN_PHYSICAL_VOLUME_DONE:
        if (resource.GetPhysicalVolume() > 0.0)
            task.SetPercent(dValue / resource.GetPhysicalVolume());
        break;
    case COLUMN_LABOUR_INTENSITY_DONE:
        if (task.GetLabourIntensity() > 0)
            task.SetPercent(double(Minutes(dValue * double(nEffortUnit))) / double(task.GetLabourIntensity()));
        break;
    case COLUMN_DURATION_DONE:
        if (task.GetDuration() > 0)
            task.SetPercent(double(Minutes(dValue * double(nDurationUnit))) / double(task.GetDuration()));
        break;
    case COLUMN_LABOUR_INTENSITY:
        task.SetLabourIntensity(Minutes(dValue * double(nEffortUnit)));
        break;
    case COLUMN_DURATION:
        task.SetDuration(Minutes(dValue * double(nDurationUnit)));
        break;
    case COLUMN_PHYSICAL_NORM:
        task.SetPhysicalNorm(dValue * 3600.0);
        break;
    case COLUMN_PHYSICAL_VOLUME:
        resource.SetPhysicalVolume(dValue);
        applyEffortRule();
        break;
    case COLUMN_PHYSICAL_VOLUME_REMAINING:
        resource.SetPhysicalVolume(task.GetPercent() * resource.GetPhysicalVolume() + dValue);
        applyEffortRule();
        break;
    case COLUMN_LABOUR_INTENSITY_REMAINING:
        task.SetLabourIntensity(qint64(double(task.GetLabourIntensity()) * task.GetPercent()) +
                                Minutes(dValue * double(nEffortUnit)));
        break;
    case COLUMN_DURATION_REMAINING:
        task.SetDuration(qint64(double(task.GetDuration()) * task.GetPercent()) +
                         Minutes(dValue * double(nDurationUnit)));
        break;
    default:
        if (nColumn >= COLUMN_USER_FIELD && nColumn < COLUMN_USER_FIELD + nUserFields)
            task.m_strUserField.Set(nColumn - COLUMN_USER_FIELD, strText);
        break;
    }
    if (nColumn == COLUMN_PHYSICAL_VOLUME_DONE || nColumn == COLUMN_LABOUR_INTENSITY_DONE ||
        nColumn == COLUMN_DURATION_DONE) {
        nEffortDone = qint64(double(task.GetLabourIntensity()) * task.GetPercent());
        nDurationDone = qint64(double(task.GetDuration()) * task.GetPercent());
    }
    switch (nColumn) {
    case COLUMN_PHYSICAL_VOLUME:
    case COLUMN_PHYSICAL_VOLUME_DONE:
    case COLUMN_PHYSICAL_VOLUME_REMAINING:
    case COLUMN_PHYSICAL_NORM:
    case COLUMN_LABOUR_INTENSITY:
    case COLUMN_LABOUR_INTENSITY_DONE:
    case COLUMN_LABOUR_INTENSITY_REMAINING:
    case COLUMN_DURATION_DONE:
        if (task.GetLabourIntensity() > 0)
            task.SetPercent(double(nEffortDone) / double(task.GetLabourIntensity()));
        break;
    case COLUMN_DURATION_REMAINING:
        if (task.GetDuration() > 0)
            task.SetPercent(double(nDurationDone) / double(task.GetDuration()));
        break;
    default:
        break;
    }
    // The temporary key: 2 marks a date the user typed for the passes.
    // Booked time sheets bound the task: it starts no later than the first booked period
    // and ends no earlier than the last one of its employees.
    if (task.IsResourceTimeSheet()) {
        qint64 timeFirst = 0;
        qint64 timeLast = 0;
        bool bAny = false;
        for (const CResourceVirtual* pVirtual : resource.GetResourceVirtuals(typeResourceEmployee)) {
            const CPeriods& periods = pVirtual->GetTimeSheets();
            if (!periods.GetHead())
                continue;
            const qint64 timeStart = periods.GetHead()->GetStartTime();
            const qint64 timeFinish = periods.GetTail()->GetFinishTime();
            timeFirst = bAny ? std::min(timeFirst, timeStart) : timeStart;
            timeLast = bAny ? std::max(timeLast, timeFinish) : timeFinish;
            bAny = true;
        }
        if (bAny && timeFirst < task.m_timeStart)
            task.SetStartTime(timeFirst);
        if (bAny && timeLast > task.m_timeFinish)
            task.SetFinishTime(timeLast);
    }
    task.m_nSortKey = bDate ? 2 : 0;
    if (SendToMainView(WM_VIEW_SUPERDIALOGTASKOK) != 0 && pBase->m_pEditTask) {
        pPanel->TakeTask(pBase->m_pEditTask);
        pPanel->Load();
    }
}

void CGanttListCtrl::ChangePack(int nRow)
{
    CTraceScope trace(u"CGanttListCtrl::ChangePack", 4000, 5000);
    if (!IsEditableKind())
        return;
    CBase* pBase = GetBase();
    CPropertiesPanel* pPanel = GetPropertiesPanel();
    CPack* pPack = GetPackOfRow(nRow);
    if (!pBase || !pPanel || !pPack)
        return;
    pBase->m_pEditPack = pPack;
    pPanel->TakePack(pPack);
    CPack* pCopy = pPanel->GetPackCopyForEdit();
    if (!pCopy)
        return;
    const int nColumn = GetEditedColumn();
    const QString strText = nColumn >= 0 ? m_pList->GetItemString(nRow, nColumn) : QString();
    switch (nColumn) {
    case COLUMN_NAME:
        pCopy->m_strName = strText;
        break;
    case COLUMN_CODE:
        pCopy->m_strCode = strText;
        break;
    case COLUMN_PRIORITY:
        pCopy->m_dPriority = EditedNumber(nRow, nColumn) / 100.0;
        break;
    case COLUMN_START_DATE_TIME:
    case COLUMN_START_DATE:
    case COLUMN_START_WEEK:
        if (const qint64 t = DateOfColumn(nColumn - COLUMN_START_DATE_TIME, strText, pCopy->m_timeStart))
            pCopy->SetStartTime(t);
        break;
    case COLUMN_FINISH_DATE_TIME:
    case COLUMN_FINISH_DATE:
    case COLUMN_FINISH_WEEK:
        if (const qint64 t = DateOfColumn(nColumn - COLUMN_FINISH_DATE_TIME, strText, pCopy->m_timeFinish))
            pCopy->SetFinishTime(t);
        break;
    default:
        if (nColumn >= COLUMN_USER_FIELD && nColumn < COLUMN_USER_FIELD + nUserFields)
            pCopy->m_strUserField.Set(nColumn - COLUMN_USER_FIELD, strText);
        break;
    }
    if (SendToMainView(WM_VIEW_SUPERDIALOGPACKOK) != 0 && pBase->m_pEditPack) {
        pPanel->TakePack(pBase->m_pEditPack);
        pPanel->Load();
    }
}
