// The walks along no-delay links over generated link graphs: plain chains, forks, joins,
// cycles (a damaged file) and chains longer than the short list of taken links. The chain a
// task reports is the one a plain breadth-first walk with a hash set of taken links gives, and
// aligning from any task twice moves nothing the second time on plain chains.
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QSet>

#include <deque>
#include <random>
#include <string>
#include <vector>

namespace
{
// The chain as a plain walk finds it: links before the task nearest last, then those after it.
std::vector<const CSerial*> PlainChain(CTask* pTask)
{
    QSet<const CSerial*> setTaken;
    std::deque<const CSerial*> chain;
    // One breadth-first walk per side; bBack walks the links before the task.
    auto walk = [&](bool bBack) {
        std::deque<CSerial*> queue;
        auto append = [&queue](const CSerials& serials) {
            for (CSerial* pSerial : serials) {
                if (pSerial->m_nTypeLink == typeConnectSerial1FSW)
                    queue.push_back(pSerial);
            }
        };
        append(bBack ? pTask->m_serialsPrevious : pTask->m_serialsNext);
        while (!queue.empty()) {
            CSerial* pSerial = queue.front();
            queue.pop_front();
            if (setTaken.contains(pSerial))
                continue;
            setTaken.insert(pSerial);
            if (bBack)
                chain.push_front(pSerial);
            else
                chain.push_back(pSerial);
            CTask* pNext = bBack ? pSerial->m_pStart : pSerial->m_pFinish;
            if (pNext)
                append(bBack ? pNext->m_serialsPrevious : pNext->m_serialsNext);
        }
    };
    walk(true);
    walk(false);
    return {chain.begin(), chain.end()};
}
} // namespace

class CNoDelayChainWalkTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CNoDelayChainWalkTest);
    CPPUNIT_TEST(testChainAsPlainWalk);
    CPPUNIT_TEST(testOwnPlaceAlignmentAsFullAlignment);
    CPPUNIT_TEST_SUITE_END();

public:
    void testChainAsPlainWalk()
    {
        for (unsigned nSeed = 1; nSeed <= 30; ++nSeed) {
            std::mt19937 random(nSeed);
            CModelFixture fx;
            CPack* pPack = fx.AddPack(fx.Root(), 2);
            const int nTasks = nSeed % 3 == 0 ? 80 : 12;
            std::vector<CTask*> tasks;
            for (int n = 0; n < nTasks; ++n)
                tasks.push_back(fx.AddTask(pPack, 10 + n, July2024(1) + 8 * 3600, 8 * 3600));
            // A long plain chain through every task, or random links (forks, joins, cycles).
            const bool bLine = nSeed % 2 == 0;
            for (int n = 0; n + 1 < nTasks; ++n) {
                if (bLine) {
                    fx.AddLink(tasks[size_t(n)], tasks[size_t(n + 1)], typeConnectSerial1FSW);
                    continue;
                }
                const size_t a = random() % tasks.size();
                const size_t b = random() % tasks.size();
                if (a != b)
                    fx.AddLink(tasks[a], tasks[b], random() % 4 == 0 ? 0 : typeConnectSerial1FSW);
            }
            for (CTask* pTask : tasks) {
                CSerials chain;
                pTask->GetNoDelayChain(chain);
                const std::vector<const CSerial*> expected = PlainChain(pTask);
                const std::string strCase = "seed " + std::to_string(nSeed) + " task " + std::to_string(pTask->m_nId);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(expected.size()), chain.GetCount());
                size_t i = 0;
                for (const CSerial* pSerial : chain)
                    CPPUNIT_ASSERT_MESSAGE(strCase, pSerial == expected[i++]);
            }
            if (!bLine)
                continue;
            // On a plain chain an alignment leaves it aligned: a second one moves nothing.
            CTask* pFrom = tasks[random() % tasks.size()];
            pFrom->ChangeStartTime(July2024(3) + 13 * 3600);
            pFrom->AlignNoDelayChain(0);
            std::vector<qint64> times;
            for (const CTask* pTask : tasks)
                times.push_back(pTask->m_timeStart);
            tasks[random() % tasks.size()]->AlignNoDelayChain(0);
            for (size_t n = 0; n < tasks.size(); ++n)
                CPPUNIT_ASSERT_EQUAL(times[n], tasks[n]->m_timeStart);
            for (size_t n = 0; n + 1 < tasks.size(); ++n)
                CPPUNIT_ASSERT(tasks[n]->m_timeFinish <= tasks[n + 1]->m_timeStart);
        }
    }

    // The alignment that settles only the task's own place leaves the task where the full
    // alignment does, from any task of plain chains of two to five whose members work on
    // different calendars (one with a calendar of its own, one with days off), with delays of
    // every kind, from scattered member places.
    void testOwnPlaceAlignmentAsFullAlignment()
    {
        const int arrEmployees[] = {1101, 1201, 1301};
        int nCompared = 0;
        for (unsigned nSeed = 1; nSeed <= 12; ++nSeed) {
            std::mt19937 random(nSeed + 50);
            CModelFixture fx;
            CPack* pPack = fx.AddPack(fx.Root(), 2);
            std::vector<std::vector<CTask*>> chains;
            qint64 nId = 10;
            for (int nChain = 0; nChain < 6; ++nChain) {
                std::vector<CTask*> chain;
                const int nLength = 2 + int(random() % 4);
                for (int n = 0; n < nLength; ++n) {
                    const qint64 nDuration = qint64(2 + random() % 20) * 3600;
                    CTask* pTask = fx.AddTask(pPack, nId++, July2024(1) + 8 * 3600, nDuration);
                    if (random() % 4 != 0) {
                        CResourceVirtual* pVirtual =
                            AddTestAssignment(pTask, typeResourceEmployee, arrEmployees[random() % 3], nDuration);
                        if (random() % 4 == 0) {
                            const qint64 tFrom = July2024(2 + int(random() % 10)) + 8 * 3600;
                            pVirtual->GetCalendarDisables().AddPeriod(tFrom, tFrom + 2 * 86400, 1);
                        }
                    }
                    if (!chain.empty()) {
                        CSerial* pSerial = fx.AddLink(chain.back(), pTask, typeConnectSerial1FSW);
                        switch (random() % 4) {
                        case 1:
                            pSerial->m_nDelayTime = qint64(random() % 10) * 3600;
                            break;
                        case 2:
                            pSerial->m_nTypeDelay = typeDelayCalendar;
                            pSerial->m_nDelayTime = qint64(random() % 3) * 8 * 3600;
                            break;
                        case 3:
                            pSerial->m_nTypeDelay = typeDelayRelative;
                            pSerial->m_dDelayRelative = 0.25 * double(random() % 4);
                            break;
                        default:
                            break;
                        }
                    }
                    chain.push_back(pTask);
                }
                chains.push_back(chain);
            }
            for (const std::vector<CTask*>& chain : chains) {
                for (int nTry = 0; nTry < 12; ++nTry) {
                    CTask* pTask = chain[random() % chain.size()];
                    const qint64 t = July2024(1 + int(random() % 14)) + qint64(random() % 48) * 1800;
                    const bool bStart = random() % 2 == 0;
                    auto scatterAndMove = [&]() {
                        for (CTask* pMember : chain)
                            pMember->ChangeStartTime(July2024(1 + int(random() % 14)) + qint64(random() % 24) * 3600);
                        if (bStart)
                            pTask->ChangeStartTime(t);
                        else
                            pTask->ChangeFinishTime(t);
                    };
                    scatterAndMove();
                    pTask->AlignNoDelayChain(0);
                    const qint64 timeStart = pTask->m_timeStart;
                    const qint64 timeFinish = pTask->m_timeFinish;
                    scatterAndMove();
                    pTask->AlignNoDelayChainForOwnPlace();
                    const std::string strCase = "seed " + std::to_string(nSeed) + " task " +
                                                std::to_string(pTask->m_nId) + " at " + std::to_string(t);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, timeStart, pTask->m_timeStart);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, timeFinish, pTask->m_timeFinish);
                    ++nCompared;
                }
            }
        }
        CPPUNIT_ASSERT(nCompared > 500);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CNoDelayChainWalkTest, "Model");
