#pragma once

#include "foundation/DC.h"

#include <QFont>
#include <QHash>
#include <QString>

#include <array>
#include <memory>

class QFontMetricsF;
class QPaintDevice;

// The advances of cell texts in the fonts a list draws them in, kept per font and device
// resolution: a list repainted (resized, scrolled back, a burst's deferred repaint) measures
// each text once. The advance is the text layout's own, unrounded, so that comparing it with
// a width answers exactly whether the text is elided at that width.
class CListTextAdvance
{
public:
    CListTextAdvance();
    ~CListTextAdvance();
    CListTextAdvance(const CListTextAdvance&) = delete;
    CListTextAdvance& operator=(const CListTextAdvance&) = delete;

    // The advance of the text in the font (as a device context makes it at scale 1) on the
    // device; a text holding a length-variant separator has none (-1).
    qreal Advance(const LOGFONTW& logFont, const QPaintDevice* pDevice, const QString& strText);
    // Whether the text shows whole in a width: the end ellipsis leaves it as it is.
    bool Fits(const LOGFONTW& logFont, const QPaintDevice* pDevice, const QString& strText, int nWidth);

private:
    struct SFont {
        LOGFONTW key{};
        int nDpiX = -1;
        int nDpiY = -1;
        std::unique_ptr<QFontMetricsF> pMetrics;
        QHash<QString, qreal> advances;
    };
    SFont& FontFor(const LOGFONTW& logFont, const QPaintDevice* pDevice);

    std::array<SFont, 4> m_fonts;
    int m_nNext = 0;
};
