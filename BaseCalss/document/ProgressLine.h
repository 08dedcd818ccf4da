#pragma once

// The progress line of the Gantt panes: per shown task row the difference between its
// baseline date and its current date. The shared state (CBase) owns the list object; the
// records are freed by CBase's owner (FreeAll). The Gantt list pane rebuilds it.
#include "foundation/WinRecords.h"
#include "platform/TypedPtrListSort.h"

#include <QPoint>

#include <QtGlobal>

class CConfig;
class CDC;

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

    // The line over the time variance view (BaseCalss/draw/ProgressLineDraw.cpp): from the
    // status date at the top it bends to each row by the row's difference and, after the
    // last row, back to the status date, then runs down to the clip's bottom; in red with
    // DrawShadedLine, shaded when bDraw3D is set. Points are 64-bit model units (x seconds
    // after the time origin), clipped to the clip before they become pixels, so a difference
    // of any size bends the line toward the pane's edge on its own side.
    void Draw(CDC& dc, QPoint pointScroll, const RECT& rectClip, const CConfig& config, int nViewType, qint64 tOrigin,
              qint64 tStatus) const;
};
