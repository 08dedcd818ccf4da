#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CRibbonBar;
class CRibbonCategory;
class CRibbonElement;
class CRibbonPanel;
class QAction;
class QLabel;
class QMenu;
class QWidget;

// Keyboard access to the ribbon by key tips. Pressing and releasing Alt alone (or F10) in the
// ribbon's window shows the tips of the top level: the application button, the category tabs
// and the Quick Access Toolbar (numbered 1 to 9). Typing a tab's keys opens the category and
// shows the tips of its elements (and of its collapsed panels); typing an element's keys runs
// it (a drop-down opens its menu, a combo box takes the focus); a split button has a second
// tip, its menu keys, that opens its menu. A menu opened so shows the tips of its items (an
// item's menu keys, else its keys): typing one runs the item, or opens its submenu with its
// own tips. Keys may be longer than one letter: each typed letter narrows the tips shown.
// Escape goes back one level (from a menu to its parent menu, then to the category); a click
// or Alt again ends the mode and closes the menus it opened. While tips are shown the keys
// go to them only, except the arrows and Enter, which move in an open menu as usual. Owned by
// the ribbon.
class CRibbonKeyTips : public QObject
{
public:
    explicit CRibbonKeyTips(CRibbonBar* pBar);
    ~CRibbonKeyTips() override;

    bool IsShown() const { return m_nLevel > 0; }
    // 0 none, 1 tabs and toolbar, 2 the elements of a category (or a collapsed panel), 3 the
    // items of a menu opened by keyboard.
    int GetLevel() const { return m_nLevel; }
    void ShowTop();
    void ShowCategory(CRibbonCategory* pCategory);
    void ShowPanel(CRibbonPanel* pPanel);
    // Opens the menu of a drop-down or split button under it and shows its items' tips.
    void OpenMenu(CRibbonElement* pElement);
    void ShowMenu(QMenu* pMenu);
    // The menu whose tips are shown (level 3), nullptr otherwise.
    QMenu* GetMenu() const;
    void Hide();
    // The keys of the tips shown now (narrowed by what was typed).
    QStringList GetShownKeys() const;
    // Types one key as the user does; true when a tip took it.
    bool TypeKey(const QString& strKey);

    // The keys of a category's collapsed panels (own keys, caption), in order. A panel keeps
    // its own keys when they clash with no key taken before (a clash: one begins the other);
    // otherwise, and when it has none, it gets "Z" and a letter: the first letter of its
    // caption that gives a key without a clash, else the first such letter of the alphabet,
    // else the first free pair of letters. Each key given is taken for the panels after it. Keys
    // are upper case.
    static QStringList AssignPanelKeys(QStringList listTaken, const QList<QPair<QString, QString>>& listPanels);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    struct STip {
        QString strKeys;
        QPointer<QWidget> pAnchor;
        std::function<void()> action;
        QLabel* pLabel = nullptr;
    };
    QLabel* AddTip(const QString& strKeys, QWidget* pAnchor, std::function<void()> action, bool bBelow);
    void AddElementTips(CRibbonElement* pElement, std::function<void()> before);
    void RunElement(CRibbonElement* pElement);
    void RunMenuAction(QAction* pAction);
    void CloseMenus();
    void WatchMenu(QMenu* pMenu);
    void OnMenuHidden(QMenu* pMenu);
    void Back();
    void Clear();
    void Narrow();
    bool BelongsToRibbon(QObject* pObject) const;
    // A click into a menu opened by keyboard chooses its item; it does not end the mode.
    bool IsInOpenMenu(QObject* pObject) const;

    CRibbonBar* m_pBar;
    std::vector<STip> m_tips;
    // The menus opened by keyboard, the first one a button's, each next one a submenu.
    std::vector<QPointer<QMenu>> m_menus;
    std::vector<QPointer<QMenu>> m_watchedMenus;
    CRibbonCategory* m_pMenuCategory = nullptr; // where Escape goes back to from a menu
    bool m_bClosingMenus = false;
    QString m_strTyped;
    int m_nLevel = 0;
    bool m_bAltPending = false;
};
