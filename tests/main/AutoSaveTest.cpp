// The auto-save tick of the main view and the recovery offer at the next start.
#include "BaseCalss/document/AutoSaveBackup.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "Main/KalmoroApp.h"
#include "Main/KalmoroViewAutoSave.h"
#include "Main/TerminationWatch.h"
#include "controls/VelmoraxStatusBar.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/VelmCommandLineInfo.h"
#include "platform/ui/WindowMessage.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <string>

namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

// The backup folder below a temporary state folder for the scope.
class CStateFolderScope
{
public:
    CStateFolderScope() : m_saved(qgetenv("XDG_STATE_HOME"))
    {
        CPPUNIT_ASSERT(m_folder.isValid());
        qputenv("XDG_STATE_HOME", m_folder.path().toUtf8());
    }
    ~CStateFolderScope()
    {
        if (m_saved.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", m_saved);
    }
    CStateFolderScope(const CStateFolderScope&) = delete;
    CStateFolderScope& operator=(const CStateFolderScope&) = delete;

    QString Root() const { return m_folder.path(); }
    QStringList Backups() const
    {
        return QDir(CAutoSaveBackup::GetFolder()).entryList({QStringLiteral("*.mbk")}, QDir::Files, QDir::Name);
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_saved;
};

// The fixture backup: the small project of a file that was at /home/ann/plans/Tower.kpj.
const QString g_strFixturePath = QStringLiteral("/home/ann/plans/Tower.kpj");

QString FixtureBackup()
{
    return QString::fromLocal8Bit(qgetenv("VELM_TEST_DATA")) + QStringLiteral("/autosave/Tower.mbk");
}

// Puts the fixture backup into the backup folder under the name its document gives it.
QString PlaceFixtureBackup()
{
    const QString strFolder = CAutoSaveBackup::GetFolder();
    CPPUNIT_ASSERT(QDir().mkpath(strFolder));
    const QString strBackup = CAutoSaveBackup::FileName(strFolder, QStringLiteral("Tower.kpj"), g_strFixturePath);
    CPPUNIT_ASSERT(QFile::copy(FixtureBackup(), strBackup));
    return strBackup;
}
} // namespace

class CAutoSaveTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CAutoSaveTest);
    CPPUNIT_TEST(testTickWritesBackup);
    CPPUNIT_TEST(testFailedTickIsReported);
    CPPUNIT_TEST(testFixtureBackupOfferedAndOpens);
    CPPUNIT_TEST(testNoDeletesTheBackups);
    CPPUNIT_TEST(testOnlyOneInstanceOffers);
    CPPUNIT_TEST(testTerminationKeepsRecoveryCopy);
    CPPUNIT_TEST_SUITE_END();

public:
    // The tick writes the backup of the open project into the state folder; inside an open
    // command bracket it writes nothing; closing the document removes the backup.
    void testTickWritesBackup()
    {
        CStateFolderScope state;
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.OpenNew();
        SendWindowMessage(fx.View(), CMainFrame::nMsgAutoSave);
        const QString strBackup = CAutoSaveBackup::FileName(CAutoSaveBackup::GetFolder(), pDoc->GetTitle(), QString());
        CPPUNIT_ASSERT(strBackup.startsWith(state.Root() + QStringLiteral("/Velmorax/")));
        CPPUNIT_ASSERT_EQUAL(S(QFileInfo(strBackup).fileName()), S(state.Backups().join(u'|')));
        CPPUNIT_ASSERT_EQUAL(S(strBackup), S(pDoc->m_strAutoSaveFile));

        CPPUNIT_ASSERT(QFile::remove(strBackup));
        CPPUNIT_ASSERT(pDoc->BeginCommand(23226));
        SendWindowMessage(fx.View(), CMainFrame::nMsgAutoSave);
        CPPUNIT_ASSERT(state.Backups().isEmpty());
        pDoc->EndCommand(23226, false);
        SendWindowMessage(fx.View(), CMainFrame::nMsgAutoSave);
        CPPUNIT_ASSERT_EQUAL(1, int(state.Backups().size()));

        fx.tmpl.CloseAll();
        CPPUNIT_ASSERT(state.Backups().isEmpty());
    }

    // A backup that cannot be written is named in the status bar; nothing else changes.
    void testFailedTickIsReported()
    {
        CStateFolderScope state;
        QFile blocker(state.Root() + QStringLiteral("/Velmorax"));
        CPPUNIT_ASSERT(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.OpenNew();
        const bool bModified = pDoc->IsModified();
        SendWindowMessage(fx.View(), CMainFrame::nMsgAutoSave);
        const QString strInfo = fx.Frame()->GetStatusBar()->GetPaneText(CMainFrame::nIdPaneInfo);
        const QString strExpected = FormatResourceString(CKalmoroViewAutoSave::nIdsAutoSaveFailed, QString());
        CPPUNIT_ASSERT_MESSAGE(S(strInfo), strInfo.startsWith(strExpected));
        CPPUNIT_ASSERT_MESSAGE(S(strInfo), strInfo.contains(CAutoSaveBackup::GetFolder()));
        CPPUNIT_ASSERT(pDoc->m_strAutoSaveFile.isEmpty());
        CPPUNIT_ASSERT_EQUAL(bModified, pDoc->IsModified());
    }

    // The backup left by an ended instance is offered at the next start; Yes opens it with
    // the path of its project file, modified, and the document owns the backup from then on.
    void testFixtureBackupOfferedAndOpens()
    {
        CStateFolderScope state;
        CApplicationPoolScope pool;
        const QString strBackup = PlaceFixtureBackup();
        CKalmoroApp app;
        CVelmCommandLineInfo commandLine;
        commandLine.ParseCommandLine({});
        CRecordingMessageBoxPresenter boxes(IDYES);
        CPPUNIT_ASSERT(app.ProcessShellCommand(commandLine));
        app.RecoverAutoSaveFiles();
        CPPUNIT_ASSERT_EQUAL(1, int(boxes.m_requests.size()));
        CPPUNIT_ASSERT_EQUAL(S(LoadResourceString(CKalmoroApp::nIdsRecoverBackups)), S(boxes.m_requests[0].strText));
        CPPUNIT_ASSERT_EQUAL(MB_YESNO | MB_ICONQUESTION, boxes.m_requests[0].nFlags);
        CKalmoroDoc* pDoc = app.GetTemplate().GetDocument();
        CPPUNIT_ASSERT_EQUAL(S(g_strFixturePath), S(pDoc->GetPathName()));
        CPPUNIT_ASSERT_MESSAGE(S(pDoc->GetTitle()), pDoc->GetTitle().startsWith(QStringLiteral("Tower.kpj")));
        CPPUNIT_ASSERT(pDoc->IsModified());
        CPack* pMain = pDoc->m_pBase->m_pMainPack;
        CPPUNIT_ASSERT_EQUAL(std::string("Tower"), S(pMain->m_strName));
        CPPUNIT_ASSERT_EQUAL(qint64(3), qint64(pMain->GetTaskCount()));
        CPPUNIT_ASSERT_EQUAL(S(strBackup), S(pDoc->m_strAutoSaveFile));
        CPPUNIT_ASSERT(CAutoSaveBackup::IsClaimed(strBackup));
        // The next tick writes the document's own backup and removes the recovered one.
        SendWindowMessage(app.GetMainFrame()->GetActiveView(), CMainFrame::nMsgAutoSave);
        const QString strOwn =
            CAutoSaveBackup::FileName(CAutoSaveBackup::GetFolder(), pDoc->GetTitle(), g_strFixturePath);
        CPPUNIT_ASSERT_EQUAL(S(QFileInfo(strOwn).fileName()), S(state.Backups().join(u'|')));
        app.GetTemplate().CloseAll();
        CPPUNIT_ASSERT(state.Backups().isEmpty());
    }

    void testNoDeletesTheBackups()
    {
        CStateFolderScope state;
        CApplicationPoolScope pool;
        PlaceFixtureBackup();
        CKalmoroApp app;
        CVelmCommandLineInfo commandLine;
        commandLine.ParseCommandLine({});
        CRecordingMessageBoxPresenter boxes(IDNO);
        CPPUNIT_ASSERT(app.ProcessShellCommand(commandLine));
        app.RecoverAutoSaveFiles();
        CPPUNIT_ASSERT_EQUAL(1, int(boxes.m_requests.size()));
        CPPUNIT_ASSERT(state.Backups().isEmpty());
        CPPUNIT_ASSERT(app.GetTemplate().GetDocument()->GetPathName().isEmpty());
        app.GetTemplate().CloseAll();
    }

    // While one instance holds the recovery, another asks nothing and keeps every backup;
    // without backups nothing is asked at all.
    void testOnlyOneInstanceOffers()
    {
        CStateFolderScope state;
        CApplicationPoolScope pool;
        CRecordingMessageBoxPresenter boxes(IDNO);
        CKalmoroApp first;
        first.RecoverAutoSaveFiles();
        CPPUNIT_ASSERT(boxes.m_requests.isEmpty());
        PlaceFixtureBackup();
        CKalmoroApp second;
        second.RecoverAutoSaveFiles();
        CPPUNIT_ASSERT(boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT_EQUAL(1, int(state.Backups().size()));
    }

    // SIGTERM with a modified project asks nothing: the project goes into its recovery copy,
    // its lock file goes, and the copy outlives the document; the next start offers it and
    // Yes brings the change back with the project's path.
    void testTerminationKeepsRecoveryCopy()
    {
        CStateFolderScope state;
        CApplicationPoolScope pool;
        QTemporaryDir folder;
        const QString strProject = folder.filePath(QStringLiteral("Tower.kpj"));
        {
            CKalmoroApp app;
            CKalmoroDoc* pDoc = app.GetTemplate().OpenDocumentFile(QString(), false);
            CPPUNIT_ASSERT(pDoc);
            CPPUNIT_ASSERT(pDoc->DoSave(strProject, 1));
            CPPUNIT_ASSERT(pDoc->m_pLock->IsLocked());
            pDoc->m_pBase->m_pMainPack->m_strName = QStringLiteral("Tower, changed");
            pDoc->SetModifiedFlag(true);
            CTerminationWatch watch(app);
            CRecordingMessageBoxPresenter boxes(IDCANCEL);
            watch.OnTerminate();
            CPPUNIT_ASSERT(boxes.m_requests.isEmpty());
            CPPUNIT_ASSERT(!pDoc->m_pLock->IsLocked());
            CPPUNIT_ASSERT_EQUAL(1, int(state.Backups().size()));
            app.GetTemplate().CloseAll();
        }
        CPPUNIT_ASSERT_EQUAL(1, int(state.Backups().size()));
        CKalmoroApp next;
        CVelmCommandLineInfo commandLine;
        commandLine.ParseCommandLine({});
        CRecordingMessageBoxPresenter boxes(IDYES);
        CPPUNIT_ASSERT(next.ProcessShellCommand(commandLine));
        next.RecoverAutoSaveFiles();
        CPPUNIT_ASSERT_EQUAL(1, int(boxes.m_requests.size()));
        CPPUNIT_ASSERT_EQUAL(S(LoadResourceString(CKalmoroApp::nIdsRecoverBackups)), S(boxes.m_requests[0].strText));
        CKalmoroDoc* pDoc = next.GetTemplate().GetDocument();
        CPPUNIT_ASSERT_EQUAL(S(QFileInfo(strProject).absoluteFilePath()),
                             S(QFileInfo(pDoc->GetPathName()).absoluteFilePath()));
        CPPUNIT_ASSERT_EQUAL(std::string("Tower, changed"), S(pDoc->m_pBase->m_pMainPack->m_strName));
        CPPUNIT_ASSERT(pDoc->IsModified());
        next.GetTemplate().CloseAll();
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CAutoSaveTest, "MainFrame");
