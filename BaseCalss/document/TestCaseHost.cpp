#include "BaseCalss/document/TestCaseHost.h"

#include <utility>

namespace
{
CTestCaseHost* s_pHost = nullptr;
} // namespace

CTestCaseHost* GetTestCaseHost()
{
    return s_pHost;
}

CTestCaseHost* SetTestCaseHost(CTestCaseHost* pHost)
{
    return std::exchange(s_pHost, pHost);
}
