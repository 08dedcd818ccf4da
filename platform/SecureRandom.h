#pragma once

#include <cstddef>

// Bytes from the kernel's cryptographic random-number generator (getrandom).
class CSecureRandom
{
public:
    // Fills the buffer completely; false when the generator fails.
    static bool Fill(void* pBuffer, size_t nSize);
};
