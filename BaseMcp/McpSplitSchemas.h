#pragma once

#include "BaseMcp/McpJson.h"

// Output schemas of the two split tools: the ways a task can be split, and the parts a
// split made. Stateless builders; each returns a new value.

CMcpJson McpSchemaSplitOptions();
CMcpJson McpSchemaSplitResult();
