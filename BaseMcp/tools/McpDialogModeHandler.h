#pragma once

#include "BaseMcp/McpDialogObserver.h"
#include "BaseMcp/McpJson.h"

class CKalmoroDoc;
struct SMcpRequest;

// The session's message-box recording mode: velmorax_session_dialogs_set switches it for the
// calling session and answers the mode that applies to it. Window state only: no bracket.

// {visible} and, while visible, autoCloseSeconds, scope and autoAnswer.
CMcpJson McpDialogModeJson(const SMcpDialogMode& mode);
void McpSessionDialogsSet(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
