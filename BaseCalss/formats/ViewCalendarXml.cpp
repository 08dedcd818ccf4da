// The time-scale rows of the project XML ("view_calendar"): cells of the project's
// time-scale level over its whole range, grouped by year or by month, for the stylesheet.
#include "BaseCalss/formats/ProjectXml.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "foundation/CivilTime.h"
#include "foundation/Format.h"
#include "foundation/XmlHelpers.h"

#include <algorithm>

namespace
{

constexpr qint64 nDay = 86400;

qint64 FirstCellStart(int nLevel, qint64 s)
{
    const SCivilTime fields = SplitModelTime(s);
    if (nLevel == 0)
        return DayStart(s) - qint64(fields.nYearDay - 1) * nDay;
    if (nLevel <= 3)
        return DayStart(s) - 2 * qint64(fields.nDay - 1) * nDay - qint64((fields.nMonth - 1) % 3) * 2332800;
    if (nLevel <= 6)
        return DayStart(s) - qint64(fields.nDay - 1) * nDay;
    if (nLevel <= 9)
        return FloorDiv(s - 345600, 604800) * 604800 + 345600;
    return DayStart(s);
}

} // namespace

void SaveViewCalendarXml(CPack* pPack, const CXmlNode& element)
{
    const CXmlDocument document = element.GetOwnerDocument();
    const CXmlNode viewCalendar = element.AppendChild(document.CreateElement(u"view_calendar"));
    const CXmlNode levelTop = viewCalendar.AppendChild(document.CreateElement(u"level_top"));
    const CXmlNode levelBottom = viewCalendar.AppendChild(document.CreateElement(u"level_bottom"));

    qint64 timeEnd = pPack->m_timeFinish;
    CTasks tasks;
    pPack->GetAllTasks(tasks);
    for (const CTask* pTask : tasks)
        timeEnd = std::max(timeEnd, pTask->m_timeFinish);

    const CConfig* pConfig = pPack->GetConfig();
    const int nLevel = pConfig->m_nScalePosTime;
    qint64 cur = FirstCellStart(nLevel, pPack->m_timeStart);
    if (cur >= timeEnd)
        return;

    static const char16_t* const pszQuarters[4] = {u"I", u"II", u"III", u"IV"};
    qint64 nKey = -1;
    int nCount = 0;
    CXmlNode top;
    while (true) {
        const SCivilTime fields = SplitModelTime(cur);
        const int nMonth = fields.nMonth - 1;
        const qint64 nGroup = nLevel <= 9 ? fields.nYear : qint64(nMonth);
        if (nKey == -1 || nKey != nGroup) {
            top = levelTop.AppendChild(document.CreateElement(u"step"));
            top.SetText(pConfig->FormatScaleText(cur, 0));
            nCount = 0;
            nKey = nGroup;
        }
        ++nCount;
        SetAttributIntXML(top, u"count", nCount);

        QString strLabel;
        qint64 next = 0;
        if (nLevel == 0) {
            strLabel = QString::number(fields.nYear);
            next = cur + 31536000 - (qint64(fields.nYearDay) * nDay - nDay);
        } else if (nLevel <= 3) {
            strLabel = QString::fromUtf16(pszQuarters[nMonth / 3]);
            next = cur + 8553600 - qint64(fields.nDay - 1) * nDay;
        } else if (nLevel <= 6) {
            strLabel = FormatText(u"%02d", fields.nMonth);
            next = cur + 2851200 - qint64(fields.nDay - 1) * nDay;
        } else if (nLevel <= 9) {
            strLabel = FormatText(u"%02d", IsoWeekOfDay(FloorDiv(cur, nDay)).nWeek);
            next = cur + 604800;
        } else {
            strLabel = FormatText(u"%02d", fields.nDay);
            next = cur + nDay;
        }
        const CXmlNode bottom = levelBottom.AppendChild(document.CreateElement(u"step"));
        SetAttributInt64XML(bottom, u"view_start", cur);
        SetAttributInt64XML(bottom, u"view_finish", next);
        bottom.SetText(strLabel);
        if (next >= timeEnd)
            break;
        cur = next;
    }
}
