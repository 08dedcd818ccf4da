// Demand, work and time-sheet curves of a task's resource record over the cost fixture pool
// (tests/ResourceCostFixture.h): employees, teams, roles and machines on calendars with
// absences and holidays, substitutes, booked time and filters.
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "tests/resources/ResourceCostFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <string>

namespace
{

// The points as "hour:value;" with hours after Mon 1 Jul 2024 00:00.
std::string DescribeCurve(const CResourceQuantitys& curve)
{
    std::string strText;
    for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext)
        strText += QString::number(double(p->m_nTime - July2024(1)) / double(nHour)).toStdString() + ":" +
                   QString::number(p->m_dValue).toStdString() + ";";
    return strText;
}

std::string WorkCurve(const CTask* pTask, CResourceReference* pPool)
{
    CResourceQuantitys curve;
    pTask->GetResource().GetWorkQuantitys(curve, pPool, pTask->GetCalendarId(true), pTask->m_bPrimaryCalendar,
                                          pTask->GetStartTime(), pTask->GetFinishTime(), nHour, 0);
    return DescribeCurve(curve);
}

std::string DemandCurve(const CTask* pTask, CResourceReference* pPool, const CResourceFilter* pFilter,
                        double dFactor = 1.0, int bCost = 0)
{
    CResourceQuantitys curve;
    pTask->GetResource().GetQuantitys(curve, pPool, pTask->GetCalendarId(true), pTask->m_bPrimaryCalendar,
                                      pTask->GetStartTime(), pTask->GetFinishTime(), nHour, dFactor, bCost, pFilter, 0);
    return DescribeCurve(curve);
}

} // namespace

class CResourceLoadTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResourceLoadTest);
    CPPUNIT_TEST(testTwoEmployeesOnCommonCalendar);
    CPPUNIT_TEST(testBookedTime);
    CPPUNIT_TEST(testSubstitute);
    CPPUNIT_TEST(testEmployeeRates);
    CPPUNIT_TEST(testTeamWithAbsence);
    CPPUNIT_TEST(testRoles);
    CPPUNIT_TEST(testWithoutPeople);
    CPPUNIT_TEST(testMachines);
    CPPUNIT_TEST(testTimeSheetCurve);
    CPPUNIT_TEST(testBuildWorkQuantitys);
    CPPUNIT_TEST(testAddsIntoCurve);
    CPPUNIT_TEST_SUITE_END();

public:
    // Mon 08:00 for 16 hours: both employees work the whole task.
    void testTwoEmployeesOnCommonCalendar()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 16 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1102, 1.0, 16 * nHour);
        CPPUNIT_ASSERT_EQUAL(std::string("8:2;12:0;13:2;17:0;32:2;36:0;37:2;41:0;"), WorkCurve(pTask, project.Pool()));
        CPPUNIT_ASSERT_EQUAL(std::string("8:2;12:0;13:2;17:0;32:2;36:0;37:2;41:0;"),
                             DemandCurve(pTask, project.Pool(), nullptr));
        // Half the volume: each ends after 8 working hours.
        pTask->GetResource().GetResourceVirtuals(typeResourceEmployee).GetHead()->SetVolume(8 * nHour);
        CPPUNIT_ASSERT_EQUAL(std::string("8:2;12:0;13:2;17:0;32:1;36:0;37:1;41:0;"), WorkCurve(pTask, project.Pool()));
    }

    // Booked time governs: fully booked work lies where the sheets are, whatever the
    // calendar says; with volume still open the rest follows the last sheet.
    void testBookedTime()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
        CResourceVirtual* pVirtual = CResourceCostProject::Assign(pTask, typeResourceEmployee, 1102, 0.5, 3 * nHour);
        pVirtual->GetTimeSheets().AddPeriod(JulyAt(1, 9), JulyAt(1, 11), 1);
        pVirtual->GetTimeSheets().AddPeriod(JulyAt(1, 11), JulyAt(1, 12), 1);
        pVirtual->GetTimeSheets().AddPeriod(JulyAt(1, 18), JulyAt(1, 19), 1);
        pVirtual->SetVolumeOpen(0);
        CPPUNIT_ASSERT_EQUAL(std::string("9:1;11:1;12:0;18:1;19:0;"), WorkCurve(pTask, project.Pool()));
        CPPUNIT_ASSERT_EQUAL(std::string("9:0.5;11:0.5;12:0;18:0.5;19:0;"),
                             DemandCurve(pTask, project.Pool(), nullptr, 1.0, 1));

        // Open volume: 8 hours at full utilisation from Mon 08:00 end Mon 17:00; the work
        // after the sheets starts where the last one ended.
        CTask* pOpen = project.AddTask(JulyAt(1, 8), 16 * nHour);
        CResourceVirtual* pPartly = CResourceCostProject::Assign(pOpen, typeResourceEmployee, 1102, 1.0, 8 * nHour);
        pPartly->GetTimeSheets().AddPeriod(JulyAt(1, 8), JulyAt(1, 10), 1);
        pPartly->SetVolumeOpen(6 * nHour);
        CPPUNIT_ASSERT_EQUAL(std::string("8:1;10:1;12:0;13:1;17:0;"), WorkCurve(pOpen, project.Pool()));
        // In the demand the sheets count 1, the rest the employee's rate.
        pPartly->SetUtilization(0.5);
        pPartly->SetVolume(4 * nHour);
        CPPUNIT_ASSERT_EQUAL(std::string("8:1;10:0.5;12:0;13:0.5;17:0;"),
                             DemandCurve(pOpen, project.Pool(), nullptr, 1.0, 1));
    }

    // Mon 08:00 for 24 hours; 1201 is absent on Tue and 1101 stands in for it.
    void testSubstitute()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 24 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1201, 1.0, 16 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 8 * nHour)->SetSubstitutionId(1201);
        CPPUNIT_ASSERT_EQUAL(std::string("8:1;12:0;13:1;17:0;32:1;36:0;37:1;41:0;56:1;60:0;61:1;65:0;"),
                             WorkCurve(pTask, project.Pool()));
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployee, 1101, 1);
        CPPUNIT_ASSERT_EQUAL(std::string("32:1;36:0;37:1;41:0;"), DemandCurve(pTask, project.Pool(), &filter));
    }

    // Employee 1301 works mornings (4 h a day) at utilisation 0.5 + 0.25 and efficiency 0.8;
    // 4 hours of volume take 10 working hours.
    void testEmployeeRates()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 24 * nHour);
        CResourceVirtual* pVirtual =
            CResourceCostProject::Assign(pTask, typeResourceEmployee, 1301, 0.5, 4 * nHour, 1, 0.8);
        pVirtual->SetUtilizationAdd(0.25);
        CPPUNIT_ASSERT_EQUAL(std::string("8:0.6;12:0;32:0.6;36:0;56:0.6;58:0;"),
                             DemandCurve(pTask, project.Pool(), nullptr));
        CPPUNIT_ASSERT_EQUAL(std::string("8:0.75;12:0;32:0.75;36:0;56:0.75;58:0;"),
                             DemandCurve(pTask, project.Pool(), nullptr, 1.0, 1));
        CPPUNIT_ASSERT_EQUAL(std::string("8:1.5;12:0;32:1.5;36:0;56:1.5;58:0;"),
                             DemandCurve(pTask, project.Pool(), nullptr, 2.0, 1));
        // The work curve does not round the duration up to the step: 9.5 hours here.
        pVirtual->SetVolume(qint64(3.8 * nHour));
        CPPUNIT_ASSERT_EQUAL(std::string("8:1;12:0;32:1;36:0;56:1;57.5:0;"), WorkCurve(pTask, project.Pool()));
        // Without capacity nothing works.
        pVirtual->SetEfficiency(0.0);
        CPPUNIT_ASSERT_EQUAL(std::string(), WorkCurve(pTask, project.Pool()));
    }

    // Team 11002 (productivity 2, utilisation 0.5) is absent on Tue: 12 hours of work run
    // Mon and Wed.
    void testTeamWithAbsence()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 24 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceTeam, 11002, 0.5, 12 * nHour);
        CPPUNIT_ASSERT_EQUAL(std::string("8:1;12:0;13:1;17:0;56:1;60:0;"), WorkCurve(pTask, project.Pool()));
        CPPUNIT_ASSERT_EQUAL(std::string("8:1;12:0;13:1;17:0;56:1;60:0;"), DemandCurve(pTask, project.Pool(), nullptr));
        CResourceFilter other;
        other.AddResource(typeResourceTeam, 11001, 1);
        CPPUNIT_ASSERT_EQUAL(std::string(), DemandCurve(pTask, project.Pool(), &other));
    }

    // A 16-hour span whose record says 8 hours; role 11001 with quantity 2 at 0.5.
    void testRoles()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
        pTask->GetResource().SetDuration(8 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployeeRole, 11001, 0.5, 8 * nHour, 2);
        CResourceCostProject::Assign(pTask, typeResourceEmployeeRole, 11002, 1.0, 8 * nHour, 1);

        struct SCase {
            const char* pszName;
            int nLevel;
            int nSelectType;
            double dFactor;
            const char* pszCurve;
        };
        static const SCase s_cases[] = {
            {"up to the task finish", typeResourceEmployee, typeResourceEmployeeRole, 1.0,
             "8:1;12:0;13:1;17:0;32:1;36:0;37:1;41:0;"},
            {"team level", typeResourceTeam, typeResourceEmployeeRole, 1.0, "8:1;12:0;13:1;17:0;32:1;36:0;37:1;41:0;"},
            {"role level: the record's duration", typeResourceEmployeeRole, typeResourceEmployeeRole, 2.0,
             "8:2;12:0;13:2;17:0;"},
            {"roles not selected", typeResourceEmployee, typeResourceEmployee, 1.0, ""},
        };
        for (const SCase& c : s_cases) {
            CResourceFilter filter;
            filter.AddResource(c.nSelectType, c.nSelectType == typeResourceEmployee ? 1101 : 11001, 1);
            filter.m_typeLabourLevel = c.nLevel;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszCurve),
                                         DemandCurve(pTask, project.Pool(), &filter, c.dFactor));
        }
        // Without a filter every role counts: 1 + 1 units.
        CPPUNIT_ASSERT_EQUAL(std::string("8:2;12:0;13:2;17:0;32:2;36:0;37:2;41:0;"),
                             DemandCurve(pTask, project.Pool(), nullptr));
        // Roles never work in the work curve: the task calendar does.
        CPPUNIT_ASSERT_EQUAL(std::string("8:1;12:0;13:1;17:0;32:1;36:0;37:1;41:0;"), WorkCurve(pTask, project.Pool()));
    }

    // Wed 08:00 for 16 hours runs over the holiday on Thu 4 Jul to Fri 17:00.
    void testWithoutPeople()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(3, 8), 16 * nHour);
        CPPUNIT_ASSERT_EQUAL(JulyAt(5, 17), pTask->GetFinishTime());
        CPPUNIT_ASSERT_EQUAL(std::string("56:1;60:0;61:1;65:0;104:1;108:0;109:1;113:0;"),
                             WorkCurve(pTask, project.Pool()));
        CPPUNIT_ASSERT_EQUAL(std::string(), DemandCurve(pTask, project.Pool(), nullptr));
    }

    void testMachines()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 16 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1102, 1.0, 8 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceMachine, 1101, 0.5, 0);
        CResourceCostProject::Assign(pTask, typeResourceMachine, 1102, 1.0, 0);
        CResourceCostProject::Assign(pTask, typeResourceMachineRole, 11001, 0.5, 0, 2);

        struct SCase {
            const char* pszName;
            int nLevel;
            int nSelectType;
            int nSelectId;
            const char* pszCurve;
        };
        static const SCase s_cases[] = {
            {"both machines", typeResourceMachine, typeResourceMachine, 1101,
             "8:1.5;12:0;13:1.5;17:0;32:1.5;36:0;37:1.5;41:0;"},
            {"machines of the role", typeResourceMachine, typeResourceMachineRole, 11001,
             "8:1.5;12:0;13:1.5;17:0;32:1.5;36:0;37:1.5;41:0;"},
            // The team also lets its employee 1101 pass (16 hours at 1).
            {"machine and employee of the team", typeResourceMachine, typeResourceTeam, 11001,
             "8:1.5;12:0;13:1.5;17:0;32:1.5;36:0;37:1.5;41:0;"},
            {"role level", typeResourceMachineRole, typeResourceMachineRole, 11001,
             "8:1;12:0;13:1;17:0;32:1;36:0;37:1;41:0;"},
            {"no machine level", typeResourceMaterial, typeResourceMachineRole, 11001, ""},
        };
        for (const SCase& c : s_cases) {
            CResourceFilter filter;
            filter.AddResource(c.nSelectType, c.nSelectId, 1);
            if (c.nSelectType == typeResourceMachine)
                filter.AddResource(typeResourceMachine, 1102, 1);
            filter.m_typeMachineLevel = c.nLevel;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszCurve),
                                         DemandCurve(pTask, project.Pool(), &filter));
        }
    }

    void testTimeSheetCurve()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 16 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 8 * nHour)
            ->GetTimeSheets()
            .AddPeriod(JulyAt(1, 8), JulyAt(1, 10), 1);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1102, 1.0, 8 * nHour)
            ->GetTimeSheets()
            .AddPeriod(JulyAt(1, 9), JulyAt(2, 9), 1);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1201, 1.0, 8 * nHour);

        struct SCase {
            const char* pszName;
            int nSelectType;
            int nSelectId;
            const char* pszCurve;
        };
        static const SCase s_cases[] = {
            {"no filter", -1, 0, "8:1;9:2;10:1;33:0;"},
            {"one employee", typeResourceEmployee, 1101, "8:1;10:0;"},
            {"employees of a role", typeResourceEmployeeRole, 11002, "9:1;33:0;"},
            {"employees of a team", typeResourceTeam, 11001, "8:1;10:0;"},
            {"employee without sheets", typeResourceEmployee, 1201, ""},
            {"materials only", typeResourceMaterial, 11001, ""},
        };
        for (const SCase& c : s_cases) {
            CResourceFilter filter;
            if (c.nSelectType >= 0)
                filter.AddResource(c.nSelectType, c.nSelectId, 1);
            CResourceQuantitys curve;
            pTask->GetResource().GetTimeSheetQuantitys(curve, project.Pool(), c.nSelectType >= 0 ? &filter : nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszCurve), DescribeCurve(curve));
            CResourceQuantitys booked;
            pTask->GetResource().GetBookedQuantitys(booked, project.Pool(), c.nSelectType >= 0 ? &filter : nullptr);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, booked.IsEqualPoints(curve));
        }
    }

    // Employee 1301 works mornings; the task's calendar "Standard" governs when primary.
    void testBuildWorkQuantitys()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 24 * nHour);
        CResourceVirtual* pVirtual = CResourceCostProject::Assign(pTask, typeResourceEmployee, 1301, 1.0, 8 * nHour);
        struct SCase {
            const char* pszName;
            int bPrimary;
            bool bDisable;
            qint64 tStart;
            const char* pszCurve;
        };
        static const SCase s_cases[] = {
            {"own calendar", 0, false, JulyAt(1, 8), "8:1;12:0;32:1;36:0;"},
            {"task calendar", 1, false, JulyAt(1, 8), "8:1;12:0;13:1;17:0;"},
            {"from before work", 0, false, JulyAt(1, 6), "8:1;12:0;32:1;36:0;"},
            {"around a disable", 0, true, JulyAt(1, 8), "8:1;9:0;10:1;12:0;32:1;36:0;56:1;57:0;"},
        };
        for (const SCase& c : s_cases) {
            pTask->m_bPrimaryCalendar = c.bPrimary;
            pVirtual->GetCalendarDisables().RemoveAll();
            if (c.bDisable)
                pVirtual->GetCalendarDisables().AddPeriod(JulyAt(1, 9), JulyAt(1, 10), 1);
            CResourceQuantitys curve;
            pVirtual->BuildWorkQuantitys(curve, typeResourceEmployee, pTask, c.tStart, 8 * nHour);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszCurve), DescribeCurve(curve));
        }
    }

    // The curves add into what the caller's curve held.
    void testAddsIntoCurve()
    {
        CResourceCostProject project;
        CTask* pTask = project.AddTask(JulyAt(1, 8), 8 * nHour);
        CResourceCostProject::Assign(pTask, typeResourceEmployee, 1101, 1.0, 8 * nHour);
        CResourceQuantitys curve;
        curve.AddTail(JulyAt(1, 10), 1.0);
        curve.AddTail(JulyAt(1, 14), 0.0);
        pTask->GetResource().GetWorkQuantitys(curve, project.Pool(), 1, 0, pTask->GetStartTime(),
                                              pTask->GetFinishTime(), nHour, 0);
        CPPUNIT_ASSERT_EQUAL(std::string("8:1;10:2;12:1;13:2;14:1;17:0;"), DescribeCurve(curve));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(12.0 * nHour, curve.GetVolume(JulyAt(1, 0), JulyAt(2, 0)), 1e-6);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceLoadTest, "Model");
