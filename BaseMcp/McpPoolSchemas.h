#pragma once

#include "BaseMcp/McpJson.h"

// Result schemas of the resource pool's selection and edit tools: the summary of the loaded
// pool, the answer of saving a unit of work and the answer of changing one pool record.

// The summary's property set (no "type" or "required"; callers wrap it) and its required
// names: source, roles, teams, employees, calendars, workUnit.
CMcpJson McpSchemaPoolSummaryProperties();
CMcpJson McpPoolSummaryKeys();
CMcpJson McpSchemaPoolSummary();
// The summary plus the optional versionId and note.
CMcpJson McpSchemaPoolSaveResult();
// The answer of creating, updating or deleting one record.
CMcpJson McpSchemaPoolRecordResult();
