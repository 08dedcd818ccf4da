#include "Main/KalmoroApp.h"
#include "Main/KalmoroViewCommands.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseMcp/McpServer.h"
#include "BaseMcp/McpServerControl.h"
#include "Main/KalmoroAppCommands.h"
#include "Main/KalmoroView.h"
#include "Main/KalmoroViewCommands.h"
#include "Main/MainFrm.h"
#include "Main/StartProgressWindow.h"
#include "Main/StartupHooks.h"
#include "Main/VelmoraxApplication.h"
#include "controls/MessageBoxDialog.h"
#include "controls/WindowPlacement.h"
#include "dialogs/AssistantSheetRunner.h"
#include "dialogs/ImportSheetRunner.h"
#include "dialogs/InfoPortfolioPage.h"
#include "dialogs/MSPDialogRunner.h"
#include "dialogs/PoolConnectDialogsRunner.h"
#include "dialogs/PositionSheetRunner.h"
#include "dialogs/ResourceSheetRunner.h"
#include "dialogs/SuperDialog.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceModule.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/SisDocumentReference.h"
#include "foundation/StartPhases.h"
#include "foundation/TraceScope.h"
#include "foundation/UnattendedMode.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/ThemeMetrics.h"
#include "server/RestV2Client.h"
#include "server/SisSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <cstdio>
#include <cstring>

CVelmoraxImageList g_imageList;

namespace
{
constexpr qint64 nHandOverBytes = 4;

QString HandOverMutexName()
{
    return CStartupService::HandOverName() + QStringLiteral(".mutex");
}
} // namespace

CKalmoroApp::CKalmoroApp() : m_docManager(&m_template)
{
    CVelmoraxApplication::SetDocumentSource([this]() -> CKalmoroDoc* {
        const CMainFrame* pFrame = GetMainFrame();
        return pFrame ? pFrame->GetDocument() : nullptr;
    });
}

CKalmoroApp::~CKalmoroApp()
{
    CVelmoraxApplication::SetDocumentSource(nullptr);
    CKalmoroViewCommands::SetSubprojectFileOpener(nullptr);
    CAssistantSheetRunner::Unregister();
    if (qApp)
        qApp->removeEventFilter(this);
}

QString CKalmoroApp::LocaleShortDateFormat()
{
    return QLocale().dateFormat(QLocale::ShortFormat);
}

void CKalmoroApp::LoadWindowPlacementDpi()
{
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const int nDpiX = pScreen ? qRound(pScreen->logicalDotsPerInchX()) : 96;
    const int nDpiY = pScreen ? qRound(pScreen->logicalDotsPerInchY()) : 96;
    theLogger.Log(4000, u"< %s-%d", QStringLiteral("CKalmoroApp::LoadWindowPlacement_DPI_X"), nDpiX);
    theLogger.Log(4000, u"< %s-%d", QStringLiteral("CKalmoroApp::LoadWindowPlacement_DPI_Y"), nDpiY);
    const double dFactor = CThemeMetrics::DpiFactorOf(nDpiX, nDpiY);
    g_dDpiScaleX = g_dDpiScaleY = dFactor;
    // The charts' and the dialogs' sizes scale by the same factor.
    g_settings.dDpiFactor = dFactor;
    g_settings.dDpiFactorDialog = dFactor;
}

void CKalmoroApp::LoadConnection(CStartupService& startup)
{
    startup.LoadConnectionAndFolders();
    DBInitClient();
}

namespace
{
// A self-test start that ends before its run has nobody to tell: the reason goes to the error
// output and the run counts as failed. Other starts just end.
bool EndStart(const CVelmCommandLineInfo& commandLine, const QString& strReason)
{
    if (commandLine.m_bTestMode || commandLine.m_strFileName.endsWith(QStringLiteral(".tcs"), Qt::CaseInsensitive)) {
        std::fprintf(stderr, "%s\n", strReason.toLocal8Bit().constData());
        g_bTestMode = true;
        g_nTestResult = 1;
    }
    return false;
}

// A shown window paints when the window system exposes it, which arrives as an event: the
// events run until then (for a few seconds at most; a display that never exposes the window
// leaves it to the event loop). Input waits for the event loop, so no command runs before the
// start has ended. A window exposed already is painted at once.
void PaintWhenExposed(QWidget* pFrame)
{
    QWindow* pWindow = pFrame->windowHandle();
    if (!pFrame->isVisible() || !pWindow)
        return;
    if (pWindow->isExposed()) {
        pFrame->repaint();
        return;
    }
    constexpr qint64 nMaxWaitMs = 3000;
    QElapsedTimer clock;
    clock.start();
    while (!pWindow->isExposed() && clock.elapsed() < nMaxWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        if (!pWindow->isExposed())
            QThread::msleep(1);
    }
}

QString PoolNotLoaded()
{
    return QStringLiteral("The resource pool could not be loaded (integration server \"%1\", client %2).")
        .arg(g_strWebUrl)
        .arg(g_nClientId);
}
} // namespace

bool CKalmoroApp::InitInstance(const QStringList& listArguments)
{
    CTraceScope trace(u"CKalmoroApp::InitInstance");
    // The MCP tool table is complete before anything (the server, the self-test suites) can
    // reach it.
    CMcpServerControl::RegisterTools();
    LoadConnection(m_startup);
    m_startup.CountInstance();

    const CStatus module = LoadResourceModule();
    if (!module) {
        // A self-test run has no one to close a box: the message goes to the error output
        // and the run ends as failed.
        CVelmCommandLineInfo commandLine;
        commandLine.ParseCommandLine(listArguments);
        if (commandLine.m_bTestMode ||
            commandLine.m_strFileName.endsWith(QStringLiteral(".tcs"), Qt::CaseInsensitive)) {
            std::fprintf(stderr, "%s\n", module.Message().toLocal8Bit().constData());
            g_bTestMode = true;
            g_nTestResult = 1;
        } else {
            QMessageBox::critical(nullptr, QString(), module.Message());
        }
        return false;
    }
    CMessageBoxDialog::RegisterPresenter();
    m_pLoginUi = std::make_unique<CMainServerLoginUi>([this]() -> QWidget* { return GetMainFrame(); });
    CResourceSheetRunner::Register();
    CPoolConnectDialogsRunner::Register();
    CPositionSheetRunner::Register();
    CMSPDialogRunner::Register();
    CImportSheetRunner::Register();
    CAssistantSheetRunner::Register();
    CKalmoroViewCommands::InstallDesktopClipboard();
    m_startup.SetUpTrace();

    CMainFrame::PreSettings();
    CMainFrame::LoadSettings();
    CMainFrame::NormalizeSettings();

    m_startup.ReadVersionValues();
    // The server writes its messages in the build's language.
    g_restClient.m_strAcceptLanguage = CStartupService::GetLanguageCode(g_wLanguage);
    m_startup.ReadShortDateFormat(LocaleShortDateFormat());
    m_startup.ParseCommandLine(listArguments);
    // A self-test start is unattended from its first step: a notice at start (a pool
    // without a calendar, say) closes by itself instead of holding the run.
    if (m_startup.m_commandLine.m_bTestMode) {
        g_bTestModeDialogs = true;
        g_bTestModeSheets = true;
    }
    m_startup.DetectFirstStart();
    CVelmoraxImageList::CreateFromPng(g_imageList, nIdImageList, 16, 16);

    m_pRecentFileList = std::make_unique<CRecentFileAndURLList>();
    m_pRecentFileList->ReadList();
    LoadWindowPlacementDpi();

    {
        CStartPhase phase(u"resource pool");
        if (!GetStartupHooks().LoadResourcePoolAtStart())
            return EndStart(m_startup.m_commandLine, PoolNotLoaded());
    }

    CVelmCommandLineInfo& commandLine = m_startup.m_commandLine;
    const int nClientBefore = g_nClientId;
    if (!g_strWebUrl.isEmpty() && commandLine.m_strFileName.startsWith(g_strWebUrl))
        g_nClientId = GetSisDocumentReferenceNumber(g_strWebUrl, commandLine.m_strFileName, 1);
    // A server document names its client: that client's pool is loaded. Otherwise the pool
    // loaded above stands (loading it again would give the same pool and ask the same
    // questions a second time).
    if (g_nClientId != nClientBefore) {
        CStartPhase phase(u"resource pool");
        if (!GetStartupHooks().LoadResourcePoolAtStart())
            return EndStart(m_startup.m_commandLine, PoolNotLoaded());
    }
    m_pRecentFileList->ReadList();
    m_startup.AddCloudSample(*m_pRecentFileList);

    m_startup.ApplyTestValues();
    m_startup.InitReviewTime();
    m_startup.InitSourceHandOver();

    // A document is handed over only with its file on the command line.
    g_bFreshStart = commandLine.m_strFileName.isEmpty() && commandLine.m_nMcpPort <= 0;
    g_bSelfTestMode = g_bTestMode || commandLine.m_strFileName.endsWith(QStringLiteral(".tcs"), Qt::CaseInsensitive);
    // The document's file dialogs answer before the command line's file opens: a portfolio
    // file handed over without the portfolio dialog's kind shows that dialog.
    m_pCommands = std::make_unique<CKalmoroAppCommands>(
        &m_docManager, [this](const QString& strPath) { return StartNewInstance(strPath); });
    if (!ProcessShellCommand(commandLine))
        return EndStart(commandLine, QStringLiteral("The program's window could not be opened."));
    CMainFrame* pFrame = GetMainFrame();
    pFrame->GetCommandRouter()->SetTarget(CCommandRouter::targetApplication, m_pCommands.get());
    m_pServerDialogs = std::make_unique<CMainServerDocumentDialogs>(
        pFrame, [this](const QString& strPath) { return StartNewInstance(strPath); });
    CKalmoroViewCommands::SetSubprojectFileOpener(
        [this](const QString& strPath) { m_docManager.OpenDocumentFile(strPath); });
    CInfoPortfolioPage::s_openDocument = [this](const QString& strPath) { m_docManager.OpenDocumentFile(strPath); };
    PaintFirstPicture();
    CStartPhases::Close();
    InstallKeyFilter();
    if (commandLine.m_bEndAfterStart)
        return false;

    const bool bOpensFile = commandLine.m_nShellCommand == CVelmCommandLineInfo::FileOpen;
    if (g_bTestMode) {
        if (!bOpensFile)
            PostWindowMessage(pFrame, CMainFrame::nMsgRunTests);
    } else if (commandLine.m_nMcpPort <= 0) {
        RecoverAutoSaveFiles();
    }
    CMcpServerControl::StartAtLaunch(commandLine.m_nMcpPort);
    if (g_settings.bCheckUpdate && commandLine.m_strFileName.isEmpty())
        PostWindowMessage(pFrame, CMainFrame::nMsgCheckUpdate);
    return true;
}

// The first picture is the one the screen shows: the view window's rows (their reload
// posted by the view's set-up) are built, then the frame is painted as the window system
// exposes it. A self-test start leaves its queue as it is: its test case runs from the queue.
void CKalmoroApp::PaintFirstPicture()
{
    CMainFrame* pFrame = GetMainFrame();
    CStartPhase phase(u"first paint");
    if (g_bSelfTestMode) {
        m_pStartWindow.reset();
        pFrame->repaint();
        return;
    }
    if (CKalmoroView* pView = pFrame->GetActiveView())
        pView->ReloadNowIfPosted();
    m_pStartWindow.reset();
    PaintWhenExposed(pFrame);
}

int CKalmoroApp::ExitInstance(int nFrameworkCode)
{
    CTraceScope trace(u"CKalmoroApp::ExitInstance");
    m_pStartWindow.reset();
    CMcpServer::Stop();
    if (qApp)
        qApp->removeEventFilter(this);
    if (CMainFrame* pFrame = GetMainFrame(); pFrame && pFrame->GetCommandRouter())
        pFrame->GetCommandRouter()->SetTarget(CCommandRouter::targetApplication, nullptr);
    m_template.CloseAll();
    m_pCommands.reset();
    m_pLoginUi.reset();
    m_handOver.Close();
    m_startup.Release();
    m_pRecentFileList.reset();
    CImportSheetRunner::Unregister();
    CMSPDialogRunner::Unregister();
    theResourceModule.Unload();
    return m_startup.ExitCode(nFrameworkCode);
}

bool CKalmoroApp::ReadHandOver()
{
    CMemMapFile handOver;
    if (!handOver.Open(CStartupService::HandOverName(), HandOverMutexName(), nHandOverBytes))
        return false;
    bool bRead = false;
    if (const void* pData = handOver.Lock(1000)) {
        qint32 nKind = 0;
        std::memcpy(&nKind, pData, sizeof(nKind));
        handOver.Unlock();
        g_nSourceHandOver = nKind;
        bRead = true;
    }
    handOver.Close();
    return bRead;
}

bool CKalmoroApp::WriteHandOver()
{
    m_handOver.Close();
    if (!m_handOver.Create(CStartupService::HandOverName(), HandOverMutexName(), nHandOverBytes))
        return false;
    void* pData = m_handOver.Lock(1000);
    if (!pData)
        return false;
    const qint32 nKind = g_nSourceHandOver;
    std::memcpy(pData, &nKind, sizeof(nKind));
    m_handOver.Unlock();
    return true;
}

bool CKalmoroApp::StartNewInstance(const QString& strPath)
{
    WriteHandOver();
    QStringList listArguments;
    if (!strPath.isEmpty())
        listArguments << strPath;
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), listArguments);
}

bool CKalmoroApp::ProcessShellCommand(CVelmCommandLineInfo& commandLine)
{
    CTraceScope trace(u"CKalmoroApp::ProcessShellCommand");
    switch (commandLine.m_nShellCommand) {
    case CVelmCommandLineInfo::FileOpen: {
        ReadHandOver();
        const QString& strPath = commandLine.m_strFileName;
        CStartProgressWindow::SStart start;
        start.nFileBytes = QFileInfo(strPath).size();
        start.bSelfTest = g_bTestMode || g_bSelfTestMode || commandLine.m_bTestMode ||
                          strPath.endsWith(QStringLiteral(".tcs"), Qt::CaseInsensitive);
        start.bScreen = CStartProgressWindow::HasScreen();
        if (!m_pStartWindow && CStartProgressWindow::IsWanted(start))
            m_pStartWindow = std::make_unique<CStartProgressWindow>(strPath);
        // The document stays after a failed open (empty, as a new one): whether the file
        // opened decides.
        bool bOpened = false;
        m_docManager.OpenDocumentFile(strPath, &bOpened);
        // A failed open has no first picture: its window goes with it.
        if (!bOpened)
            m_pStartWindow.reset();
        return bOpened;
    }
    case CVelmCommandLineInfo::FilePrint:
    case CVelmCommandLineInfo::FilePrintTo:
    case CVelmCommandLineInfo::FileDDE:
        return true;
    default:
        m_docManager.OnFileNew();
        return GetMainFrame() != nullptr;
    }
}

void CKalmoroApp::InstallKeyFilter()
{
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
}

void CKalmoroApp::AddToRecentFileList(const QString& strPath)
{
    if (!m_pRecentFileList)
        return;
    m_pRecentFileList->Add(strPath);
    m_pRecentFileList->WriteList();
}

bool CKalmoroApp::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress && pWatched->isWidgetType()) {
        // A key nobody takes travels up to the parents with the same event: only its first
        // receiver counts.
        QWidget* pWidget = static_cast<QWidget*>(pWatched);
        const bool bPropagated = pEvent == m_pLastKey && m_pLastKeyReceiver && pWidget != m_pLastKeyReceiver &&
                                 pWidget->isAncestorOf(m_pLastKeyReceiver);
        m_pLastKey = pEvent;
        m_pLastKeyReceiver = pWidget;
        const QKeyEvent* pKey = static_cast<QKeyEvent*>(pEvent);
        if (!bPropagated && PreTranslateKey(pWatched, pKey->key(), pKey->modifiers()))
            return true;
    }
    return QObject::eventFilter(pWatched, pEvent);
}

bool CKalmoroApp::PreTranslateKey(QObject* pWatched, int nKey, Qt::KeyboardModifiers modifiers)
{
    CMainFrame* pFrame = GetMainFrame();
    if (!pFrame)
        return false;
    CKalmoroView* pView = pFrame->GetActiveView();
    const bool bControl = modifiers & Qt::ControlModifier;
    const bool bShift = modifiers & Qt::ShiftModifier;
    const bool bKeypad = modifiers & Qt::KeypadModifier;
    const auto postCommand = [pView](unsigned nId) {
        if (pView)
            PostWindowMessage(pView, WM_COMMAND, MakeWParam(nId, 0));
    };
    if (bControl && nKey == Qt::Key_F11)
        SetWindowPlacementText(pFrame, QStringLiteral("0,1,-1,-1,-1,-1,0,0,1920,1080"));
    else if (bControl && nKey == Qt::Key_F12)
        SetWindowPlacementText(pFrame, QStringLiteral("0,1,-1,-1,-1,-1,0,0,1024,768"));
    else if (bControl && bKeypad && nKey == Qt::Key_Plus)
        postCommand(bShift ? 11071 : 11073);
    else if (bControl && bKeypad && nKey == Qt::Key_Minus)
        postCommand(bShift ? 11070 : 11074);
    else if (bControl && !bShift && !bKeypad && nKey == Qt::Key_0)
        postCommand(11072);
    else if (nKey == Qt::Key_F2 && pView)
        PostWindowMessage(pView, nMsgEditCell);
    else if ((nKey == Qt::Key_Return || nKey == Qt::Key_Enter) && !bControl) {
        QWidget* pPanel = pFrame->GetPropertiesPanel();
        QWidget* pWidget = qobject_cast<QWidget*>(pWatched);
        if (pPanel && pWidget && (pWidget == pPanel || pPanel->isAncestorOf(pWidget)) && pView) {
            PostWindowMessage(pView, nMsgSaveChange);
            if (g_settings.Editor.bDialogHideOnOk)
                PostWindowMessage(pView, nMsgHideSuperDialog);
            return true;
        }
    }
    return false;
}
