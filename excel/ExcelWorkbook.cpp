#include "excel/ExcelWorkbook.h"

#include "excel/ExcelStreamEncoder.h"
#include "foundation/Assert.h"
#include "platform/CompoundFile.h"

namespace
{
const QString kStreamName = QStringLiteral("Workbook");
}

ExcelWorkbook::ExcelWorkbook() = default;

ExcelWorkbook::~ExcelWorkbook() = default;

void ExcelWorkbook::New()
{
    m_globals = YExcel::Workbook();
    m_records.clear();
    m_globals.AddDefaultContent();
    m_records.emplace_back();
    BuildWorksheets();
}

void ExcelWorkbook::BuildWorksheets()
{
    m_sheets.clear();
    for (size_t i = 0; i < m_records.size(); ++i) {
        auto pSheet = std::make_shared<ExcelWorksheet>(*this, int(i));
        pSheet->LoadCells(m_records[i], m_globals.m_sst.m_strings);
        m_sheets.push_back(std::move(pSheet));
    }
}

std::shared_ptr<ExcelWorksheet> ExcelWorkbook::GetWorksheet(int nIndex) const
{
    if (nIndex < 0 || size_t(nIndex) >= m_sheets.size())
        return nullptr;
    return m_sheets[size_t(nIndex)];
}

bool ExcelWorkbook::SaveAs(const QString& strFileName)
{
    m_pStorage.reset();
    m_nFileError = 0;
    auto pStorage = std::make_unique<CCompoundFile>();
    if (!pStorage->Create(strFileName) || !pStorage->CreateStream(kStreamName)) {
        m_nFileError = pStorage->GetError();
        return false;
    }
    m_pStorage = std::move(pStorage);
    return Save();
}

bool ExcelWorkbook::Save()
{
    if (!m_pStorage || !FitsLimits())
        return false;
    const QByteArray stream = EncodeStream();
    if (stream.isEmpty())
        return false;
    return WriteWorkbookStream(stream);
}

bool ExcelWorkbook::FitsLimits() const
{
    for (const auto& pSheet : m_sheets) {
        if (pSheet->RowCount() > kMaxSavedRows || pSheet->ColumnCount() > kMaxSavedColumns)
            return false;
    }
    return true;
}

QByteArray ExcelWorkbook::EncodeStream()
{
    if (!m_pEncoder)
        m_pEncoder = std::make_unique<CExcelStreamEncoder>();
    QByteArray stream;
    if (!m_pEncoder->Encode(m_globals, m_sheets, stream))
        return QByteArray();
    return stream;
}

QByteArray ExcelWorkbook::BuildStream()
{
    AssembleRecords();
    return LayOutStream();
}

QByteArray ExcelWorkbook::LayOutStream()
{
    uint32_t nPosition = m_globals.RecordSize();
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (i < m_globals.m_boundSheets.size())
            m_globals.m_boundSheets[i].m_nPosition = nPosition;
        nPosition += m_records[i].RecordSize();
    }
    ComputeOffsets();

    uint32_t nSize = m_globals.RecordSize();
    for (YExcel::Worksheet& sheet : m_records)
        nSize += sheet.RecordSize();
    QByteArray buffer(qsizetype(nSize), '\0');
    auto* p = reinterpret_cast<uint8_t*>(buffer.data());
    p += m_globals.Write(p);
    for (YExcel::Worksheet& sheet : m_records)
        p += sheet.Write(p);
    VELM_ASSERT(p == reinterpret_cast<uint8_t*>(buffer.data()) + nSize);
    return buffer;
}

bool ExcelWorkbook::WriteWorkbookStream(const QByteArray& buffer)
{
    const bool bWritten = m_pStorage->WriteStream(kStreamName, buffer);
    m_nFileError = m_pStorage->GetError();
    return bWritten;
}
