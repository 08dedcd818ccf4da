#pragma once

#include <QStringList>

// Sets the handler of every tool of BaseMcp/tools/McpToolHandlerList.h by name
// (CMcpTools::SetToolHandler); McpRegisterToolFamilies calls it, before the table is first
// used. A second call does nothing.
void McpSetToolHandlers();

// The names of the tools that have a handler of this folder, in list order.
QStringList McpHandledToolNames();
