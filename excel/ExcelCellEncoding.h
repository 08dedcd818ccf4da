#pragma once

#include "excel/ExcelCell.h"
#include "excel/YExcelWorksheet.h"

#include <cstdint>

// Which BIFF8 record each cell of a row becomes, and the RK encoding of numbers: the one
// set of rules the record assembly and the stream encoder both follow, so that the two
// give the same records. Stateless.
//
// Numbers: integers of 30 bits and doubles that qualify (whole in hundredths after the
// four-decimal test, and given back exactly by the RK form) are RK values; a run of two
// or more adjacent cells of the same number kind that all have RK values is one MULRK;
// any other number is a NUMBER record on its own.
class CExcelCellEncoding
{
public:
    enum ERecord { recordBlank, recordNumber, recordRK, recordMulRK, recordLabelSST, recordFormula };

    // The record for the cell at column nColumn of a row of nColumns cells, covering the
    // columns [nColumn, nEnd).
    struct SChoice {
        ERecord eRecord;
        int32_t nEnd;
    };
    static SChoice Choose(const ExcelCell* pRow, int32_t nColumns, int32_t nColumn);

    // RK value of a number cell (integer or double kind) that has one.
    static uint32_t CellRK(const ExcelCell& cell);
    // The value a NUMBER record holds for a number cell.
    static double NumberValue(const ExcelCell& cell);
    static uint32_t DoubleRK(double dValue);
    static double DecodeDoubleRK(uint32_t nRK);
    static bool QualifiesForRK(double dValue);
    static bool IntegerFitsRK(int32_t nValue);
    static uint32_t IntegerRK(int32_t nValue);

    // The FORMULA record of a formula cell: its follow-up code, result, tokens, shared
    // range and string result from the cell's formula object.
    static void FillFormula(YExcel::Worksheet::CellTable::RowBlock::CellBlock::Formula& record, const ExcelCell& cell);

    // Record sizes of the single-cell records and of a MULRK of n cells, headers included.
    static constexpr uint32_t kBlankSize = 10;
    static constexpr uint32_t kNumberSize = 18;
    static constexpr uint32_t kRKSize = 14;
    static constexpr uint32_t kLabelSSTSize = 14;
    static uint32_t MulRKSize(uint32_t nCells) { return YExcel::Record::PartsSize(6 + 6 * nCells, 0); }

private:
    // Whether `cell` continues a number run begun by a cell of `nKind`.
    static bool ContinuesRun(const ExcelCell& cell, int32_t nKind);
};
