#include "foundation/UuidText.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cstring>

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

void WriteUuidText(const uint8_t* pBytes, char16_t* pOut)
{
    // The two digits of each byte value, as they lie in memory (a snapshot writes every
    // shape's uuid: one table look-up per byte, no branch).
    static constexpr auto kDigits = [] {
        constexpr char16_t kHex[] = u"0123456789abcdef";
        std::array<std::array<char16_t, 2>, 256> digits{};
        for (size_t n = 0; n < 256; ++n)
            digits[n] = {kHex[n >> 4], kHex[n & 0x0F]};
        return digits;
    }();
    // Where each byte's digits go among the 36 characters (dashes at 8, 13, 18 and 23).
    static constexpr int kAt[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 16; ++i)
        std::memcpy(pOut + kAt[i], kDigits[pBytes[i]].data(), 2 * sizeof(char16_t));
    pOut[8] = pOut[13] = pOut[18] = pOut[23] = u'-';
}

QString UuidTextFromBytes(const uint8_t* pBytes)
{
    QString strText(36, Qt::Uninitialized);
    WriteUuidText(pBytes, reinterpret_cast<char16_t*>(strText.data()));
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
