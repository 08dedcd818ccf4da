#include "excel/ExcelCellEncoding.h"

#include <cstring>
#include <limits>

namespace
{
// The RK integer form holds 30 bits.
constexpr int32_t kMinRKInteger = -(1 << 29);
constexpr int32_t kMaxRKInteger = (1 << 29) - 1;

// Truncation toward zero to a signed 32-bit integer; out of range (and NaN) gives
// -2147483648, as the processor's conversion does.
int32_t TruncateToInt32(double dValue)
{
    if (!(dValue > -2147483649.0 && dValue < 2147483648.0))
        return std::numeric_limits<int32_t>::min();
    return int32_t(dValue);
}

int32_t TimesHundred(int32_t nValue)
{
    return int32_t(uint32_t(nValue) * 100u);
}

uint32_t UpperBits(double dValue)
{
    uint64_t nBits;
    std::memcpy(&nBits, &dValue, sizeof nBits);
    return uint32_t(nBits >> 32);
}

double FromUpperBits(uint32_t nUpper)
{
    const uint64_t nBits = uint64_t(nUpper) << 32;
    double dValue;
    std::memcpy(&dValue, &nBits, sizeof dValue);
    return dValue;
}
} // namespace

// RK value of a double: the value itself when it is whole in hundredths, else the
// hundredfold with bit 0 set; the upper 30 bits of its IEEE 754 form.
uint32_t CExcelCellEncoding::DoubleRK(double dValue)
{
    if (TimesHundred(TruncateToInt32(dValue)) == TruncateToInt32(dValue * 100))
        return UpperBits(dValue) & ~3u;
    return (UpperBits(dValue * 100) & ~3u) | 1u;
}

double CExcelCellEncoding::DecodeDoubleRK(uint32_t nRK)
{
    const double dValue = FromUpperBits(nRK & ~3u);
    return (nRK & 1) ? dValue / 100 : dValue;
}

// A double goes into RK when its value cut after two decimals equals the value cut after
// four, and the RK form gives it back exactly (else NUMBER keeps every bit).
bool CExcelCellEncoding::QualifiesForRK(double dValue)
{
    if (TimesHundred(TruncateToInt32(dValue * 100)) != TruncateToInt32(dValue * 10000))
        return false;
    return DecodeDoubleRK(DoubleRK(dValue)) == dValue;
}

bool CExcelCellEncoding::IntegerFitsRK(int32_t nValue)
{
    return nValue >= kMinRKInteger && nValue <= kMaxRKInteger;
}

uint32_t CExcelCellEncoding::IntegerRK(int32_t nValue)
{
    return uint32_t(nValue) * 4u + 2u;
}

bool CExcelCellEncoding::ContinuesRun(const ExcelCell& cell, int32_t nKind)
{
    if (cell.Kind() != nKind)
        return false;
    return nKind == ExcelCell::kindInteger ? IntegerFitsRK(cell.Integer()) : QualifiesForRK(cell.Double());
}

uint32_t CExcelCellEncoding::CellRK(const ExcelCell& cell)
{
    return cell.Kind() == ExcelCell::kindInteger ? IntegerRK(cell.Integer()) : DoubleRK(cell.Double());
}

double CExcelCellEncoding::NumberValue(const ExcelCell& cell)
{
    return cell.Kind() == ExcelCell::kindInteger ? double(cell.Integer()) : cell.Double();
}

CExcelCellEncoding::SChoice CExcelCellEncoding::Choose(const ExcelCell* pRow, int32_t nColumns, int32_t nColumn)
{
    const ExcelCell& cell = pRow[nColumn];
    switch (cell.Kind()) {
    case ExcelCell::kindInteger:
    case ExcelCell::kindDouble: {
        if (!ContinuesRun(cell, cell.Kind()))
            return {recordNumber, nColumn + 1};
        int32_t j = nColumn + 1;
        while (j < nColumns && ContinuesRun(pRow[j], cell.Kind()))
            ++j;
        return {j > nColumn + 1 ? recordMulRK : recordRK, j};
    }
    case ExcelCell::kindNarrowText:
    case ExcelCell::kindWideText:
        return {recordLabelSST, nColumn + 1};
    case ExcelCell::kindFormula:
        return {recordFormula, nColumn + 1};
    default:
        return {recordBlank, nColumn + 1};
    }
}

void CExcelCellEncoding::FillFormula(YExcel::Worksheet::CellTable::RowBlock::CellBlock::Formula& record,
                                     const ExcelCell& cell)
{
    using Formula = YExcel::Worksheet::CellTable::RowBlock::CellBlock::Formula;
    const std::shared_ptr<ExcelFormula>& pFormula = cell.Formula();
    if (!pFormula)
        return;
    record.m_nFollowUp = pFormula->nFollowUp;
    record.m_dResult = pFormula->dResult;
    record.m_tokens = pFormula->tokens;
    if (pFormula->nFollowUp == int16_t(Formula::ShrFmla1::kCode)) {
        Formula::ShrFmla1& shared = record.m_shrFmla1;
        shared.m_nFirstRow = pFormula->nSharedFirstRow;
        shared.m_nLastRow = pFormula->nSharedLastRow;
        shared.m_nFirstColumn = pFormula->nSharedFirstColumn;
        shared.m_nLastColumn = pFormula->nSharedLastColumn;
        shared.m_nReserved = pFormula->nSharedReserved;
        shared.m_tokens = pFormula->sharedTokens;
    }
    if (!pFormula->strResult.isEmpty()) {
        record.m_string.m_nOption = 1;
        record.m_string.m_strWide = pFormula->strResult;
    }
}
