#pragma once

// The rows of one enabled list of the assignment pages, kept for the program's life: one
// cache per page family (0 task, 1 subproject) and resource kind 0-5, twelve in all. A page
// window mirrors its cache; a new window of the same family and kind finds the rows of the
// last search without searching again. The pool being reloaded empties all twelve (ClearAll).
// Every store and every clear takes a new stamp, so a page sees whether its list still shows
// the cached rows.
#include <QList>
#include <QString>
#include <QStringList>

class CVelmoraxListCtrlExt;

class CEnabledListCache
{
public:
    static constexpr int nFamilies = 2;
    static constexpr int nKinds = 6;

    struct SRow {
        quint64 nData = 0; // resource id
        QStringList cells;
    };

    // The cache of a family and kind; null outside the ranges.
    static CEnabledListCache* Get(int nFamily, int nKind);
    // Empties the twelve caches.
    static void ClearAll();

    bool IsEmpty() const { return m_rows.isEmpty(); }
    int GetRowCount() const { return int(m_rows.size()); }
    quint64 GetStamp() const { return m_nStamp; }
    void Clear();
    // Takes the rows of the list (item data and the texts of every column).
    void Store(const CVelmoraxListCtrlExt& list);
    // Replaces the list's rows by the cached ones; cells beyond the list's columns are dropped.
    void Restore(CVelmoraxListCtrlExt& list) const;
    // The cell width that shows every text of the column whole in the list's cell font
    // (CStretchColumnOnResize::CellWidth), measured once per store and font.
    int GetWidestCell(int nColumn) const;

private:
    static quint64 NextStamp();

    QList<SRow> m_rows;
    quint64 m_nStamp = 0;
    mutable quint64 m_nWidestStamp = 0;
    mutable int m_nWidestColumn = -1;
    mutable QString m_strWidestFont;
    mutable int m_nWidest = 0;
};
