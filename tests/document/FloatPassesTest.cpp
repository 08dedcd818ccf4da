// The bracket's critical path and reserve pass as one walk against the two passes one after
// the other: two documents hold the same generated project (links of every type, delays of
// every kind and sign, no-delay chains, fixed, begun and complete tasks, milestones,
// employees with calendar exceptions and cycles, four calendars with a short day and
// part-time days, a topmost pack now fixed, now free) and go through the same random
// commands, one bracket each; after every bracket each task's dates, earliest start, latest
// finish, build mark, work fields and path weights, the pack dates, the link lists and the
// project's bytes are equal. Some projects carry an incompatibility group of two tasks, and
// some are shown in the network view, where a move's bracket keeps to the two passes. A second
// series adds link creation and deletion to the commands and takes projects in planning too
// (nothing begun, fixed or assigned), where the alignment's forward pass is left out. A third
// keeps the pass networks from the command's own forward pass through the bracket's end (as
// the link tool does), that pass leaving the path weights where the walk writes them, in one
// document and not in the other.
#include "BaseCalss/document/CommandKinds.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/schedule/ArrangeNetwork.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "tests/AssignmentFixture.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFile>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr int nKindMoveTask = 23236;
constexpr int nKindSchedule = 23211;
constexpr int nKindLinkCreate = 23244; // + link type
constexpr int nKindLinkDelete = 23216; // + link type

// The fixture pool with a part-time calendar 4 "Part" (Mon, Wed, Fri 08-12) added.
std::unique_ptr<CResourceReference> LoadPoolWithPartTime()
{
    QFile file(PoolCacheDataPath());
    CPPUNIT_ASSERT_MESSAGE("fixture pool", file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    const QByteArray part = "<calendars max_id=\"4\">\n"
                            "    <calendar id=\"4\" name=\"Part\" notes=\"\" code=\"PART\" rgb_color=\"0\">\n"
                            "      <week>\n"
                            "        <dayweek id=\"1\" shift=\"\"/>\n"
                            "        <dayweek id=\"2\" shift=\"08:00-12:00\"/>\n"
                            "        <dayweek id=\"3\" shift=\"\"/>\n"
                            "        <dayweek id=\"4\" shift=\"08:00-12:00\"/>\n"
                            "        <dayweek id=\"5\" shift=\"\"/>\n"
                            "        <dayweek id=\"6\" shift=\"08:00-12:00\"/>\n"
                            "        <dayweek id=\"7\" shift=\"\"/>\n"
                            "      </week>\n"
                            "      <exeption/>\n"
                            "    </calendar>";
    CPPUNIT_ASSERT(bytes.contains("<calendars max_id=\"3\">"));
    bytes.replace("<calendars max_id=\"3\">", part);
    auto pPool = std::make_unique<CResourceReference>();
    CPPUNIT_ASSERT_MESSAGE("pool parses", pPool->m_pXmlDocument.LoadBytes(bytes));
    pPool->BuildCaches();
    return pPool;
}

// One generated project, the same for the same seed.
class CProject
{
public:
    // bPlanning: nothing begun, fixed or assigned. bLinkCommands: commands also create and
    // delete links.
    CProject(CDocumentFixture& fx, CResourceReference* pPool, unsigned nSeed, bool bGroup, bool bPlanning = false,
             bool bLinkCommands = false)
        : m_bLinkCommands(bLinkCommands), m_random(nSeed)
    {
        CPack* pMain = fx.Main();
        pMain->SetReference(1, pPool);
        const qint64 timeStart = July2024(1) + 8 * nHour;
        pMain->m_timeStart = timeStart;
        pMain->m_timeFinish = July2024(31) + 17 * nHour;
        pMain->m_timeStatus = timeStart + Pick(3) * nDay;
        // The document took the clock's time as its update time: both documents the same.
        pMain->m_timeUpdate = timeStart;
        pMain->m_bFixTime = Pick(2);
        CPack* packs[] = {pMain, fx.model.AddPack(pMain, 2), fx.model.AddPack(pMain, 3)};
        const int nTasks = 14 + Pick(20);
        for (int i = 0; i < nTasks; ++i) {
            const qint64 nDuration = Pick(8) == 0 ? 0 : (Pick(2) ? (1 + Pick(3)) * 8 * nHour : (1 + Pick(12)) * nHour);
            CTask* pTask = fx.model.AddTask(packs[Pick(3)], 10 + i, timeStart + Pick(4) * nDay, nDuration);
            pTask->m_nCalendarId = 1 + Pick(4);
            pTask->m_bFixTime = Pick(8) == 0 && !bPlanning ? 1 : 0;
            const int nProgress = Pick(12);
            if (nDuration > 0 && nProgress == 0 && !bPlanning)
                pTask->SetPercent(0.5);
            else if (nProgress == 1 && !bPlanning)
                pTask->SetPercent(1.0);
            if (nDuration > 0 && Pick(3) == 0 && !bPlanning)
                AddTestAssignment(pTask, typeResourceEmployee, 1101 + Pick(2), nDuration);
            m_tasks.push_back(pTask);
            m_ids.push_back(pTask->m_nId);
        }
        // Links from lower to higher index (no cycle); a no-delay link only between
        // neighbours, each task in at most one, none at a fixed task.
        std::vector<char> chained(m_tasks.size(), 0);
        for (size_t b = 1; b < m_tasks.size(); ++b) {
            for (size_t a = b > 6 ? b - 6 : 0; a < b; ++a) {
                if (Pick(3) != 0)
                    continue;
                int nType = Pick(5);
                if (nType == typeConnectSerial1FSW &&
                    (a + 1 != b || chained[a] || chained[b] || m_tasks[a]->m_bFixTime || m_tasks[b]->m_bFixTime))
                    nType = typeConnectSerial0FS;
                if (nType == typeConnectSerial1FSW)
                    chained[a] = chained[b] = 1;
                CSerial* pLink = fx.model.AddLink(m_tasks[a], m_tasks[b], nType);
                if (nType != typeConnectSerial1FSW)
                    SetDelay(pLink);
                m_links.push_back(pLink);
            }
        }
        if (bGroup) {
            auto* pGroup = new CIncompatibl;
            pGroup->AddTask(m_tasks[0]);
            pGroup->AddTask(m_tasks[1]);
            pMain->m_incompatibls.AddTail(pGroup);
        }
        // Fixed identities, so that both documents' bytes can be compared.
        for (CShape* pShape : std::initializer_list<CShape*>{pMain, packs[1], packs[2]})
            pShape->SetUUID(Uuid(pShape->m_nId));
        for (CTask* pTask : m_tasks)
            pTask->SetUUID(Uuid(pTask->m_nId));
        pMain->RebuildTime(2, true);
        pMain->UpdateTimeFromChildren();
    }

    static QString Uuid(qint64 nId)
    {
        return QStringLiteral("00000000-0000-4000-8000-%1").arg(nId, 12, 10, QLatin1Char('0'));
    }

    int Pick(int n) { return int(m_random() % unsigned(n)); }

    void SetDelay(CSerial* pLink)
    {
        const qint64 nSign = Pick(4) == 0 ? -1 : 1;
        switch (Pick(4)) {
        case 1:
            pLink->m_nTypeDelay = typeDelayAbsolute;
            pLink->m_nDelayTime = nSign * (Pick(2) ? (1 + Pick(3)) * nDay : (1 + Pick(20)) * nHour);
            break;
        case 2:
            pLink->m_nTypeDelay = typeDelayCalendar;
            pLink->m_nDelayTime = nSign * (1 + Pick(16)) * nHour;
            break;
        case 3:
            pLink->m_nTypeDelay = typeDelayRelative;
            pLink->m_dDelayRelative = double(nSign) * 0.25 * (1 + Pick(4));
            break;
        default:
            pLink->m_nTypeDelay = typeDelayAbsolute;
            pLink->m_nDelayTime = 0;
            break;
        }
    }

    // One command on the project inside a bracket of its kind; its name.
    std::string Command(CDocumentFixture& fx)
    {
        CPack* pMain = fx.Main();
        CTask* pTask = m_tasks[size_t(Pick(int(m_tasks.size())))];
        int nWhat = Pick(m_bLinkCommands ? 9 : 7);
        int nKind = Pick(2) ? nKindMoveTask : nKindSchedule;
        // A new link runs from a task to one of the next few (never a cycle); a link that
        // cannot be made becomes a move.
        CTask* pSuccessor = nullptr;
        CSerial* pGone = nullptr;
        int nType = typeConnectSerial0FS;
        if (nWhat == 7) {
            const size_t nFrom = size_t(std::find(m_tasks.begin(), m_tasks.end(), pTask) - m_tasks.begin());
            const size_t nTo = nFrom + 1 + size_t(Pick(8));
            static const int arrTypes[] = {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF,
                                           typeConnectSerial4SF};
            nType = arrTypes[Pick(4)];
            SSerialCheckMessage reason;
            if (nTo < m_tasks.size() && pMain->CheckNewSerial(pTask, m_tasks[nTo], nType, reason)) {
                pSuccessor = m_tasks[nTo];
                nKind = nKindLinkCreate + nType;
            } else {
                nWhat = 0;
            }
        } else if (nWhat == 8) {
            if (m_links.empty()) {
                nWhat = 0;
            } else {
                pGone = m_links[size_t(Pick(int(m_links.size())))];
                nKind = nKindLinkDelete + pGone->m_nTypeLink;
            }
        }
        CPPUNIT_ASSERT(fx.doc.BeginCommand(nKind));
        std::string strName = "kind " + std::to_string(nKind) + " task " + std::to_string(pTask->m_nId);
        switch (nWhat) {
        case 0:
        case 1: {
            const qint64 nShift = (Pick(2) ? 1 : -1) * (1 + Pick(3)) * nDay;
            pTask->m_timeStart += nShift;
            pTask->m_timeFinish += nShift;
            strName += " moved";
            break;
        }
        case 2:
            pTask->m_resource.SetDuration((1 + Pick(24)) * nHour);
            pTask->ChangeStartTime(pTask->m_timeStart);
            strName += " new duration";
            break;
        case 3:
            pTask->SetPercent(pTask->m_dPercent == 0.0 ? 0.5 : 0.0);
            strName += " percent";
            break;
        case 4:
            if (!m_links.empty()) {
                CSerial* pLink = m_links[size_t(Pick(int(m_links.size())))];
                if (pLink->m_nTypeLink != typeConnectSerial1FSW)
                    SetDelay(pLink);
            }
            strName += " delay";
            break;
        case 5:
            pMain->m_timeStatus += (Pick(2) ? 1 : -1) * nDay;
            strName += " status date";
            break;
        case 6:
            pMain->m_bFixTime = !pMain->m_bFixTime;
            strName += " frame";
            break;
        case 7: {
            auto* pSerial = new CSerial(pTask, pSuccessor, nType);
            SetDelay(pSerial);
            pSerial->GetCommonPack()->AddSerial(pSerial);
            strName += " linked to " + std::to_string(pSuccessor->m_nId);
            break;
        }
        default:
            strName += " link to " + std::to_string(pGone->m_pFinish->m_nId) + " deleted";
            pGone->GetCommonPack()->RemoveSerial(pGone);
            delete pGone;
            break;
        }
        // Kept: the pass below builds the networks the bracket's end restarts, and leaves the
        // path weights to the bracket's end where its walk writes them.
        std::optional<CPassNetworkScope> networks;
        if (m_bKeepNetworks) {
            networks.emplace();
            PassForward(pMain, 0, pMain->m_timeStart, nullptr, !fx.doc.CanFuseFloatPasses(nKind));
        } else {
            BuildLeftTime(pMain, 0, pMain->m_timeStart);
        }
        if (!fx.doc.EndCommand(nKind, false))
            strName += " rolled back";
        networks.reset();
        Refresh(fx);
        return strName;
    }

    // A roll-back replaces the tree: the tasks and links again, by id.
    void Refresh(CDocumentFixture& fx)
    {
        for (CTask*& pTask : m_tasks) {
            pTask = fx.Main()->GetTaskById(m_ids[size_t(&pTask - m_tasks.data())]);
            CPPUNIT_ASSERT(pTask != nullptr);
        }
        m_links.clear();
        for (CTask* pTask : m_tasks)
            for (CSerial* pSerial : pTask->m_serialsNext)
                m_links.push_back(pSerial);
    }

    std::vector<CTask*> m_tasks;
    std::vector<CSerial*> m_links;
    std::vector<qint64> m_ids;
    bool m_bKeepNetworks = false;

private:
    bool m_bLinkCommands;
    std::mt19937 m_random;
};

std::vector<qint64> LinkEnds(const CSerials& links)
{
    std::vector<qint64> ids;
    for (const CSerial* pSerial : links)
        ids.push_back(pSerial->m_pStart->m_nId * 1000 + pSerial->m_pFinish->m_nId);
    return ids;
}

// The bits of a double, so that equal weights are equal to the last bit.
quint64 Bits(double d)
{
    quint64 n = 0;
    std::memcpy(&n, &d, sizeof n);
    return n;
}

void CheckSame(const CProject& fused, const CProject& plain, CDocumentFixture& fxFused, CDocumentFixture& fxPlain,
               const std::string& strWhere)
{
    for (size_t i = 0; i < fused.m_tasks.size(); ++i) {
        const CTask* a = fused.m_tasks[i];
        const CTask* b = plain.m_tasks[i];
        const std::string strCase = strWhere + ", task " + std::to_string(a->m_nId);
        const qint64 arrA[] = {a->m_timeStart,        a->m_timeFinish, a->m_timeEarliestStart,
                               a->m_timeLatestFinish, a->m_nBuildMark, a->m_nViewOrder,
                               a->m_nScheduleMark,    a->m_nPassValue, a->m_nSortKey};
        const qint64 arrB[] = {b->m_timeStart,        b->m_timeFinish, b->m_timeEarliestStart,
                               b->m_timeLatestFinish, b->m_nBuildMark, b->m_nViewOrder,
                               b->m_nScheduleMark,    b->m_nPassValue, b->m_nSortKey};
        static const char* const names[] = {"start",         "finish",     "earliest start",
                                            "latest finish", "build mark", "view order",
                                            "schedule mark", "pass value", "sort key"};
        for (size_t n = 0; n < std::size(arrA); ++n)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " " + names[n], arrB[n], arrA[n]);
        const double weightsA[] = {a->m_dDurationBefore, a->m_dDurationAfter, a->m_dVolumeBefore, a->m_dVolumeAfter};
        const double weightsB[] = {b->m_dDurationBefore, b->m_dDurationAfter, b->m_dVolumeBefore, b->m_dVolumeAfter};
        for (size_t n = 0; n < std::size(weightsA); ++n)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " weight " + std::to_string(n), Bits(weightsB[n]),
                                         Bits(weightsA[n]));
        CPPUNIT_ASSERT_MESSAGE(strCase + " next links", LinkEnds(a->m_serialsNext) == LinkEnds(b->m_serialsNext));
        CPPUNIT_ASSERT_MESSAGE(strCase + " previous links",
                               LinkEnds(a->m_serialsPrevious) == LinkEnds(b->m_serialsPrevious));
    }
    CPack* pA = fxFused.Main();
    CPack* pB = fxPlain.Main();
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " main start", pB->m_timeStart, pA->m_timeStart);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " main finish", pB->m_timeFinish, pA->m_timeFinish);
    CPPUNIT_ASSERT_MESSAGE(strWhere + " bytes", fxPlain.Bytes() == fxFused.Bytes());
}

} // namespace

class CFloatPassesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CFloatPassesTest);
    CPPUNIT_TEST(testFusedPassesLeaveWhatBothPassesLeave);
    CPPUNIT_TEST(testLinkCommandsAndPlanningProjects);
    CPPUNIT_TEST(testAlignmentPassLeftOutOnlyWhereUndone);
    CPPUNIT_TEST(testNetworksKeptThroughTheBracket);
    CPPUNIT_TEST(testUndoAndRedoGiveReserveDates);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFusedPassesLeaveWhatBothPassesLeave()
    {
        const bool bSavedReserve = g_settings.Builder.bReserve;
        const qint64 nSavedSensitivity = g_settings.Editor.nCriticalPathSensitivity;
        g_settings.Builder.bReserve = true;
        const std::unique_ptr<CResourceReference> pPool = LoadPoolWithPartTime();
        int nFused = 0;
        int nCritical = 0;
        int nWeighed = 0;
        for (unsigned nSeed = 1; nSeed <= 24; ++nSeed) {
            g_settings.Editor.nCriticalPathSensitivity = nSeed % 3 == 0 ? 4 * nHour : 0;
            const bool bGroup = nSeed % 6 == 0;
            CDocumentFixture fxFused;
            CDocumentFixture fxPlain;
            fxPlain.doc.m_bFuseFloatPasses = false;
            CProject fused(fxFused, pPool.get(), nSeed, bGroup);
            CProject plain(fxPlain, pPool.get(), nSeed, bGroup);
            // In the network view the move's bracket arranges the network between the passes.
            const bool bPert = nSeed % 8 == 7;
            if (bPert) {
                fxFused.Base()->m_typeControl = nArrangeViewPert;
                fxPlain.Base()->m_typeControl = nArrangeViewPert;
            }
            CPPUNIT_ASSERT_MESSAGE("same bytes before", fxPlain.Bytes() == fxFused.Bytes());
            for (int nCommand = 0; nCommand < 12; ++nCommand) {
                const std::string strName = fused.Command(fxFused);
                CPPUNIT_ASSERT_EQUAL(strName, plain.Command(fxPlain));
                const std::string strWhere =
                    "seed " + std::to_string(nSeed) + " command " + std::to_string(nCommand) + " (" + strName + ")";
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " fused", !bGroup && !bPert,
                                             fxFused.doc.CanFuseFloatPasses(nKindMoveTask));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " fused", !bGroup,
                                             fxFused.doc.CanFuseFloatPasses(nKindSchedule));
                nFused += bGroup ? 0 : 1;
                CheckSame(fused, plain, fxFused, fxPlain, strWhere);
                for (const CTask* pTask : fused.m_tasks) {
                    nCritical += pTask->m_nBuildMark == 4 ? 1 : 0;
                    nWeighed += pTask->m_dDurationBefore > 0.0 || pTask->m_dDurationAfter > 0.0 ? 1 : 0;
                }
            }
        }
        // The comparisons saw the fused walk, critical tasks and path weights.
        CPPUNIT_ASSERT(nFused > 0);
        CPPUNIT_ASSERT(nCritical > 0);
        CPPUNIT_ASSERT(nWeighed > 0);
        g_settings.Builder.bReserve = bSavedReserve;
        g_settings.Editor.nCriticalPathSensitivity = nSavedSensitivity;
    }

    // Link creation and deletion among the commands, on projects in planning (where the
    // alignment's forward pass is mostly left out) and on mixed ones.
    void testLinkCommandsAndPlanningProjects()
    {
        const bool bSavedReserve = g_settings.Builder.bReserve;
        const qint64 nSavedSensitivity = g_settings.Editor.nCriticalPathSensitivity;
        g_settings.Builder.bReserve = true;
        const std::unique_ptr<CResourceReference> pPool = LoadPoolWithPartTime();
        int nCreated = 0;
        int nDeleted = 0;
        for (unsigned nSeed = 101; nSeed <= 124; ++nSeed) {
            g_settings.Editor.nCriticalPathSensitivity = nSeed % 3 == 0 ? 4 * nHour : 0;
            const bool bPlanning = nSeed % 2 == 1;
            const bool bGroup = nSeed % 12 == 0;
            CDocumentFixture fxFused;
            CDocumentFixture fxPlain;
            fxPlain.doc.m_bFuseFloatPasses = false;
            CProject fused(fxFused, pPool.get(), nSeed, bGroup, bPlanning, true);
            CProject plain(fxPlain, pPool.get(), nSeed, bGroup, bPlanning, true);
            CPPUNIT_ASSERT_MESSAGE("same bytes before", fxPlain.Bytes() == fxFused.Bytes());
            for (int nCommand = 0; nCommand < 16; ++nCommand) {
                const std::string strName = fused.Command(fxFused);
                CPPUNIT_ASSERT_EQUAL(strName, plain.Command(fxPlain));
                const std::string strWhere =
                    "seed " + std::to_string(nSeed) + " command " + std::to_string(nCommand) + " (" + strName + ")";
                nCreated += strName.find(" linked to ") != std::string::npos ? 1 : 0;
                nDeleted += strName.find(" deleted") != std::string::npos ? 1 : 0;
                CheckSame(fused, plain, fxFused, fxPlain, strWhere);
            }
        }
        CPPUNIT_ASSERT(nCreated > 0);
        CPPUNIT_ASSERT(nDeleted > 0);
        g_settings.Builder.bReserve = bSavedReserve;
        g_settings.Editor.nCriticalPathSensitivity = nSavedSensitivity;
    }

    // The archive holds no earliest starts or latest finishes: after an undo and a redo they
    // are the reserve pass's again, with the fused walk and without it (a network view, a
    // group of incompatible tasks), not left at nothing.
    void testUndoAndRedoGiveReserveDates()
    {
        const bool bSavedReserve = g_settings.Builder.bReserve;
        g_settings.Builder.bReserve = true;
        for (const bool bFuse : {true, false}) {
            const std::string strCase = bFuse ? "fused" : "one after the other";
            CDocumentFixture fx;
            fx.doc.m_bFuseFloatPasses = bFuse;
            fx.BuildProject();
            CTask* pTask = fx.Main()->GetTaskById(13);
            CPPUNIT_ASSERT(fx.doc.BeginCommand(nKindMoveTask));
            pTask->m_timeStart += nDay;
            pTask->m_timeFinish += nDay;
            CPPUNIT_ASSERT(fx.doc.EndCommand(nKindMoveTask, false));
            for (const bool bUndo : {true, false}) {
                if (bUndo)
                    fx.doc.OnEditUndo();
                else
                    fx.doc.OnEditRedo();
                const std::string strWhere = strCase + (bUndo ? ", undone" : ", redone");
                CTasks tasks;
                fx.Main()->GetAllTasks(tasks);
                std::vector<qint64> after;
                for (const CTask* p : tasks) {
                    after.push_back(p->m_timeEarliestStart);
                    after.push_back(p->m_timeLatestFinish);
                    CPPUNIT_ASSERT_MESSAGE(strWhere, p->m_timeLatestFinish >= p->m_timeFinish);
                }
                fx.doc.UpdateTime();
                std::vector<qint64> again;
                for (const CTask* p : tasks) {
                    again.push_back(p->m_timeEarliestStart);
                    again.push_back(p->m_timeLatestFinish);
                }
                CPPUNIT_ASSERT_MESSAGE(strWhere, after == again);
            }
        }
        g_settings.Builder.bReserve = bSavedReserve;
    }

    // The command's forward pass and the bracket end's passes in one network scope, rolled-back
    // brackets among them, the command's pass without path weights where the fused walk
    // follows: every restarted network is built as a fresh one would be (checking mode) and the
    // project ends as without the scope, to the last bit of every weight.
    void testNetworksKeptThroughTheBracket()
    {
        const bool bSavedReserve = g_settings.Builder.bReserve;
        g_settings.Builder.bReserve = true;
        CPassNetworkScope::SetCheck(true);
        const std::unique_ptr<CResourceReference> pPool = LoadPoolWithPartTime();
        const qint64 nReusedBefore = CPassNetworkScope::GetReused();
        const int nFailuresBefore = CPassNetworkScope::GetCheckFailures();
        int nRolledBack = 0;
        for (unsigned nSeed = 301; nSeed <= 320; ++nSeed) {
            const bool bPlanning = nSeed % 2 == 1;
            const bool bGroup = nSeed % 5 == 0;
            CDocumentFixture fxKept;
            CDocumentFixture fxPlain;
            CProject kept(fxKept, pPool.get(), nSeed, bGroup, bPlanning, true);
            CProject plain(fxPlain, pPool.get(), nSeed, bGroup, bPlanning, true);
            kept.m_bKeepNetworks = true;
            for (int nCommand = 0; nCommand < 16; ++nCommand) {
                const std::string strName = kept.Command(fxKept);
                CPPUNIT_ASSERT_EQUAL(strName, plain.Command(fxPlain));
                const std::string strWhere =
                    "seed " + std::to_string(nSeed) + " command " + std::to_string(nCommand) + " (" + strName + ")";
                nRolledBack += strName.find(" rolled back") != std::string::npos ? 1 : 0;
                CheckSame(kept, plain, fxKept, fxPlain, strWhere);
            }
        }
        CPassNetworkScope::SetCheck(false);
        CPPUNIT_ASSERT_EQUAL(nFailuresBefore, CPassNetworkScope::GetCheckFailures());
        CPPUNIT_ASSERT(CPassNetworkScope::GetReused() > nReusedBefore);
        CPPUNIT_ASSERT(nRolledBack > 0);
        g_settings.Builder.bReserve = bSavedReserve;
    }

    // The walk leaves the alignment's forward pass out on a project in planning, and keeps it
    // where that pass may move a task the early plan does not place anew; either way it
    // leaves what the two passes leave.
    void testAlignmentPassLeftOutOnlyWhereUndone()
    {
        const std::unique_ptr<CResourceReference> pPool = LoadPoolWithPartTime();
        enum ECase {
            casePlanning,
            caseBegunWithPredecessor,
            caseFixedWithPredecessor,
            caseFixedBeforeStart,
            caseAssigned,
            caseFixedChainStart,
            caseBegunBeforeFrame
        };
        // A begun task's links that its dates already break, after the alignment with the
        // status date, are set aside for the walk: then the pass may be left out (-1: either).
        const struct {
            ECase nCase;
            int nLeftOut;
        } cases[] = {
            {casePlanning, 1}, {caseBegunWithPredecessor, -1}, {caseFixedWithPredecessor, 0}, {caseFixedBeforeStart, 0},
            {caseAssigned, 0}, {caseFixedChainStart, 0},       {caseBegunBeforeFrame, -1}};
        for (const auto& c : cases) {
            for (unsigned nSeed = 201; nSeed <= 206; ++nSeed) {
                const std::string strWhere = "case " + std::to_string(int(c.nCase)) + " seed " + std::to_string(nSeed);
                CDocumentFixture fxFused;
                CDocumentFixture fxPlain;
                CProject fused(fxFused, pPool.get(), nSeed, false, true);
                CProject plain(fxPlain, pPool.get(), nSeed, false, true);
                for (CProject* pProject : {&fused, &plain}) {
                    CPack* pMain = pProject == &fused ? fxFused.Main() : fxPlain.Main();
                    std::vector<CTask*>& tasks = pProject->m_tasks;
                    // The first task with a predecessor, the first with none (links run from
                    // lower to higher index, so the first task has none).
                    CTask* pLinked = nullptr;
                    for (CTask* pTask : tasks)
                        if (!pLinked && pTask->m_serialsPrevious.GetCount() > 0 && pTask->GetDuration() > 0)
                            pLinked = pTask;
                    CPPUNIT_ASSERT_MESSAGE(strWhere, pLinked != nullptr);
                    switch (c.nCase) {
                    case caseBegunWithPredecessor:
                        pLinked->SetPercent(0.5);
                        break;
                    case caseFixedWithPredecessor: {
                        // Its predecessor planned later than it could be: the alignment's
                        // pass pushes the fixed task, the early plan does not place it anew.
                        CTask* pBefore = pLinked->m_serialsPrevious.GetHead()->m_pStart;
                        pBefore->m_timeStart += 5 * nDay;
                        pBefore->m_timeFinish += 5 * nDay;
                        pLinked->m_bFixTime = 1;
                        break;
                    }
                    case caseFixedBeforeStart:
                        // A status date before it, so that the alignment leaves it there.
                        pMain->m_timeStatus = pMain->m_timeStart - 4 * nDay;
                        tasks[0]->m_bFixTime = 1;
                        tasks[0]->m_timeStart -= 2 * nDay;
                        tasks[0]->m_timeFinish -= 2 * nDay;
                        break;
                    case caseAssigned:
                        AddTestAssignment(pLinked, typeResourceEmployee, 1101, pLinked->GetDuration());
                        break;
                    case caseFixedChainStart:
                        (pProject == &fused ? fxFused : fxPlain)
                            .model.AddLink(tasks[0], tasks[1], typeConnectSerial1FSW);
                        tasks[0]->m_bFixTime = 1;
                        break;
                    case caseBegunBeforeFrame:
                        tasks[0]->SetPercent(0.5);
                        tasks[0]->m_timeStart = pMain->m_timeStart - nDay;
                        break;
                    default:
                        break;
                    }
                    pMain->ClearBuildMarks();
                }
                SPassReport report;
                BuildCriticalPathAndReserveTime(fxFused.Main(), &report);
                BuildCriticalPath(fxPlain.Main());
                BuildReserveTime(fxPlain.Main(), fxPlain.Main()->m_timeStatus);
                if (c.nLeftOut >= 0)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, c.nLeftOut, report.m_nAlignmentPassesLeftOut);
                CheckSame(fused, plain, fxFused, fxPlain, strWhere);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CFloatPassesTest, "Document");
