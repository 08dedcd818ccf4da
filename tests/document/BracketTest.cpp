#include "BaseCalss/document/CommandKinds.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/CommandTrail.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "tests/AssignmentFixture.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <vector>

namespace
{

constexpr int nKindBaseline = 23200;
constexpr int nKindTaskOk = 23226;
constexpr int nKindMoveTask = 23236;
constexpr int nKindNewTask = 23249;
constexpr int nKindRedo = 23252;
constexpr int nKindUndo = 23255;
constexpr int nKindExpand = 23271;
constexpr int nKindRefresh = 23290;
constexpr int nKindFilter = 23291;
constexpr int nKindSelectAll = 23294;
constexpr int nEmployeeAnna = 1201; // works 2024-07-03 to 2024-07-10

void Assign(CTask* pTask, int nKind, int nId)
{
    AddTestAssignment(pTask, nKind, nId, 8 * nHour);
}

void MoveTask(CTask* pTask, qint64 nSeconds)
{
    pTask->m_timeStart += nSeconds;
    pTask->m_timeFinish += nSeconds;
}

QStringList Entries(std::initializer_list<const char*> list)
{
    QStringList entries;
    for (const char* psz : list)
        entries.append(QString::fromUtf8(psz));
    return entries;
}

std::string Join(const QStringList& list)
{
    return list.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

class CBracketTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CBracketTest);
    CPPUNIT_TEST(testSequencePerKind);
    CPPUNIT_TEST(testPortfolioRefusal);
    CPPUNIT_TEST(testFailedCommandRollsBackSilently);
    CPPUNIT_TEST(testFixedTaskQuestion);
    CPPUNIT_TEST(testFixedTaskExemptionsAndCount);
    CPPUNIT_TEST(testFixedTaskWithoutUndo);
    CPPUNIT_TEST(testWorkDateConflict);
    CPPUNIT_TEST(testReadOnlyProjectChanged);
    CPPUNIT_TEST(testMcpConflictTexts);
    CPPUNIT_TEST(testUndoLimit);
    CPPUNIT_TEST(testUndoAndRedoTakeNoStep);
    CPPUNIT_TEST(testUnreadableStepTellsWhy);
    CPPUNIT_TEST(testFailedBracketKeepsTheChangeMark);
    CPPUNIT_TEST(testNoNesting);
    CPPUNIT_TEST(testNormalizeScroll);
    CPPUNIT_TEST(testGeneratedBrackets);
    CPPUNIT_TEST(testRefusalMessagesAndPanelKinds);
    CPPUNIT_TEST(testPanelKindsReloadedAfterCommand);
    CPPUNIT_TEST(testFixedTaskCountLine);
    CPPUNIT_TEST_SUITE_END();

public:
    // Freezes, snapshots, refreshes and messages of kinds of several families, panel on a task.
    void testSequencePerKind()
    {
        static const struct {
            const char* name;
            int nKind;
            int nSnapshots;
            std::initializer_list<const char*> entries;
        } cases[] = {
            {"new task", nKindNewTask, 1, {"freeze", "send 1068", "send 1108", "panel 0 page -1", "thaw"}},
            {"baseline", nKindBaseline, 1,
             {"freeze", "send 1039", "send 1070", "send 1068", "panel 0 page -1", "thaw"}},
            {"select all", nKindSelectAll, 0, {"freeze", "send 1039", "send 1088", "thaw"}},
            {"expand", nKindExpand, 1, {"freeze", "send 1134", "send 1108", "panel 0 page -1", "thaw"}},
            {"undo", nKindUndo, 0,
             {"freeze", "send 1039", "send 1070", "send 1039", "send 1068", "send 1108", "zoom 10", "thaw"}},
            {"refresh", nKindRefresh, 1,
             {"freeze", "caption Untitled - [Project]", "send 1039", "send 1117 1719792000", "send 1068", "send 1108",
              "panel 0 page -1", "thaw"}},
        };
        for (const auto& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            fx.doc.SetTitle(QStringLiteral("Untitled"));
            fx.panel.m_nType = 0;
            const qsizetype nUndo = fx.UndoCount();
            CPPUNIT_ASSERT_MESSAGE(c.name, fx.Run(c.nKind, [] {}));
            QStringList actual = fx.journal.From();
            // A command that marks the document modified has the caption show the mark once.
            if (CCommandKinds::GetAfter(c.nKind, 21) != 0) {
                const qsizetype nMark = actual.lastIndexOf(QStringLiteral("caption ") + fx.doc.GetTitle());
                CPPUNIT_ASSERT_MESSAGE(c.name, nMark >= 0);
                actual.removeAt(nMark);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, Join(Entries(c.entries)), Join(actual));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nUndo + c.nSnapshots, fx.UndoCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 0, fx.view.m_nFrozen);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nKind - CCommandKinds::nFirst, fx.doc.m_nCommand);
            const QString strTrail = QString::fromUtf16(g_szCommandHistory);
            CPPUNIT_ASSERT_MESSAGE(c.name, strTrail.endsWith(QStringLiteral(",%1").arg(c.nKind)));
            // Only kinds with after-column 21 mark the document modified.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, CCommandKinds::GetAfter(c.nKind, 21) != 0, fx.doc.IsModified());
        }
    }

    void testPortfolioRefusal()
    {
        static const struct {
            const char* name;
            bool bCombine;
            unsigned nArgumentId;
        } cases[] = {{"file portfolio", false, 31611}, {"combined server portfolio", true, 31610}};
        for (const auto& c : cases) {
            for (int nKind : {nKindBaseline, 23215, 23261}) {
                CDocumentFixture fx;
                fx.BuildProject();
                fx.Main()->m_bPortfolio = 1;
                fx.doc.m_bCombine = c.bCombine;
                fx.panel.m_nType = 0;
                const QByteArray bytes = fx.Bytes();
                bool bRefused = false;
                CPPUNIT_ASSERT(!fx.Run(nKind, [&] { fx.Main()->m_strName = QStringLiteral("changed"); }, false, &bRefused));
                CPPUNIT_ASSERT_MESSAGE(c.name, bRefused);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(
                    c.name, Join(Entries({"freeze", "box 25863", "send 1068", "panel 0 page -1", "thaw"})),
                    Join(fx.journal.From()));
                CPPUNIT_ASSERT_MESSAGE(c.name, fx.boxes.m_requests[0].strText.contains(LoadResourceString(c.nArgumentId)));
                CPPUNIT_ASSERT_MESSAGE(c.name, bytes == fx.Bytes());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(0), fx.UndoCount());
                CPPUNIT_ASSERT(!fx.doc.IsCommandOpen());
            }
        }
        // Filters and select all are allowed in a portfolio and take no step.
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Main()->m_bPortfolio = 1;
        CPPUNIT_ASSERT(fx.Run(nKindFilter, [] {}));
        CPPUNIT_ASSERT(fx.Run(nKindSelectAll, [] {}));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.UndoCount());
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
    }

    void testFailedCommandRollsBackSilently()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        const QByteArray bytes = fx.Bytes();
        CPPUNIT_ASSERT(!fx.Run(nKindTaskOk, [&] {
            fx.Task(13)->m_strName = QStringLiteral("changed");
            MoveTask(fx.Task(11), nDay);
        }, true));
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT(!fx.History()->CanRedo());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.UndoCount());
        CPPUNIT_ASSERT_EQUAL(Join(Entries({"freeze", "pump", "caption  - [Project]", "send 1039 nopurge", "thaw", "post 1025 2"})),
                             Join(fx.journal.From()));
        CPPUNIT_ASSERT(!fx.doc.IsModified());
        // The restored tree is the document's: its lookups and current pack work.
        CPPUNIT_ASSERT(fx.Base()->m_pPack == fx.Main());
        CPPUNIT_ASSERT(fx.Task(13) && fx.Task(13)->m_strName != QStringLiteral("changed"));
    }

    void testFixedTaskQuestion()
    {
        static const struct {
            const char* name;
            qint64 nAnswer;
            bool bStands;
        } cases[] = {{"answer no", IDNO, false}, {"answer yes", IDYES, true}};
        for (const auto& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            fx.Task(13)->m_bFixTime = 1;
            const QByteArray bytes = fx.Bytes();
            fx.boxes.m_answers = {c.nAnswer};
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bStands, fx.Run(nKindMoveTask, [&] { MoveTask(fx.Task(13), nDay); }));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(1), fx.boxes.m_requests.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 26596, fx.boxes.m_requests[0].nMessageId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, quint32(MB_YESNO), fx.boxes.m_requests[0].nFlags & MB_TYPEMASK);
            CPPUNIT_ASSERT_MESSAGE(c.name, fx.boxes.m_requests[0].strText.contains(fx.Task(13)->m_strName));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, !c.bStands, bytes == fx.Bytes());
            CPPUNIT_ASSERT_MESSAGE(c.name, !fx.History()->CanRedo());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bStands ? July2024(5) + 8 * nHour : July2024(4) + 8 * nHour,
                                         fx.Task(13)->m_timeStart);
        }
    }

    void testFixedTaskExemptionsAndCount()
    {
        // The panel's task and selected tasks may move without a question.
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Task(13)->m_bFixTime = 1;
        fx.Task(12)->m_bFixTime = 1;
        fx.Base()->m_pEditTask = fx.Task(13);
        fx.Base()->m_pSelectShapes->AddTail(fx.Task(12));
        CPPUNIT_ASSERT(fx.Run(nKindMoveTask, [&] {
            MoveTask(fx.Task(13), nDay);
            MoveTask(fx.Task(12), nDay);
        }));
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());

        // Twelve fixed tasks moved: ten lines, then the count.
        CDocumentFixture many;
        many.BuildProject();
        for (qint64 nId = 100; nId < 112; ++nId)
            many.model.AddTask(many.Main(), nId, July2024(8) + 8 * nHour, 8 * nHour)->m_bFixTime = 1;
        many.boxes.m_answers = {IDNO};
        CPPUNIT_ASSERT(!many.Run(nKindMoveTask, [&] {
            for (qint64 nId = 100; nId < 112; ++nId)
                MoveTask(many.Task(nId), nHour);
        }));
        const QString strText = many.boxes.m_requests[0].strText;
        CPPUNIT_ASSERT(strText.contains(FormatResourceString(26598, 12)));
        CPPUNIT_ASSERT(strText.contains(QStringLiteral("Task 109")));
        CPPUNIT_ASSERT(!strText.contains(QStringLiteral("Task 110")));
    }

    void testFixedTaskWithoutUndo()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        g_settings.Editor.nQuantityUndo = 0;
        fx.Task(13)->m_bFixTime = 1;
        CPPUNIT_ASSERT(fx.Run(nKindMoveTask, [&] { MoveTask(fx.Task(13), nDay); }));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(26597, fx.boxes.m_requests[0].nMessageId);
        CPPUNIT_ASSERT_EQUAL(July2024(5) + 8 * nHour, fx.Task(13)->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.UndoCount());
    }

    void testWorkDateConflict()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        Assign(fx.Task(13), typeResourceEmployee, nEmployeeAnna);
        const QByteArray bytes = fx.Bytes();
        CPPUNIT_ASSERT(!fx.Run(nKindTaskOk, [&] { MoveTask(fx.Task(13), 7 * nDay); }));
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(26575, fx.boxes.m_requests[0].nMessageId);
        CPPUNIT_ASSERT(fx.boxes.m_requests[0].strText.contains(fx.Task(13)->m_strName));
        // The box comes after the refreshes of the roll-back, before the view is given back.
        const QStringList entries = fx.journal.From();
        CPPUNIT_ASSERT(entries.indexOf(QStringLiteral("box 26575")) > entries.indexOf(QStringLiteral("send 1039 nopurge")));
        CPPUNIT_ASSERT(entries.indexOf(QStringLiteral("box 26575")) < entries.indexOf(QStringLiteral("thaw")));
        // Within the dates the change stands.
        CPPUNIT_ASSERT(fx.Run(nKindTaskOk, [&] { MoveTask(fx.Task(13), nDay); }));
    }

    void testReadOnlyProjectChanged()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Main()->m_bPortfolio = 1;
        fx.doc.m_mapProjectId.SetAt(10, 501);
        fx.doc.m_arrReadOnlyId = {501};
        fx.doc.UpdateMD5();
        fx.doc.UpdateReadOnly();
        CPPUNIT_ASSERT(fx.Main()->GetPackById(10)->m_bReadOnly);
        const QByteArray bytes = fx.Bytes();
        CPPUNIT_ASSERT(!fx.Run(nKindTaskOk, [&] { fx.Task(11)->m_strName = QStringLiteral("changed"); }));
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        CPPUNIT_ASSERT_EQUAL(26576, fx.boxes.m_requests.at(0).nMessageId);
        CPPUNIT_ASSERT(fx.boxes.m_requests[0].strText.contains(QStringLiteral("1 Pack 10")));
        // Outside the read-only project the change stands; a kind without a step keeps it.
        CPPUNIT_ASSERT(fx.Run(nKindTaskOk, [&] { fx.Task(13)->m_strName = QStringLiteral("free"); }));
        CPPUNIT_ASSERT(fx.Run(nKindFilter, [&] { fx.Task(11)->m_strName = QStringLiteral("kept"); }));
        CPPUNIT_ASSERT_EQUAL(std::string("kept"), fx.Task(11)->m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
    }

    void testMcpConflictTexts()
    {
        // Unpublished boxes: the fixed-task text becomes the conflict text and the change goes.
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Task(13)->m_bFixTime = 1;
        const QByteArray bytes = fx.Bytes();
        {
            CRecordingMcpCall call(false);
            CPPUNIT_ASSERT(!fx.Run(nKindMoveTask, [&] { MoveTask(fx.Task(13), nDay); }));
            CPPUNIT_ASSERT(g_strCommandMessages.contains(fx.Task(13)->m_strName));
        }
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());

        // A work-date conflict during a call: the text goes to the call, no box.
        Assign(fx.Task(12), typeResourceEmployee, nEmployeeAnna);
        {
            CRecordingMcpCall call(false);
            CPPUNIT_ASSERT(!fx.Run(nKindTaskOk, [&] { MoveTask(fx.Task(12), 10 * nDay); }));
            CPPUNIT_ASSERT(g_strCommandMessages.contains(fx.Task(12)->m_strName));
        }
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());

        // A refused portfolio command during a call: the message is the conflict text.
        fx.Main()->m_bPortfolio = 1;
        CRecordingMcpCall call(true);
        CPPUNIT_ASSERT(!fx.doc.BeginCommand(nKindBaseline));
        CPPUNIT_ASSERT_EQUAL(FormatResourceString(25863, LoadResourceString(31611)).toStdString(), g_strCommandMessages.toStdString());
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
    }

    void testUndoLimit()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        g_settings.Editor.nQuantityUndo = 5;
        std::vector<QByteArray> versions{fx.Bytes()};
        for (int n = 1; n <= 6; ++n) {
            CPPUNIT_ASSERT(fx.Run(nKindTaskOk, [&] { fx.Task(13)->m_strName = QStringLiteral("v%1").arg(n); }));
            versions.push_back(fx.Bytes());
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(5), fx.UndoCount());
        // The oldest step went: five undos lead back to the state after the first command.
        for (int n = 0; n < 5; ++n) {
            SCommandState state = fx.Base()->GetCommandState();
            CPPUNIT_ASSERT(fx.History()->Undo(state));
            fx.Base()->SetCommandState(state, -1);
        }
        CPPUNIT_ASSERT(versions[1] == fx.Bytes());

        // In self-test mode never more than 10 steps, whatever the setting.
        CDocumentFixture test;
        test.BuildProject();
        g_bTestMode = true;
        for (int n = 0; n < 12; ++n)
            CPPUNIT_ASSERT(test.Run(nKindTaskOk, [] {}));
        CPPUNIT_ASSERT_EQUAL(qsizetype(10), test.UndoCount());
        CPPUNIT_ASSERT(!test.doc.IsModified());
    }

    void testUndoAndRedoTakeNoStep()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPPUNIT_ASSERT(fx.Run(nKindUndo, [] {}));
        CPPUNIT_ASSERT(fx.Run(nKindRedo, [] {}));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.UndoCount());
        // An undo whose result holds a conflict does not undo a second time.
        CPPUNIT_ASSERT(fx.Run(nKindTaskOk, [&] { fx.Task(13)->m_strName = QStringLiteral("first"); }));
        Assign(fx.Task(12), typeResourceEmployee, nEmployeeAnna);
        MoveTask(fx.Task(12), 10 * nDay);
        CPPUNIT_ASSERT(fx.Run(nKindUndo, [] {}));
        CPPUNIT_ASSERT_EQUAL(std::string("first"), fx.Task(13)->m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(July2024(13) + 8 * nHour, fx.Task(12)->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.UndoCount());

        g_settings.Editor.nQuantityUndo = 0;
        for (int nKind : {nKindTaskOk, nKindNewTask, nKindBaseline})
            CPPUNIT_ASSERT(fx.Run(nKind, [] {}) || true);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.UndoCount());
    }

    // An undo or redo step that cannot be read changes nothing: the project, both lists and
    // the change mark stay as they were, and the user is told why.
    void testUnreadableStepTellsWhy()
    {
        for (const bool bUndo : {true, false}) {
            const std::string strCase = bUndo ? "undo" : "redo";
            CDocumentFixture fx;
            fx.BuildProject();
            CPPUNIT_ASSERT(fx.Run(nKindTaskOk, [&] { fx.Task(13)->m_strName = QStringLiteral("changed"); }));
            if (!bUndo)
                fx.doc.OnEditUndo();
            CCommandHistory* pHistory = fx.History();
            CMemFile& file = (bUndo ? pHistory->m_listUndo : pHistory->m_listRedo).GetTail()->m_file;
            QByteArray bytes = file.GetData();
            bytes.truncate(bytes.size() / 2);
            file.Attach(bytes, CCommandHistory::nFileGrowBytes);
            fx.doc.SetModifiedFlag(false);
            const QByteArray before = fx.Bytes();
            const qsizetype nUndo = pHistory->m_listUndo.GetCount();
            const qsizetype nRedo = pHistory->m_listRedo.GetCount();
            if (bUndo)
                fx.doc.OnEditUndo();
            else
                fx.doc.OnEditRedo();
            CPPUNIT_ASSERT_MESSAGE(strCase, !fx.doc.IsCommandOpen());
            CPPUNIT_ASSERT_MESSAGE(strCase, before == fx.Bytes());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nUndo, pHistory->m_listUndo.GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nRedo, pHistory->m_listRedo.GetCount());
            CPPUNIT_ASSERT_MESSAGE(strCase, !fx.doc.IsModified());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(1), fx.boxes.m_requests.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 31651, fx.boxes.m_requests[0].nMessageId);
            CPPUNIT_ASSERT_MESSAGE(strCase, fx.boxes.m_requests[0].nFlags & MB_ICONERROR);
        }
    }

    // A bracket that ends as failed leaves the change mark as it was before the command, with
    // undo steps on, off, or with a step that cannot be restored, also when the failed step
    // set the mark itself; one that succeeds sets it.
    void testFailedBracketKeepsTheChangeMark()
    {
        enum EUndo { undoOn, undoOff, undoUnreadable };
        for (const EUndo eUndo : {undoOn, undoOff, undoUnreadable}) {
            for (const bool bFailed : {false, true}) {
                for (const bool bMarkedBefore : {false, true}) {
                    for (const bool bStepMarks : {false, true}) {
                        const std::string strCase = std::string(eUndo == undoOn    ? "undo on"
                                                                : eUndo == undoOff ? "undo off"
                                                                                   : "step unreadable") +
                                                    (bFailed ? ", failed" : ", succeeded") +
                                                    (bMarkedBefore ? ", marked before" : ", clear before") +
                                                    (bStepMarks ? ", the step marks" : "");
                        CDocumentFixture fx;
                        fx.BuildProject();
                        if (eUndo == undoOff)
                            g_settings.Editor.nQuantityUndo = 0;
                        fx.doc.SetModifiedFlag(bMarkedBefore);
                        const QByteArray before = fx.Bytes();
                        const bool bStands = fx.Run(nKindTaskOk, [&] {
                            fx.Task(13)->m_strName = QStringLiteral("changed");
                            if (bStepMarks)
                                fx.doc.SetModifiedFlag(true);
                            if (eUndo == undoUnreadable) {
                                CMemFile& file = fx.History()->m_listUndo.GetTail()->m_file;
                                QByteArray bytes = file.GetData();
                                bytes.truncate(bytes.size() / 2);
                                file.Attach(bytes, CCommandHistory::nFileGrowBytes);
                            }
                        }, bFailed);
                        CPPUNIT_ASSERT_MESSAGE(strCase, !fx.doc.IsCommandOpen());
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bFailed ? bMarkedBefore : true, fx.doc.IsModified());
                        CPPUNIT_ASSERT_MESSAGE(strCase, fx.boxes.m_requests.isEmpty());
                        // Only a step that could be restored rolls the project back.
                        const bool bRolledBack = bFailed && eUndo == undoOn;
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, !bRolledBack, bStands);
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bRolledBack, before == fx.Bytes());
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(eUndo == undoOff || bRolledBack ? 0 : 1),
                                                     fx.UndoCount());
                    }
                }
            }
        }
    }

    void testNoNesting()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        QStringList order;
        CPPUNIT_ASSERT(fx.Run(nKindTaskOk, [&] {
            CPPUNIT_ASSERT(!fx.doc.BeginCommand(nKindNewTask));
            fx.doc.RunWhenIdle([&] {
                order.append(QStringLiteral("waiting work"));
                CPPUNIT_ASSERT(fx.Run(nKindNewTask, [] {}));
            });
            order.append(QStringLiteral("first command"));
        }));
        CPPUNIT_ASSERT_EQUAL(Join({QStringLiteral("first command"), QStringLiteral("waiting work")}), Join(order));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), fx.UndoCount());

        // Work pumped during a roll-back waits for the bracket to end.
        fx.journal.Clear();
        fx.view.m_onPump = [&] {
            fx.doc.RunWhenIdle([&] {
                fx.journal.Add(QStringLiteral("second command"));
                CPPUNIT_ASSERT(fx.Run(nKindNewTask, [] {}));
            });
        };
        CPPUNIT_ASSERT(!fx.Run(nKindTaskOk, [] {}, true));
        const QStringList entries = fx.journal.From();
        CPPUNIT_ASSERT(entries.indexOf(QStringLiteral("second command")) > entries.indexOf(QStringLiteral("post 1025 2")));
        CPPUNIT_ASSERT_EQUAL(0, fx.view.m_nFrozen);
    }

    void testNormalizeScroll()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Main()->m_config.Get().m_nScalePosTime = 0; // 262080 seconds per pixel
        fx.Base()->m_ptScroll[2] = QPoint(10000, 9);
        fx.Base()->m_ptScroll[5] = QPoint(30, 4);
        fx.Base()->m_ptScroll[0] = QPoint(500, 1);
        fx.Base()->m_ptScroll[15] = QPoint(7, 2);
        CPPUNIT_ASSERT(fx.Run(nKindUndo, [] {}));
        CPPUNIT_ASSERT(fx.Base()->m_ptScroll[2] == QPoint(0, 9));
        CPPUNIT_ASSERT(fx.Base()->m_ptScroll[5] == QPoint(0, 4));
        CPPUNIT_ASSERT(fx.Base()->m_ptScroll[0] == QPoint(500, 1));
        CPPUNIT_ASSERT(fx.Base()->m_ptScroll[15] == QPoint(7, 2));
        // 8000 pixels stay within 2147483647 seconds.
        fx.Base()->m_ptScroll[2] = QPoint(8000, 0);
        CPPUNIT_ASSERT(fx.Run(nKindUndo, [] {}));
        CPPUNIT_ASSERT_EQUAL(8000, fx.Base()->m_ptScroll[2].x());
    }

    // Random commands, changes and failures against a plain model of the history: a refused or
    // rolled-back command leaves the exact bytes, the undo list holds at most the limit, and
    // undoing everything walks back through the states before each kept command.
    void testGeneratedBrackets()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        g_settings.Editor.nQuantityUndo = 7;
        std::mt19937 random(19);
        // The first command brings the derived dates and the critical path up to date, which
        // every later roll-back refreshes as well.
        std::vector<QByteArray> expected{fx.Bytes()}; // states before each kept step, oldest first
        CPPUNIT_ASSERT(fx.Run(nKindTaskOk, [] {}));
        // Kinds that take a step (all refresh dates and the critical path) and one that takes
        // none and changes nothing.
        const int arrKinds[] = {nKindTaskOk, nKindMoveTask, nKindNewTask, nKindSelectAll};
        for (int nStep = 0; nStep < 120; ++nStep) {
            const int nKind = arrKinds[random() % 4];
            const bool bFailed = random() % 5 == 0;
            const qint64 nId = 11 + qint64(random() % 3);
            const bool bMove = random() % 2;
            const QByteArray before = fx.Bytes();
            const bool bStands = fx.Run(nKind, [&] {
                if (nKind == nKindSelectAll)
                    return;
                fx.Task(nId)->m_strName = QStringLiteral("s%1").arg(nStep);
                if (bMove)
                    MoveTask(fx.Task(nId), nHour);
            }, bFailed);
            const bool bUndoKind = CCommandKinds::GetBefore(nKind, 22) != 0;
            CPPUNIT_ASSERT_EQUAL(!(bUndoKind && bFailed), bStands);
            if (!bUndoKind)
                CPPUNIT_ASSERT(before == fx.Bytes());
            if (bUndoKind) {
                // The step is taken (the oldest goes beyond the limit) ...
                expected.push_back(before);
                if (expected.size() > 7)
                    expected.erase(expected.begin());
            }
            if (!bStands) {
                // ... and a roll-back uses it up.
                CPPUNIT_ASSERT(before == fx.Bytes());
                expected.pop_back();
                CPPUNIT_ASSERT_EQUAL(qsizetype(expected.size()), fx.UndoCount());
                continue;
            }
            CPPUNIT_ASSERT_EQUAL(qsizetype(expected.size()), fx.UndoCount());
            CPPUNIT_ASSERT(!fx.History()->CanRedo());
        }
        while (!expected.empty()) {
            SCommandState state = fx.Base()->GetCommandState();
            CPPUNIT_ASSERT(fx.History()->Undo(state));
            fx.Base()->SetCommandState(state, -1);
            CPPUNIT_ASSERT(expected.back() == fx.Bytes());
            expected.pop_back();
        }
    }

    // A refused refresh sends the table reload and the update (both), and reloads the
    // panel's page only for the kinds 0-3 and 6-9.
    void testRefusalMessagesAndPanelKinds()
    {
        static const struct {
            int nPanelKind;
            bool bReloaded;
        } cases[] = {{0, true}, {3, true},   {4, false},  {5, false}, {6, true},
                     {9, true}, {10, false}, {22, false}, {23, false}};
        for (const auto& c : cases) {
            const std::string strName = "panel kind " + std::to_string(c.nPanelKind);
            CDocumentFixture fx;
            fx.BuildProject();
            fx.Main()->m_bPortfolio = 1;
            fx.panel.m_nType = c.nPanelKind;
            bool bRefused = false;
            CPPUNIT_ASSERT_MESSAGE(strName, !fx.Run(
                                                nKindRefresh, [] {}, false, &bRefused));
            CPPUNIT_ASSERT_MESSAGE(strName, bRefused);
            QStringList expected = Entries({"freeze", "box 25863", "send 1068", "send 1088"});
            if (c.bReloaded)
                expected.append(QStringLiteral("panel %1 page -1").arg(c.nPanelKind));
            expected.append(QStringLiteral("thaw"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, Join(expected), Join(fx.journal.From()));
        }
    }

    // After a command that stands, the panel's page is reloaded for the kinds 0-3 and 6-22.
    void testPanelKindsReloadedAfterCommand()
    {
        static const struct {
            int nPanelKind;
            bool bReloaded;
        } cases[] = {{0, true}, {4, false}, {5, false}, {9, true}, {10, true}, {22, true}, {23, false}};
        for (const auto& c : cases) {
            const std::string strName = "panel kind " + std::to_string(c.nPanelKind);
            CDocumentFixture fx;
            fx.BuildProject();
            fx.panel.m_nType = c.nPanelKind;
            CPPUNIT_ASSERT_MESSAGE(strName, fx.Run(nKindNewTask, [] {}));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                strName, c.bReloaded, fx.journal.From().contains(QStringLiteral("panel %1 page -1").arg(c.nPanelKind)));
        }
    }

    // The fixed-task text lists at most ten tasks; the count line follows as soon as the
    // tenth is listed, with the number of all moved tasks.
    void testFixedTaskCountLine()
    {
        static const struct {
            int nMoved;
            int nListed;
            bool bCountLine;
        } cases[] = {{9, 9, false}, {10, 10, true}, {11, 10, true}};
        for (const auto& c : cases) {
            const std::string strName = std::to_string(c.nMoved) + " moved";
            CDocumentFixture fx;
            fx.BuildProject();
            for (qint64 nId = 100; nId < 100 + c.nMoved; ++nId)
                fx.model.AddTask(fx.Main(), nId, July2024(8) + 8 * nHour, 8 * nHour)->m_bFixTime = 1;
            fx.boxes.m_answers = {IDNO};
            CPPUNIT_ASSERT_MESSAGE(strName, !fx.Run(nKindMoveTask, [&] {
                for (qint64 nId = 100; nId < 100 + c.nMoved; ++nId)
                    MoveTask(fx.Task(nId), nHour);
            }));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, qsizetype(1), fx.boxes.m_requests.size());
            const QString strText = fx.boxes.m_requests[0].strText;
            int nListed = 0;
            for (qint64 nId = 100; nId < 100 + c.nMoved; ++nId)
                nListed += strText.contains(QStringLiteral("Task %1:").arg(nId)) ? 1 : 0;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.nListed, nListed);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.bCountLine,
                                         strText.contains(FormatResourceString(26598, c.nMoved)));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CBracketTest, "Document");
