// The float walk over links entered, deleted or given another type or delay since the walk
// before. Over generated projects whose tasks have up to six links in (so that the order in
// which a pass applies them decides the last bits of the path weights), with links of every
// type and delay kind, no-delay chains, fixed and begun tasks and two sub-packs, a walk that
// keeps its memory from one edit to the next leaves every task as a walk in full over a copy
// of the project does: dates, earliest start and latest finish, pass fields, critical marks
// and path weights bit for bit.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/schedule/FloatWalkMemory.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "tests/ModelFixture.h"
#include "tests/schedule/RandomLinkDelay.h"

#include <cppunit/extensions/HelperMacros.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr qint64 H = 3600;

// One generated project; built alike from the same seed in two fixtures, and edited alike.
class CLinkedProject
{
public:
    CLinkedProject(CModelFixture& fx, unsigned nSeed) : m_fx(fx), m_random(nSeed)
    {
        CPack* pRoot = fx.Root();
        const qint64 timeStart = July2024(1) + 8 * H;
        pRoot->m_timeStart = timeStart;
        pRoot->m_timeFinish = July2024(31) + 17 * H;
        pRoot->m_timeStatus = timeStart + Pick(3) * 24 * H;
        CPack* packs[] = {pRoot, fx.AddPack(pRoot, 2), fx.AddPack(pRoot, 3)};
        for (int n = 0; n < 48; ++n) {
            const qint64 nDuration = Pick(12) == 0 ? 0 : (1 + Pick(40)) * H;
            CTask* pTask = fx.AddTask(packs[Pick(3)], 10 + n, timeStart + Pick(5) * 24 * H, nDuration);
            pTask->m_bFixTime = Pick(14) == 0 ? 1 : 0;
            if (nDuration > 0 && Pick(12) == 0)
                pTask->SetPercent(0.5);
            m_tasks.push_back(pTask);
        }
        for (size_t b = 1; b < m_tasks.size(); ++b)
            for (int n = Pick(7); n > 0; --n)
                AddLink(size_t(Pick(int(b))), b, Pick(10) == 0);
        // Tasks with seven and more links out: what they pass on is no round number.
        for (size_t a = 2; a + 12 < m_tasks.size(); a += 9)
            for (int n = 0; n < 11; ++n)
                AddLink(a, a + 1 + size_t(Pick(int(m_tasks.size() - a - 1))), false);
        pRoot->UpdateTimeFromChildren();
    }

    int Pick(int n) { return int(m_random() % unsigned(n)); }

    // Links go from earlier to later tasks only: no edit makes a cycle.
    void AddLink(size_t a, size_t b, bool bNoDelay)
    {
        for (const CSerial* pSerial : m_tasks[a]->m_serialsNext)
            if (pSerial->m_pFinish == m_tasks[b])
                return;
        static const int types[] = {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF,
                                    typeConnectSerial4SF};
        const bool bChain = bNoDelay && m_tasks[a]->m_serialsNext.IsEmpty() && !m_tasks[b]->m_bFixTime;
        CSerial* pLink = m_fx.AddLink(m_tasks[a], m_tasks[b], bChain ? typeConnectSerial1FSW : types[Pick(4)]);
        if (!bChain)
            SetRandomLinkDelay(pLink, [this](int n) { return Pick(n); });
    }

    std::vector<CSerial*> Links() const
    {
        std::vector<CSerial*> links;
        for (const CTask* pTask : m_tasks)
            for (CSerial* pSerial : pTask->m_serialsNext)
                links.push_back(pSerial);
        return links;
    }

    // One edit of the links: entered, deleted, another delay or another type.
    std::string Edit()
    {
        const int nWhat = Pick(10);
        const std::vector<CSerial*> links = Links();
        if (nWhat < 5 || links.empty()) {
            const size_t b = 1 + size_t(Pick(int(m_tasks.size()) - 1));
            const size_t a = size_t(Pick(int(b)));
            AddLink(a, b, Pick(12) == 0);
            return "link entered " + std::to_string(a) + "-" + std::to_string(b);
        }
        CSerial* pLink = links[size_t(Pick(int(links.size())))];
        if (nWhat < 7) {
            CPack* pOwner = pLink->GetCommonPack();
            (pOwner ? pOwner : m_fx.Root())->RemoveSerial(pLink);
            delete pLink;
            return "link deleted";
        }
        if (pLink->m_nTypeLink == typeConnectSerial1FSW)
            return "no-delay link kept";
        if (nWhat < 9) {
            pLink->m_nTypeDelay = typeDelayAbsolute;
            pLink->m_dDelayRelative = 0.0;
            pLink->m_nDelayTime = 0;
            SetRandomLinkDelay(pLink, [this](int n) { return Pick(n); });
            return "delay changed";
        }
        static const int types[] = {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF,
                                    typeConnectSerial4SF};
        pLink->m_nTypeLink = types[Pick(4)];
        return "type changed";
    }

    const std::vector<CTask*>& Tasks() const { return m_tasks; }

private:
    CModelFixture& m_fx;
    std::mt19937 m_random;
    std::vector<CTask*> m_tasks;
};

void CheckSame(const std::vector<CTask*>& full, const std::vector<CTask*>& kept, const std::string& strWhere)
{
    for (size_t i = 0; i < full.size(); ++i) {
        const CTask* a = full[i];
        const CTask* b = kept[i];
        const std::string strTask = strWhere + ", task " + std::to_string(a->m_nId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " start", a->m_timeStart, b->m_timeStart);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " finish", a->m_timeFinish, b->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " earliest start", a->m_timeEarliestStart, b->m_timeEarliestStart);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " latest finish", a->m_timeLatestFinish, b->m_timeLatestFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " view order", a->m_nViewOrder, b->m_nViewOrder);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " schedule mark", a->m_nScheduleMark, b->m_nScheduleMark);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " pass value", a->m_nPassValue, b->m_nPassValue);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " critical mark", a->m_nBuildMark, b->m_nBuildMark);
        const double weightsA[] = {a->m_dDurationBefore, a->m_dDurationAfter, a->m_dVolumeBefore, a->m_dVolumeAfter};
        const double weightsB[] = {b->m_dDurationBefore, b->m_dDurationAfter, b->m_dVolumeBefore, b->m_dVolumeAfter};
        for (int n = 0; n < 4; ++n)
            CPPUNIT_ASSERT_MESSAGE(strTask + " path weight " + std::to_string(n) + ": " + std::to_string(weightsA[n]) +
                                       " wanted, " + std::to_string(weightsB[n]) + " given",
                                   std::memcmp(&weightsA[n], &weightsB[n], sizeof(double)) == 0);
    }
}

} // namespace

class CEditedLinksWalkTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CEditedLinksWalkTest);
    CPPUNIT_TEST(testWalkOverEditedLinksAsInFull);
    CPPUNIT_TEST(testFixedTaskRoomThroughItsChain);
    CPPUNIT_TEST_SUITE_END();

public:
    // A fixed task T whose no-delay predecessor P also leads to Q: T's room runs back through
    // P to Q at its latest. A walk in part after an edit elsewhere (T is asked again, Q is not
    // redone) finds the latest finish and the float a walk in full finds, for each length of
    // the edited task.
    void testFixedTaskRoomThroughItsChain()
    {
        SFloatWalkMemory memory;
        CModelFixture fxFull;
        CModelFixture fxKept;
        std::vector<CTask*> full, kept;
        for (CModelFixture* pFx : {&fxFull, &fxKept}) {
            CPack* pRoot = pFx->Root();
            pRoot->m_timeStart = July2024(1) + 8 * H;
            pRoot->m_timeFinish = July2024(31) + 17 * H;
            pRoot->m_timeStatus = pRoot->m_timeStart;
            CTask* pP = pFx->AddTask(pRoot, 2, July2024(1) + 8 * H, 8 * H);
            CTask* pT = pFx->AddTask(pRoot, 3, July2024(2) + 8 * H, 8 * H);
            pT->m_bFixTime = 1;
            CTask* pQ = pFx->AddTask(pRoot, 4, July2024(1) + 8 * H, 8 * H);
            CTask* pW = pFx->AddTask(pRoot, 5, July2024(1) + 8 * H, 80 * H);
            CTask* pV = pFx->AddTask(pRoot, 6, July2024(1) + 8 * H, 8 * H);
            pFx->AddLink(pP, pT, typeConnectSerial1FSW);
            pFx->AddLink(pP, pQ, typeConnectSerial0FS);
            pRoot->UpdateTimeFromChildren();
            (pFx == &fxFull ? full : kept) = {pP, pT, pQ, pW, pV};
        }
        for (int nRound = 0; nRound < 4; ++nRound) {
            const std::string strWhere = "round " + std::to_string(nRound);
            if (nRound > 0) {
                full[4]->SetDuration(qint64(8 + 8 * nRound) * H);
                kept[4]->SetDuration(qint64(8 + 8 * nRound) * H);
            }
            for (CPack* pRoot : {fxFull.Root(), fxKept.Root()}) {
                pRoot->ClearBuildMarks();
                BuildLeftTime(pRoot, 0, pRoot->m_timeStart);
                pRoot->UpdateTimeFromChildren();
                pRoot->ClearBuildMarks();
            }
            BuildCriticalPathAndReserveTime(fxFull.Root(), nullptr);
            BuildCriticalPathAndReserveTime(fxKept.Root(), nullptr, &memory);
            CheckSame(full, kept, strWhere);
            // Q has room before the end of W: so has T, through P.
            CPPUNIT_ASSERT_MESSAGE(strWhere, full[1]->m_nBuildMark == 0);
        }
        CPPUNIT_ASSERT(memory.m_nIncremental >= 3);
    }

    void testWalkOverEditedLinksAsInFull()
    {
        qint64 nWeighedAgain = 0, nInPart = 0, nFull = 0;
        for (unsigned nSeed = 1; nSeed <= 16; ++nSeed) {
            SFloatWalkMemory memory;
            CModelFixture fxFull;
            CModelFixture fxKept;
            CLinkedProject full(fxFull, nSeed);
            CLinkedProject kept(fxKept, nSeed);
            CPack* pFull = fxFull.Root();
            CPack* pKept = fxKept.Root();
            for (int nEdit = 0; nEdit < 40; ++nEdit) {
                const std::string strName = kept.Edit();
                CPPUNIT_ASSERT_EQUAL(strName, full.Edit());
                const std::string strWhere =
                    "seed " + std::to_string(nSeed) + " edit " + std::to_string(nEdit) + " (" + strName + ")";
                // The command's pass, then the walk: in full over the copy, over the memory here.
                for (CPack* pRoot : {pFull, pKept}) {
                    pRoot->ClearBuildMarks();
                    BuildLeftTime(pRoot, 0, pRoot->m_timeStart);
                    pRoot->UpdateTimeFromChildren();
                    pRoot->ClearBuildMarks();
                }
                BuildCriticalPathAndReserveTime(pFull, nullptr);
                const qint64 nWeightsBefore = memory.m_nWeightsRedone;
                BuildCriticalPathAndReserveTime(pKept, nullptr, &memory);
                nWeighedAgain += memory.m_nWeightsRedone - nWeightsBefore;
                CheckSame(full.Tasks(), kept.Tasks(), strWhere);
            }
            nInPart += memory.m_nLinkEditsInPart;
            nFull += memory.m_nFull;
        }
        // Most edits were walked in part, their order found again; some fell back (no-delay
        // links, a frame that moved, the first walk of each project).
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nInPart) + " in part, " + std::to_string(nFull) + " in full",
                               nInPart > 150 && nFull >= 12);
        CPPUNIT_ASSERT(nWeighedAgain > 0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CEditedLinksWalkTest, "Model");
