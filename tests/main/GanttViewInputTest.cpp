#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Tasks.h"
#include "controls/MultiEditListCtrlExt.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/GanttBaseWnd.h"
#include "views/GanttListCtrl.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace
{
QString SmallProjectPath()
{
    return qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/small.kpj");
}

// The fixture project in the Gantt view of a shown frame, as a person sees it after the
// start: the top pack closed. The file is opened from a copy, so that a program running on
// the fixture (which locks it) does not change what the test sees.
class CGanttViewFixture
{
public:
    CGanttViewFixture()
    {
        const QString strCopy = m_dir.filePath(QStringLiteral("small.kpj"));
        CPPUNIT_ASSERT_MESSAGE("tests/data/views/small.kpj copied", QFile::copy(SmallProjectPath(), strCopy));
        CKalmoroDoc* pDoc = fx.tmpl.OpenDocumentFile(strCopy, false);
        CPPUNIT_ASSERT_MESSAGE("tests/data/views/small.kpj opens", pDoc != nullptr);
        fx.Frame()->resize(1000, 700);
        fx.Frame()->show();
        SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 2, 0);
        Settle();
        CPPUNIT_ASSERT_MESSAGE("a Gantt window", Window() != nullptr);
    }
    CGanttBaseWnd* Window() const { return dynamic_cast<CGanttBaseWnd*>(fx.View()->GetViewWindow()); }
    CMultiEditListCtrlExt& List() const { return Window()->GetGanttList()->GetList(); }
    CBase* Base() const { return fx.Doc()->m_pBase; }
    int RowHeight() const { return Base()->m_pMainPack->GetConfig()->GetRowHeight(2); }
    // Delivers what the input posted (the open and close requests are posted to the view).
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    void ClickImage(int nRow) const
    {
        const QPoint point = List().GetCellImageRect(nRow, 0).center() - List().viewport()->geometry().topLeft();
        QTest::mouseClick(List().viewport(), Qt::LeftButton, Qt::NoModifier, point);
        Settle();
    }
    void Key(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(&List(), Qt::Key(nKey), modifiers);
        Settle();
    }
    void Wheel(QWidget* pWidget, int nDelta) const
    {
        const QPointF point(pWidget->width() / 2.0, pWidget->height() / 2.0);
        QWheelEvent wheel(point, pWidget->mapToGlobal(point), QPoint(), QPoint(0, nDelta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pWidget, &wheel);
        Settle();
    }

    QTemporaryDir m_dir;
    CMainFixture fx;
};
} // namespace

class CGanttViewInputTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGanttViewInputTest);
    CPPUNIT_TEST(testPackOpensAndClosesByClickOnItsImage);
    CPPUNIT_TEST(testPackOpensAndClosesByKeys);
    CPPUNIT_TEST(testPackRequestByIdOrAddress);
    CPPUNIT_TEST(testWheelOverChartScrollsListAndChartInStep);
    CPPUNIT_TEST(testContextMenuGoesWithTheWindow);
    CPPUNIT_TEST(testCaptionMarksUnsavedChanges);
    CPPUNIT_TEST_SUITE_END();

public:
    // A click on the closed top pack's image opens it: its children get rows below it,
    // indented one level, the chart's scroll range reaches them; a second click closes it.
    void testPackOpensAndClosesByClickOnItsImage()
    {
        CGanttViewFixture v;
        CMultiEditListCtrlExt& list = v.List();
        CPack* pTop = v.Base()->m_pMainPack->GetPackById(qint64(list.GetItemData(0)));
        CPPUNIT_ASSERT_MESSAGE("row 0 shows a pack", pTop != nullptr);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("closed at the start", 0, list.GetItemValue(0, 0));
        const int nClosedRows = list.GetRowCount();
        CPPUNIT_ASSERT_EQUAL_MESSAGE("the pack and the three tail rows", 4, nClosedRows);

        v.ClickImage(0);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("open image", 1, list.GetItemValue(0, 0));
        CPPUNIT_ASSERT(pTop->IsExpanded());
        const int nOpenRows = list.GetRowCount();
        CPPUNIT_ASSERT_MESSAGE("children shown", nOpenRows > nClosedRows);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("child one level in", 1, list.GetItemIndent(1));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("child row of the pack's first child", 1,
                                     int(v.Base()->m_pMainPack->GetShapeById(qint64(list.GetItemData(1)))->m_nRow));
        // The chart follows: its extent and the vertical range reach the last tree row.
        CBaseCtrl* pChart = v.Window()->GetChartCtrl();
        CPPUNIT_ASSERT(pChart->GetScrollExtent(false).height() >= (nOpenRows - 3) * v.RowHeight());
        const int nOpenMaximum = v.Window()->GetVScrollBar()->maximum();
        CPPUNIT_ASSERT_MESSAGE("rows beyond the chart can be scrolled to", nOpenMaximum > 0);

        v.ClickImage(0);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("closed image", 0, list.GetItemValue(0, 0));
        CPPUNIT_ASSERT(!pTop->IsExpanded());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("children gone", nClosedRows, list.GetRowCount());
        CPPUNIT_ASSERT(v.Window()->GetVScrollBar()->maximum() < nOpenMaximum);
    }

    // Keypad "+" opens, keypad "-" closes, Space toggles the selected pack row; "+" on an open
    // row and "-" on a closed one change nothing.
    void testPackOpensAndClosesByKeys()
    {
        CGanttViewFixture v;
        CMultiEditListCtrlExt& list = v.List();
        list.setFocus();
        list.SetSelectedItem(0);
        v.Settle();
        const struct {
            const char* name;
            int nKey;
            Qt::KeyboardModifiers modifiers;
            int nImage;
        } steps[] = {
            {"keypad - on a closed row", Qt::Key_Minus, Qt::KeypadModifier, 0},
            {"keypad + opens", Qt::Key_Plus, Qt::KeypadModifier, 1},
            {"keypad + on an open row", Qt::Key_Plus, Qt::KeypadModifier, 1},
            {"keypad - closes", Qt::Key_Minus, Qt::KeypadModifier, 0},
            {"space opens", Qt::Key_Space, Qt::NoModifier, 1},
            {"space closes", Qt::Key_Space, Qt::NoModifier, 0},
        };
        for (const auto& step : steps) {
            list.SetSelectedItem(0);
            v.Key(step.nKey, step.modifiers);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, step.nImage, list.GetItemValue(0, 0));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, step.nImage == 1, list.GetRowCount() > 4);
        }
    }

    // The chart panes name a pack by its id (a double-click on a closed pack's bar), the list
    // by its address: either request opens and closes it.
    void testPackRequestByIdOrAddress()
    {
        CGanttViewFixture v;
        const qint64 nTopId = qint64(v.List().GetItemData(0));
        const struct {
            const char* name;
            unsigned nMessage;
            bool bById;
            bool bOpen;
        } steps[] = {
            {"open by id", CKalmoroView::nMsgOpenPack, true, true},
            {"close by id", CKalmoroView::nMsgClosePack, true, false},
            {"open by address", CKalmoroView::nMsgOpenPack, false, true},
            {"close by address", CKalmoroView::nMsgClosePack, false, false},
        };
        for (const auto& step : steps) {
            CPack* pTop = v.Base()->m_pMainPack->GetPackById(nTopId);
            CPPUNIT_ASSERT_MESSAGE(step.name, pTop != nullptr);
            const quintptr nParam = step.bById ? quintptr(nTopId) : reinterpret_cast<quintptr>(pTop);
            SendWindowMessage(v.fx.View(), step.nMessage, nParam, 0);
            v.Settle();
            pTop = v.Base()->m_pMainPack->GetPackById(nTopId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, step.bOpen, pTop->IsExpanded());
        }
    }

    // With every pack open the rows reach below the chart; a wheel turn over the chart scrolls
    // one row down, list and chart in step, whatever the delta; turning back scrolls up.
    void testWheelOverChartScrollsListAndChartInStep()
    {
        CGanttViewFixture v;
        CPacks packs;
        v.Base()->m_pMainPack->GetAllPacks(packs);
        for (CPack* pPack : packs)
            pPack->m_bExpanded = 1;
        SendWindowMessage(v.fx.View(), CKalmoroView::nMsgReloadCtrl, 0, 0);
        v.Settle();
        CMultiEditListCtrlExt& list = v.List();
        const int h = v.RowHeight();
        CPPUNIT_ASSERT_MESSAGE("more rows than the list shows", list.GetRowCount() > list.GetCountPerPage() + 1);
        CBaseCtrl* pChart = v.Window()->GetChartCtrl();
        const struct {
            const char* name;
            int nDelta;
            int nTopRow;
        } steps[] = {
            {"down one notch", -120, 1},
            {"down a small delta", -15, 2},
            {"down a large delta", -480, 3},
            {"up", 120, 2},
        };
        for (const auto& step : steps) {
            v.Wheel(pChart, step.nDelta);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, step.nTopRow, list.GetTopIndex());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, step.nTopRow * h, v.Base()->m_ptScroll[2].y());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, step.nTopRow, v.Window()->GetVScrollBar()->value());
        }
        // Over the list the same.
        v.Wheel(list.viewport(), -120);
        CPPUNIT_ASSERT_EQUAL(3, list.GetTopIndex());
        CPPUNIT_ASSERT_EQUAL(3 * h, v.Base()->m_ptScroll[2].y());
    }

    // Right-click on a row, Escape, close: the menu goes with the window, so nothing of it
    // is left for the end of the program to destroy after the application.
    void testContextMenuGoesWithTheWindow()
    {
        QPointer<QWidget> pMenu;
        {
            CGanttViewFixture v;
            CMultiEditListCtrlExt& list = v.List();
            const QPoint point(list.viewport()->width() / 2,
                               (list.GetCellImageRect(1, 0).center() - list.viewport()->geometry().topLeft()).y());
            QTest::mouseClick(list.viewport(), Qt::RightButton, Qt::NoModifier, point);
            v.Settle();
            pMenu = QApplication::activePopupWidget();
            CPPUNIT_ASSERT_MESSAGE("the row's menu shows", qobject_cast<QMenu*>(pMenu.data()));
            QTest::keyClick(pMenu.data(), Qt::Key_Escape);
            v.Settle();
            CPPUNIT_ASSERT(!QApplication::activePopupWidget());
        }
        CPPUNIT_ASSERT_MESSAGE("the menu went with its window", pMenu.isNull());
    }

    // The caption names the file and the project; a change marks it with a leading "*" until
    // Ctrl+S saves it.
    void testCaptionMarksUnsavedChanges()
    {
        CGanttViewFixture v;
        CMainFrame* pFrame = v.fx.Frame();
        QApplication::setActiveWindow(pFrame);
        CPPUNIT_ASSERT(QTest::qWaitForWindowActive(pFrame, 30000));
        const QString strSaved = pFrame->windowTitle().trimmed();
        CPPUNIT_ASSERT_MESSAGE(strSaved.toStdString(), strSaved.startsWith(QStringLiteral("small.kpj - [")));
        CMultiEditListCtrlExt& list = v.List();
        const auto save = [&] {
            QTest::keyClick(&list, Qt::Key_S, Qt::ControlModifier);
            v.Settle();
        };
        v.ClickImage(0);
        save();
        CPPUNIT_ASSERT_EQUAL(strSaved, pFrame->windowTitle().trimmed());
        CPPUNIT_ASSERT(!v.fx.Doc()->IsModified());
        // A task row chosen by a click, deleted by Delete.
        const auto taskCount = [&v] {
            CTasks tasks;
            v.Base()->m_pMainPack->GetAllTasks(tasks);
            return int(tasks.GetCount());
        };
        const int nTasks = taskCount();
        const QPoint point(list.viewport()->width() / 2,
                           (list.GetCellImageRect(1, 0).center() - list.viewport()->geometry().topLeft()).y());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, point);
        v.Settle();
        QTest::keyClick(&list, Qt::Key_Delete);
        v.Settle();
        CPPUNIT_ASSERT_EQUAL(nTasks - 1, taskCount());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("*") + strSaved, pFrame->windowTitle().trimmed());
        save();
        CPPUNIT_ASSERT_EQUAL(strSaved, pFrame->windowTitle().trimmed());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGanttViewInputTest, "MainFrame");
