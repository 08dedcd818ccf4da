#pragma once

#include "BaseMcp/McpJson.h"

#include <QStringView>

// Input sub-schemas of structured tool arguments and the enum lists that several server
// tools share. Every builder is stateless and returns a new value; the descriptions are the
// published texts. What a schema leaves open (an entry naming an id or a code, a value above
// zero) is the handler's to check.

// Enum lists, in published order.
CMcpJson McpSisPermissionNames();
CMcpJson McpSisLockModeNames();
CMcpJson McpSisFolderPositionNames();

// { from, to } of days, both required, carrying the caller's description.
CMcpJson McpSchemaDayWindow(QStringView strDescription);
// The entries of an absence synchronisation: [{ type, id, code, timeWindow, periods }].
CMcpJson McpSchemaAbsenceEntries();
// { year } or { from, to } of a calendar update.
CMcpJson McpSchemaCalendarRange();
// [{ date, shift, asWeekday }] of a calendar update.
CMcpJson McpSchemaExceptionDays();
// { id } or { code } or { name } of a pool calendar.
CMcpJson McpSchemaCalendarReference();
// oneOf: an array of years, or { from, to }.
CMcpJson McpSchemaHolidayYears();
// { criterion, values } of a task split.
CMcpJson McpSchemaSplitProportions();
// [{ taskUuid, resourceId }] of an assignment fill.
CMcpJson McpSchemaFillAssignments();
