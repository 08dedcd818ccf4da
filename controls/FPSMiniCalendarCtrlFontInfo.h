#pragma once

// One text kind of the mini calendar (header, weekday initials, days, week numbers): face,
// size in points, style flags and colour, and the font made from them for a display.
#include "foundation/ColorHls.h"

#include <QFont>
#include <QString>

class QPaintDevice;

class CFPSMiniCalendarCtrlFontInfo
{
public:
    virtual ~CFPSMiniCalendarCtrlFontInfo() = default;
    // Makes the font anew for the display's vertical resolution: pixel height
    // -MulDiv(size, pixels per inch, 72), weight 700 when bold, else thin (100).
    virtual void CreateFont(const QPaintDevice* pDevice);
    const QFont& GetFont() const { return m_font; }

    QString m_strFontName = QStringLiteral("Tahoma");
    int m_nFontSize = 8;
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    COLORREF m_colour = 0;

private:
    QFont m_font;
};
