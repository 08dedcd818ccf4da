// Opening a server project against opening the same project from a file, on the realistic
// 10,000-task project of the document benchmarks (BenchDocumentProject.h), with the stand-in
// integration server on loopback: the file open (OnOpenDocument of the saved .kpj) and the
// server open (OnOpenDBProject: lock, download, read, load preparation, links, documents,
// folders and permissions). Target: the server open within 20 % of the file open. Also
// printed: the download with its parse alone, the model read from the downloaded tree alone,
// and the processor time of both processes. Pass the task count and the run count as
// arguments (default 10000 5).
#include "BenchStandInServer.h"

#include <QTemporaryDir>

#include <sys/resource.h>

namespace
{

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class Work> double Time(Work work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return Milliseconds(t0, std::chrono::steady_clock::now());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    const int nTasks = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nRuns = std::max(1, argc > 2 ? std::atoi(argv[2]) : 5);
    QTemporaryDir folder;
    auto pServer = std::make_unique<CSisStandInProcess>();
    CSisStandInProcess& server = *pServer;
    if (!folder.isValid() || !server.IsRunning()) {
        std::fprintf(stderr, "no temporary folder or stand-in server\n");
        return 1;
    }
    // The realistic project's upload form is larger than the stand-in's default limit.
    server.Switch("limit=1073741824");
    if (!LoginToStandIn(server)) {
        std::fprintf(stderr, "login to the stand-in server failed\n");
        return 1;
    }
    const QString strPath = folder.filePath(QStringLiteral("bench.kpj"));
    const int nProjectId = UploadRealisticProject(nTasks, strPath);
    if (nProjectId < 0)
        return 1;

    std::vector<double> files;
    std::vector<double> servers;
    std::vector<double> downloads;
    std::vector<double> reads;
    for (int nRun = 0; nRun < nRuns; ++nRun) {
        {
            CKalmoroDoc doc;
            bool bOpened = false;
            files.push_back(Time([&] { bOpened = doc.OnOpenDocument(strPath); }));
            if (!bOpened || doc.m_pBase->m_pMainPack->GetTaskCount() != nTasks) {
                std::fprintf(stderr, "file open failed\n");
                return 1;
            }
            doc.OnCloseDocument();
        }
        {
            CKalmoroDoc doc;
            bool bOpened = false;
            servers.push_back(Time(
                [&] { bOpened = doc.OnOpenDBProject(g_nClientId, nProjectId, 1, QString(), -1, -1, 0, 6, 0, 0, 0); }));
            if (!bOpened || doc.m_pBase->m_pMainPack->GetTaskCount() != nTasks) {
                std::fprintf(stderr, "server open failed\n");
                return 1;
            }
            doc.OnCloseDocument();
        }
        {
            const CXmlDocument document = CXmlDocument::Create();
            InitDocumentXML(document);
            bool bRead = false;
            downloads.push_back(Time([&] { bRead = g_apiClient.GetProject(g_nClientId, nProjectId, -1, document); }));
            if (!bRead || document.GetDocumentElement().IsNull()) {
                std::fprintf(stderr, "project download failed\n");
                return 1;
            }
            CPack pack;
            int nVersion = -1;
            reads.push_back(
                Time([&] { CKalmoroDoc::ReadServerProject(document.GetDocumentElement(), &pack, nVersion); }));
            if (pack.GetTaskCount() != nTasks) {
                std::fprintf(stderr, "project read failed\n");
                return 1;
            }
        }
    }
    const double dFile = Median(files);
    const double dServer = Median(servers);
    std::printf("%s project, %d tasks, %d runs\n", ProjectKindName(true), nTasks, nRuns);
    std::printf("open from file    median %9.1f ms  min %9.1f ms\n", dFile,
                *std::min_element(files.begin(), files.end()));
    std::printf("open from server  median %9.1f ms  min %9.1f ms\n", dServer,
                *std::min_element(servers.begin(), servers.end()));
    std::printf("  of it download and parse  median %9.1f ms\n", Median(downloads));
    std::printf("  of it model read          median %9.1f ms\n", Median(reads));
    std::printf("server / file     %.2f (target at most 1.20)  %s\n", dServer / dFile,
                dServer <= 1.2 * dFile ? "met" : "MISSED");
    // Processor time of the whole run (the upload of the setup included): this process,
    // and the stand-in server once it has ended.
    pServer.reset();
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    std::printf("processor time    client %.2f s user %.2f s system, stand-in %.2f s user %.2f s system\n",
                seconds(self.ru_utime), seconds(self.ru_stime), seconds(children.ru_utime), seconds(children.ru_stime));
    return 0;
}
