// Readers and writers of single attributes of pool records, and the one-line text forms of
// their lists (calendar exceptions, calendar cycles, cost exceptions).
#include "BaseCalss/pool/ResourceReference.h"

#include "BaseCalss/calendar/MapPeriods.h"

#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/Logger.h"
#include "foundation/PeriodText.h"
#include "foundation/TextSplit.h"
#include "foundation/XmlHelpers.h"

#include <cmath>
#include <initializer_list>

namespace
{
constexpr qint64 kSecondsPerDay = 86400;

// A reference attribute: -1 when absent or empty, or when the pool lacks the record.
int GetReference(const CXmlNode& node, QStringView strName)
{
    if (node.IsNull() || GetAttributStringXML(node, strName).isEmpty())
        return -1;
    return GetAttributIntXML(node, strName, -1);
}

void SetReference(const CXmlNode& node, QStringView strName, int nId)
{
    UpdateAttributStringXML(node, strName, nId > 0 ? QString::number(nId) : QString());
}

// A factor read as 1 when it is missing, unreadable, not positive or not finite.
double GetFactor(const CXmlNode& node, QStringView strName)
{
    const double dValue = GetAttributDoubleXML(node, strName, 1.0);
    return dValue > 0.0 && std::isfinite(dValue) ? dValue : 1.0;
}

int DigitPair(QStringView strText, qsizetype nPos)
{
    if (strText.size() < nPos + 2 || !strText[nPos].isDigit() || !strText[nPos + 1].isDigit())
        return -1;
    return strText[nPos].digitValue() * 10 + strText[nPos + 1].digitValue();
}

// The list texts' fixed date form "%d.%m.%y": two digits each at the day, month and year
// positions; a year below 70 is 20yy. 0 (1970-01-01) for a date that does not exist: a
// month outside 1-12, a day outside the month (31.02.24 is refused, as the foundation's
// date parsers refuse it, never rolled over into March).
qint64 MakeListDate(QStringView strText)
{
    const int nDay = DigitPair(strText, 0);
    const int nMonth = DigitPair(strText, 3);
    const int nYear = DigitPair(strText, 6);
    if (nMonth < 1 || nMonth > 12 || nYear < 0)
        return 0;
    const int nFullYear = nYear < 70 ? 2000 + nYear : 1900 + nYear;
    if (nDay < 1 || nDay > DaysInMonth(nFullYear, nMonth))
        return 0;
    return MakeModelTime(nFullYear, nMonth, nDay);
}

QString FormatListDate(qint64 t)
{
    return FormatDate(t, u"%d.%m.%y");
}

// Whether the two-digit list form carries the date: 1970 to 2069 read back as themselves;
// any other year would come back a century off (4048 as 2048, 2099 as 1999).
bool IsListDate(qint64 t)
{
    constexpr qint64 tFirst = 0;             // 1970-01-01
    constexpr qint64 tLast = 3155760000 - 1; // before 2070-01-01
    return t >= tFirst && t <= tLast;
}

// An entry that the text form cannot carry is left out of it, and the trace says so.
bool CarriedInListText(const CXmlNode& entry, std::initializer_list<qint64> dates)
{
    for (const qint64 t : dates) {
        if (!IsListDate(t)) {
            theLogger.Log(4000, u"Pool list entry %s left out of the text: a year outside 1970-2069", entry.GetXml());
            return false;
        }
    }
    return true;
}

// "%Y-%m-%d" attribute of a list entry; 0 when absent or not a date.
qint64 GetListEntryDate(const CXmlNode& entry, QStringView strName)
{
    return GetAttributDateXML(entry, strName, 0);
}

// The text between the first "/" and the next "/" (or the end); empty without "/".
QStringView TextAfterSlash(QStringView strEntry)
{
    const qsizetype nSlash = strEntry.indexOf(u'/');
    if (nSlash < 0)
        return {};
    QStringView strRest = strEntry.mid(nSlash + 1);
    const qsizetype nNext = strRest.indexOf(u'/');
    return nNext < 0 ? strRest : strRest.left(nNext);
}

QStringView DatePart(QStringView strEntry)
{
    const qsizetype nSlash = strEntry.indexOf(u'/');
    return nSlash < 0 ? strEntry : strEntry.left(nSlash);
}

// Replaces the record's list element by a new empty one, appended as its last child.
CXmlNode ReplaceList(const CXmlNode& node, QStringView strListName)
{
    const CXmlNode list = node.GetOwnerDocument().CreateElement(strListName);
    RemoveNodesXML(node, strListName);
    return node.AppendChild(list);
}

// Calendar exceptions and calendar cycles: "start[-finish]/value" per entry.
void SetDatedRanges(const CXmlNode& node, const QString& strText, QStringView strListName, QStringView strEntryName,
                    QStringView strValueName)
{
    const CXmlNode list = ReplaceList(node, strListName);
    const CXmlDocument document = node.GetOwnerDocument();
    for (QStringView strEntry : SplitTextUpToEmpty(strText, u';')) {
        const QStringView strDates = DatePart(strEntry);
        const qsizetype nDash = strDates.indexOf(u'-');
        const QStringView strStart = nDash < 0 ? strDates : strDates.left(nDash);
        QStringView strFinish = nDash < 0 ? QStringView() : strDates.mid(nDash + 1);
        const qsizetype nNextDash = strFinish.indexOf(u'-');
        if (nNextDash >= 0)
            strFinish = strFinish.left(nNextDash);
        const qint64 tStart = MakeListDate(strStart);
        const qint64 tFinish = strFinish.isEmpty() ? tStart : MakeListDate(strFinish);
        const CXmlNode entry = document.CreateElement(strEntryName);
        SetAttributStringXML(entry, u"start_date", FormatIsoDate(tStart));
        SetAttributStringXML(entry, u"finish_date", FormatIsoDate(tFinish));
        SetAttributStringXML(entry, strValueName, TextAfterSlash(strEntry));
        list.AppendChild(entry);
    }
}

QString GetDatedRanges(const CXmlNode& node, QStringView strPath, QStringView strValueName, bool bAlwaysSlash)
{
    QStringList entries;
    for (const CXmlNode& entry : node.SelectNodes(strPath)) {
        const qint64 tStart = GetListEntryDate(entry, u"start_date");
        const qint64 tFinish = GetListEntryDate(entry, u"finish_date");
        if (!CarriedInListText(entry, {tStart, tFinish}))
            continue;
        QString strEntry = FormatListDate(tStart);
        if (tFinish != tStart)
            strEntry += u'-' + FormatListDate(tFinish);
        const QString strValue = GetAttributStringXML(entry, strValueName);
        if (bAlwaysSlash || !strValue.isEmpty())
            strEntry += u'/' + strValue;
        entries.append(strEntry);
    }
    return entries.join(u';');
}

} // namespace

int CResourceReference::GetNodeId(const CXmlNode& node)
{
    return GetAttributIntXML(node, u"id", 0);
}

int CResourceReference::GetNodeMaxId(const CXmlNode& node)
{
    return GetAttributIntXML(node, u"max_id", 0);
}

quint32 CResourceReference::GetNodeRgbColor(const CXmlNode& node)
{
    return static_cast<quint32>(GetAttributInt64XML(node, u"rgb_color", 16777215) & 0xFFFFFFFF);
}

int CResourceReference::GetNodeCalendarId(const CXmlNode& node)
{
    return GetReference(node, u"idref_calendar");
}

int CResourceReference::GetNodeTeamId(const CXmlNode& node)
{
    return GetReference(node, u"idref_team");
}

int CResourceReference::GetNodeEmployeeRoleId(const CXmlNode& node)
{
    return GetReference(node, u"idref_employee_role");
}

int CResourceReference::GetNodeMachineRoleId(const CXmlNode& node)
{
    return GetReference(node, u"idref_machine_role");
}

int CResourceReference::GetNodeTypeProductivity(const CXmlNode& node)
{
    return GetAttributIntXML(node, u"type_productivity", 0);
}

double CResourceReference::GetNodeEfficiency(const CXmlNode& node)
{
    return GetFactor(node, u"efficiency");
}

double CResourceReference::GetNodeProductivity(const CXmlNode& node)
{
    return GetFactor(node, u"productivity");
}

double CResourceReference::GetNodeCost(const CXmlNode& node)
{
    const double dCost = GetAttributDoubleXML(node, u"cost", 0.0);
    return std::isfinite(dCost) ? dCost : 0.0;
}

QString CResourceReference::GetNodeDayWeekRef(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"idref_dayweek");
}

QString CResourceReference::GetNodeShift(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"shift");
}

QString CResourceReference::GetNodeName(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"name");
}

QString CResourceReference::GetNodeFirstName(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"first_name");
}

QString CResourceReference::GetNodeLastName(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"last_name");
}

QString CResourceReference::GetNodeCode(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"code");
}

QString CResourceReference::GetNodeEmail(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"email");
}

QString CResourceReference::GetNodeRang(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"rang");
}

QString CResourceReference::GetNodeUrl(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"url");
}

QString CResourceReference::GetNodeStreetAddress(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"street_address");
}

QString CResourceReference::GetNodePostalCode(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"postal_code");
}

QString CResourceReference::GetNodeCity(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"city");
}

QString CResourceReference::GetNodeStateProvince(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"state_province");
}

QString CResourceReference::GetNodeCountry(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"country");
}

QString CResourceReference::GetNodeContactPerson(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"contact_person");
}

QString CResourceReference::GetNodePhoneNumber(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"phone_number");
}

QString CResourceReference::GetNodeMetric(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"metric");
}

QString CResourceReference::GetNodeNotes(const CXmlNode& node)
{
    return GetAttributStringXML(node, u"notes");
}

QString CResourceReference::GetNodePersonName(const CXmlNode& node)
{
    const QString strFirst = GetNodeFirstName(node);
    const QString strLast = GetNodeLastName(node);
    if (!strFirst.isEmpty() && !strLast.isEmpty())
        return strLast + QStringLiteral(", ") + strFirst;
    return strFirst + strLast;
}

qint64 CResourceReference::GetNodeWeekWorkTime(const CXmlNode& node)
{
    qint64 nSeconds = 0;
    for (int nDay = 1; nDay <= 7; ++nDay) {
        // A missing weekday is a day without work, as the calendar reader takes it, so that
        // the calendar's texts and lookups never fail on it.
        const CXmlNode day = node.SelectSingleNode(FormatText(u"week/dayweek[ @id='%d' ]", nDay));
        if (!day.IsNull())
            nSeconds += FormatWorkingTimes(GetNodeShift(day));
    }
    return nSeconds;
}

QString CResourceReference::GetNodeCalendarExeption(const CXmlNode& node)
{
    return GetDatedRanges(node, u"calendar_exeptions/calendar_exeption", u"type", false);
}

QString CResourceReference::GetNodeCalendarCycle(const CXmlNode& node)
{
    return GetDatedRanges(node, u"calendar_cycles/calendar_cycle", u"idref_calendar", true);
}

QString CResourceReference::GetNodeCostExeption(const CXmlNode& node)
{
    QStringList entries;
    for (const CXmlNode& entry : node.SelectNodes(u"cost_exeptions/cost_exeption")) {
        const qint64 tDate = GetListEntryDate(entry, u"date");
        if (CarriedInListText(entry, {tDate}))
            entries.append(FormatListDate(tDate) + u'/' + GetAttributStringXML(entry, u"coefficient"));
    }
    return entries.join(u';');
}

void CResourceReference::SetNodeCalendarId(const CXmlNode& node, int nId)
{
    SetReference(node, u"idref_calendar", nId);
}

void CResourceReference::SetNodeTeamId(const CXmlNode& node, int nId)
{
    SetReference(node, u"idref_team", nId);
}

void CResourceReference::SetNodeEmployeeRoleId(const CXmlNode& node, int nId)
{
    SetReference(node, u"idref_employee_role", nId);
}

void CResourceReference::SetNodeMachineRoleId(const CXmlNode& node, int nId)
{
    SetReference(node, u"idref_machine_role", nId);
}

void CResourceReference::SetNodeWorkStartDate(const CXmlNode& node, qint64 tDate)
{
    UpdateAttributStringXML(node, u"work_start_date", FormatIsoDate(tDate));
}

void CResourceReference::SetNodeWorkFinishDate(const CXmlNode& node, qint64 tDate)
{
    UpdateAttributStringXML(node, u"work_finish_date", FormatIsoDate(tDate));
}

void CResourceReference::SetNodeName(const CXmlNode& node, const QString& strText)
{
    UpdateAttributStringXML(node, u"name", strText);
}

void CResourceReference::SetNodeFirstName(const CXmlNode& node, const QString& strText)
{
    UpdateAttributStringXML(node, u"first_name", strText);
}

void CResourceReference::SetNodeLastName(const CXmlNode& node, const QString& strText)
{
    UpdateAttributStringXML(node, u"last_name", strText);
}

void CResourceReference::SetNodeRang(const CXmlNode& node, const QString& strText)
{
    UpdateAttributStringXML(node, u"rang", strText);
}

void CResourceReference::SetNodeRgbColor(const CXmlNode& node, quint32 nColor)
{
    UpdateAttributStringXML(node, u"rgb_color", QString::number(nColor));
}

void CResourceReference::SetNodeCalendarExeption(const CXmlNode& node, const QString& strText)
{
    SetDatedRanges(node, strText, u"calendar_exeptions", u"calendar_exeption", u"type");
}

void CResourceReference::SetNodeCalendarCycle(const CXmlNode& node, const QString& strText)
{
    SetDatedRanges(node, strText, u"calendar_cycles", u"calendar_cycle", u"idref_calendar");
}

void CResourceReference::SetNodeCostExeption(const CXmlNode& node, const QString& strText)
{
    const CXmlNode list = ReplaceList(node, u"cost_exeptions");
    const CXmlDocument document = node.GetOwnerDocument();
    for (QStringView strEntry : SplitTextUpToEmpty(strText, u';')) {
        const CXmlNode entry = document.CreateElement(u"cost_exeption");
        SetAttributStringXML(entry, u"date", FormatIsoDate(MakeListDate(DatePart(strEntry))));
        SetAttributStringXML(entry, u"coefficient", TextAfterSlash(strEntry));
        list.AppendChild(entry);
    }
}

void CResourceReference::SetNodeCalendarExeptionMap(const CXmlNode& node, const QMap<qint64, QString>& mapDays)
{
    const CXmlNode list = ReplaceList(node, u"calendar_exeptions");
    const CXmlDocument document = node.GetOwnerDocument();
    // Runs of days one day apart with equal type become one exception. The walk goes over
    // the keys (in order), so a key that is not a whole number of days from the first one
    // still gets its own exception.
    auto it = mapDays.constBegin();
    while (it != mapDays.constEnd()) {
        const qint64 tStart = it.key();
        const QString& strType = it.value();
        qint64 tLast = tStart;
        ++it;
        while (it != mapDays.constEnd() && it.key() == tLast + kSecondsPerDay && it.value() == strType) {
            tLast = it.key();
            ++it;
        }
        const CXmlNode entry = document.CreateElement(u"calendar_exeption");
        SetAttributStringXML(entry, u"start_date", FormatIsoDate(tStart));
        SetAttributStringXML(entry, u"finish_date", FormatIsoDate(tLast));
        SetAttributStringXML(entry, u"type", strType);
        list.AppendChild(entry);
    }
}

void CResourceReference::AddNodeCalendarRuns(const CXmlNode& node, bool bCycles, CMapPeriods& map)
{
    const QStringView strPath = bCycles ? u"calendar_cycles/calendar_cycle" : u"calendar_exeptions/calendar_exeption";
    const QStringView strValueName = bCycles ? u"idref_calendar" : u"type";
    for (const CXmlNode& entry : node.SelectNodes(strPath))
        map.AddRange(GetListEntryDate(entry, u"start_date"), GetListEntryDate(entry, u"finish_date"),
                     GetAttributStringXML(entry, strValueName));
}
