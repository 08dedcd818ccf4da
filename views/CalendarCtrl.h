#pragma once

// The timescale: the strip above the time-scaled chart of a view window (child 22070). It
// draws the scale rows of the zoom level (row 0 the coarsest), the optional sum row below
// them, the heads of the time lines and the milestone marks, and turns mouse actions into
// requests to the main view: move the status date (1054) or the project finish (1056), set
// the period (1098), open a pack (1047) or a task (1050); a click released on the sum row
// asks the view window to show that row (1137 with 0x7FFF, then 1111).
//
// It shares the time axis, zoom level and horizontal scroll of its kind with the chart
// below: a time stands at the same x in both panes.
//
// While the left button drags, the pane holds private copies of the dragged time line, or
// of the period start and finish (kinds 4 and 5); they are drawn over the strip by the
// paint handler (an overlay, never XOR) and freed by CancelTracking. The anchor is the
// time a period drag turns about (the press, or the end not grabbed). A dragged time never
// goes before the project's start. Tracking is the pane base's mouse grab with its
// auto-scroll timer: nothing runs between the timer's ticks.
#include "views/BaseCtrl.h"

#include <memory>

class CDC;
class CTask;
class CTimeLine;

class CCalendarCtrl : public CBaseCtrl
{
public:
    static constexpr int nIdCalendar = 22070;
    static constexpr unsigned nCursorMarker = 15870;
    static constexpr unsigned nCursorMilestone = 15850;
    // The row of the sum row in the show-row request.
    static constexpr int nSumRow = 0x7FFF;
    // The command kinds of moving the project finish and the status date.
    static constexpr int nCommandKindMoveFinish = 23231;
    static constexpr int nCommandKindMoveControl = 23229;

    explicit CCalendarCtrl(int nTypeCtrl, QWidget* pParent = nullptr);
    ~CCalendarCtrl() override;

    // Virtual operations of the pane.
    qint64 OnToolHitTest(const QPoint& point) const override;
    void CancelTracking() override;
    void Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip) override;

    // The number of scale rows (1-3) and the scale-row height R.
    int GetScaleRows() const;
    static int GetRowHeight();
    // The height of the sum row's band; 0 when the view's layout shows no sum.
    int GetSumRowHeight() const;
    // The left of a label of the width in the cell [left, right]: centred, but moved into the
    // part of the cell inside the clip rectangle when it would stand partly outside it.
    static int LabelLeft(int nCellLeft, int nCellRight, int nWidth, const QRect& rectClip);
    // The time under a client x, in seconds after the time origin (32-bit).
    qint32 GetTimeOffsetAt(int x) const;
    // The resource cursor id for a client point: 15870 on a time line's head, 15850 on a
    // milestone mark, 0 for the pane base's cursor.
    unsigned GetCursorIdAt(const QPoint& point) const;

    // The drag's private copies; null when none.
    const CTimeLine* GetDragLine() const { return m_pDragLine.get(); }
    const CTimeLine* GetPeriodStart() const { return m_pPeriodStart.get(); }
    const CTimeLine* GetPeriodFinish() const { return m_pPeriodFinish.get(); }
    bool IsNewPeriod() const { return m_bNewPeriod; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;

private:
    struct SCell;
    void DrawScaleRow(CDC& dc, int nRow, qint64 tFrom, qint64 tTo, const QRect& rectClip);
    void DrawSumRow(CDC& dc, const QPoint& pointScroll, qint64 tFrom, qint64 tTo, const QRect& rectClip);
    void DrawHeads(CDC& dc, qint64 tFrom, qint64 tTo);
    void DrawMilestones(CDC& dc, const QRect& rectClip);
    // The first cell [G, E) of a row at the range's start: complete under the left edge.
    void FirstCell(int nRow, qint64 tFrom, qint64& tCellStart, qint64& tCellEnd) const;
    bool IsBoundaryOfRow(qint64 t, int nRow) const;
    // The pixel of a time at the current scroll, and at the scroll of the running Draw.
    int PixelOf(qint64 t) const;
    int DrawPixelOf(qint64 t) const;

    void OnLeftDown(const QPoint& point);
    void OnLeftUp(const QPoint& point);
    void DragTo(const QPoint& point);
    void InvalidateHead(const CTimeLine* pLine);
    // The tests of a client point on the shared time lines and milestones.
    bool HitsLine(const CTimeLine* pLine, const QPoint& point) const;
    bool HitsPeriodLine(const CTimeLine* pLine, const QPoint& point) const;
    const CTask* HitMilestone(const QPoint& point) const;
    bool IsLastCommand(int nKind) const;
    qint64 RoundToScaleUnit(qint64 t) const;
    qint64 GetProjectStart() const;
    void UpdateCursor(const QPoint& point);

    // The pointer's time at the press, or the fixed end of a grabbed period, in seconds after
    // the origin: 64-bit, so that a far period end stays where it is.
    qint64 m_nAnchor = 0;
    int m_nAnchorY = 0;
    std::unique_ptr<CTimeLine> m_pDragLine;
    std::unique_ptr<CTimeLine> m_pPeriodStart;
    std::unique_ptr<CTimeLine> m_pPeriodFinish;
    bool m_bNewPeriod = false;
    int m_nDrawScrollX = 0;
};
