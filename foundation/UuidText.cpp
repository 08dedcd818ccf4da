#include "foundation/UuidText.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace
{
// Random bytes from the system's cryptographic source, drawn for many UUIDs at a time: one
// read per UUID costs more than the rest of making it.
class CUuidRandomBytes
{
public:
    void Take(uint8_t* pBytes)
    {
        if (m_nNext == m_buffer.size()) {
            QRandomGenerator::system()->fillRange(m_buffer.data(), m_buffer.size());
            m_nNext = 0;
        }
        const auto* pFrom = reinterpret_cast<const uint8_t*>(m_buffer.data() + m_nNext);
        std::copy(pFrom, pFrom + 16, pBytes);
        // Each word serves once.
        std::fill_n(m_buffer.begin() + ptrdiff_t(m_nNext), 4, 0u);
        m_nNext += 4;
    }

private:
    std::array<quint32, 1024> m_buffer{};
    size_t m_nNext = m_buffer.size();
};
} // namespace

QString UuidTextFromBytes(const uint8_t* pBytes)
{
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    QString strText(36, Qt::Uninitialized);
    char16_t* pOut = reinterpret_cast<char16_t*>(strText.data());
    int nOut = 0;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            pOut[nOut++] = u'-';
        pOut[nOut++] = kHex[pBytes[i] >> 4];
        pOut[nOut++] = kHex[pBytes[i] & 0x0F];
    }
    return strText;
}

void CreateUuidBytes(uint8_t* pBytes)
{
    thread_local CUuidRandomBytes random;
    random.Take(pBytes);
    // Version 4, RFC 4122 variant: 122 random bits.
    pBytes[6] = uint8_t((pBytes[6] & 0x0F) | 0x40);
    pBytes[8] = uint8_t((pBytes[8] & 0x3F) | 0x80);
}

QString CreateUuidText()
{
    uint8_t bytes[16];
    CreateUuidBytes(bytes);
    return UuidTextFromBytes(bytes);
}
