// Task moves shared by the tasks of one move class (CTaskMoveShare) against the same moves
// asked of the calendars, over generated tasks: packs on several calendars, tasks of a few
// durations (some none), primary starts and calendars, with one or two employees of four
// calendars, a role only or nothing, deadline-driven projects, dynamic redistribution, a move
// memo in scope; moved, balanced and validated at a few repeated times, now and then after
// their duration grew. Every answer is the one asked of the calendars, and answers were shared.
#include "tests/PoolCacheFixture.h"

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

std::unique_ptr<CResourceReference> LoadPool()
{
    auto pPool = std::make_unique<CResourceReference>();
    QFile file(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/model/tasktime.xml"));
    CPPUNIT_ASSERT_MESSAGE("task time pool", file.open(QIODevice::ReadOnly));
    CPPUNIT_ASSERT_MESSAGE("task time pool parses", pPool->m_pXmlDocument.LoadBytes(file.readAll()));
    pPool->BuildCaches();
    return pPool;
}

CResourceVirtual* NewEmployee(int nId, qint64 nDuration)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->m_dUtilization = 1.0;
    pVirtual->m_dEfficiency = 1.0;
    pVirtual->SetVolume(nDuration);
    return pVirtual;
}

// A root over its own pool with three packs on calendars 1, 2 and 3 and 40 generated tasks.
class CProject
{
public:
    CProject(unsigned nSeed, bool bTrusted, bool bDynamic) : m_pPool(LoadPool()), m_pRoot(new CPack)
    {
        m_pRoot->m_nId = 1;
        m_pRoot->m_nReferenceMode = 1;
        m_pRoot->m_pReference = m_pPool.get();
        m_pRoot->m_nCalendarId = 1;
        m_pRoot->m_bTrustedScheduling = bTrusted ? 1 : 0;
        m_pRoot->m_bRedistributionDynamic = bDynamic ? 1 : 0;
        m_pRoot->m_config->m_nStepTime = nSeed % 2 ? nHour : 15 * 60;
        std::mt19937 random(nSeed);
        qint64 nId = 2;
        std::vector<CPack*> packs;
        for (int nCalendar = 1; nCalendar <= 3; ++nCalendar) {
            CPack* pPack = new CPack;
            pPack->m_nId = nId++;
            pPack->m_nReferenceMode = 2;
            pPack->m_nCalendarId = nCalendar;
            pPack->m_pParent = m_pRoot;
            m_pRoot->m_packs.AddTail(pPack);
            packs.push_back(pPack);
        }
        const qint64 durations[] = {0, 8 * nHour, 8 * nHour, 16 * nHour, 13 * nHour + 15 * 60};
        for (int i = 0; i < 40; ++i) {
            CPack* pPack = packs[random() % 3];
            CTask* pTask = new CTask;
            pTask->m_nId = nId++;
            const qint64 nDuration = durations[random() % std::size(durations)];
            pTask->m_timeStart = July2024(1) + 8 * nHour;
            pTask->m_timeFinish = pTask->m_timeStart + nDuration;
            pTask->m_resource.SetDuration(nDuration);
            pTask->m_resource.SetLabourIntensity(nDuration);
            pTask->m_bPrimaryStart = random() % 5 == 0 ? 1 : 0;
            pTask->m_bPrimaryCalendar = random() % 5 == 0 ? 1 : 0;
            pTask->m_nCalendarId = random() % 4 == 0 ? int(1 + random() % 3) : 0;
            const unsigned nKind = random() % 6;
            if (nKind == 1) {
                auto* pRole = new CResourceVirtual(1);
                pRole->SetVolume(nDuration);
                pTask->m_resource.EditResourceVirtuals(typeResourceEmployeeRole).InsertSorted(pRole);
            } else if (nKind >= 2) {
                const int nFirst = 1101 + 100 * int(random() % 4);
                pTask->m_resource.EditResourceVirtuals(typeResourceEmployee)
                    .InsertSorted(NewEmployee(nFirst, nDuration));
                if (nKind == 5) {
                    const int nSecond = 1101 + 100 * int((nFirst / 100 - 10) % 4);
                    pTask->m_resource.EditResourceVirtuals(typeResourceEmployee)
                        .InsertSorted(NewEmployee(nSecond, nDuration / 2));
                }
            }
            pTask->m_pParent = pPack;
            pPack->m_tasks.AddTail(pTask);
            m_tasks.push_back(pTask);
        }
        m_pRoot->InvalidateIndex();
    }
    ~CProject() { delete m_pRoot; }
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    const std::vector<CTask*>& Tasks() const { return m_tasks; }

private:
    std::unique_ptr<CResourceReference> m_pPool;
    CPack* m_pRoot;
    std::vector<CTask*> m_tasks;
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
            std::vector<qint64> times;
            for (int k = 0; k < 6; ++k)
                times.push_back(July2024(1 + int(random() % 14)) + qint64(random() % 24) * nHour +
                                qint64(random() % 4) * 15 * 60 + (random() % 3 == 0 ? 7 * 60 : 0));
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
