#pragma once

#include "excel/Record.h"

namespace YExcel
{
// BOF (0x0809): opens every record set; only the kind differs between the workbook
// globals (0x0005) and a worksheet (0x0010).
class BOF : public Record
{
public:
    static constexpr uint16_t kCode = 0x0809;
    static constexpr uint16_t kWorkbookGlobals = 0x0005;
    static constexpr uint16_t kWorksheet = 0x0010;

    explicit BOF(uint16_t nKind = kWorkbookGlobals);

    uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
    uint32_t Write(uint8_t* pOut) override;

    uint16_t m_nVersion = 0x0600;
    uint16_t m_nKind;
    uint16_t m_nBuild = 0x19A0;
    uint16_t m_nBuildYear = 0x07CD;
    uint32_t m_nHistoryFlags = 0xC0C9;
    uint32_t m_nLowestVersion = 0x0306;
};
} // namespace YExcel
