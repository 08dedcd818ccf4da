#pragma once

#include <cstdint>
#include <cstring>

// Little-endian encoding of the fixed-width fields of the workbook records, and a
// bounded reader over decoded record data: a read past the end yields zeros and marks
// the cursor failed instead of reading beyond the bytes it was given.
namespace YExcel
{
inline void PutU8(uint8_t* p, uint8_t v) { p[0] = v; }
inline void PutU16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline void PutF64(uint8_t* p, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutU32(p, uint32_t(bits));
    PutU32(p + 4, uint32_t(bits >> 32));
}
inline uint16_t GetU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline double GetF64(const uint8_t* p)
{
    const uint64_t bits = uint64_t(GetU32(p)) | (uint64_t(GetU32(p + 4)) << 32);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

class ByteCursor
{
public:
    ByteCursor(const uint8_t* pData, uint32_t nSize) : m_pData(pData), m_nSize(nSize) {}

    uint8_t U8() { return Take(1) ? m_pData[m_nPos - 1] : 0; }
    uint16_t U16() { return Take(2) ? GetU16(m_pData + m_nPos - 2) : 0; }
    uint32_t U32() { return Take(4) ? GetU32(m_pData + m_nPos - 4) : 0; }
    double F64() { return Take(8) ? GetF64(m_pData + m_nPos - 8) : 0.0; }
    // The next n bytes, or nullptr (and failed) when fewer remain.
    const uint8_t* Bytes(uint32_t n) { return Take(n) ? m_pData + m_nPos - n : nullptr; }

    uint32_t Position() const { return m_nPos; }
    uint32_t Remaining() const { return m_nSize - m_nPos; }
    bool Ok() const { return m_bOk; }

private:
    bool Take(uint32_t n)
    {
        if (!m_bOk || n > m_nSize - m_nPos) {
            m_bOk = false;
            return false;
        }
        m_nPos += n;
        return true;
    }

    const uint8_t* m_pData;
    uint32_t m_nSize;
    uint32_t m_nPos = 0;
    bool m_bOk = true;
};
} // namespace YExcel
