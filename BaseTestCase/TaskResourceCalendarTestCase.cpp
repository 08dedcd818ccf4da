// The TaskResourceCalendar suite: a task of fixed labour intensity follows the working
// calendars of the employees assigned to it. Two employees on the shift calendars 07-15 and
// 00-07, then two employees with absences, each with dynamic redistribution off and on. Off,
// the labour intensity is shared equally and everyone begins together at the latest first
// working moment; on, it is worked off hour by hour by whoever is working.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseTestCase/SuiteAssertion.h"
#include "BaseTestCase/VirtualProjectTestCase.h"

#include <cppunit/extensions/HelperMacros.h>

namespace
{
constexpr const char* pszLocation = "BaseTestCase\\TaskResourceCalendarTestCase";

// One test: its name, the role (entry of m_nEmployeeRoleId) and the two employees (entries of
// m_nEmployeeId) it assigns, the labour intensity and start typed first (none: the task as
// created), the dynamic redistribution, and the start and finish it must give.
struct SCalendarCase {
    const char* pszName;
    int nRole;
    int nEmployees[2];
    const char* pszLabourIntensity;
    const char* pszStart;
    bool bDynamic;
    int nLine;
    const char* pszExpectedStart;
    const char* pszExpectedFinish;
};

const SCalendarCase g_cases[] = {
    {"testResourceEmployeeCalendarCycleDynamicFalse",
     0,
     {32, 34},
     nullptr,
     nullptr,
     false,
     107,
     "02.01.35 00:00",
     "04.01.35 02:00"},
    {"testResourceEmployeeCalendarCycleDynamicTrue",
     0,
     {32, 34},
     nullptr,
     nullptr,
     true,
     130,
     "01.01.35 08:00",
     "03.01.35 10:00"},
    {"testResourceEmployeeCalendarExeption1DynamicFalse",
     2,
     {10, 14},
     "8",
     "01.01.35 08:00",
     false,
     158,
     "01.01.35 08:00",
     "12.01.35 17:00"},
    {"testResourceEmployeeCalendarExeption1DynamicTrue",
     2,
     {10, 14},
     "8",
     "01.01.35 08:00",
     true,
     180,
     "01.01.35 08:00",
     "09.01.35 17:00"},
    {"testResourceEmployeeCalendarExeption2DynamicFalse",
     2,
     {10, 14},
     "8",
     "03.01.35 08:00",
     false,
     202,
     "11.01.35 08:00",
     "16.01.35 17:00"},
    {"testResourceEmployeeCalendarExeption2DynamicTrue",
     2,
     {10, 14},
     "8",
     "03.01.35 08:00",
     true,
     224,
     "04.01.35 08:00",
     "12.01.35 12:00"},
};
} // namespace

class CTaskResourceCalendarTestCase : public CVirtualProjectTestCase
{
    CPPUNIT_TEST_SUITE(CTaskResourceCalendarTestCase);
    CPPUNIT_TEST(testResourceEmployeeCalendarCycleDynamicFalse);
    CPPUNIT_TEST(testResourceEmployeeCalendarCycleDynamicTrue);
    CPPUNIT_TEST(testResourceEmployeeCalendarExeption1DynamicFalse);
    CPPUNIT_TEST(testResourceEmployeeCalendarExeption1DynamicTrue);
    CPPUNIT_TEST(testResourceEmployeeCalendarExeption2DynamicFalse);
    CPPUNIT_TEST(testResourceEmployeeCalendarExeption2DynamicTrue);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        CVirtualProjectTestCase::setUp();
        CreateVirtualTask();
        m_pKalmoroDoc->m_pBase->m_pMainPack->m_bTrustedScheduling = 0;
    }

    // Employee 17 first works on the 2nd at 00:00 and needs 7 + 7 + 2 hours for its half;
    // the two days are counted on the project calendar.
    void testResourceEmployeeCalendarCycleDynamicFalse()
    {
        Run(g_cases[0]);
        SuiteAssertFigure(pszLocation, 104, QStringLiteral("GetScaledTaskLabourIntensity()"),
                          GetScaledTaskLabourIntensity(), "4");
        SuiteAssertFigure(pszLocation, 105, QStringLiteral("GetScaledTaskDuration()"), GetScaledTaskDuration(), "2");
        CheckDates(g_cases[0]);
    }

    // 7 hours of employee 16 on the 1st, 7 + 8 on the 2nd, 7 + 3 on the 3rd; an hour earlier
    // on the 1st ends it an hour earlier.
    void testResourceEmployeeCalendarCycleDynamicTrue()
    {
        Run(g_cases[1]);
        SuiteAssertFigure(pszLocation, 127, QStringLiteral("GetScaledTaskLabourIntensity()"),
                          GetScaledTaskLabourIntensity(), "4");
        SuiteAssertFigure(pszLocation, 128, QStringLiteral("GetScaledTaskDuration()"), GetScaledTaskDuration(), "2.25");
        CheckDates(g_cases[1]);

        SetTaskStartTime(QStringLiteral("01.01.35 07:00"));
        ApplyProperties();
        SuiteAssertDate(pszLocation, 136, "01.01.35 07:00", false, PanelTask().GetStartTime());
        SuiteAssertDate(pszLocation, 137, "03.01.35 09:00", true, PanelTask().GetFinishTime());
    }

    // Employee 7 works the 1st, 2nd, 11th and 12th.
    void testResourceEmployeeCalendarExeption1DynamicFalse() { RunAndCheckDates(g_cases[2]); }
    // 16 hours on each of the 1st and 2nd, then employee 5 alone for four days.
    void testResourceEmployeeCalendarExeption1DynamicTrue() { RunAndCheckDates(g_cases[3]); }
    // Employee 7 first works on the 11th; both begin then.
    void testResourceEmployeeCalendarExeption2DynamicFalse() { RunAndCheckDates(g_cases[4]); }
    // Employee 5 alone from the 4th for five days, both on the 11th, the last 8 hours shared on
    // the 12th.
    void testResourceEmployeeCalendarExeption2DynamicTrue() { RunAndCheckDates(g_cases[5]); }

private:
    void Run(const SCalendarCase& test)
    {
        SetTaskName(QStringLiteral("CTaskResourceCalendarTestCase::") + QString::fromLatin1(test.pszName));
        m_pKalmoroDoc->m_pBase->m_pMainPack->m_bTrustedScheduling = 0;
        SelectTaskType(1);
        if (test.pszLabourIntensity) {
            SetTaskLabourIntensity(QString::fromLatin1(test.pszLabourIntensity));
            SetTaskStartTime(QString::fromLatin1(test.pszStart));
        }
        AssignResource(typeResourceEmployeeRole, m_nEmployeeRoleId[test.nRole]);
        for (int nIndex : test.nEmployees)
            AssignResource(typeResourceEmployee, m_nEmployeeId[nIndex]);
        SetDynamicRedistribution(test.bDynamic);
        ApplyProperties();
    }

    void CheckDates(const SCalendarCase& test)
    {
        SuiteAssertDate(pszLocation, test.nLine, test.pszExpectedStart, false, PanelTask().GetStartTime());
        SuiteAssertDate(pszLocation, test.nLine + 1, test.pszExpectedFinish, true, PanelTask().GetFinishTime());
    }

    void RunAndCheckDates(const SCalendarCase& test)
    {
        Run(test);
        CheckDates(test);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskResourceCalendarTestCase, "TaskResourceCalendar");
