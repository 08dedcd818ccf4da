#pragma once

#include "BaseMcp/McpTools.h"

#include <span>

// The published tool families. Each family is a builder in a source file of its own that
// registers its tools (McpRegisterTool) in the order of the catalogue; the list of
// builders is BaseMcp/McpToolFamilyList.h. Handlers are set by tool name
// (CMcpTools::SetToolHandler) by the subsystems that own them; a family registers a row
// without one, and such a row stays held back until its handler is set.

// Every family's builder, declared from the list.
#define MCP_TOOL_FAMILY(builder) void builder(CMcpToolTable& table);
#include "BaseMcp/McpToolFamilyList.h"
#undef MCP_TOOL_FAMILY

// Adds every family's builder to the tool table (CMcpTools::AddToolBuilder) and sets the
// handlers of BaseMcp/tools (McpSetToolHandlers). The program's start and the test runners
// call it before the table is first used; a second call does nothing.
void McpRegisterToolFamilies();

// The family builders in list order, for tools that build a table of their own (the table
// check, the schema export).
std::span<const CMcpTools::PfnToolBuilder> McpToolFamilyBuilders();
