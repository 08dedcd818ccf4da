#include "BaseCalss/capacity/BuildAssistant.h"
#include "BaseCalss/capacity/ResourcePrioritys.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "tests/resources/ResourceCostFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>

// The assignment assistant over the cost fixture pool: employee roles 11001 (1101 cost 60,
// 1201 cost 50 absent Tue 2 Jul) and 11002 (1102 cost 40 in 1101's id block, 1301 cost 50 on
// calendar 2); machines 1101 and 1102 of machine role 11001 (one id block).
namespace
{
constexpr int nMason = 11001;     // employee role
constexpr int nCarpenter = 11002; // employee role
constexpr int nLift = 11001;      // machine role

// A role demand of nQuantity heads at full time over the task's duration.
CResourceVirtual* Demand(CTask* pTask, int nType, int nRole, quint32 nQuantity, double dUtilization = 1.0)
{
    return CResourceCostProject::Assign(pTask, nType, nRole, dUtilization,
                                        qint64(nQuantity) * pTask->m_resource.GetDuration(), nQuantity);
}

QList<int> Ids(const CResourceVirtuals& list)
{
    QList<int> ids;
    for (const CResourceVirtual* pVirtual : list)
        ids.append(pVirtual->GetId());
    return ids;
}

// Adds one person per id block (ids 2001, 2101, ...) on calendar 1 to the fixture pool,
// masons and carpenters by turns, with the given costs.
void AddEmployees(CResourceReference* pPool, const QList<int>& listCosts, QList<int>& listIds)
{
    QFile file(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/model/rescost.xml"));
    CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
    QString strXml = QString::fromUtf8(file.readAll());
    QString strGroups;
    for (int k = 0; k < listCosts.size(); ++k) {
        const int nGroup = 2000 + 100 * k;
        const int nRole = k % 2 == 0 ? nMason : nCarpenter;
        strGroups += QStringLiteral("<employee_group id=\"%1\" max_id=\"%2\" first_name=\"P\" last_name=\"%1\" "
                                    "email=\"\" idref_calendar=\"1\" calendar_exeption=\"\" calendar_cycle=\"\" "
                                    "work_start_date=\"\" work_finish_date=\"\"><employee id=\"%2\" code=\"\" "
                                    "idref_team=\"\" idref_employee_role=\"%3\" efficiency=\"1\" cost=\"%4\" "
                                    "notes=\"\"/></employee_group>")
                         .arg(nGroup)
                         .arg(nGroup + 1)
                         .arg(nRole)
                         .arg(listCosts[k]);
        listIds.append(nGroup + 1);
    }
    const qsizetype nAt = strXml.indexOf(QStringLiteral("</employees>"));
    CPPUNIT_ASSERT(nAt > 0);
    strXml.insert(nAt, strGroups);
    CPPUNIT_ASSERT(pPool->m_pXmlDocument.LoadBytes(strXml.toUtf8()));
    pPool->BuildCaches();
}

QList<int> Ids(const CResourcePrioritys& list)
{
    QList<int> ids;
    for (const CResourcePriority& entry : list)
        ids.append(entry.m_nId);
    return ids;
}
} // namespace

class CBuildAssistantTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CBuildAssistantTest);
    CPPUNIT_TEST(testTaskValidPerMode);
    CPPUNIT_TEST(testRoleFilterSuffix);
    CPPUNIT_TEST(testFullPercent);
    CPPUNIT_TEST(testEmployeeCandidate);
    CPPUNIT_TEST(testCandidateRefusals);
    CPPUNIT_TEST(testMachineCandidate);
    CPPUNIT_TEST(testBusyPeriodsAndFlag);
    CPPUNIT_TEST(testAssignResults);
    CPPUNIT_TEST(testAssignMachine);
    CPPUNIT_TEST(testPriorityList);
    CPPUNIT_TEST(testSortTasksByStart);
    CPPUNIT_TEST(testCollectTeamIds);
    CPPUNIT_TEST(testUnassign);
    CPPUNIT_TEST(testRemoveFromBegunTaskSplitsFirst);
    CPPUNIT_TEST(testRemoveRecomputesByFixedType);
    CPPUNIT_TEST(testKeepRoles);
    CPPUNIT_TEST(testGeneratedFillAndRemove);
    CPPUNIT_TEST_SUITE_END();

public:
    void testTaskValidPerMode()
    {
        CResourceCostProject project;
        CTask* pNew = project.AddTask(JulyAt(1, 8), 8 * nHour);
        CTask* pHalf = project.AddTask(JulyAt(1, 8), 8 * nHour);
        pHalf->m_dPercent = 0.5;
        CTask* pDone = project.AddTask(JulyAt(1, 8), 8 * nHour);
        pDone->m_dPercent = 1.0;
        CResourceCostProject::Assign(pHalf, typeResourceEmployee, 1101, 1.0, 8 * nHour);
        CResourceCostProject::Assign(pDone, typeResourceMachine, 1101, 1.0, 8 * nHour);
        struct SCase {
            const char* name;
            CTask* pTask;
            bool bValid[6];
        };
        const SCase cases[] = {
            {"not begun, no resources", pNew, {true, true, true, true, false, false}},
            {"half done, an employee", pHalf, {false, true, false, true, true, false}},
            {"complete, a machine", pDone, {false, false, false, false, false, true}},
        };
        for (const SCase& c : cases) {
            for (int nMode = 0; nMode < 6; ++nMode)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bValid[nMode], CBuildAssistant::IsTaskValid(c.pTask, nMode));
        }
        // A read-only project takes part in no mode.
        project.Root()->m_bReadOnly = 1;
        for (const SCase& c : cases) {
            for (int nMode = 0; nMode < 6; ++nMode)
                CPPUNIT_ASSERT_MESSAGE(c.name, !CBuildAssistant::IsTaskValid(c.pTask, nMode));
        }
    }

    void testRoleFilterSuffix()
    {
        struct SCase {
            const char* name;
            int nKind;
            QList<int> listRoles;
            QList<int> listTeams;
            const char* expected;
        };
        const SCase cases[] = {
            {"roles and a team",
             0,
             {1, 2},
             {5},
             "( ( @idref_employee_role='1' or @idref_employee_role='2' ) and ( @idref_team='5' ) )"},
            {"machine role only", 4, {3}, {}, "( @idref_machine_role='3' )"},
            {"teams only", 2, {7}, {7, 8}, "( @idref_team='7' or @idref_team='8' )"},
            {"a kind without roles", 1, {1}, {}, ""},
            {"nothing", 0, {}, {}, ""},
        };
        for (const SCase& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.name, std::string(c.expected),
                CBuildAssistant::MakeRoleFilterSuffix(c.nKind, c.listRoles, c.listTeams).toStdString());
        }
    }

    void testFullPercent()
    {
        struct SCase {
            double dRatio;
            bool bFull;
        };
        const SCase cases[] = {{1.0, true},    {0.9996, false}, {0.99999999999, true}, {0.9994, false},
                               {1.0004, true}, {1.0006, false}, {0.5, false},          {0.0, false}};
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.dRatio), c.bFull, CBuildAssistant::IsFullPercent(c.dRatio));
    }

    void testEmployeeCandidate()
    {
        // Mon-Tue, 16 h, two masons wanted: 32 h, nobody assigned.
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
        Demand(pTask, typeResourceEmployeeRole, nMason, 2);
        SAssistantCandidate row;
        CPPUNIT_ASSERT(CBuildAssistant::GetCandidate(pTask, project.Pool(), typeResourceEmployee, 1101, nullptr, row));
        CPPUNIT_ASSERT(row.pTask == pTask);
        CPPUNIT_ASSERT_EQUAL(nMason, row.nRoleId);
        CPPUNIT_ASSERT_EQUAL(16 * nHour, row.nDemand);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.0, row.dMissing, 1e-12);
        CPPUNIT_ASSERT(row.bShortfall && !row.bAssigned && !row.bSameBlock && !row.bBusy);
        CPPUNIT_ASSERT_EQUAL(SAssistantCandidate::nStatusOpen, row.nStatus);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, row.dAvailability, 1e-12);
        // 1201 is away on Tuesday: half the task's working time.
        CPPUNIT_ASSERT(CBuildAssistant::GetCandidate(pTask, project.Pool(), typeResourceEmployee, 1201, nullptr, row));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, row.dAvailability, 1e-12);
        CPPUNIT_ASSERT(!CBuildAssistant::IsFullPercent(row.dAvailability));

        // Once 1101 is on the task it reads as assigned, one mason still missing.
        CPPUNIT_ASSERT_EQUAL(0, CBuildAssistant::Assign(pTask, project.Pool(), typeResourceEmployee, 1101));
        CPPUNIT_ASSERT(CBuildAssistant::GetCandidate(pTask, project.Pool(), typeResourceEmployee, 1101, nullptr, row));
        CPPUNIT_ASSERT(row.bAssigned);
        CPPUNIT_ASSERT_EQUAL(SAssistantCandidate::nStatusAssigned, row.nStatus);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, row.dMissing, 1e-12);
        // After the second mason the role has no shortfall: status 3 for anyone else.
        CPPUNIT_ASSERT_EQUAL(0, CBuildAssistant::Assign(pTask, project.Pool(), typeResourceEmployee, 1201));
        CTask* pOther = project.AddTask(JulyAt(1, 8), 16 * nHour);
        Demand(pOther, typeResourceEmployeeRole, nMason, 1);
        CResourceCostProject::Assign(pOther, typeResourceEmployee, 1201, 1.0, 16 * nHour);
        CPPUNIT_ASSERT(CBuildAssistant::GetCandidate(pOther, project.Pool(), typeResourceEmployee, 1101, nullptr, row));
        CPPUNIT_ASSERT(!row.bShortfall);
        CPPUNIT_ASSERT_EQUAL(SAssistantCandidate::nStatusClosed, row.nStatus);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, row.dMissing, 1e-12);
    }

    void testCandidateRefusals()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 8 * nHour);
        Demand(pTask, typeResourceEmployeeRole, nCarpenter, 1);
        CTask* pMilestone = project.AddTask(JulyAt(1, 8), 0);
        Demand(pMilestone, typeResourceEmployeeRole, nCarpenter, 1);
        SAssistantCandidate row;
        // 1301 works on calendar 2, the task on calendar 1.
        CPPUNIT_ASSERT(!CBuildAssistant::GetCandidate(pTask, project.Pool(), typeResourceEmployee, 1301, nullptr, row));
        // The task asks for no mason.
        CPPUNIT_ASSERT(!CBuildAssistant::GetCandidate(pTask, project.Pool(), typeResourceEmployee, 1101, nullptr, row));
        // A milestone has nothing to staff.
        CPPUNIT_ASSERT(
            !CBuildAssistant::GetCandidate(pMilestone, project.Pool(), typeResourceEmployee, 1102, nullptr, row));
        CPPUNIT_ASSERT(CBuildAssistant::GetCandidate(pTask, project.Pool(), typeResourceEmployee, 1102, nullptr, row));
        // A task of calendar 2 takes 1301.
        pTask->m_nCalendarId = 2;
        CPPUNIT_ASSERT(CBuildAssistant::GetCandidate(pTask, project.Pool(), typeResourceEmployee, 1301, nullptr, row));
        // Another item of the id block on the task closes it.
        pTask->m_nCalendarId = 0;
        Demand(pTask, typeResourceEmployeeRole, nMason, 1);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 8 * nHour);
        CPPUNIT_ASSERT(CBuildAssistant::GetCandidate(pTask, project.Pool(), typeResourceEmployee, 1102, nullptr, row));
        CPPUNIT_ASSERT(row.bSameBlock && row.bShortfall);
        CPPUNIT_ASSERT_EQUAL(SAssistantCandidate::nStatusClosed, row.nStatus);
    }

    void testMachineCandidate()
    {
        // 8 h on Monday, two lifts wanted at half time: demand 2 x 8 h, balance
        // 8 h x 0.5 x (0 - 2) = -8 h, so one demand unit of 16 h is half missing.
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 8 * nHour);
        Demand(pTask, typeResourceMachineRole, nLift, 2, 0.5);
        SAssistantCandidate row;
        CPPUNIT_ASSERT(CBuildAssistant::GetCandidate(pTask, project.Pool(), typeResourceMachine, 1102, nullptr, row));
        CPPUNIT_ASSERT_EQUAL(nLift, row.nRoleId);
        CPPUNIT_ASSERT_EQUAL(16 * nHour, row.nDemand);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, row.dMissing, 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, row.dAvailability, 1e-12);
        CPPUNIT_ASSERT_EQUAL(SAssistantCandidate::nStatusOpen, row.nStatus);
        // One lift on: 8 h x 0.5 x (1 - 2) = -4 h, a quarter unit.
        CPPUNIT_ASSERT_EQUAL(0, CBuildAssistant::Assign(pTask, project.Pool(), typeResourceMachine, 1102));
        const CResourceVirtual* pLift = pTask->m_resource.FindResourceVirtual(typeResourceMachine, 1102);
        CPPUNIT_ASSERT(pLift);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, pLift->GetUtilization(), 1e-12);
        CPPUNIT_ASSERT_EQUAL(8 * nHour, pLift->GetVolume());
        CPPUNIT_ASSERT(CBuildAssistant::GetCandidate(pTask, project.Pool(), typeResourceMachine, 1102, nullptr, row));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.25, row.dMissing, 1e-12);
        CPPUNIT_ASSERT_EQUAL(SAssistantCandidate::nStatusAssigned, row.nStatus);
        // The other lift is of the same id block.
        CPPUNIT_ASSERT(CBuildAssistant::GetCandidate(pTask, project.Pool(), typeResourceMachine, 1101, nullptr, row));
        CPPUNIT_ASSERT_EQUAL(SAssistantCandidate::nStatusClosed, row.nStatus);
        CPPUNIT_ASSERT_EQUAL(3, CBuildAssistant::Assign(pTask, project.Pool(), typeResourceMachine, 1101));
    }

    void testBusyPeriodsAndFlag()
    {
        CResourceCostProject project;
        CTask* pMonday = project.AddTask(JulyAt(1, 8), 8 * nHour);
        CTask* pMondayToo = project.AddTask(JulyAt(1, 13), 4 * nHour);
        CTask* pTuesday = project.AddTask(JulyAt(2, 8), 8 * nHour);
        CTask* pFriday = project.AddTask(JulyAt(5, 8), 8 * nHour);
        CResourceCostProject::Assign(pMondayToo, typeResourceEmployee, 1102, 1.0, 4 * nHour); // 1101's block
        CResourceCostProject::Assign(pFriday, typeResourceEmployee, 1101, 1.0, 8 * nHour);
        CResourceCostProject::Assign(pTuesday, typeResourceEmployee, 1201, 1.0, 8 * nHour); // other block
        CTasks all;
        all.AddTail(&project.Root()->m_tasks);
        CBusyPeriods listBusy;
        CBuildAssistant::GetBusyPeriods(all, project.Pool(), typeResourceEmployee, 1101, listBusy);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), listBusy.size());
        CPPUNIT_ASSERT_EQUAL(pMondayToo->m_nId, listBusy[0].nTaskId);
        CPPUNIT_ASSERT_EQUAL(pMondayToo->m_timeStart, listBusy[0].tStart);
        CPPUNIT_ASSERT_EQUAL(pMondayToo->m_timeFinish, listBusy[0].tFinish);
        CPPUNIT_ASSERT_EQUAL(1, listBusy[0].nCount);
        CPPUNIT_ASSERT_EQUAL(pFriday->m_nId, listBusy[1].nTaskId);

        Demand(pMonday, typeResourceEmployeeRole, nMason, 1);
        Demand(pFriday, typeResourceEmployeeRole, nMason, 2);
        Demand(pTuesday, typeResourceEmployeeRole, nMason, 1);
        SAssistantCandidate row;
        // Monday overlaps the other Monday task; Friday's own period does not count.
        CPPUNIT_ASSERT(
            CBuildAssistant::GetCandidate(pMonday, project.Pool(), typeResourceEmployee, 1101, &listBusy, row));
        CPPUNIT_ASSERT(row.bBusy);
        CPPUNIT_ASSERT(
            CBuildAssistant::GetCandidate(pFriday, project.Pool(), typeResourceEmployee, 1101, &listBusy, row));
        CPPUNIT_ASSERT(!row.bBusy);
        CPPUNIT_ASSERT(
            CBuildAssistant::GetCandidate(pTuesday, project.Pool(), typeResourceEmployee, 1101, &listBusy, row));
        CPPUNIT_ASSERT(!row.bBusy);
    }

    void testAssignResults()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 8 * nHour);
        // No demand of the role: 1.
        CPPUNIT_ASSERT_EQUAL(1, CBuildAssistant::Assign(pTask, project.Pool(), typeResourceEmployee, 1101));
        Demand(pTask, typeResourceEmployeeRole, nMason, 1);
        Demand(pTask, typeResourceEmployeeRole, nCarpenter, 1);
        CPPUNIT_ASSERT_EQUAL(0, CBuildAssistant::Assign(pTask, project.Pool(), typeResourceEmployee, 1101));
        const CResourceVirtual* pVirtual = pTask->m_resource.FindResourceVirtual(typeResourceEmployee, 1101);
        CPPUNIT_ASSERT(pVirtual);
        CPPUNIT_ASSERT_EQUAL(8 * nHour, pVirtual->GetVolume());
        CPPUNIT_ASSERT_EQUAL(8 * nHour, pVirtual->GetVolumeOpen());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pVirtual->GetUtilization(), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pVirtual->GetEfficiency(), 1e-12);
        // Already there: 2; another item of the block (1102 is a carpenter): 3.
        CPPUNIT_ASSERT_EQUAL(2, CBuildAssistant::Assign(pTask, project.Pool(), typeResourceEmployee, 1101));
        CPPUNIT_ASSERT_EQUAL(3, CBuildAssistant::Assign(pTask, project.Pool(), typeResourceEmployee, 1102));
        // The mason role is filled: 4, and nothing is assigned.
        CPPUNIT_ASSERT_EQUAL(4, CBuildAssistant::Assign(pTask, project.Pool(), typeResourceEmployee, 1201));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pTask->m_resource.GetResourceVirtuals(typeResourceEmployee).GetCount());

        // A role whose balance is exactly 0 before anything is assigned by the assistant.
        CTask* pFull = project.AddTask(JulyAt(2, 8), 8 * nHour);
        Demand(pFull, typeResourceEmployeeRole, nCarpenter, 1);
        CResourceCostProject::Assign(pFull, typeResourceEmployee, 1301, 1.0, 8 * nHour);
        CPPUNIT_ASSERT_EQUAL(4, CBuildAssistant::Assign(pFull, project.Pool(), typeResourceEmployee, 1102));
        // A role demand without a quantity gives a new assignment no volume.
        CTask* pNoQuantity = project.AddTask(JulyAt(3, 8), 8 * nHour);
        CResourceCostProject::Assign(pNoQuantity, typeResourceEmployeeRole, nMason, 1.0, 8 * nHour, 0);
        CPPUNIT_ASSERT_EQUAL(0, CBuildAssistant::Assign(pNoQuantity, project.Pool(), typeResourceEmployee, 1201));
        CPPUNIT_ASSERT_EQUAL(qint64(0),
                             pNoQuantity->m_resource.FindResourceVirtual(typeResourceEmployee, 1201)->GetVolume());
    }

    void testAssignMachine()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 8 * nHour);
        CPPUNIT_ASSERT_EQUAL(1, CBuildAssistant::Assign(pTask, project.Pool(), typeResourceMachine, 1101));
        Demand(pTask, typeResourceMachineRole, nLift, 1, 0.75);
        CPPUNIT_ASSERT_EQUAL(0, CBuildAssistant::Assign(pTask, project.Pool(), typeResourceMachine, 1101));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(
            0.75, pTask->m_resource.FindResourceVirtual(typeResourceMachine, 1101)->GetUtilization(), 1e-12);
        // (1 - 1) x 0.75 = 0: no shortfall left; the same block answers first.
        CPPUNIT_ASSERT_EQUAL(3, CBuildAssistant::Assign(pTask, project.Pool(), typeResourceMachine, 1102));
        CTask* pOther = project.AddTask(JulyAt(1, 8), 8 * nHour);
        Demand(pOther, typeResourceMachineRole, nLift, 1);
        CResourceCostProject::Assign(pOther, typeResourceMachine, 1101, 1.0, 8 * nHour);
        CPPUNIT_ASSERT_EQUAL(2, CBuildAssistant::Assign(pOther, project.Pool(), typeResourceMachine, 1101));
    }

    void testPriorityList()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 8 * nHour);
        Demand(pTask, typeResourceEmployeeRole, nMason, 1);
        CTasks tasks;
        tasks.AddTail(pTask);
        struct SCase {
            const char* name;
            const QHash<int, int>* pMap;
            const QList<int>* pIds;
            const CTasks* pTasks;
            QList<int> expected;
        };
        const QHash<int, int> map{{1102, 1}, {1201, 0}};
        const QHash<int, int> emptyMap;
        const QList<int> ids{1102, 1301};
        const QList<int> noIds;
        const SCase cases[] = {
            // Costs 60, 50, 50, 40: highest first, equal costs by id.
            {"every record", nullptr, nullptr, nullptr, {1101, 1201, 1301, 1102}},
            {"the tasks' roles", nullptr, nullptr, &tasks, {1101, 1201}},
            {"an empty id array falls back on the tasks", nullptr, &noIds, &tasks, {1101, 1201}},
            {"the id array wins over the tasks", nullptr, &ids, &tasks, {1301, 1102}},
            {"the map wins over the array", &map, &ids, &tasks, {1102}},
            {"an empty map takes nothing", &emptyMap, &ids, &tasks, {}},
        };
        for (const SCase& c : cases) {
            CResourcePrioritys list;
            CBuildAssistant::BuildPriorityList(project.Pool(), typeResourceEmployee, c.pMap, c.pIds, c.pTasks, list);
            CPPUNIT_ASSERT_MESSAGE(c.name, Ids(list) == c.expected);
        }
        CResourcePrioritys list;
        CBuildAssistant::BuildPriorityList(project.Pool(), typeResourceMachine, nullptr, nullptr, nullptr, list);
        CPPUNIT_ASSERT(Ids(list) == (QList<int>{1101, 1102}));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(-100.0, list.At(0).m_dPriority, 1e-12);
        CPPUNIT_ASSERT_EQUAL(typeResourceMachine, TYPERESOURCE(list.At(0).m_nKind));
        const auto* pNode = static_cast<const CXmlNode*>(list.At(0).m_pObject.get());
        CPPUNIT_ASSERT(pNode && CResourceReference::GetNodeId(*pNode) == 1101);
    }

    void testSortTasksByStart()
    {
        CResourceCostProject project;
        CTask* pLate = project.AddTask(JulyAt(3, 8), 8 * nHour);
        CTask* pEarlyB = project.AddTask(JulyAt(1, 8), 8 * nHour);
        CTask* pEarlyA = project.AddTask(JulyAt(1, 8), 8 * nHour);
        pEarlyA->m_nId = 2; // ties go by id
        pEarlyB->m_nId = 9;
        CTasks tasks;
        tasks.AddTail(pLate);
        tasks.AddTail(pEarlyB);
        tasks.AddTail(pEarlyA);
        CBuildAssistant::SortTasksByStart(tasks);
        CPPUNIT_ASSERT(tasks.GetHead() == pEarlyA);
        CPPUNIT_ASSERT(tasks.GetTail() == pLate);
        CPPUNIT_ASSERT_EQUAL(JulyAt(3, 8), pLate->m_nSortKey);
        CPPUNIT_ASSERT_EQUAL(JulyAt(1, 8), pEarlyB->m_nSortKey);
    }

    void testCollectTeamIds()
    {
        CResourceCostProject project;
        CPack* pRoot = project.Root();
        auto* pSub = new CPack;
        pSub->m_nId = 50;
        pSub->m_pParent = pRoot;
        pRoot->m_packs.AddTail(pSub);
        pRoot->GetResourceShareds(typeResourceTeam).AddTail(new CResourceShared(11001, 1.0));
        CTask* pTask = project.AddTask(JulyAt(1, 8), 8 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceTeam, 11002, 1.0, 8 * nHour);
        QList<int> ids;
        CBuildAssistant::CollectTeamIds(pTask, ids);
        CPPUNIT_ASSERT(ids == (QList<int>{11002, 11001}));
        // A task of a sub-pack without teams of its own gets the parent's teams.
        pRoot->m_tasks.Remove(pTask);
        pSub->m_tasks.AddTail(pTask);
        pTask->m_pParent = pSub;
        ids.clear();
        CBuildAssistant::CollectTeamIds(pTask, ids);
        CPPUNIT_ASSERT(ids == (QList<int>{11002, 11001}));
        // Its own team list takes over.
        pSub->GetResourceShareds(typeResourceTeam).AddTail(new CResourceShared(11003, 1.0));
        ids.clear();
        CBuildAssistant::CollectTeamIds(pTask, ids);
        CPPUNIT_ASSERT(ids == (QList<int>{11002, 11003}));
    }

    void testUnassign()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 8 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 8 * nHour);
        CPPUNIT_ASSERT(!CBuildAssistant::Unassign(pTask, typeResourceEmployee, 1201));
        CPPUNIT_ASSERT(!CBuildAssistant::Unassign(pTask, typeResourceMachine, 1101));
        CPPUNIT_ASSERT(CBuildAssistant::Unassign(pTask, typeResourceEmployee, 1101));
        CPPUNIT_ASSERT(pTask->m_resource.GetResourceVirtuals(typeResourceEmployee).IsEmpty());
        CPPUNIT_ASSERT(!CBuildAssistant::Unassign(pTask, typeResourceEmployee, 1101));
    }

    void testRemoveFromBegunTaskSplitsFirst()
    {
        // 16 h with 1101 and 1102 at half done; 1101 is removed.
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 16 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1102, 1.0, 16 * nHour);
        pTask->m_dPercent = 0.5;
        CTask* pUntouched = project.AddTask(JulyAt(1, 8), 8 * nHour);
        CResourceCostProject::Assign(pUntouched, typeResourceEmployee, 1201, 1.0, 8 * nHour);
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployee, 1101, 1);
        CTasks tasks;
        tasks.AddTail(pTask);
        tasks.AddTail(pUntouched);
        CBuildAssistant::RemoveResources(tasks, filter);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), project.Root()->m_tasks.GetCount());
        // The part done keeps both; the rest took the task's place in the list and lost 1101.
        CPPUNIT_ASSERT(Ids(pTask->m_resource.GetResourceVirtuals(typeResourceEmployee)) == (QList<int>{1101, 1102}));
        CTask* pRest = tasks.GetHead();
        CPPUNIT_ASSERT(pRest != pTask);
        CPPUNIT_ASSERT(pRest->m_pParent == project.Root());
        CPPUNIT_ASSERT(Ids(pRest->m_resource.GetResourceVirtuals(typeResourceEmployee)) == (QList<int>{1102}));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pTask->m_dPercent, 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pRest->m_dPercent, 1e-12);
        CPPUNIT_ASSERT(pRest->m_timeStart >= pTask->m_timeFinish);
        CPPUNIT_ASSERT(tasks.GetTail() == pUntouched);
        CPPUNIT_ASSERT(Ids(pUntouched->m_resource.GetResourceVirtuals(typeResourceEmployee)) == (QList<int>{1201}));
    }

    void testRemoveRecomputesByFixedType()
    {
        // Two employees of 16 h each; removing one leaves 16 h of effort (fixed duration) or the
        // duration of the one left (fixed effort).
        struct SCase {
            const char* name;
            int nTypeFixed;
            qint64 nEffort;
            qint64 nDuration;
        };
        const SCase cases[] = {
            {"fixed duration: effort from what is left", typeFixedDuration, 16 * nHour, 16 * nHour},
            {"fixed effort: duration from what is left", typeFixedLabourIntensity, 32 * nHour, 16 * nHour},
        };
        for (const SCase& c : cases) {
            CResourceCostProject project;
            CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
            pTask->m_resource.SetTypeFixed(c.nTypeFixed);
            pTask->m_resource.SetLabourIntensity(32 * nHour);
            CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 16 * nHour);
            CResourceCostProject::Assign(pTask, typeResourceEmployee, 1201, 1.0, 16 * nHour);
            CResourceFilter filter;
            filter.AddResource(typeResourceEmployee, 1201, 1);
            CTasks tasks;
            tasks.AddTail(pTask);
            CBuildAssistant::RemoveResources(tasks, filter);
            CPPUNIT_ASSERT_MESSAGE(c.name, tasks.GetHead() == pTask);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nEffort, pTask->m_resource.GetLabourIntensity());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nDuration, pTask->m_resource.GetDuration());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, JulyAt(1, 8), pTask->m_timeStart);
        }
    }

    void testKeepRoles()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 8 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 8 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1201, 1.0, 8 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1102, 1.0, 4 * nHour);
        Demand(pTask, typeResourceEmployeeRole, nCarpenter, 3);
        CTasks tasks;
        tasks.AddTail(pTask);
        CBuildAssistant::KeepRoles(tasks, typeResourceEmployeeRole);
        const CResourceVirtuals& roles = pTask->m_resource.GetResourceVirtuals(typeResourceEmployeeRole);
        CPPUNIT_ASSERT(Ids(roles) == (QList<int>{nMason, nCarpenter}));
        CPPUNIT_ASSERT_EQUAL(quint32(2), roles.GetHead()->GetQuantity());
        CPPUNIT_ASSERT_EQUAL(16 * nHour, roles.GetHead()->GetVolume());
        CPPUNIT_ASSERT_EQUAL(quint32(1), roles.GetTail()->GetQuantity());
        CPPUNIT_ASSERT_EQUAL(4 * nHour, roles.GetTail()->GetVolume());
    }

    // Random projects: after the fill no role holds more heads than it asks for, no added
    // employee works on two tasks at once, every role left short has no free, fully
    // available employee of its role, begun tasks get nobody; removing the added employees
    // gives every task its assignments back.
    void testGeneratedFillAndRemove()
    {
        std::mt19937 random(4711);
        int nTotal = 0;
        for (int nRound = 0; nRound < 25; ++nRound) {
            CResourceCostProject project;
            QList<int> listCosts;
            for (int k = 0; k < 8; ++k)
                listCosts.append(10 * int(1 + random() % 9));
            QList<int> listAdded;
            AddEmployees(project.Pool(), listCosts, listAdded);
            const int nTasks = 4 + int(random() % 20);
            for (int i = 0; i < nTasks; ++i) {
                static const int days[] = {1, 2, 3, 5, 8, 9, 10, 11, 12};
                const qint64 nDuration = 4 * nHour * qint64(1 + random() % 4);
                CTask* pTask = project.AddTask(JulyAt(days[random() % 9], 8 + 4 * int(random() % 2)), nDuration);
                if (random() % 2)
                    Demand(pTask, typeResourceEmployeeRole, nMason, 1 + quint32(random() % 2));
                if (random() % 2)
                    Demand(pTask, typeResourceEmployeeRole, nCarpenter, 1 + quint32(random() % 2));
                if (random() % 4 == 0)
                    CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, nDuration);
                if (random() % 6 == 0)
                    pTask->m_dPercent = 0.25;
            }
            CTasks all;
            all.AddTail(&project.Root()->m_tasks);
            QHash<CTask*, QList<int>> mapBefore;
            for (CTask* pTask : all)
                mapBefore.insert(pTask, Ids(pTask->m_resource.GetResourceVirtuals(typeResourceEmployee)));
            CTasks valid;
            for (CTask* pTask : all) {
                if (CBuildAssistant::IsTaskValid(pTask, 0))
                    valid.AddTail(pTask);
            }
            CBuildAssistant::SortTasksByStart(valid);
            CResourcePrioritys list;
            CBuildAssistant::BuildPriorityList(project.Pool(), typeResourceEmployee, nullptr, &listAdded, &valid, list);
            CTasks changed;
            const int nAssigned =
                CBuildAssistant::AssignByPriority(list, valid, all, project.Pool(), typeResourceEmployee, changed);

            int nCounted = 0;
            for (CTask* pTask : all) {
                const CResource& resource = pTask->m_resource;
                const qsizetype nNew =
                    resource.GetResourceVirtuals(typeResourceEmployee).GetCount() - mapBefore.value(pTask).size();
                nCounted += int(nNew);
                CPPUNIT_ASSERT(nNew == 0 || (pTask->m_dPercent == 0.0 && changed.Contains(pTask)));
                for (const CResourceVirtual* pRole : resource.GetResourceVirtuals(typeResourceEmployeeRole)) {
                    int nHeads = 0;
                    for (const CResourceVirtual* pEmployee : resource.GetResourceVirtuals(typeResourceEmployee))
                        nHeads += project.Pool()->GetEmployeeRoleId(typeResourceEmployee, pEmployee->GetId()) ==
                                  pRole->GetId();
                    CPPUNIT_ASSERT(nHeads <= int(pRole->GetQuantity()));
                    if (nHeads == int(pRole->GetQuantity()) || pTask->m_dPercent != 0.0)
                        continue;
                    // Short: every added employee of the role is on the task or busy at that time.
                    for (const int nId : listAdded) {
                        if (project.Pool()->GetEmployeeRoleId(typeResourceEmployee, nId) != pRole->GetId() ||
                            resource.FindResourceVirtual(typeResourceEmployee, nId))
                            continue;
                        bool bBusy = false;
                        for (const CTask* pOther : all) {
                            bBusy = bBusy || (pOther != pTask &&
                                              pOther->m_resource.FindResourceVirtual(typeResourceEmployee, nId) &&
                                              pOther->m_timeStart < pTask->m_timeFinish &&
                                              pTask->m_timeStart < pOther->m_timeFinish);
                        }
                        CPPUNIT_ASSERT(bBusy);
                    }
                }
            }
            CPPUNIT_ASSERT_EQUAL(nAssigned, nCounted);
            nTotal += nAssigned;
            for (const int nId : listAdded) {
                for (const CTask* pFirst : all) {
                    for (const CTask* pSecond : all) {
                        if (pFirst == pSecond || !pFirst->m_resource.FindResourceVirtual(typeResourceEmployee, nId) ||
                            !pSecond->m_resource.FindResourceVirtual(typeResourceEmployee, nId))
                            continue;
                        CPPUNIT_ASSERT(pFirst->m_timeFinish <= pSecond->m_timeStart ||
                                       pSecond->m_timeFinish <= pFirst->m_timeStart);
                    }
                }
            }

            CResourceFilter filter;
            for (const int nId : listAdded)
                filter.AddResource(typeResourceEmployee, nId, 1);
            CBuildAssistant::RemoveResources(changed, filter);
            for (CTask* pTask : all)
                CPPUNIT_ASSERT(Ids(pTask->m_resource.GetResourceVirtuals(typeResourceEmployee)) ==
                               mapBefore.value(pTask));
        }
        // The rounds staff something at all.
        CPPUNIT_ASSERT(nTotal > 50);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CBuildAssistantTest, "Model");
