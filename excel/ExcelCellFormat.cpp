#include "excel/ExcelCellFormat.h"

#include "excel/ExcelFormatManager.h"

int32_t ExcelCellFormat::XFIndex()
{
    if (m_nXF == -1)
        m_nXF = m_pManager->RegisterCellFormat(*this);
    return m_nXF;
}

void ExcelCellFormat::SetFont(const ExcelFont& font) { SetFontIndex(m_pManager->RegisterFont(font)); }

void ExcelCellFormat::SetNumberFormat(const QString& strFormat)
{
    SetNumberFormatIndex(m_pManager->RegisterNumberFormat(strFormat));
}

void ExcelCellFormat::SetNumberFormat(const QByteArray& strFormat) { SetNumberFormat(QString::fromLatin1(strFormat)); }
