#pragma once

#include "foundation/WinRecords.h"

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Where a window is and how it shows, as dialogs and the main frame remember it from one
// run to the next. Rectangles are right- and bottom-exclusive, in pixels of the desktop.
struct SWindowPlacement {
    quint32 flags = 0;   // WPF_ bits
    quint32 showCmd = 1; // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED
    POINT ptMinPosition{-1, -1};
    POINT ptMaxPosition{-1, -1};
    RECT rcNormalPosition;
};

constexpr quint32 WPF_RESTORETOMAXIMIZED = 0x0002;
constexpr quint32 SW_SHOWNORMAL = 1;
constexpr quint32 SW_SHOWMINIMIZED = 2;
constexpr quint32 SW_SHOWMAXIMIZED = 3;

// The placement text of a window: "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d,%d" with flags, show
// command, minimised and maximised positions, the normal rectangle and the screen's
// resolution in dots per inch.
QString GetWindowPlacementText(const QWidget* pWindow);
QString FormatWindowPlacement(const SWindowPlacement& placement, int nDpi);

// Restores a placement text onto a window: scaled when the resolution changed, fitted to
// the work area of the nearest screen. False, and the window unchanged, when the text
// does not parse.
bool SetWindowPlacementText(QWidget* pWindow, const QString& strText);

// The screen's vertical resolution in dots per inch; 96 when it cannot be had.
int GetScreenDpi();

// The normal rectangle scaled from the saved to the current resolution (halves rounded
// away from zero); unchanged unless both are positive and differ.
RECT ScalePlacementRect(const RECT& rect, int nSavedDpi, int nCurrentDpi);

// Fits a rectangle into a work area: no larger than the work area (but never smaller than
// minSize, where one is given), and moved left and up so that it lies inside it. An empty
// work area leaves the rectangle as it is.
RECT FitRectToWorkArea(const RECT& rect, const QRect& rectWork, const QSize& minSize = QSize());

// The work area of the screen nearest to a rectangle; empty when there is no screen.
QRect GetNearestWorkArea(const RECT& rect);

// Applies a placement to a window (normal rectangle, then the shown state).
void ApplyWindowPlacement(QWidget* pWindow, const SWindowPlacement& placement);
