#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "controls/Menu.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonElement.h"
#include "controls/VelmoraxHeaderCtrl.h"
#include "dialogs/SuperDialog.h"
#include "tests/main/OpenGanttFixture.h"
#include "views/ModelCtrl.h"
#include "views/SplitterCtrl.h"

#include <QMenu>
#include <QTimer>
#include <QWindow>
#include <QToolButton>

#include <algorithm>
#include <string>

namespace
{
std::string Std(const QString& str)
{
    return str.toStdString();
}

// A right click as a person gives it: press and release of the right button on the pane.
void RightClick(QWidget* pPane, const QPoint& point)
{
    QTest::mousePress(pPane, Qt::RightButton, Qt::NoModifier, point);
    QTest::mouseRelease(pPane, Qt::RightButton, Qt::NoModifier, point);
    COpenGanttFixture::Settle();
}

// The title of the context menu the pane shows, empty when none is shown; the menu is
// closed again.
QString ShownMenuTitle(CBaseCtrl* pPane)
{
    QMenu* pMenu = pPane->GetShownContextMenu();
    if (!pMenu || !pMenu->isVisible())
        return QString();
    const QString strTitle = pMenu->title();
    pMenu->hide();
    return strTitle;
}

// The shapes of the shown tree in outline order (children by WBS code, then id), as the
// rows show them: a sub-item right after a task shares that task's row.
void CollectOutline(const CPack* pPack, QList<qint64>& ids)
{
    QList<const CShape*> children;
    for (const CTask* pTask : pPack->m_tasks)
        children.append(pTask);
    for (const CPack* pSub : pPack->m_packs)
        children.append(pSub);
    std::sort(children.begin(), children.end(), [](const CShape* pFirst, const CShape* pSecond) {
        return pFirst->m_nWbsCode != pSecond->m_nWbsCode ? pFirst->m_nWbsCode < pSecond->m_nWbsCode
                                                         : pFirst->m_nId < pSecond->m_nId;
    });
    bool bAfterTask = false;
    for (const CShape* pChild : children) {
        const bool bTask = !pChild->IsPack();
        if (bTask && pChild->m_bSubItem && bAfterTask)
            continue;
        bAfterTask = bTask;
        ids.append(pChild->m_nId);
        if (pChild->IsPack() && static_cast<const CPack*>(pChild)->IsExpanded())
            CollectOutline(static_cast<const CPack*>(pChild), ids);
    }
}

// The element ids of the list's rows, top down.
QList<qint64> RowIds(const CMultiEditListCtrlExt& list)
{
    QList<qint64> ids;
    for (int nRow = 0; nRow < list.GetRowCount(); ++nRow)
        if (const qint64 nId = qint64(list.GetItemData(nRow)))
            ids.append(nId);
    return ids;
}

// A task whose pack holds a task after it, with its row.
CTask* TaskWithNextSibling(const COpenGanttFixture& g)
{
    CTasks tasks;
    g.Base()->m_pMainPack->GetAllTasks(tasks);
    for (CTask* pTask : tasks) {
        if (pTask->m_nRow < 0 || !pTask->m_pParent || pTask->m_pParent == g.Base()->m_pMainPack)
            continue;
        for (const CTask* pOther : pTask->m_pParent->m_tasks)
            if (pOther->m_nWbsCode > pTask->m_nWbsCode)
                return pTask;
    }
    return nullptr;
}
} // namespace

class CGanttViewMouseTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGanttViewMouseTest);
    CPPUNIT_TEST(testLowerPanesAndCaptionCellOpenTheirMenus);
    CPPUNIT_TEST(testHeaderRightClickOpensColumnMenu);
    CPPUNIT_TEST(testNewElementsStandAtTheirOutlinePlace);
    CPPUNIT_TEST(testLowerPaneOutlivesTheProjectPanel);
    CPPUNIT_TEST(testListWidthKeepsTheLowerColumns);
    CPPUNIT_TEST(testSplitterDragMovesTheListEdge);
    CPPUNIT_TEST_SUITE_END();

public:
    // A right click on the caption cell, the value ruler and the load or cost chart opens the
    // pane's submenu of menu 22210 on the button's release.
    void testLowerPanesAndCaptionCellOpenTheirMenus()
    {
        COpenGanttFixture g;
        const struct {
            const char* name;
            unsigned nCommand;
            const char* pszMenu;
        } cases[] = {
            {"load chart", 11172, "Load chart"},
            {"cost chart", 11173, "Cost chart"},
        };
        for (const auto& c : cases) {
            SendWindowMessage(g.fx.View(), WM_COMMAND, MakeWParam(c.nCommand, 0), 0);
            g.Settle();
            CBaseCtrl* pRuler = g.Window()->GetLowerLeftCtrl();
            CBaseCtrl* pChart = g.Window()->GetLowerChartCtrl();
            CPPUNIT_ASSERT_MESSAGE(c.name, pRuler && pChart);
            for (CBaseCtrl* pPane : {pRuler, pChart}) {
                RightClick(pPane, pPane->rect().center());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::string(c.pszMenu), Std(ShownMenuTitle(pPane)));
            }
        }
        CBaseCtrl* pCaption = g.Window()->GetVisorCtrl();
        RightClick(pCaption, pCaption->rect().center());
        CPPUNIT_ASSERT_EQUAL(std::string("Chart"), Std(ShownMenuTitle(pCaption)));
    }

    // A right click on the list's header opens menu 22215; its entry opens the column
    // chooser through the pane's command 11400.
    void testHeaderRightClickOpensColumnMenu()
    {
        COpenGanttFixture g;
        static int s_nChooserCalls = 0;
        s_nChooserCalls = 0;
        const auto pfnSaved = CBaseListCtrl::s_pfnColumnDialog;
        CBaseListCtrl::s_pfnColumnDialog = [](CVelmoraxListCtrlExt*) {
            ++s_nChooserCalls;
            return false;
        };
        QWidget* pHeader = g.List().GetHeader().viewport();
        QStringList entries;
        QTimer::singleShot(0, [&entries] {
            QWidget* pPopup = QApplication::activePopupWidget();
            auto* pMenu = qobject_cast<QMenu*>(pPopup);
            if (!pMenu)
                return;
            for (QAction* pAction : pMenu->actions())
                entries << QString::number(CMenu::GetCommandId(pAction));
            QTest::keyClick(pMenu, Qt::Key_Down);
            QTest::keyClick(pMenu, Qt::Key_Return);
        });
        QWidget* pTop = g.fx.Frame()->window();
        const QPoint point = pHeader->mapTo(pTop, QPoint(20, pHeader->height() / 2));
        QTest::mouseClick(pTop->windowHandle(), Qt::RightButton, Qt::NoModifier, point);
        g.Settle();
        CBaseListCtrl::s_pfnColumnDialog = pfnSaved;
        CPPUNIT_ASSERT_EQUAL(std::string("11400"), Std(entries.join(QLatin1Char(','))));
        CPPUNIT_ASSERT_EQUAL(1, s_nChooserCalls);
    }

    // A task made by a double click in the chart gets its row at its place in the outline at
    // once: the rows follow the outline.
    void testNewElementsStandAtTheirOutlinePlace()
    {
        COpenGanttFixture g;
        CMultiEditListCtrlExt& list = g.List();
        QList<qint64> outline;
        CollectOutline(g.Base()->m_pPack, outline);
        CPPUNIT_ASSERT(outline == RowIds(list));

        // A double click on empty chart space in the row of a task that has a sibling after it.
        CTask* pTask = TaskWithNextSibling(g);
        CPPUNIT_ASSERT(pTask != nullptr);
        CModelCtrl* pChart = dynamic_cast<CModelCtrl*>(g.Window()->GetChartCtrl());
        QRect rectRow;
        list.GetItemRect(pTask->m_nRow, rectRow, CListCtrl::LVIR_BOUNDS);
        const int y = pChart->mapFromGlobal(list.viewport()->mapToGlobal(rectRow.center())).y();
        QPoint point(-1, -1);
        for (int x = pChart->width() - 10; x > 0 && point.x() < 0; x -= 4)
            if (pChart->GetZone(QPoint(x, y)) == CModelCtrl::zoneNone)
                point = QPoint(x, y);
        CPPUNIT_ASSERT(point.x() >= 0);
        const int nTasks = int(g.Base()->m_pMainPack->GetTaskCount());
        g.Base()->m_pSelectShapes->RemoveAll();
        QTest::mouseClick(pChart, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(pChart, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(pChart, Qt::LeftButton, Qt::NoModifier, point);
        g.Settle();
        CPPUNIT_ASSERT_EQUAL_MESSAGE("a task is made", nTasks + 1, int(g.Base()->m_pMainPack->GetTaskCount()));
        outline.clear();
        CollectOutline(g.Base()->m_pPack, outline);
        CPPUNIT_ASSERT(outline == RowIds(list));
    }

    // The load chart turned on with the ribbon's button while the panel shows the project,
    // then the project's name typed into the panel and applied with its OK button: the
    // project takes the name and keeps the load chart; a second click turns the chart off and
    // the next OK keeps it off.
    void testLowerPaneOutlivesTheProjectPanel()
    {
        COpenGanttFixture g;
        CSuperDialog* pPanel = g.fx.Frame()->GetPropertiesPanel();
        CPPUNIT_ASSERT(pPanel != nullptr);
        CRibbonElement* pElement = g.fx.Frame()->GetRibbonBar()->FindByID(CKalmoroView::nIdAddLoad);
        CPPUNIT_ASSERT(pElement != nullptr);
        g.fx.Frame()->GetRibbonBar()->SetActiveCategory(pElement->GetParentCategory());
        g.Settle();
        auto* pButton = qobject_cast<QToolButton*>(pElement->GetPanelWidget());
        CPPUNIT_ASSERT(pButton != nullptr);
        auto controlAdd = [&g] { return g.Base()->GetControlConfig(false)->m_typeControlAdd; };
        const int nBefore = controlAdd();
        CPPUNIT_ASSERT_EQUAL(20, nBefore);
        static const struct {
            const char* name;
            int nExpected;
        } steps[] = {{"load chart on", 10}, {"load chart off", 20}};
        for (const auto& step : steps) {
            g.fx.Doc()->DialogPack(g.Base()->m_pMainPack);
            g.Settle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, 1, pPanel->GetType());
            QTest::mouseClick(pButton, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
            g.Settle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, step.nExpected, controlAdd());
            // The command's bracket took the panel back to the project information first, so
            // no working copy of the project was left to carry the old lower pane.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, 5, pPanel->GetType());
            // The panel shows the project again; a typed name goes in with OK.
            g.fx.Doc()->DialogPack(g.Base()->m_pMainPack);
            g.Settle();
            auto* pName = qobject_cast<QLineEdit*>(pPanel->Control(CSuperDialog::IDC_NAME));
            CPPUNIT_ASSERT(pName != nullptr);
            pName->setFocus();
            pName->selectAll();
            QTest::keyClicks(pName, QString::fromLatin1(step.name));
            QTest::mouseClick(pPanel->Control(CSuperDialog::IDC_OK), Qt::LeftButton);
            g.Settle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, Std(QString::fromLatin1(step.name)),
                                         Std(g.Base()->m_pMainPack->m_strName));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, step.nExpected, controlAdd());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, step.nExpected != 20, g.Window()->GetLowerChartCtrl() != nullptr);
        }
    }

    // A new list width stores the lower layout's columns as the second Gantt list shows them;
    // a lower chart without a list leaves that layout's column texts as they were.
    void testListWidthKeepsTheLowerColumns()
    {
        const QString strKept = QStringLiteral("1,0,1,");
        for (const int nLower : {14, 10}) {
            const std::string name = std::to_string(nLower);
            COpenGanttFixture g;
            g.fx.View()->ChangeAddControl(nLower);
            g.Settle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, nLower, g.Base()->GetControlConfig(false)->m_typeControlAdd);
            CControlConfig* pLower = g.Base()->GetControlConfig(true);
            auto* pList = dynamic_cast<CGanttListCtrl*>(g.Window()->GetLowerLeftCtrl());
            if (nLower == 14) {
                CPPUNIT_ASSERT_MESSAGE(name, pList != nullptr);
            } else {
                CPPUNIT_ASSERT_MESSAGE(name, pList == nullptr);
                pLower->m_strColumnWidths = pLower->m_strColumnVisibles = pLower->m_strColumnOrders = strKept;
            }
            SendWindowMessage(g.fx.View(), CKalmoroView::nMsgChangeWidthLeft, 520, 0);
            g.Settle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 520, g.Base()->GetControlConfig(false)->m_nWidthLeft);
            if (nLower == 14) {
                CMultiEditListCtrlExt& list = pList->GetList();
                CPPUNIT_ASSERT_MESSAGE(name, !pLower->m_strColumnWidths.isEmpty());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, Std(list.GetColumnWidthsText()), Std(pLower->m_strColumnWidths));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, Std(list.GetColumnVisibilityText()),
                                             Std(pLower->m_strColumnVisibles));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, Std(list.GetColumnOrderText()), Std(pLower->m_strColumnOrders));
            } else {
                for (const QString* pText :
                     {&pLower->m_strColumnWidths, &pLower->m_strColumnVisibles, &pLower->m_strColumnOrders})
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(name, Std(strKept), Std(*pText));
            }
        }
    }

    // The bar between the list and the chart, dragged as a person drags it (through the
    // window): the list's edge follows the pointer while the button is held, the release
    // ends the drag's one command, and the view goes on taking input.
    void testSplitterDragMovesTheListEdge()
    {
        COpenGanttFixture g;
        CSplitterCtrl* pSplitter = g.Window()->GetSplitter();
        const int nBarBefore = pSplitter->x();
        QWindow* pWindow = g.fx.Frame()->windowHandle();
        const QPoint pointPress = pSplitter->mapTo(g.fx.Frame(), QPoint(1, 100));
        QTest::mousePress(pWindow, Qt::LeftButton, Qt::NoModifier, pointPress);
        for (const int dx : {-3, -10, -30, -60}) {
            const QPoint point = pointPress + QPoint(dx, 0);
            QTest::mouseMove(pWindow, point);
            // The pointer is on the bar again: within its own three pixels.
            const int nOnBar = pSplitter->mapFrom(g.fx.Frame(), point).x();
            CPPUNIT_ASSERT_MESSAGE("pointer moved by " + std::to_string(dx) + ", " + std::to_string(nOnBar) +
                                       " pixels from the bar's left",
                                   nOnBar >= 0 && nOnBar < pSplitter->width());
        }
        QTest::mouseRelease(pWindow, Qt::LeftButton, Qt::NoModifier, pointPress + QPoint(-60, 0));
        g.Settle();
        CPPUNIT_ASSERT(!g.fx.Doc()->IsCommandOpen());
        CPPUNIT_ASSERT(!pSplitter->IsDragging());
        CPPUNIT_ASSERT(g.Window()->isVisible() && g.Window()->isEnabled());
        CPPUNIT_ASSERT(pSplitter->x() <= nBarBefore - 58);
        CPPUNIT_ASSERT_EQUAL(pSplitter->x(), g.Window()->GetListWidth());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGanttViewMouseTest, "MainFrame");
