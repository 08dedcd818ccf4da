// Forward and backward passes, task limits, reserve, control time, critical path and the
// sequential finish-time pass on small worked networks over the calendar "Standard"
// (Mon-Fri 08-12, 13-17; Thursday 3 October 2024 is a holiday).
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "foundation/DateTimeText.h"
#include "foundation/Settings.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <limits>

namespace {

// Model time of a day in October 2024 (1 October is a Tuesday) at hh:mm UTC.
qint64 Oct(int nDay, int nHour = 0, int nMinute = 0)
{
    return 1727740800 + qint64(nDay - 1) * 86400 + nHour * 3600 + nMinute * 60;
}

constexpr qint64 H = 3600;

std::string Text(qint64 t)
{
    return FormatDate(t, u"%d.%m.%Y %H:%M").toStdString();
}

} // namespace

class CSchedulePassTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSchedulePassTest);
    CPPUNIT_TEST(testEmptyProject);
    CPPUNIT_TEST(testLinkTypesAndDelays);
    CPPUNIT_TEST(testModesForward);
    CPPUNIT_TEST(testFixedPackFrame);
    CPPUNIT_TEST(testStartedTaskAnchor);
    CPPUNIT_TEST(testTaskOutsidePack);
    CPPUNIT_TEST(testNoDelayChainGlued);
    CPPUNIT_TEST(testBackwardPass);
    CPPUNIT_TEST(testBackwardLimitOffStep);
    CPPUNIT_TEST(testMinStartAndMaxFinish);
    CPPUNIT_TEST(testCriticalPath);
    CPPUNIT_TEST(testReserveKeepsPlan);
    CPPUNIT_TEST(testControlTime);
    CPPUNIT_TEST(testControlTimeShiftsOverNonWorkingDays);
    CPPUNIT_TEST(testControlTimeToleratesOnePercent);
    CPPUNIT_TEST(testFinishTimePass);
    CPPUNIT_TEST(testIncompatibilityGroupOrders);
    CPPUNIT_TEST(testTaskPercentFromStatusDate);
    CPPUNIT_TEST(testCycleEnds);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { g_settings.Editor.nCriticalPathSensitivity = 0; }

    void testEmptyProject()
    {
        CModelFixture fx;
        CPPUNIT_ASSERT_EQUAL(qint64(0), BuildLeftTime(fx.Root(), 3, Oct(1)));
        CPPUNIT_ASSERT_EQUAL(std::numeric_limits<qint64>::max(), BuildRightTime(fx.Root(), 3));
        CPPUNIT_ASSERT_EQUAL(Oct(5), BuildFinishTime(fx.Root(), Oct(5)));
    }

    // A: Tue 1 Oct 08:00, 16 working hours (finish Wed 17:00); B: 8 hours, placed by the
    // link alone (mode 3 from the project start).
    void testLinkTypesAndDelays()
    {
        struct SCase {
            const char* pszName;
            int nTypeLink;
            int nTypeDelay;
            qint64 nDelay;
            double dRelative;
            qint64 timeStart;
            qint64 timeFinish;
        };
        static const SCase cases[] = {
            {"FS", 0, 0, 0, 0.0, Oct(4, 8), Oct(4, 17)}, // across the holiday
            {"FS +2h absolute", 0, 0, 2 * H, 0.0, Oct(4, 8), Oct(4, 17)},
            {"FS -4h absolute", 0, 0, -4 * H, 0.0, Oct(2, 13), Oct(4, 12)},
            {"FS +8h calendar", 0, 1, 8 * H, 0.0, Oct(7, 8), Oct(7, 17)},
            {"FS -4h calendar", 0, 1, -4 * H, 0.0, Oct(2, 13), Oct(4, 12)},
            {"FS +50% relative", 0, 2, 0, 0.5, Oct(7, 8), Oct(7, 17)},
            {"SS", 2, 0, 0, 0.0, Oct(1, 8), Oct(1, 17)},
            {"SS +4h absolute", 2, 0, 4 * H, 0.0, Oct(1, 13), Oct(2, 12)},
            {"SS -2h absolute", 2, 0, -2 * H, 0.0, Oct(1, 8), Oct(1, 17)},
            {"SS +4h calendar", 2, 1, 4 * H, 0.0, Oct(1, 13), Oct(2, 12)},
            {"FF", 3, 0, 0, 0.0, Oct(2, 8), Oct(2, 17)},
            {"FF +8h calendar", 3, 1, 8 * H, 0.0, Oct(4, 8), Oct(4, 17)},
            {"FF -5h absolute", 3, 0, -5 * H, 0.0, Oct(1, 13), Oct(2, 12)},
            {"SF +12h calendar", 4, 1, 12 * H, 0.0, Oct(1, 13), Oct(2, 12)}, // 75% of A done Wed 12:00
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            fx.Root()->m_timeStart = Oct(1);
            CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 16 * H);
            CTask* pB = fx.AddTask(fx.Root(), 3, Oct(1, 8), 8 * H);
            CSerial* pLink = fx.AddLink(pA, pB, c.nTypeLink);
            pLink->m_nTypeDelay = c.nTypeDelay;
            pLink->m_nDelayTime = c.nDelay;
            pLink->m_dDelayRelative = c.dRelative;
            BuildLeftTime(fx.Root(), 3, Oct(1));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " A start", Text(Oct(1, 8)), Text(pA->m_timeStart));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " start", Text(c.timeStart), Text(pB->m_timeStart));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " finish", Text(c.timeFinish), Text(pB->m_timeFinish));
        }
    }

    // B lies later than its predecessor allows it to start.
    void testModesForward()
    {
        struct SCase {
            const char* pszName;
            int nMode;
            qint64 timeStart;
        };
        static const SCase cases[] = {
            {"mode 0 keeps the plan", 0, Oct(8, 8)},
            {"mode 1 re-places unmarked tasks", 1, Oct(2, 8)},
            {"mode 2 re-places unbegun tasks", 2, Oct(2, 8)},
            {"mode 3 only pushes", 3, Oct(8, 8)},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            fx.Root()->m_timeStart = Oct(1);
            CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
            CTask* pB = fx.AddTask(fx.Root(), 3, Oct(8, 8), 8 * H);
            fx.AddLink(pA, pB);
            const qint64 timeLast = BuildLeftTime(fx.Root(), c.nMode, Oct(1));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Text(c.timeStart), Text(pB->m_timeStart));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " result", Text(pB->m_timeFinish), Text(timeLast));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " earliest", pB->m_timeStart, pB->m_timeEarliestStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " latest", pB->m_timeFinish, pB->m_timeLatestFinish);
        }

        // A marked task (build mark 4) is held in mode 1.
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
        CTask* pB = fx.AddTask(fx.Root(), 3, Oct(8, 8), 8 * H);
        fx.AddLink(pA, pB);
        pB->m_nBuildMark = 4;
        BuildLeftTime(fx.Root(), 1, Oct(1));
        CPPUNIT_ASSERT_EQUAL(Text(Oct(8, 8)), Text(pB->m_timeStart));
    }

    void testFixedPackFrame()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CPack* pFixed = fx.AddPack(fx.Root(), 10, Oct(7, 8), Oct(11, 17));
        pFixed->m_bFixTime = 1;
        CPack* pInner = fx.AddPack(pFixed, 20);
        CTask* pA = fx.AddTask(pInner, 21, Oct(1, 8), 8 * H);
        CTask* pFree = fx.AddTask(fx.Root(), 2, Oct(2, 8), 8 * H);
        BuildLeftTime(fx.Root(), 2, Oct(1));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("inside the fixed pack", Text(Oct(7, 8)), Text(pA->m_timeStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("bounded by the project start", Text(Oct(1, 8)), Text(pFree->m_timeStart));
    }

    void testStartedTaskAnchor()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
        CTask* pB = fx.AddTask(fx.Root(), 3, Oct(8, 8), 8 * H);
        fx.AddLink(pA, pB);
        pB->m_dPercent = 0.5;
        BuildLeftTime(fx.Root(), 2, Oct(1));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("begun task not pulled back", Text(Oct(8, 8)), Text(pB->m_timeStart));

        // Pushed when its predecessor now finishes after its start.
        pA->m_resource.SetDuration(80 * H);
        pA->ChangeStartTime(pA->m_timeStart);
        BuildLeftTime(fx.Root(), 2, Oct(1));
        CPPUNIT_ASSERT_MESSAGE("begun task pushed", pB->m_timeStart >= pA->m_timeFinish);
    }

    void testTaskOutsidePack()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CPack* pOther = fx.AddPack(fx.Root(), 10);
        CPack* pMoved = fx.AddPack(fx.Root(), 20);
        CTask* pA = fx.AddTask(pOther, 11, Oct(2, 8), 8 * H);
        CTask* pB = fx.AddTask(pMoved, 21, Oct(1, 8), 8 * H);
        fx.AddLink(pA, pB);
        BuildLeftTime(pMoved, 2, Oct(1));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("outside task keeps its dates", Text(Oct(2, 8)), Text(pA->m_timeStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("its limit still applies", Text(Oct(4, 8)), Text(pB->m_timeStart));
    }

    // A -(no delay)-> B, and C -> B finishing later: A moves so B starts where A finishes.
    void testNoDelayChainGlued()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
        CTask* pB = fx.AddTask(fx.Root(), 3, Oct(2, 8), 8 * H);
        CTask* pC = fx.AddTask(fx.Root(), 4, Oct(1, 8), 24 * H);
        fx.AddLink(pA, pB, 1);
        fx.AddLink(pC, pB, 0);
        BuildLeftTime(fx.Root(), 3, Oct(1));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("B after C", Text(Oct(7, 8)), Text(pB->m_timeStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("A glued to B", Text(Oct(4, 8)), Text(pA->m_timeStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("A ends where B starts", Text(Oct(4, 17)), Text(pA->m_timeFinish));
    }

    void testBackwardPass()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
        CTask* pB = fx.AddTask(fx.Root(), 3, Oct(8, 8), 8 * H);
        CTask* pLong = fx.AddTask(fx.Root(), 4, Oct(1, 8), 56 * H); // to Thu 10 Oct 17:00
        fx.AddLink(pA, pB);
        fx.Root()->UpdateTimeFromChildren();
        BuildLeftTime(fx.Root(), 0, Oct(1));
        const qint64 timeFirst = BuildRightTime(fx.Root(), 2);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("B at the frame finish", Text(Oct(10, 17)), Text(pB->m_timeFinish));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("A right before B", Text(Oct(9, 17)), Text(pA->m_timeFinish));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("the longest task stays", Text(Oct(1, 8)), Text(pLong->m_timeStart));
        CPPUNIT_ASSERT_EQUAL(Text(Oct(1, 8)), Text(timeFirst));
        CPPUNIT_ASSERT_EQUAL(pA->m_timeFinish, pA->m_timeLatestFinish);
    }

    // Calendar "Quarter" (Mondays from 07:45): X of 8 hours ends Friday 4 October 17:00, B of
    // 8 hours follows it from Monday 07:45 to 16:45 and ends the project; A of 4 hours leads
    // B start-start by a quarter of its work (1 hour). A's work begun Friday 16:00 reaches
    // its first hour at B's start: A may end no later than Monday 10:45, off the hour step.
    // Neither A nor B may be put a quarter of an hour after its limit.
    void testBackwardLimitOffStep()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(4, 8);
        fx.Root()->m_timeStatus = Oct(4, 8);
        CTask* pX = fx.AddTask(fx.Root(), 2, Oct(4, 8), 8 * H);
        CTask* pB = fx.AddTask(fx.Root(), 3, Oct(4, 8), 8 * H);
        CTask* pA = fx.AddTask(fx.Root(), 4, Oct(4, 8), 4 * H);
        for (CTask* pTask : {pX, pB, pA})
            pTask->m_nCalendarId = 3;
        fx.AddLink(pX, pB);
        CSerial* pLink = fx.AddLink(pA, pB, typeConnectSerial2SS);
        pLink->m_nTypeDelay = typeDelayRelative;
        pLink->m_dDelayRelative = 0.25;
        fx.Root()->RebuildTime(2, false);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("B after X", Text(Oct(7, 7, 45)), Text(pB->m_timeStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("B ends the project", Text(Oct(7, 16, 45)), Text(fx.Root()->m_timeFinish));

        BuildRightTime(fx.Root(), 2);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("B within the frame", Text(Oct(7, 16, 45)), Text(pB->m_timeFinish));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("B starts", Text(Oct(7, 7, 45)), Text(pB->m_timeStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("A starts on the step", Text(Oct(4, 16)), Text(pA->m_timeStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("A ends by its limit", Text(Oct(7, 10, 45)), Text(pA->m_timeFinish));
        CPPUNIT_ASSERT_MESSAGE("the link holds", CSerialDelay(pLink).After(pA->m_timeStart) <= pB->m_timeStart);
    }

    void testMinStartAndMaxFinish()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 16 * H);
        CTask* pB = fx.AddTask(fx.Root(), 3, Oct(8, 8), 8 * H);
        CTask* pC = fx.AddTask(fx.Root(), 4, Oct(10, 8), 8 * H);
        fx.AddLink(pA, pB);
        fx.AddLink(pB, pC);
        CPPUNIT_ASSERT_EQUAL(Text(Oct(4, 8)), Text(BuildMinStartTime(pB, Oct(1))));
        CPPUNIT_ASSERT_EQUAL(Text(Oct(9, 8)), Text(BuildMinStartTime(pB, Oct(9, 8))));
        // C starts Thu 10 Oct 08:00: B may finish at the end of the working day before.
        CPPUNIT_ASSERT_EQUAL(Text(Oct(9, 17)), Text(BuildMaxFinishTime(pB, std::numeric_limits<qint64>::max())));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("changes nothing", Text(Oct(8, 8)), Text(pB->m_timeStart));
    }

    // A, B, C of 8 hours each in a finish_start chain; D beside them with 2 hours of slack.
    void testCriticalPath()
    {
        struct SCase {
            qint64 nSensitivity;
            int nMarkD;
        };
        static const SCase cases[] = {{0, 0}, {7199, 0}, {7200, 4}};
        for (const SCase& c : cases) {
            CModelFixture fx;
            fx.Root()->m_timeStart = Oct(1);
            CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
            CTask* pB = fx.AddTask(fx.Root(), 3, Oct(2, 8), 8 * H);
            CTask* pC = fx.AddTask(fx.Root(), 4, Oct(4, 8), 8 * H);
            CTask* pD = fx.AddTask(fx.Root(), 5, Oct(1, 8), 22 * H);
            fx.AddLink(pA, pB);
            fx.AddLink(pB, pC);
            g_settings.Editor.nCriticalPathSensitivity = c.nSensitivity;
            BuildCriticalPath(fx.Root());
            const std::string strName = std::to_string(c.nSensitivity);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, 4, pA->GetBuildMark());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, 4, pB->GetBuildMark());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, 4, pC->GetBuildMark());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " float of D", qint64(7200), pD->m_nScheduleMark);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " D", c.nMarkD, pD->GetBuildMark());
        }

        // Start-start with an elapsed delay of 4 hours from A's start, 08:00: B may start at
        // 12:00, which is lunch, so at 13:00, and ends the project. Counted back from there,
        // A may start at 09:00: an hour of float in A's working time. A complete task is
        // never critical.
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
        CTask* pB = fx.AddTask(fx.Root(), 3, Oct(1, 13), 8 * H);
        CSerial* pLink = fx.AddLink(pA, pB, 2);
        pLink->m_nDelayTime = 4 * H;
        g_settings.Editor.nCriticalPathSensitivity = 0;
        BuildCriticalPath(fx.Root());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("SS: float of A", qint64(H), pA->m_nScheduleMark);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("SS: A", 0, pA->GetBuildMark());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("SS: B", 4, pB->GetBuildMark());
        pA->m_dPercent = 1.0;
        BuildCriticalPath(fx.Root());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("complete task", 0, pA->GetBuildMark());
    }

    void testReserveKeepsPlan()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
        CTask* pB = fx.AddTask(fx.Root(), 3, Oct(2, 8), 8 * H);
        CTask* pLong = fx.AddTask(fx.Root(), 4, Oct(1, 8), 40 * H); // to Tue 8 Oct 17:00
        fx.AddLink(pA, pB);
        fx.Root()->UpdateTimeFromChildren();
        BuildReserveTime(fx.Root(), Oct(1));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("plan kept", Text(Oct(2, 8)), Text(pB->m_timeStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("plan kept", Text(Oct(1, 8)), Text(pA->m_timeStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("earliest start of B", Text(Oct(2, 8)), Text(pB->m_timeEarliestStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("latest finish of B", Text(Oct(8, 17)), Text(pB->m_timeLatestFinish));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("latest finish of A", Text(Oct(7, 17)), Text(pA->m_timeLatestFinish));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("the long task has no float", Text(Oct(8, 17)), Text(pLong->m_timeLatestFinish));
    }

    void testControlTime()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pLate = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);      // should have begun
        CTask* pDone = fx.AddTask(fx.Root(), 3, Oct(4, 8), 8 * H);      // complete, finishes later
        CTask* pPrev = fx.AddTask(fx.Root(), 4, Oct(1, 8), 16 * H);
        CTask* pBegun = fx.AddTask(fx.Root(), 5, Oct(1, 13), 8 * H);    // begun before pPrev ends
        pDone->SetPercent(1.0);
        pBegun->SetPercent(0.5);
        CSerial* pViolated = fx.AddLink(pPrev, pBegun);
        Q_UNUSED(pViolated);
        CSerials listDetached;
        BuildControlTime(fx.Root(), Oct(2, 8), &listDetached);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("unbegun task starts at the control time", Text(Oct(2, 8)),
                                     Text(pLate->m_timeStart));
        // Wed 08:00 is the end of Tuesday's work: the admissible finish at or before it.
        CPPUNIT_ASSERT_EQUAL_MESSAGE("complete task finishes at the control time", Text(Oct(1, 17)),
                                     Text(pDone->m_timeFinish));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("violated link detached", qsizetype(1), listDetached.GetCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), pBegun->m_serialsPrevious.GetCount());
        for (CSerial* pSerial : listDetached) {
            pSerial->m_pStart->m_serialsNext.AddTail(pSerial);
            pSerial->m_pFinish->m_serialsPrevious.AddTail(pSerial);
        }

        // Without a list the link is deleted from the project.
        BuildControlTime(fx.Root(), Oct(2, 8), nullptr);
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), pBegun->m_serialsPrevious.GetCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.Root()->m_serials.GetCount());
    }

    // A begun task of 16 hours is shifted so that its progress sits at the control time, or
    // a step before it, also where the shift crosses a weekend or the holiday: the start
    // asked a day before a Monday start lies in the weekend and comes back as that Monday.
    void testControlTimeShiftsOverNonWorkingDays()
    {
        struct SCase {
            const char* pszName;
            qint64 timeStart;
            double dPercent;
            qint64 timeControl;
            qint64 timeShiftedStart;
            qint64 timeShiftedFinish;
        };
        static const SCase cases[] = {
            // Half done by Mon 17:00: the eight hours end at Mon 12:00 from Fri 13:00.
            {"ahead, back over the weekend", Oct(7, 8), 0.5, Oct(7, 12), Oct(4, 13), Oct(8, 12)},
            {"ahead, back over the holiday", Oct(4, 8), 0.5, Oct(2, 12), Oct(1, 13), Oct(4, 12)},
            // Two hours done by Wed 10:00: they end at 12:00 from 10:00, then the step back.
            {"behind, later past the holiday", Oct(2, 8), 0.125, Oct(2, 12), Oct(2, 9), Oct(7, 9)},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            fx.Root()->m_timeStart = Oct(1);
            CTask* pTask = fx.AddTask(fx.Root(), 2, c.timeStart, 16 * H);
            pTask->SetPercent(c.dPercent);
            BuildControlTime(fx.Root(), c.timeControl, nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " start", Text(c.timeShiftedStart),
                                         Text(pTask->m_timeStart));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " finish", Text(c.timeShiftedFinish),
                                         Text(pTask->m_timeFinish));
            CPPUNIT_ASSERT_MESSAGE(std::string(c.pszName) + " progress", pTask->GetProgressTime() <= c.timeControl);
        }
    }

    // 16 hours from Wed 08:00, control time Wed 12:00: a quarter of the task has elapsed. A
    // reported percent 0.01 above that keeps the task; 0.02 above shifts it back.
    void testControlTimeToleratesOnePercent()
    {
        struct SCase {
            double dPercent;
            bool bShifted;
        };
        static const SCase cases[] = {{0.26, false}, {0.27, true}};
        for (const SCase& c : cases) {
            CModelFixture fx;
            fx.Root()->m_timeStart = Oct(1);
            CTask* pTask = fx.AddTask(fx.Root(), 2, Oct(2, 8), 16 * H);
            pTask->SetPercent(c.dPercent);
            BuildControlTime(fx.Root(), Oct(2, 12), nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.dPercent), c.bShifted, pTask->m_timeStart != Oct(2, 8));
        }
    }

    void testFinishTimePass()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pA = fx.AddTask(fx.Root(), 3, Oct(1, 8), 8 * H);
        CTask* pB = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
        CTask* pM = fx.AddTask(fx.Root(), 4, Oct(1, 8), 0); // milestone
        fx.Root()->m_timeFinish = Oct(31, 17); // room behind the tasks
        const qint64 timeLast = BuildFinishTime(fx.Root(), Oct(1, 8));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("smaller id first", Text(Oct(1, 8)), Text(pB->m_timeStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("the other at its finish", Text(Oct(2, 8)), Text(pA->m_timeStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("a milestone overlaps nothing", Text(Oct(1, 8)), Text(pM->m_timeStart));
        CPPUNIT_ASSERT_EQUAL(Text(Oct(2, 17)), Text(timeLast));
    }

    void testIncompatibilityGroupOrders()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
        CTask* pB = fx.AddTask(fx.Root(), 3, Oct(1, 8), 8 * H);
        CIncompatibl* pGroup = new CIncompatibl;
        fx.Root()->m_incompatibls.AddTail(pGroup);
        pGroup->AddTask(pA);
        pGroup->AddTask(pB);
        fx.Root()->RebuildTime(3, true);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("first by id", Text(Oct(1, 8)), Text(pA->m_timeStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("second after it", Text(Oct(2, 8)), Text(pB->m_timeStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("temporary links gone", qsizetype(0), pB->m_serialsPrevious.GetCount());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("rolled up", Text(Oct(2, 17)), Text(fx.Root()->m_timeFinish));
    }

    void testTaskPercentFromStatusDate()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        fx.Root()->m_timeStatus = Oct(2, 8);
        CTask* pDone = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
        CTask* pHalf = fx.AddTask(fx.Root(), 3, Oct(1, 8), 16 * H);
        CTask* pLater = fx.AddTask(fx.Root(), 4, Oct(4, 8), 8 * H);
        BuildTaskPercent(fx.Root());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("finished by the status date", 1.0, pDone->m_dPercent);
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE("half the work elapsed", 0.5, pHalf->m_dPercent, 1e-9);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("not begun", 0.0, pLater->m_dPercent);
    }

    // A damaged file can carry a cycle the editor would refuse: the passes end and say so.
    void testCycleEnds()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
        CTask* pB = fx.AddTask(fx.Root(), 3, Oct(2, 8), 8 * H);
        CTask* pC = fx.AddTask(fx.Root(), 4, Oct(1, 8), 8 * H);
        CTask* pFree = fx.AddTask(fx.Root(), 5, Oct(2, 8), 8 * H);
        fx.AddLink(pA, pB);
        fx.AddLink(pB, pC);
        fx.AddLink(pC, pA);
        fx.AddLink(pB, pFree, 1); // a no-delay chain waiting on the cycle
        for (int nMode = 0; nMode < 4; ++nMode) {
            SPassReport report;
            BuildLeftTime(fx.Root(), nMode, Oct(1), &report);
            CPPUNIT_ASSERT_MESSAGE("forward reports the cycle", report.m_bCycle);
            CPPUNIT_ASSERT_EQUAL(qsizetype(4), report.m_listUnplacedIds.size());
            SPassReport reportBack;
            BuildRightTime(fx.Root(), nMode, &reportBack);
            CPPUNIT_ASSERT_MESSAGE("backward reports the cycle", reportBack.m_bCycle);
        }
        SPassReport report;
        BuildCriticalPath(fx.Root(), &report);
        CPPUNIT_ASSERT(report.m_bCycle);
        BuildFinishTime(fx.Root(), Oct(1));
        fx.Root()->RebuildTimeBackward();
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSchedulePassTest, "Model");
