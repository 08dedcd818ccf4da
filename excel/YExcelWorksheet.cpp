#include "excel/YExcelWorksheet.h"

#include "excel/ByteCursor.h"

#include <algorithm>

namespace YExcel
{
namespace
{
uint32_t FinishFixed(Record& record, uint32_t nConsumed, const ByteCursor& cursor, uint32_t nDataSize)
{
    record.m_nDataSize = nDataSize;
    record.m_nRecordSize = nDataSize + Record::kHeaderSize;
    return nConsumed && cursor.Ok() ? nConsumed : 0;
}
} // namespace

// INDEX

Worksheet::Index::Index() : m_dbCellPositions(1, 0)
{
    m_nCode = kCode;
    RecordSize();
}

uint32_t Worksheet::Index::DataSize() { return m_nDataSize = 16 + 4 * uint32_t(m_dbCellPositions.size()); }

uint32_t Worksheet::Index::RecordSize() { return ContinuedRecordSize(); }

uint32_t Worksheet::Index::Write(uint8_t* pOut)
{
    DataSize();
    uint8_t* p = PrepareData();
    PutU32(p, m_nReserved);
    PutU32(p + 4, m_nFirstRow);
    PutU32(p + 8, m_nLastRowPlus1);
    PutU32(p + 12, m_nReserved2);
    p += 16;
    for (uint32_t nPosition : m_dbCellPositions) {
        PutU32(p, nPosition);
        p += 4;
    }
    return Record::Write(pOut);
}

uint32_t Worksheet::Index::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    m_nReserved = cursor.U32();
    m_nFirstRow = cursor.U32();
    m_nLastRowPlus1 = cursor.U32();
    m_nReserved2 = cursor.U32();
    m_dbCellPositions.clear();
    while (cursor.Remaining() >= 4)
        m_dbCellPositions.push_back(cursor.U32());
    m_boundaries.clear();
    RecordSize();
    return nConsumed && cursor.Ok() ? nConsumed : 0;
}

// COLINFO

uint32_t Worksheet::ColInfo::Write(uint8_t* pOut)
{
    uint8_t* p = PrepareData();
    PutU16(p, m_nFirstColumn);
    PutU16(p + 2, m_nLastColumn);
    PutU16(p + 4, m_nWidth);
    PutU16(p + 6, m_nXF);
    PutU16(p + 8, m_nOptions);
    PutU16(p + 10, m_nReserved);
    return Record::Write(pOut);
}

uint32_t Worksheet::ColInfo::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    for (uint16_t* pField : {&m_nFirstColumn, &m_nLastColumn, &m_nWidth, &m_nXF, &m_nOptions, &m_nReserved})
        *pField = cursor.U16();
    return FinishFixed(*this, nConsumed, cursor, 12);
}

// DIMENSIONS

uint32_t Worksheet::Dimensions::Write(uint8_t* pOut)
{
    uint8_t* p = PrepareData();
    PutU32(p, m_nFirstRow);
    PutU32(p + 4, m_nLastRowPlus1);
    PutU16(p + 8, m_nFirstColumn);
    PutU16(p + 10, m_nLastColumnPlus1);
    PutU16(p + 12, m_nReserved);
    return Record::Write(pOut);
}

uint32_t Worksheet::Dimensions::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    m_nFirstRow = cursor.U32();
    m_nLastRowPlus1 = cursor.U32();
    m_nFirstColumn = cursor.U16();
    m_nLastColumnPlus1 = cursor.U16();
    m_nReserved = cursor.U16();
    return FinishFixed(*this, nConsumed, cursor, 14);
}

// WINDOW2

uint32_t Worksheet::Window2::Write(uint8_t* pOut)
{
    uint8_t* p = PrepareData();
    PutU16(p, m_nOptions);
    PutU16(p + 2, m_nFirstRow);
    PutU16(p + 4, m_nFirstColumn);
    PutU16(p + 6, m_nGridColor);
    PutU16(p + 8, m_nReserved);
    PutU16(p + 10, m_nPageBreakZoom);
    PutU16(p + 12, m_nNormalZoom);
    PutU32(p + 14, m_nReserved2);
    return Record::Write(pOut);
}

uint32_t Worksheet::Window2::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    for (uint16_t* pField : {&m_nOptions, &m_nFirstRow, &m_nFirstColumn, &m_nGridColor, &m_nReserved,
                             &m_nPageBreakZoom, &m_nNormalZoom})
        *pField = cursor.U16();
    m_nReserved2 = cursor.U32();
    return FinishFixed(*this, nConsumed, cursor, 18);
}

// MERGEDCELLS

Worksheet::MergedCells::MergedCells()
{
    m_nCode = kCode;
    RecordSize();
}

uint32_t Worksheet::MergedCells::DataSize() { return m_nDataSize = 2 + 8 * uint32_t(m_ranges.size()); }

uint32_t Worksheet::MergedCells::RecordSize() { return m_nRecordSize = DataSize() + kHeaderSize; }

uint32_t Worksheet::MergedCells::Write(uint8_t* pOut)
{
    DataSize();
    uint8_t* p = PrepareData();
    PutU16(p, uint16_t(m_ranges.size()));
    p += 2;
    for (const MergedCell& range : m_ranges) {
        PutU16(p, range.nFirstRow);
        PutU16(p + 2, range.nLastRow);
        PutU16(p + 4, range.nFirstColumn);
        PutU16(p + 6, range.nLastColumn);
        p += 8;
    }
    return Record::Write(pOut);
}

uint32_t Worksheet::MergedCells::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    const uint16_t nCount = cursor.U16();
    m_ranges.clear();
    for (uint16_t k = 0; k < nCount && cursor.Ok(); ++k) {
        MergedCell range;
        range.nFirstRow = cursor.U16();
        range.nLastRow = cursor.U16();
        range.nFirstColumn = cursor.U16();
        range.nLastColumn = cursor.U16();
        m_ranges.push_back(range);
    }
    m_boundaries.clear();
    RecordSize();
    return nConsumed && cursor.Ok() ? nConsumed : 0;
}

// ROW

uint32_t Worksheet::CellTable::RowBlock::Row::Write(uint8_t* pOut)
{
    uint8_t* p = PrepareData();
    PutU16(p, m_nRow);
    PutU16(p + 2, m_nFirstColumn);
    PutU16(p + 4, m_nLastColumnPlus1);
    PutU16(p + 6, m_nHeight);
    PutU16(p + 8, m_nReserved);
    PutU16(p + 10, m_nReserved2);
    PutU32(p + 12, m_nOptions);
    return Record::Write(pOut);
}

uint32_t Worksheet::CellTable::RowBlock::Row::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    for (uint16_t* pField : {&m_nRow, &m_nFirstColumn, &m_nLastColumnPlus1, &m_nHeight, &m_nReserved, &m_nReserved2})
        *pField = cursor.U16();
    m_nOptions = cursor.U32();
    return FinishFixed(*this, nConsumed, cursor, 16);
}

// DBCELL

Worksheet::CellTable::RowBlock::DBCell::DBCell()
{
    m_nCode = kCode;
    RecordSize();
}

uint32_t Worksheet::CellTable::RowBlock::DBCell::DataSize()
{
    return m_nDataSize = 4 + 2 * uint32_t(m_cellOffsets.size());
}

uint32_t Worksheet::CellTable::RowBlock::DBCell::RecordSize() { return ContinuedRecordSize(); }

uint32_t Worksheet::CellTable::RowBlock::DBCell::Write(uint8_t* pOut)
{
    DataSize();
    uint8_t* p = PrepareData();
    PutU32(p, m_nRowOffset);
    p += 4;
    for (uint16_t nOffset : m_cellOffsets) {
        PutU16(p, nOffset);
        p += 2;
    }
    return Record::Write(pOut);
}

uint32_t Worksheet::CellTable::RowBlock::DBCell::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    m_nRowOffset = cursor.U32();
    m_cellOffsets.clear();
    while (cursor.Remaining() >= 2)
        m_cellOffsets.push_back(cursor.U16());
    m_boundaries.clear();
    RecordSize();
    return nConsumed && cursor.Ok() ? nConsumed : 0;
}

// Row block

uint32_t Worksheet::CellTable::RowBlock::Write(uint8_t* pOut)
{
    uint8_t* p = pOut;
    for (Row& row : m_rows)
        p += row.Write(p);
    for (const std::shared_ptr<CellBlock>& pHolder : m_cellBlocks) {
        if (CellBlock::CellRecord* pRecord = pHolder->Get())
            p += pRecord->Write(p);
    }
    p += m_dbCell.Write(p);
    return uint32_t(p - pOut);
}

uint32_t Worksheet::CellTable::RowBlock::RecordSize()
{
    uint32_t nSize = 0;
    for (Row& row : m_rows)
        nSize += row.RecordSize();
    for (const std::shared_ptr<CellBlock>& pHolder : m_cellBlocks) {
        if (CellBlock::CellRecord* pRecord = pHolder->Get())
            nSize += pRecord->RecordSize();
    }
    return nSize + m_dbCell.RecordSize();
}

// The worksheet

Worksheet::Worksheet() = default;

namespace
{
// MERGEDCELLS records of up to 1027 ranges each, in order.
template <class TFunction> void ForEachMergedRecord(const std::vector<Worksheet::MergedCells::MergedCell>& ranges, TFunction f)
{
    for (size_t nFirst = 0; nFirst < ranges.size(); nFirst += Worksheet::MergedCells::kMaxRanges) {
        Worksheet::MergedCells record;
        const size_t nLast = std::min(ranges.size(), nFirst + Worksheet::MergedCells::kMaxRanges);
        record.m_ranges.assign(ranges.begin() + qsizetype(nFirst), ranges.begin() + qsizetype(nLast));
        f(record);
    }
}
} // namespace

uint32_t Worksheet::WriteHead(uint8_t* pOut)
{
    uint8_t* p = pOut;
    p += m_bof.Write(p);
    p += m_index.Write(p);
    for (ColInfo& colInfo : m_colInfos)
        p += colInfo.Write(p);
    p += m_dimensions.Write(p);
    return uint32_t(p - pOut);
}

uint32_t Worksheet::HeadSize()
{
    uint32_t nSize = m_bof.RecordSize() + m_index.RecordSize();
    for (ColInfo& colInfo : m_colInfos)
        nSize += colInfo.RecordSize();
    return nSize + m_dimensions.RecordSize();
}

uint32_t Worksheet::WriteTail(uint8_t* pOut)
{
    uint8_t* p = pOut;
    p += m_window2.Write(p);
    ForEachMergedRecord(m_mergedCells, [&](MergedCells& record) { p += record.Write(p); });
    p += m_eof.Write(p);
    return uint32_t(p - pOut);
}

uint32_t Worksheet::TailSize()
{
    const uint32_t nRanges = uint32_t(m_mergedCells.size());
    const uint32_t nMerged = 8 * nRanges + 6 * ((nRanges + MergedCells::kMaxRanges - 1) / MergedCells::kMaxRanges);
    return m_window2.RecordSize() + nMerged + m_eof.RecordSize();
}

uint32_t Worksheet::Write(uint8_t* pOut)
{
    uint8_t* p = pOut;
    p += WriteHead(p);
    for (CellTable::RowBlock& block : m_cellTable.m_rowBlocks)
        p += block.Write(p);
    p += WriteTail(p);
    return uint32_t(p - pOut);
}

uint32_t Worksheet::RecordSize()
{
    uint32_t nSize = HeadSize();
    for (CellTable::RowBlock& block : m_cellTable.m_rowBlocks)
        nSize += block.RecordSize();
    return nSize + TailSize();
}
} // namespace YExcel
