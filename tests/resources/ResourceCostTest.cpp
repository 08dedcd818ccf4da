// Costs per period, material and extra costs, balances and resource queries of a task's
// resource record over the cost fixture pool (tests/ResourceCostFixture.h).
#include "BaseCalss/calendar/PeriodCosts.h"
#include "BaseCalss/resources/ResourceAmounts.h"
#include "BaseCalss/resources/ResourceCandidates.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "tests/resources/ResourceCostFixture.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlNode.h"

#include <cppunit/extensions/HelperMacros.h>

#include <string>

namespace
{

double SumCosts(const CPeriodCosts& list)
{
    double dSum = 0.0;
    for (const CPeriodCost* pItem : list)
        dSum += pItem->m_dCost;
    return dSum;
}

// The items as "from-to:cost" with hours after Mon 1 Jul 00:00, for messages and checks.
std::string DescribeCosts(const CPeriodCosts& list)
{
    std::string strText;
    for (const CPeriodCost* pItem : list) {
        strText += std::to_string((pItem->m_tFrom - July2024(1)) / nHour) + "-" +
                   std::to_string((pItem->m_tTo - July2024(1)) / nHour) + ":" +
                   std::to_string(qRound64(pItem->m_dCost)) + ";";
    }
    return strText;
}

double PeriodCostSum(const CTask* pTask, CResourceReference* pPool, const CResourceFilter* pFilter, int bSplit)
{
    CPeriodCosts list;
    pTask->GetResource().GetPeriodCosts(list, pPool, pTask, pFilter, bSplit);
    return SumCosts(list);
}

} // namespace

class CResourceCostTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResourceCostTest);
    CPPUNIT_TEST(testEmployeeCostWithoutExceptionInside);
    CPPUNIT_TEST(testEmployeeCostSplitAtException);
    CPPUNIT_TEST(testRolesCostOnlyWithoutPeople);
    CPPUNIT_TEST(testPersonnelFilter);
    CPPUNIT_TEST(testMaterialTypes);
    CPPUNIT_TEST(testExtraCostBases);
    CPPUNIT_TEST(testMachineCosts);
    CPPUNIT_TEST(testMaterialAmounts);
    CPPUNIT_TEST(testEmployeeBalance);
    CPPUNIT_TEST(testMachineBalance);
    CPPUNIT_TEST(testRoleBalances);
    CPPUNIT_TEST(testMeanUtilization);
    CPPUNIT_TEST(testWorkVolume);
    CPPUNIT_TEST(testFilterIntersect);
    CPPUNIT_TEST(testCollectResources);
    CPPUNIT_TEST(testXmlViewCost);
    CPPUNIT_TEST_SUITE_END();

public:
    // Mon 08:00 for 16 working hours ends Tue 17:00, before the employee's price change on
    // Wed: with the split flag one item priced at the start, without it one per stretch.
    void testEmployeeCostWithoutExceptionInside()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 16 * nHour);

        CPeriodCosts single;
        pTask->GetResource().GetPeriodCosts(single, project.Pool(), pTask, nullptr, 1);
        CPPUNIT_ASSERT_EQUAL(std::string("8-41:960;8-41:0;"), DescribeCosts(single));

        CPeriodCosts split;
        pTask->GetResource().GetPeriodCosts(split, project.Pool(), pTask, nullptr, 0);
        CPPUNIT_ASSERT_EQUAL(std::string("8-12:240;13-17:240;32-36:240;37-41:240;8-41:0;"), DescribeCosts(split));
    }

    // Mon 08:00 for 24 hours ends Wed 17:00; from Wed the employee costs 1.5 x 60 per hour.
    void testEmployeeCostSplitAtException()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 24 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 24 * nHour);

        CPeriodCosts list;
        pTask->GetResource().GetPeriodCosts(list, project.Pool(), pTask, nullptr, 1);
        CPPUNIT_ASSERT_EQUAL(std::string("8-12:240;13-17:240;32-36:240;37-41:240;56-60:360;61-65:360;8-65:0;"),
                             DescribeCosts(list));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1680.0, pTask->GetResource().GetCost(project.Pool(), pTask, 2, 1101), 1e-9);
        // An employee that is not assigned costs nothing.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pTask->GetResource().GetCost(project.Pool(), pTask, 2, 1102), 1e-9);
    }

    // Roles and employees: only the employees cost; without employees the role does.
    void testRolesCostOnlyWithoutPeople()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
        CResource& resource = pTask->GetResource();
        CResourceCostProject::Assign(pTask, typeResourceEmployeeRole, 11001, 1.0, 16 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1102, 1.0, 16 * nHour);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(640.0, PeriodCostSum(pTask, project.Pool(), nullptr, 1), 1e-9);
        // A role's own cost is that of its employees: none for 11001, 1102's for 11002.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, resource.GetCost(project.Pool(), pTask, 0, 11001), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(640.0, resource.GetCost(project.Pool(), pTask, 0, 11002), 1e-9);

        resource.EditResourceVirtuals(typeResourceEmployee).DeleteAll();
        CPPUNIT_ASSERT_DOUBLES_EQUAL(800.0, PeriodCostSum(pTask, project.Pool(), nullptr, 1), 1e-9);
        // The split form walks the role's demand over the task calendar: the same 16 hours.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(800.0, PeriodCostSum(pTask, project.Pool(), nullptr, 0), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(800.0, resource.GetCost(project.Pool(), pTask, 0, 11001), 1e-9);
    }

    void testPersonnelFilter()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 16 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1102, 1.0, 16 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceMaterial, 11001, 0.0, 0)->SetAmount(3.0);
        pTask->GetResource().SetExtraCost(25.0);

        struct SCase {
            const char* pszName;
            int nType;
            int nId;
            bool bExtraCost;
            double dCost;
        };
        static const SCase s_cases[] = {
            {"employee 1101", typeResourceEmployee, 1101, false, 960.0},
            {"employee 1102", typeResourceEmployee, 1102, false, 640.0},
            {"role of 1101", typeResourceEmployeeRole, 11001, false, 960.0},
            {"team of 1101", typeResourceTeam, 11001, false, 960.0},
            {"material only", typeResourceMaterial, 11001, false, 30.0},
            {"material and extra cost", typeResourceMaterial, 11001, true, 55.0},
            {"unassigned machine", typeResourceMachine, 1101, false, 0.0},
        };
        for (const SCase& c : s_cases) {
            CResourceFilter filter;
            filter.AddResource(c.nType, c.nId, 1);
            filter.m_bExtraCost = c.bExtraCost ? 1 : 0;
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszName, c.dCost, PeriodCostSum(pTask, project.Pool(), &filter, 1),
                                                 1e-9);
        }
        CPPUNIT_ASSERT_DOUBLES_EQUAL(960.0 + 640.0 + 30.0 + 25.0, PeriodCostSum(pTask, project.Pool(), nullptr, 1),
                                     1e-9);
    }

    // A 16-hour task with 8 hours of effort and a physical volume of 5; material amount 10
    // at 10 per unit, 1.1 times that from 15 Jul.
    void testMaterialTypes()
    {
        struct SCase {
            const char* pszName;
            int nTypeCalculate;
            int nDay;
            double dCost;
        };
        static const SCase s_cases[] = {
            {"fixed", typeCalculateFix, 1, 100.0},
            {"per hour of duration", typeCalculateDuration, 1, 1600.0},
            {"per hour of effort", typeCalculateLabourIntensity, 1, 800.0},
            {"per unit of volume", typeCalculatePhysicalVolume, 1, 500.0},
            {"default is fixed", typeCalculateDefault, 1, 100.0},
            {"other value is fixed", 9, 1, 100.0},
            {"per hour of effort after the price change", typeCalculateLabourIntensity, 15, 880.0},
        };
        for (const SCase& c : s_cases) {
            CResourceCostProject project;
            CTask* pTask = project.AddTask(JulyAt(c.nDay, 8), 16 * nHour);
            pTask->GetResource().SetLabourIntensity(8 * nHour);
            pTask->GetResource().SetPhysicalVolume(5.0);
            CResourceVirtual* pMaterial = CResourceCostProject::Assign(pTask, typeResourceMaterial, 11001, 0.0, 0);
            pMaterial->SetAmount(10.0);
            pMaterial->SetTypeCalculate(c.nTypeCalculate);
            CPeriodCosts list;
            pTask->GetResource().GetPeriodCosts(list, project.Pool(), pTask, nullptr, 1);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(2), qsizetype(list.GetCount()));
            const CPeriodCost* pItem = list.GetHead();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, pTask->GetStartTime(), pItem->m_tFrom);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, pTask->GetFinishTime(), pItem->m_tTo);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszName, c.dCost, pItem->m_dCost, 1e-9);
        }
    }

    void testExtraCostBases()
    {
        struct SCase {
            const char* pszName;
            int nType;
            double dCost;
        };
        static const SCase s_cases[] = {
            {"fixed", typeExtraCostFix, 100.0},
            {"per hour of duration", typeExtraCostDuration, 1600.0},
            {"per hour of effort", typeExtraCostLabourIntensity, 800.0},
            {"per unit of volume", typeExtraCostPhysicalVolume, 500.0},
            {"basis 4", 4, 0.0},
            {"basis 7", 7, 0.0},
        };
        for (const SCase& c : s_cases) {
            CResourceCostProject project;
            CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
            CResource& resource = pTask->GetResource();
            resource.SetLabourIntensity(8 * nHour);
            resource.SetPhysicalVolume(5.0);
            resource.SetExtraCost(100.0);
            resource.SetTypeExtraCost(c.nType);
            CPeriodCosts list;
            resource.GetPeriodCosts(list, project.Pool(), pTask, nullptr, 1);
            // The item is there also when its cost is 0.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), qsizetype(list.GetCount()));
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszName, c.dCost, list.GetHead()->m_dCost, 1e-9);

            CResourceFilter filter;
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszName, 0.0, PeriodCostSum(pTask, project.Pool(), &filter, 1),
                                                 1e-9);
            CPeriodCosts filtered;
            resource.GetPeriodCosts(filtered, project.Pool(), pTask, &filter, 1);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(0), qsizetype(filtered.GetCount()));
        }
    }

    // Machines follow the task's work curve, priced by their own dated rates.
    void testMachineCosts()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
        CResource& resource = pTask->GetResource();
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1102, 1.0, 16 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceMachine, 1101, 1.0, 0);
        CResourceCostProject::Assign(pTask, typeResourceMachine, 1102, 0.5, 0);
        // The machine role is ignored while machines are assigned.
        CResourceCostProject::Assign(pTask, typeResourceMachineRole, 11001, 1.0, 0, 2);

        // Machine 1101: Mon 8 h at 100, Tue 8 h at 200 (utilisation does not enter).
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2400.0, resource.GetCost(project.Pool(), pTask, 5, 1101), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1280.0, resource.GetCost(project.Pool(), pTask, 5, 1102), 1e-9);
        // Selecting the machine role counts both machines of the role.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(3680.0, resource.GetCost(project.Pool(), pTask, 4, 11001), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(640.0 + 3680.0, PeriodCostSum(pTask, project.Pool(), nullptr, 1), 1e-9);

        // Only the machine role: its rate over the work curve, whatever its quantity.
        resource.EditResourceVirtuals(typeResourceMachine).DeleteAll();
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1920.0, resource.GetCost(project.Pool(), pTask, 4, 11001), 1e-9);

        // A task without duration has no work curve and no machine cost.
        CTask* pMilestone = project.AddTask(JulyAt(1, 8), 0);
        CResourceCostProject::Assign(pMilestone, typeResourceMachine, 1101, 1.0, 0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pMilestone->GetResource().GetCost(project.Pool(), pMilestone, 5, 1101), 1e-9);
    }

    void testMaterialAmounts()
    {
        CResource first;
        first.SetLabourIntensity(8 * nHour);
        auto* pBoard = new CResourceVirtual(11001);
        pBoard->SetAmount(10.0);
        pBoard->SetTypeCalculate(typeCalculateLabourIntensity);
        first.EditResourceVirtuals(typeResourceMaterial).AddTail(pBoard);
        auto* pOther = new CResourceVirtual(11002);
        pOther->SetAmount(2.5);
        first.EditResourceVirtuals(typeResourceMaterial).AddTail(pOther);

        CResourceAmounts amounts;
        amounts.AddAmount(200, 1.0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(82.5, first.GetMaterialCosts(&amounts, 100, nullptr), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(82.5, first.GetMaterialCosts(&amounts, 200, nullptr), 1e-9);
        // Ascending time, later entries after earlier ones of the same time.
        std::string strOrder;
        for (const CResourceAmount* pAmount : amounts)
            strOrder += std::to_string(pAmount->m_tTime) + ":" + std::to_string(pAmount->m_dAmount) + ";";
        CPPUNIT_ASSERT_EQUAL(std::string("100:80.000000;100:2.500000;200:1.000000;200:80.000000;200:2.500000;"),
                             strOrder);

        CResourceFilter filter;
        filter.AddResource(typeResourceMaterial, 11002, 1);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.5, first.GetMaterialCosts(nullptr, 0, &filter), 1e-9);
        CResourceFilter employeesOnly;
        employeesOnly.AddResource(typeResourceEmployee, 1101, 1);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, first.GetMaterialCosts(&amounts, 0, &employeesOnly), 1e-9);
        CPPUNIT_ASSERT_EQUAL(qsizetype(5), qsizetype(amounts.GetCount()));
    }

    void testEmployeeBalance()
    {
        struct SAssignment {
            int nType;
            int nId;
            qint64 nVolume;
            int nSubstitutionId;
        };
        struct SCase {
            const char* pszName;
            SAssignment arrAssignments[4];
            double dBalance; // hours
        };
        static const SCase s_cases[] = {
            {"within 60 seconds", {{0, 11001, 16 * nHour, 0}, {2, 1101, 16 * nHour - 30, 0}}, 0.0},
            {"exactly 60 seconds", {{0, 11001, 16 * nHour, 0}, {2, 1101, 16 * nHour - 60, 0}}, -60.0 / 3600.0},
            {"employees short of roles", {{0, 11001, 16 * nHour, 0}, {2, 1101, 8 * nHour, 0}}, -8.0},
            {"teams are the demand",
             {{0, 11001, 1 * nHour, 0}, {1, 11001, 16 * nHour, 0}, {2, 1101, 20 * nHour, 0}},
             4.0},
            {"teams against roles", {{0, 11001, 16 * nHour, 0}, {1, 11001, 10 * nHour, 0}}, -6.0},
            {"roles alone", {{0, 11001, 16 * nHour, 0}}, -16.0},
            {"substitute left out",
             {{0, 11001, 16 * nHour, 0}, {2, 1101, 16 * nHour, 0}, {2, 1201, 8 * nHour, 1101}},
             0.0},
            {"nothing demanded", {{2, 1101, 16 * nHour, 0}}, 0.0},
        };
        for (const SCase& c : s_cases) {
            CResourceCostProject project;
            CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
            for (const SAssignment& a : c.arrAssignments) {
                if (a.nId != 0)
                    CResourceCostProject::Assign(pTask, a.nType, a.nId, 1.0, a.nVolume)
                        ->SetSubstitutionId(a.nSubstitutionId);
            }
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszName, c.dBalance,
                                                 pTask->GetResource().GetEmployeeBalance(pTask, nullptr), 1e-9);
        }

        // With a filter: employees of the selected role against the selected role.
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployeeRole, 11001, 1.0, 16 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployeeRole, 11002, 1.0, 6 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 10 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1102, 1.0, 6 * nHour);
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployeeRole, 11001, 1);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(-6.0, pTask->GetResource().GetEmployeeBalance(pTask, &filter), 1e-9);
        CResourceFilter other;
        other.AddResource(typeResourceEmployeeRole, 11002, 1);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pTask->GetResource().GetEmployeeBalance(pTask, &other), 1e-9);

        // In the project's unit: days of 8 working hours.
        project.Root()->m_config->m_nScalePosVolume = 2;
        CPPUNIT_ASSERT_DOUBLES_EQUAL(-0.75, pTask->GetResource().GetEmployeeBalance(pTask, &filter), 1e-9);
    }

    // 16 hours; machines 1101 (utilisation 1) and 1102 (0.5) of role 11001 against the role
    // with quantity 3.
    void testMachineBalance()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
        CResource& resource = pTask->GetResource();
        CResourceCostProject::Assign(pTask, typeResourceMachineRole, 11001, 1.0, 0, 3);
        CResourceCostProject::Assign(pTask, typeResourceMachine, 1101, 1.0, 0);
        CResourceCostProject::Assign(pTask, typeResourceMachine, 1102, 0.5, 0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(-24.0, resource.GetMachineBalance(pTask, nullptr), 1e-9);

        CResourceFilter filter;
        filter.AddResource(typeResourceMachineRole, 11001, 1);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(-24.0, resource.GetMachineBalance(pTask, &filter), 1e-9);
        CResourceFilter machinesOnly;
        machinesOnly.AddResource(typeResourceMachine, 1101, 1);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, resource.GetMachineBalance(pTask, &machinesOnly), 1e-9);

        resource.EditResourceVirtuals(typeResourceMachine).DeleteAll();
        CPPUNIT_ASSERT_DOUBLES_EQUAL(-48.0, resource.GetMachineBalance(pTask, nullptr), 1e-9);
        resource.EditResourceVirtuals(typeResourceMachineRole).DeleteAll();
        CResourceCostProject::Assign(pTask, typeResourceMachine, 1101, 1.0, 0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, resource.GetMachineBalance(pTask, nullptr), 1e-9);
    }

    void testRoleBalances()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
        CResource& resource = pTask->GetResource();
        CResourceCostProject::Assign(pTask, typeResourceEmployeeRole, 11001, 1.0, 20 * nHour, 2);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 10 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1201, 1.0, 6 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1102, 1.0, 5 * nHour);
        CPPUNIT_ASSERT_EQUAL(qint64(-4 * nHour), resource.GetRoleBalance(project.Pool(), 11001));
        CPPUNIT_ASSERT_EQUAL(qint64(5 * nHour), resource.GetRoleBalance(project.Pool(), 11002));

        CResourceCostProject::Assign(pTask, typeResourceMachineRole, 11001, 0.5, 0, 3);
        CResourceCostProject::Assign(pTask, typeResourceMachine, 1101, 1.0, 0);
        CResourceCostProject::Assign(pTask, typeResourceMachine, 1102, 1.0, 0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(-0.5, resource.GetMachineRoleBalance(project.Pool(), 11001), 1e-9);
        // Without the role's assignment each machine of the role counts as one.
        resource.EditResourceVirtuals(typeResourceMachineRole).DeleteAll();
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.0, resource.GetMachineRoleBalance(project.Pool(), 11001), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, resource.GetMachineRoleBalance(project.Pool(), 99), 1e-9);
    }

    void testMeanUtilization()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
        CResource& resource = pTask->GetResource();
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, resource.GetMeanUtilization(project.Pool(), nullptr), 1e-12);

        CResourceCostProject::Assign(pTask, typeResourceEmployeeRole, 11001, 0.5, 0, 2);
        CResourceCostProject::Assign(pTask, typeResourceEmployeeRole, 11002, 1.0, 0, 1);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.0 / 3.0, resource.GetMeanUtilization(project.Pool(), nullptr), 1e-12);

        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 0.5, 0);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1102, 1.0, 0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.75, resource.GetMeanUtilization(project.Pool(), nullptr), 1e-12);

        CResourceCostProject::Assign(pTask, typeResourceMachine, 1101, 0.3, 0);
        CResourceCostProject::Assign(pTask, typeResourceMachine, 1102, 0.3, 0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(3.5 / 4.0, resource.GetMeanUtilization(project.Pool(), nullptr), 1e-12);

        // Filtered to the employees of role 11002: one employee at 1.0, no machine passes.
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployeeRole, 11002, 1);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, resource.GetMeanUtilization(project.Pool(), &filter), 1e-12);
        CResourceFilter employee;
        employee.AddResource(typeResourceEmployee, 1101, 1);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, resource.GetMeanUtilization(project.Pool(), &employee), 1e-12);
    }

    void testWorkVolume()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
        CResource& resource = pTask->GetResource();
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 10 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1102, 1.0, 6 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1201, 1.0, 2 * nHour)->SetSubstitutionId(1101);
        CResourceCostProject::Assign(pTask, typeResourceMachineRole, 11001, 0.5, 0, 2);
        CResourceCostProject::Assign(pTask, typeResourceMachine, 1101, 0.25, 0);

        struct SCase {
            const char* pszName;
            int nType;
            int nId;
            qint64 nVolume;
        };
        static const SCase s_cases[] = {
            {"no filter", -1, 0, (10 + 6 + 2 + 16 + 4) * nHour},
            {"one employee", typeResourceEmployee, 1101, 10 * nHour},
            {"employees of a role", typeResourceEmployeeRole, 11001, 12 * nHour},
            {"machine role", typeResourceMachineRole, 11001, 16 * nHour},
            {"machine", typeResourceMachine, 1101, 4 * nHour},
            {"material", typeResourceMaterial, 11001, 0},
        };
        for (const SCase& c : s_cases) {
            CResourceFilter filter;
            if (c.nType >= 0)
                filter.AddResource(c.nType, c.nId, 1);
            const CResourceFilter* pFilter = c.nType >= 0 ? &filter : nullptr;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nVolume, resource.GetWorkVolume(project.Pool(), pFilter));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nVolume, resource.GetFilterVolume(project.Pool(), pFilter));
        }
    }

    void testFilterIntersect()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
        const CResource& resource = pTask->GetResource();
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 0); // role 11001, team 11001
        CResourceCostProject::Assign(pTask, typeResourceMachine, 1102, 1.0, 0);  // role 11001, no team

        struct SCase {
            const char* pszName;
            int nSelectType;
            int nSelectId;
            int nAskType;
            bool bIntersect;
        };
        static const SCase s_cases[] = {
            {"employee's role", typeResourceEmployeeRole, 11001, typeResourceEmployeeRole, true},
            {"other role", typeResourceEmployeeRole, 11002, typeResourceEmployeeRole, false},
            {"employee's team", typeResourceTeam, 11001, typeResourceTeam, true},
            {"other team", typeResourceTeam, 11002, typeResourceTeam, false},
            {"machine's role", typeResourceMachineRole, 11001, typeResourceMachineRole, true},
            {"employee kind", typeResourceEmployee, 1101, typeResourceEmployee, false},
            {"role asked as team", typeResourceEmployeeRole, 11001, typeResourceTeam, false},
        };
        for (const SCase& c : s_cases) {
            CResourceFilter filter;
            filter.AddResource(c.nSelectType, c.nSelectId, 1);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bIntersect,
                                         resource.IsFilterIntersect(project.Pool(), c.nAskType, filter));
        }

        // A machine's team counts for kind 1.
        CResourceCostProject::Assign(pTask, typeResourceMachine, 1101, 1.0, 0); // team 11001
        pTask->GetResource().EditResourceVirtuals(typeResourceEmployee).DeleteAll();
        CResourceFilter team;
        team.AddResource(typeResourceTeam, 11001, 1);
        CPPUNIT_ASSERT(resource.IsFilterIntersect(project.Pool(), typeResourceTeam, team));
    }

    void testCollectResources()
    {
        CResourceCostProject project;
        CTask* pFirst = project.AddTask(JulyAt(1, 8), 8 * nHour);
        CTask* pSecond = project.AddTask(JulyAt(2, 8), 8 * nHour);
        CResourceCostProject::Assign(pFirst, typeResourceEmployee, 1101, 1.0, 0);
        CResourceCostProject::Assign(pFirst, typeResourceEmployeeRole, 11001, 1.0, 0);
        CResourceCostProject::Assign(pFirst, typeResourceMaterial, 11001, 0.0, 0);
        CResourceCostProject::Assign(pFirst, typeResourceMachine, 1101, 1.0, 0);
        CResourceCostProject::Assign(pSecond, typeResourceMachineRole, 11001, 1.0, 0);
        CResourceCostProject::Assign(pSecond, typeResourceEmployee, 1102, 1.0, 0);
        CResourceCostProject::Assign(pSecond, typeResourceEmployee, 1101, 1.0, 0);
        CResourceCostProject::Assign(pSecond, typeResourceTeam, 11002, 1.0, 0);

        CResourceCandidates list;
        pFirst->GetResource().CollectResources(list, project.Pool());
        pSecond->GetResource().CollectResources(list, project.Pool());
        std::string strList;
        for (const SResourceCandidate& candidate : list) {
            strList += std::to_string(candidate.nType) + "/" + std::to_string(candidate.nId) + ";";
            CPPUNIT_ASSERT_EQUAL(1.0, candidate.dWeight);
            CPPUNIT_ASSERT_EQUAL(qint64(0), candidate.nValue);
        }
        CPPUNIT_ASSERT_EQUAL(std::string("0/11001;2/1101;1/11002;2/1102;4/11001;"), strList);
    }

    // The project XML carries each assignment's cost and each list's sum.
    void testXmlViewCost()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 24 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 24 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1102, 0.5, 12 * nHour);
        const CXmlDocument document = CXmlDocument::Create();
        const CXmlNode element = document.AppendChild(document.CreateElement(u"task"));
        pTask->GetResource().SaveXML(element, project.Pool(), pTask, 0);
        const CXmlNode employees = element.SelectSingleNode(u"resource/employees");
        CPPUNIT_ASSERT_EQUAL(std::string("2160"), employees.GetAttribute(u"view_cost").toStdString());
        CPPUNIT_ASSERT_EQUAL(
            std::string("1680"),
            employees.SelectSingleNode(u"employee[@id='1101']").GetAttribute(u"view_cost").toStdString());
        CPPUNIT_ASSERT_EQUAL(
            std::string("480"),
            employees.SelectSingleNode(u"employee[@id='1102']").GetAttribute(u"view_cost").toStdString());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceCostTest, "Model");
