#include "platform/SecureRandom.h"

#include <cerrno>
#include <sys/random.h>

bool CSecureRandom::Fill(void* pBuffer, size_t nSize)
{
    auto* pBytes = static_cast<unsigned char*>(pBuffer);
    size_t nFilled = 0;
    while (nFilled < nSize) {
        const ssize_t nResult = ::getrandom(pBytes + nFilled, nSize - nFilled, 0);
        if (nResult < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        nFilled += size_t(nResult);
    }
    return true;
}
