// The Random suite's pointer moves: the sweep of the mouse-move command and the hover after a
// selection, each move followed by its wait and an idle application, the closing moves or
// rounds with theirs. The waits are recorded instead of slept.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseTestCase/RandomTestCase.h"
#include "tests/main/MainFixture.h"
#include "views/BaseCtrl.h"
#include "views/BaseWnd.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPoint>

#include <string>

namespace
{
// "M" for a pointer move that reached the chart, "W" and the milliseconds for a wait.
std::string g_strEvents;

void RecordWait(int nMilliseconds)
{
    g_strEvents += "W" + std::to_string(nMilliseconds) + " ";
}

class CMoveRecorder : public QObject
{
public:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::MouseMove)
            g_strEvents += "M ";
        return QObject::eventFilter(pWatched, pEvent);
    }
};

class CRandomProbe : public CRandomTestCase
{
public:
    void runTest() override {}
};

std::string Repeat(const std::string& strPart, int nTimes)
{
    std::string str;
    for (int i = 0; i < nTimes; ++i)
        str += strPart;
    return str;
}

int Count(const std::string& str, const std::string& strPart)
{
    int n = 0;
    for (size_t nAt = str.find(strPart); nAt != std::string::npos; nAt = str.find(strPart, nAt + strPart.size()))
        ++n;
    return n;
}
} // namespace

class CRandomMouseTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRandomMouseTest);
    CPPUNIT_TEST(testSweepWaitsAfterEveryMove);
    CPPUNIT_TEST(testHoverWaitsAfterEveryMove);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_strEvents.clear();
        m_pfnWait = CSimulationTestCase::SetWaitFunction(&RecordWait);
    }
    void tearDown() override { CSimulationTestCase::SetWaitFunction(m_pfnWait); }

    // Steps of 5 pixels, each followed by 10 ms and an idle application, until the cursor
    // is no longer the arrow; then ten small moves, each followed by 100 ms.
    void testSweepWaitsAfterEveryMove()
    {
        CMainFixture fx;
        CRandomProbe probe;
        CMoveRecorder recorder;
        Open(fx, probe, recorder);
        const QStringList fields;
        probe.Execute(68, &fields);

        const std::string strTail = Repeat("M W100 ", 10);
        CPPUNIT_ASSERT_MESSAGE(g_strEvents, g_strEvents.size() > strTail.size());
        CPPUNIT_ASSERT_MESSAGE(g_strEvents, g_strEvents.ends_with(strTail));
        const std::string strSweep = g_strEvents.substr(0, g_strEvents.size() - strTail.size());
        const int nSteps = Count(strSweep, "M ");
        CPPUNIT_ASSERT_MESSAGE(g_strEvents, nSteps > 1);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(g_strEvents, Repeat("M W10 ", nSteps), strSweep);
    }

    // Steps of 2 pixels over the selected bar, each followed by 100 ms and an idle
    // application; then ten rounds of 100 ms.
    void testHoverWaitsAfterEveryMove()
    {
        CMainFixture fx;
        CRandomProbe probe;
        CMoveRecorder recorder;
        CTask* pTask = Open(fx, probe, recorder);
        probe.HoverShape(pTask);

        const std::string strTail = Repeat("W100 ", 10);
        CPPUNIT_ASSERT_MESSAGE(g_strEvents, g_strEvents.ends_with(strTail));
        const std::string strHover = g_strEvents.substr(0, g_strEvents.size() - strTail.size());
        const int nSteps = Count(strHover, "M ");
        CPPUNIT_ASSERT_MESSAGE(g_strEvents, nSteps > 1);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(g_strEvents, Repeat("M W100 ", nSteps), strHover);
    }

private:
    // A shown frame with one task of two days, the probe attached and the chart recorded.
    static CTask* Open(CMainFixture& fx, CRandomProbe& probe, CMoveRecorder& recorder)
    {
        CKalmoroDoc* pDoc = fx.OpenNewOnMonday();
        CPack* pRoot = pDoc->m_pBase->m_pMainPack;
        const qint64 tStart = pRoot->GetStartTime();
        CTask* pTask = pRoot->NewTask(pRoot, 1, QPoint(), tStart, tStart + 2 * 86400, 2 * 86400, false, 0);
        pRoot->RebuildTime(3, true);
        fx.Frame()->resize(1200, 700);
        fx.Frame()->show();
        QApplication::setActiveWindow(fx.Frame());
        CSimulationTestCase::PumpMessages();
        fx.RetakePanel();
        probe.AttachToMainFrame();
        CBaseWnd* pWindow = fx.View()->GetViewWindow();
        CPPUNIT_ASSERT(pWindow != nullptr);
        CBaseCtrl* pChart = pWindow->GetChartCtrl();
        CPPUNIT_ASSERT(pChart != nullptr && pChart->isVisible());
        pChart->installEventFilter(&recorder);
        g_strEvents.clear();
        return pTask;
    }

    CSimulationTestCase::WaitFunction m_pfnWait = nullptr;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRandomMouseTest, "SelfTest");
