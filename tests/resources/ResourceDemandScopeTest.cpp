// Demand and conflict answers inside a read-only scope against the plain walk over every task,
// on generated projects over the fixture pool (employees X and Y share one person; roles,
// teams, a machine and its machine role; calendar "Standard": Mon-Fri 08-12 and 13-17).
#include "BaseCalss/resources/ResourceDemandScope.h"
#include "BaseCalss/calendar/ResourceQuantity.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/Settings.h"
#include "foundation/SettingsStore.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;

struct SResourceChoice {
    int nKind;
    int nId;
};

// Every record of the fixture pool a task may be given, and one id the pool lacks.
const SResourceChoice arrChoices[] = {
    {typeResourceEmployee, 1101},      {typeResourceEmployee, 1102},      {typeResourceEmployee, 1201},
    {typeResourceEmployee, 1301},      {typeResourceEmployee, 1401},      {typeResourceEmployee, 1501},
    {typeResourceEmployee, 9901},      {typeResourceMachine, 1101},       {typeResourceMachine, 9901},
    {typeResourceEmployeeRole, 11001}, {typeResourceEmployeeRole, 11002}, {typeResourceTeam, 11001},
    {typeResourceTeam, 11003},         {typeResourceMachineRole, 11001},
};

// A generated tree: packs nested up to three deep, tasks of 0 to 40 working hours from
// 1 to 26 July 2024 with one to four assignments of any kind at utilisations 0.25 to 2.
class CGeneratedProject
{
public:
    CGeneratedProject(CModelFixture& fx, unsigned nSeed, qint64 nFirstId) : m_fx(fx), m_random(nSeed), m_nId(nFirstId)
    {
        m_packs.push_back(fx.Root());
        const int nTasks = 20 + Pick(40);
        for (int i = 0; i < nTasks; ++i) {
            CPack* pParent = m_packs[size_t(Pick(int(m_packs.size())))];
            if (Pick(6) == 0 && Depth(pParent) < 3) {
                m_packs.push_back(fx.AddPack(pParent, m_nId++));
                continue;
            }
            AddTask(pParent);
        }
        fx.Root()->UpdateTimeFromChildren();
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    const std::vector<CTask*>& Tasks() const { return m_tasks; }
    const std::vector<CPack*>& Packs() const { return m_packs; }

private:
    static int Depth(const CPack* pPack)
    {
        int nDepth = 0;
        for (; pPack->m_pParent; pPack = pPack->m_pParent)
            ++nDepth;
        return nDepth;
    }

    void AddTask(CPack* pParent)
    {
        const qint64 tStart = July2024(1 + Pick(26)) + (7 + Pick(11)) * nHour;
        const qint64 nDuration = Pick(8) == 0 ? 0 : (1 + Pick(40)) * nHour;
        CTask* pTask = m_fx.AddTask(pParent, m_nId++, tStart, nDuration);
        static const double arrUtilizations[] = {0.25, 0.5, 1.0, 1.0, 1.5, 2.0};
        const int nAssignments = 1 + Pick(4);
        for (int a = 0; a < nAssignments; ++a) {
            const SResourceChoice& choice = arrChoices[Pick(int(std::size(arrChoices)))];
            const double dUtilization = arrUtilizations[Pick(int(std::size(arrUtilizations)))];
            AddTestAssignment(pTask, choice.nKind, choice.nId, qint64(double(nDuration) * dUtilization), dUtilization,
                              quint32(1 + Pick(2)));
        }
        m_tasks.push_back(pTask);
    }

    CModelFixture& m_fx;
    std::mt19937 m_random;
    qint64 m_nId;
    std::vector<CPack*> m_packs;
    std::vector<CTask*> m_tasks;
};

std::string CurveText(const CResourceQuantitys& curve)
{
    std::string str;
    for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext)
        str += std::to_string(p->m_nTime) + ':' + std::to_string(p->m_dValue) + '/' + std::to_string(p->m_nCount) + ' ';
    return str;
}

// Exact equality of two curves: the same points with bit-equal values.
bool SameCurve(const CResourceQuantitys& a, const CResourceQuantitys& b)
{
    const CResourceQuantity* p = a.GetFirst();
    const CResourceQuantity* q = b.GetFirst();
    for (; p && q; p = p->m_pNext, q = q->m_pNext) {
        if (p->m_nTime != q->m_nTime || p->m_dValue != q->m_dValue || p->m_nCount != q->m_nCount)
            return false;
    }
    return !p && !q;
}

struct SQuestion {
    const CPack* pPack;
    const CTask* pExclude;
    int nKind;
    int nId;
    qint64 tFrom;
    qint64 tTo;
};
} // namespace

class CResourceDemandScopeTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResourceDemandScopeTest);
    CPPUNIT_TEST(testGeneratedProjectsAnswerAsThePlainWalk);
    CPPUNIT_TEST(testScopesNest);
    CPPUNIT_TEST(testEditsBetweenScopesAnswerAsThePlainWalk);
    CPPUNIT_TEST(testPackStatesOfEveryKindAnswerAsThePlainWalk);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { CSettingsStore::PreSettings(g_settings); }
    void tearDown() override { g_loadedPortfolioPacks.RemoveAll(); }

    // Every demand curve, load and conflict state asked inside a scope equals the one the plain
    // walk over all tasks gives, for the root and sub-packs, with and without an excluded task,
    // with another loaded project sharing the pool in half of the projects.
    void testGeneratedProjectsAnswerAsThePlainWalk()
    {
        int nOverloaded = 0;
        int nNonEmpty = 0;
        for (unsigned nSeed = 1; nSeed <= 30; ++nSeed) {
            CModelFixture fx;
            fx.Root()->m_strPath = QStringLiteral("/projects/a.prj");
            CGeneratedProject project(fx, nSeed, 10);
            CModelFixture other;
            other.Root()->m_strPath = QStringLiteral("/projects/b.prj");
            other.Root()->m_nSortKey = 1;
            CGeneratedProject otherProject(other, nSeed + 1000, 5000);
            if (nSeed % 2 == 0)
                g_loadedPortfolioPacks.AddTail(other.Root());

            std::vector<SQuestion> questions;
            for (const CTask* pTask : project.Tasks()) {
                for (const SResourceChoice& choice : arrChoices) {
                    if (choice.nKind != typeResourceEmployee && choice.nKind != typeResourceMachine)
                        continue;
                    questions.push_back(
                        {fx.Root(), nullptr, choice.nKind, choice.nId, pTask->m_timeStart, pTask->m_timeFinish});
                }
                const qint64 tFrom = July2024(1 + project.Pick(27)) + project.Pick(24) * nHour;
                const SResourceChoice& choice = arrChoices[project.Pick(9)];
                const CPack* pPack = project.Packs()[size_t(project.Pick(int(project.Packs().size())))];
                const CTask* pExclude = project.Tasks()[size_t(project.Pick(int(project.Tasks().size())))];
                questions.push_back(
                    {pPack, pExclude, choice.nKind, choice.nId, tFrom, tFrom + (1 + project.Pick(100)) * nHour});
            }
            // A role and a team go the plain way inside a scope as well.
            questions.push_back({fx.Root(), nullptr, typeResourceEmployeeRole, 11002, July2024(1), July2024(27)});
            questions.push_back({fx.Root(), nullptr, typeResourceTeam, 11003, July2024(1), July2024(27)});

            std::vector<CResourceQuantitys> plainCurves(questions.size());
            std::vector<double> plainPeaks;
            for (size_t i = 0; i < questions.size(); ++i) {
                const SQuestion& q = questions[i];
                plainPeaks.push_back(
                    q.pPack->BuildResourceDemand(plainCurves[i], q.pExclude, q.nKind, q.nId, q.tFrom, q.tTo));
            }
            std::vector<int> plainTaskStates;
            for (const CTask* pTask : project.Tasks())
                plainTaskStates.push_back(pTask->GetConflictState(7));
            std::vector<int> plainPackStates;
            for (const CPack* pPack : project.Packs())
                plainPackStates.push_back(pPack->GetConflictState(7));

            CResourceDemandScope scope;
            for (int nRound = 0; nRound < 2; ++nRound) {
                for (size_t i = 0; i < questions.size(); ++i) {
                    const SQuestion& q = questions[i];
                    CResourceQuantitys curve;
                    const double dPeak =
                        q.pPack->BuildResourceDemand(curve, q.pExclude, q.nKind, q.nId, q.tFrom, q.tTo);
                    const std::string strCase = "seed " + std::to_string(nSeed) + " question " + std::to_string(i) +
                                                " kind " + std::to_string(q.nKind) + " id " + std::to_string(q.nId);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, plainPeaks[i], dPeak);
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": " + CurveText(plainCurves[i]) + "| " + CurveText(curve),
                                           SameCurve(plainCurves[i], curve));
                    nNonEmpty += curve.IsEmpty() ? 0 : 1;
                }
                for (size_t i = 0; i < project.Tasks().size(); ++i) {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE("seed " + std::to_string(nSeed) + " task " + std::to_string(i),
                                                 plainTaskStates[i], project.Tasks()[i]->GetConflictState(7));
                    nOverloaded += plainTaskStates[i] == 2 ? 1 : 0;
                }
                for (size_t i = 0; i < project.Packs().size(); ++i)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE("seed " + std::to_string(nSeed) + " pack " + std::to_string(i),
                                                 plainPackStates[i], project.Packs()[i]->GetConflictState(7));
            }
            g_loadedPortfolioPacks.RemoveAll();
        }
        // The generated projects do reach the cases that matter.
        CPPUNIT_ASSERT(nOverloaded > 0);
        CPPUNIT_ASSERT(nNonEmpty > 0);
    }

    // The views' paints each open a scope; between them the tree changes (tasks added under
    // any pack, overloading or freeing resources). Every task's and pack's state and every
    // task's overload answer in each new scope equal the plain walk's over the changed tree.
    void testEditsBetweenScopesAnswerAsThePlainWalk()
    {
        int nOverloadedPacks = 0;
        for (unsigned nSeed = 1; nSeed <= 12; ++nSeed) {
            CModelFixture fx;
            CGeneratedProject project(fx, nSeed + 500, 10);
            std::mt19937 random(nSeed);
            const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
            std::vector<CTask*> tasks = project.Tasks();
            qint64 nId = 20000;
            for (int nPaint = 0; nPaint < 4; ++nPaint) {
                std::vector<int> plainTasks;
                std::vector<int> plainOverloads;
                for (const CTask* pTask : tasks) {
                    plainTasks.push_back(pTask->GetConflictState(7));
                    plainOverloads.push_back(pTask->IsResourceOverload(nullptr) ? 1 : 0);
                }
                std::vector<int> plainPacks;
                for (const CPack* pPack : project.Packs())
                    plainPacks.push_back(pPack->GetConflictState(7));
                {
                    CResourceDemandScope scope;
                    // Packs first from the top, as the rows ask, then the tasks.
                    for (size_t i = 0; i < project.Packs().size(); ++i) {
                        const std::string strCase = "seed " + std::to_string(nSeed) + " paint " +
                                                    std::to_string(nPaint) + " pack " + std::to_string(i);
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, plainPacks[i], project.Packs()[i]->GetConflictState(7));
                        nOverloadedPacks += plainPacks[i] == 2 ? 1 : 0;
                    }
                    for (size_t i = 0; i < tasks.size(); ++i) {
                        const std::string strCase = "seed " + std::to_string(nSeed) + " paint " +
                                                    std::to_string(nPaint) + " task " + std::to_string(i);
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, plainTasks[i], tasks[i]->GetConflictState(7));
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, plainOverloads[i],
                                                     tasks[i]->IsResourceOverload(nullptr) ? 1 : 0);
                    }
                }
                // The edit before the next paint: tasks on the busiest employees.
                for (int nAdd = 1 + pick(4); nAdd > 0; --nAdd) {
                    CPack* pParent = project.Packs()[size_t(pick(int(project.Packs().size())))];
                    const qint64 tStart = July2024(1 + pick(26)) + (8 + pick(8)) * nHour;
                    const qint64 nDuration = (1 + pick(24)) * nHour;
                    CTask* pTask = fx.AddTask(pParent, nId++, tStart, nDuration);
                    const int nEmployee = pick(2) == 0 ? 1101 : 1401;
                    const double dUtilization = pick(2) == 0 ? 0.5 : 1.0;
                    AddTestAssignment(pTask, typeResourceEmployee, nEmployee,
                                      qint64(double(nDuration) * dUtilization), dUtilization);
                    tasks.push_back(pTask);
                }
                fx.Root()->UpdateTimeFromChildren();
            }
        }
        CPPUNIT_ASSERT(nOverloadedPacks > 0);
    }

    // Packs whose tasks carry every kind of conflict (late against a status date, negative
    // reserves, shortfalls, overloads) answer inside a scope as the plain walk does, whichever
    // pack is asked first (top down, bottom up, at random), and so do their tasks afterwards.
    void testPackStatesOfEveryKindAnswerAsThePlainWalk()
    {
        std::vector<int> packsInState(7, 0);
        for (unsigned nSeed = 1; nSeed <= 40; ++nSeed) {
            CModelFixture fx;
            CGeneratedProject project(fx, nSeed + 900, 10);
            std::mt19937 random(nSeed);
            const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
            if (nSeed % 3 != 0)
                fx.Root()->m_timeStatus = July2024(2 + pick(24));
            for (CTask* pTask : project.Tasks()) {
                if (pick(3) == 0)
                    pTask->m_dPercent = pick(2) == 0 ? 0.5 : 1.0;
                if (pick(5) == 0)
                    (pick(2) == 0 ? pTask->m_timeDBReserveBefore : pTask->m_timeDBReserveAfter) = -nHour;
            }
            std::vector<int> plainTasks;
            for (const CTask* pTask : project.Tasks())
                plainTasks.push_back(pTask->GetConflictState(7));
            std::vector<int> plainPacks;
            for (const CPack* pPack : project.Packs())
                plainPacks.push_back(pPack->GetConflictState(7));

            std::vector<size_t> order(project.Packs().size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = nSeed % 3 == 1 ? order.size() - 1 - i : i;
            if (nSeed % 3 == 2)
                std::shuffle(order.begin(), order.end(), random);
            CResourceDemandScope scope;
            for (const size_t i : order) {
                const std::string strCase = "seed " + std::to_string(nSeed) + " pack " + std::to_string(i);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, plainPacks[i], project.Packs()[i]->GetConflictState(7));
                ++packsInState[size_t(plainPacks[i])];
            }
            for (size_t i = 0; i < project.Tasks().size(); ++i)
                CPPUNIT_ASSERT_EQUAL_MESSAGE("seed " + std::to_string(nSeed) + " task " + std::to_string(i),
                                             plainTasks[i], project.Tasks()[i]->GetConflictState(7));
        }
        // Packs highest at a state below the overload, at the overload and above it are reached.
        CPPUNIT_ASSERT(packsInState[0] + packsInState[1] > 0);
        CPPUNIT_ASSERT(packsInState[2] > 0);
        CPPUNIT_ASSERT(packsInState[4] + packsInState[5] + packsInState[6] > 0);
    }

    // Only the outermost scope holds answers; after it closes the plain walk answers again and
    // sees changes made since.
    void testScopesNest()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * nHour, 8 * nHour);
        AddTestAssignment(pTask, typeResourceEmployee, 1401, 8 * nHour, 1.0);
        const qint64 tFrom = July2024(1);
        const qint64 tTo = July2024(2);
        CPPUNIT_ASSERT(!CResourceDemandScope::GetOpen());
        {
            CResourceDemandScope outer;
            CPPUNIT_ASSERT_EQUAL(&outer, CResourceDemandScope::GetOpen());
            {
                CResourceDemandScope inner;
                CPPUNIT_ASSERT_EQUAL(&outer, CResourceDemandScope::GetOpen());
                CPPUNIT_ASSERT_EQUAL(1.0, fx.Root()->GetResourceLoad(nullptr, typeResourceEmployee, 1401, tFrom, tTo));
            }
            CPPUNIT_ASSERT_EQUAL(&outer, CResourceDemandScope::GetOpen());
            CPPUNIT_ASSERT(outer.FindIndex(fx.Root()));
        }
        CPPUNIT_ASSERT(!CResourceDemandScope::GetOpen());
        CTask* pSecond = fx.AddTask(fx.Root(), 12, July2024(1) + 8 * nHour, 8 * nHour);
        AddTestAssignment(pSecond, typeResourceEmployee, 1401, 8 * nHour, 1.0);
        CPPUNIT_ASSERT_EQUAL(2.0, fx.Root()->GetResourceLoad(nullptr, typeResourceEmployee, 1401, tFrom, tTo));
        CResourceDemandScope again;
        CPPUNIT_ASSERT_EQUAL(2.0, fx.Root()->GetResourceLoad(nullptr, typeResourceEmployee, 1401, tFrom, tTo));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceDemandScopeTest, "Model");
