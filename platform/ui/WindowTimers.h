#pragma once

#include <QDeadlineTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTimer;

// The timers of one window, addressed by their numeric ids as window timers are: setting
// an id that runs restarts it with the new period; a timer repeats until it is killed.
// Each expiry calls the owner's handler with the id. Lives on its owner's thread and is
// listed in the program-timer registry (CProgramTimers).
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
    std::vector<unsigned> GetActiveIds() const;

    // Runs the handler of every running timer whose period has passed and starts its
    // period again; the number that ran. (The registry's DispatchDue calls it.)
    int FireDue();

private:
    struct STimer {
        std::unique_ptr<QTimer> pTimer;
        QDeadlineTimer deadline;
    };
    void Fire(unsigned nId);

    std::function<void(unsigned)> m_onTimer;
    std::map<unsigned, STimer> m_mapTimers;
};
