#pragma once

#include <vector>

class CWindowTimers;

// The program-timer registry: every CWindowTimers of the program, so that a long operation
// that holds the user-interface thread can let the due timers run (DispatchDue) without a
// nested event loop, and so that diagnostics can list what runs. User-interface thread only.
class CProgramTimers
{
public:
    struct SRunning {
        const CWindowTimers* pOwner;
        unsigned nId;
        int nIntervalMs;
    };

    // Runs the handler of every running timer whose period has passed, once each, and
    // starts its period again; returns how many ran.
    static int DispatchDue();
    static std::vector<SRunning> GetRunning();

private:
    friend class CWindowTimers;
    static void Register(CWindowTimers* pTimers);
    static void Unregister(CWindowTimers* pTimers);
};
