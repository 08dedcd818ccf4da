#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/schedule/ArrangeNetwork.h"
#include "BaseCalss/schedule/LayoutGraph.h"
#include "BaseCalss/schedule/LayoutRows.h"
#include "foundation/Settings.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr qint64 HOUR = 3600;
constexpr qint64 DAY = 86400;

// Layout steps with round numbers (layer 200, row 100, first layer at 50, first row 30 below
// the corridor top, corridors from 10, offset 4); the previous settings come back after.
class CLayoutSettings
{
public:
    explicit CLayoutSettings(int nStartCorridor = 10) : m_saved(g_settings.Editor)
    {
        g_settings.Editor.nStepShapePRTH = 200;
        g_settings.Editor.nStepShapePRTV = 100;
        g_settings.Editor.nStepStartShapePRTH = 50;
        g_settings.Editor.nStepStartShapePRTV = 30;
        g_settings.Editor.nStepStartCorridorPRTV = nStartCorridor;
        g_settings.Editor.nOffsetTuning = 4;
    }
    ~CLayoutSettings() { g_settings.Editor = m_saved; }
    CLayoutSettings(const CLayoutSettings&) = delete;
    CLayoutSettings& operator=(const CLayoutSettings&) = delete;

private:
    decltype(g_settings.Editor) m_saved;
};

std::string Point(const CShape* pShape)
{
    return std::to_string(pShape->m_pointPert.x) + "," + std::to_string(pShape->m_pointPert.y);
}

void Arrange(CPack* pPack, int nViewType)
{
    pPack->ClearPertPositions();
    ArrangeShapeNetwork(pPack, nViewType);
}

struct SPositionCase {
    const char* pszName;
    const CShape* pShape;
    std::string strExpected;
};

// The rows as the plain rule gives them: for every path a breadth-first search from the
// whole queue, then the walk back along the closest predecessors.
std::vector<int> PlainRows(CLayoutGraph& graph)
{
    const int nCount = int(graph.GetCount());
    const int nLast = graph.GetLastLayer();
    std::vector<int> rows(size_t(nCount), -1);
    std::vector<char> visited(size_t(nCount), 0);
    std::vector<int> nextFree(size_t(nLast) + 1, 1);
    const auto wbsOf = [&](int n) { return graph[n].pShape ? graph[n].pShape->m_nWbsCode : 0; };
    const auto layerOf = [&](int n) { return graph[n].nLayer; };
    std::vector<int> queue;
    const auto queueSuccessors = [&](int n) {
        for (const int s : graph[n].arrNext) {
            if (rows[size_t(s)] < 0 && !visited[size_t(s)]) {
                visited[size_t(s)] = 1;
                queue.push_back(s);
            }
        }
    };
    for (int nLayer = nLast; nLayer >= 0; --nLayer) {
        int nChoice = nLayer == nLast ? CLayoutGraph::nEnd : -1;
        int nBest = 0;
        qint64 nBestWbs = 0;
        for (int n = 0; n < nCount && nLayer != nLast; ++n) {
            if (layerOf(n) != nLayer)
                continue;
            for (const int s : graph[n].arrNext) {
                if (rows[size_t(s)] < 0)
                    continue;
                const int d = layerOf(s) - nLayer;
                if (nChoice < 0 || d < nBest || (d == nBest && wbsOf(n) < nBestWbs)) {
                    nChoice = n;
                    nBest = d;
                    nBestWbs = wbsOf(n);
                    break;
                }
            }
        }
        if (nChoice < 0)
            continue;
        rows[size_t(nChoice)] = 0;
        queueSuccessors(nChoice);
    }
    while (!queue.empty()) {
        std::vector<std::vector<int>> steps{queue};
        std::map<int, int> stepOf;
        for (const int n : queue)
            stepOf[n] = 0;
        bool bFound = false;
        while (!bFound && !steps.back().empty()) {
            std::vector<int> next;
            for (const int n : steps.back()) {
                for (const int s : graph[n].arrNext) {
                    if (visited[size_t(s)])
                        continue;
                    visited[size_t(s)] = 1;
                    stepOf[s] = int(steps.size());
                    next.push_back(s);
                    bFound = bFound || rows[size_t(s)] >= 0;
                }
            }
            steps.push_back(next);
        }
        CPPUNIT_ASSERT(bFound);
        std::vector<int> current;
        for (const int n : steps.back()) {
            if (rows[size_t(n)] >= 0)
                current.push_back(n);
        }
        std::vector<int> path;
        for (int k = int(steps.size()) - 2; k >= 0; --k) {
            int nBestNode = -1;
            int nBest = 0;
            qint64 nBestWbs = 0;
            for (const int n : current) {
                for (const int p : graph[n].arrPrevious) {
                    if (!stepOf.count(p) || stepOf[p] != k || rows[size_t(p)] >= 0)
                        continue;
                    const int d = layerOf(n) - layerOf(p);
                    if (nBestNode < 0 || d < nBest || (d == nBest && wbsOf(p) < nBestWbs)) {
                        nBestNode = p;
                        nBest = d;
                        nBestWbs = wbsOf(p);
                    }
                }
            }
            rows[size_t(nBestNode)] = nextFree[size_t(layerOf(nBestNode))]++;
            path.push_back(nBestNode);
            current = {nBestNode};
        }
        for (size_t k = 1; k < steps.size(); ++k) {
            for (const int n : steps[k])
                visited[size_t(n)] = 0;
        }
        queue.erase(std::find(queue.begin(), queue.end(), path.back()));
        visited[size_t(path.back())] = 0;
        for (const int n : path)
            queueSuccessors(n);
    }
    return rows;
}

void CheckPositions(const std::vector<SPositionCase>& cases)
{
    for (const SPositionCase& entry : cases)
        CPPUNIT_ASSERT_EQUAL_MESSAGE(entry.pszName, entry.strExpected, Point(entry.pShape));
}
} // namespace

class CArrangeNetworkTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CArrangeNetworkTest);
    CPPUNIT_TEST(testStartStartLinkSharesTheLayer);
    CPPUNIT_TEST(testPacksBandsCorridorsAndLongEdges);
    CPPUNIT_TEST(testPackWithoutTasks);
    CPPUNIT_TEST(testTwoUnlinkedTasks);
    CPPUNIT_TEST(testGanttNetworkSeparatesOverlaps);
    CPPUNIT_TEST(testGanttNetworkAgainstPlainRule);
    CPPUNIT_TEST(testRenumberingByLevelsOfGeneratedNetworks);
    CPPUNIT_TEST(testCycleIsBrokenAndMarked);
    CPPUNIT_TEST(testHiddenPacksKeepTheirPositions);
    CPPUNIT_TEST(testIncompatibilityGroupsSortedByFinish);
    CPPUNIT_TEST(testGeneratedNetworksKeepTheInvariants);
    CPPUNIT_TEST(testRowsAgainstPlainSearch);
    CPPUNIT_TEST(testCycleBreakingAgainstPlainSearch);
    CPPUNIT_TEST(testNumberCountAndRenumbering);
    CPPUNIT_TEST(testLevelsAgainstPlainRelaxation);
    CPPUNIT_TEST(testWbsModesOnFixtureTree);
    CPPUNIT_TEST(testWbsGeneratedTreesKeepTheInvariants);
    CPPUNIT_TEST_SUITE_END();

public:
    void testStartStartLinkSharesTheLayer()
    {
        // X -> A finish_start, A -> B start_start: A and B share the layer right after X.
        CLayoutSettings settings;
        CModelFixture fx;
        const qint64 t0 = July2024(1) + 8 * HOUR;
        CTask* pX = fx.AddTask(fx.Root(), 11, t0, 2 * HOUR);
        CTask* pA = fx.AddTask(fx.Root(), 12, t0 + 2 * HOUR, 2 * HOUR);
        CTask* pB = fx.AddTask(fx.Root(), 13, t0 + 2 * HOUR, 2 * HOUR);
        fx.AddLink(pX, pA);
        fx.AddLink(pA, pB, typeConnectSerial2SS);
        Arrange(fx.Root(), nArrangeViewPert);
        CheckPositions({{"X", pX, "50,30"}, {"A", pA, "250,30"}, {"B", pB, "250,130"}, {"root", fx.Root(), "50,30"}});
        CPPUNIT_ASSERT_EQUAL(0, fx.Root()->m_nCorridorTop);
        CPPUNIT_ASSERT_EQUAL(110, fx.Root()->m_nCorridorBottom); // (2 rows - 1) x 100 + 10
    }

    void testPacksBandsCorridorsAndLongEdges()
    {
        // Open pack P: A -> B -> C and A -> C; closed pack Q: E; root task F. Groups P, Q,
        // root; each takes the rows of its band, the closed pack one row.
        CLayoutSettings settings;
        CModelFixture fx;
        const qint64 t0 = July2024(1) + 8 * HOUR;
        CPack* pP = fx.AddPack(fx.Root(), 10);
        CPack* pQ = fx.AddPack(fx.Root(), 20);
        pQ->m_bExpanded = 0;
        CTask* pF = fx.AddTask(fx.Root(), 15, t0, HOUR);
        CTask* pA = fx.AddTask(pP, 11, t0, 2 * HOUR);
        CTask* pB = fx.AddTask(pP, 12, t0 + 2 * HOUR, 2 * HOUR);
        CTask* pC = fx.AddTask(pP, 13, t0 + 4 * HOUR, 2 * HOUR);
        CTask* pE = fx.AddTask(pQ, 21, t0, HOUR);
        fx.AddLink(pA, pB);
        fx.AddLink(pB, pC);
        fx.AddLink(pA, pC);

        Arrange(fx.Root(), 2); // a view type without adjustment
        CheckPositions({{"A", pA, "50,30"},
                        {"B", pB, "250,30"},
                        {"C", pC, "450,30"},
                        {"E in the closed pack", pE, "0,0"},
                        {"F", pF, "50,140"},
                        {"P", pP, "50,30"},
                        {"Q", pQ, "50,40"},
                        {"root", fx.Root(), "50,140"}});
        const std::vector<std::pair<const char*, std::pair<int, int>>> corridors{
            {"P", {pP->m_nCorridorTop, pP->m_nCorridorBottom}},
            {"Q", {pQ->m_nCorridorTop, pQ->m_nCorridorBottom}},
            {"root", {fx.Root()->m_nCorridorTop, fx.Root()->m_nCorridorBottom}}};
        const std::pair<int, int> expected[] = {{0, 10}, {10, 110}, {110, 210}};
        for (size_t i = 0; i < corridors.size(); ++i)
            CPPUNIT_ASSERT_MESSAGE(corridors[i].first, corridors[i].second == expected[i]);

        // PERT: the link A -> C spans layer 2, so B (same row, in between) moves down. A cycle
        // through E leaves E, inside the closed pack, at position 0.
        CTask* pE2 = fx.AddTask(pQ, 22, t0, HOUR);
        fx.AddLink(pE, pE2);
        fx.AddLink(pE2, pE);
        Arrange(fx.Root(), nArrangeViewPert);
        CheckPositions({{"A", pA, "50,30"}, {"B nudged", pB, "250,34"}, {"C", pC, "450,30"}, {"E", pE, "0,0"}});
    }

    void testPackWithoutTasks()
    {
        // Only the virtual nodes: every sub-pack gets a corridor of one row, no task a place.
        CLayoutSettings settings;
        CModelFixture fx;
        CPack* pS1 = fx.AddPack(fx.Root(), 10);
        CPack* pS2 = fx.AddPack(fx.Root(), 20);
        Arrange(fx.Root(), nArrangeViewPert);
        CheckPositions({{"S1", pS1, "50,30"}, {"S2", pS2, "50,40"}, {"root", fx.Root(), "50,140"}});
        CPPUNIT_ASSERT_EQUAL(0, pS1->m_nCorridorTop);
        CPPUNIT_ASSERT_EQUAL(10, pS1->m_nCorridorBottom);
        CPPUNIT_ASSERT_EQUAL(10, pS2->m_nCorridorTop);
        CPPUNIT_ASSERT_EQUAL(110, pS2->m_nCorridorBottom);
        CPPUNIT_ASSERT_EQUAL(110, fx.Root()->m_nCorridorTop);
        CPPUNIT_ASSERT_EQUAL(110, fx.Root()->m_nCorridorBottom);
    }

    void testTwoUnlinkedTasks()
    {
        CLayoutSettings settings;
        CModelFixture fx;
        const qint64 t0 = July2024(1) + 8 * HOUR;
        CTask* pA = fx.AddTask(fx.Root(), 11, t0, HOUR);
        CTask* pB = fx.AddTask(fx.Root(), 12, t0, HOUR);
        Arrange(fx.Root(), nArrangeViewPert);
        CheckPositions({{"A", pA, "50,30"}, {"B", pB, "50,130"}});
    }

    void testGanttNetworkSeparatesOverlaps()
    {
        // X -> Y -> Z in one row, Y and Z starting inside X, Z inside Y: Y and Z go half a row
        // down in the first round; in the second Z, found inside Y on the half-row spot,
        // goes a row up.
        CLayoutSettings settings;
        CModelFixture fx;
        const qint64 t0 = July2024(1) + 8 * HOUR;
        CTask* pX = fx.AddTask(fx.Root(), 11, t0, 8 * HOUR);
        CTask* pY = fx.AddTask(fx.Root(), 12, t0 + 2 * HOUR, 4 * HOUR);
        CTask* pZ = fx.AddTask(fx.Root(), 13, t0 + 3 * HOUR, 2 * HOUR);
        fx.AddLink(pX, pY);
        fx.AddLink(pY, pZ);
        Arrange(fx.Root(), nArrangeViewGanttNetwork);
        CheckPositions({{"X", pX, "50,30"}, {"Y", pY, "250,80"}, {"Z", pZ, "450,-20"}});
        // Without overlaps nothing moves.
        pY->m_timeStart = pX->m_timeFinish;
        pY->m_timeFinish = pY->m_timeStart + HOUR;
        pZ->m_timeStart = pY->m_timeFinish;
        pZ->m_timeFinish = pZ->m_timeStart + HOUR;
        Arrange(fx.Root(), nArrangeViewGanttNetwork);
        CheckPositions({{"X", pX, "50,30"}, {"Y", pY, "250,30"}, {"Z", pZ, "450,30"}});
    }

    void testGanttNetworkAgainstPlainRule()
    {
        // Random single-pack networks with overlapping spans: the Gantt network result equals
        // the plain rule applied to the unadjusted layout (every task against every other of
        // its y, twice over, in index order). In one pack the row is (y - 30) / 100.
        CLayoutSettings settings;
        std::mt19937 random(99);
        int nMoved = 0;
        for (int nCase = 0; nCase < 40; ++nCase) {
            CModelFixture fx;
            std::vector<CTask*> tasks;
            const int nTasks = 2 + int(random() % 30);
            for (int i = 0; i < nTasks; ++i) {
                CTask* pTask = fx.AddTask(fx.Root(), 100 + i, July2024(1), HOUR);
                pTask->m_timeStart = qint64(random() % 20) * HOUR;
                pTask->m_timeFinish = pTask->m_timeStart + qint64(random() % 6) * HOUR;
                tasks.push_back(pTask);
            }
            for (int i = 1; i < nTasks; ++i) {
                if (random() % 3)
                    fx.AddLink(tasks[random() % unsigned(i)], tasks[size_t(i)]);
            }
            Arrange(fx.Root(), 2);
            std::vector<int> arrY;
            std::vector<int> arrRow;
            for (CTask* pTask : tasks) {
                arrY.push_back(pTask->m_pointPert.y);
                arrRow.push_back((pTask->m_pointPert.y - 30) / 100);
            }
            for (int nPass = 0; nPass < 2; ++nPass) {
                for (size_t i = 0; i < tasks.size(); ++i) {
                    if (arrY[i] == 0)
                        continue;
                    for (size_t j = 0; j < tasks.size(); ++j) {
                        if (j == i || arrY[j] != arrY[i] || tasks[j]->m_timeStart > tasks[i]->m_timeStart ||
                            tasks[j]->m_timeFinish <= tasks[i]->m_timeStart)
                            continue;
                        arrY[i] = arrY[i] == 30 + 50 + arrRow[i] * 100 ? arrY[i] - 100 : arrY[i] + 50;
                        ++nMoved;
                        break;
                    }
                }
            }
            Arrange(fx.Root(), nArrangeViewGanttNetwork);
            for (size_t i = 0; i < tasks.size(); ++i)
                CPPUNIT_ASSERT_EQUAL_MESSAGE("case " + std::to_string(nCase) + " task " + std::to_string(i), arrY[i],
                                             int(tasks[i]->m_pointPert.y));
        }
        CPPUNIT_ASSERT(nMoved > 40); // the cases do overlap
    }

    void testRenumberingByLevelsOfGeneratedNetworks()
    {
        // Random trees of packs with random acyclic links: a task's level is its longest chain
        // of links from a task without predecessors (worked out here by relaxing every link
        // until nothing changes); the renumbering gives the tasks 1..n by level, network y and
        // old id, then the sub-packs, and the count is the largest level.
        std::mt19937 random(1135);
        for (int nCase = 0; nCase < 30; ++nCase) {
            CModelFixture fx;
            std::vector<CPack*> packs{fx.Root()};
            std::vector<CTask*> tasks;
            const int nTasks = 1 + int(random() % 60);
            for (int i = 0; i < nTasks; ++i) {
                if (random() % 6 == 0)
                    packs.push_back(fx.AddPack(packs[random() % packs.size()], 5000 + i));
                CTask* pTask = fx.AddTask(packs[random() % packs.size()], 9000 - 7 * i, July2024(1), HOUR);
                pTask->m_pointPert.y = int(random() % 4) * 100;
                tasks.push_back(pTask);
            }
            std::vector<std::pair<size_t, size_t>> links;
            for (int n = 0; n < nTasks * 2 && nTasks > 1; ++n) {
                size_t nFrom = random() % size_t(nTasks);
                size_t nTo = random() % size_t(nTasks);
                if (nFrom == nTo)
                    continue;
                if (nFrom > nTo)
                    std::swap(nFrom, nTo);
                fx.AddLink(tasks[nFrom], tasks[nTo]);
                links.emplace_back(nFrom, nTo);
            }
            std::vector<unsigned> levels(tasks.size(), 0);
            for (bool bChanged = true; bChanged;) {
                bChanged = false;
                for (const auto& [nFrom, nTo] : links) {
                    if (levels[nTo] < levels[nFrom] + 1) {
                        levels[nTo] = levels[nFrom] + 1;
                        bChanged = true;
                    }
                }
            }
            const std::string strCase = "case " + std::to_string(nCase);
            // The count leaves the tasks' sort keys (kept in the archive) as they were.
            std::vector<qint64> sortKeys;
            for (CTask* pTask : tasks)
                sortKeys.push_back(pTask->m_nSortKey = qint64(random() % 7) - 3);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, *std::max_element(levels.begin(), levels.end()),
                                         ArrangeNumberCount(fx.Root()));
            for (size_t i = 0; i < tasks.size(); ++i)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, sortKeys[i], tasks[i]->m_nSortKey);
            std::vector<size_t> order(tasks.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                return std::make_tuple(levels[a], tasks[a]->m_pointPert.y, tasks[a]->m_nId) <
                       std::make_tuple(levels[b], tasks[b]->m_pointPert.y, tasks[b]->m_nId);
            });
            std::vector<qint64> oldIds;
            for (const CTask* pTask : tasks)
                oldIds.push_back(pTask->m_nId);
            CPPUNIT_ASSERT(ArrangeNumber(fx.Root()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qint64(0), fx.Root()->m_nId);
            for (size_t n = 0; n < order.size(); ++n) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qint64(n + 1), tasks[order[n]]->m_nId);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, oldIds[order[n]], tasks[order[n]]->m_nSortKey);
            }
            for (size_t n = 1; n < packs.size(); ++n)
                CPPUNIT_ASSERT(packs[n]->m_nId > qint64(tasks.size()));
        }
    }

    void testCycleIsBrokenAndMarked()
    {
        // A -> B -> A: the edge back into A goes, A is the cycle breaker and moves down by
        // a tenth of a row.
        CLayoutSettings settings;
        CModelFixture fx;
        const qint64 t0 = July2024(1) + 8 * HOUR;
        CTask* pA = fx.AddTask(fx.Root(), 11, t0, HOUR);
        CTask* pB = fx.AddTask(fx.Root(), 12, t0 + HOUR, HOUR);
        fx.AddLink(pA, pB);
        fx.AddLink(pB, pA);
        Arrange(fx.Root(), 2);
        CheckPositions({{"A", pA, "50,40"}, {"B", pB, "250,30"}});
    }

    void testHiddenPacksKeepTheirPositions()
    {
        // A pack inside a closed pack takes no row and no corridor; its tasks stay unplaced.
        CLayoutSettings settings;
        CModelFixture fx;
        const qint64 t0 = July2024(1) + 8 * HOUR;
        CPack* pClosed = fx.AddPack(fx.Root(), 10);
        pClosed->m_bExpanded = 0;
        CPack* pInner = fx.AddPack(pClosed, 20);
        CTask* pHidden = fx.AddTask(pInner, 21, t0, HOUR);
        CTask* pT = fx.AddTask(fx.Root(), 11, t0, HOUR);
        Arrange(fx.Root(), nArrangeViewPert);
        CheckPositions({{"hidden task", pHidden, "-1,-1"}, {"inner pack", pInner, "-1,-1"},
                        {"closed pack", pClosed, "50,30"}, {"root task", pT, "50,40"}});
        CPPUNIT_ASSERT_EQUAL(-1, pInner->m_nCorridorTop);
    }

    void testIncompatibilityGroupsSortedByFinish()
    {
        CLayoutSettings settings;
        CModelFixture fx;
        const qint64 t0 = July2024(1) + 8 * HOUR;
        CTask* pLate = fx.AddTask(fx.Root(), 11, t0, 4 * HOUR);
        CTask* pEarly = fx.AddTask(fx.Root(), 12, t0, HOUR);
        auto* pGroup = new CIncompatibl;
        fx.Root()->m_incompatibls.AddTail(pGroup);
        pGroup->AddTask(pLate);
        pGroup->AddTask(pEarly);
        Arrange(fx.Root(), nArrangeViewPert);
        CPPUNIT_ASSERT(pGroup->m_tasks.GetHead() == pEarly);
    }

    void testGeneratedNetworksKeepTheInvariants()
    {
        // Random trees of packs with random finish-start networks: every link goes to a
        // later layer, no two shown tasks share a position, a second layout changes nothing.
        CLayoutSettings settings(100);
        std::mt19937 random(4711);
        for (int nCase = 0; nCase < 40; ++nCase) {
            CModelFixture fx;
            std::vector<CPack*> packs{fx.Root()};
            const int nPacks = int(random() % 5);
            qint64 nId = 100;
            for (int i = 0; i < nPacks; ++i)
                packs.push_back(fx.AddPack(packs[random() % packs.size()], nId++));
            std::vector<CTask*> tasks;
            const int nTasks = 1 + int(random() % 40);
            for (int i = 0; i < nTasks; ++i) {
                const qint64 tStart = July2024(1) + qint64(random() % 10) * DAY + 8 * HOUR;
                tasks.push_back(fx.AddTask(packs[random() % packs.size()], nId++, tStart, HOUR));
            }
            std::vector<std::pair<CTask*, CTask*>> links;
            for (int i = 1; i < nTasks; ++i) {
                for (int k = int(random() % 3); k > 0; --k) {
                    CTask* pFrom = tasks[random() % unsigned(i)];
                    if (pFrom->m_serialsNext.GetCount() > 0 && random() % 2)
                        continue;
                    fx.AddLink(pFrom, tasks[size_t(i)]);
                    links.emplace_back(pFrom, tasks[size_t(i)]);
                }
            }
            const std::string strCase = "case " + std::to_string(nCase);
            for (const int nViewType : {2, nArrangeViewPert}) {
                Arrange(fx.Root(), nViewType);
                std::map<std::pair<int, int>, qint64> cells;
                std::vector<POINT> first;
                for (CTask* pTask : tasks) {
                    first.push_back(pTask->m_pointPert);
                    CPPUNIT_ASSERT_MESSAGE(strCase + " placed", pTask->m_pointPert.x >= 50);
                    const auto cell = std::make_pair(pTask->m_pointPert.x, pTask->m_pointPert.y);
                    CPPUNIT_ASSERT_MESSAGE(strCase + " shared cell of task " + std::to_string(pTask->m_nId),
                                           cells.emplace(cell, pTask->m_nId).second);
                }
                for (const auto& [pFrom, pTo] : links)
                    CPPUNIT_ASSERT_MESSAGE(strCase + " link backwards", pFrom->m_pointPert.x < pTo->m_pointPert.x);
                std::vector<int> corridors;
                for (CPack* pPack : packs)
                    corridors.push_back(pPack->m_nCorridorTop);
                Arrange(fx.Root(), nViewType);
                for (size_t i = 0; i < tasks.size(); ++i)
                    CPPUNIT_ASSERT_MESSAGE(strCase + " second layout",
                                           first[i].x == tasks[i]->m_pointPert.x && first[i].y == tasks[i]->m_pointPert.y);
                for (size_t i = 0; i < packs.size(); ++i)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " corridor", corridors[i], packs[i]->m_nCorridorTop);
            }
        }
    }

    void testRowsAgainstPlainSearch()
    {
        // Random networks of every link kind, with cycles and repeated WBS codes: the rows
        // equal those of the plain search, and every node has one.
        std::mt19937 random(2024);
        for (int nCase = 0; nCase < 150; ++nCase) {
            CModelFixture fx;
            std::vector<CTask*> tasks;
            std::vector<CShape*> shapes;
            const int nTasks = 1 + int(random() % 60);
            for (int i = 0; i < nTasks; ++i) {
                CTask* pTask = fx.AddTask(fx.Root(), 100 + i, July2024(1), HOUR);
                pTask->m_nWbsCode = qint64(random() % 6);
                tasks.push_back(pTask);
                shapes.push_back(pTask);
            }
            const int nLinks = int(random() % unsigned(2 * nTasks + 1));
            for (int k = 0; k < nLinks; ++k) {
                const int a = int(random() % unsigned(nTasks));
                const int b = int(random() % unsigned(nTasks));
                const bool bForward = random() % 8 != 0; // now and then a link backwards: cycles
                if (a == b || (bForward && a > b))
                    continue;
                fx.AddLink(tasks[size_t(a)], tasks[size_t(b)], random() % 4 == 0 ? 2 + int(random() % 3) : 0);
            }
            CSerials links;
            fx.Root()->GetAllSerials(links, 6, false);
            const auto nodeOf = [&](CTask* pTask) {
                const auto found = std::find(tasks.begin(), tasks.end(), pTask);
                return found == tasks.end() ? -1 : int(found - tasks.begin()) + 2;
            };
            CLayoutGraph graph;
            graph.Build(shapes, links, nodeOf, false);
            CLayoutGraph plain = graph;
            const std::vector<int> expected = PlainRows(plain);
            CLayoutRows(graph).Assign();
            for (int n = 0; n < graph.GetCount(); ++n)
                CPPUNIT_ASSERT_EQUAL_MESSAGE("case " + std::to_string(nCase) + " node " + std::to_string(n),
                                             expected[size_t(n)], graph[n].nRow);
        }
    }

    void testCycleBreakingAgainstPlainSearch()
    {
        // Random finish-start networks full of cycles: the edges left and the cycle breakers
        // equal those of the plain rule (for every node in index order, a search over the
        // whole graph; every node found with an edge back loses it).
        std::mt19937 random(31337);
        for (int nCase = 0; nCase < 150; ++nCase) {
            CModelFixture fx;
            std::vector<CTask*> tasks;
            std::vector<CShape*> shapes;
            const int nTasks = 1 + int(random() % 40);
            for (int i = 0; i < nTasks; ++i) {
                tasks.push_back(fx.AddTask(fx.Root(), 100 + i, July2024(1), HOUR));
                shapes.push_back(tasks.back());
            }
            const int nNodes = nTasks + 2;
            std::vector<std::vector<int>> next(static_cast<size_t>(nNodes));
            const int nLinks = int(random() % unsigned(3 * nTasks + 1));
            for (int k = 0; k < nLinks; ++k) {
                const int a = int(random() % unsigned(nTasks));
                const int b = int(random() % unsigned(nTasks));
                if (a == b)
                    continue;
                fx.AddLink(tasks[size_t(a)], tasks[size_t(b)]);
                auto& list = next[size_t(a) + 2];
                if (std::find(list.begin(), list.end(), b + 2) == list.end())
                    list.push_back(b + 2);
            }
            std::vector<char> breakers(static_cast<size_t>(nNodes), 0);
            for (int v = 2; v < nNodes; ++v) {
                std::set<int> found;
                std::vector<int> work{v};
                while (!work.empty()) {
                    const int n = work.back();
                    work.pop_back();
                    for (const int s : next[size_t(n)]) {
                        if (found.insert(s).second)
                            work.push_back(s);
                    }
                }
                for (const int u : found) {
                    auto& list = next[size_t(u)];
                    const auto edge = std::find(list.begin(), list.end(), v);
                    if (edge != list.end()) {
                        list.erase(edge);
                        breakers[size_t(v)] = 1;
                    }
                }
            }
            CSerials links;
            fx.Root()->GetAllSerials(links, 6, false);
            CLayoutGraph graph;
            graph.Build(shapes, links, [&](CTask* pTask) {
                return int(std::find(tasks.begin(), tasks.end(), pTask) - tasks.begin()) + 2;
            }, false);
            for (int n = 2; n < nNodes; ++n) {
                std::vector<int> edges;
                for (const int s : graph[n].arrNext) {
                    if (s != CLayoutGraph::nEnd)
                        edges.push_back(s);
                }
                const std::string strNode = "case " + std::to_string(nCase) + " node " + std::to_string(n);
                CPPUNIT_ASSERT_MESSAGE(strNode + " edges", edges == next[size_t(n)]);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strNode + " breaker", bool(breakers[size_t(n)]), graph[n].bCycleBreaker);
            }
            // Acyclic now: the layers grow along every edge.
            for (int n = 0; n < graph.GetCount(); ++n) {
                for (const int s : graph[n].arrNext)
                    CPPUNIT_ASSERT(graph[s].nLayer > graph[n].nLayer);
            }
        }
    }

    void testNumberCountAndRenumbering()
    {
        // A -> B -> C, D free, pack P holding C; levels A 0, B 1, C 2, D 0.
        CModelFixture fx;
        const qint64 t0 = July2024(1) + 8 * HOUR;
        CPack* pP = fx.AddPack(fx.Root(), 40);
        CTask* pA = fx.AddTask(fx.Root(), 31, t0, HOUR);
        CTask* pB = fx.AddTask(fx.Root(), 32, t0, HOUR);
        CTask* pD = fx.AddTask(fx.Root(), 33, t0, HOUR);
        CTask* pC = fx.AddTask(pP, 34, t0, HOUR);
        CPPUNIT_ASSERT_EQUAL(0u, ArrangeNumberCount(fx.Root()));
        fx.AddLink(pB, pC);
        fx.AddLink(pA, pB);
        CPPUNIT_ASSERT_EQUAL(2u, ArrangeNumberCount(fx.Root()));
        // Level 0 holds A and D: D lies higher in the network, so it comes first.
        pA->m_pointPert.y = 200;
        pD->m_pointPert.y = 100;
        CPPUNIT_ASSERT(ArrangeNumber(fx.Root()));
        const struct {
            const char* pszName;
            const CShape* pShape;
            qint64 nId;
            qint64 nOldId;
        } cases[] = {{"root", fx.Root(), 0, 1}, {"D", pD, 1, 33}, {"A", pA, 2, 31},
                     {"B", pB, 3, 32},          {"C", pC, 4, 34}, {"P", pP, 5, 40}};
        for (const auto& entry : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(entry.pszName, entry.nId, entry.pShape->m_nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(entry.pszName, entry.nOldId, entry.pShape->m_nSortKey);
        }
        CPPUNIT_ASSERT(fx.Root()->GetTaskById(4) == pC);
        CPPUNIT_ASSERT(fx.Root()->GetTaskById(34) == nullptr);
        // Equal y: the old id decides.
        pA->m_pointPert.y = pD->m_pointPert.y;
        ArrangeNumber(fx.Root());
        CPPUNIT_ASSERT_EQUAL(qint64(1), pD->m_nId); // old id 1 < old id 2
    }

    void testLevelsAgainstPlainRelaxation()
    {
        // Random acyclic networks of every link type over a tree of packs: the largest level
        // equals the one of a plain relaxation (every link raises its successor to one level
        // past its predecessor until nothing changes); the new ids run 1..n along the levels,
        // each task's old id is left in its sort key, and a second renumbering keeps the ids.
        std::mt19937 random(2024);
        for (int nCase = 0; nCase < 40; ++nCase) {
            CModelFixture fx;
            std::vector<CPack*> packs{fx.Root()};
            qint64 nId = 100;
            for (int i = int(random() % 4); i > 0; --i)
                packs.push_back(fx.AddPack(packs[random() % packs.size()], nId++));
            std::vector<CTask*> tasks;
            const int nTasks = 1 + int(random() % 30);
            for (int i = 0; i < nTasks; ++i) {
                CTask* pTask = fx.AddTask(packs[random() % packs.size()], nId++, July2024(1), HOUR);
                pTask->m_pointPert.y = int(random() % 4) * 100;
                tasks.push_back(pTask);
            }
            std::vector<std::pair<int, int>> links;
            for (int k = int(random() % unsigned(2 * nTasks + 1)); k > 0; --k) {
                const int a = int(random() % unsigned(nTasks));
                const int b = int(random() % unsigned(nTasks));
                if (a >= b)
                    continue;
                fx.AddLink(tasks[size_t(a)], tasks[size_t(b)], int(random() % 5));
                links.emplace_back(a, b);
            }
            std::vector<unsigned> levels(size_t(nTasks), 0);
            for (bool bChanged = true; bChanged;) {
                bChanged = false;
                for (const auto& [a, b] : links) {
                    if (levels[size_t(b)] < levels[size_t(a)] + 1) {
                        levels[size_t(b)] = levels[size_t(a)] + 1;
                        bChanged = true;
                    }
                }
            }
            const std::string strCase = "case " + std::to_string(nCase);
            unsigned nLargest = 0;
            for (const unsigned nLevel : levels)
                nLargest = std::max(nLargest, nLevel);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " largest level", nLargest, ArrangeNumberCount(fx.Root()));

            std::vector<qint64> oldIds;
            for (const CTask* pTask : tasks)
                oldIds.push_back(pTask->m_nId);
            CPPUNIT_ASSERT(ArrangeNumber(fx.Root()));
            std::set<qint64> ids;
            for (size_t i = 0; i < tasks.size(); ++i) {
                const CTask* pTask = tasks[i];
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " old id kept", oldIds[i], pTask->m_nSortKey);
                CPPUNIT_ASSERT_MESSAGE(strCase + " id in range", pTask->m_nId >= 1 && pTask->m_nId <= nTasks);
                ids.insert(pTask->m_nId);
                for (size_t j = 0; j < tasks.size(); ++j) {
                    const CTask* pOther = tasks[j];
                    const auto key = [&](size_t n) {
                        return std::make_tuple(levels[n], tasks[n]->m_pointPert.y, oldIds[n]);
                    };
                    if (key(i) < key(j))
                        CPPUNIT_ASSERT_MESSAGE(strCase + " order of the ids", pTask->m_nId < pOther->m_nId);
                }
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " every id once", size_t(nTasks), ids.size());
            std::vector<qint64> newIds;
            for (const CTask* pTask : tasks)
                newIds.push_back(pTask->m_nId);
            ArrangeNumber(fx.Root());
            for (size_t i = 0; i < tasks.size(); ++i)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " second renumbering", newIds[i], tasks[i]->m_nId);
        }
    }

    void testWbsModesOnFixtureTree()
    {
        // Children in WBS order: A, B (sub-item of A), C, P (a pack holding P1), D.
        // Links C -> P1, P1 -> A, D -> A.
        CModelFixture fx;
        const qint64 t0 = July2024(1) + 8 * HOUR;
        CTask* pA = fx.AddTask(fx.Root(), 11, t0 + 2 * DAY, HOUR);
        CTask* pB = fx.AddTask(fx.Root(), 14, t0, HOUR);
        CTask* pC = fx.AddTask(fx.Root(), 12, t0, HOUR);
        CPack* pP = fx.AddPack(fx.Root(), 20, t0 + DAY, t0 + DAY + HOUR);
        CTask* pD = fx.AddTask(fx.Root(), 13, t0 + DAY, HOUR);
        CTask* pP1 = fx.AddTask(pP, 21, t0 + DAY, HOUR);
        pB->m_bSubItem = 1;
        const QString codes[] = {QStringLiteral("b"), QStringLiteral("a"), QString(), QStringLiteral("C"),
                                 QStringLiteral("a")};
        const QString names[] = {QStringLiteral("Delta"), QStringLiteral("alpha"), QStringLiteral("Beta"),
                                 QStringLiteral("Gamma"), QStringLiteral("Alpha")};
        CShape* const children[] = {pA, pB, pC, pP, pD};
        for (int i = 0; i < 5; ++i) {
            children[i]->m_strCode = codes[i];
            children[i]->m_strName = names[i];
        }
        fx.AddLink(pC, pP1);
        fx.AddLink(pP1, pA);
        fx.AddLink(pD, pA);

        const struct {
            const char* pszName;
            int nMode;
            qint64 arrCodes[5]; // A, B, C, P, D
        } cases[] = {
            {"network", 0, {4, 5, 1, 2, 3}}, {"start", 1, {4, 5, 1, 2, 3}}, {"id", 2, {1, 2, 3, 5, 4}},
            {"code", 3, {3, 4, 5, 1, 2}},    {"name", 4, {3, 4, 2, 5, 1}},
        };
        for (const auto& entry : cases) {
            for (int i = 0; i < 5; ++i)
                children[i]->m_nWbsCode = i + 1;
            ArrangeWBSNumbers(fx.Root(), entry.nMode);
            for (int i = 0; i < 5; ++i)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(entry.pszName) + " child " + std::to_string(i),
                                             entry.arrCodes[i], children[i]->m_nWbsCode);
        }
        // Another mode changes nothing.
        ArrangeWBSNumbers(fx.Root(), 5);
        CPPUNIT_ASSERT_EQUAL(qint64(1), pD->m_nWbsCode);
    }

    void testWbsGeneratedTreesKeepTheInvariants()
    {
        // Random children with sub-items and links: codes unique, every link between two
        // children points to a later code in network order, keys ascend in the other modes,
        // sub-items follow their owners, and a second arrangement changes nothing.
        std::mt19937 random(815);
        for (int nCase = 0; nCase < 60; ++nCase) {
            CModelFixture fx;
            const int nMode = nCase % 5;
            std::vector<CShape*> children;
            std::vector<CTask*> tasks;
            qint64 nId = 1000;
            const int nChildren = 1 + int(random() % 25);
            std::set<qint64> starts;
            for (int i = 0; i < nChildren; ++i) {
                qint64 tStart = 0;
                do
                    tStart = July2024(1) + qint64(random() % 5000) * 60;
                while (!starts.insert(tStart).second);
                if (random() % 5 == 0) {
                    CPack* pPack = fx.AddPack(fx.Root(), nId++, tStart, tStart + HOUR);
                    children.push_back(pPack);
                    tasks.push_back(fx.AddTask(pPack, nId++, tStart, HOUR));
                } else {
                    CTask* pTask = fx.AddTask(fx.Root(), nId++, tStart, HOUR);
                    pTask->m_bSubItem = i > 0 && random() % 4 == 0;
                    children.push_back(pTask);
                    tasks.push_back(pTask);
                }
                children.back()->m_strName = QString::number(random() % 7);
                children.back()->m_strCode = random() % 3 ? QString::number(random() % 9) : QString();
            }
            std::vector<std::pair<int, int>> links; // child indices
            for (int i = 1; i < nChildren; ++i) {
                if (random() % 2) {
                    const int j = int(random() % unsigned(i));
                    fx.AddLink(tasks[size_t(j)], tasks[size_t(i)]);
                    links.emplace_back(j, i);
                }
            }
            const std::string strCase = "case " + std::to_string(nCase) + " mode " + std::to_string(nMode);
            // Owners in the previous order.
            std::map<const CShape*, const CShape*> owners;
            const CShape* pOwner = nullptr;
            for (CShape* pChild : children) {
                if (pChild->m_bSubItem && pOwner)
                    owners[pChild] = pOwner;
                else if (!pChild->m_bSubItem)
                    pOwner = pChild;
            }
            ArrangeWBSNumbers(fx.Root(), nMode);
            std::vector<qint64> codes;
            std::set<qint64> unique;
            for (CShape* pChild : children) {
                codes.push_back(pChild->m_nWbsCode);
                CPPUNIT_ASSERT_MESSAGE(strCase + " unique", unique.insert(pChild->m_nWbsCode).second);
            }
            CPPUNIT_ASSERT_MESSAGE(strCase + " codes 1 to n",
                                   *unique.begin() == 1 && *unique.rbegin() == qint64(children.size()));
            CShapes sorted;
            fx.Root()->GetChildrenSorted(sorted);
            std::vector<CShape*> order;
            for (CShape* pShape : sorted)
                order.push_back(pShape);
            for (size_t i = 0; i < order.size(); ++i) {
                auto owner = owners.find(order[i]);
                if (owner != owners.end()) {
                    // Right after its owner or after another sub-item of the same owner.
                    CPPUNIT_ASSERT_MESSAGE(strCase + " sub-item", i > 0);
                    const CShape* pBefore = order[i - 1];
                    CPPUNIT_ASSERT_MESSAGE(strCase + " sub-item follows its owner",
                                           pBefore == owner->second ||
                                               (owners.count(pBefore) && owners[pBefore] == owner->second));
                }
            }
            if (nMode == 0) {
                for (const auto& [nFrom, nTo] : links) {
                    if (owners.count(children[size_t(nFrom)]) || owners.count(children[size_t(nTo)]))
                        continue;
                    CPPUNIT_ASSERT_MESSAGE(strCase + " link order",
                                           children[size_t(nFrom)]->m_nWbsCode < children[size_t(nTo)]->m_nWbsCode);
                }
            } else {
                std::vector<const CShape*> heads;
                for (const CShape* pShape : order) {
                    if (!owners.count(pShape))
                        heads.push_back(pShape);
                }
                for (size_t i = 1; i < heads.size(); ++i) {
                    const CShape* p = heads[i - 1];
                    const CShape* q = heads[i];
                    bool bOrdered = true;
                    if (nMode == 1)
                        bOrdered = p->m_timeStart <= q->m_timeStart;
                    else if (nMode == 2)
                        bOrdered = p->m_nId <= q->m_nId;
                    else {
                        const QString& a = nMode == 3 ? p->m_strCode : p->m_strName;
                        const QString& b = nMode == 3 ? q->m_strCode : q->m_strName;
                        bOrdered = b.isEmpty() || (!a.isEmpty() && QStringView(a).compare(b) <= 0);
                    }
                    CPPUNIT_ASSERT_MESSAGE(strCase + " key order", bOrdered);
                }
            }
            ArrangeWBSNumbers(fx.Root(), nMode);
            for (size_t i = 0; i < children.size(); ++i)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " second arrangement", codes[i], children[i]->m_nWbsCode);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CArrangeNetworkTest, "Model");
