#pragma once

#include "BaseMcp/McpJson.h"

#include <QString>

#include <cstddef>

struct SMcpRequest;

// The keyword tables of the tools: each maps a fixed lower-case keyword to the number the
// model uses. Order and numbers are part of the tools' contract; the tables are constant.

struct SMcpKeyword {
    const char16_t* pszKeyword;
    int nValue;
};

struct SMcpCatalogType {
    const char16_t* pszKeyword;
    const char16_t* pszPluralKey;
    int nKind; // TYPERESOURCE: 0-5 resource kinds, 6-8 project master data
};

struct SMcpConflictCategory {
    const char16_t* pszKeyword;
    const char16_t* pszReportKey;
    int nCategory;
};

struct SMcpTimeScaleUnit {
    const char16_t* pszKeyword;
    int nFirstLevel;
    int nLevelCount;
};

inline constexpr SMcpCatalogType g_mcpCatalogTypes[] = {
    {u"role", u"roles", 0},
    {u"team", u"teams", 1},
    {u"employee", u"employees", 2},
    {u"material", u"material", 3},
    {u"machine_role", u"machineRoles", 4},
    {u"machine", u"machines", 5},
    {u"project_category", u"projectCategories", 6},
    {u"project_status", u"projectStatuses", 7},
    {u"project_customer", u"projectCustomers", 8},
};

inline constexpr SMcpKeyword g_mcpViewNames[] = {
    {u"role", 4},          {u"team", 5},
    {u"employee", 6},      {u"material", 7},
    {u"machine_role", 8},  {u"machine", 9},
    {u"employee_capacity", 12}, {u"machine_capacity", 13},
    {u"time_variance", 3}, {u"effort_variance", 16},
    {u"cost_variance", 17}, {u"gantt", 2},
    {u"pert", 0},          {u"gantt_network", 1},
};

inline constexpr SMcpKeyword g_mcpChartKinds[] = {
    {u"resource_chart", 10},
    {u"cost_chart", 11},
    {u"gantt_chart", 14},
    {u"none", 20},
};

inline constexpr SMcpKeyword g_mcpDisplayModes[] = {
    {u"absolute", 0}, {u"relative", 1}, {u"percent_role", 2}, {u"percent_all", 3},
    {u"max", 4},      {u"average", 5},  {u"fte", 6},
};

inline constexpr SMcpKeyword g_mcpDependencyTypes[] = {
    {u"finish_start", 0}, {u"finish_start_no_delay", 1}, {u"start_start", 2},
    {u"finish_finish", 3}, {u"start_finish", 4},
};

inline constexpr SMcpConflictCategory g_mcpConflictCategories[] = {
    {u"delayed", u"delayed", 1},
    {u"overload", u"overload", 2},
    {u"resource_loss", u"resourceLoss", 3},
    {u"unassigned", u"unassigned", 4},
    {u"partially_assigned", u"partiallyAssigned", 5},
    {u"cross_project_dependency", u"crossProjectDependencies", 6},
};

// Levels 0-21 without gaps: a unit's subdivision s (1-3) is level nFirstLevel + s - 1.
inline constexpr SMcpTimeScaleUnit g_mcpTimeScaleUnits[] = {
    {u"year", 0, 1},  {u"quarter", 1, 3}, {u"month", 4, 3}, {u"week", 7, 3},
    {u"day", 10, 3},  {u"shift", 13, 3},  {u"hour", 16, 3}, {u"minute", 19, 3},
};

inline constexpr SMcpKeyword g_mcpCalculationModes[] = {
    {u"fixed", 0}, {u"duration", 1}, {u"effort", 2}, {u"deliverable", 3},
};

inline constexpr SMcpKeyword g_mcpFixedTypes[] = {
    {u"duration", 0}, {u"effort", 1}, {u"duration_effort", 2},
};

inline constexpr SMcpKeyword g_mcpSortCriteria[] = {
    {u"dependencies", 0}, {u"start_time", 1}, {u"number", 2}, {u"code", 3}, {u"name", 4},
};

inline constexpr const char16_t* g_mcpDurationUnits[] = {u"minute", u"hour", u"day", u"shift", u"week"};

// Keywords joined by ", ".
QString McpJoinKeywords(const char16_t* const* ppszKeywords, size_t nCount);

// JSON arrays of keywords, in table order.
CMcpJson McpCatalogTypeEnum(bool bWithCalendar);
CMcpJson McpCatalogTypeNames();
CMcpJson McpViewNames();
CMcpJson McpDisplayModeNames();
CMcpJson McpConflictCategoryNames();
CMcpJson McpDependencyTypeNames();
CMcpJson McpTimeScaleUnitNames();
CMcpJson McpDurationUnitNames();
CMcpJson McpCalculationModeEnum();
CMcpJson McpFixedTypeEnum();
CMcpJson McpSortCriterionEnum();
// For input the states a caller may ask for (with step_expand, step_collapse); otherwise the
// states a view reports (with mixed).
CMcpJson McpOutlineStateNames(bool bForInput);

// Text lists, keywords joined by ", ".
QString McpChartKindList();
QString McpCalculationModeNames();
QString McpFixedTypeList();
QString McpSortCriterionList();
QString McpDependencyTypeList();

// Reads "fixedType": bGiven tells whether it is present; the task type is written only for
// a valid keyword. An invalid one sets the call's error message and returns false.
bool McpArgFixedType(SMcpRequest& request, bool& bGiven, int& nFixedType);
