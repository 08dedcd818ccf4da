#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace YExcel
{
class ByteCursor;

// A text with an 8-bit character count (sheet and font names): either a wide text
// (option bit 0 set, UTF-16LE on disk) or a narrow one (bytes). Up to 255 characters.
class String8
{
public:
    String8() = default;
    explicit String8(const QString& strWide) { SetWide(strWide); }

    void SetWide(const QString& strWide);
    void SetNarrow(const QByteArray& strNarrow);
    bool IsWide() const { return m_nOption & 1; }
    // The text as wide text; a narrow text is widened byte by byte.
    QString Text() const;

    uint32_t Size() const;
    uint32_t Write(uint8_t* pOut) const;
    // Decodes from the cursor; false when the bytes run out.
    bool Read(ByteCursor& cursor);

    QString m_strWide;
    QByteArray m_strNarrow;
    uint8_t m_nOption = 0;

private:
    uint32_t Count() const { return uint32_t(IsWide() ? m_strWide.size() : m_strNarrow.size()); }
};
} // namespace YExcel
