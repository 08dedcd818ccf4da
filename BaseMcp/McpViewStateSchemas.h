#pragma once

#include "BaseMcp/McpJson.h"

// Schemas of the visible view's state: the view part, time scale, time filter, task filter,
// the application-wide switches with their tooltip groups, the view state combining them
// and the analysis options. The property sets (…Properties) carry neither "type" nor
// "required"; their users wrap them. Every builder returns a new value.

CMcpJson McpSchemaTimeScaleProperties();
CMcpJson McpSchemaTimeScale();
CMcpJson McpSchemaTimeFilterProperties();
CMcpJson McpSchemaTimeFilter();
// With bArgument the arrays carry their "maxItems" (the input form); answers carry none.
CMcpJson McpSchemaTaskFilterProperties(bool bArgument);
// With nOptional non-zero no group is required (the input form); otherwise all 20 are.
CMcpJson McpSchemaTooltipGroups(int nOptional);
CMcpJson McpSchemaApplicationProperties(int nOptional);
CMcpJson McpSchemaViewPartProperties(bool bArgument);
CMcpJson McpSchemaViewState();
CMcpJson McpSchemaAnalysisState();
CMcpJson McpSchemaAnalysisOptionList();
