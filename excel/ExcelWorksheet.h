#pragma once

#include "excel/ExcelCell.h"
#include "excel/String16.h"
#include "excel/YExcelWorksheet.h"

#include <vector>

class ExcelWorkbook;

// A worksheet of a workbook as a growable rectangular grid of cells: every row holds
// exactly ColumnCount cells. Shared by reference count; owned by its workbook's list.
class ExcelWorksheet
{
public:
    static constexpr int32_t kMaxRow = 0x100000;
    static constexpr int32_t kMaxColumn = 0x4000;

    ExcelWorksheet(ExcelWorkbook& workbook, int nIndex);

    // The cell, growing the grid to hold it; nullptr beyond row 1048576 or column 16384
    // and for negative numbers. Valid until the grid grows again.
    ExcelCell* Cell(int32_t nRow, int32_t nColumn);
    const ExcelCell& At(int32_t nRow, int32_t nColumn) const { return m_grid[size_t(nRow)][size_t(nColumn)]; }

    int32_t RowCount() const { return m_nRows; }
    int32_t ColumnCount() const { return m_nColumns; }
    int Index() const { return m_nIndex; }
    ExcelWorkbook& Workbook() const { return *m_pWorkbook; }

    YExcel::Worksheet::ColInfos& ColInfos() { return m_colInfos; }
    const YExcel::Worksheet::ColInfos& ColInfos() const { return m_colInfos; }

    // Fills the grid from the cell records and merged ranges of a record worksheet;
    // `sst` resolves LABELSST indices.
    void LoadCells(const YExcel::Worksheet& records, const std::vector<YExcel::String16>& sst);

private:
    void Grow(int32_t nRows, int32_t nColumns);

    ExcelWorkbook* m_pWorkbook;
    int m_nIndex;
    int32_t m_nRows = 0;
    int32_t m_nColumns = 0;
    std::vector<std::vector<ExcelCell>> m_grid;
    YExcel::Worksheet::ColInfos m_colInfos;
};
