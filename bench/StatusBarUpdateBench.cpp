// One update pass over the main window's commands: the ribbon, its quick access tool bar and
// the status bar with the document's indicator panes, as the program runs it while idle.
// Prints the pass times (median, 99th percentile, worst) for a pass that changes nothing and
// for one that changes one indicator, and how many values each kind of pass wrote: a pass
// that changes nothing writes none. Target: a pass under 2 ms.
//   velm_status_bar_bench [PASSES]        (default 2000)
#include "BaseCalss/document/KalmoroDoc.h"
#include "Main/KalmoroDocTemplate.h"
#include "Main/MainFrm.h"
#include "foundation/ResourceModule.h"
#include "platform/ui/CommandRouter.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

#include "BenchPools.h"

#include <algorithm>
#include <vector>

namespace
{
double Percentile(std::vector<double> values, double dPart)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * dPart))];
}

void Report(const char* pszName, const std::vector<double>& values, const std::vector<int>& writes)
{
    int nMinWrites = writes.front();
    int nMaxWrites = writes.front();
    for (int n : writes) {
        nMinWrites = std::min(nMinWrites, n);
        nMaxWrites = std::max(nMaxWrites, n);
    }
    const double dMedian = Percentile(values, 0.5);
    std::printf("%-22s median %8.3f ms  p99 %8.3f ms  worst %8.3f ms  writes %d-%d  target 2 ms  %s\n", pszName,
                dMedian, Percentile(values, 0.99), Percentile(values, 1.0), nMinWrites, nMaxWrites,
                dMedian < 2.0 ? "met" : "MISSED");
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int nPasses = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    const CStatus module = LoadResourceModule();
    if (!module) {
        std::fprintf(stderr, "%s\n", qPrintable(module.Message()));
        return 1;
    }
    auto pPool = bench::MakeCalendarPool("08:00-12:00;13:00-17:00", 2030);
    g_reference.m_pXmlDocument.LoadXml(pPool->m_pXmlDocument.GetXml());
    g_reference.BuildCaches();

    CKalmoroDocTemplate tmpl;
    CKalmoroDoc* pDoc = tmpl.OpenDocumentFile(QString(), false);
    if (!pDoc) {
        std::fprintf(stderr, "no document\n");
        return 1;
    }
    CMainFrame* pFrame = tmpl.GetFrame();
    pFrame->resize(1600, 1000);
    pFrame->show();
    QCoreApplication::processEvents();
    CCommandRouter* pRouter = pFrame->GetCommandRouter();
    pRouter->UpdateUI();

    std::vector<double> quiet;
    std::vector<double> changed;
    std::vector<int> quietWrites;
    std::vector<int> changedWrites;
    QElapsedTimer clock;
    for (int i = 0; i < nPasses; ++i) {
        clock.start();
        quietWrites.push_back(pRouter->UpdateUI());
        quiet.push_back(double(clock.nsecsElapsed()) / 1e6);
        pDoc->m_bReadOnly = pDoc->m_bReadOnly ? 0 : 1;
        clock.start();
        changedWrites.push_back(pRouter->UpdateUI());
        changed.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    pDoc->m_bReadOnly = 0;
    std::printf("update pass over ribbon, quick access tool bar and status bar, %d passes each\n", nPasses);
    Report("nothing changed", quiet, quietWrites);
    Report("one indicator changed", changed, changedWrites);
    tmpl.CloseAll();
    return 0;
}
