#include "BaseCalss/document/AssistantSession.h"
#include "BaseCalss/document/AssistantSheetRunner.h"
#include "BaseCalss/document/PositionSheetRunner.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/ResourceStrings.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/ShapeLines.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <functional>

namespace
{
// The ids of the pack's children in WBS order.
QList<qint64> Order(CPack* pPack)
{
    CShapes list;
    pPack->GetChildrenSorted(list);
    QList<qint64> ids;
    for (CShape* pShape : list)
        ids.append(pShape->m_nId);
    return ids;
}

void Select(CDocumentFixture& fx, std::initializer_list<CShape*> shapes)
{
    fx.Base()->m_pSelectShapes->RemoveAll();
    for (CShape* pShape : shapes)
        fx.Base()->m_pSelectShapes->AddTail(pShape);
}

// Records the pack and mode it is shown for, renames the pack's first task (its "work") and
// ends with the given result.
class CRecordingAssistantSheet : public IAssistantSheetRunner
{
public:
    explicit CRecordingAssistantSheet(int nResult) : m_nResult(nResult), m_pPrevious(SetAssistantSheetRunner(this)) {}
    ~CRecordingAssistantSheet() override { SetAssistantSheetRunner(m_pPrevious); }
    int DoModal(CAssistantSession& session) override
    {
        CPack* pPack = session.GetPack();
        m_listCalls.append(qMakePair(pPack->m_nId, session.GetMode()));
        CTasks list;
        pPack->GetAllTasks(list);
        m_bMarksCleared = true;
        for (CTask* pTask : list)
            m_bMarksCleared = m_bMarksCleared && pTask->m_nScheduleMark == 0;
        if (!list.IsEmpty())
            list.GetHead()->m_strName = QStringLiteral("assisted");
        return m_nResult;
    }
    int m_nResult;
    bool m_bMarksCleared = false;
    QList<QPair<qint64, int>> m_listCalls;

private:
    IAssistantSheetRunner* m_pPrevious;
};

// Plays a user on the pages: the script leaves its choices in the session; ends with the
// given result.
class CScriptedAssistantSheet : public IAssistantSheetRunner
{
public:
    CScriptedAssistantSheet(int nResult, std::function<void(CAssistantSession&)> script)
        : m_nResult(nResult), m_script(std::move(script)), m_pPrevious(SetAssistantSheetRunner(this))
    {
    }
    ~CScriptedAssistantSheet() override { SetAssistantSheetRunner(m_pPrevious); }
    int DoModal(CAssistantSession& session) override
    {
        m_script(session);
        return m_nResult;
    }

private:
    int m_nResult;
    std::function<void(CAssistantSession&)> m_script;
    IAssistantSheetRunner* m_pPrevious;
};

// A role demand of one head over the task's duration.
void AddDemand(CTask* pTask, int nType, int nRole)
{
    auto* pRole = new CResourceVirtual(nRole);
    pRole->SetQuantity(1);
    pRole->SetUtilization(1.0);
    pRole->SetVolume(pTask->m_resource.GetDuration());
    pTask->m_resource.EditResourceVirtuals(nType).AddTail(pRole);
}

QList<int> AssignedIds(CTask* pTask, int nType)
{
    QList<int> ids;
    for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nType))
        ids.append(pVirtual->GetId());
    return ids;
}

// Answers the positions it was given and the result.
class CRecordingPositionSheet : public IPositionSheetRunner
{
public:
    CRecordingPositionSheet(int nResult, SPositionResult answer)
        : m_nResult(nResult), m_answer(std::move(answer)), m_pPrevious(SetPositionSheetRunner(this))
    {
    }
    ~CRecordingPositionSheet() override { SetPositionSheetRunner(m_pPrevious); }
    int DoModal(CPack*, SPositionResult& result) override
    {
        result = m_answer;
        return m_nResult;
    }

private:
    int m_nResult;
    SPositionResult m_answer;
    IPositionSheetRunner* m_pPrevious;
};
} // namespace

class CArrangeCommandsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CArrangeCommandsTest);
    CPPUNIT_TEST(testMoveUpAndDown);
    CPPUNIT_TEST(testNoBracketAtTheEdgesOrWithoutOneSelected);
    CPPUNIT_TEST(testSubItemsMoveWithTheirOwner);
    CPPUNIT_TEST(testAssistantCommandsUseTheShownPack);
    CPPUNIT_TEST(testAssistantCancelledLeavesNoTrace);
    CPPUNIT_TEST(testAssistantAddsChosenPairsThenRemoves);
    CPPUNIT_TEST(testAssistantFillsMachinesByPriority);
    CPPUNIT_TEST(testAssistantKeepsRoles);
    CPPUNIT_TEST(testAssistantCancelledWithChoicesLeavesNoTrace);
    CPPUNIT_TEST(testPositionSplitsByShares);
    CPPUNIT_TEST(testPositionCancelledLeavesNoTrace);
    CPPUNIT_TEST(testPositionStopsAtTheNestingBound);
    CPPUNIT_TEST_SUITE_END();

public:
    void testMoveUpAndDown()
    {
        // Main pack children in WBS order: pack 10, task 13.
        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pMain = fx.Main();
        CPPUNIT_ASSERT(Order(pMain) == (QList<qint64>{10, 13}));
        const qsizetype nUndo = fx.UndoCount();
        Select(fx, {fx.Task(13)});
        fx.doc.OnStartShapeMoveWBSCodeUp();
        CPPUNIT_ASSERT(Order(pMain) == (QList<qint64>{13, 10}));
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
        fx.doc.OnStartShapeMoveWBSCodeDown();
        CPPUNIT_ASSERT(Order(pMain) == (QList<qint64>{10, 13}));
        CPPUNIT_ASSERT_EQUAL(nUndo + 2, fx.UndoCount());
        // Inside a sub-pack.
        Select(fx, {fx.Task(11)});
        fx.doc.OnStartShapeMoveWBSCodeDown();
        CPPUNIT_ASSERT(Order(pMain->GetPackById(10)) == (QList<qint64>{12, 11}));
    }

    void testNoBracketAtTheEdgesOrWithoutOneSelected()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        Select(fx, {fx.Main()->GetPackById(10)});
        fx.doc.OnStartShapeMoveWBSCodeUp(); // already first
        Select(fx, {fx.Task(13)});
        fx.doc.OnStartShapeMoveWBSCodeDown(); // already last
        Select(fx, {fx.Task(11), fx.Task(12)});
        fx.doc.OnStartShapeMoveWBSCodeDown(); // two selected
        Select(fx, {});
        fx.doc.OnStartShapeMoveWBSCodeUp(); // none selected
        Select(fx, {fx.Main()});
        fx.doc.OnStartShapeMoveWBSCodeUp(); // the main pack has no siblings
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        CPPUNIT_ASSERT(bytes == fx.Bytes());
    }

    void testSubItemsMoveWithTheirOwner()
    {
        // Main pack: 10, 13, 14 with 15 a sub-item of 14 that ends the list.
        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pMain = fx.Main();
        fx.model.AddTask(pMain, 14, July2024(5) + 8 * nHour, 8 * nHour);
        CTask* pSub = fx.model.AddTask(pMain, 15, July2024(5) + 8 * nHour, 8 * nHour);
        pSub->m_bSubItem = 1;
        CPPUNIT_ASSERT(Order(pMain) == (QList<qint64>{10, 13, 14, 15}));
        const qsizetype nUndo = fx.UndoCount();
        Select(fx, {fx.Task(14)});
        fx.doc.OnStartShapeMoveWBSCodeDown(); // the group already ends the list
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        fx.doc.OnStartShapeMoveWBSCodeUp();
        CPPUNIT_ASSERT(Order(pMain) == (QList<qint64>{10, 14, 15, 13}));
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
    }

    void testAssistantCommandsUseTheShownPack()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CRecordingAssistantSheet sheet(IAssistantSheetRunner::nResultFinish);
        fx.Base()->m_pPack = fx.Main()->GetPackById(10);
        Select(fx, {fx.Task(13)}); // the selection does not matter
        fx.Task(11)->m_nScheduleMark = 7;
        const qsizetype nUndo = fx.UndoCount();
        fx.doc.OnBuildAssistantAddEmployee();
        fx.doc.OnBuildAssistantRemoveEmployee();
        fx.doc.OnBuildAssistantAddMachine();
        fx.doc.OnBuildAssistantRemoveMachine();
        fx.doc.OnBuildAssistantKeepEmployeeRole();
        fx.doc.OnBuildAssistantKeepMachineRole();
        const QList<QPair<qint64, int>> expected{{10, 0}, {10, 1}, {10, 2}, {10, 3}, {10, 4}, {10, 5}};
        CPPUNIT_ASSERT(sheet.m_listCalls == expected);
        CPPUNIT_ASSERT(sheet.m_bMarksCleared);
        CPPUNIT_ASSERT_EQUAL(nUndo + 6, fx.UndoCount());
        CPPUNIT_ASSERT(fx.Task(11)->m_strName == QStringLiteral("assisted"));
        // Without a shown pack the assistant works on the main pack.
        fx.Base()->m_pPack = nullptr;
        fx.doc.OnBuildAssistantAddEmployee();
        CPPUNIT_ASSERT_EQUAL(qint64(1), sheet.m_listCalls.last().first);
    }

    void testAssistantCancelledLeavesNoTrace()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CRecordingAssistantSheet sheet(2); // cancel
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        fx.doc.BuildAssistant(fx.Main(), 2);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), sheet.m_listCalls.size());
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        CPPUNIT_ASSERT(!fx.History()->CanRedo());
        CPPUNIT_ASSERT(fx.Task(11)->m_strName != QStringLiteral("assisted"));
    }

    void testAssistantAddsChosenPairsThenRemoves()
    {
        // Task 11 asks for one employee of role 11001 (1102 and 1301 have it); task 12 is begun.
        CDocumentFixture fx;
        fx.BuildProject();
        AddDemand(fx.Task(11), typeResourceEmployeeRole, 11001);
        AddDemand(fx.Task(12), typeResourceEmployeeRole, 11001);
        fx.Task(12)->m_dPercent = 0.5;
        fx.Base()->m_pPack = fx.Main()->GetPackById(10);
        qsizetype nValid = -1;
        {
            CScriptedAssistantSheet sheet(IAssistantSheetRunner::nResultFinish, [&](CAssistantSession& session) {
                nValid = session.GetValidTasks().GetCount();
                session.m_listPairs = {{fx.Task(11), 1102}, {fx.Task(11), 1301}, {fx.Task(12), 1102}};
            });
            const qsizetype nUndo = fx.UndoCount();
            fx.doc.OnBuildAssistantAddEmployee();
            CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
        }
        // The begun task is not offered; the second pair finds the role filled.
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), nValid);
        CPPUNIT_ASSERT(AssignedIds(fx.Task(11), typeResourceEmployee) == QList<int>{1102});
        CPPUNIT_ASSERT(AssignedIds(fx.Task(12), typeResourceEmployee).isEmpty());
        {
            CScriptedAssistantSheet sheet(IAssistantSheetRunner::nResultFinish, [&](CAssistantSession& session) {
                nValid = session.GetValidTasks().GetCount();
                session.m_mapResourceIds = {{1102, 1}};
            });
            fx.doc.OnBuildAssistantRemoveEmployee();
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), nValid);
        CPPUNIT_ASSERT(AssignedIds(fx.Task(11), typeResourceEmployee).isEmpty());
        CPPUNIT_ASSERT(AssignedIds(fx.Task(11), typeResourceEmployeeRole) == QList<int>{11001});
    }

    void testAssistantFillsMachinesByPriority()
    {
        // Task 13 asks for a crane; nothing ticked: the pool's cranes by cost fill it.
        CDocumentFixture fx;
        fx.BuildProject();
        AddDemand(fx.Task(13), typeResourceMachineRole, 11001);
        QString strSuffix;
        QList<SAssistantCandidate> listRows;
        CScriptedAssistantSheet sheet(IAssistantSheetRunner::nResultFinish, [&](CAssistantSession& session) {
            strSuffix = session.GetRoleFilterSuffix();
            session.GetCandidates(1101, listRows);
        });
        const qsizetype nUndo = fx.UndoCount();
        fx.doc.OnBuildAssistantAddMachine();
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
        CPPUNIT_ASSERT(strSuffix == QStringLiteral("( @idref_machine_role='11001' )"));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), listRows.size());
        CPPUNIT_ASSERT(listRows[0].pTask == fx.Task(13));
        CPPUNIT_ASSERT_EQUAL(SAssistantCandidate::nStatusOpen, listRows[0].nStatus);
        CPPUNIT_ASSERT(AssignedIds(fx.Task(13), typeResourceMachine) == QList<int>{1101});
        CPPUNIT_ASSERT(AssignedIds(fx.Task(11), typeResourceMachine).isEmpty());
    }

    void testAssistantKeepsRoles()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        auto* pEmployee = new CResourceVirtual(1102);
        pEmployee->SetUtilization(1.0);
        pEmployee->SetEfficiency(1.0);
        pEmployee->SetVolume(8 * nHour);
        fx.Task(13)->m_resource.EditResourceVirtuals(typeResourceEmployee).AddTail(pEmployee);
        CScriptedAssistantSheet sheet(IAssistantSheetRunner::nResultFinish, [](CAssistantSession&) {});
        fx.doc.OnBuildAssistantKeepEmployeeRole();
        CPPUNIT_ASSERT(AssignedIds(fx.Task(13), typeResourceEmployeeRole) == QList<int>{11001});
        CPPUNIT_ASSERT(AssignedIds(fx.Task(11), typeResourceEmployeeRole).isEmpty());
    }

    void testAssistantCancelledWithChoicesLeavesNoTrace()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        AddDemand(fx.Task(11), typeResourceEmployeeRole, 11001);
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        CScriptedAssistantSheet sheet(2, [&](CAssistantSession& session) {
            session.m_listPairs = {{fx.Task(11), 1102}};
        });
        fx.doc.OnBuildAssistantAddEmployee();
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        CPPUNIT_ASSERT(AssignedIds(fx.Task(11), typeResourceEmployee).isEmpty());
    }

    void testPositionSplitsByShares()
    {
        // Tasks 11 (16 h) and 12 (8 h) of pack 10, half in "East" and half in "West".
        CDocumentFixture fx;
        fx.BuildProject();
        SPositionResult answer;
        answer.m_listNames = {QStringLiteral("East"), QStringLiteral("West")};
        answer.m_listShares = {{{11, 0.5}, {12, 0.5}}, {{11, 0.5}, {12, 0.5}}};
        CRecordingPositionSheet sheet(IPositionSheetRunner::nResultFinish, answer);
        CPack* pPack = fx.Main()->GetPackById(10);
        fx.Base()->m_pPack = pPack;
        const qsizetype nUndo = fx.UndoCount();
        fx.doc.OnBuildPosition();
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
        pPack = fx.Main()->GetPackById(10);
        CPPUNIT_ASSERT(pPack->m_tasks.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pPack->m_packs.GetCount());
        CPack* pEast = pPack->m_packs.GetHead();
        CPack* pWest = pPack->m_packs.GetTail();
        CPPUNIT_ASSERT(pEast->m_strName == QStringLiteral("East"));
        CPPUNIT_ASSERT(pWest->m_strName == QStringLiteral("West"));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pEast->m_tasks.GetCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pWest->m_tasks.GetCount());
        CPPUNIT_ASSERT(fx.Task(11)->m_pParent == pEast);
        CPPUNIT_ASSERT_EQUAL(8 * nHour, qint64(fx.Task(11)->m_resource.GetDuration()));
        qint64 nWest = 0;
        for (CTask* pTask : pWest->m_tasks)
            nWest += qint64(pTask->m_resource.GetDuration());
        CPPUNIT_ASSERT_EQUAL(12 * nHour, nWest);
        CPPUNIT_ASSERT(pEast->m_nId > 13 && pWest->m_nId > 13 && pEast->m_nId != pWest->m_nId);
        CPPUNIT_ASSERT_EQUAL(2, pEast->m_nReferenceMode);
    }

    void testPositionCancelledLeavesNoTrace()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        SPositionResult answer;
        answer.m_listNames = {QStringLiteral("East")};
        answer.m_listShares = {{{11, 1.0}}};
        CRecordingPositionSheet sheet(2, answer);
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        fx.doc.BuildPosition(fx.Main()->GetPackById(10));
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        CPPUNIT_ASSERT(!fx.History()->CanRedo());
    }

    // A task in a pack at depth 999 goes into a position pack at depth 1000, the deepest a
    // project holds; at depth 1000 the breakdown is refused with the reason and changes nothing.
    void testPositionStopsAtTheNestingBound()
    {
        for (const int nDepth : {CPack::nMaxDepth - 1, CPack::nMaxDepth}) {
            CDocumentFixture fx;
            fx.BuildProject();
            CPack* pPack = fx.Main();
            for (int n = 0; n < nDepth; ++n)
                pPack = fx.model.AddPack(pPack, 1000 + n);
            const CTask* pTask = fx.model.AddTask(pPack, 5000, July2024(1) + 8 * nHour, 8 * nHour);
            SPositionResult answer;
            answer.m_listNames = {QStringLiteral("East")};
            answer.m_listShares = {{{pTask->m_nId, 1.0}}};
            CRecordingPositionSheet sheet(IPositionSheetRunner::nResultFinish, answer);
            CRecordingMessageBoxPresenter boxes;
            // The tree, not the bytes: a bracket that ends without a step gives the view
            // configuration back as its snapshot holds it.
            const auto tree = [&fx] { return ShapeLines(fx.Main(), [](const CShape*) { return QString(); }); };
            const QStringList before = tree();
            const qsizetype nUndo = fx.UndoCount();
            fx.doc.BuildPosition(pPack);
            const std::string strCase = std::to_string(nDepth);
            if (nDepth < CPack::nMaxDepth) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nDepth + 1, fx.Main()->GetLevelsBelow());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nUndo + 1, fx.UndoCount());
                continue;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(1), boxes.m_requests.size());
            CPPUNIT_ASSERT_EQUAL(
                FormatResourceString(CKalmoroDoc::nIdsPackTooDeep, nDepth + 1, CPack::nMaxDepth).toStdString(),
                boxes.m_requests.first().strText.toStdString());
            CPPUNIT_ASSERT_MESSAGE(strCase, before == tree());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nUndo, fx.UndoCount());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CArrangeCommandsTest, "Document");
