#include "BaseMcp/McpToolFamilies.h"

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
}

std::span<const CMcpTools::PfnToolBuilder> McpToolFamilyBuilders()
{
    return g_families;
}
