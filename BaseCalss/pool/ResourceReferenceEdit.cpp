// CResourceReference: new records and calendars with their ids, team values from their
// members, and the transient "search" attributes. Nothing here touches the lookup caches
// except the id indexes, which learn the new nodes; callers rebuild the caches when done.
#include "BaseCalss/pool/ResourceReference.h"

#include "BaseCalss/pool/PoolTexts.h"
#include "foundation/Format.h"
#include "foundation/NumberText.h"
#include "foundation/StaticTables.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"

#include <QMap>

namespace
{
constexpr unsigned nWhite = 0xFFFFFF;

void AddEmptyAttributes(const CXmlNode& element, std::initializer_list<QStringView> names)
{
    for (const QStringView strName : names)
        element.SetAttribute(strName, QString());
}
} // namespace

// ---------------------------------------------------------------------------------------
// Element creation

CXmlNode CResourceReference::CreateCalendarElement()
{
    const CXmlNode calendar = m_pXmlDocument.CreateElement(u"calendar");
    AddEmptyAttributes(calendar, {u"id", u"name", u"notes", u"code"});
    calendar.SetAttribute(u"rgb_color", QString::number(nWhite));
    const CXmlNode week = calendar.AppendChild(m_pXmlDocument.CreateElement(u"week"));
    for (int nDay = 1; nDay <= 7; ++nDay) {
        const CXmlNode day = week.AppendChild(m_pXmlDocument.CreateElement(u"dayweek"));
        day.SetAttribute(u"id", QString::number(nDay));
        const bool bWeekend = nDay == 1 || nDay == 7;
        day.SetAttribute(u"shift", bWeekend ? QString() : QStringLiteral("08:00-12:00;13:00-17:00"));
    }
    calendar.AppendChild(m_pXmlDocument.CreateElement(u"exeption"));
    return calendar;
}

CXmlNode CResourceReference::CreateGroupElement(int nType)
{
    if (nType < 0 || nType >= g_nPoolKindCount)
        return CXmlNode();
    const CXmlNode group = m_pXmlDocument.CreateElement(g_strGroupNames[nType].toString());
    AddEmptyAttributes(group, {u"id", u"max_id"});
    if (nType == typeResourceEmployee)
        AddEmptyAttributes(group, {u"first_name", u"last_name", u"email", u"idref_calendar", u"calendar_exeption",
                                   u"work_start_date", u"work_finish_date"});
    else if (nType == typeProjectCustomer)
        AddEmptyAttributes(
            group, {u"name", u"url", u"street_address", u"postal_code", u"city", u"state_province", u"country"});
    else
        AddEmptyAttributes(group, {u"name"});
    return group;
}

CXmlNode CResourceReference::CreateItemElement(int nType)
{
    if (nType < 0 || nType >= g_nPoolKindCount)
        return CXmlNode();
    // The completion also completes the item's person or firm, so it runs on the item
    // inside a scratch group from which it is taken out again.
    const CXmlNode scratch = CreateGroupElement(nType);
    const CXmlNode item = scratch.AppendChild(m_pXmlDocument.CreateElement(g_strItemNames[nType].toString()));
    CompleteItemAttributes(nType, item);
    scratch.RemoveChild(item);
    return item;
}

// ---------------------------------------------------------------------------------------
// Insertion with ids

CXmlNode CResourceReference::NewCalendar()
{
    CTraceScope scope(u"CResourceReference::NewCalendar");
    const CXmlNode calendars = m_pXmlDocument.GetDocumentElement().SelectSingleNode(g_strCalendarsName.toString());
    const CXmlNode calendar = CreateCalendarElement();
    const int nId = GetAttributIntXML(calendars, u"max_id", 0) + 1;
    UpdateAttributIntXML(calendars, u"max_id", nId);
    UpdateAttributIntXML(calendar, u"id", nId);
    const CXmlNode inserted = calendars.AppendChild(calendar);
    if (m_bCalendarNodeIndexBuilt)
        m_mapCalendarNodeIndex.insert(nId, inserted);
    return inserted;
}

CXmlNode CResourceReference::InsertCalendarNode(const CXmlNode& source)
{
    CTraceScope scope(u"CResourceReference::InsertCalendarNode");
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    const CXmlNode calendars = root.SelectSingleNode(g_strCalendarsName.toString());
    const CXmlNode copy = m_pXmlDocument.ImportNode(source, true);
    int b = GetAttributIntXML(copy, u"id", 0);
    const int nMaxId = GetAttributIntXML(calendars, u"max_id", 0);
    if (!GetNodeCalendar(b).IsNull()) {
        b = nMaxId + 1;
        SetAttributIntXML(copy, u"id", b);
    }
    if (nMaxId < b)
        UpdateAttributIntXML(calendars, u"max_id", b);
    const CXmlNode next =
        root.SelectSingleNode(FormatText(u"%s[ @id>%d ][ position()=1 ]", g_strCalendarPath.toString(), b));
    const CXmlNode inserted = next.IsNull() ? calendars.AppendChild(copy) : calendars.InsertBefore(copy, next);
    if (m_bCalendarNodeIndexBuilt)
        m_mapCalendarNodeIndex.insert(b, inserted);
    return inserted;
}

CXmlNode CResourceReference::AddResourceNode(int nType, CXmlNode& group)
{
    CTraceScope scope(u"CResourceReference::AddResourceNode");
    if (nType < 0 || nType >= g_nPoolKindCount)
        return CXmlNode();
    const int nStep = m_nStep[nType];
    if (group.IsNull()) {
        const CXmlNode root = m_pXmlDocument.GetDocumentElement().SelectSingleNode(g_strRootNames[nType].toString());
        const int nGroupId = GetAttributIntXML(root, u"max_id", 0) + nStep;
        group = root.AppendChild(CreateGroupElement(nType));
        UpdateAttributIntXML(group, u"id", nGroupId);
        UpdateAttributIntXML(group, u"max_id", nGroupId);
        UpdateAttributIntXML(root, u"max_id", nGroupId);
        if (m_bGroupNodeIndexBuilt[nType])
            m_mapGroupNodeIndex[nType].insert(nGroupId, group);
    }
    const int nGroupId = GetNodeId(group);
    const int nId = GetNodeMaxId(group) + 1;
    // A full group would hand out the id of the next group: refuse instead of duplicating.
    if (nStep > 0 && nId - nGroupId >= nStep)
        return CXmlNode();
    const CXmlNode item = group.AppendChild(m_pXmlDocument.CreateElement(g_strItemNames[nType].toString()));
    CompleteItemAttributes(nType, item);
    UpdateAttributIntXML(item, u"id", nId);
    UpdateAttributIntXML(group, u"max_id", nId);
    if (m_bNodeIndexBuilt[nType])
        m_mapNodeIndex[nType].insert(nId, item);
    return item;
}

// ---------------------------------------------------------------------------------------
// Team values

void CResourceReference::CalcTeamValues(int nTeamId, int nTypeProductivity, double& dProductivity, double& dCost)
{
    struct SPerson {
        double dEfficiency = 0.0;
        double dCost = 0.0;
        int nCount = 0;
    };
    dProductivity = 0.0;
    dCost = 0.0;
    const CXmlNodeList items = m_pXmlDocument.GetDocumentElement().SelectNodes(
        g_strItemPaths[typeResourceEmployee].toString() + FormatText(u"[ @idref_team='%d' ]", nTeamId));
    const int nStep = m_nStep[typeResourceEmployee];
    QMap<int, SPerson> persons; // summed by person id, so the order of the sum is fixed
    for (const CXmlNode item : items) {
        const int nId = GetNodeId(item);
        const int nPerson = nStep > 0 ? nId - nId % nStep : GetNodeId(item.GetParentNode());
        const double dItemEfficiency = GetNodeEfficiency(item);
        const double dItemCost = GetNodeCost(item);
        SPerson& person = persons[nPerson];
        switch (nTypeProductivity) {
        case 1:
            if (dItemEfficiency >= person.dEfficiency) {
                person.dEfficiency = dItemEfficiency;
                person.dCost = dItemCost;
            }
            break;
        case 2:
            if (dItemCost >= 0.0 && dItemCost >= person.dCost) {
                person.dEfficiency = dItemEfficiency;
                person.dCost = dItemCost;
            }
            break;
        case 3:
            person.dEfficiency += dItemEfficiency;
            person.dCost += dItemCost;
            ++person.nCount;
            break;
        default:
            break;
        }
    }
    for (const SPerson& person : std::as_const(persons)) {
        if (nTypeProductivity == 3 && person.nCount > 0) {
            dProductivity += person.dEfficiency / person.nCount;
            dCost += person.dCost / person.nCount;
        } else if (nTypeProductivity == 1 || nTypeProductivity == 2) {
            dProductivity += person.dEfficiency;
            dCost += person.dCost;
        }
    }
}

void CResourceReference::UpdateTeamValues()
{
    CTraceScope scope(u"CResourceReference::UpdateTeamValues");
    const CXmlNodeList teams =
        m_pXmlDocument.GetDocumentElement().SelectNodes(g_strItemPaths[typeResourceTeam].toString());
    for (const CXmlNode team : teams) {
        const int nMode = GetNodeTypeProductivity(team);
        if (nMode == 0)
            continue;
        double dProductivity = 0.0;
        double dCost = 0.0;
        CalcTeamValues(GetNodeId(team), nMode, dProductivity, dCost);
        UpdateAttributDoubleXML(team, u"productivity", RoundDouble(dProductivity, 2));
        UpdateAttributDoubleXML(team, u"cost", RoundDouble(dCost, 2));
    }
}

// ---------------------------------------------------------------------------------------
// Search attributes

void CResourceReference::PrepareSearch(const QString& strXPath)
{
    if (!strXPath.contains(u"@search"))
        return;
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    for (int k = 0; k < g_nPoolKindCount; ++k) {
        if (!strXPath.contains(g_strItemNames[k].toString()))
            continue;
        // The first item of the first group stands for the whole kind.
        const QString strTest = FormatText(u"%s/%s[1]/%s[1][@search]", g_strRootNames[k].toString(),
                                           g_strGroupNames[k].toString(), g_strItemNames[k].toString());
        if (root.SelectSingleNode(strTest).IsNull())
            BuildSearchAttributes(k);
    }
}

QString CResourceReference::GetNodeSearchText(int nType, const CXmlNode& item)
{
    QStringList arrValues;
    const CXmlNode group = item.GetParentNode();
    arrValues += FormatResourceId(GetNodeId(item), m_nStep[nType]);
    if (nType == typeResourceEmployee)
        arrValues << GetNodeFirstName(group) << GetNodeLastName(group) << GetNodeEmail(group);
    else
        arrValues += GetNodeName(group);
    arrValues += GetNodeCode(item);
    switch (nType) {
    case typeResourceEmployeeRole:
        arrValues += GetNodeRang(item);
        break;
    case typeResourceEmployee:
        arrValues += GetResourceName(typeResourceTeam, GetNodeTeamId(item), 1, 0);
        arrValues += GetResourceName(typeResourceEmployeeRole, GetNodeEmployeeRoleId(item), 1, 0);
        break;
    case typeResourceMachine:
        arrValues += GetResourceName(typeResourceMachineRole, GetNodeMachineRoleId(item), 1, 0);
        break;
    case typeProjectCustomer:
        break;
    default:
        arrValues += GetNodeName(item);
        break;
    }
    arrValues += GetNodeNotes(item);
    QString strText;
    for (const QString& strValue : std::as_const(arrValues))
        strText += QStringLiteral("' ") + strValue;
    return LowerSearchText(strText);
}

void CResourceReference::BuildSearchAttributes(int nType)
{
    CTraceScope scope(u"CResourceReference::BuildSearchAttributes");
    if (nType < 0 || nType >= g_nPoolKindCount)
        return;
    const CXmlNodeList items = m_pXmlDocument.GetDocumentElement().SelectNodes(g_strItemPaths[nType].toString());
    for (const CXmlNode item : items)
        SetAttributStringXML(item, u"search", GetNodeSearchText(nType, item));
}

void CResourceReference::RemoveSearchAttributes()
{
    const CXmlNodeList nodes = m_pXmlDocument.GetDocumentElement().SelectNodes(u"//*[ @search ]");
    for (const CXmlNode node : nodes)
        node.RemoveAttribute(u"search");
}
