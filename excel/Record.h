#pragma once

#include <QVarLengthArray>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace YExcel
{
// The base of every BIFF8 record: a 16-bit code, the encoded data (without header) and
// the sizes last computed. Data longer than one record can hold continue in CONTINUE
// records, either every 8224 bytes or at explicit boundaries (offsets into the data).
// Records are value types; the data buffer is a scratch area that every Write rebuilds.
// RecordSize must be called once the fields are final and before Write, which relies on
// the stored data size and boundaries; it always equals the bytes Write emits.
class Record
{
public:
    static constexpr uint32_t kMaxDataSize = 8224;
    static constexpr uint16_t kContinueCode = 0x003C;
    static constexpr uint32_t kHeaderSize = 4;

    using Bytes = QVarLengthArray<uint8_t, 24>;

    Record() = default;
    virtual ~Record() = default;
    Record(const Record&) = default;
    Record& operator=(const Record&) = default;

    // Decodes a record (and the CONTINUE records after it) from `nAvailable` bytes at its
    // header; returns the bytes consumed, 0 when they are cut short or the code differs.
    virtual uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable);
    // Writes header, data and CONTINUE records at pOut (room for RecordSize bytes).
    virtual uint32_t Write(uint8_t* pOut);
    virtual uint32_t DataSize();
    virtual uint32_t RecordSize();

    // Bytes a record of `nDataSize` data bytes occupies with its headers: one CONTINUE
    // header per boundary, or without boundaries one per 8224 data bytes after the first.
    static uint32_t PartsSize(uint32_t nDataSize, size_t nBoundaries);
    // Writes a record's header, data and CONTINUE records at pOut; returns PartsSize.
    static uint32_t WriteParts(uint8_t* pOut, uint16_t nCode, const uint8_t* pData, uint32_t nDataSize,
                               const std::vector<uint32_t>& boundaries);

    uint16_t m_nCode = 0;
    Bytes m_data;
    uint32_t m_nDataSize = 0;
    uint32_t m_nRecordSize = kHeaderSize;
    std::vector<uint32_t> m_boundaries;

protected:
    // A record of fixed data size: both sizes are set here and never change.
    Record(uint16_t nCode, uint32_t nDataSize);
    // Record size of the records that may continue: data size, its header and one header
    // per CONTINUE record Write will emit.
    uint32_t ContinuedRecordSize();
    // Makes the data buffer exactly m_nDataSize zero bytes long; returns its start.
    uint8_t* PrepareData();
    // Read for derived classes: base read, then checks the code. Returns the bytes
    // consumed or 0.
    uint32_t ReadRaw(const uint8_t* pBytes, uint32_t nAvailable, uint16_t nExpectedCode);
};
} // namespace YExcel
