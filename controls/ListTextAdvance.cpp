#include "controls/ListTextAdvance.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <cstring>

namespace
{
// Texts kept per font before the font's texts start again.
constexpr qsizetype nMaxTexts = 16384;
// Where a text holds several length variants, the metrics measure the first only.
constexpr char16_t chVariantSeparator = 0x9c;
} // namespace

CListTextAdvance::CListTextAdvance() = default;

CListTextAdvance::~CListTextAdvance() = default;

CListTextAdvance::SFont& CListTextAdvance::FontFor(const LOGFONTW& logFont, const QPaintDevice* pDevice)
{
    const int nDpiX = pDevice ? pDevice->logicalDpiX() : 0;
    const int nDpiY = pDevice ? pDevice->logicalDpiY() : 0;
    for (SFont& font : m_fonts) {
        if (font.pMetrics && font.nDpiX == nDpiX && font.nDpiY == nDpiY &&
            std::memcmp(&font.key, &logFont, sizeof(LOGFONTW)) == 0)
            return font;
    }
    SFont& font = m_fonts[size_t(m_nNext)];
    m_nNext = (m_nNext + 1) % int(m_fonts.size());
    font.key = logFont;
    font.nDpiX = nDpiX;
    font.nDpiY = nDpiY;
    // The font and resolution the device context draws the text in.
    font.pMetrics = std::make_unique<QFontMetricsF>(CDC::ToQFont(logFont), pDevice);
    font.advances.clear();
    return font;
}

qreal CListTextAdvance::Advance(const LOGFONTW& logFont, const QPaintDevice* pDevice, const QString& strText)
{
    if (strText.contains(QChar(chVariantSeparator)))
        return -1;
    SFont& font = FontFor(logFont, pDevice);
    auto it = font.advances.constFind(strText);
    if (it != font.advances.cend())
        return it.value();
    if (font.advances.size() >= nMaxTexts)
        font.advances.clear();
    return font.advances.insert(strText, font.pMetrics->horizontalAdvance(strText)).value();
}

bool CListTextAdvance::Fits(const LOGFONTW& logFont, const QPaintDevice* pDevice, const QString& strText, int nWidth)
{
    const qreal dAdvance = Advance(logFont, pDevice, strText);
    return dAdvance >= 0 && dAdvance <= qreal(std::max(0, nWidth));
}
