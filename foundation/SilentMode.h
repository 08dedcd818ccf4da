#pragma once

// Program-wide switch: while it is not 0, the pool and the engine show no message boxes
// (an MCP tool call or an unattended document operation runs); the operations still fail
// as they would. Whoever sets it restores it afterwards. User-interface thread only.
extern int g_bSilent;
