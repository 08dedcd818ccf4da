#include "BaseCalss/pool/CalendarEdit.h"

#include "BaseCalss/calendar/CalendarExeption.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/XmlHelpers.h"

#include <algorithm>

namespace
{
constexpr qint64 kSecondsPerDay = 86400;
} // namespace

void SortCalendarExeptions(CArray<SCalendarExeption>& arrExeptions)
{
    // Stable: entries that start together keep their order.
    std::stable_sort(arrExeptions.begin(), arrExeptions.end(), [](const SCalendarExeption& a, const SCalendarExeption& b) {
        return a.m_timeStart < b.m_timeStart;
    });
    qsizetype i = 1;
    while (i < arrExeptions.GetSize()) {
        SCalendarExeption& previous = arrExeptions[i - 1];
        const SCalendarExeption& current = arrExeptions[i];
        if (current.m_strType == previous.m_strType && current.m_timeStart <= previous.m_timeFinish + kSecondsPerDay) {
            previous.m_timeFinish = std::max(previous.m_timeFinish, current.m_timeFinish);
            arrExeptions.RemoveAt(i);
        } else {
            ++i;
        }
    }
}

int SetCalendarExeptionDay(const CXmlNode& calendar, qint64 tDate, const QString& strShift, const QString& strWeekDay)
{
    const QString strDate = FormatIsoDate(tDate);
    const QString strXPath = FormatText(u"exeption/day[ @date = %s ]", QuoteXPathLiteral(strDate));
    if (!calendar.SelectSingleNode(strXPath).IsNull())
        return false;
    const CXmlNode exeption = calendar.SelectSingleNode(u"exeption");
    if (exeption.IsNull())
        return false;
    const CXmlNode day = calendar.GetOwnerDocument().CreateElement(u"day");
    SetAttributStringXML(day, u"date", strDate);
    SetAttributStringXML(day, u"shift", strShift);
    SetAttributStringXML(day, u"idref_dayweek", strWeekDay);
    exeption.AppendChild(day);
    return true;
}
