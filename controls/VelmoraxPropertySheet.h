#pragma once

#include "controls/Resize.h"
#include "platform/ui/WindowTimers.h"

#include <QDialog>
#include <QMargins>
#include <QPointer>

#include <algorithm>
#include <vector>

class CVelmoraxButton;
class CVelmoraxPropertyPage;
class CVelmoraxTabCtrl;
class QFrame;
class QListWidget;
class QMenu;

// Base of every property sheet and wizard. The sheet shows one page at a time over the
// page area (tabs above it for a sheet, none for a wizard), builds each page when it is
// first shown, and runs the page protocol: Next and Back ask the page (OnWizardNext /
// OnWizardBack), leave it (OnKillActive) and show the new one (OnSetActive); Finish,
// OK, Apply and Cancel ask the pages as a property sheet does. Its buttons keep the ids of
// the kit buttons (standard id + 10000) and their clicks reach the handlers as WM_COMMAND
// with the standard ids. Resizable by anchors: buttons follow the lower right corner,
// pages and tabs stretch. In the unattended mode (g_bTestModeSheets) timer 888 presses
// Next while it is visible and then ends the sheet: Finish (or OK) while
// g_nTestModeSheetOk counts down, Cancel after.
class CVelmoraxPropertySheet : public QDialog, public CResize
{
public:
    // Standard command ids of the sheet's buttons.
    static constexpr int ID_APPLY_NOW = 12321;
    static constexpr int ID_WIZBACK = 12323;
    static constexpr int ID_WIZNEXT = 12324;
    static constexpr int ID_WIZFINISH = 12325;
    static constexpr int IDHELP = 9;
    static constexpr int kKitOffset = 10000;
    static constexpr int kTabCtrlId = 12320;
    static constexpr int kSeparatorId = 12326;
    static constexpr int kNavListId = 12327;
    // Visible wizard buttons.
    static constexpr unsigned kButtonBack = 1;
    static constexpr unsigned kButtonNext = 2;
    static constexpr unsigned kButtonFinish = 4;
    // PressButton codes.
    static constexpr int PSBTN_BACK = 0;
    static constexpr int PSBTN_NEXT = 1;
    static constexpr int PSBTN_FINISH = 2;
    static constexpr int PSBTN_OK = 3;
    static constexpr int PSBTN_APPLYNOW = 4;
    static constexpr int PSBTN_CANCEL = 5;
    static constexpr int PSBTN_HELP = 6;
    static constexpr unsigned kTestModeTimerId = 888;
    // System-menu commands.
    static constexpr unsigned SC_SIZE = 0xF000;
    static constexpr unsigned SC_MOVE = 0xF010;
    static constexpr unsigned SC_MINIMIZE = 0xF020;
    static constexpr unsigned SC_MAXIMIZE = 0xF030;
    static constexpr unsigned SC_CLOSE = 0xF060;
    static constexpr unsigned SC_RESTORE = 0xF120;
    // A window's system menu is the QMenu it keeps in this property (every stand-alone
    // sheet sets its own; the main frame's is the window manager's), its actions carrying
    // the SC_ command ids.
    static constexpr const char* kSystemMenuProperty = "systemMenu";
    static constexpr unsigned IDS_SYSTEM_MOVE = 62030;
    static constexpr unsigned IDS_SYSTEM_CLOSE = 62031;
    static QMenu* GetSystemMenuOf(const QWidget* pWindow);
    // The text of a system command in the system menu of the top window of the parent chain
    // (the widget itself when it has no parent); empty when that menu has no such command.
    static QString GetSystemCommandText(const QWidget* pWidget, unsigned nCommand);

    // A stand-alone sheet (resize flags 1); the caption is a string id (0: none).
    explicit CVelmoraxPropertySheet(unsigned nCaptionId, QWidget* pParent = nullptr, int nSelectPage = 0);
    // A sheet embedded in a dialog (resize flags 17): a child of the dialog, no caption.
    explicit CVelmoraxPropertySheet(QWidget* pParentDialog, bool bEmbedded);
    ~CVelmoraxPropertySheet() override;

    // A page added to a built sheet is laid out over the page area at once and built when
    // first shown.
    void AddPage(CVelmoraxPropertyPage* pPage);
    // Takes page nIndex out of the sheet: it hides and goes back to its owner; the active
    // index follows. A removed active page leaves no page active.
    void RemovePage(int nIndex);
    // The sheet of the properties panel: embedded, without buttons; before Create.
    void SetNoButtons() { m_bNoButtons = true; }
    // The page area in the sheet's client pixels.
    QRect GetPageRect() const;
    // The one-pixel frame around the page area under the tabs, in the tabs' frame colour: its
    // top edge is the tab strip's bottom row, its sides and bottom lie a pixel outside the
    // page area. Empty without tabs (a wizard, the list look).
    QRect GetPageFrameRect() const;
    int GetPageCount() const { return int(m_pages.size()); }
    CVelmoraxPropertyPage* GetPage(int nIndex) const;
    int GetPageIndex(const CVelmoraxPropertyPage* pPage) const;
    CVelmoraxPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
    int GetActiveIndex() const { return m_nActive; }
    // Shows a page through the protocol (the current one is left first); false when the
    // current page or the new one refused.
    bool SetActivePage(int nIndex);

    // The sheet without its Apply button (before Create).
    void SetNoApply() { m_bNoApply = true; }
    bool HasNoApply() const { return m_bNoApply; }
    // The list look (before Create): the page captions in a list nWidth pixels wide on the
    // left instead of the tabs above the pages.
    void SetListNavigation(int nWidth) { m_nListWidth = std::max(0, nWidth); }
    QListWidget* GetNavigationList() const { return m_pNavList; }

    void SetWizardMode() { m_bWizard = true; }
    bool IsWizard() const { return m_bWizard; }
    // Which of Back, Next and Finish show (kButton* bits); the pages call it when they
    // become active. Without a call a wizard page shows Back (not on the first page) and
    // Next, the last page Back and Finish.
    void ShowButtons(unsigned nMask);
    unsigned GetVisibleButtons() const { return m_nVisibleButtons; }
    // Which of them are enabled (kButton* bits).
    void SetWizardButtons(unsigned nMask);
    // Presses a button as the user would (PSBTN_* code).
    void PressButton(int nButton);

    // Builds the sheet without entering the modal loop; once only.
    bool Create();
    // Runs the sheet: ID_WIZFINISH, IDOK or IDCANCEL; -1 when a page could not be built.
    qint64 DoModal();
    void EndDialog(int nResult);
    int GetEndResult() const { return m_nEndResult; }

    // Help of the active page (its help string id).
    virtual void ShowHelp();
    virtual bool OnCmdMsg(int nId, int nCode);
    virtual void OnTimer(unsigned nId);
    bool IsTimerActive(unsigned nId) const { return m_timers.IsActive(nId); }

    // A kit button by its id (standard id + 10000), or nullptr.
    CVelmoraxButton* GetButton(int nKitId) const;
    CVelmoraxTabCtrl* GetTabCtrl() const { return m_pTabCtrl; }
    // The sheet's system menu (Alt+Space shows it; not in an embedded sheet): Restore, Move,
    // Size, Minimize, Maximize, a separator and Close; the size commands take the texts of
    // the top window's system menu, or the English defaults.
    QMenu* GetSystemMenu() const { return m_pSystemMenu; }
    void OnSysCommand(unsigned nCommand);

    void accept() override;
    void reject() override;

protected:
    virtual bool OnInitDialog();
    bool event(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    friend class CVelmoraxPropertyPage;
    void ForgetPage(CVelmoraxPropertyPage* pPage);
    // Keeps the window, frame and caption included, on its screen (CSheetScreenFit).
    void FitToScreen();
    void UpdateApply();

    void BuildLayout();
    void InitLayout();
    void UpdateWizardButtons();
    bool Activate(int nIndex, int nStep);
    void OnStandardCommand(int nId);
    void OnWizardStep(bool bNext);
    void OnFinish();
    bool ApplyPages();
    void OnCancelSheet();
    void OnTabChanged(int nIndex);
    void UnattendedStep();
    void InitSystemMenu();

    std::vector<QPointer<CVelmoraxPropertyPage>> m_pages;
    CVelmoraxTabCtrl* m_pTabCtrl = nullptr;
    QListWidget* m_pNavList = nullptr;
    int m_nListWidth = 0;
    bool m_bNoApply = false;
    QMenu* m_pSystemMenu = nullptr;
    QFrame* m_pSeparator = nullptr;
    std::vector<CVelmoraxButton*> m_buttons;
    QRect m_rectPage;
    QMargins m_marginsFitted; // the frame the last screen fit allowed for
    CWindowTimers m_timers;
    int m_nActive = -1;
    int m_nSelectPage = 0;
    unsigned m_nVisibleButtons = kButtonBack | kButtonNext | kButtonFinish;
    unsigned m_nEnabledButtons = kButtonBack | kButtonNext | kButtonFinish;
    bool m_bWizard = false;
    bool m_bEmbedded = false;
    bool m_bNoButtons = false;
    bool m_bCreated = false;
    bool m_bEnded = false;
    bool m_bChangingTab = false;
    bool m_bFitting = false;
    int m_nEndResult = 0;
};
