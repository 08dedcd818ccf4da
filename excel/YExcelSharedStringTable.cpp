#include "excel/YExcelWorkbook.h"

#include "excel/ByteCursor.h"
#include "excel/SharedStringLayout.h"

#include <algorithm>

namespace YExcel
{
// The layout and the encoding are SharedStringLayout's, shared with the stream encoder.
uint32_t Workbook::SharedStringTable::DataSize() { return m_nDataSize = SharedStringLayout::LayOut(m_strings, m_boundaries); }

uint32_t Workbook::SharedStringTable::RecordSize() { return ContinuedRecordSize(); }

uint32_t Workbook::SharedStringTable::Write(uint8_t* pOut)
{
    DataSize();
    SharedStringLayout::Encode(m_strings, m_nTotal, m_nUnique, PrepareData(), m_nDataSize, m_boundaries);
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
