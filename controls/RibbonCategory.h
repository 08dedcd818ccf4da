#pragma once

#include "controls/ImageList.h"
#include "controls/RibbonElement.h"

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

class CRibbonBar;
class CRibbonPanel;
class QHBoxLayout;
class QWidget;

// A category (tab) of the ribbon: its panels shown side by side on the category's page, and
// hidden elements that sit in no panel but can be put on the Quick Access Toolbar. A context
// category (context id != 0) carries a colour and a context caption and shows only while
// its context is shown. When the page is narrower than its panels, panels collapse from the
// right until the rest fits (ChooseCollapsed). Owned by the ribbon bar; owns its panels
// (through its page widget) and its hidden elements.
//
// A category's panels make their widgets when the category is first shown (BuildWidgets, run
// by the ribbon before it shows the page), unless the ribbon builds every page at once
// (CRibbonBar::SetBuildPagesWhenShown). Everything else reads the elements, which exist from
// the start: commands, update-UI, key tips, the customisation and the Quick Access Toolbar.
class CRibbonCategory
{
public:
    // The kit's category colours.
    enum EColor { colorNone, colorRed, colorOrange, colorYellow, colorGreen, colorBlue, colorIndigo, colorViolet };

    CRibbonCategory(CRibbonBar* pBar, const QString& strName, unsigned nSmallImagesId, unsigned nLargeImagesId,
                    unsigned nContextId = 0, const QString& strContextName = QString(), EColor color = colorNone);
    ~CRibbonCategory();
    CRibbonCategory(const CRibbonCategory&) = delete;
    CRibbonCategory& operator=(const CRibbonCategory&) = delete;

    CRibbonBar* GetRibbonBar() const { return m_pBar; }
    QString GetName() const { return m_strName; }
    // The name the category was built with; the user may rename it (SetName).
    QString GetDefaultName() const { return m_strDefaultName; }
    void SetName(const QString& strName);
    // The stable key of the category in the user's customisation and its place in the
    // order the categories were added (both set by the ribbon).
    QString GetCustomizeKey() const { return m_strCustomizeKey; }
    int GetDefaultOrder() const { return m_nDefaultOrder; }
    void SetCustomizeKey(const QString& strKey, int nDefaultOrder);
    unsigned GetContextId() const { return m_nContextId; }
    QString GetContextName() const { return m_strContextName; }
    void SetContextName(const QString& strName) { m_strContextName = strName; }
    EColor GetColor() const { return m_color; }
    static QColor ColorOf(EColor color);
    void SetKeys(const QString& strKeys) { m_strKeys = strKeys; }
    QString GetKeys() const { return m_strKeys; }

    // Context categories are shown by their context; fixed ones are always shown. A category
    // the user hid in the customisation is never shown.
    bool IsVisible() const { return m_bShownByUser && (m_nContextId == 0 || m_bVisible); }
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    bool IsShownByUser() const { return m_bShownByUser; }
    void SetShownByUser(bool bShown) { m_bShownByUser = bShown; }

    // Panels in order; the icon is shown when the panel is collapsed.
    CRibbonPanel* AddPanel(const QString& strCaption, const QIcon& icon = QIcon());
    int GetPanelCount() const { return int(m_panels.size()); }
    CRibbonPanel* GetPanel(int nIndex) const;
    CRibbonPanel* FindPanelByCaption(const QString& strCaption) const;
    CRibbonPanel* FindPanelByKey(const QString& strKey) const;
    // A user's panel (customisation key "*n").
    CRibbonPanel* AddCustomPanel(const QString& strKey, const QString& strCaption);
    // Removes and deletes a panel; false when it is not the category's.
    bool RemovePanel(CRibbonPanel* pPanel);
    // Puts the panels into this order (a permutation of the category's panels).
    void SetPanelOrder(const std::vector<CRibbonPanel*>& listPanels);

    CRibbonElement* AddHidden(std::unique_ptr<CRibbonElement> pElement);
    int GetHiddenCount() const { return int(m_hidden.size()); }
    CRibbonElement* GetHidden(int nIndex) const;

    // The element with the id in the panels or among the hidden elements.
    CRibbonElement* FindByID(unsigned nId, bool bVisibleOnly = false) const;
    void GetElementsByID(unsigned nId, QList<CRibbonElement*>& list) const;

    CImageList& GetSmallImages() { return m_smallImages; }
    CImageList& GetLargeImages() { return m_largeImages; }

    // Makes the widgets of every panel (once); panels added later make theirs at once.
    void BuildWidgets();
    bool AreWidgetsBuilt() const { return m_bWidgetsBuilt; }

    // The page widget that the ribbon shows for the category.
    QWidget* GetPage() const { return m_pPage; }
    // Collapses panels from the right until the page width holds them (nothing to do before
    // the widgets are built: the ribbon lays a page out when it shows it).
    void RecalcLayout(int nWidth);
    void ClosePopups();

    // The number of panels, counted from the right, that must collapse so that the panels
    // fit into nWidth: the smallest k for which the first n - k full widths, the last k
    // collapsed widths and the spacing between them fit (n when none does).
    static int ChooseCollapsed(const std::vector<int>& listFull, const std::vector<int>& listCollapsed, int nWidth,
                               int nSpacing);

private:
    class CPage;

    void ReinsertPanels();

    CRibbonBar* m_pBar;
    QString m_strName;
    QString m_strDefaultName;
    QString m_strCustomizeKey;
    int m_nDefaultOrder = 0;
    int m_nPanelsAdded = 0;
    bool m_bShownByUser = true;
    QString m_strKeys;
    unsigned m_nContextId;
    QString m_strContextName;
    EColor m_color;
    bool m_bVisible = false;
    bool m_bWidgetsBuilt = true;
    CImageList m_smallImages;
    CImageList m_largeImages;
    QWidget* m_pPage;
    QHBoxLayout* m_pLayout;
    std::vector<CRibbonPanel*> m_panels;
    std::vector<std::unique_ptr<CRibbonElement>> m_hidden;
};
