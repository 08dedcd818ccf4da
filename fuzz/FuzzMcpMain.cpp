// libFuzzer entry of the MCP request target alone: it is linked with the MCP layer's own
// sources and what lies below them, so that its build needs neither the model nor the files.
#include "fuzz/FuzzTargets.h"

#include "foundation/SilentMode.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    static QCoreApplication app(*pArgc, *pArgv);
    g_bSilent = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzMcpRequest(QByteArray::fromRawData(reinterpret_cast<const char*>(pData), qsizetype(nSize)));
    return 0;
}
