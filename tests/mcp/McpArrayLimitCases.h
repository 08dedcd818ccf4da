#pragma once

// The array arguments of the tool catalogue and one call for each of them with an array of
// any length: the limit test (McpArrayLimitTest) sends the limit and one more, the project
// tools bench times each at its limit. A case names the tool, the array's path in the input
// schema ("entries[].periods": the member periods of an element of entries), the arguments
// with "@" where the array goes, and what its elements are.
#include "BaseMcp/McpJson.h"
#include "BaseMcp/McpToolEntry.h"
#include "BaseMcp/McpTools.h"

#include <QDate>
#include <QString>

#include <functional>
#include <string>
#include <vector>

// What the elements of a case's array are; the n-th element of a kind differs from the
// others where the project has enough of them.
enum class EMcpArrayElement {
    Task,          // the UUID of the n-th task with work
    Element,       // the UUID of the n-th task, milestones too
    Employee,      // the id of the n-th employee of the pool
    Role,          // the id of the n-th role of the pool
    TaskEmployee,  // { taskUuid, resourceId }
    UsageEntry,    // { taskUuid, quantity }
    UsagePeriod,   // { from, to }
    Absence,       // { from, type } on the n-th day
    AbsenceEntry,  // { id, periods: [] } for the n-th employee
    ShiftCycle,    // { from, to, calendarId } on the n-th day
    ExceptionDay,  // { date } on the n-th day
    Year,          // 2000 + n % 100
    Share,         // 1
    ColumnName,    // the name of a column
    Column,        // { name, visible }
    GroupingLevel, // a level of the grouping
    CatalogType,   // a catalog type
    FilterKind,    // { type: employee, ids: [an employee] }
    Calendar,      // the pool calendar 1
    GroupRow,      // { employeeId }
    ServerId,      // n + 1
};

struct SMcpArrayLimitCase {
    std::string strTool;
    std::string strPath;
    std::string strArguments;
    EMcpArrayElement element;
};

// What the elements are drawn from: the project's tasks with work and all its tasks in tree
// order, a subproject, the pool's employees and roles.
struct SMcpArrayLimitProject {
    std::vector<std::string> taskUuids;
    std::vector<std::string> elementUuids;
    std::string strPackUuid;
    std::vector<int> employeeIds;
    std::vector<int> roleIds;
};

// Calls visit(path, schema) for every array schema inside the schema, through properties,
// items and the alternatives of oneOf, anyOf and allOf.
inline void McpWalkArrays(const CMcpJson& schema, const std::string& strPath,
                          const std::function<void(const std::string&, const CMcpJson&)>& visit)
{
    if (!schema.is_object())
        return;
    if (const CMcpJson* pType = McpJsonFind(schema, std::string("type"))) {
        bool bArray = pType->is_string() && pType->as_string() == "array";
        if (pType->is_array()) {
            for (const CMcpJson& type : pType->as_array())
                bArray = bArray || (type.is_string() && type.as_string() == "array");
        }
        if (bArray)
            visit(strPath, schema);
    }
    if (const CMcpJson* pProperties = McpJsonFind(schema, std::string("properties"));
        pProperties && pProperties->is_object()) {
        for (const auto& [strName, member] : pProperties->as_object())
            McpWalkArrays(member, strPath.empty() ? strName : strPath + "." + strName, visit);
    }
    if (const CMcpJson* pItems = McpJsonFind(schema, std::string("items")))
        McpWalkArrays(*pItems, strPath + "[]", visit);
    for (const char* pszKey : {"oneOf", "anyOf", "allOf"}) {
        if (const CMcpJson* pList = McpJsonFind(schema, std::string(pszKey)); pList && pList->is_array()) {
            for (const CMcpJson& alternative : pList->as_array())
                McpWalkArrays(alternative, strPath, visit);
        }
    }
}

// The array's maxItems as a positive whole number; 0 when it has none.
inline int McpArrayMaxItems(const CMcpJson& array)
{
    const CMcpJson* pMax = McpJsonFind(array, std::string("maxItems"));
    if (!pMax || !pMax->is_number() || pMax->as_double() != double(qint64(pMax->as_double())))
        return 0;
    return pMax->as_double() > 0 ? int(pMax->as_double()) : 0;
}

// The limit of the case's array in its tool's input schema; 0 when the schema has no such
// array or it has no limit.
inline int McpArrayLimitOf(const SMcpArrayLimitCase& row)
{
    const SMcpToolEntry* pEntry = CMcpTools::FindTool(QString::fromStdString(row.strTool));
    int nMax = 0;
    if (pEntry) {
        McpWalkArrays(pEntry->inputSchema, std::string(), [&](const std::string& strPath, const CMcpJson& array) {
            if (strPath == row.strPath && nMax == 0)
                nMax = McpArrayMaxItems(array);
        });
    }
    return nMax;
}

// The path the argument check names for the case's array: "arguments.entries[0].periods".
inline std::string McpArrayErrorPath(const SMcpArrayLimitCase& row)
{
    std::string strPath = "arguments." + row.strPath;
    for (size_t n = strPath.find("[]"); n != std::string::npos; n = strPath.find("[]", n))
        strPath.replace(n, 2, "[0]");
    return strPath;
}

inline std::string McpArrayLimitDay(int n)
{
    return "\"" + QDate(2025, 1, 1).addDays(n).toString(QStringLiteral("dd.MM.yyyy")).toStdString() + "\"";
}

// The n-th element of the kind.
inline std::string McpArrayLimitElement(EMcpArrayElement element, const SMcpArrayLimitProject& project, int n)
{
    const auto task = [&] { return "\"" + project.taskUuids[size_t(n) % project.taskUuids.size()] + "\""; };
    const auto employee = [&] { return std::to_string(project.employeeIds[size_t(n) % project.employeeIds.size()]); };
    static const char* const levels[] = {"role", "team", "employee", "material"};
    static const char* const types[] = {"role", "team", "employee", "material", "machine_role", "machine"};
    switch (element) {
    case EMcpArrayElement::Task:
        return task();
    case EMcpArrayElement::Element:
        return "\"" + project.elementUuids[size_t(n) % project.elementUuids.size()] + "\"";
    case EMcpArrayElement::Employee:
        return employee();
    case EMcpArrayElement::Role:
        return std::to_string(project.roleIds[size_t(n) % project.roleIds.size()]);
    case EMcpArrayElement::TaskEmployee:
        return R"({"taskUuid":)" + task() + R"(,"resourceId":)" + employee() + "}";
    case EMcpArrayElement::UsageEntry:
        return R"({"taskUuid":)" + task() + R"(,"quantity":1})";
    case EMcpArrayElement::UsagePeriod:
        return R"({"from":)" + McpArrayLimitDay(n) + R"(,"to":)" + McpArrayLimitDay(n) + "}";
    case EMcpArrayElement::Absence:
        return R"({"from":)" + McpArrayLimitDay(n) + R"(,"type":"U"})";
    case EMcpArrayElement::AbsenceEntry:
        return R"({"id":)" + employee() + R"(,"periods":[]})";
    case EMcpArrayElement::ShiftCycle:
        return R"({"from":)" + McpArrayLimitDay(n) + R"(,"to":)" + McpArrayLimitDay(n) + R"(,"calendarId":1})";
    case EMcpArrayElement::ExceptionDay:
        return R"({"date":)" + McpArrayLimitDay(n) + "}";
    case EMcpArrayElement::Year:
        return std::to_string(2000 + n % 100);
    case EMcpArrayElement::Share:
        return "0.05";
    case EMcpArrayElement::ColumnName:
        return "\"name\"";
    case EMcpArrayElement::Column:
        return R"({"name":"name","visible":true})";
    case EMcpArrayElement::GroupingLevel:
        return std::string("\"") + levels[n % 4] + "\"";
    case EMcpArrayElement::CatalogType:
        return std::string("\"") + types[n % 6] + "\"";
    case EMcpArrayElement::FilterKind:
        return R"({"type":"employee","ids":[)" + employee() + "]}";
    case EMcpArrayElement::Calendar:
        return "1";
    case EMcpArrayElement::GroupRow:
        return R"({"employeeId":)" + employee() + "}";
    case EMcpArrayElement::ServerId:
        return std::to_string(n + 1);
    }
    return "null";
}

// The case's arguments with an array of nCount elements; "$task" stands for the first
// task's UUID, "$pack" for the subproject's, "$employee" for the first employee.
inline std::string McpArrayLimitArguments(const SMcpArrayLimitCase& row, const SMcpArrayLimitProject& project,
                                          int nCount)
{
    std::string strArray = "[";
    for (int n = 0; n < nCount; ++n) {
        if (n)
            strArray += ',';
        strArray += McpArrayLimitElement(row.element, project, n);
    }
    strArray += ']';
    std::string strArguments = row.strArguments;
    const auto replace = [&strArguments](const std::string& strFrom, const std::string& strTo) {
        for (size_t n = strArguments.find(strFrom); n != std::string::npos;
             n = strArguments.find(strFrom, n + strTo.size()))
            strArguments.replace(n, strFrom.size(), strTo);
    };
    replace("$task", project.taskUuids.front());
    replace("$pack", project.strPackUuid);
    replace("$employee", std::to_string(project.employeeIds.front()));
    replace("@", strArray);
    return strArguments;
}

// Every array argument of the catalogue with its call.
inline const std::vector<SMcpArrayLimitCase>& McpArrayLimitCases()
{
    using E = EMcpArrayElement;
    static const std::vector<SMcpArrayLimitCase> cases = {
        {"velmorax_project_tree_get", "rootUuids", R"({"rootUuids":@})", E::Element},
        {"velmorax_resource_usage_list", "taskUuids", R"({"type":"employee","resourceId":$employee,"taskUuids":@})",
         E::Task},
        {"velmorax_resource_usage_set", "assignments", R"({"type":"employee","resourceId":$employee,"assignments":@})",
         E::UsageEntry},
        {"velmorax_resource_usage_set", "assignments[].absencePeriods",
         R"({"type":"employee","resourceId":$employee,"assignments":[{"taskUuid":"$task","quantity":1,)"
         R"("absencePeriods":@}]})",
         E::UsagePeriod},
        {"velmorax_machine_sharing_create", "taskUuids", R"({"type":"machine","resourceId":$employee,"taskUuids":@})",
         E::Task},
        {"velmorax_task_resource_candidate_list", "taskUuids", R"({"taskUuids":@})", E::Task},
        {"velmorax_task_resource_candidate_list", "roleIds", R"({"taskUuid":"$task","roleIds":@})", E::Role},
        {"velmorax_task_resource_assignment_fill", "taskUuids", R"({"taskUuids":@})", E::Task},
        {"velmorax_task_resource_assignment_fill", "resourceIds", R"({"taskUuids":["$task"],"resourceIds":@})",
         E::Employee},
        {"velmorax_task_resource_assignment_fill", "assignments", R"({"mode":"selection","assignments":@})",
         E::TaskEmployee},
        {"velmorax_task_resource_assignment_remove", "taskUuids", R"({"resourceIds":[$employee],"taskUuids":@})",
         E::Task},
        {"velmorax_task_resource_assignment_remove", "resourceIds", R"({"taskUuids":["$task"],"resourceIds":@})",
         E::Employee},
        {"velmorax_task_role_assignment_derive", "taskUuids", R"({"taskUuids":@})", E::Task},
        {"velmorax_task_machine_role_assignment_derive", "taskUuids", R"({"taskUuids":@})", E::Task},
        {"velmorax_element_move", "uuids", R"({"uuids":@,"newParentUuid":"$pack"})", E::Element},
        {"velmorax_element_subproject_group", "uuids", R"({"uuids":@})", E::Element},
        {"velmorax_element_reorder", "orderedUuids", R"({"orderedUuids":@})", E::Element},
        {"velmorax_outline_apply", "openRows", R"({"openRows":@})", E::GroupRow},
        {"velmorax_view_columns_apply", "order", R"({"order":@})", E::ColumnName},
        {"velmorax_view_columns_apply", "columns", R"({"columns":@})", E::Column},
        {"velmorax_view_state_apply", "view.grouping", R"({"view":{"name":"employee","grouping":@}})",
         E::GroupingLevel},
        {"velmorax_view_state_apply", "taskFilter.resources", R"({"taskFilter":{"active":true,"resources":@}})",
         E::FilterKind},
        {"velmorax_view_state_apply", "taskFilter.resources[].ids",
         R"({"taskFilter":{"active":true,"resources":[{"type":"employee","ids":@}]}})", E::Employee},
        {"velmorax_view_state_apply", "taskFilter.calendarIds", R"({"taskFilter":{"active":true,"calendarIds":@}})",
         E::Calendar},
        {"velmorax_resource_pool_catalog_list", "types", R"({"types":@})", E::CatalogType},
        {"velmorax_resource_pool_resource_create", "fields.shiftCycles",
         R"({"type":"employee","fields":{"shiftCycles":@}})", E::ShiftCycle},
        {"velmorax_resource_pool_resource_update", "fields.shiftCycles",
         R"({"type":"employee","id":$employee,"fields":{"shiftCycles":@}})", E::ShiftCycle},
        {"velmorax_resource_absence_sync", "entries",
         R"({"timeWindow":{"from":"01.01.2025","to":"31.12.2025"},)"
         R"("entries":@})",
         E::AbsenceEntry},
        {"velmorax_resource_absence_sync", "entries[].periods",
         R"({"timeWindow":{"from":"01.01.2025","to":"31.12.2027"},"entries":[{"id":$employee,"periods":@}]})",
         E::Absence},
        {"velmorax_calendar_update", "exceptionDays",
         R"({"id":1,"range":{"from":"01.01.2025","to":"31.12.2052"},"exceptionDays":@})", E::ExceptionDay},
        {"velmorax_calendar_source_import", "years", R"({"sourceCalendar":"DE","targetCalendar":{"id":1},"years":@})",
         E::Year},
        {"velmorax_task_split", "proportions.values",
         R"({"uuid":"$task","proportions":{"criterion":"percent","values":@}})", E::Share},
        {"velmorax_portfolio_sis_create", "folderIds", R"({"name":"Limit","folderIds":@})", E::ServerId},
        {"velmorax_portfolio_sis_create", "projectIds", R"({"name":"Limit","projectIds":@})", E::ServerId},
        {"velmorax_portfolio_sis_update", "folderIds", R"({"portfolioId":1,"folderIds":@})", E::ServerId},
        {"velmorax_portfolio_sis_update", "projectIds", R"({"portfolioId":1,"projectIds":@})", E::ServerId},
        {"velmorax_portfolio_sis_open", "projectIds", R"({"portfolioId":1,"projectIds":@})", E::ServerId},
        {"velmorax_portfolio_sis_open", "readOnlyProjectIds", R"({"portfolioId":1,"readOnlyProjectIds":@})",
         E::ServerId},
    };
    return cases;
}
