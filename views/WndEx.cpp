#include "views/WndEx.h"

#include "platform/ui/DialogItem.h"

CWndEx::CWndEx(QWidget* pParent) : QWidget(pParent), CMessageWnd(this) {}

CWndEx::~CWndEx() = default;

bool CWndEx::Create(QWidget* pParent, const QRect& rect, int nId)
{
    SetDlgCtrlID(nId);
    setParent(pParent);
    setGeometry(rect);
    show();
    return OnCreateMessage() != -1;
}

int CWndEx::OnCreateMessage()
{
    return 0;
}

void CWndEx::SetDlgCtrlID(int nId)
{
    m_nCtrlId = nId;
    ::SetDlgCtrlID(this, nId);
}

int CWndEx::OnHelpHitTest() const
{
    return m_nCtrlId == 0 || m_nCtrlId == -1 ? 0 : 0x20000 + m_nCtrlId;
}

bool CWndEx::event(QEvent* pEvent)
{
    return DispatchWindowEvent(pEvent) || QWidget::event(pEvent);
}
