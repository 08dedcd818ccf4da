#include "platform/ui/CommandRouter.h"

#include "platform/ui/CmdUI.h"
#include "platform/ui/CmdUIElement.h"
#include "platform/ui/WindowMessage.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>
#include <QActionEvent>
#include <QMenu>
#include <QMenuBar>
#include <QThread>

unsigned GetCommandId(const QObject* pObject)
{
    return pObject ? pObject->property(kCmdIdProperty).toUInt() : 0;
}

void SetCommandId(QObject* pObject, unsigned nId)
{
    if (pObject)
        pObject->setProperty(kCmdIdProperty, nId);
}

CCommandRouter::CCommandRouter(QObject* pParent) : QObject(pParent)
{
    if (QAbstractEventDispatcher* pDispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(pDispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { OnAboutToBlock(); });
    if (QCoreApplication* pApp = QCoreApplication::instance())
        pApp->installEventFilter(this);
}

CCommandRouter::~CCommandRouter()
{
    if (QCoreApplication* pApp = QCoreApplication::instance())
        pApp->removeEventFilter(this);
}

void CCommandRouter::SetTarget(ETarget target, CCmdTarget* pTarget)
{
    if (target >= 0 && target < targetCount && pTarget != this)
        m_targets[target] = pTarget;
    m_bUpdatePending = true;
}

bool CCommandRouter::OnCmdMsg(unsigned nId, int nCode, void* pExtra, bool bProbe)
{
    for (CCmdTarget* pTarget : m_targets) {
        if (pTarget && pTarget->OnCmdMsg(nId, nCode, pExtra, bProbe))
            return true;
    }
    return CCmdTarget::OnCmdMsg(nId, nCode, pExtra, bProbe);
}

bool CCommandRouter::Execute(unsigned nId)
{
    m_bUpdatePending = true;
    if (CCmdUI::IsDisabled(this, nId))
        return false;
    return OnCmdMsg(nId, CN_COMMAND, nullptr, false);
}

bool CCommandRouter::Notify(unsigned nId, int nCode)
{
    m_bUpdatePending = true;
    return OnCmdMsg(nId, nCode, nullptr, false);
}

bool CCommandRouter::Notify(const NMHDR& header, qintptr* pResult)
{
    m_bUpdatePending = true;
    SNotifyArgs args{&header, pResult};
    return OnCmdMsg(header.idFrom, CN_NOTIFY_BASE + header.code, &args, false);
}

void CCommandRouter::AddElement(std::unique_ptr<CCmdUIElement> pElement)
{
    if (pElement) {
        m_elements.push_back(std::move(pElement));
        m_bUpdatePending = true;
    }
}

void CCommandRouter::BindAction(QAction* pAction, unsigned nId)
{
    if (!pAction)
        return;
    SetCommandId(pAction, nId);
    connect(pAction, &QAction::triggered, this, [this, nId] { Execute(nId); });
    AddElement(std::make_unique<CCmdUIElement::CAction>(pAction, nId));
}

void CCommandRouter::BindButton(QAbstractButton* pButton, unsigned nId)
{
    if (!pButton)
        return;
    SetCommandId(pButton, nId);
    connect(pButton, &QAbstractButton::clicked, this, [this, nId] { Execute(nId); });
    AddElement(std::make_unique<CCmdUIElement::CButton>(pButton, nId));
}

void CCommandRouter::BindMenu(QMenu* pMenu)
{
    if (!pMenu || pMenu->property("cmdRouted").toBool())
        return;
    pMenu->setProperty("cmdRouted", true);
    // A submenu's triggered() also reaches its parent menus: only the menu that holds the
    // action runs it, so a command runs once however deep its menu is.
    connect(pMenu, &QMenu::triggered, this, [this, pMenu](QAction* pAction) {
        const unsigned nId = GetCommandId(pAction);
        if (nId != 0 && pMenu->actions().contains(pAction))
            Execute(nId);
    });
    connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] { UpdateMenu(pMenu); });
}

void CCommandRouter::BindMenuBar(QMenuBar* pMenuBar)
{
    if (!pMenuBar)
        return;
    std::erase_if(m_menuBars, [](const QPointer<QMenuBar>& pBar) { return pBar.isNull(); });
    if (std::find(m_menuBars.begin(), m_menuBars.end(), pMenuBar) == m_menuBars.end())
        m_menuBars.emplace_back(pMenuBar);
    for (QAction* pAction : pMenuBar->actions()) {
        if (QMenu* pMenu = pAction->menu())
            BindMenu(pMenu);
    }
}

void CCommandRouter::PopupMenu(QMenu* pMenu, const QPoint& pointGlobal)
{
    if (!pMenu)
        return;
    BindMenu(pMenu);
    pMenu->popup(pointGlobal);
}

void CCommandRouter::UpdateMenu(QMenu* pMenu)
{
    if (!pMenu)
        return;
    for (QAction* pAction : pMenu->actions()) {
        if (QMenu* pSubMenu = pAction->menu()) {
            BindMenu(pSubMenu);
            continue;
        }
        const unsigned nId = GetCommandId(pAction);
        if (nId == 0 || pAction->isSeparator())
            continue;
        CCmdUI cmdUI(nId);
        cmdUI.DoUpdate(this, true);
        CCmdUIElement::CAction(pAction, nId).Apply(cmdUI);
    }
}

int CCommandRouter::UpdateUI()
{
    if (m_bInUpdate)
        return 0;
    m_bInUpdate = true;
    m_bUpdatePending = false;
    ++m_nUpdatePasses;
    PruneElements();
    int nWritten = 0;
    // Handlers may add elements; index so that growth of the list is safe.
    for (size_t i = 0; i < m_elements.size(); ++i) {
        CCmdUIElement* pElement = m_elements[i].get();
        if (!pElement->IsAlive())
            continue;
        CCmdUI cmdUI(pElement->GetId());
        cmdUI.DoUpdate(this, pElement->DisablesIfNoHandler());
        nWritten += m_elements[i]->Apply(cmdUI);
    }
    m_bInUpdate = false;
    return nWritten;
}

void CCommandRouter::OnAboutToBlock()
{
    if (m_bUpdatePending)
        UpdateUI();
}

void CCommandRouter::PruneElements()
{
    std::erase_if(m_elements, [](const std::unique_ptr<CCmdUIElement>& pElement) { return !pElement->IsAlive(); });
}

bool CCommandRouter::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::ActionAdded:
        // A menu put on a bound menu bar later is bound too.
        if (auto* pBar = qobject_cast<QMenuBar*>(pWatched);
            pBar && std::find(m_menuBars.begin(), m_menuBars.end(), pBar) != m_menuBars.end()) {
            if (QMenu* pMenu = static_cast<QActionEvent*>(pEvent)->action()->menu())
                BindMenu(pMenu);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
    case QEvent::Wheel:
        m_bUpdatePending = true;
        break;
    default:
        if (pEvent->type() >= QEvent::User && CWindowMessageEvent::From(pEvent))
            m_bUpdatePending = true;
        break;
    }
    return QObject::eventFilter(pWatched, pEvent);
}
