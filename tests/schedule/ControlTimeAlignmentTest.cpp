// The control-time alignment over generated networks (links of every type with delays, begun,
// complete and unbegun tasks in two packs, control times on and off the working hours): after
// it every link left holds where the tasks stand, what should have begun by the control time
// starts no earlier, a complete task ends no later, and a second alignment with the same
// control time moves no task and drops no link. The reserve pass's early plan over the same
// networks keeps what the alignment gives, in full and over the float walk's memory alike.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/schedule/FloatWalkMemory.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "foundation/DateTimeText.h"
#include "tests/ModelFixture.h"
#include "tests/schedule/RandomLinkDelay.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;

std::string Text(qint64 t)
{
    return FormatDate(t, u"%d.%m.%Y %H:%M:%S").toStdString();
}

// Tasks of 4 to 40 working hours spread over July, each linked to some earlier ones.
std::vector<CTask*> Generate(CModelFixture& fx, std::mt19937& random)
{
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    CPack* pRoot = fx.Root();
    CPack* packs[] = {pRoot, fx.AddPack(pRoot, 2), fx.AddPack(pRoot, 3)};
    std::vector<CTask*> tasks;
    const int nTasks = 6 + pick(20);
    for (int n = 0; n < nTasks; ++n) {
        const qint64 timeStart = July2024(1 + pick(20)) + (8 + pick(9)) * nHour + pick(4) * 900;
        CTask* pTask = fx.AddTask(packs[pick(3)], 10 + n, timeStart, qint64(4 + pick(37)) * nHour);
        switch (pick(6)) {
        case 0:
        case 1:
            break;
        case 2:
            pTask->SetPercent(1.0);
            break;
        default:
            pTask->SetPercent(double(1 + pick(19)) / 20.0);
            break;
        }
        AddRandomLinks(fx, tasks, pTask, pick);
        tasks.push_back(pTask);
    }
    pRoot->UpdateTimeFromChildren();
    // Room before the tasks for those that move back.
    pRoot->m_timeStart = July2024(1) - 28 * 86400 + 8 * nHour;
    return tasks;
}

// Where the link's two ends stand against what it asks: the predecessor's start (start_start,
// start_finish) or finish, plus the delay, no later than the successor's finish (finish_finish,
// start_finish) or start.
bool Holds(const CSerial* pSerial)
{
    const int nType = pSerial->m_nTypeLink;
    const bool bFromStart = nType == typeConnectSerial2SS || nType == typeConnectSerial4SF;
    const bool bToFinish = nType == typeConnectSerial3FF || nType == typeConnectSerial4SF;
    const qint64 timeFrom = bFromStart ? pSerial->m_pStart->m_timeStart : pSerial->m_pStart->m_timeFinish;
    const qint64 timeTo = bToFinish ? pSerial->m_pFinish->m_timeFinish : pSerial->m_pFinish->m_timeStart;
    return timeTo >= CSerialDelay(pSerial).After(timeFrom);
}

std::vector<const CSerial*> LinksOf(const std::vector<CTask*>& tasks)
{
    std::vector<const CSerial*> links;
    for (const CTask* pTask : tasks) {
        for (const CSerial* pSerial : pTask->m_serialsPrevious)
            links.push_back(pSerial);
    }
    return links;
}
} // namespace

class CControlTimeAlignmentTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CControlTimeAlignmentTest);
    CPPUNIT_TEST(testAlignedNetworkHoldsAndStays);
    CPPUNIT_TEST(testReserveEarlyPlanKeepsTheAlignment);
    CPPUNIT_TEST(testWalkWithMemoryAlignsAgainAsInFull);
    CPPUNIT_TEST_SUITE_END();

public:
    void testAlignedNetworkHoldsAndStays()
    {
        for (unsigned nSeed = 1; nSeed <= 400; ++nSeed) {
            std::mt19937 random(nSeed);
            CModelFixture fx;
            const std::vector<CTask*> tasks = Generate(fx, random);
            const qint64 timeControl = July2024(3 + int(random() % 16)) + qint64(random() % 24) * nHour;
            const std::string strSeed = "seed " + std::to_string(nSeed) + ", control time " + Text(timeControl);

            BuildControlTime(fx.Root(), timeControl, nullptr);
            const std::vector<const CSerial*> links = LinksOf(tasks);
            for (const CSerial* pSerial : links) {
                CPPUNIT_ASSERT_MESSAGE(strSeed + ": link " + std::to_string(pSerial->m_pStart->m_nId) + " -> " +
                                           std::to_string(pSerial->m_pFinish->m_nId) + " holds",
                                       Holds(pSerial));
            }
            std::vector<std::pair<qint64, qint64>> dates;
            for (const CTask* pTask : tasks) {
                const std::string strTask = strSeed + ", task " + std::to_string(pTask->m_nId);
                if (pTask->m_dPercent == 0.0)
                    CPPUNIT_ASSERT_MESSAGE(strTask + " starts at the control time or later",
                                           pTask->m_timeStart >= timeControl);
                if (pTask->m_dPercent == 1.0)
                    CPPUNIT_ASSERT_MESSAGE(strTask + " finishes by the control time",
                                           pTask->m_timeFinish <= timeControl);
                dates.emplace_back(pTask->m_timeStart, pTask->m_timeFinish);
            }

            BuildControlTime(fx.Root(), timeControl, nullptr);
            CPPUNIT_ASSERT_MESSAGE(strSeed + ": the second alignment keeps the links", links == LinksOf(tasks));
            for (size_t i = 0; i < tasks.size(); ++i) {
                const std::string strTask = strSeed + ", task " + std::to_string(tasks[i]->m_nId) + " stays";
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask, Text(dates[i].first), Text(tasks[i]->m_timeStart));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask, Text(dates[i].second), Text(tasks[i]->m_timeFinish));
            }
        }
    }

    // The reserve pass from a status date aligns with it before its early plan: there no
    // complete task ends after the status date and no unbegun one starts before it. The float
    // walk gives the same early plan, and with memory the dates of a walk in full, also after
    // an unbegun task was moved later, which may push a begun or complete one through a link
    // that held before.
    void testReserveEarlyPlanKeepsTheAlignment()
    {
        qint64 nIncremental = 0;
        for (unsigned nSeed = 1; nSeed <= 400; ++nSeed) {
            std::mt19937 random(nSeed);
            CModelFixture fx;
            Generate(fx, random);
            // The walks give the dates in the order of the tree's tasks.
            std::vector<CTask*> tasks;
            PassTreeTasks(fx.Root(), tasks);
            const qint64 timeStatus = July2024(3 + int(random() % 16)) + qint64(random() % 24) * nHour;
            const std::string strSeed = "seed " + std::to_string(nSeed) + ", status date " + Text(timeStatus);
            const auto noMarks = [](const std::vector<CTask*>&, const std::vector<SReserveDates>&) {};
            SFloatWalkMemory memory;

            for (int nWalk = 0; nWalk < 2; ++nWalk) {
                const std::string strWalk = strSeed + (nWalk == 0 ? "" : ", after the move");
                std::vector<SReserveDates> reserve, full, walked;
                PassReserveDates(fx.Root(), timeStatus, tasks, reserve, nullptr);
                SFloatWalkMemory fresh;
                PassReserveWithMarks(fx.Root(), timeStatus, full, noMarks, nullptr, &fresh);
                PassReserveWithMarks(fx.Root(), timeStatus, walked, noMarks, nullptr, &memory);
                CPPUNIT_ASSERT_EQUAL(tasks.size(), reserve.size());
                CPPUNIT_ASSERT_EQUAL(tasks.size(), full.size());
                CPPUNIT_ASSERT_EQUAL(tasks.size(), walked.size());
                for (size_t i = 0; i < tasks.size(); ++i) {
                    const CTask* pTask = tasks[i];
                    const std::string strTask = strWalk + ", task " + std::to_string(pTask->m_nId);
                    if (pTask->m_dPercent == 0.0)
                        CPPUNIT_ASSERT_MESSAGE(strTask + " starts at the status date or later",
                                               reserve[i].m_timeEarlyStart >= timeStatus);
                    if (pTask->m_dPercent == 1.0)
                        CPPUNIT_ASSERT_MESSAGE(strTask + " finishes by the status date",
                                               reserve[i].m_timeEarlyFinish <= timeStatus);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + ": early start of the walk", Text(reserve[i].m_timeEarlyStart),
                                                 Text(full[i].m_timeEarlyStart));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + ": early finish of the walk",
                                                 Text(reserve[i].m_timeEarlyFinish), Text(full[i].m_timeEarlyFinish));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + ": early start with memory", Text(full[i].m_timeEarlyStart),
                                                 Text(walked[i].m_timeEarlyStart));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + ": early finish with memory",
                                                 Text(full[i].m_timeEarlyFinish), Text(walked[i].m_timeEarlyFinish));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + ": late start with memory", Text(full[i].m_timeLateStart),
                                                 Text(walked[i].m_timeLateStart));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + ": late finish with memory", Text(full[i].m_timeLateFinish),
                                                 Text(walked[i].m_timeLateFinish));
                }
                // An unbegun task that has successors starts a day or two later.
                std::vector<CTask*> unbegun;
                for (CTask* pTask : tasks)
                    if (pTask->m_dPercent == 0.0 && !pTask->m_serialsNext.IsEmpty())
                        unbegun.push_back(pTask);
                if (unbegun.empty())
                    break;
                CTask* pMoved = unbegun[random() % unbegun.size()];
                pMoved->ChangeStartTime(pMoved->m_timeStart + qint64(1 + random() % 2) * 86400);
            }
            nIncremental += memory.m_nIncremental;
        }
        CPPUNIT_ASSERT_MESSAGE("some walks were made in part", nIncremental > 0);
    }

    // Status date Wednesday 3 July 08:00. Q (8 h, not begun) is due from Monday and starts at
    // the status date; P (8 h, not begun, Wednesday) follows it and B (32 h from Monday, half
    // done, on its report) must not finish before P starts (start_finish); D (80 h) ends the
    // project. Q then takes longer. At 16 h the early plan puts P on Friday, after B's
    // finish on Thursday 17:00: the link goes and B stays on its report, and the walk with
    // memory, which finds that only after its own forward pass, walks in full. At 12 h P
    // starts Thursday 13:00, the link holds, and the walk is made in part. With C too (32 h,
    // complete, Tuesday to Friday), which the alignment ends at the status date and the
    // project's start pushes back, on each round alike, the walk is still made in part.
    void testWalkWithMemoryAlignsAgainAsInFull()
    {
        struct SCase {
            const char* pszName;
            qint64 nHoursQ;
            bool bComplete;
            bool bInPart;
        };
        static const SCase cases[] = {
            {"Q of 16 h pushes P past B's finish", 16, false, false},
            {"Q of 12 h leaves the link holding", 12, false, true},
            {"the same with a complete task held by the project's start", 12, true, true},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            CPack* pRoot = fx.Root();
            pRoot->m_timeStart = July2024(1) + 8 * nHour;
            pRoot->m_timeStatus = July2024(3) + 8 * nHour;
            CTask* pQ = fx.AddTask(pRoot, 10, July2024(1) + 8 * nHour, 8 * nHour);
            CTask* pP = fx.AddTask(pRoot, 11, July2024(3) + 8 * nHour, 8 * nHour);
            CTask* pB = fx.AddTask(pRoot, 12, July2024(1) + 8 * nHour, 32 * nHour);
            pB->SetPercent(0.5);
            fx.AddTask(pRoot, 13, July2024(3) + 8 * nHour, 80 * nHour);
            if (c.bComplete)
                fx.AddTask(pRoot, 14, July2024(2) + 8 * nHour, 32 * nHour)->SetPercent(1.0);
            fx.AddLink(pQ, pP);
            fx.AddLink(pP, pB, typeConnectSerial4SF);
            pRoot->UpdateTimeFromChildren();
            std::vector<CTask*> tasks;
            PassTreeTasks(pRoot, tasks);
            const auto noMarks = [](const std::vector<CTask*>&, const std::vector<SReserveDates>&) {};
            SFloatWalkMemory memory;
            std::vector<SReserveDates> walked, full;
            PassReserveWithMarks(pRoot, pRoot->m_timeStatus, walked, noMarks, nullptr, &memory);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qint64(1), memory.m_nFull);

            pQ->SetDuration(c.nHoursQ * nHour);
            PassReserveWithMarks(pRoot, pRoot->m_timeStatus, walked, noMarks, nullptr, &memory);
            SFloatWalkMemory fresh;
            PassReserveWithMarks(pRoot, pRoot->m_timeStatus, full, noMarks, nullptr, &fresh);
            const std::string strCase = c.pszName;
            CPPUNIT_ASSERT_EQUAL(tasks.size(), full.size());
            CPPUNIT_ASSERT_EQUAL(tasks.size(), walked.size());
            for (size_t i = 0; i < tasks.size(); ++i) {
                const std::string strTask = strCase + ", task " + std::to_string(tasks[i]->m_nId);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + ": early start", Text(full[i].m_timeEarlyStart),
                                             Text(walked[i].m_timeEarlyStart));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + ": early finish", Text(full[i].m_timeEarlyFinish),
                                             Text(walked[i].m_timeEarlyFinish));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + ": late start", Text(full[i].m_timeLateStart),
                                             Text(walked[i].m_timeLateStart));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + ": late finish", Text(full[i].m_timeLateFinish),
                                             Text(walked[i].m_timeLateFinish));
                if (tasks[i] == pB)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " stays on its report", Text(pB->m_timeStart),
                                                 Text(full[i].m_timeEarlyStart));
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": walks in part", qint64(c.bInPart ? 1 : 0), memory.m_nIncremental);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CControlTimeAlignmentTest, "Model");
