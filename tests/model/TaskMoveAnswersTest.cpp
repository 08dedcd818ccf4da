// Task moves that share their places between tasks (CTaskMoveAnswers) against the same
// moves asked of the calendars, over generated tasks: packs on several calendars, tasks on
// their own calendar or the pack's, durations (some none), primary starts and calendars,
// tasks without assignments (shared by their parent), with a role only (shared by their
// calendar) or with an employee (never shared), deadline-driven projects, dynamic
// redistribution, a move memo in scope; moved to a few repeated times. Likewise the
// working delays of links out of such tasks, and their calendar balances.
#include "tests/model/MoveTestProject.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskMoveAnswers.h"
#include "BaseCalss/model/TaskMoveMemo.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/schedule/SerialDelay.h"

#include <QFile>

#include <cppunit/extensions/HelperMacros.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;

// Thirty tasks of six durations (some none): one in four keeps its start or its calendar, one
// in three has a calendar of its own; a role only, one employee or nothing.
class CProject : public CMoveTestProject
{
public:
    CProject(unsigned nSeed, bool bTrusted, bool bDynamic) : CMoveTestProject(Draws(), nSeed, bTrusted, bDynamic) {}

private:
    static SMoveTestDraws Draws()
    {
        return {{0, 4 * nHour, 8 * nHour, 8 * nHour, 13 * nHour + 15 * 60, 40 * nHour}, 30, 4, 3, 5, 1, false};
    }
};

} // namespace

class CTaskMoveAnswersTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTaskMoveAnswersTest);
    CPPUNIT_TEST(testSharedPlacesAgainstAskedMoves);
    CPPUNIT_TEST(testScopesNestAndBeginEmpty);
    CPPUNIT_TEST(testSharedDelaysAgainstAskedDelays);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSharedPlacesAgainstAskedMoves()
    {
        struct SMove {
            size_t nTask;
            qint64 t;
            bool bStart;
            bool bLonger; // the task's duration grows by two hours first
            int nBalance; // 0: a move; 1-4 a balance asked instead (start 1, finish 1, start 2, finish 2)
        };
        struct SPlace {
            qint64 timeStart;
            qint64 timeFinish;
            qint64 nDuration;
        };
        for (unsigned nSeed = 1; nSeed <= 24; ++nSeed) {
            const bool bTrusted = nSeed % 6 == 0;
            const bool bDynamic = nSeed % 5 == 0;
            // A few times of two weeks, on and off the step and the working hours.
            std::mt19937 random(nSeed * 7919u);
            const std::vector<qint64> times = CMoveTestProject::DrawTimes(random, 12);
            std::vector<SMove> moves;
            for (int nMove = 0; nMove < 400; ++nMove)
                moves.push_back({random() % 30, times[random() % times.size()], random() % 2 == 0, nMove % 97 == 96,
                                 random() % 3 == 0 ? int(1 + random() % 4) : 0});

            auto run = [&](CProject& project, std::vector<SPlace>& places) {
                for (const SMove& move : moves) {
                    CTask* pTask = project.Tasks()[move.nTask];
                    if (move.bLonger) {
                        const qint64 nDuration = pTask->GetDuration() + 2 * nHour;
                        pTask->m_resource.SetDuration(nDuration);
                        pTask->m_resource.SetLabourIntensity(nDuration);
                    }
                    const int nDirection = move.bStart ? 1 : 0;
                    switch (move.nBalance) {
                    case 1:
                        places.push_back({pTask->GetCalendarBalanceStartTime1(move.t), 0, 1});
                        continue;
                    case 2:
                        places.push_back({pTask->GetCalendarBalanceFinishTime1(move.t), 0, 2});
                        continue;
                    case 3:
                        places.push_back({pTask->GetCalendarBalanceStartTime2(move.t, nDirection), 0, 3});
                        continue;
                    case 4:
                        places.push_back({pTask->GetCalendarBalanceFinishTime2(move.t, nDirection), 0, 4});
                        continue;
                    default:
                        break;
                    }
                    if (move.bStart)
                        pTask->ChangeStartTime(move.t);
                    else
                        pTask->ChangeFinishTime(move.t);
                    places.push_back({pTask->m_timeStart, pTask->m_timeFinish, pTask->GetDuration()});
                }
            };
            CProject asked(nSeed, bTrusted, bDynamic);
            std::vector<SPlace> placesAsked;
            run(asked, placesAsked);

            CProject shared(nSeed, bTrusted, bDynamic);
            std::vector<SPlace> placesShared;
            const qint64 nServedBefore = CTaskMoveAnswers::GetServedCount();
            {
                const CTaskMoveAnswers answers;
                std::optional<CTaskMoveMemo> memo;
                if (nSeed % 4 == 0)
                    memo.emplace();
                run(shared, placesShared);
            }
            const qint64 nServed = CTaskMoveAnswers::GetServedCount() - nServedBefore;

            const std::string strSeed = "seed " + std::to_string(nSeed);
            for (size_t k = 0; k < moves.size(); ++k) {
                const std::string strMove = strSeed + " move " + std::to_string(k) + " task " +
                                            std::to_string(moves[k].nTask) +
                                            (moves[k].bStart ? " start " : " finish ") + std::to_string(moves[k].t);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strMove + ": start", placesAsked[k].timeStart, placesShared[k].timeStart);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strMove + ": finish", placesAsked[k].timeFinish,
                                             placesShared[k].timeFinish);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strMove + ": duration", placesAsked[k].nDuration,
                                             placesShared[k].nDuration);
            }
            // A deadline-driven project shares only the moves of tasks without assignments,
            // and those not while a move memo serves.
            if (bTrusted && nSeed % 4 == 0)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed + ": nothing shared", qint64(0), nServed);
            else
                CPPUNIT_ASSERT_MESSAGE(strSeed + ": places were shared", nServed > 0);
        }
    }

    // Working delays counted forward and back from a few repeated times, on links out of
    // every kind of task, asked with no scope and then inside one: the same ends.
    void testSharedDelaysAgainstAskedDelays()
    {
        for (unsigned nSeed = 1; nSeed <= 12; ++nSeed) {
            const bool bTrusted = nSeed % 4 == 0;
            CProject asked(nSeed, bTrusted, nSeed % 3 == 0);
            CProject shared(nSeed, bTrusted, nSeed % 3 == 0);
            std::mt19937 random(nSeed * 104729u);
            const double values[] = {0.5, -0.25, 1.0, 0.125, 3 * 3600.0, -2 * 3600.0, 8 * 3600.0};
            std::vector<const CSerial*> linksAsked;
            std::vector<const CSerial*> linksShared;
            for (int k = 0; k < 40; ++k) {
                const size_t i = random() % 30;
                const size_t j = (i + 1 + random() % 29) % 30;
                const bool bRelative = random() % 2 == 0;
                const double dValue = values[random() % std::size(values)];
                linksAsked.push_back(asked.AddDelayLink(i, j, bRelative, dValue));
                linksShared.push_back(shared.AddDelayLink(i, j, bRelative, dValue));
            }
            std::vector<qint64> times;
            for (int k = 0; k < 10; ++k)
                times.push_back(July2024(1 + int(random() % 14)) + qint64(random() % 24) * nHour +
                                qint64(random() % 4) * 15 * 60);
            struct SAsk {
                size_t nLink;
                qint64 t;
                bool bAfter;
            };
            std::vector<SAsk> asks;
            for (int k = 0; k < 600; ++k)
                asks.push_back({random() % linksAsked.size(), times[random() % times.size()], random() % 2 == 0});
            auto run = [&](const std::vector<const CSerial*>& links) {
                std::vector<qint64> ends;
                for (const SAsk& ask : asks) {
                    const CSerialDelay delay(links[ask.nLink]);
                    ends.push_back(ask.bAfter ? delay.After(ask.t) : delay.Before(ask.t));
                }
                return ends;
            };
            const std::vector<qint64> endsAsked = run(linksAsked);
            const qint64 nServedBefore = CTaskMoveAnswers::GetServedCount();
            std::vector<qint64> endsShared;
            {
                const CTaskMoveAnswers answers;
                endsShared = run(linksShared);
            }
            for (size_t k = 0; k < asks.size(); ++k)
                CPPUNIT_ASSERT_EQUAL_MESSAGE("seed " + std::to_string(nSeed) + " ask " + std::to_string(k) +
                                                 (asks[k].bAfter ? " after " : " before ") + std::to_string(asks[k].t),
                                             endsAsked[k], endsShared[k]);
            CPPUNIT_ASSERT_MESSAGE("seed " + std::to_string(nSeed) + ": delays were shared",
                                   CTaskMoveAnswers::GetServedCount() > nServedBefore);
        }
    }

    // An inner scope keeps the outer one's places; a scope begun after the last one ended
    // knows none of them.
    void testScopesNestAndBeginEmpty()
    {
        CProject project(3, false, false);
        CTask* pTask = nullptr;
        for (CTask* pCandidate : project.Tasks())
            if (pCandidate->GetDuration() > 0 && pCandidate->m_resource.GetCalendarType() < 0)
                pTask = pCandidate;
        CPPUNIT_ASSERT(pTask);
        const qint64 t = July2024(3) + 9 * nHour;
        CPPUNIT_ASSERT(!CTaskMoveAnswers::IsActive());
        qint64 nServed = CTaskMoveAnswers::GetServedCount();
        {
            const CTaskMoveAnswers outer;
            pTask->ChangeStartTime(t);
            CPPUNIT_ASSERT_EQUAL_MESSAGE("first move asked", nServed, CTaskMoveAnswers::GetServedCount());
            {
                const CTaskMoveAnswers inner;
                pTask->ChangeStartTime(t);
                CPPUNIT_ASSERT_EQUAL_MESSAGE("inner scope shares", nServed + 1, CTaskMoveAnswers::GetServedCount());
            }
            CPPUNIT_ASSERT(CTaskMoveAnswers::IsActive());
            pTask->ChangeStartTime(t);
            CPPUNIT_ASSERT_EQUAL_MESSAGE("outer scope still shares", nServed + 2, CTaskMoveAnswers::GetServedCount());
        }
        CPPUNIT_ASSERT(!CTaskMoveAnswers::IsActive());
        nServed = CTaskMoveAnswers::GetServedCount();
        pTask->ChangeStartTime(t);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("no scope, nothing shared", nServed, CTaskMoveAnswers::GetServedCount());
        const CTaskMoveAnswers next;
        pTask->ChangeStartTime(t);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("a new scope begins empty", nServed, CTaskMoveAnswers::GetServedCount());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskMoveAnswersTest, "Model");
