#pragma once

#include "excel/Record.h"

namespace YExcel
{
// EOF (0x000A): closes every record set; no data.
class YEOF : public Record
{
public:
    static constexpr uint16_t kCode = 0x000A;

    YEOF() : Record(kCode, 0) {}

    uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
    uint32_t Write(uint8_t* pOut) override;
};
} // namespace YExcel
