#pragma once

#include "BaseMcp/McpJson.h"

#include <QString>

#include <vector>

class CKalmoroDoc;
struct SMcpRequest;

// Whether a tool only reads (hidden from nothing) or writes (hidden and refused while the
// server is read-only).
enum EMcpAccess : qint32 {
    mcpAccessRead = 0,
    mcpAccessWrite = 1,
};

// Hint bits of a tool, published as its annotations.
enum EMcpHint : qint32 {
    mcpHintDestructive = 1,
    mcpHintIdempotent = 2,
    mcpHintOpenWorld = 4,
};

// A tool's handler: reads the arguments from the record and writes the result, or the
// failure message and code, back into it. Runs on the user-interface thread.
using PfnMcpToolHandler = void (*)(CKalmoroDoc* pDoc, SMcpRequest* pRequest);

// One row of the tool table. The row owns its name and both JSON values; the table owns
// the rows.
struct SMcpToolEntry {
    QString strName;                       // unique in the table
    EMcpAccess access = mcpAccessRead;
    qint32 nHints = 0;                     // EMcpHint bits only
    PfnMcpToolHandler pfnHandler = nullptr;
    CMcpJson tool;                         // the descriptor as tools/list publishes it
    CMcpJson outputSchema;                 // the output schema, for the result check
    CMcpJson inputSchema;                  // the complete input schema, for validation
};

using CMcpToolTable = std::vector<SMcpToolEntry>;
