// Levelling from the window: the view stays painted behind the command's question, and a
// long run is cancelled through the status bar's progress display (its Cancel button, or
// Esc), leaving the project as it was.
#include "BaseCalss/capacity/BuildOptimization.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "Main/KalmoroViewCommands.h"
#include "Main/MainProgressBar.h"
#include "controls/VelmoraxStatusBar.h"
#include "foundation/MessageBox.h"
#include "foundation/MessageBoxPresenter.h"
#include "foundation/ResourceStrings.h"
#include "tests/NewUserPlan.h"
#include "tests/document/DocumentFixture.h"
#include "tests/main/MainFixture.h"
#include "views/BaseWnd.h"

#include <QImage>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <functional>

namespace
{
// The status text of a cancelled levelling.
constexpr int nIdsLevelCancelled = 25296;

// Answers the boxes with the action's answer; the action sees the box's request.
class CActionPresenter : public CMessageBoxPresenter
{
public:
    explicit CActionPresenter(std::function<qint64(const SMessageBoxRequest&)> action)
        : m_action(std::move(action)), m_pPrevious(GetMessageBoxPresenter())
    {
        SetMessageBoxPresenter(this);
    }
    ~CActionPresenter() override { SetMessageBoxPresenter(m_pPrevious); }
    qint64 Present(const SMessageBoxRequest& request) override
    {
        m_requests.append(request);
        return m_action(request);
    }
    QList<SMessageBoxRequest> m_requests;

private:
    std::function<qint64(const SMessageBoxRequest&)> m_action;
    CMessageBoxPresenter* m_pPrevious;
};

// The hook's test: what it does at each report of the levelling's display.
std::function<void(CMainProgressBar*, int)> s_report;
void ReportHook(CMainProgressBar* pProgress, int nPercent)
{
    if (s_report)
        s_report(pProgress, nPercent);
}
struct SReportScope {
    explicit SReportScope(std::function<void(CMainProgressBar*, int)> report)
        : pPrevious(CMainProgressBar::SetProgressHook(&ReportHook))
    {
        s_report = std::move(report);
    }
    ~SReportScope()
    {
        CMainProgressBar::SetProgressHook(pPrevious);
        s_report = nullptr;
    }
    CMainProgressBar::ProgressHook pPrevious;
};

qint64 Monday()
{
    return July2024(1) + 8 * nHour;
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Schedules the plan and shows it in the window as a user sees it.
void ShowPlan(CMainFixture& fx, CPack* pMain)
{
    fx.Doc()->BuildLeftTime(pMain);
    fx.RetakePanel();
    fx.Frame()->resize(1200, 800);
    fx.Frame()->show();
    CPPUNIT_ASSERT(QTest::qWaitForWindowExposed(fx.Frame(), 60000));
    Settle();
}

// A click of the left button on the widget's centre, put in the queue as the window system
// puts the user's input there while the work goes on.
void PostClick(QWidget* pWidget)
{
    const QPointF point(pWidget->width() / 2.0, pWidget->height() / 2.0);
    const QPointF global = pWidget->mapToGlobal(point);
    QCoreApplication::postEvent(pWidget, new QMouseEvent(QEvent::MouseButtonPress, point, global, Qt::LeftButton,
                                                         Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(pWidget, new QMouseEvent(QEvent::MouseButtonRelease, point, global, Qt::LeftButton,
                                                         Qt::NoButton, Qt::NoModifier));
}

// The share of pixels two pictures of the same size have alike.
double Alike(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 nSame = 0;
    for (int r = 0; r < x.height(); ++r) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(r));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c)
            nSame += p[c] == q[c] ? 1 : 0;
    }
    return double(nSame) / double(qint64(x.width()) * x.height());
}

// The number of distinct colours of a picture (an empty area has one or two).
int Colours(const QImage& image)
{
    QSet<QRgb> colours;
    const QImage x = image.convertToFormat(QImage::Format_RGB32);
    for (int r = 0; r < x.height(); r += 2) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(r));
        for (int c = 0; c < x.width(); c += 2)
            colours.insert(p[c]);
    }
    return int(colours.size());
}

// Whether the Cancel button of the status bar can be seen and hit: shown by the bar, wholly
// inside it, and the widget under its centre. With the bar's posted layout run first, as the
// window runs it while the work lets the event loop in.
std::string CancelProblem(CMainFrame* pFrame)
{
    CVelmoraxStatusBar* pBar = pFrame->GetStatusBar();
    QCoreApplication::sendPostedEvents(pBar, QEvent::LayoutRequest);
    if (QLayout* pLayout = pBar->layout())
        pLayout->activate();
    QWidget* pCancel = pBar->GetElement(CMainProgressBar::nIdCancelButton);
    if (!pCancel)
        return "no Cancel button";
    if (!pCancel->isVisible() || !pBar->IsElementShown(CMainProgressBar::nIdCancelButton))
        return "Cancel button hidden";
    const QRect rectButton(pCancel->mapTo(pFrame, QPoint(0, 0)), pCancel->size());
    const QRect rectBar(pBar->mapTo(pFrame, QPoint(0, 0)), pBar->size());
    if (!rectBar.contains(rectButton))
        return "Cancel button outside the status bar";
    if (pFrame->childAt(rectButton.center()) != pCancel)
        return "Cancel button covered";
    return std::string();
}

// A generated programme of nTasks tasks of one to three days in packs of 100, each worked by
// Bob or Alice, a link from one of the 20 tasks before to every other task: levelling it runs
// for seconds. With bOverrun the packs are fixed and a day long, as a new pack is left, so
// their tasks overrun them.
void FillProgramme(CPack* pMain, int nTasks, bool bOverrun = false)
{
    QRandomGenerator random(141);
    CPack* pPack = nullptr;
    std::vector<CTask*> tasks;
    qint64 nId = 100;
    for (int n = 0; n < nTasks; ++n) {
        if (n % 100 == 0) {
            pPack = new CPack;
            pPack->m_nId = nId++;
            pPack->m_nReferenceMode = 2;
            pPack->m_timeStart = pMain->m_timeStart;
            pPack->m_timeFinish = bOverrun ? pMain->m_timeStart + nDay : pMain->m_timeFinish;
            pPack->m_bFixTime = bOverrun ? 1 : 0;
            pPack->m_pParent = pMain;
            pMain->m_packs.AddTail(pPack);
        }
        auto* pTask = new CTask;
        pTask->m_nId = nId++;
        const qint64 nDays = 1 + qint64(random.bounded(3));
        pTask->m_timeStart = pMain->m_timeStart;
        pTask->m_timeFinish = pMain->m_timeStart + nDays * nDay;
        pTask->m_resource.SetDuration(nDays * newuserplan::nWorkDay);
        pTask->m_resource.SetLabourIntensity(nDays * newuserplan::nWorkDay);
        pTask->m_pParent = pPack;
        pPack->m_tasks.AddTail(pTask);
        AddTestAssignment(pTask, typeResourceEmployee, random.bounded(2) ? newuserplan::nBob : newuserplan::nAlice,
                          nDays * newuserplan::nWorkDay);
        if (n > 0 && n % 2 == 0)
            newuserplan::AddLink(pMain, tasks[size_t(n - 1 - int(random.bounded(std::min(n, 20))))], pTask,
                                 typeConnectSerial0FS);
        tasks.push_back(pTask);
    }
    pMain->InvalidateIndex();
}
} // namespace

class CLevellingWindowTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CLevellingWindowTest);
    CPPUNIT_TEST(testViewStaysPaintedBehindQuestion);
    CPPUNIT_TEST(testCancelLeavesProjectAsItWas);
    CPPUNIT_TEST(testCancelShowsThroughTheRun);
    CPPUNIT_TEST_SUITE_END();

public:
    void testViewStaysPaintedBehindQuestion()
    {
        // The question "extend the project?" is answered in front of the plan: while it is
        // open the view's area shows what it showed before, not an empty area.
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.OpenNew();
        CPack* pMain = pDoc->m_pBase->m_pMainPack;
        pMain->m_timeStart = Monday();
        pMain->m_timeStatus = Monday();
        newuserplan::Fill(pMain, 8 * nHour);
        ShowPlan(fx, pMain);
        QWidget* pViewWindow = fx.View()->GetViewWindow();
        const QRect rectView(pViewWindow->mapTo(fx.Frame(), QPoint(0, 0)), pViewWindow->size());
        const QImage before = fx.Frame()->grab(rectView).toImage();
        CPPUNIT_ASSERT(Colours(before) > 4);

        QImage during;
        const QByteArray bytes = ProjectBytes(pMain);
        CActionPresenter boxes([&](const SMessageBoxRequest& request) -> qint64 {
            if (request.nMessageId != nIdsLevelExtension)
                return IDOK;
            Settle();
            during = fx.Frame()->grab(rectView).toImage();
            return IDNO;
        });
        CPPUNIT_ASSERT(fx.View()->ExecuteCommand(CKalmoroViewCommands::nIdBuildOptimization));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), boxes.m_requests.size());
        CPPUNIT_ASSERT(!during.isNull());
        CPPUNIT_ASSERT(Colours(during) > 4);
        CPPUNIT_ASSERT(Alike(before, during) > 0.95);
        // Refused: the project as it was (rolled back into a new tree), and the live view back.
        CPPUNIT_ASSERT(bytes == ProjectBytes(pDoc->m_pBase->m_pMainPack));
        Settle();
        CPPUNIT_ASSERT(fx.View()->GetViewWindow() && fx.View()->GetViewWindow()->isVisible());
    }

    void testCancelShowsThroughTheRun()
    {
        // Levelling a programme: the status bar's Cancel button can be seen and hit at every
        // step of the run, after the bar has laid itself out again, also while a display
        // opened inside the run shares the panes, whatever room the bar had before (the bar
        // would take 300 pixels); a click on it while the inner display runs is taken, and
        // the run stops.
        const struct {
            const char* pszName;
            int nFree; // the status bar's free width before the run
        } cases[] = {{"much room", 1000}, {"room for the bar and a little", 320}, {"little room", 150}};
        for (const auto& c : cases) {
            CMainFixture fx;
            CKalmoroDoc* pDoc = fx.OpenNew();
            CPack* pMain = pDoc->m_pBase->m_pMainPack;
            pMain->m_timeStart = Monday();
            pMain->m_timeStatus = Monday();
            pMain->m_timeFinish = Monday() + 3 * 365 * nDay;
            FillProgramme(pMain, 2000);
            ShowPlan(fx, pMain);
            CVelmoraxStatusBar* pStatus = fx.Frame()->GetStatusBar();
            fx.Frame()->resize(fx.Frame()->width() - pStatus->GetFreeWidth() + c.nFree, 800);
            Settle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nFree, pStatus->GetFreeWidth());
            const QByteArray bytes = ProjectBytes(pDoc->m_pBase->m_pMainPack);

            // The steps looked at, and the one at which a display opens inside the run.
            const int steps[] = {0, 2, 5, 10, 20};
            constexpr int nNestAt = 20;
            size_t nNext = 0;
            bool bInner = false;
            bool bClickedInside = false;
            bool bTakenInside = false;
            QStringList problems;
            CActionPresenter boxes([](const SMessageBoxRequest&) -> qint64 { return IDOK; });
            {
                SReportScope hook([&](CMainProgressBar* pProgress, int nPercent) {
                    if (bInner || nNext >= std::size(steps) || nPercent < steps[nNext])
                        return;
                    const int nStep = steps[nNext++];
                    // As after the show delay.
                    pProgress->ShowPanes();
                    if (const std::string strProblem = CancelProblem(fx.Frame()); !strProblem.empty())
                        problems.append(
                            QStringLiteral("at %1 %: %2").arg(nStep).arg(QString::fromStdString(strProblem)));
                    if (nStep != nNestAt)
                        return;
                    // Work nested in the run (a pass it calls) reports on a display of its own.
                    bInner = true;
                    CMainProgressBar inner(QString(), QString(), 0);
                    for (int nInner : {0, 30, 60}) {
                        inner.SetProgress(nInner);
                        if (const std::string strProblem = CancelProblem(fx.Frame()); !strProblem.empty())
                            problems.append(QStringLiteral("nested at %1 %: %2")
                                                .arg(nInner)
                                                .arg(QString::fromStdString(strProblem)));
                    }
                    if (auto* pCancel = qobject_cast<QPushButton*>(
                            fx.Frame()->GetStatusBar()->GetElement(CMainProgressBar::nIdCancelButton))) {
                        QObject::connect(pCancel, &QPushButton::clicked, [&bClickedInside] { bClickedInside = true; });
                        PostClick(pCancel);
                        // The inner work goes on past the display's pump interval.
                        for (int nInner : {70, 80, 90}) {
                            QThread::msleep(CMainProgressBar::nPumpIntervalMs + 10);
                            inner.SetProgress(nInner);
                        }
                        bTakenInside = bClickedInside;
                    }
                    bInner = false;
                });
                CPPUNIT_ASSERT(fx.View()->ExecuteCommand(CKalmoroViewCommands::nIdBuildOptimization));
            }
            const std::string strCase = c.pszName;
            CPPUNIT_ASSERT_MESSAGE(strCase + ": " + problems.join(QStringLiteral("; ")).toStdString(),
                                   problems.isEmpty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::size(steps), nNext);
            CPPUNIT_ASSERT_MESSAGE(strCase + ": the click during the nested display is taken", bTakenInside);
            // Cancelled: the project as it was.
            CPPUNIT_ASSERT_MESSAGE(strCase, bytes == ProjectBytes(pDoc->m_pBase->m_pMainPack));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                strCase, LoadResourceString(nIdsLevelCancelled).toStdString(),
                fx.Frame()->GetStatusBar()->GetPaneText(CMainFrame::nIdPaneInfo).toStdString());
        }
    }

    void testCancelLeavesProjectAsItWas()
    {
        // The display's Cancel button clicked (or Esc pressed) while levelling works: the
        // input is seen in the middle of the run, the run stops, the project is byte for byte
        // as it was and no undo step is left. Also after Yes to the extension of a programme
        // whose fixed packs its tasks overrun, cancelled while the tasks are placed again past
        // the frames (the share of the progress after the cycles').
        struct SCase {
            const char* pszName;
            bool bEscape;
            bool bOverrun;
        };
        const SCase cases[] = {{"Cancel clicked", false, false},
                               {"Esc pressed", true, false},
                               {"Cancel clicked in the placement after Yes", false, true},
                               {"Esc pressed in the placement after Yes", true, true}};
        for (const SCase& c : cases) {
            CMainFixture fx;
            CKalmoroDoc* pDoc = fx.OpenNew();
            CPack* pMain = pDoc->m_pBase->m_pMainPack;
            pMain->m_timeStart = Monday();
            pMain->m_timeStatus = Monday();
            // Overrun: the project ends a week after its start, long before its tasks.
            pMain->m_timeFinish = Monday() + (c.bOverrun ? 7 : 3 * 365) * nDay;
            FillProgramme(pMain, 2000, c.bOverrun);
            ShowPlan(fx, pMain);
            const QByteArray bytes = ProjectBytes(pDoc->m_pBase->m_pMainPack);
            const qsizetype nUndo = pDoc->m_pBase->m_pCommandHistory->m_listUndo.GetCount();

            int nReports = 0;
            int nPosted = -1;
            int nPercentPosted = -1;
            int nHighestAfterPost = -1;
            CActionPresenter boxes([](const SMessageBoxRequest& request) -> qint64 {
                return request.nMessageId == nIdsLevelExtension ? IDYES : IDOK;
            });
            {
                SReportScope hook([&](CMainProgressBar* pProgress, int nPercent) {
                    ++nReports;
                    if (nPosted >= 0) {
                        nHighestAfterPost = std::max(nHighestAfterPost, nPercent);
                        return;
                    }
                    // The cycles run (or, with overrun packs, the placement after them): the
                    // display is up (as after its delay); the user's input arrives in the
                    // window system's queue while the work goes on.
                    if (c.bOverrun ? nPercent <= 66 : nReports < 3)
                        return;
                    pProgress->ShowPanes();
                    QWidget* pCancel = pProgress->GetCancelButton();
                    CPPUNIT_ASSERT_MESSAGE(c.pszName, pCancel != nullptr && pCancel->isVisible());
                    if (c.bEscape) {
                        QCoreApplication::postEvent(fx.Frame(),
                                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                    } else {
                        PostClick(pCancel);
                    }
                    nPosted = nReports;
                    nPercentPosted = nPercent;
                });
                CPPUNIT_ASSERT(fx.View()->ExecuteCommand(CKalmoroViewCommands::nIdBuildOptimization));
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, nPosted > 0);
            // The run stopped in the phase it was cancelled in (the display lets the input in
            // within a twentieth of a second; each phase runs for a second and more).
            if (!c.bOverrun) {
                CPPUNIT_ASSERT_MESSAGE(c.pszName, nHighestAfterPost < 66);
                CPPUNIT_ASSERT_MESSAGE(c.pszName, boxes.m_requests.isEmpty());
            } else {
                // Asked once, answered Yes; cancelled while the tasks were placed again.
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), boxes.m_requests.size());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nIdsLevelExtension, boxes.m_requests.front().nMessageId);
                CPPUNIT_ASSERT_MESSAGE(c.pszName, nPercentPosted > 66 && nPercentPosted < 99);
                CPPUNIT_ASSERT_MESSAGE(c.pszName, nHighestAfterPost < 99);
            }
            // The run rolled back: the document holds a new tree, the same as before.
            CPPUNIT_ASSERT_MESSAGE(c.pszName, bytes == ProjectBytes(pDoc->m_pBase->m_pMainPack));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nUndo, pDoc->m_pBase->m_pCommandHistory->m_listUndo.GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.pszName, LoadResourceString(nIdsLevelCancelled).toStdString(),
                fx.Frame()->GetStatusBar()->GetPaneText(CMainFrame::nIdPaneInfo).toStdString());
            CPPUNIT_ASSERT_MESSAGE(
                c.pszName, fx.Frame()->GetStatusBar()->GetElement(CMainProgressBar::nIdCancelButton) == nullptr);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !pDoc->IsCommandOpen());
            // The window goes on: its view shows again.
            Settle();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.View()->GetViewWindow() && fx.View()->GetViewWindow()->isVisible());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CLevellingWindowTest, "MainFrame");
