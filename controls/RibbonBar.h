#pragma once

#include "controls/RibbonCategory.h"
#include "controls/RibbonCustomization.h"
#include "controls/RibbonElement.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CCommandRouter;
class CRibbonBackstageView;
class CRibbonKeyTips;
class CRibbonQuickAccessToolBar;
class CRibbonToolTip;
class QImage;
class QLabel;
class QSettings;
class QStackedWidget;
class QTabBar;
class QToolButton;

// The frame's ribbon: an application button that opens the backstage view, the Quick
// Access Toolbar, a row of category tabs (context categories coloured, with their context
// caption above) and the page of the active category below, which the user can minimise.
//
// - Elements are addressed by command id (FindByID finds hidden ones too). Every element
//   with an id runs it through the command router (SetCommandRouter) and takes part in
//   update-UI: enabled, tick and text follow the update handlers.
// - Before a drop-down menu opens the notify window gets the registered message
//   "BCGM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU" (lParam: the element) and may refill the element's
//   sub-items; "BCGM_ON_RIBBON_CUSTOMIZE" asks it to customise the ribbon (wParam 1) or the
//   Quick Access Toolbar (wParam 0); an answer of 0 lets nothing else happen.
// - Key tips: Alt shows the tips of the tabs and the toolbar; typing a tab's keys shows the
//   tips of its elements; typing an element's keys runs it (CRibbonKeyTips).
// - Customisation: the user may hide, rename and reorder categories and panels and add
//   panels of his own with commands (CRibbonCustomization, edited by the customisation
//   pages). A customisation loaded before the categories exist is applied when they are
//   built (ApplyCustomization, which the definition runs last).
// - State: the toolbar's commands, the customisation, the minimised flag and the pinned
//   recent files are saved under a section of the settings and loaded at the next start
//   (SaveState / LoadState).
// - Pages: a category's panels make their widgets when its page is first shown
//   (SetActiveCategory); the elements, which every other part reads, exist from the start.
//   A ribbon made with SetBuildPagesWhenShown(false) in force builds every page at once.
// - Tooltips show the element's text, its description and, where the picture provider has
//   one, the command's picture (CRibbonToolTip).
class CRibbonBar : public QWidget
{
public:
    static constexpr unsigned kControlId = 59398;
    // Open a recent file: the first of the range of 16 commands.
    static constexpr unsigned ID_FILE_MRU_FILE1 = 57616;
    static constexpr int kMaxRecentCommands = 16;
    // The ribbon's own texts in the resource module.
    static constexpr unsigned IDS_QAT_CUSTOMIZE_MENU = 62000;
    static constexpr unsigned IDS_QAT_MORE_COMMANDS = 62001;
    static constexpr unsigned IDS_MINIMIZE_RIBBON = 62002;
    static constexpr unsigned IDS_QAT_ADD = 62003;
    static constexpr unsigned IDS_QAT_REMOVE = 62004;
    static constexpr unsigned IDS_CUSTOMIZE_RIBBON = 62005;
    static constexpr unsigned IDS_CUSTOMIZE_QAT = 62012;
    static constexpr unsigned IDS_RECENT_PIN = 62006;
    static constexpr unsigned IDS_RECENT_UNPIN = 62007;
    static constexpr unsigned IDS_RECENT_PINNED = 62008;
    static constexpr unsigned IDS_RECENT_FILES = 62009;
    static constexpr unsigned IDS_BACKSTAGE_BACK = 62010;
    static constexpr unsigned IDS_RECENT_EMPTY = 62011;
    // The customisation pages' texts.
    static constexpr unsigned IDS_CUSTOMIZE_RIBBON_PAGE = 62040;
    static constexpr unsigned IDS_CUSTOMIZE_QAT_PAGE = 62041;
    static constexpr unsigned IDS_CHOOSE_COMMANDS = 62042;
    static constexpr unsigned IDS_CUSTOMIZE_ADD = 62043;
    static constexpr unsigned IDS_CUSTOMIZE_REMOVE = 62044;
    static constexpr unsigned IDS_CUSTOMIZE_UP = 62045;
    static constexpr unsigned IDS_CUSTOMIZE_DOWN = 62046;
    static constexpr unsigned IDS_CUSTOMIZE_RESET = 62047;
    static constexpr unsigned IDS_CUSTOMIZE_NEW_PANEL = 62048;
    static constexpr unsigned IDS_CUSTOMIZE_RENAME = 62049;
    static constexpr unsigned IDS_CUSTOMIZE_RIBBON_LIST = 62050;
    static constexpr unsigned IDS_CUSTOMIZE_QAT_LIST = 62051;
    static constexpr unsigned IDS_CUSTOMIZE_PANEL_NAME = 62052;
    static constexpr unsigned IDS_CUSTOMIZE_CONTEXT_CATEGORY = 62053;
    static constexpr unsigned IDS_CUSTOMIZE_CUSTOM_SUFFIX = 62054;

    explicit CRibbonBar(QWidget* pParent = nullptr);
    ~CRibbonBar() override;

    // The registered messages the ribbon sends to its notify window.
    static unsigned BeforeShowItemMenuMessage();
    static unsigned CustomizeMessage();

    void SetCommandRouter(CCommandRouter* pRouter);
    CCommandRouter* GetCommandRouter() const { return m_pRouter; }
    // The window that gets the registered messages (usually the frame).
    void SetNotifyWindow(QObject* pWindow) { m_pNotifyWindow = pWindow; }
    QObject* GetNotifyWindow() const { return m_pNotifyWindow; }

    // Runs a command as the ribbon does when an element is chosen: closes the backstage view,
    // key tips and popups first. True when a target handled it.
    bool FireCommand(unsigned nId);

    // The application button (it opens the backstage view).
    void SetApplicationButton(const QString& strText, const QString& strKeys = QStringLiteral("F"));
    QToolButton* GetApplicationButton() const { return m_pApplicationButton; }
    QString GetApplicationKeys() const { return m_strApplicationKeys; }

    // Whether ribbons made from now on build a category's widgets when its page is first
    // shown (the default) or as its panels are added; and whether this ribbon does.
    static void SetBuildPagesWhenShown(bool bWhenShown);
    static bool GetBuildPagesWhenShown();
    bool IsBuildPagesWhenShown() const { return m_bBuildPagesWhenShown; }

    // Categories in the order they are added; context categories after the fixed ones when
    // shown.
    CRibbonCategory* AddCategory(const QString& strName, unsigned nSmallImagesId = 0, unsigned nLargeImagesId = 0);
    CRibbonCategory* AddContextCategory(const QString& strName, const QString& strContextName, unsigned nContextId,
                                        CRibbonCategory::EColor color, unsigned nSmallImagesId = 0,
                                        unsigned nLargeImagesId = 0);
    int GetCategoryCount() const { return int(m_categories.size()); }
    CRibbonCategory* GetCategory(int nIndex) const;
    // Removes a category and its elements; false when it is not the ribbon's.
    bool RemoveCategory(CRibbonCategory* pCategory);
    // Context categories: shown or hidden by context id; hiding all; the caption of a context.
    void ShowContextCategories(unsigned nContextId, bool bShow = true);
    void HideAllContextCategories();
    bool GetContextName(unsigned nContextId, QString& strName) const;
    // The category with the context id, nullptr when none.
    CRibbonCategory* FindContextCategory(unsigned nContextId) const;
    // The categories shown as tabs, in tab order.
    std::vector<CRibbonCategory*> GetVisibleCategories() const;
    CRibbonCategory* GetActiveCategory() const { return m_pActiveCategory; }
    bool SetActiveCategory(CRibbonCategory* pCategory);
    // Gives every element its images again (after the categories' image lists changed).
    void RefreshImages();
    // Lays out the tabs and pages again after categories were shown or hidden.
    void RecalcLayout();
    QTabBar* GetTabBar() const;
    // The rectangle of a category's tab in the ribbon's coordinates (empty when hidden).
    QRect GetTabRect(const CRibbonCategory* pCategory) const;

    // Elements by command id in the categories (panels and hidden elements), the Quick Access
    // Toolbar's defaults and the backstage; hidden elements included unless bVisibleOnly.
    CRibbonElement* FindByID(unsigned nId, bool bVisibleOnly = false) const;
    QList<CRibbonElement*> GetElementsByID(unsigned nId) const;
    // Every command id of the ribbon's elements (for the customisation lists), in order.
    std::vector<unsigned> GetAllCommandIds() const;
    std::vector<unsigned> GetHiddenCommandIds() const;
    // Sets the key tips of the elements with the id; false when there is none.
    bool SetElementKeys(unsigned nId, const QString& strKeys, const QString& strMenuKeys = QString());

    // The customisation in force (the defaults when the user changed nothing), the layout
    // as built, and whether the user's differs from it.
    CRibbonCustomization GetCustomization() const;
    CRibbonCustomization GetDefaultCustomization() const;
    bool IsCustomized() const;
    // Applies a customisation and keeps it for SaveState; keys the ribbon does not have are
    // left out, categories and panels it does not name keep their default place.
    void SetCustomization(const CRibbonCustomization& customization);
    void ResetCustomization();
    // Applies the kept customisation again (after categories were added).
    void ApplyCustomization();
    // The element that carries a command where the ribbon was built (not a copy on a user's
    // panel); nullptr when none.
    CRibbonElement* FindOriginalByID(unsigned nId) const;
    // The text under which the customisation lists show a command: the element's text, its
    // tooltip, else the command's string.
    QString GetCommandText(unsigned nId) const;

    // Minimised: only the tabs show; choosing a tab shows the page until a command runs.
    void SetMinimized(bool bMinimized);
    bool IsMinimized() const { return m_bMinimized; }
    bool IsPagePoppedUp() const { return m_bPagePoppedUp; }

    CRibbonQuickAccessToolBar* GetQuickAccessToolBar() const { return m_pQuickAccess; }
    CRibbonBackstageView* GetBackstageView() const;
    CRibbonKeyTips* GetKeyTips() const { return m_pKeyTips; }

    // Recent files pinned by the user (full paths, in pinning order).
    bool IsPinned(const QString& strPath) const { return m_listPinned.contains(strPath); }
    void SetPinned(const QString& strPath, bool bPinned);
    const QStringList& GetPinnedFiles() const { return m_listPinned; }

    // Tooltips: the fixed widths of ordinary tooltips and of tooltips with a picture, and the
    // provider of a command's picture (a null image: none).
    void SetToolTipWidths(int nRegular, int nLargeImage);
    int GetToolTipWidth(bool bWithPicture) const { return bWithPicture ? m_nToolTipWidthLarge : m_nToolTipWidth; }
    void SetToolTipPictureProvider(std::function<QImage(unsigned)> provider);
    QImage GetToolTipPicture(unsigned nId) const;
    // Shows the tooltip of an element at a global point (what hovering does).
    void ShowElementToolTip(CRibbonElement* pElement, const QPoint& pointGlobal);
    CRibbonToolTip* GetToolTip() const { return m_pToolTip; }

    void SaveState(QSettings& settings, const QString& strSection) const;
    // Loads what SaveState wrote; values that do not read leave the ribbon as it is.
    void LoadState(QSettings& settings, const QString& strSection);

    // Services of the elements.
    void RegisterElement(CRibbonElement* pElement);
    void OnBeforeShowItemMenu(CRibbonElement* pElement);
    QIcon GetElementIcon(const CRibbonElement* pElement, bool bLarge) const;
    void WatchWidget(QWidget* pWidget, CRibbonElement* pElement);
    // The context menu of an element (toolbar add / remove, customise, minimise).
    void ShowElementMenu(CRibbonElement* pElement, const QPoint& pointGlobal);
    // Sends the customise request (wParam 1 ribbon, 0 toolbar) to the notify window.
    void RequestCustomize(bool bRibbon);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    class CTabBar;
    class CCaptionRow;

    void RebuildTabs();
    void OnTabClicked(int nIndex);
    void RegisterWithRouter(CRibbonElement* pElement);
    void AssignCustomizeKey(CRibbonCategory* pCategory);
    void ApplyToCategory(CRibbonCategory* pCategory, const CRibbonCustomization::SCategory& layout);

    CCommandRouter* m_pRouter = nullptr;
    QPointer<QObject> m_pNotifyWindow;
    QToolButton* m_pApplicationButton;
    QString m_strApplicationKeys = QStringLiteral("F");
    CRibbonQuickAccessToolBar* m_pQuickAccess;
    CCaptionRow* m_pCaptionRow;
    CTabBar* m_pTabBar;
    QToolButton* m_pMinimizeButton;
    QStackedWidget* m_pPages;
    // The backstage view lives in the frame window while open: it may go before the ribbon.
    QPointer<CRibbonBackstageView> m_pBackstage;
    CRibbonKeyTips* m_pKeyTips;
    CRibbonToolTip* m_pToolTip;
    std::vector<std::unique_ptr<CRibbonCategory>> m_categories;
    std::vector<CRibbonCategory*> m_tabCategories;
    QHash<const QObject*, QPointer<CRibbonElement>> m_watched;
    std::vector<QPointer<CRibbonElement>> m_registered;
    CRibbonCategory* m_pActiveCategory = nullptr;
    QStringList m_listPinned;
    CRibbonCustomization m_customization;
    int m_nCategoriesAdded = 0;
    bool m_bCustomized = false;
    std::function<QImage(unsigned)> m_pictureProvider;
    int m_nToolTipWidth = 300;
    int m_nToolTipWidthLarge = 370;
    bool m_bMinimized = false;
    bool m_bPagePoppedUp = false;
    bool m_bRebuilding = false;
    bool m_bDoubleClicked = false;
    bool m_bBuildPagesWhenShown;
};
