// Speed of opening and saving project files through the document, on the generated
// 10,000-task projects the document benchmarks share (plain and realistic, one after the
// other, see BenchDocumentProject.h): the save (OnSaveDocument: lock, archive,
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

namespace
{

struct SFileFigures {
    std::vector<double> saves;
    std::vector<double> opens;
    std::vector<double> portfolios;
    long long nBytes = 0;
};

// The figures of one project kind; false when a step failed.
bool RunProject(bool bRealistic, int nTasks, int nProjects, int nRuns, const QTemporaryDir& folder,
                SFileFigures& figures)
{
    // The application's pool is the generated one, so that opened projects fit it.
    g_nSourceHandOver = 0;
    auto pPool = MakePool(bRealistic);
    g_reference.m_pXmlDocument.LoadXml(pPool->m_pXmlDocument.GetXml());
    g_reference.BuildCaches();

    const QString strPath = folder.filePath(QStringLiteral("bench.kpj"));
    std::vector<double> saves;
    {
        CKalmoroDoc doc;
        CPack* pMain = doc.m_pBase->m_pMainPack;
        Generate(pMain, &g_reference, nTasks, bRealistic);
        pMain->m_nId = 0;
        pMain->InvalidateIndex();
        pMain->RebuildTime(3, true);
        for (int nRun = 0; nRun < nRuns; ++nRun) {
            bool bSaved = false;
            saves.push_back(Time([&] { bSaved = doc.OnSaveDocument(strPath); }));
            if (!bSaved) {
                std::fprintf(stderr, "save failed\n");
                return false;
            }
        }
        doc.OnCloseDocument();
    }
    figures.nBytes = static_cast<long long>(QFile(strPath).size());

    std::vector<double> opens;
    for (int nRun = 0; nRun < nRuns; ++nRun) {
        CKalmoroDoc doc;
        bool bOpened = false;
        opens.push_back(Time([&] { bOpened = doc.OnOpenDocument(strPath); }));
        if (!bOpened || doc.m_pBase->m_pMainPack->GetTaskCount() != nTasks) {
            std::fprintf(stderr, "open failed\n");
            return false;
        }
        doc.OnCloseDocument();
    }

    QByteArray list;
    for (int i = 0; i < nProjects; ++i) {
        const QString strMember = folder.filePath(QStringLiteral("member%1.kpj").arg(i));
        QFile::remove(strMember);
        QFile::copy(strPath, strMember);
        list += strMember.toUtf8() + '\n';
    }
    const QString strPortfolio = folder.filePath(QStringLiteral("bench.kpp"));
    {
        QFile file(strPortfolio);
        if (!file.open(QIODevice::WriteOnly) || file.write(list) != list.size()) {
            std::fprintf(stderr, "portfolio file not written\n");
            return false;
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
            return false;
        }
        doc.OnCloseDocument();
    }

    figures.saves = saves;
    figures.opens = opens;
    figures.portfolios = portfolios;
    g_nSourceHandOver = 0;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    const int nTasks = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nProjects = std::max(1, argc > 2 ? std::atoi(argv[2]) : 10);
    const int nRuns = std::max(1, argc > 3 ? std::atoi(argv[3]) : 5);
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    for (const bool bRealistic : g_projectKinds) {
        SFileFigures figures;
        if (!RunProject(bRealistic, nTasks, nProjects, nRuns, folder, figures))
            return 1;
        std::printf("%s project: %d tasks, file of %lld bytes; portfolio of %d projects\n", ProjectKindName(bRealistic),
                    nTasks, figures.nBytes, nProjects);
        Report("save project", figures.saves, 300);
        Report("open project", figures.opens, 300);
        Report("open portfolio", figures.portfolios, 3000);
        std::fflush(stdout);
    }
    return 0;
}
