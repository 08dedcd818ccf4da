#pragma once

#include "excel/ExcelFont.h"

#include <QString>

#include <cstdint>
#include <map>

class ExcelCellFormat;
class ExcelWorkbook;

// Hands out font, number format and XF indices for one workbook: finds an equal FONT,
// FORMAT or XF record of the globals or appends a new one. Built-in number formats
// (below 164) are known from the start and never stored; user formats are numbered from
// 164. Fonts and XF records are searched linearly (a workbook has a few dozen), format
// texts through ordered maps.
class ExcelFormatManager
{
public:
    static constexpr uint32_t kFirstUserFormat = 164;

    explicit ExcelFormatManager(ExcelWorkbook& workbook);

    // Font index for XF records: the position of the FONT record, skipping index 4.
    uint32_t RegisterFont(const ExcelFont& font);
    uint32_t RegisterNumberFormat(const QString& strFormat);
    // XF index of an equal cell format (style XFs included), else of a new one.
    int32_t RegisterCellFormat(const ExcelCellFormat& format);

    // The text of a number format index; empty when unknown.
    QString NumberFormatText(uint32_t nIndex) const;

private:
    ExcelWorkbook* m_pWorkbook;
    uint32_t m_nNextFormat = kFirstUserFormat;
    std::map<uint32_t, QString> m_formatTexts;
    std::map<QString, uint32_t> m_formatIndices;
};
