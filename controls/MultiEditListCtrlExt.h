#pragma once

// The typed list as the list panes host it: rows carry an open/closed image in cell 0
// (-1 none, 0 closed, 1 open) and an indentation of leading blanks in the cell-0 text. A
// click on a closed row's image asks the parent to open the row (LVEN_EXPAND), on an open
// row's image to close it (LVEN_COLLAPSE); every change of the selected row is sent to the
// parent as WM_NOTIFY (control id, the newly selected row or -1). Scrolling is by whole
// rows (a list-view's report mode); Scroll moves by pixels, rounded to rows.
//
// The pane that hosts it switches its own scroll bars off (the view window's bars move
// it), sets the scale factor and the width tracking, and answers the draw callbacks.
#include "controls/IconEditListCtrlExt.h"

class CDC;

class CMultiEditListCtrlExt : public CIconEditListCtrlExt
{
public:
    static constexpr unsigned WM_NOTIFY = 0x004E;
    static constexpr int nDefaultRowHeight = 24;

    explicit CMultiEditListCtrlExt(QWidget* pParent = nullptr);
    ~CMultiEditListCtrlExt() override;

    // Switches the list's own scroll bars on or off.
    void SetScrollBars(bool bHorizontal, bool bVertical);
    bool m_bHScrollBar = true;
    bool m_bVScrollBar = true;
    // The font record of the rows (the panes' font callbacks start from it).
    LOGFONTW m_logfont{};

    // Sets the row height and re-measures the rows.
    void SetRowHeight(int nHeight);
    // Scrolls by dy pixels, in whole rows, as far as the rows allow (LVM_SCROLL).
    void Scroll(int dy);
    // Ends any edit, selects and shows the row, and takes the nearest editable column at or
    // after the column as the edit cell (m_nEditItem, m_nEditColumn as display position).
    // An index outside the rows clears the edit cell.
    void EditCell(int nRow, int nColumn);

    // Printing: the header row and the rows that fall into the page rectangle, drawn at the
    // page's origin shifted by the scroll origin (list pixels).
    void DrawHeaderForPrint(CDC& dc, const QPoint& pointScroll, const QRect& rectPage);
    void DrawItemForPrint(CDC& dc, const QPoint& pointScroll, const QRect& rectPage);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;

private:
    bool IsCellEditable(int nRow, int nColumn) const;
};
