// The tasks of a resource in the properties panel: rows and states, assigning and removing
// the resource and editing its figures on working copies, and saving them as one command.
#include "dialogs/UseTasksPage.h"
#include "BaseCalss/capacity/UseTaskItems.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/TaskResourceTexts.h"
#include "controls/IconEditListCtrlExt.h"
#include "dialogs/ChangeUtilizationDialog.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"
#include "tests/AssignmentFixture.h"
#include "tests/dialogs/PropertiesPanelFixture.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
constexpr int nEmployee = 1101;
constexpr int nTeam = 11001;
constexpr int nColumnUtilization = 12;
constexpr int nColumnEfficiency = 11;

// The page flags of one kind for the length of a test.
class CFlagsScope
{
public:
    CFlagsScope() : m_useTask(g_settings.UseTask), m_useRolle(g_settings.UseRolle)
    {
        g_settings.UseTask.UseTasksEmployeePage = 0;
        g_settings.UseTask.UseTasksTeamPage = 0;
        g_settings.UseRolle.UseRollesEmployeePage = 0;
    }
    ~CFlagsScope()
    {
        g_settings.UseTask = m_useTask;
        g_settings.UseRolle = m_useRolle;
    }

private:
    decltype(g_settings.UseTask) m_useTask;
    decltype(g_settings.UseRolle) m_useRolle;
};

// The panel shows the tasks of a resource.
CUseTasksPage* OpenTasksOf(CPanelProject& p, int nKind, int nId)
{
    p.pDoc->DialogUseTasks(nKind, nId);
    CPanelProject::Settle();
    auto* pPage = dynamic_cast<CUseTasksPage*>(p.Panel()->GetActivePage());
    CPPUNIT_ASSERT_MESSAGE("the tasks page is shown", pPage != nullptr);
    CPPUNIT_ASSERT_EQUAL(nKind, pPage->GetTypeResource());
    CPPUNIT_ASSERT(pPage->GetList() != nullptr);
    return pPage;
}

// The list row of a task.
int RowOf(CUseTasksPage* pPage, const CTask* pTask)
{
    CIconEditListCtrlExt* pList = pPage->GetList();
    for (int r = 0; r < pList->GetRowCount(); ++r) {
        if (pList->GetItemString(r, 1) == pTask->m_strName)
            return r;
    }
    return -1;
}

// A left click on the row's drawn check image.
void Toggle(CUseTasksPage* pPage, int nRow)
{
    CIconEditListCtrlExt* pList = pPage->GetList();
    pList->EnsureVisible(nRow, false);
    CPanelProject::Settle();
    const QPoint point = pList->GetCellImageRect(nRow, 0).center() - pList->viewport()->geometry().topLeft();
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    CPanelProject::Settle();
}

// Types a value into a cell's editor and closes it.
void EditCell(CUseTasksPage* pPage, int nRow, int nColumn, const QString& strText)
{
    CIconEditListCtrlExt* pList = pPage->GetList();
    pList->SetSelectedItem(nRow);
    pList->EditCell(nRow, pList->GetDisplayIndex(nColumn));
    CVelmoraxListCtrlExt::CColumn* pColumn = pList->GetColumn(nColumn);
    CPPUNIT_ASSERT_MESSAGE("the cell is open", pColumn->IsEditing());
    auto* pEdit = qobject_cast<QLineEdit*>(pColumn->GetEditorWnd());
    CPPUNIT_ASSERT(pEdit != nullptr);
    pEdit->setText(strText);
    pList->EndEdit(true);
    CPanelProject::Settle();
}

void NameTasks(CPanelProject& p, int nTasks)
{
    for (int n = 0; n < nTasks; ++n)
        p.Task(n)->m_strName = QStringLiteral("Task %1").arg(n + 1);
}

QSet<int> AssignedTasks(CPanelProject& p, int nTasks, int nKind, int nId)
{
    QSet<int> set;
    for (int n = 0; n < nTasks; ++n) {
        if (p.Task(n)->m_resource.FindResourceVirtual(nKind, nId))
            set.insert(n);
    }
    return set;
}
} // namespace

class CUseTasksPageTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CUseTasksPageTest);
    CPPUNIT_TEST(testRowsAndStates);
    CPPUNIT_TEST(testChangesSaveAsOneUndoStep);
    CPPUNIT_TEST(testCancelLeavesEveryTask);
    CPPUNIT_TEST(testPercentTexts);
    CPPUNIT_TEST(testTeamAvailabilityAndFreeColours);
    CPPUNIT_TEST(testUtilisationPeriodsThroughTheEditor);
    CPPUNIT_TEST(testRandomEditsSaveAsOneStep);
    CPPUNIT_TEST(testEfficiencyCellKeepsItsTenths);
    CPPUNIT_TEST(testClickUnassignsAnAssignedRow);
    CPPUNIT_TEST(testFreeAndAvailabilityTooltips);
    CPPUNIT_TEST(testFiguresReadAsPlainNumbers);
    CPPUNIT_TEST(testRoleBalanceCarriesItsSign);
    CPPUNIT_TEST_SUITE_END();

public:
    // Hours and productivities stand in their cells as the program writes numbers: 16 hours
    // as "16", a productivity of 1.5 as "1.5".
    void testFiguresReadAsPlainNumbers()
    {
        const struct {
            const char* pszName;
            int nKind;
            int nId;
            int nColumn;
            const char* pszText;
        } cases[] = {
            {"team productivity", 1, nTeam, 9, "1.5"},
            {"team task hours", 1, nTeam, 4, "16"},
            {"team utilisation", 1, nTeam, 10, "100"},
            {"employee task hours", 2, nEmployee, 4, "16"},
        };
        for (const auto& c : cases) {
            CFlagsScope flags;
            CPanelProject p(1);
            NameTasks(p, 1);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qint64(16 * 3600), qint64(p.Task(0)->GetDuration()));
            CResourceVirtual* pAssignment = AddTestAssignment(p.Task(0), c.nKind, c.nId, 16 * 3600);
            pAssignment->SetProductivity(1.5);
            p.fx.RetakePanel();
            CUseTasksPage* pPage = OpenTasksOf(p, c.nKind, c.nId);
            const int nRow = RowOf(pPage, p.Task(0));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, nRow >= 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszText),
                                         pPage->GetList()->GetItemString(nRow, c.nColumn).toStdString());
        }
    }

    // The employee's role balance on a task carries its sign, hours as effort unit: 16 hours
    // staffed for a role asking 8 read "+8", the other way round "-8", even "0".
    void testRoleBalanceCarriesItsSign()
    {
        const struct {
            qint64 nRole;
            qint64 nStaffed;
            const char* pszBalance;
        } cases[] = {{8 * 3600, 16 * 3600, "+8"}, {16 * 3600, 8 * 3600, "-8"}, {8 * 3600, 8 * 3600, "0"}};
        for (const auto& c : cases) {
            CFlagsScope flags;
            CPanelProject p(1);
            NameTasks(p, 1);
            p.Config().m_nScalePosVolume = 1;
            const int nRole = p.Root()->GetReference()->GetEmployeeRoleId(2, nEmployee);
            CPPUNIT_ASSERT(nRole > 0);
            AddTestAssignment(p.Task(0), 0, nRole, c.nRole);
            AddTestAssignment(p.Task(0), 2, nEmployee, c.nStaffed);
            p.fx.RetakePanel();
            CUseTasksPage* pPage = OpenTasksOf(p, 2, nEmployee);
            const int nRow = RowOf(pPage, p.Task(0));
            CPPUNIT_ASSERT(nRow >= 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszBalance, std::string(c.pszBalance),
                                         pPage->GetList()->GetItemString(nRow, 8).toStdString());
        }
    }

    void testRowsAndStates()
    {
        CFlagsScope flags;
        CPanelProject p(3);
        NameTasks(p, 3);
        AddTestAssignment(p.Task(0), 2, nEmployee, 8 * 3600);
        p.fx.RetakePanel();
        CUseTasksPage* pPage = OpenTasksOf(p, 2, nEmployee);
        CIconEditListCtrlExt* pList = pPage->GetList();
        CPPUNIT_ASSERT_EQUAL(3, pList->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(int(CUseTasksPage::statusAssigned), pPage->GetStatus(RowOf(pPage, p.Task(0))));
        CPPUNIT_ASSERT_EQUAL(int(CUseTasksPage::statusFree), pPage->GetStatus(RowOf(pPage, p.Task(1))));
        // Only tasks using the resource: the others leave the list.
        g_settings.UseTask.UseTasksEmployeePage = 1;
        pPage->ReloadItems();
        CPPUNIT_ASSERT_EQUAL(1, pList->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(std::string("Task 1"), pList->GetItemString(0, 1).toStdString());
        // A free row is not editable; an assigned one is.
        g_settings.UseTask.UseTasksEmployeePage = 0;
        pPage->ReloadItems();
        const int nFree = RowOf(pPage, p.Task(1));
        CPPUNIT_ASSERT_EQUAL(0, pList->GetCellEditMode(nFree, pList->GetDisplayIndex(nColumnUtilization)));
        CPPUNIT_ASSERT(pList->GetCellEditMode(RowOf(pPage, p.Task(0)), pList->GetDisplayIndex(nColumnUtilization)) !=
                       0);
        // Assigning turns the row to 1 on a working copy; the task stays as it was.
        Toggle(pPage, nFree);
        CPPUNIT_ASSERT_EQUAL(int(CUseTasksPage::statusAssigned), pPage->GetStatus(nFree));
        CPPUNIT_ASSERT(!p.Task(1)->m_resource.FindResourceVirtual(2, nEmployee));
        CPPUNIT_ASSERT(!pList->GetItemString(nFree, nColumnUtilization).isEmpty());
        Toggle(pPage, nFree);
        CPPUNIT_ASSERT_EQUAL(int(CUseTasksPage::statusFree), pPage->GetStatus(nFree));
        CPPUNIT_ASSERT(pList->GetItemString(nFree, nColumnUtilization).isEmpty());
    }

    void testChangesSaveAsOneUndoStep()
    {
        CFlagsScope flags;
        CPanelProject p(4);
        NameTasks(p, 4);
        AddTestAssignment(p.Task(0), 2, nEmployee, 8 * 3600);
        p.fx.RetakePanel();
        const QByteArray before = p.Bytes();
        const int nUndo = p.UndoCount();
        CUseTasksPage* pPage = OpenTasksOf(p, 2, nEmployee);
        Toggle(pPage, RowOf(pPage, p.Task(1)));
        Toggle(pPage, RowOf(pPage, p.Task(2)));
        Toggle(pPage, RowOf(pPage, p.Task(0)));
        CPPUNIT_ASSERT(p.Bytes() == before);
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, p.UndoCount());
        CPPUNIT_ASSERT(AssignedTasks(p, 4, 2, nEmployee) == QSet<int>({1, 2}));
        p.pDoc->OnEditUndo();
        CPanelProject::Settle();
        CPPUNIT_ASSERT(p.Bytes() == before);
    }

    void testCancelLeavesEveryTask()
    {
        CFlagsScope flags;
        CPanelProject p(3);
        NameTasks(p, 3);
        AddTestAssignment(p.Task(0), 2, nEmployee, 8 * 3600);
        p.fx.RetakePanel();
        const QByteArray before = p.Bytes();
        const int nUndo = p.UndoCount();
        CUseTasksPage* pPage = OpenTasksOf(p, 2, nEmployee);
        Toggle(pPage, RowOf(pPage, p.Task(1)));
        EditCell(pPage, RowOf(pPage, p.Task(0)), nColumnUtilization, QStringLiteral("50"));
        p.PressCancel();
        CPPUNIT_ASSERT_EQUAL(nUndo, p.UndoCount());
        CPPUNIT_ASSERT(p.Bytes() == before);
        CPPUNIT_ASSERT(AssignedTasks(p, 3, 2, nEmployee) == QSet<int>({0}));
    }

    void testPercentTexts()
    {
        const struct {
            double dShare;
            int nDecimals;
            const char* pszText;
        } arrCases[] = {
            {0.55, 1, "55"},    {0.99996, 1, "99"}, {0.9996, 0, "99"}, {1.0, 0, "100"},
            {0.125, 1, "12.5"}, {1.5, 0, "150"},    {-0.25, 0, "-25"},
        };
        for (const auto& c : arrCases)
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszText),
                                 CUseTasksPage::PercentText(c.dShare, c.nDecimals).toStdString());
        // The same on the employee page's utilisation cells.
        CFlagsScope flags;
        CPanelProject p(2);
        NameTasks(p, 2);
        AddTestAssignment(p.Task(0), 2, nEmployee, 8 * 3600, 0.55);
        AddTestAssignment(p.Task(1), 2, nEmployee, 8 * 3600, 0.99996);
        p.fx.RetakePanel();
        CUseTasksPage* pPage = OpenTasksOf(p, 2, nEmployee);
        CIconEditListCtrlExt* pList = pPage->GetList();
        CPPUNIT_ASSERT_EQUAL(std::string("55"),
                             pList->GetItemString(RowOf(pPage, p.Task(0)), nColumnUtilization).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("99"),
                             pList->GetItemString(RowOf(pPage, p.Task(1)), nColumnUtilization).toStdString());
    }

    void testTeamAvailabilityAndFreeColours()
    {
        CFlagsScope flags;
        CPanelProject p(2);
        NameTasks(p, 2);
        AddTestAssignment(p.Task(0), 1, nTeam, 16 * 3600);
        // The second task a week after the first.
        p.Task(1)->ChangeStartTime(p.Task(0)->GetStartTime() + 7 * CPanelProject::nDaySeconds);
        CPPUNIT_ASSERT(p.Task(1)->GetStartTime() >= p.Task(0)->GetFinishTime());
        p.fx.RetakePanel();
        CUseTasksPage* pPage = OpenTasksOf(p, 1, nTeam);
        CIconEditListCtrlExt* pList = pPage->GetList();
        const int nRow = RowOf(pPage, p.Task(0));
        CPPUNIT_ASSERT_EQUAL(std::string("100"), pList->GetItemString(nRow, 7).toStdString());
        const COLORREF nDefault = 0x123456;
        COLORREF colourBack = nDefault, colourText = 0;
        pList->m_pfnColorCallback(colourBack, colourText, false, nRow, 7, pList->m_pColorContext);
        CPPUNIT_ASSERT_EQUAL(nDefault, colourBack);
        // The team is fully loaded on its task: no free capacity, default colours; the other
        // task has all of it, on the highlight colour.
        CPPUNIT_ASSERT_EQUAL(std::string("0"), pList->GetItemString(nRow, 8).toStdString());
        const int nOther = RowOf(pPage, p.Task(1));
        CPPUNIT_ASSERT_EQUAL(std::string("100"), pList->GetItemString(nOther, 8).toStdString());
        colourBack = nDefault;
        pList->m_pfnColorCallback(colourBack, colourText, false, nOther, 8, pList->m_pColorContext);
        CPPUNIT_ASSERT_EQUAL(g_settings.colorrefHighlight, colourBack);
        // Assigning the team to the other task as well leaves it at 0 % free.
        Toggle(pPage, nOther);
        CPPUNIT_ASSERT_EQUAL(std::string("0"), pList->GetItemString(nOther, 8).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("0"), pList->GetItemString(nRow, 8).toStdString());
    }

    void testUtilisationPeriodsThroughTheEditor()
    {
        CFlagsScope flags;
        CPanelProject p(1);
        NameTasks(p, 1);
        AddTestAssignment(p.Task(0), 2, nEmployee, 16 * 3600);
        p.fx.RetakePanel();
        CUseTasksPage* pPage = OpenTasksOf(p, 2, nEmployee);
        // Cancel leaves the cell's text, OK hands the editor's text back.
        for (const bool bOk : {false, true}) {
            QTimer::singleShot(0, [bOk] {
                auto* pDialog = dynamic_cast<CChangeUtilizationDialog*>(QApplication::activeModalWidget());
                CPPUNIT_ASSERT(pDialog != nullptr);
                pDialog->m_strUtilization = QStringLiteral("04.03.24-06.03.24");
                if (bOk)
                    pDialog->accept();
                else
                    pDialog->reject();
            });
            QString strText = QStringLiteral("01.03.24");
            pPage->OnCustomEdit(strText, RowOf(pPage, p.Task(0)));
            CPPUNIT_ASSERT_EQUAL(std::string(bOk ? "04.03.24-06.03.24" : "01.03.24"), strText.toStdString());
        }
    }

    // Random assigns, removals and utilisation edits on the employee page, then OK: exactly
    // one undo step when anything changed, the tasks carry the employee exactly where a plain
    // model of the clicks says, and the undo gives the bytes back.
    void testRandomEditsSaveAsOneStep()
    {
        CFlagsScope flags;
        QRandomGenerator random(6302);
        constexpr int nTasks = 5;
        for (int nRound = 0; nRound < 6; ++nRound) {
            CPanelProject p(nTasks);
            NameTasks(p, nTasks);
            QSet<int> model;
            for (int n = 0; n < nTasks; ++n) {
                if (random.bounded(2)) {
                    AddTestAssignment(p.Task(n), 2, nEmployee, 8 * 3600);
                    model.insert(n);
                }
            }
            p.fx.RetakePanel();
            const QSet<int> initial = model;
            const QByteArray before = p.Bytes();
            const int nUndo = p.UndoCount();
            CUseTasksPage* pPage = OpenTasksOf(p, 2, nEmployee);
            bool bEdited = false;
            for (int nStep = 0; nStep < 8; ++nStep) {
                const int n = int(random.bounded(nTasks));
                const int nRow = RowOf(pPage, p.Task(n));
                if (random.bounded(3) == 0 && model.contains(n)) {
                    EditCell(pPage, nRow, nColumnUtilization, QString::number(20 + random.bounded(70)));
                    bEdited = true;
                } else {
                    Toggle(pPage, nRow);
                    if (model.contains(n))
                        model.remove(n);
                    else
                        model.insert(n);
                }
            }
            CPPUNIT_ASSERT(p.Bytes() == before);
            p.PressOk();
            CPPUNIT_ASSERT(AssignedTasks(p, nTasks, 2, nEmployee) == model);
            // Clicks that cancel out may still leave a recomputed copy to apply.
            if (model == initial && !bEdited && p.UndoCount() == nUndo)
                continue;
            CPPUNIT_ASSERT_EQUAL(nUndo + 1, p.UndoCount());
            p.pDoc->OnEditUndo();
            CPanelProject::Settle();
            CPPUNIT_ASSERT(p.Bytes() == before);
        }
    }

    // An efficiency of 0.755 shows 75.5 among the employee's tasks. Leaving the cell
    // unchanged is no input error and OK keeps 0.755; a typed value is kept in whole percents.
    void testEfficiencyCellKeepsItsTenths()
    {
        static const struct {
            const char* pszTyped;
            double dEfficiency;
        } cases[] = {{"75.5", 0.755}, {"80", 0.8}, {"80.4", 0.8}, {"120", 1.2}};
        for (const auto& c : cases) {
            CFlagsScope flags;
            CPanelProject p(1);
            NameTasks(p, 1);
            AddTestAssignment(p.Task(0), 2, nEmployee, 8 * 3600);
            p.Task(0)->m_resource.FindResourceVirtual(2, nEmployee)->SetEfficiency(0.755);
            p.fx.RetakePanel();
            CUseTasksPage* pPage = OpenTasksOf(p, 2, nEmployee);
            const int nRow = RowOf(pPage, p.Task(0));
            CIconEditListCtrlExt* pList = pPage->GetList();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszTyped, QStringLiteral("75.5"),
                                         pList->GetItemString(nRow, nColumnEfficiency));
            CRecordingMessageBoxPresenter boxes;
            EditCell(pPage, nRow, nColumnEfficiency, QString::fromLatin1(c.pszTyped));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszTyped, QString(), MessageIds(boxes));
            CPPUNIT_ASSERT_MESSAGE(c.pszTyped, !pList->GetColumn(nColumnEfficiency)->IsEditing());
            p.PressOk();
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(
                c.pszTyped, c.dEfficiency, p.Task(0)->m_resource.FindResourceVirtual(2, nEmployee)->GetEfficiency(),
                1e-12);
        }
    }

    // A click on an assigned row's check image removes the resource, the next one assigns it
    // again; no cell editor opens. A row that cannot change only beeps.
    void testClickUnassignsAnAssignedRow()
    {
        CFlagsScope flags;
        CPanelProject p(2);
        NameTasks(p, 2);
        AddTestAssignment(p.Task(0), 2, nEmployee, 8 * 3600);
        p.fx.RetakePanel();
        CUseTasksPage* pPage = OpenTasksOf(p, 2, nEmployee);
        CIconEditListCtrlExt* pList = pPage->GetList();
        const int nRow = RowOf(pPage, p.Task(0));
        CPPUNIT_ASSERT_EQUAL(int(CUseTasksPage::statusAssigned), pPage->GetStatus(nRow));
        Toggle(pPage, nRow);
        CPPUNIT_ASSERT_EQUAL(int(CUseTasksPage::statusFree), pPage->GetStatus(nRow));
        CPPUNIT_ASSERT(pList->GetEditingColumn() == nullptr);
        CPPUNIT_ASSERT(pList->GetItemString(nRow, nColumnUtilization).isEmpty());
        CPPUNIT_ASSERT(!pPage->GetRecord(nRow)->GetVirtual());
        Toggle(pPage, nRow);
        CPPUNIT_ASSERT_EQUAL(int(CUseTasksPage::statusAssigned), pPage->GetStatus(nRow));
        CPPUNIT_ASSERT(pList->GetEditingColumn() == nullptr);
        // Saved: the task lost nothing after the round trip, the other gained nothing.
        p.PressOk();
        CPPUNIT_ASSERT((AssignedTasks(p, 2, 2, nEmployee) == QSet<int>{0}));
    }

    // The availability and free columns explain a value other than 100 in their tooltip:
    // the end of the employee's working period inside the task, the other task that loads
    // the employee at the same time.
    void testFreeAndAvailabilityTooltips()
    {
        CFlagsScope flags;
        CPanelProject p(2);
        NameTasks(p, 2);
        // Both tasks fully load the employee over the same two days.
        for (int n = 0; n < 2; ++n)
            AddTestAssignment(p.Task(n), 2, nEmployee, 16 * 3600);
        const QDate dateEnd = QDateTime::fromSecsSinceEpoch(p.Task(0)->GetStartTime(), Qt::UTC).date();
        CResourceReference* pPool = p.Root()->GetReference();
        CPPUNIT_ASSERT(pPool != nullptr);
        const CXmlNode person = pPool->GetNodeResource(2, nEmployee).GetParentNode();
        SetAttributStringXML(person, u"work_finish_date", dateEnd.toString(Qt::ISODate));
        pPool->BuildCaches();
        p.fx.RetakePanel();
        CUseTasksPage* pPage = OpenTasksOf(p, 2, nEmployee);
        CIconEditListCtrlExt* pList = pPage->GetList();
        const int nRow = RowOf(pPage, p.Task(0));
        const CTask* pCopy = pPage->GetRecord(nRow)->m_pItem->m_pCopy;
        CPPUNIT_ASSERT(pCopy != nullptr);
        // The tooltip the list gives for the point in the middle of the cell.
        auto tip = [pList](int nRowAt, int nColumn) {
            const QPoint point = pList->GetCellTextRect(nRowAt, pList->GetDisplayIndex(nColumn)).center();
            QString strText;
            if (!pList->OnToolTipNeedText(pList->OnToolHitTest(point), strText))
                strText.clear();
            return strText;
        };
        const int nAvailability = pPage->GetColumnAvailability();
        const int nFree = pPage->GetColumnFree();
        CPPUNIT_ASSERT(pList->GetItemString(nRow, nAvailability).toInt() != 100);
        CPPUNIT_ASSERT_EQUAL(GetTaskAvailabilityText(*pCopy, 2, nEmployee).toStdString(),
                             tip(nRow, nAvailability).toStdString());
        CPPUNIT_ASSERT(tip(nRow, nAvailability).contains(QStringLiteral("->")));
        CPPUNIT_ASSERT(pList->GetItemString(nRow, nFree).toInt() != 100);
        CPPUNIT_ASSERT_EQUAL(GetTaskFreeCapacityText(*pCopy, 2, nEmployee).toStdString(),
                             tip(nRow, nFree).toStdString());
        CPPUNIT_ASSERT(tip(nRow, nFree).contains(QStringLiteral("Task 2")));
        // Other columns have none.
        CPPUNIT_ASSERT(tip(nRow, 1).isEmpty());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CUseTasksPageTest, "PropertiesPanel");
