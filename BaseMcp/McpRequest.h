#pragma once

#include "BaseMcp/McpJson.h"

#include <QString>

#include <string>

// One tool call on its way through the MCP server: filled by the connection thread, run on
// the user-interface thread by the hand-off, the executor and the tool's handler, and turned
// into the answer by the connection thread. It crosses threads only through a synchronous
// hand-off, so no lock guards it. A call has failed exactly when strError is not empty.
struct SMcpRequest {
    SMcpRequest();
    ~SMcpRequest();

    QString strName;          // the tool name as sent
    CMcpJson arguments;       // the call's arguments; an empty object when it had none
    CMcpJson result;          // the structured result the handler builds
    // Set by a caller that takes the result as JSON text: a handler that can write its result
    // straight as text then fills strResultJson (the bytes the library would serialise the
    // value to) and leaves result as it is.
    bool bResultText = false;
    std::string strResultJson;
    QString strText;          // optional text form of the result
    QString strError;         // the failure message
    QString strErrorCode;     // the catalogue code of the failure
    QString strInternalError; // an output-schema violation found after the handler ran
    QString strSessionId;     // Mcp-Session-Id of the carrying request
    CMcpJson dialogs;         // message boxes recorded while the call ran
    bool bRetry = false;      // the user-interface thread was busy and did not take the call
};
