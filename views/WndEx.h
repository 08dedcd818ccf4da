#pragma once

// A child window of the views with a control id of its own: the id is stored before the
// window is shown (Create) and answers the help hit test (0x20000 + id, or 0 for the ids
// 0 and -1). Messages, timers and pre-translation come from CMessageWnd.
#include "platform/ui/MessageWnd.h"

#include <QWidget>

class CWndEx : public QWidget, public CMessageWnd
{
public:
    explicit CWndEx(QWidget* pParent = nullptr);
    ~CWndEx() override;

    // Stores the id, then makes the window a visible child of the parent at the rectangle
    // and runs the creation handler; false when the handler fails.
    bool Create(QWidget* pParent, const QRect& rect, int nId);
    int GetDlgCtrlID() const { return m_nCtrlId; }
    void SetDlgCtrlID(int nId);
    // The help hit test's answer.
    int OnHelpHitTest() const;

protected:
    // The window's creation handler (WM_CREATE): -1 fails the creation. The default does
    // nothing.
    virtual int OnCreateMessage();
    bool event(QEvent* pEvent) override;

private:
    int m_nCtrlId = 0;
};
