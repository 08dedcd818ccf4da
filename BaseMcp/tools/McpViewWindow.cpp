#include "BaseMcp/tools/McpViewWindow.h"

namespace
{
CMcpViewWindow* g_pMcpViewWindow = nullptr;
}

CMcpViewWindow* GetMcpViewWindow()
{
    return g_pMcpViewWindow;
}

CMcpViewWindow* SetMcpViewWindow(CMcpViewWindow* pWindow)
{
    CMcpViewWindow* pBefore = g_pMcpViewWindow;
    g_pMcpViewWindow = pWindow;
    return pBefore;
}
