#include "excel/YExcelWorkbook.h"

#include "excel/ByteCursor.h"

#include <algorithm>

namespace YExcel
{
namespace
{
// Whether the UTF-16 unit ending at character byte `nBytes` of a wide text is the high
// half of a surrogate pair.
bool EndsInsidePair(const String16& text, uint32_t nBytes)
{
    if (!text.IsWide() || nBytes < 2 || nBytes / 2 >= uint32_t(text.m_strWide.size()))
        return false;
    return text.m_strWide.at(qsizetype(nBytes / 2 - 1)).isHighSurrogate() &&
           text.m_strWide.at(qsizetype(nBytes / 2)).isLowSurrogate();
}
} // namespace

// Layout in one pass: a string that fits goes whole into the current part; one that does
// not fit while fewer than 12 bytes remain starts a new CONTINUE part; otherwise it is
// cut at the part's end (a byte earlier for a wide string when an even number of bytes
// remain, so that whole UTF-16 units fill the part) and continues in parts that each
// begin with the string's option byte. A cut never falls between the halves of a
// surrogate pair (it moves back one unit), since readers that decode each part on its
// own cannot join the halves.
uint32_t Workbook::SharedStringTable::DataSize()
{
    m_boundaries.clear();
    uint32_t nSize = 8;
    uint32_t nLimit = kMaxDataSize;
    for (const String16& text : m_strings) {
        const uint32_t nBytes = text.CharBytes();
        if (nSize + 3 + nBytes <= nLimit) {
            nSize += 3 + nBytes;
            continue;
        }
        if (nLimit - nSize < 12) {
            m_boundaries.push_back(nSize);
            nLimit = nSize + kMaxDataSize;
            if (nSize + 3 + nBytes <= nLimit) {
                nSize += 3 + nBytes;
                continue;
            }
        }
        const bool bWide = text.IsWide();
        uint32_t nSplit = (bWide && (nLimit - nSize) % 2 == 0) ? nLimit - 1 : nLimit;
        uint32_t nDone = nSplit - nSize - 3;
        if (EndsInsidePair(text, nDone)) {
            nSplit -= 2;
            nDone -= 2;
        }
        const uint32_t nPartChars = bWide ? kMaxDataSize - 2 : kMaxDataSize - 1;
        uint32_t nPartStart = nSplit;
        uint32_t nPos = nSplit;
        while (nDone < nBytes) {
            m_boundaries.push_back(nPos);
            nPartStart = nPos;
            uint32_t nChunk = std::min(nBytes - nDone, nPartChars);
            if (EndsInsidePair(text, nDone + nChunk))
                nChunk -= 2;
            nPos += 1 + nChunk;
            nDone += nChunk;
        }
        nSize = nPos;
        nLimit = nPartStart + kMaxDataSize;
    }
    return m_nDataSize = nSize;
}

uint32_t Workbook::SharedStringTable::RecordSize() { return ContinuedRecordSize(); }

uint32_t Workbook::SharedStringTable::Write(uint8_t* pOut)
{
    DataSize();
    uint8_t* const pData = PrepareData();
    PutU32(pData, m_nTotal);
    PutU32(pData + 4, m_nUnique);
    uint32_t nPos = 8;
    auto nextBoundary = m_boundaries.begin();
    for (const String16& text : m_strings) {
        while (nextBoundary != m_boundaries.end() && *nextBoundary <= nPos)
            ++nextBoundary;
        PutU16(pData + nPos, uint16_t(text.Count()));
        PutU8(pData + nPos + 2, text.IsWide() ? 1 : 0);
        nPos += 3;
        const uint32_t nBytes = text.CharBytes();
        uint32_t nDone = 0;
        while (nDone < nBytes) {
            const uint32_t nPartEnd = nextBoundary != m_boundaries.end() ? *nextBoundary : m_nDataSize;
            const uint32_t nChunk = std::min(nBytes - nDone, nPartEnd - nPos);
            text.WriteChars(pData + nPos, nDone, nChunk);
            nPos += nChunk;
            nDone += nChunk;
            if (nDone < nBytes) {
                PutU8(pData + nPos, text.IsWide() ? 1 : 0);
                ++nPos;
                ++nextBoundary;
            }
        }
    }
    return Record::Write(pOut);
}

// Reads the strings back across the CONTINUE parts; a string's characters may change
// between narrow and wide at a part boundary (the option byte repeated there says which).
uint32_t Workbook::SharedStringTable::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    const std::vector<uint32_t> boundaries = m_boundaries;
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    m_nTotal = cursor.U32();
    m_nUnique = cursor.U32();
    m_strings.clear();
    auto nextBoundaryAfter = [&](uint32_t nPos) {
        auto it = std::upper_bound(boundaries.begin(), boundaries.end(), nPos);
        return it != boundaries.end() ? *it : uint32_t(m_data.size());
    };
    for (uint32_t k = 0; k < m_nUnique && cursor.Ok() && cursor.Remaining() > 0; ++k) {
        const uint16_t nCount = cursor.U16();
        uint8_t nOption = cursor.U8();
        const uint16_t nRuns = (nOption & 0x08) ? cursor.U16() : 0;
        const uint32_t nPhonetic = (nOption & 0x04) ? cursor.U32() : 0;
        QString strText;
        bool bAnyWide = nOption & 1;
        uint32_t nLeft = nCount;
        while (nLeft > 0 && cursor.Ok()) {
            const bool bWide = nOption & 1;
            bAnyWide |= bWide;
            const uint32_t nRoom = nextBoundaryAfter(cursor.Position()) - cursor.Position();
            const uint32_t nChars = std::min(nLeft, bWide ? nRoom / 2 : nRoom);
            const uint8_t* pChars = cursor.Bytes(bWide ? 2 * nChars : nChars);
            for (uint32_t i = 0; pChars && i < nChars; ++i)
                strText.append(QChar(bWide ? GetU16(pChars + 2 * i) : pChars[i]));
            nLeft -= nChars;
            if (nLeft > 0)
                nOption = uint8_t((nOption & ~1) | (cursor.U8() & 1));
            if (nChars == 0 && nLeft > 0 && cursor.Remaining() == 0)
                break;
        }
        cursor.Bytes(4u * nRuns);
        cursor.Bytes(nPhonetic);
        String16 text = bAnyWide ? String16::Wide(strText) : String16::Narrow(strText.toLatin1());
        m_strings.push_back(text);
    }
    RecordSize();
    return nConsumed && cursor.Ok() && m_strings.size() == m_nUnique ? nConsumed : 0;
}
} // namespace YExcel
