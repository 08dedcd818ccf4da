#pragma once

#include "BaseMcp/McpJson.h"

// Result schemas of the baseline and favourite view tools, the window layout, the property
// sheet and the message-box recording mode, and the baseline selection that the view state
// reuses. Every builder returns a new value.

// The property set of the baseline selection (no "type", no "required").
CMcpJson McpSchemaBaselineSelectionProperties();
// The selection object without a description of its own; users add one.
CMcpJson McpSchemaBaselineSelection();
CMcpJson McpSchemaBaselineArray();
CMcpJson McpSchemaBaselineList();
CMcpJson McpSchemaBaselineSelectResult();
CMcpJson McpSchemaBaselineCreated();
CMcpJson McpSchemaFavoriteView();
CMcpJson McpSchemaFavoriteList();
CMcpJson McpSchemaWindowLayout();
CMcpJson McpSchemaPropertyPanel();
CMcpJson McpSchemaSessionDialogs();
