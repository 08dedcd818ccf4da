#pragma once

#include "excel/YExcelWorkbook.h"
#include "excel/YExcelWorksheet.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

class ExcelCell;
class ExcelWorksheet;

// Encodes the stream "Workbook" straight from the worksheet grids: the bytes that
// assembling the record worksheets and writing them gives (the same cell records by
// CExcelCellEncoding, the same shared string table by SharedStringLayout), without a
// record object per cell.
//
// Two passes over each grid. The first takes every text into the shared string table
// (first occurrence, row by row; a narrow and a wide text stay apart even with the same
// characters) and sums the bytes of each row block's cell records, which fixes every
// stream position; the second writes the records into one buffer of the stream's size.
// The globals before the SST and the records around each cell table are written by
// their record objects. Texts are found again through an open-addressing hash table
// over the cells' own characters (no copies); the table and the other scratch lists
// stay allocated between encodings. Owned by its workbook; the grids must not change
// during an encoding.
class CExcelStreamEncoder
{
public:
    // Positions and sizes in the stream are 32-bit: a larger stream is refused.
    static constexpr uint64_t kMaxStreamBytes = 0xF0000000;

    // Encodes the globals and the grids into `stream` and sets the BOUNDSHEET positions of
    // the globals; false, with `stream` left empty, when the stream would pass
    // kMaxStreamBytes. Grids must fit the BIFF8 limits (65536 rows, 256 columns).
    bool Encode(YExcel::Workbook& globals, const std::vector<std::shared_ptr<ExcelWorksheet>>& sheets,
                QByteArray& stream);

private:
    // A text of the shared string table, pointing at the characters of the first cell
    // that holds it: UTF-16 units of a wide text, bytes of a narrow one. A wide text whose
    // characters all fit in one byte is written in the compressed form.
    struct SText {
        const void* pChars = nullptr;
        uint32_t nCount = 0;
        bool bSourceWide = false;
        bool bWide = false;

        bool IsWide() const { return bWide; }
        uint32_t Count() const { return nCount; }
        uint32_t CharBytes() const { return bWide ? 2 * nCount : nCount; }
        bool SplitsPair(uint32_t nBytes) const;
        void WriteChars(uint8_t* pOut, uint32_t nFrom, uint32_t nLength) const;
    };

    // A slot of the hash table: the text's hash and its SST index (kFree when unused).
    struct SSlot {
        uint32_t nHash;
        uint32_t nText;
    };
    static constexpr uint32_t kFree = 0xFFFFFFFF;

    // What the first pass learns of one worksheet.
    struct SSheetPlan {
        YExcel::Worksheet records; // the records around the cell table; no row blocks
        std::vector<uint64_t> blockCellBytes;
        uint64_t nSize = 0;
    };

    void Reset();
    uint32_t Intern(const ExcelCell& cell);
    void GrowTable();
    void Measure(const ExcelWorksheet& sheet, size_t nSheetIndex, SSheetPlan& plan);
    uint8_t* WriteSheet(const ExcelWorksheet& sheet, SSheetPlan& plan, uint8_t* p, size_t& nNextText);

    std::vector<SText> m_texts;
    std::vector<SSlot> m_slots;
    // The SST index of every text cell, in the order the cells are written.
    std::vector<uint32_t> m_cellTexts;
    std::vector<uint32_t> m_sstBoundaries;
    std::vector<uint8_t> m_sstData;
    // An upper bound of the SST's record size, to refuse a stream before laying it out.
    uint64_t m_nSstBound = 0;
};
