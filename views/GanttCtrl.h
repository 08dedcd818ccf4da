#pragma once

// The time-scaled chart pane of the Gantt view (2), the Gantt network view (1), the time,
// effort and cost variance views (3, 16, 17) and the lower Gantt chart (14). It sits right
// of the task list below the timescale, shares their time axis, zoom and scroll position
// (the pane base's mapping), and paints the project in twenty layers through the model's
// painters (CGanttChartLayers). Between paints it keeps only the routes of the links it
// painted, each with the values it was worked out from (CSerialRoutes).
//
// Painting asks only for the visible range: the lists handed to the painters hold the
// shapes of the rows that meet the clip, so the cost of a paint follows the rows shown,
// not the length of the project. A printer's context (the view's printing) gets no
// selection frames.
//
// The editing gestures come from the model panes' base; the pane paints their overlay (rubber
// line, rubber rectangle, dragged bar) over the layers.
#include "views/ModelCtrl.h"

#include <memory>

class CSerialRoutes;

class CGanttCtrl : public CModelCtrl
{
public:
    explicit CGanttCtrl(int nViewType, QWidget* pParent = nullptr);
    ~CGanttCtrl() override;

    // Paints the layers for the clip rectangle (client pixels at the scroll position).
    void Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip) override;
    // The extent the view window's scroll ranges use. In the views whose shapes stand in list
    // rows its height reaches the bottom of the lowest row that shows a shape (plus one row
    // with the margin), so that the vertical bar, the keys and the wheel reach every row.
    QSize GetScrollExtent(bool bWithMargin) const override;
    // Whether the project has a resource pool; without one the pane shows its background.
    bool CanDraw() const;
    // One column per cell of the finest scale row over the project (or the time filter's
    // period): its label in row 0, and in the Gantt view (2) the effort of every listed pack
    // and task in that cell in row list row + 2, in effort units to one decimal (packs bold,
    // tasks normal; a zero stays empty). Other view types write the header row only.
    void CollectExportData(ExcelWorksheet& sheet, std::span<ExcelCellFormat* const> formats, int nFirstColumn) override;
    // The routes of the links kept from paint to paint.
    CSerialRoutes& GetRoutes() { return *m_pRoutes; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    std::unique_ptr<CSerialRoutes> m_pRoutes;
};
