#pragma once

#include "BaseMcp/McpJson.h"

#include <QString>
#include <QStringView>

class CKalmoroDoc;
class CStringListExt;
struct SMcpRequest;

// The file and history tools: undo and redo through the document's own commands, opening a
// project or a portfolio file, saving, saving under a new path, writing the members of a
// portfolio back and exporting the project XML. No dialog: paths are absolute, extensions
// fixed, unsaved changes are never dropped and files never overwritten unless the client
// says so. User-interface thread, inside a tool call.

// object[key] = the texts in list order; an empty list adds nothing.
void McpJsonAddStringList(CMcpJson& object, QStringView strKey, const CStringListExt& list);
// One element reference per member project of the open portfolio, with "path" and "readOnly".
CMcpJson McpPortfolioProjectsJson(CKalmoroDoc& doc);
// The worker of both open tools.
void McpFileOpen(CKalmoroDoc* pDoc, SMcpRequest* pRequest, bool bPortfolio);

void McpHistoryUndo(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpHistoryRedo(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpProjectFileOpen(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpPortfolioFileOpen(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpProjectFileSave(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpProjectFileSaveAs(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpProjectFileExportXml(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpPortfolioProjectFilesSave(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
