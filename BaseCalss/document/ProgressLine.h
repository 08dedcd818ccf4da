#pragma once

// The progress line of the Gantt panes: per shown task row the difference between its
// baseline date and its current date. The shared state (CBase) owns the list object; the
// records are freed by CBase's owner (FreeAll). The Gantt list pane rebuilds it.
#include "platform/TypedPtrListSort.h"

#include <QtGlobal>

// One row of the progress line (16 bytes): the table row of a task and the baseline start
// minus the current start (or, when only the finish is drawn, the baseline finish minus the
// current finish), in seconds.
struct CDiff {
    qint32 m_nRow = 0;
    qint64 m_nDifference = 0;

    bool operator<(const CDiff& other) const { return m_nRow < other.m_nRow; }
};

// Ordered by ascending row (InsertSorted); equal rows keep their order of insertion.
class CProgressLine : public CTypedPtrListSort<CDiff*>
{
public:
    CProgressLine() = default;
    CProgressLine(const CProgressLine&) = delete;
    CProgressLine& operator=(const CProgressLine&) = delete;

    // Frees every record and empties the list.
    void FreeAll();
};
