// The reading master-data tools: the catalog list, one record in full, the calendar list.
// They read the pool the open project uses (the calendar list: the working copy while a
// unit of work is open) and change nothing.
#include "BaseCalss/calendar/CalendarCycle.h"
#include "BaseCalss/calendar/CalendarDay.h"
#include "BaseCalss/calendar/CalendarExeption.h"
#include "BaseCalss/calendar/CalendarWeekDay.h"
#include "BaseCalss/calendar/CostExeprions.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpNameTables.h"
#include "BaseMcp/McpPoolWorkUnit.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpPoolReaders.h"
#include "BaseMcp/tools/McpPoolToolHandlers.h"
#include "BaseMcp/tools/McpWeekdayKeys.h"
#include "foundation/McpText.h"
#include "foundation/StaticTables.h"
#include "foundation/XmlHelpers.h"

#include <QDateTime>
#include <QTimeZone>

#include <map>

namespace
{
constexpr qint64 nDay = 86400;
constexpr qint64 tNoFinish = 32503680000LL;
constexpr int nMaxListed = 10000;

const char* const g_pszListKeys[] = {"roles",    "teams",        "employees",       "material",        "machineRoles",
                                     "machines", "projectCategories", "projectStatuses", "projectCustomers"};

int KindOfKeyword(const QString& strKeyword)
{
    for (int n = 0; n < g_nPoolKindCount; ++n) {
        if (strKeyword == McpCatalogTypeName(n))
            return n;
    }
    return -1;
}

void PutText(CMcpJson& object, const char* pszKey, const QString& strText)
{
    if (!strText.isEmpty())
        object[pszKey] = McpJsonString(strText);
}

void PutReference(CMcpJson& object, const char* pszKey, int nId)
{
    if (nId > 0)
        object[pszKey] = CMcpJson::number(int64_t(nId));
}

bool IsEmployedInProject(CResourceReference& pool, qint64 tFrom, qint64 tTo, int nEmployeeId)
{
    return pool.GetWorkStartDate(typeResourceEmployee, nEmployeeId) <= tTo &&
           pool.GetWorkFinishDate(typeResourceEmployee, nEmployeeId) >= tFrom;
}

void PutEmployment(CMcpJson& object, CResourceReference& pool, int nEmployeeId)
{
    const qint64 tStart = pool.GetWorkStartDate(typeResourceEmployee, nEmployeeId);
    const qint64 tFinish = pool.GetWorkFinishDate(typeResourceEmployee, nEmployeeId);
    if (tStart > 0)
        object["employedFrom"] = McpJsonString(McpFormatDate(tStart));
    if (tFinish < tNoFinish)
        object["employedTo"] = McpJsonString(McpFormatDate(tFinish));
}

CMcpJson IntArray(int nId)
{
    CMcpJson array = CMcpJson::array();
    if (nId > 0)
        array[0] = CMcpJson::number(int64_t(nId));
    return array;
}

CMcpJson CatalogEntry(CResourceReference& pool, int nKind, const CXmlNode& item, bool bActive, qint64 tProjectStart)
{
    const int nId = CResourceReference::GetNodeId(item);
    CMcpJson entry = CMcpJson::object();
    entry["id"] = CMcpJson::number(int64_t(nId));
    entry["name"] = McpJsonString(pool.GetResourceName(nKind, nId, 0, 0));
    entry["active"] = CMcpJson::boolean(bActive);
    PutText(entry, "code", CResourceReference::GetNodeCode(item));
    if (nKind != typeResourceEmployee)
        PutText(entry, "group", pool.GetResourceGroupName(nKind, nId));
    switch (nKind) {
    case typeResourceEmployeeRole: {
        entry["rank"] = McpJsonString(CResourceReference::GetNodeRang(item));
        const CCostExeprions* pCosts = pool.GetCostExeptions(nKind, nId);
        entry["hourlyRate"] = CMcpJson::number(pCosts ? pCosts->GetCostAt(tProjectStart) : 0.0);
        break;
    }
    case typeResourceTeam:
        entry["memberCount"] = CMcpJson::number(pool.GetTeamPersonCount(nId));
        break;
    case typeResourceEmployee: {
        const CXmlNode person = item.GetParentNode();
        entry["teamIds"] = IntArray(CResourceReference::GetNodeTeamId(item));
        entry["roleIds"] = IntArray(CResourceReference::GetNodeEmployeeRoleId(item));
        entry["personId"] = CMcpJson::number(CResourceReference::GetNodeId(person));
        PutText(entry, "email", CResourceReference::GetNodeEmail(person));
        PutEmployment(entry, pool, nId);
        break;
    }
    case typeResourceMaterial:
    case typeResourceMachineRole:
        PutText(entry, "metric", CResourceReference::GetNodeMetric(item));
        break;
    case typeResourceMachine:
        PutReference(entry, "machineRoleId", CResourceReference::GetNodeMachineRoleId(item));
        PutReference(entry, "teamId", CResourceReference::GetNodeTeamId(item));
        break;
    default:
        break;
    }
    return entry;
}

bool Touches(qint64 tStart, qint64 tEnd, qint64 tFrom, qint64 tTo)
{
    return tStart < tTo && tFrom < tEnd;
}

CMcpJson AbsencesJson(const CXmlNode& owner, qint64 tFrom, qint64 tTo, int& nCount)
{
    CArray<SCalendarExeption> absences;
    CResourceReference::GetNodeCalendarExeptionArray(owner, absences);
    CMcpJson list = CMcpJson::array();
    size_t nIndex = 0;
    for (int n = 0; n < absences.GetSize(); ++n) {
        SCalendarExeption absence = absences[n];
        if (absence.m_timeFinish == 0)
            absence.m_timeFinish = absence.m_timeStart;
        if (!Touches(absence.m_timeStart, absence.m_timeFinish + nDay, tFrom, tTo))
            continue;
        CMcpJson object = CMcpJson::object();
        object["from"] = McpJsonString(McpFormatDate(absence.m_timeStart));
        object["to"] = McpJsonString(McpFormatDate(absence.m_timeFinish));
        PutText(object, "type", absence.m_strType);
        list[nIndex++] = object;
        ++nCount;
    }
    return list;
}

CMcpJson CycleJson(qint64 tFrom, qint64 tTo, int nCalendarId)
{
    CMcpJson object = CMcpJson::object();
    object["from"] = McpJsonString(McpFormatDate(tFrom));
    object["to"] = McpJsonString(McpFormatDate(tTo));
    object["calendarId"] = CMcpJson::number(nCalendarId);
    return object;
}

CMcpJson CyclesJson(const CXmlNode& owner, int& nCount)
{
    CArray<SCalendarCycle> cycles;
    CResourceReference::GetNodeCalendarCycleArray(owner, cycles);
    CMcpJson list = CMcpJson::array();
    for (int n = 0; n < cycles.GetSize(); ++n) {
        list[size_t(n)] = CycleJson(cycles[n].m_timeStart, cycles[n].m_timeFinish, cycles[n].m_nCalendarId);
        ++nCount;
    }
    return list;
}

// The cycles as scheduling applies them: per day the team's calendar first, then the
// person's, joined into runs of consecutive days of one calendar.
CMcpJson EffectiveCyclesJson(const CXmlNode& person, const CXmlNode& team, int& nCount)
{
    std::map<qint64, int> days;
    for (const CXmlNode& owner : {team, person}) {
        if (owner.IsNull())
            continue;
        CArray<SCalendarCycle> cycles;
        CResourceReference::GetNodeCalendarCycleArray(owner, cycles);
        for (int n = 0; n < cycles.GetSize(); ++n) {
            for (qint64 tDay = cycles[n].m_timeStart; tDay <= cycles[n].m_timeFinish; tDay += nDay)
                days.emplace(tDay, cycles[n].m_nCalendarId);
        }
    }
    CMcpJson list = CMcpJson::array();
    size_t nIndex = 0;
    for (auto it = days.begin(); it != days.end();) {
        const qint64 tFirst = it->first;
        const int nCalendar = it->second;
        qint64 tLast = tFirst;
        ++it;
        while (it != days.end() && it->first == tLast + nDay && it->second == nCalendar) {
            tLast = it->first;
            ++it;
        }
        list[nIndex++] = CycleJson(tFirst, tLast, nCalendar);
        ++nCount;
    }
    return list;
}

CMcpJson CostExceptionsJson(const CXmlNode& item)
{
    CMcpJson list = CMcpJson::array();
    size_t nIndex = 0;
    for (const CXmlNode& entry : item.SelectNodes(u"cost_exeptions/cost_exeption")) {
        const QDate date = QDate::fromString(entry.GetAttribute(u"date").left(10), Qt::ISODate);
        const qint64 tDate = date.isValid() ? QDateTime(date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() : 0;
        CMcpJson object = CMcpJson::object();
        object["validFrom"] = McpJsonString(McpFormatDate(tDate));
        object["factor"] = CMcpJson::number(entry.GetAttribute(u"coefficient").toDouble());
        list[nIndex++] = object;
    }
    return list;
}

void PutCalendar(CMcpJson& object, CResourceReference& pool, int nCalendarId)
{
    if (nCalendarId == -1)
        return;
    CMcpJson calendar = CMcpJson::object();
    calendar["id"] = CMcpJson::number(nCalendarId);
    const CXmlNode node = pool.GetNodeCalendar(nCalendarId);
    calendar["name"] = McpJsonString(node.IsNull() ? QString() : CResourceReference::GetNodeName(node));
    object["calendar"] = calendar;
}

QString ProductivityTypeName(int nType)
{
    static const char16_t* const pszNames[] = {u"fixed", u"optimistic", u"real", u"average"};
    return nType >= 0 && nType < 4 ? QString::fromUtf16(pszNames[nType]) : QStringLiteral("?");
}

void PutEmployeeRecord(CMcpJson& record, CResourceReference& pool, const CXmlNode& item, qint64 tFrom, qint64 tTo,
                       CKalmoroDoc* pDoc, int& nCount)
{
    const int nId = CResourceReference::GetNodeId(item);
    const CXmlNode person = item.GetParentNode();
    CMcpJson personJson = CMcpJson::object();
    personJson["id"] = CMcpJson::number(CResourceReference::GetNodeId(person));
    personJson["firstName"] = McpJsonString(CResourceReference::GetNodeFirstName(person));
    personJson["lastName"] = McpJsonString(CResourceReference::GetNodeLastName(person));
    record["person"] = personJson;
    qint64 tProjectFrom = 0, tProjectTo = 0;
    McpProjectPeriod(pDoc, tProjectFrom, tProjectTo);
    record["active"] = CMcpJson::boolean(IsEmployedInProject(pool, tProjectFrom, tProjectTo, nId));
    PutText(record, "email", CResourceReference::GetNodeEmail(person));
    const int nTeamId = CResourceReference::GetNodeTeamId(item);
    PutReference(record, "teamId", nTeamId);
    PutCalendar(record, pool, CResourceReference::GetNodeCalendarId(person));
    PutEmployment(record, pool, nId);
    CMcpJson roles = CMcpJson::array();
    size_t nIndex = 0;
    for (const CXmlNode& entry : person.SelectNodes(u"employee")) {
        CMcpJson role = CMcpJson::object();
        role["id"] = CMcpJson::number(CResourceReference::GetNodeId(entry));
        const int nRoleId = CResourceReference::GetNodeEmployeeRoleId(entry);
        if (nRoleId > 0) {
            role["roleId"] = CMcpJson::number(nRoleId);
            role["roleName"] = McpJsonString(pool.GetResourceName(typeResourceEmployeeRole, nRoleId, 0, 0));
        }
        role["efficiency"] = CMcpJson::number(CResourceReference::GetNodeEfficiency(entry));
        role["hourlyRate"] = CMcpJson::number(CResourceReference::GetNodeCost(entry));
        roles[nIndex++] = role;
    }
    record["roles"] = roles;
    record["absences"] = AbsencesJson(person, tFrom, tTo, nCount);
    record["shiftCycles"] = CyclesJson(person, nCount);
    const CXmlNode team = nTeamId > 0 ? pool.GetNodeResource(typeResourceTeam, nTeamId) : CXmlNode();
    record["shiftCyclesEffective"] = EffectiveCyclesJson(person, team, nCount);
    record["costExceptions"] = CostExceptionsJson(item);
}

void PutKindRecord(CMcpJson& record, CResourceReference& pool, int nKind, const CXmlNode& item, qint64 tFrom,
                   qint64 tTo, CKalmoroDoc* pDoc, int& nCount)
{
    const int nId = CResourceReference::GetNodeId(item);
    switch (nKind) {
    case typeResourceEmployeeRole:
        record["rank"] = McpJsonString(CResourceReference::GetNodeRang(item));
        record["hourlyRate"] = CMcpJson::number(CResourceReference::GetNodeCost(item));
        record["costExceptions"] = CostExceptionsJson(item);
        break;
    case typeResourceTeam: {
        PutText(record, "email", CResourceReference::GetNodeEmail(item));
        PutCalendar(record, pool, CResourceReference::GetNodeCalendarId(item));
        CMcpJson productivity = CMcpJson::object();
        productivity["type"] = McpJsonString(ProductivityTypeName(CResourceReference::GetNodeTypeProductivity(item)));
        productivity["value"] = CMcpJson::number(CResourceReference::GetNodeProductivity(item));
        record["productivity"] = productivity;
        record["hourlyRate"] = CMcpJson::number(CResourceReference::GetNodeCost(item));
        record["memberCount"] = CMcpJson::number(pool.GetTeamPersonCount(nId));
        CMcpJson members = CMcpJson::array();
        size_t nIndex = 0;
        for (const CXmlNode& entry : pool.m_pXmlDocument.GetDocumentElement().SelectNodes(g_strItemPaths[typeResourceEmployee])) {
            if (CResourceReference::GetNodeTeamId(entry) == nId)
                members[nIndex++] = CMcpJson::number(CResourceReference::GetNodeId(entry));
        }
        record["employeeIds"] = members;
        record["absences"] = AbsencesJson(item, tFrom, tTo, nCount);
        record["shiftCycles"] = CyclesJson(item, nCount);
        record["costExceptions"] = CostExceptionsJson(item);
        break;
    }
    case typeResourceEmployee:
        PutEmployeeRecord(record, pool, item, tFrom, tTo, pDoc, nCount);
        break;
    case typeResourceMaterial:
        PutText(record, "metric", CResourceReference::GetNodeMetric(item));
        record["cost"] = CMcpJson::number(CResourceReference::GetNodeCost(item));
        record["costExceptions"] = CostExceptionsJson(item);
        break;
    case typeResourceMachineRole:
        PutText(record, "metric", CResourceReference::GetNodeMetric(item));
        record["hourlyRate"] = CMcpJson::number(CResourceReference::GetNodeCost(item));
        record["costExceptions"] = CostExceptionsJson(item);
        break;
    case typeResourceMachine:
        PutReference(record, "machineRoleId", CResourceReference::GetNodeMachineRoleId(item));
        PutReference(record, "teamId", CResourceReference::GetNodeTeamId(item));
        record["hourlyRate"] = CMcpJson::number(CResourceReference::GetNodeCost(item));
        record["costExceptions"] = CostExceptionsJson(item);
        break;
    case typeProjectCustomer: {
        const CXmlNode group = item.GetParentNode();
        PutText(record, "contactPerson", CResourceReference::GetNodeContactPerson(item));
        PutText(record, "email", CResourceReference::GetNodeEmail(item));
        PutText(record, "phone", CResourceReference::GetNodePhoneNumber(item));
        PutText(record, "url", CResourceReference::GetNodeUrl(group));
        CMcpJson address = CMcpJson::object();
        PutText(address, "street", CResourceReference::GetNodeStreetAddress(group));
        PutText(address, "postalCode", CResourceReference::GetNodePostalCode(group));
        PutText(address, "city", CResourceReference::GetNodeCity(group));
        PutText(address, "region", CResourceReference::GetNodeStateProvince(group));
        PutText(address, "country", CResourceReference::GetNodeCountry(group));
        if (address.size() > 0)
            record["address"] = address;
        break;
    }
    default:
        break;
    }
}

CMcpJson CalendarJson(const CXmlNode& calendar, qint64 tFrom, qint64 tTo, int& nCount)
{
    CMcpJson object = CMcpJson::object();
    object["id"] = CMcpJson::number(CResourceReference::GetNodeId(calendar));
    object["name"] = McpJsonString(CResourceReference::GetNodeName(calendar));
    PutText(object, "notes", CResourceReference::GetNodeNotes(calendar));
    const quint32 nColor = CResourceReference::GetNodeRgbColor(calendar);
    object["color"] = McpJsonString(QString::asprintf("#%02X%02X%02X", nColor & 0xFF, (nColor >> 8) & 0xFF,
                                                      (nColor >> 16) & 0xFF));
    CArray<SCalendarWeekDay> weekDays;
    CResourceReference::GetNodeWeekDayArray(calendar, weekDays);
    CMcpJson week = CMcpJson::object();
    for (int n = 0; n < weekDays.GetSize(); ++n) {
        if (weekDays[n].m_nWeekDay >= 1 && weekDays[n].m_nWeekDay <= 7)
            week[g_pszMcpWeekdayKeys[weekDays[n].m_nWeekDay - 1]] = McpJsonString(weekDays[n].m_strShift);
    }
    object["week"] = week;
    CArray<SCalendarDay> days;
    CResourceReference::GetNodeExeptionDayArray(calendar, days);
    CMcpJson exceptions = CMcpJson::array();
    size_t nIndex = 0;
    for (int n = 0; n < days.GetSize(); ++n) {
        if (!Touches(days[n].m_timeDate, days[n].m_timeDate + nDay, tFrom, tTo))
            continue;
        CMcpJson day = CMcpJson::object();
        day["date"] = McpJsonString(McpFormatDate(days[n].m_timeDate));
        day["shift"] = McpJsonString(days[n].m_strShift);
        bool bNumber = false;
        const int nWeekDay = days[n].m_strWeekDay.toInt(&bNumber);
        if (bNumber && nWeekDay >= 1 && nWeekDay <= 7)
            day["asWeekday"] = CMcpJson::string(g_pszMcpWeekdayKeys[nWeekDay - 1]);
        exceptions[nIndex++] = day;
        ++nCount;
    }
    object["exceptions"] = exceptions;
    return object;
}
} // namespace

void McpToolCatalogList(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CResourceReference* pPool = McpProjectPool(pDoc);
    if (!pPool) {
        pRequest->strError = CMcpText::Load(34270);
        return;
    }
    bool bWanted[g_nPoolKindCount + 1];
    std::fill(std::begin(bWanted), std::end(bWanted), true);
    if (McpArgPresent(pRequest->arguments, u"types")) {
        QStringList types;
        if (!McpArgStringArray(pRequest->arguments, u"types", types)) {
            pRequest->strError = CMcpText::Load(34310);
            return;
        }
        // An empty list wants every catalog, as the tool's description says.
        if (!types.isEmpty())
            std::fill(std::begin(bWanted), std::end(bWanted), false);
        for (const QString& strType : types) {
            const int nKind = strType == u"calendar" ? g_nPoolKindCount : KindOfKeyword(strType);
            if (nKind < 0) {
                pRequest->strError = CMcpText::Format(34311, strType);
                return;
            }
            bWanted[nKind] = true;
        }
    }
    const QString strSearch = McpArgString(pRequest->arguments, u"searchText").toLower();
    const bool bActiveOnly = McpArgBool(pRequest->arguments, u"activeOnly", true);
    qint64 tFrom = 0, tTo = 0;
    McpProjectPeriod(pDoc, tFrom, tTo);
    const CXmlNode root = pPool->m_pXmlDocument.GetDocumentElement();
    pRequest->result = CMcpJson::object();
    for (int nKind = 0; nKind < g_nPoolKindCount; ++nKind) {
        if (!bWanted[nKind])
            continue;
        CMcpJson list = CMcpJson::array();
        size_t nIndex = 0;
        for (const CXmlNode& item : root.SelectNodes(g_strItemPaths[nKind])) {
            const int nId = CResourceReference::GetNodeId(item);
            const bool bActive =
                nKind != typeResourceEmployee || IsEmployedInProject(*pPool, tFrom, tTo, nId);
            if (bActiveOnly && !bActive)
                continue;
            if (!strSearch.isEmpty() && !pPool->GetResourceName(nKind, nId, 0, 0).toLower().contains(strSearch))
                continue;
            list[nIndex++] = CatalogEntry(*pPool, nKind, item, bActive, tFrom);
        }
        pRequest->result[g_pszListKeys[nKind]] = list;
    }
    if (bWanted[g_nPoolKindCount]) {
        CMcpJson list = CMcpJson::array();
        size_t nIndex = 0;
        for (const CXmlNode& calendar : root.SelectNodes(g_strCalendarPath)) {
            const QString strName = CResourceReference::GetNodeName(calendar);
            if (!strSearch.isEmpty() && !strName.toLower().contains(strSearch))
                continue;
            CMcpJson entry = CMcpJson::object();
            entry["id"] = CMcpJson::number(CResourceReference::GetNodeId(calendar));
            entry["name"] = McpJsonString(strName);
            list[nIndex++] = entry;
        }
        pRequest->result["calendars"] = list;
    }
}

void McpToolResourceGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CResourceReference* pPool = McpProjectPool(pDoc);
    if (!pPool) {
        pRequest->strError = CMcpText::Load(34270);
        return;
    }
    const QString strType = McpArgString(pRequest->arguments, u"type");
    const int nKind = KindOfKeyword(strType);
    if (nKind < 0) {
        pRequest->strError = CMcpText::Format(34312, strType);
        return;
    }
    qint64 nId = -1;
    if (const CMcpJson* pId = McpJsonFind(pRequest->arguments, u"id"))
        McpJsonTruncate(*pId, nId);
    if (nId == -1) {
        pRequest->strError = CMcpText::Load(34313);
        return;
    }
    const CXmlNode item =
        nId > INT_MIN && nId < INT_MAX ? pPool->GetNodeResource(nKind, int(nId)) : CXmlNode();
    if (item.IsNull()) {
        pRequest->strError = CMcpText::Format(34314, strType, nId);
        return;
    }
    qint64 tFrom = 0, tTo = 0;
    if (!McpArgPeriod(pDoc, *pRequest, tFrom, tTo))
        return;
    CMcpJson record = CMcpJson::object();
    record["type"] = McpJsonString(strType);
    record["id"] = CMcpJson::number(int64_t(nId));
    record["name"] = McpJsonString(pPool->GetResourceName(nKind, int(nId), 0, 0));
    record["from"] = McpJsonString(McpFormatDateTime(tFrom));
    record["to"] = McpJsonString(McpFormatDateTime(tTo));
    PutText(record, "code", CResourceReference::GetNodeCode(item));
    PutText(record, "notes", CResourceReference::GetNodeNotes(item));
    if (nKind != typeResourceEmployee) {
        const CXmlNode group = item.GetParentNode();
        CMcpJson groupJson = CMcpJson::object();
        groupJson["id"] = CMcpJson::number(CResourceReference::GetNodeId(group));
        groupJson["name"] = McpJsonString(CResourceReference::GetNodeName(group));
        record["group"] = groupJson;
    }
    int nCount = 0;
    PutKindRecord(record, *pPool, nKind, item, tFrom, tTo, pDoc, nCount);
    if (nCount > nMaxListed) {
        pRequest->strError = CMcpText::Format(34315, nMaxListed);
        return;
    }
    pRequest->result = record;
}

void McpToolCalendarList(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CResourceReference* pPool = McpPoolWorkCopy();
    if (!pPool)
        pPool = McpProjectPool(pDoc);
    if (!pPool) {
        pRequest->strError = CMcpText::Load(34270);
        return;
    }
    qint64 tFrom = 0, tTo = 0;
    if (!McpArgPeriod(pDoc, *pRequest, tFrom, tTo))
        return;
    qint64 nId = -1;
    if (const CMcpJson* pId = McpJsonFind(pRequest->arguments, u"id"))
        McpJsonTruncate(*pId, nId);
    int nCount = 0;
    bool bFound = false;
    CMcpJson calendars = CMcpJson::array();
    size_t nIndex = 0;
    for (const CXmlNode& calendar : pPool->m_pXmlDocument.GetDocumentElement().SelectNodes(g_strCalendarPath)) {
        if (nId != -1 && CResourceReference::GetNodeId(calendar) != nId)
            continue;
        bFound = true;
        calendars[nIndex++] = CalendarJson(calendar, tFrom, tTo, nCount);
    }
    if (nId != -1 && !bFound) {
        pRequest->strError = CMcpText::Format(34316, nId);
        return;
    }
    if (nCount > nMaxListed) {
        pRequest->strError = CMcpText::Format(34317, nMaxListed);
        return;
    }
    pRequest->result = CMcpJson::object();
    pRequest->result["from"] = McpJsonString(McpFormatDateTime(tFrom));
    pRequest->result["to"] = McpJsonString(McpFormatDateTime(tTo));
    pRequest->result["calendars"] = calendars;
}
