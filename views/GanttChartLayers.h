#pragma once

// One paint of the Gantt chart pane: the clip in model units, the lists of the shapes that
// reach it, and the twenty layers drawn over each other through the model's painters:
//
//   1 non-working time        8 payments                15 bars, milestones in closed packs
//   2 row grid                9 milestone lines         16 fixed-time strips
//   3 time-marker lines      10 floats                  17 end marks of cross-project links
//   4 (the clip is widened)  11 baseline bars (view 3)  18 bar labels
//   5 corridor lines         12 links and groups        19 progress line (view 3)
//   6 resource exceptions    13 current bars (view 3)   20 selection frames
//   7 employment limits      14 effort/cost cells
//
// Which layers run depends on the view type (1 Gantt network, 2 Gantt, 3 time variance,
// 14 lower Gantt, 16 effort and 17 cost variance), the display switches of g_settings and
// the device: a printer's context gets no selection frames. Every painter receives the
// context, the scroll position, the clip R in model units, the view type and the time
// origin O; the painters restore what they change, so the layers do not leak state.
//
// Units: R.x counts seconds after O; R.y unscrolled pixels of the row layout (view type 1:
// unscaled network units). Layers 1-3 get the clip as it is, the shape layers the clip
// widened by the bar heights, so that shapes anchored just outside draw their visible
// parts. Only the shapes of the visible rows are handed to the painters (CGanttChartShapes).
// On a screen, a link that links painted after it wholly paint over is left out, and one
// that paints thin vertical lines alone is filled as pixel runs (CLinkOverpaint): thousands
// of long links crossing the visible rows paint about one run per pixel column. A link that
// is painted fills only the parts of its runs that no later link fills, and the links keep
// the context's state once for all of them.
#include "foundation/WinRecords.h"
#include "views/GanttChartShapes.h"

#include <QPoint>
#include <QRect>
#include <QtGlobal>

class CBase;
class CBaseCtrl;
class CCalendar;
class CDC;
class CResourceFilter;
class CSerialRoutes;

class CGanttChartLayers
{
public:
    static constexpr int nLayers = 20;

    // rectClip: the area to paint in client pixels of the scroll position. bEager: the
    // lists by a walk over the whole tree and every link painted, also those that later
    // links paint over (the same picture).
    CGanttChartLayers(CBaseCtrl& pane, CDC& dc, const QPoint& pointScroll, const QRect& rectClip,
                      bool bEager = false);

    // Routes of links kept by the pane from paint to paint (none: each worked out anew).
    void SetRoutes(CSerialRoutes* pRoutes);

    // Draws every layer that runs, in order.
    void Draw();
    // Whether layer nLayer (1-20) runs for this pane, its settings and its device.
    bool IsLayerShown(int nLayer) const;
    // Draws one layer (nothing for a layer that does not run).
    void DrawLayer(int nLayer);

    int GetViewType() const { return m_nViewType; }
    qint64 GetTimeOrigin() const { return m_tOrigin; }
    // The clip in model units as given, and widened for the shapes (layer 4).
    const QRect& GetModelClip() const { return m_rectModel; }
    const QRect& GetShapeClip() const { return m_rectShapes; }
    const CGanttChartShapes& GetShapes() const { return m_shapes; }
    // How many links the links layer left out as painted over by later ones.
    int GetLinksPaintedOver() const { return m_nLinksPaintedOver; }
    // How many pixels of the runs of the links painted were left out as painted over by later ones.
    qint64 GetRunPixelsPaintedOver() const { return m_nRunPixelsPaintedOver; }
    // The calendar of the filter pack (its own id, else the inherited one); null for none.
    CCalendar* GetCalendar() const { return m_pCalendar; }
    // The display filter of the bars: the lower Gantt list's in view type 14, else the
    // current view's.
    CResourceFilter* GetDisplayFilter() const;
    // The status date that anchors the progress line.
    qint64 GetProgressStatusDate() const;

    // The clip in model units of a pixel rectangle at a scroll position, with the pane's
    // factors (seconds per pixel h, vertical factor v); clamped to the 32-bit range.
    static QRect PixelToModelRect(const QRect& rectPixel, const QPoint& pointScroll, double h, double v);
    // The clip widened for the shapes of a view type (layer 4).
    static QRect WidenForShapes(const QRect& rectModel, int nViewType, int nRowHeight);

private:
    // A model rectangle as the painters take it (right and bottom outside).
    static RECT ToRect(const QRect& rect);
    void DrawNonWorkingTime();
    void DrawRowGrid();
    void DrawCorridors();
    void DrawResourceExceptions();
    void DrawEmploymentLimits();
    void DrawPayments();
    void DrawMilestoneLines();
    void DrawReserves();
    void DrawVarianceBars(bool bBaseline);
    void DrawLinks();
    void DrawVarianceValues();
    void DrawBars();
    void DrawFixTimes();
    void DrawMissingLinks();
    void DrawTexts();
    void DrawProgressLine();
    void DrawSelection();

    CBaseCtrl& m_pane;
    CBase* m_pBase;
    CDC& m_dc;
    QPoint m_pointScroll;
    int m_nViewType;
    qint64 m_tOrigin;
    QRect m_rectModel;
    QRect m_rectShapes;
    bool m_bEager = false;
    CSerialRoutes* m_pRoutes = nullptr;
    int m_nLinksPaintedOver = 0;
    qint64 m_nRunPixelsPaintedOver = 0;
    CCalendar* m_pCalendar = nullptr;
    CGanttChartShapes m_shapes;
};
