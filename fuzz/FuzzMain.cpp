// libFuzzer entry of one target, chosen at build time (VELM_FUZZ_TARGET, its name in
// FuzzTargets()).
#include "fuzz/FuzzTargets.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
const SFuzzTarget* g_pTarget = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    static QCoreApplication app(*pArgc, *pArgv);
    g_pTarget = FindFuzzTarget(QStringLiteral(VELM_FUZZ_TARGET));
    if (!g_pTarget) {
        std::fprintf(stderr, "unknown fuzz target %s\n", VELM_FUZZ_TARGET);
        std::exit(2);
    }
    PrepareFuzzing(QDir::tempPath() + QStringLiteral("/velm-fuzz-%1-%2").arg(QStringLiteral(VELM_FUZZ_TARGET)).arg(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    g_pTarget->pfnRun(QByteArray::fromRawData(reinterpret_cast<const char*>(pData), qsizetype(nSize)));
    return 0;
}
