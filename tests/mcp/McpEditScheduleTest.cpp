// One edit at a time against full passes: two documents hold the same generated project
// (subprojects on two levels, links of every type and delay kind, no-delay links, fixed and
// begun tasks, milestones, employees, three calendars) and take the same random edits, each
// one writing call or structure command: a task's duration, a link created or deleted, a task
// moved into another subproject, into a new one or out of its own, a task deleted, undo and
// redo. One document runs the bracket's fast paths (the fused float walk, redone only where
// an edit reaches from the walk before, the pass networks kept from the command's own pass);
// the other runs every pass in full and on its own. After
// each edit every task's dates, earliest start, latest finish, float, critical mark and early
// finish, the subprojects' dates and the project's bytes are equal in both; an undo gives back
// exactly the bytes from before the edit it takes back, a redo exactly those after it.
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/model/Packs.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/schedule/FloatWalkMemory.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpTools.h"
#include "tests/AssignmentFixture.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{

QString UuidOf(qint64 nId)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(nId, 12, 10, QLatin1Char('0'));
}

// Every shape of the generated project gets the identity of its id.
void FixIdentities(CPack* pPack)
{
    if (pPack->GetUUID() != UuidOf(pPack->m_nId))
        pPack->SetUUID(UuidOf(pPack->m_nId));
    for (CTask* pTask : pPack->m_tasks) {
        if (pTask->GetUUID() != UuidOf(pTask->m_nId))
            pTask->SetUUID(UuidOf(pTask->m_nId));
    }
    for (CPack* pChild : pPack->m_packs)
        FixIdentities(pChild);
}

std::vector<CTask*> TasksById(const CPack* pMain)
{
    CTasks list;
    pMain->GetAllTasks(list);
    std::vector<CTask*> tasks;
    for (CTask* pTask : list)
        tasks.push_back(pTask);
    std::sort(tasks.begin(), tasks.end(), [](const CTask* a, const CTask* b) { return a->m_nId < b->m_nId; });
    return tasks;
}


// The project's bytes with the random identity of each shape made since (a new subproject,
// wherever the archive names it) written as the identity of its id, so that two documents
// that made the same shapes give the same bytes.
QByteArray NormalizedBytes(CPack* pMain)
{
    QByteArray bytes = ProjectBytes(pMain);
    const auto replace = [&bytes](const CShape* pShape) {
        const QString strFixed = UuidOf(pShape->m_nId);
        if (pShape->GetUUID() == strFixed)
            return;
        const QString strRandom = pShape->GetUUID();
        bytes.replace(QByteArray(reinterpret_cast<const char*>(strRandom.utf16()), strRandom.size() * 2),
                      QByteArray(reinterpret_cast<const char*>(strFixed.utf16()), strFixed.size() * 2));
    };
    for (const CPack* pPack : PacksOf(pMain)) {
        replace(pPack);
        for (const CTask* pTask : pPack->m_tasks)
            replace(pTask);
    }
    return bytes;
}

// The generated project of a seed in a document; the random numbers of the edits follow.
class CEditedProject
{
public:
    CEditedProject(CDocumentFixture& fx, unsigned nSeed) : m_fx(fx), m_random(nSeed)
    {
        CPack* pMain = fx.Main();
        const qint64 timeStart = July2024(1) + 8 * nHour;
        pMain->m_timeStart = timeStart;
        pMain->m_timeFinish = July2024(31) + 17 * nHour;
        pMain->m_timeStatus = timeStart + Pick(3) * nDay;
        pMain->m_timeUpdate = timeStart;
        CPack* p2 = fx.model.AddPack(pMain, 2);
        CPack* p3 = fx.model.AddPack(pMain, 3);
        CPack* p4 = fx.model.AddPack(p2, 4);
        CPack* packs[] = {pMain, p2, p3, p4};
        const int nTasks = 24 + Pick(16);
        std::vector<CTask*> tasks;
        for (int i = 0; i < nTasks; ++i) {
            const qint64 nDuration = Pick(10) == 0 ? 0 : (Pick(2) ? (1 + Pick(4)) * 8 * nHour : (1 + Pick(12)) * nHour);
            CTask* pTask = fx.model.AddTask(packs[Pick(4)], 10 + i, timeStart + Pick(4) * nDay, nDuration);
            pTask->m_nCalendarId = 1 + Pick(3);
            pTask->m_bFixTime = Pick(12) == 0 ? 1 : 0;
            if (nDuration > 0 && Pick(14) == 0)
                pTask->SetPercent(0.5);
            if (nDuration > 0 && Pick(3) == 0)
                AddTestAssignment(pTask, typeResourceEmployee, 1101 + Pick(2), nDuration);
            tasks.push_back(pTask);
        }
        // Links from lower to higher id only, so that no edit makes a cycle.
        for (size_t b = 1; b < tasks.size(); ++b) {
            for (size_t a = b > 8 ? b - 8 : 0; a < b; ++a) {
                if (Pick(4) != 0)
                    continue;
                int nType = Pick(5);
                if (nType == typeConnectSerial1FSW && (!tasks[a]->m_serialsNext.IsEmpty() || tasks[b]->m_bFixTime))
                    nType = typeConnectSerial0FS;
                CSerial* pLink = fx.model.AddLink(tasks[a], tasks[b], nType);
                if (nType != typeConnectSerial1FSW && Pick(3) == 0) {
                    pLink->m_nTypeDelay = Pick(3);
                    if (pLink->m_nTypeDelay == typeDelayRelative)
                        pLink->m_dDelayRelative = 0.25 * (1 + Pick(4));
                    else
                        pLink->m_nDelayTime = (1 + Pick(20)) * nHour;
                }
            }
        }
        // Seeds of five: a machine shared by every other task of a sub-pack, so that those
        // tasks' work volumes ask the shared list.
        if (nSeed % 5 == 0) {
            auto* pShared = new CResourceShared(4001, 1, 1.0);
            bool bTake = true;
            for (CTask* pTask : p3->m_tasks) {
                if (bTake)
                    pShared->GetTasks().AddTail(pTask);
                bTake = !bTake;
            }
            p3->GetResourceShareds(typeResourceMachine).AddTail(pShared);
        }
        FixIdentities(pMain);
        pMain->RebuildTime(2, true);
        pMain->UpdateTimeFromChildren();
    }

    int Pick(int n) { return int(m_random() % unsigned(n)); }

    // One edit; its name and whether it was made (a refused call or command changes nothing).
    std::string Edit()
    {
        const std::vector<CTask*> tasks = TasksById(Main());
        if (tasks.size() < 4)
            return "too few tasks";
        CTask* pTask = tasks[size_t(Pick(int(tasks.size())))];
        const std::string strTask = " task " + std::to_string(pTask->m_nId);
        // Right after an undo, a redo every other time.
        int nWhat = Pick(12);
        if (m_bAfterUndo && Pick(2) == 0)
            nWhat = 11;
        m_bAfterUndo = nWhat == 10;
        switch (nWhat) {
        case 0:
        case 1:
        case 2: {
            const int nHours = Pick(6) == 0 ? 0 : 1 + Pick(Pick(2) ? 12 : 80);
            return "duration " + std::to_string(nHours) + strTask +
                   Call("velmorax_task_update",
                        Object({{"uuid", String(pTask)}, {"durationHours", std::to_string(nHours)}}));
        }
        case 3:
        case 4: {
            CTask* pOther = tasks[size_t(Pick(int(tasks.size())))];
            CTask* pFrom = pTask->m_nId < pOther->m_nId ? pTask : pOther;
            CTask* pTo = pTask->m_nId < pOther->m_nId ? pOther : pTask;
            const int nType = Pick(5);
            static const char* const kinds[] = {"absolute", "calendar", "relative"};
            const char* pszKind = kinds[Pick(3)];
            const std::string strDistance =
                pszKind == std::string("relative") ? std::to_string(0.25 * Pick(5)) : std::to_string(Pick(30));
            // Named before the call: a call rolled back replaces the tree, tasks and all.
            const std::string strName = "link " + std::to_string(pFrom->m_nId) + "-" + std::to_string(pTo->m_nId) +
                                        " type " + std::to_string(nType) + " " + pszKind;
            return strName + Call("velmorax_task_dependency_create",
                                  Object({{"predecessorUuid", String(pFrom)},
                                          {"successorUuid", String(pTo)},
                                          {"type", "\"" + McpDependencyTypeName(nType).toStdString() + "\""},
                                          {"dependencyDistanceType", std::string("\"") + pszKind + "\""},
                                          {"dependencyDistanceHours", strDistance}}));
        }
        case 5: {
            if (pTask->m_serialsNext.IsEmpty())
                return "no link to delete" + strTask;
            std::vector<const CSerial*> links;
            for (const CSerial* pSerial : pTask->m_serialsNext)
                links.push_back(pSerial);
            const CSerial* pLink = links[size_t(Pick(int(links.size())))];
            // Named before the call deletes the link.
            const std::string strName = "unlink" + strTask + " " + std::to_string(pLink->m_pFinish->m_nId);
            return strName + Call("velmorax_task_dependency_delete",
                                  Object({{"predecessorUuid", String(pTask)}, {"successorUuid", String(pLink->m_pFinish)}}));
        }
        case 6: {
            const std::vector<CPack*> packs = PacksOf(Main());
            CPack* pTarget = packs[size_t(Pick(int(packs.size())))];
            const std::string strName = "move" + strTask + " into " + std::to_string(pTarget->m_nId);
            return strName +
                   Call("velmorax_element_move",
                        Object({{"uuid", String(pTask)}, {"newParentUuid", "\"" + pTarget->GetUUID().toStdString() + "\""}}));
        }
        case 7: {
            // With its neighbour in the same pack, when it has one.
            Select({pTask});
            for (CTask* pOther : tasks)
                if (pOther != pTask && pOther->m_pParent == pTask->m_pParent && Pick(2) == 0) {
                    Select({pTask, pOther});
                    break;
                }
            const size_t nPacks = CountPacks();
            m_fx.doc.OnStartShapeMoveInNewPack();
            return "into a new pack" + strTask + (CountPacks() > nPacks ? "" : " refused");
        }
        case 8: {
            Select({pTask});
            const CPack* pParent = pTask->m_pParent;
            m_fx.doc.OnStartShapeMoveOutPack();
            return "out of its pack" + strTask + (pTask->m_pParent != pParent ? "" : " refused");
        }
        case 9:
            return "delete" + strTask + Call("velmorax_task_delete", Object({{"uuid", String(pTask)}}));
        case 10:
            return "undo" + Call("velmorax_history_undo", "{}");
        default:
            return "redo" + Call("velmorax_history_redo", "{}");
        }
    }

    // One edit of a task's own data, as a planner types them one after another: a duration
    // (most of them), the fixing switched, an undo or a redo.
    std::string AttributeEdit()
    {
        const std::vector<CTask*> tasks = TasksById(Main());
        CTask* pTask = tasks[size_t(Pick(int(tasks.size())))];
        const std::string strTask = " task " + std::to_string(pTask->m_nId);
        switch (Pick(10)) {
        case 0:
            return "undo" + Call("velmorax_history_undo", "{}");
        case 1:
            return "redo" + Call("velmorax_history_redo", "{}");
        case 2: {
            const bool bFix = pTask->m_bFixTime == 0;
            return std::string(bFix ? "fix" : "unfix") + strTask +
                   Call("velmorax_task_update",
                        Object({{"uuid", String(pTask)}, {"fixed", bFix ? "true" : "false"}}));
        }
        default: {
            const int nHours = Pick(8) == 0 ? 0 : 1 + Pick(Pick(2) ? 12 : 80);
            return "duration " + std::to_string(nHours) + strTask +
                   Call("velmorax_task_update",
                        Object({{"uuid", String(pTask)}, {"durationHours", std::to_string(nHours)}}));
        }
        }
    }

    CPack* Main() const { return m_fx.Main(); }

private:
    static std::string String(const CShape* pShape) { return "\"" + pShape->GetUUID().toStdString() + "\""; }

    static std::string Object(std::initializer_list<std::pair<const char*, std::string>> members)
    {
        std::string strJson = "{";
        for (const auto& [pszName, strValue] : members)
            strJson += (strJson.size() > 1 ? ",\"" : "\"") + std::string(pszName) + "\":" + strValue;
        return strJson + "}";
    }

    // The call through the executor; " refused" when it failed.
    std::string Call(const char* pszTool, const std::string& strArguments)
    {
        SMcpRequest request;
        request.strName = QString::fromLatin1(pszTool);
        request.arguments = CMcpJson::parse(strArguments);
        CMcpTools::ExecuteToolCall(&m_fx.doc, request, nullptr);
        return request.strError.isEmpty() ? std::string() : " refused";
    }

    void Select(std::initializer_list<CShape*> shapes)
    {
        CShapes* pSelect = m_fx.Base()->m_pSelectShapes;
        pSelect->RemoveAll();
        for (CShape* pShape : shapes)
            pSelect->AddTail(pShape);
    }

    size_t CountPacks() const { return PacksOf(Main()).size(); }

    CDocumentFixture& m_fx;
    std::mt19937 m_random;
    bool m_bAfterUndo = false;
};

void CheckSame(CPack* pFast, CPack* pFull, const std::string& strWhere)
{
    const std::vector<CTask*> fast = TasksById(pFast);
    const std::vector<CTask*> full = TasksById(pFull);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " tasks", full.size(), fast.size());
    for (size_t i = 0; i < fast.size(); ++i) {
        const CTask* a = fast[i];
        const CTask* b = full[i];
        const std::string strCase = strWhere + ", task " + std::to_string(b->m_nId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " id", b->m_nId, a->m_nId);
        const qint64 arrA[] = {a->m_timeStart,       a->m_timeFinish,    a->m_timeEarliestStart, a->m_timeLatestFinish,
                               a->m_nBuildMark,      a->m_nScheduleMark, a->m_nViewOrder};
        const qint64 arrB[] = {b->m_timeStart,       b->m_timeFinish,    b->m_timeEarliestStart, b->m_timeLatestFinish,
                               b->m_nBuildMark,      b->m_nScheduleMark, b->m_nViewOrder};
        static const char* const names[] = {"start",      "finish", "earliest start", "latest finish",
                                            "build mark", "float",  "early finish"};
        for (size_t n = 0; n < std::size(arrA); ++n)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " " + names[n], arrB[n], arrA[n]);
        // The path weights, bit for bit (the levelling reads them).
        const double arrWeightsA[] = {a->m_dDurationBefore, a->m_dVolumeBefore, a->m_dDurationAfter, a->m_dVolumeAfter};
        const double arrWeightsB[] = {b->m_dDurationBefore, b->m_dVolumeBefore, b->m_dDurationAfter, b->m_dVolumeAfter};
        static const char* const weightNames[] = {"duration before", "volume before", "duration after", "volume after"};
        for (size_t n = 0; n < std::size(arrWeightsA); ++n)
            CPPUNIT_ASSERT_MESSAGE(strCase + " " + weightNames[n] + ": " + std::to_string(arrWeightsB[n]) + " expected, " +
                                       std::to_string(arrWeightsA[n]) + " given",
                                   std::memcmp(&arrWeightsA[n], &arrWeightsB[n], sizeof(double)) == 0);
    }
    const std::vector<CPack*> packsFast = PacksOf(pFast), packsFull = PacksOf(pFull);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " packs", packsFull.size(), packsFast.size());
    for (size_t i = 0; i < packsFast.size(); ++i) {
        const std::string strCase = strWhere + ", pack " + std::to_string(packsFull[i]->m_nId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " start", packsFull[i]->m_timeStart, packsFast[i]->m_timeStart);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " finish", packsFull[i]->m_timeFinish, packsFast[i]->m_timeFinish);
    }
    CPPUNIT_ASSERT_MESSAGE(strWhere + " bytes", NormalizedBytes(pFull) == NormalizedBytes(pFast));
}

} // namespace

class CMcpEditScheduleTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpEditScheduleTest);
    CPPUNIT_TEST(testEditsGiveWhatFullPassesGive);
    CPPUNIT_TEST(testTaskEditsRedoneInPart);
    CPPUNIT_TEST(testLinkEnteredAfterTheCommandPass);
    CPPUNIT_TEST_SUITE_END();

public:
    void testEditsGiveWhatFullPassesGive()
    {
        const bool bSavedReserve = g_settings.Builder.bReserve;
        g_settings.Builder.bReserve = true;
        // Every pass network kept from a command's own pass for the bracket end is compared
        // with a fresh build before it serves.
        CPassNetworkScope::SetCheck(true);
        const int nCheckFailuresBefore = CPassNetworkScope::GetCheckFailures();
        const qint64 nReusedBefore = CPassNetworkScope::GetReused();
        const qint64 nAdoptedBefore = CPassNetworkScope::GetAdopted();
        const SFloatWalkMemory& walks = ThreadFloatWalkMemory();
        const qint64 nKeptBefore = walks.m_nNetworksKept;
        const qint64 nLinksNotReadBefore = walks.m_nLinksNotRead;
        const qint64 nIncrementalBefore = walks.m_nIncremental;
        const qint64 nFullBefore = walks.m_nFull;
        const qint64 nWeightsBefore = walks.m_nWeightsRedone;
        const qint64 nCommandInPartBefore = walks.m_nCommandInPart;
        const qint64 nLinkEditsBefore = walks.m_nLinkEditsInPart;
        const qint64 nCommandLinkEditsBefore = walks.m_nCommandLinkEditsInPart;
        const qint64 nForwardOrderTakenBefore = walks.m_nForwardOrderTaken;
        const qint64 nReserveInPartBefore = walks.m_nReserveInPart;
        const qint64 nReorderedBefore = walks.m_nReordered;
        const qint64 nCommandReorderedBefore = walks.m_nCommandReordered;
        const qint64 nNetworksReorderedBefore = walks.m_nNetworksReordered;
        int nEdits = 0, nMade = 0, nUndone = 0, nRedone = 0, nCritical = 0;
        for (unsigned nSeed = 1; nSeed <= 5; ++nSeed) {
            // Odd seeds: the commands' passes read the small trees in ranges on several
            // threads, as a large one.
            ThreadFloatWalkMemory().m_nScanMinTasks =
                nSeed % 2 == 1 ? 1 : SFloatWalkMemory::nScanMinTasksDefault;
            CDocumentFixture fxFast;
            CDocumentFixture fxFull;
            fxFull.doc.m_bFuseFloatPasses = false;
            CEditedProject fast(fxFast, nSeed);
            CEditedProject full(fxFull, nSeed);
            CPPUNIT_ASSERT_MESSAGE("same bytes before", fxFull.Bytes() == fxFast.Bytes());
            // The bytes before each edit an undo step holds, and after each edit a redo step holds.
            std::vector<QByteArray> undoBytes, redoBytes;
            for (int nEdit = 0; nEdit < 100; ++nEdit, ++nEdits) {
                const QByteArray before = fxFast.Bytes();
                const void* pNewest = fxFast.UndoCount() ? fxFast.History()->m_listUndo.GetTail() : nullptr;
                const qsizetype nRedo = fxFast.History()->m_listRedo.GetCount();
                const std::string strName = fast.Edit();
                CPPUNIT_ASSERT_EQUAL(strName, full.Edit());
                const std::string strWhere =
                    "seed " + std::to_string(nSeed) + " edit " + std::to_string(nEdit) + " (" + strName + ")";
                CheckSame(fxFast.Main(), fxFull.Main(), strWhere);

                const QByteArray after = fxFast.Bytes();
                const bool bUndo = strName == "undo", bRedo = strName == "redo";
                if (bUndo && !undoBytes.empty()) {
                    CPPUNIT_ASSERT_MESSAGE(strWhere + " undone bytes", after == undoBytes.back());
                    undoBytes.pop_back();
                    redoBytes.push_back(before);
                    ++nUndone;
                } else if (bRedo && !redoBytes.empty()) {
                    CPPUNIT_ASSERT_MESSAGE(strWhere + " redone bytes", after == redoBytes.back());
                    redoBytes.pop_back();
                    undoBytes.push_back(before);
                    ++nRedone;
                } else if (!bUndo && !bRedo && fxFast.UndoCount() && fxFast.History()->m_listUndo.GetTail() != pNewest) {
                    undoBytes.push_back(before);
                    ++nMade;
                }
                // The history drops its oldest steps beyond its limit, and a new step or a
                // roll-back empties the redo list.
                while (qsizetype(undoBytes.size()) > fxFast.UndoCount())
                    undoBytes.erase(undoBytes.begin());
                if (fxFast.History()->m_listRedo.GetCount() < nRedo && !bRedo)
                    redoBytes.clear();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " undo steps", fxFast.UndoCount(), qsizetype(undoBytes.size()));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " redo steps", fxFast.History()->m_listRedo.GetCount(),
                                             qsizetype(redoBytes.size()));
                for (const CTask* pTask : TasksById(fxFast.Main()))
                    nCritical += pTask->m_nBuildMark == 4 ? 1 : 0;
            }
        }
        g_settings.Builder.bReserve = bSavedReserve;
        ThreadFloatWalkMemory().m_nScanMinTasks = SFloatWalkMemory::nScanMinTasksDefault;
        CPassNetworkScope::SetCheck(false);
        CPPUNIT_ASSERT_EQUAL(nCheckFailuresBefore, CPassNetworkScope::GetCheckFailures());
        CPPUNIT_ASSERT(CPassNetworkScope::GetReused() > nReusedBefore);
        // Networks kept from one command's walk to the next command were among those checked.
        CPPUNIT_ASSERT_MESSAGE(std::to_string(walks.m_nNetworksKept - nKeptBefore) + " networks kept across commands",
                               walks.m_nNetworksKept - nKeptBefore > 8);
        CPPUNIT_ASSERT_EQUAL(walks.m_nNetworksKept - nKeptBefore, CPassNetworkScope::GetAdopted() - nAdoptedBefore);
        // Walks that took the links as their command's pass found them, unread.
        CPPUNIT_ASSERT_MESSAGE(std::to_string(walks.m_nLinksNotRead - nLinksNotReadBefore) + " walks took the links",
                               walks.m_nLinksNotRead - nLinksNotReadBefore > 5);
        CPPUNIT_ASSERT_EQUAL(500, nEdits);
        // The edits changed the projects, and undo and redo were compared.
        CPPUNIT_ASSERT(nMade > 150);
        CPPUNIT_ASSERT(nUndone > 10);
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nMade) + " made, " + std::to_string(nUndone) + " undone, " +
                                   std::to_string(nRedone) + " redone",
                               nRedone > 5);
        CPPUNIT_ASSERT(nCritical > 0);
        // Walks redone in part took part in the comparison, beside walks in full.
        CPPUNIT_ASSERT_MESSAGE(std::to_string(walks.m_nIncremental - nIncrementalBefore) + " walks in part, " +
                                   std::to_string(walks.m_nFull - nFullBefore) + " in full",
                               walks.m_nIncremental - nIncrementalBefore > 20 && walks.m_nFull > nFullBefore);
        CPPUNIT_ASSERT(walks.m_nWeightsRedone > nWeightsBefore);
        // Commands' own forward passes redone in part took part too.
        CPPUNIT_ASSERT_MESSAGE(std::to_string(walks.m_nCommandInPart - nCommandInPartBefore) +
                                   " command passes in part",
                               walks.m_nCommandInPart - nCommandInPartBefore > 10);
        // Links created or deleted since the walk before were walked in part too, the passes'
        // order found again over the new links.
        CPPUNIT_ASSERT_MESSAGE(std::to_string(walks.m_nLinkEditsInPart - nLinkEditsBefore) + " link edits in part",
                               walks.m_nLinkEditsInPart - nLinkEditsBefore > 5);
        CPPUNIT_ASSERT_MESSAGE(std::to_string(walks.m_nCommandLinkEditsInPart - nCommandLinkEditsBefore) +
                                   " command passes in part over edited links",
                               walks.m_nCommandLinkEditsInPart - nCommandLinkEditsBefore > 2);
        // Walks after those took the forward order the command's pass found over the new links.
        CPPUNIT_ASSERT_MESSAGE(std::to_string(walks.m_nForwardOrderTaken - nForwardOrderTakenBefore) +
                                   " walks took the command's forward order",
                               walks.m_nForwardOrderTaken - nForwardOrderTakenBefore > 2);
        // Moves into a new pack and out of a pack walked their reserve pass in part, the
        // memory taken to the tree's new order.
        CPPUNIT_ASSERT_MESSAGE(std::to_string(walks.m_nReserveInPart - nReserveInPartBefore) + " reserve passes in part, " +
                                   std::to_string(walks.m_nReordered - nReorderedBefore) + " reordered",
                               walks.m_nReserveInPart - nReserveInPartBefore > 20 &&
                                   walks.m_nReordered - nReorderedBefore > 15);
        // Moves into a new pack redid their own forward pass in part, over the memory taken to
        // the new order there.
        CPPUNIT_ASSERT_MESSAGE(std::to_string(walks.m_nCommandReordered - nCommandReorderedBefore) +
                                   " move passes in part over a new order",
                               walks.m_nCommandReordered - nCommandReorderedBefore > 4);
        // Networks parked by a walk were taken to the tree's order after a move (each checked
        // against a fresh build before it served).
        CPPUNIT_ASSERT_MESSAGE(std::to_string(walks.m_nNetworksReordered - nNetworksReorderedBefore) +
                                   " networks taken to a new order",
                               walks.m_nNetworksReordered - nNetworksReorderedBefore > 4);
    }

    // Long runs of edits to the tasks' own data, where the fused walk redoes only what an edit
    // reaches: after each one, the document equals the one that passes everything in full
    // (dates, floats, critical marks, early finishes, bytes), and an undo gives back the
    // bytes from before the edit it takes back.
    void testTaskEditsRedoneInPart()
    {
        const bool bSavedReserve = g_settings.Builder.bReserve;
        g_settings.Builder.bReserve = true;
        const SFloatWalkMemory& walks = ThreadFloatWalkMemory();
        const qint64 nIncrementalBefore = walks.m_nIncremental;
        const qint64 nUnitsBefore = walks.m_nUnitsRedone;
        const qint64 nWeightsBefore = walks.m_nWeightsRedone;
        const qint64 nCommandInPartBefore = walks.m_nCommandInPart;
        const qint64 nKeptBefore = walks.m_nNetworksKept;
        const qint64 nLinksNotReadBefore = walks.m_nLinksNotRead;
        // The networks kept across commands are compared with fresh builds before they serve.
        CPassNetworkScope::SetCheck(true);
        const int nCheckFailuresBefore = CPassNetworkScope::GetCheckFailures();
        int nUndone = 0;
        for (unsigned nSeed = 11; nSeed <= 14; ++nSeed) {
            CDocumentFixture fxFast;
            CDocumentFixture fxFull;
            fxFull.doc.m_bFuseFloatPasses = false;
            CEditedProject fast(fxFast, nSeed);
            CEditedProject full(fxFull, nSeed);
            std::vector<QByteArray> undoBytes;
            for (int nEdit = 0; nEdit < 60; ++nEdit) {
                const QByteArray before = fxFast.Bytes();
                const void* pNewest = fxFast.UndoCount() ? fxFast.History()->m_listUndo.GetTail() : nullptr;
                const std::string strName = fast.AttributeEdit();
                CPPUNIT_ASSERT_EQUAL(strName, full.AttributeEdit());
                const std::string strWhere =
                    "seed " + std::to_string(nSeed) + " edit " + std::to_string(nEdit) + " (" + strName + ")";
                CheckSame(fxFast.Main(), fxFull.Main(), strWhere);
                if (strName == "undo") {
                    if (!undoBytes.empty()) {
                        CPPUNIT_ASSERT_MESSAGE(strWhere + " undone bytes", fxFast.Bytes() == undoBytes.back());
                        undoBytes.pop_back();
                        ++nUndone;
                    }
                } else if (strName == "redo") {
                    // What a redo gives back is an edit again, taken back by the next undo.
                    if (fxFast.UndoCount() && fxFast.History()->m_listUndo.GetTail() != pNewest)
                        undoBytes.push_back(before);
                } else if (fxFast.UndoCount() && fxFast.History()->m_listUndo.GetTail() != pNewest) {
                    undoBytes.push_back(before);
                }
                while (qsizetype(undoBytes.size()) > fxFast.UndoCount())
                    undoBytes.erase(undoBytes.begin());
            }
        }
        g_settings.Builder.bReserve = bSavedReserve;
        ThreadFloatWalkMemory().m_nScanMinTasks = SFloatWalkMemory::nScanMinTasksDefault;
        CPassNetworkScope::SetCheck(false);
        CPPUNIT_ASSERT_EQUAL(nCheckFailuresBefore, CPassNetworkScope::GetCheckFailures());
        CPPUNIT_ASSERT_MESSAGE(std::to_string(walks.m_nNetworksKept - nKeptBefore) + " networks kept across commands",
                               walks.m_nNetworksKept - nKeptBefore > 60);
        CPPUNIT_ASSERT_MESSAGE(std::to_string(walks.m_nLinksNotRead - nLinksNotReadBefore) + " walks took the links",
                               walks.m_nLinksNotRead - nLinksNotReadBefore > 30);
        const qint64 nIncremental = walks.m_nIncremental - nIncrementalBefore;
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nIncremental) + " walks in part", nIncremental > 60);
        CPPUNIT_ASSERT(walks.m_nUnitsRedone > nUnitsBefore);
        // Path weights summed again only where an edit reached them took part too.
        CPPUNIT_ASSERT(walks.m_nWeightsRedone > nWeightsBefore);
        CPPUNIT_ASSERT_MESSAGE(std::to_string(walks.m_nCommandInPart - nCommandInPartBefore) +
                                   " command passes in part",
                               walks.m_nCommandInPart - nCommandInPartBefore > 40);
        CPPUNIT_ASSERT(nUndone > 5);
    }

    // A link created as a command does it (the link entered, the command's own pass, the
    // bracket end's walk in the same network scope): the walk takes the forward order the
    // command's pass found over the new links; with another link entered between the pass and
    // the walk it finds the order itself. Either way every task ends as full passes leave it.
    void testLinkEnteredAfterTheCommandPass()
    {
        const bool bSavedReserve = g_settings.Builder.bReserve;
        g_settings.Builder.bReserve = true;
        const SFloatWalkMemory& walks = ThreadFloatWalkMemory();
        // The networks kept in the scope are compared with fresh builds before they serve.
        CPassNetworkScope::SetCheck(true);
        const int nCheckFailuresBefore = CPassNetworkScope::GetCheckFailures();
        int nTaken = 0, nFoundAgain = 0;
        for (unsigned nSeed = 21; nSeed <= 36; ++nSeed) {
            CDocumentFixture fxFast;
            CDocumentFixture fxFull;
            fxFull.doc.m_bFuseFloatPasses = false;
            CEditedProject fast(fxFast, nSeed);
            CEditedProject full(fxFull, nSeed);
            // The walk the memory holds.
            fxFast.doc.UpdateCriticalPathAndTime();
            fxFast.doc.UpdateTimeFused();
            fxFull.doc.UpdateCriticalPath();
            fxFull.doc.UpdateTime();
            for (int nStep = 0; nStep < 12; ++nStep) {
                const bool bBetween = nStep % 2 == 1;
                const std::string strWhere = "seed " + std::to_string(nSeed) + " step " + std::to_string(nStep) +
                                             (bBetween ? " (link between)" : "");
                // Links from a lower id to a higher one (no cycle), the same in both documents.
                struct SLink {
                    size_t a, b;
                    int nType;
                };
                const auto pick = [&] {
                    const std::vector<CTask*> tasks = TasksById(fxFast.Main());
                    for (;;) {
                        size_t a = size_t(fast.Pick(int(tasks.size())));
                        size_t b = size_t(fast.Pick(int(tasks.size())));
                        if (a > b)
                            std::swap(a, b);
                        // Start-start links mostly: the project's finish (the late plan's frame)
                        // moves less often, so the walk goes in part more often.
                        const int nType = fast.Pick(3) == 0 ? typeConnectSerial0FS : typeConnectSerial2SS;
                        SSerialCheckMessage reason;
                        if (a != b && fxFast.Main()->CheckNewSerial(tasks[a], tasks[b], nType, reason))
                            return SLink{a, b, nType};
                    }
                };
                const auto enter = [](CDocumentFixture& fx, const SLink& link) {
                    const std::vector<CTask*> tasks = TasksById(fx.Main());
                    auto* pLink = new CSerial(tasks[link.a], tasks[link.b], link.nType);
                    pLink->m_nDelayTime = link.nType == typeConnectSerial2SS ? nHour : 0;
                    pLink->GetCommonPack()->AddSerial(pLink);
                };
                const SLink first = pick();
                const SLink second = bBetween ? pick() : first;
                const qint64 nTakenBefore = walks.m_nForwardOrderTaken;
                const qint64 nCommandBefore = walks.m_nCommandLinkEditsInPart;
                const qint64 nWalksBefore = walks.m_nLinkEditsInPart;
                {
                    CPassNetworkScope networks;
                    enter(fxFull, first);
                    PassRebuildTime(fxFull.Main(), 0, true, true);
                    if (bBetween)
                        enter(fxFull, second);
                    fxFull.doc.UpdateCriticalPath();
                    fxFull.doc.UpdateTime();
                }
                {
                    CPassNetworkScope networks;
                    enter(fxFast, first);
                    PassRebuildTime(fxFast.Main(), 0, true, false);
                    if (bBetween)
                        enter(fxFast, second);
                    fxFast.doc.UpdateCriticalPathAndTime();
                    fxFast.doc.UpdateTimeFused();
                }
                CheckSame(fxFast.Main(), fxFull.Main(), strWhere);
                // The command's pass and the walk went over the edited links in part.
                if (walks.m_nCommandLinkEditsInPart == nCommandBefore || walks.m_nLinkEditsInPart == nWalksBefore)
                    continue;
                if (bBetween) {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " order taken", nTakenBefore, walks.m_nForwardOrderTaken);
                    ++nFoundAgain;
                } else {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " order taken", nTakenBefore + 1,
                                                 walks.m_nForwardOrderTaken);
                    ++nTaken;
                }
            }
        }
        g_settings.Builder.bReserve = bSavedReserve;
        ThreadFloatWalkMemory().m_nScanMinTasks = SFloatWalkMemory::nScanMinTasksDefault;
        CPassNetworkScope::SetCheck(false);
        CPPUNIT_ASSERT_EQUAL(nCheckFailuresBefore, CPassNetworkScope::GetCheckFailures());
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nTaken) + " taken, " + std::to_string(nFoundAgain) + " found again",
                               nTaken > 5 && nFoundAgain > 5);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpEditScheduleTest, "McpLayer");
