#pragma once

// A progress display for work that only reads the project (a save, an export): while it
// shows, each report that moves it lets the window repaint, and input given meanwhile is
// dropped. The frame's display implements it beside CDocumentProgress.
class CProgressKeepsPainted
{
public:
    virtual ~CProgressKeepsPainted() = default;
    virtual void KeepWindowPainted() = 0;
};
