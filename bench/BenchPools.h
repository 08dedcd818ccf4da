#pragma once
// Pools the benchmarks share, each with one Monday-to-Friday calendar (id 1) of the given day
// shift, holidays optional (see CalendarXml): an empty pool besides the calendar, or one with
// a role group of nRoles roles (ids 1001...) and nEmployees employees, each in a pool group of
// its own (employee e has id (e + 1) * 100 + 1 and role e % nRoles); and the main pack the
// imports fill over such a pool. The mixed pool of the realistic projects adds a part-time
// calendar (id 2, mornings only), machine roles and machines (machine m has id (m + 1) * 100 + 1
// and role m % nMachineRoles), and puts every tenth employee on the part-time calendar.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace bench
{

inline int EmployeeId(int nEmployee)
{
    return (nEmployee + 1) * 100 + 1;
}

inline int RoleId(int nRole)
{
    return 1001 + nRole;
}

inline std::unique_ptr<CResourceReference> LoadPool(const QByteArray& xml)
{
    auto pPool = std::make_unique<CResourceReference>();
    if (!pPool->m_pXmlDocument.LoadBytes(xml)) {
        std::fprintf(stderr, "pool does not parse\n");
        std::exit(1);
    }
    pPool->BuildCaches();
    return pPool;
}

// With nHolidaysUntil, five holidays a year from 2025 to that year are days off.
inline QByteArray CalendarXml(const char* pszShift, int nHolidaysUntil = 0)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kalmoro_reference version=\"5\">"
                     "<calendars max_id=\"1\"><calendar id=\"1\" name=\"Standard\" notes=\"\" code=\"STD\" "
                     "rgb_color=\"16777215\"><week>";
    for (int nDay = 1; nDay <= 7; ++nDay) {
        const char* pszDay = nDay == 1 || nDay == 7 ? "" : pszShift;
        xml += "<dayweek id=\"" + QByteArray::number(nDay) + "\" shift=\"" + pszDay + "\"/>";
    }
    if (nHolidaysUntil == 0) {
        xml += "</week><exeption/></calendar></calendars>";
        return xml;
    }
    xml += "</week><exeption>";
    for (int nYear = 2025; nYear <= nHolidaysUntil; ++nYear)
        for (const char* pszDay : {"-01-01", "-05-01", "-10-03", "-12-25", "-12-26"})
            xml += "<day date=\"" + QByteArray::number(nYear) + pszDay + "\" shift=\"\" idref_dayweek=\"\"/>";
    xml += "</exeption></calendar></calendars>";
    return xml;
}

inline std::unique_ptr<CResourceReference> MakeCalendarPool(const char* pszShift, int nHolidaysUntil = 0)
{
    return LoadPool(CalendarXml(pszShift, nHolidaysUntil) +
                    "<employee_roles max_id=\"11000\" step=\"1000\"/><teams max_id=\"11000\" step=\"1000\"/>"
                    "<employees max_id=\"1100\" step=\"100\"/><materials max_id=\"11000\" step=\"1000\"/>"
                    "<machine_roles max_id=\"11000\" step=\"1000\"/><machines max_id=\"1100\" step=\"100\"/>"
                    "<categorys max_id=\"1100\" step=\"100\"/><statuses max_id=\"1100\" step=\"100\"/>"
                    "<customers max_id=\"1100\" step=\"100\"/></kalmoro_reference>");
}

inline std::unique_ptr<CResourceReference> MakeEmployeePool(int nEmployees, int nRoles, const char* pszShift,
                                                            int nHolidaysUntil = 0)
{
    QByteArray xml = CalendarXml(pszShift, nHolidaysUntil);
    xml += "<employee_roles max_id=\"1000\" step=\"1000\"><employee_role_group id=\"1000\" max_id=\"" +
           QByteArray::number(RoleId(nRoles - 1)) + "\" name=\"Roles\">";
    for (int r = 0; r < nRoles; ++r)
        xml += "<employee_role id=\"" + QByteArray::number(RoleId(r)) + "\" code=\"R" + QByteArray::number(r) +
               "\" rang=\"\" cost=\"" + QByteArray::number(50 + r) + "\" notes=\"\"/>";
    xml += "</employee_role_group></employee_roles><teams max_id=\"11000\" step=\"1000\"/>";
    xml += "<employees max_id=\"" + QByteArray::number(nEmployees * 100) + "\" step=\"100\">";
    for (int e = 0; e < nEmployees; ++e) {
        const int nId = EmployeeId(e);
        xml += "<employee_group id=\"" + QByteArray::number(nId - 1) + "\" max_id=\"" + QByteArray::number(nId) +
               "\" first_name=\"E\" last_name=\"" + QByteArray::number(e) +
               "\" email=\"\" idref_calendar=\"\" calendar_exeption=\"\" calendar_cycle=\"\" work_start_date=\"\" "
               "work_finish_date=\"\"><employee id=\"" +
               QByteArray::number(nId) + "\" code=\"\" idref_team=\"\" idref_employee_role=\"" +
               QByteArray::number(RoleId(e % nRoles)) + "\" efficiency=\"1\" cost=\"" +
               QByteArray::number(40 + e % 30) + "\" notes=\"\"/></employee_group>";
    }
    xml += "</employees><materials max_id=\"11000\" step=\"1000\"/>"
           "<machine_roles max_id=\"11000\" step=\"1000\"/><machines max_id=\"1100\" step=\"100\"/>"
           "<categorys max_id=\"1100\" step=\"100\"/><statuses max_id=\"1100\" step=\"100\"/>"
           "<customers max_id=\"1100\" step=\"100\"/></kalmoro_reference>";
    return LoadPool(xml);
}

inline int MachineId(int nMachine)
{
    return (nMachine + 1) * 100 + 1;
}

inline int MachineRoleId(int nRole)
{
    return 1001 + nRole;
}

inline std::unique_ptr<CResourceReference> MakeMixedPool(int nEmployees, int nRoles, int nMachines, int nMachineRoles,
                                                         const char* pszShift, const char* pszPartTime,
                                                         int nHolidaysUntil)
{
    QByteArray xml = CalendarXml(pszShift, nHolidaysUntil);
    // The part-time calendar goes beside calendar 1, with the same holidays.
    QByteArray partTime = CalendarXml(pszPartTime, nHolidaysUntil);
    const qsizetype nFrom = partTime.indexOf("<calendar id=\"1\"");
    const qsizetype nTo = partTime.indexOf("</calendars>");
    partTime = partTime.mid(nFrom, nTo - nFrom)
                   .replace("<calendar id=\"1\" name=\"Standard\"", "<calendar id=\"2\" name=\"Part time\"")
                   .replace("code=\"STD\"", "code=\"PT\"");
    xml.replace("<calendars max_id=\"1\">", "<calendars max_id=\"2\">");
    xml.insert(xml.indexOf("</calendars>"), partTime);
    xml += "<employee_roles max_id=\"1000\" step=\"1000\"><employee_role_group id=\"1000\" max_id=\"" +
           QByteArray::number(RoleId(nRoles - 1)) + "\" name=\"Roles\">";
    for (int r = 0; r < nRoles; ++r)
        xml += "<employee_role id=\"" + QByteArray::number(RoleId(r)) + "\" code=\"R" + QByteArray::number(r) +
               "\" rang=\"\" cost=\"" + QByteArray::number(50 + r) + "\" notes=\"\"/>";
    xml += "</employee_role_group></employee_roles><teams max_id=\"11000\" step=\"1000\"/>";
    xml += "<employees max_id=\"" + QByteArray::number(nEmployees * 100) + "\" step=\"100\">";
    for (int e = 0; e < nEmployees; ++e) {
        const int nId = EmployeeId(e);
        xml += "<employee_group id=\"" + QByteArray::number(nId - 1) + "\" max_id=\"" + QByteArray::number(nId) +
               "\" first_name=\"E\" last_name=\"" + QByteArray::number(e) + "\" email=\"\" idref_calendar=\"" +
               QByteArray(e % 10 == 9 ? "2" : "") +
               "\" calendar_exeption=\"\" calendar_cycle=\"\" work_start_date=\"\" "
               "work_finish_date=\"\"><employee id=\"" +
               QByteArray::number(nId) + "\" code=\"\" idref_team=\"\" idref_employee_role=\"" +
               QByteArray::number(RoleId(e % nRoles)) + "\" efficiency=\"1\" cost=\"" +
               QByteArray::number(40 + e % 30) + "\" notes=\"\"/></employee_group>";
    }
    xml += "</employees><materials max_id=\"11000\" step=\"1000\"/>";
    xml += "<machine_roles max_id=\"1000\" step=\"1000\"><machine_role_group id=\"1000\" max_id=\"" +
           QByteArray::number(MachineRoleId(nMachineRoles - 1)) + "\" name=\"Machines\">";
    for (int r = 0; r < nMachineRoles; ++r)
        xml += "<machine_role id=\"" + QByteArray::number(MachineRoleId(r)) + "\" code=\"M" + QByteArray::number(r) +
               "\" name=\"\" metric=\"h\" cost=\"" + QByteArray::number(80 + r) + "\" notes=\"\"/>";
    xml += "</machine_role_group></machine_roles>";
    xml += "<machines max_id=\"" + QByteArray::number(nMachines * 100) + "\" step=\"100\">";
    for (int m = 0; m < nMachines; ++m) {
        const int nId = MachineId(m);
        xml += "<machine_group id=\"" + QByteArray::number(nId - 1) + "\" max_id=\"" + QByteArray::number(nId) +
               "\" name=\"Machine " + QByteArray::number(m) + "\"><machine id=\"" + QByteArray::number(nId) +
               "\" code=\"\" idref_team=\"\" idref_machine_role=\"" +
               QByteArray::number(MachineRoleId(m % nMachineRoles)) + "\" cost=\"" + QByteArray::number(60 + m % 40) +
               "\" notes=\"\"/></machine_group>";
    }
    xml += "</machines><categorys max_id=\"1100\" step=\"100\"/><statuses max_id=\"1100\" step=\"100\"/>"
           "<customers max_id=\"1100\" step=\"100\"/></kalmoro_reference>";
    return LoadPool(xml);
}

// A main pack over the pool and its calendar 1 for the year from Wed 1 Jan 2025.
inline std::unique_ptr<CPack> MakeImportRoot(CResourceReference* pPool)
{
    constexpr qint64 timeProjectStart = 1735689600;
    auto pRoot = std::make_unique<CPack>();
    pRoot->m_nId = 1;
    pRoot->m_nReferenceMode = 1;
    pRoot->m_pReference = pPool;
    pRoot->m_nCalendarId = 1;
    pRoot->m_timeStart = timeProjectStart;
    pRoot->m_timeFinish = timeProjectStart + 365 * 86400;
    return pRoot;
}

} // namespace bench
