#include "excel/ExcelWorksheet.h"

#include "excel/String16.h"

#include <algorithm>

using CellBlock = YExcel::Worksheet::CellTable::RowBlock::CellBlock;

ExcelWorksheet::ExcelWorksheet(ExcelWorkbook& workbook, int nIndex) : m_pWorkbook(&workbook), m_nIndex(nIndex) {}

ExcelCell* ExcelWorksheet::Cell(int32_t nRow, int32_t nColumn)
{
    if (nRow < 0 || nColumn < 0 || nRow > kMaxRow || nColumn > kMaxColumn)
        return nullptr;
    Grow(std::max(m_nRows, nRow + 1), std::max(m_nColumns, nColumn + 1));
    return &m_grid[size_t(nRow)][size_t(nColumn)];
}

void ExcelWorksheet::Grow(int32_t nRows, int32_t nColumns)
{
    if (nColumns > m_nColumns) {
        m_nColumns = nColumns;
        for (std::vector<ExcelCell>& row : m_grid)
            row.resize(size_t(nColumns));
    }
    if (nRows > m_nRows) {
        m_grid.resize(size_t(nRows), std::vector<ExcelCell>(size_t(m_nColumns)));
        m_nRows = nRows;
    }
}

namespace
{
// A narrow form of a formula's string result: characters outside Latin-1 become '?'.
QByteArray NarrowOf(const QString& strText)
{
    QByteArray narrow;
    narrow.reserve(strText.size());
    for (QChar ch : strText)
        narrow.append(ch.unicode() < 0x100 ? char(ch.unicode()) : '?');
    return narrow;
}

// Highest row and column any cell record touches (multi-cell records up to their last).
void Extent(const CellBlock::CellRecord& record, int16_t nKind, int32_t& nRow, int32_t& nColumn)
{
    nRow = record.m_nRow;
    nColumn = record.m_nColumn;
    if (nKind == int16_t(CellBlock::MulRK::kCode)) {
        const auto& mul = static_cast<const CellBlock::MulRK&>(record);
        nColumn = record.m_nColumn + int32_t(mul.m_entries.size()) - 1;
    } else if (nKind == int16_t(CellBlock::MulBlank::kCode)) {
        const auto& mul = static_cast<const CellBlock::MulBlank&>(record);
        nColumn = record.m_nColumn + int32_t(mul.m_xfs.size()) - 1;
    }
}
} // namespace

void ExcelWorksheet::LoadCells(const YExcel::Worksheet& records, const std::vector<YExcel::String16>& sst)
{
    int32_t nRows = 0;
    int32_t nColumns = 0;
    for (const auto& block : records.m_cellTable.m_rowBlocks) {
        for (const auto& pHolder : block.m_cellBlocks) {
            if (!pHolder->Get())
                continue;
            int32_t nRow, nColumn;
            Extent(*pHolder->Get(), pHolder->Kind(), nRow, nColumn);
            nRows = std::max(nRows, nRow + 1);
            nColumns = std::max(nColumns, nColumn + 1);
        }
    }
    m_grid.clear();
    m_nRows = m_nColumns = 0;
    Grow(nRows, nColumns);
    m_colInfos = records.m_colInfos;

    for (const auto& block : records.m_cellTable.m_rowBlocks) {
        for (const auto& pHolder : block.m_cellBlocks) {
            const CellBlock::CellRecord* pRecord = pHolder->Get();
            if (!pRecord)
                continue;
            std::vector<ExcelCell>& row = m_grid[pRecord->m_nRow];
            ExcelCell& cell = row[pRecord->m_nColumn];
            if (const auto* pBlank = pHolder->As<CellBlock::Blank>()) {
                cell.SetXFIndex(pBlank->m_nXF);
            } else if (const auto* pMulBlank = pHolder->As<CellBlock::MulBlank>()) {
                for (size_t k = 0; k < pMulBlank->m_xfs.size(); ++k)
                    row[pRecord->m_nColumn + k].SetXFIndex(pMulBlank->m_xfs[k]);
            } else if (const auto* pNumber = pHolder->As<CellBlock::Number>()) {
                cell.SetDouble(pNumber->m_dValue);
                cell.SetXFIndex(pNumber->m_nXF);
            } else if (const auto* pRK = pHolder->As<CellBlock::RK>()) {
                cell.SetRK(pRK->m_nRK);
                cell.SetXFIndex(pRK->m_nXF);
            } else if (const auto* pMulRK = pHolder->As<CellBlock::MulRK>()) {
                for (size_t k = 0; k < pMulRK->m_entries.size(); ++k) {
                    row[pRecord->m_nColumn + k].SetRK(pMulRK->m_entries[k].nRK);
                    row[pRecord->m_nColumn + k].SetXFIndex(pMulRK->m_entries[k].nXF);
                }
            } else if (const auto* pBoolErr = pHolder->As<CellBlock::BoolErr>()) {
                if (pBoolErr->m_nError == 0)
                    cell.SetInteger(pBoolErr->m_nValue);
                cell.SetXFIndex(pBoolErr->m_nXF);
            } else if (const auto* pLabel = pHolder->As<CellBlock::LabelSST>()) {
                if (pLabel->m_nSST < sst.size()) {
                    const YExcel::String16& text = sst[pLabel->m_nSST];
                    if (text.IsWide())
                        cell.SetText(text.m_strWide);
                    else
                        cell.SetString(text.m_strNarrow);
                }
                cell.SetXFIndex(pLabel->m_nXF);
            } else if (const auto* pFormula = pHolder->As<CellBlock::Formula>()) {
                auto pObject = std::make_shared<ExcelFormula>();
                pObject->nFollowUp = pFormula->m_nFollowUp;
                pObject->tokens = pFormula->m_tokens;
                pObject->dResult = pFormula->m_dResult;
                pObject->strResult = pFormula->m_string.m_nOption ? pFormula->m_string.m_strWide
                                                                  : QString::fromLatin1(pFormula->m_string.m_strNarrow);
                pObject->strResultNarrow = NarrowOf(pObject->strResult);
                if (pFormula->m_nFollowUp == int16_t(CellBlock::Formula::ShrFmla1::kCode)) {
                    const auto& shared = pFormula->m_shrFmla1;
                    pObject->nSharedFirstRow = shared.m_nFirstRow;
                    pObject->nSharedLastRow = shared.m_nLastRow;
                    pObject->nSharedFirstColumn = shared.m_nFirstColumn;
                    pObject->nSharedLastColumn = shared.m_nLastColumn;
                    pObject->nSharedReserved = shared.m_nReserved;
                    pObject->sharedTokens = shared.m_tokens;
                }
                cell.SetFormula(std::move(pObject));
                cell.SetXFIndex(pFormula->m_nXF);
            }
        }
    }
    for (const auto& range : records.m_mergedCells) {
        if (range.nFirstRow < m_grid.size() && range.nFirstColumn < size_t(m_nColumns))
            m_grid[range.nFirstRow][range.nFirstColumn].SetMerged(uint16_t(range.nLastRow - range.nFirstRow + 1),
                                                                  uint16_t(range.nLastColumn - range.nFirstColumn + 1));
    }
}
