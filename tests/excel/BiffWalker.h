#pragma once

#include <cppunit/TestAssert.h>

#include <QByteArray>

#include <string>

#include <cstdint>
#include <vector>

// Test helper: splits a BIFF stream into its records as a reader sees them (code,
// position of the header, data), without the writer's own code.
struct SBiffRecord {
    uint32_t nPosition = 0;
    uint16_t nCode = 0;
    QByteArray data;

    uint16_t U16(int nAt) const { return uint16_t(uint8_t(data[nAt]) | (uint8_t(data[nAt + 1]) << 8)); }
    uint32_t U32(int nAt) const { return uint32_t(U16(nAt)) | (uint32_t(U16(nAt + 2)) << 16); }
};

inline std::vector<SBiffRecord> SplitRecords(const QByteArray& stream)
{
    std::vector<SBiffRecord> records;
    qsizetype nPos = 0;
    while (nPos + 4 <= stream.size()) {
        SBiffRecord record;
        record.nPosition = uint32_t(nPos);
        record.nCode = uint16_t(uint8_t(stream[nPos]) | (uint8_t(stream[nPos + 1]) << 8));
        const int nLength = uint8_t(stream[nPos + 2]) | (uint8_t(stream[nPos + 3]) << 8);
        record.data = stream.mid(nPos + 4, nLength);
        records.push_back(record);
        nPos += 4 + nLength;
    }
    return records;
}

inline QByteArray Hex(const QByteArray& bytes) { return bytes.toHex(' ').toUpper(); }

// Equality checks print byte arrays in hexadecimal.
template <> struct CppUnit::assertion_traits<QByteArray> {
    static bool equal(const QByteArray& first, const QByteArray& second) { return first == second; }
    static std::string toString(const QByteArray& bytes) { return bytes.toHex(' ').toUpper().toStdString(); }
};
