#pragma once

#include <QtGlobal>

class CConfig;

// The cells of the finest header row of a time scale, as the value cells of the variance
// and resource table views walk them: a cell [start, end) follows the previous one with
// end = GetNextScaleTime(previous end + K), where K is the least length of a cell of that
// row at the level (an exact length for fixed cells, a lower bound for decades, years,
// quarters, months and weeks), so that each step moves past the boundary it stands on.
class CScaleCells
{
public:
    explicit CScaleCells(const CConfig& config);

    // K in seconds for a level (0-21) and a number of header rows (1-3); 86400 outside.
    static qint64 GetLeastCellLength(int nLevel, int nHeaderRows);

    // The boundary at or before t (strictly before t for fixed cells) and at or after t.
    qint64 GetPrev(qint64 t) const;
    qint64 GetNext(qint64 t) const;
    // The end of the cell that follows the cell ending at tEnd.
    qint64 GetNextEnd(qint64 tEnd) const;

private:
    const CConfig& m_config;
    qint64 m_nLeast;
};
