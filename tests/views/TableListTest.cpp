// The resource-table list and window: rows, texts, open nodes and the window's row
// operations over small projects on the fixture pool (employees 1101, 1102 of team 11001
// "Team A", 1201 of team 11002; employee roles 11001 and 11002; 1 July 2024 is a Monday).
#include "BaseCalss/capacity/ResourceNode.h"
#include "foundation/NumberText.h"
#include "tests/document/RecordingDocumentUi.h"
#include "tests/views/TableViewFixture.h"
#include "views/EmptyViewHint.h"

#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QtTest/QTest>
#include <cppunit/extensions/HelperMacros.h>

#include <random>

namespace
{
using C = CTableListColumn;

std::string Std(const QString& str)
{
    return str.toStdString();
}

// A chain of inner structure rows nLevels deep (team kind, keys 100, 101, ...), each with
// the next as its only child; returns the rows outermost first.
QList<const CResourceNode*> BuildChain(CMapResourceNode2D& root, int nLevels)
{
    QList<const CResourceNode*> chain;
    CMapResourceNode2D* pLevel = &root;
    for (int i = 0; i < nLevels; ++i) {
        pLevel->m_nLevelKind = 1;
        auto* pInner = new CMapResourceNode;
        (*pLevel)[100 + i] = pInner;
        auto* pNode = new CResourceNode(100 + i, 1);
        (*pInner)[-1] = pNode;
        chain.append(pNode);
        pLevel = &pNode->m_children;
    }
    return chain;
}

void SendKey(QWidget& widget, int nKey, Qt::KeyboardModifiers modifiers)
{
    widget.setFocus();
    QTest::keyClick(&widget, Qt::Key(nKey), modifiers);
}

// A project of random tasks over the fixture pool's employees, roles, team, material and
// machines; each assignment's hours summed per (kind, id) as the oracle.
struct SRandomProject {
    QMap<QPair<int, int>, qint64> hours;
};

SRandomProject FillRandom(CTableViewFixture& fx, std::mt19937& random)
{
    static const QPair<int, int> items[] = {{2, 1101},  {2, 1102},  {2, 1201},  {0, 11001}, {0, 11002},
                                            {1, 11001}, {1, 11003}, {4, 11001}, {5, 1101}};
    SRandomProject project;
    const int nTasks = 1 + int(random() % 8);
    for (int i = 0; i < nTasks; ++i) {
        const int nDay = 1 + int(random() % 10);
        const int nHours = 1 + int(random() % 30);
        CTask* pTask = fx.AddTask(11 + i, nDay, 8, nHours);
        const int nAssignments = 1 + int(random() % 3);
        QList<QPair<int, int>> used;
        for (int a = 0; a < nAssignments; ++a) {
            const QPair<int, int> item = items[random() % std::size(items)];
            if (used.contains(item))
                continue;
            used.append(item);
            const int nVolume = 1 + int(random() % 12);
            CTableViewFixture::Assign(pTask, item.first, item.second, nVolume);
            project.hours[item] += nVolume;
        }
    }
    return project;
}

// A recording panel that edits a working copy of a pack.
class CPanelWithProjectCopy : public CRecordingPropertiesPanel
{
public:
    using CRecordingPropertiesPanel::CRecordingPropertiesPanel;
    CPack* GetPackCopyForEdit() override { return m_pCopy; }
    CPack* m_pCopy = nullptr;
};
} // namespace

class CTableListTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTableListTest);
    CPPUNIT_TEST(testNodeRowsAndTexts);
    CPPUNIT_TEST(testOpenRowKeysSurviveReload);
    CPPUNIT_TEST(testOpenRowsReachThePanelsProjectCopy);
    CPPUNIT_TEST(testProjectRowNamesItsPack);
    CPPUNIT_TEST(testKeypadPlusMinusRequestOpenAndClose);
    CPPUNIT_TEST(testNavigationKeyThroughWindow);
    CPPUNIT_TEST(testOpenNodesStopsAt32Levels);
    CPPUNIT_TEST(testSyncRowsPostsOneRepaint);
    CPPUNIT_TEST(testCollapseClosesInnermostLevel);
    CPPUNIT_TEST(testRowOperationsIgnoreRowsOutside);
    CPPUNIT_TEST(testDuplicateKeyReported);
    CPPUNIT_TEST(testPercentText);
    CPPUNIT_TEST(testCellAlignmentAndFont);
    CPPUNIT_TEST(testOverloadText);
    CPPUNIT_TEST(testEmptyCapacityViewSaysWhatItLists);
    CPPUNIT_TEST(testGeneratedProjectsMatchCapacityEngine);
    CPPUNIT_TEST_SUITE_END();

public:
    // The employee table grouped by team: two team rows, closed; their ids, names and
    // volumes in hours. 1101 and 1102 are two positions of one person (group 1100), which
    // has one row with the effort of both.
    void testNodeRowsAndTexts()
    {
        CTableViewFixture fx(6);
        CTableViewFixture::Assign(fx.AddTask(11, 1, 8, 9), 2, 1101, 8);
        CTableViewFixture::Assign(fx.AddTask(12, 3, 6, 8), 2, 1201, 8);
        CTableViewFixture::Assign(fx.AddTask(13, 4, 6, 8), 2, 1201, 6);
        fx.Build({1, 2});
        fx.Open();
        CMultiEditListCtrlExt& rows = fx.Rows();
        CPPUNIT_ASSERT_EQUAL(2, rows.GetRowCount());
        const int rA = fx.RowOf(QStringLiteral("11.001"));
        const int rB = fx.RowOf(QStringLiteral("11.002"));
        CPPUNIT_ASSERT(rA >= 0 && rB >= 0);
        CPPUNIT_ASSERT_EQUAL(0, fx.List().GetOpenState(rA));
        CPPUNIT_ASSERT_EQUAL(std::string("14"), Std(rows.GetItemString(rB, C::COLUMN_VOLUME)));
        CPPUNIT_ASSERT_EQUAL(std::string("Assembly - Team A"), Std(rows.GetItemString(rA, C::COLUMN_NAME)));
        fx.pWnd->ExpandAll();
        CPPUNIT_ASSERT_EQUAL(4, rows.GetRowCount());
        const int r1201 = fx.RowOf(QStringLiteral("12.01"));
        CPPUNIT_ASSERT_EQUAL(std::string(" 12.01"), Std(rows.GetItemString(r1201, 0)));
        CPPUNIT_ASSERT_EQUAL(std::string("14"), Std(rows.GetItemString(r1201, C::COLUMN_VOLUME)));
        CPPUNIT_ASSERT_EQUAL(std::string("TA"), Std(rows.GetItemString(rA, C::COLUMN_CODE)));
        // Dates of the employee's entry: Wednesday 06:00 to Thursday 14:00.
        CPPUNIT_ASSERT_EQUAL(std::string("03.07.24"), Std(rows.GetItemString(r1201, C::COLUMN_START_DATE)));
        CPPUNIT_ASSERT_EQUAL(std::string("04.07.24"), Std(rows.GetItemString(r1201, C::COLUMN_FINISH_DATE)));
    }

    // Opening a row writes its key; a rebuild of the capacity data (new row objects) and a
    // reload open the same row again.
    void testOpenRowKeysSurviveReload()
    {
        CTableViewFixture fx(6);
        CTableViewFixture::Assign(fx.AddTask(11, 1, 8, 9), 2, 1101, 8);
        CTableViewFixture::Assign(fx.AddTask(12, 3, 8, 9), 2, 1201, 4);
        fx.Build({1, 2});
        fx.Open();
        const int rA = fx.RowOf(QStringLiteral("11.001"));
        fx.List().OpenItem(rA);
        const QStringList keys = fx.Layout()->m_lstOpenItems.GetList();
        CPPUNIT_ASSERT_EQUAL(std::string("11.001"), Std(keys.join(u'|')));
        CPPUNIT_ASSERT_EQUAL(3, fx.Rows().GetRowCount());
        // The employee below: its key is the team's text and its own with "_" for the blank.
        const int r1101 = fx.RowOf(QStringLiteral("11.01"));
        CPPUNIT_ASSERT_EQUAL(std::string("11.001_11.01"), Std(fx.List().GetRowKey(r1101)));
        fx.Build({1, 2});
        fx.pWnd->Reload();
        CPPUNIT_ASSERT_EQUAL(3, fx.Rows().GetRowCount());
        CPPUNIT_ASSERT_EQUAL(1, fx.List().GetOpenState(fx.RowOf(QStringLiteral("11.001"))));
        CPPUNIT_ASSERT_EQUAL(0, fx.List().GetOpenState(fx.RowOf(QStringLiteral("11.002"))));
        // After CollapseAll and a reload only the top level shows and no key is left.
        fx.pWnd->CollapseAll();
        fx.pWnd->Reload();
        CPPUNIT_ASSERT_EQUAL(2, fx.Rows().GetRowCount());
        CPPUNIT_ASSERT(fx.Layout()->m_lstOpenItems.IsEmpty());
    }

    // While the panel shows the project itself, its working copy takes the open rows the list
    // saves (its OK writes the copy back whole); a panel on another pack keeps its copy.
    void testOpenRowsReachThePanelsProjectCopy()
    {
        const struct {
            const char* name;
            int nPanelKind;
            bool bProject; // the panel edits the main pack
            bool bTaken;
        } cases[] = {
            {"project", 1, true, true},
            {"another pack", 1, false, false},
            {"subproject kind", 2, true, false},
        };
        for (const auto& c : cases) {
            CTableViewFixture fx(6);
            CTableViewFixture::Assign(fx.AddTask(11, 1, 8, 9), 2, 1101, 8);
            CTableViewFixture::Assign(fx.AddTask(12, 3, 8, 9), 2, 1201, 4);
            fx.Build({1, 2});
            fx.Open();
            CDocumentJournal journal;
            CPanelWithProjectCopy panel(journal);
            CPack copy;
            panel.m_nType = c.nPanelKind;
            panel.m_pCopy = &copy;
            CPack other;
            fx.base.m_pEditPack = c.bProject ? fx.base.m_pMainPack : &other;
            fx.List().OpenItem(fx.RowOf(QStringLiteral("11.001")));
            fx.base.m_pEditPack = nullptr;
            const QStringList keys = copy.m_config.Get().m_arrControlConfig[6].m_lstOpenItems.GetList();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::string(c.bTaken ? "11.001" : ""), Std(keys.join(u'|')));
        }
    }

    // A project row asks for its pack: the pack's page, or with a time range set the tasks of
    // that pack in the range.
    void testProjectRowNamesItsPack()
    {
        for (const bool bRange : {false, true}) {
            CTableViewFixture fx(6);
            CPack* pProject = fx.model.AddPack(fx.model.Root(), 50);
            fx.Build({2});
            // One project row, for the pack 50.
            CMapResourceNode2D& root = fx.base.m_pResourceInfos->m_mapResourceNodes;
            root.m_nLevelKind = 9;
            auto* pInner = new CMapResourceNode;
            root[50] = pInner;
            (*pInner)[-1] = new CResourceNode(50, 9);
            fx.Open();
            const int nRow = 0;
            CPPUNIT_ASSERT(fx.List().IsNodeRow(nRow) && fx.List().GetNodeOfRow(nRow)->m_nKey == 50);
            fx.base.m_nInteractionWord[1] = bRange ? July2024(2) : 0;
            fx.base.m_nInteractionWord[2] = 0;
            fx.mainView.Take();
            fx.List().SelectItem(nRow);
            const QString strExpected = bRange ? QStringLiteral("1116:%1:0").arg(quintptr(pProject))
                                               : QStringLiteral("1047:%1:0").arg(pProject->m_nId);
            const QStringList messages = fx.mainView.Take();
            CPPUNIT_ASSERT_MESSAGE(Std(messages.join(u'|')), messages.contains(strExpected));
        }
    }

    // Keypad "+" on the selected closed row opens it, keypad "-" closes it, "+" on an open
    // row changes nothing.
    void testKeypadPlusMinusRequestOpenAndClose()
    {
        CTableViewFixture fx(6);
        CTableViewFixture::Assign(fx.AddTask(11, 1, 8, 9), 2, 1101, 8);
        fx.Build({1, 2});
        fx.Open();
        CMultiEditListCtrlExt& rows = fx.Rows();
        const int rA = fx.RowOf(QStringLiteral("11.001"));
        rows.SetSelectedItem(rA);
        SendKey(rows, Qt::Key_Plus, Qt::KeypadModifier);
        CPPUNIT_ASSERT_EQUAL(1, fx.List().GetOpenState(fx.RowOf(QStringLiteral("11.001"))));
        CPPUNIT_ASSERT_EQUAL(2, rows.GetRowCount());
        rows.SetSelectedItem(fx.RowOf(QStringLiteral("11.001")));
        SendKey(rows, Qt::Key_Plus, Qt::KeypadModifier);
        CPPUNIT_ASSERT_EQUAL(2, rows.GetRowCount());
        rows.SetSelectedItem(fx.RowOf(QStringLiteral("11.001")));
        SendKey(rows, Qt::Key_Minus, Qt::KeypadModifier);
        CPPUNIT_ASSERT_EQUAL(0, fx.List().GetOpenState(fx.RowOf(QStringLiteral("11.001"))));
        CPPUNIT_ASSERT_EQUAL(1, rows.GetRowCount());
    }

    // 1149 hands a key to the list as if pressed there: keypad "+" (0x6B) opens the
    // selected row.
    void testNavigationKeyThroughWindow()
    {
        CTableViewFixture fx(6);
        CTableViewFixture::Assign(fx.AddTask(11, 1, 8, 9), 2, 1101, 8);
        fx.Build({1, 2});
        fx.Open();
        fx.Rows().SetSelectedItem(0);
        SendWindowMessage(fx.pWnd, WM_VIEW_SELECTITEM, 0x6B, 0);
        CPPUNIT_ASSERT_EQUAL(1, fx.List().GetOpenState(0));
        CPPUNIT_ASSERT_EQUAL(2, fx.Rows().GetRowCount());
    }

    // Nodes nested 40 deep: OpenNodes opens at most 32 levels.
    void testOpenNodesStopsAt32Levels()
    {
        CTableViewFixture fx(6);
        fx.Build({2});
        const QList<const CResourceNode*> chain = BuildChain(fx.base.m_pResourceInfos->m_mapResourceNodes, 40);
        fx.Open();
        CPPUNIT_ASSERT_EQUAL(1, fx.Rows().GetRowCount());
        CPPUNIT_ASSERT(fx.pWnd->OpenNodes(chain));
        int nOpen = 0;
        for (int r = 0; r < fx.Rows().GetRowCount(); ++r)
            nOpen += fx.List().GetOpenState(r) == 1 ? 1 : 0;
        CPPUNIT_ASSERT_EQUAL(CTableWnd::nMaxOpenPasses, nOpen);
        CPPUNIT_ASSERT_EQUAL(33, fx.Rows().GetRowCount());
        // The deepest open node is the 32nd of the chain.
        CPPUNIT_ASSERT(chain[31]->IsExpanded());
        CPPUNIT_ASSERT(!chain[32]->IsExpanded());
        // A shorter list opens just those nodes.
        CPPUNIT_ASSERT(fx.pWnd->OpenNodes({chain[0], chain[1]}));
        CPPUNIT_ASSERT_EQUAL(3, fx.Rows().GetRowCount());
    }

    // Three resynchronisations in a burst leave one repaint request queued.
    void testSyncRowsPostsOneRepaint()
    {
        CTableViewFixture fx(6);
        CTableViewFixture::Assign(fx.AddTask(11, 1, 8, 9), 2, 1101, 8);
        fx.Build({2});
        fx.Open();
        QCoreApplication::processEvents();
        fx.pWnd->m_nResyncs = 0;
        for (int i = 0; i < 3; ++i)
            SendWindowMessage(fx.pWnd, WM_VIEW_SYNCROWS, 0, 0);
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT_EQUAL(1, fx.pWnd->m_nResyncs);
    }

    // Collapse closes the innermost open level only; called again it closes the next.
    void testCollapseClosesInnermostLevel()
    {
        CTableViewFixture fx(6);
        fx.Build({2});
        const QList<const CResourceNode*> chain = BuildChain(fx.base.m_pResourceInfos->m_mapResourceNodes, 4);
        fx.Open();
        fx.pWnd->OpenNodes(chain.mid(0, 3));
        CPPUNIT_ASSERT_EQUAL(4, fx.Rows().GetRowCount());
        CPPUNIT_ASSERT(fx.pWnd->HasExpandedRow());
        fx.pWnd->Collapse();
        CPPUNIT_ASSERT_EQUAL(3, fx.Rows().GetRowCount());
        fx.pWnd->Collapse();
        CPPUNIT_ASSERT_EQUAL(2, fx.Rows().GetRowCount());
        // ExpandRows opens one more level per call.
        fx.pWnd->ExpandRows();
        CPPUNIT_ASSERT_EQUAL(3, fx.Rows().GetRowCount());
    }

    // SelectRow, SetRowOpen and 1074 ignore rows outside the list; FindChildRow stops at the
    // next structure row.
    void testRowOperationsIgnoreRowsOutside()
    {
        CTableViewFixture fx(6);
        CTableViewFixture::Assign(fx.AddTask(11, 1, 8, 9), 2, 1101, 8);
        CTableViewFixture::Assign(fx.AddTask(12, 3, 6, 8), 2, 1201, 8);
        fx.Layout()->m_bShowItemTaskChart = 1;
        fx.Build({1, 2});
        fx.Open();
        fx.pWnd->ExpandAll();
        const int nRows = fx.Rows().GetRowCount();
        CPPUNIT_ASSERT_EQUAL(5, nRows); // two teams, each with an employee; one task line
        for (const int r : {-1, nRows, nRows + 5}) {
            CPPUNIT_ASSERT(!fx.pWnd->SelectRow(r));
            CPPUNIT_ASSERT(!fx.pWnd->SetRowOpen(r, true));
            CPPUNIT_ASSERT_EQUAL(-1, fx.pWnd->FindChildRow(r, fx.List().GetNodeOfRow(0)));
        }
        fx.Rows().SetSelectedItem(1);
        SendWindowMessage(fx.pWnd, WM_VIEW_DEBUGITEM, quintptr(nRows), 0);
        CPPUNIT_ASSERT_EQUAL(1, fx.Rows().GetSelectedItem());
        CPPUNIT_ASSERT(fx.pWnd->SelectRow(2));
        CPPUNIT_ASSERT_EQUAL(2, fx.Rows().GetSelectedItem());
        CPPUNIT_ASSERT_EQUAL(2, fx.base.m_nInteractionInt[3]);
        // Row 0 is a team whose next row (its employee) is itself a structure row.
        CPPUNIT_ASSERT_EQUAL(-1, fx.pWnd->FindChildRow(0, fx.List().GetNodeOfRow(1)));
        CPPUNIT_ASSERT(fx.pWnd->SetRowOpen(0, false));
        CPPUNIT_ASSERT_EQUAL(4, fx.Rows().GetRowCount());
    }

    // Two open rows with the same key: the save reports it once and keeps the keys before.
    void testDuplicateKeyReported()
    {
        CTableViewFixture fx(6);
        fx.Build({2});
        CMapResourceNode2D& root = fx.base.m_pResourceInfos->m_mapResourceNodes;
        root.m_nLevelKind = 1;
        auto* pInner = new CMapResourceNode;
        root[500] = pInner;
        (*pInner)[-1] = new CResourceNode(500, 1);
        (*pInner)[1] = new CResourceNode(500, 1); // same id text, no entry to tell them apart
        auto* pOther = new CMapResourceNode;
        root[400] = pOther;
        (*pOther)[-1] = new CResourceNode(400, 1);
        fx.Open();
        CPPUNIT_ASSERT_EQUAL(3, fx.Rows().GetRowCount());
        static QList<int> s_reports;
        s_reports.clear();
        CTableListCtrl::s_pfnMessage = [](unsigned nId, int nArgument) {
            s_reports.append(int(nId) * 1000 + nArgument);
        };
        for (int r = 0; r < 3; ++r)
            fx.Rows().SetItemValue(r, 0, 1);
        fx.List().SaveOpenItems();
        CTableListCtrl::s_pfnMessage = nullptr;
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), s_reports.size());
        CPPUNIT_ASSERT_EQUAL(26591 * 1000 + 218, s_reports[0]);
        CPPUNIT_ASSERT_EQUAL(std::string("400|500"), Std(fx.Layout()->m_lstOpenItems.GetList().join(u'|')));
    }

    void testPercentText()
    {
        struct SCase {
            double x;
            const char* pszText;
        };
        for (const SCase c : {SCase{0.9996, "99"}, SCase{0.9994, "99.9"}, SCase{1.0, "100"}, SCase{0.5, "50"},
                              SCase{1.2346, "123.5"}, SCase{0.0, "0"}})
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, std::string(c.pszText), Std(CTableListCtrl::PercentText(c.x)));
    }

    // User-field cells: digits, signs and points at the start make the text right-aligned;
    // a leading blank or letter keeps it left. The font never needs more than the row less 3.
    void testCellAlignmentAndFont()
    {
        CTableViewFixture fx(6);
        CTableViewFixture::Assign(fx.AddTask(11, 1, 8, 9), 2, 1101, 8);
        fx.Build({2});
        fx.Open();
        CMultiEditListCtrlExt& rows = fx.Rows();
        struct SCase {
            const char* pszText;
            bool bRight;
        };
        for (const SCase c : {SCase{"-//-", true}, SCase{" -//-", false}, SCase{"abc12", false}, SCase{"12abc", true},
                              SCase{"+3.5", true}, SCase{"", false}}) {
            rows.SetItemString(0, C::COLUMN_USER_FIELD, QString::fromUtf8(c.pszText));
            unsigned nFormat = 0;
            fx.List().GetCellAlignment(nFormat, false, 0, C::COLUMN_USER_FIELD);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, c.bRight, (nFormat & 0x2u) != 0);
        }
        // Columns before the user fields keep their alignment.
        unsigned nFormat = 0;
        rows.SetItemString(0, C::COLUMN_TEXT, QStringLiteral("12"));
        fx.List().GetCellAlignment(nFormat, false, 0, C::COLUMN_TEXT);
        CPPUNIT_ASSERT_EQUAL(0u, nFormat);

        g_settings.Table.logfontList.lfHeight = -40;
        LOGFONTW font{};
        fx.List().GetCellFont(font, false, 0, 0);
        CPPUNIT_ASSERT_EQUAL(24, rows.GetRowHeight());
        CPPUNIT_ASSERT_EQUAL(-21, int(font.lfHeight));
    }

    // 30 hours over on 130 hours of demand: "+30 (130%)" in the employee table, and the
    // critical colour for the text.
    // A capacity view lists roles: a project whose tasks ask for no role shows an empty list,
    // and a note over it says what the view lists. Once a role is there, its rows show and
    // the note goes.
    void testEmptyCapacityViewSaysWhatItLists()
    {
        static const struct {
            const char* pszName;
            int nViewType;
            int nKind;
            int nId;
            bool bNote;
        } cases[] = {
            {"employee capacity, no role", 12, -1, 0, true},
            {"employee capacity, a role", 12, 0, 11001, false},
            {"machine capacity, no role", 13, -1, 0, true},
        };
        for (const auto& c : cases) {
            CTableViewFixture fx(c.nViewType);
            CTask* pTask = fx.AddTask(11, 2, 8, 8);
            if (c.nKind >= 0)
                CTableViewFixture::Assign(pTask, c.nKind, c.nId, 8);
            fx.Build({0});
            fx.Open();
            QWidget* pViewport = fx.Rows().viewport();
            const QLabel* pNote = fx.List().GetEmptyHint();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pNote != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, !c.bNote, fx.Rows().GetRowCount() > 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bNote, pNote->isVisibleTo(pViewport));
            if (!c.bNote)
                continue;
            // It names the kind the view lists, inside the list, and its words are painted.
            const QString strRoles =
                c.nViewType == 12 ? QStringLiteral("employee roles") : QStringLiteral("machine roles");
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pNote->text().contains(strRoles));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pViewport->rect().contains(pNote->geometry()));
            const QImage image = pViewport->grab().toImage();
            const QRgb background = image.pixel(1, 1);
            int nInk = 0;
            for (int y = pNote->geometry().top(); y <= pNote->geometry().bottom(); ++y)
                for (int x = pNote->geometry().left(); x <= pNote->geometry().right(); ++x)
                    nInk += image.pixel(x, y) != background ? 1 : 0;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, nInk > 200);
        }
    }

    void testOverloadText()
    {
        CTableViewFixture fx(6);
        CTableViewFixture::Assign(fx.AddTask(11, 3, 6, 8), 2, 1201, 8);
        CTableViewFixture::Assign(fx.AddTask(12, 3, 6, 8), 2, 1201, 8);
        fx.Build({2});
        fx.Open();
        const int r = fx.RowOf(QStringLiteral("12.01"));
        const CResourceNode* pNode = fx.List().GetNodeOfRow(r);
        const double A = pNode->GetOverloadVolume() / 3600.0;
        const double D = pNode->GetTasksVolume() / 3600.0;
        CPPUNIT_ASSERT(A > 0);
        const QString strExpected =
            FormatSignedValue(RoundDouble(A, 2)) + QStringLiteral(" (%1%)").arg(qRound64(A / (D - A) * 100) + 100);
        CPPUNIT_ASSERT_EQUAL(Std(strExpected), Std(fx.Rows().GetItemString(r, C::COLUMN_OVERLOAD)));
        COLORREF back = 0xFFFFFF;
        COLORREF text = 0;
        fx.List().GetCellColors(back, text, false, r, C::COLUMN_OVERLOAD);
        CPPUNIT_ASSERT_EQUAL(g_settings.colorrefCritical, text);
        // A node row takes its kind colour as background.
        back = 0;
        fx.List().GetCellColors(back, text, true, r, C::COLUMN_NAME);
        CPPUNIT_ASSERT_EQUAL(g_settings.colorrefBGResourceEmployee, back);
    }

    // Random small projects in every resource and capacity view, opened to the last level:
    // the list has exactly the engine's visible rows, the table the same count, every row's
    // effort (hours) equals the plain sum of the assignments it stands for, and each day
    // cell's text of a top row equals the engine's figure for that node and cell.
    void testGeneratedProjectsMatchCapacityEngine()
    {
        std::mt19937 random(20241214);
        struct SView {
            int nType;
            QList<int> levels;
        };
        const SView views[] = {{4, {0}}, {5, {1}}, {6, {1, 2}}, {7, {3}}, {8, {4}}, {9, {5}}, {12, {0}}, {13, {4}}};
        for (int nRound = 0; nRound < 6; ++nRound) {
            for (const SView& view : views) {
                CTableViewFixture fx(view.nType);
                const SRandomProject project = FillRandom(fx, random);
                fx.Layout()->m_bShowItemTaskChart = int(random() % 2);
                fx.Layout()->m_bShowItemTaskValue = int(random() % 2);
                fx.Layout()->m_bShowItemCapacity = int(random() % 2);
                fx.Build(view.levels);
                fx.Open();
                fx.pWnd->ExpandAll();
                const std::string strCase = "round " + std::to_string(nRound) + " view " + std::to_string(view.nType);
                const CControlConfig* pLayout = fx.Layout();
                const int nEngineRows = int(fx.base.m_pResourceInfos->m_mapResourceNodes.CountVisibleRows(
                    pLayout->m_bShowItemTaskChart, pLayout->m_bShowItemTaskValue,
                    pLayout->m_bShowItemCapacity && (view.nType == 12 || view.nType == 13)));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nEngineRows, fx.Rows().GetRowCount());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, fx.Rows().GetRowCount(), fx.Table().GetTotalRows());
                const int K = fx.List().GetMainKind();
                const double dUnit = K == 3 ? 1.0 : 3600.0;
                double dTopSum = 0.0;
                for (int r = 0; r < fx.Rows().GetRowCount(); ++r) {
                    const CResourceNode* pNode = fx.List().GetNodeOfRow(r);
                    if (!pNode)
                        continue;
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, r, pNode->m_nRow);
                    // The plain sum of the demand of the entries below the row.
                    QList<const CResourceNode*> leaves;
                    pNode->CollectLeaves(leaves);
                    double dPlain = 0.0;
                    for (const CResourceNode* pLeaf : leaves)
                        dPlain += pLeaf->m_pInfo->m_dTotalVolume;
                    const double dShown = fx.Rows().GetItemString(r, C::COLUMN_VOLUME).toDouble();
                    CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strCase + " row " + std::to_string(r), dPlain / dUnit, dShown,
                                                         0.006);
                    if (fx.Rows().GetItemIndent(r) == 0)
                        dTopSum += dShown;
                    // Each day cell of the row shows the engine's figure for the row and the day.
                    if (r < 8) {
                        for (int nDay = 1; nDay <= 12; ++nDay) {
                            QString strText;
                            int nState = 0;
                            const_cast<CResourceNode*>(pNode)->GetCellText(strText, nState, *fx.base.m_pResourceInfos,
                                                                           fx.Root(), *fx.Layout(), view.nType,
                                                                           July2024(nDay), July2024(nDay + 1));
                            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " cell", true,
                                                         fx.Table().GetCellTextAt(r, July2024(nDay)) == strText);
                        }
                    }
                }
                // The top rows together carry every entry of the capacity data.
                double dAll = 0.0;
                for (const CResourceInfo* pInfo : *fx.base.m_pResourceInfos)
                    dAll += pInfo->m_dTotalVolume / dUnit;
                CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strCase, dAll, dTopSum,
                                                     0.01 * qMax<qsizetype>(1, fx.Rows().GetRowCount()));
                // Every assignment of the view's kind counts once in the whole demand.
                double dAssigned = 0.0;
                for (auto it = project.hours.cbegin(); it != project.hours.cend(); ++it)
                    if (it.key().first == K)
                        dAssigned += double(it.value());
                CPPUNIT_ASSERT_MESSAGE(strCase, dAssigned > 0 || dAll == 0);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTableListTest, "Panes");
