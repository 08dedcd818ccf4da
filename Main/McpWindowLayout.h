#pragma once

// The main window's layout as MCP clients read and change it: the live values
// (SMainFrameLayoutInfo), a client's request (SMcpWindowLayoutRequest), and what the frame
// remembers of the window before the first request so that closing can put it back
// (SMcpLayoutMemory). Sizes are pixels; placements are window placement texts.
#include <QString>

struct SMainFrameLayoutInfo {
    int nClientWidth = 0;
    int nClientHeight = 0;
    int nWindowWidth = 0;
    int nWindowHeight = 0;
    int nDpi = 96;
    bool bMaximized = false;
    bool bPropertiesBarVisible = false;
    bool bStatusBarVisible = false;
    bool bRibbonMinimized = false;
};

struct SMcpWindowLayoutRequest {
    bool bSetSize = false;
    int nWidth = 0;
    int nHeight = 0;
    bool bSetPropertiesBar = false;
    bool bPropertiesBarVisible = false;
    bool bSetStatusBar = false;
    bool bStatusBarVisible = false;
    bool bSetRibbon = false;
    bool bRibbonMinimized = false;
};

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
