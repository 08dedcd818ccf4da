#include "views/CellTextCache.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/config/Config.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <cstring>
#include <typeinfo>

namespace
{
// Texts kept per font before the cache starts again.
constexpr qsizetype nMaxEntries = 4096;
} // namespace

bool CCellTextCache::CanDrawOn(const CDC& dc)
{
    const QPainter* pPainter = dc.GetPainter();
    return typeid(dc) == typeid(CDC) && pPainter && !dc.IsPrinting() && dc.GetMapMode() == MM_TEXT &&
           dc.LPtoDP(QPoint(0, 0)) == QPoint(0, 0) && dc.LPtoDP(QPoint(1000, 1000)) == QPoint(1000, 1000) &&
           pPainter->worldTransform().type() == QTransform::TxNone;
}

CCellTextCache::SFont& CCellTextCache::FontFor(const LOGFONTW& logfont, const CDC& dc, int nSlot)
{
    SFont& font = m_fonts[nSlot];
    const QPaintDevice* pDevice = dc.GetDevice();
    const int nDpiX = pDevice ? pDevice->logicalDpiX() : 0;
    const int nDpiY = pDevice ? pDevice->logicalDpiY() : 0;
    if (font.nDpiX == nDpiX && font.nDpiY == nDpiY && std::memcmp(&font.logfont, &logfont, sizeof(LOGFONTW)) == 0)
        return font;
    font.logfont = logfont;
    font.font = CDC::ToQFont(logfont);
    const QFontMetrics metrics(font.font, pDevice);
    font.nHeight = metrics.height();
    font.nAscent = metrics.ascent();
    font.nDpiX = nDpiX;
    font.nDpiY = nDpiY;
    font.entries.clear();
    return font;
}

const CCellTextCache::SEntry& CCellTextCache::Find(SFont& font, const QString& strText, const CDC& dc)
{
    auto it = font.entries.constFind(strText);
    if (it != font.entries.cend())
        return it.value();
    if (font.entries.size() >= nMaxEntries)
        font.entries.clear();
    SEntry entry;
    const QFontMetrics metrics(font.font, dc.GetDevice());
    entry.nWidth = metrics.horizontalAdvance(strText);
    // Smoothed edges may reach a pixel beyond the glyphs' outline.
    entry.rectInk = metrics.boundingRect(strText).translated(0, font.nAscent).adjusted(-2, -2, 2, 2);
    entry.text.setText(strText);
    entry.text.setTextFormat(Qt::PlainText);
    entry.text.prepare(QTransform(), font.font);
    return font.entries.insert(strText, entry).value();
}

void CCellTextCache::Draw(CDC& dc, const RECT& rectClip, const RECT& rectCell, const QString& strText,
                          COLORREF colourText, bool bBold, bool bUnderline)
{
    if (bUnderline || strText.contains(QLatin1Char('\n')) || !CanDrawOn(dc)) {
        CCalendar::DrawCellText(dc, rectClip, rectCell, strText, colourText, bBold, bUnderline);
        return;
    }
    // One line filling the cell, centred, clipped to the cell and the clip.
    const int nLeft = rectCell.left;
    const int nTop = rectCell.top;
    const int nRight = rectCell.right;
    const int nBottom = rectCell.bottom;
    const int nClipLeft = std::max(nLeft, rectClip.left);
    const int nClipRight = std::min(nRight, rectClip.right);
    if (nRight <= nLeft || nBottom <= nTop || strText.isEmpty() || nClipRight <= nClipLeft)
        return;
    LOGFONTW logfont = g_settings.Table.logfontResource;
    logfont.lfHeight = int(double(logfont.lfHeight) * CConfig::GetDisplayScale());
    if (bBold)
        logfont.lfWeight = 700;
    logfont.lfUnderline = 0;
    SFont& font = FontFor(logfont, dc, bBold ? 1 : 0);
    const SEntry& entry = Find(font, strText, dc);
    const int nSlot = nBottom - nTop;
    const int x = nLeft + (nRight - entry.nWidth - nLeft) / 2;
    const int y = nTop + (nSlot - font.nHeight) / 2;
    const QRect rectLine(nClipLeft, nTop, nClipRight - nClipLeft, nSlot);
    QPainter& painter = *dc.GetPainter();
    if (rectLine.contains(entry.rectInk.translated(x, y))) {
        // The clip would cut nothing: only the pen and the font change for the text.
        const QPen penOld = painter.pen();
        const QFont fontOld = painter.font();
        painter.setFont(font.font);
        painter.setPen(CDC::ToQColor(colourText));
        painter.drawStaticText(QPoint(x, y), entry.text);
        painter.setPen(penOld);
        painter.setFont(fontOld);
        return;
    }
    painter.save();
    painter.setClipRect(rectLine, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.setFont(font.font);
    painter.setPen(CDC::ToQColor(colourText));
    painter.drawStaticText(QPoint(x, y), entry.text);
    painter.restore();
}
