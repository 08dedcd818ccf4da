#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/KalmoroApp.h"
#include "Main/TerminationWatch.h"
#include "controls/Menu.h"
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "controls/SupperBar.h"
#include "controls/VelmoraxStatusBar.h"
#include "dialogs/SuperDialog.h"
#include "foundation/FileUtil.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/RegistryKey.h"
#include "foundation/ResourceStrings.h"
#include "foundation/ServerLockClient.h"
#include "platform/ui/WindowMessage.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/RecordingServerLockClient.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>

class CMainFrameTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMainFrameTest);
    CPPUNIT_TEST(testCreationBuildsBarsAndPanel);
    CPPUNIT_TEST(testAutoSaveTimer);
    CPPUNIT_TEST(testStartupPostsShowPoolSource);
    CPPUNIT_TEST(testPoolSourceTexts);
    CPPUNIT_TEST(testFrameTitlePadding);
    CPPUNIT_TEST(testClosingModifiedProjectAsks);
    CPPUNIT_TEST(testEndSessionReleasesEveryLock);
    CPPUNIT_TEST(testInformationPaneIsCleared);
    CPPUNIT_TEST(testInformationTimerNeverSpins);
    CPPUNIT_TEST(testMenuSearches);
    CPPUNIT_TEST(testPrivateMessagesAndLostBars);
    CPPUNIT_TEST(testClosingWithoutSavingSettings);
    CPPUNIT_TEST(testClosingWithUnwritableSettings);
    CPPUNIT_TEST_SUITE_END();

public:
    void testCreationBuildsBarsAndPanel()
    {
        CMainFixture fx;
        fx.OpenNew();
        CMainFrame* pFrame = fx.Frame();
        CPPUNIT_ASSERT(pFrame->GetRibbonBar() != nullptr);
        CPPUNIT_ASSERT(pFrame->GetStatusBar()->GetElement(CMainFrame::nIdPanePool) != nullptr);
        CPPUNIT_ASSERT(pFrame->GetStatusBar()->GetElement(CMainFrame::nIdPaneInfo) != nullptr);
        CPPUNIT_ASSERT(pFrame->GetSupperBar() != nullptr);
        CPPUNIT_ASSERT_EQUAL(QString("Properties"), pFrame->GetSupperBar()->windowTitle());
        CPPUNIT_ASSERT(GetPropertiesPanel() == pFrame->GetPropertiesPanel());
        CPPUNIT_ASSERT(GetMainFrameLink() == pFrame);
        CPPUNIT_ASSERT(fx.Doc()->GetFirstView() == fx.View());
        CPPUNIT_ASSERT(pFrame->centralWidget() == fx.View());
        CPPUNIT_ASSERT(fx.View()->GetViewWindow() != nullptr);
        CPPUNIT_ASSERT(pFrame->GetActiveDocument() == fx.Doc());
    }

    void testAutoSaveTimer()
    {
        const struct {
            const char* name;
            int nMinutes;
            int nInterval; // -1: no timer
        } cases[] = {{"off", 0, -1}, {"negative", -3, -1}, {"one minute", 1, 60000}, {"default", 5, 300000}};
        for (const auto& c : cases) {
            CMainFixture fx;
            g_settings.Editor.nAutoSaveTime = c.nMinutes;
            fx.OpenNew();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nInterval, fx.Frame()->GetTimerInterval(CMainFrame::nTimerAutoSave));
        }
    }

    // The three deferred steps run once the loop dispatches them: the pool file is named.
    void testStartupPostsShowPoolSource()
    {
        CMainFixture fx;
        const QString strSavedFile = g_reference.m_strFileName;
        g_reference.m_strFileName = QStringLiteral("/data/pool/Kalmoro.xml");
        fx.OpenNew();
        QCoreApplication::sendPostedEvents(fx.Frame());
        CPPUNIT_ASSERT_EQUAL(QString("Resource pool: /data/pool/Kalmoro.xml"),
                             fx.Frame()->GetStatusBar()->GetPaneText(CMainFrame::nIdPanePool));
        g_reference.m_strFileName = strSavedFile;
    }

    // The pool-source pane names the pool file, or the server client whose pool is in use.
    void testPoolSourceTexts()
    {
        const QString strSavedFile = g_reference.m_strFileName;
        const QString strSavedClient = g_reference.m_strClientName;
        const int nSavedClient = g_reference.m_nClientId;
        const struct {
            const char* name;
            int nClientId;
            const char* pszExpected;
        } cases[] = {{"file", -1, "Resource pool: /data/pool/Kalmoro.xml"},
                     {"server client", 4, "Resource pool on the server: Acme Ltd"}};
        for (const auto& c : cases) {
            CMainFixture fx;
            fx.OpenNew();
            g_reference.m_strFileName = QStringLiteral("/data/pool/Kalmoro.xml");
            g_reference.m_strClientName = QStringLiteral("Acme Ltd");
            g_reference.m_nClientId = c.nClientId;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qintptr(1),
                                         SendWindowMessage(fx.Frame(), CMainFrame::nMsgStartupPoolStatus, 0, 0));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString::fromUtf8(c.pszExpected),
                                         fx.Frame()->GetStatusBar()->GetPaneText(CMainFrame::nIdPanePool));
            // Back before the frame closes.
            g_reference.m_strFileName = strSavedFile;
            g_reference.m_strClientName = strSavedClient;
            g_reference.m_nClientId = nSavedClient;
        }
    }

    void testFrameTitlePadding()
    {
        CMainFixture fx;
        fx.OpenNew();
        // A new project: the framework's name of a new document, then the project's name.
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(61443) + QStringLiteral(" - [") +
                                 fx.Doc()->m_pBase->m_pMainPack->m_strName + u']',
                             fx.Frame()->windowTitle().trimmed());
        const QString strFifty(50, u'x');
        const QString strSixty(60, u'y');
        const struct {
            const char* name;
            QString strTitle;
            QString strExpected;
        } cases[] = {
            {"short title padded to 50", QStringLiteral("Plan"), QStringLiteral("Plan") + QString(46, u' ')},
            {"exactly 50", strFifty, strFifty},
            {"longer shown whole", strSixty, strSixty},
        };
        for (const auto& c : cases) {
            fx.Doc()->SetTitle(c.strTitle);
            fx.Frame()->OnUpdateFrameTitle(true);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.strExpected, fx.Frame()->windowTitle());
        }
        fx.Frame()->OnUpdateFrameTitle(false);
        CPPUNIT_ASSERT_EQUAL(QString("Velmorax Project"), fx.Frame()->windowTitle());
    }

    // A modified project: Cancel keeps the window and the document; No closes without
    // saving; an unmodified project closes without a question.
    void testClosingModifiedProjectAsks()
    {
        CMainFixture fx;
        fx.OpenNew();
        fx.Frame()->show();
        fx.Doc()->SetTitle(QStringLiteral("Plan"));
        fx.Doc()->SetModifiedFlag(true);
        {
            CRecordingMessageBoxPresenter boxes(IDCANCEL);
            CPPUNIT_ASSERT(!fx.Frame()->close());
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), boxes.m_requests.size());
            CPPUNIT_ASSERT_EQUAL(QString("Save changes to Plan?"), boxes.m_requests[0].strText);
            CPPUNIT_ASSERT_EQUAL(MB_YESNOCANCEL, boxes.m_requests[0].nFlags & MB_TYPEMASK);
            CPPUNIT_ASSERT(fx.Frame()->isVisible());
            CPPUNIT_ASSERT(fx.Doc()->IsModified());
        }
        {
            CRecordingMessageBoxPresenter boxes(IDNO);
            CPPUNIT_ASSERT(fx.Frame()->close());
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), boxes.m_requests.size());
            CPPUNIT_ASSERT(!fx.Frame()->isVisible());
            // Destruction kept the placement text of the window.
            CPPUNIT_ASSERT(!g_settings.Placement.MainFrame.isEmpty());
        }
        CMainFixture fx2;
        fx2.OpenNew();
        fx2.Frame()->show();
        CRecordingMessageBoxPresenter boxes(IDCANCEL);
        CPPUNIT_ASSERT(fx2.Frame()->close());
        CPPUNIT_ASSERT(boxes.m_requests.isEmpty());
    }

    // The end of the session gives back every lock: the document's lock file, the lock
    // records of its portfolio members (their server locks) and the pool's server lock.
    void testEndSessionReleasesEveryLock()
    {
        CMainFixture fx;
        CRecordingServerLockClient client;
        CServerLockClientScope scope(&client);
        CKalmoroDoc* pDoc = fx.OpenNew();
        QTemporaryDir folder;
        CPPUNIT_ASSERT(pDoc->m_pLock->Lock(folder.filePath(QStringLiteral("~$Locked.kpj")), false, false));
        auto* pMember = new CLockExt;
        pMember->m_nClientId = 7;
        pMember->m_nProjectId = 41;
        pMember->m_bProjectLocked = 1;
        pDoc->m_mapProjectLock.SetAt(41, pMember);
        g_reference.m_lock.m_nClientId = 7;
        g_reference.m_lock.m_bReferenceLocked = 1;
        fx.Frame()->OnEndSession(false);
        CPPUNIT_ASSERT(!pDoc->m_pLock->IsLocked());
        CPPUNIT_ASSERT(pDoc->m_mapProjectLock.IsEmpty());
        CPPUNIT_ASSERT(!g_reference.m_lock.m_bReferenceLocked);
        CPPUNIT_ASSERT_EQUAL(std::string("project 41 7;reference 7"), client.TakeCalls());
    }

    // A menu with two levels below it: the search finds the menu holding a command where it
    // stands, and greys the item that opens a submenu at any depth.
    void testMenuSearches()
    {
        QMenu root;
        CMenu::AppendMenu(&root, 100, QStringLiteral("A"));
        QMenu* pFirst = root.addMenu(QStringLiteral("First"));
        CMenu::AppendMenu(pFirst, 200, QStringLiteral("B"));
        QMenu* pInner = pFirst->addMenu(QStringLiteral("Inner"));
        CMenu::AppendMenu(pInner, 300, QStringLiteral("C"));
        QMenu* pSecond = root.addMenu(QStringLiteral("Second"));
        CMenu::AppendMenu(pSecond, 400, QStringLiteral("D"));
        CMenu::AppendMenu(&root, 300, QStringLiteral("C again"));
        QMenu other;
        const struct {
            const char* name;
            unsigned nId;
            QMenu* pExpected;
        } finds[] = {{"top", 100, &root},
                     {"first", 200, pFirst},
                     {"inner before the later top item", 300, pInner},
                     {"second", 400, pSecond},
                     {"none", 500, nullptr}};
        for (const auto& c : finds)
            CPPUNIT_ASSERT_MESSAGE(c.name, CMainFrame::FindMenuWithCommand(&root, c.nId) == c.pExpected);
        CPPUNIT_ASSERT(!CMainFrame::GraySubMenuItem(&root, &other));
        CPPUNIT_ASSERT(CMainFrame::GraySubMenuItem(&root, pInner));
        CPPUNIT_ASSERT(!pInner->menuAction()->isEnabled());
        CPPUNIT_ASSERT(pFirst->menuAction()->isEnabled());
        CPPUNIT_ASSERT(CMainFrame::GraySubMenuItem(&root, pSecond));
        CPPUNIT_ASSERT(!pSecond->menuAction()->isEnabled());
    }

    // WM_USER+79 is answered with 1 and nothing else; WM_USER+91 shows the message of its
    // string id with its flags. The lost-bars timer waits while the backstage view is open,
    // then brings the properties bar back and stops.
    void testPrivateMessagesAndLostBars()
    {
        CMainFixture fx;
        fx.OpenNew();
        CMainFrame* pFrame = fx.Frame();
        {
            CRecordingMessageBoxPresenter boxes(IDOK);
            CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(pFrame, CMainFrame::nMsgAnswerOne, 5, 7));
            CPPUNIT_ASSERT(boxes.m_requests.isEmpty());
            CPPUNIT_ASSERT_EQUAL(qintptr(1),
                                 SendWindowMessage(pFrame, CMainFrame::nMsgShowMessageId, 25773, MB_ICONEXCLAMATION));
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), boxes.m_requests.size());
            CPPUNIT_ASSERT_EQUAL(25773, boxes.m_requests[0].nMessageId);
            CPPUNIT_ASSERT_EQUAL(LoadResourceString(25773), boxes.m_requests[0].strText);
            CPPUNIT_ASSERT_EQUAL(quint32(MB_ICONEXCLAMATION), boxes.m_requests[0].nFlags & MB_ICONMASK);
        }
        pFrame->show();
        pFrame->ShowSupperBar(false);
        CPPUNIT_ASSERT(!pFrame->GetSupperBar()->isVisibleTo(pFrame));
        CRibbonBackstageView* pBackstage = pFrame->GetRibbonBar()->GetBackstageView();
        pBackstage->Open();
        CPPUNIT_ASSERT(pBackstage->IsOpen());
        pFrame->SetTimer(CMainFrame::nTimerLostBars, 500);
        pFrame->OnTimer(CMainFrame::nTimerLostBars);
        CPPUNIT_ASSERT(!pFrame->GetSupperBar()->isVisibleTo(pFrame));
        CPPUNIT_ASSERT_EQUAL(500, pFrame->GetTimerInterval(CMainFrame::nTimerLostBars));
        pBackstage->Close();
        pFrame->OnTimer(CMainFrame::nTimerLostBars);
        CPPUNIT_ASSERT(pFrame->GetSupperBar()->isVisibleTo(pFrame));
        CPPUNIT_ASSERT_EQUAL(-1, pFrame->GetTimerInterval(CMainFrame::nTimerLostBars));
        pFrame->hide();
    }

    // After the settings-reset command nothing is written at closing, but the placement
    // text is still taken; a minimised window keeps the text stored before.
    void testClosingWithoutSavingSettings()
    {
        const QString strFile = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                                          QStringLiteral("Velmorax Project 10.0"))
                                    .fileName();
        const struct {
            const char* name;
            bool bMinimised;
            bool bPlacementTaken;
        } cases[] = {{"normal", false, true}, {"minimised", true, false}};
        for (const auto& c : cases) {
            CMainFixture fx; // the fixture clears the save-on-exit flag as the reset does
            fx.OpenNew();
            fx.Frame()->show();
            if (c.bMinimised)
                fx.Frame()->showMinimized();
            QCoreApplication::processEvents();
            g_settings.Placement.MainFrame = QStringLiteral("before");
            QFile::remove(strFile);
            CRecordingMessageBoxPresenter boxes(IDNO);
            CPPUNIT_ASSERT_MESSAGE(c.name, fx.Frame()->close());
            CPPUNIT_ASSERT_MESSAGE(c.name, !QFile::exists(strFile));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bPlacementTaken,
                                         g_settings.Placement.MainFrame != QStringLiteral("before"));
        }
    }

    // Settings that cannot be written at closing (a full disk): closing the window says so
    // once, naming the file and the reason; at the end of the session (SIGTERM) nobody is
    // there to answer, so no box holds the end up and the reason goes to the log.
    void testClosingWithUnwritableSettings()
    {
        const QString strFile = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                                          QStringLiteral("Velmorax Project 10.0"))
                                    .fileName();
        const QString strLog =
            QDir::temp().filePath(QStringLiteral("velm-exit-settings-%1.log").arg(QCoreApplication::applicationPid()));
        const struct {
            const char* name;
            bool bSessionEnds;
            qsizetype nBoxes;
        } cases[] = {{"window closed", false, 1}, {"session ended", true, 0}};
        for (const auto& c : cases) {
            QFile::remove(strLog);
            const int nLevel = theLogger.m_nLevel;
            const QString strOldPath = theLogger.m_strPath;
            theLogger.m_nLevel = 1;
            theLogger.m_strPath = strLog;
            theLogger.m_strLast.clear();
            theLogger.m_strPrevious.clear();
            {
                CMainFixture fx;
                g_bSaveSettingsOnExit = true;
                g_settings.Placement.FilterDialog = QString::fromLatin1(c.name);
                fx.OpenNew();
                fx.Frame()->show();
                QCoreApplication::processEvents();
                CRecordingMessageBoxPresenter boxes(IDOK);
                const FileWriteStepHook pPrevious = SetFileWriteStepHook([](EFileWriteStep) { return ENOSPC; });
                if (c.bSessionEnds) {
                    fx.Frame()->OnEndSession(true);
                    fx.Frame()->OnDestroy();
                } else
                    CPPUNIT_ASSERT_MESSAGE(c.name, fx.Frame()->close());
                SetFileWriteStepHook(pPrevious);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nBoxes, boxes.m_requests.size());
                if (c.nBoxes == 1) {
                    const QString strText = boxes.m_requests[0].strText;
                    CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(strFile));
                    CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(QStringLiteral("No space left on the device")));
                }
            }
            theLogger.m_nLevel = nLevel;
            theLogger.m_strPath = strOldPath;
            QFile log(strLog);
            CPPUNIT_ASSERT_MESSAGE(c.name, log.open(QIODevice::ReadOnly));
            const QString strLines = QString::fromUtf8(log.readAll());
            CPPUNIT_ASSERT_MESSAGE(c.name, strLines.contains(strFile) && strLines.contains(QStringLiteral("No space left")));
            log.close();
            QFile::remove(strLog);
            // The frame's new values are written once the file takes them.
            CRegistryKey key;
            CPPUNIT_ASSERT_MESSAGE(c.name, key.Flush());
        }
    }

    // Seconds of the setting; none or fewer still wait the platform's 10 ms, never a timer that
    // fires on every pass of the event loop.
    void testInformationTimerNeverSpins()
    {
        const struct {
            int nSeconds;
            int nInterval;
        } cases[] = {{7, 7000}, {1, 1000}, {0, 10}, {-3, 10}, {3000000, 2147483647}};
        for (const auto& c : cases) {
            CMainFixture fx;
            g_settings.Editor.nClearStatusbarInfoTime = c.nSeconds;
            fx.OpenNew();
            fx.Frame()->SetInformationText(QStringLiteral("moved"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.nSeconds), c.nInterval,
                                         fx.Frame()->GetTimerInterval(CMainFrame::nTimerClearInfo));
            fx.Frame()->OnTimer(CMainFrame::nTimerClearInfo);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.nSeconds), c.nInterval,
                                         fx.Frame()->GetTimerInterval(CMainFrame::nTimerClearInfo));
        }
    }

    void testInformationPaneIsCleared()
    {
        CMainFixture fx;
        g_settings.Editor.nClearStatusbarInfoTime = 7;
        fx.OpenNew();
        fx.Frame()->SetInformationText(QStringLiteral("3 tasks moved"));
        CPPUNIT_ASSERT_EQUAL(7000, fx.Frame()->GetTimerInterval(CMainFrame::nTimerClearInfo));
        CPPUNIT_ASSERT_EQUAL(QString("3 tasks moved"),
                             fx.Frame()->GetStatusBar()->GetPaneText(CMainFrame::nIdPaneInfo));
        fx.Frame()->OnTimer(CMainFrame::nTimerClearInfo);
        CPPUNIT_ASSERT_EQUAL(QString(), fx.Frame()->GetStatusBar()->GetPaneText(CMainFrame::nIdPaneInfo));
        CPPUNIT_ASSERT_EQUAL(7000, fx.Frame()->GetTimerInterval(CMainFrame::nTimerClearInfo));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMainFrameTest, "MainFrame");
