#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace YExcel
{
class ByteCursor;

// A text with a 16-bit character count (shared strings, FORMAT and named STYLE records).
// Option bit 0: wide text; bit 2: phonetic data follow; bit 3: rich-text runs follow.
// Writing normalises the option byte to 0 or 1, so runs and phonetic data read from a
// file are never written back.
class String16
{
public:
    String16() = default;
    static String16 Wide(const QString& strWide);
    static String16 Narrow(const QByteArray& strNarrow);

    bool IsWide() const { return m_nOption & 1; }
    // Character count n.
    uint32_t Count() const { return uint32_t(IsWide() ? m_strWide.size() : m_strNarrow.size()); }
    // Bytes of the characters: n narrow, 2n wide.
    uint32_t CharBytes() const { return IsWide() ? 2 * Count() : Count(); }
    // The text as wide text; a narrow text is widened byte by byte.
    QString Text() const;

    // Size for layout: header, characters, runs and phonetic data.
    uint32_t Size() const;
    uint32_t Write(uint8_t* pOut) const;
    // Writes `nLength` character bytes from byte `nFrom` of the characters.
    void WriteChars(uint8_t* pOut, uint32_t nFrom, uint32_t nLength) const;
    // Whether a cut after `nBytes` character bytes falls between the halves of a
    // surrogate pair (never for a narrow text).
    bool SplitsPair(uint32_t nBytes) const;
    bool Read(ByteCursor& cursor);

    QString m_strWide;
    QByteArray m_strNarrow;
    uint8_t m_nOption = 0;
    uint16_t m_nRuns = 0;
    uint32_t m_nPhoneticSize = 0;
};
} // namespace YExcel
