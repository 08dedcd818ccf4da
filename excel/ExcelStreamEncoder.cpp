#include "excel/ExcelStreamEncoder.h"

#include "excel/ByteCursor.h"
#include "excel/ExcelCellEncoding.h"
#include "excel/ExcelWorksheet.h"
#include "excel/SharedStringLayout.h"
#include "foundation/Assert.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

using CellBlock = YExcel::Worksheet::CellTable::RowBlock::CellBlock;

namespace
{
constexpr int32_t kRowsPerBlock = 32;
constexpr uint32_t kRowRecordSize = 20;

bool IsHighSurrogate(char16_t unit)
{
    return (unit & 0xFC00) == 0xD800;
}
bool IsLowSurrogate(char16_t unit)
{
    return (unit & 0xFC00) == 0xDC00;
}

// 64-bit multiply-and-fold hash of a text's bytes. Texts beyond 512 bytes are sampled
// (both ends and 64 words spread over the middle), so a long text repeated in many cells
// costs the same as a short one; equal samples only make the comparison run.
uint32_t HashBytes(const uint8_t* p, size_t nBytes, bool bWide)
{
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (uint64_t(nBytes) << 1 | (bWide ? 1 : 0));
    auto mix = [&h](uint64_t nWord) {
        h = (h ^ nWord) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    auto word = [&](size_t nAt) {
        uint64_t nWord;
        std::memcpy(&nWord, p + nAt, sizeof nWord);
        mix(nWord);
    };
    if (nBytes <= 512) {
        size_t k = 0;
        for (; k + 8 <= nBytes; k += 8)
            word(k);
        if (k < nBytes) {
            uint64_t nTail = 0;
            std::memcpy(&nTail, p + k, nBytes - k);
            mix(nTail);
        }
    } else {
        for (size_t k = 0; k < 256; k += 8)
            word(k);
        for (size_t k = nBytes - 256; k < nBytes; k += 8)
            word(k);
        const size_t nStep = (nBytes - 8) / 64;
        for (size_t k = 0; k < 64; ++k)
            word(k * nStep);
    }
    return uint32_t(h >> 32) ^ uint32_t(h);
}

bool AnyBeyondOneByte(const char16_t* pUnits, uint32_t nCount)
{
    for (uint32_t k = 0; k < nCount; ++k) {
        if (pUnits[k] > 0xFF)
            return true;
    }
    return false;
}

bool SameText(const void* pA, const void* pB, uint32_t nBytes)
{
    return pA == pB || std::memcmp(pA, pB, nBytes) == 0;
}

// Row, column and format of a single-cell record after its header.
uint8_t* PutCell(uint8_t* p, uint16_t nCode, uint16_t nDataSize, int32_t nRow, int32_t nColumn, uint16_t nXF)
{
    YExcel::PutU16(p, nCode);
    YExcel::PutU16(p + 2, nDataSize);
    YExcel::PutU16(p + 4, uint16_t(nRow));
    YExcel::PutU16(p + 6, uint16_t(nColumn));
    YExcel::PutU16(p + 8, nXF);
    return p + 10;
}

int32_t BlockRows(int32_t nRows, size_t nBlock)
{
    return std::min<int32_t>(kRowsPerBlock, nRows - int32_t(nBlock) * kRowsPerBlock);
}
} // namespace

// Texts

bool CExcelStreamEncoder::SText::SplitsPair(uint32_t nBytes) const
{
    if (!bWide || nBytes < 2 || nBytes / 2 >= nCount)
        return false;
    const auto* pUnits = static_cast<const char16_t*>(pChars);
    return IsHighSurrogate(pUnits[nBytes / 2 - 1]) && IsLowSurrogate(pUnits[nBytes / 2]);
}

void CExcelStreamEncoder::SText::WriteChars(uint8_t* pOut, uint32_t nFrom, uint32_t nLength) const
{
    if (!nLength)
        return;
    if (bWide) {
        qToLittleEndian<char16_t>(static_cast<const char16_t*>(pChars) + nFrom / 2, nLength / 2, pOut);
    } else if (bSourceWide) {
        const char16_t* pUnits = static_cast<const char16_t*>(pChars) + nFrom;
        for (uint32_t k = 0; k < nLength; ++k)
            pOut[k] = uint8_t(pUnits[k]);
    } else {
        std::memcpy(pOut, static_cast<const uint8_t*>(pChars) + nFrom, nLength);
    }
}

void CExcelStreamEncoder::Reset()
{
    m_texts.clear();
    m_cellTexts.clear();
    std::fill(m_slots.begin(), m_slots.end(), SSlot{0, kFree});
    m_nSstBound = 0;
}

void CExcelStreamEncoder::GrowTable()
{
    std::vector<SSlot> slots(std::max<size_t>(4096, 2 * m_slots.size()), SSlot{0, kFree});
    const size_t nMask = slots.size() - 1;
    for (const SSlot& slot : m_slots) {
        if (slot.nText == kFree)
            continue;
        size_t k = slot.nHash & nMask;
        while (slots[k].nText != kFree)
            k = (k + 1) & nMask;
        slots[k] = slot;
    }
    m_slots.swap(slots);
}

// The SST index of a text cell's text, entering the text at the next index when it is
// new. Linear probing in a table kept at most half full.
uint32_t CExcelStreamEncoder::Intern(const ExcelCell& cell)
{
    SText key;
    key.bSourceWide = cell.Kind() == ExcelCell::kindWideText;
    if (key.bSourceWide) {
        key.pChars = cell.WideText().utf16();
        key.nCount = uint32_t(cell.WideText().size());
    } else {
        key.pChars = cell.NarrowText().constData();
        key.nCount = uint32_t(cell.NarrowText().size());
    }
    const uint32_t nSourceBytes = key.bSourceWide ? 2 * key.nCount : key.nCount;
    const uint32_t nHash = HashBytes(static_cast<const uint8_t*>(key.pChars), nSourceBytes, key.bSourceWide);
    if (2 * (m_texts.size() + 1) > m_slots.size())
        GrowTable();
    const size_t nMask = m_slots.size() - 1;
    for (size_t k = nHash & nMask;; k = (k + 1) & nMask) {
        SSlot& slot = m_slots[k];
        if (slot.nText == kFree) {
            key.bWide = key.bSourceWide && AnyBeyondOneByte(static_cast<const char16_t*>(key.pChars), key.nCount);
            slot = {nHash, uint32_t(m_texts.size())};
            m_texts.push_back(key);
            const uint64_t nBytes = key.CharBytes();
            m_nSstBound += 3 + nBytes + 5 * (nBytes / 8000 + 1);
            return slot.nText;
        }
        const SText& text = m_texts[slot.nText];
        if (slot.nHash == nHash && text.bSourceWide == key.bSourceWide && text.nCount == key.nCount &&
            SameText(text.pChars, key.pChars, nSourceBytes))
            return slot.nText;
    }
}

// First pass over one grid: the records around the cell table (as the assembly sets
// them), the texts, the merged ranges and the bytes of each row block's cell records.
void CExcelStreamEncoder::Measure(const ExcelWorksheet& sheet, size_t nSheetIndex, SSheetPlan& plan)
{
    const int32_t n = sheet.RowCount();
    const int32_t c = sheet.ColumnCount();
    YExcel::Worksheet& records = plan.records;
    // The first used row and column are those of the first cell visited, row 0 and
    // column 0, and 0 as well when there is none.
    records.m_index.m_nFirstRow = 0;
    records.m_index.m_nLastRowPlus1 = uint32_t(n);
    records.m_index.m_dbCellPositions.assign(size_t((n - 1) / kRowsPerBlock + 1), 0);
    records.m_colInfos = sheet.ColInfos();
    records.m_dimensions.m_nFirstRow = 0;
    records.m_dimensions.m_nLastRowPlus1 = uint32_t(n);
    records.m_dimensions.m_nFirstColumn = 0;
    records.m_dimensions.m_nLastColumnPlus1 = uint16_t(c);
    if (nSheetIndex > 0)
        records.m_window2.m_nOptions &= uint16_t(~YExcel::Worksheet::Window2::kSelected);
    plan.blockCellBytes.assign(size_t((n + kRowsPerBlock - 1) / kRowsPerBlock), 0);

    for (int32_t e = 0; e < n && c > 0; ++e) {
        const ExcelCell* pRow = &sheet.At(e, 0);
        uint64_t nBytes = 0;
        for (int32_t i = 0; i < c;) {
            const CExcelCellEncoding::SChoice choice = CExcelCellEncoding::Choose(pRow, c, i);
            switch (choice.eRecord) {
            case CExcelCellEncoding::recordBlank:
                nBytes += CExcelCellEncoding::kBlankSize;
                break;
            case CExcelCellEncoding::recordNumber:
                nBytes += CExcelCellEncoding::kNumberSize;
                break;
            case CExcelCellEncoding::recordRK:
                nBytes += CExcelCellEncoding::kRKSize;
                break;
            case CExcelCellEncoding::recordMulRK:
                nBytes += CExcelCellEncoding::MulRKSize(uint32_t(choice.nEnd - i));
                break;
            case CExcelCellEncoding::recordLabelSST:
                nBytes += CExcelCellEncoding::kLabelSSTSize;
                m_cellTexts.push_back(Intern(pRow[i]));
                break;
            case CExcelCellEncoding::recordFormula: {
                CellBlock::Formula formula;
                CExcelCellEncoding::FillFormula(formula, pRow[i]);
                nBytes += formula.RecordSize();
                break;
            }
            }
            i = choice.nEnd;
        }
        for (int32_t l = 0; l < c; ++l) {
            const ExcelCell& cell = pRow[l];
            if (cell.MergedRows() > 1 || cell.MergedColumns() > 1)
                records.m_mergedCells.push_back({uint16_t(e), uint16_t(e + cell.MergedRows() - 1), uint16_t(l),
                                                 uint16_t(l + cell.MergedColumns() - 1)});
        }
        plan.blockCellBytes[size_t(e / kRowsPerBlock)] += nBytes;
    }

    plan.nSize = uint64_t(records.HeadSize()) + records.TailSize();
    for (size_t k = 0; k < plan.blockCellBytes.size(); ++k) {
        const uint32_t nRows = c > 0 ? uint32_t(BlockRows(n, k)) : 0;
        plan.nSize += kRowRecordSize * nRows + plan.blockCellBytes[k] + YExcel::Record::PartsSize(4 + 2 * nRows, 0);
    }
}

// Second pass over one grid: BOF to DIMENSIONS, each row block (ROW records, cell
// records, DBCELL), WINDOW2 to EOF. The INDEX positions are already set.
uint8_t* CExcelStreamEncoder::WriteSheet(const ExcelWorksheet& sheet, SSheetPlan& plan, uint8_t* p, size_t& nNextText)
{
    using YExcel::PutF64;
    using YExcel::PutU16;
    using YExcel::PutU32;
    const int32_t n = sheet.RowCount();
    const int32_t c = sheet.ColumnCount();
    p += plan.records.WriteHead(p);
    for (size_t k = 0; k < plan.blockCellBytes.size(); ++k) {
        const int32_t nFirst = int32_t(k) * kRowsPerBlock;
        const int32_t nRows = c > 0 ? BlockRows(n, k) : 0;
        for (int32_t e = nFirst; e < nFirst + nRows; ++e) {
            PutU16(p, YExcel::Worksheet::CellTable::RowBlock::Row::kCode);
            PutU16(p + 2, 16);
            PutU16(p + 4, uint16_t(e));
            PutU16(p + 6, 0);
            PutU16(p + 8, uint16_t(c));
            PutU16(p + 10, 0x00FF);
            PutU32(p + 12, 0);
            PutU32(p + 16, 0x0100);
            p += kRowRecordSize;
        }
        // Each row's offset: the first from the second ROW record, each later one from
        // the previous row's first cell record.
        uint16_t offsets[kRowsPerBlock];
        uint32_t nPrevious = kRowRecordSize * uint32_t(nRows) - kRowRecordSize;
        const uint8_t* pCells = p;
        for (int32_t r = 0; r < nRows; ++r) {
            const int32_t e = nFirst + r;
            offsets[r] = uint16_t(nPrevious);
            const uint8_t* pRowStart = p;
            const ExcelCell* pRow = &sheet.At(e, 0);
            for (int32_t i = 0; i < c;) {
                const ExcelCell& cell = pRow[i];
                const uint16_t nXF = uint16_t(cell.XFIndex());
                const CExcelCellEncoding::SChoice choice = CExcelCellEncoding::Choose(pRow, c, i);
                switch (choice.eRecord) {
                case CExcelCellEncoding::recordBlank:
                    p = PutCell(p, CellBlock::Blank::kCode, 6, e, i, nXF);
                    break;
                case CExcelCellEncoding::recordNumber:
                    p = PutCell(p, CellBlock::Number::kCode, 14, e, i, nXF);
                    PutF64(p, CExcelCellEncoding::NumberValue(cell));
                    p += 8;
                    break;
                case CExcelCellEncoding::recordRK:
                    p = PutCell(p, CellBlock::RK::kCode, 10, e, i, nXF);
                    PutU32(p, CExcelCellEncoding::CellRK(cell));
                    p += 4;
                    break;
                case CExcelCellEncoding::recordLabelSST:
                    p = PutCell(p, CellBlock::LabelSST::kCode, 10, e, i, nXF);
                    PutU32(p, m_cellTexts[nNextText++]);
                    p += 4;
                    break;
                case CExcelCellEncoding::recordMulRK: {
                    // Within one record: a row holds at most 256 cells.
                    const uint32_t nCells = uint32_t(choice.nEnd - i);
                    VELM_ASSERT(6 + 6 * nCells <= YExcel::Record::kMaxDataSize);
                    PutU16(p, CellBlock::MulRK::kCode);
                    PutU16(p + 2, uint16_t(6 + 6 * nCells));
                    PutU16(p + 4, uint16_t(e));
                    PutU16(p + 6, uint16_t(i));
                    p += 8;
                    for (int32_t m = i; m < choice.nEnd; ++m) {
                        PutU16(p, uint16_t(pRow[m].XFIndex()));
                        PutU32(p + 2, CExcelCellEncoding::CellRK(pRow[m]));
                        p += 6;
                    }
                    PutU16(p, uint16_t(choice.nEnd - 1));
                    p += 2;
                    break;
                }
                case CExcelCellEncoding::recordFormula: {
                    CellBlock::Formula formula;
                    formula.m_nRow = uint16_t(e);
                    formula.m_nColumn = uint16_t(i);
                    formula.m_nXF = nXF;
                    CExcelCellEncoding::FillFormula(formula, cell);
                    formula.RecordSize();
                    p += formula.Write(p);
                    break;
                }
                }
                i = choice.nEnd;
            }
            nPrevious = uint32_t(p - pRowStart);
        }
        const uint32_t nCellBytes = uint32_t(p - pCells);
        VELM_ASSERT(nCellBytes == plan.blockCellBytes[k]);
        PutU16(p, YExcel::Worksheet::CellTable::RowBlock::DBCell::kCode);
        PutU16(p + 2, uint16_t(4 + 2 * nRows));
        PutU32(p + 4, kRowRecordSize * uint32_t(nRows) + nCellBytes);
        p += 8;
        for (int32_t r = 0; r < nRows; ++r) {
            PutU16(p, offsets[r]);
            p += 2;
        }
    }
    p += plan.records.WriteTail(p);
    return p;
}

bool CExcelStreamEncoder::Encode(YExcel::Workbook& globals, const std::vector<std::shared_ptr<ExcelWorksheet>>& sheets,
                                 QByteArray& stream)
{
    stream.clear();
    Reset();
    std::vector<SSheetPlan> plans(sheets.size());
    uint64_t nSheetsSize = 0;
    for (size_t s = 0; s < sheets.size(); ++s) {
        Measure(*sheets[s], s, plans[s]);
        nSheetsSize += plans[s].nSize;
    }
    const uint64_t nHeadSize = globals.HeadSize() + globals.m_eof.RecordSize();
    if (nHeadSize + 65536 + m_nSstBound + nSheetsSize > kMaxStreamBytes)
        return false;

    const uint32_t nSstData = YExcel::SharedStringLayout::LayOut(m_texts, m_sstBoundaries);
    const uint32_t nGlobalsSize = uint32_t(nHeadSize) + YExcel::Record::PartsSize(nSstData, m_sstBoundaries.size());
    const uint32_t nStreamSize = nGlobalsSize + uint32_t(nSheetsSize);

    // Stream positions: every worksheet's BOF, and every row block's DBCELL.
    uint32_t nPosition = nGlobalsSize;
    for (size_t s = 0; s < plans.size(); ++s) {
        if (s < globals.m_boundSheets.size())
            globals.m_boundSheets[s].m_nPosition = nPosition;
        SSheetPlan& plan = plans[s];
        const int32_t n = sheets[s]->RowCount();
        const bool bRows = sheets[s]->ColumnCount() > 0;
        uint32_t p = nPosition + plan.records.HeadSize();
        for (size_t k = 0; k < plan.blockCellBytes.size(); ++k) {
            const uint32_t nRows = bRows ? uint32_t(BlockRows(n, k)) : 0;
            p += kRowRecordSize * nRows + uint32_t(plan.blockCellBytes[k]);
            if (k < plan.records.m_index.m_dbCellPositions.size())
                plan.records.m_index.m_dbCellPositions[k] = p;
            p += YExcel::Record::PartsSize(4 + 2 * nRows, 0);
        }
        nPosition += uint32_t(plan.nSize);
    }

    stream = QByteArray(qsizetype(nStreamSize), Qt::Uninitialized);
    uint8_t* const pStart = reinterpret_cast<uint8_t*>(stream.data());
    uint8_t* p = pStart;
    p += globals.WriteHead(p);
    m_sstData.assign(nSstData, 0);
    YExcel::SharedStringLayout::Encode(m_texts, uint32_t(m_cellTexts.size()), uint32_t(m_texts.size()),
                                       m_sstData.data(), nSstData, m_sstBoundaries);
    p += YExcel::Record::WriteParts(p, YExcel::Workbook::SharedStringTable::kCode, m_sstData.data(), nSstData,
                                    m_sstBoundaries);
    p += globals.m_eof.Write(p);
    size_t nNextText = 0;
    for (size_t s = 0; s < sheets.size(); ++s)
        p = WriteSheet(*sheets[s], plans[s], p, nNextText);
    VELM_ASSERT(p == pStart + nStreamSize);
    return true;
}
