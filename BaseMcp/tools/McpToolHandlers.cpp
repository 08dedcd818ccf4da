#include "BaseMcp/tools/McpToolHandlers.h"

#include "BaseMcp/McpTools.h"

#include <atomic>

#define MCP_TOOL_HANDLER(name, handler) void handler(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
#include "BaseMcp/tools/McpToolHandlerList.h"
#undef MCP_TOOL_HANDLER

namespace
{
struct SHandlerRow {
    const char16_t* pszName;
    PfnMcpToolHandler pfnHandler;
};

const SHandlerRow g_handlers[] = {
#define MCP_TOOL_HANDLER(name, handler) {name, handler},
#include "BaseMcp/tools/McpToolHandlerList.h"
#undef MCP_TOOL_HANDLER
};

std::atomic<bool> g_bHandlersSet{false};
} // namespace

void McpSetToolHandlers()
{
    if (g_bHandlersSet.exchange(true))
        return;
    for (const SHandlerRow& row : g_handlers)
        CMcpTools::SetToolHandler(row.pszName, row.pfnHandler);
}

QStringList McpHandledToolNames()
{
    QStringList names;
    for (const SHandlerRow& row : g_handlers)
        names.append(QString::fromUtf16(row.pszName));
    return names;
}
