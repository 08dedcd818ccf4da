#pragma once

// The caption cell: the cell at the left end of the timescale row of a view window, above
// the list (or the corridor pane). It shows the project's status date centred in the cell,
// when the status date is drawn and the text fits with a pixel to spare on each side, and
// in the Gantt network view a line along its bottom. A double-click asks the main view to
// show the status date (1117, then 1088, and 1080 when double-clicks open the properties).
// The cell's size (m_nWidth, m_nHeight of the pane base) is taken at every paint from the
// view's list width and the chart's timescale height; a printout sets it to the page's.
#include "views/BaseCtrl.h"

class CPack;

class CVisorCtrl : public CBaseCtrl
{
public:
    static constexpr unsigned nIdStatusDateFormat = 25890;

    explicit CVisorCtrl(int nTypeCtrl, QWidget* pParent = nullptr);
    ~CVisorCtrl() override;

    void Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip) override;

    // The date shown and posted: the status date of the main pack, or of its project when
    // the main pack lies below a plain project.
    qint64 GetStatusDate() const;
    // The cell's width (the list width of the current view type's layout) and height (the
    // chart's timescale height, less one list row in the list views).
    int GetCellWidth() const;
    int GetCellHeight() const;
    // The caption text; empty when the status date is not drawn.
    QString GetCaptionText() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
};
