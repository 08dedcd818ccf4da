#include "excel/ExcelFormatManager.h"

#include "excel/ExcelCellFormat.h"
#include "excel/ExcelWorkbook.h"

namespace
{
struct SBuiltInFormat {
    uint32_t nIndex;
    const char* pszText;
};

const SBuiltInFormat kBuiltInFormats[] = {
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {5, "\"$\"#,##0_);(\"$\"#,##0)"},
    {6, "\"$\"#,##0_);[Red](\"$\"#,##0)"},
    {7, "\"$\"#,##0.00_);(\"$\"#,##0.00)"},
    {8, "\"$\"#,##0.00_);[Red](\"$\"#,##0.00)"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13, "# ?\?/?\?"},
    {14, "M/D/YY"},
    {15, "D-MMM-YY"},
    {16, "D-MMM"},
    {17, "MMM-YY"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "M/D/YY h:mm"},
    {37, "_(#,##0_);(#,##0)"},
    {38, "_(#,##0_);[Red](#,##0)"},
    {39, "_(#,##0.00_);(#,##0.00)"},
    {40, "_(#,##0.00_);[Red](#,##0.00)"},
    {41, "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"},
    {42, "_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)"},
    {43, "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"?\?_);_(@_)"},
    {44, "_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"?\?_);_(@_)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mm:ss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
};

// Font index of the FONT record at `nPosition`: BIFF8 has no font 4.
uint32_t FontIndexOf(uint32_t nPosition) { return nPosition < 4 ? nPosition : nPosition + 1; }
} // namespace

ExcelFormatManager::ExcelFormatManager(ExcelWorkbook& workbook) : m_pWorkbook(&workbook)
{
    for (const SBuiltInFormat& format : kBuiltInFormats)
        m_formatTexts[format.nIndex] = QString::fromLatin1(format.pszText);
    for (const YExcel::Workbook::Format& record : workbook.Globals().m_formats) {
        m_formatTexts[record.m_nIndex] = record.m_text.Text();
        if (record.m_nIndex >= m_nNextFormat)
            m_nNextFormat = record.m_nIndex + 1u;
    }
    // In ascending index order, so a text under several indices maps to the highest.
    for (const auto& [nIndex, strText] : m_formatTexts)
        m_formatIndices[strText] = nIndex;
}

uint32_t ExcelFormatManager::RegisterFont(const ExcelFont& font)
{
    std::vector<YExcel::Workbook::Font>& fonts = m_pWorkbook->Globals().m_fonts;
    for (size_t p = 0; p < fonts.size(); ++p) {
        const YExcel::Workbook::Font& record = fonts[p];
        if (record.m_name.Text() == font.strName && record.m_nHeight == font.nHeight &&
            record.m_nWeight == font.nWeight && record.m_nOptions == font.nOptions && record.m_nColor == font.nColor &&
            record.m_nEscapement == font.nEscapement && record.m_nUnderline == font.nUnderline &&
            record.m_nFamily == font.nFamily && record.m_nCharSet == font.nCharSet)
            return FontIndexOf(uint32_t(p));
    }
    YExcel::Workbook::Font record;
    record.m_nHeight = font.nHeight;
    record.m_nWeight = font.nWeight;
    record.m_nOptions = font.nOptions;
    record.m_nColor = font.nColor;
    record.m_nEscapement = font.nEscapement;
    record.m_nUnderline = font.nUnderline;
    record.m_nFamily = font.nFamily;
    record.m_nCharSet = font.nCharSet;
    record.m_name.SetWide(font.strName);
    record.RecordSize();
    fonts.push_back(record);
    return FontIndexOf(uint32_t(fonts.size() - 1));
}

uint32_t ExcelFormatManager::RegisterNumberFormat(const QString& strFormat)
{
    auto it = m_formatIndices.find(strFormat);
    if (it != m_formatIndices.end())
        return it->second;
    const uint32_t nIndex = m_nNextFormat++;
    m_formatTexts[nIndex] = strFormat;
    m_formatIndices[strFormat] = nIndex;
    YExcel::Workbook::Format record;
    record.m_nIndex = uint16_t(nIndex);
    record.m_text = YExcel::String16::Wide(strFormat);
    record.RecordSize();
    m_pWorkbook->Globals().m_formats.push_back(record);
    return nIndex;
}

int32_t ExcelFormatManager::RegisterCellFormat(const ExcelCellFormat& format)
{
    std::vector<YExcel::Workbook::XF>& xfs = m_pWorkbook->Globals().m_xfs;
    for (size_t p = 0; p < xfs.size(); ++p) {
        const YExcel::Workbook::XF& xf = xfs[p];
        if (uint32_t(xf.m_nFont) == format.FontIndex() && uint32_t(xf.m_nFormat) == format.NumberFormatIndex() &&
            xf.m_nAlignment == format.Alignment() && xf.m_nRotation == format.Rotation() &&
            xf.m_nTextProperties == format.TextProperties() && xf.m_nBorderLines == format.BorderLines() &&
            xf.m_nBorderColors == format.BorderColors() && xf.m_nFill == format.Fill())
            return int32_t(p);
    }
    YExcel::Workbook::XF xf;
    xf.m_nFont = uint16_t(format.FontIndex());
    xf.m_nFormat = uint16_t(format.NumberFormatIndex());
    xf.m_nTypeProtection = 0x0078;
    xf.m_nAlignment = format.Alignment();
    xf.m_nRotation = format.Rotation();
    xf.m_nTextProperties = format.TextProperties();
    xf.m_nUsedAttributes = 0;
    xf.m_nBorderLines = format.BorderLines();
    xf.m_nBorderColors = format.BorderColors();
    xf.m_nFill = format.Fill();
    xfs.push_back(xf);
    return int32_t(xfs.size() - 1);
}

QString ExcelFormatManager::NumberFormatText(uint32_t nIndex) const
{
    auto it = m_formatTexts.find(nIndex);
    return it != m_formatTexts.end() ? it->second : QString();
}
