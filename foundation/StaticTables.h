#pragma once

// Program-wide constant tables: the vocabulary of the resource pool file (element names,
// item paths, attribute lists and the parent-id rules), the link prefixes recognised in
// texts, the label placeholders, the report subfolders and the defaults of the
// delimited-text import. The texts are compile-time views, so they exist before any other
// static object and never change; tables indexed by pool kind follow TYPERESOURCE
// (0 employee role, 1 team, 2 employee, 3 material, 4 machine role, 5 machine,
// 6 project category, 7 project status, 8 customer).
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>

inline constexpr int g_nUrlPrefixCount = 11;
inline constexpr QStringView g_strUrlPrefixes[g_nUrlPrefixCount] = {
    u"http://",   u"https://",  u"ftp://",      u"mailto:", u"news://", u"file://",
    u"telnet://", u"gopher://", u"prospero://", u"wais://", u"nntp://",
};

// --- resource pool vocabulary (root element "kalmoro_reference") ---

inline constexpr int g_nPoolTableSize = 9;

inline constexpr QStringView g_strPoolCalendars = u"calendars";
inline constexpr QStringView g_strPoolCalendarPath = u"calendars/calendar";

inline constexpr QStringView g_strPoolContainers[g_nPoolTableSize] = {
    u"employee_roles", u"teams",     u"employees", u"materials", u"machine_roles",
    u"machines",       u"categorys", u"statuses",  u"customers",
};
inline constexpr QStringView g_strPoolGroups[g_nPoolTableSize] = {
    u"employee_role_group", u"team_group",     u"employee_group", u"material_group", u"machine_role_group",
    u"machine_group",       u"category_group", u"status_group",   u"customer_group",
};
inline constexpr QStringView g_strPoolItems[g_nPoolTableSize] = {
    u"employee_role", u"team",     u"employee", u"material", u"machine_role",
    u"machine",       u"category", u"status",   u"customer",
};
inline constexpr QStringView g_strPoolItemXPaths[g_nPoolTableSize] = {
    u"employee_roles/employee_role_group/employee_role",
    u"teams/team_group/team",
    u"employees/employee_group/employee",
    u"materials/material_group/material",
    u"machine_roles/machine_role_group/machine_role",
    u"machines/machine_group/machine",
    u"categorys/category_group/category",
    u"statuses/status_group/status",
    u"customers/customer_group/customer",
};
// The groups of a kind that hold no item.
inline constexpr QStringView g_strPoolEmptyGroupXPaths[g_nPoolTableSize] = {
    u"employee_roles/employee_role_group[ not( employee_role ) ]",
    u"teams/team_group[ not( team ) ]",
    u"employees/employee_group[ not( employee ) ]",
    u"materials/material_group[ not( material ) ]",
    u"machine_roles/machine_role_group[ not( machine_role ) ]",
    u"machines/machine_group[ not( machine ) ]",
    u"categorys/category_group[ not( category ) ]",
    u"statuses/status_group[ not( status ) ]",
    u"customers/customer_group[ not( customer ) ]",
};
// Comma-separated attribute names: the group's data attributes, the group attributes that
// decide whether two groups are the same group, and the item's data attributes.
inline constexpr QStringView g_strPoolGroupAttributes[g_nPoolTableSize] = {
    u"name",
    u"name",
    u"first_name,last_name,email,idref_calendar,calendar_exeption,calendar_cycle,work_start_date,work_finish_date",
    u"name",
    u"name",
    u"name",
    u"name",
    u"name",
    u"name",
};
inline constexpr QStringView g_strPoolGroupKeyAttributes[g_nPoolTableSize] = {
    u"name", u"name", u"first_name,last_name",
    u"name", u"name", u"name",
    u"name", u"name", u"name,url,street_address,postal_code,city,state_province,country",
};
inline constexpr QStringView g_strPoolItemAttributes[g_nPoolTableSize] = {
    u"code,rang,cost,notes",
    u"code,name,email,idref_calendar,calendar_exeption,calendar_cycle,type_productivity,productivity,cost,notes",
    u"code,idref_team,idref_employee_role,efficiency,cost,notes",
    u"code,name,cost,metric,notes",
    u"code,name,cost,metric,notes",
    u"code,idref_team,idref_machine_role,cost,notes",
    u"code,name,notes",
    u"code,name,notes",
    u"code,contact_person,email,phone_number,notes",
};

// The same tables under the names the pool document uses.
inline constexpr const QStringView& g_strCalendarsName = g_strPoolCalendars;
inline constexpr const QStringView& g_strCalendarPath = g_strPoolCalendarPath;
inline constexpr const QStringView (&g_strRootNames)[g_nPoolTableSize] = g_strPoolContainers;
inline constexpr const QStringView (&g_strGroupNames)[g_nPoolTableSize] = g_strPoolGroups;
inline constexpr const QStringView (&g_strItemNames)[g_nPoolTableSize] = g_strPoolItems;
inline constexpr const QStringView (&g_strItemPaths)[g_nPoolTableSize] = g_strPoolItemXPaths;
inline constexpr const QStringView (&g_strEmptyGroupPaths)[g_nPoolTableSize] = g_strPoolEmptyGroupXPaths;
inline constexpr const QStringView (&g_strGroupMatchAttributes)[g_nPoolTableSize] = g_strPoolGroupKeyAttributes;
inline constexpr const QStringView (&g_strGroupDataAttributes)[g_nPoolTableSize] = g_strPoolGroupAttributes;
inline constexpr const QStringView (&g_strItemDataAttributes)[g_nPoolTableSize] = g_strPoolItemAttributes;

// One rule of the parent-id table: every element that the XPath selects gets the
// attribute, holding the "id" of the element that many levels above it.
struct SParentIdRule {
    int nLevels;
    QStringView strAttribute;
    QStringView strXPath;
};
inline constexpr int g_nParentIdRuleCount = 21;
inline constexpr SParentIdRule g_parentIdTable[g_nParentIdRuleCount] = {
    {2, u"calendar_id", u"calendars/calendar/week/dayweek"},
    {2, u"calendar_id", u"calendars/calendar/exeption/day"},
    {1, u"employee_role_group_id", u"employee_roles/employee_role_group/employee_role"},
    {2, u"employee_role_id", u"employee_roles/employee_role_group/employee_role/cost_exeptions/cost_exeption"},
    {1, u"team_group_id", u"teams/team_group/team"},
    {2, u"team_id", u"teams/team_group/team/cost_exeptions/cost_exeption"},
    {2, u"team_id", u"teams/team_group/team/calendar_exeptions/calendar_exeption"},
    {2, u"team_id", u"teams/team_group/team/calendar_cycles/calendar_cycle"},
    {2, u"employee_group_id", u"employees/employee_group/calendar_cycles/calendar_cycle"},
    {2, u"employee_group_id", u"employees/employee_group/calendar_exeptions/calendar_exeption"},
    {1, u"employee_group_id", u"employees/employee_group/employee"},
    {2, u"employee_id", u"employees/employee_group/employee/cost_exeptions/cost_exeption"},
    {1, u"material_group_id", u"materials/material_group/material"},
    {2, u"material_id", u"materials/material_group/material/cost_exeptions/cost_exeption"},
    {1, u"machine_role_group_id", u"machine_roles/machine_role_group/machine_role"},
    {2, u"machine_role_id", u"machine_roles/machine_role_group/machine_role/cost_exeptions/cost_exeption"},
    {1, u"machine_group_id", u"machines/machine_group/machine"},
    {2, u"machine_id", u"machines/machine_group/machine/cost_exeptions/cost_exeption"},
    {1, u"category_group_id", u"categorys/category_group/category"},
    {1, u"status_group_id", u"statuses/status_group/status"},
    {1, u"customer_group_id", u"customers/customer_group/customer"},
};

// --- label placeholders of the shape texts, index 0 first ---

inline constexpr int g_nLabelPlaceholderCount = 64;
inline constexpr QStringView g_strLabelPlaceholders[g_nLabelPlaceholderCount] = {
    u"%name%",
    u"%long_name%",
    u"%parent_name%",
    u"%top_parent_name%",
    u"%all_parent_name%",
    u"%project_name%",
    u"%project_category%",
    u"%project_status%",
    u"%project_customer%",
    u"%project_priority%",
    u"%project_code%",
    u"%code%",
    u"%start_time%",
    u"%start_date%",
    u"%start_date_day_monthname_year%",
    u"%start_date_day_monthname%",
    u"%finish_time%",
    u"%finish_date%",
    u"%finish_date_day_monthname_year%",
    u"%finish_date_day_monthname%",
    u"%reserve_start_time%",
    u"%reserve_start_date%",
    u"%reserve_finish_time%",
    u"%reserve_finish_date%",
    u"%physical_volume%",
    u"%labour_intensity%",
    u"%duration%",
    u"%percent%",
    u"%user_field_1%",
    u"%user_field_2%",
    u"%user_field_3%",
    u"%user_field_4%",
    u"%user_field_5%",
    u"%user_field_6%",
    u"%user_field_7%",
    u"%user_field_8%",
    u"%user_field_9%",
    u"%user_field_10%",
    u"%user_field_11%",
    u"%user_field_12%",
    u"%user_field_13%",
    u"%user_field_14%",
    u"%user_field_15%",
    u"%user_field_16%",
    u"%user_field_17%",
    u"%user_field_18%",
    u"%user_field_19%",
    u"%user_field_20%",
    u"%extra_cost%",
    u"%person_cost%",
    u"%material_cost%",
    u"%machine_role_cost%",
    u"%all_cost%",
    u"%payment_cost%",
    u"%payment_delay%",
    u"%payment_date%",
    u"%resource_employee_roles%",
    u"%resource_teams%",
    u"%resource_employees%",
    u"%resource_employees_full%",
    u"%resource_materials%",
    u"%resource_machine_roles%",
    u"%resource_machines%",
    u"%resource_machines_full%",
};
// String id of the description of placeholder nIndex (the twenty user fields share 26330,
// formatted with the field's number); 0 outside 0-63.
unsigned GetLabelPlaceholderDescriptionId(int nIndex);

// --- report subfolders, appended to the reports folder (the report lists "*.lst" and the
// report tree "Tree.l2e" lie in them) ---

inline constexpr int g_nReportFolderCount = 18;
inline constexpr QStringView g_strReportFolders[g_nReportFolderCount] = {
    u"/Scheduler",
    u"/Scheduler",
    u"/Resource/EmployeeRole",
    u"/Resource/Team",
    u"/Resource/Employee",
    u"/Resource/Material",
    u"/Resource/MachineRole",
    u"/Resource/Machine",
    u"/Capacity/Employee",
    u"/Capacity/Machine",
    u"/Task",
    u"/Reference/Calendar",
    u"/Reference/EmployeeRole",
    u"/Reference/Team",
    u"/Reference/Employee",
    u"/Reference/Material",
    u"/Reference/MachineRole",
    u"/Reference/Machine",
};

// --- the delimited-text import page: its settings' value names and defaults ---

inline constexpr QStringView g_strImportDelimiterValue = u"Delimiter.ImportDelimiterPage";
inline constexpr QStringView g_strImportTimeFormatValue = u"TimeFormat.ImportDelimiterPage";
inline constexpr QStringView g_strImportColumnsValue = u"Assignment.ImportAssignmentPage";
inline constexpr QStringView g_strImportDelimiterDefault = u";";
inline constexpr QStringView g_strImportTimeFormatDefault = u"DD.MM.YY hh:mm";

// The import page's current values; they start as the defaults above (columns empty).
extern QString g_strImportDelimiter;
extern QString g_strImportTimeFormat;
extern QList<uint32_t> g_arrImportColumns;
