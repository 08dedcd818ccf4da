#pragma once

// The host window a list column lays over the edit cell (control id 32137): white
// background, the editor's controls as children. It watches its children: when the focus
// leaves them for a window outside the host it posts WM_LISTENDEDIT to the list with its
// own handle (not while a popup such as a drop-down calendar has the focus), and it hands
// every key typed into them to the list first (Tab, Enter, Escape and the moving keys); the
// keys the list leaves stay with the editor, and the windows above the list never see them.
// Space and a double click reach m_fnAction when it is set (the custom column's button).
#include "platform/ui/MessageWnd.h"

#include <QWidget>

#include <functional>

class CVelmoraxListCtrlExt;

class CColumnDummy : public QWidget, public CMessageWnd
{
public:
    static constexpr int nId = 32137;

    CColumnDummy(CVelmoraxListCtrlExt* pList, const QRect& rect);
    ~CColumnDummy() override;

    // Watches a control window of the editor.
    void Watch(QWidget* pControl);
    bool PreTranslateMessage(QObject* pReceiver, QEvent* pEvent) override;
    // While set, a loss of the focus is not reported (a button action runs).
    bool m_bSuppressEndEdit = false;
    std::function<void()> m_fnAction;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    CVelmoraxListCtrlExt* m_pList;
};
