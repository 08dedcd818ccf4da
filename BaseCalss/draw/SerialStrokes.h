#pragma once

// What one paint of a link puts into a clip, worked out before anything is painted: its
// clipped segments (each a MoveTo/LineTo in the pane's pixels, the end pixel not drawn), the
// arrowhead at the last one and the delay indicator. CSerial::Draw is these strokes painted;
// a chart that paints many links can first ask which of them later links paint over.
#include "foundation/ColorHls.h"
#include "foundation/WinRecords.h"

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QtGlobal>

class CDC;
class CDevicePixels;
class CSerial;

class CSerialStrokes
{
public:
    // rectClip in model units; the scroll position and time origin as CSerial::Draw takes them.
    CSerialStrokes(const CSerial& serial, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin);
    // The same for the link's route as CSerial::GetPath gives it for the view type and origin
    // (nCount points at pRoute), worked out beforehand.
    CSerialStrokes(const CSerial& serial, const QPoint* pRoute, int nCount, QPoint pointScroll, const RECT& rectClip,
                   int nViewType, qint64 tOrigin);

    // How a chart that paints many links has them painted.
    struct SPaintOptions {
        // The context paints a one-pixel line's pixels exactly as a filled run of them (a
        // screen without transform): thin segments along an axis are filled so, which is
        // quicker for long ones.
        bool bFillRuns = false;
        // With bFillRuns: the pixels to fill for each segment's run in place of the whole run,
        // pPieces[pPieceStarts[n]] up to pPieces[pPieceStarts[n + 1]] for segment n (the parts
        // that later links paint over left out).
        const QRect* pPieces = nullptr;
        const int* pPieceStarts = nullptr;
        // The caller keeps the context's state around the links: pens and brushes are set
        // for each stroke and left as they are.
        bool bStateKept = false;
        // With bFillRuns on a context of one logical unit a device pixel (MM_TEXT): the device
        // point of the logical origin, so that a point maps by adding it.
        const QPoint* pDeviceOffset = nullptr;
        // With bFillRuns and bStateKept: fills the runs and writes arrowheads along an axis
        // through these (the painter of the context).
        CDevicePixels* pPixels = nullptr;
    };

    // Paints the strokes (nothing when the link has no route in the view); the context's
    // state is restored.
    void Paint(CDC& dc) const { Paint(dc, SPaintOptions()); }
    void Paint(CDC& dc, const SPaintOptions& options) const;
    // The pixels (device) a one-pixel LineTo from the segment's first point to its second
    // paints when it runs along an axis, the end pixel left out; an empty rectangle when it
    // paints nothing. False for a slanted segment.
    static bool GetLineRun(const CDC& dc, const QLine& segment, QRect& run);
    // The same on a context of one logical unit a device pixel (MM_TEXT) whose logical origin
    // lies at device point pointOffset.
    static bool GetLineRun(QPoint pointOffset, const QLine& segment, QRect& run);

    // The colour of the route's segments.
    COLORREF GetColour() const;
    // Whether the link has a route in the view (else Paint does nothing at all).
    bool HasRoute() const { return m_bRoute; }
    // Whether the segments are drawn with a one-pixel pen.
    bool IsThin() const { return !m_bBold; }
    // Whether the strokes are the segments alone: no arrowhead, no delay indicator.
    bool IsSegmentsOnly() const { return !m_bArrow && m_nDelayLines == 0; }
    int GetSegmentCount() const { return m_nSegments; }
    // A segment from its MoveTo point to its LineTo point, in the pane's pixels.
    const QLine& GetSegment(int n) const { return m_segments[n]; }

    static constexpr int nMaxSegments = 19;

private:
    void Build(const QPoint* arrPoints, int nCount, QPoint pointScroll, const RECT& rectClip, qint64 tOrigin);
    static bool GetDeviceLineRun(QPoint from, QPoint to, QRect& run);
    void PaintArrow(CDC& dc, const SPaintOptions& options) const;

    const CSerial& m_serial;
    int m_nViewType;
    bool m_bRoute = false;
    bool m_bBold = false;
    QLine m_segments[nMaxSegments];
    int m_nSegments = 0;
    bool m_bArrow = false;
    QPoint m_pointArrowFrom;
    QPoint m_pointArrowTip;
    // The delay indicator: a line from A to B (1), then on to the route's first point with a
    // small square there (2).
    int m_nDelayLines = 0;
    QPoint m_pointDelayA;
    QPoint m_pointDelayB;
    QPoint m_pointDelayFirst;
};
