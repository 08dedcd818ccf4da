#pragma once

// Which links of one paint are wholly painted over by links painted after them. A thin
// segment along an axis paints a run of pixels; a link that paints nothing but runs (no
// arrowhead, no delay indicator, no bold or slanted segment) and whose every run is a
// column of pixels lying in the columns painted by the links after it leaves no pixel of
// its own on the screen: each of its pixels takes the colour of a later link (or of what is
// painted over that later). Likewise a link that is painted fills only the pixels of its
// runs that no later run fills. The links are given from the last painted to the first. Long
// links that cross the visible rows without an end on screen are such columns, mostly in
// the few pixel columns of the days their predecessors end on, so a chart with thousands of
// them paints about one per column.
//
// Only for contexts where a pen of one pixel paints exactly the pixels of its line, opaque
// and nothing else: an image or window of one device pixel a pixel, painted without
// transform, opacity or composition (IsExact).
#include <QRect>

#include <unordered_map>
#include <utility>
#include <vector>

class CDC;
class CSerialStrokes;

class CLinkOverpaint
{
public:
    // Whether painting a link over another on the context gives the later link's pixels
    // exactly, so that a link covered by later ones may be left out and a thin line along an
    // axis may be filled as its run of pixels.
    static bool IsExact(CDC& dc);
    // The device point of the logical origin on a context where IsExact holds (points map by
    // adding it).
    static QPoint GetDeviceOffset(const CDC& dc);
    // The runs (device pixels) the context paints for the strokes' segments, its logical
    // origin at device point pointOffset. bOnlyRuns: whether the strokes paint nothing but
    // these runs.
    static void GetRuns(const CSerialStrokes& strokes, QPoint pointOffset, std::vector<QRect>& runs, bool& bOnlyRuns);

    // Whether every run is a column of pixels lying in the columns added so far.
    bool IsCovered(const std::vector<QRect>& runs) const;
    // Adds the runs that are columns of pixels to the covered pixels.
    void Add(const std::vector<QRect>& runs);
    // The pixels of a run that the columns added so far leave uncovered, as runs appended to
    // pieces (a run that is not a column whole; nothing for an empty run).
    void AddUncovered(const QRect& run, std::vector<QRect>& pieces) const;
    // For each segment of the strokes (thin, filled as runs), the uncovered pixels of its run
    // appended to pieces; appends to starts where each segment's begin in pieces, then where
    // the last one's end. A segment that is not a run gets none (it is drawn with the pen).
    void GetUncovered(const CSerialStrokes& strokes, QPoint pointOffset, std::vector<QRect>& pieces,
                      std::vector<int>& starts) const;

private:
    // Per column, the covered pixels as disjoint, non-adjacent spans sorted by top.
    std::unordered_map<int, std::vector<std::pair<int, int>>> m_columns;
};
