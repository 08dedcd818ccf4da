#pragma once

#include <QString>

class CKalmoroDoc;
struct SMcpRequest;

// The text reports of the open document, written with the report writer (McpYaml.h): the
// analysis report of the visible resource or capacity view, the variance report of the
// visible variance view and the conflict lists of the info sheet. Each builder returns true
// with the text, or false with the message; at most 10,000 entries per report. They read the
// model and the capacity data; the only changes are missing UUIDs given to packs and the
// view-order values the conflict report resets. User-interface thread.
bool McpBuildAnalysisReport(CKalmoroDoc& doc, QString& strText, QString& strMessage);
bool McpBuildVarianceReport(CKalmoroDoc& doc, QString& strText, QString& strMessage);
// nCategory 1-6, or 7 for all.
bool McpBuildConflictReport(CKalmoroDoc& doc, int nCategory, QString& strText, QString& strMessage);

// The entries a report may hold; one more fails it.
inline constexpr int g_nMcpReportLimit = 10000;

void McpAnalysisReportGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpVarianceReportGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpProjectConflictList(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
