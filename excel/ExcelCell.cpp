#include "excel/ExcelCell.h"

#include "excel/ExcelCellFormat.h"

#include <cstring>

void ExcelCell::ClearTexts()
{
    m_strNarrow.clear();
    m_strWide.clear();
}

void ExcelCell::SetInteger(int32_t nValue)
{
    m_nKind = kindInteger;
    m_nInteger = nValue;
}

void ExcelCell::SetDouble(double dValue)
{
    m_nKind = kindDouble;
    m_dDouble = dValue;
}

void ExcelCell::SetString(const QByteArray& strNarrow)
{
    ClearTexts();
    if (strNarrow.isEmpty()) {
        m_nKind = kindEmpty;
        return;
    }
    m_nKind = kindNarrowText;
    m_strNarrow = strNarrow.left(kMaxTextLength);
}

void ExcelCell::SetText(const QString& strWide)
{
    ClearTexts();
    if (strWide.isEmpty()) {
        m_nKind = kindEmpty;
        return;
    }
    m_nKind = kindWideText;
    qsizetype nLength = qMin<qsizetype>(strWide.size(), kMaxTextLength);
    if (nLength < strWide.size() && strWide.at(nLength - 1).isHighSurrogate())
        --nLength;
    m_strWide = strWide.left(nLength);
}

void ExcelCell::SetFormat(ExcelCellFormat& format) { m_nXF = uint32_t(format.XFIndex()); }

void ExcelCell::SetMerged(uint16_t nRows, uint16_t nColumns)
{
    m_nMergedRows = nRows;
    m_nMergedColumns = nColumns;
}

void ExcelCell::SetRK(uint32_t nRK)
{
    const bool bHundredths = nRK & 1;
    if (nRK & 2) {
        const int32_t nValue = int32_t(nRK) >> 2;
        if (!bHundredths)
            SetInteger(nValue);
        else if (nValue % 100 == 0)
            SetInteger(nValue / 100);
        else
            SetDouble(nValue / 100.0);
        return;
    }
    const uint64_t nBits = uint64_t(nRK & ~3u) << 32;
    double dValue;
    std::memcpy(&dValue, &nBits, sizeof dValue);
    SetDouble(bHundredths ? dValue / 100.0 : dValue);
}

void ExcelCell::SetFormula(std::shared_ptr<ExcelFormula> pFormula)
{
    ClearTexts();
    m_nKind = kindFormula;
    m_pFormula = std::move(pFormula);
}
