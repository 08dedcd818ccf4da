// The sequential finish-time pass against a plain version of it written out here (every
// placed task looked at in each round of a placement, the waiting list scanned from its head
// after every placement, each chain walked anew): two copies of a generated project (links
// of every type with absolute, negative, working-time and relative delays, no-delay chains
// that fork and join, fixed tasks, milestones, employees, a tight or a loose finish) go
// through both, over the whole project or over one pack with tasks and chains outside it;
// every task's dates, sort key, counter and group and the returned time are equal. A second
// set of projects has tasks of a few durations worked by employees of several calendars, so
// that the moves the pass shares within a move class are checked too.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QSet>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;

// --- the plain pass ----------------------------------------------------------------------

bool PlainIsBefore(const CTask* pFirst, const CTask* pSecond)
{
    if (pFirst->m_nSortKey != pSecond->m_nSortKey)
        return pFirst->m_nSortKey < pSecond->m_nSortKey;
    return pFirst->m_nId < pSecond->m_nId;
}

void PlainInsertInOrder(CTasks& list, CTask* pTask)
{
    for (POSITION position = list.GetHeadPosition(); position;) {
        const POSITION current = position;
        if (PlainIsBefore(pTask, list.GetNext(position))) {
            list.InsertBefore(current, pTask);
            return;
        }
    }
    list.AddTail(pTask);
}

void PlainChainTasks(CTask* pTask, std::vector<CTask*>& tasks)
{
    CSerials chain;
    pTask->GetNoDelayChain(chain);
    PassChainTasks(chain, tasks);
}

bool PlainIsChainReady(CTask* pTask)
{
    std::vector<CTask*> tasks;
    PlainChainTasks(pTask, tasks);
    for (const CTask* pMember : tasks)
        if (pMember->m_nScheduleMark != PassCountLinks(pMember->m_serialsPrevious, typeConnectSerial1FSW))
            return false;
    return true;
}

bool PlainOverlaps(const CTask* pX, const CTask* pTask)
{
    return pX->m_timeStart != pX->m_timeFinish && pTask->m_timeStart != pTask->m_timeFinish &&
           pTask->m_timeStart < pX->m_timeFinish && pX->m_timeStart < pTask->m_timeFinish;
}

void PlainQueueOutgoing(const CTask* pTask, std::vector<CSerial*>& queue)
{
    for (int nType : {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF, typeConnectSerial4SF})
        for (CSerial* pSerial : pTask->m_serialsNext)
            if (pSerial->m_nTypeLink == nType && pSerial->m_pFinish)
                queue.push_back(pSerial);
}

void PlainPlaceTask(CTask* pTask, const CTasks& listPlaced)
{
    qint64 e = pTask->m_timeEarliestStart;
    const qsizetype nRounds = listPlaced.GetCount() + 2;
    for (qsizetype nRound = 0; nRound < nRounds; ++nRound) {
        pTask->ChangeStartTime(BuildMinStartTime(pTask, e));
        if (pTask->m_timeFinish > pTask->m_timeLatestFinish) {
            pTask->ChangeFinishTime(pTask->m_timeLatestFinish);
            pTask->AlignNoDelayChain(0);
            return;
        }
        pTask->AlignNoDelayChain(0);
        const CTask* pLastOverlap = nullptr;
        for (const CTask* pX : listPlaced)
            if (pX != pTask && PlainOverlaps(pX, pTask))
                pLastOverlap = pX;
        if (pLastOverlap == nullptr)
            return;
        if (pLastOverlap->m_timeFinish == e)
            return;
        e = pLastOverlap->m_timeFinish;
    }
}

void PlainParsing(CTasks& listTasks, CTasks& listPlaced, qint64 nGroup)
{
    QSet<const CTask*> setPlaced;
    for (const CTask* pTask : listPlaced)
        setPlaced.insert(pTask);
    CTasks listWaiting;
    for (CTask* pTask : listTasks)
        if (pTask->m_nScheduleMark <= 0 && !setPlaced.contains(pTask))
            listWaiting.AddTail(pTask);
    std::vector<CSerial*> queue;
    while (!listWaiting.IsEmpty() || !queue.empty()) {
        POSITION position = listWaiting.GetHeadPosition();
        bool bAny = false;
        while (position) {
            const POSITION current = position;
            CTask* pTask = listWaiting.GetNext(position);
            if (!PlainIsChainReady(pTask))
                continue;
            listWaiting.RemoveAt(current);
            bAny = true;
            PlainPlaceTask(pTask, listPlaced);
            if (!setPlaced.contains(pTask)) {
                PlainInsertInOrder(listPlaced, pTask);
                setPlaced.insert(pTask);
            }
            PlainQueueOutgoing(pTask, queue);
            CSerials chain;
            pTask->GetNoDelayChain(chain);
            for (CSerial* pSerial : chain) {
                CTask* pFinish = pSerial->m_pFinish;
                if (pFinish && !setPlaced.contains(pFinish)) {
                    PlainInsertInOrder(listPlaced, pFinish);
                    setPlaced.insert(pFinish);
                    listWaiting.Remove(pFinish);
                    PlainQueueOutgoing(pFinish, queue);
                }
            }
            position = listWaiting.GetHeadPosition();
        }
        if (queue.empty()) {
            if (!bAny && !listWaiting.IsEmpty()) {
                for (CTask* pTask : listWaiting) {
                    PlainPlaceTask(pTask, listPlaced);
                    if (!setPlaced.contains(pTask)) {
                        PlainInsertInOrder(listPlaced, pTask);
                        setPlaced.insert(pTask);
                    }
                }
                listWaiting.RemoveAll();
            }
            continue;
        }
        std::vector<CSerial*> links;
        links.swap(queue);
        for (CSerial* pSerial : links) {
            CTask* pFinish = pSerial->m_pFinish;
            if (--pFinish->m_nScheduleMark == 0 && pFinish->m_nViewOrder == nGroup && !setPlaced.contains(pFinish))
                PlainInsertInOrder(listWaiting, pFinish);
        }
    }
}

qint64 PlainBuildFinishTime(CPack* pPack, qint64 timeStatus)
{
    CTasks listTasks;
    pPack->GetAllTasks(listTasks);
    BuildControlTime(pPack, timeStatus, nullptr);
    BuildLeftTime(pPack, 1, timeStatus);
    BuildRightTime(pPack, 1);

    QSet<const CTask*> setInside;
    pPack->m_nViewOrder = 0;
    {
        CShapes listShapes;
        pPack->GetAllShapes(listShapes);
        for (CShape* pShape : listShapes)
            pShape->m_nViewOrder = 0;
    }
    for (CTask* pTask : listTasks) {
        pTask->m_nViewOrder = 0;
        setInside.insert(pTask);
    }
    qint64 nGroup = 1;
    QSet<const CSerial*> setCounted;
    std::vector<CTask*> pending;
    std::vector<CTask*> chainTasks;
    std::vector<CTask*> outsideAnchors;
    for (CTask* pTask : listTasks) {
        pTask->m_nSortKey = pTask->m_timeEarliestStart;
        pTask->m_nScheduleMark = pTask->m_serialsPrevious.GetCount();
        if (pTask->m_bFixTime) {
            PlainChainTasks(pTask, chainTasks);
            for (CTask* pMember : chainTasks)
                pMember->m_nViewOrder = nGroup;
            ++nGroup;
        }
        pending.clear();
        for (CSerial* pSerial : pTask->m_serialsPrevious) {
            if (pSerial->m_pStart == nullptr || setInside.contains(pSerial->m_pStart))
                continue;
            if (pSerial->m_nTypeLink == typeConnectSerial1FSW) {
                PlainChainTasks(pSerial->m_pStart, chainTasks);
                pending.insert(pending.end(), chainTasks.begin(), chainTasks.end());
            } else {
                --pTask->m_nScheduleMark;
                setCounted.insert(pSerial);
            }
        }
        for (CSerial* pSerial : pTask->m_serialsNext)
            if (pSerial->m_nTypeLink == typeConnectSerial1FSW && pSerial->m_pFinish &&
                !setInside.contains(pSerial->m_pFinish)) {
                PlainChainTasks(pSerial->m_pFinish, chainTasks);
                pending.insert(pending.end(), chainTasks.begin(), chainTasks.end());
            }
        for (CTask* pMember : pending) {
            pMember->m_nViewOrder = nGroup;
            if (!setInside.contains(pMember))
                outsideAnchors.push_back(pMember);
        }
        if (!pending.empty())
            ++nGroup;
    }
    CTasks listPlaced;
    QSet<const CTask*> setAnchor;
    auto addAnchor = [&](CTask* pTask) {
        if (setAnchor.contains(pTask))
            return;
        setAnchor.insert(pTask);
        PlainInsertInOrder(listPlaced, pTask);
    };
    for (CTask* pTask : listTasks)
        if (pTask->m_nViewOrder != 0)
            addAnchor(pTask);
    for (CTask* pTask : outsideAnchors)
        addAnchor(pTask);
    std::vector<CTask*> anchors;
    for (CTask* pTask : listPlaced)
        anchors.push_back(pTask);
    for (CTask* pAnchor : anchors)
        for (CSerial* pSerial : pAnchor->m_serialsNext)
            if (pSerial->m_pFinish && setInside.contains(pSerial->m_pFinish) && !setCounted.contains(pSerial)) {
                setCounted.insert(pSerial);
                --pSerial->m_pFinish->m_nScheduleMark;
            }
    for (CTask* pAnchor : anchors) {
        CTasks listGroup;
        std::vector<CTask*> stack{pAnchor};
        QSet<const CTask*> setSeen{pAnchor};
        while (!stack.empty()) {
            CTask* pTask = stack.back();
            stack.pop_back();
            for (CSerial* pSerial : pTask->m_serialsPrevious) {
                CTask* pPrevious = pSerial->m_pStart;
                if (pPrevious == nullptr || setSeen.contains(pPrevious) || !setInside.contains(pPrevious) ||
                    pPrevious->m_nViewOrder != 0)
                    continue;
                setSeen.insert(pPrevious);
                stack.push_back(pPrevious);
                pPrevious->m_nViewOrder = nGroup;
                PlainInsertInOrder(listGroup, pPrevious);
                PlainChainTasks(pPrevious, chainTasks);
                for (CTask* pMember : chainTasks)
                    if (pMember->m_nViewOrder == 0 && setInside.contains(pMember)) {
                        pMember->m_nViewOrder = nGroup;
                        PlainInsertInOrder(listGroup, pMember);
                        if (!setSeen.contains(pMember)) {
                            setSeen.insert(pMember);
                            stack.push_back(pMember);
                        }
                    }
            }
        }
        if (!listGroup.IsEmpty())
            PlainParsing(listGroup, listPlaced, nGroup);
        ++nGroup;
    }
    std::vector<CTask*> rest;
    for (CTask* pTask : listTasks)
        if (pTask->m_nViewOrder == 0)
            rest.push_back(pTask);
    std::stable_sort(rest.begin(), rest.end(), PlainIsBefore);
    CTasks listRest;
    for (CTask* pTask : rest)
        listRest.AddTail(pTask);
    PlainParsing(listRest, listPlaced, 0);
    qint64 timeLast = timeStatus;
    for (const CTask* pTask : listTasks)
        timeLast = std::max(timeLast, pTask->m_timeFinish);
    return timeLast;
}

// --- generated projects ------------------------------------------------------------------

struct SProject {
    std::vector<CTask*> tasks;
    CPack* pPack = nullptr; // the pack the pass runs over
    qint64 timeStatus = 0;
};

// Three packs (one inside another) of 60 tasks; no-delay links leave one of the last few
// tasks and now and then join a chain a second time, so chains fork, join and cross packs.
// With bClasses every task but the milestones lasts one, two or three days and is worked by
// one of six employees of three calendars (two of a group calendar with exceptions and cycles,
// three of the standard one, one of an early calendar with a work start date), so that many
// tasks share a move class; otherwise tasks last 2 to 24 hours and two thirds of them are
// worked by one of the first two.
SProject Generate(CModelFixture& fx, unsigned nSeed, bool bClasses = false)
{
    static const int employees[] = {1101, 1102, 1201, 1301, 1401, 1501};
    std::mt19937 random(nSeed);
    CPack* pRoot = fx.Root();
    pRoot->m_timeStart = July2024(1) + 8 * nHour;
    // A tight finish leaves tasks no room: they end at their latest finish, overlapping.
    pRoot->m_timeFinish = nSeed % 3 != 0 ? July2024(12) + 17 * nHour : July2024(31) + 17 * nHour;
    CPack* pFirst = fx.AddPack(pRoot, 2);
    CPack* packs[] = {pFirst, fx.AddPack(pRoot, 3), fx.AddPack(pFirst, 4)};
    std::vector<CTask*> tasks;
    for (int n = 0; n < 60; ++n) {
        const bool bMilestone = random() % 10 == 0;
        const qint64 nDuration = bMilestone ? 0
                                 : bClasses ? qint64(8 * (1 + random() % 3)) * nHour
                                            : qint64(2 + random() % 23) * nHour;
        const qint64 timeStart = July2024(1 + int(random() % 5)) + 8 * nHour;
        CTask* pTask = fx.AddTask(packs[random() % 3], 10 + n, timeStart, nDuration);
        if (!bMilestone && (bClasses || random() % 3 != 0)) {
            auto* pVirtual = new CResourceVirtual(bClasses ? employees[random() % 6] : 1101 + int(random() % 2));
            pVirtual->SetQuantity(1);
            pVirtual->SetUtilization(1.0);
            pVirtual->SetEfficiency(1.0);
            pVirtual->SetVolume(nDuration);
            pTask->m_resource.EditResourceVirtuals(typeResourceEmployee).InsertSorted(pVirtual);
        }
        if (random() % 15 == 0)
            pTask->m_bFixTime = 1;
        if (!tasks.empty() && random() % 5 != 0) {
            const bool bChain = random() % 2 == 0;
            CTask* pEarlier = tasks[tasks.size() - 1 - random() % std::min<size_t>(tasks.size(), bChain ? 3 : 12)];
            static const int types[] = {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF,
                                        typeConnectSerial4SF};
            CSerial* pSerial = fx.AddLink(pEarlier, pTask, bChain ? typeConnectSerial1FSW : types[random() % 4]);
            switch (bChain ? 9 : random() % 6) {
            case 0:
                pSerial->m_nTypeDelay = typeDelayAbsolute;
                pSerial->m_nDelayTime = qint64(1 + random() % 30) * nHour;
                break;
            case 1:
                pSerial->m_nTypeDelay = typeDelayAbsolute;
                pSerial->m_nDelayTime = -qint64(1 + random() % 8) * nHour;
                break;
            case 2:
                pSerial->m_nTypeDelay = typeDelayCalendar;
                pSerial->m_nDelayTime = qint64(1 + random() % 16) * nHour;
                break;
            case 3:
                pSerial->m_nTypeDelay = typeDelayRelative;
                pSerial->m_dDelayRelative = 0.5;
                break;
            default:
                break;
            }
            if (bChain && random() % 2 == 0 && tasks.size() > 4) {
                CTask* pOther = tasks[tasks.size() - 2 - random() % 3];
                if (pOther != pEarlier)
                    fx.AddLink(pOther, pTask, typeConnectSerial1FSW);
            }
            if (random() % 4 == 0) {
                CTask* pSecond = tasks[random() % tasks.size()];
                if (pSecond != pEarlier)
                    fx.AddLink(pSecond, pTask, types[random() % 4]);
            }
        }
        tasks.push_back(pTask);
    }
    pRoot->UpdateTimeFromChildren();
    SProject project;
    project.tasks = tasks;
    project.pPack = nSeed % 2 == 0 ? pRoot : packs[nSeed / 2 % 3];
    project.timeStatus = July2024(1 + int(nSeed % 4)) + 8 * nHour;
    return project;
}
} // namespace

class CFinishTimePassTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CFinishTimePassTest);
    CPPUNIT_TEST(testAgainstPlainPass);
    CPPUNIT_TEST(testAgainstPlainPassSharedMoves);
    CPPUNIT_TEST(testParsingKeepsListOrder);
    CPPUNIT_TEST_SUITE_END();

public:
    void testAgainstPlainPass()
    {
        // Seeds 1 to 48, and two whose projects are among the few where the choice of the last
        // overlapping task in list order, rather than the first, changes the dates (a task held
        // by a no-delay chain that forks).
        std::vector<unsigned> seeds{1128, 1154};
        for (unsigned nSeed = 1; nSeed <= 48; ++nSeed)
            seeds.push_back(nSeed);
        CompareWithPlainPass(seeds, false);
    }

    // Tasks of one move class walk along the same finishes: the pass gives a move made for
    // one of them back to the others, with the dates every move of its own gives.
    void testAgainstPlainPassSharedMoves()
    {
        std::vector<unsigned> seeds;
        for (unsigned nSeed = 1; nSeed <= 48; ++nSeed)
            seeds.push_back(nSeed);
        CompareWithPlainPass(seeds, true);
    }

    static void CompareWithPlainPass(const std::vector<unsigned>& seeds, bool bClasses)
    {
        for (const unsigned nSeed : seeds) {
            CModelFixture fxPlain;
            CModelFixture fxFast;
            const SProject plain = Generate(fxPlain, nSeed, bClasses);
            const SProject fast = Generate(fxFast, nSeed, bClasses);
            const qint64 timePlain = PlainBuildFinishTime(plain.pPack, plain.timeStatus);
            const qint64 timeFast = BuildFinishTime(fast.pPack, fast.timeStatus);
            const std::string strSeed = (bClasses ? "classes, seed " : "seed ") + std::to_string(nSeed);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed, timePlain, timeFast);
            for (size_t i = 0; i < plain.tasks.size(); ++i) {
                const CTask* pA = plain.tasks[i];
                const CTask* pB = fast.tasks[i];
                const std::string strCase = strSeed + " task " + std::to_string(pA->m_nId);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " start", pA->m_timeStart, pB->m_timeStart);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " finish", pA->m_timeFinish, pB->m_timeFinish);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " sort key", pA->m_nSortKey, pB->m_nSortKey);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " counter", pA->m_nScheduleMark, pB->m_nScheduleMark);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " group", pA->m_nViewOrder, pB->m_nViewOrder);
            }
        }
    }

    // ParsingFinishTime called on its own: the placed list comes back with every task of
    // the group entered, in sort key, then id order, and the dates as the plain pass leaves
    // them.
    void testParsingKeepsListOrder()
    {
        for (unsigned nSeed = 1; nSeed <= 8; ++nSeed) {
            CModelFixture fxPlain;
            CModelFixture fxFast;
            const SProject plain = Generate(fxPlain, nSeed);
            const SProject fast = Generate(fxFast, nSeed);
            CTasks listPlain;
            CTasks listFast;
            CTasks placedPlain;
            CTasks placedFast;
            for (const SProject* pProject : {&plain, &fast}) {
                CPack* pRoot = pProject->tasks.front()->GetRootPack();
                BuildLeftTime(pRoot, 3, pRoot->m_timeStart);
                BuildRightTime(pRoot, 1);
                CTasks& list = pProject == &plain ? listPlain : listFast;
                CTasks& placed = pProject == &plain ? placedPlain : placedFast;
                std::vector<CTask*> sorted = pProject->tasks;
                for (CTask* pTask : sorted) {
                    pTask->m_nSortKey = pTask->m_timeEarliestStart;
                    pTask->m_nScheduleMark = 0;
                    pTask->m_nViewOrder = 0;
                }
                std::stable_sort(sorted.begin(), sorted.end(), PlainIsBefore);
                // The fixed tasks are placed already.
                for (CTask* pTask : sorted)
                    (pTask->m_bFixTime ? placed : list).AddTail(pTask);
            }
            PlainParsing(listPlain, placedPlain, 0);
            ParsingFinishTime(listFast, placedFast, 0);
            const std::string strSeed = "seed " + std::to_string(nSeed);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed, placedPlain.GetCount(), placedFast.GetCount());
            POSITION positionFast = placedFast.GetHeadPosition();
            for (const CTask* pA : placedPlain) {
                const CTask* pB = placedFast.GetNext(positionFast);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed + " order", pA->m_nId, pB->m_nId);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed + " start", pA->m_timeStart, pB->m_timeStart);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed + " finish", pA->m_timeFinish, pB->m_timeFinish);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CFinishTimePassTest, "Model");
