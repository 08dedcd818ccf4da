#include "excel/String16.h"

#include "excel/ByteCursor.h"

#include <QtEndian>

#include <cstring>

namespace YExcel
{
String16 String16::Wide(const QString& strWide)
{
    String16 text;
    text.m_strWide = strWide;
    text.m_nOption = 1;
    return text;
}

String16 String16::Narrow(const QByteArray& strNarrow)
{
    String16 text;
    text.m_strNarrow = strNarrow;
    text.m_nOption = 0;
    return text;
}

QString String16::Text() const { return IsWide() ? m_strWide : QString::fromLatin1(m_strNarrow); }

uint32_t String16::Size() const
{
    uint32_t nSize = 3 + CharBytes();
    if (m_nOption & 0x08)
        nSize += 2 + 4 * uint32_t(m_nRuns);
    if (m_nOption & 0x04)
        nSize += 4 + m_nPhoneticSize;
    return nSize;
}

uint32_t String16::Write(uint8_t* pOut) const
{
    PutU16(pOut, uint16_t(Count()));
    PutU8(pOut + 2, IsWide() ? 1 : 0);
    WriteChars(pOut + 3, 0, CharBytes());
    return 3 + CharBytes();
}

void String16::WriteChars(uint8_t* pOut, uint32_t nFrom, uint32_t nLength) const
{
    if (!nLength)
        return;
    if (!IsWide()) {
        std::memcpy(pOut, m_strNarrow.constData() + nFrom, nLength);
        return;
    }
    // nFrom and nLength are even: parts never split a UTF-16 unit.
    const char16_t* pUnits = reinterpret_cast<const char16_t*>(m_strWide.utf16()) + nFrom / 2;
    qToLittleEndian<char16_t>(pUnits, nLength / 2, pOut);
}

bool String16::SplitsPair(uint32_t nBytes) const
{
    if (!IsWide() || nBytes < 2 || nBytes / 2 >= uint32_t(m_strWide.size()))
        return false;
    return m_strWide.at(qsizetype(nBytes / 2 - 1)).isHighSurrogate() && m_strWide.at(qsizetype(nBytes / 2)).isLowSurrogate();
}

bool String16::Read(ByteCursor& cursor)
{
    const uint16_t nCount = cursor.U16();
    const uint8_t nOption = cursor.U8();
    const uint16_t nRuns = (nOption & 0x08) ? cursor.U16() : 0;
    const uint32_t nPhonetic = (nOption & 0x04) ? cursor.U32() : 0;
    const uint8_t* pChars = cursor.Bytes((nOption & 1) ? 2u * nCount : nCount);
    if (!cursor.Ok())
        return false;
    // Runs and phonetic data follow the characters; they are skipped, not kept.
    cursor.Bytes(4u * nRuns);
    cursor.Bytes(nPhonetic);
    if (!cursor.Ok())
        return false;
    m_strWide.clear();
    m_strNarrow.clear();
    if (nOption & 1) {
        m_strWide.resize(nCount);
        for (int i = 0; i < nCount; ++i)
            m_strWide[i] = QChar(GetU16(pChars + 2 * i));
    } else {
        m_strNarrow = QByteArray(reinterpret_cast<const char*>(pChars), nCount);
    }
    m_nOption = nOption;
    m_nRuns = nRuns;
    m_nPhoneticSize = nPhonetic;
    return true;
}
} // namespace YExcel
