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
//
// Rows may be taller than one text line (m_nRowHeight) so that a cell shows two or more
// lines; the standard colour callback marks a cell whose first two lines differ. The header
// and the rows can be painted into any context for printing: origin is the scroll offset
// subtracted from list coordinates, clip the part of the context to paint.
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
    // Sets the font record; the header shows its titles in it, as the printed header does.
    void SetFontRecord(const LOGFONTW& font);

    // Sets the row height (also the header's height) and re-measures the rows; an open
    // edit ends without saving.
    void SetRowHeight(int nHeight);
    // Measures the height the list gives a row with one temporary row, which removes every
    // row: owners call it on an empty list while setting it up. Stores and returns it.
    int MeasureRowHeight();
    int m_nRowHeight = nDefaultRowHeight;

    // The difference colour callback (the one set at construction, context = the list): a
    // cell whose first and second lines differ gets colorrefDifferenz, on the first
    // selected row 26 luminance steps darker (at most 180).
    static void DifferenceColor(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                                void* pContext);
    // The path text of a row: the first-cell texts of its ancestors from the top level down,
    // then its own, each with blanks as "_" (no separators).
    void GetItemPath(int nRow, QString& strPath) const;
    // The shown columns in display order with their edges (right edges clipped to the
    // client width, the last one at it) and DT_ alignment.
    struct SPrintColumn {
        int nColumn;
        int nLeft;
        int nRight;
        unsigned nFormat;
    };
    QList<SPrintColumn> GetPrintColumns() const;
    // Scrolls by dy pixels, in whole rows, as far as the rows allow (LVM_SCROLL).
    void Scroll(int dy);
    // Ends any edit, selects and shows the row, and takes the nearest editable column at or
    // after the column as the edit cell (m_nEditItem, m_nEditColumn as display position).
    // An index outside the rows clears the edit cell.
    void EditCell(int nRow, int nColumn);

    // Printing: the header band (m_nRowHeight x the print factor high) and the rows that
    // meet the clip rectangle; a row whose first cell is "*" is a blank spacer.
    void DrawHeaderForPrint(CDC& dc, const QPoint& pointOrigin, const QRect& rectClip);
    void DrawItemForPrint(CDC& dc, const QPoint& pointOrigin, const QRect& rectClip);

protected:
    // Any row's image: the edit cell moves there; a tree row is asked to open or close.
    bool OnImageClick(int nRow) override;

private:
    void DrawColumnLines(CDC& dc, const QList<SPrintColumn>& columns, int nOriginX, int nClipWidth, int nTop,
                         int nBottom);
    bool IsCellEditable(int nRow, int nColumn) const;
};
