// Task moves shared by the tasks of one move class (CTaskMoveShare) against the same moves
// asked of the calendars, over generated tasks: packs on several calendars, tasks of a few
// durations (some none), primary starts and calendars, with one or two employees of four
// calendars, a role only or nothing, deadline-driven projects, dynamic redistribution, a move
// memo in scope; moved, balanced and validated at a few repeated times, now and then after
// their duration grew. Every answer is the one asked of the calendars, and answers were shared.
#include "tests/model/MoveTestProject.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskMoveMemo.h"
#include "BaseCalss/model/TaskMoveShare.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"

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

// Forty tasks of five durations (some none): one in five keeps its start or its calendar, one
// in four has a calendar of its own; a role only, one or two employees or nothing.
class CProject : public CMoveTestProject
{
public:
    CProject(unsigned nSeed, bool bTrusted, bool bDynamic) : CMoveTestProject(Draws(), nSeed, bTrusted, bDynamic) {}

private:
    static SMoveTestDraws Draws()
    {
        return {{0, 8 * nHour, 8 * nHour, 16 * nHour, 13 * nHour + 15 * 60}, 40, 5, 4, 6, 4, true};
    }
};

} // namespace

class CTaskMoveShareTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTaskMoveShareTest);
    CPPUNIT_TEST(testSharedAnswersAgainstAskedOnes);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSharedAnswersAgainstAskedOnes()
    {
        struct SQuestion {
            size_t nTask;
            qint64 t;
            int nKind; // 0 start move, 1 finish move, 2 valid start, 3 valid finish, 4-7 balances
            int nDirection;
            bool bLonger; // the task's duration grows by two hours first
        };
        struct SAnswer {
            qint64 timeStart;
            qint64 timeFinish;
        };
        for (unsigned nSeed = 1; nSeed <= 24; ++nSeed) {
            const bool bTrusted = nSeed % 6 == 0;
            const bool bDynamic = nSeed % 5 == 0;
            // A few times of two weeks, on and off the step and the working hours.
            std::mt19937 random(nSeed * 6007u);
            const std::vector<qint64> times = CMoveTestProject::DrawTimes(random, 6);
            std::vector<SQuestion> questions;
            for (int n = 0; n < 600; ++n)
                questions.push_back({random() % 40, times[random() % times.size()], int(random() % 8),
                                     int(random() % 2), n % 37 == 36});

            auto run = [&](CProject& project, std::vector<SAnswer>& answers) {
                for (const SQuestion& question : questions) {
                    CTask* pTask = project.Tasks()[question.nTask];
                    if (question.bLonger) {
                        const qint64 nDuration = pTask->GetDuration() + 2 * nHour;
                        pTask->m_resource.SetDuration(nDuration);
                        pTask->m_resource.SetLabourIntensity(nDuration);
                    }
                    const qint64 t = question.t;
                    switch (question.nKind) {
                    case 0:
                        pTask->ChangeStartTime(t);
                        answers.push_back({pTask->m_timeStart, pTask->m_timeFinish});
                        break;
                    case 1:
                        pTask->ChangeFinishTime(t);
                        answers.push_back({pTask->m_timeStart, pTask->m_timeFinish});
                        break;
                    case 2:
                        answers.push_back({pTask->GetValidStartTime(t), 0});
                        break;
                    case 3:
                        answers.push_back({pTask->GetValidFinishTime(t), 0});
                        break;
                    case 4:
                        answers.push_back({pTask->GetCalendarBalanceStartTime1(t), 0});
                        break;
                    case 5:
                        answers.push_back({pTask->GetCalendarBalanceFinishTime1(t), 0});
                        break;
                    case 6:
                        answers.push_back({pTask->GetCalendarBalanceStartTime2(t, question.nDirection), 0});
                        break;
                    default:
                        answers.push_back({pTask->GetCalendarBalanceFinishTime2(t, question.nDirection), 0});
                        break;
                    }
                }
            };
            CProject asked(nSeed, bTrusted, bDynamic);
            std::vector<SAnswer> answersAsked;
            run(asked, answersAsked);

            CProject shared(nSeed, bTrusted, bDynamic);
            std::vector<SAnswer> answersShared;
            qint64 nServed = 0;
            {
                std::optional<CTaskMoveMemo> memo;
                if (nSeed % 4 == 0)
                    memo.emplace();
                const CTaskMoveShare share;
                run(shared, answersShared);
                nServed = share.GetServedCount();
            }
            CPPUNIT_ASSERT(!CTaskMoveShare::Active());

            const std::string strSeed = "seed " + std::to_string(nSeed);
            for (size_t k = 0; k < questions.size(); ++k) {
                const std::string strQuestion =
                    strSeed + " question " + std::to_string(k) + " task " + std::to_string(questions[k].nTask) +
                    " kind " + std::to_string(questions[k].nKind) + " at " + std::to_string(questions[k].t);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strQuestion + ": start", answersAsked[k].timeStart,
                                             answersShared[k].timeStart);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strQuestion + ": finish", answersAsked[k].timeFinish,
                                             answersShared[k].timeFinish);
            }
            // Under dynamic redistribution no task takes part.
            if (bDynamic)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed + ": nothing shared", qint64(0), nServed);
            else
                CPPUNIT_ASSERT_MESSAGE(strSeed + ": answers were shared", nServed > 0);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskMoveShareTest, "Model");
