// The MCP endpoint of the program itself, each run a process of the program (velmorax beside
// this benchmark) on Qt's offscreen platform with settings of its own and the switch
// -mcp:PORT: from the process start to the first answered tools/list (connect, initialize,
// initialized, tools/list), and then velmorax_project_tree_get on the opened project through
// the main frame's hand-off, one call after another on one connection (p50, p90, p99). The
// projects are the plain and the realistic 1,000-task projects of the document benchmarks
// (each pool the user's pool file); the answer-size limit is off. The program ends with SIGTERM after each run.
// Targets: the first tools/list under 3 s, the tree p50 under 20 ms.
//   velm_mcp_start_bench [RUNS [CALLS [TASKS]]]      (default 5 200 1000)
#include "BaseCalss/document/ProgramState.h"
#include "platform/TcpSocket.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>
#include <string>

#include "BenchDocumentProject.h"

namespace
{
const char* const g_pszKey = "0123456789abcdef0123456789abcdef";

double Percentile(std::vector<double> values, int nPercent)
{
    std::sort(values.begin(), values.end());
    const size_t nIndex = std::min(values.size() - 1, values.size() * size_t(nPercent) / 100);
    return values[nIndex];
}

// Writes the generated project as DIR/bench.kpj and its pool as the user's pool file.
bool WriteProject(const QString& strProject, const QString& strPool, int nTasks, bool bRealistic)
{
    g_nSourceHandOver = 0;
    auto pPool = MakePool(bRealistic);
    g_reference.m_pXmlDocument.LoadXml(pPool->m_pXmlDocument.GetXml());
    g_reference.BuildCaches();
    {
        QFile pool(strPool);
        if (!pool.open(QIODevice::WriteOnly))
            return false;
        pool.write(g_reference.m_pXmlDocument.SaveToBytes());
    }
    CKalmoroDoc doc;
    CPack* pMain = doc.m_pBase->m_pMainPack;
    Generate(pMain, &g_reference, nTasks, bRealistic);
    pMain->m_nId = 0;
    pMain->m_strName = QStringLiteral("bench");
    pMain->InvalidateIndex();
    pMain->RebuildTime(3, true);
    const bool bSaved = doc.OnSaveDocument(strProject);
    doc.OnCloseDocument();
    return bSaved;
}

// The settings the program reads: a build stamp (1000), the key, no answer-size limit.
bool WriteSettings(const QString& strConfig)
{
    QDir().mkpath(strConfig + QStringLiteral("/Velmorax"));
    QFile file(strConfig + QStringLiteral("/Velmorax/Velmorax Project 10.0.ini"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("[Settings]\nnBuild=@ByteArray(\\xe8\\x3\\0\\0)\nMcp.nMaxResponseBytes=@ByteArray(\\0\\0\\0\\0)\n");
    file.write(QByteArray("Mcp.strApiKey=") + g_pszKey + "\n");
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// A blocking HTTP/1.1 client of the endpoint on one connection.
class CClient
{
public:
    explicit CClient(int nSocket) : m_nSocket(nSocket) { CTcpSocket::SetReceiveTimeout(m_nSocket, 120000); }
    ~CClient() { CTcpSocket::Close(m_nSocket); }
    CClient(const CClient&) = delete;
    CClient& operator=(const CClient&) = delete;

    // The status; the body and the session header of the answer.
    int Post(const std::string& strBody, std::string& strAnswer)
    {
        std::string strRequest = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer ";
        strRequest += g_pszKey;
        strRequest += "\r\nContent-Type: application/json\r\nAccept: application/json, text/event-stream\r\n";
        if (!m_strSession.empty())
            strRequest += "Mcp-Session-Id: " + m_strSession + "\r\n";
        strRequest += "Content-Length: " + std::to_string(strBody.size()) + "\r\n\r\n" + strBody;
        if (!CTcpSocket::SendAll(m_nSocket, strRequest.data(), strRequest.size()))
            return 0;
        size_t nEnd;
        while ((nEnd = m_strBuffer.find("\r\n\r\n")) == std::string::npos)
            if (!Fill())
                return 0;
        const std::string strHeaders = m_strBuffer.substr(0, nEnd + 2);
        const std::string strLength = Header(strHeaders, "Content-Length");
        const size_t nLength = strLength.empty() ? 0 : size_t(std::stoul(strLength));
        while (m_strBuffer.size() < nEnd + 4 + nLength)
            if (!Fill())
                return 0;
        strAnswer = m_strBuffer.substr(nEnd + 4, nLength);
        m_strBuffer.erase(0, nEnd + 4 + nLength);
        const std::string strSession = Header(strHeaders, "Mcp-Session-Id");
        if (!strSession.empty())
            m_strSession = strSession;
        return std::stoi(strHeaders.substr(9, 3));
    }

private:
    static std::string Header(const std::string& strHeaders, const std::string& strName)
    {
        const size_t nPos = strHeaders.find("\r\n" + strName + ": ");
        if (nPos == std::string::npos)
            return std::string();
        const size_t nStart = nPos + strName.size() + 4;
        return strHeaders.substr(nStart, strHeaders.find("\r\n", nStart) - nStart);
    }
    bool Fill()
    {
        char chunk[65536];
        const qint64 nRead = CTcpSocket::Receive(m_nSocket, chunk, sizeof(chunk));
        if (nRead <= 0)
            return false;
        m_strBuffer.append(chunk, size_t(nRead));
        return true;
    }

    int m_nSocket;
    std::string m_strBuffer;
    std::string m_strSession;
};

unsigned FreePort()
{
    const int nSocket = CTcpSocket::ListenLoopback(0);
    const unsigned nPort = CTcpSocket::LocalPort(nSocket);
    CTcpSocket::Close(nSocket);
    return nPort;
}

struct SRun {
    double dFirstList = 0; // process start to the answered tools/list, ms
    double dListen = 0;    // process start to the first accepted connection, ms
    size_t nTools = 0;
    std::vector<double> tree; // each tree call, ms
    size_t nTreeBytes = 0;
    bool bTreeOk = false;
};

bool RunProgram(const QString& strProgram, const QString& strHome, const QString& strProject, int nCalls, SRun& run)
{
    const unsigned nPort = FreePort();
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), strHome);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), strHome + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), strHome + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), strHome + QStringLiteral("/run"));
    environment.remove(QStringLiteral("KALMORO_TRACE_LEVEL"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    program.start(strProgram, {QStringLiteral("-mcp:%1").arg(nPort), strProject});
    if (!program.waitForStarted(60000))
        return false;
    int nSocket = CTcpSocket::INVALID;
    while (nSocket == CTcpSocket::INVALID) {
        if (program.state() == QProcess::NotRunning || clock.elapsed() > 600000)
            return false;
        nSocket = CTcpSocket::ConnectLoopback(quint16(nPort));
        if (nSocket == CTcpSocket::INVALID)
            QThread::msleep(2);
    }
    run.dListen = double(clock.nsecsElapsed()) / 1e6;
    bool bOk = false;
    {
        CClient client(nSocket);
        std::string strAnswer;
        bOk = client.Post(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})",
                          strAnswer) == 200 &&
              client.Post(R"({"jsonrpc":"2.0","method":"notifications/initialized"})", strAnswer) == 202 &&
              client.Post(R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})", strAnswer) == 200;
        run.dFirstList = double(clock.nsecsElapsed()) / 1e6;
        for (size_t nAt = 0; (nAt = strAnswer.find("\"name\":\"velmorax_", nAt)) != std::string::npos; ++nAt)
            ++run.nTools;
        const std::string strTree =
            R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"velmorax_project_tree_get","arguments":{}}})";
        for (int nCall = 0; bOk && nCall < nCalls; ++nCall) {
            QElapsedTimer call;
            call.start();
            bOk = client.Post(strTree, strAnswer) == 200;
            run.tree.push_back(double(call.nsecsElapsed()) / 1e6);
        }
        run.nTreeBytes = strAnswer.size();
        run.bTreeOk = bOk && strAnswer.find("\"isError\":false") != std::string::npos;
        if (!run.bTreeOk)
            std::fprintf(stderr, "last answer: %.300s\n", strAnswer.c_str());
    }
    program.terminate();
    if (!program.waitForFinished(120000)) {
        program.kill();
        program.waitForFinished(10000);
        return false;
    }
    return bOk;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    const int nRuns = std::max(1, argc > 1 ? std::atoi(argv[1]) : 5);
    const int nCalls = std::max(1, argc > 2 ? std::atoi(argv[2]) : 200);
    const int nTasks = std::max(1, argc > 3 ? std::atoi(argv[3]) : 1000);
    const QString strProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/velmorax");
    QTemporaryDir home;
    if (!home.isValid() || !QFile::exists(strProgram)) {
        std::fprintf(stderr, "no temporary folder or no %s\n", qPrintable(strProgram));
        return 1;
    }
    const QString strData = home.path() + QStringLiteral("/.local/share/Velmorax Project");
    QDir().mkpath(strData);
    QDir().mkpath(home.path() + QStringLiteral("/run"));
    QFile::setPermissions(home.path() + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!WriteSettings(home.path() + QStringLiteral("/.config"))) {
        std::fprintf(stderr, "the settings could not be written\n");
        return 1;
    }
    for (const bool bRealistic : g_projectKinds) {
        const QString strProject =
            home.path() + QStringLiteral("/%1.kpj").arg(QLatin1String(ProjectKindName(bRealistic)));
        if (!WriteProject(strProject, strData + QStringLiteral("/Kalmoro.xml"), nTasks, bRealistic)) {
            std::fprintf(stderr, "the project could not be written\n");
            return 1;
        }
        std::printf("velm_mcp_start_bench: %d runs of %s -mcp:PORT on the %s project of %d tasks, offscreen\n", nRuns,
                    qPrintable(strProgram), ProjectKindName(bRealistic), nTasks);
        std::vector<double> lists, listens, tree;
        size_t nTools = 0, nBytes = 0;
        for (int nRun = 0; nRun < nRuns; ++nRun) {
            SRun run;
            if (!RunProgram(strProgram, home.path(), strProject, nCalls, run) || !run.bTreeOk) {
                std::fprintf(stderr, "run %d failed (program did not answer as expected)\n", nRun + 1);
                return 1;
            }
            std::printf("run %d: listening %8.1f ms, first tools/list answered %8.1f ms, tree p50 %7.2f ms\n", nRun + 1,
                        run.dListen, run.dFirstList, Percentile(run.tree, 50));
            lists.push_back(run.dFirstList);
            listens.push_back(run.dListen);
            tree.insert(tree.end(), run.tree.begin(), run.tree.end());
            nTools = run.nTools;
            nBytes = run.nTreeBytes;
        }
        const double dList = Percentile(lists, 50);
        const double dTree = Percentile(tree, 50);
        std::printf(
            "%s: launch to first tools/list (%zu tools): median %8.1f ms  min %8.1f  max %8.1f  target 3000 ms  "
            "%s\n",
            ProjectKindName(bRealistic), nTools, dList, *std::min_element(lists.begin(), lists.end()),
            *std::max_element(lists.begin(), lists.end()), dList < 3000 ? "met" : "MISSED");
        std::printf("  of which until the port listened: median %8.1f ms\n", Percentile(listens, 50));
        std::printf(
            "%s: velmorax_project_tree_get, %d tasks, %zu bytes, %zu calls: p50 %7.2f ms  p90 %7.2f  p99 %7.2f  "
            "target p50 20 ms  %s\n",
            ProjectKindName(bRealistic), nTasks, nBytes, tree.size(), dTree, Percentile(tree, 90), Percentile(tree, 99),
            dTree < 20 ? "met" : "MISSED");
    }
    return 0;
}
