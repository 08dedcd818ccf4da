#pragma once

// The most elements an array argument of a tool takes ("maxItems" of its input schema; more
// is refused with "max_items" and the argument's path before the tool runs). Each is what
// the tool serves within about a second on a project of 10,000 tasks over a pool of 560
// resources (bench/McpProjectToolsBench prints the time of every tool at its limit), and at
// least the whole project or pool where the tool is meant for all of it.

// Tasks, elements and display rows of the project named one by one.
inline constexpr int g_nMcpMaxElements = 10000;
// Tasks whose candidates are listed: each brings every matching resource of the pool.
inline constexpr int g_nMcpMaxCandidateTasks = 50;
// Tasks the staffing wizard fills: each is matched against every candidate of its roles.
inline constexpr int g_nMcpMaxFillTasks = 2000;
// Elements moved together: each is taken out of its row and placed again.
inline constexpr int g_nMcpMaxMovedElements = 3000;
// Records of the pool named one by one: resources, roles, teams, calendars.
inline constexpr int g_nMcpMaxPoolRecords = 10000;
// Resources whose records one call rewrites (absences): every person and team of a pool.
inline constexpr int g_nMcpMaxPoolEntries = 1000;
// Periods of one resource or entry (absences, shift cycles).
inline constexpr int g_nMcpMaxPeriods = 1000;
// Exception days of one calendar update.
inline constexpr int g_nMcpMaxCalendarDays = 10000;
// Years of a holiday source: 2000 to 2099.
inline constexpr int g_nMcpMaxHolidayYears = 100;
// Levels of a view's grouping: the built-in structures go deeper than the combinations' four
// levels (a level may repeat), so the bound leaves room above the deepest of them.
inline constexpr int g_nMcpMaxGroupingLevels = 16;
// Parts of one task split.
inline constexpr int g_nMcpMaxSplitParts = 1000;
// Columns of a view's list.
inline constexpr int g_nMcpMaxColumns = 1000;
// Folders and projects of the integration server named one by one (its lists hold at most
// 10,000 projects).
inline constexpr int g_nMcpMaxServerRecords = 10000;
