#pragma once

#include "BaseMcp/McpJson.h"

#include <QStringView>

// Result schemas of the tools that change one task's assignments, list one resource across
// the tasks, set preferred teams and share machines. Every builder returns a new value.

// The changed task with its assignment list of one kind under strProperty; nKind is the
// TYPERESOURCE number 0-5.
CMcpJson McpSchemaTaskAssignmentResult(QStringView strProperty, QStringView strIdKey, int nKind);
CMcpJson McpSchemaMaterialAssignmentResult();
// The property set of one evaluated task (no "type", no "required").
CMcpJson McpSchemaUsageTaskProperties();
CMcpJson McpSchemaResourceUsageList();
CMcpJson McpSchemaTeamPreferenceResult();
CMcpJson McpSchemaMachineSharingResult();
