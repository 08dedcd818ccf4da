#pragma once

#include <QtGlobal>

class CMcpHost;

// The busy state of a tool call that holds the user-interface thread. The hand-off keeps one
// watch for the time of each call; the call's loops (argument validation, lookups, the
// element records of the answer) report their steps through Tick. Once the call has run for
// the delay (a second), the host shows its busy state (the wait cursor and the status bar's
// progress display) and moves the display on every 100 ms, which repaints it; the end of the
// watch takes it away. Nothing of the event queue runs meanwhile: a second call waits for
// this one, and no view reads the project half-changed. User-interface thread only; Tick on
// any other thread, or outside a call, does nothing.
class CMcpCallWatch
{
public:
    static constexpr int nDefaultDelayMs = 1000;
    static constexpr int nStepMs = 100;

    explicit CMcpCallWatch(CMcpHost* pHost);
    ~CMcpCallWatch();
    CMcpCallWatch(const CMcpCallWatch&) = delete;
    CMcpCallWatch& operator=(const CMcpCallWatch&) = delete;

    // One step of the running call's work.
    static void Tick()
    {
        if (t_pActive && ++t_pActive->m_nTicks >= t_pActive->m_nTicksPerCheck)
            t_pActive->Check();
    }
    // The time a call runs before its busy state shows (tests set 0); returns the previous.
    static int SetDelay(int nMs);
    // Whether a call's busy state is shown now.
    static bool IsBusyShown();

private:
    void Check();

    static thread_local CMcpCallWatch* t_pActive;

    CMcpHost* m_pHost;
    CMcpCallWatch* m_pOuter;
    quint64 m_nStart;
    quint64 m_nNextStep;
    int m_nTicks = 0;
    int m_nTicksPerCheck = 1;
    bool m_bShown = false;
};
