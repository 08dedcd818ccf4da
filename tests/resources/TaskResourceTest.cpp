// The task's resources, demand curves and costs over small projects on the fixture pool
// (calendar "Standard": Mon-Fri 08-12 and 13-17; 1 July 2024 is a Monday).
#include "BaseCalss/calendar/CostExeprions.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/calendar/PeriodCosts.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/resources/ResourceLoadSelection.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/model/Task.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>

namespace
{
constexpr qint64 nHour = 3600;
constexpr int nEmployeeBen = 1401;  // role 11002, cost 40, efficiency 1
constexpr int nEmployeeCleo = 1501; // role 11002, cost 60, efficiency 1
constexpr int nEmployeeY = 1102;    // role 11001
constexpr int nEmployeeX = 1101;    // role 11002
constexpr int nRoleEngineer = 11002;
constexpr int nRoleSenior = 11001;
constexpr int nCrane = 1101;      // machine, cost 150, machine role 11001
constexpr int nCraneRole = 11001; // machine role, cost 120

qint64 At(int nDay, int nHourOfDay)
{
    return July2024(nDay) + nHourOfDay * nHour;
}

CResourceVirtual* Assign(CTask* pTask, int nKind, int nId, double dUtilization, qint64 nVolume, quint32 nQuantity = 1)
{
    return AddTestAssignment(pTask, nKind, nId, nVolume, dUtilization, nQuantity);
}

double Volume(const CResourceQuantitys& curve)
{
    if (curve.IsEmpty())
        return 0.0;
    return curve.GetVolume(curve.GetFirst()->m_nTime, curve.GetLast()->m_nTime);
}

double Sum(const CPeriodCosts& list)
{
    double dSum = 0.0;
    for (const CPeriodCost* pItem : list)
        dSum += pItem->m_dCost;
    return dSum;
}

// One crane shared by three tasks of a pack: T1 Mon-Tue, T2 Mon, T3 Wed, each working on
// the project calendar (no personnel).
struct SCraneProject {
    CModelFixture fx;
    CPack* pPack = nullptr;
    CTask* pT1 = nullptr;
    CTask* pT2 = nullptr;
    CTask* pT3 = nullptr;
    CResourceShared* pShared = nullptr;

    explicit SCraneProject(int nKind = typeResourceMachine, int nId = nCrane, int nQuantity = 0,
                           double dUtilization = 1.0)
    {
        fx.Root()->m_config->m_nScalePosVolume = 1;
        pPack = fx.AddPack(fx.Root(), 10);
        pT1 = fx.AddTask(pPack, 11, At(1, 8), 16 * nHour);
        pT2 = fx.AddTask(pPack, 12, At(1, 8), 8 * nHour);
        pT3 = fx.AddTask(pPack, 13, At(3, 8), 8 * nHour);
        pShared = new CResourceShared(nId, nQuantity, dUtilization);
        pShared->m_tasks.AddTail(pT1);
        pShared->m_tasks.AddTail(pT2);
        pShared->m_tasks.AddTail(pT3);
        pPack->GetResourceShareds(nKind).AddTail(pShared);
    }
};

} // namespace

class CTaskResourceTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTaskResourceTest);
    CPPUNIT_TEST(testSharedDemandCountsOnce);
    CPPUNIT_TEST(testSharedDemandLevels);
    CPPUNIT_TEST(testShareOfCrew);
    CPPUNIT_TEST(testSharedCosts);
    CPPUNIT_TEST(testSharedRateAtEarliestStart);
    CPPUNIT_TEST(testPeriodCostsPerDay);
    CPPUNIT_TEST(testPeriodCostsByProgress);
    CPPUNIT_TEST(testOwnCostInWindow);
    CPPUNIT_TEST(testEmployeeCostInWindow);
    CPPUNIT_TEST(testWorkVolume);
    CPPUNIT_TEST(testParentSharedQuantitys);
    CPPUNIT_TEST(testDemandForSelection);
    CPPUNIT_TEST(testPackDemandBefore1970);
    CPPUNIT_TEST(testRemainingQuantitys);
    CPPUNIT_TEST(testBaseline);
    CPPUNIT_TEST(testBalances);
    CPPUNIT_TEST(testRoleVolume);
    CPPUNIT_TEST(testUpdateEmployeeRoleFactors);
    CPPUNIT_TEST(testRebuildRoles);
    CPPUNIT_TEST(testOptimizationLeans);
    CPPUNIT_TEST(testMayAddDemandAgainstDemand);
    CPPUNIT_TEST_SUITE_END();

public:
    // Three tasks with 32 hours of work between them keep one crane busy 24 hours.
    void testSharedDemandCountsOnce()
    {
        SCraneProject p;
        CResourceQuantitys curve;
        p.pShared->GetQuantitys(typeResourceMachine, curve, 0, 0);
        CPPUNIT_ASSERT_EQUAL(24.0 * nHour, Volume(curve));
        CPPUNIT_ASSERT_EQUAL(1.0, curve.GetPeak(At(1, 0), At(4, 0)));
        CPPUNIT_ASSERT_EQUAL(0.0, curve.GetValueAt(At(1, 12) + 1800));
        CPPUNIT_ASSERT_EQUAL(1.0, curve.GetValueAt(At(2, 9)));

        CResourceQuantitys monday;
        p.pShared->GetQuantitys(typeResourceMachine, monday, At(1, 0), At(2, 0));
        CPPUNIT_ASSERT_EQUAL(8.0 * nHour, Volume(monday));

        // T1 shares Monday with T2 and has Tuesday alone: 8 x 1/2 + 8 hours.
        static const struct {
            const char* name;
            int nTask;
            qint64 nShare;
        } cases[] = {
            {"T1", 1, 12 * nHour},
            {"T2", 2, 4 * nHour},
            {"T3", 3, 8 * nHour},
        };
        CTask* tasks[] = {nullptr, p.pT1, p.pT2, p.pT3};
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nShare,
                                         p.pShared->GetTaskVolume(typeResourceMachine, tasks[c.nTask]));
    }

    // A machine role of quantity 2 at half time stands at level 1.0; an entry of the
    // employee-role list has level 0 and no share.
    void testSharedDemandLevels()
    {
        SCraneProject role(typeResourceMachineRole, nCraneRole, 2, 0.5);
        CResourceQuantitys curve;
        role.pShared->GetQuantitys(typeResourceMachineRole, curve, 0, 0);
        CPPUNIT_ASSERT_EQUAL(1.0, curve.GetPeak(At(1, 0), At(4, 0)));
        CPPUNIT_ASSERT_EQUAL(24.0 * nHour, Volume(curve));
        CPPUNIT_ASSERT_EQUAL(qint64(12 * nHour), role.pShared->GetTaskVolume(typeResourceMachineRole, role.pT1));

        SCraneProject employees(typeResourceEmployeeRole, nRoleEngineer, 2, 1.0);
        CResourceQuantitys none;
        employees.pShared->GetQuantitys(typeResourceEmployeeRole, none, 0, 0);
        CPPUNIT_ASSERT_EQUAL(0.0, none.GetPeak(At(1, 0), At(4, 0)));
        CPPUNIT_ASSERT_EQUAL(qint64(0), employees.pShared->GetTaskVolume(typeResourceEmployeeRole, employees.pT1));
    }

    // A task whose crew of two works alone with the crane takes all of its time; with a
    // one-person task beside it, two thirds.
    void testShareOfCrew()
    {
        CModelFixture fx;
        CTask* pCrew = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
        Assign(pCrew, typeResourceEmployee, nEmployeeBen, 1.0, 8 * nHour);
        Assign(pCrew, typeResourceEmployee, nEmployeeCleo, 1.0, 8 * nHour);
        auto* pShared = new CResourceShared(nCrane, 1.0);
        pShared->m_tasks.AddTail(pCrew);
        fx.Root()->GetResourceShareds(typeResourceMachine).AddTail(pShared);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("alone", qint64(8 * nHour), pShared->GetTaskVolume(typeResourceMachine, pCrew));

        CTask* pSingle = fx.AddTask(fx.Root(), 12, At(1, 8), 8 * nHour);
        pShared->m_tasks.AddTail(pSingle);
        const qint64 nCrew = pShared->GetTaskVolume(typeResourceMachine, pCrew);
        const qint64 nSingle = pShared->GetTaskVolume(typeResourceMachine, pSingle);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("crew beside one", qint64(8 * nHour * 2 / 3), nCrew);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("shares add up", qint64(8 * nHour), nCrew + nSingle);
    }

    // Each task pays its share at 150 per hour; the pack pays the crane's 24 hours once.
    void testSharedCosts()
    {
        SCraneProject p;
        static const struct {
            const char* name;
            int nTask;
            int nMode;
            double dCost;
        } cases[] = {
            {"T1 whole", 1, 0, 1800.0}, {"T1 shared", 1, 2, 1800.0}, {"T1 own", 1, 1, 0.0},
            {"T1 mode 3", 1, 3, 0.0},   {"T2 whole", 2, 0, 600.0},   {"T3 whole", 3, 0, 1200.0},
        };
        CTask* tasks[] = {nullptr, p.pT1, p.pT2, p.pT3};
        for (const auto& c : cases)
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dCost, tasks[c.nTask]->GetCost(nullptr, nullptr, c.nMode),
                                                 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(3600.0, p.fx.Root()->GetCost(nullptr, nullptr, 0), 1e-6);

        // A filter without the crane leaves the shared cost out.
        CResourceFilter filter;
        filter.AddResource(typeResourceMachine, 9999, 1);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, p.pT1->GetCost(&filter, nullptr, 0), 1e-6);
    }

    // The shared rate is the one in force at the earliest start among the sharing tasks.
    void testSharedRateAtEarliestStart()
    {
        SCraneProject p;
        CCostExeprions* pCost = p.fx.Pool()->GetCostExeptions(typeResourceMachine, nCrane);
        CPPUNIT_ASSERT(pCost);
        pCost->InsertSorted(new CCostExeprion(July2024(3), 2.0));
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE("exception after the first start", 1200.0,
                                             p.pT3->GetCost(nullptr, nullptr, 0), 1e-6);
        pCost->InsertSorted(new CCostExeprion(July2024(1), 1.5));
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE("exception before the first start", 1800.0,
                                             p.pT3->GetCost(nullptr, nullptr, 0), 1e-6);
    }

    // The shared costs follow the working stretches: per day in the pack's cost list.
    void testPeriodCostsPerDay()
    {
        SCraneProject p;
        CPeriodCosts list;
        p.fx.Root()->GetPeriodCosts(list, 0);
        static const struct {
            const char* name;
            int nDay;
            double dCost;
        } cases[] = {
            {"Monday", 1, 1500.0},
            {"Tuesday", 2, 900.0},
            {"Wednesday", 3, 1200.0},
            {"Thursday", 4, 0.0},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dCost,
                                                 list.GetCostInRange(July2024(c.nDay), July2024(c.nDay + 1)), 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(3600.0, Sum(list), 1e-6);
        list.RemoveAllDelete();
    }

    // By progress: the items up to the progress time, none at 0 %.
    void testPeriodCostsByProgress()
    {
        SCraneProject p;
        p.pT1->m_dPercent = 0.5;
        CPeriodCosts half;
        p.pT1->GetPeriodCosts(half, 1);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(900.0, Sum(half), 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, half.GetCostInRange(July2024(2), July2024(3)), 1e-6);
        half.RemoveAllDelete();

        CPeriodCosts none;
        p.pT2->GetPeriodCosts(none, 1);
        CPPUNIT_ASSERT(none.IsEmpty());

        CPeriodCosts plan;
        p.pT2->GetPeriodCosts(plan, 0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(600.0, Sum(plan), 1e-6);
        plan.RemoveAllDelete();
    }

    // An own cost item of 100 over [day 1, day 3) asked for [day 2, day 4) gives 50.
    void testOwnCostInWindow()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
        pTask->m_timeStart = July2024(1);
        pTask->m_timeFinish = July2024(3);
        pTask->m_resource.SetExtraCost(100.0);
        const STimeWindow window{July2024(2), July2024(4)};
        const STimeWindow open{0, July2024(2)};
        static const struct {
            const char* name;
            const STimeWindow* pWindow;
            int nMode;
            double dCost;
        } cases[] = {
            {"window", &window, 0, 50.0},       {"window own", &window, 1, 50.0},
            {"window shared", &window, 2, 0.0}, {"half-open window restricts nothing", &open, 1, 100.0},
            {"no window", nullptr, 0, 100.0},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dCost, pTask->GetCost(nullptr, c.pWindow, c.nMode), 1e-6);
    }

    // Ben (40 per hour) for 16 hours Mon-Tue; the window takes Tuesday's half.
    void testEmployeeCostInWindow()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
        Assign(pTask, typeResourceEmployee, nEmployeeBen, 1.0, 16 * nHour);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(640.0, pTask->GetCost(nullptr, nullptr, 0), 1e-6);
        const STimeWindow tuesday{July2024(2), July2024(3)};
        CPPUNIT_ASSERT_DOUBLES_EQUAL(320.0, pTask->GetCost(nullptr, &tuesday, 1), 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pTask->GetCost(nullptr, nullptr, 2), 1e-6);
    }

    void testWorkVolume()
    {
        SCraneProject p;
        Assign(p.pT1, typeResourceEmployee, nEmployeeBen, 1.0, 16 * nHour);
        CResourceFilter crane;
        crane.AddResource(typeResourceMachine, nCrane, 1);
        CResourceFilter ben;
        ben.AddResource(typeResourceEmployee, nEmployeeBen, 1);
        static const struct {
            const char* name;
            const CResourceFilter* pFilter;
            qint64 nVolume;
        } cases[] = {
            {"all", nullptr, 28 * nHour},
            {"crane only", &crane, 12 * nHour},
            {"employee only", &ben, 16 * nHour},
        };
        for (const auto& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolume, p.pT1->GetWorkVolume(c.pFilter));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolume, p.pT1->GetFilterVolume(c.pFilter));
        }
    }

    // Any task below the pack sees the shared crane's demand, sharing it or not.
    void testParentSharedQuantitys()
    {
        SCraneProject p;
        CTask* pOther = p.fx.AddTask(p.pPack, 14, At(4, 8), 8 * nHour);
        CResourceFilter filter;
        filter.AddResource(typeResourceMachine, nCrane, 1);
        CResourceQuantitys all;
        pOther->GetParentSharedQuantitys(all, filter, nullptr);
        CPPUNIT_ASSERT_EQUAL(24.0 * nHour, Volume(all));
        const STimeWindow tuesday{July2024(2), July2024(3)};
        CResourceQuantitys day;
        pOther->GetSharedQuantitys(day, filter, &tuesday);
        CPPUNIT_ASSERT_EQUAL(8.0 * nHour, Volume(day));
        CResourceFilter other;
        other.AddResource(typeResourceMachine, 9999, 1);
        CResourceQuantitys none;
        pOther->GetParentSharedQuantitys(none, other, nullptr);
        CPPUNIT_ASSERT(none.IsEmpty());
    }

    // A pack's demand is the sum of its tasks' demands over the whole time axis: tasks
    // before 1 January 1970 count like later ones.
    void testPackDemandBefore1970()
    {
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 10);
        const qint64 t1969 = -183 * 86400 + 8 * nHour; // Tue 1 July 1969 08:00
        const struct {
            qint64 nId;
            qint64 tStart;
        } tasks[] = {{11, t1969}, {12, t1969 + 7 * 86400}, {13, At(1, 8)}};
        double dTaskSum = 0.0;
        for (const auto& t : tasks) {
            CTask* pTask = fx.AddTask(pPack, t.nId, t.tStart, 16 * nHour);
            Assign(pTask, typeResourceEmployee, nEmployeeBen, 1.0, 16 * nHour);
            CResourceQuantitys own;
            pTask->GetQuantitys(own, nullptr, nullptr, 1.0, 0);
            CPPUNIT_ASSERT_EQUAL(16.0 * nHour, Volume(own));
            dTaskSum += Volume(own);
        }
        CResourceQuantitys packCurve, rootCurve;
        pPack->GetQuantitys(packCurve, nullptr, nullptr, 1.0, 0);
        fx.Root()->GetQuantitys(rootCurve, nullptr, nullptr, 1.0, 0);
        CPPUNIT_ASSERT_EQUAL(dTaskSum, Volume(packCurve));
        CPPUNIT_ASSERT_EQUAL(dTaskSum, Volume(rootCurve));
        CPPUNIT_ASSERT_EQUAL(1.0, packCurve.GetValueAt(t1969 + nHour));
    }

    // Ben full time and Cleo half time over 16 working hours.
    void testDemandForSelection()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
        Assign(pTask, typeResourceEmployee, nEmployeeBen, 1.0, 16 * nHour);
        Assign(pTask, typeResourceEmployee, nEmployeeCleo, 0.5, 8 * nHour);
        CResourceFilter ben;
        ben.AddResource(typeResourceEmployee, nEmployeeBen, 1);
        CResourceFilter cleo;
        cleo.AddResource(typeResourceEmployee, nEmployeeCleo, 1);
        const STimeWindow tuesday{July2024(2), July2024(3)};
        static const struct {
            const char* name;
            const CResourceFilter* pFilter;
            const STimeWindow* pWindow;
            double dVolume;
            double dPeak;
        } cases[] = {
            {"both", nullptr, nullptr, 24.0 * nHour, 1.5},
            {"Ben", &ben, nullptr, 16.0 * nHour, 1.0},
            {"Cleo", &cleo, nullptr, 8.0 * nHour, 0.5},
            {"Ben on Tuesday", &ben, &tuesday, 8.0 * nHour, 1.0},
        };
        for (const auto& c : cases) {
            CResourceQuantitys curve;
            pTask->GetQuantitys(curve, c.pFilter, c.pWindow, 1.0, 0);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dVolume, Volume(curve), 1e-6);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dPeak, curve.GetPeak(At(1, 0), At(3, 0)), 1e-9);
        }

        CResourceQuantitys work;
        pTask->GetWorkQuantitys(work, 0, 0);
        CPPUNIT_ASSERT_EQUAL(2.0, work.GetValueAt(At(1, 9)));

        CTask* pMilestone = fx.AddTask(fx.Root(), 12, At(1, 8), 0);
        Assign(pMilestone, typeResourceEmployee, nEmployeeBen, 1.0, 8 * nHour);
        CResourceQuantitys empty;
        pMilestone->GetQuantitys(empty, nullptr, nullptr, 1.0, 0);
        pMilestone->GetWorkQuantitys(empty, 0, 0);
        CPPUNIT_ASSERT(empty.IsEmpty());
    }

    void testRemainingQuantitys()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
        CResourceVirtual* pBen = Assign(pTask, typeResourceEmployee, nEmployeeBen, 1.0, 16 * nHour);
        static const struct {
            const char* name;
            double dPercent;
            int nFlag;
            double dVolume;
        } cases[] = {
            {"planned", 0.5, 0, 16.0 * nHour},
            {"reached at 0 %", 0.0, 1, 0.0},
            {"reached at 50 %", 0.5, 1, 8.0 * nHour},
            {"reached at 100 %", 1.0, 1, 16.0 * nHour},
        };
        for (const auto& c : cases) {
            pTask->m_dPercent = c.dPercent;
            CResourceQuantitys curve;
            pTask->GetRemainingQuantitys(curve, c.nFlag);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dVolume, Volume(curve), 1e-6);
        }
        CResourceQuantitys half;
        pTask->m_dPercent = 0.5;
        pTask->GetRemainingQuantitys(half, 1);
        CPPUNIT_ASSERT_EQUAL(0.0, half.GetValueAt(At(2, 9)));

        // Booked time is the reached demand as soon as one entry exists.
        CPPUNIT_ASSERT(!pTask->IsResourceTimeSheet());
        pBen->GetTimeSheets().AddPeriod(At(1, 8), At(1, 12), 1);
        CPPUNIT_ASSERT(pTask->IsResourceTimeSheet());
        CResourceQuantitys booked;
        pTask->GetRemainingQuantitys(booked, 1);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(4.0 * nHour, Volume(booked), 1e-6);
    }

    // The baseline twin answers for the baseline curve and costs.
    void testBaseline()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
        Assign(pTask, typeResourceEmployee, nEmployeeBen, 1.0, 16 * nHour);
        CResourceQuantitys nothing;
        pTask->GetPlanQuantitys(nothing);
        CPeriodCosts noCosts;
        pTask->GetPlanPeriodCosts(noCosts);
        CPPUNIT_ASSERT(nothing.IsEmpty());
        CPPUNIT_ASSERT(noCosts.IsEmpty());

        auto* pPlan = new CPlan;
        pPlan->m_nId = 1;
        pPlan->m_pack.m_pReference = fx.Pool();
        pPlan->m_pack.m_nCalendarId = 1;
        fx.Root()->m_plans.AddTail(pPlan);
        fx.Root()->m_nPlanSelect = 1;
        auto* pTwin = new CTask;
        pTwin->m_nId = 11;
        pTwin->m_strUUID = pTask->m_strUUID;
        pTwin->m_timeStart = At(1, 8);
        pTwin->m_timeFinish = At(1, 17);
        pTwin->m_resource.SetDuration(8 * nHour);
        pTwin->m_pParent = &pPlan->m_pack;
        pPlan->m_pack.m_tasks.AddTail(pTwin);
        Assign(pTwin, typeResourceEmployee, nEmployeeBen, 1.0, 8 * nHour);
        CPPUNIT_ASSERT(pTask->GetPlanTask() == pTwin);

        CResourceQuantitys plan;
        pTask->GetPlanQuantitys(plan);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(8.0 * nHour, Volume(plan), 1e-6);
        CPeriodCosts planCosts;
        pTask->GetPlanPeriodCosts(planCosts);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(320.0, Sum(planCosts), 1e-6);
        planCosts.RemoveAllDelete();
    }

    // Balances in hours (the project's effort unit here).
    void testBalances()
    {
        CModelFixture fx;
        fx.Root()->m_config->m_nScalePosVolume = 1;
        static const struct {
            const char* name;
            qint64 nRole;
            qint64 nEmployees;
            double dBalance;
        } cases[] = {
            {"covered", 16 * nHour, 16 * nHour, 0.0},
            {"within a minute", 16 * nHour, 16 * nHour - 30, 0.0},
            {"shortfall", 16 * nHour, 12 * nHour, -4.0},
            {"surplus", 8 * nHour, 10 * nHour, 2.0},
        };
        qint64 nId = 20;
        for (const auto& c : cases) {
            CTask* pTask = fx.AddTask(fx.Root(), ++nId, At(1, 8), 16 * nHour);
            Assign(pTask, typeResourceEmployeeRole, nRoleEngineer, 1.0, c.nRole);
            Assign(pTask, typeResourceEmployee, nEmployeeBen, 1.0, c.nEmployees);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dBalance, pTask->GetEmployeeBalance(nullptr, 0), 1e-9);
        }
        // Only the shortfalls add up in the pack.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(-4.0, fx.Root()->GetEmployeeBalance(nullptr, 0), 1e-9);

        // A crane at half time against one machine role over 16 hours: 8 hours short.
        CTask* pTask = fx.AddTask(fx.Root(), 30, At(1, 8), 16 * nHour);
        Assign(pTask, typeResourceMachineRole, nCraneRole, 1.0, 0, 1);
        Assign(pTask, typeResourceMachine, nCrane, 0.5, 0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(-8.0, pTask->GetMachineBalance(nullptr), 1e-9);
    }

    void testRoleVolume()
    {
        CModelFixture fx;
        fx.Root()->m_config->m_nScalePosVolume = 1;
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
        Assign(pTask, typeResourceEmployeeRole, nRoleEngineer, 1.0, 16 * nHour, 2);
        Assign(pTask, typeResourceEmployee, nEmployeeBen, 1.0, 8 * nHour);
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE("one of two", -8.0, pTask->GetRoleVolume(nRoleEngineer), 1e-9);
        CResourceVirtual* pCleo = Assign(pTask, typeResourceEmployee, nEmployeeCleo, 1.0, 8 * nHour - 59);
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE("within 59 seconds", 0.0, pTask->GetRoleVolume(nRoleEngineer), 1e-9);
        pCleo->SetSubstitutionId(nEmployeeBen);
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE("substitute left out", -8.0, pTask->GetRoleVolume(nRoleEngineer), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE("role not demanded", 0.0, pTask->GetRoleVolume(nRoleSenior), 1e-9);
    }

    // The employees take their role's utilisation; the role's volume is divided anew.
    void testUpdateEmployeeRoleFactors()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
        Assign(pTask, typeResourceEmployeeRole, nRoleEngineer, 0.5, 16 * nHour, 2);
        CResourceVirtual* pBen = Assign(pTask, typeResourceEmployee, nEmployeeBen, 1.0, 12 * nHour);
        CResourceVirtual* pCleo = Assign(pTask, typeResourceEmployee, nEmployeeCleo, 1.0, 4 * nHour);
        CResourceVirtual* pSenior = Assign(pTask, typeResourceEmployee, nEmployeeY, 0.25, 8 * nHour);
        pTask->UpdateEmployeeRoleFactors();
        static const struct {
            const char* name;
            const CResourceVirtual* pVirtual;
            double dUtilization;
        } cases[] = {
            {"Ben", pBen, 0.5},
            {"Cleo", pCleo, 0.5},
            {"no role assignment", pSenior, 1.0},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.dUtilization, c.pVirtual->GetUtilization());
        CPPUNIT_ASSERT_EQUAL(qint64(8 * nHour), pBen->GetVolume());
        CPPUNIT_ASSERT_EQUAL(qint64(8 * nHour), pCleo->GetVolume());
        CPPUNIT_ASSERT_EQUAL(qint64(16 * nHour), pTask->m_resource.GetDuration());
    }

    void testRebuildRoles()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
        Assign(pTask, typeResourceEmployeeRole, 11001, 1.0, 99 * nHour, 7);
        Assign(pTask, typeResourceEmployee, nEmployeeX, 1.0, 8 * nHour);
        Assign(pTask, typeResourceEmployee, nEmployeeY, 1.0, 2 * nHour);
        Assign(pTask, typeResourceEmployee, nEmployeeBen, 1.0, 4 * nHour);
        Assign(pTask, typeResourceEmployee, nEmployeeCleo, 1.0, 6 * nHour);
        Assign(pTask, typeResourceMachine, nCrane, 1.0, 0);
        pTask->RebuildRolesFromResources(typeResourceEmployeeRole);
        pTask->RebuildRolesFromResources(typeResourceMachineRole);
        pTask->RebuildRolesFromResources(typeResourceTeam);

        static const struct {
            const char* name;
            int nKind;
            int nIndex;
            int nId;
            quint32 nQuantity;
            qint64 nVolume;
        } cases[] = {
            {"senior", typeResourceEmployeeRole, 0, nRoleSenior, 1, 2 * nHour},
            {"engineers", typeResourceEmployeeRole, 1, nRoleEngineer, 3, 18 * nHour},
            {"crane role", typeResourceMachineRole, 0, nCraneRole, 1, 0},
        };
        for (const auto& c : cases) {
            const CResourceVirtuals& list = pTask->m_resource.GetResourceVirtuals(c.nKind);
            POSITION position = list.GetHeadPosition();
            const CResourceVirtual* pRole = nullptr;
            for (int n = 0; n <= c.nIndex && position; ++n)
                pRole = list.GetNext(position);
            CPPUNIT_ASSERT_MESSAGE(c.name, pRole);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nId, pRole->GetId());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nQuantity, pRole->GetQuantity());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolume, pRole->GetVolume());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolume, pRole->GetVolumeOpen());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 1.0, pRole->GetUtilization());
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pTask->m_resource.GetResourceVirtuals(typeResourceEmployeeRole).GetCount());
        CPPUNIT_ASSERT(pTask->m_resource.GetResourceVirtuals(typeResourceTeam).IsEmpty());
    }

    // Work after the task in its chain pulls its demand to the start of the window, work
    // before it to the end.
    void testOptimizationLeans()
    {
        static const struct {
            const char* name;
            double dVolumeBefore;
            double dVolumeAfter;
            double dMonday;
            double dTuesday;
        } cases[] = {
            {"work after", 0.0, 10.0 * nHour, 4.0 * nHour, 0.0},
            {"work before", 10.0 * nHour, 0.0, 0.0, 4.0 * nHour},
        };
        for (const auto& c : cases) {
            CModelFixture fx;
            CTask* pPrevious = fx.AddTask(fx.Root(), 10, At(1, 8), 8 * nHour);
            CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
            CTask* pNext = fx.AddTask(fx.Root(), 12, At(2, 8), 8 * nHour);
            fx.AddLink(pPrevious, pTask);
            fx.AddLink(pTask, pNext);
            Assign(pTask, typeResourceEmployee, nEmployeeBen, 1.0, 8 * nHour);
            pTask->m_timeEarliestStart = At(1, 8);
            pTask->m_timeLatestFinish = At(2, 17);
            pNext->m_timeEarliestStart = At(1, 17);
            pPrevious->m_timeLatestFinish = At(2, 8);
            pTask->m_dVolumeBefore = c.dVolumeBefore;
            pTask->m_dVolumeAfter = c.dVolumeAfter;
            CResourceQuantitys curve;
            pTask->GetOptimizationQuantitys(curve, nullptr, 1.0);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dMonday, curve.GetVolume(July2024(1), July2024(2)), 1e-6);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dTuesday, curve.GetVolume(July2024(2), July2024(3)), 1e-6);
        }
        CModelFixture fx;
        CTask* pMilestone = fx.AddTask(fx.Root(), 11, At(1, 8), 0);
        CResourceQuantitys curve;
        pMilestone->GetSpreadQuantitys(curve, nullptr, 1.0);
        CPPUNIT_ASSERT(curve.IsEmpty());
    }

    // A record that may add no demand under a selection (what lets the spread demand skip
    // its calendar work) adds none over a long window: generated mixes of every kind of
    // assignment against generated filters, and no filter now and then.
    void testMayAddDemandAgainstDemand()
    {
        static const int items[][2] = {
            {typeResourceEmployeeRole, nRoleSenior}, {typeResourceEmployeeRole, nRoleEngineer},
            {typeResourceTeam, 11001},               {typeResourceTeam, 11003},
            {typeResourceEmployee, nEmployeeX},      {typeResourceEmployee, nEmployeeY},
            {typeResourceEmployee, nEmployeeBen},    {typeResourceEmployee, nEmployeeCleo},
            {typeResourceMachineRole, nCraneRole},   {typeResourceMachine, nCrane},
        };
        std::mt19937 random(2718);
        int nSkipped = 0;
        int nWithDemand = 0;
        for (int nCase = 0; nCase < 200; ++nCase) {
            CModelFixture fx;
            CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
            for (const auto& item : items) {
                if (random() % 3 == 0)
                    Assign(pTask, item[0], item[1], 1.0, 16 * nHour, 1 + quint32(random() % 2));
            }
            CResourceFilter filter;
            for (const auto& item : items) {
                if (random() % 4 == 0)
                    filter.AddResource(item[0], item[1], 1);
            }
            const CResourceFilter* pFilter = random() % 10 == 0 ? nullptr : &filter;
            const bool bMay = MayAddResourceDemand(pTask->m_resource, CResourceLoadSelection(pFilter, fx.Pool()));
            CResourceQuantitys demand;
            pTask->m_resource.GetQuantitys(demand, fx.Pool(), pTask->GetCalendarId(true), pTask->m_bPrimaryCalendar,
                                           At(1, 0), At(12, 0), pTask->GetStepTime(), 1.0, 1, pFilter, 1);
            bool bDemand = false;
            for (const CResourceQuantity* pPoint = demand.GetFirst(); pPoint; pPoint = pPoint->m_pNext)
                bDemand = bDemand || pPoint->m_dValue != 0.0;
            CPPUNIT_ASSERT_MESSAGE("case " + std::to_string(nCase) + ": demand where none may be", bMay || !bDemand);
            nSkipped += bMay ? 0 : 1;
            nWithDemand += bDemand ? 1 : 0;
        }
        // Both sides of the question came up.
        CPPUNIT_ASSERT(nSkipped > 0 && nWithDemand > 0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskResourceTest, "Model");
