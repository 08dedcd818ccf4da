#pragma once

// The rows of everything a row-list view of the Gantt chart may paint, kept between paints:
// the packs and tasks of the shown packs by their rows, the tasks inside closed packs by
// their display rows, and the links by the row span between their ends. A paint asks for
// the rows its clip meets and gets the same elements, in the same order, as a walk over
// the whole tree would hand it; what depends on times (milestones in closed packs, a
// link's route in the clip's time range) is decided by the caller at each paint.
//
// An index is built for one filter pack and holds while the count of
// row-layout edits (shapes and links made or deleted, rows assigned) stays the one it was
// built at. Not for the network views or the baseline views (their lists are walked).
#include <QtGlobal>

#include <memory>
#include <vector>

class CPack;
class CSerial;
class CShape;
class CTask;

class CGanttChartRowIndex
{
public:
    // What an entry of the rows is.
    enum class EKind : quint8 {
        pack,       // a pack of a shown pack, at its row
        task,       // a task of a shown pack, at its row
        hiddenTask, // a task of a closed pack, at its display row
    };
    struct SEntry {
        int nRow = -1;
        int nOrder = 0; // place in the walk's order
        EKind kind = EKind::task;
        CShape* pShape = nullptr;
    };
    struct SLink {
        int nFirstRow = 0; // the span of the ends' display rows
        int nLastRow = 0;
        int nOrder = 0;
        int nStartRow = -1; // display rows of the two ends (-1: none)
        int nFinishRow = -1;
        CSerial* pSerial = nullptr;
    };

    // The index for the filter pack, built now unless the kept one holds (the rows are the
    // shapes' own, whichever list view assigned them). bRebuild: build it now in any case.
    static const CGanttChartRowIndex& Get(CPack* pFilterPack, bool bRebuild = false);
    // Forgets every kept index.
    static void Clear();
    // How many indexes were built since the start (for the tests and benchmarks: a move of
    // the selection builds none).
    static quint64 GetBuildCount();

    explicit CGanttChartRowIndex(CPack* pFilterPack);

    // The entries whose rows lie in [nFirstRow, nLastRow], in the walk's order.
    void GetEntries(int nFirstRow, int nLastRow, std::vector<const SEntry*>& result) const;
    // The links whose row spans meet [nFirstRow, nLastRow], in the walk's order.
    void GetLinks(int nFirstRow, int nLastRow, std::vector<const SLink*>& result) const;
    // Distinct rows over the packs and tasks of the shown packs (as CountRow gives).
    int GetUsedRowCount() const { return m_nUsedRows; }
    // The task entries (shown or in closed packs) that were milestones when the index was
    // built, from the first at or below nFirstRow on, by row; the caller checks the times.
    void GetMilestonesFrom(int nFirstRow, std::vector<const SEntry*>& result) const;

private:
    static constexpr size_t nBlock = 64;

    void AddLinks(CPack* pFilterPack);

    std::vector<SEntry> m_entries; // by row, then order
    std::vector<size_t> m_milestones; // the milestones' places in m_entries
    std::vector<SLink> m_links;    // by first row
    std::vector<int> m_blockLastRow; // the largest last row of each block of nBlock links
    int m_nUsedRows = 0;
};
