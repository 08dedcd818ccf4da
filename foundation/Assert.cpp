#include "foundation/Assert.h"

#include "foundation/Logger.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void VelmAssertFailed(const char* pszCondition, const char* pszFile, int nLine)
{
    std::fprintf(stderr, "Assertion failed: %s (%s:%d)\n", pszCondition, pszFile, nLine);
    theLogger.Log(1000, u"Assertion failed: %s (%s:%d)", pszCondition, pszFile, nLine);
    const char* pszFatal = std::getenv("VELM_ASSERT_FATAL");
    if (pszFatal && std::strcmp(pszFatal, "1") == 0)
        std::abort();
}
