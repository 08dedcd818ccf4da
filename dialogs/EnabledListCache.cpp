#include "dialogs/EnabledListCache.h"

#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/StretchColumnOnResize.h"

#include <QFontMetrics>

#include <algorithm>
#include <array>

namespace
{
std::array<CEnabledListCache, CEnabledListCache::nFamilies * CEnabledListCache::nKinds>& Caches()
{
    static std::array<CEnabledListCache, CEnabledListCache::nFamilies * CEnabledListCache::nKinds> caches;
    return caches;
}
} // namespace

CEnabledListCache* CEnabledListCache::Get(int nFamily, int nKind)
{
    if (nFamily < 0 || nFamily >= nFamilies || nKind < 0 || nKind >= nKinds)
        return nullptr;
    return &Caches()[size_t(nFamily * nKinds + nKind)];
}

void CEnabledListCache::ClearAll()
{
    for (CEnabledListCache& cache : Caches())
        cache.Clear();
}

quint64 CEnabledListCache::NextStamp()
{
    static quint64 s_nStamp = 0;
    return ++s_nStamp;
}

void CEnabledListCache::Clear()
{
    m_rows.clear();
    m_nStamp = NextStamp();
}

void CEnabledListCache::Store(const CVelmoraxListCtrlExt& list)
{
    const int nRows = list.GetRowCount();
    const int nColumns = list.GetColumnCountExt();
    m_rows.clear();
    m_rows.reserve(nRows);
    for (int nRow = 0; nRow < nRows; ++nRow) {
        SRow row;
        row.nData = list.GetItemData(nRow);
        row.cells.reserve(nColumns);
        for (int nColumn = 0; nColumn < nColumns; ++nColumn)
            row.cells.append(list.GetItemString(nRow, nColumn));
        m_rows.append(std::move(row));
    }
    m_nStamp = NextStamp();
}

void CEnabledListCache::Restore(CVelmoraxListCtrlExt& list) const
{
    list.DeleteAllItems();
    const int nColumns = list.GetColumnCountExt();
    for (const SRow& row : m_rows) {
        const int nRow = list.GetRowCount();
        list.InsertItem(nRow);
        list.SetItemData(nRow, row.nData);
        const int nCells = std::min(nColumns, int(row.cells.size()));
        for (int nColumn = 0; nColumn < nCells; ++nColumn)
            list.SetItemString(nRow, nColumn, row.cells[nColumn]);
    }
    list.SetItemCountEx(list.GetRowCount());
}

int CEnabledListCache::GetWidestCell(int nColumn) const
{
    const QFont font = CStretchColumnOnResize::CellFont();
    const QString strFont = font.key();
    if (m_nWidestStamp == m_nStamp && m_nWidestColumn == nColumn && m_strWidestFont == strFont)
        return m_nWidest;
    const QFontMetrics metrics(font);
    int nWidest = 0;
    for (const SRow& row : m_rows) {
        if (nColumn >= 0 && nColumn < row.cells.size() && !row.cells[nColumn].isEmpty())
            nWidest = std::max(nWidest, CStretchColumnOnResize::CellWidth(metrics, row.cells[nColumn]));
    }
    m_nWidestStamp = m_nStamp;
    m_nWidestColumn = nColumn;
    m_strWidestFont = strFont;
    m_nWidest = nWidest;
    return nWidest;
}
