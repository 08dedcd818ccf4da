// Task times, durations and progress over the small pool tests/data/model/tasktime.xml:
// calendar 1 "Standard" Mon-Fri 08-12, 13-17 with Wednesday 10 July 2024 off, calendar 2
// "Straight" Mon-Fri 08-17, calendar 3 "Six" Mon-Fri 08-14. Employees of role 11001:
// 1101 on calendar 1, 1201 on calendar 3, 1301 without calendar (team 11002 has none),
// 1401 without calendar of team 11001 (calendar 1). 1 July 2024 is a Monday.
#include "tests/PoolCacheFixture.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskMoveMemo.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlNode.h"

#include <QDateTime>
#include <QFile>

#include <cppunit/extensions/HelperMacros.h>

#include <limits>
#include <memory>
#include <random>
#include <string>

namespace
{
constexpr qint64 nHour = 3600;

// Model time of a day of July 2024 at hh:mm.
qint64 At(int nDay, int nHourOfDay, int nMinute = 0)
{
    return July2024(nDay) + nHourOfDay * nHour + nMinute * 60;
}

std::string Txt(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
}

std::unique_ptr<CResourceReference> LoadTaskTimePool()
{
    auto pPool = std::make_unique<CResourceReference>();
    QFile file(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/model/tasktime.xml"));
    CPPUNIT_ASSERT_MESSAGE("task time pool", file.open(QIODevice::ReadOnly));
    CPPUNIT_ASSERT_MESSAGE("task time pool parses", pPool->m_pXmlDocument.LoadBytes(file.readAll()));
    pPool->BuildCaches();
    return pPool;
}

// A project root over the pool with tasks in it; the root is deleted before the pool.
class CTimeProject
{
public:
    explicit CTimeProject(int nCalendarId, bool bTrusted) : m_pPool(LoadTaskTimePool()), m_pRoot(new CPack)
    {
        m_pRoot->m_nId = 1;
        m_pRoot->m_nReferenceMode = 1;
        m_pRoot->m_pReference = m_pPool.get();
        m_pRoot->m_nCalendarId = nCalendarId;
        m_pRoot->m_bTrustedScheduling = bTrusted ? 1 : 0;
        m_pRoot->m_config->m_nStepTime = nHour;
    }
    ~CTimeProject() { delete m_pRoot; }
    CTimeProject(const CTimeProject&) = delete;
    CTimeProject& operator=(const CTimeProject&) = delete;

    CPack* Root() const { return m_pRoot; }

    CPack* AddPack(qint64 nId, int nCalendarId)
    {
        CPack* pPack = new CPack;
        pPack->m_nId = nId;
        pPack->m_nReferenceMode = 2;
        pPack->m_nCalendarId = nCalendarId;
        pPack->m_pParent = m_pRoot;
        m_pRoot->m_packs.AddTail(pPack);
        m_pRoot->RegisterShape(pPack);
        return pPack;
    }

    // A task with the given times and duration (effort equal to the duration).
    CTask* AddTask(qint64 nId, qint64 tStart, qint64 tFinish, qint64 nDuration, CPack* pParent = nullptr)
    {
        pParent = pParent ? pParent : m_pRoot;
        CTask* pTask = new CTask;
        pTask->m_nId = nId;
        pTask->m_timeStart = tStart;
        pTask->m_timeFinish = tFinish;
        pTask->m_resource.SetDuration(nDuration);
        pTask->m_resource.SetLabourIntensity(nDuration);
        pTask->m_pParent = pParent;
        pParent->m_tasks.AddTail(pTask);
        m_pRoot->RegisterShape(pTask);
        return pTask;
    }

    CSerial* AddLink(CTask* pStart, CTask* pFinish, int nTypeLink)
    {
        CSerial* pSerial = new CSerial(pStart, pFinish, nTypeLink);
        m_pRoot->m_serials.AddTail(pSerial);
        return pSerial;
    }

private:
    std::unique_ptr<CResourceReference> m_pPool;
    CPack* m_pRoot;
};

// An employee assignment with utilisation and efficiency 1.
CResourceVirtual* AddEmployee(CTask* pTask, int nId, qint64 nVolume)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->m_dUtilization = 1.0;
    pVirtual->m_dEfficiency = 1.0;
    pVirtual->SetVolume(nVolume);
    pTask->m_resource.EditResourceVirtuals(typeResourceEmployee).InsertSorted(pVirtual);
    return pVirtual;
}
} // namespace

class CTaskTimeTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTaskTimeTest);
    CPPUNIT_TEST(testValidStartAndFinish);
    CPPUNIT_TEST(testChangeStartKeepsDuration);
    CPPUNIT_TEST(testChangeFinishKeepsDuration);
    CPPUNIT_TEST(testEmployeeCalendarsDecideInCapacityMode);
    CPPUNIT_TEST(testPrimaryStartOverResources);
    CPPUNIT_TEST(testDynamicRedistributionOnMove);
    CPPUNIT_TEST(testBookedTaskIsNotMoved);
    CPPUNIT_TEST(testWorkDurationAndPercentAtTime);
    CPPUNIT_TEST(testTimeAtPercentAndProgress);
    CPPUNIT_TEST(testProgressTimeNearTheLimits);
    CPPUNIT_TEST(testWorkSecondsPerDayAndWeek);
    CPPUNIT_TEST(testResourceCalendarSource);
    CPPUNIT_TEST(testTimeSheetFinishTime);
    CPPUNIT_TEST(testRedistributionNeeded);
    CPPUNIT_TEST(testUpdateResourceTimesInCapacityMode);
    CPPUNIT_TEST(testNoDelayChain);
    CPPUNIT_TEST(testAlignNoDelayChain);
    CPPUNIT_TEST(testAlignNoDelayChainHonoursOtherLinks);
    CPPUNIT_TEST(testAlignProgressTime);
    CPPUNIT_TEST(testAlignProgressTimeOfBookedTaskEnds);
    CPPUNIT_TEST(testLoadPatchXML);
    CPPUNIT_TEST(testTimeOnlyMovesAgainstWholeMoves);
    CPPUNIT_TEST(testTrustedSchedulingAndCalendarKindOverGeneratedTrees);
    CPPUNIT_TEST_SUITE_END();

public:
    // Deadline-driven on the "Straight" calendar (08-17), and the same questions in
    // capacity-driven mode without resources, which fall back to the task calendar.
    void testValidStartAndFinish()
    {
        struct SCase {
            const char* pszName;
            bool bTrusted;
            int bPrimaryStart;
            qint64 nDuration;
            bool bStart; // GetValidStartTime, else GetValidFinishTime
            qint64 t;
            qint64 tExpected;
        };
        static const SCase cases[] = {
            {"start at 17:00 moves to the next morning", true, 0, 9 * nHour, true, At(1, 17), At(2, 8)},
            {"start at 12:00 stays", true, 0, 9 * nHour, true, At(1, 12), At(1, 12)},
            {"start on Friday evening moves to Monday", true, 0, 9 * nHour, true, At(5, 18), At(8, 8)},
            {"primary start at 12:00 goes to the next working day", true, 1, 9 * nHour, true, At(1, 12), At(2, 8)},
            {"milestone at 17:00 stays", true, 0, 0, true, At(1, 17), At(1, 17)},
            {"finish at 07:00 is the previous evening", true, 0, 9 * nHour, false, At(2, 7), At(1, 17)},
            {"finish at 12:00 stays", true, 0, 9 * nHour, false, At(2, 12), At(2, 12)},
            {"primary-start finish of one day", true, 1, 9 * nHour, false, At(2, 12), At(1, 17)},
            {"capacity: start at 17:00", false, 0, 9 * nHour, true, At(1, 17), At(2, 8)},
            {"capacity: milestone at 17:00 stays", false, 0, 0, true, At(1, 17), At(1, 17)},
            {"capacity: finish at 07:00", false, 0, 9 * nHour, false, At(2, 7), At(1, 17)},
            {"capacity: milestone finish at 08:00 stays", false, 0, 0, false, At(2, 8), At(2, 8)},
        };
        for (const SCase& c : cases) {
            CTimeProject project(2, c.bTrusted);
            CTask* pTask = project.AddTask(11, At(1, 8), At(1, 17), c.nDuration);
            pTask->m_bPrimaryStart = c.bPrimaryStart;
            const qint64 t = c.bStart ? pTask->GetValidStartTime(c.t) : pTask->GetValidFinishTime(c.t);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Txt(c.tExpected), Txt(t));
        }
    }

    // A wished start of Tuesday 09:10 becomes 10:00 (step 3600); 16 hours then run over the
    // holiday on Wednesday to Friday 10:00, in both modes.
    void testChangeStartKeepsDuration()
    {
        for (bool bTrusted : {true, false}) {
            const std::string strMode = bTrusted ? "deadline: " : "capacity: ";
            CTimeProject project(1, bTrusted);
            CTask* pTask = project.AddTask(11, At(1, 8), At(2, 17), 16 * nHour);
            pTask->ChangeStartTime(At(9, 9, 10));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strMode + "start", Txt(At(9, 10)), Txt(pTask->GetStartTime()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strMode + "finish", Txt(At(12, 10)), Txt(pTask->GetFinishTime()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strMode + "duration", 16 * nHour, pTask->GetDuration());

            // 12:00 is the lunch break: the start goes to 13:00.
            pTask->ChangeStartTime(At(8, 11, 30));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strMode + "start after the break", Txt(At(8, 13)), Txt(pTask->GetStartTime()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strMode + "finish after the break", Txt(At(11, 12)),
                                         Txt(pTask->GetFinishTime()));
        }
        // A milestone asked to start at the end of a working day stays there.
        CTimeProject project(1, true);
        CTask* pMilestone = project.AddTask(12, At(1, 8), At(1, 8), 0);
        pMilestone->ChangeStartTime(At(2, 17));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("milestone start", Txt(At(2, 17)), Txt(pMilestone->GetStartTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("milestone finish", Txt(At(2, 17)), Txt(pMilestone->GetFinishTime()));
        pMilestone->ChangeStartTime(At(6, 10));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("milestone on Saturday", Txt(At(8, 8)), Txt(pMilestone->GetStartTime()));
    }

    // A wished finish of Thursday 12:30 becomes 13:00, then the end of work before it,
    // 12:00; 16 hours before it start on Monday 13:00 (Wednesday is off).
    void testChangeFinishKeepsDuration()
    {
        for (bool bTrusted : {true, false}) {
            const std::string strMode = bTrusted ? "deadline: " : "capacity: ";
            CTimeProject project(1, bTrusted);
            CTask* pTask = project.AddTask(11, At(1, 8), At(2, 17), 16 * nHour);
            pTask->ChangeFinishTime(At(11, 12, 30));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strMode + "finish", Txt(At(11, 12)), Txt(pTask->GetFinishTime()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strMode + "start", Txt(At(8, 13)), Txt(pTask->GetStartTime()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strMode + "duration", 16 * nHour, pTask->GetDuration());
        }
        // Primary start in deadline mode: the start moves back to the beginning of its day.
        CTimeProject project(1, true);
        CTask* pTask = project.AddTask(11, At(1, 8), At(2, 17), 16 * nHour);
        pTask->m_bPrimaryStart = 1;
        pTask->ChangeFinishTime(At(11, 12, 30));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("primary start", Txt(At(8, 8)), Txt(pTask->GetStartTime()));
    }

    // 12 hours of an employee on the six-hour calendar: capacity-driven scheduling follows
    // the employee (Mon 08:00 - Tue 14:00), deadline-driven the project calendar (Tue 12:00);
    // with the primary calendar the employee works on the task's calendar.
    void testEmployeeCalendarsDecideInCapacityMode()
    {
        struct SCase {
            const char* pszName;
            bool bTrusted;
            int bPrimaryCalendar;
            qint64 tFinish;
        };
        static const SCase cases[] = {
            {"capacity-driven", false, 0, At(9, 14)},
            {"deadline-driven", true, 0, At(9, 12)},
            {"capacity-driven, primary calendar", false, 1, At(9, 12)},
        };
        for (const SCase& c : cases) {
            CTimeProject project(1, c.bTrusted);
            CTask* pTask = project.AddTask(11, At(1, 8), At(1, 17), 12 * nHour);
            pTask->m_bPrimaryCalendar = c.bPrimaryCalendar;
            AddEmployee(pTask, 1201, 12 * nHour);
            pTask->ChangeStartTime(At(8, 8));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " start", Txt(At(8, 8)), Txt(pTask->GetStartTime()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " finish", Txt(c.tFinish),
                                         Txt(pTask->GetFinishTime()));
        }
        // The employee's day ends at 14:00: a wished finish of 16:00 ends there.
        CTimeProject project(1, false);
        CTask* pTask = project.AddTask(11, At(1, 8), At(1, 17), 12 * nHour);
        AddEmployee(pTask, 1201, 12 * nHour);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("valid finish", Txt(At(9, 14)), Txt(pTask->GetValidFinishTime(At(9, 16))));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("valid start", Txt(At(9, 8)), Txt(pTask->GetValidStartTime(At(8, 15))));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("balance finish", Txt(At(9, 14)),
                                     Txt(pTask->GetCalendarBalanceFinishTime2(At(8, 8), 1)));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("balance start", Txt(At(8, 8)),
                                     Txt(pTask->GetCalendarBalanceStartTime2(At(9, 14), 0)));
    }

    // Primary start over the resources: starts and working time count from the beginning of
    // the employee's next working day; RebuildDuration counts from there too.
    void testPrimaryStartOverResources()
    {
        CTimeProject project(1, false);
        CTask* pTask = project.AddTask(11, At(8, 8), At(9, 14), 12 * nHour);
        pTask->m_bPrimaryStart = 1;
        AddEmployee(pTask, 1201, 12 * nHour);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("valid start", Txt(At(9, 8)), Txt(pTask->GetValidStartTime(At(8, 10))));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("valid finish", Txt(At(9, 14)), Txt(pTask->GetValidFinishTime(At(9, 16))));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("primary start", Txt(At(8, 8)), Txt(pTask->GetPrimaryStartTime(At(8, 10), 0)));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("work from the next day's start", 6 * nHour,
                                     pTask->GetWorkDuration(At(8, 10), At(9, 17)));
        pTask->m_bPrimaryStart = 0;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("work from the time itself", 10 * nHour,
                                     pTask->GetWorkDuration(At(8, 10), At(9, 17)));

        CTimeProject trusted(1, true);
        CTask* pTrusted = trusted.AddTask(12, At(8, 8), At(8, 17), 8 * nHour);
        pTrusted->m_bPrimaryStart = 1;
        pTrusted->RebuildDuration(At(8, 10), At(9, 17));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("rebuilt duration", 8 * nHour, pTrusted->GetDuration());
    }

    // Dynamic redistribution: two employees of one role on days of 8 and 6 hours share 16
    // hours so that both end together; the task then ends where they do.
    void testDynamicRedistributionOnMove()
    {
        CTimeProject project(1, false);
        project.Root()->m_bRedistributionDynamic = 1;
        CTask* pTask = project.AddTask(11, At(1, 8), At(1, 17), 8 * nHour);
        AddEmployee(pTask, 1101, 8 * nHour);
        AddEmployee(pTask, 1201, 8 * nHour);
        CPPUNIT_ASSERT_MESSAGE("dynamic", pTask->IsRedistributionDynamic());
        pTask->ChangeStartTime(At(8, 8));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("start", Txt(At(8, 8)), Txt(pTask->GetStartTime()));
        CPPUNIT_ASSERT_MESSAGE("ends together", !pTask->IsRedistributionNeeded(pTask->GetStartTime(), 0));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("finish", Txt(At(9, 9)), Txt(pTask->GetFinishTime()));
        const CResourceVirtuals& employees = pTask->m_resource.GetResourceVirtuals(typeResourceEmployee);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("work kept", 16 * nHour,
                                     employees.GetHead()->GetVolume() + employees.GetTail()->GetVolume());
    }

    void testBookedTaskIsNotMoved()
    {
        for (bool bTrusted : {true, false}) {
            CTimeProject project(1, bTrusted);
            CTask* pTask = project.AddTask(11, At(1, 8), At(2, 17), 16 * nHour);
            CResourceVirtual* pVirtual = AddEmployee(pTask, 1101, 16 * nHour);
            pVirtual->GetTimeSheets().AddPeriod(At(1, 8), At(1, 12), 1);
            pTask->ChangeFinishTime(At(4, 17));
            pTask->ChangeStartTime(At(3, 8));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(bTrusted ? "deadline start" : "capacity start", Txt(At(1, 8)),
                                         Txt(pTask->GetStartTime()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(bTrusted ? "deadline finish" : "capacity finish", Txt(At(2, 17)),
                                         Txt(pTask->GetFinishTime()));
        }
    }

    // A 16-hour task from Monday 8 July 08:00 to Tuesday 17:00.
    void testWorkDurationAndPercentAtTime()
    {
        for (bool bTrusted : {true, false}) {
            const std::string strMode = bTrusted ? "deadline: " : "capacity: ";
            CTimeProject project(1, bTrusted);
            CTask* pTask = project.AddTask(11, At(8, 8), At(9, 17), 16 * nHour);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strMode + "work over the holiday", 16 * nHour,
                                         pTask->GetWorkDuration(At(9, 8), At(11, 17)));
            struct SCase {
                const char* pszName;
                qint64 t;
                double dExpected;
            };
            static const SCase cases[] = {
                {"before the start", At(8, 7), 0.0}, {"at the start", At(8, 8), 0.0},
                {"after one day", At(8, 17), 0.5},   {"in the lunch break", At(8, 12, 30), 0.25},
                {"at the finish", At(9, 17), 1.0},   {"after the finish", At(10, 8), 1.0},
            };
            for (const SCase& c : cases)
                CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strMode + c.pszName, c.dExpected, pTask->GetPercentAtTime(c.t),
                                                     1e-12);
        }
        CTimeProject project(1, true);
        CTask* pMilestone = project.AddTask(12, At(8, 8), At(8, 8), 0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE("milestone at its time", 1.0, pMilestone->GetPercentAtTime(At(8, 8)), 0.0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE("milestone before", 0.0, pMilestone->GetPercentAtTime(At(8, 7)), 0.0);
    }

    // A task dated near the 64-bit limits with part of its work done: the progress time is
    // counted on the calendar without expanding it beyond the model's time (before, the
    // calendar was built day by day towards the asked time until memory ran out). Past the
    // year 3000 the work runs on from the start; before 1899 it begins at the sentinel year.
    void testProgressTimeNearTheLimits()
    {
        constexpr qint64 tMax = std::numeric_limits<qint64>::max();
        constexpr qint64 tMin = std::numeric_limits<qint64>::min();
        constexpr qint64 nDay = 86400;
        const struct {
            const char* pszName;
            qint64 tStart;
            qint64 tFinish;
            qint64 tExpected;
        } cases[] = {
            {"near the upper limit", tMax - 20 * nDay, tMax - nDay, tMax - 20 * nDay + 8 * nHour},
            {"near the lower limit", tMin + nDay, tMin + 20 * nDay, tMin + 20 * nDay},
            {"across the whole range", tMin + nDay, tMax - nDay, CCalendar::tYear1899 + 8 * nHour},
        };
        for (const auto& c : cases) {
            CTimeProject project(1, false);
            CTask* pTask = project.AddTask(11, c.tStart, c.tFinish, 16 * nHour);
            pTask->m_dPercent = 0.5;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.tExpected, pTask->GetProgressTime());
            CCalendar* pCalendar = project.Root()->GetReference()->GetCalendar(1, 0, 6, 0);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pCalendar != nullptr);
            const CPeriods& cache = pCalendar->m_periodsCache->m_periods;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, cache.m_nCount < 1000);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, cache.m_pHead->m_tStart >= CCalendar::tYear1899);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, cache.m_pTail->m_tFinish <= CCalendar::tYear3001);
        }
    }

    void testTimeAtPercentAndProgress()
    {
        CTimeProject project(1, false);
        CTask* pTask = project.AddTask(11, At(8, 8), At(9, 17), 16 * nHour);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("0 %", Txt(At(8, 8)), Txt(pTask->GetTimeAtPercent(0.0)));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("50 %", Txt(At(8, 17)), Txt(pTask->GetTimeAtPercent(0.5)));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("100 %", Txt(At(9, 17)), Txt(pTask->GetTimeAtPercent(1.0)));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("25 % remaining", Txt(At(9, 13)), Txt(pTask->GetTimeAtRemainingPercent(0.25)));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("all remaining", Txt(At(8, 8)), Txt(pTask->GetTimeAtRemainingPercent(1.0)));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("nothing remaining", Txt(At(9, 17)), Txt(pTask->GetTimeAtRemainingPercent(0.0)));

        pTask->m_dPercent = 0.5;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("progress at 50 %", Txt(At(8, 17)), Txt(pTask->GetProgressTime()));
        pTask->m_dPercent = 1.0;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("progress at 100 %", Txt(At(9, 17)), Txt(pTask->GetProgressTime()));

        // Effort done: effort x percent, halves away from zero.
        pTask->m_resource.SetLabourIntensity(3);
        pTask->m_dPercent = 0.5;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("effort done rounds up", qint64(2), pTask->GetLabourIntensityDone());
        pTask->m_resource.SetLabourIntensity(10000);
        pTask->m_dPercent = 0.25;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("effort done", qint64(2500), pTask->GetLabourIntensityDone());

        // A booking that ends before the middle of the work bounds the time at 50 %.
        CTimeProject booked(1, false);
        CTask* pBooked = booked.AddTask(12, At(8, 8), At(9, 17), 16 * nHour);
        CResourceVirtual* pVirtual = AddEmployee(pBooked, 1101, 16 * nHour);
        pVirtual->GetTimeSheets().AddPeriod(At(8, 8), At(8, 10), 1);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("50 % with a booking", Txt(At(8, 10)), Txt(pBooked->GetTimeAtPercent(0.5)));
    }

    void testWorkSecondsPerDayAndWeek()
    {
        CTimeProject project(1, false);
        CTask* pTask = project.AddTask(11, At(8, 8), At(9, 17), 16 * nHour);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("day without resources", qint64(28800), pTask->GetWorkSecondsPerDay());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("week without resources", qint64(144000), pTask->GetWorkSecondsPerWeek());
        AddEmployee(pTask, 1101, 8 * nHour);
        AddEmployee(pTask, 1201, 8 * nHour);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("day of 8 and 6 hours", qint64(21600), pTask->GetWorkSecondsPerDay());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("week of 40 and 30 hours", qint64(108000), pTask->GetWorkSecondsPerWeek());
        pTask->m_bPrimaryCalendar = 1;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("day on the primary calendar", qint64(28800), pTask->GetWorkSecondsPerDay());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("week on the primary calendar", qint64(144000), pTask->GetWorkSecondsPerWeek());

        // Only an employee role assigned: the project calendar counts.
        CTask* pRoleTask = project.AddTask(12, At(8, 8), At(9, 17), 16 * nHour);
        pRoleTask->m_nCalendarId = 3;
        pRoleTask->m_resource.EditResourceVirtuals(typeResourceEmployeeRole).InsertSorted(new CResourceVirtual(11001));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("role only", qint64(21600), pRoleTask->GetWorkSecondsPerDay());
    }

    void testResourceCalendarSource()
    {
        CTimeProject project(0, false);
        CTask* pTask = project.AddTask(11, At(8, 8), At(9, 17), 16 * nHour);
        CPack* pPack = project.AddPack(20, 3);
        CTask* pInPack = project.AddTask(21, At(8, 8), At(9, 17), 16 * nHour, pPack);
        CTask* pPrimary = project.AddTask(12, At(8, 8), At(9, 17), 16 * nHour);
        pPrimary->m_bPrimaryCalendar = 1;
        CTask* pOwn = project.AddTask(13, At(8, 8), At(9, 17), 16 * nHour);
        pOwn->m_nCalendarId = 2;
        struct SCase {
            const char* pszName;
            CTask* pTask;
            int nType;
            int nId;
            int nExpected;
        };
        const SCase cases[] = {
            {"employee with own calendar", pTask, typeResourceEmployee, 1101, 0},
            {"employee of a team with calendar", pTask, typeResourceEmployee, 1401, 1},
            {"team with calendar", pTask, typeResourceTeam, 11001, 1},
            {"nothing below the root", pTask, typeResourceEmployee, 1301, 4},
            {"team without calendar", pTask, typeResourceTeam, 11002, 4},
            {"task's own calendar", pOwn, typeResourceEmployee, 1301, 2},
            {"work package's calendar", pInPack, typeResourceEmployee, 1301, 3},
            {"primary calendar", pPrimary, typeResourceEmployee, 1101, 4},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, c.pTask->GetResourceCalendarSource(c.nType, c.nId));
    }

    void testTimeSheetFinishTime()
    {
        CTimeProject project(1, false);
        CTask* pTask = project.AddTask(11, At(8, 8), At(9, 17), 16 * nHour);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("no employees", qint64(0), pTask->GetTimeSheetFinishTime());
        CResourceVirtual* pBooked = AddEmployee(pTask, 1101, 8 * nHour);
        pBooked->GetTimeSheets().AddPeriod(At(8, 8), At(8, 12), 1);
        pBooked->m_nVolumeOpen = 4 * nHour;
        // Four open hours after the booking: Monday 13:00 - 17:00.
        CPPUNIT_ASSERT_EQUAL_MESSAGE("open work after the booking", Txt(At(8, 17)),
                                     Txt(pTask->GetTimeSheetFinishTime()));
        pBooked->m_dUtilization = 0.5;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("half utilisation", Txt(At(9, 12)), Txt(pTask->GetTimeSheetFinishTime()));
        pBooked->m_nVolumeOpen = 0;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("nothing open", Txt(At(8, 12)), Txt(pTask->GetTimeSheetFinishTime()));
        AddEmployee(pTask, 1201, 8 * nHour);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("an employee without bookings", Txt(At(9, 17)),
                                     Txt(pTask->GetTimeSheetFinishTime()));
    }

    void testRedistributionNeeded()
    {
        CTimeProject project(1, false);
        // Same role, calendars of 8 and 6 hours: 8 hours each do not end together.
        CTask* pTask = project.AddTask(11, At(8, 8), At(8, 17), 8 * nHour);
        AddEmployee(pTask, 1101, 8 * nHour);
        CPPUNIT_ASSERT_MESSAGE("one employee", !pTask->IsRedistributionNeeded(At(8, 8), 0));
        AddEmployee(pTask, 1201, 8 * nHour);
        CPPUNIT_ASSERT_MESSAGE("ends differ", pTask->IsRedistributionNeeded(At(8, 8), 0));
        CPPUNIT_ASSERT_MESSAGE("starts differ", pTask->IsRedistributionNeeded(At(9, 17), 1));

        // Both on calendar 1 (1401 through its team): they end and begin together.
        CTask* pEven = project.AddTask(12, At(8, 8), At(8, 17), 8 * nHour);
        AddEmployee(pEven, 1101, 8 * nHour);
        AddEmployee(pEven, 1401, 8 * nHour);
        CPPUNIT_ASSERT_MESSAGE("even forward", !pEven->IsRedistributionNeeded(At(8, 8), 0));
        CPPUNIT_ASSERT_MESSAGE("even backward", !pEven->IsRedistributionNeeded(At(9, 17), 1));
        // An employee without a rate needs no time and ends at once.
        CTask* pIdle = project.AddTask(13, At(8, 8), At(8, 17), 8 * nHour);
        AddEmployee(pIdle, 1101, 8 * nHour);
        AddEmployee(pIdle, 1401, 8 * nHour)->m_dUtilization = 0.0;
        CPPUNIT_ASSERT_MESSAGE("employee without rate", pIdle->IsRedistributionNeeded(At(8, 8), 0));
    }

    void testUpdateResourceTimesInCapacityMode()
    {
        CTimeProject project(1, false);
        CTask* pTask = project.AddTask(11, At(8, 8), At(9, 17), 16 * nHour);
        CResourceVirtual* pWorker = AddEmployee(pTask, 1101, 16 * nHour);
        pWorker->m_nVolumeCompensator = -3600;
        pWorker->m_dUtilizationAdd = 0.25;
        CResourceVirtual* pSubstitute = AddEmployee(pTask, 1201, 4 * nHour);
        pSubstitute->m_nSubstitutionId = 1101;
        pSubstitute->m_dUtilizationAdd = 0.5;
        pTask->UpdateResourceTimes();
        CPPUNIT_ASSERT_EQUAL_MESSAGE("worker compensator", qint64(0), pWorker->GetVolumeCompensator());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("worker volume kept", 16 * nHour, pWorker->GetVolume());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("worker utilisation add", 0.0, pWorker->GetUtilizationAdd());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("substitute volume", qint64(0), pSubstitute->GetVolume());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("substitute open volume", qint64(0), pSubstitute->GetVolumeOpen());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("substitute utilisation add", 0.0, pSubstitute->GetUtilizationAdd());
    }

    void testNoDelayChain()
    {
        CTimeProject project(1, true);
        CTask* pA = project.AddTask(11, At(1, 8), At(1, 17), 8 * nHour);
        CTask* pB = project.AddTask(12, At(2, 8), At(2, 17), 8 * nHour);
        CTask* pC = project.AddTask(13, At(3, 8), At(3, 17), 8 * nHour);
        CTask* pD = project.AddTask(14, At(4, 8), At(4, 17), 8 * nHour);
        CSerial* pAB = project.AddLink(pA, pB, typeConnectSerial1FSW);
        CSerial* pBC = project.AddLink(pB, pC, typeConnectSerial1FSW);
        project.AddLink(pC, pD, typeConnectSerial0FS);
        for (CTask* pFrom : {pA, pB, pC}) {
            CSerials chain;
            pFrom->GetNoDelayChain(chain);
            CPPUNIT_ASSERT_EQUAL_MESSAGE("chain length", qsizetype(2), chain.GetCount());
            CPPUNIT_ASSERT_MESSAGE("chain starts with A-B", chain.GetHead() == pAB);
            CPPUNIT_ASSERT_MESSAGE("chain ends with B-C", chain.GetTail() == pBC);
        }
        CSerials none;
        pD->GetNoDelayChain(none);
        CPPUNIT_ASSERT_MESSAGE("no chain through D", none.IsEmpty());
    }

    // B was moved to Wednesday: A ends where B starts and C starts where B ends (in working
    // time: Tuesday 17:00 is the eve of Wednesday 08:00).
    void testAlignNoDelayChain()
    {
        CTimeProject project(1, true);
        CTask* pA = project.AddTask(11, At(1, 8), At(1, 17), 8 * nHour);
        CTask* pB = project.AddTask(12, At(2, 8), At(2, 17), 8 * nHour);
        CTask* pC = project.AddTask(13, At(2, 8), At(2, 17), 8 * nHour);
        project.AddLink(pA, pB, typeConnectSerial1FSW);
        project.AddLink(pB, pC, typeConnectSerial1FSW);
        pB->ChangeStartTime(At(3, 8));
        pB->AlignNoDelayChain(0);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("A start", Txt(At(2, 8)), Txt(pA->GetStartTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("A finish", Txt(At(2, 17)), Txt(pA->GetFinishTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("B start", Txt(At(3, 8)), Txt(pB->GetStartTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("B finish", Txt(At(3, 17)), Txt(pB->GetFinishTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("C start", Txt(At(4, 8)), Txt(pC->GetStartTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("C finish", Txt(At(4, 17)), Txt(pC->GetFinishTime()));

        // A task without no-delay links is left alone.
        CTask* pAlone = project.AddTask(14, At(5, 9), At(5, 12), 3 * nHour);
        pAlone->AlignNoDelayChain(1);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("alone", Txt(At(5, 9)), Txt(pAlone->GetStartTime()));
    }

    // With the flag, C's other predecessor D (finish_start, ends Friday 17:00) holds C back,
    // and the backward steps then pull B and A up to C.
    void testAlignNoDelayChainHonoursOtherLinks()
    {
        CTimeProject project(1, true);
        CTask* pA = project.AddTask(11, At(1, 8), At(1, 17), 8 * nHour);
        CTask* pB = project.AddTask(12, At(2, 8), At(2, 17), 8 * nHour);
        CTask* pC = project.AddTask(13, At(3, 8), At(3, 17), 8 * nHour);
        CTask* pD = project.AddTask(14, At(5, 8), At(5, 17), 8 * nHour);
        project.AddLink(pA, pB, typeConnectSerial1FSW);
        project.AddLink(pB, pC, typeConnectSerial1FSW);
        project.AddLink(pD, pC, typeConnectSerial0FS);
        pB->AlignNoDelayChain(1);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("C after D", Txt(At(8, 8)), Txt(pC->GetStartTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("B before C", Txt(At(5, 17)), Txt(pB->GetFinishTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("A before B", Txt(At(4, 17)), Txt(pA->GetFinishTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("A keeps its duration", 8 * nHour, pA->GetDuration());
    }

    // 16 hours at 50 %: the progress time is the end of the first working day. Aligned to
    // Thursday 12:00, the task starts Wednesday 13:00 and its progress reaches Thursday 12:00.
    void testAlignProgressTime()
    {
        CTimeProject project(1, true);
        CTask* pTask = project.AddTask(11, At(1, 8), At(2, 17), 16 * nHour);
        pTask->m_dPercent = 0.5;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("progress before", Txt(At(1, 17)), Txt(pTask->GetProgressTime()));
        pTask->AlignProgressTime(At(4, 12));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("progress after", Txt(At(4, 12)), Txt(pTask->GetProgressTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("start", Txt(At(3, 13)), Txt(pTask->GetStartTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("finish", Txt(At(5, 12)), Txt(pTask->GetFinishTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("duration", 16 * nHour, pTask->GetDuration());
    }

    // A booked task never moves; the stepping loops must still end.
    void testAlignProgressTimeOfBookedTaskEnds()
    {
        CTimeProject project(1, true);
        CTask* pTask = project.AddTask(11, At(1, 8), At(2, 17), 16 * nHour);
        AddEmployee(pTask, 1101, 16 * nHour)->GetTimeSheets().AddPeriod(At(1, 8), At(1, 9), 1);
        pTask->m_dPercent = 0.5;
        pTask->AlignProgressTime(At(20, 12));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("start kept", Txt(At(1, 8)), Txt(pTask->GetStartTime()));
    }

    void testLoadPatchXML()
    {
        const CXmlDocument document = CXmlDocument::Create();
        CPPUNIT_ASSERT(document.LoadBytes(QByteArrayLiteral(
            "<patch>"
            "<task id='1' percent='1'/>"
            "<task id='2' start_datetime='2024-07-09T09:10:00'/>"
            "<task id='3' start_datetime='2024-07-08T08:00:00' finish_datetime='2024-07-09T12:00:00' name='N' "
            "code='C'><resource labour_intensity='7200'/></task>"
            "<task id='4' finish_datetime='2024-07-11T12:30:00'/>"
            "</patch>")));
        CTimeProject project(1, true);
        CTask* pTasks[4];
        for (int n = 0; n < 4; ++n)
            pTasks[n] = project.AddTask(11 + n, At(1, 8), At(2, 17), 16 * nHour);
        for (int n = 0; n < 4; ++n)
            pTasks[n]->LoadPatchXML(document.SelectSingleNode(QStringLiteral("patch/task[@id='%1']").arg(n + 1)));

        CPPUNIT_ASSERT_EQUAL_MESSAGE("percent only: percent", 1.0, pTasks[0]->GetPercent());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("percent only: start", Txt(At(1, 8)), Txt(pTasks[0]->GetStartTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("percent only: finish", Txt(At(2, 17)), Txt(pTasks[0]->GetFinishTime()));

        CPPUNIT_ASSERT_EQUAL_MESSAGE("start only: start", Txt(At(9, 10)), Txt(pTasks[1]->GetStartTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("start only: finish", Txt(At(12, 10)), Txt(pTasks[1]->GetFinishTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("start only: duration", 16 * nHour, pTasks[1]->GetDuration());

        CPPUNIT_ASSERT_EQUAL_MESSAGE("both: start", Txt(At(8, 8)), Txt(pTasks[2]->GetStartTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("both: finish", Txt(At(9, 12)), Txt(pTasks[2]->GetFinishTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("both: duration", 12 * nHour, pTasks[2]->GetDuration());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("name", std::string("N"), pTasks[2]->m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("code", std::string("C"), pTasks[2]->m_strCode.toStdString());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("effort", qint64(7200), pTasks[2]->GetLabourIntensity());

        CPPUNIT_ASSERT_EQUAL_MESSAGE("finish only: finish", Txt(At(11, 12)), Txt(pTasks[3]->GetFinishTime()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("finish only: start", Txt(At(8, 13)), Txt(pTasks[3]->GetStartTime()));
    }

    // Generated tasks (deadline- and capacity-driven, with and without dynamic redistribution,
    // primary starts, one to three employees on different calendars, part utilisation) moved
    // over and over, one copy by whole moves and one by moves of the times alone: after every
    // move both have the same times, and after a last whole move of both the same duration
    // and assignment records.
    void testTimeOnlyMovesAgainstWholeMoves()
    {
        const int arrEmployees[] = {1101, 1201, 1301, 1401};
        for (unsigned nSeed = 1; nSeed <= 48; ++nSeed) {
            const bool bTrusted = nSeed % 2 == 0;
            const bool bDynamic = nSeed % 3 == 0;
            CTimeProject whole(1 + int(nSeed % 3), bTrusted);
            CTimeProject timeOnly(1 + int(nSeed % 3), bTrusted);
            CTask* pTasks[2] = {};
            for (int k = 0; k < 2; ++k) {
                std::mt19937 random(nSeed);
                CTimeProject& project = k == 0 ? whole : timeOnly;
                project.Root()->m_bRedistributionDynamic = bDynamic ? 1 : 0;
                const qint64 nDuration = qint64(1 + random() % 30) * nHour;
                CTask* pTask = project.AddTask(11, At(1, 8), At(1, 8), nDuration);
                pTask->m_bPrimaryStart = int(random() % 2);
                const int nEmployees = 1 + int(random() % 3);
                for (int e = 0; e < nEmployees; ++e) {
                    const int nId = arrEmployees[(nSeed + unsigned(e)) % 4];
                    CResourceVirtual* pVirtual = AddEmployee(pTask, nId, nDuration);
                    if (random() % 3 == 0)
                        pVirtual->m_dUtilization = 0.5;
                }
                pTask->ChangeStartTime(At(1, 8));
                pTasks[k] = pTask;
            }
            std::mt19937 random(nSeed * 7919u);
            const std::string strSeed = "seed " + std::to_string(nSeed);
            for (int nMove = 0; nMove < 12; ++nMove) {
                const qint64 t = At(1 + int(random() % 25), int(random() % 24), int(random() % 4) * 15);
                const bool bStart = random() % 2 == 0;
                if (bStart) {
                    pTasks[0]->ChangeStartTime(t);
                    const CTaskMoveMemo::CTimesOnly timesOnly;
                    pTasks[1]->ChangeStartTime(t);
                } else {
                    pTasks[0]->ChangeFinishTime(t);
                    const CTaskMoveMemo::CTimesOnly timesOnly;
                    pTasks[1]->ChangeFinishTime(t);
                }
                const std::string strMove =
                    strSeed + " move " + std::to_string(nMove) + (bStart ? " start " : " finish ") + Txt(t);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strMove + ": start", Txt(pTasks[0]->GetStartTime()),
                                             Txt(pTasks[1]->GetStartTime()));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strMove + ": finish", Txt(pTasks[0]->GetFinishTime()),
                                             Txt(pTasks[1]->GetFinishTime()));
            }
            const qint64 tLast = At(15, 8);
            for (CTask* pTask : pTasks)
                pTask->ChangeStartTime(tLast);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed + ": last start", Txt(pTasks[0]->GetStartTime()),
                                         Txt(pTasks[1]->GetStartTime()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed + ": last finish", Txt(pTasks[0]->GetFinishTime()),
                                         Txt(pTasks[1]->GetFinishTime()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed + ": duration", pTasks[0]->GetDuration(), pTasks[1]->GetDuration());
            const CResourceVirtuals& a = pTasks[0]->m_resource.GetResourceVirtuals(typeResourceEmployee);
            const CResourceVirtuals& b = pTasks[1]->m_resource.GetResourceVirtuals(typeResourceEmployee);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed + ": assignments", a.GetCount(), b.GetCount());
            auto itB = b.begin();
            for (const CResourceVirtual* pA : a) {
                const CResourceVirtual* pB = *itB;
                ++itB;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed + ": volume", pA->GetVolume(), pB->GetVolume());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed + ": compensator", pA->GetVolumeCompensator(),
                                             pB->GetVolumeCompensator());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed + ": added utilisation", pA->GetUtilizationAdd(),
                                             pB->GetUtilizationAdd());
            }
        }
    }

    // Generated trees of packs under portfolios and combinations, with tasks anywhere and
    // random assignment lists: whether a task schedules trusted is its project's switch (the
    // shape's own project and a plain walk agree), and the kind that gives a record its
    // calendars is employees before teams, no other kind counting.
    void testTrustedSchedulingAndCalendarKindOverGeneratedTrees()
    {
        std::mt19937 random(2026);
        for (int nTree = 0; nTree < 60; ++nTree) {
            auto pRoot = std::make_unique<CPack>();
            std::vector<CPack*> packs{pRoot.get()};
            std::vector<CTask*> tasks;
            const auto flags = [&random](CPack* pPack) {
                pPack->m_bPortfolio = random() % 4 == 0 ? 1 : 0;
                pPack->m_bCombine = random() % 5 == 0 ? 1 : 0;
                pPack->m_bTrustedScheduling = random() % 2 ? 1 : 0;
            };
            flags(pRoot.get());
            const int nShapes = 20 + int(random() % 60);
            for (int n = 0; n < nShapes; ++n) {
                CPack* pParent = packs[random() % packs.size()];
                if (random() % 3 == 0) {
                    CPack* pPack = new CPack;
                    flags(pPack);
                    pPack->m_pParent = pParent;
                    pParent->m_packs.AddTail(pPack);
                    packs.push_back(pPack);
                    continue;
                }
                CTask* pTask = new CTask;
                pTask->m_pParent = pParent;
                pParent->m_tasks.AddTail(pTask);
                for (const int nType : {typeResourceEmployeeRole, typeResourceTeam, typeResourceEmployee,
                                        typeResourceMaterial, typeResourceMachineRole, typeResourceMachine}) {
                    const int nDraw = int(random() % 4);
                    if (nDraw == 0)
                        continue;
                    CResourceVirtuals& list = pTask->m_resource.EditResourceVirtuals(nType);
                    for (int k = 1; k < nDraw; ++k)
                        list.InsertSorted(new CResourceVirtual(100 * nType + k));
                }
                tasks.push_back(pTask);
            }
            for (const CTask* pTask : tasks) {
                // The project: the nearest pack above the task whose parent is none, a
                // portfolio or a combination.
                const CPack* pProject = pTask->m_pParent;
                while (pProject->m_pParent && !pProject->m_pParent->m_bPortfolio && !pProject->m_pParent->m_bCombine)
                    pProject = pProject->m_pParent;
                CPPUNIT_ASSERT(pProject == pTask->m_pParent->GetProject());
                CPPUNIT_ASSERT_EQUAL(pProject->m_bTrustedScheduling != 0, pTask->IsTrustedScheduling());

                const CResource& resource = pTask->m_resource;
                int nKind = -1;
                if (resource.GetResourceVirtuals(typeResourceEmployee).GetCount() > 0)
                    nKind = typeResourceEmployee;
                else if (resource.GetResourceVirtuals(typeResourceTeam).GetCount() > 0)
                    nKind = typeResourceTeam;
                CPPUNIT_ASSERT_EQUAL(nKind, resource.GetCalendarType());
            }
        }
        CTask orphan;
        CPPUNIT_ASSERT(!orphan.IsTrustedScheduling());
        CPPUNIT_ASSERT_EQUAL(-1, orphan.m_resource.GetCalendarType());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskTimeTest, "Model");
