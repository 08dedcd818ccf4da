#include "foundation/DC.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{
// Logical units per inch of the fixed mapping modes (y grows upward in all of them).
double UnitsPerInch(int nMapMode)
{
    switch (nMapMode) {
    case MM_LOMETRIC:
        return 254.0;
    case MM_HIMETRIC:
        return 2540.0;
    case MM_LOENGLISH:
        return 100.0;
    case MM_HIENGLISH:
        return 1000.0;
    case MM_TWIPS:
        return 1440.0;
    default:
        return 0.0;
    }
}

QRect NormalizedFromEdges(QPointF topLeft, QPointF bottomRight)
{
    const int l = int(std::lround(std::min(topLeft.x(), bottomRight.x())));
    const int r = int(std::lround(std::max(topLeft.x(), bottomRight.x())));
    const int t = int(std::lround(std::min(topLeft.y(), bottomRight.y())));
    const int b = int(std::lround(std::max(topLeft.y(), bottomRight.y())));
    return QRect(l, t, r - l, b - t);
}

// "&&" becomes "&" and a single "&" goes (the underline is not shown where text is cut).
QString StripPrefixes(const QString& strText)
{
    QString strResult;
    strResult.reserve(strText.size());
    for (qsizetype i = 0; i < strText.size(); ++i) {
        if (strText[i] == QLatin1Char('&')) {
            if (i + 1 < strText.size() && strText[i + 1] == QLatin1Char('&'))
                ++i;
            else
                continue;
        }
        strResult += strText[i];
    }
    return strResult;
}

int DefaultDpi()
{
    return 96;
}
// The last few fonts made for a device resolution, with their metrics and the widths of
// the texts measured in them: cell-heavy panes draw thousands of texts in two or three
// fonts.
struct SDeviceFont {
    LOGFONTW key;
    double dScale = 0.0;
    int nDpiX = 0;
    int nDpiY = 0;
    QFont font;
    std::unique_ptr<QFontMetrics> pMetrics;
    QHash<QString, int> widths;
};

SDeviceFont& FindDeviceFont(const LOGFONTW& logFont, double dScale, const QPaintDevice* pDevice)
{
    constexpr int nFonts = 4;
    // Never freed: fonts must not be destroyed after the application object at exit.
    thread_local auto* pFonts = new std::array<SDeviceFont, nFonts>;
    thread_local int nNext = 0;
    std::array<SDeviceFont, nFonts>& fonts = *pFonts;
    const int nDpiX = pDevice ? pDevice->logicalDpiX() : 0;
    const int nDpiY = pDevice ? pDevice->logicalDpiY() : 0;
    for (SDeviceFont& entry : fonts) {
        if (entry.pMetrics && entry.dScale == dScale && entry.nDpiX == nDpiX && entry.nDpiY == nDpiY &&
            std::memcmp(&entry.key, &logFont, sizeof(LOGFONTW)) == 0)
            return entry;
    }
    SDeviceFont& entry = fonts[size_t(nNext)];
    nNext = (nNext + 1) % nFonts;
    QFont font = CDC::ToQFont(logFont);
    if (font.pixelSize() > 0 && dScale != 1.0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * dScale))));
    entry.key = logFont;
    entry.dScale = dScale;
    entry.nDpiX = nDpiX;
    entry.nDpiY = nDpiY;
    entry.font = font;
    entry.pMetrics = std::make_unique<QFontMetrics>(font, pDevice);
    entry.widths.clear();
    return entry;
}

} // namespace

CDC::CDC(QPainter* pPainter, bool bPrinting) : m_pPainter(pPainter), m_bPrinting(bPrinting)
{
    Init();
}

CDC::CDC(QPaintDevice* pDevice, bool bPrinting) : m_bPrinting(bPrinting)
{
    if (pDevice) {
        m_pOwnPainter = std::make_unique<QPainter>(pDevice);
        m_pPainter = m_pOwnPainter->isActive() ? m_pOwnPainter.get() : nullptr;
    }
    if (!m_bPrinting && pDevice && dynamic_cast<QPagedPaintDevice*>(pDevice))
        m_bPrinting = true;
    Init();
}

CDC::CDC()
{
    Init();
}

CDC::~CDC()
{
    while (m_nPainterSaves > 0 && m_pPainter) {
        m_pPainter->restore();
        --m_nPainterSaves;
    }
    if (m_pOwnPainter && m_pOwnPainter->isActive())
        m_pOwnPainter->end();
}

void CDC::Init()
{
    m_state.pen = MakeLogPen(PS_SOLID, 1, 0);
    m_state.font = MakeLogFont(QStringLiteral("DejaVu Sans"), -12);
    if (m_pPainter) {
        // Everything the context draws is restored when it goes away.
        m_pPainter->save();
        ++m_nPainterSaves;
    }
}

void CDC::AttachPainter(QPainter* pPainter)
{
    while (m_nPainterSaves > 0 && m_pPainter) {
        m_pPainter->restore();
        --m_nPainterSaves;
    }
    m_pPainter = pPainter;
    if (m_pPainter) {
        m_pPainter->save();
        ++m_nPainterSaves;
    }
}

QPaintDevice* CDC::GetDevice() const
{
    return m_pPainter ? m_pPainter->device() : nullptr;
}

LOGPEN CDC::SelectPen(const LOGPEN& pen)
{
    const LOGPEN previous = m_state.pen;
    m_state.pen = pen;
    return previous;
}

LOGFONTW CDC::SelectFont(const LOGFONTW& font)
{
    const LOGFONTW previous = m_state.font;
    m_state.font = font;
    return previous;
}

qint64 CDC::SelectBrush(COLORREF colour)
{
    const qint64 nPrevious = m_state.nBrush;
    m_state.nBrush = colour & 0xFFFFFF;
    return nPrevious;
}

qint64 CDC::SelectNullBrush()
{
    const qint64 nPrevious = m_state.nBrush;
    m_state.nBrush = -1;
    return nPrevious;
}

COLORREF CDC::SetTextColor(COLORREF colour)
{
    return std::exchange(m_state.colourText, colour);
}

COLORREF CDC::SetBkColor(COLORREF colour)
{
    return std::exchange(m_state.colourBk, colour);
}

int CDC::SetBkMode(int nMode)
{
    return std::exchange(m_state.nBkMode, nMode);
}

int CDC::SetMapMode(int nMode)
{
    const int nPrevious = m_state.nMapMode;
    if (nMode >= MM_TEXT && nMode <= MM_ANISOTROPIC)
        m_state.nMapMode = nMode;
    return nPrevious;
}

QPoint CDC::SetWindowOrg(QPoint point)
{
    return std::exchange(m_state.pointWindowOrg, point);
}

QPoint CDC::SetViewportOrg(QPoint point)
{
    return std::exchange(m_state.pointViewportOrg, point);
}

QSize CDC::SetWindowExt(QSize size)
{
    const QSize previous = m_state.sizeWindowExt;
    if (size.width() != 0 && size.height() != 0)
        m_state.sizeWindowExt = size;
    return previous;
}

QSize CDC::SetViewportExt(QSize size)
{
    const QSize previous = m_state.sizeViewportExt;
    if (size.width() != 0 && size.height() != 0)
        m_state.sizeViewportExt = size;
    return previous;
}

QTransform CDC::Transform() const
{
    double sx = 1.0;
    double sy = 1.0;
    const int nMode = m_state.nMapMode;
    if (const double dUnits = UnitsPerInch(nMode); dUnits > 0) {
        sx = GetDeviceCaps(LOGPIXELSX) / dUnits;
        sy = -GetDeviceCaps(LOGPIXELSY) / dUnits;
    } else if (nMode == MM_ISOTROPIC || nMode == MM_ANISOTROPIC) {
        sx = double(m_state.sizeViewportExt.width()) / m_state.sizeWindowExt.width();
        sy = double(m_state.sizeViewportExt.height()) / m_state.sizeWindowExt.height();
        if (nMode == MM_ISOTROPIC) {
            const double dScale = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(dScale, sx);
            sy = std::copysign(dScale, sy);
        }
    }
    const QPoint& win = m_state.pointWindowOrg;
    const QPoint& vp = m_state.pointViewportOrg;
    return QTransform(sx, 0, 0, sy, vp.x() - win.x() * sx, vp.y() - win.y() * sy);
}

QPoint CDC::LPtoDP(QPoint point) const
{
    const QPointF mapped = Transform().map(QPointF(point));
    return QPoint(int(std::lround(mapped.x())), int(std::lround(mapped.y())));
}

QRect CDC::LPtoDP(const QRect& rect) const
{
    const QTransform transform = Transform();
    return NormalizedFromEdges(transform.map(QPointF(rect.topLeft())),
                               transform.map(QPointF(rect.x() + rect.width(), rect.y() + rect.height())));
}

QPoint CDC::DPtoLP(QPoint point) const
{
    const QPointF mapped = Transform().inverted().map(QPointF(point));
    return QPoint(int(std::lround(mapped.x())), int(std::lround(mapped.y())));
}

QRect CDC::DPtoLP(const QRect& rect) const
{
    const QTransform inverse = Transform().inverted();
    const QPointF a = inverse.map(QPointF(rect.topLeft()));
    const QPointF b = inverse.map(QPointF(rect.x() + rect.width(), rect.y() + rect.height()));
    // Logical rectangles keep the orientation of the mapping (top above bottom in y-up modes).
    const int l = int(std::lround(std::min(a.x(), b.x())));
    const int r = int(std::lround(std::max(a.x(), b.x())));
    const int t = int(std::lround(std::min(a.y(), b.y())));
    const int bottom = int(std::lround(std::max(a.y(), b.y())));
    return QRect(l, t, r - l, bottom - t);
}

void CDC::IntersectClipRect(const QRect& rect)
{
    if (m_pPainter)
        m_pPainter->setClipRect(LPtoDP(rect), m_pPainter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void CDC::SelectClipRect(const QRect* pRect)
{
    if (!m_pPainter)
        return;
    if (pRect)
        m_pPainter->setClipRect(LPtoDP(*pRect), Qt::ReplaceClip);
    else
        m_pPainter->setClipping(false);
}

QRect CDC::GetClipBox() const
{
    QRect rectDevice;
    if (m_pPainter && m_pPainter->hasClipping())
        rectDevice = m_pPainter->clipBoundingRect().toAlignedRect();
    else
        rectDevice = QRect(0, 0, GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES));
    return DPtoLP(rectDevice);
}

QPen CDC::MakeQPen() const
{
    const LOGPEN& pen = m_state.pen;
    if (pen.lopnStyle == PS_NULL)
        return QPen(Qt::NoPen);
    const double dWidth = std::abs(pen.lopnWidth.x * Transform().m11());
    QPen qpen(ToQColor(pen.lopnColor));
    if (dWidth > 1.0) {
        qpen.setWidthF(dWidth);
        qpen.setCapStyle(Qt::FlatCap);
        qpen.setJoinStyle(Qt::MiterJoin);
    } else {
        qpen.setWidth(0);
        qpen.setCosmetic(true);
    }
    switch (pen.lopnStyle) {
    case PS_DASH:
        qpen.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
        qpen.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        qpen.setStyle(Qt::DashDotLine);
        break;
    case PS_DASHDOTDOT:
        qpen.setStyle(Qt::DashDotDotLine);
        break;
    default:
        break;
    }
    return qpen;
}

QPoint CDC::MoveTo(QPoint point)
{
    return std::exchange(m_state.pointCurrent, point);
}

void CDC::LineTo(QPoint point)
{
    const QPoint from = LPtoDP(m_state.pointCurrent);
    const QPoint to = LPtoDP(point);
    m_state.pointCurrent = point;
    if (!m_pPainter || from == to || m_state.pen.lopnStyle == PS_NULL)
        return;
    // The end pixel is not drawn: stop one pixel short along the line.
    QLineF line(from, to);
    line.setLength(line.length() - 1.0);
    m_pPainter->setRenderHint(QPainter::Antialiasing, false);
    m_pPainter->setPen(MakeQPen());
    if (line.length() <= 0.0)
        m_pPainter->drawPoint(from);
    else
        m_pPainter->drawLine(QLine(from, line.p2().toPoint()));
}

void CDC::Polyline(const QPoint* pPoints, int nCount)
{
    if (!pPoints || nCount < 2)
        return;
    const QPoint current = m_state.pointCurrent;
    MoveTo(pPoints[0]);
    for (int i = 1; i < nCount; ++i)
        LineTo(pPoints[i]);
    m_state.pointCurrent = current;
}

void CDC::Polygon(const QPoint* pPoints, int nCount)
{
    if (!m_pPainter || !pPoints || nCount < 2)
        return;
    QPolygon polygon;
    for (int i = 0; i < nCount; ++i)
        polygon << LPtoDP(pPoints[i]);
    m_pPainter->setRenderHint(QPainter::Antialiasing, false);
    m_pPainter->setPen(MakeQPen());
    m_pPainter->setBrush(m_state.nBrush < 0 ? QBrush(Qt::NoBrush) : QBrush(ToQColor(COLORREF(m_state.nBrush))));
    m_pPainter->drawPolygon(polygon);
}

void CDC::Rectangle(const QRect& rect)
{
    if (!m_pPainter)
        return;
    const QRect rectDevice = LPtoDP(rect);
    if (rectDevice.isEmpty())
        return;
    m_pPainter->setRenderHint(QPainter::Antialiasing, false);
    if (m_state.nBrush >= 0)
        m_pPainter->fillRect(rectDevice, ToQColor(COLORREF(m_state.nBrush)));
    if (m_state.pen.lopnStyle != PS_NULL) {
        m_pPainter->setPen(MakeQPen());
        m_pPainter->setBrush(Qt::NoBrush);
        m_pPainter->drawRect(rectDevice.adjusted(0, 0, -1, -1));
    }
}

void CDC::Ellipse(const QRect& rect)
{
    if (!m_pPainter)
        return;
    const QRect rectDevice = LPtoDP(rect);
    m_pPainter->setRenderHint(QPainter::Antialiasing, true);
    m_pPainter->setPen(MakeQPen());
    m_pPainter->setBrush(m_state.nBrush < 0 ? QBrush(Qt::NoBrush) : QBrush(ToQColor(COLORREF(m_state.nBrush))));
    m_pPainter->drawEllipse(rectDevice.adjusted(0, 0, -1, -1));
}

void CDC::FillSolidRect(const QRect& rect, COLORREF colour)
{
    if (m_pPainter)
        m_pPainter->fillRect(LPtoDP(rect), ToQColor(colour));
}

QFont CDC::DeviceFont() const
{
    return FindDeviceFont(m_state.font, std::abs(Transform().m22()), GetDevice()).font;
}

QSize CDC::GetTextExtent(const QString& strText) const
{
    SDeviceFont& deviceFont = FindDeviceFont(m_state.font, std::abs(Transform().m22()), GetDevice());
    auto it = deviceFont.widths.constFind(strText);
    if (it == deviceFont.widths.cend()) {
        // Cell-heavy panes measure the same few texts over and over.
        if (deviceFont.widths.size() > 4096)
            deviceFont.widths.clear();
        it = deviceFont.widths.insert(strText, deviceFont.pMetrics->horizontalAdvance(strText));
    }
    const QSize sizeDevice(it.value(), deviceFont.pMetrics->height());
    const QTransform transform = Transform();
    return QSize(int(std::lround(sizeDevice.width() / std::abs(transform.m11()))),
                 int(std::lround(sizeDevice.height() / std::abs(transform.m22()))));
}

void CDC::TextOut(QPoint point, const QString& strText)
{
    if (!m_pPainter || strText.isEmpty())
        return;
    const QPoint pointDevice = LPtoDP(point);
    const SDeviceFont& deviceFont = FindDeviceFont(m_state.font, std::abs(Transform().m22()), GetDevice());
    const QFont font = deviceFont.font;
    // The text is placed by its top-left corner; its extent is needed only for the
    // background of opaque text.
    const bool bOpaque = m_state.nBkMode == OPAQUE;
    const QRect rectText(pointDevice,
                         bOpaque ? QSize(deviceFont.pMetrics->horizontalAdvance(strText), deviceFont.pMetrics->height())
                                 : QSize(1, 1));
    m_pPainter->save();
    if (m_state.font.lfEscapement != 0) {
        // Escapement in tenths of a degree, counter-clockwise on the screen.
        m_pPainter->translate(pointDevice);
        m_pPainter->rotate(-m_state.font.lfEscapement / 10.0);
        m_pPainter->translate(-pointDevice);
    }
    if (bOpaque)
        m_pPainter->fillRect(rectText, ToQColor(m_state.colourBk));
    m_pPainter->setFont(font);
    m_pPainter->setPen(ToQColor(m_state.colourText));
    m_pPainter->drawText(rectText, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, strText);
    m_pPainter->restore();
}

int CDC::DrawText(const QString& strText, QRect& rect, unsigned nFormat)
{
    QRect rectDevice = LPtoDP(rect);
    const int nHeightDevice = DrawTextDevice(strText, rectDevice, nFormat, m_pPainter && !(nFormat & DT_CALCRECT));
    const double dScaleY = std::abs(Transform().m22());
    if (nFormat & DT_CALCRECT) {
        // Grow the logical rectangle from its top-left corner (downward in y-up modes too).
        const QTransform transform = Transform();
        const int nWidth = int(std::lround(rectDevice.width() / std::abs(transform.m11())));
        const int nHeight = int(std::lround(rectDevice.height() / dScaleY));
        rect.setWidth(nWidth);
        rect.setHeight(nHeight);
    }
    return int(std::lround(nHeightDevice / dScaleY));
}

int CDC::DrawTextDevice(const QString& strInput, QRect& rectDevice, unsigned nFormat, bool bDraw)
{
    const SDeviceFont& deviceFont = FindDeviceFont(m_state.font, std::abs(Transform().m22()), GetDevice());
    const QFont font = deviceFont.font;
    const QFontMetrics metrics = *deviceFont.pMetrics;
    const bool bSingleLine = nFormat & DT_SINGLELINE;
    const bool bEllipsis = nFormat & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
    const bool bPrefix = !(nFormat & DT_NOPREFIX);
    QString strText = strInput;
    strText.remove(QLatin1Char('\r'));
    if (bPrefix && bEllipsis)
        strText = StripPrefixes(strText);
    const bool bMnemonic = bPrefix && !bEllipsis;
    const int nLineHeight = metrics.height();
    const int nWidth = rectDevice.width();

    // Lines to show: one line, or the text broken at its newlines and, with word break, at
    // word boundaries to the rectangle's width.
    QStringList listLines;
    if (bSingleLine) {
        listLines << QString(strText).replace(QLatin1Char('\n'), QLatin1Char(' '));
    } else {
        for (const QString& strParagraph : strText.split(QLatin1Char('\n'))) {
            if (!(nFormat & DT_WORDBREAK) || strParagraph.isEmpty()) {
                listLines << strParagraph;
                continue;
            }
            QTextLayout layout(strParagraph, font, GetDevice());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(std::max(1, nWidth));
                listLines << strParagraph.mid(line.textStart(), line.textLength()).trimmed();
            }
            layout.endLayout();
        }
    }

    // With an ellipsis: lines that do not fit end in one; with word break the last line that
    // fits the height takes what follows it.
    if (bEllipsis && !bSingleLine && (nFormat & DT_WORDBREAK) && nLineHeight > 0) {
        const int nFit = std::max(1, rectDevice.height() / nLineHeight);
        if (listLines.size() > nFit) {
            QStringList listRest = listLines.mid(nFit - 1);
            listLines = listLines.mid(0, nFit - 1);
            listLines << listRest.join(QLatin1Char(' '));
        }
    }
    if (bEllipsis) {
        const Qt::TextElideMode mode = (nFormat & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight;
        for (QString& strLine : listLines)
            strLine = metrics.elidedText(strLine, mode, std::max(0, nWidth));
    }

    const int nTextHeight = nLineHeight * int(listLines.size());

    if (nFormat & DT_CALCRECT) {
        // The widest line: only a measuring call needs it.
        int nTextWidth = 0;
        for (const QString& strLine : listLines) {
            const QString strShown = bMnemonic ? StripPrefixes(strLine) : strLine;
            nTextWidth = std::max(nTextWidth, metrics.horizontalAdvance(strShown));
        }
        if (bSingleLine || !(nFormat & DT_WORDBREAK))
            rectDevice.setWidth(nTextWidth);
        else
            rectDevice.setWidth(std::max(nWidth, nTextWidth));
        rectDevice.setHeight(nTextHeight);
        return nTextHeight;
    }
    if (!bDraw)
        return nTextHeight;

    int nTop = rectDevice.top();
    if (bSingleLine && (nFormat & DT_VCENTER))
        nTop = rectDevice.top() + (rectDevice.height() - nTextHeight) / 2;
    else if (bSingleLine && (nFormat & DT_BOTTOM))
        nTop = rectDevice.top() + rectDevice.height() - nTextHeight;

    m_pPainter->save();
    if (!(nFormat & DT_NOCLIP))
        m_pPainter->setClipRect(rectDevice, m_pPainter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    m_pPainter->setFont(font);
    int nFlags = Qt::AlignTop | Qt::TextDontClip;
    nFlags |= (nFormat & DT_CENTER) ? Qt::AlignHCenter : ((nFormat & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
    if (bMnemonic)
        nFlags |= Qt::TextShowMnemonic;
    if (nFormat & DT_EXPANDTABS)
        nFlags |= Qt::TextExpandTabs;
    for (const QString& strLine : listLines) {
        const QRect rectLine(rectDevice.left(), nTop, rectDevice.width(), nLineHeight);
        if (m_state.nBkMode == OPAQUE) {
            const int nLineWidth =
                std::min(rectDevice.width(), metrics.horizontalAdvance(bMnemonic ? StripPrefixes(strLine) : strLine));
            QRect rectBk(rectLine.left(), nTop, nLineWidth, nLineHeight);
            if (nFormat & DT_CENTER)
                rectBk.moveLeft(rectLine.left() + (rectLine.width() - nLineWidth) / 2);
            else if (nFormat & DT_RIGHT)
                rectBk.moveRight(rectLine.right());
            m_pPainter->fillRect(rectBk, ToQColor(m_state.colourBk));
        }
        m_pPainter->setPen(ToQColor(m_state.colourText));
        m_pPainter->drawText(rectLine, nFlags, strLine);
        nTop += nLineHeight;
    }
    m_pPainter->restore();
    return nTextHeight;
}

void CDC::BitBlt(QPoint pointDest, const QImage& image, const QRect& rectSource)
{
    if (!m_pPainter)
        return;
    m_pPainter->save();
    m_pPainter->setCompositionMode(QPainter::CompositionMode_Source);
    m_pPainter->drawImage(LPtoDP(pointDest), image, rectSource);
    m_pPainter->restore();
}

void CDC::SetPixel(QPoint point, COLORREF colour)
{
    if (!m_pPainter)
        return;
    m_pPainter->fillRect(QRect(LPtoDP(point), QSize(1, 1)), ToQColor(colour));
}

COLORREF CDC::GetPixel(QPoint point) const
{
    const auto* pImage = dynamic_cast<const QImage*>(GetDevice());
    const QPoint pointDevice = LPtoDP(point);
    if (!pImage || !pImage->rect().contains(pointDevice))
        return 0xFFFFFFFF;
    return FromQColor(pImage->pixelColor(pointDevice));
}

int CDC::SaveDC()
{
    m_saved.push_back(m_state);
    if (m_pPainter) {
        m_pPainter->save();
        ++m_nPainterSaves;
    }
    return int(m_saved.size());
}

bool CDC::RestoreDC(int nSaved)
{
    if (m_saved.empty())
        return false;
    const size_t nTarget = nSaved < 0 ? m_saved.size() : size_t(nSaved);
    if (nTarget < 1 || nTarget > m_saved.size())
        return false;
    while (m_saved.size() >= nTarget) {
        m_state = m_saved.back();
        m_saved.pop_back();
        if (m_pPainter && m_nPainterSaves > 1) {
            m_pPainter->restore();
            --m_nPainterSaves;
        }
    }
    return true;
}

int CDC::GetDeviceCaps(int nIndex) const
{
    const QPaintDevice* pDevice = GetDevice();
    const int nDpiX = pDevice ? pDevice->logicalDpiX() : DefaultDpi();
    const int nDpiY = pDevice ? pDevice->logicalDpiY() : DefaultDpi();
    QSize sizePixels(1920, 1080);
    if (pDevice)
        sizePixels = QSize(pDevice->width(), pDevice->height());
    else if (const QScreen* pScreen = QGuiApplication::primaryScreen())
        sizePixels = pScreen->size();
    const auto* pPaged = dynamic_cast<const QPagedPaintDevice*>(pDevice);
    switch (nIndex) {
    case TECHNOLOGY:
        return m_bPrinting ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZSIZE:
        return pDevice ? pDevice->widthMM() : int(std::lround(sizePixels.width() * 25.4 / nDpiX));
    case VERTSIZE:
        return pDevice ? pDevice->heightMM() : int(std::lround(sizePixels.height() * 25.4 / nDpiY));
    case HORZRES:
        return sizePixels.width();
    case VERTRES:
        return sizePixels.height();
    case BITSPIXEL:
        return pDevice ? pDevice->depth() : 32;
    case PLANES:
        return 1;
    case LOGPIXELSX:
        return nDpiX;
    case LOGPIXELSY:
        return nDpiY;
    case PHYSICALWIDTH:
        return pPaged ? pPaged->pageLayout().fullRectPixels(nDpiX).width() : 0;
    case PHYSICALHEIGHT:
        return pPaged ? pPaged->pageLayout().fullRectPixels(nDpiY).height() : 0;
    case PHYSICALOFFSETX:
        return pPaged ? pPaged->pageLayout().paintRectPixels(nDpiX).left() : 0;
    case PHYSICALOFFSETY:
        return pPaged ? pPaged->pageLayout().paintRectPixels(nDpiY).top() : 0;
    default:
        return 0;
    }
}

QColor CDC::ToQColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF CDC::FromQColor(const QColor& colour)
{
    return RGB(colour.red(), colour.green(), colour.blue());
}

QFont CDC::ToQFont(const LOGFONTW& font)
{
    QFont qfont(QString::fromUtf16(font.lfFaceName));
    // A negative height is the character height, a positive one the cell height (of which
    // the character takes about seven eighths in the fonts we ship).
    const int nHeight = font.lfHeight < 0 ? -font.lfHeight : (font.lfHeight * 7 + 4) / 8;
    qfont.setPixelSize(std::max(1, nHeight == 0 ? 12 : nHeight));
    qfont.setWeight(QFont::Weight(std::clamp(font.lfWeight == 0 ? 400 : int(font.lfWeight), 100, 900)));
    qfont.setItalic(font.lfItalic != 0);
    qfont.setUnderline(font.lfUnderline != 0);
    qfont.setStrikeOut(font.lfStrikeOut != 0);
    qfont.setHintingPreference(QFont::PreferFullHinting);
    return qfont;
}

LOGFONTW CDC::MakeLogFont(const QString& strFace, int nHeight, int nWeight)
{
    LOGFONTW font;
    font.lfHeight = nHeight;
    font.lfWeight = nWeight;
    const qsizetype nLength = std::min<qsizetype>(strFace.size(), LF_FACESIZE - 1);
    for (qsizetype i = 0; i < nLength; ++i)
        font.lfFaceName[i] = char16_t(strFace[i].unicode());
    return font;
}

LOGPEN CDC::MakeLogPen(quint32 nStyle, int nWidth, COLORREF colour)
{
    LOGPEN pen;
    pen.lopnStyle = nStyle;
    pen.lopnWidth.x = nWidth;
    pen.lopnColor = colour;
    return pen;
}
