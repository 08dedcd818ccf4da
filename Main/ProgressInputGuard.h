#pragma once

// Keeps the user's input away from the windows while a long operation holds the
// user-interface thread and lets the event loop run (to repaint and to see its Cancel
// button): clicks, keys, wheel, drops and window closes go nowhere but to the allowed widget
// (the Cancel button) and to a modal question the operation asks; Esc elsewhere asks to
// cancel. Installed on the application for its
// lifetime, so nothing typed meanwhile is carried out afterwards on a changed window.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class CProgressInputGuard : public QObject
{
public:
    CProgressInputGuard(QWidget* pAllowed, std::function<void()> cancel);
    ~CProgressInputGuard() override;
    CProgressInputGuard(const CProgressInputGuard&) = delete;
    CProgressInputGuard& operator=(const CProgressInputGuard&) = delete;

    // Whether an event of this type is the user's input (or a close of a window).
    static bool IsUserInput(int nType);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool IsAllowed(const QObject* pWatched) const;

    QPointer<QWidget> m_pAllowed;
    std::function<void()> m_cancel;
};
