// The network box, the corridor of a pack and the selection frames of the chart panes.
#include "BaseCalss/draw/NetworkBox.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/draw/ChartGeometry.h"
#include "BaseCalss/draw/HatchedBorder.h"
#include "BaseCalss/draw/SavedDC.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shape.h"
#include "foundation/ColorHls.h"
#include "foundation/DC.h"
#include "foundation/DateTimeText.h"
#include "foundation/Settings.h"
#include "foundation/TextSplit.h"

#include <QStringList>

#include <algorithm>

QImage g_imageCorridorIcons;

namespace
{
constexpr qint64 nSecondsPerDay = 86400;

// The tracker's handle size.
constexpr int nTrackerHandle = CHatchedBorder::nHandle;

qint64 TimeOfDay(qint64 t)
{
    const qint64 n = t % nSecondsPerDay;
    return n < 0 ? n + nSecondsPerDay : n;
}

// Writes lines left-aligned from the rectangle's top, each clipped to the rectangle.
void WriteLines(CDC& dc, const QStringList& listLines, const QRect& rect, int nLine)
{
    for (int i = 0; i < listLines.size(); ++i) {
        QRect rectLine(rect.left(), rect.top() + i * nLine, rect.width(), std::min(nLine, rect.bottom() + 1 - (rect.top() + i * nLine)));
        if (rectLine.height() <= 0)
            break;
        dc.DrawText(listLines[i], rectLine, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
}

// A centred single line at the rectangle's top, clipped to it.
void WriteCentred(CDC& dc, const QString& strText, const QRect& rect)
{
    QRect rectText = rect;
    dc.DrawText(strText, rectText, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace

QStringList LayoutBoxLines(CDC& dc, const QString& strText, int nWidth, int nHeight, int nLine)
{
    QStringList listLines;
    if (nWidth <= 0 || nLine <= 0)
        return listLines;
    const auto measure = [&dc](const QString& str) { return dc.GetTextExtent(str).width(); };
    int nNeeded = 0;
    for (int nPosition = 0; nPosition < strText.size() && nNeeded <= strText.size();) {
        const int nBefore = nPosition;
        EllipsizeTextToWidth(strText, nPosition, nWidth, false, measure);
        if (nPosition == nBefore)
            break;
        ++nNeeded;
    }
    const int nFit = nHeight / nLine;
    const int nLines = nNeeded < nFit ? nNeeded : nFit;
    int nPosition = 0;
    for (int i = 0; i < nLines; ++i)
        listLines << EllipsizeTextToWidth(strText, nPosition, nWidth, i == nLines - 1, measure);
    return listLines;
}

void DrawNetworkBox(const CShape& shape, CDC& dc, QPoint pointScroll, const RECT* pClip)
{
    const POINT centre = shape.m_pointPert;
    if (pClip && !(centre.x >= pClip->left && centre.x < pClip->right && centre.y >= pClip->top &&
                   centre.y < pClip->bottom))
        return;
    const double s = CConfig::GetDisplayScale();
    const CSavedDC saved(dc);
    const bool bCritical = g_settings.bDrawCritical[0] && shape.GetBuildMark() == 4;
    const COLORREF colourPen = bCritical ? g_settings.colorrefCritical : DarkenedColor(shape.GetFillColor(), 20);
    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, shape.IsPack() ? 2 : 1, colourPen));
    dc.SelectBrush(RGB(255, 255, 255));
    const int h = int(shape.GetPrtH() * s);
    const int nAbove = int(shape.GetPrtV1() * s);
    const int nBelow = int(shape.GetPrtV2() * s);
    const int cx = int(centre.x * s) - pointScroll.x();
    const int cy = int(centre.y * s) - pointScroll.y();
    dc.Rectangle(CChartGeometry::MakeRect(cx - h, cy - nAbove, cx + h, cy + nBelow));
    dc.MoveTo(QPoint(cx - h, cy));
    dc.LineTo(QPoint(cx + h - 1, cy));
    dc.MoveTo(QPoint(cx, cy));
    dc.LineTo(QPoint(cx, cy + nBelow - 1));
    if (!(s > 0.2))
        return;
    dc.SelectFont(shape.GetLogfontIn());
    dc.SetTextColor(shape.GetColorrefFontIn());
    dc.SetBkMode(TRANSPARENT);

    const QString strText = shape.GetNumberText() + QLatin1Char('\n') + shape.m_strName;
    const int c = dc.GetTextExtent(strText.section(QLatin1Char('\n'), 0, 0) + QStringLiteral(" ")).height();
    const QRect rectUpper = CChartGeometry::MakeRect(cx - h + 1, cy - nAbove + 1, cx + h - 1, cy)
                                .adjusted(c / 4, c / 4, -(c / 4), -(c / 4));
    if (rectUpper.width() > 0 && rectUpper.height() > 0)
        WriteLines(dc, LayoutBoxLines(dc, strText, rectUpper.width(), rectUpper.height(), c), rectUpper, c);

    const int k = (nBelow - 1) / 2;
    QRect rectLeft = CChartGeometry::MakeRect(cx - h + 1, cy + 1, cx, cy + 1 + k);
    QRect rectRight = CChartGeometry::MakeRect(cx + 1, cy + 1, cx + h - 1, cy + 1 + k);
    WriteCentred(dc, FormatSecondsHMS(TimeOfDay(shape.m_timeStart), u"%H:%M"), rectLeft);
    WriteCentred(dc, FormatDate(shape.m_timeStart).left(25), rectLeft.translated(0, k));
    WriteCentred(dc, FormatSecondsHMS(TimeOfDay(shape.m_timeFinish), u"%H:%M"), rectRight);
    WriteCentred(dc, FormatDate(shape.m_timeFinish).left(25), rectRight.translated(0, k));
}

void CShape::DrawLabel(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin,
                       bool bLinesOnly) const
{
    if (m_pParent && !m_pParent->IsExpanded())
        return;
    RECT rectBand;
    GetRect(rectBand, nViewType, nRectCorridor, tOrigin != 0 ? 1 : 0, false);
    const double s = CConfig::GetDisplayScale();
    const int nTop = int(rectBand.top * s) - pointScroll.y();
    const int nBottom = int(rectBand.bottom * s) - pointScroll.y();
    const double dUnitsPerPixel = nViewType == 0 ? 1.0 / s : GetConfigOrDefault().GetSecondsPerPixel();
    int nLeft = rectBand.left - pointScroll.x();
    int nRight = rectBand.right - pointScroll.x();
    if (bLinesOnly) {
        nLeft = CChartGeometry::ClampPixel(rectClip.left / dUnitsPerPixel - pointScroll.x());
        nRight = CChartGeometry::ClampPixel(rectClip.right / dUnitsPerPixel - pointScroll.x());
    }
    if (!(rectClip.top <= rectBand.bottom && rectBand.top <= rectClip.bottom))
        return;
    const CSavedDC saved(dc);
    LOGPEN pen = g_settings.logpenLabel;
    pen.lopnStyle = bLinesOnly ? g_settings.logpenLabel.lopnStyle : PS_SOLID;
    pen.lopnWidth.x = 1;
    dc.SelectPen(pen);
    if (rectBand.top != 0 && rectBand.top >= rectClip.top && rectBand.top <= rectClip.bottom) {
        dc.MoveTo(QPoint(nLeft, nTop));
        dc.LineTo(QPoint(nRight, nTop));
    }
    if (rectBand.bottom >= rectClip.top && rectBand.bottom <= rectClip.bottom) {
        dc.MoveTo(QPoint(nLeft, nBottom));
        dc.LineTo(QPoint(nRight, nBottom));
    }
    if (!bLinesOnly && rectBand.left > 0) {
        const int nClipTop = int(rectClip.top * s) - pointScroll.y();
        const int nClipBottom = int(rectClip.bottom * s) - pointScroll.y();
        dc.MoveTo(QPoint(nLeft - 1, std::max(nTop, nClipTop)));
        dc.LineTo(QPoint(nLeft - 1, std::min(nBottom, nClipBottom)));
    }
    if (bLinesOnly || (nViewType != 0 && nViewType != 1) || !(s > 0.2))
        return;
    if (!(rectClip.top < rectBand.bottom && rectBand.top < rectClip.bottom))
        return;
    LOGFONTW font = g_settings.Ruler.logfont;
    font.lfHeight = int(int(font.lfHeight * s) * s);
    dc.SelectFont(font);
    dc.SetTextColor(g_settings.Ruler.colorrefFont);
    dc.SetBkMode(TRANSPARENT);
    const QString strText = GetNumberText() + (nViewType == 0 ? QStringLiteral("\n") : QStringLiteral(" ")) + m_strName;
    if (g_imageCorridorIcons.width() >= 32 && g_imageCorridorIcons.height() >= 16)
        dc.BitBlt(QPoint(nLeft + 8, nTop + 16), g_imageCorridorIcons, QRect(IsExpanded() ? 16 : 0, 0, 16, 16));
    const int c = dc.GetTextExtent(QStringLiteral("Ag")).height();
    const int nTextTop = std::max(nTop, nTop + 24 - c / 2);
    const int nTextBottom = int(GetCorridorFirstTop(tOrigin != 0) * s) - pointScroll.y();
    const QRect rectText = CChartGeometry::MakeRect(nLeft + 32, nTextTop, nRight - 4, nTextBottom);
    if (rectText.width() > 0 && rectText.height() > 0)
        WriteLines(dc, LayoutBoxLines(dc, strText, rectText.width(), rectText.height(), c), rectText, c);
}

void CShape::DrawSelection(CDC& dc, QPoint pointScroll, const RECT* pClip, int nViewType, qint64 tOrigin) const
{
    RECT rect;
    GetRect(rect, nViewType, nRectWhole, tOrigin, false);
    if (pClip && !(rect.left < pClip->right && pClip->left < rect.right && rect.top < pClip->bottom &&
                   pClip->top < rect.bottom))
        return;
    const double s = CConfig::GetDisplayScale();
    const double dUnitsPerPixel = nViewType == 0 ? 1.0 / s : GetConfigOrDefault().GetSecondsPerPixel();
    const double dScaleY = nViewType == 0 || nViewType == 1 ? s : 1.0;
    const int nLeft = CChartGeometry::ClampPixel(rect.left / dUnitsPerPixel - pointScroll.x());
    const int nRight = CChartGeometry::ClampPixel(rect.right / dUnitsPerPixel - pointScroll.x()) + 1;
    const int nTop = CChartGeometry::ClampPixel(rect.top * dScaleY - pointScroll.y());
    const int nBottom = CChartGeometry::ClampPixel(rect.bottom * dScaleY - pointScroll.y()) + 1;
    CHatchedBorder::Paint(dc, CChartGeometry::MakeRect(nLeft, nTop, nRight, nBottom));
}

void CShape::DrawSelectionRect(CDC& dc, QPoint pointScroll, const RECT* pClip, int nViewType, qint64 tOrigin,
                               bool bFullWidth) const
{
    RECT rect;
    GetRect(rect, nViewType, nRectCorridor, tOrigin != 0 ? 1 : 0, false);
    if (bFullWidth && pClip) {
        rect.left = pClip->left;
        rect.right = pClip->right;
    }
    if (pClip && !(rect.left < pClip->right && pClip->left < rect.right && rect.top < pClip->bottom &&
                   pClip->top < rect.bottom))
        return;
    const double s = CConfig::GetDisplayScale();
    const double dUnitsPerPixel = nViewType == 0 ? 1.0 / s : GetConfigOrDefault().GetSecondsPerPixel();
    int nLeft = rect.left - pointScroll.x();
    int nRight = rect.right - pointScroll.x();
    if (bFullWidth) {
        nLeft = CChartGeometry::ClampPixel(rect.left / dUnitsPerPixel - pointScroll.x());
        nRight = CChartGeometry::ClampPixel(rect.right / dUnitsPerPixel - pointScroll.x());
    } else {
        nLeft += nTrackerHandle - 1;
    }
    const int nTop = int(rect.top * s) - pointScroll.y() + nTrackerHandle;
    const int nBottom = int(rect.bottom * s) - pointScroll.y() - nTrackerHandle + 1;
    CHatchedBorder::Paint(dc, CChartGeometry::MakeRect(nLeft, nTop, nRight, nBottom));
}
