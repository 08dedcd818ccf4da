#include "foundation/MD5Context.h"

#include <cstring>

namespace
{
inline uint32_t RotateLeft(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

inline uint32_t F1(uint32_t x, uint32_t y, uint32_t z)
{
    return z ^ (x & (y ^ z));
}
inline uint32_t F2(uint32_t x, uint32_t y, uint32_t z)
{
    return F1(z, x, y);
}
inline uint32_t F3(uint32_t x, uint32_t y, uint32_t z)
{
    return x ^ y ^ z;
}
inline uint32_t F4(uint32_t x, uint32_t y, uint32_t z)
{
    return y ^ (x | ~z);
}

template <uint32_t (*F)(uint32_t, uint32_t, uint32_t)>
inline void Step(uint32_t& w, uint32_t x, uint32_t y, uint32_t z, uint32_t data, int s)
{
    w += F(x, y, z) + data;
    w = RotateLeft(w, s);
    w += x;
}

// Message words are little-endian; assembled byte by byte so the code does not depend on
// the machine's byte order.
void BlockToWords(const unsigned char* pBytes, uint32_t words[16])
{
    for (int i = 0; i < 16; ++i)
        words[i] = uint32_t(pBytes[4 * i]) | (uint32_t(pBytes[4 * i + 1]) << 8) | (uint32_t(pBytes[4 * i + 2]) << 16) |
                   (uint32_t(pBytes[4 * i + 3]) << 24);
}

void StoreWord(unsigned char* pBytes, uint32_t nWord)
{
    pBytes[0] = static_cast<unsigned char>(nWord);
    pBytes[1] = static_cast<unsigned char>(nWord >> 8);
    pBytes[2] = static_cast<unsigned char>(nWord >> 16);
    pBytes[3] = static_cast<unsigned char>(nWord >> 24);
}
} // namespace

MD5Context::MD5Context()
{
    m_nState[0] = 0x67452301;
    m_nState[1] = 0xEFCDAB89;
    m_nState[2] = 0x98BADCFE;
    m_nState[3] = 0x10325476;
    m_nBits[0] = 0;
    m_nBits[1] = 0;
    std::memset(m_block, 0, sizeof(m_block));
}

void MD5Context::Update(const unsigned char* pData, uint32_t nLength)
{
    uint32_t nLow = m_nBits[0];
    m_nBits[0] = nLow + (nLength << 3);
    if (m_nBits[0] < nLow)
        ++m_nBits[1];
    m_nBits[1] += nLength >> 29;

    uint32_t nBuffered = (nLow >> 3) & 0x3F;
    uint32_t words[16];
    if (nBuffered != 0) {
        const uint32_t nFree = 64 - nBuffered;
        if (nLength < nFree) {
            std::memcpy(m_block + nBuffered, pData, nLength);
            return;
        }
        std::memcpy(m_block + nBuffered, pData, nFree);
        BlockToWords(m_block, words);
        Transform(m_nState, words);
        pData += nFree;
        nLength -= nFree;
    }
    while (nLength >= 64) {
        BlockToWords(pData, words);
        Transform(m_nState, words);
        pData += 64;
        nLength -= 64;
    }
    if (nLength != 0)
        std::memcpy(m_block, pData, nLength);
}

void MD5Context::Final(unsigned char digest[16])
{
    const uint32_t nBuffered = (m_nBits[0] >> 3) & 0x3F;
    unsigned char* pPad = m_block + nBuffered;
    *pPad++ = 0x80;
    uint32_t nFree = 64 - 1 - nBuffered;
    uint32_t words[16];
    if (nFree < 8) {
        std::memset(pPad, 0, nFree);
        BlockToWords(m_block, words);
        Transform(m_nState, words);
        std::memset(m_block, 0, 56);
    } else {
        std::memset(pPad, 0, nFree - 8);
    }
    StoreWord(m_block + 56, m_nBits[0]);
    StoreWord(m_block + 60, m_nBits[1]);
    BlockToWords(m_block, words);
    Transform(m_nState, words);
    for (int i = 0; i < 4; ++i)
        StoreWord(digest + 4 * i, m_nState[i]);
}

void MD5Context::Transform(uint32_t state[4], const uint32_t in[16])
{
    uint32_t a = state[0];
    uint32_t b = state[1];
    uint32_t c = state[2];
    uint32_t d = state[3];

    Step<F1>(a, b, c, d, in[0] + 0xd76aa478, 7);
    Step<F1>(d, a, b, c, in[1] + 0xe8c7b756, 12);
    Step<F1>(c, d, a, b, in[2] + 0x242070db, 17);
    Step<F1>(b, c, d, a, in[3] + 0xc1bdceee, 22);
    Step<F1>(a, b, c, d, in[4] + 0xf57c0faf, 7);
    Step<F1>(d, a, b, c, in[5] + 0x4787c62a, 12);
    Step<F1>(c, d, a, b, in[6] + 0xa8304613, 17);
    Step<F1>(b, c, d, a, in[7] + 0xfd469501, 22);
    Step<F1>(a, b, c, d, in[8] + 0x698098d8, 7);
    Step<F1>(d, a, b, c, in[9] + 0x8b44f7af, 12);
    Step<F1>(c, d, a, b, in[10] + 0xffff5bb1, 17);
    Step<F1>(b, c, d, a, in[11] + 0x895cd7be, 22);
    Step<F1>(a, b, c, d, in[12] + 0x6b901122, 7);
    Step<F1>(d, a, b, c, in[13] + 0xfd987193, 12);
    Step<F1>(c, d, a, b, in[14] + 0xa679438e, 17);
    Step<F1>(b, c, d, a, in[15] + 0x49b40821, 22);

    Step<F2>(a, b, c, d, in[1] + 0xf61e2562, 5);
    Step<F2>(d, a, b, c, in[6] + 0xc040b340, 9);
    Step<F2>(c, d, a, b, in[11] + 0x265e5a51, 14);
    Step<F2>(b, c, d, a, in[0] + 0xe9b6c7aa, 20);
    Step<F2>(a, b, c, d, in[5] + 0xd62f105d, 5);
    Step<F2>(d, a, b, c, in[10] + 0x02441453, 9);
    Step<F2>(c, d, a, b, in[15] + 0xd8a1e681, 14);
    Step<F2>(b, c, d, a, in[4] + 0xe7d3fbc8, 20);
    Step<F2>(a, b, c, d, in[9] + 0x21e1cde6, 5);
    Step<F2>(d, a, b, c, in[14] + 0xc33707d6, 9);
    Step<F2>(c, d, a, b, in[3] + 0xf4d50d87, 14);
    Step<F2>(b, c, d, a, in[8] + 0x455a14ed, 20);
    Step<F2>(a, b, c, d, in[13] + 0xa9e3e905, 5);
    Step<F2>(d, a, b, c, in[2] + 0xfcefa3f8, 9);
    Step<F2>(c, d, a, b, in[7] + 0x676f02d9, 14);
    Step<F2>(b, c, d, a, in[12] + 0x8d2a4c8a, 20);

    Step<F3>(a, b, c, d, in[5] + 0xfffa3942, 4);
    Step<F3>(d, a, b, c, in[8] + 0x8771f681, 11);
    Step<F3>(c, d, a, b, in[11] + 0x6d9d6122, 16);
    Step<F3>(b, c, d, a, in[14] + 0xfde5380c, 23);
    Step<F3>(a, b, c, d, in[1] + 0xa4beea44, 4);
    Step<F3>(d, a, b, c, in[4] + 0x4bdecfa9, 11);
    Step<F3>(c, d, a, b, in[7] + 0xf6bb4b60, 16);
    Step<F3>(b, c, d, a, in[10] + 0xbebfbc70, 23);
    Step<F3>(a, b, c, d, in[13] + 0x289b7ec6, 4);
    Step<F3>(d, a, b, c, in[0] + 0xeaa127fa, 11);
    Step<F3>(c, d, a, b, in[3] + 0xd4ef3085, 16);
    Step<F3>(b, c, d, a, in[6] + 0x04881d05, 23);
    Step<F3>(a, b, c, d, in[9] + 0xd9d4d039, 4);
    Step<F3>(d, a, b, c, in[12] + 0xe6db99e5, 11);
    Step<F3>(c, d, a, b, in[15] + 0x1fa27cf8, 16);
    Step<F3>(b, c, d, a, in[2] + 0xc4ac5665, 23);

    Step<F4>(a, b, c, d, in[0] + 0xf4292244, 6);
    Step<F4>(d, a, b, c, in[7] + 0x432aff97, 10);
    Step<F4>(c, d, a, b, in[14] + 0xab9423a7, 15);
    Step<F4>(b, c, d, a, in[5] + 0xfc93a039, 21);
    Step<F4>(a, b, c, d, in[12] + 0x655b59c3, 6);
    Step<F4>(d, a, b, c, in[3] + 0x8f0ccc92, 10);
    Step<F4>(c, d, a, b, in[10] + 0xffeff47d, 15);
    Step<F4>(b, c, d, a, in[1] + 0x85845dd1, 21);
    Step<F4>(a, b, c, d, in[8] + 0x6fa87e4f, 6);
    Step<F4>(d, a, b, c, in[15] + 0xfe2ce6e0, 10);
    Step<F4>(c, d, a, b, in[6] + 0xa3014314, 15);
    Step<F4>(b, c, d, a, in[13] + 0x4e0811a1, 21);
    Step<F4>(a, b, c, d, in[4] + 0xf7537e82, 6);
    Step<F4>(d, a, b, c, in[11] + 0xbd3af235, 10);
    Step<F4>(c, d, a, b, in[2] + 0x2ad7d2bb, 15);
    Step<F4>(b, c, d, a, in[9] + 0xeb86d391, 21);

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

QString MD5Context::DigestText(const unsigned char digest[16])
{
    static const char16_t hexDigits[] = u"0123456789abcdef";
    QString text;
    text.reserve(32);
    for (int i = 0; i < 16; ++i) {
        text.append(QChar(hexDigits[digest[i] >> 4]));
        text.append(QChar(hexDigits[digest[i] & 0x0F]));
    }
    return text;
}
