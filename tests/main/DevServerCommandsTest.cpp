// The developers' commands against the stand-in integration server in its own process (the
// pool check sequence, the portfolio endurance run), the random cross-project links beyond
// the threshold of 20 links, and the random role and employee assignments through the
// properties panel.
#include "Main/DevServerCommands.h"
#include "Main/DevCommands.h"
#include "Main/DevRandom.h"
#include "Main/MainProgressBar.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/schedule/SerialReach.h"
#include "controls/VelmoraxStatusBar.h"
#include "foundation/McpCallState.h"
#include "foundation/ResourceModule.h"
#include "foundation/ServerLockClient.h"
#include "foundation/ServerPoolClient.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlHelpers.h"
#include "platform/ui/CommandRouter.h"
#include "server/ApiClient.h"
#include "server/RestErrorReport.h"
#include "server/RestV2Client.h"
#include "server/SisSession.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"
#include "tests/server/SisStandInProcess.h"

#include <QSet>

#include <algorithm>

#include <cppunit/extensions/HelperMacros.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace
{
constexpr qint64 nHourSeconds = 3600;
constexpr qint64 nDaySeconds = 86400;

// The run time's 15-bit generator, written out for the expected draws.
class CPlainRand
{
public:
    explicit CPlainRand(quint32 nSeed) : m_nState(nSeed) {}
    int operator()()
    {
        m_nState = m_nState * 214013u + 2531011u;
        return int((m_nState >> 16) & 0x7FFF);
    }

private:
    quint32 m_nState;
};

// Stands in for the login and client dialogs.
class CRecordingLoginUi : public CServerLoginUi
{
public:
    CRecordingLoginUi() : m_pPrevious(SetServerLoginUi(this)) {}
    ~CRecordingLoginUi() override { SetServerLoginUi(m_pPrevious); }
    bool RunLoginDialog(QString&, QString&, QString&) override
    {
        ++m_nLoginDialogs;
        return false;
    }
    void ShowLoginError(const QString&) override {}
    bool RunClientDialog(bool) override
    {
        ++m_nClientDialogs;
        if (m_nChosenClient < 0)
            return false;
        g_nClientId = m_nChosenClient;
        return true;
    }

    int m_nLoginDialogs = 0;
    int m_nClientDialogs = 0;
    int m_nChosenClient = -1;

private:
    CServerLoginUi* m_pPrevious;
};

// The percentages the progress displays report, per display.
std::vector<std::pair<const CMainProgressBar*, int>> g_listProgress;
void RecordProgress(CMainProgressBar* pProgress, int nPercent)
{
    g_listProgress.emplace_back(pProgress, nPercent);
}

std::vector<std::pair<int, int>> g_listBeeps;
void RecordBeep(int nFrequency, int nMilliseconds)
{
    g_listBeeps.emplace_back(nFrequency, nMilliseconds);
}

// What the requests of the sequence were: method and the path after the client's id.
QStringList RequestsOf(CSisStandInProcess& server)
{
    QStringList list;
    for (const web::json::value& entry : server.Log()) {
        const QString strPath = QString::fromStdString(entry.at("path").as_string());
        list.append(QString::fromStdString(entry.at("method").as_string()) + u' ' +
                    strPath.mid(strPath.indexOf(QStringLiteral("/reference"))));
    }
    return list;
}

QString BoxTexts(const CRecordingMessageBoxPresenter& boxes)
{
    QStringList list;
    for (const SMessageBoxRequest& request : boxes.m_requests)
        list.append(request.strText);
    return list.join(u'|');
}

qsizetype UndoCount(CKalmoroDoc* pDoc)
{
    return pDoc->m_pBase->m_pCommandHistory->m_listUndo.GetCount();
}

QByteArray ProjectBytes(CKalmoroDoc* pDoc)
{
    return CDocumentFileFixture::ProjectBytes(pDoc->m_pBase->m_pMainPack, false);
}

// One employee of the generated pools.
struct SEmployee {
    int nId;
    int nRole;
    int nTeam;
    double dEfficiency; // 0: the attribute is absent
};

// Adds to the application pool the employee roles 1901, 2001, ... 2801, the teams 301-306
// and the employees, each employee as the only one of a person of its own.
void AddDrawRecords(const std::vector<SEmployee>& listEmployees)
{
    const CXmlDocument& document = g_reference.m_pXmlDocument;
    const CXmlNode root = document.GetDocumentElement();
    const CXmlNode roles = root.SelectSingleNode(u"employee_roles");
    for (int r = 0; r < 10; ++r) {
        const CXmlNode group = roles.AppendChild(document.CreateElement(u"employee_role_group"));
        SetAttributIntXML(group, u"id", 1900 + 100 * r);
        SetAttributIntXML(group, u"max_id", 1901 + 100 * r);
        SetAttributStringXML(group, u"name", QStringLiteral("Role group %1").arg(r));
        const CXmlNode role = group.AppendChild(document.CreateElement(u"employee_role"));
        SetAttributIntXML(role, u"id", 1901 + 100 * r);
        SetAttributStringXML(role, u"code", QStringLiteral("R%1").arg(r));
        SetAttributStringXML(role, u"cost", QStringLiteral("50"));
    }
    const CXmlNode teams = root.SelectSingleNode(u"teams");
    const CXmlNode teamGroup = teams.AppendChild(document.CreateElement(u"team_group"));
    SetAttributIntXML(teamGroup, u"id", 300);
    SetAttributIntXML(teamGroup, u"max_id", 306);
    for (int nTeam = 301; nTeam <= 306; ++nTeam) {
        const CXmlNode team = teamGroup.AppendChild(document.CreateElement(u"team"));
        SetAttributIntXML(team, u"id", nTeam);
        SetAttributStringXML(team, u"code", QStringLiteral("T%1").arg(nTeam));
        SetAttributStringXML(team, u"productivity", QStringLiteral("1"));
    }
    const CXmlNode employees = root.SelectSingleNode(u"employees");
    for (const SEmployee& employee : listEmployees) {
        const CXmlNode person = employees.AppendChild(document.CreateElement(u"employee_group"));
        SetAttributIntXML(person, u"id", employee.nId - 1);
        SetAttributIntXML(person, u"max_id", employee.nId);
        SetAttributStringXML(person, u"last_name", QStringLiteral("Person %1").arg(employee.nId));
        const CXmlNode item = person.AppendChild(document.CreateElement(u"employee"));
        SetAttributIntXML(item, u"id", employee.nId);
        SetAttributIntXML(item, u"idref_team", employee.nTeam);
        SetAttributIntXML(item, u"idref_employee_role", employee.nRole);
        if (employee.dEfficiency > 0)
            SetAttributDoubleXML(item, u"efficiency", employee.dEfficiency);
        SetAttributStringXML(item, u"cost", QStringLiteral("40"));
    }
    g_reference.BuildCaches();
}

// The frame's project: tasks of the main pack with ids 1...n, one working day each, one
// after the other.
struct SFrameProject {
    CMainFixture fx;
    CKalmoroDoc* pDoc = nullptr;

    SFrameProject()
    {
        pDoc = fx.OpenNew();
        fx.Frame()->resize(1200, 700);
    }
    CPack* Main() const { return pDoc->m_pBase->m_pMainPack; }
    CTask* AddTask(CPack* pPack, qint64 nDuration)
    {
        const qint64 tStart = Main()->GetStartTime() + qint64(pPack->m_tasks.GetCount()) * nDaySeconds;
        return pPack->NewTask(Main(), qint64(pPack->m_tasks.GetCount() + pPack->m_packs.GetCount() + 1), QPoint(),
                              tStart, nDuration > 0 ? 0 : tStart, nDuration, false, 0);
    }
    void Settle()
    {
        Main()->RebuildTime(3, true);
        pDoc->m_pBase->m_pCommandHistory->ClearUndo();
        pDoc->m_pBase->m_pCommandHistory->ClearRedo();
        fx.RetakePanel();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

// Puts back the program's tone generator and progress hook.
struct SHooks {
    PFN_CONSISTENCYBEEP pfnBeep = g_pfnConsistencyBeep;
    CMainProgressBar::ProgressHook pProgressHook = CMainProgressBar::GetProgressHook();
    SHooks()
    {
        g_listBeeps.clear();
        g_listProgress.clear();
        g_pfnConsistencyBeep = &RecordBeep;
        CMainProgressBar::SetProgressHook(&RecordProgress);
    }
    ~SHooks()
    {
        g_pfnConsistencyBeep = pfnBeep;
        CMainProgressBar::SetProgressHook(pProgressHook);
    }
};
} // namespace

class CDevServerCommandsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDevServerCommandsTest);
    CPPUNIT_TEST(testPoolSequenceSteps);
    CPPUNIT_TEST(testPoolSequenceLockedByAnotherUser);
    CPPUNIT_TEST(testPoolSequenceUnreachable);
    CPPUNIT_TEST(testPoolSequenceNeedsLoginAndClient);
    CPPUNIT_TEST(testPoolSequenceThroughTheRouting);
    CPPUNIT_TEST(testPortfolioEndurance);
    CPPUNIT_TEST(testPortfolioEnduranceRefused);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        m_pServer = std::make_unique<CSisStandInProcess>();
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        g_strWebUrl = m_pServer->BaseUrl();
        g_strUserName = QStringLiteral("tester");
        g_strPassword = m_pServer->Password();
        g_strJwtToken.clear();
        g_nClientId = -1;
        g_bServerInfoShown = true;
        g_restClient.m_strAcceptLanguage = QStringLiteral("en");
        g_bSuppressRestErrorBox = false;
        DBInitClient();
        CPPUNIT_ASSERT(DBLogin(false));
        const CXmlDocument clients = CXmlDocument::Create();
        InitDocumentXML(clients, u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetClients(QStringLiteral("ProjectRead"), clients));
        const CXmlNode client = clients.GetDocumentElement().SelectSingleNode(u"client[ @name = 'APITestCase' ]");
        CPPUNIT_ASSERT(!client.IsNull());
        m_nClientId = GetAttributIntXML(client, u"id", -1);
        g_nClientId = m_nClientId;
        m_pServer->ClearLog();
    }

    void tearDown() override
    {
        g_bSuppressRestErrorBox = false;
        SetServerDocumentClient(nullptr);
        SetServerLockClient(nullptr);
        SetServerPoolClient(nullptr);
        g_strWebUrl.clear();
        g_strUserName.clear();
        g_strPassword.clear();
        g_strJwtToken.clear();
        g_nClientId = -1;
        m_pServer.reset();
    }

    // The server's pool version.
    int ServerPoolVersion()
    {
        CRestV2Client client;
        client.Init(m_pServer->BaseUrl(), g_strJwtToken);
        return client.GetReferenceVersion(m_nClientId).at("details").at("versionId").as_integer();
    }

    // Each step of the sequence refused in turn (the n-th request of the run answers 409),
    // then none: the status texts shown up to the step, the request made, the box naming the
    // step after the server's own message; project, application pool and undo stay.
    void testPoolSequenceSteps()
    {
        const QString G = QStringLiteral("GetReference"), L = QStringLiteral("LockReference"),
                      S = QStringLiteral("SetReference"), U = QStringLiteral("IsUpdatedReference"),
                      I = QStringLiteral("IsLockReference");
        const QString strGet = QStringLiteral("GET /reference"), strLock = QStringLiteral("POST /reference/lock"),
                      strSet = QStringLiteral("POST /reference"), strVersion = QStringLiteral("GET /reference/version");
        const struct {
            int nFailRequest;
            QStringList listShown;
            QStringList listRequests;
            QString strResult;
            bool bServerMessage;
        } cases[] = {
            {1, {G}, {strGet}, G, false},
            {2, {G, L}, {strGet, strLock}, L, true},
            {3, {G, L, S}, {strGet, strLock, strSet}, S, true},
            {4, {G, L, S, U}, {strGet, strLock, strSet, strVersion}, U, true},
            {5, {G, L, S, U, L}, {strGet, strLock, strSet, strVersion, strLock}, L, true},
            {0, {G, L, S, U, L, I}, {strGet, strLock, strSet, strVersion, strLock}, I, false},
        };
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.OpenNew();
        for (const auto& c : cases) {
            const std::string name = "refused request " + std::to_string(c.nFailRequest);
            const QByteArray project = ProjectBytes(pDoc);
            const QString strPool = g_reference.m_pXmlDocument.GetXml();
            const qsizetype nUndo = UndoCount(pDoc);
            const int nVersion = ServerPoolVersion();
            m_pServer->ClearLog();
            if (c.nFailRequest > 0)
                m_pServer->Switch("fail_request=" + std::to_string(c.nFailRequest));
            CRecordingMessageBoxPresenter boxes;
            CDevServerCommands commands(pDoc);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.strResult.toStdString(),
                                         commands.RunServerPoolSequence().toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.listShown.join(u',').toStdString(),
                                         commands.GetShownTexts().join(u',').toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.listRequests.join(u',').toStdString(),
                                         RequestsOf(*m_pServer).join(u',').toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                name, c.listShown.last().toStdString(),
                fx.Frame()->GetStatusBar()->GetPaneText(CMainFrame::nIdPaneInfo).toStdString());
            // The server's message first when a shown request was refused, then the step.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name + ": " + BoxTexts(boxes).toStdString(),
                                         qsizetype(c.bServerMessage ? 2 : 1), boxes.m_requests.size());
            if (c.bServerMessage)
                CPPUNIT_ASSERT_MESSAGE(name, boxes.m_requests[0].strText.contains(QStringLiteral("was refused")));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.strResult.toStdString(),
                                         boxes.m_requests.last().strText.toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, quint32(16), boxes.m_requests.last().nFlags);
            // The upload is the only change on the server.
            const bool bUploaded = c.nFailRequest == 0 || c.nFailRequest > 3;
            CPPUNIT_ASSERT_MESSAGE(name, (ServerPoolVersion() > nVersion) == bUploaded);
            CPPUNIT_ASSERT_MESSAGE(name, ProjectBytes(pDoc) == project);
            CPPUNIT_ASSERT_MESSAGE(name, g_reference.m_pXmlDocument.GetXml() == strPool);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, nUndo, UndoCount(pDoc));
            CPPUNIT_ASSERT_MESSAGE(name, !pDoc->IsModified());
        }
        // The lock the run took is kept: the second user cannot take it.
        CRestV2Client second;
        second.Init(m_pServer->BaseUrl(), QString());
        second.Login(QStringLiteral("tester2"), m_pServer->Password2());
        bool bRefused = false;
        try {
            second.LockReference(m_nClientId);
        } catch (const std::exception&) {
            bRefused = true;
        }
        CPPUNIT_ASSERT(bRefused);
    }

    // A pool that another user holds: the sequence ends at the lock, the server's message
    // names the holder, the pool on the server stays.
    void testPoolSequenceLockedByAnotherUser()
    {
        CRestV2Client second;
        second.Init(m_pServer->BaseUrl(), QString());
        second.Login(QStringLiteral("tester2"), m_pServer->Password2());
        second.LockReference(m_nClientId);
        const int nVersion = ServerPoolVersion();
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.OpenNew();
        const QByteArray project = ProjectBytes(pDoc);
        CRecordingMessageBoxPresenter boxes;
        CDevServerCommands commands(pDoc);
        CPPUNIT_ASSERT_EQUAL(std::string("LockReference"), commands.RunServerPoolSequence().toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("GetReference,LockReference"),
                             commands.GetShownTexts().join(u',').toStdString());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), boxes.m_requests.size());
        CPPUNIT_ASSERT_MESSAGE(BoxTexts(boxes).toStdString(),
                               boxes.m_requests[0].strText.contains(QStringLiteral("Second User")));
        CPPUNIT_ASSERT_EQUAL(std::string("LockReference"), boxes.m_requests[1].strText.toStdString());
        CPPUNIT_ASSERT_EQUAL(nVersion, ServerPoolVersion());
        CPPUNIT_ASSERT(ProjectBytes(pDoc) == project);
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), UndoCount(pDoc));
    }

    // No server at the address: the read fails (it shows nothing of its own) and the box
    // names the first step; nothing changes.
    void testPoolSequenceUnreachable()
    {
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.OpenNew();
        const QByteArray project = ProjectBytes(pDoc);
        const QString strPool = g_reference.m_pXmlDocument.GetXml();
        g_restClient.Init(QStringLiteral("http://127.0.0.1:1/"), g_strJwtToken);
        g_strLastRestError.clear();
        CRecordingMessageBoxPresenter boxes;
        CDevServerCommands commands(pDoc);
        CPPUNIT_ASSERT_EQUAL(std::string("GetReference"), commands.RunServerPoolSequence().toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("GetReference"), commands.GetShownTexts().join(u',').toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("GetReference"), BoxTexts(boxes).toStdString());
        CPPUNIT_ASSERT(!g_strLastRestError.isEmpty());
        CPPUNIT_ASSERT(ProjectBytes(pDoc) == project);
        CPPUNIT_ASSERT(g_reference.m_pXmlDocument.GetXml() == strPool);
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), UndoCount(pDoc));
    }

    // Without a client the client choice comes first; without a token the login. A choice
    // or login that does not succeed ends the command before any request or text.
    void testPoolSequenceNeedsLoginAndClient()
    {
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.OpenNew();
        {
            CRecordingLoginUi ui;
            CRecordingMessageBoxPresenter boxes;
            g_nClientId = -1;
            CDevServerCommands commands(pDoc);
            CPPUNIT_ASSERT(commands.RunServerPoolSequence().isEmpty());
            CPPUNIT_ASSERT_EQUAL(1, ui.m_nClientDialogs);
            CPPUNIT_ASSERT(commands.GetShownTexts().isEmpty());
            CPPUNIT_ASSERT(boxes.m_requests.isEmpty());
            CPPUNIT_ASSERT(m_pServer->Log().empty());
            // The client chosen: the sequence runs for it.
            ui.m_nChosenClient = m_nClientId;
            CPPUNIT_ASSERT_EQUAL(std::string("IsLockReference"), commands.RunServerPoolSequence().toStdString());
            CPPUNIT_ASSERT_EQUAL(2, ui.m_nClientDialogs);
            CPPUNIT_ASSERT_EQUAL(m_nClientId, g_nClientId);
        }
        {
            // No token and a login that fails (wrong password, the dialog cancelled).
            CRecordingLoginUi ui;
            CRecordingMessageBoxPresenter boxes;
            g_strJwtToken.clear();
            g_strPassword = QStringLiteral("wrong");
            m_pServer->ClearLog();
            CDevServerCommands commands(pDoc);
            CPPUNIT_ASSERT(commands.RunServerPoolSequence().isEmpty());
            CPPUNIT_ASSERT_EQUAL(1, ui.m_nLoginDialogs);
            CPPUNIT_ASSERT(commands.GetShownTexts().isEmpty());
            CPPUNIT_ASSERT(boxes.m_requests.isEmpty());
            for (const web::json::value& entry : m_pServer->Log())
                CPPUNIT_ASSERT(entry.at("path").as_string().find("reference") == std::string::npos);
            // The stored values log in without a dialog.
            g_strPassword = m_pServer->Password();
            CPPUNIT_ASSERT_EQUAL(std::string("IsLockReference"), commands.RunServerPoolSequence().toStdString());
            CPPUNIT_ASSERT_EQUAL(1, ui.m_nLoginDialogs);
        }
    }

    // The command through the frame's routing, always enabled.
    void testPoolSequenceThroughTheRouting()
    {
        CMainFixture fx;
        fx.OpenNew();
        CRecordingMessageBoxPresenter boxes;
        CPPUNIT_ASSERT(fx.Frame()->GetCommandRouter()->Execute(CDevServerCommands::nIdServerPoolSequence));
        CPPUNIT_ASSERT_EQUAL(std::string("IsLockReference"), BoxTexts(boxes).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("IsLockReference"),
                             fx.Frame()->GetStatusBar()->GetPaneText(CMainFrame::nIdPaneInfo).toStdString());
    }

    // The seeded projects of the client as a new server portfolio, opened in the frame.
    int OpenSeededPortfolio(CKalmoroDoc* pDoc)
    {
        const CXmlDocument folders = CXmlDocument::Create();
        InitDocumentXML(folders, u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectModify"), m_nClientId, folders));
        QList<quint32> listIds;
        QStringList listText;
        for (const CXmlNode& project : folders.SelectNodes(u"//project")) {
            listIds.append(quint32(GetAttributIntXML(project, u"id", -1)));
            listText.append(QString::number(listIds.last()));
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), listIds.size());
        const int nPortfolioId = g_apiClient.CreatePortfolio(m_nClientId, QStringLiteral("Both"), QString());
        CPPUNIT_ASSERT(nPortfolioId > 0);
        CPPUNIT_ASSERT(g_apiClient.ChangePortfolio(m_nClientId, nPortfolioId, QStringLiteral("Both"), false, QString(),
                                                   listText.join(u' ')));
        CPPUNIT_ASSERT(
            pDoc->OnOpenDBPortfolio(m_nClientId, nPortfolioId, 1, QStringLiteral("Both"), listIds, {}, 0, 2, 0));
        CPPUNIT_ASSERT(pDoc->m_pBase->m_pMainPack->m_bPortfolio);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pDoc->m_pBase->m_pMainPack->m_packs.GetCount());
        pDoc->SetModifiedFlag(false);
        return nPortfolioId;
    }

    // The notes of the bulk uploads, in order.
    QStringList UploadNotes()
    {
        QStringList list;
        for (const web::json::value& entry : m_pServer->Log()) {
            const std::string strPath = entry.at("path").as_string();
            if (entry.at("method").as_string() != "POST" || strPath.find("bulk") == std::string::npos)
                continue;
            const QString strBody = QString::fromUtf8(CSisStandInProcess::Body(entry));
            const qsizetype nAt = strBody.indexOf(QStringLiteral(" from 500"));
            qsizetype nStart = nAt;
            while (nStart > 0 && strBody[nStart - 1].isDigit())
                --nStart;
            list.append(nAt < 0 ? QStringLiteral("(no notes)") : strBody.mid(nStart, nAt + 9 - nStart));
        }
        return list;
    }

    // Three rounds: each saves with its notes and reloads; the status text names the round,
    // the document ends modified. Not a portfolio: nothing at all.
    void testPortfolioEndurance()
    {
        const bool bAdjust = g_settings.bAdjustReference;
        const bool bNotes = g_settings.bVersionNotes;
        g_settings.bAdjustReference = true;
        g_settings.bVersionNotes = false;
        {
            CMainFixture fx;
            CKalmoroDoc* pDoc = fx.OpenNew();
            CRecordingMessageBoxPresenter boxes;
            {
                CDevServerCommands commands(pDoc);
                CPPUNIT_ASSERT_EQUAL(0, commands.RunPortfolioEndurance(3));
                CPPUNIT_ASSERT(commands.GetShownTexts().isEmpty());
                CPPUNIT_ASSERT(m_pServer->Log().empty());
                CPPUNIT_ASSERT(!pDoc->IsModified());
                // Through the frame's routing likewise.
                CPPUNIT_ASSERT(fx.Frame()->GetCommandRouter()->Execute(CDevServerCommands::nIdPortfolioEndurance));
                CPPUNIT_ASSERT(m_pServer->Log().empty());
            }
            OpenSeededPortfolio(pDoc);
            const QStringList listNames = {pDoc->m_pBase->m_pMainPack->m_packs.GetHead()->m_strName,
                                           pDoc->m_pBase->m_pMainPack->m_packs.GetTail()->m_strName};
            // The reloads keep the display state: the status date set here stays.
            const qint64 timeStatus = pDoc->m_pBase->m_pMainPack->m_timeStatus + 9 * nDaySeconds;
            pDoc->m_pBase->m_pMainPack->m_timeStatus = timeStatus;
            m_pServer->ClearLog();
            boxes.m_requests.clear();
            CDevServerCommands commands(pDoc);
            CPPUNIT_ASSERT_EQUAL(3, commands.RunPortfolioEndurance(3));
            const QStringList listRounds = {QStringLiteral("0 from 500"), QStringLiteral("1 from 500"),
                                            QStringLiteral("2 from 500")};
            CPPUNIT_ASSERT_EQUAL(listRounds.join(u',').toStdString(),
                                 commands.GetShownTexts().join(u',').toStdString());
            CPPUNIT_ASSERT_EQUAL(listRounds.join(u',').toStdString(), UploadNotes().join(u',').toStdString());
            CPPUNIT_ASSERT_EQUAL(std::string("2 from 500"),
                                 fx.Frame()->GetStatusBar()->GetPaneText(CMainFrame::nIdPaneInfo).toStdString());
            CPPUNIT_ASSERT(pDoc->IsModified());
            CPPUNIT_ASSERT_MESSAGE(BoxTexts(boxes).toStdString(), boxes.m_requests.isEmpty());
            // Reloaded: the same two projects.
            CPack* pMain = pDoc->m_pBase->m_pMainPack;
            CPPUNIT_ASSERT(pMain->m_bPortfolio);
            CPPUNIT_ASSERT_EQUAL(timeStatus, pMain->m_timeStatus);
            CPPUNIT_ASSERT_EQUAL(qsizetype(2), pMain->m_packs.GetCount());
            CPPUNIT_ASSERT_EQUAL(
                listNames.join(u',').toStdString(),
                (pMain->m_packs.GetHead()->m_strName + u',' + pMain->m_packs.GetTail()->m_strName).toStdString());
        }
        g_settings.bAdjustReference = bAdjust;
        g_settings.bVersionNotes = bNotes;
    }

    // Every save refused: no reload, the document not set modified, the project as it was;
    // the round's text is shown all the same.
    void testPortfolioEnduranceRefused()
    {
        const bool bAdjust = g_settings.bAdjustReference;
        g_settings.bAdjustReference = true;
        {
            CMainFixture fx;
            CKalmoroDoc* pDoc = fx.OpenNew();
            CRecordingMessageBoxPresenter boxes;
            OpenSeededPortfolio(pDoc);
            const QByteArray before = ProjectBytes(pDoc);
            const qsizetype nUndo = UndoCount(pDoc);
            const QString strPool = g_reference.m_pXmlDocument.GetXml();
            g_restClient.Init(QStringLiteral("http://127.0.0.1:1/"), g_strJwtToken);
            boxes.m_requests.clear();
            CDevServerCommands commands(pDoc);
            CPPUNIT_ASSERT_EQUAL(0, commands.RunPortfolioEndurance(2));
            CPPUNIT_ASSERT_EQUAL(std::string("0 from 500,1 from 500"),
                                 commands.GetShownTexts().join(u',').toStdString());
            CPPUNIT_ASSERT(!boxes.m_requests.isEmpty());
            CPPUNIT_ASSERT(!pDoc->IsModified());
            CPPUNIT_ASSERT(ProjectBytes(pDoc) == before);
            CPPUNIT_ASSERT_EQUAL(nUndo, UndoCount(pDoc));
            CPPUNIT_ASSERT(g_reference.m_pXmlDocument.GetXml() == strPool);
        }
        g_settings.bAdjustReference = bAdjust;
    }

private:
    std::unique_ptr<CSisStandInProcess> m_pServer;
    int m_nClientId = -1;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDevServerCommandsTest, "DevCommands");

// The commands that need no server: cross-project links and the assignment runs.
class CDevAssignCommandsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDevAssignCommandsTest);
    CPPUNIT_TEST(testCrossLinksGenerated);
    CPPUNIT_TEST(testRoleEmployeesCases);
    CPPUNIT_TEST(testRoleEmployeesGenerated);
    CPPUNIT_TEST(testRandomRolesGenerated);
    CPPUNIT_TEST_SUITE_END();

public:
    // Generated portfolios with up to a few hundred links: the number of attempts is 5 % of
    // the links counted plainly (the progress reports 0, 100/n, ... and 100); every new link
    // joins the tasks that the draws pick in two different projects, a combined project
    // counting by its parts.
    void testCrossLinksGenerated()
    {
        std::mt19937 random(10354);
        size_t nAllNew = 0;
        int nRoundsWithoutAttempt = 0;
        for (int nRound = 0; nRound < 30; ++nRound) {
            const std::string name = "round " + std::to_string(nRound);
            SHooks hooks;
            SFrameProject p;
            CPack* pMain = p.Main();
            // Projects: plain sub-packs, or combined ones whose parts are the projects.
            std::vector<CPack*> listProjects;
            const int nProjects = 1 + int(random() % 4);
            for (int n = 0; n < nProjects; ++n) {
                const qint64 tStart = pMain->GetStartTime();
                CPack* pSub = pMain->NewPack(pMain, n + 1, QPoint(), tStart, tStart + 200 * nDaySeconds);
                if (random() % 4 == 0) {
                    pSub->m_bCombine = 1;
                    for (int k = 0, nParts = 1 + int(random() % 2); k < nParts; ++k)
                        listProjects.push_back(
                            pSub->NewPack(pMain, k + 1, QPoint(), tStart, tStart + 200 * nDaySeconds));
                } else {
                    listProjects.push_back(pSub);
                }
            }
            // Tasks (some projects without) and links inside each project, earlier to later.
            std::map<CPack*, std::vector<CTask*>> mapTasks;
            int nLinks = 0;
            for (CPack* pProject : listProjects) {
                const int nTasks = random() % 5 == 0 ? 0 : 2 + int(random() % 15);
                const unsigned nDensity = random() % 4;
                for (int k = 0; k < nTasks; ++k)
                    mapTasks[pProject].push_back(p.AddTask(pProject, 8 * nHourSeconds));
                std::vector<CTask*>& tasks = mapTasks[pProject];
                for (size_t a = 0; a < tasks.size(); ++a) {
                    for (size_t b = a + 1; b < tasks.size(); ++b) {
                        if (random() % 4 >= nDensity)
                            continue;
                        pProject->AddSerial(new CSerial(tasks[a], tasks[b], 0));
                        ++nLinks;
                    }
                }
            }
            p.Settle();
            CSerials before;
            pMain->GetAllSerials(before, 6, false);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, qsizetype(nLinks), before.GetCount());
            QSet<QPair<qint64, qint64>> setBefore;
            for (const CSerial* pSerial : before)
                setBefore.insert({pSerial->m_pStart->m_nId, pSerial->m_pFinish->m_nId});

            const quint32 nSeed = quint32(random());
            CDevCommands commands(p.pDoc);
            commands.RandomCrossLinks(nSeed);

            // The attempts, from the progress of the command's own display.
            const int nCount = int(nLinks * 5 / 100);
            std::vector<int> listExpected;
            for (int i = 0; i < nCount; ++i)
                listExpected.push_back(i * 100 / nCount);
            listExpected.push_back(100);
            std::vector<int> listSeen;
            for (const auto& [pProgress, nPercent] : g_listProgress) {
                if (pProgress == g_listProgress.front().first)
                    listSeen.push_back(nPercent);
            }
            CPPUNIT_ASSERT_MESSAGE(name, listExpected == listSeen);

            // The pairs the draws pick, written out plainly.
            CPlainRand plain(nSeed);
            std::set<std::pair<qint64, qint64>> setPairs;
            const int nSize = int(listProjects.size());
            for (int i = 0; i < nCount; ++i) {
                CPack* pFirst = listProjects[size_t(plain() % nSize)];
                CPack* pSecond = listProjects[size_t(plain() % nSize)];
                if (pFirst == pSecond || mapTasks[pFirst].empty() || mapTasks[pSecond].empty())
                    continue;
                const qint64 nT = mapTasks[pFirst][size_t(plain() % int(mapTasks[pFirst].size()))]->m_nId;
                const qint64 nU = mapTasks[pSecond][size_t(plain() % int(mapTasks[pSecond].size()))]->m_nId;
                setPairs.insert({qMin(nT, nU), qMax(nT, nU)});
            }
            CSerials after;
            p.Main()->GetAllSerials(after, 6, false);
            std::set<std::pair<qint64, qint64>> setNew;
            for (const CSerial* pSerial : after) {
                const qint64 nStart = pSerial->m_pStart->m_nId;
                const qint64 nFinish = pSerial->m_pFinish->m_nId;
                if (!setBefore.contains({nStart, nFinish}))
                    setNew.insert({qMin(nStart, nFinish), qMax(nStart, nFinish)});
            }
            CPPUNIT_ASSERT_MESSAGE(name, setNew == setPairs);
            nAllNew += setNew.size();
            nRoundsWithoutAttempt += nCount == 0 ? 1 : 0;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, qsizetype(nLinks) + qsizetype(setNew.size()), after.GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 0, g_bSuppressMessageBoxes);
        }
        // The generated projects reach both sides of the threshold, and links are made.
        CPPUNIT_ASSERT(nAllNew > 10);
        CPPUNIT_ASSERT(nRoundsWithoutAttempt > 0 && nRoundsWithoutAttempt < 30);
    }

    // Worked cases on one task: two employees for a role of quantity 2 (volume 16 h each of
    // 32 h, efficiency from the pool or 1.0), one only where the role has one eligible
    // employee, none for a role without (team 306 and other roles do not count), and an
    // employee already held is not drawn again.
    void testRoleEmployeesCases()
    {
        const std::vector<SEmployee> listEmployees = {
            {5001, 1901, 301, 0.8}, {5101, 1901, 305, 0.0}, {5201, 1901, 306, 1.0}, {5301, 2001, 302, 1.5},
            {5401, 2101, 306, 1.0}, {5501, 2201, 303, 1.0}, {5601, 2201, 304, 0.5},
        };
        SHooks hooks;
        SFrameProject p;
        AddDrawRecords(listEmployees);
        CTask* pTask = p.AddTask(p.Main(), 32 * nHourSeconds);
        const qint64 nTaskId = pTask->m_nId;
        const auto addRole = [&](int nRole, quint32 nQuantity, qint64 nVolume) {
            auto* pRole = new CResourceVirtual(nRole);
            pRole->SetQuantity(nQuantity);
            pRole->SetUtilization(1.0);
            pRole->SetVolume(nVolume);
            pTask->GetResource().EditResourceVirtuals(typeResourceEmployeeRole).InsertSorted(pRole);
        };
        addRole(1901, 2, 32 * nHourSeconds);
        addRole(2001, 3, 30 * nHourSeconds);
        addRole(2101, 1, 8 * nHourSeconds);
        addRole(2201, 2, 20 * nHourSeconds);
        // 5501 is held already.
        auto* pHeld = new CResourceVirtual(5501);
        pHeld->SetUtilization(1.0);
        pHeld->SetEfficiency(1.0);
        pHeld->SetVolume(10 * nHourSeconds);
        pTask->GetResource().EditResourceVirtuals(typeResourceEmployee).InsertSorted(pHeld);
        CTask copy;
        copy.GetResource().Copy(pTask->GetResource());
        DevSrand(1);
        CPPUNIT_ASSERT_EQUAL(4, CDevServerCommands::DrawRoleEmployees(copy, &g_reference));
        const struct {
            int nId;
            double dEfficiency;
            qint64 nVolume;
        } expected[] = {{5001, 0.8, 16 * nHourSeconds},
                        {5101, 1.0, 16 * nHourSeconds},
                        {5301, 1.5, 10 * nHourSeconds},
                        {5501, 1.0, 10 * nHourSeconds},
                        {5601, 0.5, 10 * nHourSeconds}};
        const CResourceVirtuals& employees = copy.GetResource().GetResourceVirtuals(typeResourceEmployee);
        CPPUNIT_ASSERT_EQUAL(qsizetype(std::size(expected)), employees.GetCount());
        int i = 0;
        for (const CResourceVirtual* pEmployee : employees) {
            const std::string name = std::to_string(expected[i].nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, expected[i].nId, pEmployee->GetId());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, expected[i].dEfficiency, pEmployee->GetEfficiency());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 1.0, pEmployee->GetUtilization());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, expected[i].nVolume, pEmployee->GetVolume());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, expected[i].nVolume, pEmployee->GetVolumeOpen());
            ++i;
        }

        // The command: the same employees end on the task, through the panel in one step.
        p.Settle();
        CRecordingMessageBoxPresenter boxes(7);
        DevSrand(1);
        CPPUNIT_ASSERT(p.fx.Frame()->GetCommandRouter()->Execute(CDevServerCommands::nIdRoleEmployees));
        pTask = p.Main()->GetTaskById(nTaskId);
        QList<int> listIds;
        for (const CResourceVirtual* pEmployee : pTask->GetResource().GetResourceVirtuals(typeResourceEmployee))
            listIds.append(pEmployee->GetId());
        CPPUNIT_ASSERT((listIds == QList<int>{5001, 5101, 5301, 5501, 5601}));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), UndoCount(p.pDoc));
    }

    // Generated pools and projects against the draws written out plainly: for each task in
    // order, each role by id, the eligible employees in pool order, drawn until the quantity
    // or the new ones run out.
    void testRoleEmployeesGenerated()
    {
        std::mt19937 random(10430);
        size_t nAllDrawn = 0;
        for (int nRound = 0; nRound < 8; ++nRound) {
            const std::string name = "round " + std::to_string(nRound);
            std::vector<SEmployee> listEmployees;
            for (int k = 0, nCount = int(random() % 25); k < nCount; ++k) {
                listEmployees.push_back({6001 + 100 * k, 1901 + 100 * int(random() % 4), 301 + int(random() % 6),
                                         random() % 3 == 0 ? 0.0 : 0.5 + double(random() % 4) / 4});
            }
            SHooks hooks;
            SFrameProject p;
            AddDrawRecords(listEmployees);
            // Tasks of the main pack and of a sub-pack, with random role assignments.
            CPack* pSub = p.Main()->NewPack(p.Main(), 1, QPoint(), p.Main()->GetStartTime(),
                                            p.Main()->GetStartTime() + 100 * nDaySeconds);
            std::vector<std::pair<qint64, std::map<int, quint32>>> listTasks;
            for (int k = 0, nTasks = 1 + int(random() % 6); k < nTasks; ++k) {
                CTask* pTask = p.AddTask(k % 2 ? pSub : p.Main(), 8 * nHourSeconds * (1 + int(random() % 4)));
                std::map<int, quint32> mapRoles;
                for (int r = 0, nRoles = int(random() % 3); r < nRoles; ++r)
                    mapRoles[1901 + 100 * int(random() % 4)] = 1 + quint32(random() % 4);
                for (const auto& [nRole, nQuantity] : mapRoles) {
                    auto* pRole = new CResourceVirtual(nRole);
                    pRole->SetQuantity(nQuantity);
                    pRole->SetUtilization(1.0);
                    pRole->SetVolume(pTask->GetDuration() * nQuantity);
                    pTask->GetResource().EditResourceVirtuals(typeResourceEmployeeRole).InsertSorted(pRole);
                }
                listTasks.emplace_back(pTask->m_nId, mapRoles);
            }
            p.Settle();
            // The command's order: the main pack's tasks, then those below the sub-pack.
            std::stable_partition(listTasks.begin(), listTasks.end(), [&](const auto& task) {
                return p.Main()->m_tasks.Find(p.Main()->GetTaskById(task.first)) != nullptr;
            });
            const quint32 nSeed = quint32(random());
            CPlainRand plain(nSeed);
            std::map<qint64, std::set<int>> mapExpected;
            for (const auto& [nTaskId, mapRoles] : listTasks) {
                std::set<int>& held = mapExpected[nTaskId];
                for (const auto& [nRole, nQuantity] : mapRoles) {
                    std::vector<int> listEligible;
                    for (const SEmployee& employee : listEmployees) {
                        if (employee.nRole == nRole && employee.nTeam >= 301 && employee.nTeam <= 305)
                            listEligible.push_back(employee.nId);
                    }
                    quint32 nAdded = 0;
                    const auto newLeft = [&] {
                        for (int nId : listEligible) {
                            if (!held.count(nId))
                                return true;
                        }
                        return false;
                    };
                    while (nAdded < nQuantity && newLeft()) {
                        const int nId = listEligible[size_t(plain() % int(listEligible.size()))];
                        if (held.insert(nId).second)
                            ++nAdded;
                    }
                }
            }
            CRecordingMessageBoxPresenter boxes(7);
            DevSrand(nSeed);
            CDevServerCommands(p.pDoc).AssignRoleEmployees();
            for (const auto& [nTaskId, setIds] : mapExpected) {
                std::set<int> setSeen;
                const CTask* pTask = p.Main()->GetTaskById(nTaskId);
                CPPUNIT_ASSERT_MESSAGE(name, pTask);
                for (const CResourceVirtual* pEmployee : pTask->GetResource().GetResourceVirtuals(typeResourceEmployee))
                    setSeen.insert(pEmployee->GetId());
                CPPUNIT_ASSERT_MESSAGE(name + " task " + std::to_string(nTaskId), setSeen == setIds);
                nAllDrawn += setIds.size();
            }
        }
        CPPUNIT_ASSERT(nAllDrawn > 10);
    }

    // Generated main packs (task ids 1-n, some without duration, some with roles already)
    // against the draws written out plainly: the roles added per task with their
    // quantities, the primary-start flags, and the two closing tones.
    void testRandomRolesGenerated()
    {
        std::mt19937 random(10460);
        size_t nAllRoles = 0;
        int nAllPrimary = 0;
        for (int nRound = 0; nRound < 3; ++nRound) {
            const std::string name = "round " + std::to_string(nRound);
            SHooks hooks;
            SFrameProject p;
            AddDrawRecords({});
            struct STask {
                qint64 nDuration;
                std::map<int, quint32> mapRoles;
                bool bPrimaryStart = false;
            };
            std::map<qint64, STask> mapTasks;
            for (int k = 0, nTasks = 20 + int(random() % 30); k < nTasks; ++k) {
                const qint64 nDuration = random() % 6 == 0 ? 0 : 8 * nHourSeconds * (1 + int(random() % 3));
                CTask* pTask = p.AddTask(p.Main(), nDuration);
                STask task{pTask->GetDuration(), {}};
                if (random() % 5 == 0) {
                    auto* pRole = new CResourceVirtual(2801);
                    pRole->SetQuantity(1);
                    pRole->SetUtilization(1.0);
                    pRole->SetVolume(pTask->GetDuration());
                    pTask->GetResource().EditResourceVirtuals(typeResourceEmployeeRole).InsertSorted(pRole);
                    task.mapRoles[2801] = 1;
                }
                mapTasks[pTask->m_nId] = task;
            }
            p.Settle();
            for (auto& [nId, task] : mapTasks)
                task.nDuration = p.Main()->GetTaskById(nId)->GetDuration();
            const quint32 nSeed = quint32(random());
            CPlainRand plain(nSeed);
            for (int i = 0; i < 3000; ++i) {
                const auto it = mapTasks.find(plain() % 1000);
                if (it == mapTasks.end() || !it->second.mapRoles.empty() || it->second.nDuration <= 0)
                    continue;
                for (int m = 0, nCount = plain() % 5; m < nCount; ++m) {
                    const quint32 nQuantity = quint32(plain() % 3 + 1);
                    const int nRole = 1901 + 100 * (plain() % 10);
                    it->second.mapRoles.emplace(nRole, nQuantity);
                }
            }
            for (int i = 0; i < 500; ++i) {
                const auto it = mapTasks.find(plain() % 1000);
                if (it != mapTasks.end() && !it->second.mapRoles.empty())
                    it->second.bPrimaryStart = true;
            }
            CRecordingMessageBoxPresenter boxes(7);
            DevSrand(nSeed);
            CPPUNIT_ASSERT(p.fx.Frame()->GetCommandRouter()->Execute(CDevServerCommands::nIdRandomRoles));
            for (const auto& [nId, task] : mapTasks) {
                const std::string strTask = name + " task " + std::to_string(nId);
                const CTask* pTask = p.Main()->GetTaskById(nId);
                CPPUNIT_ASSERT_MESSAGE(strTask, pTask);
                std::map<int, quint32> mapSeen;
                for (const CResourceVirtual* pRole :
                     pTask->GetResource().GetResourceVirtuals(typeResourceEmployeeRole)) {
                    mapSeen[pRole->GetId()] = pRole->GetQuantity();
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask, 1.0, pRole->GetUtilization());
                }
                CPPUNIT_ASSERT_MESSAGE(strTask, mapSeen == task.mapRoles);
                nAllRoles += mapSeen.size();
                nAllPrimary += pTask->m_bPrimaryStart ? 1 : 0;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask, task.bPrimaryStart ? 1 : 0, int(pTask->m_bPrimaryStart));
            }
            CPPUNIT_ASSERT(g_listBeeps.size() >= 2);
            CPPUNIT_ASSERT((g_listBeeps[g_listBeeps.size() - 2] == std::pair<int, int>(7000, 200)));
            CPPUNIT_ASSERT((g_listBeeps.back() == std::pair<int, int>(5000, 200)));
        }
        CPPUNIT_ASSERT(nAllRoles > 20);
        CPPUNIT_ASSERT(nAllPrimary > 5);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDevAssignCommandsTest, "DevCommands");
