#pragma once

#include "excel/BOF.h"
#include "excel/Record.h"
#include "excel/YEOF.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

namespace YExcel
{
// One worksheet's record set: BOF, INDEX, COLINFO, DIMENSIONS, the cell table in row
// blocks of up to 32 rows (ROW records, cell records, DBCELL), WINDOW2, MERGEDCELLS,
// EOF. A value: copying copies every record and list (cell holders are shared).
class Worksheet
{
public:
    // INDEX (0x020B): the used rows and the stream position of every DBCELL.
    class Index : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x020B;
        Index();
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;

        uint32_t m_nReserved = 0;
        uint32_t m_nFirstRow = 0;
        uint32_t m_nLastRowPlus1 = 0;
        uint32_t m_nReserved2 = 0;
        std::vector<uint32_t> m_dbCellPositions;
    };

    // COLINFO (0x007D): width and format of a column range; width in 1/256 of a digit.
    class ColInfo : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x007D;
        ColInfo() : Record(kCode, 12) {}
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;

        uint16_t m_nFirstColumn = 0;
        uint16_t m_nLastColumn = 255;
        uint16_t m_nWidth = 0x0A00;
        uint16_t m_nXF = 0;
        uint16_t m_nOptions = 0;
        uint16_t m_nReserved = 0;
    };
    using ColInfos = std::vector<ColInfo>;

    // DIMENSIONS (0x0200): the used range, last row and column exclusive.
    class Dimensions : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x0200;
        Dimensions() : Record(kCode, 14) {}
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;

        uint32_t m_nFirstRow = 0;
        uint32_t m_nLastRowPlus1 = 0;
        uint16_t m_nFirstColumn = 0;
        uint16_t m_nLastColumnPlus1 = 0;
        uint16_t m_nReserved = 0;
    };

    // WINDOW2 (0x023E): the sheet window's options.
    class Window2 : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x023E;
        static constexpr uint16_t kSelected = 0x0200;
        Window2() : Record(kCode, 18) {}
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;

        uint16_t m_nOptions = 0x06B6;
        uint16_t m_nFirstRow = 0;
        uint16_t m_nFirstColumn = 0;
        uint16_t m_nGridColor = 0x0040;
        uint16_t m_nReserved = 0;
        uint16_t m_nPageBreakZoom = 0;
        uint16_t m_nNormalZoom = 0;
        uint32_t m_nReserved2 = 0;
    };

    // MERGEDCELLS (0x00E5): up to 1027 merged ranges per record.
    class MergedCells : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x00E5;
        static constexpr uint32_t kMaxRanges = 1027;
        // One merged range, rows and columns inclusive.
        struct MergedCell {
            uint16_t nFirstRow = 0;
            uint16_t nLastRow = 0;
            uint16_t nFirstColumn = 0;
            uint16_t nLastColumn = 0;
            bool operator==(const MergedCell&) const = default;
        };
        MergedCells();
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;

        std::vector<MergedCell> m_ranges;
    };

    // The cell table: the row blocks in row order.
    class CellTable
    {
    public:
        class RowBlock;
        std::vector<RowBlock> m_rowBlocks;
    };

    Worksheet();

    uint32_t Write(uint8_t* pOut);
    uint32_t RecordSize();
    // The records before the cell table (BOF, INDEX, COLINFO, DIMENSIONS) and after it
    // (WINDOW2, MERGEDCELLS, EOF), and their sizes.
    uint32_t WriteHead(uint8_t* pOut);
    uint32_t HeadSize();
    uint32_t WriteTail(uint8_t* pOut);
    uint32_t TailSize();

    BOF m_bof{BOF::kWorksheet};
    Index m_index;
    ColInfos m_colInfos;
    Dimensions m_dimensions;
    CellTable m_cellTable;
    Window2 m_window2;
    std::vector<MergedCells::MergedCell> m_mergedCells;
    YEOF m_eof;
};

// Up to 32 consecutive rows: their ROW records, the records of their cells in row order
// and the DBCELL that lets a reader find each row's first cell.
class Worksheet::CellTable::RowBlock
{
public:
    // ROW (0x0208).
    class Row : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x0208;
        Row() : Record(kCode, 16) {}
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;

        uint16_t m_nRow = 0;
        uint16_t m_nFirstColumn = 0;
        uint16_t m_nLastColumnPlus1 = 0;
        uint16_t m_nHeight = 0x00FF;
        uint16_t m_nReserved = 0;
        uint16_t m_nReserved2 = 0;
        uint32_t m_nOptions = 0x0100;
    };

    // DBCELL (0x00D7): the distance back to the block's first ROW record and, per row,
    // the offset of its first cell record.
    class DBCell : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x00D7;
        DBCell();
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;

        uint32_t m_nRowOffset = 0;
        std::vector<uint16_t> m_cellOffsets;
    };

    class CellBlock;

    uint32_t Write(uint8_t* pOut);
    uint32_t RecordSize();

    std::vector<Row> m_rows;
    std::vector<std::shared_ptr<CellBlock>> m_cellBlocks;
    DBCell m_dbCell;
};

// A cell holder, shared by reference count: owns the one cell record of the code it was
// last given (none for code -1 or an unknown code). The single-cell records live inside
// the holder itself, so a cell costs one allocation; the multi-cell records and FORMULA
// are allocated apart.
class Worksheet::CellTable::RowBlock::CellBlock
{
public:
    class CellRecord;
    class Blank;
    class Number;
    class RK;
    class LabelSST;
    class MulRK;
    class MulBlank;
    class BoolErr;
    class Formula;

    static constexpr size_t kInlineSize = 128;

    // The inline room is not cleared: a record is constructed in it when one is held.
    CellBlock() {}
    ~CellBlock() { Reset(); }
    CellBlock(const CellBlock&) = delete;
    CellBlock& operator=(const CellBlock&) = delete;

    // Replaces the held record by a new one of that code with its defaults; nothing
    // happens when the code is the one held.
    void SetKind(int16_t nCode);
    void Reset();

    int16_t Kind() const { return m_nKind; }
    CellRecord* Get() const { return m_pRecord; }
    template <class T> T* As() const { return m_nKind == int16_t(T::kCode) ? static_cast<T*>(m_pRecord) : nullptr; }

private:
    template <class T> void Make();

    int16_t m_nKind = -1;
    CellRecord* m_pRecord = nullptr;
    alignas(std::max_align_t) unsigned char m_inline[kInlineSize];
};

// The row and column every cell record begins with.
class Worksheet::CellTable::RowBlock::CellBlock::CellRecord : public Record
{
public:
    uint16_t m_nRow = 0;
    uint16_t m_nColumn = 0;

protected:
    CellRecord() = default;
    CellRecord(uint16_t nCode, uint32_t nDataSize) : Record(nCode, nDataSize) {}
};

// BLANK (0x0201): a cell with a format and no value.
class Worksheet::CellTable::RowBlock::CellBlock::Blank : public CellRecord
{
public:
    static constexpr uint16_t kCode = 0x0201;
    Blank() : CellRecord(kCode, 6) {}
    uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
    uint32_t Write(uint8_t* pOut) override;

    uint16_t m_nXF = 0;
};

// NUMBER (0x0203): an IEEE 754 double.
class Worksheet::CellTable::RowBlock::CellBlock::Number : public CellRecord
{
public:
    static constexpr uint16_t kCode = 0x0203;
    Number() : CellRecord(kCode, 14) {}
    uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
    uint32_t Write(uint8_t* pOut) override;

    uint16_t m_nXF = 0;
    double m_dValue = 0.0;
};

// RK (0x027E): a number in the 32-bit RK form.
class Worksheet::CellTable::RowBlock::CellBlock::RK : public CellRecord
{
public:
    static constexpr uint16_t kCode = 0x027E;
    RK() : CellRecord(kCode, 10) {}
    uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
    uint32_t Write(uint8_t* pOut) override;

    uint16_t m_nXF = 0;
    uint32_t m_nRK = 0;
};

// LABELSST (0x00FD): a text by its index in the shared string table.
class Worksheet::CellTable::RowBlock::CellBlock::LabelSST : public CellRecord
{
public:
    static constexpr uint16_t kCode = 0x00FD;
    LabelSST() : CellRecord(kCode, 10) {}
    uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
    uint32_t Write(uint8_t* pOut) override;

    uint16_t m_nXF = 0;
    uint32_t m_nSST = 0;
};

// MULRK (0x00BD): adjacent RK cells of one row; m_nColumn is the first column.
class Worksheet::CellTable::RowBlock::CellBlock::MulRK : public CellRecord
{
public:
    static constexpr uint16_t kCode = 0x00BD;
    struct SEntry {
        uint16_t nXF = 0;
        uint32_t nRK = 0;
    };
    MulRK();
    uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
    uint32_t Write(uint8_t* pOut) override;
    uint32_t DataSize() override;
    uint32_t RecordSize() override;

    std::vector<SEntry> m_entries;
    uint16_t m_nLastColumn = 0;
};

// MULBLANK (0x00BE): adjacent blank cells of one row (read only, never produced).
class Worksheet::CellTable::RowBlock::CellBlock::MulBlank : public CellRecord
{
public:
    static constexpr uint16_t kCode = 0x00BE;
    MulBlank();
    uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
    uint32_t Write(uint8_t* pOut) override;
    uint32_t DataSize() override;
    uint32_t RecordSize() override;

    std::vector<uint16_t> m_xfs;
    uint16_t m_nLastColumn = 0;
};

// BOOLERR (0x0205): a Boolean or error value (read only, never produced).
class Worksheet::CellTable::RowBlock::CellBlock::BoolErr : public CellRecord
{
public:
    static constexpr uint16_t kCode = 0x0205;
    BoolErr() : CellRecord(kCode, 8) {}
    uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
    uint32_t Write(uint8_t* pOut) override;

    uint16_t m_nXF = 0;
    uint8_t m_nValue = 0;
    uint8_t m_nError = 0;
};

// FORMULA (0x0006) with the record that follows it (ARRAY, SHRFMLA, shared formula or
// TABLE, by its follow-up code) and a STRING record when it holds a string result.
class Worksheet::CellTable::RowBlock::CellBlock::Formula : public CellRecord
{
public:
    static constexpr uint16_t kCode = 0x0006;

    // ARRAY (0x0221).
    class Array : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x0221;
        Array();
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;

        uint16_t m_nFirstRow = 0;
        uint16_t m_nLastRow = 0;
        uint8_t m_nFirstColumn = 0;
        uint8_t m_nLastColumn = 0;
        uint16_t m_nOptions = 0;
        uint32_t m_nReserved = 0;
        QByteArray m_tokens;
    };

    // SHRFMLA (0x00BC); the shared formula (0x04BC) has the same layout.
    class ShrFmla : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x00BC;
        ShrFmla() : ShrFmla(kCode) {}
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;

        uint16_t m_nFirstRow = 0;
        uint16_t m_nLastRow = 0;
        uint8_t m_nFirstColumn = 0;
        uint8_t m_nLastColumn = 0;
        uint16_t m_nReserved = 0;
        QByteArray m_tokens;

    protected:
        explicit ShrFmla(uint16_t nCode);
    };

    class ShrFmla1 : public ShrFmla
    {
    public:
        static constexpr uint16_t kCode = 0x04BC;
        ShrFmla1() : ShrFmla(kCode) {}
    };

    // TABLE (0x0036).
    class Table : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x0036;
        Table() : Record(kCode, 16) {}
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;

        uint16_t m_nFirstRow = 0;
        uint16_t m_nLastRow = 0;
        uint8_t m_nFirstColumn = 0;
        uint8_t m_nLastColumn = 0;
        uint16_t m_nOptions = 0;
        uint16_t m_nInputRow1 = 0;
        uint16_t m_nInputColumn1 = 0;
        uint16_t m_nInputRow2 = 0;
        uint16_t m_nInputColumn2 = 0;
    };

    // STRING (0x0207): the string result of the formula before it.
    class String : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x0207;
        String();
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;
        bool IsEmpty() const { return m_nOption ? m_strWide.isEmpty() : m_strNarrow.isEmpty(); }

        uint8_t m_nOption = 1;
        QString m_strWide;
        QByteArray m_strNarrow;
    };

    Formula();
    uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
    uint32_t Write(uint8_t* pOut) override;
    uint32_t DataSize() override;
    uint32_t RecordSize() override;
    // The follow-up record named by m_nFollowUp, or nullptr.
    Record* FollowUp();

    uint16_t m_nXF = 0;
    double m_dResult = 0.0;
    uint16_t m_nOptions = 0;
    uint32_t m_nReserved = 0;
    QByteArray m_tokens;
    int16_t m_nFollowUp = -1;
    Array m_array;
    ShrFmla m_shrFmla;
    ShrFmla1 m_shrFmla1;
    Table m_table;
    String m_string;
};
} // namespace YExcel
