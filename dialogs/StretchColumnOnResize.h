#pragma once

// Keeps one column of a list filling the list's width: each time the list changes its size
// the column is stretched again (a list whose widths the user stored keeps them). Owned by
// the list it watches.
#include <QFont>
#include <QObject>

class QFontMetrics;

class CVelmoraxListCtrlExt;

class CStretchColumnOnResize : public QObject
{
public:
    // Watches the list from now on, stretching with the floor given; a second call for the
    // same list and column only takes the new floor.
    static void Install(CVelmoraxListCtrlExt* pList, int nColumn, int nFloor = 0);
    // Gives the column the width the other shown columns leave, but never less than the
    // width it was added with nor than nFloor: a list narrower than its columns scrolls
    // sideways instead of cutting the stretched column (a name, as a rule) down to a few
    // letters. Does nothing where the list keeps stored or tracked widths.
    static void Stretch(CVelmoraxListCtrlExt* pList, int nColumn, int nFloor = 0);
    // The font the list draws its cells in, and the cell width that shows the text whole
    // in it (the list keeps 4 px free at either edge of a cell).
    static QFont CellFont();
    static int CellWidth(const QFontMetrics& metrics, const QString& strText);
    // The cell width that shows every text of the column whole.
    static int WidestCell(const CVelmoraxListCtrlExt& list, int nColumn);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CStretchColumnOnResize(CVelmoraxListCtrlExt* pList, int nColumn, int nFloor);

    CVelmoraxListCtrlExt* m_pList;
    int m_nColumn;
    int m_nFloor;
};
