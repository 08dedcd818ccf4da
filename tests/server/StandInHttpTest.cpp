#include "SisStandInProcess.h"
#include "StandInSession.h"

#include "server/RestV2Client.h"

#include "foundation/XmlHelpers.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace
{
constexpr int kWaitMs = 30000;
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's shadow memory alone reserves more than such a limit.
constexpr rlim_t kAddressSpace = 0;
#else
constexpr rlim_t kAddressSpace = rlim_t(3) << 30;
#endif

struct SRawAnswer {
    int nStatus = 0;
    std::map<std::string, std::string> headers; // names in lower case
    std::string strBody;
};

// One connection to the stand-in, written and read byte for byte, to see its HTTP framing
// as it is on the wire.
class CRawConnection
{
public:
    // A receive buffer above 0 is set before connecting (a small one keeps the server's
    // answer waiting in the server's socket).
    explicit CRawConnection(int nPort, int nReceiveBuffer = 0) : m_nSocket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        if (m_nSocket >= 0 && nReceiveBuffer > 0)
            ::setsockopt(m_nSocket, SOL_SOCKET, SO_RCVBUF, &nReceiveBuffer, sizeof nReceiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(nPort));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_bConnected =
            m_nSocket >= 0 && ::connect(m_nSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~CRawConnection()
    {
        if (m_nSocket >= 0)
            ::close(m_nSocket);
    }
    CRawConnection(const CRawConnection&) = delete;
    CRawConnection& operator=(const CRawConnection&) = delete;

    bool IsConnected() const { return m_bConnected; }

    void Send(const std::string& strBytes)
    {
        for (size_t nSent = 0; nSent < strBytes.size();) {
            pollfd descriptor{m_nSocket, POLLOUT, 0};
            if (::poll(&descriptor, 1, kWaitMs) <= 0)
                return;
            const ssize_t nWritten = ::send(m_nSocket, strBytes.data() + nSent, strBytes.size() - nSent, MSG_NOSIGNAL);
            if (nWritten <= 0)
                return;
            nSent += size_t(nWritten);
        }
    }

    // One answer: status line, header and a body of the announced length (none: empty).
    bool ReadAnswer(SRawAnswer& answer)
    {
        size_t nHeadEnd = 0;
        while ((nHeadEnd = m_buffer.find("\r\n\r\n")) == std::string::npos) {
            if (!Fill())
                return false;
        }
        const std::string strHead = m_buffer.substr(0, nHeadEnd);
        m_buffer.erase(0, nHeadEnd + 4);
        if (strHead.rfind("HTTP/1.1 ", 0) != 0)
            return false;
        answer.nStatus = std::stoi(strHead.substr(9, 3));
        size_t nLine = strHead.find("\r\n");
        while (nLine != std::string::npos) {
            const size_t nStart = nLine + 2;
            nLine = strHead.find("\r\n", nStart);
            const std::string strLine = strHead.substr(nStart, nLine == std::string::npos ? nLine : nLine - nStart);
            const size_t nColon = strLine.find(':');
            std::string strName = strLine.substr(0, nColon);
            for (char& ch : strName)
                ch = char(std::tolower(static_cast<unsigned char>(ch)));
            answer.headers[strName] = strLine.substr(nColon + 2);
        }
        const auto itLength = answer.headers.find("content-length");
        const size_t nLength = itLength == answer.headers.end() ? 0 : std::stoul(itLength->second);
        while (m_buffer.size() < nLength) {
            if (!Fill())
                return false;
        }
        answer.strBody = m_buffer.substr(0, nLength);
        m_buffer.erase(0, nLength);
        return true;
    }

    // True when the server closes the connection with nothing more to read.
    bool EndsWithoutMore()
    {
        while (Fill()) {
        }
        return m_buffer.empty() && m_bClosed;
    }

private:
    bool Fill()
    {
        pollfd descriptor{m_nSocket, POLLIN, 0};
        if (::poll(&descriptor, 1, kWaitMs) <= 0)
            return false;
        char chunk[65536];
        const ssize_t nRead = ::recv(m_nSocket, chunk, sizeof chunk, 0);
        if (nRead <= 0) {
            m_bClosed = true;
            return false;
        }
        m_buffer.append(chunk, size_t(nRead));
        return true;
    }

    int m_nSocket;
    bool m_bConnected = false;
    bool m_bClosed = false;
    std::string m_buffer;
};
} // namespace

namespace
{
// The process's peak resident memory in KiB (VmHWM), -1 when it cannot be read.
long long PeakResidentKib(qint64 nProcessId)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(nProcessId));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}

// A seed folder of one client with the list's root attributes and link attributes given.
QString WriteSeedFolder(const QString& strFolder, const char* pszRootAttributes, const char* pszLinkAttributes)
{
    QDir().mkpath(strFolder);
    QFile pool(strFolder + QStringLiteral("/pool.xml"));
    pool.open(QIODevice::WriteOnly);
    pool.write("<kalmoro/>");
    QFile list(strFolder + QStringLiteral("/standin-seeds.xml"));
    list.open(QIODevice::WriteOnly);
    list.write(QByteArray("<standin_seeds ") + pszRootAttributes +
               "><users><user login=\"tester\" name=\"Test User\"/></users><client name=\"C\" pool=\"pool.xml\">"
               "<link " +
               pszLinkAttributes + "/></client></standin_seeds>");
    return strFolder;
}

std::string Hex(size_t nValue, bool bUpper)
{
    char szText[32];
    std::snprintf(szText, sizeof szText, bUpper ? "%zX" : "%zx", nValue);
    return szText;
}
} // namespace

// The stand-in's own HTTP/1.1 listener on the wire: request bodies in chunks, persistent
// connections and their end, malformed requests and answers without a body.
class CStandInHttpTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CStandInHttpTest);
    CPPUNIT_TEST(testChunkedBodiesArriveWhole);
    CPPUNIT_TEST(testConnectionEnds);
    CPPUNIT_TEST(testPipelinedRequestsAnsweredInOrder);
    CPPUNIT_TEST(testNoContentHasNoBody);
    CPPUNIT_TEST(testVersionsDownloadTheirOwnXml);
    CPPUNIT_TEST(testHostileChunkSizesRefused);
    CPPUNIT_TEST(testDeclaredUploadGrowsWithItsBytes);
    CPPUNIT_TEST(testIdleConnectionsMakeRoom);
    CPPUNIT_TEST(testConnectionsInsideRequestsKeepTheirPlace);
    CPPUNIT_TEST(testSilentConnectionsClosed);
    CPPUNIT_TEST(testAnswersNotTakenEndTheConnection);
    CPPUNIT_TEST(testLoginBesideClientsHoldingConnections);
    CPPUNIT_TEST(testSeedValuesOfTheWrongKindRefused);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_pServer = std::make_unique<CSisStandInProcess>();
        CPPUNIT_ASSERT(m_pServer->IsRunning());
    }
    void tearDown() override { m_pServer.reset(); }

    // Generated bodies of any bytes, cut into chunks of random sizes (hex digits in either
    // case, extensions, trailers): the stand-in takes in exactly the bytes sent, which its
    // next answer hands back on the same connection.
    void testChunkedBodiesArriveWhole()
    {
        std::mt19937 generator(5401);
        CRawConnection connection(Port());
        CPPUNIT_ASSERT(connection.IsConnected());
        for (int nCase = 0; nCase < 40; ++nCase) {
            const size_t nSize = nCase == 0 ? 0 : generator() % (nCase % 5 == 0 ? 300000 : 3000);
            std::string strBody(nSize, '\0');
            for (char& ch : strBody)
                ch = char(generator() % 256);
            std::string strRequest = "POST /_standin/next_answer?status=200 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                     "Transfer-Encoding: chunked\r\n\r\n";
            for (size_t nPos = 0; nPos < strBody.size();) {
                const size_t nChunk = std::min(strBody.size() - nPos, size_t(1 + generator() % 20000));
                strRequest += Hex(nChunk, generator() % 2 == 0);
                if (generator() % 4 == 0)
                    strRequest += ";name=value";
                strRequest += "\r\n" + strBody.substr(nPos, nChunk) + "\r\n";
                nPos += nChunk;
            }
            strRequest += generator() % 3 == 0 ? "0\r\nX-Trailer: 1\r\n\r\n" : "0\r\n\r\n";
            connection.Send(strRequest);
            SRawAnswer stored;
            CPPUNIT_ASSERT(connection.ReadAnswer(stored));
            CPPUNIT_ASSERT_EQUAL(204, stored.nStatus);
            connection.Send("GET /api/v2/clients HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            SRawAnswer answer;
            CPPUNIT_ASSERT(connection.ReadAnswer(answer));
            CPPUNIT_ASSERT_EQUAL(200, answer.nStatus);
            CPPUNIT_ASSERT_EQUAL(std::to_string(strBody.size()), answer.headers["content-length"]);
            CPPUNIT_ASSERT(answer.strBody == strBody);
        }
    }

    // Requests after which the server closes the connection, and what it answers first.
    void testConnectionEnds()
    {
        struct SCase {
            const char* pszName;
            const char* pszRequest;
            int nStatus;
        };
        const SCase cases[] = {
            {"close asked for", "GET /_standin/log HTTP/1.1\r\nConnection: close\r\n\r\n", 200},
            {"HTTP/1.0 without keep-alive", "GET /_standin/log HTTP/1.0\r\n\r\n", 200},
            {"malformed request line", "GARBAGE\r\n\r\n", 400},
            {"header line without a colon", "GET /_standin/log HTTP/1.1\r\nno colon\r\n\r\n", 400},
            {"unreadable length", "POST /_standin/log HTTP/1.1\r\nContent-Length: 12x\r\n\r\n", 400},
        };
        for (const SCase& testCase : cases) {
            CRawConnection connection(Port());
            CPPUNIT_ASSERT_MESSAGE(testCase.pszName, connection.IsConnected());
            connection.Send(testCase.pszRequest);
            SRawAnswer answer;
            CPPUNIT_ASSERT_MESSAGE(testCase.pszName, connection.ReadAnswer(answer));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(testCase.pszName, testCase.nStatus, answer.nStatus);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(testCase.pszName, std::string("close"), answer.headers["connection"]);
            CPPUNIT_ASSERT_MESSAGE(testCase.pszName, connection.EndsWithoutMore());
        }
    }

    // Two requests written at once, the first with a body: each is answered, in order, and
    // the body of the first does not leak into the second.
    void testPipelinedRequestsAnsweredInOrder()
    {
        CRawConnection connection(Port());
        CPPUNIT_ASSERT(connection.IsConnected());
        const std::string strJson = "{\"details\":[\"GET /x HTTP/1.1\"]}";
        connection.Send("POST /_standin/next_answer?status=207 HTTP/1.1\r\nContent-Length: " +
                        std::to_string(strJson.size()) + "\r\n\r\n" + strJson + "GET /api/v2/clients HTTP/1.1\r\n\r\n");
        SRawAnswer first;
        SRawAnswer second;
        CPPUNIT_ASSERT(connection.ReadAnswer(first));
        CPPUNIT_ASSERT(connection.ReadAnswer(second));
        CPPUNIT_ASSERT_EQUAL(204, first.nStatus);
        CPPUNIT_ASSERT_EQUAL(207, second.nStatus);
        CPPUNIT_ASSERT_EQUAL(strJson, second.strBody);
        CPPUNIT_ASSERT_EQUAL(std::string("application/json"), second.headers["content-type"]);
        CPPUNIT_ASSERT(second.headers.count("connection") == 0);
    }

    // A 204 carries neither a length nor a body, and the connection stays usable.
    void testNoContentHasNoBody()
    {
        CRawConnection connection(Port());
        CPPUNIT_ASSERT(connection.IsConnected());
        connection.Send("DELETE /_standin/log HTTP/1.1\r\n\r\nGET /api/v2/clients HTTP/1.1\r\n\r\n");
        SRawAnswer cleared;
        SRawAnswer refused;
        CPPUNIT_ASSERT(connection.ReadAnswer(cleared));
        CPPUNIT_ASSERT_EQUAL(204, cleared.nStatus);
        CPPUNIT_ASSERT(cleared.headers.count("content-length") == 0);
        CPPUNIT_ASSERT(cleared.strBody.empty());
        CPPUNIT_ASSERT(connection.ReadAnswer(refused));
        // No bearer token: the interface refuses, in the JSON error envelope.
        CPPUNIT_ASSERT_EQUAL(401, refused.nStatus);
        CPPUNIT_ASSERT(refused.strBody.find("\"status\":\"error\"") != std::string::npos);
    }

    // Every stored version keeps its own download, made once: the latest and an older one,
    // each with its own text and "version_id", the same bytes at every download.
    void testVersionsDownloadTheirOwnXml()
    {
        CRestV2Client client;
        client.Init(m_pServer->BaseUrl(), QString());
        client.Login(QStringLiteral("tester"), m_pServer->Password());
        const web::json::value projects = client.GetProjects(1, "ProjectRead");
        const int nFolderId = projects.at("details").as_array().at(0).at("folderId").as_integer();
        const auto upload = [&client](const char* pszMark, const CRestV2Client::FormFields& fields) {
            const CXmlDocument document = CXmlDocument::Create();
            CPPUNIT_ASSERT(
                document.LoadXml(QStringLiteral("<kalmoro mark=\"%1\"><subproject id=\"0\" name=\"Versions\" "
                                                "uuid=\"6e000000-0000-4000-8000-000000000001\"/></kalmoro>")
                                     .arg(QLatin1String(pszMark))));
            return client.PostProject(1, document.GetDocumentElement(), fields).at("details");
        };
        const web::json::value first = upload("A", {{"folderId", std::to_string(nFolderId)}});
        const int nProjectId = first.at("projectId").as_integer();
        const int nFirstVersion = first.at("versionId").as_integer();
        const int nSecondVersion =
            upload("B", {{"projectId", std::to_string(nProjectId)}}).at("versionId").as_integer();
        CPPUNIT_ASSERT(nSecondVersion != nFirstVersion);
        struct SCase {
            CRestV2Client::QueryPairs query;
            const char* pszMark;
            int nVersionId;
        };
        const SCase cases[] = {
            {{}, "B", nSecondVersion},
            {{{"version_id", std::to_string(nFirstVersion)}}, "A", nFirstVersion},
            {{}, "B", nSecondVersion},
            {{{"version_id", std::to_string(nSecondVersion)}}, "B", nSecondVersion},
            {{{"version_id", std::to_string(nFirstVersion)}}, "A", nFirstVersion},
        };
        QString strLatest;
        for (const SCase& testCase : cases) {
            const CXmlDocument document = CXmlDocument::Create();
            client.GetProject(1, nProjectId, document, testCase.query);
            const CXmlNode root = document.GetDocumentElement();
            CPPUNIT_ASSERT_EQUAL(std::string(testCase.pszMark), GetAttributStringXML(root, u"mark").toStdString());
            CPPUNIT_ASSERT_EQUAL(testCase.nVersionId, GetAttributIntXML(root, u"version_id", -1));
            if (testCase.nVersionId == nSecondVersion) {
                if (strLatest.isEmpty())
                    strLatest = document.GetXml();
                CPPUNIT_ASSERT(strLatest == document.GetXml());
            }
        }
    }

    // Chunk sizes whose sum with the body so far passes the largest number, or that pass the
    // body limit: each request is answered 400 and closed, and the server serves on.
    void testHostileChunkSizesRefused()
    {
        struct SCase {
            const char* pszName;
            std::string strChunks;
        };
        const SCase cases[] = {
            {"one byte, then the largest size", "1\r\na\r\nFFFFFFFFFFFFFFFF\r\nbcdefgh"},
            {"the largest size first", "FFFFFFFFFFFFFFFF\r\nbcdefgh"},
            {"one byte short of wrapping", "2\r\nab\r\nFFFFFFFFFFFFFFFE\r\nbcdefgh"},
            {"more digits than a size holds", "1\r\na\r\n1FFFFFFFFFFFFFFFFFFF\r\nbcdefgh"},
            {"beyond the body limit", "1\r\na\r\n80000000\r\nbcdefgh"},
        };
        for (const SCase& testCase : cases) {
            CRawConnection connection(Port());
            CPPUNIT_ASSERT_MESSAGE(testCase.pszName, connection.IsConnected());
            connection.Send("POST /_standin/next_answer HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" +
                            testCase.strChunks);
            SRawAnswer answer;
            CPPUNIT_ASSERT_MESSAGE(testCase.pszName, connection.ReadAnswer(answer));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(testCase.pszName, 400, answer.nStatus);
            CPPUNIT_ASSERT_MESSAGE(testCase.pszName, connection.EndsWithoutMore());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(testCase.pszName, 200, LogStatus());
        }
    }

    // A request that announces 1 GiB and sends a few bytes: the server takes no more memory
    // than those bytes need (it held the whole announced size before).
    void testDeclaredUploadGrowsWithItsBytes()
    {
        {
            CRawConnection connection(Port());
            CPPUNIT_ASSERT(connection.IsConnected());
            connection.Send("POST /_standin/next_answer HTTP/1.1\r\nContent-Length: 1073741824\r\n\r\n" +
                            std::string(1000, 'x'));
            // The server has read the head and waits for the body when a second connection
            // sees both open.
            CPPUNIT_ASSERT(WaitForOpenConnections(2));
        }
        CPPUNIT_ASSERT(WaitForOpenConnections(1));
        const long long nPeakKib = PeakResidentKib(m_pServer->ProcessId());
        CPPUNIT_ASSERT(nPeakKib > 0);
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nPeakKib) + " KiB", nPeakKib < 256 * 1024);
    }

    // 256 and then 2,000 connections that send nothing, held open: the suites' login and a
    // request on a new connection are answered (the connections that waited longest make
    // room), and the server never holds more than its limit.
    void testIdleConnectionsMakeRoom()
    {
        for (const int nIdle : {256, 2000}) {
            const std::string strCase = std::to_string(nIdle) + " idle connections";
            std::vector<std::unique_ptr<CRawConnection>> idle;
            for (int i = 0; i < nIdle; ++i) {
                idle.push_back(std::make_unique<CRawConnection>(Port()));
                CPPUNIT_ASSERT_MESSAGE(strCase, idle.back()->IsConnected());
            }
            CPPUNIT_ASSERT_MESSAGE(strCase, LoginToStandIn(*m_pServer));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 200, LogStatus());
            CPPUNIT_ASSERT_MESSAGE(strCase, OpenConnections() <= 256);
            // The newest of them is among those kept.
            idle.back()->Send("GET /_standin/connections HTTP/1.1\r\n\r\n");
            SRawAnswer answer;
            CPPUNIT_ASSERT_MESSAGE(strCase, idle.back()->ReadAnswer(answer));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 200, answer.nStatus);
        }
    }

    // A full table of connections inside a request (heads ended, bodies not yet whole): a new
    // connection is answered 503 and closed, and those inside their request keep their place;
    // once they close the server serves again. The idle limit is long, so that none of them
    // times out.
    void testConnectionsInsideRequestsKeepTheirPlace()
    {
        m_pServer = std::make_unique<CSisStandInProcess>(QStringList{QStringLiteral("--idle"), QStringLiteral("600")});
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        std::vector<std::unique_ptr<CRawConnection>> busy;
        for (int i = 0; i < 256; ++i) {
            busy.push_back(std::make_unique<CRawConnection>(Port()));
            CPPUNIT_ASSERT(busy.back()->IsConnected());
            busy.back()->Send("GET /_standin/connections HTTP/1.1\r\nContent-Length: 2\r\n\r\n-");
        }

        {
            CRawConnection connection(Port());
            connection.Send("GET /_standin/log HTTP/1.1\r\nConnection: close\r\n\r\n");
            SRawAnswer answer;
            CPPUNIT_ASSERT(connection.ReadAnswer(answer));
            CPPUNIT_ASSERT_EQUAL(503, answer.nStatus);
            CPPUNIT_ASSERT(connection.EndsWithoutMore());
        }
        // Every one of them is still served.
        for (auto& pConnection : busy) {
            pConnection->Send("-");
            SRawAnswer answer;
            CPPUNIT_ASSERT(pConnection->ReadAnswer(answer));
            CPPUNIT_ASSERT_EQUAL(200, answer.nStatus);
        }
        busy.clear();
        CPPUNIT_ASSERT(WaitForOpenConnections(1));
        CPPUNIT_ASSERT_EQUAL(200, LogStatus());
    }

    // With an idle limit of one second, a connection that sends nothing, one that stops in the
    // middle of a head and one that is silent after an answer are each closed by the server.
    void testSilentConnectionsClosed()
    {
        m_pServer = std::make_unique<CSisStandInProcess>(QStringList{QStringLiteral("--idle"), QStringLiteral("1")});
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        CRawConnection silent(Port());
        CRawConnection halfHead(Port());
        halfHead.Send("GET /_standin/log HTTP/1.1\r\nHost: a");
        CRawConnection answered(Port());
        answered.Send("GET /_standin/log HTTP/1.1\r\n\r\n");
        SRawAnswer answer;
        CPPUNIT_ASSERT(answered.ReadAnswer(answer));
        CPPUNIT_ASSERT_EQUAL(200, answer.nStatus);
        CPPUNIT_ASSERT(silent.EndsWithoutMore());
        CPPUNIT_ASSERT(halfHead.EndsWithoutMore());
        CPPUNIT_ASSERT(answered.EndsWithoutMore());
        CPPUNIT_ASSERT(WaitForOpenConnections(1));
    }

    // With an idle limit of five seconds, a client that asks for a large answer and reads none
    // of it: the server stops waiting for it and closes the connection, whose thread ends.
    void testAnswersNotTakenEndTheConnection()
    {
        m_pServer = std::make_unique<CSisStandInProcess>(QStringList{QStringLiteral("--idle"), QStringLiteral("5")});
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        FillLog();
        CRawConnection reading(Port(), 4096);
        reading.Send("GET /_standin/log HTTP/1.1\r\n\r\n");
        CPPUNIT_ASSERT(WaitForOpenConnections(1));
    }

    // Under an address space of 3 GiB, 64 clients that ask for a large answer and read none of
    // it, and 256 more that stop in the middle of a request head: the suites' login is
    // answered (the head that has waited longest makes room), the server stays up, and the
    // newest head is served once it comes whole. The idle limit is long, so that none of them
    // times out.
    void testLoginBesideClientsHoldingConnections()
    {
        m_pServer = std::make_unique<CSisStandInProcess>(QStringList{QStringLiteral("--idle"), QStringLiteral("600")},
                                                         kAddressSpace);
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        FillLog();
        std::vector<std::unique_ptr<CRawConnection>> clients;
        for (int i = 0; i < 64; ++i) {
            clients.push_back(std::make_unique<CRawConnection>(Port(), 4096));
            CPPUNIT_ASSERT(clients.back()->IsConnected());
            clients.back()->Send("GET /_standin/log HTTP/1.1\r\n\r\n");
        }
        for (int i = 0; i < 256; ++i) {
            clients.push_back(std::make_unique<CRawConnection>(Port()));
            CPPUNIT_ASSERT(clients.back()->IsConnected());
            clients.back()->Send("GET /_standin/connections HTTP/1.1\r\n");
        }
        CPPUNIT_ASSERT(LoginToStandIn(*m_pServer));
        const int nOpen = OpenConnections();
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nOpen), nOpen > 0 && nOpen <= 256);
        clients.back()->Send("\r\n");
        SRawAnswer answer;
        CPPUNIT_ASSERT(clients.back()->ReadAnswer(answer));
        CPPUNIT_ASSERT_EQUAL(200, answer.nStatus);
    }

    // Seed lists whose values are not of their kind: the stand-in ends at start with a
    // message that names the attribute (it threw out of the loader before); a sound list starts.
    void testSeedValuesOfTheWrongKindRefused()
    {
        struct SCase {
            const char* pszName;
            const char* pszRoot;
            const char* pszLink;
            const char* pszAttribute; // nullptr: the list is sound
        };
        const SCase cases[] = {
            {"limit not a number", "upload_limit=\"x\"", "delayTime=\"0\"", "upload_limit"},
            {"limit negative", "upload_limit=\"-1\"", "delayTime=\"0\"", "upload_limit"},
            {"limit with trailing text", "upload_limit=\"12abc\"", "delayTime=\"0\"", "upload_limit"},
            {"limit beyond any count", "upload_limit=\"99999999999999999999999\"", "delayTime=\"0\"",
             "upload_limit"},
            {"link delay not a number", "upload_limit=\"1000\"", "delayTime=\"soon\"", "delayTime"},
            {"link colour beyond a double", "upload_limit=\"1000\"", "rgbColor=\"1e999\"", "rgbColor"},
            {"sound list", "upload_limit=\"1000\"", "delayTime=\"2.5\" typeLink=\"1\"", nullptr},
        };
        const QString strRoot = qEnvironmentVariable("VELM_TEST_ROOT") + QStringLiteral("/standin-seed-lists");
        int nCase = 0;
        for (const SCase& testCase : cases) {
            const QString strFolder =
                WriteSeedFolder(strRoot + QStringLiteral("/%1").arg(nCase++), testCase.pszRoot, testCase.pszLink);
            QProcess process;
            process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/velmsis"));
            process.setArguments({QStringLiteral("--lifetime"), QStringLiteral("30"), QStringLiteral("--seeds"),
                                  strFolder});
            process.start();
            CPPUNIT_ASSERT_MESSAGE(testCase.pszName, process.waitForStarted(kWaitMs));
            const QDeadlineTimer deadline(kWaitMs);
            while (!process.canReadLine() && !deadline.hasExpired() && process.state() == QProcess::Running)
                process.waitForReadyRead(100);
            const std::string strLine = process.readLine().trimmed().toStdString();
            process.closeWriteChannel();
            CPPUNIT_ASSERT_MESSAGE(testCase.pszName, process.waitForFinished(kWaitMs));
            if (!testCase.pszAttribute) {
                CPPUNIT_ASSERT_MESSAGE(testCase.pszName + (": " + strLine), strLine.rfind("port ", 0) == 0);
                continue;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(testCase.pszName, QProcess::NormalExit, process.exitStatus());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(testCase.pszName, 1, process.exitCode());
            CPPUNIT_ASSERT_MESSAGE(testCase.pszName + (": " + strLine),
                                   strLine.rfind("error: ", 0) == 0 &&
                                       strLine.find(std::string(" ") + testCase.pszAttribute + "=") != std::string::npos);
        }
    }

private:
    int Port() const { return QUrl(m_pServer->BaseUrl()).port(); }

    // The status of a request for the log on a new connection (0: no answer).
    int LogStatus() const
    {
        CRawConnection connection(Port());
        connection.Send("GET /_standin/log HTTP/1.1\r\nConnection: close\r\n\r\n");
        SRawAnswer answer;
        return connection.ReadAnswer(answer) ? answer.nStatus : 0;
    }

    // The open connections the server counts, the asking one included (0: no answer).
    int OpenConnections() const
    {
        CRawConnection connection(Port());
        connection.Send("GET /_standin/connections HTTP/1.1\r\nConnection: close\r\n\r\n");
        SRawAnswer answer;
        if (!connection.ReadAnswer(answer) || answer.nStatus != 200)
            return 0;
        const size_t nColon = answer.strBody.find(':');
        return nColon == std::string::npos ? 0 : std::atoi(answer.strBody.c_str() + nColon + 1);
    }

    // The size of the log's answer on a new connection (0: no answer).
    size_t LogBytes() const
    {
        CRawConnection connection(Port());
        connection.Send("GET /_standin/log HTTP/1.1\r\nConnection: close\r\n\r\n");
        SRawAnswer answer;
        return connection.ReadAnswer(answer) ? answer.strBody.size() : 0;
    }

    // Requests with a body of 1 MiB, each logged whole, until the log's answer is larger than
    // the socket buffers of both ends take: a client that reads none of it keeps the
    // server's write waiting. A request cut short (a busy machine) is sent again, 64 at most.
    void FillLog() const
    {
        constexpr size_t kLogBytes = 8 * 1024 * 1024;
        const std::string strRequest = "POST /api/v2/clients HTTP/1.1\r\nConnection: close\r\nContent-Length: " +
                                       std::to_string(1024 * 1024) + "\r\n\r\n" + std::string(1024 * 1024, 'b');
        for (int nTry = 0; nTry < 64 && LogBytes() < kLogBytes; ++nTry) {
            CRawConnection connection(Port());
            connection.Send(strRequest);
            SRawAnswer answer;
            connection.ReadAnswer(answer);
        }
        CPPUNIT_ASSERT(LogBytes() >= kLogBytes);
    }

    // Waits until the server counts this many open connections, the asking one included.
    bool WaitForOpenConnections(int nCount) const
    {
        const QDeadlineTimer deadline(kWaitMs);
        while (!deadline.hasExpired()) {
            CRawConnection connection(Port());
            connection.Send("GET /_standin/connections HTTP/1.1\r\nConnection: close\r\n\r\n");
            SRawAnswer answer;
            if (connection.ReadAnswer(answer) && answer.nStatus == 200 &&
                answer.strBody == "{\"open\":" + std::to_string(nCount) + "}")
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    std::unique_ptr<CSisStandInProcess> m_pServer;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CStandInHttpTest, "Server");
