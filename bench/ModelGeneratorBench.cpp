// Speed of the random model generator (developer command 10340) in a main window that is
// not shown, with the realistic pool of the document benchmarks: the command's presets
// (links, lags, resources, two pack levels) for growing task counts, every element made
// through the view's messages in a command bracket of its own. Prints the time, the time
// per task and what was made.
//   velm_model_generator_bench [TASKS...]          (default 100 333 1000)
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/DevGenerators.h"
#include "Main/KalmoroDocTemplate.h"
#include "Main/MainFrm.h"
#include "dialogs/GenerateModelDialog.h"
#include "foundation/Settings.h"
#include "foundation/SilentMode.h"

#include <QApplication>
#include <QElapsedTimer>

#include "BenchRealistic.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_bSilent = true;
    g_nSourceHandOver = 0;
    g_bSaveSettingsOnExit = false;
    auto pPool = bench::MakeRealisticPool(2060);
    g_reference.m_pXmlDocument.LoadXml(pPool->m_pXmlDocument.GetXml());
    g_reference.BuildCaches();
    std::vector<int> listCounts;
    for (int i = 1; i < argc; ++i)
        listCounts.push_back(std::max(1, std::atoi(argv[i])));
    if (listCounts.empty())
        listCounts = {100, 333, 1000};
    std::printf("%8s %10s %12s %8s %8s %8s %10s\n", "tasks", "total_ms", "ms_per_task", "links", "packs", "steps",
                "assigned");
    for (int nCount : listCounts) {
        CKalmoroDocTemplate tmpl;
        CKalmoroDoc* pDoc = tmpl.OpenDocumentFile(QString(), false);
        if (!pDoc) {
            std::printf("no document\n");
            return 1;
        }
        CDevGenerators generators(pDoc);
        CGenerateModelDialog dialog;
        dialog.PresetModel();
        dialog.m_nCount = nCount;
        dialog.m_bTestMode = 0;
        CDevGenerators::Seed(10340);
        QElapsedTimer timer;
        timer.start();
        generators.GenerateModel(dialog, nullptr);
        const double dMs = double(timer.nsecsElapsed()) / 1e6;
        CPack* pRoot = pDoc->m_pBase->m_pMainPack;
        CSerials serials;
        pRoot->GetAllSerials(serials, 6, false);
        CPacks packs;
        pRoot->GetAllPacks(packs);
        CTasks tasks;
        pRoot->GetAllTasks(tasks);
        int nAssigned = 0;
        for (const CTask* pTask : tasks)
            nAssigned += pTask->GetResource().IsEmpty() ? 0 : 1;
        std::printf("%8lld %10.0f %12.2f %8lld %8lld %8lld %10d\n", (long long)tasks.GetCount(), dMs,
                    dMs / std::max(1, nCount), (long long)serials.GetCount(), (long long)packs.GetCount(),
                    (long long)pDoc->m_pBase->m_pCommandHistory->m_listUndo.GetCount(), nAssigned);
        std::fflush(stdout);
        tmpl.CloseAll();
    }
    return 0;
}
