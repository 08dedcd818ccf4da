#pragma once

#include <QList>
#include <QTableView>

class CListModel;

// The report-view list control on QTableView, in owner-data mode: the list holds no rows,
// only their count; every text comes from GetItemText and every cell is drawn by DrawCell
// when it is painted, so a list of any length paints only the rows in view. Columns keep
// their index; shown columns and the display order are kept by the header. Row rectangles
// and hit tests are in the list's own coordinates (rows start below the header), as a
// list-view control gives them. All rows have the same height.
class CListCtrl : public QTableView
{
public:
    // Column formats.
    static constexpr int LVCFMT_LEFT = 0;
    static constexpr int LVCFMT_RIGHT = 1;
    static constexpr int LVCFMT_CENTER = 2;
    // Parts of a row for GetItemRect and GetSubItemRect.
    static constexpr int LVIR_BOUNDS = 0;
    static constexpr int LVIR_ICON = 1;
    static constexpr int LVIR_LABEL = 2;

    explicit CListCtrl(QWidget* pParent = nullptr);
    ~CListCtrl() override;

    // Columns. InsertColumn returns the new column's index (it is appended when nCol is
    // past the end), -1 for a negative index.
    int InsertColumn(int nCol, const QString& strHeading, int nFormat = LVCFMT_LEFT, int nWidth = 100);
    // Removes a column with its header section; the columns after it move down one index.
    // False for a bad index. The selected row stays selected over inserted and removed
    // columns (a row selected when the last column goes is selected again with the next).
    bool DeleteColumn(int nCol);
    int GetColumnCount() const;
    int GetColumnFormat(int nCol) const;
    // Changes a column's heading; false for a bad index.
    bool SetColumnHeading(int nCol, const QString& strHeading);
    bool SetColumnWidth(int nCol, int nWidth);
    int GetColumnWidth(int nCol) const;
    // A hidden column keeps its index, width and place in the order.
    bool ShowColumn(int nCol, bool bShow);
    bool IsColumnShown(int nCol) const;
    // Column indices in display order; setting needs a permutation of all columns.
    QList<int> GetColumnOrderArray() const;
    bool SetColumnOrderArray(const QList<int>& order);

    // Rows: the count only (owner data); texts are asked for when shown.
    void SetItemCountEx(int nCount);
    int GetItemCount() const;
    void SetRowHeight(int nHeight);
    int GetRowHeight() const;

    // The first row at the top of the view; 0 for an empty list.
    int GetTopIndex() const;
    // Rows that fit wholly into the view.
    int GetCountPerPage() const;
    // The row, its icon or its label in list coordinates; false for a row outside the list.
    bool GetItemRect(int nItem, QRect& rect, int nCode) const;
    // One cell (column index) in list coordinates; false for a hidden column or a bad row.
    bool GetSubItemRect(int nItem, int nSubItem, int nCode, QRect& rect) const;
    // Scrolls the row into view: not at all when bPartialOK and a part of it shows.
    bool EnsureVisible(int nItem, bool bPartialOK);
    // The row at a point in list coordinates, -1 when none.
    int HitTest(const QPoint& point) const;
    // Repaints rows first..last that are in view.
    void RedrawItems(int nFirst, int nLast);

    // Single selection by row; -1 for none.
    void SetSelectedItem(int nItem);
    int GetSelectedItem() const;

    // Width of the images drawn in the first column; 0 when the list has none.
    void SetImageWidth(int nWidth) { m_nImageWidth = nWidth; }
    int GetImageWidth() const { return m_nImageWidth; }

    // The text of a cell (owner data). The default is empty.
    virtual QString GetItemText(int nItem, int nSubItem) const;
    // Draws one cell; rectCell is in viewport coordinates. The default fills the selected
    // background and draws the text elided in the column's alignment.
    virtual void DrawCell(QPainter* pPainter, int nItem, int nSubItem, const QRect& rectCell, bool bSelected);

private:
    QRect ToList(const QRect& rectViewport) const;
    QPoint ToViewport(const QPoint& pointList) const;
    int FirstShownColumn() const;

    CListModel* m_pModel;
    int m_nImageWidth = 0;
    int m_nSelectedWithoutColumns = -1;
};
