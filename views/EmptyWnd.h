#pragma once

// The corner cell between the two scroll bars of a view window, in the corner colour. With
// the trace log on, a right click shows the diagnostic menu 22280 (its first submenu),
// whose commands go to the main window.
#include "views/WndEx.h"

class CEmptyWnd : public CWndEx
{
public:
    static constexpr unsigned nDiagnosticMenu = 22280;

    explicit CEmptyWnd(QWidget* pParent = nullptr);
    ~CEmptyWnd() override;

    // Whether a right click shows the menu (the trace level is above 0).
    static bool IsMenuEnabled();
    // The window that receives the menu's commands; the top-level window when unset.
    void SetCommandTarget(QObject* pTarget) { m_pCommandTarget = pTarget; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    QObject* m_pCommandTarget = nullptr;
};
