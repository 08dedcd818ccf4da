#include "controls/RibbonKeyTips.h"

#include "controls/RibbonBar.h"
#include "controls/RibbonPanel.h"
#include "controls/RibbonQuickAccessToolBar.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace
{
QLabel* MakeLabel(const QString& strKeys, QWidget* pParent)
{
    auto* pLabel = new QLabel(strKeys.toUpper(), pParent);
    pLabel->setObjectName(QStringLiteral("ribbonKeyTip"));
    pLabel->setStyleSheet(QStringLiteral("QLabel { background: #404040; color: white; border: 1px solid #202020;"
                                         " padding: 0px 3px; font-weight: bold; }"
                                         "QLabel:disabled { background: #A0A0A0; }"));
    pLabel->adjustSize();
    return pLabel;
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
    // A collapsed panel's popup is a window of its own: the tip goes into the anchor's window.
    QWidget* pWindow = pAnchor->window();
    QLabel* pLabel = MakeLabel(strKeys, pWindow);
    const QPoint pointAnchor =
        pAnchor->mapTo(pWindow, QPoint(pAnchor->width() / 2, bBelow ? pAnchor->height() : pAnchor->height() / 2));
    pLabel->move(pointAnchor - QPoint(pLabel->width() / 2, pLabel->height() / 2));
    pLabel->show();
    pLabel->raise();
    m_tips.push_back({strKeys.toUpper(), pAnchor, std::move(action), pLabel});
    return pLabel;
}

// Runs an element chosen by its key tip as a click would.
void CRibbonKeyTips::RunElement(CRibbonElement* pElement)
{
    QWidget* pWidget = pElement->GetPanelWidget();
    if (pElement->GetKind() == CRibbonElement::kindDropDown) {
        OpenMenu(pElement);
        return;
    }
    if (pElement->GetKind() == CRibbonElement::kindCombo || pElement->GetKind() == CRibbonElement::kindSlider) {
        Hide();
        if (pWidget) {
            if (auto* pCombo = pWidget->findChild<QComboBox*>())
                pCombo->setFocus(Qt::ShortcutFocusReason);
            else
                pWidget->setFocus(Qt::ShortcutFocusReason);
        }
        return;
    }
    Hide();
    pElement->NotifyCommand();
}

void CRibbonKeyTips::AddElementTips(CRibbonElement* pElement, std::function<void()> before)
{
    QWidget* pWidget = pElement->GetPanelWidget();
    AddTip(
        pElement->GetKeys(), pWidget,
        [this, pElement, before] {
            if (before)
                before();
            RunElement(pElement);
        },
        pElement->IsLarge());
    if (pElement->GetKind() != CRibbonElement::kindSplit || pElement->GetMenuKeys().isEmpty())
        return;
    // The split's menu part: its tip sits at the arrow's end of the button.
    if (QLabel* pLabel = AddTip(
            pElement->GetMenuKeys(), pWidget,
            [this, pElement, before] {
                if (before)
                    before();
                OpenMenu(pElement);
            },
            pElement->IsLarge())) {
        const QPoint pointEnd = pWidget->mapTo(pLabel->parentWidget(), QPoint(pWidget->width(), pWidget->height()));
        pLabel->move(pointEnd - QPoint(pLabel->width(), pLabel->height()));
    }
}

void CRibbonKeyTips::OpenMenu(CRibbonElement* pElement)
{
    auto* pButton = qobject_cast<QToolButton*>(pElement->GetPanelWidget());
    if (!pButton || !pButton->menu() || !pElement->IsEnabled()) {
        Hide();
        return;
    }
    CRibbonCategory* pCategory = m_pBar->GetActiveCategory();
    CloseMenus();
    Clear();
    m_pMenuCategory = pCategory;
    // popup(), not the button's blocking showMenu(): no nested loop. The menu fills itself
    // as it shows.
    QMenu* pMenu = pButton->menu();
    pMenu->popup(pButton->mapToGlobal(QPoint(0, pButton->height())));
    m_menus.emplace_back(pMenu);
    WatchMenu(pMenu);
    ShowMenu(pMenu);
}

void CRibbonKeyTips::ShowMenu(QMenu* pMenu)
{
    Clear();
    m_nLevel = 3;
    if (!pMenu)
        return;
    for (QAction* pAction : pMenu->actions()) {
        if (pAction->isSeparator() || !pAction->isVisible())
            continue;
        QString strKeys = pAction->property(CRibbonElement::kMenuKeysProperty).toString();
        if (strKeys.isEmpty())
            strKeys = pAction->property(CRibbonElement::kKeysProperty).toString();
        if (strKeys.isEmpty())
            continue;
        auto* pLabel = MakeLabel(strKeys, pMenu);
        if (!pAction->isEnabled())
            pLabel->setEnabled(false);
        const QRect rectAction = pMenu->actionGeometry(pAction);
        pLabel->move(rectAction.left() + 2, rectAction.center().y() - pLabel->height() / 2);
        pLabel->show();
        pLabel->raise();
        QPointer<QAction> pGuard(pAction);
        m_tips.push_back({strKeys.toUpper(), pMenu,
                          [this, pGuard] {
                              if (pGuard)
                                  RunMenuAction(pGuard);
                          },
                          pLabel});
    }
}

QMenu* CRibbonKeyTips::GetMenu() const
{
    return m_nLevel == 3 && !m_menus.empty() ? m_menus.back().data() : nullptr;
}

void CRibbonKeyTips::RunMenuAction(QAction* pAction)
{
    if (!pAction->isEnabled())
        return; // a greyed item keeps the menu and its tips
    if (QMenu* pSubMenu = pAction->menu()) {
        QMenu* pMenu = m_menus.empty() ? nullptr : m_menus.back().data();
        const QRect rectAction = pMenu ? pMenu->actionGeometry(pAction) : QRect();
        if (pMenu)
            pMenu->setActiveAction(pAction);
        pSubMenu->popup(pMenu ? pMenu->mapToGlobal(rectAction.topRight()) : QCursor::pos());
        m_menus.emplace_back(pSubMenu);
        WatchMenu(pSubMenu);
        ShowMenu(pSubMenu);
        return;
    }
    // The menus close first, as after a click; the command runs through the action.
    Hide();
    pAction->trigger();
}

void CRibbonKeyTips::WatchMenu(QMenu* pMenu)
{
    std::erase_if(m_watchedMenus, [](const QPointer<QMenu>& pWatched) { return pWatched.isNull(); });
    if (std::find(m_watchedMenus.begin(), m_watchedMenus.end(), pMenu) != m_watchedMenus.end())
        return;
    m_watchedMenus.emplace_back(pMenu);
    connect(pMenu, &QMenu::aboutToHide, this, [this, pMenu] { OnMenuHidden(pMenu); });
}

void CRibbonKeyTips::CloseMenus()
{
    m_bClosingMenus = true;
    for (auto it = m_menus.rbegin(); it != m_menus.rend(); ++it) {
        if (*it && (*it)->isVisible())
            (*it)->hide();
    }
    m_menus.clear();
    m_bClosingMenus = false;
}

void CRibbonKeyTips::OnMenuHidden(QMenu* pMenu)
{
    if (m_bClosingMenus || m_nLevel != 3)
        return;
    if (std::find(m_menus.begin(), m_menus.end(), pMenu) == m_menus.end())
        return;
    // The menu closed by other means (a click elsewhere, its own keys): the mode ends.
    Hide();
}

void CRibbonKeyTips::Back()
{
    if (m_nLevel == 3) {
        QPointer<QMenu> pMenu = m_menus.empty() ? nullptr : m_menus.back();
        if (!m_menus.empty())
            m_menus.pop_back();
        m_bClosingMenus = true;
        if (pMenu)
            pMenu->hide();
        m_bClosingMenus = false;
        if (!m_menus.empty() && m_menus.back()) {
            ShowMenu(m_menus.back());
            return;
        }
        m_menus.clear();
        const std::vector<CRibbonCategory*> listVisible = m_pBar->GetVisibleCategories();
        if (std::find(listVisible.begin(), listVisible.end(), m_pMenuCategory) != listVisible.end())
            ShowCategory(m_pMenuCategory);
        else
            ShowTop();
        return;
    }
    if (m_nLevel > 1)
        ShowTop();
    else
        Hide();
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
    std::vector<CRibbonPanel*> listCollapsed;
    for (int p = 0; p < pCategory->GetPanelCount(); ++p) {
        CRibbonPanel* pPanel = pCategory->GetPanel(p);
        if (pPanel->IsCollapsed()) {
            if (pPanel->GetCollapsedButton()->isVisible())
                listCollapsed.push_back(pPanel);
            continue;
        }
        std::vector<CRibbonElement*> listElements;
        for (int e = 0; e < pPanel->GetCount(); ++e)
            CollectElements(pPanel->GetElement(e), listElements);
        for (CRibbonElement* pElement : listElements)
            AddElementTips(pElement, nullptr);
    }
    // The collapsed panels' tips come last, so that they clash with none of the elements'.
    QStringList listTaken;
    for (const STip& tip : m_tips)
        listTaken.append(tip.strKeys);
    QList<QPair<QString, QString>> listPanels;
    for (const CRibbonPanel* pPanel : listCollapsed)
        listPanels.append({pPanel->GetKeys(), pPanel->GetCaption()});
    const QStringList listKeys = AssignPanelKeys(listTaken, listPanels);
    for (size_t i = 0; i < listCollapsed.size(); ++i) {
        CRibbonPanel* pPanel = listCollapsed[i];
        AddTip(
            listKeys[qsizetype(i)], pPanel->GetCollapsedButton(),
            [this, pPanel] {
                pPanel->ShowPopup();
                ShowPanel(pPanel);
            },
            true);
    }
}

QStringList CRibbonKeyTips::AssignPanelKeys(QStringList listTaken, const QList<QPair<QString, QString>>& listPanels)
{
    for (QString& strTaken : listTaken)
        strTaken = strTaken.toUpper();
    const auto isFree = [&listTaken](const QString& strKeys) {
        return !strKeys.isEmpty() && std::none_of(listTaken.cbegin(), listTaken.cend(), [&strKeys](const QString& s) {
            return !s.isEmpty() && (s.startsWith(strKeys) || strKeys.startsWith(s));
        });
    };
    QStringList listKeys;
    for (const auto& [strOwn, strCaption] : listPanels) {
        QString strKeys = strOwn.toUpper();
        if (!isFree(strKeys)) {
            strKeys.clear();
            QString strLetters;
            for (QChar ch : strCaption.toUpper())
                if (ch >= u'A' && ch <= u'Z')
                    strLetters += ch;
            strLetters += QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
            for (QChar ch : strLetters)
                if (isFree(QStringLiteral("Z") + ch)) {
                    strKeys = QStringLiteral("Z") + ch;
                    break;
                }
            // Every "Z" key clashes (an element's tip is "Z"): the first free pair of letters.
            for (char first = 'A'; strKeys.isEmpty() && first <= 'Z'; ++first)
                for (char second = 'A'; second <= 'Z'; ++second)
                    if (const QString str = QStringLiteral("%1%2").arg(QChar(first)).arg(QChar(second)); isFree(str)) {
                        strKeys = str;
                        break;
                    }
        }
        listKeys.append(strKeys);
        if (!strKeys.isEmpty())
            listTaken.append(strKeys);
    }
    return listKeys;
}

void CRibbonKeyTips::ShowPanel(CRibbonPanel* pPanel)
{
    Clear();
    m_nLevel = 2;
    std::vector<CRibbonElement*> listElements;
    for (int e = 0; e < pPanel->GetCount(); ++e)
        CollectElements(pPanel->GetElement(e), listElements);
    // The popup is a window of its own: the tips go over the popup's widgets.
    for (CRibbonElement* pElement : listElements)
        AddElementTips(pElement, [pPanel] { pPanel->ClosePopup(); });
}

void CRibbonKeyTips::Hide()
{
    Clear();
    m_nLevel = 0;
    CloseMenus();
    m_pMenuCategory = nullptr;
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

bool CRibbonKeyTips::IsInOpenMenu(QObject* pObject) const
{
    auto* pWidget = qobject_cast<QWidget*>(pObject);
    if (!pWidget || m_nLevel != 3)
        return false;
    return std::any_of(m_menus.begin(), m_menus.end(),
                       [pWidget](const QPointer<QMenu>& pMenu) { return pMenu && pWidget->window() == pMenu; });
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
            Back();
            return true;
        }
        if (m_nLevel == 3) {
            switch (pKey->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                return false; // the menu moves as usual
            default:
                break;
            }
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
        if (IsShown() && pEvent->type() == QEvent::MouseButtonPress && !IsInOpenMenu(pWatched))
            Hide();
        break;
    default:
        break;
    }
    return QObject::eventFilter(pWatched, pEvent);
}
