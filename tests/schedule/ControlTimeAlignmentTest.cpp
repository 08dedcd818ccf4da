// The control-time alignment over generated networks (links of every type with delays, begun,
// complete and unbegun tasks in two packs, control times on and off the working hours): after
// it every link left holds where the tasks stand, what should have begun by the control time
// starts no earlier, a complete task ends no later, and a second alignment with the same
// control time moves no task and drops no link.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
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
        for (int nLinks = tasks.empty() ? 0 : pick(3); nLinks > 0; --nLinks) {
            static const int types[] = {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF,
                                        typeConnectSerial4SF};
            CTask* pEarlier = tasks[size_t(pick(int(tasks.size())))];
            // A begun task follows begun ones only: an unbegun predecessor that the closing
            // forward pass moves later could push it past the control time through a link
            // that held when the alignment looked at it.
            if (pTask->m_dPercent > 0.0 && pEarlier->m_dPercent == 0.0)
                continue;
            bool bTwice = false;
            for (const CSerial* pSerial : pTask->m_serialsPrevious)
                bTwice = bTwice || pSerial->m_pStart == pEarlier;
            if (bTwice)
                continue;
            CSerial* pLink = fx.AddLink(pEarlier, pTask, types[pick(4)]);
            SetRandomLinkDelay(pLink, pick);
        }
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
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CControlTimeAlignmentTest, "Model");
