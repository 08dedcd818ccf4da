#include "platform/HugePageHeap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace
{

constexpr const char* pszTunable = "glibc.malloc.hugetlb";
constexpr const char* pszModeFile = "/sys/kernel/mm/transparent_hugepage/enabled";

std::string ReadModeFile()
{
    std::string strMode;
    if (FILE* pFile = std::fopen(pszModeFile, "r")) {
        char buffer[128] = {};
        const size_t nRead = std::fread(buffer, 1, sizeof(buffer) - 1, pFile);
        strMode.assign(buffer, nRead);
        std::fclose(pFile);
    }
    return strMode;
}

} // namespace

std::string CHugePageHeap::TunablesToRestartWith(const std::string& strThpMode, bool bTunablesSet,
                                                 const std::string& strTunables, bool bSwitchedOff)
{
    if (bSwitchedOff || strThpMode.find("[madvise]") == std::string::npos)
        return {};
    if (bTunablesSet && strTunables.find(pszTunable) != std::string::npos)
        return {};
    const std::string strOwn = std::string(pszTunable) + "=1";
    if (!bTunablesSet || strTunables.empty())
        return strOwn;
    return strTunables + ":" + strOwn;
}

void CHugePageHeap::RestartIfUseful(char** argv)
{
    const char* pszSwitch = std::getenv("VELM_HUGE_PAGE_HEAP");
    const char* pszTunables = std::getenv("GLIBC_TUNABLES");
    const std::string strValue =
        TunablesToRestartWith(ReadModeFile(), pszTunables != nullptr, pszTunables ? pszTunables : "",
                              pszSwitch && std::strcmp(pszSwitch, "0") == 0);
    if (strValue.empty() || !argv || !argv[0])
        return;
    if (setenv("GLIBC_TUNABLES", strValue.c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // The exec failed: go on as we are, and keep the value from asking again in children.
}
