#include "excel/String8.h"

#include "excel/ByteCursor.h"

#include <cstring>

namespace YExcel
{
void String8::SetWide(const QString& strWide)
{
    m_strWide = strWide;
    m_strNarrow.clear();
    m_nOption = 1;
}

void String8::SetNarrow(const QByteArray& strNarrow)
{
    m_strNarrow = strNarrow;
    m_strWide.clear();
    m_nOption = 0;
}

QString String8::Text() const { return IsWide() ? m_strWide : QString::fromLatin1(m_strNarrow); }

uint32_t String8::Size() const { return 2 + Count() * (IsWide() ? 2 : 1); }

uint32_t String8::Write(uint8_t* pOut) const
{
    const uint32_t nCount = Count();
    PutU8(pOut, uint8_t(nCount));
    PutU8(pOut + 1, m_nOption);
    uint8_t* p = pOut + 2;
    if (IsWide()) {
        for (QChar ch : m_strWide) {
            PutU16(p, ch.unicode());
            p += 2;
        }
    } else if (nCount) {
        std::memcpy(p, m_strNarrow.constData(), nCount);
        p += nCount;
    }
    return uint32_t(p - pOut);
}

bool String8::Read(ByteCursor& cursor)
{
    const uint8_t nCount = cursor.U8();
    const uint8_t nOption = cursor.U8();
    const uint8_t* pChars = cursor.Bytes((nOption & 1) ? 2u * nCount : nCount);
    if (!cursor.Ok())
        return false;
    if (nOption & 1) {
        QString strWide(nCount, Qt::Uninitialized);
        for (int i = 0; i < nCount; ++i)
            strWide[i] = QChar(GetU16(pChars + 2 * i));
        SetWide(strWide);
    } else {
        SetNarrow(QByteArray(reinterpret_cast<const char*>(pChars), nCount));
    }
    m_nOption = nOption;
    return true;
}
} // namespace YExcel
