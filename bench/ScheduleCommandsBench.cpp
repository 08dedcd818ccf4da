// Speed of the scheduling commands of the document on the generated 10,000-task projects of
// the document benchmarks (plain: tasks of one working day in packs of 100, two links per
// task to earlier tasks, Monday-to-Friday calendar; realistic: tasks from hours to months,
// milestones, fixed dates, a part-time calendar and assignments, see BenchDocumentProject.h),
// one table each, bracket included: the forward pass command (kind 23228), the
// forward and backward pass command (23253), the keep-time command (23285), the chain
// reschedules (23265, 23266), the move of a pack among its siblings (23259), renumbering
// (23201), the five WBS arrangements (23256-23258, 23279, 23280) and the network layout. Pass the
// task count and the run count as arguments (default 10000 9).
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/Settings.h"
#include "foundation/SilentMode.h"

#include <QCoreApplication>

#include "BenchDocumentProject.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    const int nTasks = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nRuns = argc > 2 ? std::atoi(argv[2]) : 9;
    for (const bool bRealistic : g_projectKinds) {
        auto pPool = MakePool(bRealistic);
        CKalmoroDoc doc;
        CPack* pMain = doc.m_pBase->m_pMainPack;
        std::vector<qint64> ids;
        for (const CTask* pTask : Generate(pMain, pPool.get(), nTasks, bRealistic))
            ids.push_back(pTask->m_nId);
        // Warm-up bracket: derived dates and the critical path brought up to date.
        doc.BeginCommand(23290);
        doc.EndCommand(23290, false);

        std::printf("%s project\n%-36s %8s %10s %10s\n", ProjectKindName(bRealistic), "command", "tasks", "median_ms",
                    "best_ms");
        const auto measure = [&](const char* pszName, auto command) {
            MeasureCommand(pszName, nTasks, nRuns, command);
        };
        // The main pack by pointer stays valid: these commands do not roll back.
        measure("BuildLeftTime (forward pass)", [&] { doc.BuildLeftTime(doc.m_pBase->m_pMainPack); });
        measure("BuildRightTime (forward and backward)", [&] { doc.BuildRightTime(doc.m_pBase->m_pMainPack); });
        measure("BuildKeepTime", [&] { doc.BuildKeepTime(doc.m_pBase->m_pMainPack); });
        std::mt19937 random(7);
        measure("BuildRightChain", [&] {
            doc.BuildRightChain(doc.m_pBase->m_pMainPack->GetTaskById(ids[size_t(random() % unsigned(nTasks / 2))]));
        });
        measure("BuildLeftChain", [&] {
            doc.BuildLeftChain(doc.m_pBase->m_pMainPack->GetTaskById(ids[size_t(random() % unsigned(nTasks))]));
        });
        measure("OnStartShapeMoveWBSCodeDown (pack)", [&] {
            CPack* pFirst = doc.m_pBase->m_pMainPack->m_packs.GetHead();
            doc.m_pBase->m_pSelectShapes->RemoveAll();
            doc.m_pBase->m_pSelectShapes->AddTail(pFirst);
            doc.OnStartShapeMoveWBSCodeDown();
        });
        // Renumbering and the WBS arrangements (in the Gantt chart, which shows no network).
        measure("OnBuildArrangeNumber", [&] { doc.OnBuildArrangeNumber(); });
        measure("OnBuildWBSArrangeNet", [&] { doc.OnBuildWBSArrangeNet(); });
        measure("OnBuildWBSArrangeTime", [&] { doc.OnBuildWBSArrangeTime(); });
        measure("OnBuildWBSArrangeNumber", [&] { doc.OnBuildWBSArrangeNumber(); });
        measure("OnBuildWBSArrangeCode", [&] { doc.OnBuildWBSArrangeCode(); });
        measure("OnBuildWBSArrangeName", [&] { doc.OnBuildWBSArrangeName(); });
        // The network layout itself, and a WBS arrangement in a network view (layout included).
        doc.m_pBase->m_typeControl = 0;
        measure("ArrangeShape (PERT)", [&] { doc.ArrangeShape(); });
        measure("OnBuildWBSArrangeNet (PERT view)", [&] { doc.OnBuildWBSArrangeNet(); });
        doc.m_pBase->m_typeControl = 1;
        measure("ArrangeShape (Gantt network)", [&] { doc.ArrangeShape(); });
    }
    return 0;
}
