#pragma once

#include "BaseMcp/McpJson.h"

// Result schemas of the pool's calendar tools and the weekly model's property set, which
// the list result and the inputs of creating and changing a calendar share.

// The seven weekdays sun ... sat, each a shift text (a property set, not yet a schema).
CMcpJson McpSchemaWeekShiftProperties();
// outcome, id, name, code of the write results (a property set).
CMcpJson McpSchemaCalendarOutcomeProperties();
CMcpJson McpSchemaCalendarList();
// The answer of creating and deleting a calendar.
CMcpJson McpSchemaCalendarResult();
CMcpJson McpSchemaCalendarUpdateResult();
CMcpJson McpSchemaCalendarSource();
CMcpJson McpSchemaCalendarImportResult();
