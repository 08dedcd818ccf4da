#pragma once

// The wait cursor for the time of a long operation on the user-interface thread: shown
// while the object lives, over every window of the program; objects nest, and the cursor
// before the outermost one comes back when it ends. Restore() shows the wait cursor again
// after a dialog took it away.
class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    void Restore();
    // Whether some wait cursor is shown now.
    static bool IsShown();

private:
    bool m_bShown = false;
};
