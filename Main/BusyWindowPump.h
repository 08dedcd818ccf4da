#pragma once

// Keeps the main window painted while work that only reads the project (a save, an export)
// holds the user-interface thread: each Pump lets the event loop run once, so the window
// repaints (the place of a file dialog just closed, the progress bar), the timers run and
// an MCP call waits (answered as busy, to be tried again). The user's input that arrives
// meanwhile (clicks, keys, the wheel, drops, a window's close) is dropped while the pump
// lives, and once more at its end, so nothing given during the work is carried out later on
// a window the work has changed. Sockets wait for the end of the work. Made by the progress
// display of such work (CMainProgressBar::KeepWindowPainted); user-interface thread only.
#include <QObject>

class CBusyWindowPump : public QObject
{
public:
    CBusyWindowPump();
    ~CBusyWindowPump() override;
    CBusyWindowPump(const CBusyWindowPump&) = delete;
    CBusyWindowPump& operator=(const CBusyWindowPump&) = delete;

    void Pump();
    // How many input events were dropped so far.
    int GetDropped() const { return m_nDropped; }

    // Whether an event of this type is the user's input.
    static bool IsUserInput(int nType);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool m_bPumping = false;
    bool m_bPumped = false;
    int m_nDropped = 0;
};
