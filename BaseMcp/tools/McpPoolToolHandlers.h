#pragma once

#include "BaseMcp/McpToolEntry.h"

// The handlers of the resource pool and calendar tools, set by name on the tool table.
struct SMcpPoolToolHandler {
    const char16_t* pszName;
    PfnMcpToolHandler pfnHandler;
};

// Every handler of the pool, record, absence, calendar and holiday-source tools.
extern const SMcpPoolToolHandler g_mcpPoolToolHandlers[];
extern const int g_nMcpPoolToolHandlerCount;

// Sets each of them on the tool table (CMcpTools::SetToolHandler); before the table is
// first used. A second call does nothing.
void McpRegisterPoolToolHandlers();

// The handlers, by family source.
void McpToolPoolGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpToolPoolEditOpen(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpToolPoolEditSave(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpToolPoolEditClose(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpToolPoolFileSelect(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpToolCatalogList(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpToolResourceGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpToolCalendarList(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpToolResourceCreate(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpToolResourceUpdate(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpToolResourceDelete(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpToolAbsenceList(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpToolAbsenceSync(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpToolCalendarCreate(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpToolCalendarUpdate(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpToolCalendarDelete(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpToolCalendarSourceGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpToolCalendarSourceImport(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
