#pragma once

#include <QString>

#include <cstdint>

// Running state of one MD5 digest (RFC 1321). A context serves one digest: construct it
// (the RFC's initial values), feed it with Update as often as needed and end with Final.
// Cost: one block transform (64 steps) per 64 bytes of input.
struct MD5Context {
    MD5Context();

    // Adds nLength bytes; larger data is fed in several calls.
    void Update(const unsigned char* pData, uint32_t nLength);
    // Appends padding and bit length, processes the last block(s) and writes the 16-byte
    // digest: the state words A, B, C, D, each least significant byte first.
    void Final(unsigned char digest[16]);

    // The RFC 1321 block transform: four rounds of sixteen steps over one 64-byte block
    // given as sixteen little-endian words.
    static void Transform(uint32_t state[4], const uint32_t block[16]);

    // 32 lower-case hexadecimal digits, two per digest byte in digest order.
    static QString DigestText(const unsigned char digest[16]);

    uint32_t m_nState[4];
    uint32_t m_nBits[2]; // message length in bits, low word first
    unsigned char m_block[64];
};
