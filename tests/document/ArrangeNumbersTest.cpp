#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "platform/ui/WaitCursor.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <string>

namespace
{
QList<qint64> ChildOrder(CPack* pPack)
{
    CShapes list;
    pPack->GetChildrenSorted(list);
    QList<qint64> ids;
    for (CShape* pShape : list)
        ids.append(pShape->m_nId);
    return ids;
}

std::string Text(const QList<qint64>& ids)
{
    std::string strText;
    for (const qint64 nId : ids)
        strText += (strText.empty() ? "" : " ") + std::to_string(nId);
    return strText;
}

// The fixture project plus root tasks 14 ("Alpha", code "z", 2 July) and 15 ("Zulu", code
// "a", 3 July); pack 10 has code "m". The main pack's children start in the order 13, 15,
// 10, 14, the pack's tasks in the order 12, 11.
void BuildArrangeProject(CDocumentFixture& fx)
{
    fx.BuildProject();
    CPack* pMain = fx.Main();
    CTask* p14 = fx.model.AddTask(pMain, 14, July2024(2) + 8 * nHour, 8 * nHour);
    CTask* p15 = fx.model.AddTask(pMain, 15, July2024(3) + 8 * nHour, 8 * nHour);
    p14->m_strName = QStringLiteral("Alpha");
    p14->m_strCode = QStringLiteral("z");
    p15->m_strName = QStringLiteral("Zulu");
    p15->m_strCode = QStringLiteral("a");
    CPack* p10 = pMain->GetPackById(10);
    p10->m_strCode = QStringLiteral("m");
    fx.Task(13)->m_nWbsCode = 1;
    p15->m_nWbsCode = 2;
    p10->m_nWbsCode = 3;
    p14->m_nWbsCode = 4;
    fx.Task(12)->m_nWbsCode = 1;
    fx.Task(11)->m_nWbsCode = 2;
}
// The first view, noting whether the wait cursor is shown when the bracket's end lets the
// views redraw.
class CThawWatchView : public CRecordingDocumentView
{
public:
    using CRecordingDocumentView::CRecordingDocumentView;
    void Thaw() override
    {
        m_bThawed = true;
        m_bShownAtThaw = CWaitCursor::IsShown();
        CRecordingDocumentView::Thaw();
    }
    bool m_bThawed = false;
    bool m_bShownAtThaw = false;
};
} // namespace

class CArrangeNumbersTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CArrangeNumbersTest);
    CPPUNIT_TEST(testWbsArrangementsOneUndoStepEach);
    CPPUNIT_TEST(testLayoutRunsInTheNetworkViews);
    CPPUNIT_TEST(testRenumbering);
    CPPUNIT_TEST(testRenumberingInAPortfolio);
    CPPUNIT_TEST(testRefusedBracketChangesNothing);
    CPPUNIT_TEST(testWaitCursorWhileArranging);
    CPPUNIT_TEST_SUITE_END();

public:
    void testWbsArrangementsOneUndoStepEach()
    {
        const struct {
            const char* pszName;
            void (CKalmoroDoc::*pfnCommand)();
            const char* pszMain; // the main pack's children afterwards
            const char* pszPack; // pack 10's tasks afterwards
        } cases[] = {
            {"network", &CKalmoroDoc::OnBuildWBSArrangeNet, "10 14 15 13", "11 12"},
            {"time", &CKalmoroDoc::OnBuildWBSArrangeTime, "10 14 15 13", "11 12"},
            {"number", &CKalmoroDoc::OnBuildWBSArrangeNumber, "10 13 14 15", "11 12"},
            {"code", &CKalmoroDoc::OnBuildWBSArrangeCode, "15 10 14 13", "12 11"},
            {"name", &CKalmoroDoc::OnBuildWBSArrangeName, "14 10 13 15", "11 12"},
        };
        for (const auto& entry : cases) {
            CDocumentFixture fx;
            BuildArrangeProject(fx);
            const qsizetype nUndo = fx.UndoCount();
            const qint64 nIdBefore = fx.Task(13)->m_nId;
            (fx.doc.*entry.pfnCommand)();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(entry.pszName, std::string(entry.pszMain), Text(ChildOrder(fx.Main())));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(entry.pszName, std::string(entry.pszPack),
                                         Text(ChildOrder(fx.Main()->GetPackById(10))));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(entry.pszName, nUndo + 1, fx.UndoCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(entry.pszName, nIdBefore, fx.Task(13)->m_nId);
            CPPUNIT_ASSERT_MESSAGE(entry.pszName, fx.doc.IsModified());
        }
    }

    // Renumbering and the five arrangements show the wait cursor until the views redraw at
    // the bracket's end; afterwards it is gone.
    void testWaitCursorWhileArranging()
    {
        const struct {
            const char* pszName;
            void (CKalmoroDoc::*pfnCommand)();
        } cases[] = {
            {"renumber", &CKalmoroDoc::OnBuildArrangeNumber}, {"network", &CKalmoroDoc::OnBuildWBSArrangeNet},
            {"time", &CKalmoroDoc::OnBuildWBSArrangeTime},    {"number", &CKalmoroDoc::OnBuildWBSArrangeNumber},
            {"code", &CKalmoroDoc::OnBuildWBSArrangeCode},    {"name", &CKalmoroDoc::OnBuildWBSArrangeName},
        };
        for (const auto& entry : cases) {
            CDocumentFixture fx;
            BuildArrangeProject(fx);
            CThawWatchView watch(fx.doc, fx.journal);
            (fx.doc.*entry.pfnCommand)();
            CPPUNIT_ASSERT_MESSAGE(entry.pszName, watch.m_bThawed);
            CPPUNIT_ASSERT_MESSAGE(entry.pszName, watch.m_bShownAtThaw);
            CPPUNIT_ASSERT_MESSAGE(entry.pszName, !CWaitCursor::IsShown());
        }
    }

    void testLayoutRunsInTheNetworkViews()
    {
        // After-column 5 lays out the network for view types 0 and 1 (a saved view counts by
        // its base type); the Gantt chart (2) keeps the positions.
        const struct {
            const char* pszName;
            int nTypeControl;
            int nTypeControlBase;
            bool bLaidOut;
        } cases[] = {
            {"PERT", 0, 0, true},
            {"Gantt network", 1, 0, true},
            {"Gantt chart", 2, 0, false},
            {"saved view of a PERT", CBase::nTypeControlFavorit, 0, true},
            {"saved view of a Gantt chart", CBase::nTypeControlFavorit, 2, false},
        };
        for (const auto& entry : cases) {
            CDocumentFixture fx;
            BuildArrangeProject(fx);
            fx.Base()->m_typeControl = entry.nTypeControl;
            fx.Base()->m_typeControlBase = entry.nTypeControlBase;
            fx.Task(13)->m_pointPert = POINT{-7, -7};
            fx.doc.OnBuildWBSArrangeName();
            const POINT point = fx.Task(13)->m_pointPert;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(entry.pszName, entry.bLaidOut, point.x != -7);
            if (entry.bLaidOut)
                CPPUNIT_ASSERT_MESSAGE(entry.pszName, point.x >= g_settings.Editor.nStepStartShapePRTH);
        }
        // The views show pack 10: only its tasks are laid out, the rest of the tree loses
        // its positions.
        CDocumentFixture fx;
        BuildArrangeProject(fx);
        fx.Base()->m_typeControl = 0;
        fx.Base()->m_pPack = fx.Main()->GetPackById(10);
        fx.doc.OnBuildWBSArrangeNet();
        CPPUNIT_ASSERT_EQUAL(qint32(-1), fx.Task(13)->m_pointPert.x);
        CPPUNIT_ASSERT(fx.Task(11)->m_pointPert.x < fx.Task(12)->m_pointPert.x);
    }

    void testRenumbering()
    {
        // WBS codes 1..n in the present order, ids by network level (11 and 13 first, then
        // 12, then the pack), the main pack's lists sorted by the new ids.
        CDocumentFixture fx;
        BuildArrangeProject(fx);
        CPack* pMain = fx.Main();
        CTask* p11 = fx.Task(11);
        CTask* p12 = fx.Task(12);
        CTask* p13 = fx.Task(13);
        CTask* p14 = fx.Task(14);
        CTask* p15 = fx.Task(15);
        CPack* p10 = pMain->GetPackById(10);
        p13->m_nWbsCode = 7;
        const qsizetype nUndo = fx.UndoCount();
        fx.doc.OnBuildArrangeNumber();
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
        const struct {
            const char* pszName;
            const CShape* pShape;
            qint64 nId;
            qint64 nWbsCode;
        } cases[] = {{"main", pMain, 0, 0}, {"11", p11, 1, 2}, {"13", p13, 2, 4}, {"14", p14, 3, 3},
                     {"15", p15, 4, 1},     {"12", p12, 5, 1}, {"10", p10, 6, 2}};
        for (const auto& entry : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(entry.pszName, entry.nId, entry.pShape->m_nId);
            if (entry.pShape != pMain)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(entry.pszName, entry.nWbsCode, entry.pShape->m_nWbsCode);
        }
        CPPUNIT_ASSERT(pMain->GetTaskById(5) == p12);
        QList<qint64> listIds;
        for (const CTask* pTask : pMain->m_tasks)
            listIds.append(pTask->m_nId);
        CPPUNIT_ASSERT(listIds == (QList<qint64>{2, 3, 4}));
    }

    void testRenumberingInAPortfolio()
    {
        CDocumentFixture fx;
        BuildArrangeProject(fx);
        CPack* pMain = fx.Main();
        pMain->m_bPortfolio = 1;
        fx.Task(13)->m_nWbsCode = 7;
        const QList<qint64> listTasks = [&] {
            QList<qint64> ids;
            for (const CTask* pTask : pMain->m_tasks)
                ids.append(pTask->m_nId);
            return ids;
        }();
        fx.doc.OnBuildArrangeNumber();
        CPPUNIT_ASSERT_EQUAL(qint64(1), pMain->m_nId);
        CPPUNIT_ASSERT_EQUAL(qint64(4), fx.Task(13)->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(1), fx.Task(15)->m_nWbsCode);
        QList<qint64> ids;
        for (const CTask* pTask : pMain->m_tasks)
            ids.append(pTask->m_nId);
        CPPUNIT_ASSERT(ids == listTasks);
    }

    void testRefusedBracketChangesNothing()
    {
        // A command arriving while a bracket is open is refused: no change, no undo step.
        CDocumentFixture fx;
        BuildArrangeProject(fx);
        CPPUNIT_ASSERT(fx.doc.BeginCommand(23290));
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        fx.doc.OnBuildWBSArrangeName();
        fx.doc.OnBuildArrangeNumber();
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        fx.doc.EndCommand(23290, false);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CArrangeNumbersTest, "Document");
