#include "BaseCalss/model/Shapes.h"
#include "controls/VelmoraxHeaderCtrl.h"
#include "foundation/DC.h"
#include "tests/views/GanttListFixture.h"
#include "views/GanttBaseWnd.h"
#include "views/MinCtrl.h"

#include <QMouseEvent>
#include <QScrollBar>

namespace
{
using C = CGanttListColumn;

// A chart pane stand-in: the extent of the list's rows, and the last button release.
class CChartRecorder : public CBaseCtrl
{
public:
    using CBaseCtrl::CBaseCtrl;
    QSize GetScrollExtent(bool) const override { return QSize(2000, m_nRows * 24); }
    void InvalidateSelection() override { ++m_nInvalidated; }
    int m_nRows = 0;
    int m_nInvalidated = 0;
    QList<QPoint> m_releases;

protected:
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        m_releases.append(pEvent->position().toPoint());
        CBaseCtrl::mouseReleaseEvent(pEvent);
    }
};

// The Gantt window with the chart stand-in in place of the chart pane.
class CTestGanttWnd : public CGanttBaseWnd
{
public:
    using CGanttBaseWnd::CGanttBaseWnd;
    CChartRecorder* m_pRecorder = nullptr;
    int m_nRows = 0;

protected:
    CBaseCtrl* MakePane(EPane pane, int nKind) override
    {
        if (pane != paneChart || nKind == 14)
            return CGanttBaseWnd::MakePane(pane, nKind);
        m_pRecorder = new CChartRecorder(nKind, this);
        m_pRecorder->m_nRows = m_nRows;
        return m_pRecorder;
    }
};

// A Gantt window over a project of n tasks under the root (or the small project).
class CWindowFixture : public CGanttListFixture
{
public:
    explicit CWindowFixture(int nTasks, int nKind = 2, int nLower = 20) : CGanttListFixture(nTasks == 0)
    {
        for (int i = 0; i < nTasks; ++i)
            model.AddTask(model.Root(), 100 + i, g_nJuly2024 + 8 * 3600, 8 * 3600);
        model.Root()->SetViewOrder(0);
        base.m_typeControl = nKind;
        CControlConfig* pLayout = base.GetControlConfig(false);
        pLayout->m_nWidthLeft = 400;
        pLayout->m_strColumnWidths.clear();
        pLayout->m_strColumnVisibles.clear();
        pLayout->m_strColumnOrders.clear();
        pLayout->m_typeControlAdd = nLower;
        pLayout->m_nHeightBottom = 150;
        mainView.resize(1000, 500);
        pGantt = new CTestGanttWnd(nKind);
        pGantt->m_nRows = qMax(nTasks, 8) + 3;
        pGantt->SetBase(&base);
        pGantt->Create(&mainView, QRect(0, 0, 1000, 500));
        pGantt->Reload();
        pGantt->OnUpdateScrollRange();
        mainView.show();
        QCoreApplication::processEvents();
    }
    ~CWindowFixture() { delete pGantt; }
    CMultiEditListCtrlExt& GanttList() const { return pGantt->GetGanttList()->GetList(); }

    CTestGanttWnd* pGantt = nullptr;
};
} // namespace

class CGanttWindowTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGanttWindowTest);
    CPPUNIT_TEST(testPanesAndSlots);
    CPPUNIT_TEST(testScrollAndSelectInStep);
    CPPUNIT_TEST(testRowNavigation);
    CPPUNIT_TEST(testVarianceNavigationReachesLastRow);
    CPPUNIT_TEST(testEditGrid);
    CPPUNIT_TEST(testFoldCommand);
    CPPUNIT_TEST(testSelectionMessages);
    CPPUNIT_TEST(testSyntheticClick);
    CPPUNIT_TEST(testLowerGanttList);
    CPPUNIT_TEST(testLowerGanttListFitsTheListWidth);
    CPPUNIT_TEST(testListRowsStartWithTheChartRows);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPanesAndSlots()
    {
        CWindowFixture fx(0);
        CTestGanttWnd& wnd = *fx.pGantt;
        CPPUNIT_ASSERT(wnd.GetLeftCtrl() == wnd.GetGanttList());
        CPPUNIT_ASSERT(wnd.GetListCtrl() == wnd.GetGanttList());
        CPPUNIT_ASSERT(wnd.GetChartCtrl() == wnd.m_pRecorder);
        CPPUNIT_ASSERT_EQUAL(CGanttBaseWnd::nIdList, wnd.GetGanttList()->GetDlgCtrlID());
        CPPUNIT_ASSERT_EQUAL(CGanttBaseWnd::nIdChart, wnd.GetChartCtrl()->GetDlgCtrlID());
        CPPUNIT_ASSERT_EQUAL(CGanttBaseWnd::nIdCalendar, wnd.GetCalendarCtrl()->GetDlgCtrlID());
        CPPUNIT_ASSERT(wnd.GetCalendarCtrl()->m_bMilestoneDate);
        CPPUNIT_ASSERT_EQUAL(CGanttBaseWnd::nIdVisor, wnd.GetVisorCtrl()->GetDlgCtrlID());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("<<"), wnd.GetFoldButton()->GetCaption());
        CPPUNIT_ASSERT_EQUAL(fx.GanttList().GetTotalColumnWidth(), wnd.GetListWidth());
        CPPUNIT_ASSERT_EQUAL(fx.GanttList().GetColumnVisibilityText(), wnd.GetColumnVisibles());
        CPPUNIT_ASSERT_EQUAL(fx.GanttList().GetPositionWidth(0) + fx.GanttList().GetPositionWidth(1),
                             wnd.GetColumnsWidth(2));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Design#Specify#Review#Drawings#Build#Test#Acceptance####"),
                             wnd.GetGanttList()->GetRowsText());
    }

    // The window's vertical scrolling moves the list by whole rows and the chart by the
    // list's distance; a selection that scrolls the list moves the chart with it.
    void testScrollAndSelectInStep()
    {
        CWindowFixture fx(60);
        CTestGanttWnd& wnd = *fx.pGantt;
        CMultiEditListCtrlExt& list = fx.GanttList();
        fx.base.m_ptScroll[2].setY(250);
        wnd.ScrollVertically(250);
        CPPUNIT_ASSERT_EQUAL(10, list.GetTopIndex());
        CPPUNIT_ASSERT_EQUAL(240, fx.base.m_ptScroll[2].y());

        // The scroll bar counts rows: a thumb at 20 shows row 20 at the top of both.
        wnd.OnScroll(SB_NONE | (unsigned(SB_THUMBTRACK) << 8), 20, false);
        CPPUNIT_ASSERT_EQUAL(20, list.GetTopIndex());
        CPPUNIT_ASSERT_EQUAL(20 * 24, fx.base.m_ptScroll[2].y());

        // Selecting a row below the page scrolls the list; the chart follows.
        SendWindowMessage(&wnd, WM_VIEW_DEBUGITEM, 55);
        CPPUNIT_ASSERT_EQUAL(55, list.GetSelectedItem());
        CPPUNIT_ASSERT(list.GetTopIndex() > 20);
        CPPUNIT_ASSERT_EQUAL(list.GetTopIndex() * 24, fx.base.m_ptScroll[2].y());
        CPPUNIT_ASSERT_EQUAL(list.GetTopIndex(), wnd.GetVScrollBar()->value());

        // After the list moved by itself, the resynchronisation takes its top row.
        list.verticalScrollBar()->setValue(3);
        SendWindowMessage(&wnd, WM_VIEW_RESYNC);
        CPPUNIT_ASSERT_EQUAL(3 * 24, fx.base.m_ptScroll[2].y());
    }

    void testRowNavigation()
    {
        CWindowFixture fx(40);
        CTestGanttWnd& wnd = *fx.pGantt;
        CMultiEditListCtrlExt& list = fx.GanttList();
        const int N = list.GetRowCount();
        const int nPage = list.GetCountPerPage();
        static const struct {
            const char* name;
            int nStart; // -1: no selection
            int nKey;
            int nExpected; // -3: N - 3
        } cases[] = {
            {"up without selection", -1, CGanttBaseWnd::VK_UP, 0},
            {"down without selection", -1, CGanttBaseWnd::VK_DOWN, 0},
            {"up on the first row", 0, CGanttBaseWnd::VK_UP, 0},
            {"down", 4, CGanttBaseWnd::VK_DOWN, 5},
            {"end", 2, CGanttBaseWnd::VK_END, -3},
            {"down on the new-item row", -3, CGanttBaseWnd::VK_DOWN, -3},
            {"home", 30, CGanttBaseWnd::VK_HOME, 0},
            {"page down", 1, CGanttBaseWnd::VK_NEXT, 1 + nPage},
            {"page up near the top", 3, CGanttBaseWnd::VK_PRIOR, 0},
            {"other key", 7, 0x41, 7},
        };
        for (const auto& c : cases) {
            const int nStart = c.nStart == -3 ? N - 3 : c.nStart;
            list.SetSelectedItem(nStart);
            SendWindowMessage(&wnd, WM_VIEW_SELECTITEM, quintptr(c.nKey));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExpected == -3 ? N - 3 : c.nExpected, list.GetSelectedItem());
        }
    }

    // A variance list has no tail rows: End reaches its last row.
    void testVarianceNavigationReachesLastRow()
    {
        CWindowFixture fx(10, 3);
        CMultiEditListCtrlExt& list = fx.GanttList();
        CPPUNIT_ASSERT_EQUAL(10, list.GetRowCount());
        list.SetSelectedItem(2);
        SendWindowMessage(fx.pGantt, WM_VIEW_SELECTITEM, CGanttBaseWnd::VK_END);
        CPPUNIT_ASSERT_EQUAL(9, list.GetSelectedItem());
        SendWindowMessage(fx.pGantt, WM_VIEW_SELECTITEM, CGanttBaseWnd::VK_DOWN);
        CPPUNIT_ASSERT_EQUAL(9, list.GetSelectedItem());
    }

    // Editing from a tail row edits the new-item row's name.
    void testEditGrid()
    {
        CWindowFixture fx(5);
        CMultiEditListCtrlExt& list = fx.GanttList();
        const int N = list.GetRowCount();
        list.SetSelectedItem(N - 1);
        SendWindowMessage(fx.pGantt, WM_VIEW_EDITGRID);
        CPPUNIT_ASSERT_EQUAL(N - 3, list.m_nEditItem);
        CPPUNIT_ASSERT_EQUAL(list.GetDisplayIndex(C::COLUMN_NAME), list.m_nEditColumn);
        list.SetSelectedItem(2);
        SendWindowMessage(fx.pGantt, WM_VIEW_EDITGRID);
        CPPUNIT_ASSERT_EQUAL(2, list.m_nEditItem);
    }

    void testFoldCommand()
    {
        CWindowFixture fx(0);
        CTestGanttWnd& wnd = *fx.pGantt;
        SendWindowMessage(&wnd, WM_COMMAND, MakeWParam(CMinCtrl::nCtrlId, 0), 0);
        CPPUNIT_ASSERT(wnd.GetGanttList()->IsFolded());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral(">>"), wnd.GetFoldButton()->GetCaption());
        CPPUNIT_ASSERT_EQUAL(fx.GanttList().GetPositionWidth(0), wnd.GetListWidth());
        SendWindowMessage(&wnd, WM_COMMAND, MakeWParam(CMinCtrl::nCtrlId, 0), 0);
        CPPUNIT_ASSERT(!wnd.GetGanttList()->IsFolded());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("<<"), wnd.GetFoldButton()->GetCaption());
    }

    // Clearing the selection empties the shared selection and clears the chart's marks;
    // showing the selection selects its row.
    void testSelectionMessages()
    {
        CWindowFixture fx(0);
        CTestGanttWnd& wnd = *fx.pGantt;
        CShape* pShape = fx.model.Root()->GetShapeById(31);
        fx.base.m_pSelectShapes->AddTail(pShape);
        SendWindowMessage(&wnd, WM_VIEW_SHOWSHAPE);
        CPPUNIT_ASSERT_EQUAL(int(pShape->m_nRow), fx.GanttList().GetSelectedItem());
        SendWindowMessage(&wnd, WM_VIEW_INVALIDATESELECTION);
        CPPUNIT_ASSERT_EQUAL(1, wnd.m_pRecorder->m_nInvalidated);
        CPPUNIT_ASSERT(fx.base.m_pSelectShapes->IsEmpty());
    }

    // The self-test's synthetic clicks land on the chart where the formula puts them.
    void testSyntheticClick()
    {
        CWindowFixture fx(0);
        CTestGanttWnd& wnd = *fx.pGantt;
        CChartRecorder& chart = *wnd.m_pRecorder;
        const int W = chart.width();
        const int H = chart.height();
        for (int i : {0, 7, 30}) {
            SendWindowMessage(&wnd, WM_VIEW_DEBUGMOUSE, quintptr(i), 30);
            const int Y = qMin(24 * 10, H);
            const QPoint expected((W - 1) + int((1.0 - double(W / 30)) / 30.0 * i),
                                  Y + int((1.0 - double(Y)) / 30.0 * i));
            CPPUNIT_ASSERT_EQUAL(expected.x(), chart.m_releases.last().x());
            CPPUNIT_ASSERT_EQUAL(expected.y(), chart.m_releases.last().y());
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), chart.m_releases.size());
    }

    // The second Gantt list of the lower pane is a list of kind 14 with its columns.
    void testLowerGanttList()
    {
        CWindowFixture fx(0, 2, 14);
        auto* pLower = dynamic_cast<CGanttListCtrl*>(fx.pGantt->GetLowerLeftCtrl());
        CPPUNIT_ASSERT(pLower);
        CPPUNIT_ASSERT_EQUAL(14, pLower->GetTypeCtrl());
        CPPUNIT_ASSERT_EQUAL(93, pLower->GetList().GetColumnCountExt());
        CPPUNIT_ASSERT(pLower->IsEditableKind());
    }

    // A second Gantt list made below takes the lower layout's columns, is fitted to the
    // list width (its columns end one pixel before it, as the upper list's do) and gives
    // the fitted widths back to that layout.
    void testLowerGanttListFitsTheListWidth()
    {
        QString strWidths;
        int nFirstWidth = 0;
        for (const bool bGiven : {false, true}) {
            CWindowFixture fx(0, 2, 14);
            // A list width wider than the columns: the last shown column takes up the rest.
            fx.base.GetControlConfig(false)->m_nWidthLeft = 1200;
            CControlConfig* pLayout = fx.base.GetControlConfig(true);
            pLayout->m_strColumnWidths = strWidths;
            fx.pGantt->CreateLowerPane();
            auto* pLower = dynamic_cast<CGanttListCtrl*>(fx.pGantt->GetLowerLeftCtrl());
            CPPUNIT_ASSERT(pLower);
            CVelmoraxListCtrlExt& list = pLower->GetList();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(bGiven), 1199, list.GetTotalColumnWidth());
            CPPUNIT_ASSERT(!pLayout->m_strColumnWidths.isEmpty());
            CPPUNIT_ASSERT_EQUAL(list.GetColumnWidthsText(), pLayout->m_strColumnWidths);
            if (bGiven) {
                // The given widths hold.
                CPPUNIT_ASSERT_EQUAL(nFirstWidth, list.GetColumnWidth(list.GetColumnIndex(0)));
                continue;
            }
            // The next case gives a layout with a wider first column.
            list.SetColumnWidth(list.GetColumnIndex(0), list.GetColumnWidth(list.GetColumnIndex(0)) + 30);
            nFirstWidth = list.GetColumnWidth(list.GetColumnIndex(0));
            list.StoreColumnWidths();
            strWidths = list.GetColumnWidthsText();
        }
    }

    // The list's header is one row high, so that its first row starts where the chart's
    // first row starts (below the timescale), at every display scale; the header draws its
    // titles in the list's font.
    void testListRowsStartWithTheChartRows()
    {
        struct SScaleBack {
            double dScale = g_settings.Editor.dScaleStep;
            ~SScaleBack() { g_settings.Editor.dScaleStep = dScale; }
        } scaleBack;
        for (const int nKind : {2, 3}) {
            for (const double dScale : {1.0, 1.5, 0.75}) {
                g_settings.Editor.dScaleStep = dScale;
                CWindowFixture fx(5, nKind);
                CTestGanttWnd& wnd = *fx.pGantt;
                CMultiEditListCtrlExt& list = fx.GanttList();
                const std::string strCase = "kind " + std::to_string(nKind) + ", scale " + std::to_string(dScale);
                QRect rectRow;
                list.GetItemRect(0, rectRow, CListCtrl::LVIR_BOUNDS);
                const int nListRow = list.mapTo(&wnd, rectRow.topLeft()).y();
                const int nChartRow = wnd.GetHeaderHeight(20);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nChartRow, wnd.GetChartCtrl()->y());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nChartRow, nListRow);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, list.GetRowHeight(), list.GetHeader().height());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, rectRow.height(), list.GetHeader().height());
                CPPUNIT_ASSERT_MESSAGE(strCase, CDC::ToQFont(list.m_logfont) == CDC::ToQFont(list.GetHeader().GetHeaderFont()));
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGanttWindowTest, "Panes");
