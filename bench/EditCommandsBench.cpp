// Speed of the editing-mode commands that change the tree, on the generated projects of the
// document benchmarks (plain: tasks of one working day in packs of 100, two links per task to
// earlier tasks; realistic: tasks from hours to months with assignments, see
// BenchDocumentProject.h), one table each, bracket included: a new subproject around two tasks of a pack (23234, with
// its forward pass over the project) and the move of one task out of its pack (23235). Each
// run takes other tasks; after each table, how many of the moves' reserve passes were walked
// in part over the float-walk memory, how many of their own forward passes were redone in
// part, and how many of the passes' orders were taken from before the move. Pass the task
// count and the run count as arguments (default 10000 9).
#include "BenchDocumentProject.h"

#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/schedule/FloatWalkMemory.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    const int nTasks = std::max(400, argc > 1 ? std::atoi(argv[1]) : 10000);
    const int nRuns = std::max(1, argc > 2 ? std::atoi(argv[2]) : 9);
    for (const bool bRealistic : g_projectKinds) {
        auto pPool = MakePool(bRealistic);
        CKalmoroDoc doc;
        CPack* pMain = doc.m_pBase->m_pMainPack;
        std::vector<qint64> ids;
        for (const CTask* pTask : Generate(pMain, pPool.get(), nTasks, bRealistic))
            ids.push_back(pTask->m_nId);
        doc.BeginCommand(23290);
        doc.EndCommand(23290, false);

        std::printf("%s project\n%-36s %8s %10s %10s\n", ProjectKindName(bRealistic), "command", "tasks", "median_ms",
                    "best_ms");
        const auto measure = [&](const char* pszName, auto command) {
            MeasureCommand(pszName, nTasks, nRuns, command);
        };
        const auto select = [&](std::initializer_list<qint64> listIds) {
            CShapes* pSelect = doc.m_pBase->m_pSelectShapes;
            pSelect->RemoveAll();
            for (qint64 nId : listIds)
                if (CShape* pShape = doc.m_pBase->m_pMainPack->GetShapeById(nId))
                    pSelect->AddTail(pShape);
        };
        // Tasks 100 apart lie in different packs of 100.
        const SFloatWalkMemory& walks = ThreadFloatWalkMemory();
        const qint64 nInPartBefore = walks.m_nReserveInPart;
        const qint64 nReorderedBefore = walks.m_nReordered;
        const qint64 nFullBefore = walks.m_nFull;
        const qint64 nCommandReorderedBefore = walks.m_nCommandReordered;
        const qint64 nCommandFullBefore = walks.m_nCommandFull;
        const qint64 nNetworksReorderedBefore = walks.m_nNetworksReordered;
        const qint64 nOrdersMovedBefore = walks.m_nOrdersMoved;
        measure("OnStartShapeMoveInNewPack (2 tasks)", [&](int nRun) {
            const size_t nIndex = size_t(nRun) * 100 % ids.size();
            select({ids[nIndex], ids[nIndex + 1]});
            doc.OnStartShapeMoveInNewPack();
        });
        measure("OnStartShapeMoveOutPack (1 task)", [&](int nRun) {
            select({ids[(size_t(nRun) * 100 + 50) % ids.size()]});
            doc.OnStartShapeMoveOutPack();
        });
        // The moves' reserve passes: walked in part over the memory (taken to the new tree
        // order), or in full.
        std::printf("reserve walks in part %lld (memory reordered %lld), walks in full %lld\n",
                    static_cast<long long>(walks.m_nReserveInPart - nInPartBefore),
                    static_cast<long long>(walks.m_nReordered - nReorderedBefore),
                    static_cast<long long>(walks.m_nFull - nFullBefore));
        // The moves' own forward passes: redone in part over the memory taken to the new
        // order, or passed in full.
        std::printf("move passes in part over a new order %lld, in full %lld; networks taken to the new order %lld\n",
                    static_cast<long long>(walks.m_nCommandReordered - nCommandReorderedBefore),
                    static_cast<long long>(walks.m_nCommandFull - nCommandFullBefore),
                    static_cast<long long>(walks.m_nNetworksReordered - nNetworksReorderedBefore));
        // The passes' orders owed after the moves: taken from the order before instead of found
        // again by an order-only pass over the tree.
        std::printf("pass orders taken from before the move %lld\n",
                    static_cast<long long>(walks.m_nOrdersMoved - nOrdersMovedBefore));
    }
    return 0;
}
