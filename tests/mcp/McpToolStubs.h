#pragma once

#include <cstddef>

// One tool of every tool family without real handlers that the Mcp suites give a stub handler
// by name (the real handlers come with the tool subsystems; the pool and calendar families
// have theirs), with arguments its input schema accepts. A tool
// whose family is not in the table yet is skipped. The tree reader is not listed: the
// server suite gives it a handler of its own.
struct SMcpStubTool {
    const char16_t* pszName;
    const char* pszArguments;
};

inline constexpr SMcpStubTool g_mcpStubTools[] = {
    {u"velmorax_project_update", R"({"name":"Plan"})"},
    {u"velmorax_task_create", R"({"name":"Task"})"},
    {u"velmorax_task_split_options_get", R"({"uuid":"u1"})"},
    {u"velmorax_history_undo", "{}"},
    {u"velmorax_task_role_assignment_set", R"({"taskUuid":"u1","roleId":1,"quantity":1})"},
    {u"velmorax_project_team_preference_set", R"({"teamId":1})"},
    {u"velmorax_task_role_assignment_derive", "{}"},
    {u"velmorax_view_state_get", "{}"},
    {u"velmorax_outline_get", "{}"},
    {u"velmorax_baseline_create", "{}"},
    {u"velmorax_project_sis_save", "{}"},
    {u"velmorax_document_sis_list", "{}"},
    {u"velmorax_portfolio_sis_save", "{}"},
};

// The catalogue tool the server suite serves with its own handler.
inline constexpr const char16_t* g_pszMcpServerSuiteTool = u"velmorax_project_tree_get";
