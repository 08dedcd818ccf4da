#include "Main/MainFrm.h"

#include "Main/CapacityReportCommand.h"
#include "Main/DevCommands.h"
#include "Main/MainFramePlacement.h"
#include "Main/McpViewAdapter.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/StartupService.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpHandOff.h"
#include "BaseMcp/McpServer.h"
#include "Main/KalmoroAppCommands.h"
#include "Main/KalmoroAppCommandsFile.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrmServerCommands.h"
#include "Main/MainProgressBar.h"
#include "Main/MainStatusIndicators.h"
#include "Main/StartupHooks.h"
#include "controls/Menu.h"
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "controls/SupperBar.h"
#include "controls/VelmoraxDockBar.h"
#include "controls/VelmoraxStatusBar.h"
#include "controls/VelmoraxThemeManager.h"
#include "controls/VelmoraxVisualTheme.h"
#include "controls/WindowPlacement.h"
#include "dialogs/BackStagePageCommand.h"
#include "dialogs/BackStagePagePrint.h"
#include "dialogs/BackStagePages.h"
#include "dialogs/DocumentCommandDialogsRunner.h"
#include "dialogs/EditCommandDialogsRunner.h"
#include "dialogs/FeedbackDialog.h"
#include "dialogs/FilterDialogRunner.h"
#include "dialogs/FindShapeDialogRunner.h"
#include "dialogs/OptionListDialog.h"
#include "dialogs/ReviewDialog.h"
#include "dialogs/StartPageDialog.h"
#include "dialogs/SuperDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/RecentFileAndURLList.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/WaitCursor.h"
#include "views/BaseListCtrl.h"
#include "views/BaseWnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QUrl>

#include <algorithm>
#include <limits>

bool g_bSaveSettingsOnExit = true;

namespace
{
// The document's step of the command routing: the document, then its status-bar
// indicators and enable rules, then its file commands.
class CDocumentCommandTarget : public CCmdTarget
{
public:
    explicit CDocumentCommandTarget(CKalmoroDoc* pDocument)
        : m_pDocument(pDocument), m_indicators(pDocument), m_fileCommands(pDocument), m_report(pDocument),
          m_serverCommands(pDocument), m_devCommands(pDocument)
    {
    }
    bool OnCmdMsg(unsigned nId, int nCode, void* pExtra, bool bProbe) override
    {
        if (!m_pDocument)
            return false;
        return m_pDocument->OnCmdMsg(nId, nCode, bProbe) || m_indicators.OnCmdMsg(nId, nCode, pExtra, bProbe) ||
               m_fileCommands.OnCmdMsg(nId, nCode, pExtra, bProbe) || m_report.OnCmdMsg(nId, nCode, pExtra, bProbe) ||
               m_serverCommands.OnCmdMsg(nId, nCode, pExtra, bProbe) ||
               m_devCommands.OnCmdMsg(nId, nCode, pExtra, bProbe);
    }

private:
    CKalmoroDoc* m_pDocument;
    CMainStatusIndicators m_indicators;
    CDocumentFileCommands m_fileCommands;
    CCapacityReportCommand m_report;
    CDocumentServerCommands m_serverCommands;
    CDevCommands m_devCommands;
};

// The information pane is cleared after the setting's seconds; a timer of 0 ms would fire
// on every pass of the event loop and repaint the status bar without pause, so the interval
// never goes below the platform's 10 ms (nor above what a timer holds).
unsigned ClearInfoIntervalMs()
{
    constexpr qint64 nMinimumMs = 10;
    const qint64 nMs = qint64(g_settings.Editor.nClearStatusbarInfoTime) * 1000;
    return unsigned(std::clamp<qint64>(nMs, nMinimumMs, std::numeric_limits<int>::max()));
}

double ScreenScale()
{
    const int nDpi = GetScreenDpi();
    return nDpi > 96 ? nDpi / 96.0 : 1.0;
}
} // namespace

CMainFrame::CMainFrame(CKalmoroDoc* pDocument, QWidget* pParent)
    : QMainWindow(pParent), CMessageWnd(this), m_pDocument(pDocument)
{
    setObjectName(QStringLiteral("CMainFrame"));
    m_pPanel = new CSuperDialog;
    MapMessages();
    MapCommands();
}

CMainFrame::~CMainFrame()
{
    if (!m_bDestroyed)
        OnDestroy();
    if (GetMainFrameLink() == this)
        SetMainFrameLink(nullptr);
    if (m_pRecentFiles && CStartPageDialog::s_pRecentFiles == m_pRecentFiles.get())
        CStartPageDialog::s_pRecentFiles = nullptr;
    if (CMcpHandOff::GetHost() == this)
        CMcpHandOff::Install(nullptr);
    CMcpServer::SetHost(nullptr);
    if (m_pRouter) {
        for (int nTarget = 0; nTarget < CCommandRouter::targetCount; ++nTarget)
            if (nTarget != CCommandRouter::targetApplication)
                m_pRouter->SetTarget(CCommandRouter::ETarget(nTarget), nullptr);
    }
    delete m_pView;
    m_pView = nullptr;
    if (!m_pSupperBar)
        delete m_pPanel;
}

bool CMainFrame::event(QEvent* pEvent)
{
    return DispatchWindowEvent(pEvent) || QMainWindow::event(pEvent);
}

void CMainFrame::MapMessages()
{
    OnMessage(nMsgAnswerOne, [](quintptr, qintptr) -> qintptr { return 1; });
    // A command sent to the window (backstage, start page, menus) takes the same road as a
    // ribbon command: view, document, frame, then the application.
    OnMessage(WM_COMMAND, [this](quintptr wParam, qintptr lParam) -> qintptr {
        const unsigned nId = unsigned(wParam & 0xFFFFu);
        const int nCode = int((wParam >> 16) & 0xFFFFu);
        if (!m_pRouter)
            return OnCmdMsg(nId, nCode, nullptr, false) ? 1 : 0;
        // A menu choice or a key (no control behind it) is a command: a greyed one is not run.
        if (lParam == 0 && (nCode == 0 || nCode == 1))
            return m_pRouter->Execute(nId) ? 1 : 0;
        return m_pRouter->Notify(nId, nCode) ? 1 : 0;
    });
    OnMessage(nMsgShowMessageId, [this](quintptr wParam, qintptr lParam) { return OnShowMessageId(wParam, lParam); });
    OnMessage(nMsgStartupPoolStatus, [this](quintptr, qintptr) { return OnStartupPoolStatus(); });
    OnMessage(nMsgReloadReference, [this](quintptr, qintptr) { return OnReloadReference(); });
    OnMessage(nMsgStartupReloadPortfolio, [this](quintptr, qintptr) -> qintptr {
        QCoreApplication::processEvents();
        GetStartupHooks().ReloadGlobalPortfolio(this, true);
        return 0;
    });
    OnMessage(nMsgStartupDone, [this](quintptr, qintptr) -> qintptr {
        QCoreApplication::processEvents();
        // The start screen over the window, once the start-up steps are through.
        CRibbonBackstageView* pBackstage = m_pRibbon ? m_pRibbon->GetBackstageView() : nullptr;
        if (pBackstage && pBackstage->HasStartPage())
            pBackstage->ShowStartPage();
        return 1;
    });
    OnMessage(nMsgRunTests, [this](quintptr, qintptr) -> qintptr {
        GetStartupHooks().RunSelfTests(this);
        return 1;
    });
    OnMessage(nMsgCheckUpdate, [this](quintptr, qintptr) -> qintptr {
        GetStartupHooks().CheckUpdate(this);
        return 1;
    });
}

void CMainFrame::MapCommands()
{
    // Entries of menus and galleries that other parts fill: accepted, no effect here.
    const auto accept = [](unsigned) {};
    OnCommandRange(10930, 10936, accept);
    OnCommandRange(10940, 10946, accept);
    OnCommand(11582, [] {});
    OnCommandRange(13650, 13999, accept);
    OnCommandRange(14200, 14549, accept);
    OnCommandRange(14650, 14999, accept);
    const auto enable = [](CCmdUI* pCmdUI) { pCmdUI->Enable(true); };
    OnUpdateCommandRange(10930, 10936, enable);
    OnUpdateCommandRange(13200, 13549, enable);
    OnUpdateCommandRange(13650, 13999, enable);
    OnUpdateCommandRange(14200, 14549, enable);
    OnUpdateCommandRange(14650, 14999, enable);
    OnUpdateCommandRange(11580, 11589, enable);
    OnUpdateCommandRange(11591, 11598, enable);
    for (unsigned nId : {11081u, 11107u, 11108u, 11165u, 11174u, 11193u, 11194u, 11195u})
        OnUpdateCommand(nId, enable);
    const auto unchanged = [](CCmdUI*) {};
    OnUpdateCommand(27180, unchanged);
    OnUpdateCommandRange(11140, 11159, unchanged);
    MapStatusBarCommands();
    MapPoolCommands();
    MapOptionCommands();
}

bool CMainFrame::OnCmdMsg(unsigned nId, int nCode, void* pExtra, bool bProbe)
{
    return CCmdTarget::OnCmdMsg(nId, nCode, pExtra, bProbe);
}

void CMainFrame::ReloadGlobalPortfolio(bool bNoCheck)
{
    GetStartupHooks().ReloadGlobalPortfolio(this, bNoCheck);
}

double CMainFrame::GetSizeFactor() const
{
    return g_settings.Editor.dScaleStep * ScreenScale();
}

bool CMainFrame::Create()
{
    return OnCreate() && LoadFrame();
}

bool CMainFrame::OnCreate()
{
    CTraceScope trace(u"CMainFrame::OnCreate");
    m_pRouter = new CCommandRouter(this);
    RegisterBackStagePages(&CMainFrame::RegisterBackstageForm);
    CBackStagePageCommand::s_fnActiveView = [pFrame = QPointer<CMainFrame>(this)](int& nViewType, bool& bPortfolio) {
        const CBase* pBase = pFrame && pFrame->m_pDocument ? pFrame->m_pDocument->m_pBase : nullptr;
        if (!pBase)
            return;
        nViewType = pBase->m_typeControl;
        bPortfolio = pBase->m_pMainPack && pBase->m_pMainPack->m_bPortfolio != 0;
    };
    CBackStagePagePrint::s_fnActiveView = [pFrame = QPointer<CMainFrame>(this)] {
        CBackStagePagePrint::SPrintView view;
        CKalmoroView* pView = pFrame ? pFrame->GetActiveView() : nullptr;
        if (!pView || !pFrame->m_pDocument || !pFrame->m_pDocument->m_pBase)
            return view;
        view.pBase = pFrame->m_pDocument->m_pBase;
        view.pClient = pView;
        // A PDF goes beside the project, named after it, as the Excel export does.
        view.strFileName = CKalmoroAppCommands::GetExportName(pFrame->m_pDocument);
        view.strFolder = CKalmoroAppCommands::GetInitialFolder(0, false, pFrame->m_pDocument);
        view.fnLayout = [pView = QPointer<CKalmoroView>(pView)] {
            const CBaseWnd* pWnd = pView ? pView->GetViewWindow() : nullptr;
            return pWnd ? QSize(pWnd->m_nPrintPagesX, pWnd->m_nPrintPagesY) : QSize(1, 1);
        };
        // A printout from the backstage is followed by the review check, as the print command is.
        view.fnAfterPrint = [pView = QPointer<CKalmoroView>(pView)] {
            if (pView)
                PostWindowMessage(pView, CKalmoroView::nMsgReviewPrompt, 0, 0);
        };
        return view;
    };
    if (!CreateRibbonBar())
        return false;
    CStartPageDialog::s_pRecentFiles = GetRecentFiles();
    if (!CreateStatusBar())
        return false;

    m_pSupperBar = new CSupperBar(this);
    m_pSupperBar->setWindowTitle(LoadResourceString(nIdsSupperBarCaption));
    m_pSupperBar->setObjectName(CVelmoraxDockBar::ObjectNameOf(nIdSupperBar));
    m_pSupperBar->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    m_pSupperBar->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                              QDockWidget::DockWidgetFloatable);
    if (!m_pPanel->Create() || !m_pSupperBar->OnCreate(m_pPanel, GetSizeFactor()))
        return false;
    addDockWidget(Qt::BottomDockWidgetArea, m_pSupperBar);
    SetPropertiesPanel(m_pPanel);
    static CFilterDialogRunner filterDialog;
    SetFilterDialog(&filterDialog);
    static CFindShapeDialogRunner findDialog;
    SetFindShapeDialog(&findDialog);
    static CDocumentCommandDialogsRunner commandDialogs;
    SetDocumentCommandDialogs(&commandDialogs);
    static CEditCommandDialogsRunner editDialogs;
    SetEditCommandDialogs(&editDialogs);
    CBaseListCtrl::s_pfnColumnDialog = &COptionListDialog::Run;
    m_pPanel->SetType(5, 0, -1);

    m_pView = new CKalmoroView(m_pDocument, this);
    setCentralWidget(m_pView);
    if (!m_pView->OnCreate())
        return false;
    m_pRouter->SetTarget(CCommandRouter::targetView, m_pView);
    m_pDocumentTarget = std::make_unique<CDocumentCommandTarget>(m_pDocument);
    m_pRouter->SetTarget(CCommandRouter::targetDocument, m_pDocumentTarget.get());
    m_pRouter->SetTarget(CCommandRouter::targetFrame, this);
    CVelmoraxThemeManager().Apply(this);
    CVelmoraxVisualTheme::LoadAndApply();

    UpdateDpiZoomButton();

    SetMainFrameLink(this);
    CMcpServer::SetHost(this);
    CMcpHandOff::Install(this);
    McpInstallViewAdapter();

    if (g_settings.Editor.nAutoSaveTime > 0)
        SetTimer(nTimerAutoSave, unsigned(g_settings.Editor.nAutoSaveTime) * 60000u);
    PostWindowMessage(this, nMsgStartupPoolStatus);
    PostWindowMessage(this, nMsgStartupReloadPortfolio);
    PostWindowMessage(this, nMsgStartupDone);
    return true;
}

bool CMainFrame::LoadFrame()
{
    CRibbonBackstageView* pBackstage = m_pRibbon ? m_pRibbon->GetBackstageView() : nullptr;
    if (pBackstage && pBackstage->IsOpen())
        SetTimer(nTimerLostBars, 500);
    else
        ShowLostBars();
    AdjustSupperBarHeight();
    OnUpdateFrameTitle(true);
    return true;
}

void CMainFrame::OnTimer(unsigned nId)
{
    switch (nId) {
    case nTimerAutoSave:
        // Not in the middle of a command or of a long operation that lets the timers run.
        if (m_pDocument && m_pDocument->IsCommandOpen())
            break;
        if (CMainProgressBar::IsLongOperationOpen())
            break;
        if (m_pView)
            SendWindowMessage(m_pView, nMsgAutoSave);
        break;
    case nTimerClearInfo:
        KillTimer(nTimerClearInfo);
        if (m_pStatusBar) {
            m_pStatusBar->SetPaneText(nIdPaneInfo, QString());
            m_pStatusBar->repaint();
        }
        SetTimer(nTimerClearInfo, ClearInfoIntervalMs());
        break;
    case nTimerLostBars: {
        CRibbonBackstageView* pBackstage = m_pRibbon ? m_pRibbon->GetBackstageView() : nullptr;
        if (pBackstage && pBackstage->IsOpen())
            break;
        KillTimer(nTimerLostBars);
        ShowLostBars();
        break;
    }
    default:
        break;
    }
}

void CMainFrame::SetInformationText(const QString& strText)
{
    if (m_pStatusBar)
        m_pStatusBar->SetPaneText(nIdPaneInfo, strText);
    KillTimer(nTimerClearInfo);
    SetTimer(nTimerClearInfo, ClearInfoIntervalMs());
}

QMenu* CMainFrame::FindMenuWithCommand(QMenu* pMenu, unsigned nId)
{
    if (!pMenu)
        return nullptr;
    for (QAction* pAction : pMenu->actions()) {
        if (QMenu* pChild = pAction->menu()) {
            if (QMenu* pFound = FindMenuWithCommand(pChild, nId))
                return pFound;
        } else if (CMenu::GetCommandId(pAction) == int(nId)) {
            return pMenu;
        }
    }
    return nullptr;
}

bool CMainFrame::GraySubMenuItem(QMenu* pMenu, QMenu* pSubMenu)
{
    if (!pMenu || !pSubMenu)
        return false;
    for (QAction* pAction : pMenu->actions()) {
        QMenu* pChild = pAction->menu();
        if (!pChild)
            continue;
        if (pChild == pSubMenu) {
            pAction->setEnabled(false);
            return true;
        }
        if (GraySubMenuItem(pChild, pSubMenu))
            return true;
    }
    return false;
}

void CMainFrame::ShowLostBars()
{
    CTraceScope trace(u"CMainFrame::ShowLostBars");
    ShowSupperBar(true);
    if (m_pStatusBar && m_pStatusBar->isHidden())
        m_pStatusBar->show();
}

void CMainFrame::ShowSupperBar(bool bShow)
{
    CTraceScope trace(u"CMainFrame::ShowSupperBar");
    if (!m_pSupperBar)
        return;
    if (m_pSupperBar->isVisibleTo(this) != bShow) {
        m_pSupperBar->setVisible(bShow);
        if (bShow) {
            AdjustSupperBarHeight();
            if (m_pPanel)
                m_pPanel->setFocus();
        } else if (m_pView) {
            m_pView->setFocus();
        }
    } else if (bShow) {
        AdjustSupperBarHeight();
    }
}

void CMainFrame::AdjustSupperBarHeight()
{
    if (!m_pSupperBar || m_pSupperBar->isFloating())
        return;
    const int nMinimum = int(nSupperBarHeight * GetSizeFactor()) + m_pSupperBar->GetChromeHeight();
    if (m_pSupperBar->height() < nMinimum)
        resizeDocks({m_pSupperBar}, {nMinimum}, Qt::Vertical);
}

void CMainFrame::OnUpdateFrameTitle(bool bAddToTitle)
{
    if (bAddToTitle && m_pDocument) {
        // A leading "*" marks changes not saved yet.
        QString strTitle = (m_pDocument->IsModified() ? QStringLiteral("*") : QString()) + m_pDocument->GetTitle();
        if (strTitle.size() < nTitleWidth)
            strTitle = strTitle.leftJustified(nTitleWidth, QLatin1Char(' '));
        setWindowTitle(strTitle);
    } else {
        setWindowTitle(LoadResourceString(nIdsAppTitle));
    }
}

void CMainFrame::ShowViewContextCategory(unsigned nContextId)
{
    if (!m_pRibbon)
        return;
    m_pRibbon->HideAllContextCategories();
    m_pRibbon->ShowContextCategories(nContextId, true);
}

qintptr CMainFrame::OnStartupPoolStatus()
{
    if (!m_pStatusBar)
        return 1;
    const QString strText = g_reference.IsDB() ? FormatResourceString(nIdsPoolServer, g_reference.m_strClientName)
                                               : FormatResourceString(nIdsPoolFile, g_reference.m_strFileName);
    m_pStatusBar->SetPaneText(nIdPanePool, strText);
    m_pStatusBar->repaint();
    return 1;
}

qintptr CMainFrame::OnShowMessageId(quintptr wParam, qintptr lParam)
{
    VelmMessageBoxId(int(wParam), quint32(lParam));
    return 1;
}

bool CMainFrame::QueryClose()
{
    if (!m_pDocument)
        return true;
    if (m_pDocument->PromptSaveChange() == 3)
        return false;
    if (!m_pDocument->IsModified())
        return true;
    const qint64 nAnswer =
        VelmMessageBoxId(int(nIdsAskToSave), MB_YESNOCANCEL | MB_ICONEXCLAMATION, m_pDocument->GetTitle().trimmed());
    if (nAnswer == IDCANCEL)
        return false;
    if (nAnswer == IDYES)
        return m_pDocument->DoSave(m_pDocument->GetPathName(), 1);
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* pEvent)
{
    CTraceScope trace(u"CMainFrame::OnClose");
    // What an MCP client changed goes back before the save question.
    McpRestoreViewLayout();
    if (!m_bQuestionsAnswered && !QueryClose()) {
        pEvent->ignore();
        return;
    }
    OnDestroy();
    pEvent->accept();
}

void CMainFrame::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    CWaitCursor wait;
    CTraceScope trace(u"CMainFrame::OnDestroy");
    McpRestoreViewLayout();
    KillTimer(nTimerAutoSave);
    KillTimer(nTimerClearInfo);
    KillTimer(nTimerLostBars);
    if (g_bSaveSettingsOnExit) {
        QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                        QStringLiteral("Velmorax Project 10.0"));
        CVelmoraxDockBar::SaveBarState(this, store, WorkspaceSection());
    }
    if (g_bSaveSettingsOnExit)
        SaveRibbonState();
    if (!isMinimized() && isVisible())
        g_settings.Placement.MainFrame = GetWindowPlacementText(this);
    if (g_bSaveSettingsOnExit)
        SaveSettings(!m_bSessionEnding);
}

void CMainFrame::RestoreWorkspace()
{
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                    QStringLiteral("Velmorax Project 10.0"));
    CVelmoraxDockBar::LoadBarState(this, store, WorkspaceSection());
    if (g_settings.Placement.MainFrame.isEmpty() || !SetWindowPlacementText(this, g_settings.Placement.MainFrame)) {
        // Without a window manager the maximised state is only a hint: the window keeps
        // the default rectangle instead of its small size hint.
        ApplyDefaultMainFramePlacement(this);
        showMaximized();
    } else
        show();
    AdjustSupperBarHeight();
}

QString CMainFrame::WorkspaceSection()
{
    return QStringLiteral("Settings.%1/General").arg(g_wVersionBuild);
}

void CMainFrame::ReleaseLocks()
{
    if (m_pDocument && m_pDocument->m_pLock) {
        CLockExt* pLock = m_pDocument->m_pLock;
        if (pLock->m_bReferenceLocked || pLock->m_bProjectLocked)
            pLock->Unlock();
        if (pLock->IsLocked())
            pLock->CLock::Unlock();
    }
    // The lock records of a portfolio's members give their locks back as they go.
    if (m_pDocument)
        m_pDocument->m_mapProjectLock.RemoveAllDelete();
    // The program-wide record: the server lock of the pool in use.
    if (g_reference.m_lock.m_bReferenceLocked || g_reference.m_lock.m_bProjectLocked)
        g_reference.m_lock.Unlock();
}

// Every lock goes, whether the session ends or not: the document's lock file and server
// locks, those of its portfolio members and the server lock of the pool in use.
void CMainFrame::OnEndSession(bool bEnding)
{
    CTraceScope trace(u"CMainFrame::OnEndSession");
    // The process may be gone at any moment now: a box would hold the end up.
    if (bEnding)
        m_bSessionEnding = true;
    ReleaseLocks();
}

void CMainFrame::RecalcCaption(const QString&)
{
    OnUpdateFrameTitle(true);
    if (m_pRibbon)
        m_pRibbon->RecalcLayout();
}

void CMainFrame::AddToRecentFileList(const QString& strPath)
{
    CRecentFileAndURLList list;
    list.ReadList();
    list.Add(strPath);
    list.WriteList();
    if (m_pRecentFiles)
        m_pRecentFiles->ReadList();
}

std::unique_ptr<CDocumentProgress> CMainFrame::CreateProgressBar(const QString& strTitle, const QString& strText)
{
    return std::make_unique<CMainProgressBar>(strTitle, strText);
}

int CMainFrame::ShowReviewDialog()
{
    CReviewDialog dialog(this);
    const qint64 nAnswer = dialog.DoModal();
    return nAnswer == nReviewRate || nAnswer == nReviewFeedback || nAnswer == nReviewLater ? int(nAnswer)
                                                                                           : nReviewClosed;
}

bool CMainFrame::ShowFeedbackDialog(QString& strName, QString& strEmail, QString& strNotes)
{
    CFeedbackDialog dialog(this);
    dialog.m_strName = strName;
    dialog.m_strEmail = strEmail;
    dialog.m_strText = strNotes;
    if (dialog.DoModal() != 1)
        return false;
    strName = dialog.m_strName;
    strEmail = dialog.m_strEmail;
    strNotes = dialog.m_strText;
    return true;
}

qint64 CMainFrame::ShellOpen(const QString& strTarget)
{
    const QUrl url = strTarget.contains(QStringLiteral("://")) ? QUrl(strTarget) : QUrl::fromLocalFile(strTarget);
    return QDesktopServices::openUrl(url) ? 33 : 2;
}

void CMainFrame::WriteNextReviewTime(qint64 timeNext)
{
    CStartupService::WriteNextReviewTime(timeNext);
}

void CMainFrame::PostStartupPoolStatus()
{
    PostWindowMessage(this, nMsgStartupPoolStatus);
}

void CMainFrame::EnsureUuids(CKalmoroDoc* pDoc)
{
    CPack* pMain = pDoc && pDoc->m_pBase ? pDoc->m_pBase->m_pMainPack : nullptr;
    if (pMain && pMain->GetUUID().isEmpty())
        pMain->EnsureUUIDs();
}

void CMainFrame::FlushViewRefreshes(CKalmoroDoc*)
{
    if (!m_pView)
        return;
    // Dispatch what the tool queued for the view (switches, reloads) until nothing is left;
    // a handler may queue more, so a bounded number of rounds.
    for (int nRound = 0; nRound < 16; ++nRound)
        QCoreApplication::sendPostedEvents(m_pView);
}

bool CMainFrame::IsModalDialogOpen()
{
    return QApplication::activeModalWidget() != nullptr;
}

void CMainFrame::BeginBusyState()
{
    if (!m_pMcpBusyCursor)
        m_pMcpBusyCursor = std::make_unique<CWaitCursor>();
    // A call run from inside a long operation (a test's progress hook) leaves the status bar
    // to that operation's display.
    if (!m_pMcpBusyProgress && !CMainProgressBar::IsLongOperationOpen())
        m_pMcpBusyProgress = std::make_unique<CMainProgressBar>(QString(), QString(), 0);
}

void CMainFrame::StepBusyState(int nPercent)
{
    // Only with its panes shown does a step repaint them and run nothing else (a display
    // still waiting to be shown would run the program's timers).
    if (m_pMcpBusyProgress && m_pMcpBusyProgress->ArePanesShown())
        m_pMcpBusyProgress->SetProgress(nPercent);
}

void CMainFrame::EndBusyState()
{
    m_pMcpBusyProgress.reset();
    m_pMcpBusyCursor.reset();
}
