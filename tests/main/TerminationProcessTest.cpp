// The program as a process ended from outside. Started with a project and the MCP endpoint
// in a fresh profile, a client changes the project; SIGTERM then ends the process by itself
// (no question holds it), the recovery copy of the project stays in the state folder, and
// the next start offers it and brings the change back. The same with a portfolio whose
// member projects a client changed: each changed member gets its recovery copy, the
// unchanged one none, and the next start offers them all.
#include "BaseCalss/document/AutoSaveBackup.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "Main/KalmoroApp.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SettingsStore.h"
#include "foundation/VelmCommandLineInfo.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"
#include "tests/main/ProgramProfile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <string>

namespace
{
// The state folder of the profile for this process while it lives (the next start).
class CStateFolderScope
{
public:
    explicit CStateFolderScope(const QString& strFolder) : m_saved(qgetenv("XDG_STATE_HOME"))
    {
        qputenv("XDG_STATE_HOME", strFolder.toUtf8());
    }
    ~CStateFolderScope() { qputenv("XDG_STATE_HOME", m_saved); }
    CStateFolderScope(const CStateFolderScope&) = delete;
    CStateFolderScope& operator=(const CStateFolderScope&) = delete;

private:
    QByteArray m_saved;
};

// The first task of the project below the pack, depth first.
const CTask* FirstTask(const CPack* pPack)
{
    if (!pPack->m_tasks.IsEmpty())
        return pPack->m_tasks.GetHead();
    for (const CPack* pChild : pPack->m_packs) {
        if (const CTask* pTask = FirstTask(pChild))
            return pTask;
    }
    return nullptr;
}
} // namespace

class CTerminationProcessTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTerminationProcessTest);
    CPPUNIT_TEST(testSigtermKeepsRecoveryCopy);
    CPPUNIT_TEST(testSigtermKeepsChangedPortfolioMembers);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSigtermKeepsRecoveryCopy()
    {
        QTemporaryDir home;
        CPPUNIT_ASSERT(home.isValid());
        const QDir root(home.path());
        for (const char* pszFolder : {"config/Velmorax", "run", "state", "plans"})
            CPPUNIT_ASSERT(root.mkpath(QString::fromLatin1(pszFolder)));
        QFile::setPermissions(root.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString strProject = root.filePath(QStringLiteral("plans/small.kpj"));
        CPPUNIT_ASSERT(
            QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/small.kpj"), strProject));
        QFile::setPermissions(strProject, QFile::ReadOwner | QFile::WriteOwner);
        {
            // The profile: settings the program reads (of a build it takes) with the endpoint's
            // key.
            QSettings settings(root.filePath(QStringLiteral("config/Velmorax/Velmorax Project 10.0.ini")),
                               QSettings::IniFormat);
            const qint32 nBuild = qMax<qint32>(g_wVersionBuild, CSettingsStore::nBuildFirstRead);
            settings.setValue(QStringLiteral("Settings/nBuild"), QByteArray(reinterpret_cast<const char*>(&nBuild), 4));
            settings.setValue(QStringLiteral("Settings/Mcp.strApiKey"), QStringLiteral("k3y"));
        }
        qint64 timeStatusBefore = 0;
        {
            CMainFixture fx;
            CKalmoroDoc* pOriginal = fx.OpenNew();
            CPPUNIT_ASSERT(pOriginal->OnOpenDocument(strProject));
            timeStatusBefore = pOriginal->m_pBase->m_pMainPack->m_timeStatus;
        }
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), root.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        const unsigned nPort = FreePort();
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(home.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(VELM_PROGRAM), {QStringLiteral("-mcp:%1").arg(nPort), strProject});
        CPPUNIT_ASSERT(process.waitForStarted(nProgramWaitMs));

        const std::string strSession = OpenSession(nPort, process);
        CPPUNIT_ASSERT_MESSAGE(process.readAll().toStdString(), !strSession.empty());
        const SMcpHttpAnswer changed = Exchange(
            nPort,
            R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"velmorax_project_status_date_set","arguments":{"statusDate":"07.01.2025 12:00"}}})",
            strSession);
        CPPUNIT_ASSERT_MESSAGE(changed.strBody, changed.strBody.find("\"isError\":false") != std::string::npos);

        const std::string strOutput = CProgramProfile::Terminate(process);
        CPPUNIT_ASSERT_MESSAGE("the lock file is given back",
                               !QFile::exists(root.filePath(QStringLiteral("plans/~$small.kpj"))));

        // The next start, over the same state folder, offers the copy; Yes opens it with the
        // project's path and the change.
        const QByteArray savedState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", root.filePath(QStringLiteral("state")).toUtf8());
        const QStringList backups =
            QDir(CAutoSaveBackup::GetFolder()).entryList({QStringLiteral("*.mbk")}, QDir::Files);
        {
            CMainFixture fx;
            CKalmoroApp next;
            CVelmCommandLineInfo commandLine;
            commandLine.ParseCommandLine({});
            CRecordingMessageBoxPresenter boxes(IDYES);
            CPPUNIT_ASSERT(next.ProcessShellCommand(commandLine));
            next.RecoverAutoSaveFiles();
            // The offer comes first; the project's own notices at its open may follow.
            CPPUNIT_ASSERT(!boxes.m_requests.isEmpty());
            CPPUNIT_ASSERT_EQUAL(LoadResourceString(CKalmoroApp::nIdsRecoverBackups).toStdString(),
                                 boxes.m_requests[0].strText.toStdString());
            for (const SMessageBoxRequest& request : boxes.m_requests.mid(1))
                CPPUNIT_ASSERT_MESSAGE(request.strText.toStdString(),
                                       request.strText != LoadResourceString(CKalmoroApp::nIdsRecoverBackups));
            CKalmoroDoc* pDoc = next.GetTemplate().GetDocument();
            CPPUNIT_ASSERT_EQUAL(QFileInfo(strProject).absoluteFilePath().toStdString(),
                                 QFileInfo(pDoc->GetPathName()).absoluteFilePath().toStdString());
            CPPUNIT_ASSERT(pDoc->IsModified());
            CPPUNIT_ASSERT(pDoc->m_pBase->m_pMainPack->m_timeStatus != timeStatusBefore);
            next.GetTemplate().CloseAll();
        }
        qputenv("XDG_STATE_HOME", savedState);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strOutput, 1, int(backups.size()));
    }

    // A portfolio of three projects; a client renames a task in the first two. SIGTERM
    // leaves one recovery copy for each of those two and none for the third; the next
    // start offers them and opens them in turn: the first, replaced by the second, is
    // saved into its own file on Yes, the second stays open with its change.
    void testSigtermKeepsChangedPortfolioMembers()
    {
        CProgramProfile profile;
        const char* const pszProjects[] = {"plans/alpha.kpj", "plans/beta.kpj", "plans/gamma.kpj"};
        QStringList listPaths;
        QStringList listTaskUuids;
        for (const char* pszProject : pszProjects) {
            const QString strPath = profile.Path(pszProject);
            CPPUNIT_ASSERT(
                QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/small.kpj"), strPath));
            QFile::setPermissions(strPath, QFile::ReadOwner | QFile::WriteOwner);
            CMainFixture fx;
            CKalmoroDoc* pDoc = fx.OpenNew();
            CPPUNIT_ASSERT(pDoc->OnOpenDocument(strPath));
            // A project of its own: its own UUIDs and name.
            CPack* pMain = pDoc->m_pBase->m_pMainPack;
            pMain->RenewUUID();
            pMain->m_strName = QFileInfo(strPath).baseName();
            CPPUNIT_ASSERT(pDoc->OnSaveDocument(strPath));
            const CTask* pTask = FirstTask(pMain);
            CPPUNIT_ASSERT(pTask != nullptr);
            listPaths.append(QFileInfo(strPath).absoluteFilePath());
            listTaskUuids.append(pTask->GetUUID());
        }
        const QString strPortfolio = profile.Path("plans/plans.kpp");
        {
            QFile file(strPortfolio);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
            file.write((listPaths.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        }

        const unsigned nPort = FreePort();
        QProcess process;
        profile.Start(process, nPort);
        const std::string strSession = OpenSession(nPort, process);
        CPPUNIT_ASSERT_MESSAGE(process.readAll().toStdString(), !strSession.empty());
        const std::string strOpened = CallTool(nPort, strSession, 2, "velmorax_portfolio_file_open",
                                               "{\"path\":" + JsonString(strPortfolio) + "}");
        CPPUNIT_ASSERT_MESSAGE(strOpened, strOpened.find("\"isError\":false") != std::string::npos);
        for (int i = 0; i < 2; ++i) {
            const std::string strChanged = CallTool(nPort, strSession, 3 + i, "velmorax_task_update",
                                                    "{\"uuid\":" + JsonString(listTaskUuids[i]) +
                                                        ",\"name\":\"Changed " + std::to_string(i) + "\"}");
            CPPUNIT_ASSERT_MESSAGE(strChanged, strChanged.find("\"isError\":false") != std::string::npos);
        }

        const std::string strOutput = CProgramProfile::Terminate(process);
        for (const QString& strPath : listPaths)
            CPPUNIT_ASSERT_MESSAGE("the lock file is given back: " + strPath.toStdString(),
                                   !QFile::exists(QFileInfo(strPath).absolutePath() + QStringLiteral("/~$") +
                                                  QFileInfo(strPath).fileName()));
        const QStringList listBackups = profile.Backups();
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strOutput + listBackups.join(u',').toStdString(), qsizetype(2),
                                     listBackups.size());
        CPPUNIT_ASSERT(listBackups[0].startsWith(QStringLiteral("alpha.kpj")));
        CPPUNIT_ASSERT(listBackups[1].startsWith(QStringLiteral("beta.kpj")));

        // The next start, over the same state folder.
        {
            const CStateFolderScope state(profile.Path("state"));
            CMainFixture fx;
            CKalmoroApp next;
            CVelmCommandLineInfo commandLine;
            commandLine.ParseCommandLine({});
            CRecordingMessageBoxPresenter boxes(IDYES);
            CPPUNIT_ASSERT(next.ProcessShellCommand(commandLine));
            next.RecoverAutoSaveFiles();
            CPPUNIT_ASSERT(!boxes.m_requests.isEmpty());
            CPPUNIT_ASSERT_EQUAL(LoadResourceString(CKalmoroApp::nIdsRecoverBackups).toStdString(),
                                 boxes.m_requests[0].strText.toStdString());
            CKalmoroDoc* pDoc = next.GetTemplate().GetDocument();
            CPPUNIT_ASSERT_EQUAL(listPaths[1].toStdString(),
                                 QFileInfo(pDoc->GetPathName()).absoluteFilePath().toStdString());
            CPPUNIT_ASSERT(pDoc->IsModified());
            const CTask* pTask = FirstTask(pDoc->m_pBase->m_pMainPack);
            CPPUNIT_ASSERT(pTask != nullptr);
            CPPUNIT_ASSERT_EQUAL(std::string("Changed 1"), pTask->GetName().toStdString());
            CPPUNIT_ASSERT_EQUAL(listTaskUuids[1].toStdString(), pTask->GetUUID().toStdString());
            next.GetTemplate().CloseAll();
        }

        // The first member's change reached its file.
        CMainFixture reread;
        CKalmoroDoc* pFirst = reread.OpenNew();
        CPPUNIT_ASSERT(pFirst->OnOpenDocument(listPaths[0]));
        const CTask* pFirstTask = FirstTask(pFirst->m_pBase->m_pMainPack);
        CPPUNIT_ASSERT(pFirstTask != nullptr);
        CPPUNIT_ASSERT_EQUAL(std::string("Changed 0"), pFirstTask->GetName().toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("alpha"), pFirst->m_pBase->m_pMainPack->m_strName.toStdString());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTerminationProcessTest, "MainFrame");
