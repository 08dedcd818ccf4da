#pragma once

#include "foundation/ColorHls.h"
#include "foundation/WinRecords.h"

#include <QFont>
#include <QHash>
#include <QRect>
#include <QStaticText>
#include <QString>

class CDC;

// Draws table cell texts exactly as CCalendar::DrawCellText does, keeping each text laid out
// once per font. Texts on a plain screen context that fit one line and are not underlined
// are drawn from the kept layout (no shaping per paint, no clip when the ink stays inside
// the cell); everything else goes to CCalendar::DrawCellText.
class CCellTextCache
{
public:
    void Draw(CDC& dc, const RECT& rectClip, const RECT& rectCell, const QString& strText, COLORREF colourText,
              bool bBold, bool bUnderline);
    // Whether the context lets the cache draw: a plain context on an untransformed painter.
    static bool CanDrawOn(const CDC& dc);

private:
    struct SEntry {
        QStaticText text;
        int nWidth = 0;
        QRect rectInk; // relative to the top-left corner of the text, widened by the smoothing
    };
    struct SFont {
        LOGFONTW logfont{};
        QFont font;
        int nHeight = 0;
        int nAscent = 0;
        int nDpiX = -1;
        int nDpiY = -1;
        QHash<QString, SEntry> entries;
    };
    SFont& FontFor(const LOGFONTW& logfont, const CDC& dc, int nSlot);
    const SEntry& Find(SFont& font, const QString& strText, const CDC& dc);

    SFont m_fonts[2]; // regular, bold
};
