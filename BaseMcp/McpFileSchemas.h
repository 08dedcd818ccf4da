#pragma once

#include "BaseMcp/McpJson.h"

// Output schemas of the history and file tools: an undo or redo step, an opened project or
// portfolio, a written file and the saved projects of a portfolio. Stateless builders; each
// returns a new value.

CMcpJson McpSchemaHistoryStepResult();
CMcpJson McpSchemaFileOpenResult();
CMcpJson McpSchemaFileSaveResult();
CMcpJson McpSchemaPortfolioSaveResult();
