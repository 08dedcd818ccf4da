#pragma once

#include <functional>
#include <map>
#include <memory>

class QTimer;

// The timers of one window, addressed by their numeric ids as window timers are: setting
// an id that runs restarts it with the new period; a timer repeats until it is killed.
// Each expiry calls the owner's handler with the id. Lives on its owner's thread.
class CWindowTimers
{
public:
    explicit CWindowTimers(std::function<void(unsigned)> onTimer);
    ~CWindowTimers();
    CWindowTimers(const CWindowTimers&) = delete;
    CWindowTimers& operator=(const CWindowTimers&) = delete;

    void SetTimer(unsigned nId, unsigned nElapseMs);
    // False when no timer of that id runs.
    bool KillTimer(unsigned nId);
    void KillAll();

    bool IsActive(unsigned nId) const;
    // Period of a running timer in milliseconds; -1 when none runs.
    int GetInterval(unsigned nId) const;

private:
    std::function<void(unsigned)> m_onTimer;
    std::map<unsigned, std::unique_ptr<QTimer>> m_mapTimers;
};
