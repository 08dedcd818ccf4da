// The phases of one project download from the stand-in integration server on loopback, on
// the realistic project of the server open benchmark: the request until the answer's header
// (time to first byte), the receive of the body, its read out of the library's buffer, the
// UTF-8 check and the parse; then the client's whole GetProject, and as the floor the same
// request over a plain blocking socket read into one buffer of the announced length. Pass
// the task count and the run count as arguments (default 10000 9), and to try another part
// count for the parallel reading, that count third. GetProject reads the body while it
// arrives: what it takes beyond the plain socket read is what remains after the last byte.
#include "server/RestAnswerBuffer.h"
#include "server/RestExchange.h"
#include "server/RestV2Client.h"

#include "foundation/XmlPlainParser.h"

#include "BenchStandInServer.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <QUrl>

namespace
{
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct SPhases {
    std::vector<double> header;
    std::vector<double> body;
    std::vector<double> read;
    std::vector<double> check;
    std::vector<double> parse;
    std::vector<double> whole;
    std::vector<double> plain;
};

// One download through the library, step by step as the client takes them (ExchangeWithinLimits).
bool Download(const std::string& strPath, SPhases& phases)
{
    web::http::http_request request(web::http::methods::GET);
    request.set_request_uri(web::uri(strPath));
    g_restClient.SetBearer(request);
    const auto pBody = std::make_shared<CRestAnswerBuffer>();
    request.set_response_stream(concurrency::streams::streambuf<uint8_t>(pBody).create_ostream());
    const Clock::time_point t0 = Clock::now();
    web::http::http_response response = g_restClient.m_client.request(request).get();
    const Clock::time_point t1 = Clock::now();
    utility::size64_t nAnnounced = 0;
    if (response.headers().match(web::http::header_names::content_length, nAnnounced))
        pBody->Reserve(size_t(nAnnounced));
    response.content_ready().wait();
    const Clock::time_point t2 = Clock::now();
    const QByteArray bytes = pBody->TakeBytes();
    const Clock::time_point t3 = Clock::now();
    const bool bValid = IsValidUtf8Bytes(bytes);
    const Clock::time_point t4 = Clock::now();
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    const bool bParsed = document.LoadBytes(bytes);
    const Clock::time_point t5 = Clock::now();
    phases.header.push_back(Milliseconds(t0, t1));
    phases.body.push_back(Milliseconds(t1, t2));
    phases.read.push_back(Milliseconds(t2, t3));
    phases.check.push_back(Milliseconds(t3, t4));
    phases.parse.push_back(Milliseconds(t4, t5));
    return response.status_code() == 200 && bValid && bParsed;
}

// The same request over a plain socket: head, then exactly the announced body.
size_t PlainDownload(int nPort, const std::string& strPath, const std::string& strToken)
{
    using boost::asio::ip::tcp;
    boost::asio::io_context context;
    tcp::socket socket(context);
    boost::system::error_code error;
    socket.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(nPort)),
                   error);
    if (error)
        return 0;
    const std::string strRequest = "GET " + strPath + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(nPort) +
                                   "\r\nAuthorization: Bearer " + strToken + "\r\nConnection: close\r\n\r\n";
    boost::asio::write(socket, boost::asio::buffer(strRequest), error);
    boost::asio::streambuf head;
    const size_t nHead = boost::asio::read_until(socket, head, "\r\n\r\n", error);
    if (error)
        return 0;
    const std::string strHead(boost::asio::buffers_begin(head.data()), boost::asio::buffers_begin(head.data()) + nHead);
    const size_t nAt = strHead.find("Content-Length: ");
    if (nAt == std::string::npos)
        return 0;
    const size_t nLength = std::strtoull(strHead.c_str() + nAt + 16, nullptr, 10);
    QByteArray bytes(qsizetype(nLength), Qt::Uninitialized);
    const size_t nBuffered = std::min(nLength, head.size() - nHead);
    head.consume(nHead);
    boost::asio::buffer_copy(boost::asio::buffer(bytes.data(), nBuffered), head.data());
    boost::asio::read(socket, boost::asio::buffer(bytes.data() + nBuffered, nLength - nBuffered), error);
    return error ? 0 : nLength;
}

void Print(const char* pszName, const std::vector<double>& values)
{
    std::printf("  %-34s median %8.1f ms  min %8.1f ms\n", pszName, Median(values),
                *std::min_element(values.begin(), values.end()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    const int nTasks = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nRuns = std::max(1, argc > 2 ? std::atoi(argv[2]) : 9);
    if (argc > 3)
        CXmlPlainParser::SetParallel(size_t(1) << 20, size_t(std::max(1, std::atoi(argv[3]))));
    CSisStandInProcess server;
    if (!server.IsRunning()) {
        std::fprintf(stderr, "no stand-in server\n");
        return 1;
    }
    server.Switch("limit=1073741824");
    if (!LoginToStandIn(server)) {
        std::fprintf(stderr, "login to the stand-in server failed\n");
        return 1;
    }
    const int nProjectId = UploadRealisticProject(nTasks);
    if (nProjectId < 0)
        return 1;
    const std::string strPath =
        "/api/v2/clients/" + std::to_string(g_nClientId) + "/projects/" + std::to_string(nProjectId);
    const std::string strToken = TextToUtf8(g_restClient.m_token);
    const int nPort = QUrl(server.BaseUrl()).port();

    SPhases phases;
    size_t nBytes = 0;
    for (int nRun = 0; nRun < nRuns; ++nRun) {
        if (!Download(strPath, phases)) {
            std::fprintf(stderr, "download through the library failed\n");
            return 1;
        }
        {
            const CXmlDocument document = CXmlDocument::Create();
            InitDocumentXML(document);
            bool bRead = false;
            const Clock::time_point t0 = Clock::now();
            bRead = g_apiClient.GetProject(g_nClientId, nProjectId, -1, document);
            phases.whole.push_back(Milliseconds(t0, Clock::now()));
            if (!bRead || document.GetDocumentElement().IsNull()) {
                std::fprintf(stderr, "project download failed\n");
                return 1;
            }
        }
        const Clock::time_point t0 = Clock::now();
        nBytes = PlainDownload(nPort, strPath, strToken);
        phases.plain.push_back(Milliseconds(t0, Clock::now()));
        if (nBytes == 0) {
            std::fprintf(stderr, "plain download failed\n");
            return 1;
        }
    }
    std::printf("%s project, %d tasks, %.1f MB answer, %d runs\n", ProjectKindName(true), nTasks,
                double(nBytes) / (1024.0 * 1024.0), nRuns);
    std::printf("library, step by step\n");
    Print("request to header (first byte)", phases.header);
    Print("receive of the body", phases.body);
    Print("read out of the library's buffer", phases.read);
    Print("UTF-8 check", phases.check);
    Print("parse", phases.parse);
    Print("client's GetProject, whole", phases.whole);
    std::printf("  %-34s %zu of %d\n", "GetProject read while it arrived", CXmlPlainParser::ArrivingBuilds(), nRuns);
    Print("plain socket read, no parse", phases.plain);
    return 0;
}
