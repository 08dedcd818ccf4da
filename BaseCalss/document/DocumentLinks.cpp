#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/McpCall.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "foundation/McpCallState.h"

#include <utility>

namespace
{
CPropertiesPanel* s_pPanel = nullptr;
CMainFrameLink* s_pFrame = nullptr;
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

bool IsMcpCallRunning()
{
    return g_bMcpCallRunning != 0;
}

bool IsMcpCallPublishingBoxes()
{
    return g_bMcpCallRunning != 0 && g_bMcpDialogRecording != 0;
}
