#include "controls/ColumnDummy.h"

#include "controls/VelmoraxListCtrlExt.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/PreTranslateChain.h"
#include "platform/ui/WindowMessage.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

CColumnDummy::CColumnDummy(CVelmoraxListCtrlExt* pList, const QRect& rect)
    : QWidget(pList), CMessageWnd(this), m_pList(pList)
{
    SetDlgCtrlID(this, nId);
    setGeometry(rect);
    setAutoFillBackground(false);
}

CColumnDummy::~CColumnDummy() = default;

void CColumnDummy::Watch(QWidget* pControl)
{
    pControl->installEventFilter(this);
}

bool CColumnDummy::PreTranslateMessage(QObject* pReceiver, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::KeyPress)
        return false;
    auto* pKey = static_cast<QKeyEvent*>(pEvent);
    const bool bAction = m_fnAction && pKey->key() == Qt::Key_Space;
    if (!bAction && m_pList->PreTranslateKey(pKey))
        return true;
    // What the list leaves is the editor's own key, as a dialog's message processing keeps
    // the keys of its controls.
    CPreTranslateChain::LeaveToReceiver();
    return false;
}

bool CColumnDummy::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::FocusOut: {
        const auto* pFocus = static_cast<QFocusEvent*>(pEvent);
        QWidget* pNew = QApplication::focusWidget();
        const bool bInside = pNew && (pNew == this || isAncestorOf(pNew));
        if (!m_bSuppressEndEdit && !bInside && pFocus->reason() != Qt::PopupFocusReason)
            PostWindowMessage(m_pList, CVelmoraxListCtrlExt::WM_LISTENDEDIT, quintptr(static_cast<QObject*>(this)));
        break;
    }
    case QEvent::KeyPress: {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (m_fnAction && pKey->key() == Qt::Key_Space) {
            m_fnAction();
            return true;
        }
        if (m_pList->PreTranslateKey(pKey))
            return true;
        break;
    }
    case QEvent::ShortcutOverride: {
        // Tab, Enter and Escape belong to the list, not to a dialog's shortcuts.
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Escape || nKey == Qt::Key_Return || nKey == Qt::Key_Enter)
            pEvent->accept();
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (m_fnAction) {
            m_fnAction();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CColumnDummy::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
