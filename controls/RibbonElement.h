#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CRibbonBar;
class CRibbonCategory;
class CRibbonPanel;
class QAbstractButton;
class QMenu;
class QWidget;

// One element of the ribbon, addressed by its command id: a button, a check box, a split or
// drop-down button with sub-items, a combo box with item data, a slider, a group of small
// buttons, a separator, a label, a backstage item or a backstage page form.
//
// The element holds what the program sees (id, texts, images, key tips, sub-items, enabled
// state, tick, combo items, slider position); the widgets that show it are made from it and
// follow it: an element may be shown in its panel and on the Quick Access Toolbar at once.
// A drop-down's menu is rebuilt from the sub-items each time it opens, after the ribbon's
// before-show-menu message, so a handler that replaces the sub-items is shown at once.
// Choosing the element or one of its menu items runs the command id through the ribbon's
// command router. Image indexes refer to the category's small (16 x 16) and large
// (32 x 32) image lists; -1 is none. Owned by its panel, category, group or backstage.
class CRibbonElement : public QObject
{
public:
    enum EKind {
        kindButton,
        kindCheckBox,
        kindSplit,    // the main part runs the command, the arrow opens the menu
        kindDropDown, // clicking opens the menu
        kindCombo,
        kindSlider,
        kindGroup, // a row of small buttons (the sub-items)
        kindSeparator,
        kindLabel,
        kindMenuItem,       // a sub-item of a drop-down's menu (a submenu when it has sub-items)
        kindBackstageForm, // the page of a backstage item: template id and page class
    };

    CRibbonElement(EKind kind, unsigned nId, const QString& strText = QString(), int nSmallImage = -1,
                   int nLargeImage = -1);
    ~CRibbonElement() override;

    EKind GetKind() const { return m_kind; }
    unsigned GetId() const { return m_nId; }
    QString GetText() const { return m_strText; }
    void SetText(const QString& strText);
    int GetSmallImage() const { return m_nSmallImage; }
    int GetLargeImage() const { return m_nLargeImage; }
    void SetImages(int nSmallImage, int nLargeImage);
    // A large element fills the panel's height (a large image makes it large).
    bool IsLarge() const { return m_nLargeImage >= 0 || m_bAlwaysLarge; }
    void SetAlwaysLarge(bool bOn) { m_bAlwaysLarge = bOn; }
    QString GetToolTipText() const { return m_strToolTip.isEmpty() ? m_strText : m_strToolTip; }
    QString GetDescription() const { return m_strDescription; }
    void SetToolTip(const QString& strTip, const QString& strDescription = QString());

    // Key tips: the keys that choose the element, and the menu keys: for a split button the
    // keys that open its menu, for an item of a menu the keys that choose it while the menu
    // is open by keyboard (an item without menu keys is chosen by its keys). The actions of
    // a filled menu carry both in the properties named below.
    static constexpr const char* kKeysProperty = "ribbonKeys";
    static constexpr const char* kMenuKeysProperty = "ribbonMenuKeys";
    void SetKeys(const QString& strKeys, const QString& strMenuKeys = QString());
    QString GetKeys() const { return m_strKeys; }
    QString GetMenuKeys() const { return m_strMenuKeys; }

    // State written by update-UI; every widget of the element follows.
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool bOn);
    // 0 unticked, 1 ticked, 2 indeterminate.
    int GetCheck() const { return m_nCheck; }
    bool IsChecked() const { return m_nCheck == 1; }
    void SetCheck(int nCheck, bool bRadio = false);
    bool IsRadio() const { return m_bRadio; }
    // A visible element is shown in its panel; an invisible one keeps its place.
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool bOn);

    // Sub-items: menu items of a split or drop-down button, buttons of a group, the form of
    // a backstage item.
    CRibbonElement* AddSubItem(std::unique_ptr<CRibbonElement> pItem, int nIndex = -1);
    CRibbonElement* AddMenuItem(unsigned nId, const QString& strText, int nSmallImage = -1);
    void AddMenuSeparator();
    void RemoveAllSubItems();
    int GetSubItemCount() const { return int(m_subItems.size()); }
    CRibbonElement* GetSubItem(int nIndex) const;
    // Replaces the sub-items by copies of the menu's items (ids, texts, separators, submenus).
    void SetMenu(const QMenu* pMenu);
    bool HasMenu() const { return m_kind == kindSplit || m_kind == kindDropDown; }
    // This element or a sub-item with the id, depth first; nullptr when none.
    CRibbonElement* FindByID(unsigned nId);
    void GetElementsByID(unsigned nId, QList<CRibbonElement*>& list);
    CRibbonElement* GetParentElement() const { return m_pParentElement; }

    // Combo box items with their data.
    int AddItem(const QString& strText, qintptr nData = 0);
    void RemoveAllItems();
    int GetCount() const { return int(m_comboItems.size()); }
    QString GetItem(int nIndex) const;
    qintptr GetItemData(int nIndex) const;
    int FindItemByData(qintptr nData) const;
    // Selects an item (-1: none) without running the command.
    bool SelectItem(int nIndex);
    int GetCurSel() const { return m_nCurSel; }
    int GetComboWidth() const { return m_nWidth; }
    void SetWidth(int nWidth) { m_nWidth = nWidth; }

    // Slider range and position; zoom buttons move by the page size, once per click.
    void SetRange(int nMin, int nMax);
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    void SetPos(int nPos);
    int GetPos() const { return m_nPos; }
    void SetPageSize(int nPage) { m_nPage = nPage; }
    void SetZoomButtons(bool bOn) { m_bZoomButtons = bOn; }

    // Backstage form (kindBackstageForm): the dialog template and the page class, made by
    // the factory when the page is first shown.
    using FFormFactory = std::function<QWidget*(QWidget* pParent)>;
    void SetForm(unsigned nTemplateId, const QString& strClassName, FFormFactory factory);
    unsigned GetTemplateId() const { return m_nTemplateId; }
    QString GetClassName() const { return m_strClassName; }
    QWidget* CreateForm(QWidget* pParent) const;
    // A backstage item (a command or a page of the backstage view).
    bool IsBackstageItem() const { return m_bBackstage; }
    void SetBackstageItem(bool bOn) { m_bBackstage = bOn; }

    // Where the element sits (set by its owner).
    CRibbonBar* GetRibbonBar() const;
    CRibbonPanel* GetParentPanel() const { return m_pPanel; }
    CRibbonCategory* GetParentCategory() const;
    void SetOwner(CRibbonBar* pBar, CRibbonCategory* pCategory, CRibbonPanel* pPanel);

    // A copy for a user's panel: same kind, id, texts, sub-items and values, small, without
    // key tips, its images borrowed from the original (HasBorrowedImages). A menu item
    // becomes a button, or a drop-down when it holds a submenu.
    std::unique_ptr<CRibbonElement> CloneForPanel() const;
    bool HasBorrowedImages() const { return m_bBorrowedImages; }

    // Runs the element's command through the ribbon (as a click does); false when the
    // element is disabled or no target handled it.
    bool NotifyCommand();

    // A widget that shows the element: in a panel (large or small by IsLarge) or on the Quick
    // Access Toolbar (small, image only when there is one). The element keeps track of it.
    // Asking for the widgets makes those of the element's category when it has none yet.
    QWidget* CreateWidget(QWidget* pParent, bool bQuickAccess = false);
    QList<QWidget*> GetWidgets() const;
    // The widget in its panel (the first one made outside the Quick Access Toolbar).
    QWidget* GetPanelWidget() const;
    // A backstage column's button for the command: it follows the element's enabled state
    // and text as the element's other widgets do.
    void TrackBackstageButton(QAbstractButton* pButton);
    // Takes the images again from the category's image lists (after they were loaded).
    void RefreshIcons();
    // Fills a menu from the sub-items (actions carry the command ids).
    void FillMenu(QMenu* pMenu) const;

private:
    QWidget* CreateButton(QWidget* pParent, bool bQuickAccess);
    QWidget* CreateCombo(QWidget* pParent);
    QWidget* CreateSlider(QWidget* pParent);
    QWidget* CreateGroup(QWidget* pParent);
    void Track(QWidget* pWidget, bool bQuickAccess);
    void BuildPanelWidgets() const;
    void ApplyState(QWidget* pWidget) const;
    void ApplyStateToAll();
    void OnMenuAboutToShow(QMenu* pMenu);

    EKind m_kind;
    unsigned m_nId;
    QString m_strText;
    QString m_strToolTip;
    QString m_strDescription;
    QString m_strKeys;
    QString m_strMenuKeys;
    int m_nSmallImage;
    int m_nLargeImage;
    bool m_bAlwaysLarge = false;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    bool m_bRadio = false;
    bool m_bVisible = true;
    bool m_bBackstage = false;
    bool m_bBorrowedImages = false;
    // Ticked at least once: its buttons stay checkable (a toggle command) once the tick clears.
    bool m_bTicked = false;

    std::vector<std::unique_ptr<CRibbonElement>> m_subItems;
    CRibbonElement* m_pParentElement = nullptr;

    struct SComboItem {
        QString strText;
        qintptr nData;
    };
    std::vector<SComboItem> m_comboItems;
    int m_nCurSel = -1;
    int m_nWidth = 0;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nPos = 0;
    int m_nPage = 1;
    bool m_bZoomButtons = false;

    unsigned m_nTemplateId = 0;
    QString m_strClassName;
    FFormFactory m_formFactory;

    CRibbonBar* m_pBar = nullptr;
    CRibbonCategory* m_pCategory = nullptr;
    CRibbonPanel* m_pPanel = nullptr;

    struct SWidget {
        QPointer<QWidget> pWidget;
        bool bQuickAccess;
    };
    std::vector<SWidget> m_widgets;
    bool m_bApplying = false;
};
