// Adding a tool family: a source file of its own defining `void McpRegisterXxxTools(
// CMcpToolTable& table)` that registers the family's tools in catalogue order with a null
// handler, its line in BaseMcp/CMakeLists.txt, and one line MCP_TOOL_FAMILY(McpRegisterXxxTools)
// in BaseMcp/McpToolFamilyList.h. Nothing here changes. The subsystem that owns a tool's
// handler sets it by name (CMcpTools::SetToolHandler) before the table is first used.
#include "BaseMcp/McpToolFamilies.h"

#include "BaseMcp/tools/McpToolHandlers.h"

#include <atomic>

namespace
{
const CMcpTools::PfnToolBuilder g_families[] = {
#define MCP_TOOL_FAMILY(builder) builder,
#include "BaseMcp/McpToolFamilyList.h"
#undef MCP_TOOL_FAMILY
};

std::atomic<bool> g_bRegistered{false};
} // namespace

void McpRegisterToolFamilies()
{
    if (g_bRegistered.exchange(true))
        return;
    for (const CMcpTools::PfnToolBuilder pfnBuilder : g_families)
        CMcpTools::AddToolBuilder(pfnBuilder);
    McpSetToolHandlers();
}

std::span<const CMcpTools::PfnToolBuilder> McpToolFamilyBuilders()
{
    return g_families;
}
