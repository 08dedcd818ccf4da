// Bar drags in the Gantt chart of a shown frame with the real main view, on the fixture
// project: while the button is held the status bar and the information window say where
// the bar lands, and the release puts it there, on the project's step and in working time.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxStatusBar.h"
#include "foundation/DateTimeText.h"
#include "foundation/RecordingDC.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "tests/main/OpenGanttFixture.h"
#include "views/InformWnd.h"
#include "views/ModelCtrl.h"

#include <QMouseEvent>

#include <string>

namespace
{
std::string Text(qint64 t)
{
    return FormatDate(t, u"%a %d.%m.%Y %H:%M").toStdString();
}

// The small project in the Gantt view at a zoom level and a step time.
struct SDragScene {
    SDragScene(int nLevel, qint64 nStep)
    {
        CConfig* pConfig = g.Base()->m_pMainPack->GetConfig();
        pConfig->m_nScalePosTime = nLevel;
        pConfig->m_nStepTime = nStep;
        SendWindowMessage(g.fx.View(), CKalmoroView::nMsgReloadCtrl, 0, 0);
        g.Settle();
        pPane = dynamic_cast<CModelCtrl*>(g.Window()->GetChartCtrl());
        CPPUNIT_ASSERT(pPane);
    }
    // A task without successors nor a glued predecessor, shown in the chart, with a pixel of
    // its bar away from its handles and room for a drag of nRoom pixels to the right inside
    // the pane (beyond its edge the pane would scroll by itself).
    CTask* FreeTask(QPoint& point, int nRoom) const
    {
        CTasks tasks;
        g.Base()->m_pMainPack->GetAllTasks(tasks);
        for (CTask* pTask : tasks) {
            if (pTask->m_nRow < 0 || pTask->GetStartTime() == pTask->GetFinishTime() || !pTask->m_serialsNext.IsEmpty())
                continue;
            bool bGlued = false;
            for (const CSerial* pSerial : pTask->m_serialsPrevious)
                bGlued = bGlued || pSerial->m_nTypeLink == typeConnectSerial1FSW;
            if (bGlued)
                continue;
            SendWindowMessage(g.fx.View(), CKalmoroView::nMsgShowShape, quintptr(pTask), 0);
            g.Settle();
            point = BarPoint(*pTask);
            if (point.x() >= 0 && point.x() + nRoom < pPane->width() && point.y() < pPane->height())
                return pTask;
        }
        return nullptr;
    }
    QPoint BarPoint(const CShape& shape) const
    {
        const int n = pPane->GetTypeCtrl();
        const qint64 o = pPane->GetScrollOrigin();
        RECT r;
        shape.GetRect(r, n, CShape::nRectWhole, o, true);
        const QPoint topLeft = pPane->ModelToPixel(QPoint(r.left, r.top));
        const QPoint bottomRight = pPane->ModelToPixel(QPoint(r.right, r.bottom));
        for (int y = topLeft.y(); y <= bottomRight.y(); ++y)
            for (int x = (topLeft.x() + bottomRight.x()) / 2; x >= std::max(0, topLeft.x()); --x) {
                const QPoint m = pPane->PixelToModel(QPoint(x, y));
                if (x < pPane->width() && shape.HitTestBar(m, n, o) && !shape.HitTestStart(m, n, o) &&
                    !shape.HitTestFinish(m, n, o))
                    return QPoint(x, y);
            }
        return QPoint(-1, -1);
    }
    void Move(const QPoint& p) const
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), pPane->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(pPane, &move);
    }
    QString StatusText() const { return g.fx.Frame()->GetStatusBar()->GetPaneText(CMainFrame::nIdPaneInfo); }

    COpenGanttFixture g;
    CModelCtrl* pPane = nullptr;
};
} // namespace

class CGanttBarDragTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGanttBarDragTest);
    CPPUNIT_TEST(testDatesShownWhileDragging);
    CPPUNIT_TEST(testReleaseLandsOnTheStep);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_bTooltips = g_settings.bTooltips[9];
        g_settings.bTooltips[9] = false;
    }
    void tearDown() override { g_settings.bTooltips[9] = m_bTooltips; }

    // At every step of a move the status bar and the information window show the number,
    // name, start and finish the bar has at that moment; the release puts it there.
    void testDatesShownWhileDragging()
    {
        g_settings.bTooltips[9] = true;
        SDragScene scene(13, 3600);
        QPoint from;
        CTask* pTask = scene.FreeTask(from, 140);
        CPPUNIT_ASSERT(pTask);
        const qint64 nId = pTask->m_nId;
        QTest::mousePress(scene.pPane, Qt::LeftButton, Qt::NoModifier, from);
        qint64 tLast = pTask->GetStartTime();
        int nChanges = 0;
        for (int dx : {20, 45, 90, 140, 60, -30}) {
            scene.Move(from + QPoint(dx, 0));
            const CShape* pCopy = scene.pPane->GetEditShape();
            CPPUNIT_ASSERT(pCopy);
            const std::string strCase = "dx " + std::to_string(dx) + ", copy " + Text(pCopy->GetStartTime());
            nChanges += pCopy->GetStartTime() != tLast ? 1 : 0;
            tLast = pCopy->GetStartTime();
            const QString strStart = FormatDateTime(pCopy->GetStartTime());
            const QString strFinish = FormatDateTime(pCopy->GetFinishTime());
            const QString strStatus = scene.StatusText();
            CPPUNIT_ASSERT_MESSAGE(strCase + ": " + strStatus.toStdString(), strStatus.contains(pTask->GetName()) &&
                                                                                 strStatus.contains(strStart) &&
                                                                                 strStatus.contains(strFinish));
            CInformWnd* pWnd = scene.pPane->GetInformWnd();
            CPPUNIT_ASSERT_MESSAGE(strCase, pWnd && pWnd->isVisible());
            CRecordingDC dc;
            pWnd->Draw(dc, pWnd->rect());
            const QStringList texts = dc.GetCalls(QStringLiteral("DrawText"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(5), texts.size());
            CPPUNIT_ASSERT_MESSAGE(strCase, texts[0].contains(pTask->GetName()));
            CPPUNIT_ASSERT_MESSAGE(strCase, texts[2].startsWith(QStringLiteral("DrawText(\"%1\"").arg(strStart)));
            CPPUNIT_ASSERT_MESSAGE(strCase, texts[4].startsWith(QStringLiteral("DrawText(\"%1\"").arg(strFinish)));
        }
        CPPUNIT_ASSERT_MESSAGE("the drag moved the bar more than once", nChanges >= 3);
        QTest::mouseRelease(scene.pPane, Qt::LeftButton, Qt::NoModifier, from + QPoint(-30, 0));
        scene.g.Settle();
        CPPUNIT_ASSERT(!scene.pPane->GetInformWnd());
        CPPUNIT_ASSERT_EQUAL(Text(tLast), Text(scene.g.Base()->m_pMainPack->GetTaskById(nId)->GetStartTime()));
    }

    // Bars moved later at several zoom levels and step times: the release puts the bar where
    // the drag showed it, in working time, its finish on a multiple of the step (the drag
    // follows the finish edge to the right), so the whole-hour bars of the project keep
    // whole-step dates whatever the pointer's pixel stood for.
    void testReleaseLandsOnTheStep()
    {
        constexpr qint64 nHour = 3600;
        static const struct {
            int nLevel;
            qint64 nStep;
            qint64 nLater; // how much later the pointer goes, in seconds
        } cases[] = {
            {9, 3600, 22 * nHour + 1700}, {9, 1800, 46 * nHour + 2500},  {11, 3600, 23 * nHour + 1300},
            {11, 900, 22 * nHour + 2000}, {12, 1800, 21 * nHour + 3000}, {13, 3600, 22 * nHour + 2300},
            {13, 900, 23 * nHour + 700},  {14, 1800, 20 * nHour + 3400}, {14, 900, 21 * nHour + 1000},
        };
        for (const auto& c : cases) {
            SDragScene scene(c.nLevel, c.nStep);
            const int dx = int(double(c.nLater) / CConfig::GetSecondsPerPixel(c.nLevel) + 0.5);
            QPoint from;
            CTask* pTask = scene.FreeTask(from, dx);
            CPPUNIT_ASSERT(pTask);
            const qint64 nId = pTask->m_nId;
            const qint64 tStart = pTask->GetStartTime();
            QTest::mousePress(scene.pPane, Qt::LeftButton, Qt::NoModifier, from);
            for (int i = 1; i <= 4; ++i)
                scene.Move(from + QPoint(dx * i / 4, 0));
            const CShape* pCopy = scene.pPane->GetEditShape();
            CPPUNIT_ASSERT(pCopy);
            const qint64 tShownStart = pCopy->GetStartTime();
            const qint64 tShownFinish = pCopy->GetFinishTime();
            const QString strStatus = scene.StatusText();
            QTest::mouseRelease(scene.pPane, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
            scene.g.Settle();
            pTask = scene.g.Base()->m_pMainPack->GetTaskById(nId);
            const qint64 tFinish = pTask->GetFinishTime();
            const std::string strCase = "level " + std::to_string(c.nLevel) + ", step " + std::to_string(c.nStep) +
                                        ", dx " + std::to_string(dx) + ": shown " + Text(tShownStart) + " - " +
                                        Text(tShownFinish) + ", landed " + Text(pTask->GetStartTime()) + " - " +
                                        Text(tFinish);
            CPPUNIT_ASSERT_MESSAGE(strCase, pTask->GetStartTime() > tStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Text(tShownStart), Text(pTask->GetStartTime()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Text(tShownFinish), Text(tFinish));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qint64(0), tFinish % c.nStep);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, pTask->GetStartTime(),
                                         pTask->GetValidStartTime(pTask->GetStartTime()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, tFinish, pTask->GetValidFinishTime(tFinish));
            // The status bar said so before the release, also without the information window.
            CPPUNIT_ASSERT_MESSAGE(strCase + ": " + strStatus.toStdString(),
                                   strStatus.contains(FormatDateTime(tShownStart)) &&
                                       strStatus.contains(FormatDateTime(tShownFinish)));
        }
    }

private:
    bool m_bTooltips = false;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGanttBarDragTest, "MainFrame");
