// The critical path against the dates of the passes: each task's mark follows its total
// float in working time of its calendars, whatever the link types and delay kinds; the
// critical tasks form chains from a start to an end; and a task is critical exactly when
// one more minute of its work delays the project. Calendars of the fixture pool: 1
// "Standard" Mon-Fri 08-12, 13-17 (Thursday 3 October 2024 a holiday), 2 "Early" Mon-Fri
// 06-14 (Tuesday 9 July 2024 only 10-12), 3 "Quarter" as Standard but Mondays from 07:45,
// and here 4 "Part" Mon, Wed, Fri 08-12.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "foundation/DateTimeText.h"
#include "foundation/Settings.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFile>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr qint64 H = 3600;
constexpr qint64 D = 86400;

// Model time of a day in January 2027 (4 January is a Monday) at hh:00 UTC.
qint64 Jan2027(int nDay, int nHour = 0)
{
    return 1798761600 + qint64(nDay - 1) * D + nHour * H;
}

std::string Text(qint64 t)
{
    return FormatDate(t, u"%a %d.%m.%Y %H:%M").toStdString();
}

// The fixture pool with a part-time calendar 4 added.
std::unique_ptr<CResourceReference> LoadPoolWithPartTime()
{
    QFile file(PoolCacheDataPath());
    CPPUNIT_ASSERT_MESSAGE("fixture pool", file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    const QByteArray part = "<calendars max_id=\"4\">\n"
                            "    <calendar id=\"4\" name=\"Part\" notes=\"\" code=\"PART\" rgb_color=\"0\">\n"
                            "      <week>\n"
                            "        <dayweek id=\"1\" shift=\"\"/>\n"
                            "        <dayweek id=\"2\" shift=\"08:00-12:00\"/>\n"
                            "        <dayweek id=\"3\" shift=\"\"/>\n"
                            "        <dayweek id=\"4\" shift=\"08:00-12:00\"/>\n"
                            "        <dayweek id=\"5\" shift=\"\"/>\n"
                            "        <dayweek id=\"6\" shift=\"08:00-12:00\"/>\n"
                            "        <dayweek id=\"7\" shift=\"\"/>\n"
                            "      </week>\n"
                            "      <exeption/>\n"
                            "    </calendar>";
    CPPUNIT_ASSERT(bytes.contains("<calendars max_id=\"3\">"));
    bytes.replace("<calendars max_id=\"3\">", part);
    auto pPool = std::make_unique<CResourceReference>();
    CPPUNIT_ASSERT_MESSAGE("pool parses", pPool->m_pXmlDocument.LoadBytes(bytes));
    pPool->BuildCaches();
    return pPool;
}

bool FromStart(int nType)
{
    return nType == typeConnectSerial2SS || nType == typeConnectSerial4SF;
}

bool ToFinish(int nType)
{
    return nType == typeConnectSerial3FF || nType == typeConnectSerial4SF;
}

// A task's dates in one plan.
struct SDates {
    qint64 timeStart = 0;
    qint64 timeFinish = 0;
};

// The plans of the reserve pass, taken by running the passes themselves: early (control
// time, forward in mode 2 from the status date) and late (backward in mode 2; a task the
// passes leave where it is may finish as late as its successors allow), and the links the
// control time took out for them (a begun or complete successor would lie before what the
// link asks), by the ids of their ends. The plan and the links are put back afterwards.
struct SPlans {
    std::vector<SDates> early;
    std::vector<SDates> late;
    std::vector<std::pair<qint64, qint64>> dropped;
};

SPlans RunPlans(CPack* pRoot, const std::vector<CTask*>& tasks)
{
    std::vector<SDates> kept;
    for (CTask* pTask : tasks)
        kept.push_back({pTask->m_timeStart, pTask->m_timeFinish});
    SPlans plans;
    CSerials detached;
    BuildControlTime(pRoot, pRoot->m_timeStatus, &detached);
    BuildLeftTime(pRoot, 2, pRoot->m_timeStatus);
    qint64 timeFinish = 0;
    for (CTask* pTask : tasks) {
        plans.early.push_back({pTask->m_timeStart, pTask->m_timeFinish});
        timeFinish = std::max(timeFinish, pTask->m_timeFinish);
    }
    // The late plan ends where the early plan ends.
    const qint64 timeRootFinish = pRoot->m_timeFinish;
    pRoot->m_timeFinish = timeFinish;
    BuildRightTime(pRoot, 2);
    for (CTask* pTask : tasks) {
        SDates late{pTask->m_timeStart, pTask->m_timeFinish};
        if (pTask->m_dPercent != 0.0 || pTask->m_bFixTime) {
            const qint64 timeRoom = BuildMaxFinishTime(pTask, PassFrameFinish(pTask));
            if (timeRoom > late.timeFinish) {
                late.timeFinish = timeRoom;
                late.timeStart = pTask->GetCalendarBalanceStartTime2(timeRoom, 0);
            }
        }
        plans.late.push_back(late);
    }
    pRoot->m_timeFinish = timeRootFinish;
    for (size_t i = 0; i < tasks.size(); ++i) {
        tasks[i]->m_timeStart = kept[i].timeStart;
        tasks[i]->m_timeFinish = kept[i].timeFinish;
    }
    for (CSerial* pSerial : detached) {
        plans.dropped.emplace_back(pSerial->m_pStart->m_nId, pSerial->m_pFinish->m_nId);
        pSerial->m_pStart->m_serialsNext.AddTail(pSerial);
        pSerial->m_pFinish->m_serialsPrevious.AddTail(pSerial);
    }
    return plans;
}

CCalendar* TaskCalendar(CTask* pTask)
{
    return pTask->GetReference()->GetCalendar(pTask->GetCalendarId(true), 0, 6, 0);
}

// Working seconds of the task's calendar between two times, exact (a duration is rounded up
// to the project's step; a float of a quarter hour stays a quarter hour). The fixtures have
// no resources and no primary start.
qint64 WorkingFloat(CTask* pTask, qint64 timeEarlyFinish, qint64 timeLateFinish)
{
    CCalendar* pCalendar = TaskCalendar(pTask);
    return timeLateFinish >= timeEarlyFinish ? pCalendar->GetDuration(nullptr, timeEarlyFinish, timeLateFinish)
                                             : -pCalendar->GetDuration(nullptr, timeLateFinish, timeEarlyFinish);
}

// Whether the passes re-place the task (else they keep it where it is, or only push it).
bool IsMoved(const CTask* pTask)
{
    return pTask->m_dPercent == 0.0 && !pTask->m_bFixTime;
}

// Whether the task belongs to a no-delay chain, which the passes place as one.
bool InChain(CTask* pTask)
{
    CSerials chain;
    pTask->GetNoDelayChain(chain);
    return !chain.IsEmpty();
}

int IndexOf(const std::vector<CTask*>& tasks, const CTask* pTask)
{
    return int(std::find(tasks.begin(), tasks.end(), pTask) - tasks.begin());
}

// Checks the marks of a project against the plans of the passes: the float of every task,
// its mark, and the chains of the critical tasks. A link binds its successor's early start
// when its delay, counted from the predecessor's early anchor, lands exactly on the
// successor's early anchor; it binds its predecessor's late finish when, counted back from
// the successor's late anchor, it lands exactly on the predecessor's late anchor. A
// critical task is a start when no link from a task the passes re-place binds it (its
// early start comes from the status date, its frame, a fixed or begun task, which the
// passes keep where they are, or a calendar break the delay ends in: an elapsed delay
// that ends in a weekend); otherwise one of the predecessors that bind it is critical.
// Mirrored for the ends. Tasks of no-delay chains, placed as one, and links with relative
// delays are left out of this part: such a delay is working time of the predecessor, so a
// successor on another calendar can keep float in time the predecessor's calendar does not
// work: a part-time predecessor that ends at noon before its day off, and a full-time
// milestone after it with six hours of float, free until ten the next morning. The
// predecessor has no float and is critical while the successor that binds it is not, and
// rightly so: one more working step of the predecessor pushes the successor past its float.
void CheckMarks(const std::string& strName, const std::vector<CTask*>& tasks, const SPlans& plans,
                const std::vector<qint64>& floats)
{
    const qint64 nSensitivity = g_settings.Editor.nCriticalPathSensitivity;
    for (size_t i = 0; i < tasks.size(); ++i) {
        CTask* pTask = tasks[i];
        const std::string strTask = strName + " task " + std::to_string(pTask->m_nId);
        const qint64 nFloat = WorkingFloat(pTask, plans.early[i].timeFinish, plans.late[i].timeFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " float (early finish " + Text(plans.early[i].timeFinish) +
                                         ", late finish " + Text(plans.late[i].timeFinish) + ")",
                                     nFloat, floats[i]);
        const bool bCritical = pTask->m_dPercent < 1.0 && nFloat <= nSensitivity;
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " mark", bCritical ? 4 : 0, pTask->GetBuildMark());
    }
    auto earlyAnchor = [&](const CTask* pTask, bool bFinish) {
        const SDates& dates = plans.early[size_t(IndexOf(tasks, pTask))];
        return bFinish ? dates.timeFinish : dates.timeStart;
    };
    auto lateAnchor = [&](const CTask* pTask, bool bFinish) {
        const SDates& dates = plans.late[size_t(IndexOf(tasks, pTask))];
        return bFinish ? dates.timeFinish : dates.timeStart;
    };
    for (CTask* pTask : tasks) {
        if (pTask->GetBuildMark() != 4 || InChain(pTask))
            continue;
        const std::string strTask = strName + " critical task " + std::to_string(pTask->m_nId);
        bool bBound = false;
        bool bCriticalBound = false;
        for (CSerial* pSerial : pTask->m_serialsPrevious) {
            const CTask* pPred = pSerial->m_pStart;
            const int nType = pSerial->m_nTypeLink;
            if (!IsMoved(pPred) || InChain(pSerial->m_pStart) || pSerial->m_nTypeDelay == typeDelayRelative)
                continue;
            const qint64 v = CSerialDelay(pSerial).After(earlyAnchor(pPred, !FromStart(nType)));
            if (v != earlyAnchor(pTask, ToFinish(nType)))
                continue;
            bBound = true;
            bCriticalBound = bCriticalBound || pPred->GetBuildMark() == 4;
        }
        CPPUNIT_ASSERT_MESSAGE(strTask + ": a predecessor binds it but none of those is critical",
                               !bBound || bCriticalBound);
        bBound = false;
        bCriticalBound = false;
        for (CSerial* pSerial : pTask->m_serialsNext) {
            const CTask* pSucc = pSerial->m_pFinish;
            const int nType = pSerial->m_nTypeLink;
            if (!IsMoved(pSucc) || InChain(pSerial->m_pFinish) || pSerial->m_nTypeDelay == typeDelayRelative)
                continue;
            const qint64 v = CSerialDelay(pSerial).Before(lateAnchor(pSucc, ToFinish(nType)));
            if (v != lateAnchor(pTask, !FromStart(nType)))
                continue;
            bBound = true;
            bCriticalBound = bCriticalBound || pSucc->GetBuildMark() == 4;
        }
        CPPUNIT_ASSERT_MESSAGE(strTask + ": a successor binds it but none of those is critical",
                               !bBound || bCriticalBound);
    }
}

// The floats the critical path left in the tasks (the passes use the field as well).
std::vector<qint64> Floats(const std::vector<CTask*>& tasks)
{
    std::vector<qint64> floats;
    for (const CTask* pTask : tasks)
        floats.push_back(pTask->m_nScheduleMark);
    return floats;
}

std::vector<CTask*> TreeTasks(CPack* pRoot)
{
    std::vector<CTask*> tasks;
    PassTreeTasks(pRoot, tasks);
    return tasks;
}

// What a delay shows in the early plan of the reserve: the project's finish and the dates
// of the tasks the passes do not re-place but push (fixed, begun), which are to stay, and
// the links the control time takes out: a delay that would push a begun or complete task
// off its report takes out the link instead.
struct SOutcome {
    std::vector<qint64> dates;
    std::vector<std::pair<qint64, qint64>> dropped;
    bool operator==(const SOutcome&) const = default;
};

SOutcome EarlyOutcome(CPack* pRoot, const std::vector<CTask*>& tasks)
{
    SPlans plans = RunPlans(pRoot, tasks);
    SOutcome outcome;
    outcome.dates.assign(1, 0);
    for (size_t i = 0; i < tasks.size(); ++i) {
        outcome.dates[0] = std::max(outcome.dates[0], plans.early[i].timeFinish);
        if (tasks[i]->m_dPercent != 0.0 || tasks[i]->m_bFixTime)
            outcome.dates.push_back(plans.early[i].timeStart);
    }
    outcome.dropped = std::move(plans.dropped);
    return outcome;
}

} // namespace

class CCriticalPathTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCriticalPathTest);
    CPPUNIT_TEST(testElapsedDelayOverWeekend);
    CPPUNIT_TEST(testStartFinishIntoFixedTask);
    CPPUNIT_TEST(testGeneratedNetworks);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { m_nSensitivity = g_settings.Editor.nCriticalPathSensitivity; }
    void tearDown() override
    {
        g_settings.Editor.nCriticalPathSensitivity = m_nSensitivity;
        SetCriticalPathTableAfter(256);
    }

    // Mon-Fri 08-12, 13-17 from Monday 4 January 2027; A -> B finish_start with an absolute
    // delay of one day. 1: A of 4 days ends Thursday, B runs Monday and ends the project; A
    // may end on Friday: a working day of float. 2: A of 5 days, C of 7 days alone: B may
    // run Monday or Tuesday, but A, ending Friday, has no working time to spare (counted
    // back from Tuesday 08:00 the day lands on Monday 08:00, which for A is Friday's end).
    void testElapsedDelayOverWeekend()
    {
        struct SCase {
            const char* pszName;
            qint64 nDaysA;
            qint64 nDaysC; // 0: no C
            qint64 nFloatA;
            qint64 nFloatB;
            qint64 nFloatC;
            const char* pszFinishA;
            const char* pszStartB;
        };
        static const SCase cases[] = {
            {"A 4 days", 4, 0, 8 * H, 0, 0, "Thu 07.01.2027 17:00", "Mon 11.01.2027 08:00"},
            {"A 5 days, C 7 days", 5, 7, 0, 8 * H, 0, "Fri 08.01.2027 17:00", "Mon 11.01.2027 08:00"},
        };
        for (const SCase& c : cases) {
            g_settings.Editor.nCriticalPathSensitivity = 0;
            CModelFixture fx;
            fx.Root()->m_timeStart = Jan2027(4, 8);
            fx.Root()->m_timeStatus = Jan2027(4, 8);
            CTask* pA = fx.AddTask(fx.Root(), 2, Jan2027(4, 8), c.nDaysA * 8 * H);
            CTask* pB = fx.AddTask(fx.Root(), 3, Jan2027(4, 8), 8 * H);
            CTask* pC = c.nDaysC ? fx.AddTask(fx.Root(), 4, Jan2027(4, 8), c.nDaysC * 8 * H) : nullptr;
            CSerial* pLink = fx.AddLink(pA, pB);
            pLink->m_nTypeDelay = typeDelayAbsolute;
            pLink->m_nDelayTime = D;
            fx.Root()->RebuildTime(2, true);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszFinishA), Text(pA->m_timeFinish));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszStartB), Text(pB->m_timeStart));

            BuildCriticalPath(fx.Root());
            const std::string strName = c.pszName;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " float of A", c.nFloatA, pA->m_nScheduleMark);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " float of B", c.nFloatB, pB->m_nScheduleMark);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " A", c.nFloatA == 0 ? 4 : 0, pA->GetBuildMark());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " B", c.nFloatB == 0 ? 4 : 0, pB->GetBuildMark());
            if (pC) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " float of C", c.nFloatC, pC->m_nScheduleMark);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " C", 4, pC->GetBuildMark());
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + ": plan kept", std::string(c.pszStartB), Text(pB->m_timeStart));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + ": latest finish kept", pA->m_timeFinish, pA->m_timeLatestFinish);

            const std::vector<CTask*> tasks = TreeTasks(fx.Root());
            const std::vector<qint64> floats = Floats(tasks);
            CheckMarks(strName, tasks, RunPlans(fx.Root(), tasks), floats);
            // A sensitivity of a working day takes in A of the first case and B of the second.
            g_settings.Editor.nCriticalPathSensitivity = 8 * H;
            BuildCriticalPath(fx.Root());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " A within a day", 4, pA->GetBuildMark());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " B within a day", 4, pB->GetBuildMark());
        }
    }

    // Calendar "Part" (Mon, Wed, Fri 08-12) from Monday 1 July 2024: A of 4 hours leads the
    // fixed B of 16 hours start-finish with 16 working hours of A as delay, so B must end no
    // earlier than Monday 8 July 12:00. B was fixed on dates of another calendar (Wednesday
    // 3 July 08:00 to Thursday 4 July 17:00) that do not span its 16 hours: it keeps its
    // start and takes the span its calendar gives, to Wednesday 10 July 12:00. A then has a
    // working day of Wednesday 3 July as float (not 8 hours behind the plan) and a hold of
    // a step changes nothing.
    void testStartFinishIntoFixedTask()
    {
        g_settings.Editor.nCriticalPathSensitivity = 0;
        const std::unique_ptr<CResourceReference> pPool = LoadPoolWithPartTime();
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        pRoot->m_pReference = pPool.get();
        const qint64 timeStart = 1719792000 + 8 * H; // Monday 1 July 2024 08:00
        pRoot->m_timeStart = timeStart;
        pRoot->m_timeStatus = timeStart;
        CTask* pA = fx.AddTask(pRoot, 2, timeStart, 4 * H);
        CTask* pB = fx.AddTask(pRoot, 3, timeStart + 2 * D, 16 * H);
        pA->m_nCalendarId = 4;
        pB->m_nCalendarId = 4;
        pB->m_bFixTime = 1;
        CPPUNIT_ASSERT_EQUAL(std::string("Thu 04.07.2024 17:00"), Text(pB->m_timeFinish));
        CSerial* pLink = fx.AddLink(pA, pB, typeConnectSerial4SF);
        pLink->m_nTypeDelay = typeDelayCalendar;
        pLink->m_nDelayTime = 16 * H;
        CPPUNIT_ASSERT_EQUAL(std::string("Mon 08.07.2024 12:00"), Text(CSerialDelay(pLink).After(pA->m_timeStart)));

        pRoot->RebuildTime(2, true);
        pRoot->UpdateTimeFromChildren();
        CPPUNIT_ASSERT_EQUAL_MESSAGE("A", std::string("Mon 01.07.2024 08:00"), Text(pA->m_timeStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("B keeps its start", std::string("Wed 03.07.2024 08:00"), Text(pB->m_timeStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("B spans its work", std::string("Wed 10.07.2024 12:00"), Text(pB->m_timeFinish));

        BuildCriticalPath(pRoot);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("float of A", 4 * H, pA->m_nScheduleMark);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("A", 0, pA->GetBuildMark());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("B", 4, pB->GetBuildMark());
        const std::vector<CTask*> tasks = TreeTasks(pRoot);
        CheckMarks("start-finish into a fixed task", tasks, RunPlans(pRoot, tasks), Floats(tasks));
    }

    // Generated networks of every link type and every delay kind (absolute, working time,
    // relative; positive and negative), no-delay chains, fixed, begun and complete tasks,
    // milestones, and tasks on four calendars with holidays and part-time days: the marks
    // against the passes' plans (CheckMarks), and against a delay: a critical task held a
    // step behind its earliest start delays the project, a task with at least a step of
    // float does not (delaying the project: its finish, or a fixed or begun task that
    // the passes keep where it is and only push).
    void testGeneratedNetworks()
    {
        g_settings.Editor.nCriticalPathSensitivity = 0;
        std::mt19937 random(20261214);
        auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        const std::unique_ptr<CResourceReference> pPool = LoadPoolWithPartTime();
        // Monday 30 September 2024 (the holiday of Standard in the first week) and Monday
        // 1 July 2024 (the short Tuesday of Early).
        const qint64 starts[] = {1727683200, 1719792000};
        int nCritical = 0;
        int nTotal = 0;
        for (int nNetwork = 0; nNetwork < 400; ++nNetwork) {
            // Every other network takes the calendars' tables from the first question on.
            SetCriticalPathTableAfter(nNetwork % 2 ? 1 : 256);
            CModelFixture fx;
            CPack* pRoot = fx.Root();
            pRoot->m_pReference = pPool.get();
            const qint64 timeStart = starts[nNetwork % 2] + 8 * H;
            pRoot->m_timeStart = timeStart;
            pRoot->m_timeStatus = timeStart;
            const int n = 2 + pick(10);
            std::vector<CTask*> order;
            std::string strDescription;
            for (int i = 0; i < n; ++i) {
                const qint64 nDuration = pick(8) == 0 ? 0 : (pick(2) ? (1 + pick(3)) * 8 * H : (1 + pick(12)) * H);
                CTask* pTask = fx.AddTask(pRoot, 2 + i, timeStart + pick(3) * D, nDuration);
                const int nCalendars[] = {1, 2, 3, 4};
                const int nCalendar = nCalendars[pick(4)];
                pTask->m_nCalendarId = nCalendar;
                pTask->m_bFixTime = pick(8) == 0 ? 1 : 0;
                const int nProgress = pick(12);
                if (nDuration > 0 && nProgress == 0)
                    pTask->SetPercent(0.5);
                else if (nProgress == 1)
                    pTask->SetPercent(1.0);
                order.push_back(pTask);
                strDescription += "T" + std::to_string(2 + i) + "(" + std::to_string(nDuration / H) + "h c" +
                                  std::to_string(nCalendar) + (pTask->m_bFixTime ? " fixed" : "") +
                                  (pTask->m_dPercent > 0 ? " " + std::to_string(pTask->m_dPercent) : "") + ") ";
            }
            // Links from lower to higher index (no cycle); a no-delay link only between
            // neighbours, each task in at most one.
            std::vector<int> chainOf(size_t(n), -1);
            for (int b = 1; b < n; ++b) {
                for (int a = 0; a < b; ++a) {
                    if (pick(3) != 0)
                        continue;
                    int nType = pick(5);
                    if (nType == typeConnectSerial1FSW &&
                        (a + 1 != b || chainOf[size_t(a)] >= 0 || chainOf[size_t(b)] >= 0 || order[size_t(a)]->m_bFixTime ||
                         order[size_t(b)]->m_bFixTime))
                        nType = typeConnectSerial0FS;
                    if (nType == typeConnectSerial1FSW)
                        chainOf[size_t(a)] = chainOf[size_t(b)] = a;
                    CSerial* pLink = fx.AddLink(order[size_t(a)], order[size_t(b)], nType);
                    const int nKind = pick(4);
                    const int nSign = pick(4) == 0 ? -1 : 1;
                    if (nKind == 1) {
                        pLink->m_nTypeDelay = typeDelayAbsolute;
                        pLink->m_nDelayTime = nSign * (pick(2) ? (1 + pick(3)) * D : (1 + pick(20)) * H);
                    } else if (nKind == 2) {
                        pLink->m_nTypeDelay = typeDelayCalendar;
                        pLink->m_nDelayTime = nSign * (1 + pick(16)) * H;
                    } else if (nKind == 3) {
                        pLink->m_nTypeDelay = typeDelayRelative;
                        pLink->m_dDelayRelative = nSign * 0.25 * (1 + pick(4));
                    }
                    strDescription += std::to_string(2 + a) + "-" + std::to_string(nType) + "/" +
                                      std::to_string(pLink->m_nTypeDelay) + ":" +
                                      std::to_string(pLink->m_nTypeDelay == typeDelayRelative
                                                         ? qint64(pLink->m_dDelayRelative * 100)
                                                         : pLink->m_nDelayTime / 60) +
                                      "->" + std::to_string(2 + b) + " ";
                }
            }
            const std::string strName = "network " + std::to_string(nNetwork) + ": " + strDescription;
            pRoot->RebuildTime(2, true);
            pRoot->UpdateTimeFromChildren();

            SPassReport report;
            BuildCriticalPath(pRoot, &report);
            CPPUNIT_ASSERT_MESSAGE(strName + " no cycle", !report.m_bCycle);
            const std::vector<CTask*> tasks = TreeTasks(pRoot);
            const std::vector<qint64> floats = Floats(tasks);
            CheckMarks(strName, tasks, RunPlans(pRoot, tasks), floats);

            // A task the passes re-place, held back a step behind its earliest start by a
            // fixed milestone before it.
            const SOutcome outcome = EarlyOutcome(pRoot, tasks);
            const SPlans plans = RunPlans(pRoot, tasks);
            for (size_t i = 0; i < tasks.size(); ++i) {
                CTask* pTask = tasks[i];
                ++nTotal;
                if (pTask->GetBuildMark() == 4)
                    ++nCritical;
                // A task of a no-delay chain moves with its chain: holding it alone tells
                // nothing.
                if (!IsMoved(pTask) || InChain(pTask))
                    continue;
                // Moves land on the project's step: the hold is a step, at least a minute.
                const qint64 nHold = std::max<qint64>(60, pTask->GetStepTime());
                const qint64 nFloat = floats[i];
                // A negative float says the plan already runs late against a task the passes
                // keep where it is: a hold delays that task further.
                if (nFloat > 0 && nFloat < nHold)
                    continue;
                // A step of the task's working time: a milestone at the end of a working day
                // held by a step of clock time would only land on the same working moment.
                const qint64 timeHold =
                    TaskCalendar(pTask)->GetFinishTime(nullptr, nHold, plans.early[i].timeStart, 0, typeTimeAlignRight);
                CTask* pHold = fx.AddTask(pRoot, 1000, timeHold, 0);
                pHold->m_nCalendarId = pTask->m_nCalendarId;
                pHold->m_bFixTime = 1;
                fx.AddLink(pHold, pTask);
                std::vector<CTask*> withHold = tasks;
                withHold.push_back(pHold);
                SOutcome held = EarlyOutcome(pRoot, withHold);
                held.dates.pop_back(); // the milestone's own start
                pRoot->UnregisterShape(pHold);
                pRoot->m_tasks.RemoveAt(pRoot->m_tasks.Find(pHold));
                delete pHold;
                const std::string strHeld =
                    strName + " task " + std::to_string(pTask->m_nId) + " float " + std::to_string(nFloat);
                // Where the hold makes the control time take out a link into a begun or
                // complete task (which would then lie before what the link asks), the link
                // goes instead of that task being pushed off its report: the hold may show
                // there alone. A task with float still pushes nothing.
                if (held.dropped != outcome.dropped) {
                    if (nFloat > 0)
                        CPPUNIT_ASSERT_MESSAGE(strHeld + ": held back a step, it takes out a link and delays the project",
                                               held.dates == outcome.dates);
                    continue;
                }
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strHeld + ": held back a step, it delays the project", nFloat <= 0,
                                             held != outcome);
            }
        }
        // The generated networks have critical tasks and others.
        CPPUNIT_ASSERT(nCritical > nTotal / 5);
        CPPUNIT_ASSERT(nCritical < nTotal - nTotal / 5);
    }

private:
    qint64 m_nSensitivity = 0;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCriticalPathTest, "Model");
