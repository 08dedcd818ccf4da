#include "SisStandInProcess.h"

#include "server/RestErrorReport.h"
#include "server/RestHttpError.h"
#include "server/RestV2Client.h"

#include "foundation/ResourceModule.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlError.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlPlainParser.h"
#include "platform/MemFile.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <cppunit/extensions/HelperMacros.h>

#include <atomic>
#include <functional>
#include <random>
#include <thread>

using web::json::value;

namespace
{
int SeededFolderId(CRestV2Client& client)
{
    return client.GetFolders(1, "ProjectRead").at("details").at(0).at("id").as_integer();
}

// The id of the seeded project of that name.
int ProjectId(CRestV2Client& client, const std::string& strName)
{
    const value answer = client.GetProjects(1, "ProjectRead");
    for (const value& project : answer.at("details").as_array()) {
        if (project.at("name").as_string() == strName)
            return project.at("id").as_integer();
    }
    return -1;
}

// A project answer of about nTasks * 170 bytes in the plain form, with text and values that
// need references and multi-byte characters.
std::string LargeProjectXml(int nTasks)
{
    std::string strXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project name=\"Gro\xC3\x9F\">\n<tasks>\n";
    for (int i = 0; i < nTasks; ++i)
        strXml += "  <task id=\"" + std::to_string(i) + "\" name=\"T&amp;" + std::to_string(i % 97) +
                  " \xE2\x82\xAC\" start=\"2024-07-01T08:00:00\" finish=\"2024-07-0" + std::to_string(1 + i % 9) +
                  "T17:00:00\"><note>a &lt; b\r\nline</note><links/></task>\n";
    return strXml + "</tasks>\n</project>\n";
}

// What a document loaded from an answer shows: its saved bytes and its parse error.
std::string Loaded(const CXmlDocument& document)
{
    const CXmlParseError& error = document.GetParseError();
    return document.SaveToBytes().toStdString() + "|" + std::to_string(error.nErrorCode) + " line " +
           std::to_string(error.nLine) + ":" + std::to_string(error.nLinePos) + " " + error.strReason.toStdString();
}

// Answers every connection with the same bytes (a head and a body that need not agree with
// it), then closes it; until it goes.
class CRawAnswerServer
{
public:
    explicit CRawAnswerServer(std::string strAnswer)
        : m_acceptor(m_context, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)),
          m_strAnswer(std::move(strAnswer))
    {
        m_thread = std::thread([this]() {
            for (;;) {
                boost::asio::ip::tcp::socket socket(m_context);
                boost::system::error_code error;
                m_acceptor.accept(socket, error);
                if (error || m_bStop)
                    return;
                boost::asio::streambuf head;
                boost::asio::read_until(socket, head, "\r\n\r\n", error);
                boost::asio::write(socket, boost::asio::buffer(m_strAnswer), error);
                socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, error);
                socket.close(error);
            }
        });
    }
    // The thread waiting for the next connection is given one to end with.
    ~CRawAnswerServer()
    {
        m_bStop = true;
        boost::asio::ip::tcp::socket socket(m_context);
        boost::system::error_code error;
        socket.connect(m_acceptor.local_endpoint(), error);
        m_thread.join();
    }
    CRawAnswerServer(const CRawAnswerServer&) = delete;
    CRawAnswerServer& operator=(const CRawAnswerServer&) = delete;

    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_acceptor.local_endpoint().port()); }

private:
    boost::asio::io_context m_context;
    boost::asio::ip::tcp::acceptor m_acceptor;
    std::string m_strAnswer;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

// The outcome of loading a project through the client: the document, or the exception's
// kind and text. bEarly: read while it arrives (as the client does), else (the parallel
// reading switched off, so it never reads early) from the complete answer.
std::string ProjectOutcome(CRestV2Client& client, bool bEarly, const std::function<void()>& prepare = {})
{
    if (prepare)
        prepare();
    if (!bEarly)
        CXmlPlainParser::SetParallel(size_t(-1), 1);
    std::string strOutcome;
    try {
        const CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document);
        client.GetProject(1, 1, document, {});
        strOutcome = Loaded(document);
    } catch (const std::exception& error) {
        strOutcome = std::string(typeid(error).name()) + ": " + error.what();
    }
    CXmlPlainParser::SetParallel(size_t(1) << 20, 0);
    return strOutcome;
}
} // namespace

// The REST client's verbs, statuses, re-login and failures against the stand-in server.
class CRestClientBehaviourTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRestClientBehaviourTest);
    CPPUNIT_TEST(testInit);
    CPPUNIT_TEST(testLogin);
    CPPUNIT_TEST(testAcceptedStatuses);
    CPPUNIT_TEST(testReloginOnce);
    CPPUNIT_TEST(testBrokenAnswers);
    CPPUNIT_TEST(testProjectVersions);
    CPPUNIT_TEST(testSizeLimit);
    CPPUNIT_TEST(testLanguageOfErrors);
    CPPUNIT_TEST(testLockConflict);
    CPPUNIT_TEST(testDocuments);
    CPPUNIT_TEST(testFoldersAndPortfolios);
    CPPUNIT_TEST(testLargeXmlReadWhileItArrives);
    CPPUNIT_TEST(testBrokenLargeXmlAnswersAsBefore);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        m_pServer = std::make_unique<CSisStandInProcess>();
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        m_client.Init(m_pServer->BaseUrl(), QString());
        m_client.m_strAcceptLanguage = QStringLiteral("en");
        m_client.Login(QStringLiteral("tester"), m_pServer->Password());
        m_pServer->ClearLog();
    }

    void tearDown() override { m_pServer.reset(); }

    void testInit()
    {
        CRestV2Client fresh;
        try {
            fresh.GetClients("ReferenceRead");
            CPPUNIT_FAIL("sent without Init");
        } catch (const std::runtime_error& error) {
            CPPUNIT_ASSERT_EQUAL(std::string("CRestV2Client ist nicht initialisiert. Bitte Init(baseUrl, token) aufrufen."),
                                 std::string(error.what()));
        }
        for (const char16_t* pszAddress : {u"", u"   "}) {
            try {
                m_client.Init(QString::fromUtf16(pszAddress), QStringLiteral("x"));
                CPPUNIT_FAIL("empty address taken");
            } catch (const std::invalid_argument& error) {
                CPPUNIT_ASSERT_EQUAL(std::string("baseUrl is empty"), std::string(error.what()));
            }
        }
        for (const char16_t* pszAddress : {u"ftp://127.0.0.1/", u"not an address", u"http://"})
            CPPUNIT_ASSERT_THROW(m_client.Init(QString::fromUtf16(pszAddress), QString()), std::exception);
        // The client still works with its earlier address and token.
        CPPUNIT_ASSERT(m_client.GetClients("ReferenceRead").at("details").is_array());
        CPPUNIT_ASSERT(m_pServer->Log().size() == 1);
    }

    void testLogin()
    {
        CRestV2Client client;
        client.Init(m_pServer->BaseUrl(), QString());
        try {
            client.Login(QStringLiteral("tester"), QStringLiteral("wrong"));
            CPPUNIT_FAIL("wrong password taken");
        } catch (const std::runtime_error& error) {
            CPPUNIT_ASSERT_EQUAL(std::string("HTTP-Fehler: 401"), std::string(error.what()));
            // The user is told in the interface's language why.
            CPPUNIT_ASSERT(LoadResourceModule().IsOk());
            CPPUNIT_ASSERT_EQUAL(LoadResourceString(26774).toStdString(), RestErrorUserText(error).toStdString());
        }
        CPPUNIT_ASSERT(client.m_token.isEmpty());
        client.Login(QStringLiteral("tester2"), m_pServer->Password2());
        CPPUNIT_ASSERT_EQUAL(qsizetype(40), client.m_token.size());
        // A login through the address without a trailing "/" reaches the same path.
        CRestV2Client other;
        other.Init(m_pServer->BaseUrl().chopped(1), QString());
        other.Login(QStringLiteral("tester"), m_pServer->Password());
        CPPUNIT_ASSERT_EQUAL(std::string("/api/v1/login"), m_pServer->LastRequest().at("path").as_string());
    }

    void testAcceptedStatuses()
    {
        const int nFolderId = SeededFolderId(m_client);
        m_pServer->Switch("next_status=201");
        try {
            m_client.RenameFolder(1, nFolderId, "R");
            CPPUNIT_FAIL("PATCH answered 201 accepted");
        } catch (const CRestHttpError& error) {
            CPPUNIT_ASSERT_EQUAL(std::string("Patch"), error.m_operation);
            CPPUNIT_ASSERT_EQUAL(201, error.m_status);
        }
        m_pServer->Switch("next_status=207");
        CPPUNIT_ASSERT_NO_THROW(m_client.PostConfig(1, CXmlDocument::Create().AsNode()));
        m_pServer->Switch("next_status=201");
        CPPUNIT_ASSERT(m_client.PostFolder(1, "F", -1).is_object());
        m_pServer->Switch("next_status=204");
        CPPUNIT_ASSERT(m_client.DeleteJson(QStringLiteral("/api/v2/clients/1/folders/1")).is_null());
        m_pServer->Switch("next_status=201");
        CPPUNIT_ASSERT_THROW(m_client.GetJson(QStringLiteral("/api/v2/clients")), CRestHttpError);
        m_pServer->Switch("next_status=201");
        CPPUNIT_ASSERT(m_client.GetJson(QStringLiteral("/api/v2/clients"), {}, {201}).is_object());
        try {
            m_client.DeleteFolder(1, 999999999);
            CPPUNIT_FAIL("unknown folder deleted");
        } catch (const CRestHttpError& error) {
            CPPUNIT_ASSERT_EQUAL(std::string("Del"), error.m_operation);
            CPPUNIT_ASSERT_EQUAL(404, error.m_status);
            CPPUNIT_ASSERT(std::string(error.what()).rfind("HTTP-Fehler beim Del: 404 Body: {", 0) == 0);
        }
        // A signature never stored is an empty answer, which leaves the text as it was.
        value body = value::object();
        body["name"] = value::string("P");
        const int nPortfolio = m_client.PostPortfolio(1, body).at("details").at("id").as_integer();
        QString strText = QStringLiteral("kept");
        m_client.GetPortfolioSignature(1, nPortfolio, 1, strText);
        CPPUNIT_ASSERT(strText == QStringLiteral("kept"));
        CPPUNIT_ASSERT_THROW(m_client.GetPortfolioSignature(1, 999999999, 1, strText), std::runtime_error);
    }

    void testReloginOnce()
    {
        int nCalls = 0;
        m_client.m_reloginHandler = [&]() {
            ++nCalls;
            m_client.Login(QStringLiteral("tester"), m_pServer->Password());
            return true;
        };
        const QString strOldToken = m_client.m_token;
        m_pServer->Switch("expire=1");
        const int nFolderId = m_client.PostFolder(1, "Nach Anmeldung", -1).at("details").at("id").as_integer();
        CPPUNIT_ASSERT(nFolderId > 0);
        CPPUNIT_ASSERT_EQUAL(1, nCalls);
        std::vector<value> log = m_pServer->Log();
        CPPUNIT_ASSERT_EQUAL(size_t(3), log.size()); // refused post, login, resend
        CPPUNIT_ASSERT_EQUAL("Bearer " + TextToUtf8(strOldToken), CSisStandInProcess::Header(log[0], "Authorization"));
        CPPUNIT_ASSERT_EQUAL("Bearer " + TextToUtf8(m_client.m_token), CSisStandInProcess::Header(log[2], "Authorization"));
        CPPUNIT_ASSERT_EQUAL(CSisStandInProcess::Body(log[0]), CSisStandInProcess::Body(log[2]));
        CPPUNIT_ASSERT(!CSisStandInProcess::Body(log[2]).empty());

        // A handler that gives up: the first 401 stands.
        m_client.m_reloginHandler = [&]() {
            ++nCalls;
            return false;
        };
        m_pServer->Switch("expire=1");
        m_pServer->ClearLog();
        try {
            m_client.GetClients("ReferenceRead");
            CPPUNIT_FAIL("401 accepted");
        } catch (const CRestHttpError& error) {
            CPPUNIT_ASSERT_EQUAL(401, error.m_status);
        }
        CPPUNIT_ASSERT_EQUAL(size_t(1), m_pServer->Log().size());

        // A second 401 is not retried again.
        m_client.m_reloginHandler = [&]() {
            ++nCalls;
            return true;
        };
        m_pServer->ClearLog();
        CPPUNIT_ASSERT_THROW(m_client.GetClients("ReferenceRead"), CRestHttpError);
        CPPUNIT_ASSERT_EQUAL(size_t(2), m_pServer->Log().size());
        CPPUNIT_ASSERT_EQUAL(3, nCalls);
    }

    // Broken answers end in exceptions of the standard family, never in a crash.
    void testBrokenAnswers()
    {
        for (const char* pszFault : {"fault=malformed_json", "fault=wrong_content_type"}) {
            m_pServer->Switch(pszFault);
            CPPUNIT_ASSERT_THROW_MESSAGE(pszFault, m_client.GetClients("ReferenceRead"), std::exception);
            CPPUNIT_ASSERT_THROW_MESSAGE(pszFault, m_client.GetClientTag(1, "T", "1"), std::exception);
        }
        // Text downloads do not look at the content type.
        QString strText;
        CPPUNIT_ASSERT_NO_THROW(m_client.GetText(QStringLiteral("/api/v2/clients/1/reference"), strText));
        CPPUNIT_ASSERT(strText.startsWith(QLatin1String("<html>")));
        m_pServer->Switch("fault=none");
        for (const char* pszMode : {"cut", "drop"}) {
            CRestV2Client client;
            client.Init(m_pServer->FaultUrl(pszMode), QStringLiteral("token"));
            CPPUNIT_ASSERT_THROW_MESSAGE(pszMode, client.GetClients("ReferenceRead"), std::exception);
            CMemFile file;
            CPPUNIT_ASSERT_THROW_MESSAGE(pszMode, client.DownloadDmsDocument(1, 1, 1, file), std::exception);
            CPPUNIT_ASSERT_THROW_MESSAGE(pszMode, client.PostFolder(1, "x", -1), std::exception);
        }
        CRestV2Client closed;
        closed.Init(QStringLiteral("http://127.0.0.1:1/"), QString());
        CPPUNIT_ASSERT_THROW(closed.GetClients("ReferenceRead"), std::exception);
    }

    void testProjectVersions()
    {
        const int nFolderId = SeededFolderId(m_client);
        const int nProjectId = ProjectId(m_client, "Project1");
        const CXmlDocument project = CXmlDocument::Create();
        InitDocumentXML(project);
        m_client.GetProject(1, nProjectId, project, {});
        const int nVersionId = GetAttributIntXML(project.GetDocumentElement(), u"version_id", -1);
        CPPUNIT_ASSERT(nVersionId > 0);
        const value created = m_client.PostProject(1, project.GetDocumentElement(),
                                                   {{"folderId", std::to_string(nFolderId)}, {"template", "false"}});
        const int nCopyId = created.at("details").at("projectId").as_integer();
        CPPUNIT_ASSERT(nCopyId != nProjectId);
        const value stored = m_client.PostProject(
            1, project.GetDocumentElement(),
            {{"projectId", std::to_string(nProjectId)}, {"versionId", std::to_string(nVersionId)}, {"template", "false"}});
        CPPUNIT_ASSERT(stored.at("details").at("versionId").as_integer() > nVersionId);
        CPPUNIT_ASSERT_EQUAL(stored.at("details").at("versionId").as_integer(),
                             m_client.GetProjectVersion(1, nProjectId).at("details").at("versionId").as_integer());
        CPPUNIT_ASSERT_EQUAL(size_t(2), m_client.GetProjectHistory(1, nProjectId).at("details").size());
        try {
            m_client.PostProject(1, project.GetDocumentElement(),
                                 {{"projectId", std::to_string(nProjectId)}, {"versionId", std::to_string(nVersionId)}});
            CPPUNIT_FAIL("stale version stored");
        } catch (const CRestHttpError& error) {
            CPPUNIT_ASSERT_EQUAL(std::string("Upload"), error.m_operation);
            CPPUNIT_ASSERT_EQUAL(409, error.m_status);
        }
        // An earlier version stays readable.
        const CXmlDocument earlier = CXmlDocument::Create();
        m_client.GetProject(1, nProjectId, earlier, {{"version_id", std::to_string(nVersionId)}});
        CPPUNIT_ASSERT_EQUAL(nVersionId, GetAttributIntXML(earlier.GetDocumentElement(), u"version_id", -1));
        // Bulk: both projects down in one document and up again in one request.
        const CXmlDocument bulk = CXmlDocument::Create();
        m_client.GetProjectsBulk(1, bulk, {{"project_ids", std::to_string(nProjectId) + "," + std::to_string(nCopyId)},
                                           {"plan", "false"}});
        CPPUNIT_ASSERT_EQUAL(2, bulk.GetDocumentElement().SelectNodes(u"kalmoro").GetLength());
        const value answer = m_client.PostProjectsBulk(1, bulk.GetDocumentElement(), {});
        CPPUNIT_ASSERT_EQUAL(size_t(2), answer.at("details").at("successes").size());
        CPPUNIT_ASSERT_EQUAL(size_t(0), answer.at("details").at("errors").size());
        // A download that is not XML leaves the document to tell.
        m_client.DeleteProject(1, nCopyId);
        CPPUNIT_ASSERT_THROW(m_client.GetProject(1, nCopyId, CXmlDocument::Create(), {}), std::runtime_error);
    }

    void testSizeLimit()
    {
        m_pServer->Switch("limit=1048576");
        const CXmlDocument project = CXmlDocument::Create();
        InitDocumentXML(project, u"kalmoro");
        SetAttributStringXML(project.GetDocumentElement(), u"probe", QString(2 * 1024 * 1024, QLatin1Char('N')));
        try {
            m_client.PostProject(1, project.GetDocumentElement(), {{"folderId", "2"}});
            CPPUNIT_FAIL("upload above the limit taken");
        } catch (const CRestHttpError& error) {
            CPPUNIT_ASSERT_EQUAL(std::string("Upload"), error.m_operation);
            CPPUNIT_ASSERT_EQUAL(413, error.m_status);
            const QString strText = DBHttpErrorText(error, QStringLiteral("Kundenprojekt"), 0);
            CPPUNIT_ASSERT(strText.contains(QLatin1String("Kundenprojekt")));
            CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(QLatin1String("2.0 MiB sent")));
            CPPUNIT_ASSERT(!strText.contains(FormatResourceString(26696, 413)));
            CPPUNIT_ASSERT(!strText.contains(QLatin1Char('{')));
        }
    }

    void testLanguageOfErrors()
    {
        QString strTexts[2];
        const char16_t* arrLanguages[] = {u"de", u"en"};
        for (int i = 0; i < 2; ++i) {
            m_client.m_strAcceptLanguage = QString::fromUtf16(arrLanguages[i]);
            try {
                m_client.DeletePortfolio(1, 999999999);
                CPPUNIT_FAIL("unknown portfolio deleted");
            } catch (const CRestHttpError& error) {
                strTexts[i] = DBHttpErrorText(error, QString(), 0);
            }
            CPPUNIT_ASSERT(!strTexts[i].isEmpty() && !strTexts[i].contains(QLatin1Char('{')));
        }
        CPPUNIT_ASSERT(strTexts[0] != strTexts[1]);
        CPPUNIT_ASSERT(strTexts[0].contains(QLatin1String("Portfolio 999999999")));
    }

    void testLockConflict()
    {
        const int nProject1 = ProjectId(m_client, "Project1");
        const int nProject2 = ProjectId(m_client, "Project2");
        CRestV2Client second;
        second.Init(m_pServer->BaseUrl(), QString());
        second.Login(QStringLiteral("tester2"), m_pServer->Password2());
        second.LockProjects(1, std::to_string(nProject2));
        const std::string strIds = std::to_string(nProject1) + "," + std::to_string(nProject2);
        try {
            m_client.LockProjects(1, strIds);
            CPPUNIT_FAIL("lock held by another user taken");
        } catch (const CRestHttpError& error) {
            CPPUNIT_ASSERT_EQUAL(409, error.m_status);
            CPPUNIT_ASSERT(std::string(error.what()).rfind("HTTP-Fehler beim Post: 409 Body: ", 0) == 0);
            const value details = value::parse(error.m_body).at("details");
            CPPUNIT_ASSERT_EQUAL(size_t(1), details.size());
            CPPUNIT_ASSERT_EQUAL(nProject2, details.at(0).at("projectId").as_integer());
            const QString strText = DBHttpErrorText(error, QString(), 0);
            CPPUNIT_ASSERT(strText.contains(QLatin1String("Project2")) && strText.contains(QLatin1String("Second User")));
        }
        // Nothing was locked by the refused request; the rest can be locked.
        m_client.LockProjects(1, std::to_string(nProject1));
        const value projects = m_client.GetProjects(1, "ProjectRead");
        for (const value& project : projects.at("details").as_array()) {
            if (project.at("id").as_integer() == nProject1 || project.at("id").as_integer() == nProject2)
                CPPUNIT_ASSERT(project.has_field("lockUserId"));
        }
        m_client.UnlockProjects(1, std::to_string(nProject1));
        second.UnlockProjects(1, std::to_string(nProject2));
        CPPUNIT_ASSERT_NO_THROW(m_client.LockProjects(1, strIds));
    }

    void testDocuments()
    {
        const int nProjectId = ProjectId(m_client, "Project1");
        const int nFolderId = m_client.GetDmsFolders(1).at("details").at(0).at("id").as_integer();
        QByteArray data(300000, '\0');
        for (int i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>(i * 7);
        CMemFile file(data);
        m_client.UploadDmsDocument(1, nProjectId, nFolderId, QStringLiteral("7a5c"), &file, QStringLiteral("Plan.pdf"),
                                   QStringLiteral("Grundriss"));
        const value documents = m_client.GetDmsDocuments(1, {{"project_ids", std::to_string(nProjectId)}});
        CPPUNIT_ASSERT_EQUAL(size_t(1), documents.at("details").size());
        const value document = documents.at("details").at(0);
        CPPUNIT_ASSERT_EQUAL(std::string("Plan.pdf"), document.at("name").as_string());
        CPPUNIT_ASSERT_EQUAL(300000, document.at("fileSize").as_integer());
        const int nDocumentId = document.at("id").as_integer();
        CMemFile download;
        m_client.DownloadDmsDocument(1, nProjectId, nDocumentId, download);
        CPPUNIT_ASSERT(download.GetData() == data);
        m_client.UpdateDmsDocumentParent(1, nProjectId, nDocumentId, -1, QStringLiteral("neu"), QString(), QString());
        CPPUNIT_ASSERT_EQUAL(std::string("neu"), m_client.GetDmsDocuments(1, {{"project_ids", std::to_string(nProjectId)}})
                                                     .at("details").at(0).at("parentUuid").as_string());
        m_client.DeleteDmsDocument(1, nProjectId, nDocumentId);
        CPPUNIT_ASSERT_EQUAL(size_t(0),
                             m_client.GetDmsDocuments(1, {{"project_ids", std::to_string(nProjectId)}}).at("details").size());
    }

    void testFoldersAndPortfolios()
    {
        const int nParent = SeededFolderId(m_client);
        const int nFirst = m_client.PostFolder(1, "DelMeFolder1", nParent).at("details").at("id").as_integer();
        const int nSecond = m_client.PostFolder(1, "NewFolder2", nParent).at("details").at("id").as_integer();
        for (const char* pszPosition : {"firstChild", "lastChild"})
            m_client.MoveFolder(1, nSecond, nParent, pszPosition);
        for (const char* pszPosition : {"prevSibling", "nextSibling", "firstChild"})
            m_client.MoveFolder(1, nSecond, nFirst, pszPosition);
        m_client.RenameFolder(1, nSecond, "RenameFolder2");
        // Nested sets: the renamed folder lies inside the first, which lies inside the parent.
        std::map<int, std::pair<int, int>> bounds;
        const value folders = m_client.GetFolders(1, "ProjectRead");
        for (const value& folder : folders.at("details").as_array())
            bounds[folder.at("id").as_integer()] = {folder.at("left").as_integer(), folder.at("right").as_integer()};
        const auto inside = [&bounds](int nInner, int nOuter) {
            return bounds[nOuter].first < bounds[nInner].first && bounds[nOuter].second > bounds[nInner].second;
        };
        CPPUNIT_ASSERT(inside(nSecond, nFirst) && inside(nFirst, nParent));

        value body = value::object();
        body["name"] = value::string("NewPortfolio1");
        const int nPortfolio = m_client.PostPortfolio(1, body).at("details").at("id").as_integer();
        value change = value::object();
        change["name"] = value::string("ChangePortfolio1");
        change["combine"] = value::boolean(true);
        change["folderIds"] = value::string(std::to_string(nSecond));
        change["projectIds"] = value::string(std::to_string(ProjectId(m_client, "Project1")));
        m_client.PatchPortfolio(1, nPortfolio, change);
        const value list = m_client.GetPortfolios(1, {{"only_combine", "true"}});
        CPPUNIT_ASSERT_EQUAL(size_t(1), list.at("details").size());
        CPPUNIT_ASSERT_EQUAL(std::string("ChangePortfolio1"), list.at("details").at(0).at("name").as_string());
        m_client.DeletePortfolio(1, nPortfolio);
        m_client.DeleteFolder(1, nFirst);
        CPPUNIT_ASSERT_EQUAL(size_t(1), m_client.GetFolders(1, "ProjectRead").at("details").size());
    }

    // A large project answer of the plain form is read while it arrives, into the document
    // that its complete bytes load into; answers that are not UTF-8, declare another
    // encoding, leave the plain form or end early load as they did without it (libxml2's
    // error included), and a large error answer throws the same.
    void testLargeXmlReadWhileItArrives()
    {
        const std::string strXml = LargeProjectXml(20000);
        CPPUNIT_ASSERT(strXml.size() > (size_t(2) << 20));
        {
            const CXmlDocument document = CXmlDocument::Create();
            InitDocumentXML(document);
            CPPUNIT_ASSERT(document.LoadBytes(QByteArray::fromStdString(strXml)));
            const size_t nBefore = CXmlPlainParser::ArrivingBuilds();
            const std::string strEarly = ProjectOutcome(m_client, true, [&]() { m_pServer->NextAnswer(200, strXml); });
            CPPUNIT_ASSERT_EQUAL(nBefore + 1, CXmlPlainParser::ArrivingBuilds());
            CPPUNIT_ASSERT_EQUAL(Loaded(document), strEarly);
        }
        std::mt19937 random(54);
        const auto at = [&]() { return strXml.find("<task ", random() % strXml.size()) + 10; };
        struct SCase {
            const char* pszName;
            int nStatus;
            std::string strBody;
        };
        std::vector<SCase> cases = {
            {"broken UTF-8", 200, strXml},
            {"cut UTF-8", 200, strXml},
            {"other encoding", 200, strXml},
            {"comment", 200, strXml},
            {"no root end", 200, strXml.substr(0, strXml.size() - 12)},
            {"text after the root", 200, strXml + "x"},
            {"error status", 500, strXml},
        };
        cases[0].strBody.insert(at(), "\xFF");
        cases[1].strBody.insert(at(), "\xE2\x82");
        cases[2].strBody.replace(30, 5, "ascii");
        cases[3].strBody.insert(at() - 10, "<!-- c -->");
        for (const SCase& test : cases) {
            const auto prepare = [&]() { m_pServer->NextAnswer(test.nStatus, test.strBody); };
            const size_t nBefore = CXmlPlainParser::ArrivingBuilds();
            const std::string strEarly = ProjectOutcome(m_client, true, prepare);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, nBefore, CXmlPlainParser::ArrivingBuilds());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.pszName, ProjectOutcome(m_client, false, prepare), strEarly);
        }
    }

    // Answers whose length disagrees with their body: a body that ends before its announced
    // length (the connection closes), and one longer than announced (read up to the length),
    // end as they did when the answer was read only whole.
    void testBrokenLargeXmlAnswersAsBefore()
    {
        const std::string strXml = LargeProjectXml(16000);
        CPPUNIT_ASSERT(strXml.size() / 2 > (size_t(1) << 20));
        const std::string strHead = "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nConnection: close\r\n";
        const std::string cases[] = {
            strHead + "Content-Length: " + std::to_string(strXml.size() + 5000) + "\r\n\r\n" + strXml,
            strHead + "Content-Length: " + std::to_string(strXml.size() / 2) + "\r\n\r\n" + strXml,
            strHead + "Content-Length: " + std::to_string(strXml.size() - 4) + "\r\n\r\n" + strXml,
        };
        for (const std::string& strAnswer : cases) {
            const std::string strCase = strAnswer.substr(strHead.size(), 30);
            CRawAnswerServer server(strAnswer);
            CRestV2Client client;
            client.Init(server.Url(), QStringLiteral("token"));
            const size_t nBefore = CXmlPlainParser::ArrivingBuilds();
            const std::string strEarly = ProjectOutcome(client, true);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nBefore, CXmlPlainParser::ArrivingBuilds());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, ProjectOutcome(client, false), strEarly);
        }
    }

private:
    std::unique_ptr<CSisStandInProcess> m_pServer;
    CRestV2Client m_client;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRestClientBehaviourTest, "Server");
