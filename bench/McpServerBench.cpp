// Speed of the MCP endpoint on loopback: the overhead of tools/call for a tool that does
// nothing (HTTP, JSON-RPC, validation, hand-off to the user-interface thread and back;
// targets p50 < 2 ms, p99 < 10 ms). First the earlier figures: one client while the main
// thread polls for the hand-off, and 1,000 connections sent at once over 32 sessions that
// must all be answered. Then as the program serves: the main thread waits in its event loop
// while 1, 32 and 256 clients call at once, each on its own keep-alive connection (the
// sessions shared when there are more clients than the 32 a server keeps); per level the
// p50, p99 and highest latency and the calls per second. Plain timing; prints its figures.
#include "BaseMcp/McpHost.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpServer.h"
#include "BaseMcp/McpTools.h"
#include "foundation/Settings.h"
#include "platform/TcpSocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace
{
void NoOp(CKalmoroDoc*, SMcpRequest* pRequest)
{
    pRequest->result = CMcpJson::object();
}

class CBenchHost : public CMcpHost
{
public:
    CKalmoroDoc* GetActiveDocument() override { return reinterpret_cast<CKalmoroDoc*>(&m_nDummy); }
    void EnsureUuids(CKalmoroDoc*) override {}
    void FlushViewRefreshes(CKalmoroDoc*) override {}
    bool IsModalDialogOpen() override { return false; }
    int m_nDummy = 0;
};

std::string Post(const std::string& strBody, const std::string& strSession)
{
    return "POST /mcp HTTP/1.1\r\nAuthorization: Bearer benchkey\r\nContent-Type: application/json\r\n" +
           (strSession.empty() ? std::string() : "Mcp-Session-Id: " + strSession + "\r\n") +
           "Content-Length: " + std::to_string(strBody.size()) + "\r\n\r\n" + strBody;
}

// Reads one answer; its header block (empty when the connection closed).
std::string ReadAnswer(int nSocket, std::string& strBuffer)
{
    char chunk[4096];
    size_t nEnd;
    while ((nEnd = strBuffer.find("\r\n\r\n")) == std::string::npos) {
        const qint64 nRead = CTcpSocket::Receive(nSocket, chunk, sizeof(chunk));
        if (nRead <= 0)
            return std::string();
        strBuffer.append(chunk, size_t(nRead));
    }
    const std::string strHeaders = strBuffer.substr(0, nEnd + 2);
    const size_t nLengthPos = strHeaders.find("Content-Length: ");
    const size_t nLength = std::stoul(strHeaders.substr(nLengthPos + 16));
    while (strBuffer.size() < nEnd + 4 + nLength) {
        const qint64 nRead = CTcpSocket::Receive(nSocket, chunk, sizeof(chunk));
        if (nRead <= 0)
            return std::string();
        strBuffer.append(chunk, size_t(nRead));
    }
    strBuffer.erase(0, nEnd + 4 + nLength);
    return strHeaders;
}

std::string OpenSession(unsigned nPort)
{
    const int nSocket = CTcpSocket::ConnectLoopback(quint16(nPort));
    std::string strBuffer;
    const std::string strInit =
        Post(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})", "");
    CTcpSocket::SendAll(nSocket, strInit.data(), strInit.size());
    const std::string strHeaders = ReadAnswer(nSocket, strBuffer);
    const size_t nPos = strHeaders.find("Mcp-Session-Id: ");
    const std::string strId = strHeaders.substr(nPos + 16, 32);
    const std::string strDone = Post(R"({"jsonrpc":"2.0","method":"notifications/initialized"})", strId);
    CTcpSocket::SendAll(nSocket, strDone.data(), strDone.size());
    ReadAnswer(nSocket, strBuffer);
    CTcpSocket::Close(nSocket);
    return strId;
}

const std::string g_strCall =
    R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":"bench_noop","arguments":{}}})";

// Runs the work on its own thread while the main thread delivers the hand-off.
template <typename Work> void RunWithEventLoop(Work work)
{
    std::atomic<bool> bDone{false};
    std::thread worker([&] {
        work();
        bDone = true;
    });
    while (!bDone)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    worker.join();
}

// Runs the work on its own thread while the main thread waits in its event loop, as the
// program's does; the loop ends when the work is done.
template <typename Work> void RunInEventLoop(Work work)
{
    std::thread worker([&] {
        work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    });
    QCoreApplication::exec();
    worker.join();
}

double Percentile(const std::vector<double>& sorted, int nPercent)
{
    return sorted[std::min(sorted.size() - 1, sorted.size() * size_t(nPercent) / 100)];
}

// nClients clients call the no-op tool at once, each nCalls times on its own connection.
void RunClients(unsigned nPort, int nClients, int nCalls)
{
    std::vector<std::vector<double>> latencies(static_cast<size_t>(nClients));
    std::atomic<int> nFailed{0};
    double dSeconds = 0.0;
    RunInEventLoop([&] {
        std::vector<std::string> sessions;
        for (int n = 0; n < std::min(nClients, 32); ++n)
            sessions.push_back(OpenSession(nPort));
        std::latch ready(nClients + 1);
        std::latch go(1);
        std::vector<std::thread> clients;
        for (int nClient = 0; nClient < nClients; ++nClient) {
            clients.emplace_back([&, nClient] {
                const int nSocket = CTcpSocket::ConnectLoopback(quint16(nPort));
                const std::string strRequest = Post(g_strCall, sessions[size_t(nClient) % sessions.size()]);
                std::vector<double>& own = latencies[size_t(nClient)];
                own.reserve(size_t(nCalls));
                std::string strBuffer;
                ready.count_down();
                go.wait();
                for (int n = 0; n < nCalls; ++n) {
                    const auto tStart = std::chrono::steady_clock::now();
                    if (nSocket < 0 || !CTcpSocket::SendAll(nSocket, strRequest.data(), strRequest.size()) ||
                        ReadAnswer(nSocket, strBuffer).find("200 OK") == std::string::npos) {
                        nFailed += nCalls - n;
                        break;
                    }
                    own.push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart).count());
                }
                if (nSocket >= 0)
                    CTcpSocket::Close(nSocket);
            });
        }
        ready.arrive_and_wait();
        const auto tStart = std::chrono::steady_clock::now();
        go.count_down();
        for (std::thread& client : clients)
            client.join();
        dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    });
    std::vector<double> all;
    for (const std::vector<double>& own : latencies)
        all.insert(all.end(), own.begin(), own.end());
    std::sort(all.begin(), all.end());
    if (all.empty()) {
        std::printf("%8d %8d %10s %10s %10s %12s %8d\n", nClients, nCalls, "-", "-", "-", "-", nFailed.load());
        return;
    }
    std::printf("%8d %8d %10.3f %10.3f %10.3f %12.0f %8d\n", nClients, nCalls, Percentile(all, 50), Percentile(all, 99),
                all.back(), double(all.size()) / dSeconds, nFailed.load());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CMcpTools::AddToolBuilder([](CMcpToolTable& table) {
        McpRegisterTool(table, u"bench_noop", mcpAccessRead, 0, NoOp, u"No-op", u"does nothing", CMcpJson::object(),
                        McpSchemaRequired(), CMcpJson::object(), CMcpJson::null());
    });
    g_settings.Mcp.strApiKey = QStringLiteral("benchkey");
    CBenchHost host;
    CMcpServer::SetHost(&host);
    if (!CMcpServer::Start(0, true)) {
        std::printf("the server did not start\n");
        return 1;
    }
    const unsigned nPort = CMcpServer::GetPort();

    std::vector<double> latencies;
    const auto tSingle = std::chrono::steady_clock::now();
    RunWithEventLoop([&] {
        const std::string strSession = OpenSession(nPort);
        const int nSocket = CTcpSocket::ConnectLoopback(quint16(nPort));
        const std::string strRequest = Post(g_strCall, strSession);
        std::string strBuffer;
        for (int n = 0; n < 3000; ++n) {
            const auto tStart = std::chrono::steady_clock::now();
            CTcpSocket::SendAll(nSocket, strRequest.data(), strRequest.size());
            ReadAnswer(nSocket, strBuffer);
            latencies.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart).count());
        }
        CTcpSocket::Close(nSocket);
    });
    const double dSingle = std::chrono::duration<double>(std::chrono::steady_clock::now() - tSingle).count();
    std::sort(latencies.begin(), latencies.end());
    std::printf("polling main thread, one client: tools/call of a no-op tool, %zu calls: p50 %.3f ms, p99 %.3f ms, "
                "max %.3f ms, %.0f calls/s\n",
                latencies.size(), latencies[latencies.size() / 2], latencies[latencies.size() * 99 / 100],
                latencies.back(), double(latencies.size()) / dSingle);

    std::atomic<int> nAnswered{0};
    QElapsedTimer timer;
    timer.start();
    RunWithEventLoop([&] {
        std::vector<std::string> sessions;
        for (int n = 0; n < 32; ++n)
            sessions.push_back(OpenSession(nPort));
        std::vector<std::thread> clients;
        for (int nThread = 0; nThread < 8; ++nThread) {
            clients.emplace_back([&, nThread] {
                std::vector<int> sockets;
                for (int n = 0; n < 125; ++n)
                    sockets.push_back(CTcpSocket::ConnectLoopback(quint16(nPort)));
                for (size_t n = 0; n < sockets.size(); ++n) {
                    const std::string strRequest = Post(g_strCall, sessions[(size_t(nThread) * 125 + n) % 32]);
                    CTcpSocket::SendAll(sockets[n], strRequest.data(), strRequest.size());
                }
                for (const int nSocket : sockets) {
                    std::string strBuffer;
                    if (ReadAnswer(nSocket, strBuffer).find("200 OK") != std::string::npos)
                        ++nAnswered;
                    CTcpSocket::Close(nSocket);
                }
            });
        }
        for (std::thread& client : clients)
            client.join();
    });
    std::printf("polling main thread, 1000 concurrent connections over 32 sessions: %d answered in %lld ms\n",
                nAnswered.load(), static_cast<long long>(timer.elapsed()));

    // As the program serves: the main thread in its event loop, clients at once. About 6,000
    // calls a level.
    std::printf("event loop, concurrent clients:\n%8s %8s %10s %10s %10s %12s %8s\n", "clients", "calls", "p50_ms",
                "p99_ms", "max_ms", "calls_per_s", "failed");
    for (const int nClients : {1, 32, 256})
        RunClients(nPort, nClients, std::max(20, 6000 / nClients));
    CMcpServer::Stop();
    CMcpServer::SetHost(nullptr);
    return nAnswered == 1000 ? 0 : 1;
}
