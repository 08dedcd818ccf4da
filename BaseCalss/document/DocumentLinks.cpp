#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/McpCallContext.h"
#include "BaseCalss/document/PropertiesPanel.h"

#include <utility>

namespace
{
CPropertiesPanel* s_pPanel = nullptr;
CMainFrameLink* s_pFrame = nullptr;
CMcpCallContext* s_pMcpCall = nullptr;
} // namespace

CPropertiesPanel* GetPropertiesPanel()
{
    return s_pPanel;
}

CPropertiesPanel* SetPropertiesPanel(CPropertiesPanel* pPanel)
{
    return std::exchange(s_pPanel, pPanel);
}

CMainFrameLink* GetMainFrameLink()
{
    return s_pFrame;
}

CMainFrameLink* SetMainFrameLink(CMainFrameLink* pFrame)
{
    return std::exchange(s_pFrame, pFrame);
}

CMcpCallContext* GetMcpCallContext()
{
    return s_pMcpCall;
}

CMcpCallContext* SetMcpCallContext(CMcpCallContext* pContext)
{
    return std::exchange(s_pMcpCall, pContext);
}

bool IsMcpCallRunning()
{
    return s_pMcpCall && s_pMcpCall->IsCallRunning();
}

bool IsMcpCallPublishingBoxes()
{
    return IsMcpCallRunning() && s_pMcpCall->IsPublishingMessageBoxes();
}
