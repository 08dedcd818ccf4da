#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "Main/KalmoroApp.h"
#include "controls/VelmoraxPropertySheet.h"
#include "dialogs/BasePage.h"
#include "dialogs/SuperDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/VelmCommandLineInfo.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"

#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/document/StartupService.h"
#include "BaseCalss/files/LockExt.h"
#include "foundation/ServerLockClient.h"
#include "foundation/ServerPoolClient.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "platform/ui/ThemeMetrics.h"
#include "platform/ui/WindowMessage.h"

#include <QFile>
#include <QKeyEvent>
#include <QTabBar>
#include <QTemporaryDir>

namespace
{
int CountShapes(const CPack* pPack)
{
    return int(pPack->GetTaskCount());
}

// A project of the document fixture written to a file.
QString WriteSmallProject(const QString& strPath)
{
    CDocumentFileFixture files;
    files.BuildProject();
    CDocumentFileFixture::WriteProject(files.Main(), strPath);
    return strPath;
}
// The window messages an object receives: "N", or "cmd ID" for WM_COMMAND.
class CMessageRecorder : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent)) {
            if (pMessage->GetMessage() == WM_COMMAND)
                m_messages.append(QStringLiteral("cmd %1").arg(pMessage->GetWParam() & 0xFFFF));
            else if (pMessage->GetMessage() == 1154)
                m_messages.append(QString::number(pMessage->GetMessage()));
        }
        return false;
    }
    QStringList m_messages;
};
} // namespace

class CStartupTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CStartupTest);
    CPPUNIT_TEST(testShellCommandOpensTheFile);
    CPPUNIT_TEST(testPanelShowsInformationPagesAfterStart);
    CPPUNIT_TEST(testBadFileGivesMessageAndNoWindow);
    CPPUNIT_TEST(testSecondStartReadsTheHandOver);
    CPPUNIT_TEST(testDocumentManagerNames);
    CPPUNIT_TEST(testEndOfSessionGivesLocksBack);
    CPPUNIT_TEST(testGlobalKeysPostToTheView);
    CPPUNIT_TEST(testStartPreparesTheServerClient);
    CPPUNIT_TEST(testScaleFactorsFollowTheScreen);
    CPPUNIT_TEST_SUITE_END();

public:
    // The window placement step sets every scale factor from the screen's resolution: the
    // document's, the charts' and the dialogs' factors are one and the same number.
    void testScaleFactorsFollowTheScreen()
    {
        const double dChart = g_settings.dDpiFactor;
        const double dDialog = g_settings.dDpiFactorDialog;
        g_settings.dDpiFactor = 3.0;
        g_settings.dDpiFactorDialog = 3.0;
        CKalmoroApp::LoadWindowPlacementDpi();
        const double dScreen = CThemeMetrics::GetDpiFactor();
        const double dFactors[] = {g_dDpiScaleX, g_dDpiScaleY, g_settings.dDpiFactor, g_settings.dDpiFactorDialog};
        g_settings.dDpiFactor = dChart;
        g_settings.dDpiFactorDialog = dDialog;
        for (double dFactor : dFactors)
            CPPUNIT_ASSERT_EQUAL(dScreen, dFactor);
    }

    void testShellCommandOpensTheFile()
    {
        CApplicationPoolScope pool;
        QTemporaryDir folder;
        const QString strPath = WriteSmallProject(folder.filePath(QStringLiteral("plan.kpj")));
        CKalmoroApp app;
        CVelmCommandLineInfo commandLine;
        commandLine.ParseCommandLine({strPath});
        CPPUNIT_ASSERT_EQUAL(int(CVelmCommandLineInfo::FileOpen), int(commandLine.m_nShellCommand));
        CRecordingMessageBoxPresenter boxes(IDOK);
        CPPUNIT_ASSERT(app.ProcessShellCommand(commandLine));
        CKalmoroDoc* pDoc = app.GetTemplate().GetDocument();
        CPPUNIT_ASSERT(pDoc);
        CPPUNIT_ASSERT_EQUAL(strPath, pDoc->GetPathName());
        CPPUNIT_ASSERT(CountShapes(pDoc->m_pBase->m_pMainPack) > 0);
        CPPUNIT_ASSERT(app.GetMainFrame()->isVisible());
        CPPUNIT_ASSERT(app.GetMainFrame()->GetActiveView()->GetViewWindow() != nullptr);
        app.GetTemplate().CloseAll();
    }

    // A file opened at start: the panel shows the project information with its pages, tabs
    // and the active page loaded, from the first paint on.
    void testPanelShowsInformationPagesAfterStart()
    {
        CApplicationPoolScope pool;
        QTemporaryDir folder;
        const QString strPath = WriteSmallProject(folder.filePath(QStringLiteral("plan.kpj")));
        CKalmoroApp app;
        CVelmCommandLineInfo commandLine;
        commandLine.ParseCommandLine({strPath});
        CRecordingMessageBoxPresenter boxes(IDOK);
        CPPUNIT_ASSERT(app.ProcessShellCommand(commandLine));
        QCoreApplication::processEvents();
        CSuperDialog* pPanel = g_pSuperDialog;
        CPPUNIT_ASSERT(pPanel);
        CPPUNIT_ASSERT_EQUAL(5, pPanel->GetType());
        const QStringList keys = pPanel->GetVisiblePageKeys();
        for (const char* pszKey : {"projektueberblick", "portfolioueberblick", "externe_dokumente"})
            CPPUNIT_ASSERT_MESSAGE(pszKey, keys.contains(QString::fromLatin1(pszKey)));
        CPPUNIT_ASSERT(!pPanel->GetActivePageKey().isEmpty());
        CPPUNIT_ASSERT(!pPanel->GetActivePage()->IsLoadPending());
        const auto* pTabs = pPanel->GetSheet()->findChild<QTabBar*>();
        CPPUNIT_ASSERT(pTabs && pTabs->isVisible());
        CPPUNIT_ASSERT_EQUAL(pPanel->GetPageCount(), pTabs->count());
        for (int i = 0; i < pTabs->count(); ++i)
            CPPUNIT_ASSERT_MESSAGE(std::to_string(i), !pTabs->tabText(i).isEmpty());
        app.GetTemplate().CloseAll();
    }

    // A start handed a file that is missing, is no project, is a folder or is a lock record:
    // the document says so, no document opened and the start stops without showing a window
    // (the document is left as a new, empty project until the program ends).
    void testBadFileGivesMessageAndNoWindow()
    {
        CApplicationPoolScope pool;
        QTemporaryDir folder;
        QFile garbage(folder.filePath(QStringLiteral("garbage.kpj")));
        CPPUNIT_ASSERT(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray("this is no project file at all\0\1\2\3", 34));
        garbage.close();
        QFile empty(folder.filePath(QStringLiteral("empty.kpj")));
        CPPUNIT_ASSERT(empty.open(QIODevice::WriteOnly));
        empty.close();
        QDir(folder.path()).mkdir(QStringLiteral("folder.kpj"));
        // The lock record of a project another instance has open, as an open in a new
        // process hands it over.
        QFile lock(folder.filePath(QStringLiteral("~$plan12c.kpj")));
        CPPUNIT_ASSERT(lock.open(QIODevice::WriteOnly));
        lock.write("someone@elsewhere\n");
        lock.close();
        const struct {
            const char* name;
            QString strPath;
        } cases[] = {
            {"missing", folder.filePath(QStringLiteral("missing.kpj"))},
            {"not a project", garbage.fileName()},
            {"empty file", empty.fileName()},
            {"a folder", folder.filePath(QStringLiteral("folder.kpj"))},
            {"a lock record", lock.fileName()},
        };
        for (const auto& c : cases) {
            CKalmoroApp app;
            CVelmCommandLineInfo commandLine;
            commandLine.ParseCommandLine({c.strPath});
            CRecordingMessageBoxPresenter boxes(IDOK);
            // No document opened: the start stops after the message, and no window shows.
            CPPUNIT_ASSERT_MESSAGE(c.name, !app.ProcessShellCommand(commandLine));
            CPPUNIT_ASSERT_MESSAGE(c.name, !boxes.m_requests.isEmpty());
            CPPUNIT_ASSERT_MESSAGE(c.name, boxes.m_requests.first().strText.contains(QFileInfo(c.strPath).fileName()));
            CKalmoroDoc* pDoc = app.GetTemplate().GetDocument();
            CPPUNIT_ASSERT_MESSAGE(c.name, pDoc != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 0, CountShapes(pDoc->m_pBase->m_pMainPack));
            CPPUNIT_ASSERT_MESSAGE(c.name, pDoc->GetPathName().isEmpty());
            CPPUNIT_ASSERT_MESSAGE(c.name, !pDoc->IsModified());
            CPPUNIT_ASSERT_MESSAGE(c.name, !app.GetMainFrame() || !app.GetMainFrame()->isVisible());
            app.GetTemplate().CloseAll();
        }
    }

    // The running instance hands a document to the next one: the kind it writes is what the
    // next start's shell command reads before it opens the file; without a hand-over the
    // kind stays.
    void testSecondStartReadsTheHandOver()
    {
        CApplicationPoolScope pool;
        QTemporaryDir folder;
        const QString strPath = WriteSmallProject(folder.filePath(QStringLiteral("handed.kpj")));
        const int nSaved = g_nSourceHandOver;
        CKalmoroApp first;
        for (const int nKind : {0, 2, 6, 10}) {
            g_nSourceHandOver = nKind;
            CPPUNIT_ASSERT(first.WriteHandOver());
            g_nSourceHandOver = -1;
            CPPUNIT_ASSERT(CKalmoroApp::ReadHandOver());
            CPPUNIT_ASSERT_EQUAL(nKind, g_nSourceHandOver);
        }
        g_nSourceHandOver = 0;
        CPPUNIT_ASSERT(first.WriteHandOver());
        g_nSourceHandOver = 5;
        CKalmoroApp second;
        CVelmCommandLineInfo commandLine;
        commandLine.ParseCommandLine({strPath});
        CRecordingMessageBoxPresenter boxes(IDOK);
        CPPUNIT_ASSERT(second.ProcessShellCommand(commandLine));
        CPPUNIT_ASSERT_EQUAL(strPath, second.GetTemplate().GetDocument()->GetPathName());
        CPPUNIT_ASSERT(CountShapes(second.GetTemplate().GetDocument()->m_pBase->m_pMainPack) > 0);
        second.GetTemplate().CloseAll();

        first.CloseHandOver();
        g_nSourceHandOver = 3;
        CPPUNIT_ASSERT(!CKalmoroApp::ReadHandOver());
        CPPUNIT_ASSERT_EQUAL(3, g_nSourceHandOver);
        g_nSourceHandOver = nSaved;
    }

    // The open project holds its lock file; the end of the session gives it back (the
    // program may be gone before the lock would be).
    void testEndOfSessionGivesLocksBack()
    {
        CApplicationPoolScope pool;
        QTemporaryDir folder;
        const QString strPath = WriteSmallProject(folder.filePath(QStringLiteral("locked.kpj")));
        CKalmoroApp app;
        CRecordingMessageBoxPresenter boxes(IDOK);
        CPPUNIT_ASSERT(app.GetDocManager().OpenDocumentFile(strPath));
        CKalmoroDoc* pDoc = app.GetTemplate().GetDocument();
        CPPUNIT_ASSERT(pDoc->m_pLock && pDoc->m_pLock->IsLocked());
        const QString strLockFile = pDoc->m_pLock->GetLockPath();
        CPPUNIT_ASSERT(QFile::exists(strLockFile));
        app.GetMainFrame()->OnEndSession(true);
        CPPUNIT_ASSERT(!pDoc->m_pLock->IsLocked());
        CPPUNIT_ASSERT(!QFile::exists(strLockFile));
        app.GetTemplate().CloseAll();
    }

    // Reading the connection at start prepares the server client: without it a pool on the
    // server was reported unreachable before any request was sent.
    void testStartPreparesTheServerClient()
    {
        const QString strWebUrl = g_strWebUrl;
        const QString strUserName = g_strUserName;
        const QString strPassword = g_strPassword;
        const int nClientId = g_nClientId;
        SetServerPoolClient(nullptr);
        SetServerDocumentClient(nullptr);
        SetServerLockClient(nullptr);
        CStartupService startup;
        CKalmoroApp::LoadConnection(startup);
        const bool bPool = GetServerPoolClient() != nullptr;
        const bool bDocument = GetServerDocumentClient() != nullptr;
        const bool bLock = GetServerLockClient() != nullptr;
        SetServerPoolClient(nullptr);
        SetServerDocumentClient(nullptr);
        SetServerLockClient(nullptr);
        CloseSisConnectionBlock();
        g_strWebUrl = strWebUrl;
        g_strUserName = strUserName;
        g_strPassword = strPassword;
        g_nClientId = nClientId;
        CPPUNIT_ASSERT(bPool);
        CPPUNIT_ASSERT(bDocument);
        CPPUNIT_ASSERT(bLock);
    }

    // The application's keys reach the view as posted commands and messages.
    void testGlobalKeysPostToTheView()
    {
        CApplicationPoolScope pool;
        CKalmoroApp app;
        CPPUNIT_ASSERT(app.GetTemplate().OpenDocumentFile(QString(), false));
        app.InstallKeyFilter();
        CKalmoroView* pView = app.GetMainFrame()->GetActiveView();
        CMessageRecorder recorder;
        pView->installEventFilter(&recorder);
        const struct {
            const char* name;
            int nKey;
            Qt::KeyboardModifiers modifiers;
            QString strExpected;
        } cases[] = {
            {"F2 edits the cell", Qt::Key_F2, Qt::NoModifier, QStringLiteral("1154")},
            {"Ctrl+keypad plus", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, QStringLiteral("cmd 11073")},
            {"Ctrl+Shift+keypad plus", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier,
             QStringLiteral("cmd 11071")},
            {"Ctrl+keypad minus", Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, QStringLiteral("cmd 11074")},
            {"Ctrl+0", Qt::Key_0, Qt::ControlModifier, QStringLiteral("cmd 11072")},
            {"plain 0", Qt::Key_0, Qt::NoModifier, QString()},
        };
        for (const auto& c : cases) {
            recorder.m_messages.clear();
            QKeyEvent press(QEvent::KeyPress, c.nKey, c.modifiers);
            QCoreApplication::sendEvent(pView, &press);
            QCoreApplication::sendPostedEvents(pView);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.strExpected, recorder.m_messages.join(u','));
        }
        pView->removeEventFilter(&recorder);
        app.GetTemplate().CloseAll();
    }

    void testDocumentManagerNames()
    {
        const struct {
            const char* name;
            QString strIn;
            QString strOut;
        } cases[] = {
            {"plain", QStringLiteral("/a/b.kpj"), QStringLiteral("/a/b.kpj")},
            {"quoted", QStringLiteral("\"/a/b c.kpj\""), QStringLiteral("/a/b c.kpj")},
            {"quoted with rest", QStringLiteral("\"/a/b.kpj\" -z"), QStringLiteral("/a/b.kpj")},
            {"empty", QString(), QString()},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.strOut, CKalmoroDocManager::CleanName(c.strIn));
        CPPUNIT_ASSERT_EQUAL(QString("/a/c.kpj"), CKalmoroDocManager::FullPath(QStringLiteral("/a/b/../c.kpj")));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CStartupTest, "MainFrame");
