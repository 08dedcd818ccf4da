#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxStatusBar.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/GanttBaseWnd.h"
#include "views/GanttListCtrl.h"

#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <string>

namespace
{
// The fixture project in the Gantt view of a shown frame, every pack open, opened from a
// copy so that a program running on the fixture changes nothing here.
class CShownGantt
{
public:
    CShownGantt()
    {
        const QString strCopy = m_dir.filePath(QStringLiteral("small.kpj"));
        CPPUNIT_ASSERT(
            QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/small.kpj"), strCopy));
        CPPUNIT_ASSERT(fx.tmpl.OpenDocumentFile(strCopy, false) != nullptr);
        fx.Frame()->resize(1200, 700);
        fx.Frame()->show();
        SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 2, 0);
        CPacks packs;
        Base()->m_pMainPack->GetAllPacks(packs);
        for (CPack* pPack : packs)
            pPack->m_bExpanded = 1;
        SendWindowMessage(fx.View(), CKalmoroView::nMsgReloadCtrl, 0, 0);
        Settle();
        // The derived values as every command leaves them, so that undo compares equal.
        CPPUNIT_ASSERT(fx.Doc()->BeginCommand(23236));
        CPPUNIT_ASSERT(fx.Doc()->EndCommand(23236, false));
        Settle();
        Base()->m_pCommandHistory->ClearUndo();
        CPPUNIT_ASSERT(Window() != nullptr);
    }
    CGanttBaseWnd* Window() const { return dynamic_cast<CGanttBaseWnd*>(fx.View()->GetViewWindow()); }
    CBaseCtrl* Chart() const { return Window()->GetChartCtrl(); }
    CBase* Base() const { return fx.Doc()->m_pBase; }
    QByteArray Bytes() const { return CDocumentFileFixture::ProjectBytes(Base()->m_pMainPack, false); }
    // Id, start and finish of every task.
    QList<qint64> Times() const
    {
        CTasks tasks;
        Base()->m_pMainPack->GetAllTasks(tasks);
        QList<qint64> list;
        for (const CTask* pTask : tasks)
            list << pTask->m_nId << pTask->GetStartTime() << pTask->GetFinishTime();
        return list;
    }
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    void Key(QWidget* pWidget, int nKey) const
    {
        QTest::keyClick(pWidget, Qt::Key(nKey));
        Settle();
    }
    // A task with a row and a finish_start successor that also has a row, else any task with
    // a row.
    CTask* TaskWithSuccessor() const
    {
        CTasks tasks;
        Base()->m_pMainPack->GetAllTasks(tasks);
        CTask* pAny = nullptr;
        for (CTask* pTask : tasks) {
            if (pTask->m_nRow < 0 || pTask->IsMilestone() || pTask->m_dPercent != 0.0)
                continue;
            pAny = pAny ? pAny : pTask;
            for (const CSerial* pSerial : pTask->m_serialsNext)
                if (pSerial->m_nTypeLink == 0 && pSerial->m_pFinish->m_nRow >= 0)
                    return pTask;
        }
        return pAny;
    }

    QTemporaryDir m_dir;
    CMainFixture fx;
};
} // namespace

class CMainViewKeysTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMainViewKeysTest);
    CPPUNIT_TEST(testBarDragOnTheChartMovesTheTask);
    CPPUNIT_TEST(testEscapeDropsSelection);
    CPPUNIT_TEST(testDeleteKeyDeletesSelectionInOneStep);
    CPPUNIT_TEST(testDeleteInTextEditorEditsText);
    CPPUNIT_TEST(testF5TogglesExpectedCapacity);
    CPPUNIT_TEST(testWheelOverViewChildScrollsViewWindow);
    CPPUNIT_TEST_SUITE_END();

public:
    // A bar dragged N pixels to the right on the chart: on release the task starts N pixels of
    // the scale later (on the step, or the next working time), its successors keep their
    // links, and one undo gives back every task's dates.
    void testBarDragOnTheChartMovesTheTask()
    {
        CShownGantt g;
        CTask* pTask = g.TaskWithSuccessor();
        CPPUNIT_ASSERT(pTask);
        const QList<qint64> before = g.Times();
        CBaseCtrl* pChart = g.Chart();
        RECT rect{};
        // The bar's upper half moves it; the lower half starts a link line.
        pTask->GetRect(rect, 2, CShape::nRectUpper, pChart->GetScrollOrigin(), false);
        const QPoint centre =
            pChart->ModelToPixel(QPoint(int((rect.left + rect.right) / 2), int((rect.top + rect.bottom) / 2)));
        CPPUNIT_ASSERT_MESSAGE("the bar is on the chart", pChart->rect().contains(centre));
        const qint64 tStart = pTask->GetStartTime();
        const double s = pChart->GetScaleFactor();
        const int nPixels = 60;
        QTest::mousePress(pChart, Qt::LeftButton, Qt::NoModifier, centre);
        // Moves with the button held, as the window system delivers them.
        for (int dx = 10; dx <= nPixels; dx += 10) {
            const QPointF point(centre + QPoint(dx, 0));
            QMouseEvent move(QEvent::MouseMove, point, pChart->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(pChart, &move);
        }
        QTest::mouseRelease(pChart, Qt::LeftButton, Qt::NoModifier, centre + QPoint(nPixels, 0));
        g.Settle();
        const qint64 nStep = g.Base()->m_pMainPack->GetConfig()->m_nStepTime;
        const qint64 nMoved = pTask->GetStartTime() - tStart;
        CPPUNIT_ASSERT_MESSAGE("the task moved right", nMoved > 0);
        // The scale's time for the pixels, on the step; a time off the calendar goes on to
        // the next working time.
        const qint64 tScale = tStart + qint64(nPixels * s);
        const qint64 tNew = pTask->GetStartTime();
        CPPUNIT_ASSERT_MESSAGE("moved " + std::to_string(nMoved) + " for " + std::to_string(nPixels * s),
                               std::abs(tNew - tScale) <= nStep ||
                                   (tNew > tScale && pTask->GetWorkDuration(tScale, tNew) == 0));
        CTasks tasks;
        g.Base()->m_pMainPack->GetAllTasks(tasks);
        for (CTask* pOther : tasks)
            for (const CSerial* pSerial : pOther->m_serialsPrevious)
                if (pSerial->m_nTypeLink == 0)
                    CPPUNIT_ASSERT(pOther->GetStartTime() >= pSerial->m_pStart->GetFinishTime());
        CPPUNIT_ASSERT_EQUAL(1, int(g.Base()->m_pCommandHistory->m_listUndo.GetCount()));
        g.fx.Doc()->OnEditUndo();
        CPPUNIT_ASSERT_MESSAGE("undo gives back every task's dates", g.Times() == before);
    }

    void testEscapeDropsSelection()
    {
        CShownGantt g;
        CTask* pTask = g.TaskWithSuccessor();
        g.Base()->m_pSelectShapes->AddTail(pTask);
        g.Key(g.Chart(), Qt::Key_Escape);
        CPPUNIT_ASSERT(g.Base()->m_pSelectShapes->IsEmpty());
        // Without a selection it is still taken, and nothing changes.
        const QByteArray before = g.Bytes();
        g.Key(g.Chart(), Qt::Key_Escape);
        CPPUNIT_ASSERT(g.Bytes() == before);
    }

    void testDeleteKeyDeletesSelectionInOneStep()
    {
        CShownGantt g;
        CTask* pTask = g.TaskWithSuccessor();
        const qint64 nId = pTask->m_nId;
        const QByteArray before = g.Bytes();
        // An empty selection: the key goes on to the pane, nothing is deleted.
        g.Key(g.Chart(), Qt::Key_Delete);
        CPPUNIT_ASSERT(g.Bytes() == before);
        g.Base()->m_pSelectShapes->AddTail(pTask);
        g.Key(g.Chart(), Qt::Key_Delete);
        CPPUNIT_ASSERT(!g.Base()->m_pMainPack->GetTaskById(nId));
        CPPUNIT_ASSERT_EQUAL(1, int(g.Base()->m_pCommandHistory->m_listUndo.GetCount()));
        g.fx.Doc()->OnEditUndo();
        CPPUNIT_ASSERT(g.Bytes() == before);
    }

    // A text editor inside the view (as a list cell's editor is) keeps Delete and Escape.
    void testDeleteInTextEditorEditsText()
    {
        CShownGantt g;
        g.Base()->m_pSelectShapes->AddTail(g.TaskWithSuccessor());
        const QByteArray before = g.Bytes();
        auto* pEdit = new QLineEdit(g.Window());
        pEdit->setText(QStringLiteral("abc"));
        pEdit->show();
        pEdit->setCursorPosition(0);
        g.Key(pEdit, Qt::Key_Delete);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("bc"), pEdit->text());
        CPPUNIT_ASSERT(g.Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(1, int(g.Base()->m_pSelectShapes->GetCount()));
        delete pEdit;
    }

    // F5 shows the expected capacity data of a loaded test case and back; without them it
    // does nothing.
    void testF5TogglesExpectedCapacity()
    {
        CShownGantt g;
        CBase* pBase = g.Base();
        CResourceInfos* pComputed = pBase->m_pResourceInfos;
        g.Key(g.Chart(), Qt::Key_F5);
        CPPUNIT_ASSERT(pBase->m_pResourceInfos == pComputed);
        auto* pExpect = new CResourceInfos;
        pBase->m_pResourceInfosTestCaseExpect = pExpect;
        g.Key(g.Chart(), Qt::Key_F5);
        CPPUNIT_ASSERT(pBase->m_pResourceInfos == pExpect);
        CPPUNIT_ASSERT(pBase->m_pResourceInfosSave == pComputed);
        const bool bEqual = pComputed && pComputed->IsEqual(*pExpect);
        CPPUNIT_ASSERT_EQUAL(bEqual ? QStringLiteral("soll ok") : QStringLiteral("soll FAILURE"),
                             g.fx.Frame()->GetStatusBar()->GetPaneText(CMainFrame::nIdPaneInfo));
        g.Key(g.Chart(), Qt::Key_F5);
        CPPUNIT_ASSERT(pBase->m_pResourceInfos == pComputed);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("ist"), g.fx.Frame()->GetStatusBar()->GetPaneText(CMainFrame::nIdPaneInfo));
    }

    void testWheelOverViewChildScrollsViewWindow()
    {
        CShownGantt g;
        auto* pChild = new QWidget(g.fx.View());
        pChild->setGeometry(0, 0, 20, 20);
        pChild->show();
        const int nTop = g.Base()->m_ptScroll[2].y();
        const QPointF point(5, 5);
        QWheelEvent wheel(point, pChild->mapToGlobal(point), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pChild, &wheel);
        g.Settle();
        CPPUNIT_ASSERT_MESSAGE("the view window scrolled a row down", g.Base()->m_ptScroll[2].y() > nTop);
        delete pChild;
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMainViewKeysTest, "MainFrame");
