#pragma once

// The command kinds of the command bracket: 23200-23317 (118 kinds). Each kind indexes two
// static tables of 26 flags, the "before" flags that BeginCommand reads and the "after"
// flags that EndCommand reads; the kind is also the string id of the command's name.
#include <QtGlobal>

class CCommandKinds
{
public:
    static constexpr int nFirst = 23200;
    static constexpr int nLast = 23317;
    static constexpr int nCount = nLast - nFirst + 1;
    static constexpr int nColumns = 26;

    // Before columns.
    static constexpr int nBeforePortfolio = 0;
    static constexpr int nBeforeDialogInfo = 1;
    static constexpr int nBeforeResetSelect = 2;
    static constexpr int nBeforeFixTime = 19;
    static constexpr int nBeforeClearResource = 20;
    static constexpr int nBeforeUndo = 22;

    // After columns.
    static constexpr int nAfterDialogInfo = 1;
    static constexpr int nAfterCriticalPath = 4;
    static constexpr int nAfterArrangeShape = 5;
    static constexpr int nAfterTitle = 6;
    static constexpr int nAfterFilterMerge = 7;
    static constexpr int nAfterTime = 8;
    static constexpr int nAfterDBSerial = 9;
    static constexpr int nAfterResourceInfos = 10;
    static constexpr int nAfterEval = 11;
    static constexpr int nAfterUpdateCtrl = 12;
    static constexpr int nAfterMsg1108 = 13;
    static constexpr int nAfterMsg1111 = 14;
    static constexpr int nAfterShowTime = 15;
    static constexpr int nAfterReloadCtrl = 16;
    static constexpr int nAfterReloadModelCtrl = 17;
    static constexpr int nAfterPanelReload = 18;
    static constexpr int nAfterModified = 21;
    static constexpr int nAfterStatusBar = 23;
    static constexpr int nAfterNormalizeScroll = 24;
    static constexpr int nAfterSaveOpenItems = 25;

    // The order in which EndCommand runs the after columns.
    static constexpr int arrAfterOrder[] = {24, 4, 5, 6, 7, 8, 9, 10, 11, 1, 15, 16, 17, 12, 13, 14, 18, 21, 23, 25};

    // The drag of a view window's splitter bar: its bracket is open from the press to the
    // release.
    static constexpr int nKindSplitter = 23270;

    static bool IsValid(int nKind) { return nKind >= nFirst && nKind <= nLast; }
    // A bracket held open by a gesture in the view window itself: the view keeps taking the
    // gesture's input and showing it, so it is not frozen (the project does not change).
    static bool KeepsViewLive(int nKind) { return nKind == nKindSplitter; }
    // The flag (0 or 1) of a column; 0 for a kind or column outside the tables.
    static int GetBefore(int nKind, int nColumn);
    static int GetAfter(int nKind, int nColumn);
};
