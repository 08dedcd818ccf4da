#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/DocumentEditCommands.h"
#include "BaseCalss/document/FilterDialog.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <functional>

namespace
{
// Answers the filter dialog with an edit of the given data, or cancels.
class CTestFilterDialog : public CFilterDialog
{
public:
    CTestFilterDialog() : m_pPrevious(SetFilterDialog(this)) {}
    ~CTestFilterDialog() override { SetFilterDialog(m_pPrevious); }
    bool Edit(int nViewType, SFilterDialogData& data) override
    {
        ++m_nShown;
        m_nViewType = nViewType;
        if (!m_edit)
            return false;
        m_edit(data);
        return true;
    }
    std::function<void(SFilterDialogData&)> m_edit;
    int m_nShown = 0;
    int m_nViewType = -1;

private:
    CFilterDialog* m_pPrevious;
};

// Every filter part set, on the filter of the current view.
void SetEveryPart(CDocumentFixture& fx)
{
    CBase& base = *fx.Base();
    base.m_pPack = fx.Main()->GetPackById(10);
    base.m_pSnippet[0] = July2024(2);
    base.m_pSnippet[1] = July2024(5);
    base.m_pLineSnippetStart->m_time = July2024(2);
    base.m_pLineSnippetFinish->m_time = July2024(5);
    base.m_strFilterText = QStringLiteral("Task");
    CResourceFilter* pFilter = base.GetFilter();
    pFilter->AddResource(2, 1201, 1);
    pFilter->SetDirty();
    pFilter->m_bHideTaskCompleted = 1;
    pFilter->m_bProblemResource = 1;
}
} // namespace

class CFilterCommandsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CFilterCommandsTest);
    CPPUNIT_TEST(testClearingTable);
    CPPUNIT_TEST(testClearingUsesSavedViewFilter);
    CPPUNIT_TEST(testActiveTestByPart);
    CPPUNIT_TEST(testDialogResultsAndScrollPositions);
    CPPUNIT_TEST(testCancelledDialogChangesNothing);
    CPPUNIT_TEST_SUITE_END();

public:
    // Each handler clears its own part and leaves the others; the panel shows the same
    // element afterwards.
    void testClearingTable()
    {
        using Handler = void (CDocumentEditCommands::*)();
        const struct {
            const char* name;
            Handler handler;
            bool bPeriod, bResource, bPack, bTask, bText; // cleared
        } cases[] = {
            {"period", &CDocumentEditCommands::OnStartFilterDeletePeriod, true, false, false, false, false},
            {"resource", &CDocumentEditCommands::OnStartFilterDeleteResource, false, true, false, false, false},
            {"pack", &CDocumentEditCommands::OnStartFilterDeletePack, false, false, true, false, false},
            {"task", &CDocumentEditCommands::OnStartFilterDeleteTask, false, false, false, true, false},
            {"text", &CDocumentEditCommands::OnStartFilterDeleteText, false, false, false, false, true},
            {"all", &CDocumentEditCommands::OnStartFilterDeleteAll, true, true, true, true, true},
        };
        for (const auto& test : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            SetEveryPart(fx);
            fx.History()->ClearUndo();
            CBase& base = *fx.Base();
            const QByteArray bytesBefore = fx.Bytes();
            CDocumentEditCommands commands(fx.doc);
            (commands.*test.handler)();
            const CResourceFilter* pFilter = base.GetFilter();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, test.bPeriod ? qint64(0) : July2024(2), base.m_pSnippet[0]);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, test.bPeriod ? qint64(0) : July2024(5), base.m_pSnippet[1]);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, test.bPeriod ? qint64(0) : July2024(2),
                                         base.m_pLineSnippetStart->m_time);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, test.bPeriod ? qint64(0) : July2024(5),
                                         base.m_pLineSnippetFinish->m_time);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, test.bResource ? 0 : 1, pFilter->IsSelected(2, 1201));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, test.bResource ? 0 : 1, int(pFilter->m_bProblemResource));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, test.bTask ? 0 : 1, int(pFilter->m_bHideTaskCompleted));
            CPPUNIT_ASSERT_MESSAGE(test.name, (base.m_pPack == fx.Main()) == test.bPack);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, test.bText, base.m_strFilterText.isEmpty());
            // A filter change takes no undo step and leaves the project's bytes alone.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, qsizetype(0), fx.UndoCount());
            CPPUNIT_ASSERT_MESSAGE(test.name, bytesBefore == fx.Bytes());
        }
    }

    void testClearingUsesSavedViewFilter()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CBase& base = *fx.Base();
        base.m_typeControl = 15;
        base.m_typeControlBase = 2;
        base.m_pFilterFavorit->m_bHideTaskCompleted = 1;
        base.m_pFilterTask->m_bHideTaskCompleted = 1;
        CDocumentEditCommands(fx.doc).OnStartFilterDeleteTask();
        CPPUNIT_ASSERT_EQUAL(0, int(base.m_pFilterFavorit->m_bHideTaskCompleted));
        CPPUNIT_ASSERT_EQUAL(1, int(base.m_pFilterTask->m_bHideTaskCompleted));
    }

    void testActiveTestByPart()
    {
        const struct {
            const char* name;
            std::function<void(CDocumentFixture&)> set;
            bool bActive;
        } cases[] = {
            {"nothing", [](CDocumentFixture&) {}, false},
            {"pack alone", [](CDocumentFixture& fx) { fx.Base()->m_pPack = fx.Main()->GetPackById(10); }, true},
            {"main pack as view pack", [](CDocumentFixture& fx) { fx.Base()->m_pPack = fx.Main(); }, false},
            {"period",
             [](CDocumentFixture& fx) {
                 fx.Base()->m_pSnippet[0] = July2024(2), fx.Base()->m_pSnippet[1] = July2024(3);
             },
             true},
            {"period start only", [](CDocumentFixture& fx) { fx.Base()->m_pSnippet[0] = July2024(2); }, false},
            {"text", [](CDocumentFixture& fx) { fx.Base()->m_strFilterText = QStringLiteral("x"); }, true},
            {"hide completed", [](CDocumentFixture& fx) { fx.Base()->GetFilter()->m_bHideTaskCompleted = 1; }, true},
            {"resource filter of another view type",
             [](CDocumentFixture& fx) { fx.Base()->m_pFilterResource->m_bProblemResource = 1; }, false},
        };
        for (const auto& test : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            fx.Base()->m_typeControl = 2;
            test.set(fx);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, test.bActive, CDocumentEditCommands(fx.doc).IsFilterActive());
        }
    }

    // A period set in the dialog moves the scroll position of every time-scaled view type to
    // the period's start; the network keeps its position. A new view pack scrolls home.
    void testDialogResultsAndScrollPositions()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CTestFilterDialog dialog;
        CBase& base = *fx.Base();
        base.m_typeControl = 2;
        for (QPoint& point : base.m_ptScroll)
            point = QPoint(7, 9);
        CPack* pSub = fx.Main()->GetPackById(10);
        dialog.m_edit = [&](SFilterDialogData& data) {
            CPPUNIT_ASSERT(data.pMainPack == fx.Main());
            CPPUNIT_ASSERT(data.pPack == fx.Main());
            data.pPack = pSub;
            data.timeStart = July2024(3);
            data.timeFinish = July2024(8);
            data.strText = QStringLiteral("B");
            data.filter.m_bHideTaskCompleted = 1;
        };
        fx.History()->ClearUndo();
        const qsizetype nJournal = fx.journal.Size();
        CDocumentEditCommands(fx.doc).OnStartFilter();
        CPPUNIT_ASSERT_EQUAL(2, dialog.m_nViewType);
        CPPUNIT_ASSERT(base.m_pPack == pSub);
        CPPUNIT_ASSERT_EQUAL(July2024(3), base.m_pSnippet[0]);
        CPPUNIT_ASSERT_EQUAL(July2024(8), base.m_pSnippet[1]);
        CPPUNIT_ASSERT_EQUAL(July2024(3), base.m_pLineSnippetStart->m_time);
        CPPUNIT_ASSERT_EQUAL(July2024(8), base.m_pLineSnippetFinish->m_time);
        CPPUNIT_ASSERT_EQUAL(std::string("B"), base.m_strFilterText.toStdString());
        CPPUNIT_ASSERT_EQUAL(1, int(base.m_pFilterTask->m_bHideTaskCompleted));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.UndoCount());
        const double dSecondsPerPixel = fx.Main()->GetConfig()->GetSecondsPerPixel();
        const int x = int((July2024(3) - pSub->m_timeStart) / dSecondsPerPixel);
        for (int t = 0; t < CBase::nViewTypes; ++t) {
            const bool bMoves = t != 0 && t != 10 && t != 11 && t != 14 && t != 18;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(t), bMoves ? x : 7, base.m_ptScroll[t].x());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(t), 9, base.m_ptScroll[t].y());
        }
        const QStringList entries = fx.journal.From(nJournal);
        CPPUNIT_ASSERT(entries.contains(QStringLiteral("send 1102 1 1")));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("post 1143 0").toStdString(), entries.last().toStdString());
    }

    void testCancelledDialogChangesNothing()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CTestFilterDialog dialog;
        SetEveryPart(fx);
        fx.History()->ClearUndo();
        const qsizetype nJournal = fx.journal.Size();
        const QString strText = fx.Base()->m_strFilterText;
        CDocumentEditCommands(fx.doc).OnStartFilter();
        CPPUNIT_ASSERT_EQUAL(1, dialog.m_nShown);
        CPPUNIT_ASSERT(fx.Base()->m_strFilterText == strText);
        CPPUNIT_ASSERT_EQUAL(July2024(2), fx.Base()->m_pSnippet[0]);
        const QStringList entries = fx.journal.From(nJournal);
        CPPUNIT_ASSERT_EQUAL(1, int(entries.size()));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("post 1143 0").toStdString(), entries.last().toStdString());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CFilterCommandsTest, "Document");
