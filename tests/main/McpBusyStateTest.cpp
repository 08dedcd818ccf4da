// A tool call that holds the user-interface thread past its delay shows the program's busy
// state on the shown frame: the wait cursor and the status bar's progress display, which
// repaints itself during the call; a second call handed over meanwhile is refused as busy,
// not run inside the first; afterwards nothing of the busy state is left.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseMcp/McpCallWatch.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpHandOff.h"
#include "BaseMcp/McpRequest.h"
#include "Main/MainProgressBar.h"
#include "controls/VelmoraxStatusBar.h"
#include "tests/AssignmentFixture.h"
#include "tests/main/MainFixture.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTest>

#include <cppunit/extensions/HelperMacros.h>

#include <string>

namespace
{
// What the progress hook saw during the call.
struct SSeen {
    int nSteps = 0;
    bool bCursor = true;
    bool bPanes = true;
    bool bSecondRefused = true;
    CMainFrame* pFrame = nullptr;
};
SSeen s_seen;

void SeeStep(CMainProgressBar*, int)
{
    // Progress displays of the document's own long operations report here too.
    if (!CMcpCallWatch::IsBusyShown())
        return;
    ++s_seen.nSteps;
    const QCursor* pCursor = QGuiApplication::overrideCursor();
    s_seen.bCursor = s_seen.bCursor && pCursor && pCursor->shape() == Qt::WaitCursor;
    CVelmoraxStatusBar* pBar = s_seen.pFrame->GetStatusBar();
    s_seen.bPanes = s_seen.bPanes && pBar->GetElement(CMainProgressBar::nIdProgressBar) != nullptr &&
                    pBar->GetElement(CMainProgressBar::nIdPanePercent) != nullptr;
    // A second call handed over now is not run inside the first.
    SMcpRequest second;
    second.strName = QStringLiteral("velmorax_project_tree_get");
    second.arguments = CMcpJson::object();
    const int nRan = CMcpHandOff::OnMcpToolCall(&second);
    s_seen.bSecondRefused =
        s_seen.bSecondRefused && nRan == 0 && second.strErrorCode == MCP_ERR_SERVER_BUSY.View() && second.bRetry;
}

class CEventCounter : public QObject
{
public:
    explicit CEventCounter(QObject* pWatched) { pWatched->installEventFilter(this); }
    int m_nPaints = 0;

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++m_nPaints;
        return false;
    }
};

struct SDelayScope {
    explicit SDelayScope(int nMs) : nPrevious(CMcpCallWatch::SetDelay(nMs)) {}
    ~SDelayScope() { CMcpCallWatch::SetDelay(nPrevious); }
    int nPrevious;
};

struct SHookScope {
    SHookScope() : pPrevious(CMainProgressBar::SetProgressHook(&SeeStep)) {}
    ~SHookScope() { CMainProgressBar::SetProgressHook(pPrevious); }
    CMainProgressBar::ProgressHook pPrevious;
};
} // namespace

class CMcpBusyStateTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpBusyStateTest);
    CPPUNIT_TEST(testLongCallShowsBusyStateAndRepaints);
    CPPUNIT_TEST(testCallWithinDelayShowsNothing);
    CPPUNIT_TEST_SUITE_END();

    // 300 tasks of the fixture pool's employee 1101 in the shown frame, their UUIDs as the
    // arguments of a role derivation.
    static std::string Prepare(CMainFixture& fx)
    {
        CKalmoroDoc* pDoc = fx.OpenNew();
        CPack* pRoot = pDoc->m_pBase->m_pMainPack;
        const qint64 t0 = pRoot->GetStartTime();
        for (int n = 0; n < 300; ++n) {
            CTask* pTask = pRoot->NewTask(pRoot, n + 1, QPoint(), t0 + (n % 20) * 86400, 0, 8 * 3600, false, 0);
            AddTestAssignment(pTask, 2, 1101, 8 * 3600);
        }
        pRoot->RebuildTime(3, true);
        pRoot->EnsureUUIDs();
        fx.Frame()->resize(1400, 800);
        fx.Frame()->show();
        CPPUNIT_ASSERT(QTest::qWaitForWindowExposed(fx.Frame(), 60000));
        CVelmoraxStatusBar* pBar = fx.Frame()->GetStatusBar();
        pBar->resize(4000, pBar->height());
        pBar->resize(4000 - pBar->GetFreeWidth() + 1000, pBar->height());
        std::string strUuids;
        for (CTask* pTask : pRoot->m_tasks)
            strUuids += (strUuids.empty() ? "\"" : ",\"") + pTask->GetUUID().toStdString() + "\"";
        return R"({"taskUuids":[)" + strUuids + "]}";
    }

public:
    void testLongCallShowsBusyStateAndRepaints()
    {
        CMainFixture fx;
        const std::string strArguments = Prepare(fx);
        s_seen = SSeen();
        s_seen.pFrame = fx.Frame();
        CEventCounter paints(fx.Frame()->GetStatusBar());
        SMcpRequest request;
        request.strName = QStringLiteral("velmorax_task_role_assignment_derive");
        request.arguments = CMcpJson::parse(strArguments);
        {
            // Every call counts as long here: the busy state shows at the call's first step.
            SDelayScope delay(0);
            SHookScope hook;
            CPPUNIT_ASSERT_EQUAL(1, CMcpHandOff::OnMcpToolCall(&request));
        }
        CPPUNIT_ASSERT_MESSAGE(request.strError.toStdString(), request.strError.isEmpty());
        CPPUNIT_ASSERT(s_seen.nSteps >= 1);
        CPPUNIT_ASSERT(s_seen.bCursor);
        CPPUNIT_ASSERT(s_seen.bPanes);
        CPPUNIT_ASSERT(s_seen.bSecondRefused);
        // The status bar was painted while the call ran (nothing else ran the event loop).
        CPPUNIT_ASSERT(paints.m_nPaints >= 1);
        // Afterwards the busy state is gone.
        CPPUNIT_ASSERT(QGuiApplication::overrideCursor() == nullptr);
        CPPUNIT_ASSERT(fx.Frame()->GetStatusBar()->GetElement(CMainProgressBar::nIdProgressBar) == nullptr);
        CPPUNIT_ASSERT(!CMainProgressBar::IsLongOperationOpen());
        CPPUNIT_ASSERT(!CMcpCallWatch::IsBusyShown());
        // And the next call runs.
        SMcpRequest next;
        next.strName = QStringLiteral("velmorax_project_tree_get");
        next.arguments = CMcpJson::object();
        CPPUNIT_ASSERT_EQUAL(1, CMcpHandOff::OnMcpToolCall(&next));
        CPPUNIT_ASSERT(next.strError.isEmpty());
        fx.Frame()->hide();
    }

    // A call that ends within its delay leaves cursor and status bar alone.
    void testCallWithinDelayShowsNothing()
    {
        CMainFixture fx;
        const std::string strArguments = Prepare(fx);
        s_seen = SSeen();
        s_seen.pFrame = fx.Frame();
        const std::vector<unsigned> before = fx.Frame()->GetStatusBar()->GetElementIds();
        SMcpRequest request;
        request.strName = QStringLiteral("velmorax_task_role_assignment_derive");
        request.arguments = CMcpJson::parse(strArguments);
        {
            SDelayScope delay(600000);
            SHookScope hook;
            CPPUNIT_ASSERT_EQUAL(1, CMcpHandOff::OnMcpToolCall(&request));
        }
        CPPUNIT_ASSERT(request.strError.isEmpty());
        CPPUNIT_ASSERT_EQUAL(0, s_seen.nSteps);
        CPPUNIT_ASSERT(QGuiApplication::overrideCursor() == nullptr);
        CPPUNIT_ASSERT(before == fx.Frame()->GetStatusBar()->GetElementIds());
        fx.Frame()->hide();
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpBusyStateTest, "MainFrame");
