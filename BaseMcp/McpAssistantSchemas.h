#pragma once

#include "BaseMcp/McpJson.h"

// Result schemas of the assignment assistants that work on the resources of many tasks at
// once: the candidate list, the fill and remove wizards, the two derive wizards and the
// usage writer, with the shared lists of changed and skipped tasks. Every builder returns a
// new value.

CMcpJson McpSchemaSkippedTasks();
// bDerive adds the role and machine-role lists that the derive wizards report.
CMcpJson McpSchemaChangedTasks(bool bDerive);
CMcpJson McpSchemaCandidateList();
CMcpJson McpSchemaAssignmentFillResult();
CMcpJson McpSchemaProcessedTasksResult(bool bDerive);
CMcpJson McpSchemaUsageSetResult();
