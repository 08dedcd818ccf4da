#pragma once

// Keeps one column of a list filling the list's width: each time the list changes its size
// the column is stretched again (a list whose widths the user stored keeps them). Owned by
// the list it watches.
#include <QObject>

class CVelmoraxListCtrlExt;

class CStretchColumnOnResize : public QObject
{
public:
    // Watches the list from now on; a second call for the same list and column adds nothing.
    static void Install(CVelmoraxListCtrlExt* pList, int nColumn);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CStretchColumnOnResize(CVelmoraxListCtrlExt* pList, int nColumn);

    CVelmoraxListCtrlExt* m_pList;
    int m_nColumn;
};
