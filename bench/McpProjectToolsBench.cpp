// Speed of the project tools on the plain generated project of 10,000 tasks (the document
// benchmarks' project): the tree reader (handler alone and whole call over loopback;
// target < 200 ms), a task update with its forward pass in its bracket (target < 100 ms),
// and 1,000 dependency creations in a row over loopback (target < 20 s). Prints the medians
// and the machine's load average; plain timing, no test.
#include "BenchDocumentProject.h"

#include "BaseMcp/McpHost.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpServer.h"
#include "BaseMcp/McpToolFamilies.h"
#include "BaseMcp/McpTools.h"
#include "platform/TcpSocket.h"

#include <QFile>

#include <atomic>
#include <string>
#include <thread>

namespace
{
class CBenchHost : public CMcpHost
{
public:
    explicit CBenchHost(CKalmoroDoc& doc) : m_doc(doc) {}
    CKalmoroDoc* GetActiveDocument() override { return &m_doc; }
    void EnsureUuids(CKalmoroDoc*) override {}
    void FlushViewRefreshes(CKalmoroDoc*) override {}
    bool IsModalDialogOpen() override { return false; }

private:
    CKalmoroDoc& m_doc;
};

std::string LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toStdString() : std::string("?");
}

std::string Post(const std::string& strBody, const std::string& strSession)
{
    return "POST /mcp HTTP/1.1\r\nAuthorization: Bearer benchkey\r\nContent-Type: application/json\r\n"
           "Accept: application/json, text/event-stream\r\n" +
           (strSession.empty() ? std::string() : "Mcp-Session-Id: " + strSession + "\r\n") +
           "Content-Length: " + std::to_string(strBody.size()) + "\r\n\r\n" + strBody;
}

// One answer: its header block and its body (empty when the connection closed).
std::pair<std::string, std::string> ReadAnswer(int nSocket, std::string& strBuffer)
{
    char chunk[65536];
    size_t nEnd;
    while ((nEnd = strBuffer.find("\r\n\r\n")) == std::string::npos) {
        const qint64 nRead = CTcpSocket::Receive(nSocket, chunk, sizeof(chunk));
        if (nRead <= 0)
            return {};
        strBuffer.append(chunk, size_t(nRead));
    }
    const std::string strHeaders = strBuffer.substr(0, nEnd + 2);
    const size_t nLength = std::stoul(strHeaders.substr(strHeaders.find("Content-Length: ") + 16));
    while (strBuffer.size() < nEnd + 4 + nLength) {
        const qint64 nRead = CTcpSocket::Receive(nSocket, chunk, sizeof(chunk));
        if (nRead <= 0)
            return {};
        strBuffer.append(chunk, size_t(nRead));
    }
    std::string strBody = strBuffer.substr(nEnd + 4, nLength);
    strBuffer.erase(0, nEnd + 4 + nLength);
    return {strHeaders, strBody};
}

// A client on one keep-alive connection with its own session.
class CBenchClient
{
public:
    explicit CBenchClient(unsigned nPort) : m_nSocket(CTcpSocket::ConnectLoopback(quint16(nPort)))
    {
        const auto [strHeaders, strBody] =
            Exchange(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})");
        m_strSession = strHeaders.substr(strHeaders.find("Mcp-Session-Id: ") + 16, 32);
        Exchange(R"({"jsonrpc":"2.0","method":"notifications/initialized"})");
    }
    ~CBenchClient() { CTcpSocket::Close(m_nSocket); }
    std::pair<std::string, std::string> Exchange(const std::string& strBody)
    {
        const std::string strRequest = Post(strBody, m_strSession);
        CTcpSocket::SendAll(m_nSocket, strRequest.data(), strRequest.size());
        return ReadAnswer(m_nSocket, m_strBuffer);
    }
    // A tools/call; whether it succeeded.
    bool Call(const std::string& strTool, const std::string& strArguments)
    {
        const std::string strBody = R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":")" + strTool +
                                    R"(","arguments":)" + strArguments + "}}";
        const std::string strAnswer = Exchange(strBody).second;
        return strAnswer.find(R"("isError":false)") != std::string::npos;
    }

private:
    int m_nSocket;
    std::string m_strSession;
    std::string m_strBuffer;
};

// Runs the work on its own thread while this thread delivers the hand-off.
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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The handler alone, through the executor, nRuns times; the median in milliseconds. bText:
// the result taken as text, as the endpoint takes it.
double MeasureExecute(CKalmoroDoc& doc, const QString& strTool, const std::string& strArguments, int nRuns,
                      bool bText = false)
{
    std::vector<double> times;
    for (int nRun = 0; nRun < nRuns; ++nRun) {
        SMcpRequest request;
        request.strName = strTool;
        request.arguments = CMcpJson::parse(strArguments);
        request.bResultText = bText;
        const auto t0 = std::chrono::steady_clock::now();
        CMcpTools::ExecuteToolCall(&doc, request, nullptr);
        times.push_back(Milliseconds(t0, std::chrono::steady_clock::now()));
        if (!request.strError.isEmpty()) {
            std::fprintf(stderr, "%s failed: %s\n", strTool.toStdString().c_str(), request.strError.toStdString().c_str());
            std::exit(1);
        }
    }
    return Median(times);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    const int nTasks = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nLinks = argc > 2 ? std::atoi(argv[2]) : 1000;
    McpRegisterToolFamilies();
    auto pPool = MakePool(false);
    CKalmoroDoc doc;
    CPack* pMain = doc.m_pBase->m_pMainPack;
    const std::vector<CTask*> tasks = Generate(pMain, pPool.get(), nTasks, false);
    std::vector<std::string> uuids;
    for (const CTask* pTask : tasks)
        uuids.push_back(pTask->GetUUID().toStdString());
    doc.BeginCommand(nKindMoveTask);
    doc.EndCommand(nKindMoveTask, false);
    std::printf("load average before: %s\n", LoadAverage().c_str());
    std::printf("project: %s, %d tasks, %lld undo steps kept\n", ProjectKindName(false), nTasks,
                static_cast<long long>(g_settings.Editor.nQuantityUndo));

    const double dTree = MeasureExecute(doc, QStringLiteral("velmorax_project_tree_get"), "{}", 9);
    std::printf("velmorax_project_tree_get handler        median %8.1f ms (target 200)\n", dTree);
    const double dTreeText = MeasureExecute(doc, QStringLiteral("velmorax_project_tree_get"), "{}", 9, true);
    std::printf("velmorax_project_tree_get handler, text  median %8.1f ms\n", dTreeText);
    const std::string strUpdate = R"({"uuid":")" + uuids[size_t(nTasks / 2)] + R"(","durationHours":12})";
    const std::string strBack = R"({"uuid":")" + uuids[size_t(nTasks / 2)] + R"(","durationHours":8})";
    std::vector<double> updates;
    for (int nRun = 0; nRun < 5; ++nRun) {
        updates.push_back(MeasureExecute(doc, QStringLiteral("velmorax_task_update"), strUpdate, 1));
        updates.push_back(MeasureExecute(doc, QStringLiteral("velmorax_task_update"), strBack, 1));
    }
    std::printf("velmorax_task_update with forward pass   median %8.1f ms (target 100)\n", Median(updates));

    g_settings.Mcp.strApiKey = QStringLiteral("benchkey");
    CBenchHost host(doc);
    CMcpServer::SetHost(&host);
    if (!CMcpServer::Start(0, true))
        return 1;
    const unsigned nPort = CMcpServer::GetPort();
    std::vector<double> trees;
    size_t nTreeBytes = 0;
    int nCreated = 0;
    double dLinks = 0.0;
    RunWithEventLoop([&] {
        CBenchClient client(nPort);
        for (int nRun = 0; nRun < 5; ++nRun) {
            const auto t0 = std::chrono::steady_clock::now();
            nTreeBytes = client
                             .Exchange(R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":)"
                                       R"("velmorax_project_tree_get","arguments":{}}})")
                             .second.size();
            trees.push_back(Milliseconds(t0, std::chrono::steady_clock::now()));
        }
        // Forward links from the first tasks to later ones: never a cycle.
        const auto t0 = std::chrono::steady_clock::now();
        for (int n = 0; n < nLinks; ++n) {
            const size_t nFrom = size_t(n) % size_t(nTasks / 2);
            const size_t nTo = nFrom + size_t(nTasks / 2);
            nCreated += client.Call("velmorax_task_dependency_create",
                                    R"({"predecessorUuid":")" + uuids[nFrom] + R"(","successorUuid":")" + uuids[nTo] +
                                        R"(","dependencyDistanceHours":1})")
                            ? 1
                            : 0;
        }
        dLinks = Milliseconds(t0, std::chrono::steady_clock::now());
    });
    std::printf("velmorax_project_tree_get over loopback  median %8.1f ms, %zu bytes\n", Median(trees), nTreeBytes);
    std::printf("velmorax_task_dependency_create x %d   %8.1f s (%d created, target 20 s)\n", nLinks, dLinks / 1000.0,
                nCreated);
    std::printf("load average after: %s\n", LoadAverage().c_str());
    CMcpServer::Stop();
    CMcpServer::SetHost(nullptr);
    return 0;
}
