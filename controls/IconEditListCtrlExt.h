#pragma once

// The typed list that shows its first column as a tree: a row's level is the number of
// leading blanks of its cell-0 text, and its cell-0 value selects the closed image
// (m_nImageCollapsed), the open image (m_nImageExpanded) or none (any other value, a leaf).
// The first column's image stands level x 10 pixels right of the cell and its text starts
// level x 10 + 14 pixels further right, so neither covers the other.
//
// A click on the image of a row showing m_nImageCollapsed or m_nImageExpanded (a tree row,
// or an unticked or ticked row of a check list) selects the row (the derived list moves its
// edit cell there instead) and asks the parent to open or tick it (LVEN_EXPAND, 1134) or to
// close or untick it (LVEN_COLLAPSE, 1135); keypad "+" / "-" and Space on the selected row
// ask the same. The owner holds the state: it changes the image value (and inserts or
// removes child rows). A click on another image is an ordinary click.
#include "controls/VelmoraxListCtrlExt.h"

class CIconEditListCtrlExt : public CVelmoraxListCtrlExt
{
public:
    explicit CIconEditListCtrlExt(QWidget* pParent = nullptr);
    ~CIconEditListCtrlExt() override;

    // The number of leading blanks of the row's cell-0 text.
    int GetItemIndent(int nRow) const;

    // Sub-item bounds narrowed by 4 pixels a side; at display position 0 (tree indent on)
    // the left edge moves right by level x 10 + 14.
    QRect GetCellTextRect(int nRow, int nPosition) const override;
    // A 16 x 16 image in the sub-item bounds narrowed by 2 pixels a side, vertically
    // centred; at display position 0 it starts level x 10 pixels right of that rectangle's
    // left, elsewhere it is centred horizontally.
    QRect GetCellImageRect(int nRow, int nPosition) const override;

    // Asks the parent to open or close row r: target -1 toggles, m_nImageExpanded opens,
    // m_nImageCollapsed closes. Nothing for r = -1 or a row that is no tree row.
    void RequestOpenClose(int nRow, int nTarget);

    // Keypad "+", keypad "-" and Space on the first selected row; true when the key was
    // taken (also without a selected row). Keys for an open cell editor (a child of the
    // list) never come here.
    bool OnTreeKey(int nKey, Qt::KeyboardModifiers modifiers);

    bool PreTranslateMessage(QObject* pReceiver, QEvent* pEvent) override;

    // True when the row shows m_nImageCollapsed or m_nImageExpanded.
    bool IsTreeRow(int nRow) const;

    // The visible row whose first-column image holds the point (list coordinates); -1.
    int HitTreeImage(const QPoint& point) const;

    int m_bTreeIndent = 1;
    int m_nImageCollapsed = 0;
    int m_nImageExpanded = 1;

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    // A left click on the first-column image of the visible row nRow: true when taken.
    virtual bool OnImageClick(int nRow);
};
