#pragma once

// The main window's layout as MCP clients read and change it: the live values
// (SMainFrameLayoutInfo) and a client's request (SMcpWindowLayoutRequest), which the MCP
// view tools share, and what the frame remembers of the window before the first request so
// that closing can put it back (SMcpLayoutMemory). Sizes are pixels; placements are window
// placement texts.
#include "BaseMcp/tools/McpViewWindow.h"

#include <QString>

// All zero and empty at construction and after a restore. For each of the three bars:
// saved (a value from before the first change is held), before (that value), requested
// (the value last requested).
struct SMcpLayoutMemory {
    bool bSizeChanged = false;
    QString strPlacementBefore;
    QString strPlacementAfter;
    struct SBar {
        bool bSaved = false;
        bool bBefore = false;
        bool bRequested = false;
    };
    SBar propertiesBar;
    SBar statusBar;
    SBar ribbon;
};
