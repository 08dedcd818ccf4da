#include "BaseCalss/document/Base.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpHandOff.h"
#include "BaseMcp/McpRequest.h"
#include "Main/PlaceholderViewWnd.h"
#include "Main/ViewWindowFactory.h"
#include "controls/MultiEditListCtrlExt.h"
#include "foundation/Logger.h"
#include "foundation/Settings.h"
#include "tests/LogCapture.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/BaseWnd.h"
#include "views/GanttCtrl.h"
#include "views/GanttListCtrl.h"

#include <QFile>
#include <QTemporaryDir>

#include <random>
#include <stdexcept>
#include <string>

namespace
{
// The window class of each view type, written out independently of the factory.
struct SViewCase {
    const char* name;
    int nType;
    int nFavoritBase; // base type of a saved view (15), else unused
    const char* className;
    int nConstructedType;
};
const SViewCase s_viewCases[] = {
    {"PERT", 0, 0, "CPertWnd", 0},
    {"Gantt network", 1, 0, "CGanttTechnologyWnd", 1},
    {"Gantt", 2, 0, "CGanttBaseWnd", 2},
    {"Gantt variance", 3, 0, "CGanttBaseWnd", 3},
    {"Gantt 16", 16, 0, "CGanttBaseWnd", 16},
    {"Gantt 17", 17, 0, "CGanttBaseWnd", 17},
    {"table 4", 4, 0, "CTableWnd", 4},
    {"table 5", 5, 0, "CTableWnd", 5},
    {"table 6", 6, 0, "CTableWnd", 6},
    {"table 7", 7, 0, "CTableWnd", 7},
    {"table 8", 8, 0, "CTableWnd", 8},
    {"table 9", 9, 0, "CTableWnd", 9},
    {"capacity 12", 12, 0, "CTableWnd", 12},
    {"capacity 13", 13, 0, "CTableWnd", 13},
    {"saved view of a table", 15, 6, "CTableWnd", 6},
    {"saved view of PERT", 15, 0, "CPertWnd", 0},
    {"saved view of Gantt", 15, 2, "CGanttBaseWnd", 2},
};

QString ExpectedClass(int nEffective)
{
    if (nEffective == 0)
        return QStringLiteral("CPertWnd");
    if (nEffective == 1)
        return QStringLiteral("CGanttTechnologyWnd");
    if ((nEffective >= 4 && nEffective <= 9) || nEffective == 12 || nEffective == 13)
        return QStringLiteral("CTableWnd");
    return QStringLiteral("CGanttBaseWnd");
}

int CountViewWindows(const QWidget* pView)
{
    // CBaseWnd has no meta-object of its own, so findChildren<CBaseWnd*> would take any child
    // widget (the frozen picture too): the cast decides.
    int nCount = 0;
    for (const QWidget* pChild : pView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (dynamic_cast<const CBaseWnd*>(pChild))
            ++nCount;
    return nCount;
}

} // namespace

class CMainViewTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMainViewTest);
    CPPUNIT_TEST(testEveryViewTypeBuildsItsWindowClass);
    CPPUNIT_TEST(testRandomSwitchesKeepOneWindow);
    CPPUNIT_TEST(testRebuildCounterAfterException);
    CPPUNIT_TEST(testLowerPaneToggles);
    CPPUNIT_TEST(testSecondGanttShowsBelowNetworkAndTables);
    CPPUNIT_TEST(testSwitchTraceNamesTheViewType);
    CPPUNIT_TEST(testOptionTraceLinesCarryTheirMarks);
    CPPUNIT_TEST(testRowRequestsAnswerTrue);
    CPPUNIT_TEST_SUITE_END();

public:
    void testEveryViewTypeBuildsItsWindowClass()
    {
        CMainFixture fx;
        fx.OpenNew();
        for (const SViewCase& c : s_viewCases) {
            fx.Doc()->m_pBase->m_typeControlBase = c.nFavoritBase;
            CBaseWnd* pBefore = fx.View()->GetViewWindow();
            SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, quintptr(c.nType), 0);
            CBaseWnd* pWindow = fx.View()->GetViewWindow();
            CPPUNIT_ASSERT_MESSAGE(c.name, pWindow != nullptr);
            CPPUNIT_ASSERT_MESSAGE(c.name, pWindow != pBefore);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString::fromUtf8(c.className),
                                         CViewWindowFactory::WindowClassName(pWindow));
            const auto* pPlaceholder = dynamic_cast<const CPlaceholderViewWnd*>(pWindow);
            if (pPlaceholder)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nConstructedType, pPlaceholder->GetViewType());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 1, CountViewWindows(fx.View()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nType, fx.Doc()->m_pBase->m_typeControl);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nConstructedType, int(g_nLastView));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 0, g_nViewRebuilds.load());
        }
    }

    // Any sequence of switches (saved views included, the same type twice in a row too)
    // leaves exactly one view window of the class the type asks for, and no rebuild open.
    void testRandomSwitchesKeepOneWindow()
    {
        CMainFixture fx;
        fx.OpenNew();
        const int types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 15, 16, 17};
        std::mt19937 random(4711);
        for (int nStep = 0; nStep < 200; ++nStep) {
            const int nType = types[random() % std::size(types)];
            const int nBase = types[random() % 14];
            fx.Doc()->m_pBase->m_typeControlBase = nBase;
            SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, quintptr(nType), 0);
            const int nEffective = nType == 15 ? nBase : nType;
            const std::string strCase = "step " + std::to_string(nStep) + " type " + std::to_string(nType);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, ExpectedClass(nEffective),
                                         CViewWindowFactory::WindowClassName(fx.View()->GetViewWindow()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 1, CountViewWindows(fx.View()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 0, g_nViewRebuilds.load());
        }
    }

    // A window maker that fails in the middle of the switch: an MCP call arriving meanwhile
    // is refused as busy, and the count is back at 0 once the exception has left the switch.
    void testRebuildCounterAfterException()
    {
        CMainFixture fx;
        fx.OpenNew();
        SMcpRequest request;
        request.strName = QStringLiteral("get_project");
        int nRebuildsInside = -1;
        CViewWindowFactory::FMaker previous =
            CViewWindowFactory::SetMaker(CViewWindowFactory::classTable, [&](int) -> CBaseWnd* {
                nRebuildsInside = g_nViewRebuilds.load();
                CMcpHandOff::OnMcpToolCall(&request);
                throw std::runtime_error("window cannot be made");
            });
        bool bThrown = false;
        try {
            fx.View()->OnChangeControl(5, 0);
        } catch (const std::runtime_error&) {
            bThrown = true;
        }
        CViewWindowFactory::SetMaker(CViewWindowFactory::classTable, previous);
        CPPUNIT_ASSERT(bThrown);
        CPPUNIT_ASSERT_EQUAL(1, nRebuildsInside);
        CPPUNIT_ASSERT_EQUAL(QString(MCP_ERR_SERVER_BUSY), request.strErrorCode);
        CPPUNIT_ASSERT(request.bRetry);
        CPPUNIT_ASSERT_EQUAL(0, g_nViewRebuilds.load());

        // Through the message the exception stays inside the handler; the count is 0 too,
        // and the view still shows a window.
        CViewWindowFactory::SetMaker(CViewWindowFactory::classTable,
                                     [](int) -> CBaseWnd* { throw std::runtime_error("again"); });
        SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 6, 0);
        CViewWindowFactory::SetMaker(CViewWindowFactory::classTable, previous);
        CPPUNIT_ASSERT_EQUAL(0, g_nViewRebuilds.load());
        CPPUNIT_ASSERT(fx.View()->GetViewWindow() != nullptr);
        CPPUNIT_ASSERT(!fx.View()->GetViewWindow()->isHidden());

        // Afterwards a switch works as before.
        SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 6, 0);
        CPPUNIT_ASSERT_EQUAL(QString("CTableWnd"), CViewWindowFactory::WindowClassName(fx.View()->GetViewWindow()));
        CPPUNIT_ASSERT_EQUAL(1, CountViewWindows(fx.View()));
    }

    // Choosing the lower pane that is shown turns it off (20); choosing it again turns it on.
    void testLowerPaneToggles()
    {
        CMainFixture fx;
        fx.OpenNew();
        SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 2, 0);
        CControlConfig* pLayout = fx.Doc()->m_pBase->GetControlConfig(false);
        pLayout->m_typeControlAdd = 20;
        const struct {
            const char* name;
            unsigned nId;
            int nExpected;
        } steps[] = {
            {"load chart on", CKalmoroView::nIdAddLoad, 10},
            {"load chart off", CKalmoroView::nIdAddLoad, 20},
            {"cost chart on", CKalmoroView::nIdAddCost, 11},
            {"second Gantt instead", CKalmoroView::nIdAddGantt, 14},
            {"second Gantt off", CKalmoroView::nIdAddGantt, 20},
        };
        for (const auto& step : steps) {
            CPPUNIT_ASSERT_MESSAGE(step.name, fx.View()->ExecuteCommand(step.nId));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, step.nExpected,
                                         fx.Doc()->m_pBase->GetControlConfig(false)->m_typeControlAdd);
        }
    }

    // The second Gantt below the network view and the resource tables is a Gantt list with its
    // chart, both of the lower kind, the list showing the project's rows.
    void testSecondGanttShowsBelowNetworkAndTables()
    {
        QTemporaryDir dir;
        const QString strCopy = dir.filePath(QStringLiteral("small.kpj"));
        CPPUNIT_ASSERT(
            QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/small.kpj"), strCopy));
        CMainFixture fx;
        CPPUNIT_ASSERT(fx.tmpl.OpenDocumentFile(strCopy, false) != nullptr);
        for (const int nType : {1, 4, 12}) {
            const std::string name = std::to_string(nType);
            SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, quintptr(nType), 0);
            fx.Doc()->m_pBase->GetControlConfig(false)->m_typeControlAdd = CBaseWnd::nLowerNone;
            CPPUNIT_ASSERT_MESSAGE(name, fx.View()->ExecuteCommand(CKalmoroView::nIdAddGantt));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 14, fx.Doc()->m_pBase->GetControlConfig(false)->m_typeControlAdd);
            CBaseWnd* pWindow = fx.View()->GetViewWindow();
            auto* pList = dynamic_cast<CGanttListCtrl*>(pWindow->GetLowerLeftCtrl());
            auto* pChart = dynamic_cast<CGanttCtrl*>(pWindow->GetLowerChartCtrl());
            CPPUNIT_ASSERT_MESSAGE(name, pList != nullptr);
            CPPUNIT_ASSERT_MESSAGE(name, pChart != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 14, pList->GetTypeCtrl());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 14, pChart->GetTypeCtrl());
            pWindow->ReloadLowerPane();
            // Beyond the three empty rows the list keeps at its end.
            CPPUNIT_ASSERT_MESSAGE(name, pList->GetList().GetRowCount() > 3);
        }
    }

    // The switch's entry and exit lines carry the view type asked for, a saved view as 15.
    void testSwitchTraceNamesTheViewType()
    {
        CMainFixture fx;
        fx.OpenNew();
        CLogCapture log;
        fx.Doc()->m_pBase->m_typeControlBase = 6;
        for (const int nType : {7, 15})
            fx.View()->ChangeControl(nType);
        const QString strLog = log.Text();
        for (const char* pszLine : {", < CKalmoroView::ChangeControl-7\r\n", ",  >CKalmoroView::ChangeControl-7\r\n",
                                    ", < CKalmoroView::ChangeControl-15\r\n", ",  >CKalmoroView::ChangeControl-15\r\n"})
            CPPUNIT_ASSERT_MESSAGE(pszLine, strLog.contains(QString::fromLatin1(pszLine)));
    }

    // The table options, the sort commands and the zoom step write their entry and exit lines
    // with the marks of every trace line ("< name", " >name").
    void testOptionTraceLinesCarryTheirMarks()
    {
        CMainFixture fx;
        fx.OpenNew();
        SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 6, 0);
        CLogCapture log;
        for (const unsigned nId : {11381u, 11331u})
            CPPUNIT_ASSERT(fx.View()->ExecuteCommand(nId));
        fx.View()->SetScaleStep(g_settings.Editor.dScaleStep);
        const QString strLog = log.Text();
        for (const char* pszName : {"CKalmoroView::OnTableGroupTask", "CKalmoroView::OnTableSortItemEmployeeName",
                                    "CKalmoroView::SetScaleStep"}) {
            const QString strName = QString::fromLatin1(pszName);
            CPPUNIT_ASSERT_MESSAGE(pszName, strLog.contains(QStringLiteral(", < ") + strName + QStringLiteral("\r\n")));
            CPPUNIT_ASSERT_MESSAGE(pszName, strLog.contains(QStringLiteral(",  >") + strName + QStringLiteral("\r\n")));
            CPPUNIT_ASSERT_MESSAGE(pszName, !strLog.contains(QStringLiteral(", ") + strName + QStringLiteral("\r\n")));
        }
    }
    // The outline requests the document sends (scroll home, open to a level, open all, close
    // one level, close all) answer TRUE in every window, whether it has a table list or not.
    void testRowRequestsAnswerTrue()
    {
        CMainFixture fx;
        fx.OpenNew();
        const struct {
            const char* name;
            unsigned nMessage;
            quintptr wParam;
            qintptr lParam;
        } requests[] = {
            {"scroll home", 1102, 1, 1}, {"open to level 2", 1130, 2, 0}, {"open the rows", 1130, 0, 0},
            {"open all", 1131, 0, 0},    {"close a level", 1132, 0, 0},   {"close all", 1133, 0, 0},
        };
        for (const int nView : {2, 6}) {
            SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, quintptr(nView), 0);
            for (const auto& r : requests)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(r.name) + " in view " + std::to_string(nView), qintptr(1),
                                             SendWindowMessage(fx.View(), r.nMessage, r.wParam, r.lParam));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMainViewTest, "MainFrame");
