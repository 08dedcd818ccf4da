#pragma once

// The heap on transparent huge pages. Opening a large project touches a few hundred
// megabytes of fresh heap; on machines where each page fault is dear that alone costs more
// than the rest of the start, and 2 MB pages cut the faults by a factor of 512. glibc puts
// its heap on them (madvise) only when the tunable glibc.malloc.hugetlb is set before the
// process starts, so the program restarts itself once with the tunable added to what the
// environment holds. It does not when the system gives huge pages to every mapping anyway
// ("always") or to none ("never"), when the tunable is set already (also by that restart),
// or when VELM_HUGE_PAGE_HEAP is "0".
#include <string>

class CHugePageHeap
{
public:
    // The GLIBC_TUNABLES value to restart with, or empty for no restart. strThpMode is the
    // text of /sys/kernel/mm/transparent_hugepage/enabled (the mode in force in brackets);
    // bTunablesSet tells whether GLIBC_TUNABLES exists, strTunables is its value.
    static std::string TunablesToRestartWith(const std::string& strThpMode, bool bTunablesSet,
                                             const std::string& strTunables, bool bSwitchedOff);

    // Restarts the process image (/proc/self/exe, same arguments, same process id) with the
    // tunable when TunablesToRestartWith asks for it. Returns when there is no restart or
    // the exec fails; the program then runs on the ordinary heap.
    static void RestartIfUseful(char** argv);
};
