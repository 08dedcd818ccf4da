#pragma once

// The one top-level window of the program. It owns the ribbon (its categories come with the
// ribbon definition), the status bar with the pool-source pane 32891 and the information
// pane 32892, the properties bar 27181 that hosts the properties panel, the main view as its
// central widget, timers 1 (auto-save), 2 (clear the information pane) and 3 (show the bars
// lost behind the backstage view), and the three deferred start-up steps 1120-1122 that it
// posts to itself when it is created.
//
// It is the document's frame (CMainFrameLink) and the MCP endpoint's host (CMcpHost), and
// the frame step of the command routing. Closing asks the document's questions first (the
// properties panel's pending changes, then whether to save a modified project) and stays
// open when either is cancelled; destruction keeps the window placement and bar state and
// writes the settings unless the settings-reset command cleared g_bSaveSettingsOnExit. The
// end of the desktop session and SIGTERM ask the same questions, then give back the
// document's locks before the program ends.
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseMcp/McpHost.h"
#include "Main/McpWindowLayout.h"
#include "controls/RibbonElement.h"
#include "platform/ui/MessageWnd.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class CCommandRouter;
class CKalmoroDoc;
class CKalmoroView;
class CMainProgressBar;
class CRecentFileAndURLList;
class CRibbonBar;
class CSuperDialog;
class CSupperBar;
class CVelmoraxStatusBar;
class CWaitCursor;
class QImage;
class QMenu;

// Cleared by the settings-reset command: closing then saves neither the settings nor the
// bar state.
extern bool g_bSaveSettingsOnExit;
// Set by the application before the frame is made: a start without a file, an MCP port or
// a handed-over document, and the self-test mode. A fresh start outside the self-test mode
// opens the start page.
extern bool g_bFreshStart;
extern bool g_bSelfTestMode;

class CMainFrame : public QMainWindow, public CMessageWnd, public CMainFrameLink, public CMcpHost
{
public:
    // Messages of the frame (WM_USER + n, WM_APP + n).
    static constexpr unsigned nMsgEditReference = 1095;          // +71
    static constexpr unsigned nMsgReloadReference = 1152;        // +128
    static constexpr unsigned nMsgAnswerOne = 1103;              // +79
    static constexpr unsigned nMsgShowMessageId = 1115;          // +91
    static constexpr unsigned nMsgStartupPoolStatus = 1120;      // +96
    static constexpr unsigned nMsgStartupReloadPortfolio = 1121; // +97
    static constexpr unsigned nMsgStartupDone = 1122;            // +98
    static constexpr unsigned nMsgRunTests = 1136;               // +112
    static constexpr unsigned nMsgCheckUpdate = 1141;            // +117
    static constexpr unsigned nMsgAutoSave = 0x8001;             // WM_APP+1 to the view
    // Ids.
    static constexpr unsigned nIdSupperBar = 27181;
    static constexpr unsigned nIdPanePool = 32891;
    static constexpr unsigned nIdPaneInfo = 32892;
    // Status bar (MainFrmStatusBar.cpp).
    static constexpr unsigned nIdReloadPool = 10921;
    static constexpr unsigned nIdTimeScaleButton = 32894;
    static constexpr unsigned nIdTimeSlider = 32895;
    static constexpr unsigned nIdScreenZoomButton = 32897;
    static constexpr unsigned nIdStatusImages = 33016;
    static constexpr unsigned nIdMenuTimeScales = 11197;
    static constexpr unsigned nIdMenuScreenZoom = 11447;
    static constexpr unsigned nIdTimeScaleFirst = 11200;
    static constexpr unsigned nIdsSupperBarCaption = 25560;
    static constexpr unsigned nIdsPoolFile = 26257;
    static constexpr unsigned nIdsPoolServer = 26258;
    static constexpr unsigned nIdsAskToSave = 61442;
    static constexpr unsigned nIdsAppTitle = 24900;
    static constexpr unsigned nTimerAutoSave = 1;
    static constexpr unsigned nTimerClearInfo = 2;
    static constexpr unsigned nTimerLostBars = 3;
    static constexpr int nSupperBarWidth = 1088;
    static constexpr int nSupperBarHeight = 235;
    static constexpr int nTitleWidth = 50;

    explicit CMainFrame(CKalmoroDoc* pDocument, QWidget* pParent = nullptr);
    ~CMainFrame() override;

    // Builds ribbon, status bar, properties bar and view (OnCreate), then the frame's
    // loading step (LoadFrame). False when a part could not be built.
    bool Create();
    bool OnCreate();
    bool LoadFrame();

    CKalmoroDoc* GetDocument() const { return m_pDocument; }
    CKalmoroView* GetActiveView() const { return m_pView; }
    CRibbonBar* GetRibbonBar() const { return m_pRibbon; }
    CVelmoraxStatusBar* GetStatusBar() const { return m_pStatusBar; }
    CSupperBar* GetSupperBar() const { return m_pSupperBar; }
    CSuperDialog* GetPropertiesPanel() const { return m_pPanel; }
    CCommandRouter* GetCommandRouter() const { return m_pRouter; }
    // Size factor of the properties bar: Editor.dScaleStep times the screen's scale.
    double GetSizeFactor() const;

    // Settings of the program (MainFrmSettings.cpp): the record's resource texts, the load
    // from the current user's settings key (record, layout values, answers, default view
    // configuration), the derived layout values, and the save. Each returns 1. A save that
    // cannot be written says why in a box, or only in the log when nobody waits for one.
    static int PreSettings();
    static int LoadSettings();
    static int NormalizeSettings();
    static int SaveSettings(bool bTellUser = true);
    // The group of the window and bar state: "Settings.<build>" with the section "General".
    static QString WorkspaceSection();

    // Depth-first over the menu and its submenus, in item order: the menu that directly
    // holds the command; null when none does.
    static QMenu* FindMenuWithCommand(QMenu* pMenu, unsigned nId);
    // Greys the item that opens pSubMenu (depth-first as above); false when no item opens it.
    static bool GraySubMenuItem(QMenu* pMenu, QMenu* pSubMenu);

    void ShowSupperBar(bool bShow);
    void ShowLostBars();
    void AdjustSupperBarHeight();
    // The window text: the document's title padded with blanks to 50 characters, or the
    // program's name when there is no document or bAddToTitle is false.
    void OnUpdateFrameTitle(bool bAddToTitle);
    // The context category of a view type (28000 + type) is shown, the others hidden.
    void ShowViewContextCategory(unsigned nContextId);
    // Ribbon categories (MainFrmCommandsRibbon.cpp): the Build category, and the hidden
    // context category of a view type (with a name: the saved views' category, 28015, with
    // the elements of that view type). AddViewContextCategory answers 1.
    void AddBuildCategory();
    int AddViewContextCategory(int nType, const QString* pstrName);
    // The status bar with its panes, button groups, zoom drop-downs and slider; false when
    // it cannot be made.
    bool CreateStatusBar();
    // The slider and the time-scale button show the scale nIndex (0-21).
    // (UpdateZoomTimeSlider below.) The screen-zoom button shows Editor.dScaleStep.
    void UpdateDpiZoomButton();
    // The screen-zoom text of a factor: "125 %" for 1.25; a factor just below 1 never
    // shows 100.
    static QString FormatScaleStepText(double dScaleStep);
    // The ribbon (MainFrmRibbon.cpp): built once by OnCreate; false when it cannot be made.
    // The Start category (MainFrmCommandsRibbon.cpp) offers the view types whose
    // bShowControl setting is on when the ribbon is built.
    bool CreateRibbonBar();
    void AddStartCategory();
    void SetRibbonKeyTips();
    // The registered before-show-menu message: the view's menus go to the view, the report
    // buttons get the report templates of their folders; answers 0 (the view's answer for
    // its menus).
    qintptr OnBeforeShowRibbonItemMenu(quintptr wParam, qintptr lParam);
    // The report folder of a folder index (0-17) below the reports folder.
    static QString GetReportFolder(int nIndex);
    // Appends one command item per template file (*.lst, no hidden files) of the folder,
    // ids from nFirst up to below nLast; returns the number appended.
    static int AppendReportTemplates(QMenu* pMenu, const QString& strFolder, unsigned nFirst, unsigned nLast);
    // The page classes of the backstage and the start page, registered by their owners.
    static void RegisterBackstageForm(const QString& strClassName, CRibbonElement::FFormFactory factory);
    static CRibbonElement::FFormFactory GetBackstageFormFactory(const QString& strClassName);
    // The picture of a command's tooltip (10 commands have one), scaled by the screen's
    // scale factor (dScale 0: the screen's); a null image for any other command.
    static QImage GetRibbonCommandImage(unsigned nId, double dScale = 0.0);
    // The toolbar, customisation and pinned files kept for the next start.
    void SaveRibbonState() const;
    // The options sheet (MainFrmOptions.cpp), modal, starting on page nPage; after OK the
    // default folders are saved and the view recomputes the critical path and is rebuilt.
    // Returns the sheet's result. Command 10926 opens it on the general page; the ribbon's
    // customise requests on the ribbon page (wParam non-zero) or the toolbar page, answering
    // 1 so that the ribbon shows nothing of its own.
    static constexpr unsigned nIdOptions = 10926;
    int ShowOptions(unsigned nPage);
    void OnOptions();
    qintptr OnRibbonCustomize(quintptr wParam, qintptr lParam);
    CRecentFileAndURLList* GetRecentFiles() const { return m_pRecentFiles.get(); }
    // Writes an information text into pane 32892 and restarts timer 2.
    void SetInformationText(const QString& strText) override;
    // Restores the window placement text of the settings (maximised when none) and the bar
    // state of the workspace section.
    void RestoreWorkspace();

    // Window layout for MCP clients (MainFrmLayout.cpp). The live layout; the client area
    // sized to cx x cy (false with the reason in strError); a client's request applied with
    // the values before the first change remembered; and the remembered values put back for
    // what the user did not change since (closing and destruction call it).
    void GetLayoutInfo(SMainFrameLayoutInfo& info) const;
    bool SetMcpClientSize(int cx, int cy, QString& strError);
    bool McpApplyWindowLayout(const SMcpWindowLayoutRequest& request, QString& strError);
    void McpRestoreViewLayout();
    const SMcpLayoutMemory& GetMcpLayoutMemory() const { return m_mcpLayout; }

    // The pool reloaded from its file or its server client (MainFrmPool.cpp): without bForce
    // only when it changed outside and the user agrees; the new pool must pass the check of
    // what the project would lose. True when the pool in use was replaced.
    bool ReloadResourcePoolFile(bool bForce) override;
    // WM_USER+128: the forced reload; the view takes the new pool when it was replaced.
    qintptr OnReloadReference();
    // WM_USER+71 (MainFrmPoolEdit.cpp): the pool editor over a working copy of the pool,
    // on the page of resource kind nKind (0-5, else calendars) with record nId selected.
    qintptr OnEditReference(int nKind, int nId);

    // The document's questions before the window or the session ends; false keeps it.
    bool QueryClose();
    // The end of the desktop session: the document's locks are given back. When it ends
    // (also on SIGTERM), the destruction that follows shows no box.
    void OnEndSession(bool bEnding);
    // What destruction keeps: bar state, placement text, settings.
    void OnDestroy();

    // CMainFrameLink.
    void RecalcCaption(const QString& strTitle) override;
    void AddToRecentFileList(const QString& strPath) override;
    void UpdateZoomTimeSlider(int nLevel) override;
    std::unique_ptr<CDocumentProgress> CreateProgressBar(const QString& strTitle, const QString& strText) override;
    int ShowReviewDialog() override;
    bool ShowFeedbackDialog(QString& strName, QString& strEmail, QString& strNotes) override;
    qint64 ShellOpen(const QString& strTarget) override;
    // The global portfolio's projects loaded again (the start-up hook's loader).
    void ReloadGlobalPortfolio(bool bNoCheck) override;
    void WriteNextReviewTime(qint64 timeNext) override;
    void PostStartupPoolStatus() override;
    void FavoritContextRename(int nTypeControlBase, const QString& strName) override;
    int GetZoomLevel() const { return m_nZoomLevel; }

    // CMcpHost.
    CKalmoroDoc* GetActiveDocument() override { return m_pDocument; }
    void EnsureUuids(CKalmoroDoc* pDoc) override;
    void FlushViewRefreshes(CKalmoroDoc* pDoc) override;
    bool IsModalDialogOpen() override;
    // The busy state of a long tool call: the wait cursor and the status bar's progress
    // display, shown at once.
    void BeginBusyState() override;
    void StepBusyState(int nPercent) override;
    void EndBusyState() override;

    bool OnCmdMsg(unsigned nId, int nCode, void* pExtra, bool bProbe) override;
    void OnTimer(unsigned nId) override;

protected:
    bool event(QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void MapMessages();
    void MapCommands();
    void MapStatusBarCommands();
    void MapPoolCommands();
    void MapOptionCommands();
    qintptr OnStartupPoolStatus();
    qintptr OnShowMessageId(quintptr wParam, qintptr lParam);
    void ReleaseLocks();
    // The frame's layout placed again at once (bars shown or hidden, size changed).
    void RecalcLayout();

    CKalmoroDoc* m_pDocument;
    std::unique_ptr<CCmdTarget> m_pDocumentTarget; // the document's step of the routing
    CCommandRouter* m_pRouter = nullptr;
    CRibbonBar* m_pRibbon = nullptr;
    CVelmoraxStatusBar* m_pStatusBar = nullptr;
    CSupperBar* m_pSupperBar = nullptr;
    CSuperDialog* m_pPanel = nullptr;
    CKalmoroView* m_pView = nullptr;
    int m_nZoomLevel = 0;
    bool m_bDestroyed = false;
    bool m_bSessionEnding = false;
    bool m_bQuestionsAnswered = false;
    SMcpLayoutMemory m_mcpLayout;
    std::unique_ptr<CRecentFileAndURLList> m_pRecentFiles;
    std::unique_ptr<CWaitCursor> m_pMcpBusyCursor;
    std::unique_ptr<CMainProgressBar> m_pMcpBusyProgress;
    static QHash<QString, CRibbonElement::FFormFactory>& BackstageForms();
};
