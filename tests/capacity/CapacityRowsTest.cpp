// The rows of the capacity engine over small projects on the fixture pool (calendar
// "Standard": Mon-Fri 08-12 and 13-17; 1 July 2024 is a Monday): project groups, grouping
// of a pool group's employees, the day-by-day fill of employee capacity rows, the machine
// role fallback of machine capacity rows, excess cost and problem resources. Employees Ben
// (1401) and Cleo (1501) hold the role Engineer (11002); 1101 and 1102 share the pool group
// 1100; the crane 1101 holds the machine role Mobile (11001).
#include "BaseCalss/capacity/BuildResourceInfos.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QHash>
#include <QSet>

#include <random>
#include <string>

namespace
{
constexpr qint64 nHour = 3600;
constexpr int nBen = 1401;
constexpr int nCleo = 1501;
constexpr int nEngineer = 11002;
constexpr int nMobile = 11001;
constexpr int nCrane = 1101;

qint64 At(int nDay, int nHourOfDay)
{
    return July2024(nDay) + nHourOfDay * nHour;
}

CResourceVirtual* Assign(CTask* pTask, int nKind, int nId, qint64 nVolume, double dUtilization = 1.0,
                         quint32 nQuantity = 1)
{
    return AddTestAssignment(pTask, nKind, nId, nVolume, dUtilization, nQuantity);
}

// The capacity data of a view over pPack (the view's current pack) with a layout of the
// given structure.
void Build(CResourceInfos& infos, CModelFixture& fx, CPack* pPack, int nViewType, int nStructure,
           const CResourceFilter& filter, bool bGrouping = false)
{
    CControlConfig layout;
    layout.m_typeStructure = nStructure;
    layout.m_bGroupItem = bGrouping ? 1 : 0;
    infos.m_nRowKind = GetCapacityRowKind(nViewType);
    infos.m_nMemberKind = GetCapacityMemberKind(nViewType);
    BuildResourceInfos(infos, nullptr, fx.Root()->m_config.Get(), layout, nViewType, pPack, filter, 0, 0, QString(),
                       false);
}

// The same with a filter that selects the ids of one kind.
void Build(CResourceInfos& infos, CModelFixture& fx, CPack* pPack, int nViewType, int nStructure, int nKind,
           std::initializer_list<int> ids)
{
    CResourceFilter filter;
    for (const int nId : ids)
        filter.AddResource(nKind, nId, 1);
    Build(infos, fx, pPack, nViewType, nStructure, filter);
}

QList<const CResourceInfo*> RowsOf(const CResourceInfos& infos, int nId)
{
    QList<const CResourceInfo*> rows;
    for (const CResourceInfo* pInfo : infos) {
        if (pInfo->m_nResourceId == nId)
            rows.append(pInfo);
    }
    return rows;
}

double DemandVolume(const CResourceInfo& row, qint64 tFrom = 0, qint64 tTo = INT64_MAX)
{
    return row.m_quantitysDemand.GetVolume(tFrom, tTo);
}
} // namespace

class CCapacityRowsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCapacityRowsTest);
    CPPUNIT_TEST(testProjectGroupsOfSubprojectView);
    CPPUNIT_TEST(testProjectGroupsByCategory);
    CPPUNIT_TEST(testProjectGroupsOfSingleProject);
    CPPUNIT_TEST(testRandomSingleProjectGroupsKeepDemand);
    CPPUNIT_TEST(testGroupingOneRowPerPerson);
    CPPUNIT_TEST(testRandomGroupingKeepsEachEmployee);
    CPPUNIT_TEST(testEmployeeCapacityDayCarry);
    CPPUNIT_TEST(testMachineRoleFallback);
    CPPUNIT_TEST(testExcessCost);
    CPPUNIT_TEST(testProblemResources);
    CPPUNIT_TEST(testHandOutUnmetDemandFirst);
    CPPUNIT_TEST_SUITE_END();

    // A combined project: project A (10) with its sub-pack A1 (12) holding Ben's task 11 on
    // Monday, project B (20) holding Ben's task 21 on Tuesday.
    struct SCombined {
        CModelFixture fx;
        CPack* pA = nullptr;
        CPack* pA1 = nullptr;
        CPack* pB = nullptr;

        SCombined()
        {
            fx.Root()->m_bCombine = 1;
            pA = fx.AddPack(fx.Root(), 10);
            pA1 = fx.AddPack(pA, 12);
            pB = fx.AddPack(fx.Root(), 20);
            Assign(fx.AddTask(pA1, 11, At(1, 8), 8 * nHour), typeResourceEmployee, nBen, 8 * nHour);
            Assign(fx.AddTask(pB, 21, At(2, 8), 8 * nHour), typeResourceEmployee, nBen, 8 * nHour);
            for (CPack* pPack : {pA1, pA, pB, fx.Root()})
                pPack->UpdateTimeFromChildren();
        }
    };

public:
    // A view of project A by project: the groups are the projects below the root, so A's
    // task (in A's sub-pack) lands in A's row; B's row has no task of the view and goes.
    void testProjectGroupsOfSubprojectView()
    {
        SCombined p;
        CResourceInfos infos;
        Build(infos, p.fx, p.pA, 6, 7, typeResourceEmployee, {nBen}); // employee > project
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), infos.m_packsProjectGroup.GetCount());
        QList<qint64> groups;
        for (const CPack* pGroup : infos.m_packsProjectGroup)
            groups.append(pGroup->m_nId);
        CPPUNIT_ASSERT(groups == (QList<qint64>{20, 10}));
        const QList<const CResourceInfo*> rows = RowsOf(infos, nBen);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), rows.size());
        CPPUNIT_ASSERT(rows[0]->m_pProjectGroup == p.pA);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), rows[0]->m_taskInfos.GetCount());
        CPPUNIT_ASSERT_EQUAL(qint64(11), rows[0]->m_taskInfos.GetHead()->m_pTask->m_nId);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(8.0 * nHour, rows[0]->m_dTotalVolume, 1e-6);
        // The view of the whole project gives each project its row.
        CResourceInfos all;
        Build(all, p.fx, p.fx.Root(), 6, 7, typeResourceEmployee, {nBen});
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), RowsOf(all, nBen).size());
    }

    // By category alone the projects of one category share a group: walking the list
    // [B, A] (each child put in front), B is taken first and stands for A too unless A's
    // category differs.
    void testProjectGroupsByCategory()
    {
        struct SCase {
            const char* name;
            int nCategoryA;
            qint64 nExpectedGroup;
            qsizetype nGroups;
        };
        static const SCase cases[] = {
            {"same category", 0, 20, 1},
            {"own category", 1101, 10, 2},
        };
        for (const SCase& c : cases) {
            SCombined p;
            p.pA->m_nCategoryId = c.nCategoryA;
            CResourceInfos infos;
            Build(infos, p.fx, p.pA, 6, 52, typeResourceEmployee, {nBen}); // category > employee
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nGroups, infos.m_packsProjectGroup.GetCount());
            const QList<const CResourceInfo*> rows = RowsOf(infos, nBen);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(1), rows.size());
            CPPUNIT_ASSERT_MESSAGE(c.name, rows[0]->m_pProjectGroup);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExpectedGroup, rows[0]->m_pProjectGroup->m_nId);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, 8.0 * nHour, rows[0]->m_dTotalVolume, 1e-6);
        }
    }

    // A single project by project: the groups are its top-level subprojects, and the project
    // itself when it holds tasks of its own; each task lands in the group above it, a task of
    // a nested pack in its top-level subproject's group.
    void testProjectGroupsOfSingleProject()
    {
        struct SCase {
            const char* name;
            bool bOwnTask;
            qsizetype nRows;
        };
        static const SCase cases[] = {
            {"subprojects only", false, 2},
            {"with a task of the project", true, 3},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            CPack* pP1 = fx.AddPack(fx.Root(), 10);
            CPack* pNested = fx.AddPack(pP1, 12);
            CPack* pP2 = fx.AddPack(fx.Root(), 20);
            Assign(fx.AddTask(pP1, 11, At(1, 8), 8 * nHour), typeResourceEmployee, nBen, 8 * nHour);
            Assign(fx.AddTask(pNested, 13, At(2, 8), 4 * nHour), typeResourceEmployee, nBen, 4 * nHour);
            Assign(fx.AddTask(pP2, 21, At(3, 8), 8 * nHour), typeResourceEmployee, nBen, 8 * nHour);
            if (c.bOwnTask)
                Assign(fx.AddTask(fx.Root(), 31, At(4, 8), 2 * nHour), typeResourceEmployee, nBen, 2 * nHour);
            for (CPack* pPack : {pNested, pP1, pP2, fx.Root()})
                pPack->UpdateTimeFromChildren();
            CResourceInfos infos;
            Build(infos, fx, fx.Root(), 6, 7, typeResourceEmployee, {nBen}); // employee > project
            const QList<const CResourceInfo*> rows = RowsOf(infos, nBen);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nRows, rows.size());
            for (const CResourceInfo* pRow : rows) {
                const double dExpected = pRow->m_pProjectGroup == pP1   ? 12.0 * nHour
                                         : pRow->m_pProjectGroup == pP2 ? 8.0 * nHour
                                                                        : 2.0 * nHour;
                CPPUNIT_ASSERT_MESSAGE(c.name, pRow->m_pProjectGroup == pP1 || pRow->m_pProjectGroup == pP2 ||
                                                   (c.bOwnTask && pRow->m_pProjectGroup == fx.Root()));
                CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, dExpected, pRow->m_dTotalVolume, 1e-6);
            }
        }
    }

    // Generated single projects by project: the rows' volumes add up to the demand of all
    // tasks, and each row holds exactly the volume of the tasks below its group.
    void testRandomSingleProjectGroupsKeepDemand()
    {
        std::mt19937 random(113);
        for (int nRound = 0; nRound < 30; ++nRound) {
            CModelFixture fx;
            std::vector<CPack*> packs{fx.Root()};
            const int nPacks = 1 + int(random() % 4);
            for (int n = 0; n < nPacks; ++n)
                packs.push_back(fx.AddPack(packs[random() % packs.size()], 100 + n));
            QHash<const CPack*, double> mapExpected;
            double dTotal = 0;
            const int nTasks = 1 + int(random() % 6);
            for (int n = 0; n < nTasks; ++n) {
                CPack* pPack = packs[random() % packs.size()];
                const qint64 nHours = 1 + qint64(random() % 8);
                Assign(fx.AddTask(pPack, 200 + n, At(1 + n % 5, 8), nHours * nHour), typeResourceEmployee, nBen,
                       nHours * nHour);
                // The plain group: the pack right below the root on the way up, or the root.
                const CPack* pGroup = pPack;
                while (pGroup->m_pParent && pGroup->m_pParent != fx.Root())
                    pGroup = pGroup->m_pParent;
                mapExpected[pGroup] += double(nHours * nHour);
                dTotal += double(nHours * nHour);
            }
            for (auto it = packs.rbegin(); it != packs.rend(); ++it)
                (*it)->UpdateTimeFromChildren();
            CResourceInfos infos;
            Build(infos, fx, fx.Root(), 6, 7, typeResourceEmployee, {nBen});
            double dSum = 0;
            for (const CResourceInfo* pRow : RowsOf(infos, nBen)) {
                CPPUNIT_ASSERT_DOUBLES_EQUAL(mapExpected.value(pRow->m_pProjectGroup), pRow->m_dTotalVolume, 1e-6);
                dSum += pRow->m_dTotalVolume;
            }
            CPPUNIT_ASSERT_DOUBLES_EQUAL(dTotal, dSum, 1e-6);
        }
    }

    // 1101 and 1102 share the pool group 1100: with grouping one row, the id met first,
    // one curve per employee, each the demand of the employee's own row without grouping.
    void testGroupingOneRowPerPerson()
    {
        CModelFixture fx;
        Assign(fx.AddTask(fx.Root(), 11, At(17, 8), 8 * nHour), typeResourceEmployee, 1101, 8 * nHour);
        Assign(fx.AddTask(fx.Root(), 12, At(18, 8), 4 * nHour), typeResourceEmployee, 1102, 4 * nHour);
        fx.Root()->UpdateTimeFromChildren();
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployee, 1101, 1);
        filter.AddResource(typeResourceEmployee, 1102, 1);
        CResourceInfos plain;
        Build(plain, fx, fx.Root(), 6, 6, filter);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), plain.GetSize());
        CResourceInfos grouped;
        Build(grouped, fx, fx.Root(), 6, 6, filter, true);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), grouped.GetSize());
        const CResourceInfo* pRow = grouped[0];
        CPPUNIT_ASSERT_EQUAL(1101, pRow->m_nResourceId);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pRow->m_taskInfos.GetCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pRow->m_mapGroupedQuantitys.GetCount());
        double dSum = 0.0;
        for (const int nId : {1101, 1102}) {
            const CResourceQuantitysCache* pCurve = pRow->m_mapGroupedQuantitys.Find(nId);
            CPPUNIT_ASSERT(pCurve);
            const QList<const CResourceInfo*> own = RowsOf(plain, nId);
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), own.size());
            CPPUNIT_ASSERT(pCurve->GetVolume(0, INT64_MAX) > 0);
            CPPUNIT_ASSERT_DOUBLES_EQUAL(DemandVolume(*own[0]), pCurve->GetVolume(0, INT64_MAX), 1e-6);
            dSum += own[0]->m_dTotalVolume;
        }
        CPPUNIT_ASSERT_DOUBLES_EQUAL(dSum, pRow->m_dTotalVolume, 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(dSum, DemandVolume(*pRow), 1e-6);
    }

    // Generated projects: grouping changes the rows, never the work; each grouped row holds
    // per employee exactly the demand that employee's own row holds without grouping.
    void testRandomGroupingKeepsEachEmployee()
    {
        static const int arrEmployees[] = {1101, 1102, 1301, nBen, nCleo};
        std::mt19937 random(2024);
        for (int nRound = 0; nRound < 10; ++nRound) {
            CModelFixture fx;
            for (int n = 0; n < 10; ++n) {
                const qint64 nDuration = qint64(2 + random() % 20) * nHour;
                CTask* pTask = fx.AddTask(fx.Root(), 100 + n, At(17 + int(random() % 8), 8), nDuration);
                for (const int nId : arrEmployees) {
                    if (random() % 3 == 0)
                        Assign(pTask, typeResourceEmployee, nId, nDuration, 0.5 + 0.5 * double(random() % 2));
                }
            }
            fx.Root()->UpdateTimeFromChildren();
            CResourceFilter filter;
            for (const int nId : arrEmployees)
                filter.AddResource(typeResourceEmployee, nId, int(random() % 4 != 0));
            CResourceInfos plain;
            Build(plain, fx, fx.Root(), 6, 6, filter);
            CResourceInfos grouped;
            Build(grouped, fx, fx.Root(), 6, 6, filter, true);
            double dPlain = 0.0;
            double dGrouped = 0.0;
            for (const CResourceInfo* pInfo : plain)
                dPlain += pInfo->m_dTotalVolume;
            for (const CResourceInfo* pInfo : grouped) {
                dGrouped += pInfo->m_dTotalVolume;
                for (const auto& entry : pInfo->m_mapGroupedQuantitys) {
                    const QList<const CResourceInfo*> own = RowsOf(plain, entry.key);
                    const double dOwn = own.isEmpty() ? 0.0 : DemandVolume(*own[0]);
                    CPPUNIT_ASSERT_DOUBLES_EQUAL(dOwn, entry.value->GetVolume(0, INT64_MAX), 1e-6);
                }
            }
            CPPUNIT_ASSERT_DOUBLES_EQUAL(dPlain, dGrouped, 1e-6);
            // One row per pool group.
            QSet<int> setBlocks;
            for (const CResourceInfo* pInfo : grouped) {
                CPPUNIT_ASSERT(!setBlocks.contains(pInfo->m_nResourceId / 100));
                setBlocks.insert(pInfo->m_nResourceId / 100);
            }
        }
    }

    // Employee capacity: the task's Engineer assignment asks 24 hours while Ben (efficiency
    // 2, Monday) and Cleo (efficiency 0.25, Monday and Tuesday) give 20 hours of demand.
    // Day by day the cost-free demand (efficiency left out) fills the gap: on Monday the
    // demand (2.25 x 8 h) already passes the cost-free 2 x 8 h, so nothing is added and the
    // 2 hours above carry over; on Tuesday 0.25 x 8 h plus that carry fill half of Cleo's
    // 8 hours, so half of them are added: 0.75 on Tuesday, 24 hours in all.
    void testEmployeeCapacityDayCarry()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
        Assign(pTask, typeResourceEmployeeRole, nEngineer, 24 * nHour);
        Assign(pTask, typeResourceEmployee, nBen, 16 * nHour)->SetEfficiency(2.0);
        Assign(pTask, typeResourceEmployee, nCleo, 4 * nHour)->SetEfficiency(0.25);
        fx.Root()->UpdateTimeFromChildren();
        CResourceInfos infos;
        Build(infos, fx, fx.Root(), 12, 34, typeResourceEmployeeRole, {nEngineer});
        const QList<const CResourceInfo*> rows = RowsOf(infos, nEngineer);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), rows.size());
        const CResourceInfo& row = *rows[0];
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.25, row.m_quantitysDemand.GetPeak(At(1, 8), At(1, 17)), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.75, row.m_quantitysDemand.GetPeak(At(2, 8), At(2, 17)), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(18.0 * nHour, DemandVolume(row, At(1, 0), At(2, 0)), 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(6.0 * nHour, DemandVolume(row, At(2, 0), At(3, 0)), 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(24.0 * nHour, row.m_dTotalVolume, 1e-6);
        // With the assignment asking no more than the demand, nothing is filled.
        pTask->m_resource.FindResourceVirtual(typeResourceEmployeeRole, nEngineer)->SetVolume(20 * nHour);
        CResourceInfos plain;
        Build(plain, fx, fx.Root(), 12, 34, typeResourceEmployeeRole, {nEngineer});
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), RowsOf(plain, nEngineer).size());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(20.0 * nHour, RowsOf(plain, nEngineer)[0]->m_dTotalVolume, 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.25, RowsOf(plain, nEngineer)[0]->m_quantitysDemand.GetPeak(At(2, 8), At(2, 17)),
                                     1e-9);
    }

    // Machine capacity: the crane alone gives a demand of 1; a machine role asking more
    // machines than are assigned counts with the role's own demand instead.
    void testMachineRoleFallback()
    {
        struct SCase {
            const char* name;
            quint32 nQuantity;
            bool bCrane;
            double dPeak;
        };
        static const SCase cases[] = {
            {"one asked, crane assigned", 1, true, 1.0},
            {"two asked, crane assigned", 2, true, 2.0},
            {"three asked, crane assigned", 3, true, 3.0},
            {"two asked, no machine", 2, false, 2.0},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
            Assign(pTask, typeResourceMachineRole, nMobile, c.nQuantity * 8 * nHour, 1.0, c.nQuantity);
            if (c.bCrane)
                Assign(pTask, typeResourceMachine, nCrane, 8 * nHour);
            fx.Root()->UpdateTimeFromChildren();
            CResourceInfos infos;
            Build(infos, fx, fx.Root(), 13, 37, typeResourceMachineRole, {nMobile});
            const QList<const CResourceInfo*> rows = RowsOf(infos, nMobile);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(1), rows.size());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dPeak, rows[0]->m_dPeakRate, 1e-9);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dPeak * 8 * nHour, rows[0]->m_dTotalVolume, 1e-6);
        }
    }

    // Excess cost of an assignment with a negative volume compensator: (seconds it works -
    // the task's working time) x its rate; a shortfall names the assignment substituting it.
    void testExcessCost()
    {
        struct SCase {
            const char* name;
            qint64 nCompensator;
            qint64 nVolume;
            double dUtilization;
            double dExcess;
            int nSubstitute;
        };
        static const SCase cases[] = {
            // 2 hours at 0.5: Monday 08-12 of an 8-hour task, 4 hours short at 0.5.
            {"short", -1, 2 * nHour, 0.5, -4.0 * nHour * 0.5, nCleo},
            {"whole task", -1, 8 * nHour, 1.0, 0.0, 0},
            {"no compensator", 0, 2 * nHour, 0.5, 0.0, 0},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
            Assign(pTask, typeResourceEmployee, nBen, c.nVolume, c.dUtilization)->SetVolumeCompensator(c.nCompensator);
            Assign(pTask, typeResourceEmployee, nCleo, 8 * nHour)->SetSubstitutionId(nBen);
            fx.Root()->UpdateTimeFromChildren();
            CResourceInfos infos;
            Build(infos, fx, fx.Root(), 6, 6, typeResourceEmployee, {nBen});
            const QList<const CResourceInfo*> rows = RowsOf(infos, nBen);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(1), rows.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(1), rows[0]->m_taskInfos.GetCount());
            const CTaskInfo* pInfo = rows[0]->m_taskInfos.GetHead();
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dExcess, pInfo->m_dExcessCost, 1e-6);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nSubstitute, int(pInfo->m_nSubstitute));
        }
    }

    // With "problem_resource" only over-allocated employees get rows, selected or not.
    void testProblemResources()
    {
        CModelFixture fx;
        Assign(fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour), typeResourceEmployee, nBen, 16 * nHour);
        Assign(fx.AddTask(fx.Root(), 12, At(1, 8), 8 * nHour), typeResourceEmployee, nBen, 8 * nHour);
        Assign(fx.AddTask(fx.Root(), 13, At(3, 8), 8 * nHour), typeResourceEmployee, nCleo, 8 * nHour);
        Assign(fx.AddTask(fx.Root(), 14, At(4, 8), 8 * nHour), typeResourceEmployee, nCleo, 8 * nHour, 0.5);
        fx.Root()->UpdateTimeFromChildren();
        struct SCase {
            const char* name;
            bool bProblem;
            int nBenSelected;
            QList<int> rows;
        };
        const SCase cases[] = {
            {"all rows", false, 1, {nBen, nCleo}},
            {"problems only", true, 1, {nBen}},
            {"problem not selected", true, 0, {nBen}},
            {"not selected", false, 0, {nCleo}},
        };
        for (const SCase& c : cases) {
            CResourceFilter filter;
            filter.AddResource(typeResourceEmployee, nBen, c.nBenSelected);
            filter.AddResource(typeResourceEmployee, nCleo, 1);
            filter.m_bProblemResource = c.bProblem ? 1 : 0;
            CResourceInfos infos;
            Build(infos, fx, fx.Root(), 6, 6, filter);
            QList<int> rows;
            for (const CResourceInfo* pInfo : infos)
                rows.append(pInfo->m_nResourceId);
            CPPUNIT_ASSERT_MESSAGE(c.name, rows == c.rows);
        }
    }

    // Employee capacity by project: on Monday project P1 (priority 2) needs an Engineer at
    // 0.75, project P2 (priority 1) one at 1; Ben and Cleo are free and can serve both
    // (1101, the third Engineer, is off with his team). Ben comes first: P1, the higher
    // priority, gets exactly its unmet 0.75 and the rest of Ben's time goes to P2 in the
    // same step; then Cleo, whose offer to P1 already covers its demand, gives all to P2.
    void testHandOutUnmetDemandFirst()
    {
        CModelFixture fx;
        fx.Root()->m_bCombine = 1;
        CPack* pP1 = fx.AddPack(fx.Root(), 10);
        CPack* pP2 = fx.AddPack(fx.Root(), 20);
        pP1->m_dPriority = 2.0;
        Assign(fx.AddTask(pP1, 11, At(1, 8), 8 * nHour), typeResourceEmployeeRole, nEngineer, 6 * nHour, 0.75);
        Assign(fx.AddTask(pP2, 21, At(1, 8), 8 * nHour), typeResourceEmployeeRole, nEngineer, 8 * nHour);
        for (CPack* pPack : {pP1, pP2, fx.Root()})
            pPack->UpdateTimeFromChildren();
        CResourceInfos infos;
        Build(infos, fx, fx.Root(), 12, 35, typeResourceEmployeeRole, {nEngineer}); // role > project
        const CResourceInfo* pRow1 = nullptr;
        const CResourceInfo* pRow2 = nullptr;
        for (const CResourceInfo* pInfo : RowsOf(infos, nEngineer)) {
            if (pInfo->m_pProjectGroup == pP1)
                pRow1 = pInfo;
            else if (pInfo->m_pProjectGroup == pP2)
                pRow2 = pInfo;
        }
        CPPUNIT_ASSERT(pRow1 && pRow2);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(6.0 * nHour, DemandVolume(*pRow1), 1e-6);
        const auto memberVolume = [](const CResourceInfo* pRow, int nMember) {
            const CResourceQuantitysCache* pCurve = pRow->GetMemberQuantitys(nMember);
            return pCurve ? pCurve->GetVolume(0, INT64_MAX) : 0.0;
        };
        struct SCase {
            const char* name;
            const CResourceInfo* pRow;
            int nMember;
            double dVolume;
        };
        const SCase cases[] = {
            {"Ben to P1: its unmet demand", pRow1, nBen, 0.75 * 8 * nHour},
            {"Ben to P2: the rest", pRow2, nBen, 0.25 * 8 * nHour},
            {"Cleo to P1: covered", pRow1, nCleo, 0.0},
            {"Cleo to P2: all", pRow2, nCleo, 8.0 * nHour},
            {"1101 off", pRow1, 1101, 0.0},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dVolume, memberVolume(c.pRow, c.nMember), 1.0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCapacityRowsTest, "Capacity");
