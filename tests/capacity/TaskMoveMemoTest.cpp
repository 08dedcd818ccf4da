// Task moves served by the move memo against the same moves computed every time: two
// copies of generated projects take the same series of moves, one with a memo in scope;
// the series repeats times so that the memo answers most of them, and changes durations
// now and then, which the memo must notice. The calendar balances the memo remembers are
// checked the same way, with changes of everything their fingerprint covers in between.
#include "BaseCalss/model/TaskMoveMemo.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;
// Employees of the fixture pool, 1201 with a calendar of its own.
const int arrEmployees[] = {1101, 1102, 1201, 1301, 1401, 1501};

void Assign(CTask* pTask, int nId, qint64 nVolume)
{
    AddTestAssignment(pTask, typeResourceEmployee, nId, nVolume);
}

void SetDuration(CTask* pTask, qint64 nDuration)
{
    pTask->m_resource.SetDuration(nDuration);
    pTask->m_resource.SetLabourIntensity(nDuration);
    for (CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee))
        pVirtual->SetVolume(nDuration);
}

// Tasks of 0 to 40 hours, none, one or two employees, some aligned to a day start; the
// project deadline-driven when bTrusted.
std::vector<CTask*> Generate(CModelFixture& fx, unsigned nSeed, bool bTrusted)
{
    std::mt19937 random(nSeed);
    CPack* pRoot = fx.Root();
    pRoot->m_bTrustedScheduling = bTrusted ? 1 : 0;
    CPack* pPack = fx.AddPack(pRoot, 2);
    std::vector<CTask*> tasks;
    for (int n = 0; n < 12; ++n) {
        const qint64 nDuration = qint64(random() % 41) * nHour;
        CTask* pTask = fx.AddTask(pPack, 10 + n, July2024(1) + 8 * nHour, nDuration);
        pTask->m_bPrimaryStart = random() % 4 == 0 ? 1 : 0;
        const unsigned nEmployees = random() % 3;
        for (unsigned e = 0; e < nEmployees; ++e) {
            const int nId = arrEmployees[random() % 6];
            if (!pTask->m_resource.GetResourceVirtuals(typeResourceEmployee).Find(nId))
                Assign(pTask, nId, nDuration);
        }
        tasks.push_back(pTask);
    }
    return tasks;
}
} // namespace

class CTaskMoveMemoTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTaskMoveMemoTest);
    CPPUNIT_TEST(testMemoAnswersAsTheMove);
    CPPUNIT_TEST(testMoveIsItsBalances);
    CPPUNIT_TEST(testMemoAnswersAsTheBalances);
    CPPUNIT_TEST_SUITE_END();

public:
    void testMemoAnswersAsTheBalances()
    {
        for (unsigned nSeed = 31; nSeed <= 38; ++nSeed) {
            const bool bTrusted = nSeed % 4 == 0;
            const std::vector<SQuestion> questions = MakeQuestions(nSeed);
            CModelFixture fxPlain;
            const std::vector<qint64> expected = Ask(Generate(fxPlain, nSeed, bTrusted), questions);
            CModelFixture fxMemo;
            const std::vector<CTask*> tasks = Generate(fxMemo, nSeed, bTrusted);
            CTaskMoveMemo memo;
            const std::vector<qint64> actual = Ask(tasks, questions);
            for (size_t n = 0; n < questions.size(); ++n) {
                const std::string strCase = "seed " + std::to_string(nSeed) + " question " + std::to_string(n) +
                                            " balance " + std::to_string(questions[n].nBalance);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, expected[n], actual[n]);
            }
            CPPUNIT_ASSERT_MESSAGE("the memo answered", memo.GetBalancesServedCount() > 1000);
        }
    }

    void testMemoAnswersAsTheMove()
    {
        for (unsigned nSeed = 1; nSeed <= 8; ++nSeed) {
            const bool bTrusted = nSeed % 4 == 0;
            const std::vector<SMove> moves = MakeMoves(nSeed);
            CModelFixture fxPlain;
            const std::vector<SPlace> expected = Run(Generate(fxPlain, nSeed, bTrusted), moves);
            CModelFixture fxMemo;
            const std::vector<CTask*> tasks = Generate(fxMemo, nSeed, bTrusted);
            CTaskMoveMemo memo;
            const std::vector<SPlace> actual = Run(tasks, moves);
            for (size_t n = 0; n < moves.size(); ++n) {
                const std::string strCase = "seed " + std::to_string(nSeed) + " move " + std::to_string(n);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, expected[n].timeStart, actual[n].timeStart);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, expected[n].timeFinish, actual[n].timeFinish);
            }
            CPPUNIT_ASSERT_MESSAGE("the memo answered", memo.GetServedCount() > 1000);
        }
    }

    // A move of a capacity-driven task against the balances it is made of, asked one by one
    // through the task's questions: a start moves to the balance of its valid start and
    // finishes where that start's work ends; a finish the mirror image.
    void testMoveIsItsBalances()
    {
        for (unsigned nSeed = 11; nSeed <= 18; ++nSeed) {
            CModelFixture fx;
            const std::vector<CTask*> tasks = Generate(fx, nSeed, false);
            std::mt19937 random(nSeed);
            for (CTask* pTask : tasks) {
                if (random() % 3 == 0) {
                    for (CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee)) {
                        const qint64 tOff = July2024(2 + int(random() % 12)) + qint64(random() % 10) * nHour;
                        pVirtual->GetCalendarDisables().AddPeriod(tOff, tOff + qint64(4 + random() % 40) * nHour, 1);
                    }
                }
            }
            for (int n = 0; n < 400; ++n) {
                CTask* pTask = tasks[random() % tasks.size()];
                const qint64 nStep = pTask->GetStepTime();
                qint64 t = July2024(1 + int(random() % 20)) + qint64(random() % 86400);
                t += (nStep - t % nStep) % nStep;
                const bool bStart = random() % 2 == 0;
                qint64 timeStart = 0;
                qint64 timeFinish = 0;
                if (bStart) {
                    const qint64 tValid = pTask->GetValidStartTime(t);
                    timeStart = pTask->GetCalendarBalanceStartTime2(pTask->GetCalendarBalanceFinishTime2(tValid, 1), 0);
                    timeFinish = pTask->GetCalendarBalanceFinishTime2(timeStart, 1);
                    pTask->ChangeStartTime(t);
                } else {
                    const qint64 tValid = pTask->GetValidFinishTime(t);
                    timeFinish =
                        pTask->GetCalendarBalanceFinishTime2(pTask->GetCalendarBalanceStartTime2(tValid, 0), 1);
                    timeStart = pTask->GetCalendarBalanceStartTime2(timeFinish, 0);
                    pTask->ChangeFinishTime(t);
                }
                const std::string strCase = "seed " + std::to_string(nSeed) + " task " + std::to_string(pTask->m_nId) +
                                            (bStart ? " start " : " finish ") + std::to_string(t);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, timeStart, pTask->m_timeStart);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, timeFinish, pTask->m_timeFinish);
            }
        }
    }

private:
    // A move of a task's start or finish to a time, or (nDuration >= 0) a new duration, or
    // booked time.
    struct SMove {
        size_t nTask = 0;
        qint64 t = 0;
        bool bStart = false;
        qint64 nDuration = -1;
        bool bBook = false; // books time for the task's employees: it moves no more
    };
    struct SPlace {
        qint64 timeStart = 0;
        qint64 timeFinish = 0;
    };

    // A few times, each tried many times.
    static std::vector<SMove> MakeMoves(unsigned nSeed)
    {
        std::mt19937 random(nSeed * 7919);
        std::vector<qint64> times;
        for (int n = 0; n < 5; ++n)
            times.push_back(July2024(1 + int(random() % 20)) + qint64(random() % 86400));
        std::vector<SMove> moves;
        for (int n = 0; n < 3000; ++n) {
            SMove move;
            move.nTask = random() % 12;
            if (random() % 200 == 0)
                move.nDuration = qint64(random() % 41) * nHour;
            else if (random() % 300 == 0)
                move.bBook = true;
            move.t = times[random() % times.size()];
            move.bStart = random() % 2 == 0;
            moves.push_back(move);
        }
        return moves;
    }

    // A balance question (nBalance 0 to 5: start 1, finish 1, start 2 and finish 2 in
    // either direction) at a time, or (nChange > 0) a change of what the balances read.
    struct SQuestion {
        size_t nTask = 0;
        int nBalance = 0;
        qint64 t = 0;
        int nChange = 0; // 1 duration, 2 one volume, 3 primary start, 4 employee added, 5 booked
        qint64 nValue = 0;
    };

    static std::vector<SQuestion> MakeQuestions(unsigned nSeed)
    {
        std::mt19937 random(nSeed * 104729);
        std::vector<qint64> times;
        for (int n = 0; n < 6; ++n)
            times.push_back(July2024(1 + int(random() % 20)) + qint64(random() % 24) * nHour);
        std::vector<SQuestion> questions;
        for (int n = 0; n < 3000; ++n) {
            SQuestion question;
            question.nTask = random() % 12;
            if (random() % 60 == 0) {
                question.nChange = 1 + int(random() % 5);
                question.nValue = qint64(random() % 41) * nHour;
            }
            question.nBalance = int(random() % 6);
            question.t = times[random() % times.size()];
            questions.push_back(question);
        }
        return questions;
    }

    // The answer to each question; 0 after a change.
    static std::vector<qint64> Ask(const std::vector<CTask*>& tasks, const std::vector<SQuestion>& questions)
    {
        std::vector<qint64> answers;
        for (const SQuestion& question : questions) {
            CTask* pTask = tasks[question.nTask];
            CResourceVirtuals& employees = pTask->m_resource.EditResourceVirtuals(typeResourceEmployee);
            qint64 tAnswer = 0;
            switch (question.nChange) {
            case 1:
                SetDuration(pTask, question.nValue);
                break;
            case 2:
                if (!employees.IsEmpty())
                    employees.GetHead()->SetVolume(question.nValue / 2);
                break;
            case 3:
                pTask->m_bPrimaryStart = pTask->m_bPrimaryStart ? 0 : 1;
                break;
            case 4:
                for (const int nId : arrEmployees) {
                    if (!employees.Find(nId)) {
                        Assign(pTask, nId, question.nValue);
                        break;
                    }
                }
                break;
            case 5:
                for (CResourceVirtual* pVirtual : employees)
                    pVirtual->GetTimeSheets().AddPeriod(July2024(1) + 8 * nHour, July2024(1) + 12 * nHour, 1);
                break;
            default:
                switch (question.nBalance) {
                case 0:
                    tAnswer = pTask->GetCalendarBalanceStartTime1(question.t);
                    break;
                case 1:
                    tAnswer = pTask->GetCalendarBalanceFinishTime1(question.t);
                    break;
                case 2:
                case 3:
                    tAnswer = pTask->GetCalendarBalanceStartTime2(question.t, question.nBalance - 2);
                    break;
                default:
                    tAnswer = pTask->GetCalendarBalanceFinishTime2(question.t, question.nBalance - 4);
                    break;
                }
                break;
            }
            answers.push_back(tAnswer);
        }
        return answers;
    }

    // The task's place after each move.
    static std::vector<SPlace> Run(const std::vector<CTask*>& tasks, const std::vector<SMove>& moves)
    {
        std::vector<SPlace> places;
        for (const SMove& move : moves) {
            CTask* pTask = tasks[move.nTask];
            if (move.nDuration >= 0) {
                SetDuration(pTask, move.nDuration);
            } else if (move.bBook) {
                for (CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee))
                    pVirtual->GetTimeSheets().AddPeriod(July2024(1) + 8 * nHour, July2024(1) + 12 * nHour, 1);
            } else if (move.bStart)
                pTask->ChangeStartTime(move.t);
            else
                pTask->ChangeFinishTime(move.t);
            places.push_back({pTask->m_timeStart, pTask->m_timeFinish});
        }
        return places;
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskMoveMemoTest, "Capacity");
