// One update pass of the frame's command router over every element it shows: the whole
// ribbon (the Start and Build categories, the twenty view categories, the hidden elements),
// the Quick Access Toolbar and the status bar, asked from the view, the document and the
// frame, with a project of the document benchmarks in the frame. Three kinds of pass:
//   quiet    nothing changed since the last pass (writes nothing);
//   select   the selection changed (a few enable states follow);
//   view     the view type changed (the selectors' ticks and the view's states follow).
// Prints the median, minimum and maximum per pass and the number of values written.
// Target: every pass under 2 ms.
//   velm_ribbon_update_bench [TASKS [PASSES]]        (default 1000 400)
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/KalmoroDocTemplate.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "platform/ui/CommandRouter.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchDocumentProject.h"

namespace
{
struct SFigures {
    std::vector<double> times;
    long long nWrites = 0;
};

void Report(const char* pszName, SFigures figures, double dTarget)
{
    std::sort(figures.times.begin(), figures.times.end());
    const double dMedian = figures.times[figures.times.size() / 2];
    std::printf("%-8s median %8.3f ms  min %8.3f ms  max %8.3f ms  writes/pass %6.1f  target %.0f ms  %s\n", pszName,
                dMedian, figures.times.front(), figures.times.back(),
                double(figures.nWrites) / double(figures.times.size()), dTarget, dMedian < dTarget ? "met" : "MISSED");
}

template <class Change> SFigures Measure(CCommandRouter* pRouter, int nPasses, Change change)
{
    SFigures figures;
    for (int i = 0; i < nPasses; ++i) {
        change(i);
        QElapsedTimer clock;
        clock.start();
        figures.nWrites += pRouter->UpdateUI();
        figures.times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return figures;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int nTasks = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int nPasses = argc > 2 ? std::atoi(argv[2]) : 400;
    g_nSourceHandOver = 0;
    auto pPool = MakePool(false);
    g_reference.m_pXmlDocument.LoadXml(pPool->m_pXmlDocument.GetXml());
    g_reference.BuildCaches();
    CKalmoroDocTemplate tmpl;
    CKalmoroDoc* pDoc = tmpl.OpenDocumentFile(QString(), false);
    if (!pDoc) {
        std::fprintf(stderr, "no document\n");
        return 1;
    }
    CBase* pBase = pDoc->m_pBase;
    CPack* pRoot = pBase->m_pMainPack;
    const std::vector<CTask*> tasks = Generate(pRoot, &g_reference, nTasks, false);
    pRoot->RebuildTime(3, true);
    CMainFrame* pFrame = tmpl.GetFrame();
    pFrame->show();
    QCoreApplication::processEvents();
    CCommandRouter* pRouter = pFrame->GetCommandRouter();
    pRouter->UpdateUI();

    std::printf("ribbon, toolbar and status bar update pass, %d tasks (%s), %d passes\n", nTasks,
                ProjectKindName(false), nPasses);
    Report("quiet", Measure(pRouter, nPasses, [](int) {}), 2.0);
    Report("select",
           Measure(pRouter, nPasses,
                   [&](int i) {
                       pBase->m_pSelectShapes->RemoveAll();
                       if (i % 2 == 0 && !tasks.empty())
                           pBase->m_pSelectShapes->AddTail(tasks[size_t(i) % tasks.size()]);
                   }),
           2.0);
    const int views[] = {2, 6, 0, 12, 4, 13};
    Report("view", Measure(pRouter, nPasses, [&](int i) { pBase->m_typeControl = views[i % 6]; }), 2.0);
    pBase->m_typeControl = 2;
    pBase->m_pSelectShapes->RemoveAll();
    pFrame->hide();
    tmpl.CloseAll();
    return 0;
}
