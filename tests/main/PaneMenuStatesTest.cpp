// The right-click menus of the list panes and the capacity table as the user meets them in a
// shown frame: the panes' common menu, its submenu chosen by what the press hit and every
// entry updated before it shows; and a greyed command that no path runs.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "Main/MainFrm.h"
#include "controls/Menu.h"
#include "platform/ui/CommandRouter.h"
#include "tests/main/EmployeeDragProject.h"
#include "tests/main/MainFixture.h"
#include "tests/main/OpenGanttFixture.h"
#include "views/CapacityTableCtrl.h"
#include "views/TableListCtrl.h"
#include "views/TableWnd.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <memory>
#include <string>

namespace
{
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The shown menu as "Title: entry entry ...": a command entry is its id, a popup its title in
// brackets with its entries; "-" marks a greyed entry, "+" a ticked one. The menu is closed.
void DescribeEntries(const QMenu* pMenu, std::string& str)
{
    for (const QAction* pAction : pMenu->actions()) {
        if (pAction->isSeparator())
            continue;
        str += ' ';
        if (const QMenu* pPopup = pAction->menu()) {
            str += "[" + pPopup->title().toStdString() + (pAction->isEnabled() ? "" : "-") + ":";
            DescribeEntries(pPopup, str);
            str += "]";
            continue;
        }
        str += std::to_string(CMenu::GetCommandId(pAction));
        if (!pAction->isEnabled())
            str += '-';
        if (pAction->isCheckable() && pAction->isChecked())
            str += '+';
    }
}

std::string ShownMenu(CBaseCtrl* pPane)
{
    QMenu* pMenu = pPane ? pPane->GetShownContextMenu() : nullptr;
    if (!pMenu || !pMenu->isVisible())
        return "(none)";
    std::string str = pMenu->title().toStdString() + ":";
    DescribeEntries(pMenu, str);
    pMenu->hide();
    return str;
}

// A pixel of the capacity table on the task's text; (-1, -1) when none.
QPoint TextPixel(const CTableCtrl& table, const CTask& task)
{
    for (int y = 0; y < table.height(); ++y)
        for (int x = 0; x < table.width(); ++x) {
            int nZone = 0;
            if (table.HitTask(table.PixelToModel(QPoint(x, y)), &nZone, true) == &task)
                return QPoint(x, y);
        }
    return QPoint(-1, -1);
}
} // namespace

class CPaneMenuStatesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPaneMenuStatesTest);
    CPPUNIT_TEST(testListMenusAreUpdatedBeforeTheyShow);
    CPPUNIT_TEST(testCapacityTableMenuFollowsTheHit);
    CPPUNIT_TEST(testGreyedCommandRunsByNoPath);
    CPPUNIT_TEST_SUITE_END();

public:
    // A right click on a row of a list pane shows the view's submenu with its entries'
    // states: scheduling keeping the times is greyed while a portfolio is the main pack. The
    // Gantt list is clicked on a task row, the table list of the employees' view on its first
    // row.
    void testListMenusAreUpdatedBeforeTheyShow()
    {
        const struct {
            const char* name;
            int nView;
            bool bPortfolio;
            const char* pszMenu;
        } cases[] = {
            {"gantt list, project", 2, false, "Chart: 10075 10080 10100 10060"},
            {"gantt list, portfolio", 2, true, "Chart: 10075- 10080 10100 10060"},
            {"employee table list, portfolio", 6, true, "Employees: 10075- 10080 10100 10060"},
        };
        for (const auto& c : cases) {
            std::unique_ptr<COpenGanttFixture> pGantt;
            std::unique_ptr<CEmployeeDragProject> pEmployees;
            CBase* pBase = nullptr;
            CBaseCtrl* pPane = nullptr;
            CMultiEditListCtrlExt* pList = nullptr;
            QRect rect;
            if (c.nView == 2) {
                pGantt = std::make_unique<COpenGanttFixture>();
                const int nRow = pGantt->FirstTaskRow();
                CPPUNIT_ASSERT_MESSAGE(c.name, nRow >= 0);
                pBase = pGantt->Base();
                pPane = pGantt->Window()->GetGanttList();
                pList = &pGantt->List();
                rect = pList->GetEditCellRect(nRow, pGantt->NamePosition());
            } else {
                // One task of employee 1101: the list shows the employee's row.
                pEmployees = std::make_unique<CEmployeeDragProject>(
                    QList<QPair<qint64, qint64>>{{0, 2 * nDay}}, std::initializer_list<CEmployeeDragProject::SLink>{});
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nView, pEmployees->Base()->GetControl());
                pBase = pEmployees->Base();
                pPane = pEmployees->Window()->GetTableList();
                pList = &pEmployees->Window()->GetTableList()->GetList();
                CPPUNIT_ASSERT_MESSAGE(c.name, pList->GetRowCount() > 0);
                rect = pList->GetEditCellRect(0, 0);
            }
            CPack* pMain = pBase->m_pMainPack;
            const bool bSaved = pMain->m_bPortfolio;
            pMain->m_bPortfolio = c.bPortfolio;
            QTest::mouseClick(pList->viewport(), Qt::RightButton, Qt::NoModifier,
                              rect.center() - pList->viewport()->geometry().topLeft());
            Settle();
            const std::string strShown = ShownMenu(pPane);
            pMain->m_bPortfolio = bSaved;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::string(c.pszMenu), strShown);
        }
    }

    // In the capacity table the right press on a task's text opens the task's submenu, filled
    // for that task and updated (the task is selected by the press); elsewhere the view's own
    // submenu opens.
    void testCapacityTableMenuFollowsTheHit()
    {
        // Task 0 (not started) linked to task 1 after it.
        CEmployeeDragProject p({{0, 2 * nDay}, {2 * nDay, 2 * nDay}}, {{0, 1, 0}});
        CTask* pFirst = p.Task(0);
        const struct {
            const char* name;
            CTask* pTask; // null: a press where no task is
            const char* pszMenu;
        } cases[] = {
            // Not started, one successor: no progress split, no predecessor to delete.
            {"first task", pFirst,
             "Task: 10750 10740- 10732 [Split at a pause%s] [Split at the start of a task-:]"
             " [Delete a predecessor link-:] [Delete a successor link: 15050] 11435- 11436 10730-"},
            {"no task", nullptr, "Employees: 10075 10080 10100 10060"},
        };
        for (const auto& c : cases) {
            // Where no task is: below the rows.
            const QPoint point =
                c.pTask ? TextPixel(*p.Table(), *c.pTask) : QPoint(p.Table()->width() / 2, p.Table()->height() - 3);
            CPPUNIT_ASSERT_MESSAGE(c.name, point.x() >= 0);
            QTest::mousePress(p.Table(), Qt::RightButton, Qt::NoModifier, point);
            QTest::mouseRelease(p.Table(), Qt::RightButton, Qt::NoModifier, point);
            Settle();
            // The split points of the task come from the task (one entry each, greyed popup
            // without any).
            std::string strMenu = c.pszMenu;
            if (const size_t nAt = strMenu.find("%s"); nAt != std::string::npos) {
                QList<CTask::SSplitPoint> points;
                c.pTask->GetSplitPoints(points, 99);
                std::string strPoints = points.isEmpty() ? "-:" : ":";
                for (int i = 0; i < points.size(); ++i)
                    strPoints += " " + std::to_string(13000 + i);
                strMenu.replace(nAt, 2, strPoints);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, strMenu, ShownMenu(p.Table()));
        }
    }

    // Detaching the panel's task from its group is greyed outside the chart views: there no
    // path runs it, neither the routing of the ribbon and the keys nor a command sent to the
    // view; in the Gantt view both run it.
    void testGreyedCommandRunsByNoPath()
    {
        const struct {
            const char* name;
            int nView;
            bool bRouted;
            bool bDetached;
        } cases[] = {
            {"employees, routed", 6, true, false},
            {"employees, sent", 6, false, false},
            {"gantt, routed", 2, true, true},
            {"gantt, sent", 2, false, true},
        };
        for (const auto& c : cases) {
            CMainFixture fx;
            CKalmoroDoc* pDoc = fx.OpenNewOnMonday();
            CBase* pBase = pDoc->m_pBase;
            CPack* pRoot = pBase->m_pMainPack;
            const qint64 t0 = pRoot->GetStartTime();
            CTask* pTask = pRoot->NewTask(pRoot, 1, QPoint(), t0, t0 + nDay, nDay, false, 0);
            CTask* pOther = pRoot->NewTask(pRoot, 2, QPoint(), t0, t0 + nDay, nDay, false, 0);
            auto* pGroup = new CIncompatibl;
            pGroup->AddTask(pTask);
            pGroup->AddTask(pOther);
            pRoot->m_incompatibls.AddTail(pGroup);
            SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, quintptr(c.nView), 0);
            Settle();
            pBase->m_pSelectShapes->RemoveAll();
            pBase->m_pSelectShapes->AddTail(pTask);
            pBase->m_pEditTask = pTask;
            fx.RetakePanel();
            if (c.bRouted)
                fx.Frame()->GetCommandRouter()->Execute(10730);
            else
                SendWindowMessage(fx.View(), WM_COMMAND, 10730);
            Settle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bDetached, pTask->m_pIncompatibl == nullptr);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPaneMenuStatesTest, "MainFrame");
