#pragma once

#include "platform/ui/WindowTimers.h"

#include <QProgressBar>

// A progress bar that stays hidden for short operations and shows only once an operation
// lasts longer than its delay: at the first position set after the delay, or when timer 1
// fires, whichever comes first. Times are tick counts in milliseconds (platform/TickCount.h).
class CProgressCtrlEx : public QProgressBar
{
public:
    static constexpr unsigned kShowTimerId = 1;

    explicit CProgressCtrlEx(QWidget* pParent = nullptr);
    ~CProgressCtrlEx() override;

    // Hides the bar and lets it appear after nDelayMs (the pool editor uses 500 ms).
    void BeginDelayedShow(quint32 nDelayMs);
    // The operation ended: no appearance is pending any more and the bar hides.
    void EndDelayedShow();
    // Sets the position, showing the bar first when its delay has passed; returns the
    // previous position.
    int SetPosition(int nPosition);
    void OnTimer(unsigned nId);

    bool IsShowPending() const { return m_nStartTick != 0; }
    bool IsTimerActive(unsigned nId) const { return m_timers.IsActive(nId); }
    int GetTimerInterval(unsigned nId) const { return m_timers.GetInterval(nId); }

private:
    void ShowNow();

    quint32 m_nStartTick = 0; // 0: no appearance pending
    quint32 m_nDelay = 0;
    CWindowTimers m_timers;
};
