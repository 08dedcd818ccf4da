// Pass networks kept in a CPassNetworkScope: the passes of a reschedule restart the network
// an earlier pass built over the same tree, pack and direction. Over generated projects
// (links of every type and delay kind, no-delay chains, fixed, begun and complete tasks,
// incompatibility groups whose temporary links come and go, sub-packs) a sequence of
// passes with links added, detached and deleted between them leaves every task as the same
// sequence without a scope does, bit for bit; in checking mode every restarted network is
// compared with a fresh build.
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "tests/ModelFixture.h"
#include "tests/schedule/RandomLinkDelay.h"

#include <cppunit/extensions/HelperMacros.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr qint64 H = 3600;
constexpr qint64 D = 86400;

// One generated project; built alike from the same seed in two fixtures.
class CKeptProject
{
public:
    CKeptProject(CModelFixture& fx, unsigned nSeed, bool bGroups = true) : m_fx(fx), m_random(nSeed)
    {
        CPack* pRoot = fx.Root();
        const qint64 timeStart = July2024(1) + 8 * H;
        pRoot->m_timeStart = timeStart;
        pRoot->m_timeFinish = July2024(31) + 17 * H;
        pRoot->m_timeStatus = timeStart + Pick(4) * D;
        pRoot->m_bFixTime = Pick(3) == 0;
        m_packs = {pRoot, fx.AddPack(pRoot, 2), fx.AddPack(pRoot, 3)};
        m_packs.push_back(fx.AddPack(m_packs[1], 4));
        const int nTasks = 14 + Pick(24);
        for (int i = 0; i < nTasks; ++i) {
            const qint64 nDuration = Pick(8) == 0 ? 0 : (Pick(2) ? (1 + Pick(3)) * 8 * H : (1 + Pick(12)) * H);
            CTask* pTask = fx.AddTask(m_packs[size_t(Pick(4))], 10 + i, timeStart + Pick(5) * D, nDuration);
            pTask->m_nCalendarId = 1 + Pick(3);
            pTask->m_bFixTime = Pick(8) == 0 ? 1 : 0;
            const int nProgress = Pick(10);
            if (nDuration > 0 && nProgress == 0)
                pTask->SetPercent(0.5);
            else if (nProgress == 1)
                pTask->SetPercent(1.0);
            m_tasks.push_back(pTask);
        }
        for (size_t b = 1; b < m_tasks.size(); ++b)
            for (size_t a = b > 5 ? b - 5 : 0; a < b; ++a)
                if (Pick(3) == 0)
                    AddRandomLink(a, b);
        if (bGroups && Pick(2) == 0) {
            CIncompatibl* pGroup = new CIncompatibl;
            pRoot->m_incompatibls.AddTail(pGroup);
            for (int k = 0; k < 3; ++k)
                pGroup->AddTask(m_tasks[size_t(Pick(int(m_tasks.size())))]);
        }
    }

    int Pick(int n) { return int(m_random() % unsigned(n)); }
    const std::vector<CTask*>& Tasks() const { return m_tasks; }
    CPack* PackAt(size_t n) const { return m_packs[n]; }

    // A link from the a-th task to the b-th (a before b), of any type, with any delay.
    CSerial* AddRandomLink(size_t a, size_t b)
    {
        const int nTypes[] = {typeConnectSerial0FS, typeConnectSerial1FSW, typeConnectSerial2SS, typeConnectSerial3FF,
                              typeConnectSerial4SF};
        CSerial* pLink = m_fx.AddLink(m_tasks[a], m_tasks[b], nTypes[Pick(5)]);
        if (pLink->m_nTypeLink == typeConnectSerial1FSW)
            return pLink;
        SetRandomLinkDelay(pLink, [this](int n) { return Pick(n); });
        return pLink;
    }

    // The i-th link of the tree's tasks in list order (incoming lists, task by task), null
    // when there are fewer.
    CSerial* LinkAt(int n) const
    {
        for (CTask* pTask : m_tasks)
            for (CSerial* pSerial : pTask->m_serialsPrevious)
                if (n-- == 0)
                    return pSerial;
        return nullptr;
    }

    void DeleteLink(CSerial* pSerial)
    {
        for (CPack* pPack = pSerial->GetCommonPack(); pPack; pPack = pPack->m_pParent)
            pPack->m_serials.Remove(pSerial);
        m_fx.Root()->m_serials.Remove(pSerial);
        delete pSerial;
    }

private:
    CModelFixture& m_fx;
    std::mt19937 m_random;
    std::vector<CPack*> m_packs;
    std::vector<CTask*> m_tasks;
};

// Everything of a task that the passes write (but the pass link, which a kept network holds).
struct STaskFields {
    qint64 values[8] = {};
    double weights[4] = {};
};

STaskFields FieldsOf(const CTask* pTask)
{
    STaskFields fields;
    const qint64 values[] = {pTask->m_timeStart,        pTask->m_timeFinish, pTask->m_timeEarliestStart,
                             pTask->m_timeLatestFinish, pTask->m_nViewOrder, pTask->m_nScheduleMark,
                             pTask->m_nPassValue,       pTask->m_nBuildMark};
    std::memcpy(fields.values, values, sizeof(values));
    const double weights[] = {pTask->m_dDurationBefore, pTask->m_dDurationAfter, pTask->m_dVolumeBefore,
                              pTask->m_dVolumeAfter};
    std::memcpy(fields.weights, weights, sizeof(weights));
    return fields;
}

const char* const pszFields[] = {"start",      "finish", "earliest start", "latest finish",
                                 "view order", "mark",   "pass value",     "build mark"};
const char* const pszWeights[] = {"duration before", "duration after", "volume before", "volume after"};

std::vector<STaskFields> FieldsOf(const CKeptProject& project)
{
    std::vector<STaskFields> fields;
    for (const CTask* pTask : project.Tasks())
        fields.push_back(FieldsOf(pTask));
    return fields;
}

void CheckAlike(const CKeptProject& kept, const std::vector<STaskFields>& plain, const std::string& strWhere)
{
    CPPUNIT_ASSERT_EQUAL(plain.size(), kept.Tasks().size());
    for (size_t i = 0; i < kept.Tasks().size(); ++i) {
        const STaskFields a = FieldsOf(kept.Tasks()[i]);
        const STaskFields& b = plain[i];
        const std::string strTask = strWhere + ", task " + std::to_string(kept.Tasks()[i]->m_nId) + " ";
        for (size_t k = 0; k < std::size(a.values); ++k)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + pszFields[k], b.values[k], a.values[k]);
        // Bit for bit: the weights are sums whose order the network gives.
        for (size_t k = 0; k < std::size(a.weights); ++k)
            CPPUNIT_ASSERT_MESSAGE(strTask + pszWeights[k],
                                   std::memcmp(&a.weights[k], &b.weights[k], sizeof(double)) == 0);
    }
}

// One step of the sequence, done alike on both projects.
using FStep = std::function<void(CKeptProject&)>;

std::vector<std::pair<std::string, FStep>> Steps()
{
    std::vector<std::pair<std::string, FStep>> steps;
    const auto root = [](CKeptProject& p) { return p.PackAt(0); };
    steps.emplace_back("mode 3 forward", [=](CKeptProject& p) { root(p)->RebuildTime(3, true); });
    steps.emplace_back("backward", [=](CKeptProject& p) { BuildRightTime(root(p), 2); });
    steps.emplace_back("critical path", [=](CKeptProject& p) {
        root(p)->ClearBuildMarks();
        BuildCriticalPath(root(p));
    });
    steps.emplace_back("reserve", [=](CKeptProject& p) { BuildReserveTime(root(p), root(p)->m_timeStatus); });
    steps.emplace_back("critical path and reserve", [=](CKeptProject& p) { BuildCriticalPathAndReserveTime(root(p)); });
    steps.emplace_back("sub-pack forward", [](CKeptProject& p) { p.PackAt(1)->RebuildTime(2, false); });
    steps.emplace_back("sub-pack backward", [](CKeptProject& p) { BuildRightTime(p.PackAt(1), 1); });
    steps.emplace_back("control time",
                       [=](CKeptProject& p) { BuildControlTime(root(p), root(p)->m_timeStatus, nullptr); });
    steps.emplace_back("mode 1 forward", [=](CKeptProject& p) { BuildLeftTime(root(p), 1, root(p)->m_timeStart); });
    // Link edits between passes, the same in both projects (the same picks from the seed).
    steps.emplace_back("link added", [](CKeptProject& p) {
        const size_t n = p.Tasks().size();
        const size_t b = 1 + size_t(p.Pick(int(n - 1)));
        p.AddRandomLink(size_t(p.Pick(int(b))), b);
    });
    steps.emplace_back("link deleted", [](CKeptProject& p) {
        if (CSerial* pSerial = p.LinkAt(p.Pick(8)))
            p.DeleteLink(pSerial);
    });
    steps.emplace_back("link detached and entered again", [](CKeptProject& p) {
        // Back at the end of both lists, as the reserve pass enters its detached links again.
        if (CSerial* pSerial = p.LinkAt(p.Pick(8))) {
            pSerial->Detach();
            pSerial->m_pStart->m_serialsNext.AddTail(pSerial);
            pSerial->m_pFinish->m_serialsPrevious.AddTail(pSerial);
        }
    });
    return steps;
}

} // namespace

class CKeptNetworksTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CKeptNetworksTest);
    CPPUNIT_TEST(testKeptNetworkRestartedForTheSameTree);
    CPPUNIT_TEST(testLinkEditsDropKeptNetworks);
    CPPUNIT_TEST(testGeneratedSequencesAsWithoutScope);
    CPPUNIT_TEST(testParkedNetworksTakenUpUnderTheirTag);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { CPassNetworkScope::SetCheck(true); }
    void tearDown() override { CPassNetworkScope::SetCheck(false); }

    // The three passes of a reschedule: the second forward and backward networks are the
    // first ones restarted; after the scope no task points at a network.
    void testKeptNetworkRestartedForTheSameTree()
    {
        CModelFixture fx;
        CKeptProject project(fx, 7, false);
        CPack* pRoot = fx.Root();
        const qint64 nReused = CPassNetworkScope::GetReused();
        const int nFailures = CPassNetworkScope::GetCheckFailures();
        {
            CPassNetworkScope scope;
            pRoot->RebuildTime(3, true);
            BuildRightTime(pRoot, 2);
            CPassNetworkScope inner; // nested: the outer one keeps
            BuildLeftTime(pRoot, 3, pRoot->m_timeStart);
            BuildRightTime(pRoot, 2);
            BuildRightTime(project.PackAt(1), 2); // another pack: a network of its own
        }
        CPPUNIT_ASSERT_EQUAL(qint64(2), CPassNetworkScope::GetReused() - nReused);
        CPPUNIT_ASSERT_EQUAL(nFailures, CPassNetworkScope::GetCheckFailures());
        for (const CTask* pTask : project.Tasks())
            CPPUNIT_ASSERT(pTask->m_pPassLink == nullptr);
        // Without a scope nothing is kept.
        BuildLeftTime(pRoot, 3, pRoot->m_timeStart);
        BuildLeftTime(pRoot, 3, pRoot->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(qint64(2), CPassNetworkScope::GetReused() - nReused);
    }

    // A link entered, deleted or detached in a scope: the next pass builds its network anew
    // and places as a pass outside any scope does (checked against a fresh build, too).
    void testLinkEditsDropKeptNetworks()
    {
        struct SCase {
            const char* pszName;
            std::function<void(CModelFixture&, CTask*, CTask*, CSerial*)> edit;
            bool bLinkToSecond; // the link before the edit joins the first and second task
        };
        const SCase cases[] = {
            {"link entered", [](CModelFixture& fx, CTask* pA, CTask* pB, CSerial*) { fx.AddLink(pA, pB); }, false},
            {"link deleted",
             [](CModelFixture& fx, CTask*, CTask*, CSerial* pLink) {
                 fx.Root()->m_serials.Remove(pLink);
                 delete pLink;
             },
             true},
            {"link detached", [](CModelFixture&, CTask*, CTask*, CSerial* pLink) { pLink->Detach(); }, true},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            fx.Root()->m_timeStart = July2024(1);
            CTask* pA = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * H, 8 * H);
            CTask* pB = fx.AddTask(fx.Root(), 3, July2024(1) + 8 * H, 8 * H);
            CTask* pC = fx.AddTask(fx.Root(), 4, July2024(1) + 8 * H, 8 * H);
            CSerial* pLink = c.bLinkToSecond ? fx.AddLink(pA, pB) : fx.AddLink(pA, pC);
            const qint64 nReused = CPassNetworkScope::GetReused();
            const int nFailures = CPassNetworkScope::GetCheckFailures();
            CPassNetworkScope scope;
            BuildLeftTime(fx.Root(), 2, fx.Root()->m_timeStart);
            c.edit(fx, pA, pB, pLink);
            BuildLeftTime(fx.Root(), 2, fx.Root()->m_timeStart);
            const std::string strCase = c.pszName;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": built anew", qint64(0), CPassNetworkScope::GetReused() - nReused);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nFailures, CPassNetworkScope::GetCheckFailures());
            // After the edit the second task follows the first exactly when no link joined them.
            const qint64 timeB = c.bLinkToSecond ? July2024(1) + 8 * H : July2024(2) + 8 * H;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": second task's start", timeB, pB->m_timeStart);
            BuildLeftTime(fx.Root(), 2, fx.Root()->m_timeStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": kept after", qint64(1), CPassNetworkScope::GetReused() - nReused);
        }
    }

    // Networks parked at a scope's end leave their tasks; a later scope takes them up only
    // under their tag and for their tree, and restarted they place as a pass outside any
    // scope does. A link entered after the park request parks nothing; a parked network
    // whose tree is gone is let go without touching it.
    void testParkedNetworksTakenUpUnderTheirTag()
    {
        CModelFixture fx;
        CKeptProject project(fx, 11, false);
        CPack* pRoot = fx.Root();
        CPassNetworkScope::DropParked();
        const qint64 nAdopted = CPassNetworkScope::GetAdopted();
        const qint64 nReused = CPassNetworkScope::GetReused();
        const int nFailures = CPassNetworkScope::GetCheckFailures();
        const auto passes = [pRoot] {
            BuildLeftTime(pRoot, 2, pRoot->m_timeStatus);
            BuildRightTime(pRoot, 2);
        };
        {
            CPassNetworkScope scope;
            passes();
            CPassNetworkScope::ParkAtEnd(pRoot, 7);
        }
        for (const CTask* pTask : project.Tasks())
            CPPUNIT_ASSERT(pTask->m_pPassLink == nullptr);
        // The plan from passes outside any scope, to compare with.
        passes();
        const std::vector<std::pair<qint64, qint64>> expected = [&project] {
            std::vector<std::pair<qint64, qint64>> dates;
            for (const CTask* pTask : project.Tasks())
                dates.emplace_back(pTask->m_timeStart, pTask->m_timeFinish);
            return dates;
        }();
        // No scope open, another tag, another tree: nothing taken up.
        CPPUNIT_ASSERT_EQUAL(0, CPassNetworkScope::AdoptParked(pRoot, 7));
        {
            CModelFixture other;
            CPassNetworkScope scope;
            CPPUNIT_ASSERT_EQUAL(0, CPassNetworkScope::AdoptParked(pRoot, 8));
            CPPUNIT_ASSERT_EQUAL(0, CPassNetworkScope::AdoptParked(other.Root(), 7));
        }
        {
            CPassNetworkScope scope;
            CPPUNIT_ASSERT_EQUAL(2, CPassNetworkScope::AdoptParked(pRoot, 7));
            CPPUNIT_ASSERT_EQUAL(0, CPassNetworkScope::AdoptParked(pRoot, 7)); // taken once
            passes();
            CPPUNIT_ASSERT_EQUAL(qint64(2), CPassNetworkScope::GetReused() - nReused);
            CPPUNIT_ASSERT_EQUAL(nFailures, CPassNetworkScope::GetCheckFailures());
            for (size_t i = 0; i < expected.size(); ++i) {
                CPPUNIT_ASSERT_EQUAL(expected[i].first, project.Tasks()[i]->m_timeStart);
                CPPUNIT_ASSERT_EQUAL(expected[i].second, project.Tasks()[i]->m_timeFinish);
            }
            // A link entered after the request: nothing is parked at the end.
            CPassNetworkScope::ParkAtEnd(pRoot, 9);
            project.AddRandomLink(0, project.Tasks().size() - 1);
        }
        {
            CPassNetworkScope scope;
            CPPUNIT_ASSERT_EQUAL(0, CPassNetworkScope::AdoptParked(pRoot, 9));
        }
        CPPUNIT_ASSERT_EQUAL(qint64(2), CPassNetworkScope::GetAdopted() - nAdopted);
        // Parked over a tree deleted since: let go untouched.
        {
            auto pGone = std::make_unique<CModelFixture>();
            CKeptProject gone(*pGone, 12, false);
            CPack* pGoneRoot = pGone->Root();
            {
                CPassNetworkScope scope;
                BuildLeftTime(pGoneRoot, 2, pGoneRoot->m_timeStatus);
                CPassNetworkScope::ParkAtEnd(pGoneRoot, 10);
            }
            pGone.reset();
            CPassNetworkScope::DropParked();
        }
        CPPUNIT_ASSERT_EQUAL(qint64(2), CPassNetworkScope::GetAdopted() - nAdopted);
    }

    void testGeneratedSequencesAsWithoutScope()
    {
        const int nFailures = CPassNetworkScope::GetCheckFailures();
        const qint64 nReused = CPassNetworkScope::GetReused();
        const std::vector<std::pair<std::string, FStep>> steps = Steps();
        for (unsigned nSeed = 1; nSeed <= 40; ++nSeed) {
            // The order of the steps from the seed: first the three passes of a reschedule.
            std::mt19937 order(nSeed * 7919u);
            std::vector<size_t> sequence = {0, 1, 2};
            for (int k = 0; k < 24; ++k)
                sequence.push_back(size_t(order() % steps.size()));

            // Without a scope, each task's fields after each step.
            std::vector<std::vector<STaskFields>> expected;
            {
                CModelFixture fx;
                CKeptProject plain(fx, nSeed);
                for (const size_t nStep : sequence) {
                    steps[nStep].second(plain);
                    expected.push_back(FieldsOf(plain));
                }
            }
            // The same steps in one scope (the same picks: the project draws from its seed).
            CModelFixture fx;
            CKeptProject kept(fx, nSeed);
            CPassNetworkScope scope;
            for (size_t n = 0; n < sequence.size(); ++n) {
                const auto& [strName, step] = steps[sequence[n]];
                step(kept);
                CheckAlike(kept, expected[n],
                           "seed " + std::to_string(nSeed) + ", step " + std::to_string(n) + " (" + strName + ")");
            }
        }
        CPPUNIT_ASSERT_EQUAL_MESSAGE("restarted networks as fresh builds", nFailures,
                                     CPassNetworkScope::GetCheckFailures());
        CPPUNIT_ASSERT_MESSAGE("networks restarted", CPassNetworkScope::GetReused() - nReused > 40);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CKeptNetworksTest, "Model");
