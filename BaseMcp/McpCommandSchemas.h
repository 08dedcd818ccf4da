#pragma once

#include "BaseMcp/McpJson.h"

// Output schemas of the project and task commands: a new task, task progress, rescheduling,
// dates taken from the tasks and sorting. Stateless builders; each returns a new value.

CMcpJson McpSchemaTaskCreated();
CMcpJson McpSchemaTaskProgressResult();
CMcpJson McpSchemaRescheduleResult();
// Not a schema: the element reference properties with previousStart, previousFinish and
// changed, shared by the two date-fitting answers.
CMcpJson McpSchemaDateChangeProperties();
CMcpJson McpSchemaProjectDatesResult();
CMcpJson McpSchemaSubprojectDatesResult();
CMcpJson McpSchemaSortResult();
