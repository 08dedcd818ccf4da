// The tool handlers, one line each: MCP_TOOL_HANDLER(tool name, handler), sorted by tool
// name. Each handler is a function `void handler(CKalmoroDoc* pDoc, SMcpRequest* pRequest)`
// defined in a source file of this folder; McpToolHandlers.cpp declares and sets every
// handler listed here. A tool without a line stays held back.
// No include guard: the list is read once per expansion.
MCP_TOOL_HANDLER(u"velmorax_analysis_report_get", McpAnalysisReportGet)
MCP_TOOL_HANDLER(u"velmorax_baseline_create", McpBaselineCreate)
MCP_TOOL_HANDLER(u"velmorax_baseline_delete", McpBaselineDelete)
MCP_TOOL_HANDLER(u"velmorax_baseline_list", McpBaselineList)
MCP_TOOL_HANDLER(u"velmorax_baseline_select", McpBaselineSelect)
MCP_TOOL_HANDLER(u"velmorax_history_redo", McpHistoryRedo)
MCP_TOOL_HANDLER(u"velmorax_history_undo", McpHistoryUndo)
MCP_TOOL_HANDLER(u"velmorax_portfolio_file_open", McpPortfolioFileOpen)
MCP_TOOL_HANDLER(u"velmorax_portfolio_project_files_save", McpPortfolioProjectFilesSave)
MCP_TOOL_HANDLER(u"velmorax_project_conflict_list", McpProjectConflictList)
MCP_TOOL_HANDLER(u"velmorax_project_file_export_xml", McpProjectFileExportXml)
MCP_TOOL_HANDLER(u"velmorax_project_file_open", McpProjectFileOpen)
MCP_TOOL_HANDLER(u"velmorax_project_file_save", McpProjectFileSave)
MCP_TOOL_HANDLER(u"velmorax_project_file_save_as", McpProjectFileSaveAs)
MCP_TOOL_HANDLER(u"velmorax_session_dialogs_set", McpSessionDialogsSet)
MCP_TOOL_HANDLER(u"velmorax_variance_report_get", McpVarianceReportGet)
