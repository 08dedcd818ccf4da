// The TaskResource suite: how the assignment calculation keeps one figure of a task fixed per
// task type while employee roles and employees are assigned, and their quantities,
// utilisations and labour intensities are typed into the properties panel. Every test works on
// a new task of the virtual project, Monday 08:00 to Thursday 17:00 (4 working days of 8
// hours), and reads the panel's working copy back after each step; durations are in working
// days, labour intensities in person-days.
//
// The tests run in one document, in registration order: the tasks of earlier tests stay in
// the project, and the main pack's trusted-scheduling flag keeps what the last test set.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseTestCase/SuiteAssertion.h"
#include "BaseTestCase/VirtualProjectTestCase.h"

#include <cppunit/extensions/HelperMacros.h>

#include <source_location>

namespace
{
constexpr const char* pszLocation = "BaseTestCase/TaskResourceTestCase";

// Task types (item data of the panel's task-type combo box).
constexpr int nFixedDuration = 0;
constexpr int nFixedLabourIntensity = 1;
constexpr int nFixedAll = 2;

// Cells of the assignment lists, by the column's own index.
constexpr int nRoleColumnQuantity = 4;
constexpr int nRoleColumnUtilization = 5;
constexpr int nEmployeeColumnUtilization = 9;
constexpr int nEmployeeColumnLabourIntensity = 12;

constexpr EResourceReadBack Util = EResourceReadBack::Utilization;
constexpr EResourceReadBack UtilAdd = EResourceReadBack::UtilizationAdd;
constexpr EResourceReadBack LI = EResourceReadBack::LabourIntensity;
constexpr EResourceReadBack Comp = EResourceReadBack::LabourIntensityCompensator;

using Where = std::source_location;
} // namespace

class CTaskResourceTestCase : public CVirtualProjectTestCase
{
    CPPUNIT_TEST_SUITE(CTaskResourceTestCase);
    CPPUNIT_TEST(testResourceEmployeeRoleFixedDuration_1);
    CPPUNIT_TEST(testResourceEmployeeRoleFixedDuration_2);
    CPPUNIT_TEST(testResourceEmployeeRoleFixedLabourIntensity);
    CPPUNIT_TEST(testResourceEmployeeRoleFixedAll);
    CPPUNIT_TEST(testResourceEmployeeFixedDuration);
    CPPUNIT_TEST(testResourceEmployeeFixedLabourIntensity_1);
    CPPUNIT_TEST(testResourceEmployeeFixedLabourIntensity_2);
    CPPUNIT_TEST(testResourceEmployeeFixedLabourIntensity_3);
    CPPUNIT_TEST(testResourceEmployeeFixedLabourIntensityEfficiency_1);
    CPPUNIT_TEST(testResourceEmployeeFixedLabourIntensityEfficiency_2);
    CPPUNIT_TEST(testResourceEmployeeFixedAllEfficiency_1);
    CPPUNIT_TEST(testResourceEmployeeFixedAll_2);
    CPPUNIT_TEST(testResourceEmployeeFixedAll_3);
    CPPUNIT_TEST(testResourceEmployeeCalendarExeptionFixedAll_1);
    CPPUNIT_TEST(testResourceEmployeeCalendarExeptionFixedAll_2);
    CPPUNIT_TEST(testTrustedResourceEmployeeCalendarExeptionFixedAll_1);
    CPPUNIT_TEST(testTrustedResourceEmployeeCalendarExeptionFixedAll_2);
    CPPUNIT_TEST(testTrustedResourceEmployeeCalendarExeptionFixedAll_3);
    CPPUNIT_TEST(testTrustedResourceEmployeeCalendarExeptionFixedAll_4);
    CPPUNIT_TEST(testTrustedResourceEmployeeCalendarExeptionFixedAll_5);
    CPPUNIT_TEST(testTrustedResourceEmployeeCalendarExeptionFixedDuration_1);
    CPPUNIT_TEST(testTrustedResourceEmployeeFixedAll_1);
    CPPUNIT_TEST(testTrustedResourceEmployeeFixedAll_2);
    CPPUNIT_TEST(testTrustedResourceEmployeeFixedAll_3);
    CPPUNIT_TEST(testTrustedResourceEmployeeFixedAll_4);
    CPPUNIT_TEST(testTrustedResourceEmployeeFixedDuration_1);
    CPPUNIT_TEST(testTrustedResourceEmployeeFixedLabourIntensity_1);
    CPPUNIT_TEST(testTrustedResourceEmployeeFixedLabourIntensityEfficiency_1);
    CPPUNIT_TEST(testTrustedResourceEmployeeFixedAllEfficiency_1);
    CPPUNIT_TEST(testResourceMachineRoleFixedDuration_1);
    CPPUNIT_TEST(testResourceMachineFixedDuration_1);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        CVirtualProjectTestCase::setUp();
        CreateVirtualTask();
    }

    void tearDown() override { ApplyProperties(); }

    // Fixed duration: labour intensity = duration x sum of quantity x utilisation.
    void testResourceEmployeeRoleFixedDuration_1()
    {
        Begin("testResourceEmployeeRoleFixedDuration_1", false, nFixedDuration);
        AssignRole(0);
        AssignRole(1);
        SetRoleCell(0, nRoleColumnQuantity, "2");
        SetRoleCell(1, nRoleColumnUtilization, "50");
        CheckTaskLabourIntensity("10");
        CheckTaskDuration("4");

        SetTaskDuration(QStringLiteral("6"));
        CheckTaskDuration("6");
        CheckTaskLabourIntensity("15");
        CheckRole(LI, 0, "12");
        CheckRole(LI, 1, "3");
    }

    // Fixed duration: a new labour intensity raises the role's quantity, not its utilisation.
    void testResourceEmployeeRoleFixedDuration_2()
    {
        Begin("testResourceEmployeeRoleFixedDuration_2", false, nFixedDuration);
        AssignRole(0);
        CheckTaskDuration("4");
        CheckTaskLabourIntensity("4");
        CheckRole(Util, 0, "1");
        CheckRole(LI, 0, "4");

        SetTaskLabourIntensity(QStringLiteral("12"));
        CheckTaskDuration("4");
        CheckTaskLabourIntensity("12");
        CheckRoleQuantity(0, "3");
        CheckRole(Util, 0, "1");
        CheckRole(LI, 0, "12");
    }

    // Fixed labour intensity: 3 + 1 resources at full utilisation need a quarter of the time.
    void testResourceEmployeeRoleFixedLabourIntensity()
    {
        Begin("testResourceEmployeeRoleFixedLabourIntensity", false, nFixedLabourIntensity);
        AssignRole(0);
        AssignRole(1);
        SetRoleCell(0, nRoleColumnQuantity, "3");
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("1");
    }

    // Fixed all: every role gets labour intensity / (duration x 5 resources), whatever its
    // quantity.
    void testResourceEmployeeRoleFixedAll()
    {
        Begin("testResourceEmployeeRoleFixedAll", false, nFixedAll);
        AssignRole(0);
        AssignRole(1);
        AssignRole(2);
        SetRoleCell(0, nRoleColumnQuantity, "2");
        SetRoleCell(1, nRoleColumnQuantity, "2");
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckRole(Util, 0, "0.2");
        CheckRole(Util, 1, "0.2");
        CheckRole(Util, 2, "0.2");

        SetTaskLabourIntensity(QStringLiteral("8"));
        CheckTaskLabourIntensity("8");
        CheckTaskDuration("4");
        CheckRole(Util, 0, "0.4");
        CheckRole(Util, 1, "0.4");
        CheckRole(Util, 2, "0.4");

        SetTaskDuration(QStringLiteral("8"));
        CheckTaskLabourIntensity("8");
        CheckTaskDuration("8");
        CheckRole(Util, 0, "0.2");
        CheckRole(Util, 1, "0.2");
        CheckRole(Util, 2, "0.2");
    }

    // Fixed duration with two employees: a typed task labour intensity is shared out by the
    // utilisations; a typed utilisation or labour intensity of one employee moves only that
    // employee and the task's sum. The role assigned first no longer counts.
    void testResourceEmployeeFixedDuration()
    {
        Begin("testResourceEmployeeFixedDuration", false, nFixedAll);
        AssignRole(0);
        SetRoleCell(0, nRoleColumnQuantity, "2");
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckRole(Util, 0, "0.5");

        SelectTaskType(nFixedDuration);
        AssignEmployee(0);
        AssignEmployee(2);
        SetTaskLabourIntensity(QStringLiteral("2"));
        CheckTaskLabourIntensity("2");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "0.25");
        CheckEmployee(Util, 2, "0.25");
        CheckEmployee(LI, 0, "1");
        CheckEmployee(LI, 2, "1");

        SetTaskLabourIntensity(QStringLiteral("4"));
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "0.5");
        CheckEmployee(Util, 2, "0.5");
        CheckEmployee(LI, 0, "2");
        CheckEmployee(LI, 2, "2");

        SetEmployeeCell(0, nEmployeeColumnUtilization, "100");
        CheckTaskLabourIntensity("6");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "1");
        CheckEmployee(Util, 2, "0.5");
        CheckEmployee(LI, 0, "4");
        CheckEmployee(LI, 2, "2");

        SetEmployeeCell(2, nEmployeeColumnLabourIntensity, "4");
        CheckTaskLabourIntensity("8");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "1");
        CheckEmployee(Util, 2, "1");
        CheckEmployee(LI, 0, "4");
        CheckEmployee(LI, 2, "4");
    }

    // Fixed labour intensity: what one employee is given, typed as labour intensity or as
    // utilisation, the other takes the rest of; the duration stays.
    void testResourceEmployeeFixedLabourIntensity_1()
    {
        Begin("testResourceEmployeeFixedLabourIntensity_1", false, nFixedAll);
        AssignRole(0);
        SetRoleCell(0, nRoleColumnQuantity, "2");
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckRole(Util, 0, "0.5");

        SelectTaskType(nFixedLabourIntensity);
        AssignEmployee(0);
        AssignEmployee(2);
        SetEmployeeCell(0, nEmployeeColumnLabourIntensity, "3");
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "0.75");
        CheckEmployee(Util, 2, "0.25");
        CheckEmployee(LI, 0, "3");
        CheckEmployee(LI, 2, "1");

        SetEmployeeCell(0, nEmployeeColumnUtilization, "25");
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "0.25");
        CheckEmployee(Util, 2, "0.75");
        CheckEmployee(LI, 0, "1");
        CheckEmployee(LI, 2, "3");
    }

    // Fixed labour intensity, one employee: duration = labour intensity / utilisation.
    void testResourceEmployeeFixedLabourIntensity_2()
    {
        Begin("testResourceEmployeeFixedLabourIntensity_2", false, nFixedLabourIntensity);
        AssignRole(0);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckRole(Util, 0, "1");

        AssignEmployee(0);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "1");
        CheckEmployee(LI, 0, "4");

        SetEmployeeCell(0, nEmployeeColumnUtilization, "50");
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("8");
        CheckEmployee(Util, 0, "0.5");
        CheckEmployee(LI, 0, "4");

        SetEmployeeCell(0, nEmployeeColumnUtilization, "100");
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "1");
        CheckEmployee(LI, 0, "4");
    }

    // Fixed labour intensity: two employees at full utilisation halve the duration.
    void testResourceEmployeeFixedLabourIntensity_3()
    {
        Begin("testResourceEmployeeFixedLabourIntensity_3", false, nFixedLabourIntensity);
        AssignRole(0);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckRole(Util, 0, "1");

        AssignEmployee(0);
        AssignEmployee(2);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("2");
        CheckEmployee(Util, 0, "1");
        CheckEmployee(LI, 0, "2");
        CheckEmployee(Util, 2, "1");
        CheckEmployee(LI, 2, "2");
    }

    // Efficiency, trusted scheduling off: every employee works at full utilisation and carries
    // duration x efficiency; 0.3 + 0.7 make one whole person for the fixed 4.
    void testResourceEmployeeFixedLabourIntensityEfficiency_1()
    {
        Begin("testResourceEmployeeFixedLabourIntensityEfficiency_1", false, nFixedLabourIntensity);
        AssignRole(4);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckRole(Util, 4, "1");

        AssignEmployee(22);
        AssignEmployee(24);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckEfficiency(22, "0.3");
        CheckEmployee(Util, 22, "1");
        CheckEmployee(LI, 22, "1.2");
        CheckEmployee(Comp, 22, "0");
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckEfficiency(24, "0.7");
        CheckEmployee(Util, 24, "1");
        CheckEmployee(LI, 24, "2.8");
        CheckEmployee(Comp, 24, "0");
    }

    // Two roles on a fixed-duration task make 8; switched to fixed labour intensity, employees
    // of efficiency 1.0, 0.3 and 0.7 (two persons in all) keep 8 over 4 days.
    void testResourceEmployeeFixedLabourIntensityEfficiency_2()
    {
        Begin("testResourceEmployeeFixedLabourIntensityEfficiency_2", false, nFixedDuration);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");

        AssignRole(0);
        AssignRole(4);
        CheckTaskLabourIntensity("8");
        CheckTaskDuration("4");
        CheckRole(Util, 0, "1");
        CheckRole(Util, 4, "1");

        SelectTaskType(nFixedLabourIntensity);
        AssignEmployee(0);
        AssignEmployee(22);
        AssignEmployee(24);
        CheckTaskLabourIntensity("8");
        CheckTaskDuration("4");
        CheckEfficiency(0, "1");
        CheckEmployee(Util, 0, "1");
        CheckEmployee(LI, 0, "4");
        CheckEmployee(Comp, 0, "0");
        CheckEfficiency(22, "0.3");
        CheckEmployee(Util, 22, "1");
        CheckEmployee(LI, 22, "1.2");
        CheckEmployee(Comp, 22, "0");
        CheckEfficiency(24, "0.7");
        CheckEmployee(Util, 24, "1");
        CheckEmployee(LI, 24, "2.8");
        CheckEmployee(Comp, 24, "0");
    }

    // Names its task only: set-up, the name and the tear-down alone raise no failure.
    void testResourceEmployeeFixedAllEfficiency_1()
    {
        SetTaskName(QStringLiteral("CTaskResourceTestCase::testResourceEmployeeFixedAllEfficiency_1"));
    }

    // Fixed all: the first employee at full utilisation carries everything, the second stays
    // assigned at 0.
    void testResourceEmployeeFixedAll_2()
    {
        Begin("testResourceEmployeeFixedAll_2", false, nFixedAll);
        AssignEmployee(0);
        AssignEmployee(2);
        CheckEvenShareOfFour();

        SetEmployeeCell(0, nEmployeeColumnUtilization, "100");
        CheckFirstCarriesAll();
    }

    // Fixed all: the same end state when the first employee's whole labour intensity is typed.
    void testResourceEmployeeFixedAll_3()
    {
        Begin("testResourceEmployeeFixedAll_3", false, nFixedAll);
        AssignEmployee(0);
        AssignEmployee(2);
        CheckEvenShareOfFour();

        SetEmployeeCell(0, nEmployeeColumnLabourIntensity, "4");
        CheckFirstCarriesAll();
    }

    // Trusted scheduling off: employee 8, absent on two of the four days, gets the same share
    // as employee 0 and no compensator.
    void testResourceEmployeeCalendarExeptionFixedAll_1()
    {
        Begin("testResourceEmployeeCalendarExeptionFixedAll_1", false, nFixedAll);
        StaffAbsenceScenario("8");
        CheckTaskLabourIntensity("8");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "1");
        CheckEmployee(Util, 8, "1");
        CheckEmployee(LI, 0, "4");
        CheckEmployee(LI, 8, "4");
        CheckEmployee(Comp, 0, "0");
        CheckEmployee(Comp, 8, "0");
    }

    void testResourceEmployeeCalendarExeptionFixedAll_2()
    {
        Begin("testResourceEmployeeCalendarExeptionFixedAll_2", false, nFixedAll);
        StaffAbsenceScenario("4");
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "0.5");
        CheckEmployee(Util, 8, "0.5");
        CheckEmployee(LI, 0, "2");
        CheckEmployee(LI, 8, "2");
        CheckEmployee(Comp, 0, "0");
        CheckEmployee(Comp, 8, "0");
    }

    // Trusted scheduling on: the absence shows as a negative compensator of the absent
    // employee; a third employee of its role makes up for it.
    void testTrustedResourceEmployeeCalendarExeptionFixedAll_1()
    {
        Begin("testTrustedResourceEmployeeCalendarExeptionFixedAll_1", true, nFixedAll);
        StaffAbsenceScenario("8");
        CheckTaskLabourIntensity("8");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "1");
        CheckEmployee(Util, 8, "1");
        CheckEmployee(LI, 0, "4");
        CheckEmployee(LI, 8, "4");
        CheckEmployee(Comp, 0, "0");
        CheckEmployee(Comp, 8, "-2");

        AssignEmployee(12);
        CheckTaskLabourIntensity("8");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "1");
        CheckEmployee(Util, 8, "1");
        CheckEmployee(Util, 12, "1");
        CheckEmployee(LI, 0, "4");
        CheckEmployee(LI, 8, "4");
        CheckEmployee(LI, 12, "2");
        CheckEmployee(Comp, 0, "0");
        CheckEmployee(Comp, 8, "-2");
        CheckEmployee(Comp, 12, "0");
    }

    // Half utilisation over four days with two of them absent: compensator -1, additional
    // utilisation 0.5 to do the share in the days left.
    void testTrustedResourceEmployeeCalendarExeptionFixedAll_2()
    {
        Begin("testTrustedResourceEmployeeCalendarExeptionFixedAll_2", true, nFixedAll);
        StaffAbsenceScenario("4");
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "0.5");
        CheckEmployee(Util, 8, "0.5");
        CheckEmployee(UtilAdd, 0, "0");
        CheckEmployee(UtilAdd, 8, "0.5");
        CheckEmployee(LI, 0, "2");
        CheckEmployee(LI, 8, "2");
        CheckEmployee(Comp, 0, "0");
        CheckEmployee(Comp, 8, "-1");
    }

    // Five days, employee 10 absent on one: 4 person-days at 0.8, the missed day -0.8, and 0.2
    // more utilisation to do them in four days.
    void testTrustedResourceEmployeeCalendarExeptionFixedAll_3()
    {
        Begin("testTrustedResourceEmployeeCalendarExeptionFixedAll_3", true, nFixedAll);
        SetTaskDuration(QStringLiteral("5"));
        AssignEmployee(10);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("5");
        CheckEmployee(Util, 10, "0.8");
        CheckEmployee(UtilAdd, 10, "0.2");
        CheckEmployee(LI, 10, "4");
        CheckEmployee(Comp, 10, "-0.8");
    }

    // A role of quantity 2, then two of its employees: employee 8 absent on two of the days,
    // employee 12 only after the task.
    void testTrustedResourceEmployeeCalendarExeptionFixedAll_4()
    {
        Begin("testTrustedResourceEmployeeCalendarExeptionFixedAll_4", true, nFixedAll);
        AssignRole(2);
        SetRoleCell(2, nRoleColumnQuantity, "2");
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckRole(Util, 2, "0.5");

        AssignEmployee(8);
        AssignEmployee(12);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckEmployee(Util, 8, "0.5");
        CheckEmployee(UtilAdd, 8, "0.5");
        CheckEmployee(LI, 8, "2");
        CheckEmployee(Comp, 8, "-1");
        CheckEmployee(Util, 12, "0.5");
        CheckEmployee(UtilAdd, 12, "0");
        CheckEmployee(LI, 12, "2");
        CheckEmployee(Comp, 12, "0");
    }

    // Fixed all, role of quantity 2 raised to full utilisation by labour intensity 8; then the
    // absent employee 10 (one day missed: compensator -1), employee 12 (absent only after the
    // task) given the missed day, and employee 36 without absences.
    void testTrustedResourceEmployeeCalendarExeptionFixedAll_5()
    {
        Begin("testTrustedResourceEmployeeCalendarExeptionFixedAll_5", true, nFixedAll);
        AssignRole(2);
        SetRoleCell(2, nRoleColumnQuantity, "2");
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckRole(Util, 2, "0.5");

        SetTaskLabourIntensity(QStringLiteral("8"));
        CheckTaskLabourIntensity("8");
        CheckTaskDuration("4");
        CheckRole(Util, 2, "1");

        AssignEmployee(10);
        AssignEmployee(12);
        AssignEmployee(36);
        CheckTaskLabourIntensity("8");
        CheckTaskDuration("4");
        CheckEmployee(Util, 10, "1");
        CheckEmployee(UtilAdd, 10, "0");
        CheckEmployee(LI, 10, "4");
        CheckEmployee(Comp, 10, "-1");
        CheckEmployee(Util, 12, "1");
        CheckEmployee(UtilAdd, 12, "0");
        CheckEmployee(LI, 12, "1");
        CheckEmployee(Comp, 12, "0");
        CheckEmployee(Util, 36, "1");
        CheckEmployee(UtilAdd, 36, "0");
        CheckEmployee(LI, 36, "4");
        CheckEmployee(Comp, 36, "0");
    }

    // Fixed duration, employee 10 alone (ready on three of the four days): full utilisation
    // carries the window with -1 for the missed day; at 75 % everything scales, and 0.25 more
    // utilisation does the share in the days left.
    void testTrustedResourceEmployeeCalendarExeptionFixedDuration_1()
    {
        Begin("testTrustedResourceEmployeeCalendarExeptionFixedDuration_1", true, nFixedDuration);
        SetTaskLabourIntensity(QStringLiteral("4"));
        SetTaskDuration(QStringLiteral("4"));
        AssignEmployee(10);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckReady(10, "0.75");
        CheckEmployee(Util, 10, "1");
        CheckEmployee(UtilAdd, 10, "0");
        CheckEmployee(LI, 10, "4");
        CheckEmployee(Comp, 10, "-1");

        SetEmployeeCell(10, nEmployeeColumnUtilization, "75");
        CheckTaskLabourIntensity("3");
        CheckTaskDuration("4");
        CheckReady(10, "0.75");
        CheckEmployee(Util, 10, "0.75");
        CheckEmployee(UtilAdd, 10, "0.25");
        CheckEmployee(LI, 10, "3");
        CheckEmployee(Comp, 10, "-0.75");
    }

    // Fixed all: one employee carries the whole 4, a second one halves it.
    void testTrustedResourceEmployeeFixedAll_1()
    {
        TrustedFixedAllOpening("testTrustedResourceEmployeeFixedAll_1", "4");
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");

        AssignEmployee(0);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "1");
        CheckEmployee(UtilAdd, 0, "0");
        CheckEmployee(LI, 0, "4");
        CheckEmployee(Comp, 0, "0");

        AssignEmployee(2);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "0.5");
        CheckEmployee(Util, 2, "0.5");
        CheckEmployee(UtilAdd, 0, "0");
        CheckEmployee(UtilAdd, 2, "0");
        CheckEmployee(LI, 0, "2");
        CheckEmployee(LI, 2, "2");
        CheckEmployee(Comp, 0, "0");
        CheckEmployee(Comp, 2, "0");
    }

    // Fixed all, 8 over 4 days: two employees at 1, four at 0.5; typed 3 and 3 keep as typed
    // and the untyped two share the remaining 2.
    void testTrustedResourceEmployeeFixedAll_2()
    {
        TrustedFixedAllOpening("testTrustedResourceEmployeeFixedAll_2", "8");
        CheckTaskLabourIntensity("8");
        CheckTaskDuration("4");

        AssignEmployee(0);
        AssignEmployee(2);
        CheckTaskLabourIntensity("8");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "1");
        CheckEmployee(Util, 2, "1");
        CheckEmployee(LI, 0, "4");
        CheckEmployee(LI, 2, "4");

        AssignEmployee(4);
        AssignEmployee(6);
        CheckTaskLabourIntensity("8");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "0.5");
        CheckEmployee(Util, 2, "0.5");
        CheckEmployee(Util, 4, "0.5");
        CheckEmployee(Util, 6, "0.5");
        CheckEmployee(LI, 0, "2");
        CheckEmployee(LI, 2, "2");
        CheckEmployee(LI, 4, "2");
        CheckEmployee(LI, 6, "2");

        SetEmployeeCell(0, nEmployeeColumnLabourIntensity, "3");
        SetEmployeeCell(4, nEmployeeColumnLabourIntensity, "3");
        CheckTaskLabourIntensity("8");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "0.75");
        CheckEmployee(Util, 2, "0.25");
        CheckEmployee(Util, 4, "0.75");
        CheckEmployee(Util, 6, "0.25");
        CheckEmployee(LI, 0, "3");
        CheckEmployee(LI, 2, "1");
        CheckEmployee(LI, 4, "3");
        CheckEmployee(LI, 6, "1");
    }

    // Fixed all, role of quantity 2: two employees share 4; one raised to 100 % takes it all
    // and the other stays assigned at 0.
    void testTrustedResourceEmployeeFixedAll_3()
    {
        TrustedFixedAllOpening("testTrustedResourceEmployeeFixedAll_3", "4");
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");

        SetRoleCell(0, nRoleColumnQuantity, "2");
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckRole(Util, 0, "0.5");

        AssignEmployee(0);
        AssignEmployee(2);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "0.5");
        CheckEmployee(LI, 0, "2");
        CheckEmployee(Util, 2, "0.5");
        CheckEmployee(LI, 2, "2");

        SetEmployeeCell(0, nEmployeeColumnUtilization, "100");
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "1");
        CheckEmployee(LI, 0, "4");
        CheckEmployee(Util, 2, "0");
        CheckEmployee(LI, 2, "0");
    }

    // Fixed all, 12 over 4 days: one employee at 300 %, two at 150 %, three at 100 %.
    void testTrustedResourceEmployeeFixedAll_4()
    {
        Begin("testTrustedResourceEmployeeFixedAll_4", true, nFixedAll);
        SetTaskLabourIntensity(QStringLiteral("12"));
        SetTaskDuration(QStringLiteral("4"));

        AssignEmployee(0);
        CheckTaskLabourIntensity("12");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "3");
        CheckEmployee(LI, 0, "12");

        AssignEmployee(2);
        CheckTaskLabourIntensity("12");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "1.5");
        CheckEmployee(LI, 0, "6");
        CheckEmployee(Util, 2, "1.5");
        CheckEmployee(LI, 2, "6");

        AssignEmployee(4);
        CheckTaskLabourIntensity("12");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "1");
        CheckEmployee(LI, 0, "4");
        CheckEmployee(Util, 2, "1");
        CheckEmployee(LI, 2, "4");
        CheckEmployee(Util, 4, "1");
        CheckEmployee(LI, 4, "4");
    }

    // Fixed duration: every employee comes in at full utilisation and the task's labour
    // intensity is their sum; a typed labour intensity sets only that employee's utilisation.
    void testTrustedResourceEmployeeFixedDuration_1()
    {
        Begin("testTrustedResourceEmployeeFixedDuration_1", true, nFixedDuration);
        AssignRole(0);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");

        AssignEmployee(0);
        AssignEmployee(2);
        CheckTaskLabourIntensity("8");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "1");
        CheckEmployee(Util, 2, "1");
        CheckEmployee(LI, 0, "4");
        CheckEmployee(LI, 2, "4");

        AssignEmployee(4);
        AssignEmployee(6);
        CheckTaskLabourIntensity("16");
        CheckTaskDuration("4");
        for (int nIndex : {0, 2, 4, 6})
            CheckEmployee(Util, nIndex, "1");
        for (int nIndex : {0, 2, 4, 6})
            CheckEmployee(LI, nIndex, "4");
        for (int nIndex : {0, 2, 4, 6})
            CheckEmployee(Comp, nIndex, "0");

        SetEmployeeCell(0, nEmployeeColumnLabourIntensity, "3");
        SetEmployeeCell(2, nEmployeeColumnLabourIntensity, "3");
        SetEmployeeCell(4, nEmployeeColumnLabourIntensity, "2");
        CheckTaskLabourIntensity("12");
        CheckTaskDuration("4");
        CheckEmployee(Util, 0, "0.75");
        CheckEmployee(Util, 2, "0.75");
        CheckEmployee(Util, 4, "0.5");
        CheckEmployee(Util, 6, "1");
        CheckEmployee(LI, 0, "3");
        CheckEmployee(LI, 2, "3");
        CheckEmployee(LI, 4, "2");
        CheckEmployee(LI, 6, "4");
        for (int nIndex : {0, 2, 4, 6})
            CheckEmployee(Comp, nIndex, "0");
    }

    // Fixed labour intensity: two employees at full utilisation halve the duration.
    void testTrustedResourceEmployeeFixedLabourIntensity_1()
    {
        Begin("testTrustedResourceEmployeeFixedLabourIntensity_1", true, nFixedLabourIntensity);
        AssignEmployee(0);
        AssignEmployee(2);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("2");
        CheckEmployee(Util, 0, "1");
        CheckEmployee(Util, 2, "1");
        CheckEmployee(LI, 0, "2");
        CheckEmployee(LI, 2, "2");
        CheckEmployee(Comp, 0, "0");
        CheckEmployee(Comp, 2, "0");
    }

    void testTrustedResourceEmployeeFixedLabourIntensityEfficiency_1()
    {
        TrustedEfficiencyScenario("testTrustedResourceEmployeeFixedLabourIntensityEfficiency_1", nFixedLabourIntensity);
    }

    void testTrustedResourceEmployeeFixedAllEfficiency_1()
    {
        TrustedEfficiencyScenario("testTrustedResourceEmployeeFixedAllEfficiency_1", nFixedAll);
    }

    // Machine role: quantity and utilisation are two independent figures of its row.
    void testResourceMachineRoleFixedDuration_1()
    {
        Begin("testResourceMachineRoleFixedDuration_1", false, nFixedDuration);
        AssignResource(typeResourceMachineRole, m_nMachineRoleId[0]);
        CheckMachineRoleQuantity(0, "1");
        CheckMachine(typeResourceMachineRole, 0, "1");

        SetResourceCell(typeResourceMachineRole, m_nMachineRoleId[0], nRoleColumnQuantity, QStringLiteral("2"));
        CheckMachineRoleQuantity(0, "2");
        CheckMachine(typeResourceMachineRole, 0, "1");

        SetResourceCell(typeResourceMachineRole, m_nMachineRoleId[0], nRoleColumnUtilization, QStringLiteral("50"));
        CheckMachineRoleQuantity(0, "2");
        CheckMachine(typeResourceMachineRole, 0, "0.5");
    }

    // Machines of a role of quantity 2 come in at full utilisation each.
    void testResourceMachineFixedDuration_1()
    {
        Begin("testResourceMachineFixedDuration_1", false, nFixedDuration);
        AssignResource(typeResourceMachineRole, m_nMachineRoleId[0]);
        SetResourceCell(typeResourceMachineRole, m_nMachineRoleId[0], nRoleColumnQuantity, QStringLiteral("2"));
        CheckMachineRoleQuantity(0, "2");
        CheckMachine(typeResourceMachineRole, 0, "1");

        AssignResource(typeResourceMachine, m_nMachineId[0]);
        AssignResource(typeResourceMachine, m_nMachineId[1]);
        CheckMachine(typeResourceMachine, 0, "1");
        CheckMachine(typeResourceMachine, 1, "1");
    }

private:
    // The opening of every test: the task's name, the project's trusted-scheduling flag
    // (written straight into the main pack) and the task type.
    void Begin(const char* pszMethod, bool bTrusted, int nTaskType)
    {
        SetTaskName(QStringLiteral("CTaskResourceTestCase::") + QString::fromLatin1(pszMethod));
        m_pKalmoroDoc->m_pBase->m_pMainPack->m_bTrustedScheduling = bTrusted ? 1 : 0;
        SelectTaskType(nTaskType);
    }

    // The opening of the trusted fixed-all tests: labour intensity, duration 4, role 0.
    void TrustedFixedAllOpening(const char* pszMethod, const char* pszLabourIntensity)
    {
        Begin(pszMethod, true, nFixedAll);
        SetTaskLabourIntensity(QString::fromLatin1(pszLabourIntensity));
        SetTaskDuration(QStringLiteral("4"));
        AssignRole(0);
    }

    // Role 4, employee 22 (efficiency 0.3) alone, then employee 20 (1.0): one utilisation for
    // both, 4 / (4 x 1.3); then 100 % typed for the weaker one, the other takes the rest.
    void TrustedEfficiencyScenario(const char* pszMethod, int nTaskType)
    {
        Begin(pszMethod, true, nTaskType);
        AssignRole(4);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckRole(Util, 4, "1");

        AssignEmployee(22);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckEfficiency(22, "0.3");
        CheckEmployee(Util, 22, "1");
        CheckEmployee(LI, 22, "1.2");
        CheckEmployee(Comp, 22, "0");

        AssignEmployee(20);
        CheckTaskLabourIntensity("4");
        CheckTaskDuration("4");
        CheckEfficiency(22, "0.3");
        CheckEmployee(Util, 22, "0.769");
        CheckEmployee(LI, 22, "0.92");
        CheckEmployee(Comp, 22, "0");
        CheckEfficiency(20, "1");
        CheckEmployee(Util, 20, "0.769");
        CheckEmployee(LI, 20, "3.08");
        CheckEmployee(Comp, 20, "0");

        SetEmployeeCell(22, nEmployeeColumnUtilization, "100");
        if (nTaskType == nFixedAll) {
            CheckTaskLabourIntensity("4");
            CheckTaskDuration("4");
        }
        CheckEfficiency(22, "0.3");
        CheckEmployee(Util, 22, "1");
        CheckEmployee(LI, 22, "1.2");
        CheckEmployee(Comp, 22, "0");
        CheckEfficiency(20, "1");
        CheckEmployee(Util, 20, "0.7");
        CheckEmployee(LI, 20, "2.8");
        CheckEmployee(Comp, 20, "0");
    }

    // The calendar-exception scenario up to its employees: labour intensity, duration 4, roles
    // 0 and 2 (which move neither figure), then employees 0 and 8.
    void StaffAbsenceScenario(const char* pszLabourIntensity)
    {
        SetTaskLabourIntensity(QString::fromLatin1(pszLabourIntensity));
        SetTaskDuration(QStringLiteral("4"));
        AssignRole(0);
        AssignRole(2);
        CheckTaskLabourIntensity(pszLabourIntensity);
        CheckTaskDuration("4");
        AssignEmployee(0);
        AssignEmployee(8);
    }

    void CheckEvenShareOfFour(Where where = Where::current())
    {
        const int nLine = int(where.line());
        CheckTaskLabourIntensity("4", nLine);
        CheckTaskDuration("4", nLine);
        CheckEmployee(Util, 0, "0.5", nLine);
        CheckEmployee(Util, 2, "0.5", nLine);
        CheckEmployee(LI, 0, "2", nLine);
        CheckEmployee(LI, 2, "2", nLine);
    }

    void CheckFirstCarriesAll(Where where = Where::current())
    {
        const int nLine = int(where.line());
        CheckTaskLabourIntensity("4", nLine);
        CheckTaskDuration("4", nLine);
        CheckEmployee(Util, 0, "1", nLine);
        CheckEmployee(Util, 2, "0", nLine);
        CheckEmployee(LI, 0, "4", nLine);
        CheckEmployee(LI, 2, "0", nLine);
    }

    void AssignRole(int nIndex) { AssignResource(typeResourceEmployeeRole, m_nEmployeeRoleId[nIndex]); }
    void AssignEmployee(int nIndex) { AssignResource(typeResourceEmployee, m_nEmployeeId[nIndex]); }
    void SetRoleCell(int nIndex, int nColumn, const char* pszText)
    {
        SetResourceCell(typeResourceEmployeeRole, m_nEmployeeRoleId[nIndex], nColumn, QString::fromLatin1(pszText));
    }
    void SetEmployeeCell(int nIndex, int nColumn, const char* pszText)
    {
        SetResourceCell(typeResourceEmployee, m_nEmployeeId[nIndex], nColumn, QString::fromLatin1(pszText));
    }

    // The checks; each reports the line it was written on (or the line given).
    void CheckTaskLabourIntensity(const char* pszExpected, Where where = Where::current())
    {
        CheckTaskLabourIntensity(pszExpected, int(where.line()));
    }
    void CheckTaskLabourIntensity(const char* pszExpected, int nLine)
    {
        SuiteAssertFigure(pszLocation, nLine, QStringLiteral("GetScaledTaskLabourIntensity()"),
                          GetScaledTaskLabourIntensity(), pszExpected);
    }
    void CheckTaskDuration(const char* pszExpected, Where where = Where::current())
    {
        CheckTaskDuration(pszExpected, int(where.line()));
    }
    void CheckTaskDuration(const char* pszExpected, int nLine)
    {
        SuiteAssertFigure(pszLocation, nLine, QStringLiteral("GetScaledTaskDuration()"), GetScaledTaskDuration(),
                          pszExpected);
    }
    void CheckRole(EResourceReadBack readBack, int nIndex, const char* pszExpected, Where where = Where::current())
    {
        SuiteAssertResource(*this, pszLocation, int(where.line()), readBack, typeResourceEmployeeRole,
                            "m_nEmployeeRoleId", nIndex, m_nEmployeeRoleId[nIndex], pszExpected);
    }
    void CheckRoleQuantity(int nIndex, const char* pszExpected, Where where = Where::current())
    {
        SuiteAssertFigure(
            pszLocation, int(where.line()),
            ResourceReadBack("GetResourceQuantity", typeResourceEmployeeRole, "m_nEmployeeRoleId", nIndex),
            GetResourceQuantity(typeResourceEmployeeRole, m_nEmployeeRoleId[nIndex]), pszExpected);
    }
    void CheckEmployee(EResourceReadBack readBack, int nIndex, const char* pszExpected, Where where = Where::current())
    {
        CheckEmployee(readBack, nIndex, pszExpected, int(where.line()));
    }
    void CheckEmployee(EResourceReadBack readBack, int nIndex, const char* pszExpected, int nLine)
    {
        SuiteAssertResource(*this, pszLocation, nLine, readBack, typeResourceEmployee, "m_nEmployeeId", nIndex,
                            m_nEmployeeId[nIndex], pszExpected);
    }
    void CheckEfficiency(int nIndex, const char* pszExpected, Where where = Where::current())
    {
        SuiteAssertFigure(pszLocation, int(where.line()),
                          ResourceReadBack("GetResourceEfficiency", typeResourceEmployee, "m_nEmployeeId", nIndex),
                          GetResourceEfficiency(typeResourceEmployee, m_nEmployeeId[nIndex]), pszExpected);
    }
    void CheckReady(int nIndex, const char* pszExpected, Where where = Where::current())
    {
        SuiteAssertFigure(pszLocation, int(where.line()),
                          ResourceReadBack("GetResourceReady", typeResourceEmployee, "m_nEmployeeId", nIndex),
                          GetResourceReady(typeResourceEmployee, m_nEmployeeId[nIndex]), pszExpected);
    }
    void CheckMachineRoleQuantity(int nIndex, const char* pszExpected, Where where = Where::current())
    {
        SuiteAssertFigure(
            pszLocation, int(where.line()),
            ResourceReadBack("GetResourceQuantity", typeResourceMachineRole, "m_nMachineRoleId", nIndex),
            GetResourceQuantity(typeResourceMachineRole, m_nMachineRoleId[nIndex]), pszExpected);
    }
    // The utilisation of a machine role (m_nMachineRoleId) or a machine (m_nMachineId).
    void CheckMachine(int nTypeResource, int nIndex, const char* pszExpected, Where where = Where::current())
    {
        const bool bRole = nTypeResource == typeResourceMachineRole;
        SuiteAssertResource(*this, pszLocation, int(where.line()), Util, nTypeResource,
                            bRole ? "m_nMachineRoleId" : "m_nMachineId", nIndex,
                            bRole ? m_nMachineRoleId[nIndex] : m_nMachineId[nIndex], pszExpected);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskResourceTestCase, "TaskResource");
