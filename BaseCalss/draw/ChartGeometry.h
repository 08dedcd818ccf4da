#pragma once

#include "foundation/WinRecords.h"

#include <QPoint>
#include <QRect>
#include <QtGlobal>

class CConfig;

// The pixel geometry that every chart painter shares: a pane's time origin, seconds per
// pixel, display scale, row height, first-row offset and scroll position, and the conversion
// of model units (x in seconds after the time origin, y in unscrolled row-layout pixels) to
// the pane's pixels. A value object made per paint; it reads the configuration and the
// settings once and holds nothing else.
//
// Times and model x values are 64-bit; pixels are clamped to [-nPixelLimit, nPixelLimit] so
// that a time far outside the pane (year 9999, the 64-bit maximum) lands beyond the edge on
// its own side instead of wrapping to the other.
class CChartGeometry
{
public:
    // Far outside any screen or printed page, well inside what the painter's fixed-point
    // rasterizer holds.
    static constexpr int nPixelLimit = 1 << 22;

    CChartGeometry(const CConfig* pConfig, int nViewType, qint64 tOrigin, QPoint pointScroll);
    // With an explicit scale (tests, the timescale pane's own levels).
    CChartGeometry(double dSecondsPerPixel, double dScale, int nViewType, int nRowHeight, int nFirstRowOffset,
                   qint64 tOrigin, QPoint pointScroll);

    int GetViewType() const { return m_nViewType; }
    double GetSecondsPerPixel() const { return m_dSecondsPerPixel; }
    double GetScale() const { return m_dScale; }
    int GetRowHeight() const { return m_nRowHeight; }
    int GetFirstRowOffset() const { return m_nFirstRowOffset; }
    qint64 GetTimeOrigin() const { return m_tOrigin; }
    QPoint GetScroll() const { return m_pointScroll; }

    // x(t) = int((t - origin) / seconds per pixel - horizontal scroll), clamped.
    int TimeToPixel(qint64 t) const;
    // A model x (seconds after the time origin) in pixels, clamped.
    int ModelXToPixel(qint64 x) const;
    // Pixel x back to model time (the inverse of TimeToPixel up to a pixel's seconds).
    qint64 PixelToTime(int x) const;
    // Top of row r's band before the vertical scroll: first-row offset + r * row height.
    int GetRowTop(int nRow) const;
    // Middle line of row r's bar, scrolled: top + row height / 2 - vertical scroll.
    int GetRowMiddle(int nRow) const;
    // Whether row r's band [top, top + row height) meets the clip's [top, bottom) (model y).
    bool IsRowInClip(int nRow, const RECT& rectClip) const;
    // A rectangle of model units (x seconds after origin, y unscrolled; right and bottom
    // outside) in pixels.
    QRect ModelToPixel(const RECT& rectModel) const;
    // A rectangle from its edges, right and bottom outside.
    static QRect MakeRect(int nLeft, int nTop, int nRight, int nBottom);

    // A pixel position in [-nPixelLimit, nPixelLimit], truncated toward zero.
    static int ClampPixel(double x);

private:
    double m_dSecondsPerPixel;
    double m_dScale;
    int m_nViewType;
    int m_nRowHeight;
    int m_nFirstRowOffset;
    qint64 m_tOrigin;
    QPoint m_pointScroll;
};
