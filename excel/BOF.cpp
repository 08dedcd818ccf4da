#include "excel/BOF.h"

#include "excel/ByteCursor.h"

namespace YExcel
{
BOF::BOF(uint16_t nKind) : Record(kCode, 16), m_nKind(nKind) {}

uint32_t BOF::Write(uint8_t* pOut)
{
    uint8_t* p = PrepareData();
    PutU16(p, m_nVersion);
    PutU16(p + 2, m_nKind);
    PutU16(p + 4, m_nBuild);
    PutU16(p + 6, m_nBuildYear);
    PutU32(p + 8, m_nHistoryFlags);
    PutU32(p + 12, m_nLowestVersion);
    return Record::Write(pOut);
}

uint32_t BOF::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    m_nVersion = cursor.U16();
    m_nKind = cursor.U16();
    m_nBuild = cursor.U16();
    m_nBuildYear = cursor.U16();
    m_nHistoryFlags = cursor.U32();
    m_nLowestVersion = cursor.U32();
    m_nDataSize = 16;
    m_nRecordSize = 20;
    return nConsumed && cursor.Ok() ? nConsumed : 0;
}
} // namespace YExcel
