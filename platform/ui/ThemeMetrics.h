#pragma once

#include <QPalette>
#include <QRect>
#include <QtGlobal>

class QColor;

// Screen metrics and theme colours the window code sizes and paints with, in one place so
// that tests know their expected pixels: the offscreen test screen is 1920 x 1080 at 96 dpi
// with the Fusion style (see the test runner), so a scroll bar is GetScrollBarExtent() pixels
// and the DPI factor is 1.
//
// GetSystemMetrics answers the SM_ indexes the program asks for from the screen and style.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;

class CThemeMetrics
{
public:
    enum EColour {
        colourSplitter,
        colourCorner,
        colourFoldFace,
        colourFoldFrame,
        colourCalendarBackground,
        colourLine,
        colourCount
    };

    // Thickness of a scroll bar (height of a horizontal one, width of a vertical one).
    static int GetScrollBarExtent();
    // The primary screen's area without panels and docks.
    static QRect GetWorkArea();
    static QRect GetScreenRect();
    static int GetLogicalDpiX();
    static int GetLogicalDpiY();
    // 1 when both resolutions are at most 96 dpi; else the vertical resolution / 96 when it
    // is above 96, otherwise the horizontal one / 96.
    static double GetDpiFactor();
    static double DpiFactorOf(int nDpiX, int nDpiY);
    static int GetSystemMetrics(int nIndex);
    // Colours of the program's theme as 0x00BBGGRR.
    static quint32 GetThemeColour(EColour colour);
    // A system colour (window, window text, ...): the platform style's own palette, which the
    // program's themes leave unchanged, as the system colours stay apart from a theme.
    static QColor GetSystemColour(QPalette::ColorRole role);
};
