#pragma once

// The running MCP tool call as the document sees it, over the call flags of foundation
// (foundation/McpCallState.h): whether a call runs, whether it publishes its message boxes
// to the client; the bracket's explanations go to g_strCommandMessages.

// A tool call runs.
bool IsMcpCallRunning();
// A tool call runs and shows its message boxes (recorded for the client).
bool IsMcpCallPublishingBoxes();
