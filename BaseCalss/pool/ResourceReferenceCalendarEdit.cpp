// Absences, shift cycles, weekday shifts and exception days of the pool XML as records, and
// the range edits that replace everything inside a window of days. The edits check all of
// their input before the first change, so a refused edit never loses data.
#include "BaseCalss/calendar/CalendarCycle.h"
#include "BaseCalss/calendar/CalendarDay.h"
#include "BaseCalss/pool/CalendarEdit.h"
#include "BaseCalss/calendar/CalendarExeption.h"
#include "BaseCalss/calendar/CalendarWeekDay.h"
#include "BaseCalss/pool/ResourceReference.h"

#include "foundation/DateTimeText.h"
#include "foundation/McpText.h"
#include "foundation/XmlHelpers.h"

#include <algorithm>

namespace
{
constexpr qint64 kSecondsPerDay = 86400;

// Message ids of the checks.
constexpr unsigned IDS_EXEPTION_WINDOW_REVERSED = 34610;
constexpr unsigned IDS_EXEPTION_DATE_INVALID = 34611;   // entry number
constexpr unsigned IDS_EXEPTION_FINISH_BEFORE = 34612;  // entry number
constexpr unsigned IDS_EXEPTION_TYPE_LENGTH = 34613;    // entry number
constexpr unsigned IDS_EXEPTION_OUTSIDE_WINDOW = 34614; // entry number
constexpr unsigned IDS_EXEPTION_TYPE_CONFLICT = 34615;  // entry number, earlier entry number
constexpr unsigned IDS_DAYS_RANGE_REVERSED = 34616;
constexpr unsigned IDS_DAY_DATE_INVALID = 34617;  // day number
constexpr unsigned IDS_DAY_OUTSIDE_RANGE = 34618; // day number
constexpr unsigned IDS_DAY_DATE_REPEATED = 34619; // day number
constexpr unsigned IDS_CALENDAR_WITHOUT_EXEPTION = 34620;

// The first failing check of the new absences, as its message; empty when all pass.
QString CheckNewExeptions(qint64 tFrom, qint64 tTo, const CArray<SCalendarExeption>& arrNew)
{
    for (qsizetype i = 0; i < arrNew.GetSize(); ++i) {
        const SCalendarExeption& exeption = arrNew[i];
        const int nNumber = int(i + 1);
        if (exeption.m_timeStart <= 0 || exeption.m_timeFinish <= 0)
            return CMcpText::Format(IDS_EXEPTION_DATE_INVALID, nNumber);
        if (exeption.m_timeFinish < exeption.m_timeStart)
            return CMcpText::Format(IDS_EXEPTION_FINISH_BEFORE, nNumber);
        if (exeption.m_strType.size() != 1)
            return CMcpText::Format(IDS_EXEPTION_TYPE_LENGTH, nNumber);
        if (exeption.m_timeStart < tFrom || exeption.m_timeFinish > tTo)
            return CMcpText::Format(IDS_EXEPTION_OUTSIDE_WINDOW, nNumber);
        for (qsizetype j = 0; j < i; ++j) {
            const SCalendarExeption& earlier = arrNew[j];
            const bool bOverlaps =
                exeption.m_timeStart <= earlier.m_timeFinish && earlier.m_timeStart <= exeption.m_timeFinish;
            if (bOverlaps && earlier.m_strType != exeption.m_strType)
                return CMcpText::Format(IDS_EXEPTION_TYPE_CONFLICT, nNumber, int(j + 1));
        }
    }
    return {};
}

// The first failing check of the new exception days, as its message; empty when all pass.
QString CheckNewDays(qint64 tFrom, qint64 tTo, const CArray<SCalendarDay>& arrNew)
{
    for (qsizetype i = 0; i < arrNew.GetSize(); ++i) {
        const qint64 tDate = arrNew[i].m_timeDate;
        const int nNumber = int(i + 1);
        if (tDate <= 0)
            return CMcpText::Format(IDS_DAY_DATE_INVALID, nNumber);
        if (tDate < tFrom || tDate > tTo)
            return CMcpText::Format(IDS_DAY_OUTSIDE_RANGE, nNumber);
        for (qsizetype j = 0; j < i; ++j) {
            if (arrNew[j].m_timeDate == tDate)
                return CMcpText::Format(IDS_DAY_DATE_REPEATED, nNumber);
        }
    }
    return {};
}

// Stable by date: days of one date keep their order.
void SortDaysByDate(CArray<SCalendarDay>& arrDays)
{
    std::stable_sort(arrDays.begin(), arrDays.end(),
                     [](const SCalendarDay& a, const SCalendarDay& b) { return a.m_timeDate < b.m_timeDate; });
}

// A new element with the attributes in the order given.
CXmlNode NewDatedElement(const CXmlDocument& document, QStringView strName, QStringView strStartName, qint64 tStart,
                         QStringView strFinishName, qint64 tFinish)
{
    const CXmlNode element = document.CreateElement(strName);
    SetAttributStringXML(element, strStartName, FormatIsoDate(tStart));
    SetAttributStringXML(element, strFinishName, FormatIsoDate(tFinish));
    return element;
}
} // namespace

void CResourceReference::GetNodeCalendarExeptionArray(const CXmlNode& node, CArray<SCalendarExeption>& arrExeptions)
{
    arrExeptions.RemoveAll();
    for (const CXmlNode& entry : node.SelectNodes(u"calendar_exeptions/calendar_exeption")) {
        SCalendarExeption exeption;
        exeption.m_timeStart = GetAttributDateXML(entry, u"start_date", 0);
        exeption.m_timeFinish = GetAttributDateXML(entry, u"finish_date", 0);
        exeption.m_strType = GetAttributStringXML(entry, u"type");
        arrExeptions.Add(std::move(exeption));
    }
}

void CResourceReference::SetNodeCalendarExeptionArray(const CXmlNode& node,
                                                      const CArray<SCalendarExeption>& arrExeptions)
{
    const CXmlDocument document = node.GetOwnerDocument();
    const CXmlNode list = document.CreateElement(u"calendar_exeptions");
    for (const SCalendarExeption& exeption : arrExeptions) {
        const CXmlNode entry = NewDatedElement(document, u"calendar_exeption", u"start_date", exeption.m_timeStart,
                                               u"finish_date", exeption.m_timeFinish);
        SetAttributStringXML(entry, u"type", exeption.m_strType);
        list.AppendChild(entry);
    }
    RemoveNodesXML(node, u"calendar_exeptions");
    node.AppendChild(list);
}

int CResourceReference::UpdateNodeCalendarExeption(const CXmlNode& node, qint64 tFrom, qint64 tTo,
                                                   const CArray<SCalendarExeption>& arrNew,
                                                   SCalendarExeptionResult& result, QString& strError)
{
    if (tTo < tFrom) {
        strError = CMcpText::Load(IDS_EXEPTION_WINDOW_REVERSED);
        return false;
    }
    const QString strCheck = CheckNewExeptions(tFrom, tTo, arrNew);
    if (!strCheck.isEmpty()) {
        strError = strCheck;
        return false;
    }

    CArray<SCalendarExeption> arrCurrent;
    GetNodeCalendarExeptionArray(node, arrCurrent);
    CArray<SCalendarExeption> arrList;
    for (const SCalendarExeption& exeption : arrCurrent) {
        if (exeption.m_timeFinish < tFrom || exeption.m_timeStart > tTo) {
            arrList.Add(exeption);
            ++result.m_nUnchanged;
            continue;
        }
        ++result.m_nRemoved;
        bool bSplit = false;
        if (exeption.m_timeStart < tFrom) {
            arrList.Add({exeption.m_timeStart, tFrom - kSecondsPerDay, exeption.m_strType});
            bSplit = true;
        }
        if (exeption.m_timeFinish > tTo) {
            arrList.Add({tTo + kSecondsPerDay, exeption.m_timeFinish, exeption.m_strType});
            bSplit = true;
        }
        if (bSplit)
            ++result.m_nSplit;
    }
    for (const SCalendarExeption& exeption : arrNew) {
        arrList.Add(exeption);
        ++result.m_nCreated;
    }
    SortCalendarExeptions(arrList);
    SetNodeCalendarExeptionArray(node, arrList);
    return true;
}

void CResourceReference::GetNodeCalendarCycleArray(const CXmlNode& node, CArray<SCalendarCycle>& arrCycles)
{
    arrCycles.RemoveAll();
    for (const CXmlNode& entry : node.SelectNodes(u"calendar_cycles/calendar_cycle")) {
        SCalendarCycle cycle;
        cycle.m_timeStart = GetAttributDateXML(entry, u"start_date", 0);
        cycle.m_timeFinish = GetAttributDateXML(entry, u"finish_date", cycle.m_timeStart);
        cycle.m_nCalendarId = GetNodeCalendarId(entry);
        arrCycles.Add(cycle);
    }
}

void CResourceReference::SetNodeCalendarCycleArray(const CXmlNode& node, const CArray<SCalendarCycle>& arrCycles)
{
    const CXmlDocument document = node.GetOwnerDocument();
    CXmlNode list;
    if (!arrCycles.IsEmpty()) {
        list = document.CreateElement(u"calendar_cycles");
        for (const SCalendarCycle& cycle : arrCycles) {
            const CXmlNode entry = NewDatedElement(document, u"calendar_cycle", u"start_date", cycle.m_timeStart,
                                                   u"finish_date", cycle.m_timeFinish);
            SetAttributStringXML(entry, u"idref_calendar", QString::number(cycle.m_nCalendarId));
            list.AppendChild(entry);
        }
    }
    RemoveNodesXML(node, u"calendar_cycles");
    if (!list.IsNull())
        node.AppendChild(list);
}

void CResourceReference::GetNodeWeekDayArray(const CXmlNode& calendar, CArray<SCalendarWeekDay>& arrWeekDays)
{
    arrWeekDays.RemoveAll();
    for (const CXmlNode& entry : calendar.SelectNodes(u"week/dayweek")) {
        SCalendarWeekDay weekDay;
        weekDay.m_nWeekDay = GetAttributIntXML(entry, u"id", 0);
        weekDay.m_strShift = GetAttributStringXML(entry, u"shift");
        arrWeekDays.Add(std::move(weekDay));
    }
}

void CResourceReference::GetNodeExeptionDayArray(const CXmlNode& calendar, CArray<SCalendarDay>& arrDays)
{
    arrDays.RemoveAll();
    for (const CXmlNode& entry : calendar.SelectNodes(u"exeption/day")) {
        SCalendarDay day;
        day.m_timeDate = GetAttributDateXML(entry, u"date", 0);
        day.m_strShift = GetAttributStringXML(entry, u"shift");
        day.m_strWeekDay = GetAttributStringXML(entry, u"idref_dayweek");
        arrDays.Add(std::move(day));
    }
}

int CResourceReference::UpdateNodeExeptionDays(const CXmlNode& calendar, qint64 tFrom, qint64 tTo,
                                               const CArray<SCalendarDay>& arrNew, SExeptionDayResult& result,
                                               QString& strError)
{
    if (tTo < tFrom) {
        strError = CMcpText::Load(IDS_DAYS_RANGE_REVERSED);
        return false;
    }
    const QString strCheck = CheckNewDays(tFrom, tTo, arrNew);
    if (!strCheck.isEmpty()) {
        strError = strCheck;
        return false;
    }
    const CXmlNode exeption = calendar.SelectSingleNode(u"exeption");
    if (exeption.IsNull()) {
        strError = CMcpText::Load(IDS_CALENDAR_WITHOUT_EXEPTION);
        return false;
    }

    CArray<SCalendarDay> arrCurrent;
    GetNodeExeptionDayArray(calendar, arrCurrent);
    CArray<SCalendarDay> arrList;
    for (const SCalendarDay& day : arrCurrent) {
        if (day.m_timeDate < tFrom || day.m_timeDate > tTo) {
            arrList.Add(day);
            ++result.m_nUnchanged;
        } else {
            ++result.m_nRemoved;
        }
    }
    for (const SCalendarDay& day : arrNew) {
        arrList.Add(day);
        ++result.m_nCreated;
    }
    SortDaysByDate(arrList);

    // Build the new days before removing the old ones, so that a date without calendar
    // form (which the date writer refuses) leaves the calendar as it was.
    const CXmlDocument document = calendar.GetOwnerDocument();
    QList<CXmlNode> newDays;
    newDays.reserve(arrList.GetSize());
    for (const SCalendarDay& day : arrList) {
        const CXmlNode element = document.CreateElement(u"day");
        SetAttributStringXML(element, u"date", FormatIsoDate(day.m_timeDate));
        SetAttributStringXML(element, u"shift", day.m_strShift);
        SetAttributStringXML(element, u"idref_dayweek", day.m_strWeekDay);
        newDays.append(element);
    }
    RemoveNodesXML(calendar, u"exeption/day");
    for (const CXmlNode& element : newDays)
        exeption.AppendChild(element);
    return true;
}
