// The pool's calendars and resources in a Microsoft Project XML document: base calendars,
// resources of the kinds 0-5 and one resource calendar per team and employee. Every element
// written is a deep copy of a prototype of the template document, filled in; a child the
// prototype lacks is not written.
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/StaticTables.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"

#include <algorithm>

namespace
{

constexpr int nRoleFieldId = 205521008;
constexpr qint64 nDaySeconds = 86400;

// The text of the child when the element has it; a missing child is silently skipped.
void SetOptionalChild(const CXmlNode& element, QStringView strXPath, const QString& strText)
{
    const CXmlNode child = element.SelectSingleNode(strXPath);
    if (!child.IsNull())
        child.SetText(strText);
}

// A deep copy of the first element the path selects in the template, owned by the target
// document; a missing prototype is the template's fault and raises the pointer error.
CXmlNode ImportPrototype(const CXmlDocument& target, const CXmlNode& templateRoot, QStringView strXPath)
{
    const CXmlNode prototype = templateRoot.SelectSingleNode(strXPath);
    if (prototype.IsNull())
        ThrowXmlPointerError(QStringLiteral("the template has no ") + strXPath.toString());
    return target.ImportNode(prototype, true);
}

CXmlNode RequiredChild(const CXmlNode& element, QStringView strXPath)
{
    const CXmlNode child = element.SelectSingleNode(strXPath);
    if (child.IsNull())
        ThrowXmlPointerError(QStringLiteral("the export document has no ") + strXPath.toString());
    return child;
}

void ClearChildren(const CXmlNode& element, QStringView strXPath)
{
    const CXmlNode child = element.SelectSingleNode(strXPath);
    if (!child.IsNull())
        ClearChildNodesXML(element, strXPath);
}

// One "msp:WorkingTime" copy per period of the shift text, appended to the element's
// "msp:WorkingTimes"; the number of periods.
int AppendWorkingTimes(const CXmlNode& element, const CXmlNode& workingTime, const QString& strShift)
{
    CPeriods periods;
    periods.ParseTimeText(strShift);
    const CXmlNode workingTimes = element.SelectSingleNode(u"msp:WorkingTimes");
    for (CPeriod* pPeriod = periods.GetHead(); pPeriod; pPeriod = pPeriod->GetNext()) {
        if (workingTimes.IsNull())
            break;
        const CXmlNode copy = workingTime.CloneNode(true);
        SetOptionalChild(copy, u"msp:FromTime", FormatIsoTime(pPeriod->GetStartTime()));
        SetOptionalChild(copy, u"msp:ToTime", FormatIsoTime(pPeriod->GetFinishTime()));
        workingTimes.AppendChild(copy);
    }
    return periods.GetCount();
}

} // namespace

void CResourceReference::ExportToMsProject(const CXmlNode& project, const CXmlDocument& templateDocument,
                                           qint64 tCreation, int nDefaultCalendarId)
{
    CTraceScope trace(u"CResourceReference::ExportToMsProject");
    const CXmlDocument output = project.GetOwnerDocument();
    const CXmlNode templateRoot = templateDocument.GetDocumentElement();
    const CXmlNode calendarPrototype = ImportPrototype(output, templateRoot, u"msp:Calendars/msp:Calendar");
    const CXmlNode weekDayPrototype =
        ImportPrototype(output, templateRoot, u"msp:Calendars/msp:Calendar/msp:WeekDays/msp:WeekDay");
    const CXmlNode exeptionPrototype =
        ImportPrototype(output, templateRoot, u"msp:Calendars/msp:Calendar/msp:Exceptions/msp:Exception");
    const CXmlNode workingTime = ImportPrototype(
        output, templateRoot, u"msp:Calendars/msp:Calendar/msp:WeekDays/msp:WeekDay/msp:WorkingTimes/msp:WorkingTime");
    const CXmlNode resourcePrototype = ImportPrototype(output, templateRoot, u"msp:Resources/msp:Resource");
    ClearChildren(calendarPrototype, u"msp:WeekDays");
    ClearChildren(calendarPrototype, u"msp:Exceptions");
    ClearChildren(weekDayPrototype, u"msp:WorkingTimes");
    ClearChildren(exeptionPrototype, u"msp:WorkingTimes");
    const CXmlNode calendars = RequiredChild(project, u"msp:Calendars");
    const CXmlNode resources = RequiredChild(project, u"msp:Resources");

    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    int nCalendarUid = 1;
    for (const CXmlNode& calendar : root.SelectNodes(g_strCalendarPath)) {
        const int nId = GetNodeId(calendar);
        nCalendarUid = std::max(nCalendarUid, nId);
        const CXmlNode copy = calendarPrototype.CloneNode(true);
        SetOptionalChild(copy, u"msp:UID", QString::number(nId));
        SetOptionalChild(copy, u"msp:Name", GetNodeName(calendar));
        const CXmlNode weekDays = copy.SelectSingleNode(u"msp:WeekDays");
        for (const CXmlNode& dayweek : calendar.SelectNodes(u"week/dayweek")) {
            const CXmlNode day = weekDayPrototype.CloneNode(true);
            SetOptionalChild(day, u"msp:DayType", GetAttributStringXML(dayweek, u"id"));
            const int nPeriods = AppendWorkingTimes(day, workingTime, GetNodeShift(dayweek));
            SetOptionalChild(day, u"msp:DayWorking", nPeriods > 0 ? QStringLiteral("1") : QStringLiteral("0"));
            if (!weekDays.IsNull())
                weekDays.AppendChild(day);
        }
        const CXmlNode exeptions = copy.SelectSingleNode(u"msp:Exceptions");
        for (const CXmlNode& exeptionDay : calendar.SelectNodes(u"exeption/day")) {
            const qint64 tDate = GetAttributDateXML(exeptionDay, u"date", 0);
            // A day that names a weekday instead of a shift is written as a day off.
            const QString strShift = GetAttributStringXML(exeptionDay, u"shift");
            const CXmlNode day = exeptionPrototype.CloneNode(true);
            SetOptionalChild(day, u"msp:TimePeriod/msp:FromDate", FormatIsoDateTime(tDate));
            SetOptionalChild(day, u"msp:TimePeriod/msp:ToDate", FormatIsoDateTime(tDate + nDaySeconds - 60));
            SetOptionalChild(day, u"msp:DayWorking", strShift.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
            AppendWorkingTimes(day, workingTime, strShift);
            if (!exeptions.IsNull())
                exeptions.AppendChild(day);
        }
        calendars.AppendChild(copy);
    }
    RemoveNodesXML(calendarPrototype, u"msp:WeekDays");

    // Resource UIDs: the item id plus the sum of (step + max_id) of the kinds before.
    int arrOffset[g_nResourceKindCount] = {};
    for (int nKind = 1; nKind < g_nResourceKindCount; ++nKind)
        arrOffset[nKind] = arrOffset[nKind - 1] + m_nStep[nKind - 1] + GetMaxId(nKind - 1);

    int nResourceNumber = 1;
    for (int nKind = 0; nKind < g_nResourceKindCount; ++nKind) {
        for (const CXmlNode& item : root.SelectNodes(g_strItemPaths[nKind])) {
            const int nId = GetNodeId(item);
            const QString strName = GetResourceName(nKind, nId, 0, 0);
            const bool bWithCalendar = nKind == typeResourceTeam || nKind == typeResourceEmployee;
            const CXmlNode resource = resourcePrototype.CloneNode(true);
            SetOptionalChild(resource, u"msp:UID", QString::number(nId + arrOffset[nKind]));
            SetOptionalChild(resource, u"msp:ID", QString::number(nResourceNumber++));
            SetOptionalChild(resource, u"msp:Name", strName);
            SetOptionalChild(resource, u"msp:Type",
                             nKind == typeResourceMaterial ? QStringLiteral("0") : QStringLiteral("1"));
            SetOptionalChild(resource, u"msp:MaterialLabel",
                             nKind == typeResourceMaterial ? GetNodeMetric(item) : QString());
            SetOptionalChild(resource, u"msp:Code", GetNodeCode(item));
            if (!resource.SelectSingleNode(u"msp:StandardRate").IsNull())
                SetStandardRateXML(resource, GetNodeCost(item));
            SetOptionalChild(resource, u"msp:CalendarUID",
                             QString::number(bWithCalendar ? nCalendarUid + 1 : -1));
            SetOptionalChild(resource, u"msp:CreationDate", FormatIsoDateTime(tCreation));
            int nRoleUid = 0;
            if (nKind == typeResourceEmployee) {
                const int nRole = GetNodeEmployeeRoleId(item);
                nRoleUid = nRole > 0 ? nRole + arrOffset[typeResourceEmployeeRole] : 0;
            } else if (nKind == typeResourceMachine) {
                const int nRole = GetNodeMachineRoleId(item);
                nRoleUid = nRole > 0 ? nRole + arrOffset[typeResourceMachineRole] : 0;
            }
            SetOptionalChild(resource, FormatText(u"msp:ExtendedAttribute[ msp:FieldID = '%d' ]/msp:Value", nRoleFieldId),
                             QString::number(nRoleUid));
            resources.AppendChild(resource);
            if (!bWithCalendar)
                continue;

            // The resource calendar: the team item, or the employee's person, carries the
            // calendar and the exceptions.
            const CXmlNode owner = nKind == typeResourceTeam ? item : item.GetParentNode();
            ++nCalendarUid;
            const int nBase = GetNodeCalendarId(owner);
            const CXmlNode calendar = calendarPrototype.CloneNode(true);
            SetOptionalChild(calendar, u"msp:UID", QString::number(nCalendarUid));
            SetOptionalChild(calendar, u"msp:Name", strName);
            SetOptionalChild(calendar, u"msp:IsBaseCalendar", QStringLiteral("0"));
            SetOptionalChild(calendar, u"msp:BaseCalendarUID",
                             QString::number(nBase > 0 ? nBase : nDefaultCalendarId));
            const CXmlNode exeptions = calendar.SelectSingleNode(u"msp:Exceptions");
            // Each absence over its own days, read from the stored dates (the two-digit text
            // form cannot carry 2070 and later); its type is not exported.
            for (const CXmlNode& entry : owner.SelectNodes(u"calendar_exeptions/calendar_exeption")) {
                if (exeptions.IsNull())
                    break;
                const qint64 tStart = GetAttributDateXML(entry, u"start_date", 0);
                const qint64 tFinish = GetAttributDateXML(entry, u"finish_date", 0) + 86400;
                if (tFinish <= tStart)
                    continue;
                const CXmlNode exeption = exeptionPrototype.CloneNode(true);
                SetOptionalChild(exeption, u"msp:EnteredByOccurrences", QStringLiteral("0"));
                SetOptionalChild(exeption, u"msp:TimePeriod/msp:FromDate", FormatIsoDateTime(tStart));
                SetOptionalChild(exeption, u"msp:TimePeriod/msp:ToDate", FormatIsoDateTime(tFinish - 60));
                SetOptionalChild(exeption, u"msp:Occurrences", QStringLiteral("2"));
                SetOptionalChild(exeption, u"msp:Type", QStringLiteral("1"));
                SetOptionalChild(exeption, u"msp:DayWorking", QStringLiteral("0"));
                exeptions.AppendChild(exeption);
            }
            calendars.AppendChild(calendar);
        }
    }
}
