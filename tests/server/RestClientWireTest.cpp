#include "SisStandInProcess.h"

#include "server/RestHttpError.h"
#include "server/RestV2Client.h"

#include "foundation/XmlHelpers.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <functional>
#include <iterator>
#include <random>
#include <string>

using web::json::value;

namespace
{
enum class EBody { None, Json, Multipart };

// One endpoint call and what the server must see of it.
struct SWireCase {
    const char* pszName;
    std::function<void(CRestV2Client&)> call;
    const char* pszMethod;
    const char* pszPath;
    const char* pszQuery;
    EBody body;
    const char* pszJson = "";
    CRestV2Client::FormFields fields = {};
    const char* pszFileName = "";
    std::string strData = {};
};

// The boundary a multipart request announced in its Content-Type.
std::string AnnouncedBoundary(const value& entry)
{
    const std::string strType = CSisStandInProcess::Header(entry, "Content-Type");
    const std::string strPrefix = "multipart/form-data; boundary=";
    return strType.rfind(strPrefix, 0) == 0 ? strType.substr(strPrefix.size()) : std::string();
}
} // namespace

// Every endpoint against the stand-in server: method, path, query, headers and body as the
// server receives them.
class CRestClientWireTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRestClientWireTest);
    CPPUNIT_TEST(testEndpoints);
    CPPUNIT_TEST(testMultipartBodies);
    CPPUNIT_TEST(testBodiesKeepEveryByte);
    CPPUNIT_TEST(testHeaders);
    CPPUNIT_TEST(testCraftedUuidStaysInItsSegment);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_pServer = std::make_unique<CSisStandInProcess>();
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        m_client.Init(m_pServer->BaseUrl(), QString());
        m_client.m_strAcceptLanguage = QStringLiteral("en");
        m_client.Login(QStringLiteral("tester"), m_pServer->Password());
        m_document = CXmlDocument::Create();
        InitDocumentXML(m_document, u"kalmoro");
        m_pServer->ClearLog();
    }

    void tearDown() override { m_pServer.reset(); }

    void testEndpoints()
    {
        const CXmlNode node = m_document.GetDocumentElement();
        const std::string strXml = TextToUtf8(node.GetXml());
        const CXmlDocument target = CXmlDocument::Create();
        QString strText;
        const std::vector<SWireCase> cases = {
            {"GetClients", [](CRestV2Client& c) { c.GetClients("ReferenceRead"); }, "GET", "/api/v2/clients",
             "permission=ReferenceRead", EBody::None},
            {"GetClients empty", [](CRestV2Client& c) { c.GetClients(""); }, "GET", "/api/v2/clients", "permission=",
             EBody::None},
            {"GetClientTag", [](CRestV2Client& c) { c.GetClientTag(1, "PROJECT_SETTINGS", "1"); }, "GET",
             "/api/v2/clients/1/tags/PROJECT_SETTINGS", "default_value=1", EBody::None},
            {"GetClientTag no default", [](CRestV2Client& c) { c.GetClientTag(1, "T", ""); }, "GET",
             "/api/v2/clients/1/tags/T", "", EBody::None},
            {"GetParameter", [](CRestV2Client& c) { c.GetParameter("velmorax_timesheet.preset_shift_deep", "21"); },
             "GET", "/api/v2/parameters/velmorax_timesheet.preset_shift_deep", "default_value=21", EBody::None},
            {"GetPermissions", [](CRestV2Client& c) { c.GetPermissions(1); }, "GET", "/api/v2/clients/1/permissions", "",
             EBody::None},
            {"PostConfig", [&](CRestV2Client& c) { c.PostConfig(1, node); }, "POST", "/api/v2/clients/1/config", "",
             EBody::Multipart, "", {}, "upload.xml", strXml},
            {"PostSignature", [&](CRestV2Client& c) { c.PostSignature(1, 3, QStringLiteral("<s>\u00E4</s>")); }, "POST",
             "/api/v2/clients/1/signatures/3", "", EBody::Multipart, "", {}, "upload.xml", "<s>\xC3\xA4</s>"},
            {"PostFavorites", [&](CRestV2Client& c) { c.PostFavorites(1, node); }, "POST", "/api/v2/clients/1/favorites",
             "", EBody::Multipart, "", {}, "upload.xml", strXml},
            {"GetProjects", [](CRestV2Client& c) { c.GetProjects(1, "ProjectRead"); }, "GET", "/api/v2/clients/1/projects",
             "permission=ProjectRead", EBody::None},
            {"GetProjects no permission", [](CRestV2Client& c) { c.GetProjects(1, ""); }, "GET",
             "/api/v2/clients/1/projects", "", EBody::None},
            {"GetProject", [&](CRestV2Client& c) { c.GetProject(1, 4, target, {{"version_id", "5"}}); }, "GET",
             "/api/v2/clients/1/projects/4", "version_id=5", EBody::None},
            {"PostProject",
             [&](CRestV2Client& c) { c.PostProject(1, node, {{"folderId", "2"}, {"template", "false"}}); }, "POST",
             "/api/v2/clients/1/projects", "", EBody::Multipart, "", {{"folderId", "2"}, {"template", "false"}},
             "upload.xml", strXml},
            {"PostProjectsBulk", [&](CRestV2Client& c) { c.PostProjectsBulk(1, node, {{"notes", "n"}}); }, "POST",
             "/api/v2/clients/1/projects/bulk", "", EBody::Multipart, "", {{"notes", "n"}}, "upload.xml", strXml},
            {"GetProjectsBulk",
             [&](CRestV2Client& c) { c.GetProjectsBulk(1, target, {{"project_ids", "4,6"}, {"plan", "false"}}); },
             "GET", "/api/v2/clients/1/projects/bulk", "plan=false&project_ids=4,6", EBody::None},
            {"GetProjectVersion", [](CRestV2Client& c) { c.GetProjectVersion(1, 4); }, "GET",
             "/api/v2/clients/1/projects/4/version", "", EBody::None},
            {"GetProjectHistory", [](CRestV2Client& c) { c.GetProjectHistory(1, 4); }, "GET",
             "/api/v2/clients/1/projects/4/history", "", EBody::None},
            {"DeleteProject", [](CRestV2Client& c) { c.DeleteProject(1, 999999999); }, "DELETE",
             "/api/v2/clients/1/projects/999999999", "", EBody::None},
            {"LockProjects", [](CRestV2Client& c) { c.LockProjects(1, "4,6"); }, "POST", "/api/v2/clients/1/projects/lock",
             "project_ids=4,6", EBody::Json, "{}"},
            {"UnlockProjects", [](CRestV2Client& c) { c.UnlockProjects(1, "4,6"); }, "DELETE",
             "/api/v2/clients/1/projects/lock", "project_ids=4,6", EBody::None},
            {"GetReference", [&](CRestV2Client& c) { c.GetReference(1, target); }, "GET", "/api/v2/clients/1/reference", "",
             EBody::None},
            {"PostReference", [&](CRestV2Client& c) { c.PostReference(1, node); }, "POST", "/api/v2/clients/1/reference",
             "", EBody::Multipart, "", {}, "upload.xml", strXml},
            {"GetReferenceVersion", [](CRestV2Client& c) { c.GetReferenceVersion(1); }, "GET",
             "/api/v2/clients/1/reference/version", "", EBody::None},
            {"LockReference", [](CRestV2Client& c) { c.LockReference(1); }, "POST", "/api/v2/clients/1/reference/lock", "",
             EBody::Json, "{}"},
            {"UnlockReference", [](CRestV2Client& c) { c.UnlockReference(1); }, "DELETE",
             "/api/v2/clients/1/reference/lock", "", EBody::None},
            {"GetFolders", [](CRestV2Client& c) { c.GetFolders(1, "ProjectCreate"); }, "GET", "/api/v2/clients/1/folders",
             "permission=ProjectCreate", EBody::None},
            {"PostFolder top", [](CRestV2Client& c) { c.PostFolder(1, "Neu \xC3\xBC", -1); }, "POST",
             "/api/v2/clients/1/folders", "", EBody::Json, "{\"name\":\"Neu \xC3\xBC\"}"},
            {"PostFolder parent 0", [](CRestV2Client& c) { c.PostFolder(1, "N", 0); }, "POST", "/api/v2/clients/1/folders",
             "", EBody::Json, "{\"name\":\"N\",\"parentId\":0}"},
            {"DeleteFolder", [](CRestV2Client& c) { c.DeleteFolder(1, 999999999); }, "DELETE",
             "/api/v2/clients/1/folders/999999999", "", EBody::None},
            {"RenameFolder", [](CRestV2Client& c) { c.RenameFolder(1, 2, "R"); }, "PATCH", "/api/v2/clients/1/folders/2",
             "", EBody::Json, "{\"action\":\"rename\",\"name\":\"R\"}"},
            {"MoveFolder", [](CRestV2Client& c) { c.MoveFolder(1, 2, 9, "nextSibling"); }, "PATCH",
             "/api/v2/clients/1/folders/2", "", EBody::Json,
             "{\"action\":\"move\",\"position\":\"nextSibling\",\"targetFolderId\":9}"},
            {"GetPortfolios", [](CRestV2Client& c) { c.GetPortfolios(1, {{"only_combine", "true"}, {"portfolio_id", "7"}}); },
             "GET", "/api/v2/clients/1/portfolios", "only_combine=true&portfolio_id=7", EBody::None},
            {"PostPortfolio",
             [](CRestV2Client& c) {
                 value body = value::object();
                 body["name"] = value::string("P");
                 body["uuid"] = value::string("u");
                 c.PostPortfolio(1, body);
             },
             "POST", "/api/v2/clients/1/portfolios", "", EBody::Json, "{\"name\":\"P\",\"uuid\":\"u\"}"},
            {"PatchPortfolio",
             [](CRestV2Client& c) {
                 value body = value::object();
                 body["combine"] = value::boolean(true);
                 c.PatchPortfolio(1, 999999999, body);
             },
             "PATCH", "/api/v2/clients/1/portfolios/999999999", "", EBody::Json, "{\"combine\":true}"},
            {"RenamePortfolio", [](CRestV2Client& c) { c.RenamePortfolio(1, 5, "N"); }, "PATCH",
             "/api/v2/clients/1/portfolios/5", "", EBody::Json, "{\"name\":\"N\"}"},
            {"DeletePortfolio", [](CRestV2Client& c) { c.DeletePortfolio(1, 5); }, "DELETE",
             "/api/v2/clients/1/portfolios/5", "", EBody::None},
            {"PatchPortfolioProjectOrder", [](CRestV2Client& c) { c.PatchPortfolioProjectOrder(1, "4,6", "6,4"); },
             "PATCH", "/api/v2/clients/1/portfolios/projects/order", "", EBody::Json,
             "{\"projectIdsNew\":\"6,4\",\"projectIdsOld\":\"4,6\"}"},
            {"GetPortfolioConfig", [&](CRestV2Client& c) { c.GetPortfolioConfig(1, 5, target); }, "GET",
             "/api/v2/clients/1/portfolios/5/config", "", EBody::None},
            {"PostPortfolioConfig", [&](CRestV2Client& c) { c.PostPortfolioConfig(1, 5, node); }, "POST",
             "/api/v2/clients/1/portfolios/5/config", "", EBody::Multipart, "", {}, "upload.xml", strXml},
            {"GetPortfolioSignature", [&](CRestV2Client& c) { c.GetPortfolioSignature(1, 5, 2, strText); }, "GET",
             "/api/v2/clients/1/portfolios/5/signatures/2", "", EBody::None},
            {"PostPortfolioSignature", [&](CRestV2Client& c) { c.PostPortfolioSignature(1, 5, 2, QStringLiteral("<s/>")); },
             "POST", "/api/v2/clients/1/portfolios/5/signatures/2", "", EBody::Multipart, "", {}, "upload.xml", "<s/>"},
            {"GetPortfolioFavorites", [&](CRestV2Client& c) { c.GetPortfolioFavorites(1, 5, target); }, "GET",
             "/api/v2/clients/1/portfolios/5/favorites", "", EBody::None},
            {"PostPortfolioFavorites", [&](CRestV2Client& c) { c.PostPortfolioFavorites(1, 5, node); }, "POST",
             "/api/v2/clients/1/portfolios/5/favorites", "", EBody::Multipart, "", {}, "upload.xml", strXml},
            {"GetLinks", [](CRestV2Client& c) { c.GetLinks(1); }, "GET", "/api/v2/clients/1/links", "", EBody::None},
            {"PostLink",
             [](CRestV2Client& c) {
                 value body = value::object();
                 body["startTaskUuid"] = value::string("a");
                 body["finishTaskUuid"] = value::string("b");
                 body["delayTime"] = value::number(int64_t(90000));
                 body["bold"] = value::boolean(false);
                 c.PostLink(1, body);
             },
             "POST", "/api/v2/clients/1/links", "", EBody::Json,
             "{\"bold\":false,\"delayTime\":90000,\"finishTaskUuid\":\"b\",\"startTaskUuid\":\"a\"}"},
            {"DeleteLink", [](CRestV2Client& c) { c.DeleteLink(1, "a-1", "b-2"); }, "DELETE",
             "/api/v2/clients/1/links/a-1/b-2", "", EBody::None},
            {"PostAttachment",
             [](CRestV2Client& c) {
                 CMemFile file(QByteArray("attached", 8));
                 c.PostAttachment(1, 12, file, {{"project_id", "4"}});
             },
             "POST", "/api/v2/clients/1/attachments/12", "", EBody::Multipart, "", {{"project_id", "4"}}, "upload.bin",
             "attached"},
            {"Download attachment",
             [](CRestV2Client& c) {
                 CMemFile file;
                 c.Download(QStringLiteral("/api/v2/clients/1/attachments/12"), file,
                            {{"project_id", "4"}, {"portfolio_id", "-1"}});
             },
             "GET", "/api/v2/clients/1/attachments/12", "portfolio_id=-1&project_id=4", EBody::None},
            {"GetDmsFolders", [](CRestV2Client& c) { c.GetDmsFolders(1); }, "GET", "/api/v2/clients/1/dms/folders", "",
             EBody::None},
            {"GetDmsDocuments", [](CRestV2Client& c) { c.GetDmsDocuments(1, {{"project_ids", "4"}}); }, "GET",
             "/api/v2/clients/1/dms/documents", "project_ids=4", EBody::None},
            {"DownloadDmsDocument",
             [](CRestV2Client& c) {
                 CMemFile file;
                 c.DownloadDmsDocument(1, 4, 77, file);
             },
             "GET", "/api/v2/clients/1/dms/projects/4/documents/77", "", EBody::None},
            {"UploadDmsDocument",
             [](CRestV2Client& c) {
                 CMemFile file(QByteArray("pdf", 3));
                 c.UploadDmsDocument(1, 4, 3, QStringLiteral("7a5c-1"), &file, QStringLiteral("Plan"), QString());
             },
             "POST", "/api/v2/clients/1/dms/projects/4/folders/3/parent/7a5c-1/documents", "", EBody::Multipart, "",
             {{"name", "Plan"}}, "upload.bin", "pdf"},
            {"UpdateDmsDocument",
             [](CRestV2Client& c) { c.UpdateDmsDocument(1, 4, 77, nullptr, QString(), QStringLiteral("neu")); }, "POST",
             "/api/v2/clients/1/dms/projects/4/documents/77", "", EBody::Multipart, "", {{"description", "neu"}}},
            {"UpdateDmsDocumentParent",
             [](CRestV2Client& c) {
                 c.UpdateDmsDocumentParent(1, 4, 77, 0, QStringLiteral("u"), QStringLiteral("n"), QString());
             },
             "POST", "/api/v2/clients/1/dms/projects/4/documents/77", "", EBody::Multipart, "",
             {{"folderId", "0"}, {"name", "n"}, {"parentUuid", "u"}}},
            {"DeleteDmsDocument", [](CRestV2Client& c) { c.DeleteDmsDocument(1, 4, 77); }, "DELETE",
             "/api/v2/clients/1/dms/projects/4/documents/77", "", EBody::None},
        };
        for (const SWireCase& c : cases) {
            m_pServer->ClearLog();
            try {
                c.call(m_client);
            } catch (const std::exception&) {
                // Only what went on the wire counts here.
            }
            const std::vector<value> log = m_pServer->Log();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, size_t(1), log.size());
            const value& entry = log.front();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszMethod), entry.at("method").as_string());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszPath), entry.at("path").as_string());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszQuery), entry.at("query").as_string());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("Bearer "), CSisStandInProcess::Header(entry, "Authorization").substr(0, 7));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("en"), CSisStandInProcess::Header(entry, "Accept-Language"));
            const std::string strBody = CSisStandInProcess::Body(entry);
            switch (c.body) {
            case EBody::None:
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(), strBody);
                break;
            case EBody::Json:
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("application/json"),
                                             CSisStandInProcess::Header(entry, "Content-Type"));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszJson), strBody);
                break;
            case EBody::Multipart:
                CPPUNIT_ASSERT_EQUAL_MESSAGE(
                    c.pszName,
                    CRestV2Client::MakeMultipartBody(AnnouncedBoundary(entry), c.fields, c.pszFileName,
                                                     std::string(c.pszFileName) == "upload.xml" ? "application/xml"
                                                                                                : "application/octet-stream",
                                                     c.strData),
                    strBody);
                break;
            }
        }
    }

    void testMultipartBodies()
    {
        CMemFile file(QByteArray("\x00\x01\r\n", 4));
        m_client.UploadDmsDocument(1, 4, 3, QStringLiteral("p"), &file, QStringLiteral("Name"), QStringLiteral("Beschreibung"));
        value entry = m_pServer->LastRequest();
        const std::string strBoundary = AnnouncedBoundary(entry);
        CPPUNIT_ASSERT_EQUAL(size_t(43), strBoundary.size());
        const std::string strExpected = "--" + strBoundary + "\r\nContent-Disposition: form-data; name=\"description\"\r\n\r\nBeschreibung\r\n--" +
                                        strBoundary + "\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nName\r\n--" +
                                        strBoundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"upload.bin\"\r\n"
                                        "Content-Type: application/octet-stream\r\n\r\n" + std::string("\x00\x01\r\n", 4) +
                                        "\r\n--" + strBoundary + "--\r\n";
        CPPUNIT_ASSERT_EQUAL(strExpected, CSisStandInProcess::Body(entry));

        // Nothing to send but the closing line.
        try {
            m_client.UpdateDmsDocumentParent(1, 4, 999999999, -1, QString(), QString(), QString());
        } catch (const CRestHttpError&) {
        }
        entry = m_pServer->LastRequest();
        CPPUNIT_ASSERT_EQUAL("--" + AnnouncedBoundary(entry) + "--\r\n", CSisStandInProcess::Body(entry));

        // Every upload draws its own boundary.
        m_client.UploadDmsDocument(1, 4, 3, QStringLiteral("p"), &file, QStringLiteral("Name"), QString());
        CPPUNIT_ASSERT(AnnouncedBoundary(m_pServer->LastRequest()) != strBoundary);

        m_pServer->ClearLog();
        CMemFile empty;
        try {
            m_client.UploadDmsDocument(1, 4, 3, QStringLiteral("p"), &empty, QStringLiteral("Name"), QString());
            CPPUNIT_FAIL("empty file sent");
        } catch (const std::runtime_error& error) {
            CPPUNIT_ASSERT_EQUAL(std::string("Datei ist leer"), std::string(error.what()));
        }
        CMemFile read(QByteArray("abc", 3));
        read.SeekToEnd();
        try {
            m_client.PostAttachment(1, 1, read, {});
            CPPUNIT_FAIL("memory file without unread bytes sent");
        } catch (const std::runtime_error& error) {
            CPPUNIT_ASSERT_EQUAL(std::string("MemFile ist leer oder ung\xEF\xBF\xBDltig"), std::string(error.what()));
        }
        CPPUNIT_ASSERT(m_pServer->Log().empty());
    }

    // Generated file bytes (every byte value, then random ones) and generated names with
    // characters of every UTF-8 length arrive as sent.
    void testBodiesKeepEveryByte()
    {
        std::mt19937 random(2026);
        for (const int nSize : {1, 256, 5000}) {
            QByteArray data(nSize, '\0');
            for (int i = 0; i < nSize; ++i)
                data[i] = char(i < 256 ? 255 - i : int(random() % 256));
            CMemFile file(data);
            m_client.UploadDmsDocument(1, 4, 3, QStringLiteral("p"), &file, QStringLiteral("N"), QStringLiteral("B"));
            const value entry = m_pServer->LastRequest();
            const std::string strBoundary = AnnouncedBoundary(entry);
            const std::string strExpected =
                "--" + strBoundary + "\r\nContent-Disposition: form-data; name=\"description\"\r\n\r\nB\r\n--" +
                strBoundary + "\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nN\r\n--" + strBoundary +
                "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"upload.bin\"\r\n"
                "Content-Type: application/octet-stream\r\n\r\n" +
                data.toStdString() + "\r\n--" + strBoundary + "--\r\n";
            CPPUNIT_ASSERT_EQUAL(strExpected, CSisStandInProcess::Body(entry));
        }
        const char32_t pool[] = {U'a', U'"', U'\\', U'\n', U'\u00e4', U'\u20ac', U'\U0001F600', U'\u4e2d'};
        for (int n = 0; n < 20; ++n) {
            std::u32string strText;
            for (int i = 1 + n % 7; i > 0; --i)
                strText += pool[random() % std::size(pool)];
            const std::string strName = QString::fromUcs4(strText.data(), qsizetype(strText.size())).toStdString();
            try {
                m_client.PostFolder(1, strName, -1);
            } catch (const std::exception&) {
                // Only what went on the wire counts here.
            }
            const value body = value::parse(CSisStandInProcess::Body(m_pServer->LastRequest()));
            CPPUNIT_ASSERT_EQUAL(strName, body.at("name").as_string());
        }
    }

    void testHeaders()
    {
        CRestV2Client client;
        client.Init(m_pServer->BaseUrl(), QString());
        try {
            client.GetClients("ReferenceRead");
        } catch (const CRestHttpError& error) {
            CPPUNIT_ASSERT_EQUAL(401, error.m_status);
        }
        value entry = m_pServer->LastRequest();
        CPPUNIT_ASSERT_EQUAL(std::string("(none)"), CSisStandInProcess::Header(entry, "Authorization"));
        CPPUNIT_ASSERT_EQUAL(std::string("(none)"), CSisStandInProcess::Header(entry, "Accept-Language"));
        CPPUNIT_ASSERT(CSisStandInProcess::Header(entry, "User-Agent").rfind("cpprestsdk/", 0) == 0);

        client.m_strAcceptLanguage = QStringLiteral("de");
        client.Login(QStringLiteral("tester"), m_pServer->Password());
        entry = m_pServer->LastRequest();
        CPPUNIT_ASSERT_EQUAL(std::string("/api/v1/login"), entry.at("path").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("de"), CSisStandInProcess::Header(entry, "Accept-Language"));
        CPPUNIT_ASSERT_EQUAL(std::string("(none)"), CSisStandInProcess::Header(entry, "Authorization"));
        client.GetClients("ReferenceRead");
        entry = m_pServer->LastRequest();
        CPPUNIT_ASSERT_EQUAL("Bearer " + TextToUtf8(client.m_token), CSisStandInProcess::Header(entry, "Authorization"));
    }

    // A UUID taken from a crafted project reaches no other endpoint.
    void testCraftedUuidStaysInItsSegment()
    {
        CPPUNIT_ASSERT_THROW(m_client.DeleteLink(1, "../../projects/4", "x"), CRestHttpError);
        CPPUNIT_ASSERT_EQUAL(std::string("/api/v2/clients/1/links/..%2F..%2Fprojects%2F4/x"),
                             m_pServer->LastRequest().at("path").as_string());
        CPPUNIT_ASSERT_THROW(m_client.DeleteLink(1, "..", ".."), CRestHttpError);
        CPPUNIT_ASSERT_NO_THROW(m_client.GetProjectVersion(1, 4));
    }

private:
    std::unique_ptr<CSisStandInProcess> m_pServer;
    CRestV2Client m_client;
    CXmlDocument m_document;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRestClientWireTest, "Server");
