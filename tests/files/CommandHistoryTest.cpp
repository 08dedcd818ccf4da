#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/files/CommandState.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskLists.h"
#include "BaseCalss/model/TaskRecordsAhead.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "tests/ModelFixture.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "foundation/Settings.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>
#include <vector>

namespace
{

constexpr qint64 nHour = 3600;
constexpr int nKindEdit = 23200;

QByteArray ProjectBytes(CPack* pRoot)
{
    pRoot->SetSortKeyAll(0);
    CMemFile file(4096);
    CArchive ar(&file, CArchive::store);
    pRoot->Serialize(ar, nullptr, false, true);
    ar.Close();
    return file.GetData();
}

// The fixture's tree copied through the archive into a root the test owns (undo replaces
// and deletes roots), borrowing the fixture pool.
CPack* CopyOfFixtureTree(CModelFixture& fx)
{
    CMemFile file(4096);
    {
        CArchive ar(&file, CArchive::store);
        fx.Root()->Serialize(ar, nullptr, false, true);
        ar.Close();
    }
    file.Seek(0, CFile::begin);
    auto* pRoot = new CPack;
    pRoot->m_pReference = fx.Pool();
    pRoot->m_nReferenceMode = 1;
    CArchive ar(&file, CArchive::load);
    CMapShapes mapShapes;
    CPPUNIT_ASSERT(pRoot->Serialize(ar, &mapShapes, false, true));
    return pRoot;
}

// A project of the fixture, copied through the archive into a root the test owns (undo
// replaces and deletes roots), borrowing the fixture pool.
CPack* NewProject(CModelFixture& fx)
{
    CPack* pSub = fx.AddPack(fx.Root(), 10, July2024(1), July2024(6));
    CTask* pA = fx.AddTask(pSub, 11, July2024(1) + 8 * nHour, 16 * nHour);
    CTask* pB = fx.AddTask(pSub, 12, July2024(3) + 8 * nHour, 8 * nHour);
    fx.AddTask(fx.Root(), 13, July2024(4) + 8 * nHour, 8 * nHour);
    fx.AddLink(pA, pB);
    fx.Root()->UpdateTimeFromChildren();
    return CopyOfFixtureTree(fx);
}

struct CStateOwner {
    SCommandState state;
    ~CStateOwner() { delete state.m_pPack; }
};

} // namespace

class CCommandHistoryTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCommandHistoryTest);
    CPPUNIT_TEST(testHundredStepsRestoreExactBytes);
    CPPUNIT_TEST(testLimit);
    CPPUNIT_TEST(testDropGivesTheListsBack);
    CPPUNIT_TEST(testBaselineSnapshotsShared);
    CPPUNIT_TEST(testBadStepLeavesProject);
    CPPUNIT_TEST(testViewStateAndCurrentPack);
    CPPUNIT_TEST(testGeneratedEditsUndoRedo);
    CPPUNIT_TEST(testGeneratedTreesRecordsAhead);
    CPPUNIT_TEST(testLargeProjectUndoRedo);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_nSavedLimit = g_settings.Editor.nQuantityUndo;
        m_bSavedSelfTest = CCommandHistory::s_bSelfTest;
        CCommandHistory::s_bSelfTest = false;
        g_settings.Editor.nQuantityUndo = 100;
    }
    void tearDown() override
    {
        g_settings.Editor.nQuantityUndo = m_nSavedLimit;
        CCommandHistory::s_bSelfTest = m_bSavedSelfTest;
    }

    // A step taken back for a command that changed nothing: the undo list as before, the
    // oldest step the limit pushed out included, and the redo list that Add cleared; both
    // still restore their projects.
    void testDropGivesTheListsBack()
    {
        const struct {
            const char* pszName;
            int nLimit;
            bool bUndoFirst;
        } cases[] = {{"after an undo", 10, true}, {"list at its limit", 3, false}};
        for (const auto& c : cases) {
            g_settings.Editor.nQuantityUndo = c.nLimit;
            CModelFixture fx;
            CStateOwner owner;
            SCommandState& state = owner.state;
            state.m_pPack = NewProject(fx);
            CCommandHistory history;
            std::vector<QByteArray> versions{ProjectBytes(state.m_pPack)};
            for (int nStep = 1; nStep <= 4; ++nStep) {
                history.Add(nKindEdit + nStep, state);
                state.m_pPack->GetTaskById(11)->m_strName = QStringLiteral("Step %1").arg(nStep);
                versions.push_back(ProjectBytes(state.m_pPack));
            }
            if (c.bUndoFirst)
                CPPUNIT_ASSERT(history.Undo(state));
            const qsizetype nUndo = history.m_listUndo.GetCount();
            const qsizetype nRedo = history.m_listRedo.GetCount();
            const int nTailKind = history.m_listUndo.GetTail()->m_nKind;
            history.Add(nKindEdit + 9, state);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !history.CanRedo());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, history.Drop());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nUndo, history.m_listUndo.GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nTailKind, history.m_listUndo.GetTail()->m_nKind);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nRedo, history.m_listRedo.GetCount());
            if (c.bUndoFirst) {
                CPPUNIT_ASSERT(history.Redo(state));
                CPPUNIT_ASSERT_MESSAGE(c.pszName, versions[4] == ProjectBytes(state.m_pPack));
                CPPUNIT_ASSERT(history.Undo(state));
            }
            for (qsizetype n = nUndo; n > 0; --n)
                CPPUNIT_ASSERT(history.Undo(state));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, versions[c.bUndoFirst ? 0 : 1] == ProjectBytes(state.m_pPack));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !history.CanUndo());
        }
    }

    void testHundredStepsRestoreExactBytes()
    {
        CModelFixture fx;
        CStateOwner owner;
        SCommandState& state = owner.state;
        state.m_pPack = NewProject(fx);
        CCommandHistory history;
        std::vector<QByteArray> versions{ProjectBytes(state.m_pPack)};
        for (int nStep = 1; nStep <= 100; ++nStep) {
            history.Add(nKindEdit, state);
            CTask* pTask = state.m_pPack->GetTaskById(11);
            pTask->m_strName = QStringLiteral("Step %1").arg(nStep);
            pTask->m_timeStart += nHour;
            pTask->m_timeFinish += nHour;
            if (nStep % 40 == 0)
                CPPUNIT_ASSERT(state.m_pPack->AddPlan(QStringLiteral("Plan %1").arg(nStep)) != nullptr);
            versions.push_back(ProjectBytes(state.m_pPack));
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(100), history.m_listUndo.GetCount());
        for (int nStep = 99; nStep >= 0; --nStep) {
            CPPUNIT_ASSERT(history.Undo(state));
            CPPUNIT_ASSERT_MESSAGE(QStringLiteral("undo to %1").arg(nStep).toStdString(),
                                   ProjectBytes(state.m_pPack) == versions[size_t(nStep)]);
        }
        CPPUNIT_ASSERT(!history.CanUndo());
        CPPUNIT_ASSERT(!history.Undo(state));
        for (int nStep = 1; nStep <= 100; ++nStep) {
            CPPUNIT_ASSERT(history.Redo(state));
            CPPUNIT_ASSERT_MESSAGE(QStringLiteral("redo to %1").arg(nStep).toStdString(),
                                   ProjectBytes(state.m_pPack) == versions[size_t(nStep)]);
        }
        CPPUNIT_ASSERT(!history.CanRedo());
        // A new command after an undo empties the redo list.
        CPPUNIT_ASSERT(history.Undo(state));
        CPPUNIT_ASSERT(history.CanRedo());
        history.Add(nKindEdit, state);
        CPPUNIT_ASSERT(!history.CanRedo());
        // Baselines: two were added, and the restored ones have their parents set.
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), state.m_pPack->m_plans.GetCount());
        CPack& planPack = state.m_pPack->m_plans.GetHead()->m_pack;
        CPPUNIT_ASSERT(planPack.GetTaskById(11)->m_pParent == planPack.GetPackById(10));
    }

    void testLimit()
    {
        struct SCase {
            const char* pszName;
            int nLimit;
            bool bSelfTest;
            int nKind;
            int nCommands;
            qsizetype nSteps;
        };
        static const SCase cases[] = {
            {"limit 3", 3, false, nKindEdit, 4, 3},
            {"no undo", 0, false, nKindEdit, 4, 0},
            {"self-test keeps 10", 100, true, nKindEdit, 12, 10},
            {"undo command", 100, false, CCommandHistory::nKindUndo, 3, 0},
            {"redo command", 100, false, CCommandHistory::nKindRedo, 3, 0},
        };
        for (const SCase& c : cases) {
            g_settings.Editor.nQuantityUndo = c.nLimit;
            CCommandHistory::s_bSelfTest = c.bSelfTest;
            CModelFixture fx;
            CStateOwner owner;
            owner.state.m_pPack = NewProject(fx);
            CCommandHistory history;
            for (int n = 0; n < c.nCommands; ++n) {
                history.Add(c.nKind, owner.state);
                owner.state.m_pPack->GetTaskById(13)->m_strName = QString::number(n);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nSteps, history.m_listUndo.GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nSteps > 0, history.CanUndo());
            // The oldest change is gone: undoing everything stops one change short.
            while (history.Undo(owner.state)) {
            }
            const QString strExpected =
                c.nSteps == 0 ? QString::number(c.nCommands - 1) : QString::number(c.nCommands - c.nSteps - 1);
            if (c.nSteps > 0 && c.nSteps < c.nCommands)
                CPPUNIT_ASSERT_MESSAGE(c.pszName, owner.state.m_pPack->GetTaskById(13)->m_strName == strExpected);
        }
    }

    void testBaselineSnapshotsShared()
    {
        CModelFixture fx;
        CStateOwner owner;
        SCommandState& state = owner.state;
        state.m_pPack = NewProject(fx);
        CCommandHistory history;
        for (int n = 0; n < 3; ++n) {
            history.Add(nKindEdit, state);
            state.m_pPack->GetTaskById(12)->m_strNotes = QString::number(n);
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), history.m_listAccelerator.GetCount());
        CPPUNIT_ASSERT_EQUAL(qint64(3), history.m_listAccelerator.GetHead()->m_nUses);

        CPPUNIT_ASSERT(state.m_pPack->AddPlan(QStringLiteral("First")) != nullptr);
        history.Add(nKindEdit, state);
        history.Add(nKindEdit, state);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), history.m_listAccelerator.GetCount());
        CCommandHistory::CAccelerator* pSecond = history.m_listAccelerator.GetTail();
        CPPUNIT_ASSERT_EQUAL(qint64(2), pSecond->m_nUses);
        CPPUNIT_ASSERT(pSecond->m_strKey.startsWith(QStringLiteral("1:1:")));
        CPPUNIT_ASSERT(pSecond->m_strKey.endsWith(u';'));

        // Steps sharing a snapshot are much smaller than the baseline they leave out.
        CPPUNIT_ASSERT(history.m_listUndo.GetTail()->m_file.GetLength() < pSecond->m_file.GetLength());

        // Undoing past the baseline restores a project without it, and back again.
        for (int n = 0; n < 3; ++n)
            CPPUNIT_ASSERT(history.Undo(state));
        CPPUNIT_ASSERT(state.m_pPack->m_plans.IsEmpty());
        for (int n = 0; n < 3; ++n)
            CPPUNIT_ASSERT(history.Redo(state));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), state.m_pPack->m_plans.GetCount());

        // Clearing the snapshots takes the steps that use them along.
        history.ClearAccelerator();
        CPPUNIT_ASSERT(!history.CanUndo());
        CPPUNIT_ASSERT(!history.CanRedo());
    }

    void testBadStepLeavesProject()
    {
        struct SCase {
            const char* pszName;
            int nCut;  // bytes kept, -1 all
            int nFlip; // byte to invert, -1 none
        };
        static const SCase cases[] = {
            {"cut in half", -2, -1},
            {"cut after the header", 40, -1},
            {"bad signature", -1, 3},
            {"empty", 0, -1},
        };
        CRecordingMessageBoxPresenter presenter;
        for (const SCase& c : cases) {
            CModelFixture fx;
            CStateOwner owner;
            SCommandState& state = owner.state;
            state.m_pPack = NewProject(fx);
            CCommandHistory history;
            history.Add(nKindEdit, state);
            state.m_pPack->GetTaskById(11)->m_strName = QStringLiteral("changed");
            state.m_pCurrentPack = state.m_pPack;
            CPack* pBefore = state.m_pPack;
            const QByteArray before = ProjectBytes(state.m_pPack);

            CMemFile& file = history.m_listUndo.GetTail()->m_file;
            QByteArray bytes = file.GetData();
            if (c.nCut == -2)
                bytes.truncate(bytes.size() / 2);
            else if (c.nCut >= 0)
                bytes.truncate(c.nCut);
            if (c.nFlip >= 0)
                bytes[c.nFlip] = char(~bytes[c.nFlip]);
            file.Attach(bytes, CCommandHistory::nFileGrowBytes);

            bool bThrown = false;
            try {
                history.Undo(state);
            } catch (const CException&) {
                bThrown = true;
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, bThrown);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, state.m_pPack == pBefore);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, state.m_pCurrentPack == pBefore);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, state.m_pPack->m_pReference == fx.Pool());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, ProjectBytes(state.m_pPack) == before);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), history.m_listUndo.GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(0), history.m_listRedo.GetCount());
        }
    }

    void testViewStateAndCurrentPack()
    {
        CModelFixture fx;
        CStateOwner owner;
        SCommandState& state = owner.state;
        state.m_pPack = NewProject(fx);
        CResourceFilter filter;
        filter.m_listShapes.AddTail(state.m_pPack->GetTaskById(11));
        state.m_pFilters[2] = &filter;
        state.m_pCurrentPack = state.m_pPack->GetPackById(10);
        state.m_pCurrentShape = state.m_pPack->GetTaskById(12);
        state.m_nView = SCommandState::nViewFavorit;
        state.m_nFavoritView = 3;
        state.m_timeWindowStart = July2024(1);
        state.m_timeWindowFinish = July2024(20);
        CCommandHistory history;
        history.Add(nKindEdit, state);

        state.m_nView = 7;
        state.m_timeWindowStart = July2024(10);
        state.m_timeWindowFinish = July2024(30);
        // The current pack of the next step does not exist in the tree.
        CPack standalone;
        standalone.m_nId = 99;
        state.m_pCurrentPack = &standalone;
        history.Add(nKindEdit, state);

        CPPUNIT_ASSERT(history.Undo(state));
        CPPUNIT_ASSERT(history.Undo(state));
        CPPUNIT_ASSERT(filter.m_listShapes.IsEmpty());
        CPPUNIT_ASSERT(state.m_pCurrentShape == nullptr);
        CPPUNIT_ASSERT(state.m_pCurrentPack == state.m_pPack->GetPackById(10));
        CPPUNIT_ASSERT_EQUAL(3, state.m_nView);
        CPPUNIT_ASSERT_EQUAL(July2024(1), state.m_timeWindowStart);
        CPPUNIT_ASSERT_EQUAL(July2024(20), state.m_timeWindowFinish);
        CPPUNIT_ASSERT_EQUAL(July2024(20), state.m_timeMarkerWindowFinish);
        CPPUNIT_ASSERT_EQUAL(state.m_pPack->m_timeStart, state.m_timeMarkerStart);
        CPPUNIT_ASSERT_EQUAL(state.m_pPack->m_timeFinish, state.m_timeMarkerFinish);

        // The second undo found no current pack, which a step records as the root.
        CPPUNIT_ASSERT(history.Redo(state));
        CPPUNIT_ASSERT(state.m_pCurrentPack == state.m_pPack);
        CPPUNIT_ASSERT_EQUAL(7, state.m_nView);
        CPPUNIT_ASSERT_EQUAL(July2024(30), state.m_timeWindowFinish);
        // The recorded pack 99 never was in the tree: no current pack.
        CPPUNIT_ASSERT(history.Redo(state));
        CPPUNIT_ASSERT(state.m_pCurrentPack == nullptr);
    }

    // Random commands (names and notes of any length, moved tasks, links added and
    // removed, a baseline now and then) mixed with undos and redos, against a plain list of
    // the project's bytes: every undo and redo gives the bytes of the state it returns to;
    // at the end, undoing everything gives the oldest state kept and redoing everything the
    // newest. Older steps are kept as differences from newer ones, so this walks every
    // packing and unpacking path, with and without the limit dropping the oldest step.
    void testGeneratedEditsUndoRedo()
    {
        for (const int nLimit : {100, 5}) {
            g_settings.Editor.nQuantityUndo = nLimit;
            std::mt19937 random(static_cast<quint32>(nLimit));
            CModelFixture fx;
            CStateOwner owner;
            SCommandState& state = owner.state;
            state.m_pPack = NewProject(fx);
            CCommandHistory history;
            std::vector<QByteArray> past;
            std::vector<QByteArray> future;
            QByteArray current = ProjectBytes(state.m_pPack);
            const std::string strLimit = "limit " + std::to_string(nLimit);
            for (int nStep = 0; nStep < 300; ++nStep) {
                const quint32 nAction = random() % 10;
                if (nAction < 2) {
                    const bool bDone = history.Undo(state);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strLimit, !past.empty(), bDone);
                    if (bDone) {
                        future.push_back(current);
                        current = past.back();
                        past.pop_back();
                    }
                } else if (nAction < 4) {
                    const bool bDone = history.Redo(state);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strLimit, !future.empty(), bDone);
                    if (bDone) {
                        past.push_back(current);
                        current = future.back();
                        future.pop_back();
                    }
                } else {
                    history.Add(nKindEdit, state);
                    past.push_back(current);
                    if (past.size() > size_t(nLimit))
                        past.erase(past.begin());
                    future.clear();
                    RandomEdit(random, state.m_pPack, nStep);
                    current = ProjectBytes(state.m_pPack);
                }
                CPPUNIT_ASSERT_MESSAGE(strLimit + ", step " + std::to_string(nStep),
                                       ProjectBytes(state.m_pPack) == current);
            }
            while (history.Undo(state)) {
            }
            CPPUNIT_ASSERT_MESSAGE(strLimit, ProjectBytes(state.m_pPack) == (past.empty() ? current : past.front()));
            // Redoing everything goes past the state the loop ended in to the furthest redo.
            const QByteArray newest = future.empty() ? current : future.front();
            while (history.Redo(state)) {
            }
            CPPUNIT_ASSERT_MESSAGE(strLimit, ProjectBytes(state.m_pPack) == newest);
        }
    }

    // Generated trees (nested packs, empty ones too, texts of every length form, user fields,
    // assignments with periods, a baseline) written with their task records written ahead on
    // several threads give the bytes of the plain write, and every record written ahead is
    // taken; the baseline's tasks, written by the same lists, are not among them.
    void testGeneratedTreesRecordsAhead()
    {
        for (quint32 nSeed = 1; nSeed <= 12; ++nSeed) {
            std::mt19937 random(nSeed);
            CModelFixture fx;
            qint64 nNextId = 100;
            qsizetype nTasks = 0;
            std::vector<CPack*> packs{fx.Root()};
            const int nPacks = int(random() % 12);
            for (int n = 0; n < nPacks; ++n) {
                CPack* pParent = packs[random() % packs.size()];
                packs.push_back(fx.AddPack(pParent, nNextId++, July2024(1), July2024(20)));
            }
            for (CPack* pPack : packs) {
                const int nCount = random() % 4 == 0 ? 0 : int(random() % 40);
                for (int n = 0; n < nCount; ++n) {
                    CTask* pTask = fx.AddTask(pPack, nNextId++, July2024(1 + int(random() % 10)) + 8 * nHour,
                                              nHour * qint64(1 + random() % 40));
                    RandomTask(random, pTask);
                    ++nTasks;
                }
            }
            if (nSeed % 3 == 0)
                fx.AddBaselineCopy();
            const std::string strSeed = "seed " + std::to_string(nSeed);
            const QByteArray plain = TreeBytes(fx.Root(), nullptr);
            for (const int nThreads : {2, 3, 5}) {
                std::vector<QByteArray> buffers;
                // Twice over the same buffers: the second write goes over the first's bytes.
                for (int nRound = 0; nRound < 2; ++nRound) {
                    CTaskRecordsAhead ahead(fx.Root(), buffers, nThreads, 1);
                    const QByteArray bytes = TreeBytes(fx.Root(), &ahead);
                    CPPUNIT_ASSERT_MESSAGE(strSeed + ", threads " + std::to_string(nThreads), bytes == plain);
                    const qsizetype nWritten = nTasks < nThreads ? 0 : nTasks;
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed, size_t(nWritten), ahead.GetCount());
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed, ahead.GetCount(), ahead.GetTaken());
                }
            }
        }
    }

    // A project large enough for the step's task records to be written ahead: edits, undos
    // and redos give back the bytes of each state.
    void testLargeProjectUndoRedo()
    {
        CModelFixture fx;
        std::mt19937 random(7);
        qint64 nNextId = 100;
        for (int nPack = 0; nPack < 30; ++nPack) {
            CPack* pPack = fx.AddPack(fx.Root(), nNextId++, July2024(1), July2024(20));
            for (int n = 0; n < 300; ++n)
                RandomTask(random, fx.AddTask(pPack, nNextId++, July2024(1 + n % 10) + 8 * nHour, 8 * nHour));
        }
        CPPUNIT_ASSERT(qsizetype(9000) >= CTaskRecordsAhead::nMinTasksDefault);
        CStateOwner owner;
        SCommandState& state = owner.state;
        state.m_pPack = CopyOfFixtureTree(fx);
        CCommandHistory history;
        std::vector<QByteArray> versions{ProjectBytes(state.m_pPack)};
        for (int nStep = 1; nStep <= 4; ++nStep) {
            history.Add(nKindEdit, state);
            RandomEdit(random, state.m_pPack, nStep);
            versions.push_back(ProjectBytes(state.m_pPack));
        }
        for (int nStep = 3; nStep >= 0; --nStep) {
            CPPUNIT_ASSERT(history.Undo(state));
            CPPUNIT_ASSERT_MESSAGE("undo to " + std::to_string(nStep),
                                   ProjectBytes(state.m_pPack) == versions[size_t(nStep)]);
        }
        for (int nStep = 1; nStep <= 4; ++nStep) {
            CPPUNIT_ASSERT(history.Redo(state));
            CPPUNIT_ASSERT_MESSAGE("redo to " + std::to_string(nStep),
                                   ProjectBytes(state.m_pPack) == versions[size_t(nStep)]);
        }
    }

private:
    static QByteArray TreeBytes(CPack* pRoot, CTaskRecordsAhead* pAhead)
    {
        CMemFile file(4096);
        CArchive ar(&file, CArchive::store);
        pRoot->Serialize(ar, nullptr, false, true);
        ar.Close();
        // Only the lists of the tree itself are taken from the records written ahead.
        if (pAhead)
            CPPUNIT_ASSERT_EQUAL(pAhead->GetCount(), pAhead->GetTaken());
        return file.GetData();
    }

    static QString RandomText(std::mt19937& random)
    {
        static const int arrLengths[] = {0, 1, 20, 254, 255, 300};
        const int nLength = arrLengths[random() % std::size(arrLengths)];
        return QString(nLength, QChar(u'a' + int(random() % 26)));
    }

    // Texts, flags, user fields and assignments of every kind, some with periods.
    static void RandomTask(std::mt19937& random, CTask* pTask)
    {
        pTask->m_strName = RandomText(random);
        if (random() % 3 == 0)
            pTask->m_strNotes = RandomText(random);
        if (random() % 4 == 0)
            pTask->m_strUserField.Set(int(random() % CShape::nUserFields), RandomText(random));
        if (random() % 5 == 0)
            pTask->m_strTextPosition.Set(int(random() % CShape::nTextPositions), RandomText(random));
        pTask->m_bFixTime = random() % 7 == 0;
        pTask->m_dPercent = double(random() % 101) / 100.0;
        pTask->m_nSortKey = qint64(random() % 1000);
        const int nAssignments = int(random() % 3);
        for (int n = 0; n < nAssignments; ++n) {
            auto* pVirtual = new CResourceVirtual(int(1 + random() % 50));
            pVirtual->SetQuantity(1 + random() % 3);
            if (random() % 2 == 0)
                pVirtual->GetCalendarDisables().AddPeriod(July2024(2), July2024(3), int(random() % 3));
            pTask->GetResource().EditResourceVirtuals(int(random() % 6)).InsertSorted(pVirtual);
        }
    }

    static void RandomEdit(std::mt19937& random, CPack* pRoot, int nStep)
    {
        CTasks tasks;
        pRoot->GetAllTasks(tasks);
        CTask* pTask = tasks.GetAt(tasks.FindIndex(qsizetype(random() % quint32(tasks.GetCount()))));
        switch (random() % 5) {
        case 0:
            pTask->m_strName = QString(int(random() % 30), QChar(u'a' + int(random() % 26)));
            break;
        case 1:
            pTask->m_strNotes = QString(int(random() % 300), QChar(u'n'));
            break;
        case 2:
            pTask->m_timeStart += nHour * qint64(random() % 5);
            pTask->m_timeFinish += nHour * qint64(random() % 5);
            break;
        case 3: {
            CTask* pOther = tasks.GetAt(tasks.FindIndex(qsizetype(random() % quint32(tasks.GetCount()))));
            if (!pTask->m_serialsNext.IsEmpty()) {
                CSerial* pSerial = pTask->m_serialsNext.GetHead();
                pSerial->GetCommonPack()->RemoveSerial(pSerial);
                delete pSerial;
            } else if (pOther != pTask && pOther->m_serialsNext.IsEmpty() && pTask->m_serialsPrevious.IsEmpty()) {
                auto* pSerial = new CSerial(pTask, pOther, int(random() % 4));
                pSerial->GetCommonPack()->AddSerial(pSerial);
            }
            break;
        }
        default:
            if (nStep % 7 == 0)
                CPPUNIT_ASSERT(pRoot->AddPlan(QStringLiteral("Plan %1").arg(nStep)) != nullptr);
            else
                pRoot->m_strName = QStringLiteral("Project %1").arg(nStep);
            break;
        }
    }

    int m_nSavedLimit = 100;
    bool m_bSavedSelfTest = false;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCommandHistoryTest, "Model");
