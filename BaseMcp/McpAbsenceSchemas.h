#pragma once

#include "BaseMcp/McpJson.h"

// Result schemas of the absence tools: the absences of one person or team (with those of
// the person's teams on request), and the balance per entry of a reconciliation run.

CMcpJson McpSchemaAbsenceList();
CMcpJson McpSchemaAbsenceSyncResult();
