#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "controls/RibbonBar.h"
#include "controls/VelmoraxStatusBar.h"
#include "dialogs/SuperDialog.h"
#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "platform/ui/CommandRouter.h"
#include "tests/PoolCacheFixture.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/GanttBaseWnd.h"
#include "views/GanttListCtrl.h"
#include "views/ModelCtrl.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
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

    // A task shown on the chart that its outgoing links let finish two days later, with a
    // finish_start successor when there is one.
    CTask* TaskWithRoomToTheRight() const
    {
        CTasks tasks;
        Base()->m_pMainPack->GetAllTasks(tasks);
        CTask* pAny = nullptr;
        const CBaseCtrl* pChart = Chart();
        auto shown = [pChart](const CTask* pTask) {
            RECT rect{};
            pTask->GetRect(rect, 2, CShape::nRectUpper, pChart->GetScrollOrigin(), false);
            const QPoint centre =
                pChart->ModelToPixel(QPoint(int((rect.left + rect.right) / 2), int((rect.top + rect.bottom) / 2)));
            return pChart->rect().contains(centre) && pChart->rect().contains(centre + QPoint(60, 0));
        };
        for (CTask* pTask : tasks) {
            if (pTask->m_nRow < 0 || pTask->IsMilestone() || pTask->m_dPercent != 0.0 || !shown(pTask) ||
                BuildMaxFinishTime(pTask, std::numeric_limits<qint64>::max()) < pTask->GetFinishTime() + 2 * nDay)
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

// A pixel of the chart pane where the predicate holds for the model point, inside the
// shape's rectangle (grown by a few pixels); (-1, -1) when none.
template <class TPredicate> QPoint FindPixel(const CModelCtrl& pane, const CShape& shape, TPredicate predicate)
{
    RECT r;
    shape.GetRect(r, pane.GetTypeCtrl(), CShape::nRectWhole, pane.GetScrollOrigin(), true);
    const QPoint topLeft = pane.ModelToPixel(QPoint(r.left, r.top));
    const QPoint bottomRight = pane.ModelToPixel(QPoint(r.right, r.bottom));
    for (int y = topLeft.y(); y <= bottomRight.y(); ++y)
        for (int x = topLeft.x() - 8; x <= bottomRight.x() + 8; ++x)
            if (pane.rect().contains(QPoint(x, y)) && predicate(pane.PixelToModel(QPoint(x, y))))
                return QPoint(x, y);
    return QPoint(-1, -1);
}

std::string Text(qint64 t)
{
    return FormatDate(t, u"%a %d.%m.%Y %H:%M").toStdString();
}

// The fixture pool with a part-time calendar 4: mornings of Monday, Wednesday and Friday.
QByteArray PoolWithPartTime()
{
    QFile file(PoolCacheDataPath());
    CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    const QByteArray part = "<calendars max_id=\"4\">\n"
                            "    <calendar id=\"4\" name=\"Part\" notes=\"\" code=\"PART\" rgb_color=\"0\">\n"
                            "      <week>\n"
                            "        <dayweek id=\"1\" shift=\"\"/>\n"
                            "        <dayweek id=\"2\" shift=\"08:00-12:00\"/>\n"
                            "        <dayweek id=\"3\" shift=\"\"/>\n"
                            "        <dayweek id=\"4\" shift=\"08:00-12:00\"/>\n"
                            "        <dayweek id=\"5\" shift=\"\"/>\n"
                            "        <dayweek id=\"6\" shift=\"08:00-12:00\"/>\n"
                            "        <dayweek id=\"7\" shift=\"\"/>\n"
                            "      </week>\n"
                            "      <exeption/>\n"
                            "    </calendar>";
    CPPUNIT_ASSERT(bytes.contains("<calendars max_id=\"3\">"));
    bytes.replace("<calendars max_id=\"3\">", part);
    return bytes;
}

// A new project of linked tasks, some on the standard calendar (weekends off), some on the
// part-time one, in the Gantt view of a shown frame at a scale of about an hour for a few
// pixels, started on the given day instead of today.
class CDragProject
{
public:
    explicit CDragProject(qint64 timeToday)
    {
        CPPUNIT_ASSERT(g_reference.m_pXmlDocument.LoadBytes(PoolWithPartTime()));
        g_reference.BuildCaches();
        CKalmoroDoc* pDoc = fx.OpenNewOn(timeToday);
        CPack* pRoot = pDoc->m_pBase->m_pMainPack;
        const qint64 t0 = pRoot->GetStartTime();
        for (int n = 0; n < 9; ++n) {
            CTask* pTask =
                pRoot->NewTask(pRoot, n + 1, QPoint(), t0 + (n % 4) * nDay, 0, (4 + 4 * (n % 3)) * nHour, false, 0);
            if (n % 3 == 1)
                pTask->m_nCalendarId = 4;
            m_ids.append(pTask->m_nId);
        }
        pRoot->RebuildTime(3, true);
        // Finish-start, no-delay, start-start and finish-finish links, made as the chart makes them.
        const struct {
            int a, b, nType;
        } links[] = {{0, 1, 0}, {1, 2, 1}, {3, 4, 2}, {4, 5, 3}, {6, 7, 0}, {2, 8, 0}};
        for (const auto& link : links) {
            SLinkValues values;
            values.nKind = link.nType;
            values.Write(*Base());
            SendWindowMessage(fx.View(), CKalmoroView::nMsgNewConnect, quintptr(m_ids[link.a]), qintptr(m_ids[link.b]));
        }
        fx.Frame()->resize(1400, 700);
        fx.Frame()->show();
        SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 2, 0);
        Base()->m_pMainPack->GetConfig()->m_nScalePosTime = 13;
        SendWindowMessage(fx.View(), CKalmoroView::nMsgReloadCtrl, 0, 0);
        CShownGantt::Settle();
        Base()->m_pCommandHistory->ClearUndo();
        fx.RetakePanel();
    }
    CBase* Base() const { return fx.Doc()->m_pBase; }
    CTask* Task(int n) const { return Base()->m_pMainPack->GetTaskById(m_ids[n]); }
    CModelCtrl* Chart() const
    {
        auto* pWindow = dynamic_cast<CGanttBaseWnd*>(fx.View()->GetViewWindow());
        return pWindow ? dynamic_cast<CModelCtrl*>(pWindow->GetChartCtrl()) : nullptr;
    }
    void MoveTo(const QPoint& point) const
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(point), Chart()->mapToGlobal(QPointF(point)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Chart(), &move);
    }

    CMainFixture fx;
    QList<qint64> m_ids;
};
} // namespace

class CMainViewKeysTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMainViewKeysTest);
    CPPUNIT_TEST(testBarDragOnTheChartMovesTheTask);
    CPPUNIT_TEST(testGeneratedDragsShowWhatTheReleaseGives);
    CPPUNIT_TEST(testCommandGivesTheKeysBackToTheChart);
    CPPUNIT_TEST(testEscapeDropsSelection);
    CPPUNIT_TEST(testDeleteKeyDeletesSelectionInOneStep);
    CPPUNIT_TEST(testDeleteInTextEditorEditsText);
    CPPUNIT_TEST(testF5TogglesExpectedCapacity);
    CPPUNIT_TEST(testWheelOverViewChildScrollsViewWindow);
    CPPUNIT_TEST_SUITE_END();

public:
    // A bar dragged N pixels to the right on the chart (less than its links allow): on
    // release the task finishes N pixels of the scale later, on the step or at the end of the
    // working time before, its successors keep their links, and one undo gives back every
    // task's dates.
    void testBarDragOnTheChartMovesTheTask()
    {
        CShownGantt g;
        CTask* pTask = g.TaskWithRoomToTheRight();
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
        const qint64 tFinish = pTask->GetFinishTime();
        const double s = pChart->GetScaleFactor();
        // Less than its links allow, by a day.
        const qint64 nRoom = BuildMaxFinishTime(pTask, std::numeric_limits<qint64>::max()) - pTask->GetFinishTime();
        const int nPixels = std::clamp(int(double(nRoom - nDay) / s), 30, 120);
        CPPUNIT_ASSERT(pChart->rect().contains(centre + QPoint(nPixels, 0)));
        QTest::mousePress(pChart, Qt::LeftButton, Qt::NoModifier, centre);
        // Moves with the button held, as the window system delivers them.
        for (int dx = 10; dx < nPixels + 10; dx += 10) {
            const QPointF point(centre + QPoint(std::min(dx, nPixels), 0));
            QMouseEvent move(QEvent::MouseMove, point, pChart->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(pChart, &move);
        }
        QTest::mouseRelease(pChart, Qt::LeftButton, Qt::NoModifier, centre + QPoint(nPixels, 0));
        g.Settle();
        const qint64 nStep = g.Base()->m_pMainPack->GetConfig()->m_nStepTime;
        const qint64 nMoved = pTask->GetStartTime() - tStart;
        CPPUNIT_ASSERT_MESSAGE("the task moved right", nMoved > 0);
        // The scale's time for the pixels (to a pixel), on the step; a time off the calendar goes to the
        // working time next to it (the bar's finish leads a move to the right, so it may
        // also stop at the end of the working time before).
        const qint64 tScale = tStart + qint64(nPixels * s);
        const qint64 tNew = pTask->GetStartTime();
        const qint64 tFinishScale = tFinish + qint64(nPixels * s);
        const qint64 tNewFinish = pTask->GetFinishTime();
        CPPUNIT_ASSERT_MESSAGE(
            "moved " + std::to_string(nMoved) + " for " + std::to_string(nPixels * s) + ": " + Text(tStart) + " - " +
                Text(tFinish) + " to " + Text(tNew) + " - " + Text(tNewFinish) + ", room " + std::to_string(nRoom),
            std::abs(tNew - tScale) <= nStep || std::abs(tNewFinish - tFinishScale) <= nStep + qint64(s) ||
                pTask->GetWorkDuration(std::min(tNewFinish, tFinishScale), std::max(tNewFinish, tFinishScale)) == 0);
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

    // Random bar moves and start and finish drags with the real mouse over tasks on the
    // standard and the part-time calendar, with links of four types: the working copy the
    // overlay and the information window show just before the release has the times the
    // task has once the main view has handled the release. On a Monday, and on a Saturday
    // before the Christmas holidays, where a start dragged onto the finish of a task glued to
    // its successor leaves a milestone at the end of a Friday's working time.
    void testGeneratedDragsShowWhatTheReleaseGives()
    {
        const bool bTooltips = g_settings.bTooltips[9];
        g_settings.bTooltips[9] = true;
        for (const qint64 timeToday : {MakeModelTime(2026, 3, 2), MakeModelTime(2026, 12, 19)}) {
            CDragProject p(timeToday);
            std::mt19937 random(4811);
            int nMoved = 0;
            int nTried = 0;
            for (int nCase = 0; nCase < 120; ++nCase) {
                CModelCtrl* pPane = p.Chart();
                CPPUNIT_ASSERT(pPane);
                const int n = int(random() % unsigned(p.m_ids.size()));
                CTask* pTask = p.Task(n);
                const int nGesture = int(random() % 3); // 0 move, 1 start, 2 finish
                const int nType = pPane->GetTypeCtrl();
                const qint64 tOrigin = pPane->GetScrollOrigin();
                const QPoint from = FindPixel(*pPane, *pTask, [&](const QPoint& m) {
                    const bool bStart = pTask->HitTestStart(m, nType, tOrigin);
                    const bool bFinish = pTask->HitTestFinish(m, nType, tOrigin);
                    RECT upper;
                    pTask->GetRect(upper, nType, CShape::nRectUpper, tOrigin, false);
                    switch (nGesture) {
                    case 0:
                        return pTask->HitTestBar(m, nType, tOrigin) && !bStart && !bFinish && m.y() >= upper.top &&
                               m.y() < upper.bottom;
                    case 1:
                        return bStart;
                    default:
                        return bFinish && !bStart;
                    }
                });
                if (from.x() < 0)
                    continue;
                const int dx = int(random() % 301) - 150;
                QTest::mousePress(pPane, Qt::LeftButton, Qt::NoModifier, from);
                for (int i = 1; i <= 4; ++i)
                    p.MoveTo(from + QPoint(dx * i / 4, 0));
                const CShape* pCopy = pPane->GetEditShape();
                const bool bDragging = pCopy && pPane->GetHitTaskId() == pTask->m_nId &&
                                       pPane->m_nGestureMode == CModelCtrl::modeMove + nGesture;
                const qint64 tShownStart = pCopy ? pCopy->m_timeStart : 0;
                const qint64 tShownFinish = pCopy ? pCopy->m_timeFinish : 0;
                const qint64 nId = pTask->m_nId;
                const bool bChanged =
                    bDragging && (tShownStart != pTask->GetStartTime() || tShownFinish != pTask->GetFinishTime());
                const int nUndo = int(p.Base()->m_pCommandHistory->m_listUndo.GetCount());
                QTest::mouseRelease(pPane, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
                CShownGantt::Settle();
                if (!bDragging)
                    continue;
                ++nTried;
                nMoved += bChanged ? 1 : 0;
                pTask = p.Base()->m_pMainPack->GetTaskById(nId);
                const std::string strCase = Text(timeToday) + ", case " + std::to_string(nCase) + ", gesture " +
                                            std::to_string(nGesture) + ", dx " + std::to_string(dx) + ": shown " +
                                            Text(tShownStart) + " - " + Text(tShownFinish) + ", after the release " +
                                            Text(pTask->GetStartTime()) + " - " + Text(pTask->GetFinishTime());
                CPPUNIT_ASSERT_MESSAGE(strCase, pTask->GetStartTime() == tShownStart);
                CPPUNIT_ASSERT_MESSAGE(strCase, pTask->GetFinishTime() == tShownFinish);
                // Every other change is taken back, so that the project stays compact.
                if (nCase % 2 && int(p.Base()->m_pCommandHistory->m_listUndo.GetCount()) > nUndo) {
                    p.fx.Doc()->OnEditUndo();
                    CShownGantt::Settle();
                }
            }
            CPPUNIT_ASSERT_MESSAGE("enough drags ran", nTried >= 60);
            CPPUNIT_ASSERT_MESSAGE("enough drags moved a bar", nMoved >= 15);
        }
        g_settings.bTooltips[9] = bTooltips;
    }

    // A command chosen on the ribbon, while a ribbon control holds the keyboard focus, gives
    // the keys back to the chart's view: the next Delete deletes the selected task.
    void testCommandGivesTheKeysBackToTheChart()
    {
        CShownGantt g;
        QApplication::setActiveWindow(g.fx.Frame());
        CPPUNIT_ASSERT(QTest::qWaitForWindowActive(g.fx.Frame(), 30000));
        CCommandRouter* pRouter = g.fx.Frame()->GetCommandRouter();
        QToolButton* pSource = g.fx.Frame()->GetRibbonBar()->GetApplicationButton();
        CPPUNIT_ASSERT(pRouter && pSource);
        auto focusInView = [&g] { return g.fx.View()->isAncestorOf(QApplication::focusWidget()); };
        auto deleteByKey = [&g](CTask* pTask) {
            const qint64 nId = pTask->m_nId;
            g.Base()->m_pSelectShapes->RemoveAll();
            g.Base()->m_pSelectShapes->AddTail(pTask);
            // To whatever has the keyboard focus.
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Delete);
            g.Settle();
            g.Base()->m_pSelectShapes->RemoveAll();
            return g.Base()->m_pMainPack->GetTaskById(nId) == nullptr;
        };
        g.Chart()->setFocus(Qt::MouseFocusReason);
        CTask* pFirst = g.TaskWithSuccessor();
        const qint64 nFirst = pFirst->m_nId;
        CPPUNIT_ASSERT_MESSAGE("Delete from the chart", deleteByKey(pFirst));
        // On the application button the key does nothing.
        pSource->setFocus(Qt::MouseFocusReason);
        CPPUNIT_ASSERT(QApplication::focusWidget() == pSource);
        CPPUNIT_ASSERT_MESSAGE("Delete on the ribbon", !deleteByKey(g.TaskWithSuccessor()));
        // Redo with nothing to redo is greyed and does not run; a command that changes no
        // project data (a tooltip switch, flipped and flipped back) gives the keys back.
        CPPUNIT_ASSERT(!pRouter->Execute(CKalmoroView::nIdEditRedo));
        CPPUNIT_ASSERT(pRouter->Execute(11110));
        CPPUNIT_ASSERT(pRouter->Execute(11110));
        g.Settle();
        CPPUNIT_ASSERT_MESSAGE("the view has the keys after a command", focusInView());
        CPPUNIT_ASSERT_MESSAGE("Delete after the command", deleteByKey(g.TaskWithSuccessor()));
        // The ribbon's Undo: the task comes back and the keys stay with the view.
        pSource->setFocus(Qt::MouseFocusReason);
        CPPUNIT_ASSERT(pRouter->Execute(CKalmoroView::nIdEditUndo));
        g.Settle();
        CPPUNIT_ASSERT(g.Base()->m_pMainPack->GetTaskById(nFirst) == nullptr);
        // The undo shows the project in the properties panel, which takes the focus as it
        // does after the undo key; the ribbon has it no longer.
        QWidget* pFocus = QApplication::focusWidget();
        CPPUNIT_ASSERT_MESSAGE("the ribbon lets the keys go after undo",
                               pFocus && pFocus != pSource && !g.fx.Frame()->GetRibbonBar()->isAncestorOf(pFocus));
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
