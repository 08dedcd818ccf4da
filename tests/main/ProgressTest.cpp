#include "Main/MainProgressBar.h"
#include "controls/VelmoraxStatusBar.h"
#include "platform/ui/WindowMessage.h"
#include "tests/main/ChainedProject.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
// Counts the events of one kind that reach an object.
class CEventCounter : public QObject
{
public:
    CEventCounter(QObject* pWatched, std::function<bool(QEvent*)> match) : m_match(std::move(match))
    {
        pWatched->installEventFilter(this);
    }
    int m_nCount = 0;

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (m_match(pEvent))
            ++m_nCount;
        return false;
    }

private:
    std::function<bool(QEvent*)> m_match;
};

std::vector<int> s_listHook;
// Whether the panes were shown at each report.
std::vector<bool> s_listShown;
void RecordHook(CMainProgressBar* pProgress, int nPercent)
{
    s_listHook.push_back(nPercent);
    s_listShown.push_back(pProgress->ArePanesShown());
}

// The hook for the lifetime of the scope.
struct SHookScope {
    SHookScope() : pPrevious(CMainProgressBar::SetProgressHook(&RecordHook))
    {
        s_listHook.clear();
        s_listShown.clear();
    }
    ~SHookScope() { CMainProgressBar::SetProgressHook(pPrevious); }
    CMainProgressBar::ProgressHook pPrevious;
};
} // namespace

class CProgressTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CProgressTest);
    CPPUNIT_TEST(testLongOperationShowsAfterDelayWithoutAutoSave);
    CPPUNIT_TEST(testAutoSaveWaitsForBracket);
    CPPUNIT_TEST(testShortOperationShowsNothing);
    CPPUNIT_TEST(testShownAtOnceRedrawsOnChange);
    CPPUNIT_TEST(testBarWidthFollowsFreeSpace);
    CPPUNIT_TEST(testSteppingTimer);
    CPPUNIT_TEST(testWithoutFrame);
    CPPUNIT_TEST(testGeneratedReportsMatchDisplay);
    CPPUNIT_TEST(testLargeOpenShowsProgressWhilePassesRun);
    CPPUNIT_TEST(testNestedDisplayKeepsOuterPanes);
    CPPUNIT_TEST_SUITE_END();

    static CVelmoraxStatusBar* Bar(const CMainFixture& fx) { return fx.Frame()->GetStatusBar(); }
    static QLabel* PercentPane(const CMainFixture& fx)
    {
        return qobject_cast<QLabel*>(Bar(fx)->GetElement(CMainProgressBar::nIdPanePercent));
    }
    static QProgressBar* ProgressBar(const CMainFixture& fx)
    {
        return qobject_cast<QProgressBar*>(Bar(fx)->GetElement(CMainProgressBar::nIdProgressBar));
    }
    // Sizes the status bar so that its main area has the free width.
    static void MakeRoom(const CMainFixture& fx, int nFree = 1000)
    {
        CVelmoraxStatusBar* pBar = Bar(fx);
        pBar->resize(4000, pBar->height());
        pBar->resize(4000 - pBar->GetFreeWidth() + nFree, pBar->height());
    }
    static bool IsAutoSave(QEvent* pEvent) { return CWindowMessageEvent::From(pEvent, CMainFrame::nMsgAutoSave); }

public:
    // A long operation on the user-interface thread: the panes appear once 500 ms have
    // passed, the due timers run inside it (the information pane is cleared), but the
    // auto-save tick does nothing until the operation has ended.
    void testLongOperationShowsAfterDelayWithoutAutoSave()
    {
        CMainFixture fx;
        g_settings.Editor.nClearStatusbarInfoTime = 1000;
        fx.OpenNew();
        CEventCounter autoSaves(fx.View(), &CProgressTest::IsAutoSave);
        fx.Frame()->SetInformationText(QStringLiteral("3 tasks moved"));
        fx.Frame()->SetTimer(CMainFrame::nTimerClearInfo, 1);
        fx.Frame()->SetTimer(CMainFrame::nTimerAutoSave, 1);
        MakeRoom(fx);
        QElapsedTimer clock;
        clock.start();
        qint64 nShownAfter = -1;
        {
            CMainProgressBar progress;
            CPPUNIT_ASSERT(CMainProgressBar::IsLongOperationOpen());
            CPPUNIT_ASSERT(!progress.ArePanesShown());
            CPPUNIT_ASSERT(PercentPane(fx) == nullptr);
            // The operation works and reports until the panes show (bounded generously).
            for (int i = 0; !progress.ArePanesShown() && clock.elapsed() < 120000; ++i)
                progress.SetProgress(i / 1000 % 100);
            nShownAfter = clock.elapsed();
            CPPUNIT_ASSERT(progress.ArePanesShown());
            CPPUNIT_ASSERT(PercentPane(fx) != nullptr && ProgressBar(fx) != nullptr);
            CPPUNIT_ASSERT_EQUAL(QString(), Bar(fx)->GetPaneText(CMainFrame::nIdPaneInfo));
            CPPUNIT_ASSERT_EQUAL(0, autoSaves.m_nCount);
        }
        CPPUNIT_ASSERT(nShownAfter >= CMainProgressBar::nDefaultShowDelayMs);
        CPPUNIT_ASSERT(!CMainProgressBar::IsLongOperationOpen());
        CPPUNIT_ASSERT(PercentPane(fx) == nullptr && ProgressBar(fx) == nullptr);
        fx.Frame()->OnTimer(CMainFrame::nTimerAutoSave);
        CPPUNIT_ASSERT_EQUAL(1, autoSaves.m_nCount);
        fx.Frame()->KillTimer(CMainFrame::nTimerAutoSave);
    }

    void testAutoSaveWaitsForBracket()
    {
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.OpenNew();
        CEventCounter autoSaves(fx.View(), &CProgressTest::IsAutoSave);
        CPPUNIT_ASSERT(pDoc->BeginCommand(23226));
        fx.Frame()->OnTimer(CMainFrame::nTimerAutoSave);
        CPPUNIT_ASSERT_EQUAL(0, autoSaves.m_nCount);
        pDoc->EndCommand(23226, false);
        {
            CMainProgressBar progress(QString(), QString(), 600000);
            fx.Frame()->OnTimer(CMainFrame::nTimerAutoSave);
            CPPUNIT_ASSERT_EQUAL(0, autoSaves.m_nCount);
            progress.Close();
            fx.Frame()->OnTimer(CMainFrame::nTimerAutoSave);
            CPPUNIT_ASSERT_EQUAL(1, autoSaves.m_nCount);
        }
    }

    // An operation that ends before the delay leaves the status bar as it was.
    void testShortOperationShowsNothing()
    {
        CMainFixture fx;
        fx.OpenNew();
        const std::vector<unsigned> before = Bar(fx)->GetElementIds();
        {
            CMainProgressBar progress(QStringLiteral("Levelling"), QStringLiteral("employees"), 600000);
            CPPUNIT_ASSERT(progress.IsTimerActive(CMainProgressBar::nTimerShow));
            for (int i = 0; i <= 100; ++i)
                progress.SetProgress(i);
            CPPUNIT_ASSERT_EQUAL(100, progress.GetProgress());
            CPPUNIT_ASSERT(!progress.ArePanesShown());
        }
        CPPUNIT_ASSERT(before == Bar(fx)->GetElementIds());
    }

    // Shown at creation; the first report of 0 changes nothing; a repeated value redraws
    // nothing; the pane shows "%d%%".
    void testShownAtOnceRedrawsOnChange()
    {
        CMainFixture fx;
        fx.OpenNew();
        fx.Frame()->resize(1200, 700);
        fx.Frame()->show();
        CPPUNIT_ASSERT(QTest::qWaitForWindowExposed(fx.Frame(), 60000));
        MakeRoom(fx);
        CMainProgressBar progress(QString(), QString(), 0);
        CPPUNIT_ASSERT(progress.ArePanesShown());
        QLabel* pPane = PercentPane(fx);
        CPPUNIT_ASSERT_EQUAL(QString("0%"), pPane->text());
        // The pane is as wide as its widest text.
        QLabel widest(QStringLiteral("100%"));
        CPPUNIT_ASSERT_EQUAL(widest.sizeHint().width(), pPane->width());
        // Pane first, then the bar, at the end of the main area.
        const std::vector<unsigned> ids = Bar(fx)->GetElementIds();
        const auto itPane = std::find(ids.begin(), ids.end(), CMainProgressBar::nIdPanePercent);
        CPPUNIT_ASSERT(itPane != ids.end() && itPane + 1 != ids.end());
        CPPUNIT_ASSERT_EQUAL(CMainProgressBar::nIdProgressBar, *(itPane + 1));
        CPPUNIT_ASSERT(std::find(itPane, ids.end(), 11142u) != ids.end());
        CEventCounter paints(pPane, [](QEvent* pEvent) { return pEvent->type() == QEvent::Paint; });
        progress.SetProgress(0);
        CPPUNIT_ASSERT_EQUAL(0, paints.m_nCount);
        progress.SetProgress(40);
        const int nAfterFirst = paints.m_nCount;
        CPPUNIT_ASSERT(nAfterFirst >= 1);
        progress.SetProgress(40);
        CPPUNIT_ASSERT_EQUAL(nAfterFirst, paints.m_nCount);
        CPPUNIT_ASSERT_EQUAL(QString("40%"), pPane->text());
        progress.SetProgress(41);
        CPPUNIT_ASSERT_EQUAL(QString("41%"), pPane->text());
        CPPUNIT_ASSERT_EQUAL(41, ProgressBar(fx)->value());
        CPPUNIT_ASSERT(ProgressBar(fx)->minimum() == 0 && ProgressBar(fx)->maximum() == 100);
        progress.RemovePanes();
        CPPUNIT_ASSERT(PercentPane(fx) == nullptr && ProgressBar(fx) == nullptr);
        fx.Frame()->hide();
    }

    void testBarWidthFollowsFreeSpace()
    {
        const struct {
            int nFree;
            int nWidth; // 0: nothing shown
        } cases[] = {{1000, 300}, {300, 300}, {150, 150}, {20, 20}, {19, 0}, {0, 0}};
        for (const auto& c : cases) {
            CMainFixture fx;
            fx.OpenNew();
            MakeRoom(fx, c.nFree);
            CPPUNIT_ASSERT_EQUAL(c.nFree, Bar(fx)->GetFreeWidth());
            CMainProgressBar progress(QString(), QString(), 0);
            CPPUNIT_ASSERT_EQUAL(c.nWidth != 0, progress.ArePanesShown());
            if (c.nWidth == 0) {
                CPPUNIT_ASSERT(ProgressBar(fx) == nullptr && PercentPane(fx) == nullptr);
                continue;
            }
            CPPUNIT_ASSERT_EQUAL(c.nWidth, ProgressBar(fx)->width());
            CPPUNIT_ASSERT_EQUAL(CMainProgressBar::nBarHeight, ProgressBar(fx)->height());
        }
    }

    // Timer 2 runs the percentage up to the target one step a tick, through the hook, and
    // stops itself there.
    void testSteppingTimer()
    {
        CMainFixture fx;
        fx.OpenNew();
        SHookScope hook;
        MakeRoom(fx);
        CMainProgressBar progress(QString(), QString(), 0);
        CPPUNIT_ASSERT(progress.ArePanesShown());
        progress.SetProgress(60);
        progress.SetTargetPercentage(100);
        progress.StartStepping(600000);
        s_listHook.clear();
        for (int i = 0; i < 45; ++i)
            progress.OnTimer(CMainProgressBar::nTimerStep);
        std::vector<int> expected;
        for (int n = 61; n <= 100; ++n)
            expected.push_back(n);
        CPPUNIT_ASSERT(expected == s_listHook);
        CPPUNIT_ASSERT(!progress.IsTimerActive(CMainProgressBar::nTimerStep));
        CPPUNIT_ASSERT_EQUAL(QString("100%"), PercentPane(fx)->text());
    }

    // Without a main frame only the hook runs; the percentage is not kept.
    void testWithoutFrame()
    {
        CMainFrameLink* pSaved = SetMainFrameLink(nullptr);
        {
            SHookScope hook;
            CMainProgressBar progress;
            CPPUNIT_ASSERT(!progress.IsCreated());
            progress.SetProgress(30);
            progress.SetProgress(50);
            CPPUNIT_ASSERT(s_listHook == std::vector<int>({30, 50}));
            CPPUNIT_ASSERT_EQUAL(0, progress.GetProgress());
            CPPUNIT_ASSERT(!progress.ArePanesShown());
        }
        SetMainFrameLink(pSaved);
    }

    // Random reports: the pane always shows the last one, the bar its value within 0-100,
    // and the pane is redrawn exactly when the value changed.
    void testGeneratedReportsMatchDisplay()
    {
        CMainFixture fx;
        fx.OpenNew();
        fx.Frame()->resize(1200, 700);
        fx.Frame()->show();
        CPPUNIT_ASSERT(QTest::qWaitForWindowExposed(fx.Frame(), 60000));
        MakeRoom(fx);
        QRandomGenerator random(115);
        CMainProgressBar progress(QString(), QString(), 0);
        QLabel* pPane = PercentPane(fx);
        CPPUNIT_ASSERT(pPane);
        CEventCounter paints(pPane, [](QEvent* pEvent) { return pEvent->type() == QEvent::Paint; });
        int nLast = 0;
        int nChanges = 0;
        for (int i = 0; i < 400; ++i) {
            const int nValue = random.bounded(4) == 0 ? nLast : int(random.bounded(-5, 106));
            nChanges += nValue != nLast;
            progress.SetProgress(nValue);
            nLast = nValue;
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("%1%").arg(nValue), pPane->text());
            CPPUNIT_ASSERT_EQUAL(std::clamp(nValue, 0, 100), ProgressBar(fx)->value());
            CPPUNIT_ASSERT_EQUAL(nValue, progress.GetProgress());
        }
        CPPUNIT_ASSERT_EQUAL(nChanges, paints.m_nCount);
        fx.Frame()->hide();
    }

    // A display opened while another's panes show: the panes show the inner percentage while
    // the inner work runs; when it ends the outer one's panes (one of each) stay with its
    // percentage and its Cancel button, and the outer one still reports and cancels; the
    // panes go with the outer display.
    void testNestedDisplayKeepsOuterPanes()
    {
        const struct {
            const char* pszName;
            bool bOuterShown;  // the outer panes show before the inner display opens
            bool bOuterCancel; // the outer work can stop
            bool bInnerCancel;
        } cases[] = {
            {"plain in plain", true, false, false},
            {"plain in cancellable", true, true, false},
            {"cancellable in plain", true, false, true},
            {"cancellable in cancellable", true, true, true},
            {"outer still waiting for its delay", false, true, false},
        };
        for (const auto& c : cases) {
            CMainFixture fx;
            fx.OpenNew();
            MakeRoom(fx);
            const std::vector<unsigned> before = Bar(fx)->GetElementIds();
            const auto count = [&fx](unsigned nId) {
                const std::vector<unsigned> ids = Bar(fx)->GetElementIds();
                return qsizetype(std::count(ids.begin(), ids.end(), nId));
            };
            const auto cancelShown = [&fx] {
                return Bar(fx)->GetElement(CMainProgressBar::nIdCancelButton) != nullptr;
            };
            {
                CMainProgressBar outer(QString(), QString(), c.bOuterShown ? 0 : 600000);
                if (c.bOuterCancel)
                    outer.AllowCancel();
                outer.SetProgress(30);
                {
                    CMainProgressBar inner(QString(), QString(), 0);
                    if (c.bInnerCancel)
                        inner.AllowCancel();
                    inner.SetProgress(70);
                    CPPUNIT_ASSERT_MESSAGE(c.pszName, inner.ArePanesShown());
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString("70%"), PercentPane(fx)->text());
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 70, ProgressBar(fx)->value());
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), count(CMainProgressBar::nIdPanePercent));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), count(CMainProgressBar::nIdProgressBar));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, (c.bOuterShown && c.bOuterCancel) || c.bInnerCancel,
                                                 cancelShown());
                }
                if (!c.bOuterShown) {
                    // The inner display took its panes with it; the outer one shows later.
                    CPPUNIT_ASSERT_MESSAGE(c.pszName, before == Bar(fx)->GetElementIds());
                    outer.ShowNow();
                }
                CPPUNIT_ASSERT_MESSAGE(c.pszName, outer.ArePanesShown());
                CPPUNIT_ASSERT_MESSAGE(c.pszName, PercentPane(fx) != nullptr && ProgressBar(fx) != nullptr);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString("30%"), PercentPane(fx)->text());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 30, ProgressBar(fx)->value());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), count(CMainProgressBar::nIdPanePercent));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), count(CMainProgressBar::nIdProgressBar));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bOuterCancel, cancelShown());
                outer.SetProgress(55);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString("55%"), PercentPane(fx)->text());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 55, ProgressBar(fx)->value());
                if (c.bOuterCancel) {
                    CPPUNIT_ASSERT_MESSAGE(c.pszName, !outer.IsCancelled());
                    auto* pCancel = qobject_cast<QPushButton*>(outer.GetCancelButton());
                    CPPUNIT_ASSERT_MESSAGE(c.pszName, pCancel != nullptr);
                    pCancel->click();
                    CPPUNIT_ASSERT_MESSAGE(c.pszName, outer.IsCancelled());
                }
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, before == Bar(fx)->GetElementIds());
        }
    }

    // Writes a project of n one-day tasks in packs of 100, chained finish-start.
    static QString WriteProject(CMainFixture& fx, const QString& strFolder, int nTasks)
    {
        CKalmoroDoc* pDoc = fx.OpenNew();
        FillChainedProject(pDoc->m_pBase->m_pMainPack, nTasks, false);
        const QString strPath = strFolder + QStringLiteral("/project%1.kpj").arg(nTasks);
        CPPUNIT_ASSERT(pDoc->OnSaveDocument(strPath));
        return strPath;
    }

    // An open of a large project in a shown window: the status bar shows the progress at
    // once, before the passes at load, and keeps it until they have run; a small project
    // shows nothing.
    void testLargeOpenShowsProgressWhilePassesRun()
    {
        QTemporaryDir folder;
        CPPUNIT_ASSERT(folder.isValid());
        CMainFixture fx;
        const QString strLarge = WriteProject(fx, folder.path(), int(CProgressAtOnce::nLoadTasks));
        const QString strSmall = WriteProject(fx, folder.path(), 40);
        fx.Frame()->resize(1200, 700);
        fx.Frame()->show();
        CPPUNIT_ASSERT(QTest::qWaitForWindowExposed(fx.Frame(), 60000));
        MakeRoom(fx);
        {
            SHookScope hook;
            CPPUNIT_ASSERT(fx.tmpl.OpenDocumentFile(strLarge, true));
            CPPUNIT_ASSERT_EQUAL(qsizetype(CProgressAtOnce::nLoadTasks),
                                 fx.Doc()->m_pBase->m_pMainPack->GetTaskCount());
            CPPUNIT_ASSERT(std::vector<int>({50, 100}) == s_listHook);
            CPPUNIT_ASSERT(std::vector<bool>({true, true}) == s_listShown);
            CPPUNIT_ASSERT(!CMainProgressBar::IsLongOperationOpen());
            CPPUNIT_ASSERT(PercentPane(fx) == nullptr && ProgressBar(fx) == nullptr);
        }
        {
            SHookScope hook;
            CPPUNIT_ASSERT(fx.tmpl.OpenDocumentFile(strSmall, true));
            CPPUNIT_ASSERT(s_listHook.empty());
            CPPUNIT_ASSERT(PercentPane(fx) == nullptr);
        }
        fx.Frame()->hide();
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CProgressTest, "MainFrame");
