#include "excel/YEOF.h"

namespace YExcel
{
uint32_t YEOF::Write(uint8_t* pOut)
{
    PrepareData();
    return Record::Write(pOut);
}

uint32_t YEOF::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    m_nDataSize = 0;
    m_nRecordSize = 4;
    return nConsumed;
}
} // namespace YExcel
