#include "Main/ViewEditKeyFilter.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ElementClipboard.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Shapes.h"
#include "Main/KalmoroView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>

CViewEditKeyFilter::CViewEditKeyFilter(CKalmoroView* pView) : QObject(pView), m_pView(pView)
{
    if (QCoreApplication* pApp = QCoreApplication::instance())
        pApp->installEventFilter(this);
}

CViewEditKeyFilter::~CViewEditKeyFilter()
{
    if (QCoreApplication* pApp = QCoreApplication::instance())
        pApp->removeEventFilter(this);
}

bool CViewEditKeyFilter::CommandTakesKey(const QKeyEvent* pKey) const
{
    if (pKey->matches(QKeySequence::Paste)) {
        const CElementClipboard* pClipboard = GetElementClipboard();
        return pClipboard && pClipboard->IsFormatOffered();
    }
    if (pKey->matches(QKeySequence::Copy) || pKey->matches(QKeySequence::Cut)) {
        const CKalmoroDoc* pDoc = m_pView->GetDocument();
        const CBase* pBase = pDoc ? pDoc->m_pBase : nullptr;
        return pBase && pBase->m_pSelectShapes && !pBase->m_pSelectShapes->IsEmpty();
    }
    return false;
}

bool CViewEditKeyFilter::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The override is asked of the focused control before the window's keys are looked at:
    // left unaccepted, the view's key runs.
    if (pEvent->type() != QEvent::ShortcutOverride || !pWatched->isWidgetType())
        return false;
    auto* pWidget = static_cast<QWidget*>(pWatched);
    if (pWidget != QApplication::focusWidget() || !m_pView->isAncestorOf(pWidget))
        return false;
    auto* pKey = static_cast<QKeyEvent*>(pEvent);
    if (!CommandTakesKey(pKey))
        return false;
    pKey->ignore();
    return true;
}
