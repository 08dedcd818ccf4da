#pragma once

#include "BaseMcp/McpJson.h"

#include <QtGlobal>

class CKalmoroDoc;
class CPack;
struct SMcpRequest;

// The baseline tools: list, create (which selects the new baseline), select and delete. The
// writing tools change the project only inside the command bracket (one undo step each); a
// portfolio has no baselines. User-interface thread, inside a tool call.

// {"number", "name", "uuid"} of every baseline of the main pack, in list order.
CMcpJson McpBaselineListJson(const CPack& main);
// "number" of the call: present (34384), a number of 0 or more (34385), cut toward zero; -1
// with the call's message set otherwise.
qint64 McpArgBaselineNumber(SMcpRequest* pRequest);

void McpBaselineList(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpBaselineCreate(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpBaselineSelect(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpBaselineDelete(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
