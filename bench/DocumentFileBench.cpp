// Speed of opening and saving project files through the document, on the generated
// 10,000-task project the document benchmarks share: the save (OnSaveDocument: lock, archive,
// temporary file renamed over the target), the open (OnOpenDocument: lock, archive, the
// repairs, the load preparation with its forward pass), and the open of a portfolio file
// that lists ten such projects. Targets: save and open each under 300 ms, the portfolio
// under 3 s. Pass the task count, the project count and the run count as arguments (default
// 10000 10 5).
#include "BaseCalss/document/ProgramState.h"
#include "BenchDocumentProject.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

void Report(const char* pszName, const std::vector<double>& values, double dTarget)
{
    const double dMedian = Median(values);
    std::printf("%-24s median %9.1f ms  min %9.1f ms  max %9.1f ms  target %7.0f ms  %s\n", pszName, dMedian,
                *std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()),
                dTarget, dMedian < dTarget ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    const int nTasks = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nProjects = argc > 2 ? std::atoi(argv[2]) : 10;
    const int nRuns = argc > 3 ? std::atoi(argv[3]) : 5;
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // The application's pool is the generated one, so that opened projects fit it.
    auto pPool = MakePool();
    g_reference.m_pXmlDocument.LoadXml(pPool->m_pXmlDocument.GetXml());
    g_reference.BuildCaches();
    g_nSourceHandOver = 0;

    const QString strPath = folder.filePath(QStringLiteral("bench.kpj"));
    std::vector<double> saves;
    {
        CKalmoroDoc doc;
        CPack* pMain = doc.m_pBase->m_pMainPack;
        Generate(pMain, &g_reference, nTasks);
        pMain->m_nId = 0;
        pMain->InvalidateIndex();
        pMain->RebuildTime(3, true);
        for (int nRun = 0; nRun < nRuns; ++nRun) {
            bool bSaved = false;
            saves.push_back(Time([&] { bSaved = doc.OnSaveDocument(strPath); }));
            if (!bSaved) {
                std::fprintf(stderr, "save failed\n");
                return 1;
            }
        }
        doc.OnCloseDocument();
    }
    std::printf("%d tasks, file of %lld bytes\n", nTasks, static_cast<long long>(QFile(strPath).size()));

    std::vector<double> opens;
    for (int nRun = 0; nRun < nRuns; ++nRun) {
        CKalmoroDoc doc;
        bool bOpened = false;
        opens.push_back(Time([&] { bOpened = doc.OnOpenDocument(strPath); }));
        if (!bOpened || doc.m_pBase->m_pMainPack->GetTaskCount() != nTasks) {
            std::fprintf(stderr, "open failed\n");
            return 1;
        }
        doc.OnCloseDocument();
    }

    QByteArray list;
    for (int i = 0; i < nProjects; ++i) {
        const QString strMember = folder.filePath(QStringLiteral("member%1.kpj").arg(i));
        QFile::copy(strPath, strMember);
        list += strMember.toUtf8() + '\n';
    }
    const QString strPortfolio = folder.filePath(QStringLiteral("bench.kpp"));
    {
        QFile file(strPortfolio);
        if (!file.open(QIODevice::WriteOnly) || file.write(list) != list.size()) {
            std::fprintf(stderr, "portfolio file not written\n");
            return 1;
        }
    }
    g_nSourceHandOver = CKalmoroDoc::nTypeSourcePortfolioDialog;
    std::vector<double> portfolios;
    for (int nRun = 0; nRun < std::max(1, nRuns / 2); ++nRun) {
        CKalmoroDoc doc;
        bool bOpened = false;
        portfolios.push_back(Time([&] { bOpened = doc.OnOpenDocument(strPortfolio); }));
        if (!bOpened || doc.m_pBase->m_pMainPack->m_packs.GetCount() != nProjects) {
            std::fprintf(stderr, "portfolio open failed\n");
            return 1;
        }
        doc.OnCloseDocument();
    }

    Report("save project", saves, 300);
    Report("open project", opens, 300);
    std::printf("portfolio of %d projects\n", nProjects);
    Report("open portfolio", portfolios, 3000);
    return 0;
}
