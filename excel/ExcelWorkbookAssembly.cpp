// The assembly of the grids into records and the stream offsets of INDEX and DBCELL.
#include "excel/ExcelWorkbook.h"

#include "excel/ExcelCellEncoding.h"

#include <map>

using RowBlock = YExcel::Worksheet::CellTable::RowBlock;
using CellBlock = RowBlock::CellBlock;

namespace
{
constexpr uint32_t kNoRowYet = 100000;
constexpr uint16_t kNoColumnYet = 1000;

// A wide text in the shared string table: in the compressed form (one byte a character)
// when every character fits in it, as the format allows; the file then holds no byte the
// text does not need. The entry stays apart from a narrow text with the same characters.
YExcel::String16 SharedWideText(const QString& strText)
{
    for (QChar ch : strText) {
        if (ch.unicode() > 0xFF)
            return YExcel::String16::Wide(strText);
    }
    return YExcel::String16::Narrow(strText.toLatin1());
}

// The text-to-index maps of one assembly and the shared string table they fill.
struct SStringTable {
    YExcel::Workbook::SharedStringTable& sst;
    std::map<QByteArray, uint32_t> narrow;
    std::map<QString, uint32_t> wide;

    template <class TMap, class TText> uint32_t Add(TMap& map, const TText& text, YExcel::String16 (*make)(const TText&))
    {
        ++sst.m_nTotal;
        auto [it, bInserted] = map.try_emplace(text, sst.m_nUnique);
        if (bInserted) {
            sst.m_strings.push_back(make(text));
            ++sst.m_nUnique;
        }
        return it->second;
    }
};

void ReserveHolders(std::vector<std::shared_ptr<CellBlock>>& holders)
{
    if (holders.capacity() < 1000)
        holders.reserve(1000);
    else if (holders.size() % 1000 == 0)
        holders.reserve(holders.size() + 1000);
}

// The records of row e; returns nothing, appends to the block.
void AssembleRow(const ExcelWorksheet& sheet, int32_t e, YExcel::Worksheet& records, RowBlock& block,
                 SStringTable& strings)
{
    const int32_t c = sheet.ColumnCount();
    const int32_t n = sheet.RowCount();
    int32_t i = 0;
    while (i < c) {
        const ExcelCell& cell = sheet.At(e, i);
        if (records.m_index.m_nFirstRow == kNoRowYet) {
            records.m_index.m_nFirstRow = uint32_t(e);
            records.m_dimensions.m_nFirstRow = uint32_t(e);
            records.m_index.m_dbCellPositions.assign(size_t((n - e - 1) / 32 + 1), 0);
        }
        if (records.m_dimensions.m_nFirstColumn == kNoColumnYet)
            records.m_dimensions.m_nFirstColumn = uint16_t(i);
        if (i == 0) {
            if (block.m_rows.empty()) {
                block.m_rows.reserve(32);
                block.m_dbCell.m_cellOffsets.reserve(32);
            }
            RowBlock::Row row;
            row.m_nRow = uint16_t(e);
            row.m_nFirstColumn = 0;
            row.m_nLastColumnPlus1 = uint16_t(c);
            block.m_rows.push_back(row);
            block.m_dbCell.m_cellOffsets.push_back(0);
        }
        ReserveHolders(block.m_cellBlocks);
        auto pHolder = std::make_shared<CellBlock>();
        block.m_cellBlocks.push_back(pHolder);
        const uint16_t nXF = uint16_t(cell.XFIndex());
        const CExcelCellEncoding::SChoice choice = CExcelCellEncoding::Choose(&sheet.At(e, 0), c, i);

        switch (choice.eRecord) {
        case CExcelCellEncoding::recordNumber: {
            pHolder->SetKind(int16_t(CellBlock::Number::kCode));
            auto* pNumber = pHolder->As<CellBlock::Number>();
            pNumber->m_nXF = nXF;
            pNumber->m_dValue = CExcelCellEncoding::NumberValue(cell);
            break;
        }
        case CExcelCellEncoding::recordMulRK: {
            pHolder->SetKind(int16_t(CellBlock::MulRK::kCode));
            auto* pMulRK = pHolder->As<CellBlock::MulRK>();
            pMulRK->m_entries.reserve(size_t(choice.nEnd - i));
            for (int32_t k = i; k < choice.nEnd; ++k) {
                const ExcelCell& member = sheet.At(e, k);
                pMulRK->m_entries.push_back({uint16_t(member.XFIndex()), CExcelCellEncoding::CellRK(member)});
            }
            pMulRK->m_nLastColumn = uint16_t(choice.nEnd - 1);
            break;
        }
        case CExcelCellEncoding::recordRK: {
            pHolder->SetKind(int16_t(CellBlock::RK::kCode));
            auto* pRK = pHolder->As<CellBlock::RK>();
            pRK->m_nXF = nXF;
            pRK->m_nRK = CExcelCellEncoding::CellRK(cell);
            break;
        }
        case CExcelCellEncoding::recordLabelSST: {
            pHolder->SetKind(int16_t(CellBlock::LabelSST::kCode));
            auto* pLabel = pHolder->As<CellBlock::LabelSST>();
            pLabel->m_nXF = nXF;
            pLabel->m_nSST = cell.Kind() == ExcelCell::kindNarrowText
                                 ? strings.Add(strings.narrow, cell.NarrowText(), &YExcel::String16::Narrow)
                                 : strings.Add(strings.wide, cell.WideText(), &SharedWideText);
            break;
        }
        case CExcelCellEncoding::recordFormula: {
            pHolder->SetKind(int16_t(CellBlock::Formula::kCode));
            auto* pFormula = pHolder->As<CellBlock::Formula>();
            pFormula->m_nXF = nXF;
            CExcelCellEncoding::FillFormula(*pFormula, cell);
            break;
        }
        case CExcelCellEncoding::recordBlank: {
            pHolder->SetKind(int16_t(CellBlock::Blank::kCode));
            pHolder->As<CellBlock::Blank>()->m_nXF = nXF;
            break;
        }
        }
        pHolder->Get()->m_nRow = uint16_t(e);
        pHolder->Get()->m_nColumn = uint16_t(i);
        i = choice.nEnd;
    }
}

void AssembleSheet(const ExcelWorksheet& sheet, size_t nSheetIndex, YExcel::Worksheet& records, SStringTable& strings)
{
    const int32_t n = sheet.RowCount();
    const int32_t c = sheet.ColumnCount();
    records.m_index.m_nFirstRow = kNoRowYet;
    records.m_index.m_nLastRowPlus1 = uint32_t(n);
    records.m_colInfos = sheet.ColInfos();
    records.m_dimensions.m_nFirstRow = kNoRowYet;
    records.m_dimensions.m_nLastRowPlus1 = uint32_t(n);
    records.m_dimensions.m_nFirstColumn = kNoColumnYet;
    records.m_dimensions.m_nLastColumnPlus1 = uint16_t(c);
    if (nSheetIndex > 0)
        records.m_window2.m_nOptions &= uint16_t(~YExcel::Worksheet::Window2::kSelected);
    records.m_cellTable.m_rowBlocks.resize(size_t((n + 31) / 32));

    for (int32_t e = 0; e < n; ++e)
        AssembleRow(sheet, e, records, records.m_cellTable.m_rowBlocks[size_t(e / 32)], strings);

    for (int32_t k = 0; k < n; ++k) {
        for (int32_t l = 0; l < c; ++l) {
            const ExcelCell& cell = sheet.At(k, l);
            if (cell.MergedRows() > 1 || cell.MergedColumns() > 1)
                records.m_mergedCells.push_back({uint16_t(k), uint16_t(k + cell.MergedRows() - 1), uint16_t(l),
                                                 uint16_t(l + cell.MergedColumns() - 1)});
        }
    }

    if (records.m_index.m_nFirstRow == kNoRowYet) {
        records.m_index.m_nFirstRow = 0;
        records.m_dimensions.m_nFirstRow = 0;
        records.m_index.m_dbCellPositions.assign(size_t((n - 1) / 32 + 1), 0);
    }
    if (records.m_dimensions.m_nFirstColumn == kNoColumnYet)
        records.m_dimensions.m_nFirstColumn = 0;
}
} // namespace

void ExcelWorkbook::AssembleRecords()
{
    SStringTable strings{m_globals.m_sst, {}, {}};
    m_records.clear();
    m_records.resize(m_sheets.size());
    m_globals.m_sst.m_nTotal = 0;
    m_globals.m_sst.m_nUnique = 0;
    m_globals.m_sst.m_strings.clear();
    for (size_t s = 0; s < m_sheets.size(); ++s)
        AssembleSheet(*m_sheets[s], s, m_records[s], strings);
}

void ExcelWorkbook::ComputeOffsets()
{
    uint32_t nSheetPosition = m_globals.RecordSize();
    for (YExcel::Worksheet& sheet : m_records) {
        uint32_t p = nSheetPosition + sheet.m_bof.RecordSize() + sheet.m_index.RecordSize();
        for (YExcel::Worksheet::ColInfo& colInfo : sheet.m_colInfos)
            p += colInfo.RecordSize();
        p += sheet.m_dimensions.RecordSize();

        std::vector<RowBlock>& blocks = sheet.m_cellTable.m_rowBlocks;
        for (size_t k = 0; k < blocks.size(); ++k) {
            RowBlock& block = blocks[k];
            uint32_t nRows = 0;
            for (RowBlock::Row& row : block.m_rows)
                nRows += row.RecordSize();
            uint32_t nCells = 0;
            for (const auto& pHolder : block.m_cellBlocks)
                nCells += pHolder->Get() ? pHolder->Get()->RecordSize() : 0;
            p += nRows + nCells;
            if (k < sheet.m_index.m_dbCellPositions.size())
                sheet.m_index.m_dbCellPositions[k] = p;
            block.m_dbCell.m_nRowOffset = nRows + nCells;

            // The first row's offset counts from the second ROW record, each later one
            // from the previous row's first cell record.
            size_t nCursor = 0;
            uint32_t nRunning = nRows - 20;
            for (size_t r = 0; r < block.m_rows.size() && r < block.m_dbCell.m_cellOffsets.size(); ++r) {
                while (nCursor < block.m_cellBlocks.size() &&
                       (!block.m_cellBlocks[nCursor]->Get() ||
                        block.m_cellBlocks[nCursor]->Get()->m_nRow < block.m_rows[r].m_nRow)) {
                    if (CellBlock::CellRecord* pRecord = block.m_cellBlocks[nCursor]->Get())
                        nRunning += pRecord->RecordSize();
                    ++nCursor;
                }
                if (nCursor == block.m_cellBlocks.size())
                    break;
                block.m_dbCell.m_cellOffsets[r] = uint16_t(nRunning);
                nRunning = 0;
            }
            p += block.m_dbCell.RecordSize();
        }
        nSheetPosition += sheet.RecordSize();
    }
}
