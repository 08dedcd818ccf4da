#include "controls/RibbonKeyTips.h"

#include "controls/RibbonBar.h"
#include "controls/RibbonPanel.h"
#include "controls/RibbonQuickAccessToolBar.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>

namespace
{
// Runs an element chosen by its key tip as a click would.
void RunElement(CRibbonElement* pElement)
{
    QWidget* pWidget = pElement->GetPanelWidget();
    if (pElement->GetKind() == CRibbonElement::kindDropDown) {
        auto* pButton = qobject_cast<QToolButton*>(pWidget);
        if (pButton && pButton->menu() && pElement->IsEnabled()) {
            // popup(), not the button's blocking showMenu(): no nested loop.
            pButton->menu()->popup(pButton->mapToGlobal(QPoint(0, pButton->height())));
        }
        return;
    }
    if (pElement->GetKind() == CRibbonElement::kindCombo || pElement->GetKind() == CRibbonElement::kindSlider) {
        if (pWidget) {
            if (auto* pCombo = pWidget->findChild<QComboBox*>())
                pCombo->setFocus(Qt::ShortcutFocusReason);
            else
                pWidget->setFocus(Qt::ShortcutFocusReason);
        }
        return;
    }
    pElement->NotifyCommand();
}

void CollectElements(CRibbonElement* pElement, std::vector<CRibbonElement*>& list)
{
    list.push_back(pElement);
    if (pElement->GetKind() == CRibbonElement::kindGroup) {
        for (int i = 0; i < pElement->GetSubItemCount(); ++i)
            CollectElements(pElement->GetSubItem(i), list);
    }
}
} // namespace

CRibbonKeyTips::CRibbonKeyTips(CRibbonBar* pBar) : QObject(pBar), m_pBar(pBar)
{
    qApp->installEventFilter(this);
}

CRibbonKeyTips::~CRibbonKeyTips()
{
    qApp->removeEventFilter(this);
    Clear();
}

QLabel* CRibbonKeyTips::AddTip(const QString& strKeys, QWidget* pAnchor, std::function<void()> action, bool bBelow)
{
    if (strKeys.isEmpty() || !pAnchor || !pAnchor->isVisible())
        return nullptr;
    QWidget* pWindow = m_pBar->window();
    auto* pLabel = new QLabel(strKeys.toUpper(), pWindow);
    pLabel->setObjectName(QStringLiteral("ribbonKeyTip"));
    pLabel->setStyleSheet(QStringLiteral("QLabel { background: #404040; color: white; border: 1px solid #202020;"
                                         " padding: 0px 3px; font-weight: bold; }"));
    pLabel->adjustSize();
    const QPoint pointAnchor =
        pAnchor->mapTo(pWindow, QPoint(pAnchor->width() / 2, bBelow ? pAnchor->height() : pAnchor->height() / 2));
    pLabel->move(pointAnchor - QPoint(pLabel->width() / 2, pLabel->height() / 2));
    pLabel->show();
    pLabel->raise();
    m_tips.push_back({strKeys.toUpper(), pAnchor, std::move(action), pLabel});
    return pLabel;
}

void CRibbonKeyTips::Clear()
{
    for (STip& tip : m_tips)
        delete tip.pLabel;
    m_tips.clear();
    m_strTyped.clear();
}

void CRibbonKeyTips::ShowTop()
{
    Clear();
    m_nLevel = 1;
    if (QToolButton* pApp = m_pBar->GetApplicationButton()) {
        AddTip(m_pBar->GetApplicationKeys(), pApp, [this] {
            Hide();
            m_pBar->GetApplicationButton()->click();
        }, true);
    }
    for (CRibbonCategory* pCategory : m_pBar->GetVisibleCategories()) {
        const QRect rectTab = m_pBar->GetTabRect(pCategory);
        if (rectTab.isEmpty())
            continue;
        QLabel* pLabel = AddTip(pCategory->GetKeys(), m_pBar->GetTabBar(), [this, pCategory] {
            m_pBar->SetActiveCategory(pCategory);
            ShowCategory(pCategory);
        }, true);
        // Tabs share one widget: the tip goes under the tab itself.
        if (pLabel) {
            const QPoint pointBottom = m_pBar->mapTo(m_pBar->window(), QPoint(rectTab.center().x(), rectTab.bottom()));
            pLabel->move(pointBottom - QPoint(pLabel->width() / 2, pLabel->height() / 2));
        }
    }
    const std::vector<unsigned> listQuick = m_pBar->GetQuickAccessToolBar()->GetCommands();
    int nNumber = 0;
    for (unsigned nId : listQuick) {
        QToolButton* pButton = m_pBar->GetQuickAccessToolBar()->GetButton(nId);
        if (!pButton || nNumber >= 9)
            continue;
        ++nNumber;
        AddTip(QString::number(nNumber), pButton, [this, pButton] {
            Hide();
            pButton->click();
        }, true);
    }
}

void CRibbonKeyTips::ShowCategory(CRibbonCategory* pCategory)
{
    Clear();
    m_nLevel = 2;
    if (!pCategory)
        return;
    for (int p = 0; p < pCategory->GetPanelCount(); ++p) {
        CRibbonPanel* pPanel = pCategory->GetPanel(p);
        if (pPanel->IsCollapsed()) {
            AddTip(pPanel->GetKeys(), pPanel->GetCollapsedButton(), [this, pPanel] {
                pPanel->ShowPopup();
                ShowPanel(pPanel);
            }, true);
            continue;
        }
        std::vector<CRibbonElement*> listElements;
        for (int e = 0; e < pPanel->GetCount(); ++e)
            CollectElements(pPanel->GetElement(e), listElements);
        for (CRibbonElement* pElement : listElements) {
            AddTip(pElement->GetKeys(), pElement->GetPanelWidget(), [this, pElement] {
                Hide();
                RunElement(pElement);
            }, pElement->IsLarge());
        }
    }
}

void CRibbonKeyTips::ShowPanel(CRibbonPanel* pPanel)
{
    Clear();
    m_nLevel = 2;
    std::vector<CRibbonElement*> listElements;
    for (int e = 0; e < pPanel->GetCount(); ++e)
        CollectElements(pPanel->GetElement(e), listElements);
    for (CRibbonElement* pElement : listElements) {
        // The popup is a window of its own: its tips are placed over the popup's widgets.
        QWidget* pWidget = pElement->GetPanelWidget();
        if (!pWidget || pElement->GetKeys().isEmpty() || !pWidget->isVisible())
            continue;
        auto* pLabel = new QLabel(pElement->GetKeys().toUpper(), pWidget->window());
        pLabel->setStyleSheet(QStringLiteral("QLabel { background: #404040; color: white; padding: 0px 3px; }"));
        pLabel->adjustSize();
        pLabel->move(pWidget->mapTo(pWidget->window(), QPoint(pWidget->width() / 2, pWidget->height() / 2)));
        pLabel->show();
        m_tips.push_back({pElement->GetKeys().toUpper(), pWidget, [this, pElement, pPanel] {
                              Hide();
                              pPanel->ClosePopup();
                              RunElement(pElement);
                          },
                          pLabel});
    }
}

void CRibbonKeyTips::Hide()
{
    Clear();
    m_nLevel = 0;
}

QStringList CRibbonKeyTips::GetShownKeys() const
{
    QStringList list;
    for (const STip& tip : m_tips) {
        if (tip.pLabel && !tip.pLabel->isHidden())
            list.append(tip.strKeys);
    }
    return list;
}

void CRibbonKeyTips::Narrow()
{
    for (STip& tip : m_tips)
        tip.pLabel->setVisible(tip.strKeys.startsWith(m_strTyped));
}

bool CRibbonKeyTips::TypeKey(const QString& strKey)
{
    if (!IsShown() || strKey.isEmpty())
        return false;
    const QString strTyped = m_strTyped + strKey.toUpper();
    const STip* pExact = nullptr;
    bool bAny = false;
    for (const STip& tip : m_tips) {
        if (tip.strKeys.startsWith(strTyped)) {
            bAny = true;
            if (tip.strKeys == strTyped)
                pExact = &tip;
        }
    }
    if (!bAny)
        return false; // a key that no tip begins with is ignored
    if (pExact) {
        // The action may rebuild the tips: take it out first.
        const std::function<void()> action = pExact->action;
        m_strTyped.clear();
        action();
        return true;
    }
    m_strTyped = strTyped;
    Narrow();
    return true;
}

bool CRibbonKeyTips::BelongsToRibbon(QObject* pObject) const
{
    auto* pWidget = qobject_cast<QWidget*>(pObject);
    return pWidget && pWidget->window() == m_pBar->window();
}

bool CRibbonKeyTips::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::KeyPress: {
        if (!BelongsToRibbon(pWatched) && !IsShown())
            break;
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->key() == Qt::Key_Alt && !pKey->isAutoRepeat()) {
            m_bAltPending = true;
            return IsShown();
        }
        m_bAltPending = false;
        if (!IsShown()) {
            if (pKey->key() == Qt::Key_F10 && pKey->modifiers() == Qt::NoModifier && BelongsToRibbon(pWatched)) {
                ShowTop();
                return true;
            }
            break;
        }
        if (pKey->key() == Qt::Key_Escape) {
            if (m_nLevel > 1)
                ShowTop();
            else
                Hide();
            return true;
        }
        TypeKey(pKey->text());
        return true;
    }
    case QEvent::KeyRelease: {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->key() != Qt::Key_Alt || pKey->isAutoRepeat() || !m_bAltPending)
            break;
        m_bAltPending = false;
        if (!BelongsToRibbon(pWatched) && !IsShown())
            break;
        if (IsShown())
            Hide();
        else
            ShowTop();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::WindowDeactivate:
        m_bAltPending = false;
        if (IsShown() && pEvent->type() == QEvent::MouseButtonPress)
            Hide();
        break;
    default:
        break;
    }
    return QObject::eventFilter(pWatched, pEvent);
}
