#include "BaseMcp/tools/McpDialogModeHandler.h"

#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpTools.h"

#include <cmath>
#include <limits>

CMcpJson McpDialogModeJson(const SMcpDialogMode& mode)
{
    CMcpJson object = CMcpJson::object();
    object["visible"] = CMcpJson::boolean(mode.bVisible);
    if (mode.bVisible) {
        object["autoCloseSeconds"] = CMcpJson::number(mode.nAutoCloseSeconds);
        object["scope"] = CMcpJson::string(mode.bScopeSession ? "session" : "next");
        object["autoAnswer"] = CMcpJson::string(mode.bAutoAnswerEnter ? "enter" : "escape");
    }
    return object;
}

void McpSessionDialogsSet(CKalmoroDoc*, SMcpRequest* pRequest)
{
    const CMcpJson& arguments = pRequest->arguments;
    SMcpDialogMode mode;
    if (!McpArgBool(arguments, u"visible", false)) {
        CMcpTools::DialogModeReset(pRequest->strSessionId);
        const SMcpDialogMode current = CMcpTools::DialogModeGet();
        // Another session's mode stays in force; this session sees the default.
        if (current.strSessionId == pRequest->strSessionId)
            mode = current;
    } else {
        const double dSeconds = std::trunc(McpArgNumber(arguments, u"autoCloseSeconds", 10));
        mode.bVisible = true;
        mode.nAutoCloseSeconds =
            int(qBound(double(std::numeric_limits<int>::min()), dSeconds, double(std::numeric_limits<int>::max())));
        mode.bScopeSession = McpArgString(arguments, u"scope") == u"session";
        mode.bAutoAnswerEnter = McpArgString(arguments, u"autoAnswer") == u"enter";
        mode.strSessionId = pRequest->strSessionId;
        CMcpTools::DialogModeSet(mode);
    }
    pRequest->result = McpDialogModeJson(mode);
}
