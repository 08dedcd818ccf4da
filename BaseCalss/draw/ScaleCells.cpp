#include "BaseCalss/draw/ScaleCells.h"

#include "BaseCalss/config/Config.h"

namespace
{
constexpr qint64 nDay = 86400;

// Per header-row count, the least cell length of the finest row by level.
constexpr qint64 arrLeastOneRow[22] = {314496000, 314496000, 314496000, 314496000, 31449600, 31449600,
                                       31449600,  31449600,  31449600,  31449600,  2332800,  2332800,
                                       2332800,   nDay,      nDay,      nDay,      nDay,     nDay,
                                       nDay,      nDay,      nDay,      nDay};
constexpr qint64 arrLeastTwoRows[22] = {31449600, 31449600, 31449600, 31449600, 2332800, 2332800, 2332800, 2332800,
                                        2332800,  2332800,  nDay,     nDay,     nDay,    nDay,    nDay,    nDay,
                                        28800,    28800,    28800,    3600,     3600,    3600};
constexpr qint64 arrLeastThreeRows[22] = {14515200, 7257600, 7257600, 7257600, 2332800, 2332800, 2332800, 518400,
                                          518400,   518400,  nDay,    nDay,    nDay,    28800,   28800,   28800,
                                          3600,     3600,    3600,    600,     600,     600};
} // namespace

CScaleCells::CScaleCells(const CConfig& config)
    : m_config(config), m_nLeast(GetLeastCellLength(config.GetScalePosTime(), config.m_nScaleRows))
{
}

qint64 CScaleCells::GetLeastCellLength(int nLevel, int nHeaderRows)
{
    if (nLevel < 0 || nLevel > 21)
        return nDay;
    switch (nHeaderRows) {
    case 1:
        return arrLeastOneRow[nLevel];
    case 2:
        return arrLeastTwoRows[nLevel];
    case 3:
        return arrLeastThreeRows[nLevel];
    default:
        return nDay;
    }
}

qint64 CScaleCells::GetPrev(qint64 t) const
{
    return m_config.GetPrevScaleTime(t, -1);
}

qint64 CScaleCells::GetNext(qint64 t) const
{
    return m_config.GetNextScaleTime(t, -1);
}

qint64 CScaleCells::GetNextEnd(qint64 tEnd) const
{
    return m_config.GetNextScaleTime(tEnd + m_nLeast, -1);
}
