// Resource levelling over small projects on the fixture pool (calendar "Standard": Mon-Fri
// 08-12 and 13-17; 1 July 2024 is a Monday). Ben (1401) and Cleo (1501) are employees of
// the role Engineer (11002) in team Crew (11003).
#include "BaseCalss/capacity/BuildOptimization.h"
#include "BaseCalss/capacity/LevelQuantitys.h"
#include "BaseCalss/capacity/ResourcePrioritys.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ProgressPosition.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/resources/ResourceCandidates.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/schedule/RandomLinkDelay.h"

#include <cppunit/extensions/HelperMacros.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;
constexpr int nBen = 1401;
constexpr int nCleo = 1501;
constexpr int nEngineer = 11002;
constexpr int nCrew = 11003;

qint64 At(int nDay, int nHourOfDay)
{
    return July2024(nDay) + nHourOfDay * nHour;
}

CResourceVirtual* Assign(CTask* pTask, int nKind, int nId, qint64 nVolume, quint32 nQuantity = 1)
{
    return AddTestAssignment(pTask, nKind, nId, nVolume, 1.0, nQuantity);
}

class CProgressLog : public CProgressPosition
{
public:
    int GetPos() const override { return m_positions.isEmpty() ? 0 : m_positions.back(); }
    void SetPos(int nPos) override { m_positions.append(nPos); }
    QList<int> m_positions;
};

CResourceFilter& Select(CResourceFilter& filter, int nKind, int nId)
{
    filter.AddResource(nKind, nId, 1);
    return filter;
}

// The peak of one employee's demand over the tasks.
double PeakOf(CPack* pRoot, int nEmployee)
{
    CResourceFilter filter;
    Select(filter, typeResourceEmployee, nEmployee);
    CLevelQuantitys load;
    CTasks tasks;
    pRoot->GetAllTasks(tasks);
    for (CTask* pTask : tasks)
        load.AddShapeDemand(pTask, &filter, 1.0);
    return load.GetPeak(INT64_MIN, INT64_MAX);
}

std::map<qint64, std::pair<qint64, qint64>> Dates(CPack* pRoot)
{
    std::map<qint64, std::pair<qint64, qint64>> dates;
    CTasks tasks;
    pRoot->GetAllTasks(tasks);
    for (const CTask* pTask : tasks)
        dates[pTask->m_nId] = {pTask->m_timeStart, pTask->m_timeFinish};
    return dates;
}

// A project of the root pack from Monday 1 July to Friday 12 July with its status date on
// Monday morning.
void FrameProject(CModelFixture& fx, qint64 timeFinish = At(12, 17))
{
    CPack* pRoot = fx.Root();
    pRoot->m_timeStart = At(1, 8);
    pRoot->m_timeFinish = timeFinish;
    pRoot->m_timeStatus = At(1, 8);
    pRoot->m_bFixTime = 1;
}

// A no-delay chain A -> B of one working day each, from Monday, in a framed project.
struct SChain {
    CModelFixture fx;
    CTask* pA = nullptr;
    CTask* pB = nullptr;

    SChain()
    {
        FrameProject(fx);
        pA = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
        pB = fx.AddTask(fx.Root(), 12, At(2, 8), 8 * nHour);
        fx.AddLink(pA, pB, typeConnectSerial1FSW);
    }
};

// The score of the chain from A placed within the week against a load of 1.0 on one day.
double PlaceAroundBusyDay(CTask* pA, int nBusyDay, const CResourceFilter& filter)
{
    CLevelQuantitys load;
    load.AddTail(At(nBusyDay, 8), 1.0);
    load.AddTail(At(nBusyDay, 17), 0.0);
    return load.EvaluatePlacement(pA, At(1, 8), At(5, 17), &filter);
}

// A generated project with nothing to level: no task asks for personnel (some use a machine,
// which is never levelled). Tasks of 4 to 40 hours over the first two weeks of July in the
// root and a sub-pack, some fixed, begun or complete; links of every type with delays of
// every kind, and no-delay links between neighbours; the status date in the first three days.
void GenerateUnlevelled(CModelFixture& fx, unsigned nSeed)
{
    std::mt19937 random(nSeed);
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    FrameProject(fx, At(26, 17));
    CPack* pRoot = fx.Root();
    pRoot->m_bFixTime = qint8(pick(2));
    pRoot->m_timeStatus = At(1 + pick(3), 8 + pick(9));
    CPack* packs[] = {pRoot, fx.AddPack(pRoot, 2)};
    std::vector<CTask*> tasks;
    const int nTasks = 4 + pick(14);
    for (int n = 0; n < nTasks; ++n) {
        const qint64 nDuration = qint64(4 + pick(37)) * nHour;
        CTask* pTask = fx.AddTask(packs[pick(2)], 11 + n, At(1 + pick(10), 8 + pick(9)), nDuration);
        switch (pick(8)) {
        case 0:
            pTask->m_bFixTime = 1;
            break;
        case 1:
            pTask->SetPercent(0.5);
            break;
        case 2:
            pTask->SetPercent(1.0);
            break;
        default:
            break;
        }
        if (pick(3) == 0)
            AddTestAssignment(pTask, typeResourceMachine, 101, nDuration);
        if (!tasks.empty() && pick(5) == 0 && !pTask->m_bFixTime && !tasks.back()->m_bFixTime &&
            !tasks.back()->HasNoDelayLink()) {
            fx.AddLink(tasks.back(), pTask, typeConnectSerial1FSW);
        } else {
            AddRandomLinks(fx, tasks, pTask, pick);
        }
        tasks.push_back(pTask);
    }
    pRoot->UpdateTimeFromChildren();
    pRoot->m_timeStart = At(1, 8);
}

ELevelResult LevelEmployees(CModelFixture& fx, std::initializer_list<int> employees,
                            CProgressPosition* pProgress = nullptr)
{
    CResourcePrioritys list;
    for (const int nId : employees)
        list.Add(typeResourceEmployee, nId);
    return BuildOptimization(pProgress, fx.Root(), list, fx.Root()->m_timeStatus);
}
} // namespace

class CLevellingTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CLevellingTest);
    CPPUNIT_TEST(testPriorityOrder);
    CPPUNIT_TEST(testKeepLeadingPersonnel);
    CPPUNIT_TEST(testSpreadDemandSubtractsToZero);
    CPPUNIT_TEST(testShapeDemandWeighted);
    CPPUNIT_TEST(testPersons);
    CPPUNIT_TEST(testBestPositionAvoidsPeak);
    CPPUNIT_TEST(testBestPositionAllAlikeGoesToWindowStart);
    CPPUNIT_TEST(testBestPositionRoundingNoiseIsATie);
    CPPUNIT_TEST(testChainPlacedAroundPeak);
    CPPUNIT_TEST(testChainHeadsFromTheListOfTheDemand);
    CPPUNIT_TEST(testFreeStartPacksPredecessors);
    CPPUNIT_TEST(testFreeFinishPacksSuccessors);
    CPPUNIT_TEST(testThreeTasksLoseTheirPeak);
    CPPUNIT_TEST(testEqualCandidatesSmallerIdFirst);
    CPPUNIT_TEST(testNoLevelledTaskMovesNothing);
    CPPUNIT_TEST(testNoFloatHoldsEveryTask);
    CPPUNIT_TEST(testRefusedExtensionLevelsNothing);
    CPPUNIT_TEST(testRandomProjectsInvariants);
    CPPUNIT_TEST(testNothingToLevelMovesNoDate);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPriorityOrder()
    {
        // Ascending priority, then id; an entry equal in both goes after the listed one.
        CResourcePrioritys list;
        list.Add(typeResourceEmployee, 30, 1.0);
        list.Add(typeResourceEmployee, 10, 2.0);
        list.Add(typeResourceTeam, 20, 1.0);
        list.Add(typeResourceMachineRole, 5, 1.0);
        list.Add(typeResourceEmployeeRole, 20, 1.0);
        const int expected[][2] = {{typeResourceMachineRole, 5},
                                   {typeResourceTeam, 20},
                                   {typeResourceEmployeeRole, 20},
                                   {typeResourceEmployee, 30},
                                   {typeResourceEmployee, 10}};
        CPPUNIT_ASSERT_EQUAL(qsizetype(5), list.GetCount());
        for (qsizetype i = 0; i < list.GetCount(); ++i) {
            CPPUNIT_ASSERT_EQUAL(expected[i][0], list.At(i).m_nKind);
            CPPUNIT_ASSERT_EQUAL(expected[i][1], list.At(i).m_nId);
        }
    }

    void testKeepLeadingPersonnel()
    {
        struct SCase {
            const char* name;
            std::vector<int> kinds;
            std::vector<int> kept;
        };
        static const SCase cases[] = {
            {"employees win", {0, 1, 2, 4}, {2, 4}},
            {"teams over roles", {0, 1, 4}, {1, 4}},
            {"roles alone", {0, 4}, {0, 4}},
            {"machine roles stay", {4}, {4}},
        };
        for (const SCase& test : cases) {
            CResourceCandidates candidates;
            int nId = 1;
            for (const int nKind : test.kinds)
                candidates.append(SResourceCandidate{nKind, nId++, 1.0, 0});
            CResourcePrioritys list;
            list.AddCandidates(candidates);
            list.KeepLeadingPersonnel();
            std::vector<int> kept;
            for (const CResourcePriority& entry : list)
                kept.push_back(entry.m_nKind);
            CPPUNIT_ASSERT_MESSAGE(test.name, kept == test.kept);
        }
    }

    void testSpreadDemandSubtractsToZero()
    {
        CModelFixture fx;
        FrameProject(fx);
        CTask* pA = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
        CTask* pB = fx.AddTask(fx.Root(), 12, At(2, 8), 8 * nHour);
        fx.AddLink(pA, pB, typeConnectSerial1FSW);
        Assign(pA, typeResourceEmployee, nBen, 8 * nHour);
        Assign(pB, typeResourceEmployee, nBen, 8 * nHour);
        pA->m_timeEarliestStart = At(1, 8);
        pA->m_timeLatestFinish = At(5, 17);
        pB->m_timeEarliestStart = At(2, 8);
        pB->m_timeLatestFinish = At(8, 17);
        CResourceFilter filter;
        Select(filter, typeResourceEmployee, nBen);
        CLevelQuantitys load;
        load.AddShapeDemand(pA, &filter, 1.0);
        const double dBefore = load.GetVolume(INT64_MIN, INT64_MAX);
        load.AddSpreadDemand(pA, &filter, 1.0);
        // The chain's two tasks are both spread over their windows, each with its work.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(dBefore + 16.0 * nHour, load.GetVolume(INT64_MIN, INT64_MAX), 1.0);
        CPPUNIT_ASSERT(load.GetPeak(At(8, 8), At(8, 17)) > 0.0);
        load.SubtractSpreadDemand(pA, &filter, 1.0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(dBefore, load.GetVolume(INT64_MIN, INT64_MAX), 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, load.GetPeak(INT64_MIN, INT64_MAX), 1e-9);
    }

    void testShapeDemandWeighted()
    {
        CModelFixture fx;
        CTask* pA = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
        Assign(pA, typeResourceEmployee, nBen, 8 * nHour);
        Assign(pA, typeResourceEmployee, nCleo, 8 * nHour);
        CResourceFilter filter;
        Select(filter, typeResourceEmployee, nCleo);
        CLevelQuantitys load;
        load.AddShapeDemand(pA, &filter, 0.1);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.1, load.GetPeak(At(1, 8), At(1, 17)), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.1 * 8 * nHour, load.GetVolume(INT64_MIN, INT64_MAX), 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, load.GetPeak(At(1, 12), At(1, 13)), 1e-12);
    }

    void testPersons()
    {
        CModelFixture fx;
        CTask* pA = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
        Assign(pA, typeResourceEmployeeRole, nEngineer, 8 * nHour, 3);
        Assign(pA, typeResourceTeam, nCrew, 8 * nHour, 2);
        // Without a filter the first non-empty list counts: the team's quantity.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.0, CLevelQuantitys::GetPersons(pA, nullptr), 1e-12);
        Assign(pA, typeResourceEmployee, nBen, 8 * nHour);
        Assign(pA, typeResourceEmployee, nCleo, 8 * nHour);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.0, CLevelQuantitys::GetPersons(pA, nullptr), 1e-12);
        CResourceFilter filter;
        Select(filter, typeResourceEmployee, nBen);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, CLevelQuantitys::GetPersons(pA, &filter), 1e-12);
        // A filter of roles looks at the employees through their role.
        CResourceFilter roles;
        Select(roles, typeResourceEmployeeRole, nEngineer);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.0, CLevelQuantitys::GetPersons(pA, &roles), 1e-12);
    }

    void testBestPositionAvoidsPeak()
    {
        CModelFixture fx;
        CTask* pA = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
        Assign(pA, typeResourceEmployee, nBen, 8 * nHour);
        CResourceFilter filter;
        Select(filter, typeResourceEmployee, nBen);
        // Monday is taken at 2.0, Tuesday at 0.5, Wednesday is free.
        CLevelQuantitys load;
        load.AddTail(At(1, 8), 2.0);
        load.AddTail(At(1, 17), 0.0);
        load.AddTail(At(2, 8), 0.5);
        load.AddTail(At(2, 17), 0.0);
        const double dScore = FindBestTaskPosition(pA, At(1, 8), At(3, 17), load, &filter);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, dScore, 1e-12);
        CPPUNIT_ASSERT_EQUAL(At(3, 8), pA->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(3, 17), pA->m_timeFinish);
        // With Wednesday out of the window the lower Tuesday wins.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, FindBestTaskPosition(pA, At(1, 8), At(2, 17), load, &filter), 1e-12);
        CPPUNIT_ASSERT_EQUAL(At(2, 8), pA->m_timeStart);
        // The same through the evaluation of a task without a chain.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, load.EvaluatePlacement(pA, At(1, 8), At(3, 17), &filter), 1e-12);
        CPPUNIT_ASSERT_EQUAL(At(3, 8), pA->m_timeStart);
    }

    void testBestPositionAllAlikeGoesToWindowStart()
    {
        CModelFixture fx;
        CTask* pA = fx.AddTask(fx.Root(), 11, At(3, 8), 8 * nHour);
        Assign(pA, typeResourceEmployee, nBen, 8 * nHour);
        CResourceFilter filter;
        Select(filter, typeResourceEmployee, nBen);
        CLevelQuantitys empty;
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, FindBestTaskPosition(pA, At(1, 8), At(5, 17), empty, &filter), 1e-12);
        CPPUNIT_ASSERT_EQUAL(At(1, 8), pA->m_timeStart);
        // A flat load everywhere scores alike too.
        CLevelQuantitys flat;
        flat.AddTail(At(1, 0), 1.0);
        flat.AddTail(At(8, 0), 0.0);
        pA->ChangeStartTime(At(4, 8));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, FindBestTaskPosition(pA, At(1, 8), At(5, 17), flat, &filter), 1e-12);
        CPPUNIT_ASSERT_EQUAL(At(1, 8), pA->m_timeStart);
    }

    void testBestPositionRoundingNoiseIsATie()
    {
        // A load that had 0.2 added and taken out again keeps a trace of it: 0.1 + 0.2 - 0.2
        // is one unit of the last place above 0.1. Such scores are equal, so the tie rules
        // decide: all alike goes to the window start; equal to the best goes to the later
        // place only when the backward duration weight is the smaller one.
        const double dNoisy = 0.1 + 0.2 - 0.2;
        CPPUNIT_ASSERT(dNoisy != 0.1);
        struct SCase {
            const char* name;
            double arrDays[3]; // Monday to Wednesday
            double dBefore;    // forward and backward duration weights of the task
            double dAfter;
            qint64 timeStart;
        };
        const SCase cases[] = {
            {"all alike", {dNoisy, 0.1, dNoisy}, 0.0, 0.0, At(1, 8)},
            {"tie keeps the earlier", {dNoisy, 0.1, 0.5}, 1.0, 2.0, At(1, 8)},
            {"tie goes later", {0.1, dNoisy, 0.5}, 2.0, 1.0, At(2, 8)},
            {"lower wins", {0.3, 0.1, 0.2}, 0.0, 0.0, At(2, 8)},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            CTask* pA = fx.AddTask(fx.Root(), 11, At(3, 8), 8 * nHour);
            Assign(pA, typeResourceEmployee, nBen, 8 * nHour);
            pA->m_dDurationBefore = c.dBefore;
            pA->m_dDurationAfter = c.dAfter;
            CResourceFilter filter;
            Select(filter, typeResourceEmployee, nBen);
            CLevelQuantitys load;
            for (int nDay = 0; nDay < 3; ++nDay)
                load.AddTail(July2024(1 + nDay), c.arrDays[nDay]);
            load.AddTail(July2024(4), 0.0);
            FindBestTaskPosition(pA, At(1, 8), At(3, 17), load, &filter);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.timeStart, pA->m_timeStart);
        }
    }

    void testChainPlacedAroundPeak()
    {
        // A no-delay chain A -> B of Ben's. Each member is tried at its best place in its own
        // room (the chain at its earliest and at its latest), the chain follows, and the
        // score is the highest peak under a member plus one person.
        struct SCase {
            const char* name;
            int nBusyDay;
            double dScore;
            qint64 timeStartA;
        };
        static const SCase cases[] = {
            // Monday busy: A goes to Tuesday, B to Wednesday, both free.
            {"Monday busy", 1, 1.0, At(2, 8)},
            // Tuesday busy: A at its best (Monday) puts B on Tuesday; B at its best
            // (Wednesday) pulls A onto Tuesday. The first of the equal tries stays.
            {"Tuesday busy", 2, 2.0, At(1, 8)},
        };
        for (const SCase& test : cases) {
            SChain chain;
            CTask* pA = chain.pA;
            CTask* pB = chain.pB;
            Assign(pA, typeResourceEmployee, nBen, 8 * nHour);
            Assign(pB, typeResourceEmployee, nBen, 8 * nHour);
            CResourceFilter filter;
            Select(filter, typeResourceEmployee, nBen);
            const double dScore = PlaceAroundBusyDay(pA, test.nBusyDay, filter);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(test.name, test.dScore, dScore, 1e-12);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, test.timeStartA, pA->m_timeStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, pA->GetValidStartTime(pA->m_timeFinish), pB->m_timeStart);
        }
    }

    // Levelling the role Engineer: in the chain A -> B only B asks for engineers. A's
    // personnel is its team (the first of its lists), which the filter does not look at, so
    // A adds no heads to the score, as it adds no demand, and B is moved off the busy day.
    void testChainHeadsFromTheListOfTheDemand()
    {
        struct SCase {
            const char* name;
            int nBusyDay;
            qint64 timeStartB;
        };
        static const SCase cases[] = {
            {"Monday busy", 1, At(2, 8)},
            {"Tuesday busy", 2, At(3, 8)},
            {"Wednesday busy", 3, At(2, 8)},
        };
        for (const SCase& test : cases) {
            SChain chain;
            CTask* pA = chain.pA;
            CTask* pB = chain.pB;
            Assign(pA, typeResourceEmployeeRole, nEngineer, 8 * nHour, 3);
            Assign(pA, typeResourceTeam, nCrew, 8 * nHour);
            Assign(pB, typeResourceEmployeeRole, nEngineer, 8 * nHour);
            CResourceFilter filter;
            Select(filter, typeResourceEmployeeRole, nEngineer);
            const double dScore = PlaceAroundBusyDay(pA, test.nBusyDay, filter);
            // B on a free day and one engineer on it.
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(test.name, 1.0, dScore, 1e-12);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, test.timeStartB, pB->m_timeStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, 0.0, CLevelQuantitys::GetPersons(pA, &filter));
        }
    }

    void testFreeStartPacksPredecessors()
    {
        // P1 -> P2 -> T with a held task H -> P1: the free predecessors are packed after H in
        // the order of their starts.
        CModelFixture fx;
        FrameProject(fx);
        CTask* pH = fx.AddTask(fx.Root(), 10, At(1, 8), 8 * nHour);
        CTask* pP1 = fx.AddTask(fx.Root(), 11, At(3, 8), 4 * nHour);
        CTask* pP2 = fx.AddTask(fx.Root(), 12, At(4, 8), 4 * nHour);
        CTask* pT = fx.AddTask(fx.Root(), 13, At(8, 8), 8 * nHour);
        fx.AddLink(pH, pP1);
        fx.AddLink(pP1, pP2);
        fx.AddLink(pP2, pT);
        pH->m_nBuildMark = nLevelMarkPlaced;
        qint64 timeOut = 0;
        const qint64 timeEnd = BuildFreeStartTime(fx.Root(), pT, INT64_MAX, At(1, 8), &timeOut);
        CPPUNIT_ASSERT_EQUAL(At(2, 8), pP1->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(2, 12), pP1->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(At(2, 13), pP2->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(2, 17), timeEnd);
        CPPUNIT_ASSERT_EQUAL(At(2, 17), timeOut);
        // A limit stops the out value before the packing passes it.
        timeOut = 0;
        BuildFreeStartTime(fx.Root(), pT, At(2, 14), At(1, 8), &timeOut);
        CPPUNIT_ASSERT_EQUAL(At(2, 12), timeOut);
    }

    void testFreeFinishPacksSuccessors()
    {
        CModelFixture fx;
        FrameProject(fx);
        CTask* pT = fx.AddTask(fx.Root(), 10, At(1, 8), 8 * nHour);
        CTask* pS1 = fx.AddTask(fx.Root(), 11, At(2, 8), 4 * nHour);
        CTask* pS2 = fx.AddTask(fx.Root(), 12, At(2, 13), 4 * nHour);
        CTask* pH = fx.AddTask(fx.Root(), 13, At(10, 8), 8 * nHour);
        fx.AddLink(pT, pS1);
        fx.AddLink(pS1, pS2);
        fx.AddLink(pS2, pH);
        pH->m_bFixTime = 1;
        qint64 timeOut = 0;
        const qint64 timeBegin = BuildFreeFinishTime(fx.Root(), pT, At(1, 8), At(12, 17), &timeOut);
        CPPUNIT_ASSERT_EQUAL(At(9, 17), pS2->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(At(9, 13), pS2->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(9, 12), pS1->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(At(9, 8), timeBegin);
        CPPUNIT_ASSERT_EQUAL(At(9, 8), timeOut);
    }

    void testThreeTasksLoseTheirPeak()
    {
        CModelFixture fx;
        FrameProject(fx);
        for (int n = 0; n < 3; ++n)
            Assign(fx.AddTask(fx.Root(), 11 + n, At(1, 8), 8 * nHour), typeResourceEmployee, nBen, 8 * nHour);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(3.0, PeakOf(fx.Root(), nBen), 1e-12);
        CRecordingMessageBoxPresenter boxes(IDYES);
        CProgressLog progress;
        CPPUNIT_ASSERT(LevelEmployees(fx, {nBen}, &progress) == ELevelResult::levelDone);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, PeakOf(fx.Root(), nBen), 1e-12);
        CTasks tasks;
        fx.Root()->GetAllTasks(tasks);
        for (const CTask* pTask : tasks) {
            CPPUNIT_ASSERT(pTask->m_timeStart >= At(1, 8));
            CPPUNIT_ASSERT(pTask->m_timeFinish <= At(12, 17));
            CPPUNIT_ASSERT(pTask->m_nBuildMark == nLevelMarkHeld || pTask->m_nBuildMark == nLevelMarkPlaced);
        }
        CPPUNIT_ASSERT(boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT(!progress.m_positions.isEmpty());
        CPPUNIT_ASSERT_EQUAL(1, progress.m_positions.front());
        for (const int nPos : progress.m_positions)
            CPPUNIT_ASSERT(nPos >= 1 && nPos <= 66);
    }

    void testEqualCandidatesSmallerIdFirst()
    {
        // Two equal tasks: the smaller id is placed first and takes the earlier place.
        CModelFixture fx;
        FrameProject(fx, At(2, 17));
        Assign(fx.AddTask(fx.Root(), 12, At(1, 8), 8 * nHour), typeResourceEmployee, nBen, 8 * nHour);
        Assign(fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour), typeResourceEmployee, nBen, 8 * nHour);
        CRecordingMessageBoxPresenter boxes(IDYES);
        CPPUNIT_ASSERT(LevelEmployees(fx, {nBen}) == ELevelResult::levelDone);
        CTask* p11 = fx.Root()->GetTaskById(11);
        CTask* p12 = fx.Root()->GetTaskById(12);
        CPPUNIT_ASSERT_EQUAL(At(1, 8), p11->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(2, 8), p12->m_timeStart);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, PeakOf(fx.Root(), nBen), 1e-12);
    }

    void testNoLevelledTaskMovesNothing()
    {
        CModelFixture fx;
        FrameProject(fx);
        CTask* pA = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
        CTask* pB = fx.AddTask(fx.Root(), 12, At(1, 8), 8 * nHour);
        Assign(pA, typeResourceEmployee, nCleo, 8 * nHour);
        Assign(pB, typeResourceEmployee, nCleo, 8 * nHour);
        // Cleo's tasks are not levelled: the passes leave them in their float, unplaced.
        CRecordingMessageBoxPresenter boxes(IDYES);
        CProgressLog progress;
        CPPUNIT_ASSERT(LevelEmployees(fx, {nBen}, &progress) == ELevelResult::levelDone);
        CPPUNIT_ASSERT(progress.m_positions == QList<int>{1});
        for (const CTask* pTask : {pA, pB}) {
            CPPUNIT_ASSERT(pTask->m_nBuildMark != nLevelMarkPlaced);
            CPPUNIT_ASSERT(pTask->m_timeStart >= pTask->m_timeEarliestStart);
            CPPUNIT_ASSERT(pTask->m_timeFinish <= pTask->m_timeLatestFinish);
        }
    }

    void testNoFloatHoldsEveryTask()
    {
        // A chain that fills the project exactly: nothing can move.
        CModelFixture fx;
        FrameProject(fx, At(3, 17));
        CTask* pPrevious = nullptr;
        for (int n = 0; n < 3; ++n) {
            CTask* pTask = fx.AddTask(fx.Root(), 11 + n, At(1 + n, 8), 8 * nHour);
            Assign(pTask, typeResourceEmployee, nBen, 8 * nHour);
            if (pPrevious)
                fx.AddLink(pPrevious, pTask);
            pPrevious = pTask;
        }
        CRecordingMessageBoxPresenter boxes(IDYES);
        const auto before = Dates(fx.Root());
        CPPUNIT_ASSERT(LevelEmployees(fx, {nBen}) == ELevelResult::levelDone);
        CPPUNIT_ASSERT(before == Dates(fx.Root()));
        CTasks tasks;
        fx.Root()->GetAllTasks(tasks);
        for (const CTask* pTask : tasks)
            CPPUNIT_ASSERT_EQUAL(nLevelMarkHeld, pTask->m_nBuildMark);
    }

    void testRefusedExtensionLevelsNothing()
    {
        // The status date on Wednesday pushes the three-day chain past the project's finish.
        CModelFixture fx;
        FrameProject(fx, At(3, 17));
        fx.Root()->m_bFixTime = 0;
        fx.Root()->m_timeStatus = At(3, 8);
        CTask* pPrevious = nullptr;
        for (int n = 0; n < 3; ++n) {
            CTask* pTask = fx.AddTask(fx.Root(), 11 + n, At(1 + n, 8), 8 * nHour);
            Assign(pTask, typeResourceEmployee, nBen, 8 * nHour);
            if (pPrevious)
                fx.AddLink(pPrevious, pTask);
            pPrevious = pTask;
        }
        Assign(fx.AddTask(fx.Root(), 20, At(3, 8), 8 * nHour), typeResourceEmployee, nBen, 8 * nHour);
        CRecordingMessageBoxPresenter boxes(IDNO);
        CProgressLog progress;
        CPPUNIT_ASSERT(LevelEmployees(fx, {nBen}, &progress) == ELevelResult::levelRefused);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), boxes.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(nIdsLevelExtension, boxes.m_requests.front().nMessageId);
        // The chain ends Friday 17:00 instead of Wednesday 17:00: the box names 48 hours, 2 days.
        const QString strText = boxes.m_requests.front().strText;
        CPPUNIT_ASSERT(!LoadResourceString(nIdsLevelExtension).isEmpty());
        CPPUNIT_ASSERT_EQUAL(FormatResourceString(nIdsLevelExtension, 48.0, 2.0).toStdString(), strText.toStdString());
        CPPUNIT_ASSERT(strText.contains(QStringLiteral("48.00")) && strText.contains(QStringLiteral("2.00")));
        CPPUNIT_ASSERT(progress.m_positions.isEmpty());
        CTasks tasks;
        fx.Root()->GetAllTasks(tasks);
        for (const CTask* pTask : tasks)
            CPPUNIT_ASSERT(pTask->m_nBuildMark != nLevelMarkPlaced);
    }

    void testRandomProjectsInvariants()
    {
        // Generated networks: afterwards every link holds, every task lies inside the status
        // date and the horizon, the run is repeatable, and a second levelling moves nothing.
        std::mt19937 random(4711);
        for (int nProject = 0; nProject < 12; ++nProject) {
            std::map<qint64, std::pair<qint64, qint64>> results[2];
            for (int nCopy = 0; nCopy < 2; ++nCopy) {
                std::mt19937 generator(random());
                if (nCopy == 1)
                    generator = std::mt19937(unsigned(nProject) * 7919u + 1u);
                CModelFixture fx;
                FrameProject(fx, At(19, 17));
                std::mt19937 shape(unsigned(nProject) * 7919u + 1u);
                const int nTasks = 5 + int(shape() % 8);
                std::vector<CTask*> tasks;
                for (int n = 0; n < nTasks; ++n) {
                    const qint64 nDuration = qint64(4 + shape() % 13) * nHour;
                    CTask* pTask = fx.AddTask(fx.Root(), 11 + n, At(1, 8), nDuration);
                    Assign(pTask, typeResourceEmployee, shape() % 3 ? nBen : nCleo, nDuration);
                    for (CTask* pEarlier : tasks) {
                        if (shape() % 5 == 0)
                            fx.AddLink(pEarlier, pTask);
                    }
                    tasks.push_back(pTask);
                }
                CRecordingMessageBoxPresenter boxes(IDYES);
                CPPUNIT_ASSERT(LevelEmployees(fx, {nBen, nCleo}) == ELevelResult::levelDone);
                for (const CTask* pTask : tasks) {
                    CPPUNIT_ASSERT(pTask->m_timeStart >= At(1, 8));
                    CPPUNIT_ASSERT(pTask->m_timeFinish <= At(19, 17));
                    for (const CSerial* pSerial : pTask->m_serialsNext)
                        CPPUNIT_ASSERT(pSerial->m_pFinish->m_timeStart >= pTask->m_timeFinish);
                }
                results[nCopy] = Dates(fx.Root());
                CPPUNIT_ASSERT(LevelEmployees(fx, {nBen, nCleo}) == ELevelResult::levelDone);
                CPPUNIT_ASSERT_MESSAGE("second levelling moves nothing", results[nCopy] == Dates(fx.Root()));
            }
            CPPUNIT_ASSERT_MESSAGE("repeatable", results[0] == results[1]);
        }
    }

    // Generated projects with nothing to level (GenerateUnlevelled, an empty list of
    // resources, as the levelling command makes it for them): levelling leaves every task
    // where its own alignment with the status date and its first forward pass put it, as those
    // two passes alone do on a copy of the project; whatever its horizon's pass moves goes back.
    void testNothingToLevelMovesNoDate()
    {
        for (unsigned nSeed = 1; nSeed <= 300; ++nSeed) {
            CModelFixture fxLevelled;
            CModelFixture fxPassed;
            GenerateUnlevelled(fxLevelled, nSeed);
            GenerateUnlevelled(fxPassed, nSeed);
            CRecordingMessageBoxPresenter boxes(IDYES);
            CPack* pPassed = fxPassed.Root();
            pPassed->ClearBuildMarks();
            BuildControlTime(pPassed, pPassed->m_timeStatus, nullptr);
            BuildLeftTime(pPassed, 1, pPassed->m_timeStatus);
            CResourcePrioritys none;
            CPPUNIT_ASSERT(BuildOptimization(nullptr, fxLevelled.Root(), none, fxLevelled.Root()->m_timeStatus) ==
                           ELevelResult::levelDone);
            const auto levelled = Dates(fxLevelled.Root());
            const auto passed = Dates(pPassed);
            CPPUNIT_ASSERT_EQUAL(passed.size(), levelled.size());
            for (const auto& [nId, dates] : passed) {
                const std::string strTask = "seed " + std::to_string(nSeed) + ", task " + std::to_string(nId);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " start", dates.first, levelled.at(nId).first);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " finish", dates.second, levelled.at(nId).second);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CLevellingTest, "Capacity");
