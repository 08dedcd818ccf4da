#include "excel/Record.h"

#include "excel/ByteCursor.h"

#include <algorithm>
#include <cstring>

namespace YExcel
{
Record::Record(uint16_t nCode, uint32_t nDataSize)
    : m_nCode(nCode), m_nDataSize(nDataSize), m_nRecordSize(nDataSize + kHeaderSize)
{
}

uint32_t Record::DataSize() { return m_nDataSize; }

uint32_t Record::RecordSize() { return m_nRecordSize; }

uint32_t Record::PartsSize(uint32_t nDataSize, size_t nBoundaries)
{
    uint32_t nContinues = uint32_t(nBoundaries);
    if (!nBoundaries && nDataSize > kMaxDataSize)
        nContinues = (nDataSize - 1) / kMaxDataSize;
    return nDataSize + kHeaderSize + kHeaderSize * nContinues;
}

uint32_t Record::ContinuedRecordSize()
{
    const uint32_t nData = DataSize();
    m_nRecordSize = PartsSize(nData, m_boundaries.size());
    return m_nRecordSize;
}

uint8_t* Record::PrepareData()
{
    m_data.resize(qsizetype(m_nDataSize));
    if (m_nDataSize)
        std::memset(m_data.data(), 0, m_nDataSize);
    return m_data.data();
}

uint32_t Record::Write(uint8_t* pOut) { return WriteParts(pOut, m_nCode, m_data.constData(), m_nDataSize, m_boundaries); }

uint32_t Record::WriteParts(uint8_t* pOut, uint16_t nCode, const uint8_t* pData, uint32_t nDataSize,
                            const std::vector<uint32_t>& boundaries)
{
    uint8_t* p = pOut;
    auto writePart = [&](uint16_t nPartCode, uint32_t nFrom, uint32_t nLength) {
        PutU16(p, nPartCode);
        PutU16(p + 2, uint16_t(nLength));
        if (nLength)
            std::memcpy(p + 4, pData + nFrom, nLength);
        p += kHeaderSize + nLength;
    };
    if (boundaries.empty()) {
        uint32_t nFirst = std::min(nDataSize, kMaxDataSize);
        writePart(nCode, 0, nFirst);
        for (uint32_t nFrom = nFirst; nFrom < nDataSize; nFrom += kMaxDataSize)
            writePart(kContinueCode, nFrom, std::min(kMaxDataSize, nDataSize - nFrom));
    } else {
        writePart(nCode, 0, boundaries.front());
        for (size_t k = 0; k < boundaries.size(); ++k) {
            const uint32_t nEnd = k + 1 < boundaries.size() ? boundaries[k + 1] : nDataSize;
            writePart(kContinueCode, boundaries[k], nEnd - boundaries[k]);
        }
    }
    return uint32_t(p - pOut);
}

uint32_t Record::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    ByteCursor cursor(pBytes, nAvailable);
    const uint16_t nCode = cursor.U16();
    const uint16_t nLength = cursor.U16();
    const uint8_t* pData = cursor.Bytes(nLength);
    if (!cursor.Ok())
        return 0;
    m_nCode = nCode;
    m_data.clear();
    m_boundaries.clear();
    m_data.append(pData, nLength);
    while (cursor.Remaining() >= kHeaderSize && GetU16(pBytes + cursor.Position()) == kContinueCode) {
        const uint32_t nPartLength = GetU16(pBytes + cursor.Position() + 2);
        if (cursor.Remaining() < kHeaderSize + nPartLength)
            break;
        cursor.U32();
        m_boundaries.push_back(uint32_t(m_data.size()));
        m_data.append(cursor.Bytes(nPartLength), nPartLength);
    }
    m_nDataSize = uint32_t(m_data.size());
    m_nRecordSize = cursor.Position();
    return cursor.Position();
}

uint32_t Record::ReadRaw(const uint8_t* pBytes, uint32_t nAvailable, uint16_t nExpectedCode)
{
    const uint32_t nConsumed = Record::Read(pBytes, nAvailable);
    return nConsumed && m_nCode == nExpectedCode ? nConsumed : 0;
}
} // namespace YExcel
