// Speed of the project tools on a generated project of the document benchmarks (the
// realistic one unless the third argument is "plain"; 10,000 tasks): the tree reader
// (handler alone and whole call over loopback; target < 200 ms), a task's duration update
// and a dependency creation, each with its passes and undo step in its bracket (handler
// alone; target < 40 ms), 1,000 dependency creations in a row over loopback, each refusal
// printed with its code and message (target < 20 s)
// and duration updates from 32 clients at once over loopback (p50; target < 1.5 s). Prints
// the medians and the machine's load average; plain timing, no test. Arguments: task count,
// link count, project kind; a fourth argument "edits" measures only the update and the
// creation, "limits" prints only every array argument of
// the catalogue at its limit (MeasureArrayLimits; target about 1 s each), a fifth only those
// whose tool and path contain it, a sixth with that many elements instead.
#include "BenchDocumentProject.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/files/CommandState.h"
#include "BaseCalss/schedule/FloatWalkMemory.h"
#include "BaseMcp/McpHost.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpServer.h"
#include "BaseMcp/McpToolFamilies.h"
#include "BaseMcp/McpTools.h"
#include "BaseMcp/tools/McpPoolToolHandlers.h"
#include "platform/TcpSocket.h"
#include "tests/mcp/McpArrayLimitCases.h"

#include <QFile>

#include <atomic>
#include <cstring>
#include <ctime>
#include <latch>
#include <mutex>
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
    // A tools/call; whether it succeeded. pAnswer takes the answer's body.
    bool Call(const std::string& strTool, const std::string& strArguments, std::string* pAnswer = nullptr)
    {
        const std::string strBody = R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":")" + strTool +
                                    R"(","arguments":)" + strArguments + "}}";
        const std::string strAnswer = Exchange(strBody).second;
        if (pAnswer)
            *pAnswer = strAnswer;
        return strAnswer.find(R"("isError":false)") != std::string::npos;
    }

private:
    int m_nSocket;
    std::string m_strSession;
    std::string m_strBuffer;
};

// The error code and message of a refused call's answer (its first text content), or the
// answer itself cut short when it holds none.
std::string RefusalText(const std::string& strAnswer)
{
    const size_t nText = strAnswer.find(R"("text":")");
    if (nText == std::string::npos)
        return strAnswer.substr(0, 300);
    std::string strText = strAnswer.substr(nText + 8, 300);
    for (size_t n = strText.find("\\n"); n != std::string::npos; n = strText.find("\\n"))
        strText.replace(n, 2, " ");
    return strText.substr(0, strText.find("\","));
}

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

// The arguments of a duration update of the task: its duration plus nExtraHours.
std::string UpdateArguments(const CTask& task, int nExtraHours)
{
    const double dHours = double(task.m_resource.GetDuration()) / 3600.0 + nExtraHours;
    return R"({"uuid":")" + task.GetUUID().toStdString() + R"(","durationHours":)" + std::to_string(dHours) + "}";
}

// The task of the UUID in the document's tree as it is now: a call that is rolled back
// replaces the tree, so the generated tasks are found again by their identity.
const CTask& TaskOf(CKalmoroDoc& doc, const std::string& strUuid)
{
    const CTask* pTask = doc.m_pBase->m_pMainPack->GetTaskByUUID(QString::fromStdString(strUuid));
    if (!pTask) {
        std::fprintf(stderr, "task %s not found\n", strUuid.c_str());
        std::exit(1);
    }
    return *pTask;
}

// nClients clients on connections of their own update the durations of tasks of their own
// at once, nCalls times each (longer, then back); every call's time in milliseconds.
std::vector<double> RunConcurrentUpdates(unsigned nPort, CKalmoroDoc& doc, const std::vector<std::string>& uuids,
                                         int nClients, int nCalls, int& nFailed)
{
    std::vector<std::vector<double>> latencies(static_cast<size_t>(nClients));
    std::vector<std::string> longer, back;
    for (int nClient = 0; nClient < nClients; ++nClient) {
        const CTask& task = TaskOf(doc, uuids[(size_t(nClient) * 97 + uuids.size() / 3) % uuids.size()]);
        longer.push_back(UpdateArguments(task, 4));
        back.push_back(UpdateArguments(task, 0));
    }
    std::atomic<int> nFailures{0};
    std::mutex mutexFailure;
    std::string strFirstFailure;
    RunWithEventLoop([&] {
        std::latch ready(nClients + 1);
        std::latch go(1);
        std::vector<std::thread> clients;
        for (int nClient = 0; nClient < nClients; ++nClient) {
            clients.emplace_back([&, nClient] {
                CBenchClient client(nPort);
                ready.count_down();
                go.wait();
                for (int n = 0; n < nCalls; ++n) {
                    const auto t0 = std::chrono::steady_clock::now();
                    const size_t nOwn = size_t(nClient);
                    std::string strAnswer;
                    if (!client.Call("velmorax_task_update", n % 2 == 0 ? longer[nOwn] : back[nOwn], &strAnswer)) {
                        ++nFailures;
                        const std::lock_guard lock(mutexFailure);
                        if (strFirstFailure.empty())
                            strFirstFailure = strAnswer.substr(0, 400);
                    }
                    latencies[nOwn].push_back(Milliseconds(t0, std::chrono::steady_clock::now()));
                }
            });
        }
        ready.arrive_and_wait();
        go.count_down();
        for (std::thread& client : clients)
            client.join();
    });
    nFailed = nFailures;
    if (!strFirstFailure.empty())
        std::fprintf(stderr, "first failed update: %s\n", strFirstFailure.c_str());
    std::vector<double> all;
    for (const std::vector<double>& own : latencies)
        all.insert(all.end(), own.begin(), own.end());
    std::sort(all.begin(), all.end());
    return all;
}
// CPU time of this thread in milliseconds: the machine may be busy with others.
double ThreadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Every array argument of the catalogue at its limit on the project, one call each through
// the executor (validation, handler, answer), the project put back by undo after a writing
// call; then the role derivation with 100,000 task UUIDs, refused by the argument check.
// Prints the time of each in milliseconds and the call's outcome (a code where the tool
// refused the arguments, as SIS tools without a server do), wall clock and CPU time.
void MeasureArrayLimits(CKalmoroDoc& doc, const std::vector<CTask*>& tasks, const char* pszFilter, int nCount)
{
    SMcpArrayLimitProject project;
    // Milestones take no resource: the lists name the tasks with work.
    for (const CTask* pTask : tasks) {
        project.elementUuids.push_back(pTask->GetUUID().toStdString());
        if (pTask->m_resource.GetDuration() > 0)
            project.taskUuids.push_back(pTask->GetUUID().toStdString());
    }
    project.strPackUuid = tasks.front()->m_pParent->GetUUID().toStdString();
    for (int n = 0; n < bench::nMixedEmployees; ++n)
        project.employeeIds.push_back(bench::EmployeeId(n));
    for (int n = 0; n < bench::nMixedRoles; ++n)
        project.roleIds.push_back(bench::RoleId(n));
    CBenchHost host(doc);
    std::printf("array arguments at their limit (%zu tasks):\n", tasks.size());
    for (const SMcpArrayLimitCase& row : McpArrayLimitCases()) {
        if (pszFilter && (row.strTool + " " + row.strPath).find(pszFilter) == std::string::npos)
            continue;
        const int nMax = nCount > 0 ? nCount : McpArrayLimitOf(row);
        SMcpRequest request;
        request.strName = QString::fromStdString(row.strTool);
        request.arguments = CMcpJson::parse(McpArrayLimitArguments(row, project, nMax));
        const qsizetype nUndo = doc.m_pBase->m_pCommandHistory->m_listUndo.GetCount();
        const auto t0 = std::chrono::steady_clock::now();
        const double dCpu0 = ThreadCpuMilliseconds();
        CMcpTools::ExecuteToolCall(&doc, request, &host);
        const double dCpu = ThreadCpuMilliseconds() - dCpu0;
        const double dMs = Milliseconds(t0, std::chrono::steady_clock::now());
        std::printf("  %-46s %-30s %6d %9.1f ms (cpu %8.1f)  %s %s\n", row.strTool.c_str(), row.strPath.c_str(),
                    nMax, dMs, dCpu, request.strError.isEmpty() ? "ok" : request.strErrorCode.toStdString().c_str(),
                    request.strError.left(100).toStdString().c_str());
        std::fflush(stdout);
        while (doc.m_pBase->m_pCommandHistory->m_listUndo.GetCount() > nUndo) {
            const qsizetype nBefore = doc.m_pBase->m_pCommandHistory->m_listUndo.GetCount();
            SMcpRequest undo;
            undo.strName = QStringLiteral("velmorax_history_undo");
            undo.arguments = CMcpJson::object();
            CMcpTools::ExecuteToolCall(&doc, undo, &host);
            if (doc.m_pBase->m_pCommandHistory->m_listUndo.GetCount() >= nBefore)
                break;
        }
    }
    std::string strArguments = R"({"taskUuids":[)";
    for (int n = 0; n < 100000; ++n)
        strArguments += (n ? ",\"" : "\"") + project.taskUuids[size_t(n) % project.taskUuids.size()] + "\"";
    strArguments += "]}";
    SMcpRequest request;
    request.strName = QStringLiteral("velmorax_task_role_assignment_derive");
    request.arguments = CMcpJson::parse(strArguments);
    const auto t0 = std::chrono::steady_clock::now();
    CMcpTools::ExecuteToolCall(&doc, request, &host);
    std::printf("  velmorax_task_role_assignment_derive with 100000 taskUuids %9.1f ms  %s\n",
                Milliseconds(t0, std::chrono::steady_clock::now()), request.strErrorCode.toStdString().c_str());
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    const int nTasks = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nLinks = argc > 2 ? std::atoi(argv[2]) : 1000;
    const bool bRealistic = !(argc > 3 && std::strcmp(argv[3], "plain") == 0);
    McpRegisterToolFamilies();
    McpRegisterPoolToolHandlers();
    auto pPool = MakePool(bRealistic);
    CKalmoroDoc doc;
    CPack* pMain = doc.m_pBase->m_pMainPack;
    const std::vector<CTask*> tasks = Generate(pMain, pPool.get(), nTasks, bRealistic);
    std::vector<std::string> uuids;
    for (const CTask* pTask : tasks)
        uuids.push_back(pTask->GetUUID().toStdString());
    doc.BeginCommand(nKindMoveTask);
    doc.EndCommand(nKindMoveTask, false);
    std::printf("load average before: %s\n", LoadAverage().c_str());
    std::printf("project: %s, %d tasks, %lld undo steps kept\n", ProjectKindName(bRealistic), nTasks,
                static_cast<long long>(g_settings.Editor.nQuantityUndo));
    if (argc > 4 && std::strcmp(argv[4], "limits") == 0) {
        MeasureArrayLimits(doc, tasks, argc > 5 ? argv[5] : nullptr, argc > 6 ? std::atoi(argv[6]) : 0);
        std::printf("load average after: %s\n", LoadAverage().c_str());
        return 0;
    }

    // "edits": only the task updates and dependency creations through the executor (for a
    // profiler's run over the edits alone).
    const bool bEditsOnly = argc > 4 && std::strcmp(argv[4], "edits") == 0;
    if (!bEditsOnly) {
        const double dTree = MeasureExecute(doc, QStringLiteral("velmorax_project_tree_get"), "{}", 9);
        std::printf("velmorax_project_tree_get handler        median %8.1f ms (target 200)\n", dTree);
        const double dTreeText = MeasureExecute(doc, QStringLiteral("velmorax_project_tree_get"), "{}", 9, true);
        std::printf("velmorax_project_tree_get handler, text  median %8.1f ms\n", dTreeText);
    }
    std::vector<double> updates;
    for (int nRun = 0; nRun < 5; ++nRun) {
        const CTask& task = TaskOf(doc, uuids[size_t(nTasks / 2 + nRun * 101) % uuids.size()]);
        const std::string strLonger = UpdateArguments(task, 4);
        const std::string strBack = UpdateArguments(task, 0);
        updates.push_back(MeasureExecute(doc, QStringLiteral("velmorax_task_update"), strLonger, 1));
        updates.push_back(MeasureExecute(doc, QStringLiteral("velmorax_task_update"), strBack, 1));
    }
    std::printf("velmorax_task_update with its passes     median %8.1f ms (target 40)\n", Median(updates));
    {
        const SFloatWalkMemory& walks = ThreadFloatWalkMemory();
        std::printf("float walks so far: %lld in full, %lld in part (%lld units redone, %lld path weights summed again); "
                    "command passes: %lld in part (%lld units redone), %lld in full; "
                    "pass networks kept from the command before: %lld, walks taking the links as found: %lld\n",
                    qint64(walks.m_nFull), qint64(walks.m_nIncremental), qint64(walks.m_nUnitsRedone),
                    qint64(walks.m_nWeightsRedone), qint64(walks.m_nCommandInPart),
                    qint64(walks.m_nCommandUnitsRedone), qint64(walks.m_nCommandFull),
                    qint64(walks.m_nNetworksKept), qint64(walks.m_nLinksNotRead));
    }
    std::vector<double> creates;
    for (int nRun = 0; nRun < 9; ++nRun) {
        // From the first half to the second: never a cycle.
        const size_t nFrom = size_t(nTasks / 4 + nRun * 37) % size_t(nTasks / 2);
        const size_t nTo = nFrom + size_t(nTasks / 2) - 1;
        creates.push_back(MeasureExecute(doc, QStringLiteral("velmorax_task_dependency_create"),
                                         R"({"predecessorUuid":")" + uuids[nFrom] + R"(","successorUuid":")" +
                                             uuids[nTo] + R"(","dependencyDistanceHours":2})",
                                         1));
    }
    std::printf("velmorax_task_dependency_create          median %8.1f ms (target 40)\n", Median(creates));
    std::printf("walks in part over edited links: %lld, command passes in part over edited links: %lld, "
                "walks taking the command's forward order: %lld\n",
                qint64(ThreadFloatWalkMemory().m_nLinkEditsInPart),
                qint64(ThreadFloatWalkMemory().m_nCommandLinkEditsInPart),
                qint64(ThreadFloatWalkMemory().m_nForwardOrderTaken));
    {
        const SFloatWalkMemory& walks = ThreadFloatWalkMemory();
        std::printf("float walks so far: %lld in full, %lld in part (%lld units redone, %lld path weights summed again); "
                    "command passes: %lld in part (%lld units redone), %lld in full; "
                    "pass networks kept from the command before: %lld, walks taking the links as found: %lld\n",
                    qint64(walks.m_nFull), qint64(walks.m_nIncremental), qint64(walks.m_nUnitsRedone),
                    qint64(walks.m_nWeightsRedone), qint64(walks.m_nCommandInPart),
                    qint64(walks.m_nCommandUnitsRedone), qint64(walks.m_nCommandFull),
                    qint64(walks.m_nNetworksKept), qint64(walks.m_nLinksNotRead));
    }
    {
        // The undo step alone: the whole project written into memory, as each edit's bracket
        // takes it (a history of its own, so that the project's history stays as it is). The
        // first step has no buffer to reuse yet.
        CCommandHistory history;
        std::vector<double> steps;
        for (int nRun = 0; nRun < 6; ++nRun) {
            // As between two edits: the older step's difference is done before the next step.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const auto t0 = std::chrono::steady_clock::now();
            history.Add(nKindMoveTask, doc.m_pBase->GetCommandState());
            steps.push_back(Milliseconds(t0, std::chrono::steady_clock::now()));
        }
        std::printf("undo step of the whole project            median %8.1f ms\n", Median(steps));
    }
    if (bEditsOnly) {
        std::printf("load average after: %s\n", LoadAverage().c_str());
        return 0;
    }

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
    std::vector<std::string> refusals;
    // Forward links from the first tasks to later ones: never a cycle. A successor with a
    // fixed start is passed over: a link that would move it is refused and rolled back, as
    // it should be.
    std::vector<std::pair<size_t, size_t>> links;
    for (int n = 0; n < nLinks; ++n) {
        const size_t nFrom = size_t(n) % size_t(nTasks / 2);
        size_t nTo = nFrom + size_t(nTasks / 2);
        while (nTo + 1 < uuids.size() && TaskOf(doc, uuids[nTo]).m_bFixTime)
            ++nTo;
        links.emplace_back(nFrom, nTo);
    }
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
        const auto t0 = std::chrono::steady_clock::now();
        for (const auto& [nFrom, nTo] : links) {
            std::string strAnswer;
            if (client.Call("velmorax_task_dependency_create",
                            R"({"predecessorUuid":")" + uuids[nFrom] + R"(","successorUuid":")" + uuids[nTo] +
                                R"(","dependencyDistanceHours":1})",
                            &strAnswer))
                ++nCreated;
            else
                refusals.push_back("task " + std::to_string(nFrom) + " -> task " + std::to_string(nTo) + ": " +
                                   RefusalText(strAnswer));
        }
        dLinks = Milliseconds(t0, std::chrono::steady_clock::now());
    });
    std::printf("velmorax_project_tree_get over loopback  median %8.1f ms, %zu bytes\n", Median(trees), nTreeBytes);
    std::printf("velmorax_task_dependency_create x %d   %8.1f s (%d created, %zu refused, target 20 s)\n", nLinks,
                dLinks / 1000.0, nCreated, refusals.size());
    for (const std::string& strRefusal : refusals)
        std::printf("  refused: %s\n", strRefusal.c_str());
    constexpr int nClients = 32;
    constexpr int nCalls = 4;
    int nFailed = 0;
    const std::vector<double> concurrent = RunConcurrentUpdates(nPort, doc, uuids, nClients, nCalls, nFailed);
    std::printf("velmorax_task_update, %d clients x %d     p50 %8.1f ms, p99 %8.1f ms, %d failed (target p50 1500)\n",
                nClients, nCalls, concurrent[concurrent.size() / 2],
                concurrent[std::min(concurrent.size() - 1, concurrent.size() * 99 / 100)], nFailed);
    std::printf("load average after: %s\n", LoadAverage().c_str());
    CMcpServer::Stop();
    CMcpServer::SetHost(nullptr);
    return 0;
}
