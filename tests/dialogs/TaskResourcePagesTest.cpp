#include "BaseCalss/document/ResourceSheetRunner.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "Main/MainFrm.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/VelmoraxComboBox.h"
#include "dialogs/EnabledListCache.h"
#include "dialogs/PackGeneralPage.h"
#include "dialogs/TaskEmployeePage.h"
#include "dialogs/TaskEmployeeRolePage.h"
#include "dialogs/TaskGeneralPage.h"
#include "dialogs/TaskMachinePage.h"
#include "dialogs/TaskMachineRolePage.h"
#include "dialogs/TaskMaterialPage.h"
#include "dialogs/TaskTeamPage.h"
#include "foundation/DC.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "tests/dialogs/PropertiesPanelFixture.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <set>

template <> struct CppUnit::assertion_traits<QList<int>> {
    static bool equal(const QList<int>& x, const QList<int>& y) { return x == y; }
    static std::string toString(const QList<int>& x)
    {
        QStringList parts;
        for (int n : x)
            parts.append(QString::number(n));
        return "[" + parts.join(QLatin1Char(',')).toStdString() + "]";
    }
};

namespace
{
// A pool with two roles, two teams, three persons (the first with two employee records),
// five materials, a machine role and machines in three groups (two in the first).
QString TestPool(const QString& strWorkFinish = QString())
{
    const QString strWeek = QStringLiteral("<week><dayweek id=\"1\" shift=\"\"/>"
                                           "<dayweek id=\"2\" shift=\"08:00-12:00;13:00-17:00\"/>"
                                           "<dayweek id=\"3\" shift=\"08:00-12:00;13:00-17:00\"/>"
                                           "<dayweek id=\"4\" shift=\"08:00-12:00;13:00-17:00\"/>"
                                           "<dayweek id=\"5\" shift=\"08:00-12:00;13:00-17:00\"/>"
                                           "<dayweek id=\"6\" shift=\"08:00-12:00;13:00-17:00\"/>"
                                           "<dayweek id=\"7\" shift=\"\"/></week>");
    auto person = [](int nId, const char* pszFirst, const char* pszLast, const QString& strFinish) {
        return QStringLiteral("<employee_group id=\"%1\" max_id=\"%2\" first_name=\"%3\" last_name=\"%4\" email=\"\" "
                              "idref_calendar=\"1\" calendar_exeption=\"\" calendar_cycle=\"\" work_start_date=\"\" "
                              "work_finish_date=\"%5\">")
            .arg(nId)
            .arg(nId + 2)
            .arg(QString::fromLatin1(pszFirst), QString::fromLatin1(pszLast), strFinish);
    };
    auto employee = [](int nId, int nRole, int nTeam) {
        return QStringLiteral("<employee id=\"%1\" code=\"E%1\" idref_team=\"%2\" idref_employee_role=\"%3\" "
                              "efficiency=\"1\" cost=\"50\" notes=\"\"/>")
            .arg(nId)
            .arg(nTeam > 0 ? QString::number(nTeam) : QString())
            .arg(nRole);
    };
    auto team = [](int nId, const char* pszName, const char* pszProductivity) {
        return QStringLiteral("<team id=\"%1\" code=\"T%1\" name=\"%2\" email=\"\" idref_calendar=\"1\" "
                              "calendar_exeption=\"\" calendar_cycle=\"\" type_productivity=\"0\" productivity=\"%3\" "
                              "cost=\"0\" notes=\"\"/>")
            .arg(nId)
            .arg(QString::fromLatin1(pszName), QString::fromLatin1(pszProductivity));
    };
    auto machine = [](int nId) {
        return QStringLiteral("<machine id=\"%1\" code=\"M%1\" idref_team=\"\" idref_machine_role=\"1001\" cost=\"20\" "
                              "notes=\"\"/>")
            .arg(nId);
    };
    QString strMaterials;
    for (int nId : {1003, 1005, 1007, 1009, 1012})
        strMaterials += QStringLiteral("<material id=\"%1\" code=\"MA%1\" name=\"Plate %1\" metric=\"kg\" cost=\"1\" "
                                       "notes=\"\"/>")
                            .arg(nId);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><kalmoro_reference version=\"5\">"
                          "<calendars max_id=\"1\"><calendar id=\"1\" name=\"Standard\" notes=\"\" code=\"STD\" "
                          "rgb_color=\"16777215\">") +
           strWeek +
           QStringLiteral("<exeption/></calendar></calendars>"
                          "<employee_roles max_id=\"1000\" step=\"1000\"><employee_role_group id=\"1000\" "
                          "max_id=\"1002\" name=\"Engineer\">"
                          "<employee_role id=\"1001\" code=\"ENG\" rang=\"Senior\" cost=\"80\" notes=\"\"/>"
                          "<employee_role id=\"1002\" code=\"ENJ\" rang=\"Junior\" cost=\"60\" notes=\"\"/>"
                          "</employee_role_group></employee_roles>"
                          "<teams max_id=\"1000\" step=\"1000\"><team_group id=\"1000\" max_id=\"1002\" "
                          "name=\"Assembly\">") +
           team(1001, "Team A", "2") + team(1002, "Team B", "1.5") +
           QStringLiteral("</team_group></teams><employees max_id=\"300\" step=\"100\">") +
           person(100, "Anna", "Adler", QString()) + employee(101, 1001, 1001) + employee(102, 1002, 0) +
           QStringLiteral("</employee_group>") + person(200, "Bernd", "Berg", strWorkFinish) + employee(201, 1001, 0) +
           QStringLiteral("</employee_group>") + person(300, "Carl", "Conrad", QString()) + employee(301, 1002, 1001) +
           QStringLiteral("</employee_group></employees>"
                          "<materials max_id=\"1000\" step=\"1000\"><material_group id=\"1000\" max_id=\"1012\" "
                          "name=\"Steel\">") +
           strMaterials +
           QStringLiteral("</material_group></materials>"
                          "<machine_roles max_id=\"1000\" step=\"1000\"><machine_role_group id=\"1000\" "
                          "max_id=\"1001\" name=\"Cutting\"><machine_role id=\"1001\" code=\"CUT\" name=\"Cutter\" "
                          "metric=\"h\" cost=\"10\" notes=\"\"/></machine_role_group></machine_roles>"
                          "<machines max_id=\"300\" step=\"100\">"
                          "<machine_group id=\"100\" max_id=\"102\" name=\"Laser\">") +
           machine(101) + machine(102) +
           QStringLiteral("</machine_group><machine_group id=\"200\" max_id=\"201\" name=\"Saw\">") + machine(201) +
           QStringLiteral("</machine_group><machine_group id=\"300\" max_id=\"301\" name=\"Press\">") + machine(301) +
           QStringLiteral("</machine_group></machines><categorys max_id=\"100\" step=\"100\"/>"
                          "<statuses max_id=\"100\" step=\"100\"/><customers max_id=\"100\" step=\"100\"/>"
                          "</kalmoro_reference>");
}

// The panel's project on the test pool; every test starts with empty enabled-list caches.
class CAssignProject : public CPanelProject
{
public:
    explicit CAssignProject(int nTasks) : CPanelProject(nTasks) { ReloadPool(QString()); }
    ~CAssignProject() { CEnabledListCache::ClearAll(); }

    // Shows the task in the panel with the assignment page of the kind active.
    CTaskResourcePage* Open(int nTask, int nKind) const
    {
        fx.RetakePanel();
        pDoc->DialogTask(Task(nTask));
        Settle();
        CTaskResourcePage* pPage = Panel()->GetTaskResourcePage(nKind);
        const int nIndex = Panel()->GetSheet()->GetPageIndex(pPage);
        CPPUNIT_ASSERT_MESSAGE("the page is in the panel", nIndex >= 0);
        Panel()->SetActivePage(nIndex);
        Settle();
        CPPUNIT_ASSERT(Panel()->GetActivePage() == pPage);
        return pPage;
    }
    // Makes the assignment page of the kind the active one, the task staying.
    CTaskResourcePage* Activate(int nKind) const
    {
        CTaskResourcePage* pPage = Panel()->GetTaskResourcePage(nKind);
        Panel()->SetActivePage(Panel()->GetSheet()->GetPageIndex(pPage));
        Settle();
        CPPUNIT_ASSERT(Panel()->GetActivePage() == pPage);
        return pPage;
    }
    // The pool again, with the second person's last working day.
    void ReloadPool(const QString& strWorkFinish) const
    {
        CPPUNIT_ASSERT(g_reference.m_pXmlDocument.LoadXml(TestPool(strWorkFinish)));
        g_reference.BuildCaches();
        Panel()->ClearResource();
    }
    CTask* Copy() const { return Panel()->m_pTaskCopy; }
};

QList<int> Ids(const CResourceVirtuals& list)
{
    QList<int> ids;
    for (const CResourceVirtual* pAssignment : list)
        ids.append(pAssignment->GetId());
    return ids;
}

QList<int> CopyIds(const CAssignProject& p, int nKind)
{
    return Ids(p.Copy()->GetResource().GetResourceVirtuals(nKind));
}

int FindRow(const CVelmoraxListCtrlExt& list, qint64 nData)
{
    for (int nRow = 0; nRow < list.GetRowCount(); ++nRow) {
        if (qint64(list.GetItemData(nRow)) == nData)
            return nRow;
    }
    return -1;
}

// A double click on the enabled row of the resource, as the list reports it.
void AddById(CTaskResourcePage* pPage, int nId)
{
    CVelmoraxListCtrlExt* pEnable = pPage->GetEnableList();
    const int nRow = FindRow(*pEnable, nId);
    CPPUNIT_ASSERT_MESSAGE(qPrintable(QStringLiteral("enabled row %1").arg(nId)), nRow >= 0);
    pEnable->SetSelectedItem(nRow);
    pEnable->Notify(CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK);
    CPanelProject::Settle();
}

// A double click on the selected row of the task's assignment of that resource.
void RemoveById(CTaskResourcePage* pPage, int nId)
{
    CVelmoraxListCtrlExt* pSelected = pPage->GetSelectedList();
    int nFound = -1;
    for (int nRow = 0; nRow < pSelected->GetRowCount() && nFound < 0; ++nRow) {
        if (pPage->GetRowAssignment(nRow) && pPage->GetRowAssignment(nRow)->GetId() == nId)
            nFound = nRow;
    }
    CPPUNIT_ASSERT_MESSAGE(qPrintable(QStringLiteral("selected row %1").arg(nId)), nFound >= 0);
    pSelected->SetSelectedItem(nFound);
    pSelected->Notify(CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK);
    CPanelProject::Settle();
}

// Types a value into a cell of the selected list and ends the edit, as a user does.
void EditCell(CTaskResourcePage* pPage, int nRow, int nColumn, const QString& strText)
{
    CVelmoraxListCtrlExt* pSelected = pPage->GetSelectedList();
    pSelected->SetSelectedItem(nRow);
    pSelected->EditCell(nRow, pSelected->GetDisplayIndex(nColumn));
    CVelmoraxListCtrlExt::CColumn* pColumn = pSelected->GetEditingColumn();
    CPPUNIT_ASSERT_MESSAGE("the cell opens an editor", pColumn && pColumn->GetEditorWnd());
    auto* pEdit = qobject_cast<QLineEdit*>(pColumn->GetEditorWnd());
    if (!pEdit)
        pEdit = pColumn->GetEditorWnd()->findChild<QLineEdit*>();
    CPPUNIT_ASSERT(pEdit);
    pEdit->selectAll();
    QTest::keyClicks(pEdit, strText);
    pSelected->EndEdit(true);
    CPanelProject::Settle();
}

CResourceVirtual* AddDirect(CTask* pTask, int nKind, int nId, quint32 nQuantity, double dUtilization)
{
    auto* pAssignment = new CResourceVirtual(nId);
    pAssignment->SetQuantity(nQuantity);
    pAssignment->SetUtilization(dUtilization);
    pAssignment->SetProductivity(1.0);
    pAssignment->SetEfficiency(1.0);
    pAssignment->SetAmount(1.0);
    pTask->GetResource().EditResourceVirtuals(nKind).InsertSorted(pAssignment);
    return pAssignment;
}

// The cells of the column whose text the list cannot draw whole: it draws a cell's text 4 px
// in from either edge, in the program's font family at 12 px unless the font names a size.
QStringList CutCells(const CVelmoraxListCtrlExt& list, int nColumn)
{
    const int nPixels = QApplication::font().pixelSize() > 0 ? QApplication::font().pixelSize() : 12;
    const QFontMetrics metrics(CDC::ToQFont(CDC::MakeLogFont(QApplication::font().family(), -nPixels)));
    QStringList cut;
    for (int nRow = 0; nRow < list.GetRowCount(); ++nRow) {
        const QString strText = list.GetItemString(nRow, nColumn);
        const int nNeed = metrics.horizontalAdvance(strText);
        const int nHave = list.GetCellTextRect(nRow, list.GetDisplayIndex(nColumn)).width();
        if (nNeed > nHave)
            cut.append(QStringLiteral("\"%1\" needs %2 px, has %3").arg(strText).arg(nNeed).arg(nHave));
    }
    return cut;
}

QList<int> EnabledIds(const CTaskResourcePage* pPage)
{
    QList<int> ids;
    const CVelmoraxListCtrlExt* pEnable = pPage->GetEnableList();
    for (int nRow = 0; nRow < pEnable->GetRowCount(); ++nRow)
        ids.append(int(qint64(pEnable->GetItemData(nRow))));
    return ids;
}

QString DateText(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).date().toString(QStringLiteral("dd.MM.yy"));
}
} // namespace

// The resource assignment pages of a task in the properties panel.
class CTaskResourcePagesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTaskResourcePagesTest);
    CPPUNIT_TEST(testPercentTexts);
    CPPUNIT_TEST(testAddKeepsIdOrder);
    CPPUNIT_TEST(testOkAppliesOneStepCancelChangesNothing);
    CPPUNIT_TEST(testRemovingASubstitutedEmployeeRemovesBoth);
    CPPUNIT_TEST(testRemovedIdAfterRemovingTwice);
    CPPUNIT_TEST(testMachineRoleBalance);
    CPPUNIT_TEST(testEmployeeRoleBalance);
    CPPUNIT_TEST(testRedistributionBoxFollowsTheProject);
    CPPUNIT_TEST(testPoolButtonOpensTheEditorOfThePool);
    CPPUNIT_TEST(testProjectStepsFollowThePoolsFinestStep);
    CPPUNIT_TEST(testTeamFreeCapacity);
    CPPUNIT_TEST(testSecondMachineOfAGroupIsRefused);
    CPPUNIT_TEST(testAlreadyAssignedAndLeavingEmployeeAreRefused);
    CPPUNIT_TEST(testSamePersonIsAddedAfterANotice);
    CPPUNIT_TEST(testCellRangesRefuseBadInput);
    CPPUNIT_TEST(testSaveDropsAssignmentsWithoutAmount);
    CPPUNIT_TEST(testTypingReloadsOnceAfterThePause);
    CPPUNIT_TEST(testEnabledRowsComeFromTheCache);
    CPPUNIT_TEST(testRoleTickRestrictsTheEmployees);
    CPPUNIT_TEST(testFilterHistory);
    CPPUNIT_TEST(testRandomAddAndRemoveKeepOrderAndUndo);
    CPPUNIT_TEST(testEmployeeNamesShowWhole);
    CPPUNIT_TEST(testCalendarListShowsWholeNames);
    CPPUNIT_TEST(testCalendarListNamesEachSource);
    CPPUNIT_TEST(testTeamsOfAFileWithItsOwnPool);
    CPPUNIT_TEST(testEfficiencyCellKeepsItsTenths);
    CPPUNIT_TEST_SUITE_END();

public:
    // Ratios as percent texts: rounded, but a ratio below 1 never shows 100.
    void testPercentTexts()
    {
        static const struct {
            double dRatio;
            const char* pszWhole;
            const char* pszOneDecimal;
        } cases[] = {
            {0.55, "55", "55"},  {0.99996, "99", "99"}, {0.996, "99", "99.6"}, {0.9996, "99", "99"},
            {1.0, "100", "100"}, {0.25, "25", "25"},    {1.5, "150", "150"},   {0.0, "0", "0"},
        };
        for (const auto& c : cases) {
            const std::string strCase = std::to_string(c.dRatio);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, QString::fromLatin1(c.pszWhole),
                                         CTaskResourcePage::PercentText(c.dRatio, 0));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, QString::fromLatin1(c.pszOneDecimal),
                                         CTaskResourcePage::PercentText(c.dRatio, 1));
        }
    }

    // Adding 1007 to 1003, 1005, 1009 puts it between 1005 and 1009; 1012 goes last.
    void testAddKeepsIdOrder()
    {
        CAssignProject p(1);
        for (int nId : {1003, 1005, 1009})
            AddDirect(p.Task(0), 3, nId, 1, 1.0);
        CTaskResourcePage* pPage = p.Open(0, 3);
        CPPUNIT_ASSERT_EQUAL(5, pPage->GetEnableList()->GetRowCount());
        AddById(pPage, 1007);
        CPPUNIT_ASSERT_EQUAL((QList<int>{1003, 1005, 1007, 1009}), CopyIds(p, 3));
        AddById(pPage, 1012);
        CPPUNIT_ASSERT_EQUAL((QList<int>{1003, 1005, 1007, 1009, 1012}), CopyIds(p, 3));
        // The selected list follows the copy, the new row selected.
        CPPUNIT_ASSERT_EQUAL(5, pPage->GetSelectedList()->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1.012"), pPage->GetSelectedList()->GetItemString(4, 0));
        CPPUNIT_ASSERT_EQUAL(4, pPage->GetSelectedList()->GetSelectedItem());
    }

    // Add a machine role, set its quantity in the cell: OK applies the task in one undo
    // step; the same edits and Cancel leave the project's bytes as they were.
    void testOkAppliesOneStepCancelChangesNothing()
    {
        for (const bool bOk : {true, false}) {
            CAssignProject p(2);
            CTaskResourcePage* pPage = p.Open(1, 4);
            const QByteArray before = p.Bytes();
            const int nUndo = p.UndoCount();
            AddById(pPage, 1001);
            EditCell(pPage, 0, 4, QStringLiteral("2"));
            CPPUNIT_ASSERT_EQUAL(2u, p.Copy()->GetResource().FindResourceVirtual(4, 1001)->GetQuantity());
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("2"), pPage->GetSelectedList()->GetItemString(0, 4));
            CPPUNIT_ASSERT_MESSAGE("the live task waits for OK",
                                   p.Task(1)->GetResource().GetResourceVirtuals(4).IsEmpty());
            if (bOk) {
                p.PressOk();
                CPPUNIT_ASSERT_EQUAL(nUndo + 1, p.UndoCount());
                // The live record made its lists at OK: read them anew.
                const CResourceVirtuals& live = p.Task(1)->GetResource().GetResourceVirtuals(4);
                CPPUNIT_ASSERT_EQUAL((QList<int>{1001}), Ids(live));
                CPPUNIT_ASSERT_EQUAL(2u, live.GetHead()->GetQuantity());
            } else {
                p.PressCancel();
                CPPUNIT_ASSERT_EQUAL(nUndo, p.UndoCount());
                CPPUNIT_ASSERT(p.Task(1)->GetResource().GetResourceVirtuals(4).IsEmpty());
                CPPUNIT_ASSERT(before == p.Bytes());
            }
        }
    }

    // Removing an employee that another employee stands in for removes both.
    void testRemovingASubstitutedEmployeeRemovesBoth()
    {
        CAssignProject p(1);
        AddDirect(p.Task(0), 2, 101, 1, 1.0);
        AddDirect(p.Task(0), 2, 201, 1, 1.0)->SetSubstitutionId(101);
        AddDirect(p.Task(0), 2, 301, 1, 1.0);
        CTaskResourcePage* pPage = p.Open(0, 2);
        CPPUNIT_ASSERT_EQUAL(3, pPage->GetSelectedList()->GetRowCount());
        // The stand-in's row names whom it stands in for and cannot be edited.
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Adler, Anna"), pPage->GetSelectedList()->GetItemString(1, 14));
        int nMode = 3;
        CTaskResourcePage::GetSelectedEditMode(nMode, 1, 9, pPage);
        CPPUNIT_ASSERT_EQUAL(0, nMode);
        RemoveById(pPage, 101);
        CPPUNIT_ASSERT_EQUAL((QList<int>{301}), CopyIds(p, 2));
        CPPUNIT_ASSERT_EQUAL(1, pPage->GetSelectedList()->GetRowCount());
    }

    // Removing 1005, adding it again and removing it again leaves the removed id at -1.
    void testRemovedIdAfterRemovingTwice()
    {
        CAssignProject p(1);
        for (int nId : {1003, 1005})
            AddDirect(p.Task(0), 3, nId, 1, 1.0);
        CTaskResourcePage* pPage = p.Open(0, 3);
        CPPUNIT_ASSERT_EQUAL(-1, pPage->GetRemovedId());
        RemoveById(pPage, 1005);
        CPPUNIT_ASSERT_EQUAL(1005, pPage->GetRemovedId());
        AddById(pPage, 1005);
        RemoveById(pPage, 1005);
        CPPUNIT_ASSERT_EQUAL(-1, pPage->GetRemovedId());
        RemoveById(pPage, 1003);
        CPPUNIT_ASSERT_EQUAL(1003, pPage->GetRemovedId());
    }

    // A role asking for 16 hours, hours as effort unit, on the employee page: staffed with 10
    // hours "-6", with 16 hours and 30 seconds "0" (within a minute), with 20 hours "+4".
    void testEmployeeRoleBalance()
    {
        static const struct {
            const char* pszName;
            qint64 nStaffed;
            const char* pszBalance;
        } cases[] = {
            {"short", 10 * 3600, "-6"},
            {"within a minute", 16 * 3600 + 30, "0"},
            {"over", 20 * 3600, "+4"},
        };
        for (const auto& c : cases) {
            CAssignProject p(1);
            p.Config().m_nScalePosVolume = 1;
            AddDirect(p.Task(0), 0, 1001, 1, 1.0)->SetVolume(16 * 3600);
            AddDirect(p.Task(0), 2, 201, 1, 1.0)->SetVolume(c.nStaffed);
            CTaskResourcePage* pPage = p.Open(0, 2);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromLatin1(c.pszBalance), pPage->GetBalance(1001));
            CIconEditListCtrlExt* pPrivate = pPage->GetPrivateList();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, pPrivate->GetRowCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromLatin1(c.pszBalance), pPrivate->GetItemString(0, 2));
        }
    }

    // The employee page's redistribution box: a project carrying the switch shows it ticked
    // and locked, a deadline-driven project unticked and locked, any other project the task's
    // own switch, open to change.
    void testRedistributionBoxFollowsTheProject()
    {
        static const struct {
            const char* pszName;
            int nProjectSwitch;
            int nDeadlineDriven;
            int nTaskSwitch;
            bool bEnabled;
            bool bChecked;
        } cases[] = {
            {"project switch", 1, 0, 0, false, true},
            {"deadline-driven", 0, 1, 1, false, false},
            {"task switch on", 0, 0, 1, true, true},
            {"task switch off", 0, 0, 0, true, false},
        };
        for (const auto& c : cases) {
            CAssignProject p(1);
            p.Root()->m_bRedistributionDynamic = c.nProjectSwitch;
            p.Root()->m_bTrustedScheduling = c.nDeadlineDriven;
            p.Task(0)->GetResource().SetRedistributionDynamic(c.nTaskSwitch);
            p.Open(0, 2);
            auto* pBox = p.Control<QAbstractButton>(CTaskEmployeePage::IDC_REDISTRIBUTION_DYNAMIC);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pBox != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bEnabled, pBox->isEnabled());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bChecked, pBox->isChecked());
        }
    }

    // The pool button of an assignment page: with the program's pool it reads "Resource
    // pool" and opens the main window's editor at the last focused record; with the
    // project's own copy of the pool it reads "Project pool" and opens the view's editor.
    void testPoolButtonOpensTheEditorOfThePool()
    {
        class CRecordingRunner : public IResourceSheetRunner
        {
        public:
            bool RunResourceSheet(CResourceReference&, const SResourceSheetRequest& request) override
            {
                m_requests.append(request);
                return false;
            }
            QList<SResourceSheetRequest> m_requests;
        };
        static const struct {
            const char* pszName;
            int nMode;
            int nCaption;
        } cases[] = {{"program's pool", 1, 25915}, {"project's pool", 0, 25910}};
        for (const auto& c : cases) {
            CAssignProject p(1);
            p.Root()->m_nReferenceMode = c.nMode;
            CTaskResourcePage* pPage = p.Open(0, 2);
            auto* pButton = qobject_cast<QAbstractButton*>(::GetDlgItem(pPage, 15255));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pButton != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, LoadResourceString(unsigned(c.nCaption)), pButton->text());
            CVelmoraxListCtrlExt* pEnable = pPage->GetEnableList();
            pEnable->SetSelectedItem(FindRow(*pEnable, 201));
            CPanelProject::Settle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 201, pPage->GetLastId());
            CRecordingRunner runner;
            IResourceSheetRunner* pPrevious = SetResourceSheetRunner(&runner);
            pButton->click();
            CPanelProject::Settle();
            SetResourceSheetRunner(pPrevious);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, int(runner.m_requests.size()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nCaption, runner.m_requests[0].nCaptionId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 2, runner.m_requests[0].nFilterKind);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, FormatResourceId(201, 100), runner.m_requests[0].strFilterText);
        }
    }

    // The project's general page offers the time steps up to the pool's finest calendar step
    // (shifts from 08:10 give 600 s: 1, 5 and 10 minutes), and the five duration units (text
    // 25433 left out) and five effort units with the configured ones chosen.
    void testProjectStepsFollowThePoolsFinestStep()
    {
        static const struct {
            const char* pszName;
            const char* pszShift;
            QList<qint64> steps;
        } cases[] = {
            {"whole hours", "08:00-12:00", {60, 300, 600, 900, 1800, 3600}},
            {"ten minutes", "08:10-12:00", {60, 300, 600}},
        };
        for (const auto& c : cases) {
            CAssignProject p(1);
            QString strPool = TestPool();
            strPool.replace(QStringLiteral("08:00-12:00"), QString::fromLatin1(c.pszShift));
            CPPUNIT_ASSERT(g_reference.m_pXmlDocument.LoadXml(strPool));
            g_reference.BuildCaches();
            p.Config().m_nStepTime = 300;
            p.Config().m_nScalePosDuration = 4;
            p.Config().m_nScalePosVolume = 2;
            p.fx.RetakePanel();
            p.pDoc->DialogPack(p.Root());
            CPanelProject::Settle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, p.Panel()->GetType());
            auto* pStep = p.Control<QComboBox>(CPackGeneralPage::IDC_STEP);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pStep != nullptr);
            QList<qint64> steps;
            for (int i = 0; i < pStep->count(); ++i) {
                steps.append(pStep->itemData(i).toLongLong());
                const unsigned nText = 25380 + 10 * unsigned(i);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, LoadResourceString(nText), pStep->itemText(i));
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, steps == c.steps);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qint64(300), pStep->currentData().toLongLong());
            auto* pDuration = p.Control<QComboBox>(CPackGeneralPage::IDC_DURATION_UNIT);
            auto* pEffort = p.Control<QComboBox>(CPackGeneralPage::IDC_EFFORT_UNIT);
            CPPUNIT_ASSERT(pDuration && pEffort);
            const unsigned arrDuration[] = {25431, 25432, 25434, 25435, 25436};
            CPPUNIT_ASSERT_EQUAL(5, pDuration->count());
            CPPUNIT_ASSERT_EQUAL(5, pEffort->count());
            for (int i = 0; i < 5; ++i) {
                CPPUNIT_ASSERT_EQUAL(LoadResourceString(arrDuration[i]), pDuration->itemText(i));
                // The unit is named as the task's duration label names it (a working day of the
                // calendar, not an elapsed day).
                CPPUNIT_ASSERT_EQUAL(LoadResourceString(25251 + unsigned(i)), pDuration->itemText(i));
                CPPUNIT_ASSERT_EQUAL(LoadResourceString(25437 + unsigned(i)), pEffort->itemText(i));
            }
            CPPUNIT_ASSERT_EQUAL(4, pDuration->currentIndex());
            CPPUNIT_ASSERT_EQUAL(2, pEffort->currentIndex());
        }
    }

    // A machine role asking for 2 machines on a task of 8 hours, hours as effort unit:
    // one machine of the role shows -8, three show +8, two 0.
    void testMachineRoleBalance()
    {
        static const struct {
            const char* pszName;
            QList<int> machines;
            const char* pszBalance;
        } cases[] = {
            {"one machine", {101}, "-8"},
            {"two machines", {101, 201}, "0"},
            {"three machines", {101, 201, 301}, "+8"},
        };
        for (const auto& c : cases) {
            CAssignProject p(1);
            p.Config().m_nScalePosVolume = 1;
            p.Task(0)->GetResource().SetDuration(8 * 3600);
            AddDirect(p.Task(0), 4, 1001, 2, 1.0);
            for (int nId : c.machines)
                AddDirect(p.Task(0), 5, nId, 1, 1.0);
            CTaskResourcePage* pPage = p.Open(0, 5);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 8 * 3600LL, qint64(p.Copy()->GetDuration()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromLatin1(c.pszBalance), pPage->GetBalance(1001));
            CIconEditListCtrlExt* pPrivate = pPage->GetPrivateList();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, pPrivate->GetRowCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromLatin1(c.pszBalance), pPrivate->GetItemString(0, 2));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringLiteral("2-100 %"), pPrivate->GetItemString(0, 1));
        }
    }

    // A team of productivity 2 on the task while another task loads it with 1.5 team units
    // shows 25 as free capacity in the selected list; availability 1 shows 100 without
    // the warning background.
    void testTeamFreeCapacity()
    {
        CAssignProject p(2);
        // The other task takes the team through the panel, with 1.5 team units.
        CTaskResourcePage* pPage = p.Open(0, 1);
        AddById(pPage, 1001);
        EditCell(pPage, 0, 7, QStringLiteral("1.5"));
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(1.5, p.Task(0)->GetResource().FindResourceVirtual(1, 1001)->GetProductivity());
        pPage = p.Open(1, 1);
        AddById(pPage, 1001);
        CResourceVirtual* pAssignment = p.Copy()->GetResource().FindResourceVirtual(1, 1001);
        CPPUNIT_ASSERT(pAssignment);
        EditCell(pPage, 0, 7, QStringLiteral("2"));
        CPPUNIT_ASSERT_EQUAL(2.0, pAssignment->GetProductivity());
        const double dLoad =
            p.Root()->GetResourceLoad(nullptr, 1, 1001, p.Copy()->GetStartTime(), p.Copy()->GetFinishTime());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.5, dLoad, 1e-9);
        CVelmoraxListCtrlExt* pSelected = pPage->GetSelectedList();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("25"), pSelected->GetItemString(0, 6));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("100"), pSelected->GetItemString(0, 5));
        COLORREF colourBack = 0xFFFFFF;
        COLORREF colourText = 0;
        CTaskResourcePage::GetSelectedCellColor(colourBack, colourText, false, 0, 5, pPage);
        CPPUNIT_ASSERT_EQUAL(COLORREF(0xFFFFFF), colourBack);
    }

    // A second machine of the pool group of an assigned one is refused with 25841 naming
    // the group, the lists stay; a machine of another group is taken.
    void testSecondMachineOfAGroupIsRefused()
    {
        CAssignProject p(1);
        AddDirect(p.Task(0), 5, 101, 1, 1.0);
        CTaskResourcePage* pPage = p.Open(0, 5);
        const int nEnableRows = pPage->GetEnableList()->GetRowCount();
        {
            CRecordingMessageBoxPresenter boxes;
            AddById(pPage, 102);
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("25841"), MessageIds(boxes));
            CPPUNIT_ASSERT(boxes.m_requests[0].strText.contains(QStringLiteral("Laser")));
        }
        CPPUNIT_ASSERT_EQUAL((QList<int>{101}), CopyIds(p, 5));
        CPPUNIT_ASSERT_EQUAL(1, pPage->GetSelectedList()->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(nEnableRows, pPage->GetEnableList()->GetRowCount());
        CRecordingMessageBoxPresenter boxes;
        AddById(pPage, 201);
        CPPUNIT_ASSERT_EQUAL(QString(), MessageIds(boxes));
        CPPUNIT_ASSERT_EQUAL((QList<int>{101, 201}), CopyIds(p, 5));
    }

    // A resource on the task already: 25841. An employee whose work ends before the task
    // does: 25875 with both dates; ending on the task's finish day is fine.
    void testAlreadyAssignedAndLeavingEmployeeAreRefused()
    {
        {
            CAssignProject p(1);
            AddDirect(p.Task(0), 3, 1005, 1, 1.0);
            CTaskResourcePage* pPage = p.Open(0, 3);
            CRecordingMessageBoxPresenter boxes;
            AddById(pPage, 1005);
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("25841"), MessageIds(boxes));
            CPPUNIT_ASSERT_EQUAL((QList<int>{1005}), CopyIds(p, 3));
        }
        static const struct {
            const char* pszName;
            qint64 nBeforeFinish;
            const char* pszIds;
        } cases[] = {{"leaves 15 days early", 15 * 86400, "25875"}, {"stays to the end", 0, ""}};
        for (const auto& c : cases) {
            CAssignProject p(1);
            const qint64 tFinish = p.Task(0)->GetFinishTime() - c.nBeforeFinish;
            if (c.nBeforeFinish > 0)
                p.ReloadPool(
                    QDateTime::fromSecsSinceEpoch(tFinish, Qt::UTC).date().toString(QStringLiteral("yyyy-MM-dd")));
            CTaskResourcePage* pPage = p.Open(0, 2);
            CRecordingMessageBoxPresenter boxes;
            AddById(pPage, 201);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromLatin1(c.pszIds), MessageIds(boxes));
            if (c.nBeforeFinish > 0) {
                const QString& strText = boxes.m_requests[0].strText;
                CPPUNIT_ASSERT_MESSAGE(qPrintable(strText), strText.contains(DateText(tFinish)));
                CPPUNIT_ASSERT_MESSAGE(qPrintable(strText), strText.contains(DateText(p.Copy()->GetFinishTime())));
                CPPUNIT_ASSERT(CopyIds(p, 2).isEmpty());
            } else {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, (QList<int>{201}), CopyIds(p, 2));
            }
        }
    }

    // A second employee record of a person on the task: notice 25839, added all the same.
    void testSamePersonIsAddedAfterANotice()
    {
        CAssignProject p(1);
        AddDirect(p.Task(0), 2, 101, 1, 1.0);
        CTaskResourcePage* pPage = p.Open(0, 2);
        CRecordingMessageBoxPresenter boxes;
        AddById(pPage, 102);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("25839"), MessageIds(boxes));
        CPPUNIT_ASSERT_EQUAL((QList<int>{101, 102}), CopyIds(p, 2));
    }

    // Team productivity 0.05 and role utilisation 0.005 % are refused by the cells (24570)
    // and change nothing.
    void testCellRangesRefuseBadInput()
    {
        static const struct {
            const char* pszName;
            int nKind;
            int nId;
            int nColumn;
            const char* pszTyped;
        } cases[] = {
            {"team productivity", 1, 1001, 7, "0.05"},
            {"role utilisation", 0, 1001, 5, "0.005"},
        };
        for (const auto& c : cases) {
            CAssignProject p(1);
            CTaskResourcePage* pPage = p.Open(0, c.nKind);
            AddById(pPage, c.nId);
            const QString strBefore = pPage->GetSelectedList()->GetItemString(0, c.nColumn);
            CResourceVirtual* pAssignment = p.Copy()->GetResource().FindResourceVirtual(c.nKind, c.nId);
            const double dProductivity = pAssignment->GetProductivity();
            const double dUtilization = pAssignment->GetUtilization();
            CRecordingMessageBoxPresenter boxes;
            EditCell(pPage, 0, c.nColumn, QString::fromLatin1(c.pszTyped));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringLiteral("24570"), MessageIds(boxes));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, strBefore, pPage->GetSelectedList()->GetItemString(0, c.nColumn));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, dProductivity, pAssignment->GetProductivity());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, dUtilization, pAssignment->GetUtilization());
        }
    }

    // Saving drops the assignments without amount after 26680, the lower one first; a
    // material without amount stays.
    void testSaveDropsAssignmentsWithoutAmount()
    {
        CAssignProject p(1);
        AddDirect(p.Task(0), 4, 1001, 0, 1.0);
        AddDirect(p.Task(0), 3, 1003, 1, 1.0)->SetAmount(0.0);
        AddDirect(p.Task(0), 2, 101, 1, 0.0);
        AddDirect(p.Task(0), 2, 201, 1, 0.0);
        AddDirect(p.Task(0), 2, 301, 1, 1.0);
        p.Open(0, 4);
        p.Activate(3);
        p.Activate(2);
        CRecordingMessageBoxPresenter boxes;
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("26680,26680,26680"), MessageIds(boxes));
        CPPUNIT_ASSERT(boxes.m_requests[0].strText.contains(QStringLiteral("Berg")));
        CPPUNIT_ASSERT(boxes.m_requests[1].strText.contains(QStringLiteral("Adler")));
        CPPUNIT_ASSERT(boxes.m_requests[2].strText.contains(QStringLiteral("Cutter")));
        const CResource& live = p.Task(0)->GetResource();
        CPPUNIT_ASSERT_EQUAL((QList<int>{301}), Ids(live.GetResourceVirtuals(2)));
        CPPUNIT_ASSERT(live.GetResourceVirtuals(4).IsEmpty());
        CPPUNIT_ASSERT_EQUAL((QList<int>{1003}), Ids(live.GetResourceVirtuals(3)));
    }

    // Three letters typed within the pause reload the enabled list once, with all three.
    void testTypingReloadsOnceAfterThePause()
    {
        CAssignProject p(1);
        CTaskResourcePage* pPage = p.Open(0, 2);
        CPPUNIT_ASSERT_EQUAL(4, pPage->GetEnableList()->GetRowCount());
        const int nReloads = pPage->GetEnableReloadCount();
        QLineEdit* pEdit = pPage->GetStartFilterCombo()->lineEdit();
        CPPUNIT_ASSERT(pEdit);
        pEdit->setFocus();
        QTest::keyClicks(pEdit, QStringLiteral("Adl"));
        CPPUNIT_ASSERT_EQUAL(nReloads, pPage->GetEnableReloadCount());
        QTRY_VERIFY_WITH_TIMEOUT(pPage->GetEnableReloadCount() > nReloads, 20000);
        // The timer is single-shot: nothing more comes however long we wait.
        QTest::qWait(2 * CBaseResourcePage::nFilterDelayMs);
        CPPUNIT_ASSERT_EQUAL(nReloads + 1, pPage->GetEnableReloadCount());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Adl"), pPage->GetStartFilter());
        CPPUNIT_ASSERT_EQUAL(2, pPage->GetEnableList()->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(2, pPage->GetFound());
    }

    // A second task of the same kind keeps the enabled rows without searching; the pool's
    // reload empties the caches and the next load searches again.
    void testEnabledRowsComeFromTheCache()
    {
        CAssignProject p(2);
        CTaskResourcePage* pPage = p.Open(0, 3);
        const int nReloads = pPage->GetEnableReloadCount();
        CPPUNIT_ASSERT_EQUAL(5, CEnabledListCache::Get(0, 3)->GetRowCount());
        p.Open(1, 3);
        CPPUNIT_ASSERT_EQUAL(nReloads, pPage->GetEnableReloadCount());
        CPPUNIT_ASSERT_EQUAL(5, pPage->GetEnableList()->GetRowCount());
        p.Panel()->ClearResource();
        CPPUNIT_ASSERT(CEnabledListCache::Get(0, 3)->IsEmpty());
        CPPUNIT_ASSERT_EQUAL(0, pPage->GetEnableList()->GetRowCount());
        p.Open(0, 3);
        CPPUNIT_ASSERT_EQUAL(nReloads + 1, pPage->GetEnableReloadCount());
        CPPUNIT_ASSERT_EQUAL(5, pPage->GetEnableList()->GetRowCount());
    }

    // The roles of the task restrict the employees: the first role is ticked by itself;
    // the employee page searches again when another task asks for other roles.
    void testRoleTickRestrictsTheEmployees()
    {
        CAssignProject p(2);
        AddDirect(p.Task(0), 0, 1001, 1, 1.0);
        AddDirect(p.Task(1), 0, 1002, 1, 1.0);
        CTaskResourcePage* pPage = p.Open(0, 2);
        CPPUNIT_ASSERT_EQUAL(1, pPage->GetPrivateList()->GetRowCount());
        CPPUNIT_ASSERT(pPage->IsPrivateTicked(0));
        QList<qint64> ids;
        for (int nRow = 0; nRow < pPage->GetEnableList()->GetRowCount(); ++nRow)
            ids.append(qint64(pPage->GetEnableList()->GetItemData(nRow)));
        CPPUNIT_ASSERT_EQUAL((QList<qint64>{101, 201}), ids);
        const int nReloads = pPage->GetEnableReloadCount();
        p.Open(1, 2);
        CPPUNIT_ASSERT_EQUAL(nReloads + 1, pPage->GetEnableReloadCount());
        ids.clear();
        for (int nRow = 0; nRow < pPage->GetEnableList()->GetRowCount(); ++nRow)
            ids.append(qint64(pPage->GetEnableList()->GetItemData(nRow)));
        CPPUNIT_ASSERT_EQUAL((QList<qint64>{102, 301}), ids);
        // Unticking the role lifts the restriction.
        pPage->GetPrivateList()->SetSelectedItem(0);
        pPage->OnPrivateSetIconFalse();
        CPPUNIT_ASSERT_EQUAL(4, pPage->GetEnableList()->GetRowCount());
    }

    // The history holds at most ten texts, newest first, without repeats in other case.
    void testFilterHistory()
    {
        CAssignProject p(1);
        CTaskResourcePage* pPage = p.Open(0, 3);
        QStringList& history = pPage->GetFilterHistory();
        history.clear();
        for (int n = 1; n <= 11; ++n) {
            pPage->GetStartFilterCombo()->setEditText(QStringLiteral("plate %1").arg(n));
            pPage->AddFilter();
        }
        CPPUNIT_ASSERT_EQUAL(10, int(history.size()));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("plate 11"), history.first());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("plate 2"), history.last());
        pPage->GetStartFilterCombo()->setEditText(QStringLiteral("PLATE 5"));
        pPage->AddFilter();
        CPPUNIT_ASSERT_EQUAL(10, int(history.size()));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("PLATE 5"), history.first());
        CPPUNIT_ASSERT_EQUAL(1, int(history.filter(QStringLiteral("plate 5"), Qt::CaseInsensitive).size()));
        history.clear();
    }

    // Random adds and removes on the material and machine-role pages keep the copy's list
    // in ascending id order and equal to a plain set kept alongside; OK makes one undo step
    // and undo gives the project's bytes back.
    void testRandomAddAndRemoveKeepOrderAndUndo()
    {
        QRandomGenerator random(20261215);
        const QList<int> pool = {1003, 1005, 1007, 1009, 1012};
        for (int nRound = 0; nRound < 6; ++nRound) {
            CAssignProject p(1);
            CTaskResourcePage* pPage = p.Open(0, 3);
            const QByteArray before = p.Bytes();
            const int nUndo = p.UndoCount();
            std::set<int> model;
            for (int nStep = 0; nStep < 25; ++nStep) {
                const int nId = pool[int(random.bounded(pool.size()))];
                CRecordingMessageBoxPresenter boxes;
                if (random.bounded(3) != 0 || model.count(nId) == 0) {
                    AddById(pPage, nId);
                    CPPUNIT_ASSERT_EQUAL(model.count(nId) ? QStringLiteral("25841") : QString(), MessageIds(boxes));
                    model.insert(nId);
                } else {
                    RemoveById(pPage, nId);
                    model.erase(nId);
                }
                const QList<int> expected(model.begin(), model.end());
                CPPUNIT_ASSERT_EQUAL(expected, CopyIds(p, 3));
                CPPUNIT_ASSERT_EQUAL(int(model.size()), pPage->GetSelectedList()->GetRowCount());
            }
            if (model.empty())
                AddById(pPage, pool.first());
            p.PressOk();
            CPPUNIT_ASSERT_EQUAL(nUndo + 1, p.UndoCount());
            CPPUNIT_ASSERT(before != p.Bytes());
            p.pDoc->OnEditUndo();
            CPanelProject::Settle();
            CPPUNIT_ASSERT(before == p.Bytes());
        }
    }

    // The employee page's name columns show whole names. Narrower than the sum of its
    // columns, a list keeps its name column as wide as its longest name and scrolls; wider,
    // the name column takes what the other columns leave, and again when the panel is
    // resized.
    void testEmployeeNamesShowWhole()
    {
        CAssignProject p(1);
        for (int nId : {101, 201, 301})
            AddDirect(p.Task(0), 2, nId, 1, 1.0);
        CMainFrame* pFrame = p.fx.Frame();
        pFrame->resize(1000, 800);
        CPanelProject::Settle();
        CTaskResourcePage* pPage = p.Open(0, 2);
        pPage->StretchColumns();
        CVelmoraxListCtrlExt* pEnable = pPage->GetEnableList();
        CVelmoraxListCtrlExt* pSelected = pPage->GetSelectedList();
        CPPUNIT_ASSERT_EQUAL(4, pEnable->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Conrad, Carl"), pSelected->GetItemString(2, 1));
        const std::pair<const char*, CVelmoraxListCtrlExt*> lists[] = {{"enabled", pEnable}, {"selected", pSelected}};
        for (const auto& [pszList, pList] : lists) {
            CPPUNIT_ASSERT_MESSAGE(pszList, pList->GetTotalColumnWidth() > pList->viewport()->width());
            const QStringList cut = CutCells(*pList, 1);
            CPPUNIT_ASSERT_MESSAGE(std::string(pszList) + ": " + cut.join(u'\n').toStdString(), cut.isEmpty());
        }
        // Resized wider, then narrow again, without another page load.
        for (const int nWidth : {2600, 1000}) {
            pFrame->resize(nWidth, 800);
            CPanelProject::Settle();
            for (const auto& [pszList, pList] : lists) {
                const std::string strCase = std::string(pszList) + " at " + std::to_string(nWidth);
                const QStringList cut = CutCells(*pList, 1);
                CPPUNIT_ASSERT_MESSAGE(strCase + ": " + cut.join(u'\n').toStdString(), cut.isEmpty());
                const int nClient = pList->viewport()->width();
                if (nWidth > 1000) {
                    // Filling the list, with room kept for a vertical scroll bar.
                    CPPUNIT_ASSERT_MESSAGE(strCase, pList->GetTotalColumnWidth() <= nClient);
                    CPPUNIT_ASSERT_MESSAGE(strCase,
                                           pList->GetTotalColumnWidth() >= nClient - g_settings.nScrollBarWidth);
                } else {
                    CPPUNIT_ASSERT_MESSAGE(strCase, pList->GetTotalColumnWidth() > nClient);
                }
            }
        }
    }

    // The general page's list of the task's calendars shows the calendar's name and the
    // employees' names whole, though the list is narrower than its columns.
    void testCalendarListShowsWholeNames()
    {
        CAssignProject p(1);
        for (int nId : {101, 201, 301})
            AddDirect(p.Task(0), 2, nId, 1, 1.0);
        p.fx.RetakePanel();
        p.pDoc->DialogTask(p.Task(0));
        CPanelProject::Settle();
        p.Panel()->SetActivePage(0);
        CPanelProject::Settle();
        auto* pList = p.Control<CVelmoraxListCtrlExt>(CTaskGeneralPage::IDC_EMPLOYEE_CALENDARS);
        CPPUNIT_ASSERT(pList);
        CPPUNIT_ASSERT_EQUAL(4, pList->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Standard"), pList->GetItemString(0, 1));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1.01 Adler, Anna"), pList->GetItemString(1, 1));
        CPPUNIT_ASSERT(pList->GetTotalColumnWidth() > pList->viewport()->width());
        const QStringList cut = CutCells(*pList, 1);
        CPPUNIT_ASSERT_MESSAGE(cut.join(u'\n').toStdString(), cut.isEmpty());
    }

    // The general page's list of the task's calendars: its column titles, and for each
    // assigned resource where its calendar comes from. An employee works on the calendar of
    // its person, even in a team; a team on its own calendar is on its team's calendar.
    void testCalendarListNamesEachSource()
    {
        static const struct {
            const char* pszName;
            int nKind;
            int nId;
            bool bPrimary;
            unsigned nSource;
        } cases[] = {
            {"employee of a person with a calendar, in a team", 2, 101, false, 26005},
            {"employee without a team", 2, 201, false, 26005},
            {"team with a calendar", 1, 1001, false, 26006},
            {"employee on the task's calendar", 2, 101, true, 26007},
            {"team on the task's calendar", 1, 1002, true, 26007},
        };
        for (const auto& c : cases) {
            CAssignProject p(1);
            p.Task(0)->m_nCalendarId = 1;
            p.Task(0)->m_bPrimaryCalendar = c.bPrimary ? 1 : 0;
            AddDirect(p.Task(0), c.nKind, c.nId, 1, 1.0);
            p.fx.RetakePanel();
            p.pDoc->DialogTask(p.Task(0));
            CPanelProject::Settle();
            p.Panel()->SetActivePage(0);
            CPanelProject::Settle();
            auto* pList = p.Control<CVelmoraxListCtrlExt>(CTaskGeneralPage::IDC_EMPLOYEE_CALENDARS);
            CPPUNIT_ASSERT(pList);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 2, pList->GetRowCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringLiteral("1"), pList->GetItemString(0, 0));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, LoadResourceString(c.nSource), pList->GetItemString(1, 4));
            const unsigned arrTitles[] = {24160, 24015, 24030, 24017, 24018};
            CPPUNIT_ASSERT_EQUAL(5, pList->GetColumnCountExt());
            for (int nColumn = 0; nColumn < 5; ++nColumn) {
                const QString strTitle = LoadResourceString(arrTitles[nColumn]);
                CPPUNIT_ASSERT(!strTitle.isEmpty());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, strTitle, pList->GetColumn(nColumn)->m_strTitle);
            }
        }
    }

    // A file that brings its own pool of three teams, opened after the team page showed the
    // two teams of the program's pool: the page lists the file's three teams.
    void testTeamsOfAFileWithItsOwnPool()
    {
        CAssignProject p(1);
        CPPUNIT_ASSERT_EQUAL(2, p.Open(0, 1)->GetEnableList()->GetRowCount());
        CResourceReference own;
        const QString strThird = QStringLiteral("<team id=\"1003\" code=\"T1003\" name=\"Team C\" email=\"\" "
                                                "idref_calendar=\"1\" calendar_exeption=\"\" calendar_cycle=\"\" "
                                                "type_productivity=\"0\" productivity=\"1\" cost=\"0\" notes=\"\"/>");
        QString strPool = TestPool();
        strPool.replace(QStringLiteral("max_id=\"1002\" name=\"Assembly\">"),
                        QStringLiteral("max_id=\"1003\" name=\"Assembly\">"));
        strPool.replace(QStringLiteral("</team_group></teams>"), strThird + QStringLiteral("</team_group></teams>"));
        CPPUNIT_ASSERT(own.m_pXmlDocument.LoadXml(strPool));
        own.BuildCaches();
        p.Root()->SetReference(0, &own);
        p.Root()->m_nTypeReference = 0;
        QTemporaryDir folder;
        const QString strPath = folder.filePath(QStringLiteral("own.kpj"));
        CPPUNIT_ASSERT(p.pDoc->OnSaveDocument(strPath));
        CKalmoroDoc* pOpened = p.fx.tmpl.OpenDocumentFile(strPath, false);
        CPPUNIT_ASSERT(pOpened);
        p.pDoc = pOpened;
        CPPUNIT_ASSERT_EQUAL(0, p.Root()->GetRootReferenceMode());
        CTaskResourcePage* pPage = p.Open(0, 1);
        CPPUNIT_ASSERT_EQUAL((QList<int>{1001, 1002, 1003}), EnabledIds(pPage));
    }

    // An assignment's efficiency of 0.755 shows 75.5 on the employee page. Leaving the cell
    // unchanged is no input error and keeps 0.755; a typed value is kept in whole percents.
    void testEfficiencyCellKeepsItsTenths()
    {
        CAssignProject p(1);
        AddDirect(p.Task(0), 2, 101, 1, 1.0)->SetEfficiency(0.755);
        CTaskResourcePage* pPage = p.Open(0, 2);
        CVelmoraxListCtrlExt* pSelected = pPage->GetSelectedList();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("75.5"), pSelected->GetItemString(0, 8));
        static const struct {
            const char* pszTyped;
            double dEfficiency;
            const char* pszShown;
        } cases[] = {
            {"75.5", 0.755, "75.5"}, {"80", 0.8, "80"}, {"80.4", 0.8, "80"}, {"99.6", 1.0, "100"}, {"120", 1.2, "120"},
        };
        for (const auto& c : cases) {
            CRecordingMessageBoxPresenter boxes;
            EditCell(pPage, 0, 8, QString::fromLatin1(c.pszTyped));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszTyped, QString(), MessageIds(boxes));
            CPPUNIT_ASSERT_MESSAGE(c.pszTyped, pSelected->GetEditingColumn() == nullptr);
            const CResourceVirtual* pAssignment = p.Copy()->GetResource().FindResourceVirtual(2, 101);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszTyped, c.dEfficiency, pAssignment->GetEfficiency(), 1e-12);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszTyped, QString::fromLatin1(c.pszShown), pSelected->GetItemString(0, 8));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskResourcePagesTest, "PropertiesPanel");
