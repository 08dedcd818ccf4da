// The tool families, one line each: MCP_TOOL_FAMILY(builder), sorted by builder name. Each
// builder is a function `void builder(CMcpToolTable& table)` defined in its family's own
// source file; McpToolFamilies.cpp declares and registers every builder listed here. Adding
// a family is its source file, its line in BaseMcp/CMakeLists.txt and one line here.
// No include guard: the list is read once per expansion.
MCP_TOOL_FAMILY(McpRegisterAssignmentTools)
MCP_TOOL_FAMILY(McpRegisterAssistantTools)
MCP_TOOL_FAMILY(McpRegisterCalendarTools)
MCP_TOOL_FAMILY(McpRegisterDisplayTools)
MCP_TOOL_FAMILY(McpRegisterFileTools)
MCP_TOOL_FAMILY(McpRegisterPoolTools)
MCP_TOOL_FAMILY(McpRegisterProgressTools)
MCP_TOOL_FAMILY(McpRegisterProjectTools)
MCP_TOOL_FAMILY(McpRegisterReportTools)
MCP_TOOL_FAMILY(McpRegisterResourceUsageTools)
MCP_TOOL_FAMILY(McpRegisterSisDocumentTools)
MCP_TOOL_FAMILY(McpRegisterSisPortfolioTools)
MCP_TOOL_FAMILY(McpRegisterSisProjectTools)
MCP_TOOL_FAMILY(McpRegisterTaskTools)
MCP_TOOL_FAMILY(McpRegisterViewStateTools)
