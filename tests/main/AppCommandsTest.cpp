#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/PortfolioFile.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/KalmoroAppCommands.h"
#include "Main/KalmoroDocManager.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonQuickAccessToolBar.h"
#include "controls/RibbonRecentFilesPage.h"
#include "controls/UnattendedAnswers.h"
#include "dialogs/PortfolioDialog.h"
#include "dialogs/QPTDialog.h"
#include "dialogs/StartPageDialog.h"
#include "foundation/DefaultFolders.h"
#include "foundation/FileUtil.h"
#include "foundation/MessageBox.h"
#include "foundation/RecentFileAndURLList.h"
#include "foundation/RegistryKey.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/UnattendedMode.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/WindowMessage.h"
#include "tests/QtGeometryTraits.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/document/RecordingDocumentUi.h"
#include "tests/main/AppFixture.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/BaseWnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cerrno>
#include <functional>
#include <set>

namespace
{
// Answers the template dialog when it shows: with its OK button or with Escape; keeps
// what it showed.
class CTemplateDialogAnswer : public QObject
{
public:
    explicit CTemplateDialogAnswer(bool bOk) : m_bOk(bOk) { qApp->installEventFilter(this); }
    ~CTemplateDialogAnswer() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        auto* pDialog = pEvent->type() == QEvent::Show ? dynamic_cast<CQPTDialog*>(pObject) : nullptr;
        if (!pDialog || m_nShown++ > 0)
            return false;
        pDialog->KillTimer(CVelmoraxDialog::kTestModeTimerId); // answered here, not by the unattended mode
        const auto text = [pDialog](int nId) {
            auto* pLabel = qobject_cast<QLabel*>(pDialog->GetDlgItem(nId));
            return pLabel ? pLabel->text() : QStringLiteral("<none>");
        };
        m_strShown = text(CQPTDialog::IDC_NAME) + u'|' + text(CQPTDialog::IDC_TASKS);
        QTimer::singleShot(0, pDialog, [this, pDialog] {
            if (m_bOk)
                QTest::mouseClick(pDialog->GetDlgItem(IDOK), Qt::LeftButton);
            else
                QTest::keyClick(pDialog, Qt::Key_Escape);
        });
        return false;
    }

    int m_nShown = 0;
    QString m_strShown;

private:
    bool m_bOk;
};

// Notes the folder and the proposed name of the first file dialog that shows.
class CFileDialogWatch : public QObject
{
public:
    CFileDialogWatch() { qApp->installEventFilter(this); }
    ~CFileDialogWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        auto* pDialog = pEvent->type() == QEvent::Show ? qobject_cast<QFileDialog*>(pObject) : nullptr;
        if (!pDialog || m_nShown++ > 0)
            return false;
        m_strFolder = pDialog->directory().absolutePath();
        if (auto* pName = pDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            m_strFileName = pName->text();
        return false;
    }

    int m_nShown = 0;
    QString m_strFolder;
    QString m_strFileName;
};

// Notes the names the first file dialog that shows lists once its folder is read (the one
// named is among them), then leaves it with Cancel.
class CFileDialogListing : public QObject
{
public:
    explicit CFileDialogListing(const QString& strExpected) : m_strExpected(strExpected)
    {
        qApp->installEventFilter(this);
    }
    ~CFileDialogListing() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        auto* pDialog = pEvent->type() == QEvent::Show ? qobject_cast<QFileDialog*>(pObject) : nullptr;
        if (!pDialog || m_nShown++ > 0)
            return false;
        m_clock.start();
        auto* pPoll = new QTimer(pDialog);
        QObject::connect(pPoll, &QTimer::timeout, pDialog, [this, pDialog] {
            auto* pList = pDialog->findChild<QListView*>(QStringLiteral("listView"));
            QStringList names;
            if (pList && pList->model()) {
                const QModelIndex root = pList->rootIndex();
                for (int nRow = 0; nRow < pList->model()->rowCount(root); ++nRow)
                    names << pList->model()->index(nRow, 0, root).data().toString();
            }
            // The folder is read by a thread of the dialog; a minute is for a busy machine.
            if (names.contains(m_strExpected) || m_clock.elapsed() > 60000) {
                m_names = names;
                pDialog->reject();
            }
        });
        pPoll->start(20);
        return false;
    }

    int m_nShown = 0;
    QStringList m_names;

private:
    QString m_strExpected;
    QElapsedTimer m_clock;
};

void CollectUUIDs(const CPack* pPack, std::set<QString>& uuids)
{
    uuids.insert(pPack->GetUUID());
    for (const CTask* pTask : pPack->m_tasks)
        uuids.insert(pTask->GetUUID());
    for (const CPack* pChild : pPack->m_packs)
        CollectUUIDs(pChild, uuids);
}
} // namespace

class CAppCommandsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CAppCommandsTest);
    CPPUNIT_TEST(testCurrentDocumentEmpty);
    CPPUNIT_TEST(testSaveAsThenOpen);
    CPPUNIT_TEST(testOpenIntoNewProcessAfterAChange);
    CPPUNIT_TEST(testNewAlwaysStartsAProcess);
    CPPUNIT_TEST(testCommandSentToTheWindowReachesTheApplication);
    CPPUNIT_TEST(testFileDialogByKind);
    CPPUNIT_TEST(testExportKeepsPath);
    CPPUNIT_TEST(testAboutAndExit);
    CPPUNIT_TEST(testResetSettings);
    CPPUNIT_TEST(testResetSettingsThatCannotWrite);
    CPPUNIT_TEST(testHelpAddressesOpenThroughTheDesktop);
    CPPUNIT_TEST(testPortfolioCommandsNeedAFilePool);
    CPPUNIT_TEST(testPortfolioDialogOpensItsProjects);
    CPPUNIT_TEST(testPortfolioFileOpenShowsTheDialog);
    CPPUNIT_TEST(testNewFromTemplateShowsTheTemplateDialog);
    CPPUNIT_TEST(testRecentFilesOpen);
    CPPUNIT_TEST(testFileKeysAndQuickSave);
    CPPUNIT_TEST(testKeysOverTheStartPage);
    CPPUNIT_TEST(testFileDialogsStartBesideTheProject);
    CPPUNIT_TEST(testOpenKeepsTheMaximisedWindow);
    CPPUNIT_TEST(testOpenDialogLeavesLockRecordsOut);
    CPPUNIT_TEST(testImportedFileNamesItsProject);
    CPPUNIT_TEST_SUITE_END();

    // Two project files "First" and "Second" in the folder.
    static void WriteTwoProjects(const QTemporaryDir& dir, QString& strFirst, QString& strSecond)
    {
        strFirst = dir.filePath(QStringLiteral("first.kpj"));
        strSecond = dir.filePath(QStringLiteral("second.kpj"));
        CAppFixture app;
        for (const auto& [strPath, strName] :
             {std::pair{strFirst, QStringLiteral("First")}, std::pair{strSecond, QStringLiteral("Second")}}) {
            app.Doc()->m_pBase->m_pMainPack->m_strName = strName;
            CPPUNIT_ASSERT(app.Doc()->OnSaveDocument(strPath));
        }
        app.Doc()->SetModifiedFlag(false);
    }

    static QString SamePath(const QString& strPath) { return QFileInfo(strPath).canonicalFilePath(); }

    // The window shown and active, its view window holding the focus, as the user finds it.
    static CMainFrame* ShowActive(CAppFixture& app)
    {
        CMainFrame* pFrame = app.fx.Frame();
        pFrame->resize(1400, 900);
        pFrame->show();
        QApplication::setActiveWindow(pFrame);
        CPPUNIT_ASSERT(QTest::qWaitForWindowActive(pFrame, 30000));
        app.fx.View()->GetViewWindow()->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        return pFrame;
    }

    static QStringList ProjectNames(const CKalmoroDoc* pDoc)
    {
        QStringList listNames;
        for (const CPack* pPack : pDoc->m_pBase->m_pMainPack->m_packs)
            listNames << pPack->m_strName;
        return listNames;
    }

    // Clicks the entry of the path on the start page or on the backstage's recent page.
    static void ClickRecent(CMainFrame* pFrame, const QString& strPath, bool bStartPage)
    {
        if (bStartPage) {
            auto* pPage = new CStartPageDialog(pFrame);
            pPage->setAttribute(Qt::WA_DeleteOnClose);
            CPPUNIT_ASSERT(pPage->Create());
            pPage->resize(1200, 800);
            pPage->show();
            QListWidget* pList = pPage->GetRecentList();
            QListWidgetItem* pItem = nullptr;
            for (int i = 0; i < pList->count() && !pItem; ++i)
                if (pList->item(i)->toolTip() == strPath)
                    pItem = pList->item(i);
            CPPUNIT_ASSERT_MESSAGE(strPath.toStdString(), pItem);
            QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, pList->visualItemRect(pItem).center());
            delete pPage;
            return;
        }
        CRibbonBackstageView* pBackstage = pFrame->GetRibbonBar()->GetBackstageView();
        CRibbonRecentFilesPage* pRecent = nullptr;
        for (int i = 0; i < pBackstage->GetItemCount() && !pRecent; ++i)
            if ((pRecent = dynamic_cast<CRibbonRecentFilesPage*>(pBackstage->GetPageWidget(i))))
                pBackstage->Open(i);
        CPPUNIT_ASSERT(pRecent);
        QApplication::processEvents();
        QTest::mouseClick(pRecent->GetOpenButton(strPath), Qt::LeftButton);
    }

public:
    void testCurrentDocumentEmpty()
    {
        struct SCase {
            const char* pszName;
            std::function<void(CKalmoroDoc*)> setUp;
            bool bEmpty;
        };
        const SCase cases[] = {
            {"new project", [](CKalmoroDoc*) {}, true},
            {"changed", [](CKalmoroDoc* p) { p->SetModifiedFlag(true); }, false},
            {"with a path", [](CKalmoroDoc* p) { p->SetPathName(QStringLiteral("/tmp/a.kpj"), false); }, false},
            {"server kind without ids", [](CKalmoroDoc* p) { p->m_pBase->m_typeSource = 6; }, true},
            {"server project",
             [](CKalmoroDoc* p) {
                 p->m_pBase->m_typeSource = 6;
                 p->m_nProjectId = 3;
             },
             false},
            {"server portfolio",
             [](CKalmoroDoc* p) {
                 p->m_pBase->m_typeSource = 6;
                 p->m_nPortfolioId = 3;
             },
             false},
            {"imported text", [](CKalmoroDoc* p) { p->m_pBase->m_typeSource = 4; }, false},
        };
        for (const SCase& c : cases) {
            CAppFixture app;
            c.setUp(app.Doc());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bEmpty, app.Commands().IsCurrentDocumentEmpty());
            app.Doc()->SetModifiedFlag(false);
        }
    }

    // Save as writes the file chosen in the dialog (with the project extension) and makes it
    // the document's path; open then reads it into the empty window of another run.
    void testSaveAsThenOpen()
    {
        QTemporaryDir keep;
        const QString strSaved = keep.filePath(QStringLiteral("harbour.kpj"));
        {
            CAppFixture app;
            app.Doc()->m_pBase->m_pMainPack->m_strName = QStringLiteral("Harbour");
            app.Doc()->SetModifiedFlag(true);
            CUnattendedAnswers::PushPath(keep.filePath(QStringLiteral("harbour")));
            CPPUNIT_ASSERT(app.Run(57604));
            CPPUNIT_ASSERT(QFileInfo::exists(strSaved));
            CPPUNIT_ASSERT_EQUAL(QFileInfo(strSaved).absoluteFilePath(),
                                 QFileInfo(app.Doc()->GetPathName()).absoluteFilePath());
            CPPUNIT_ASSERT(!app.Doc()->IsModified());
            CPPUNIT_ASSERT_EQUAL(QFileInfo(strSaved).absolutePath(), CKalmoroAppCommands::GetInitialFolder(0, true));
        }
        // The file into the empty project of a fresh window.
        CAppFixture app;
        CUnattendedAnswers::PushPath(strSaved);
        CPPUNIT_ASSERT(app.Run(57601));
        CPPUNIT_ASSERT(app.listStarted.isEmpty());
        CPPUNIT_ASSERT_EQUAL(QFileInfo(strSaved).absoluteFilePath(),
                             QFileInfo(app.Doc()->GetPathName()).absoluteFilePath());
        CPPUNIT_ASSERT_EQUAL(QString("Harbour"), app.Doc()->m_pBase->m_pMainPack->m_strName);
    }

    void testOpenIntoNewProcessAfterAChange()
    {
        CAppFixture app;
        const QString strFile = app.dir.filePath(QStringLiteral("other.kpj"));
        CUnattendedAnswers::PushPath(strFile);
        app.Doc()->SetModifiedFlag(true);
        CPPUNIT_ASSERT(app.Run(57601));
        CPPUNIT_ASSERT_EQUAL(QStringList({strFile}).join(u'|'), app.listStarted.join(u'|'));
        CPPUNIT_ASSERT(app.Doc()->GetPathName().isEmpty());
        // Cancelled: nothing opens.
        g_nTestModeDialogOk = 0;
        CPPUNIT_ASSERT(app.Run(57601));
        CPPUNIT_ASSERT_EQUAL(1, int(app.listStarted.size()));
        app.Doc()->SetModifiedFlag(false);
    }

    void testNewAlwaysStartsAProcess()
    {
        CAppFixture app;
        CPPUNIT_ASSERT(app.Commands().IsCurrentDocumentEmpty());
        CPPUNIT_ASSERT(app.Run(57600));
        CPPUNIT_ASSERT_EQUAL(1, int(app.listStarted.size()));
        CPPUNIT_ASSERT(app.listStarted.front().isEmpty());
        CCmdUI cmdUI(57600);
        CPPUNIT_ASSERT(cmdUI.DoUpdate(app.Router(), true) && *cmdUI.GetEnabled());
    }

    // The backstage and the start page send their commands to the window; those go the
    // ribbon's road down to the application (before, the window's own handlers alone saw
    // them and New, Open and the server opens did nothing).
    void testCommandSentToTheWindowReachesTheApplication()
    {
        CAppFixture app;
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(app.fx.Frame(), WM_COMMAND, MakeWParam(57600u, 0u), 0));
        CPPUNIT_ASSERT_EQUAL(1, int(app.listStarted.size()));
        CPPUNIT_ASSERT_EQUAL(qintptr(0), SendWindowMessage(app.fx.Frame(), WM_COMMAND, MakeWParam(65000u, 0u), 0));
        CPPUNIT_ASSERT_EQUAL(1, int(app.listStarted.size()));
    }

    // The dialog's answer by kind: the default extension added, the template kind starting
    // without a name, the folders chosen for projects and portfolios remembered.
    void testFileDialogByKind()
    {
        CAppFixture app;
        const struct {
            int nKind;
            bool bOpen;
            const char* pszProposed;
            const char* pszAnswer; // relative to the test folder; "" none queued
            const char* pszResult; // "" cancelled
        } cases[] = {
            {0, false, "plan", "projects/plan", "projects/plan.kpj"},
            {2, false, "plan", "web/plan", "web/plan.xml"},
            {3, false, "", "msp/plan", "msp/plan.xml"},
            {9, false, "", "text/list", "text/list.txt"},
            {11, false, "", "pf/all", "pf/all.kpp"},
            {12, false, "", "cases/one.tcs", "cases/one.tcs"},
            {4, true, "", "gaeb/bill.x83", "gaeb/bill.x83"},
            {1, false, "proposed", "", ""},
        };
        for (const auto& c : cases) {
            const std::string strName = std::to_string(c.nKind) + (c.bOpen ? " open" : " save");
            QString strPath = QString::fromUtf8(c.pszProposed);
            if (*c.pszAnswer)
                CUnattendedAnswers::PushPath(app.dir.filePath(QString::fromUtf8(c.pszAnswer)));
            const int nAnswer = app.Commands().OpenFileDialog(strPath, 0, c.bOpen, c.nKind);
            if (!*c.pszResult) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, int(IDCANCEL), nAnswer);
                continue;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, int(IDOK), nAnswer);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, app.dir.filePath(QString::fromUtf8(c.pszResult)), strPath);
        }
        CPPUNIT_ASSERT_EQUAL(app.dir.filePath(QStringLiteral("projects")),
                             CKalmoroAppCommands::GetInitialFolder(0, true));
        CPPUNIT_ASSERT_EQUAL(app.dir.filePath(QStringLiteral("projects")),
                             CKalmoroAppCommands::GetInitialFolder(12, false));
        CPPUNIT_ASSERT_EQUAL(app.dir.filePath(QStringLiteral("pf")), CKalmoroAppCommands::GetInitialFolder(11, true));
        CPPUNIT_ASSERT_EQUAL(g_strPathTemplates, CKalmoroAppCommands::GetInitialFolder(1, true));
        CPPUNIT_ASSERT_EQUAL(QString(), CKalmoroAppCommands::GetInitialFolder(2, true));
        CPPUNIT_ASSERT_EQUAL(app.dir.filePath(QStringLiteral("projects")),
                             CKalmoroAppCommands::GetInitialFolder(2, false));
        // Every list ends with all files; the project XML save offers the project form too.
        CPPUNIT_ASSERT(CKalmoroAppCommands::GetFilter(2, false).contains(QStringLiteral("*.kpj")));
        CPPUNIT_ASSERT(!CKalmoroAppCommands::GetFilter(2, true).contains(QStringLiteral("*.kpj")));
        for (int nKind : {0, 1, 2, 3, 4, 8, 9, 11, 12})
            CPPUNIT_ASSERT(
                CKalmoroAppCommands::GetFilter(nKind, true).endsWith(QStringLiteral("All Files (*.*)|*.*||")));
    }

    // An export writes its file but leaves the document's path and form.
    void testExportKeepsPath()
    {
        CAppFixture app;
        const QString strProject = app.dir.filePath(QStringLiteral("projects/keep"));
        CUnattendedAnswers::PushPath(strProject);
        CPPUNIT_ASSERT(app.Run(57604));
        const QString strPath = app.Doc()->GetPathName();
        CPPUNIT_ASSERT(strPath.endsWith(QStringLiteral("keep.kpj")));
        const QString strXml = app.dir.filePath(QStringLiteral("keep-export"));
        CUnattendedAnswers::PushPath(strXml);
        CPPUNIT_ASSERT(app.Run(11293));
        CPPUNIT_ASSERT(QFileInfo::exists(strXml + QStringLiteral(".xml")));
        CPPUNIT_ASSERT_EQUAL(strPath, app.Doc()->GetPathName());
        CPPUNIT_ASSERT_EQUAL(0, app.Doc()->m_pBase->m_typeSource);
    }

    void testAboutAndExit()
    {
        CAppFixture app;
        {
            CRecordingMessageBoxPresenter presenter(IDOK);
            CPPUNIT_ASSERT(app.Run(57664));
            CPPUNIT_ASSERT_EQUAL(1, int(presenter.m_requests.size()));
            CPPUNIT_ASSERT(presenter.m_requests.front().strText.contains(QStringLiteral("Version")));
        }
        // Exit asks the window to close once the command is done: a changed project asks
        // first, and Cancel keeps the window.
        int nCloses = 0;
        struct CCloseFilter : QObject {
            int* pCount;
            explicit CCloseFilter(int* p) : pCount(p) {}
            bool eventFilter(QObject*, QEvent* pEvent) override
            {
                if (pEvent->type() == QEvent::Close)
                    ++*pCount;
                return false;
            }
        } filter(&nCloses);
        app.fx.Frame()->installEventFilter(&filter);
        app.Doc()->SetModifiedFlag(true);
        CRecordingMessageBoxPresenter presenter(IDCANCEL);
        CPPUNIT_ASSERT(app.Run(57665));
        CPPUNIT_ASSERT_EQUAL(0, nCloses);
        QCoreApplication::sendPostedEvents(app.fx.Frame());
        CPPUNIT_ASSERT_EQUAL(1, nCloses);
        CPPUNIT_ASSERT_EQUAL(1, int(presenter.m_requests.size()));
        CPPUNIT_ASSERT(app.Doc()->IsModified());
        app.fx.Frame()->removeEventFilter(&filter);
        app.Doc()->SetModifiedFlag(false);
    }

    // Each help command hands its address of the resource module to the desktop service,
    // once, and is always enabled.
    void testHelpAddressesOpenThroughTheDesktop()
    {
        CAppFixture app;
        CDocumentJournal journal;
        CRecordingMainFrame desktop(journal);
        const struct {
            unsigned nId;
            const char* pszAddress;
        } cases[] = {{11298, "https://www.velmorax.com/help"},
                     {11299, "https://www.velmorax.com/help/server"},
                     {11300, "https://www.velmorax.com"},
                     {11301, "https://www.velmorax.com/de/schulungen"}};
        for (const auto& c : cases) {
            const QString strAddress = QString::fromLatin1(c.pszAddress);
            CPPUNIT_ASSERT(QUrl(strAddress, QUrl::StrictMode).isValid());
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("https"), QUrl(strAddress).scheme());
            CCmdUI cmdUI(c.nId);
            CPPUNIT_ASSERT_MESSAGE(c.pszAddress, cmdUI.DoUpdate(app.Router(), true) && *cmdUI.GetEnabled());
            journal.Clear();
            CPPUNIT_ASSERT_MESSAGE(c.pszAddress, app.Run(c.nId));
            CPPUNIT_ASSERT(QStringList{QStringLiteral("shell open ") + strAddress} == journal.From());
            CPPUNIT_ASSERT(app.listStarted.isEmpty());
        }
        // Without a browser the desktop opens nothing: the user is told so and where the page is.
        const struct {
            const char* pszName;
            qint64 nShellResult;
            int nMessage; // 0: no box
        } shells[] = {{"opened", 42, 0}, {"no browser", 2, 26632}, {"no association", 31, 26632}};
        for (const auto& c : shells) {
            CRecordingMessageBoxPresenter presenter;
            desktop.m_nShellResult = c.nShellResult;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, app.Run(11298));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.nMessage ? 1 : 0), presenter.m_requests.size());
            if (!c.nMessage)
                continue;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nMessage, presenter.m_requests.first().nMessageId);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, presenter.m_requests.first().strText.contains(LoadResourceString(24795)));
        }
    }

    // The user's settings keys go, the frame will not write them back, a fresh process
    // starts and this window is asked to close.
    // Counts the close requests of a window and turns them down, so that the window stays
    // for the rest of the test.
    struct CCloseCounter : QObject {
        int nCloses = 0;
        bool eventFilter(QObject*, QEvent* pEvent) override
        {
            if (pEvent->type() != QEvent::Close)
                return false;
            ++nCloses;
            pEvent->ignore();
            return true;
        }
    };

    static QString SettingsKey() { return QString::fromUtf16(VELM_REGISTRY_KEY) + QStringLiteral("\\Settings"); }
    static QString BuildSettingsKey() { return QStringLiteral("%1.%2").arg(SettingsKey()).arg(g_wVersionBuild); }

    // Both settings keys with a value, and the window layout in the build's key as the frame
    // saves it at exit: a pinned recent file.
    static void WriteSettingsAndLayout(const QString& strPinned)
    {
        for (const QString& strPath : {SettingsKey(), BuildSettingsKey()}) {
            CRegistryKey key;
            CPPUNIT_ASSERT(key.SetKey(strPath, true));
            CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("nProbe"), 7));
        }
        CMainFixture fx;
        fx.OpenNew();
        fx.Frame()->GetRibbonBar()->SetPinned(strPinned, true);
        fx.Frame()->SaveRibbonState();
        QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                        QStringLiteral("Velmorax Project 10.0"));
        store.beginGroup(QStringLiteral("Settings.%1").arg(g_wVersionBuild));
        CPPUNIT_ASSERT(store.childGroups().contains(QStringLiteral("General")));
    }

    static bool IsPinnedInNewFrame(const QString& strPath)
    {
        CMainFixture fx;
        fx.OpenNew();
        return fx.Frame()->GetRibbonBar()->IsPinned(strPath);
    }

    // The reset deletes both settings keys with everything under them, the window layout
    // included, and starts a new process that finds the defaults.
    void testResetSettings()
    {
        const QString strPinned = QDir::tempPath() + QStringLiteral("/reset-settings-pinned.kpj");
        const bool bSavedSaveOnExit = g_bSaveSettingsOnExit;
        WriteSettingsAndLayout(strPinned);
        {
            CAppFixture app;
            g_bSaveSettingsOnExit = true;
            CCloseCounter closes;
            app.fx.Frame()->installEventFilter(&closes);
            CRecordingMessageBoxPresenter presenter;
            CPPUNIT_ASSERT(app.Run(11304));
            CPPUNIT_ASSERT(!g_bSaveSettingsOnExit);
            CPPUNIT_ASSERT_EQUAL(QStringList({QString()}).join(u'|'), app.listStarted.join(u'|'));
            CPPUNIT_ASSERT_EQUAL(1, int(app.listStarted.size()));
            CPPUNIT_ASSERT_EQUAL(0, int(presenter.m_requests.size()));
            QCoreApplication::sendPostedEvents(app.fx.Frame());
            CPPUNIT_ASSERT_EQUAL(1, closes.nCloses);
            app.fx.Frame()->removeEventFilter(&closes);
        }
        for (const QString& strPath :
             {SettingsKey(), BuildSettingsKey(), BuildSettingsKey() + QStringLiteral("\\General")}) {
            CRegistryKey key;
            CPPUNIT_ASSERT_MESSAGE(strPath.toStdString(), !key.SetKey(strPath, false));
        }
        const QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                              QStringLiteral("Velmorax Project 10.0"));
        const QStringList groups = store.childGroups();
        CPPUNIT_ASSERT_MESSAGE(groups.join(u' ').toStdString(), !groups.contains(QStringLiteral("Settings")));
        CPPUNIT_ASSERT_MESSAGE(groups.join(u' ').toStdString(),
                               !groups.contains(QStringLiteral("Settings.%1").arg(g_wVersionBuild)));
        CPPUNIT_ASSERT(!IsPinnedInNewFrame(strPinned));
        g_bSaveSettingsOnExit = bSavedSaveOnExit;
    }

    // A reset that cannot write the settings file tells why and leaves everything as it was:
    // no new process, the window stays, the settings and the layout are kept and saved at exit.
    void testResetSettingsThatCannotWrite()
    {
        const QString strPinned = QDir::tempPath() + QStringLiteral("/reset-settings-kept.kpj");
        const bool bSavedSaveOnExit = g_bSaveSettingsOnExit;
        WriteSettingsAndLayout(strPinned);
        const QString strFile = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                                          QStringLiteral("Velmorax Project 10.0"))
                                    .fileName();
        {
            CAppFixture app;
            g_bSaveSettingsOnExit = true;
            CCloseCounter closes;
            app.fx.Frame()->installEventFilter(&closes);
            CRecordingMessageBoxPresenter presenter;
            {
                const struct SReadOnlyFile {
                    SReadOnlyFile() : pPrevious(SetFileWriteStepHook([](EFileWriteStep) { return EACCES; })) {}
                    ~SReadOnlyFile() { SetFileWriteStepHook(pPrevious); }
                    FileWriteStepHook pPrevious;
                } readOnly;
                CPPUNIT_ASSERT(app.Run(11304));
            }
            CPPUNIT_ASSERT(g_bSaveSettingsOnExit);
            CPPUNIT_ASSERT(app.listStarted.isEmpty());
            CPPUNIT_ASSERT_EQUAL(1, int(presenter.m_requests.size()));
            const QString strText = presenter.m_requests[0].strText;
            CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(strFile));
            CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(QStringLiteral("Permission denied")));
            QCoreApplication::sendPostedEvents(app.fx.Frame());
            CPPUNIT_ASSERT_EQUAL(0, closes.nCloses);
            app.fx.Frame()->removeEventFilter(&closes);
        }
        for (const QString& strPath : {SettingsKey(), BuildSettingsKey()}) {
            CRegistryKey key;
            CPPUNIT_ASSERT_MESSAGE(strPath.toStdString(), key.SetKey(strPath, false));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strPath.toStdString(), 7, key.ReadInt(QStringLiteral("nProbe"), 0));
        }
        CPPUNIT_ASSERT(IsPinnedInNewFrame(strPinned));
        g_bSaveSettingsOnExit = bSavedSaveOnExit;
    }

    // The portfolio dialog and the portfolio file open need a pool from a file; the new
    // portfolio command is always there (with the server's pool it runs the server form).
    void testPortfolioCommandsNeedAFilePool()
    {
        CAppFixture app;
        const int nSavedClient = g_reference.m_nClientId;
        const struct {
            int nClientId;
            unsigned nId;
            bool bEnabled;
        } cases[] = {{-1, 11285, true}, {-1, 11286, true}, {-1, 11086, true},
                     {7, 11285, false}, {7, 11286, false}, {7, 11086, true}};
        for (const auto& c : cases) {
            g_reference.m_nClientId = c.nClientId;
            CCmdUI cmdUI(c.nId);
            const bool bHandled = cmdUI.DoUpdate(app.Router(), true);
            g_reference.m_nClientId = nSavedClient;
            const std::string strName = std::to_string(c.nId) + " client " + std::to_string(c.nClientId);
            CPPUNIT_ASSERT_MESSAGE(strName, bHandled && cmdUI.GetEnabled());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.bEnabled, *cmdUI.GetEnabled());
        }
    }

    // 11285 and, with a file pool, 11086: the dialog for a new portfolio asks for the file
    // on OK, writes it and opens it as a portfolio of its projects, here while the window is
    // empty, else in a new process with the hand-over of the portfolio dialog. Cancel and a
    // portfolio without projects open nothing.
    void testPortfolioDialogOpensItsProjects()
    {
        QTemporaryDir keep;
        QString strFirst;
        QString strSecond;
        WriteTwoProjects(keep, strFirst, strSecond);
        const int nSavedHandOver = g_nSourceHandOver;
        const struct {
            const char* pszName;
            unsigned nId;
            bool bChanged;
            int nAdded; // -1: Cancel
            bool bOpened;
        } cases[] = {{"here", 11285, false, 2, true},
                     {"new portfolio here", 11086, false, 2, true},
                     {"new process", 11285, true, 2, true},
                     {"cancelled", 11285, false, -1, false},
                     {"no projects", 11285, false, 0, false}};
        for (const auto& c : cases) {
            CAppFixture app;
            g_bTestModeDialogs = false;
            g_nSourceHandOver = -1;
            if (c.bChanged)
                app.Doc()->SetModifiedFlag(true);
            const QString strKpp = app.dir.filePath(QStringLiteral("portfolios/both.kpp"));
            bool bShown = false;
            QTimer::singleShot(0, [&] {
                auto* pDialog = dynamic_cast<CPortfolioDialog*>(QApplication::activeModalWidget());
                if (!pDialog)
                    return;
                bShown = true;
                if (c.nAdded < 0) {
                    qobject_cast<QAbstractButton*>(pDialog->GetDlgItem(IDCANCEL))->click();
                    return;
                }
                for (const QString& strPath : QStringList{strFirst, strSecond}.mid(0, c.nAdded))
                    pDialog->AddProject(strPath);
                // The save dialog for the new file.
                QTimer::singleShot(0, [&] {
                    if (auto* pFileDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                        pFileDialog->selectFile(strKpp);
                        static_cast<QDialog*>(pFileDialog)->accept(); // QFileDialog's own check of the answer
                    }
                });
                qobject_cast<QAbstractButton*>(pDialog->GetDlgItem(IDOK))->click();
            });
            CPPUNIT_ASSERT_MESSAGE(c.pszName, app.Run(c.nId));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, bShown);
            QStringList listWritten;
            CPortfolioFile::LoadFileName(strKpp, &listWritten, nullptr, nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nAdded >= 0 ? c.nAdded : 0, int(listWritten.size()));
            if (!c.bOpened) {
                CPPUNIT_ASSERT_MESSAGE(c.pszName, app.listStarted.isEmpty());
                CPPUNIT_ASSERT_MESSAGE(c.pszName, app.Doc()->GetPathName().isEmpty());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, -1, g_nSourceHandOver);
                continue;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, int(CKalmoroDoc::nTypeSourcePortfolioDialog), g_nSourceHandOver);
            if (c.bChanged) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, int(app.listStarted.size()));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, SamePath(strKpp), SamePath(app.listStarted.front()));
                app.Doc()->SetModifiedFlag(false);
                continue;
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, app.listStarted.isEmpty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, SamePath(strKpp), SamePath(app.Doc()->GetPathName()));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, app.Doc()->m_pBase->m_pMainPack->m_bPortfolio);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringLiteral("First|Second"), ProjectNames(app.Doc()).join(u'|'));
            app.Doc()->SetModifiedFlag(false);
        }
        g_nSourceHandOver = nSavedHandOver;
    }

    // Opening a portfolio file without the dialog's hand-over shows the dialog with the
    // file's projects (here answered by the unattended mode); its projects open.
    void testPortfolioFileOpenShowsTheDialog()
    {
        QTemporaryDir keep;
        QString strFirst;
        QString strSecond;
        WriteTwoProjects(keep, strFirst, strSecond);
        const QString strKpp = keep.filePath(QStringLiteral("pair.kpp"));
        const QStringList listProjects{strSecond, strFirst};
        CPPUNIT_ASSERT(CPortfolioFile::SaveFileName(strKpp, &listProjects));
        {
            CAppFixture app;
            CUnattendedAnswers::PushPath(strKpp);
            CPPUNIT_ASSERT(app.Run(11286));
            CPPUNIT_ASSERT(app.listStarted.isEmpty());
            CPPUNIT_ASSERT_EQUAL(SamePath(strKpp), SamePath(app.Doc()->GetPathName()));
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("Second|First"), ProjectNames(app.Doc()).join(u'|'));
            app.Doc()->SetModifiedFlag(false);
        }
        // Cancelled in the dialog: the open fails and the window stays empty.
        CAppFixture other;
        CUnattendedAnswers::PushPath(strKpp);
        g_nTestModeDialogOk = 1; // the file dialog's OK only
        CPPUNIT_ASSERT(other.Run(11286));
        CPPUNIT_ASSERT(other.Doc()->GetPathName().isEmpty());
    }

    // 11283 (new project from a template): the file chosen in the templates folder is read
    // and shown in the template dialog. OK gives a new, modified project without the
    // template's baselines and with new UUIDs throughout; Escape leaves the window empty. A
    // window holding a changed project hands the template to a new process instead.
    void testNewFromTemplateShowsTheTemplateDialog()
    {
        const int nSavedHandOver = g_nSourceHandOver;
        QTemporaryDir keep;
        const QString strCopy = keep.filePath(QStringLiteral("small.kpj"));
        CPPUNIT_ASSERT(
            QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/small.kpj"), strCopy));
        const QString strTemplate = keep.filePath(QStringLiteral("templates/office.kpj"));
        QDir().mkpath(keep.filePath(QStringLiteral("templates")));
        std::set<QString> fileUUIDs;
        qsizetype nFileTasks = 0;
        QString strFileName;
        {
            CAppFixture app;
            g_nSourceHandOver = -1;
            CPPUNIT_ASSERT(app.Doc()->OnOpenDocument(strCopy));
            CPack* pMain = app.Doc()->m_pBase->m_pMainPack;
            CPPUNIT_ASSERT(pMain->AddPlan(QStringLiteral("Agreed")));
            CPPUNIT_ASSERT(app.Doc()->OnSaveDocument(strTemplate));
            CollectUUIDs(pMain, fileUUIDs);
            nFileTasks = pMain->GetTaskCount();
            strFileName = pMain->m_strName;
            app.Doc()->SetModifiedFlag(false);
            app.Doc()->OnCloseDocument();
        }
        CPPUNIT_ASSERT(nFileTasks > 0);
        const struct {
            const char* pszName;
            bool bChanged;
            bool bOk;
        } cases[] = {{"OK", false, true}, {"Escape", false, false}, {"new process", true, true}};
        for (const auto& c : cases) {
            CAppFixture app;
            g_nSourceHandOver = -1;
            if (c.bChanged)
                app.Doc()->SetModifiedFlag(true);
            CUnattendedAnswers::PushPath(strTemplate);
            CTemplateDialogAnswer answer(c.bOk);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, app.Run(11283));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, int(CKalmoroDoc::nTypeSourceTemplate), g_nSourceHandOver);
            if (c.bChanged) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0, answer.m_nShown);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, int(app.listStarted.size()));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, SamePath(strTemplate), SamePath(app.listStarted.front()));
                app.Doc()->SetModifiedFlag(false);
                continue;
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, app.listStarted.isEmpty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, answer.m_nShown);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, (strFileName + u'|' + QString::number(nFileTasks)).toStdString(),
                                         answer.m_strShown.toStdString());
            const CPack* pMain = app.Doc()->m_pBase->m_pMainPack;
            if (!c.bOk) {
                CPPUNIT_ASSERT_MESSAGE(c.pszName, app.Doc()->GetPathName().isEmpty());
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !app.Doc()->IsModified());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(0), pMain->GetTaskCount());
                continue;
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, app.Doc()->IsModified());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, strFileName.toStdString(), pMain->m_strName.toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nFileTasks, pMain->GetTaskCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(0), pMain->m_plans.GetCount());
            // Opened through the document template, the project is afterwards saved as a
            // project file.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0, app.Doc()->m_pBase->m_typeSource);
            std::set<QString> newUUIDs;
            CollectUUIDs(pMain, newUUIDs);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, fileUUIDs.size(), newUUIDs.size());
            for (const QString& strUUID : newUUIDs)
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !strUUID.isEmpty() && !fileUUIDs.count(strUUID));
            app.Doc()->SetModifiedFlag(false);
        }
        g_nSourceHandOver = nSavedHandOver;
    }

    void testRecentFilesOpen()
    {
        QTemporaryDir keep;
        QString strFirst;
        QString strSecond;
        WriteTwoProjects(keep, strFirst, strSecond);
        struct SCase {
            const char* pszName;
            bool bStartPage;
            bool bChanged;
            bool bGone;
        };
        const SCase cases[] = {
            {"start page", true, false, false},
            {"File > Recent", false, false, false},
            {"start page, project changed", true, true, false},
            {"File > Recent, project changed", false, true, false},
            {"start page, file gone", true, false, true},
            {"File > Recent, file gone", false, false, true},
        };
        for (const SCase& c : cases) {
            CAppFixture app;
            CRecordingMessageBoxPresenter boxes;
            CMainFrame* pFrame = app.fx.Frame();
            pFrame->resize(1400, 900);
            pFrame->show();
            const QString strFile = app.dir.filePath(QStringLiteral("first.kpj"));
            QFile::remove(strFile);
            CPPUNIT_ASSERT(QFile::copy(strFirst, strFile));
            pFrame->AddToRecentFileList(strFile);
            pFrame->AddToRecentFileList(strSecond);
            if (c.bGone)
                QFile::remove(strFile);
            if (c.bChanged)
                app.Doc()->SetModifiedFlag(true);
            ClickRecent(pFrame, QFileInfo(strFile).absoluteFilePath(), c.bStartPage);
            QApplication::processEvents();
            const QString strOpened = app.Doc()->GetPathName();
            if (c.bChanged) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QFileInfo(strFile).absoluteFilePath(),
                                             app.listStarted.join(u'|'));
                CPPUNIT_ASSERT_MESSAGE(c.pszName, strOpened.isEmpty());
                app.Doc()->SetModifiedFlag(false);
                continue;
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, app.listStarted.isEmpty());
            if (c.bGone) {
                CPPUNIT_ASSERT_MESSAGE(c.pszName, strOpened.isEmpty());
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !boxes.m_requests.isEmpty());
                CPPUNIT_ASSERT_MESSAGE(
                    c.pszName, !pFrame->GetRecentFiles()->Entries().contains(QFileInfo(strFile).absoluteFilePath()));
                continue;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, SamePath(strFile), SamePath(strOpened));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString("First"), app.Doc()->m_pBase->m_pMainPack->m_strName);
        }
    }

    // Ctrl+O and the table's Excel export show their file dialog in the open project's
    // folder, the export proposing the project's name; a project without a file starts in
    // the projects folder.
    void testFileDialogsStartBesideTheProject()
    {
        QTemporaryDir keep;
        QString strFirst;
        QString strSecond;
        WriteTwoProjects(keep, strFirst, strSecond);
        enum EInput { keyOpen, exportExcel };
        const struct {
            const char* pszName;
            EInput input;
            bool bSaved;
            const char* pszFolder; // "": the projects folder
            const char* pszFileName;
        } cases[] = {{"Ctrl+O, saved project", keyOpen, true, "keep", ""},
                     {"Ctrl+O, new project", keyOpen, false, "", ""},
                     {"Excel, saved project", exportExcel, true, "keep", "first"},
                     {"Excel, new project", exportExcel, false, "", "Plan 7_8"}};
        for (const auto& c : cases) {
            CAppFixture app;
            if (c.bSaved) {
                app.Commands().OpenHereOrNew(strFirst);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, SamePath(strFirst), SamePath(app.Doc()->GetPathName()));
            } else {
                app.Doc()->m_pBase->m_pMainPack->m_strName = QStringLiteral("Plan 7/8");
            }
            CMainFrame* pFrame = app.fx.Frame();
            pFrame->resize(1400, 900);
            pFrame->show();
            QApplication::setActiveWindow(pFrame);
            CPPUNIT_ASSERT(QTest::qWaitForWindowActive(pFrame, 30000));
            if (c.input == exportExcel)
                app.fx.View()->ChangeControl(6);
            app.fx.View()->GetViewWindow()->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            // The dialog is looked at as it shows and left with Cancel.
            g_nTestModeDialogOk = 0;
            CFileDialogWatch watch;
            if (c.input == keyOpen)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
            else
                CPPUNIT_ASSERT_MESSAGE(c.pszName, app.Run(11389));
            QApplication::processEvents();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, watch.m_nShown);
            const QString strFolder = *c.pszFolder ? QFileInfo(strFirst).absolutePath() : g_strPathProjects;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, SamePath(strFolder), SamePath(watch.m_strFolder));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromUtf8(c.pszFileName), watch.m_strFileName);
            app.Doc()->SetModifiedFlag(false);
        }
    }

    // Ctrl+O beside an open project: the dialog lists the folder's projects but not the
    // open project's lock record ("~$first.kpj"), which opens as no document.
    void testOpenDialogLeavesLockRecordsOut()
    {
        QTemporaryDir keep;
        QString strFirst;
        QString strSecond;
        WriteTwoProjects(keep, strFirst, strSecond);
        CAppFixture app;
        app.Commands().OpenHereOrNew(strFirst);
        const QString strLock = keep.filePath(QStringLiteral("~$first.kpj"));
        CPPUNIT_ASSERT_MESSAGE("the open project's lock record is there", QFileInfo::exists(strLock));
        ShowActive(app);
        const bool bDialogs = g_bTestModeDialogs;
        g_bTestModeDialogs = false;
        CFileDialogListing listing(QStringLiteral("second.kpj"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
        g_bTestModeDialogs = bDialogs;
        CPPUNIT_ASSERT_EQUAL(1, listing.m_nShown);
        const std::string strNames = listing.m_names.join(u'|').toStdString();
        CPPUNIT_ASSERT_MESSAGE(strNames, listing.m_names.contains(QStringLiteral("first.kpj")));
        CPPUNIT_ASSERT_MESSAGE(strNames, listing.m_names.contains(QStringLiteral("second.kpj")));
        CPPUNIT_ASSERT_MESSAGE(strNames, !listing.m_names.contains(QStringLiteral("~$first.kpj")));
        CPPUNIT_ASSERT_EQUAL(SamePath(strFirst), SamePath(app.Doc()->GetPathName()));
    }

    // A Microsoft Project file brings no project name: the project takes its file's name,
    // and the window's title shows it in the brackets; a project file keeps its own name.
    void testImportedFileNamesItsProject()
    {
        const struct {
            const char* pszData;
            const char* pszFile;
            const char* pszTitle; // the window title, modification mark aside
        } cases[] = {{"formats/msp/outline.xml", "move-nowork.xml", "move-nowork - [move-nowork]"},
                     {"views/small.kpj", "plan12c.kpj", "plan12c.kpj - [small]"}};
        for (const auto& c : cases) {
            QTemporaryDir keep;
            const QString strPath = keep.filePath(QString::fromUtf8(c.pszFile));
            CPPUNIT_ASSERT(QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + u'/' + QString::fromUtf8(c.pszData),
                                       strPath));
            CAppFixture app;
            app.Commands().OpenHereOrNew(strPath);
            QString strTitle = app.fx.Frame()->windowTitle().trimmed();
            if (strTitle.startsWith(u'*'))
                strTitle.remove(0, 1);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszFile, std::string(c.pszTitle), strTitle.toStdString());
            app.Doc()->SetModifiedFlag(false);
        }
    }

    // Ctrl+S, Ctrl+O, Ctrl+N and F1 pressed in the window, and the quick-access toolbar's
    // Save clicked on a project never saved, do what their commands do.
    void testFileKeysAndQuickSave()
    {
        QTemporaryDir keep;
        QString strFirst;
        QString strSecond;
        WriteTwoProjects(keep, strFirst, strSecond);
        enum EInput { keySave, quickSave, keyOpen, keyNew, keyHelp };
        const struct {
            const char* pszName;
            EInput input;
        } cases[] = {{"Ctrl+S", keySave},
                     {"quick-access Save", quickSave},
                     {"Ctrl+O", keyOpen},
                     {"Ctrl+N", keyNew},
                     {"F1", keyHelp}};
        for (const auto& c : cases) {
            CAppFixture app;
            CDocumentJournal journal;
            CRecordingMainFrame desktop(journal);
            CMainFrame* pFrame = ShowActive(app);
            const QString strSaved = app.dir.filePath(QStringLiteral("typed.kpj"));
            switch (c.input) {
            case keySave:
            case quickSave:
                app.Doc()->m_pBase->m_pMainPack->m_strName = QStringLiteral("Typed");
                app.Doc()->SetModifiedFlag(true);
                CUnattendedAnswers::PushPath(app.dir.filePath(QStringLiteral("typed")));
                if (c.input == keySave) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
                } else {
                    // The idle update enables Save for the changed project.
                    app.Router()->UpdateUI();
                    QToolButton* pSave = pFrame->GetRibbonBar()->GetQuickAccessToolBar()->GetButton(11084);
                    CPPUNIT_ASSERT_MESSAGE(c.pszName, pSave);
                    QTest::mouseClick(pSave, Qt::LeftButton);
                }
                QApplication::processEvents();
                CPPUNIT_ASSERT_MESSAGE(c.pszName, QFileInfo::exists(strSaved));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, SamePath(strSaved), SamePath(app.Doc()->GetPathName()));
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !app.Doc()->IsModified());
                break;
            case keyOpen:
                CUnattendedAnswers::PushPath(strFirst);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
                QApplication::processEvents();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, SamePath(strFirst), SamePath(app.Doc()->GetPathName()));
                break;
            case keyNew:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
                QApplication::processEvents();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, int(app.listStarted.size()));
                CPPUNIT_ASSERT_MESSAGE(c.pszName, app.listStarted.front().isEmpty());
                break;
            case keyHelp: {
                journal.Clear();
                // Also F1 on a machine without a browser: the message names where the help is.
                CRecordingMessageBoxPresenter presenter;
                desktop.m_nShellResult = 2;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
                QApplication::processEvents();
                CPPUNIT_ASSERT(QStringList{QStringLiteral("shell open ") + LoadResourceString(24795)} ==
                               journal.From());
                CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
                CPPUNIT_ASSERT_EQUAL(26632, presenter.m_requests.first().nMessageId);
                CPPUNIT_ASSERT(presenter.m_requests.first().strText.contains(LoadResourceString(24795)));
                break;
            }
            }
            app.Doc()->SetModifiedFlag(false);
        }
    }

    // A key pressed over the start page runs its command as the page's items do: Ctrl+O
    // closes the start screen and opens the chosen project in the window; F1 opens the help
    // and leaves the start screen in front, as the page's help list does.
    void testKeysOverTheStartPage()
    {
        QTemporaryDir keep;
        QString strFirst;
        QString strSecond;
        WriteTwoProjects(keep, strFirst, strSecond);
        const struct {
            const char* pszName;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            bool bStartPageAfter;
            bool bOpensFirst;
        } cases[] = {{"Ctrl+O", Qt::Key_O, Qt::ControlModifier, false, true},
                     {"F1", Qt::Key_F1, Qt::NoModifier, true, false}};
        for (const auto& c : cases) {
            // A start without a file: the frame's backstage gets its start page.
            const QScopedValueRollback<bool> freshStart(g_bFreshStart, true);
            CAppFixture app;
            CDocumentJournal journal;
            CRecordingMainFrame desktop(journal);
            CMainFrame* pFrame = ShowActive(app);
            CRibbonBackstageView* pBackstage = pFrame->GetRibbonBar()->GetBackstageView();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pBackstage->HasStartPage());
            pBackstage->ShowStartPage();
            QApplication::processEvents();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pBackstage->IsOpen());
            if (c.bOpensFirst)
                CUnattendedAnswers::PushPath(strFirst);
            QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
            QApplication::processEvents();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bStartPageAfter, pBackstage->IsOpen());
            if (c.bOpensFirst)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, SamePath(strFirst), SamePath(app.Doc()->GetPathName()));
            else
                CPPUNIT_ASSERT_MESSAGE(c.pszName, QStringList{QStringLiteral("shell open ") + LoadResourceString(24795)} ==
                                                      journal.From());
            pBackstage->Close();
            app.Doc()->SetModifiedFlag(false);
        }
    }

    // Ctrl+O in a maximised window: the window stays maximised at its size and the view's
    // window fills the view, whatever smaller placement was remembered.
    void testOpenKeepsTheMaximisedWindow()
    {
        QTemporaryDir keep;
        QString strFirst;
        QString strSecond;
        WriteTwoProjects(keep, strFirst, strSecond);
        CAppFixture app;
        g_settings.Placement.MainFrame = QStringLiteral("0,1,-1,-1,-1,-1,10,10,400,300");
        CMainFrame* pFrame = app.fx.Frame();
        pFrame->showMaximized();
        QApplication::setActiveWindow(pFrame);
        CPPUNIT_ASSERT(QTest::qWaitForWindowActive(pFrame, 30000));
        app.fx.View()->GetViewWindow()->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        const QSize sizeFrame = pFrame->size();
        CUnattendedAnswers::PushPath(strFirst);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
        QApplication::processEvents();
        CPPUNIT_ASSERT_EQUAL(SamePath(strFirst), SamePath(app.Doc()->GetPathName()));
        CPPUNIT_ASSERT(pFrame->isMaximized());
        CPPUNIT_ASSERT_EQUAL(sizeFrame, pFrame->size());
        CPPUNIT_ASSERT_EQUAL(app.fx.View()->size(), app.fx.View()->GetViewWindow()->size());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CAppCommandsTest, "MainFrame");
