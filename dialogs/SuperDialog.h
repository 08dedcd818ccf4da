#pragma once

// The properties panel: docked below the main view, it shows what the user selected last
// (a task, a pack, a link, ...) in a header row above one property sheet whose pages follow
// the selection kind. The document hands it the selection (SetContext, SetType); the panel
// copies the selected object into a working copy, the pages load from and save into that
// copy, and OK asks the main view to apply it as one undoable command. Cancel drops it.
// There is one panel for the program's life; it registers itself as the document's panel.
#include "BaseCalss/capacity/UseTaskItems.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/model/Serial.h"
#include "controls/VelmoraxDialog.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class CBasePage;
class CBaseInfoConflictPage;
class CColorPage;
class CDBDocumentPage;
class CFormatPage;
class CIncompatiblPage;
class CInfoDBLinkPage;
class CInfoExternalLinksPage;
class CInfoGeneralPage;
class CInfoPortfolioPage;
class CNotesPage;
class CPackResourcePage;
class CPlanCostPage;
class CPlanGeneralPage;
class CPlanPackResourcePage;
class CPlanTaskResourcePage;
class CPackGeneralPage;
class CPackSignaturePage;
class CSerialPage;
class CTaskGeneralPage;
class CTaskResourcePage;
class CTaskLinksPage;
class CUserFieldPage;
class CUseTasksPage;
class CUseResourcePage;
class CUseEmployeeCalendarPage;
class CTaskTimeSheetPage;
class CUseTimeSheetPage;
class CVelmoraxComboBox;
class CVelmoraxDigitEdit;
class CVelmoraxPropertySheet;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QWheelEvent;

class CSuperDialog : public CVelmoraxDialog, public CPropertiesPanel
{
public:
    static constexpr int nTemplateId = 20070;
    static constexpr int nKinds = 29;
    // Messages to the main view.
    static constexpr int nMsgDeleteIncompatibl = 1035;
    static constexpr int nMsgDeleteSerial = 1037;
    static constexpr int nMsgDialogInfo = 1039;
    static constexpr int nMsgEditPack = 1047;
    static constexpr int nMsgEditTask = 1050;
    static constexpr int nMsgPromptSaveChange = 1067;
    static constexpr int nMsgSaveChange = 1072;
    static constexpr int nMsgSuperDialogHide = 1079;
    static constexpr int nMsgSuperDialogShow = 1080;
    static constexpr int nMsgReportTask = 1107;
    static constexpr int nMsgSelectItem = 1149;
    static constexpr int nMsgReloadCtrl = 1068;
    // Header controls.
    enum {
        IDC_KIND_ICON = 19140,
        IDC_NUMBER = 16440,
        IDC_NAME_LABEL = 19030,
        IDC_NAME = 16420,
        IDC_CODE_LABEL = 19555,
        IDC_CODE = 17010,
        IDC_PLAN_LABEL = 19430,
        IDC_PLAN = 17021,
        IDC_PORTFOLIO_LABEL = 19541,
        IDC_PORTFOLIO = 16425,
        IDC_PORTFOLIO_ADD = 15258,
        IDC_PORTFOLIO_RELOAD = 15260,
        IDC_PORTFOLIO_REMOVE = 15259,
        IDC_PHYSICAL_LABEL = 19180,
        IDC_PHYSICAL_UNIT = 16994,
        IDC_NORM_LABEL = 19230,
        IDC_NORM = 16992,
        IDC_NORM_UNIT = 19240,
        IDC_VOLUME_LABEL = 19170,
        IDC_VOLUME = 16993,
        IDC_TYPE_FIXED_LABEL = 19360,
        IDC_TYPE_FIXED = 15580,
        IDC_EFFORT_LABEL = 19190,
        IDC_EFFORT = 16999,
        IDC_EFFORT_UNIT = 19220,
        IDC_DURATION_LABEL = 18650,
        IDC_DURATION = 16240,
        IDC_DURATION_UNIT = 18740,
        IDC_OK = 15238,
        IDC_CANCEL = 15237,
        IDC_DELETE = 15270,
        IDC_REPORT = 15257,
        IDC_SHEET_PLACE = 17325,
    };

    explicit CSuperDialog(QWidget* pParent = nullptr);
    ~CSuperDialog() override;

    // --- the document's panel ---
    int GetType() const override { return m_typeSuperDialog; }
    void SetType(int nType, int nTypeSource, int nPage) override;
    void SetContext(const SPropertiesContext& context) override;
    void SetPlanPair(CShape* pPlanShape, CShape* pCurrentShape) override;
    void ClearResource() override;
    bool Save() override;
    const CTask* GetTaskCopy() const override { return m_pTaskCopy; }
    CTask* GetTaskCopyForEdit() override { return m_pTaskCopy; }
    const CPack* GetPackCopy() const override { return m_pPackCopy; }
    CPack* GetPackCopyForEdit() override { return m_pPackCopy; }
    const CSerial* GetSerialCopy() const override { return m_bSerialTaken ? &m_serial : nullptr; }
    QList<SPropertiesUseItem> GetUseItems() const override;
    CUseTaskItems* GetUseTaskItems() override { return &m_useItems; }
    QList<const CTask*> GetTimeSheetTaskCopies() const override { return {}; }
    int GetResourceKind() const override { return m_typeResource; }
    void TakeTask(CTask* pTask) override;
    void TakePack(CPack* pPack) override;
    int GetTimeMode() const override { return m_nTimeMode; }
    void SetTimeMode(int nMode) override { m_nTimeMode = nMode; }
    void Load() override;
    bool IsBarVisible() const override;
    void SetRootFocus() override;

    // --- header (kind icon, number, name, code and the kind's fields) ---
    void ShowCtrl(int nKind);
    void SetTabImage();
    // The conflict pages' images still to be asked of the project (SetTabImage leaves them to
    // one walk for the calls of an event turn).
    void FinishConflictTabImages();
    // The page whose tab shows the project's conflicts of a kind 1-6 (6: the cross-project
    // links page).
    CBasePage* GetConflictTabPage(int nKind) const;
    // The tab image index shown on tab nTab (0-3, 999 none).
    int GetTabImage(int nTab) const;
    // After an assignment or effort change of the task: header fields, tab images and the
    // other assignment pages follow.
    void UpdateResource(CBasePage* pCaller);
    // Task fields of the header.
    void SetDuration();
    void SetLabourIntensity();
    void SetPhysical();
    void OnChangeDuration();
    void OnChangeLabourIntensity();
    void OnChangePhysical();
    void OnSelectTypeFixed();

    // --- buttons ---
    void OnDelete();
    void OnReport();
    void OnHelp();
    // The global portfolio of the information header: choose, reload, remove.
    void OnPortfolioAdd();
    void OnPortfolioReload();
    void OnPortfolioRemove();
    // The text the information header shows for the global portfolio.
    static QString GetPortfolioText();
    // The folder Add's file dialog opens in: the default portfolio folder; while that folder
    // does not exist (nothing makes it), the folder of the open project's file when it has
    // one, else the default folder all the same (the dialog opens at its nearest parent).
    static QString GetPortfolioStartFolder(const QString& strProjectPath);
    // The server portfolio dialog, registered by the dialogs that own it: true on OK with the
    // chosen portfolio's id and name. While none is registered no server portfolio is offered.
    static std::function<bool(int& nId, QString& strName)> s_chooseServerPortfolio;
    // The name of the baseline a comparison row belongs to (kinds 6 and 7).
    QString GetPlanName() const;

    // Makes the view and the panel show the task or pack with that id.
    void GoToShape(qint64 nId);
    void ShowAllPage();
    // The page table of the automation tools: (key, page) pairs in table order.
    void GetPageTable(QStringList& keys, QList<CBasePage*>& pages) const;
    QStringList GetVisiblePageKeys() const;
    QString GetActivePageKey() const;

    CVelmoraxPropertySheet* GetSheet() const { return m_pSheet; }
    int GetPageCount() const;
    CBasePage* GetPage(int nIndex) const;
    CBasePage* GetActivePage() const;
    int GetActiveIndex() const;
    bool SetActivePage(int nIndex);
    const SPropertiesContext& GetContext() const { return m_context; }
    // The main pack handed over, else the document's (the link and group kinds hand none).
    CPack* GetRootPack() const;
    // The document's main pack as it is now (an undo may have replaced the one handed over),
    // else the one handed over.
    CPack* GetLiveMainPack() const;
    int GetTypeSource() const { return m_nTypeSource; }
    QWidget* Control(int nId) const;

    CTaskGeneralPage* GetTaskGeneralPage() const { return m_pTaskGeneralPage.get(); }
    CTaskLinksPage* GetTaskLinksPage() const { return m_pTaskLinksPage.get(); }
    CUserFieldPage* GetUserFieldPage() const { return m_pUserFieldPage.get(); }
    // The tasks page of a resource kind 0-5, or of pack tasks (6).
    CUseTasksPage* GetUseTasksPage(int nKind) const;
    // The resource pages: roles, teams, employees, the employee team, materials, machine
    // roles, machines, the machine team.
    enum EUseResourcePage {
        useEmployeeRole,
        useTeam,
        useEmployee,
        useEmployeeTeam,
        useMaterial,
        useMachineRole,
        useMachine,
        useMachineTeam,
        useResourcePages
    };
    CUseResourcePage* GetUseResourcePage(int nPage) const;
    CUseEmployeeCalendarPage* GetUseEmployeeCalendarPage() const { return m_pUseEmployeeCalendarPage.get(); }
    CTaskTimeSheetPage* GetTaskTimeSheetPage() const { return m_pTaskTimeSheetPage.get(); }
    CUseTimeSheetPage* GetUseTimeSheetPage() const { return m_pUseTimeSheetPage.get(); }
    // The task's assignment page of a resource kind 0-5.
    CTaskResourcePage* GetTaskResourcePage(int nKind) const;
    CSerialPage* GetSerialPage() const { return m_pSerialPage.get(); }
    CPackGeneralPage* GetPackGeneralPage() const { return m_pPackGeneralPage.get(); }
    CPackSignaturePage* GetPackSignaturePage() const { return m_pPackSignaturePage.get(); }
    // The shared-resource pages of a pack by kind: teams (1), machine roles (4), machines (5).
    CPackResourcePage* GetPackResourcePage(int nKind) const;
    CPlanGeneralPage* GetPlanGeneralPage() const { return m_pPlanGeneralPage.get(); }
    CPlanCostPage* GetPlanCostPage() const { return m_pPlanCostPage.get(); }
    // The baseline comparison page of a task (kinds 0-5) or subproject (kinds 4, 5).
    CPlanTaskResourcePage* GetPlanTaskResourcePage(int nKind) const;
    CPlanPackResourcePage* GetPlanPackResourcePage(int nKind) const;
    CFormatPage* GetFormatPage() const { return m_pFormatPage.get(); }
    CColorPage* GetColorPage() const { return m_pColorPage.get(); }
    CNotesPage* GetNotesPage() const { return m_pNotesPage.get(); }
    CDBDocumentPage* GetDBDocumentPage() const { return m_pDBDocumentPage.get(); }
    CInfoGeneralPage* GetInfoGeneralPage() const { return m_pInfoGeneralPage.get(); }
    CInfoPortfolioPage* GetInfoPortfolioPage() const { return m_pInfoPortfolioPage.get(); }
    CInfoDBLinkPage* GetInfoDBLinkPage() const { return m_pInfoDBLinkPage.get(); }
    CInfoExternalLinksPage* GetInfoExternalLinksPage() const { return m_pInfoExternalLinksPage.get(); }
    CIncompatiblPage* GetIncompatiblPage() const { return m_pIncompatiblPage.get(); }
    // The conflict page of a kind 1-5 (late, overload, loss, balance, consistency).
    CBaseInfoConflictPage* GetConflictPage(int nKind) const;
    // Gives the tab of that page an image (999 none).
    void SetPageTabImage(const CBasePage* pPage, int nImage);
    // The portfolio overview page loads now when its window exists, else when it shows next.
    void ReloadPortfolioPage();

    // Messages for the main view of the panel's document (not sent without one).
    void PostToMainView(int nMessage, quint64 wParam = 0, qint64 lParam = 0) const;
    qintptr SendToMainView(int nMessage, quint64 wParam = 0, qint64 lParam = 0) const;
    void PostToMainFrame(int nMessage, quint64 wParam = 0, qint64 lParam = 0) const;

    // The context the document hands over, the working copies and the panel state.
    CKalmoroDoc* m_pDoc = nullptr;
    CPack* m_pMainPack = nullptr;
    CTimeLine* m_pStatusDateLine = nullptr;
    CPack* m_pPack = nullptr;
    CTask* m_pTask = nullptr;
    CSerial* m_pSerial = nullptr;
    CIncompatibl* m_pIncompatibl = nullptr;
    CShape* m_pPlanShape = nullptr;
    CShape* m_pCurrentShape = nullptr;
    int m_typeResource = 6;
    int m_nResourceId = -1;
    qint64 m_timeFrom = 0;
    qint64 m_timeTo = 0;
    bool m_bNotPortfolio = false;
    int m_bGrouping = 0;
    std::array<int, nKinds> m_nActivePage{};
    // Working copies: the task (kind 0), the pack (kinds 1-4), the link (kind 8) and the
    // tasks of the group (kind 9).
    CTask* m_pTaskCopy = nullptr;
    CPack* m_pPackCopy = nullptr;
    // The tasks the resource kinds offer, with their working copies.
    CUseTaskItems m_useItems;
    CSerial m_serial;
    QList<CTask*> m_incompatiblTasks;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCmdMsg(int nId, int nCode) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    // Key and wheel routing of the panel's controls (see eventFilter).
    QWidget* GetMainViewWidget() const;
    bool FrameTakesKey(const QKeyEvent* pKey) const;
    bool RouteShortcutOverride(QKeyEvent* pKey);
    bool RouteKey(QKeyEvent* pKey);
    bool RouteWheel(QWheelEvent* pWheel);
    void DropCopies();
    void TakeCopies(int nType);
    void RebuildPages(int nType, int nPage);
    void AddPagesOf(int nType);
    // The information kind's pages; without a main pack the set the panel starts with.
    void AddInfoPages(const CPack* pMain);
    void AddDocumentsPage();
    void AddInitialInfoPages();
    void AnchorHeader();
    CVelmoraxDigitEdit* Edit(int nId) const;
    QString UnitLabelText() const;
    void ShowDurationRounded(double dTyped, double dNow, int nFocusId);
    QPixmap KindIcon(int nKind) const;
    // The tab image nImage (999: none) by the image table.
    QIcon TabIcon(int nImage) const;

    int m_typeSuperDialog = 5;
    int m_nTypeSource = 0;
    int m_nTimeMode = 0;
    bool m_bInSetType = false;
    bool m_bSerialTaken = false;
    bool m_bWindow = false;
    // The panel has the focus because a selection in the view gave it (SetRootFocus), and the
    // user has neither typed nor clicked in it since: Delete then is Delete on the selection.
    bool m_bFocusFromSelection = false;
    SPropertiesContext m_context;
    qint64 m_nElementId = 0;
    CVelmoraxPropertySheet* m_pSheet = nullptr;
    QList<int> m_tabImages;
    // By conflict kind 1-6: the tab image waits for FinishConflictTabImages.
    std::array<bool, 7> m_conflictTabsPending{};
    bool m_bConflictTabsPosted = false;
    // Milliseconds the last tab-image pass took before its conflict walk: the walk adds its own
    // to judge the pass slow.
    qint64 m_nTabImagePassMs = 0;
    QPixmap m_imageKind;
    QPixmap m_imageTab;

    std::unique_ptr<CTaskGeneralPage> m_pTaskGeneralPage;
    std::unique_ptr<CTaskLinksPage> m_pTaskLinksPage;
    // By resource kind: employee role, team, employee, material, machine role, machine.
    std::array<std::unique_ptr<CTaskResourcePage>, 6> m_pTaskResourcePages;
    std::unique_ptr<CPackGeneralPage> m_pPackGeneralPage;
    std::unique_ptr<CSerialPage> m_pSerialPage;
    std::unique_ptr<CUserFieldPage> m_pUserFieldPage;
    std::unique_ptr<CPackSignaturePage> m_pPackSignaturePage;
    // Preferred teams, shared machine roles, shared machines.
    std::unique_ptr<CPackResourcePage> m_pPackTeamPage;
    std::unique_ptr<CPackResourcePage> m_pPackMachineRolePage;
    std::unique_ptr<CPackResourcePage> m_pPackMachinePage;
    std::unique_ptr<CPlanGeneralPage> m_pPlanGeneralPage;
    std::unique_ptr<CPlanCostPage> m_pPlanCostPage;
    std::array<std::unique_ptr<CPlanTaskResourcePage>, 6> m_pPlanTaskResourcePages;
    // Machine roles and machines of a subproject.
    std::array<std::unique_ptr<CPlanPackResourcePage>, 2> m_pPlanPackResourcePages;
    std::unique_ptr<CFormatPage> m_pFormatPage;
    std::unique_ptr<CColorPage> m_pColorPage;
    std::unique_ptr<CNotesPage> m_pNotesPage;
    std::unique_ptr<CDBDocumentPage> m_pDBDocumentPage;
    std::array<std::unique_ptr<CBaseInfoConflictPage>, 5> m_pConflictPages;
    std::unique_ptr<CInfoGeneralPage> m_pInfoGeneralPage;
    std::unique_ptr<CInfoPortfolioPage> m_pInfoPortfolioPage;
    std::unique_ptr<CInfoDBLinkPage> m_pInfoDBLinkPage;
    std::unique_ptr<CInfoExternalLinksPage> m_pInfoExternalLinksPage;
    std::unique_ptr<CIncompatiblPage> m_pIncompatiblPage;
    std::array<std::unique_ptr<CUseTasksPage>, 7> m_pUseTasksPages;
    std::array<std::unique_ptr<CUseResourcePage>, useResourcePages> m_pUseResourcePages;
    std::unique_ptr<CUseEmployeeCalendarPage> m_pUseEmployeeCalendarPage;
    std::unique_ptr<CTaskTimeSheetPage> m_pTaskTimeSheetPage;
    std::unique_ptr<CUseTimeSheetPage> m_pUseTimeSheetPage;
};

// The program's one panel while it exists (the self-test suites read its working copies).
extern CSuperDialog* g_pSuperDialog;
// Set once a tab-image pass took longer than 300 ms: the expensive conflict states are then
// no longer asked for the rest of the run.
extern bool g_bConflictCheckSlow;
