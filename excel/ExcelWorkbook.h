#pragma once

#include "excel/ExcelWorksheet.h"
#include "excel/YExcelWorkbook.h"
#include "excel/YExcelWorksheet.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class CCompoundFile;
class CExcelStreamEncoder;

// An Excel workbook in memory: the workbook globals, one record worksheet per worksheet
// and the worksheet grids that the caller fills. Saving encodes the grids into one buffer
// of the computed size (CExcelStreamEncoder: the bytes the record worksheets give, without
// building them) and writes it as the stream "Workbook" of a compound file (BIFF8,
// extension xls); saving twice writes the same bytes. The record worksheets and the
// globals' SST are rebuilt only by AssembleRecords (and BuildStream); a save sets the
// BOUNDSHEET positions. The BIFF8 grid is at most 65536 rows by 256 columns: a larger grid is
// refused, and nothing is written. A save replaces the file only once the new one is
// complete, so a failed save leaves an earlier file whole.
class ExcelWorkbook
{
public:
    static constexpr int32_t kMaxSavedRows = 65536;
    static constexpr int32_t kMaxSavedColumns = 256;

    ExcelWorkbook();
    ~ExcelWorkbook();
    ExcelWorkbook(const ExcelWorkbook&) = delete;
    ExcelWorkbook& operator=(const ExcelWorkbook&) = delete;

    // Starts an empty workbook with one worksheet, "Sheet1".
    void New();
    // The worksheet interface, nullptr for an index out of range.
    std::shared_ptr<ExcelWorksheet> GetWorksheet(int nIndex) const;
    int WorksheetCount() const { return int(m_sheets.size()); }

    // Creates the compound file under the name (replacing an existing file once the
    // save succeeds) and saves into it; false when the file or the stream cannot be
    // created or the save fails.
    bool SaveAs(const QString& strFileName);
    // Saves into the compound file held since SaveAs; false when none is held.
    bool Save();
    // The errno of the file operation that failed the last SaveAs or Save, 0 when the file
    // was not the cause.
    int GetFileError() const { return m_nFileError; }

    // The bytes a save writes, encoded straight from the grids; empty when the stream
    // would pass 32-bit positions.
    QByteArray EncodeStream();
    // The same bytes through the record worksheets (records rebuilt first).
    QByteArray BuildStream();
    // Rebuilds the record worksheets and the shared string table from the grids.
    void AssembleRecords();
    // Fills the DBCELL positions of every INDEX and the offsets of every DBCELL; needs
    // final record sizes and the BOUNDSHEET positions.
    void ComputeOffsets();
    // True when every grid fits the BIFF8 limits.
    bool FitsLimits() const;

    YExcel::Workbook& Globals() { return m_globals; }
    std::vector<YExcel::Worksheet>& RecordWorksheets() { return m_records; }

private:
    void BuildWorksheets();
    // Sizes, positions and offsets of the assembled records, then the stream's bytes.
    QByteArray LayOutStream();
    bool WriteWorkbookStream(const QByteArray& buffer);

    std::unique_ptr<CCompoundFile> m_pStorage;
    std::unique_ptr<CExcelStreamEncoder> m_pEncoder;
    YExcel::Workbook m_globals;
    std::vector<YExcel::Worksheet> m_records;
    std::vector<std::shared_ptr<ExcelWorksheet>> m_sheets;
    int m_nFileError = 0;
};
