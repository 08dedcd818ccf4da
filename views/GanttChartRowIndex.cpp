#include "views/GanttChartRowIndex.h"

#include "BaseCalss/model/LinkEdits.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/RowLayoutEdits.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"
#include "views/GanttChartShapes.h"

#include <algorithm>

namespace
{
struct SKept {
    CPack* pFilterPack = nullptr;
    quint64 nLayoutEdits = 0;
    quint64 nLinkEdits = 0;
    quint64 nUsed = 0;
    std::unique_ptr<CGanttChartRowIndex> pIndex;
};

// The chart panes of one window share a filter pack; a second pack (another window) keeps its own.
constexpr size_t nKept = 4;
std::vector<SKept>& Kept()
{
    static std::vector<SKept> kept;
    return kept;
}
quint64 s_nUse = 0;
quint64 s_nBuilds = 0;

// Orders items that come in the walk's order by their rows (0 or more), keeping the walk's
// order within a row: a counting sort, O(items + rows), where the rows are not far more than
// the items; a comparison sort on (row, order) otherwise.
template <class TItem, class TRowOf, class TLess> void SortByRow(std::vector<TItem>& items, TRowOf rowOf, TLess less)
{
    if (items.size() < 2)
        return;
    int nMaxRow = 0;
    for (const TItem& item : items)
        nMaxRow = qMax(nMaxRow, rowOf(item));
    if (size_t(nMaxRow) > 4 * items.size() + 1024) {
        std::sort(items.begin(), items.end(), less);
        return;
    }
    std::vector<size_t> starts(size_t(nMaxRow) + 2, 0);
    for (const TItem& item : items)
        ++starts[size_t(rowOf(item)) + 1];
    for (size_t nRow = 1; nRow < starts.size(); ++nRow)
        starts[nRow] += starts[nRow - 1];
    std::vector<TItem> sorted(items.size());
    for (const TItem& item : items)
        sorted[starts[size_t(rowOf(item))]++] = item;
    items.swap(sorted);
}
} // namespace

const CGanttChartRowIndex& CGanttChartRowIndex::Get(CPack* pFilterPack, bool bRebuild)
{
    std::vector<SKept>& kept = Kept();
    const quint64 nLayoutEdits = CRowLayoutEdits::Count();
    const quint64 nLinkEdits = CLinkEdits::Count();
    SKept* pSlot = nullptr;
    for (SKept& k : kept) {
        if (k.pFilterPack == pFilterPack)
            pSlot = &k;
    }
    if (pSlot && !bRebuild && pSlot->nLayoutEdits == nLayoutEdits && pSlot->nLinkEdits == nLinkEdits) {
        pSlot->nUsed = ++s_nUse;
        return *pSlot->pIndex;
    }
    if (!pSlot) {
        if (kept.size() < nKept)
            pSlot = &kept.emplace_back();
        else
            pSlot = &*std::min_element(kept.begin(), kept.end(),
                                       [](const SKept& a, const SKept& b) { return a.nUsed < b.nUsed; });
    }
    pSlot->pIndex.reset();
    pSlot->pIndex = std::make_unique<CGanttChartRowIndex>(pFilterPack);
    pSlot->pFilterPack = pFilterPack;
    pSlot->nLayoutEdits = nLayoutEdits;
    pSlot->nLinkEdits = nLinkEdits;
    pSlot->nUsed = ++s_nUse;
    return *pSlot->pIndex;
}

void CGanttChartRowIndex::Clear()
{
    Kept().clear();
}

quint64 CGanttChartRowIndex::GetBuildCount()
{
    return s_nBuilds;
}

CGanttChartRowIndex::CGanttChartRowIndex(CPack* pFilterPack)
{
    ++s_nBuilds;
    if (!pFilterPack)
        return;
    // The walk of the chart's collection: depth first, a pack's own tasks and its direct
    // sub-packs, then each sub-pack's subtree.
    std::vector<bool> rowsUsed;
    auto countRow = [&](int nRow) {
        if (nRow < 0)
            return;
        if (size_t(nRow) >= rowsUsed.size())
            rowsUsed.resize(size_t(nRow) + 1 + rowsUsed.size() / 2, false);
        if (!rowsUsed[size_t(nRow)]) {
            rowsUsed[size_t(nRow)] = true;
            ++m_nUsedRows;
        }
    };
    int nOrder = 0;
    std::vector<CPack*> stack{pFilterPack};
    while (!stack.empty()) {
        CPack* pPack = stack.back();
        stack.pop_back();
        const bool bShown = pPack == pFilterPack || pPack->IsExpanded();
        for (CTask* pTask : pPack->m_tasks) {
            if (bShown) {
                countRow(pTask->m_nRow);
                if (pTask->m_nRow >= 0)
                    m_entries.push_back({pTask->m_nRow, nOrder++, EKind::task, pTask});
            } else {
                const int nRow = CGanttChartShapes::GetDisplayRow(pTask);
                if (nRow >= 0)
                    m_entries.push_back({nRow, nOrder++, EKind::hiddenTask, pTask});
            }
        }
        if (bShown) {
            for (CPack* pChild : pPack->m_packs) {
                countRow(pChild->m_nRow);
                if (pChild->m_nRow >= 0)
                    m_entries.push_back({pChild->m_nRow, nOrder++, EKind::pack, pChild});
            }
        }
        const size_t nTop = stack.size();
        for (CPack* pChild : pPack->m_packs)
            stack.push_back(pChild);
        std::reverse(stack.begin() + qsizetype(nTop), stack.end());
    }
    SortByRow(
        m_entries, [](const SEntry& e) { return e.nRow; },
        [](const SEntry& a, const SEntry& b) { return a.nRow != b.nRow ? a.nRow < b.nRow : a.nOrder < b.nOrder; });
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const CShape* pShape = m_entries[i].pShape;
        if (m_entries[i].kind != EKind::pack && pShape->m_timeStart == pShape->m_timeFinish)
            m_milestones.push_back(i);
    }
    AddLinks(pFilterPack);
}

void CGanttChartRowIndex::GetMilestonesFrom(int nFirstRow, std::vector<const SEntry*>& result) const
{
    result.clear();
    auto it = std::lower_bound(m_milestones.begin(), m_milestones.end(), nFirstRow,
                               [this](size_t i, int nRow) { return m_entries[i].nRow < nRow; });
    for (; it != m_milestones.end(); ++it)
        result.push_back(&m_entries[*it]);
}

void CGanttChartRowIndex::AddLinks(CPack* pFilterPack)
{
    // The links of the collection: those of the open packs, then those between projects
    // whose common pack is open.
    CSerials list;
    pFilterPack->GetAllSerials(list, 6, true);
    CSerials between;
    pFilterPack->GetAllSortSerials(between);
    for (CSerial* pSerial : between) {
        const CPack* pCommon = pSerial->GetCommonPack();
        if (pCommon && pCommon->IsExpanded())
            list.AddTail(pSerial);
    }
    int nOrder = 0;
    for (CSerial* pSerial : list) {
        const int nOwn = nOrder++;
        int a = pSerial->m_pStart ? CGanttChartShapes::GetDisplayRow(pSerial->m_pStart) : -1;
        int b = pSerial->m_pFinish ? CGanttChartShapes::GetDisplayRow(pSerial->m_pFinish) : -1;
        if (a < 0 && b < 0)
            continue;
        if (a < 0)
            a = b;
        if (b < 0)
            b = a;
        m_links.push_back({qMin(a, b), qMax(a, b), nOwn, a, b, pSerial});
    }
    SortByRow(
        m_links, [](const SLink& l) { return l.nFirstRow; },
        [](const SLink& x, const SLink& y) {
            return x.nFirstRow != y.nFirstRow ? x.nFirstRow < y.nFirstRow : x.nOrder < y.nOrder;
        });
    m_blockLastRow.assign((m_links.size() + nBlock - 1) / nBlock, -1);
    for (size_t i = 0; i < m_links.size(); ++i)
        m_blockLastRow[i / nBlock] = qMax(m_blockLastRow[i / nBlock], m_links[i].nLastRow);
}

void CGanttChartRowIndex::GetEntries(int nFirstRow, int nLastRow, std::vector<const SEntry*>& result) const
{
    result.clear();
    if (nLastRow < nFirstRow)
        return;
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), nFirstRow,
                               [](const SEntry& e, int nRow) { return e.nRow < nRow; });
    for (; it != m_entries.end() && it->nRow <= nLastRow; ++it)
        result.push_back(&*it);
    std::sort(result.begin(), result.end(), [](const SEntry* a, const SEntry* b) { return a->nOrder < b->nOrder; });
}

void CGanttChartRowIndex::GetLinks(int nFirstRow, int nLastRow, std::vector<const SLink*>& result) const
{
    result.clear();
    if (nLastRow < nFirstRow)
        return;
    // Links starting at or above the last row; of these, those reaching the first row.
    const size_t nEnd = size_t(std::upper_bound(m_links.begin(), m_links.end(), nLastRow,
                                                [](int nRow, const SLink& l) { return nRow < l.nFirstRow; }) -
                               m_links.begin());
    for (size_t nBlockStart = 0; nBlockStart < nEnd; nBlockStart += nBlock) {
        if (m_blockLastRow[nBlockStart / nBlock] < nFirstRow)
            continue;
        const size_t nBlockEnd = qMin(nEnd, nBlockStart + nBlock);
        for (size_t i = nBlockStart; i < nBlockEnd; ++i) {
            if (m_links[i].nLastRow >= nFirstRow)
                result.push_back(&m_links[i]);
        }
    }
    std::sort(result.begin(), result.end(), [](const SLink* a, const SLink* b) { return a->nOrder < b->nOrder; });
}
