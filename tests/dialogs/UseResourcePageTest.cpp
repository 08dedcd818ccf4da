// The resource pages of the properties panel: the pool group of the selected resource, its
// row highlighted and selected, the cell texts, and a failing pool query that leaves the
// list empty instead of ending the panel.
#include "dialogs/UseResourcePage.h"
#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/TaskInfo.h"
#include "Main/MainFrm.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/UseEmployeeCalendarPage.h"
#include "dialogs/UseEmployeePage.h"
#include "dialogs/UseEmployeeTeamPage.h"
#include "dialogs/UseTeamPage.h"
#include "foundation/ColorHls.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "tests/dialogs/PropertiesPanelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

namespace
{
// The page of the panel's sheet of that class.
template <class T> T* FindPage(CSuperDialog* pPanel)
{
    for (int i = 0; i < pPanel->GetPageCount(); ++i) {
        if (auto* pPage = dynamic_cast<T*>(pPanel->GetPage(i))) {
            pPanel->SetActivePage(i);
            CPanelProject::Settle();
            return pPage;
        }
    }
    return nullptr;
}

QStringList Column(const CVelmoraxListCtrlExt* pList, int nColumn)
{
    QStringList list;
    for (int r = 0; r < pList->GetRowCount(); ++r)
        list << pList->GetItemString(r, nColumn);
    return list;
}

// The cells of those columns whose text is wider than the column.
QStringList CutCells(const CVelmoraxListCtrlExt* pList, const QList<int>& columns)
{
    QStringList cut;
    const QFontMetrics fm(pList->font());
    for (int nColumn : columns) {
        const int nWidth = pList->GetPositionWidth(pList->GetDisplayIndex(nColumn));
        for (int r = 0; r < pList->GetRowCount(); ++r) {
            const QString strText = pList->GetItemString(r, nColumn);
            // The cell's text stands 4 pixels in from either side.
            if (fm.horizontalAdvance(strText) + 8 > nWidth)
                cut << QStringLiteral("row %1 column %2 \"%3\" in %4 px").arg(r).arg(nColumn).arg(strText).arg(nWidth);
        }
    }
    return cut;
}

COLORREF Background(CVelmoraxListCtrlExt* pList, int nRow)
{
    COLORREF colourBack = 0x123456, colourText = 0;
    pList->m_pfnColorCallback(colourBack, colourText, false, nRow, 1, pList->m_pColorContext);
    return colourBack;
}

// An employee page whose pool query is not valid XPath.
class CBrokenQueryPage : public CUseEmployeePage
{
public:
    QString GetResourceQuery() const override { return QStringLiteral("employees/employee_group[@id='"); }
};
} // namespace

class CUseResourcePageTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CUseResourcePageTest);
    CPPUNIT_TEST(testEmployeeGroupRowsAndHighlight);
    CPPUNIT_TEST(testSelectedShade);
    CPPUNIT_TEST(testTeamMembersAndTeams);
    CPPUNIT_TEST(testFailingPoolQueryLeavesAnEmptyList);
    CPPUNIT_TEST(testEmployeeCalendars);
    CPPUNIT_TEST(testListsFillTheirPages);
    CPPUNIT_TEST(testPersonColumnNamesNoRole);
    CPPUNIT_TEST_SUITE_END();

public:
    void testEmployeeGroupRowsAndHighlight()
    {
        CPanelProject p(1);
        p.pDoc->DialogUseResource(2, 1102);
        CPanelProject::Settle();
        auto* pPage = FindPage<CUseEmployeePage>(p.Panel());
        CPPUNIT_ASSERT(pPage != nullptr);
        CVelmoraxListCtrlExt* pList = pPage->GetList();
        // Both employments of the person, in document order; the selected one is selected.
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("11.01"), QStringLiteral("11.02")}), Column(pList, 0));
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("X, Y"), QStringLiteral("X, Y")}), Column(pList, 1));
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("E-1"), QStringLiteral("E-2")}), Column(pList, 2));
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("Assembly - Team A"), QStringLiteral("Assembly - Team A")}),
                             Column(pList, 5));
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("80"), QStringLiteral("120")}), Column(pList, 7));
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("50.00"), QStringLiteral("70.00")}), Column(pList, 8));
        CPPUNIT_ASSERT_EQUAL(1, pList->GetSelectedItem());
        CPPUNIT_ASSERT_EQUAL(1102, pPage->GetLastId());
        // The panel's header names the resource.
        CPPUNIT_ASSERT_EQUAL(std::string("X, Y"), p.Control<QLineEdit>(CSuperDialog::IDC_NAME)->text().toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("E-2"), p.Control<QLineEdit>(CSuperDialog::IDC_CODE)->text().toStdString());
        const COLORREF nHighlight = g_settings.colorrefHighlight;
        CPPUNIT_ASSERT_EQUAL(CUseResourcePage::SelectedShade(nHighlight), Background(pList, 1));
        CPPUNIT_ASSERT_EQUAL(COLORREF(0x123456), Background(pList, 0));
        // Another row selected: the resource's row turns to the plain highlight.
        pList->SetSelectedItem(0);
        CPPUNIT_ASSERT_EQUAL(nHighlight, Background(pList, 1));
        // The notes column stays hidden.
        CPPUNIT_ASSERT(!pList->IsColumnVisible(9));
    }

    // The column of the persons' names is not headed as a role: the role has a column of its
    // own, and the heading is read whole in its column.
    void testPersonColumnNamesNoRole()
    {
        CPanelProject p(1);
        p.pDoc->DialogUseResource(2, 1102);
        CPanelProject::Settle();
        struct SCase {
            const char* name;
            CVelmoraxListCtrlExt* pList;
        };
        auto* pEmployee = FindPage<CUseEmployeePage>(p.Panel());
        auto* pMembers = FindPage<CUseEmployeeTeamPage>(p.Panel());
        CPPUNIT_ASSERT(pEmployee && pMembers);
        const SCase cases[] = {{"employee", pEmployee->GetList()}, {"team members", pMembers->GetList()}};
        const QString strRoleKind = GetResourceKindText(0);
        CPPUNIT_ASSERT(!strRoleKind.isEmpty());
        for (const SCase& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QStringLiteral("X, Y"), c.pList->GetItemString(0, 1));
            const QString strPerson = c.pList->GetColumn(1)->m_strTitle;
            const QString strRole = c.pList->GetColumn(6)->m_strTitle;
            CPPUNIT_ASSERT_MESSAGE(c.name, !strPerson.isEmpty());
            CPPUNIT_ASSERT_MESSAGE(c.name, strPerson != strRole);
            CPPUNIT_ASSERT_MESSAGE(c.name, strPerson != strRoleKind);
        }
    }

    void testSelectedShade()
    {
        const struct {
            int nLuminance;
            int nShade;
        } arrCases[] = {{40, 0}, {230, 160}, {120, 74}, {46, 0}, {206, 160}};
        for (const auto& c : arrCases) {
            const COLORREF colour = HlsToRgb(80, c.nLuminance, 200);
            quint8 nHue = 0, nLuminance = 0, nSaturation = 0;
            RgbToHls(colour, nHue, nLuminance, nSaturation);
            quint8 nHue2 = 0, nShade = 0, nSaturation2 = 0;
            RgbToHls(CUseResourcePage::SelectedShade(colour), nHue2, nShade, nSaturation2);
            CPPUNIT_ASSERT_MESSAGE(std::to_string(c.nLuminance), std::abs(int(nShade) - c.nShade) <= 1);
        }
    }

    void testTeamMembersAndTeams()
    {
        CPanelProject p(1);
        p.pDoc->DialogUseResource(1, 11002);
        CPanelProject::Settle();
        auto* pTeams = FindPage<CUseTeamPage>(p.Panel());
        CPPUNIT_ASSERT(pTeams != nullptr);
        CVelmoraxListCtrlExt* pList = pTeams->GetList();
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("Team A"), QString(), QStringLiteral("Crew")}),
                             Column(pList, 3));
        CPPUNIT_ASSERT_EQUAL(
            QStringList({QStringLiteral("Assembly"), QStringLiteral("Assembly"), QStringLiteral("Assembly")}),
            Column(pList, 1));
        CPPUNIT_ASSERT_EQUAL(1, pList->GetSelectedItem());
        CPPUNIT_ASSERT_EQUAL(std::string("3.5"), pList->GetItemString(1, 7).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("99.00"), pList->GetItemString(1, 8).toStdString());
        // The team's members.
        auto* pMembers = FindPage<CUseEmployeeTeamPage>(p.Panel());
        CPPUNIT_ASSERT(pMembers != nullptr);
        CPPUNIT_ASSERT(pMembers->GetResourceQuery().endsWith(QStringLiteral("[ @idref_team='11002' ]")));
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("12.01")}), Column(pMembers->GetList(), 0));
        // An employee's team: both employments of X, Y are in team 11001.
        p.pDoc->DialogUseResource(2, 1101);
        CPanelProject::Settle();
        pMembers = FindPage<CUseEmployeeTeamPage>(p.Panel());
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("11.01"), QStringLiteral("11.02")}),
                             Column(pMembers->GetList(), 0));
        CPPUNIT_ASSERT_EQUAL(0, pMembers->GetList()->GetSelectedItem());
        // An employee without a team asks for team -1, which no employee has.
        p.pDoc->DialogUseResource(2, 1301);
        CPanelProject::Settle();
        pMembers = FindPage<CUseEmployeeTeamPage>(p.Panel());
        CPPUNIT_ASSERT(pMembers->GetResourceQuery().endsWith(QStringLiteral("[ @idref_team='-1' ]")));
        CPPUNIT_ASSERT_EQUAL(0, pMembers->GetList()->GetRowCount());
    }

    void testFailingPoolQueryLeavesAnEmptyList()
    {
        CPanelProject p(1);
        p.pDoc->DialogUseResource(2, 1101);
        CPanelProject::Settle();
        CBrokenQueryPage page;
        page.SetSuperDialog(p.Panel());
        CPPUNIT_ASSERT(page.Create());
        page.Load();
        CPPUNIT_ASSERT(page.GetList() != nullptr);
        CPPUNIT_ASSERT_EQUAL(0, page.GetList()->GetRowCount());
        CPPUNIT_ASSERT(!page.IsLoadPending());
    }

    // Employee 1201 works on calendar 2 ("Early", 06:00-14:00); a task with its own calendar
    // keeps the project's calendar 1 ("Standard").
    void testEmployeeCalendars()
    {
        CPanelProject p(3);
        for (int n = 0; n < 3; ++n)
            p.Task(n)->m_strName = QStringLiteral("Task %1").arg(n + 1);
        p.Task(1)->m_bPrimaryCalendar = 1;
        CTaskInfos infos;
        for (int n = 0; n < 3; ++n)
            infos.AddTail(new CTaskInfo(p.Task(n)));
        SPropertiesContext context;
        context.pDocument = p.pDoc;
        context.pMainPack = p.Root();
        context.pPack = p.Root();
        context.pTaskInfos = &infos;
        context.nResourceKind = 2;
        context.nValue = 1201;
        p.Panel()->SetContext(context);
        p.Panel()->SetType(23, 0, -1);
        CPanelProject::Settle();
        auto* pPage = FindPage<CUseEmployeeCalendarPage>(p.Panel());
        CPPUNIT_ASSERT(pPage != nullptr);
        CIconEditListCtrlExt* pList = pPage->GetCalendarList();
        const int nProject = p.Root()->GetCalendarId(true);
        CPPUNIT_ASSERT_EQUAL(1, nProject);
        // Calendar rows by id, each followed by its tasks.
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("1"), QStringLiteral(" 2"), QStringLiteral("2"),
                                          QStringLiteral(" 1"), QStringLiteral(" 3")}),
                             Column(pList, 0));
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("Standard"), QStringLiteral("Task 2"), QStringLiteral("Early"),
                                          QStringLiteral("Task 1"), QStringLiteral("Task 3")}),
                             Column(pList, 1));
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(26005).toStdString(), pList->GetItemString(3, 4).toStdString());
        CPPUNIT_ASSERT(pList->GetItemString(1, 4) != pList->GetItemString(3, 4));
        CPPUNIT_ASSERT_EQUAL(FormatValueWithStringUnit(40), pList->GetItemString(0, 2));
        CPPUNIT_ASSERT_EQUAL(FormatValueWithStringUnit(40), pList->GetItemString(2, 2));
        CPPUNIT_ASSERT_EQUAL(FormatValueWithStringUnit(8), pList->GetItemString(2, 3));
        // The weekday list follows the selected calendar row; a task row shows its calendar.
        CIconEditListCtrlExt* pWeekdays = pPage->GetWeekdayList();
        CPPUNIT_ASSERT_EQUAL(7, pWeekdays->GetRowCount());
        const int nMonday = g_settings.nFirstDayOfWeek == 2 ? 0 : 1;
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(25131), pWeekdays->GetItemString(nMonday, 0));
        CPPUNIT_ASSERT_EQUAL(FormatValueWithStringUnit(8), pWeekdays->GetItemString(nMonday, 1));
        pPage->OnListCalendarSelect(3);
        CPPUNIT_ASSERT_EQUAL(FormatValueWithStringUnit(8), pWeekdays->GetItemString(nMonday, 1));
        CPPUNIT_ASSERT_EQUAL(std::string("06:00-14:00"), pWeekdays->GetItemString(nMonday, 2).toStdString());
        // A day without shift has the weekend background, a working day white.
        const int nSunday = g_settings.nFirstDayOfWeek == 2 ? 6 : 0;
        COLORREF colourBack = 0, colourText = 0;
        pWeekdays->m_pfnColorCallback(colourBack, colourText, false, nSunday, 0, pWeekdays->m_pColorContext);
        CPPUNIT_ASSERT_EQUAL(g_settings.Calendar.colorrefWeekend, colourBack);
        pWeekdays->m_pfnColorCallback(colourBack, colourText, false, nMonday, 0, pWeekdays->m_pColorContext);
        CPPUNIT_ASSERT_EQUAL(COLORREF(0xFFFFFF), colourBack);
        // The hours columns show their texts whole.
        const QStringList cut = CutCells(pList, {2, 3}) + CutCells(pWeekdays, {1});
        CPPUNIT_ASSERT_MESSAGE(cut.join(u'\n').toStdString(), cut.isEmpty());
        p.Panel()->SetType(5, 0, -1);
    }

    // The lists of the employee's pages fill their pages, also after the panel grew.
    void testListsFillTheirPages()
    {
        CPanelProject p(3);
        CTaskInfos infos;
        for (int n = 0; n < 3; ++n)
            infos.AddTail(new CTaskInfo(p.Task(n)));
        SPropertiesContext context;
        context.pDocument = p.pDoc;
        context.pMainPack = p.Root();
        context.pPack = p.Root();
        context.pTaskInfos = &infos;
        context.nResourceKind = 2;
        context.nValue = 1101;
        p.Panel()->SetContext(context);
        p.Panel()->SetType(23, 0, -1);
        CPanelProject::Settle();
        for (int nRound = 0; nRound < 2; ++nRound) {
            auto* pEmployee = FindPage<CUseEmployeePage>(p.Panel());
            auto* pCalendar = FindPage<CUseEmployeeCalendarPage>(p.Panel());
            CPPUNIT_ASSERT(pEmployee && pCalendar);
            const std::pair<CVelmoraxListCtrlExt*, QWidget*> arrLists[] = {{pEmployee->GetList(), pEmployee},
                                                                           {pCalendar->GetCalendarList(), pCalendar},
                                                                           {pCalendar->GetWeekdayList(), pCalendar}};
            for (const auto& [pList, pPage] : arrLists) {
                const std::string strWhere =
                    pPage->metaObject()->className() + std::string(" round ") + std::to_string(nRound);
                // The list grows with its page (to its half at least) and its columns fill it.
                const QRect rectList(pList->mapTo(pPage, QPoint(0, 0)), pList->size());
                CPPUNIT_ASSERT_MESSAGE(strWhere, rectList.right() > pPage->width() * 45 / 100);
                CPPUNIT_ASSERT_MESSAGE(strWhere + ": " + std::to_string(pList->GetTotalColumnWidth()) + " of " +
                                           std::to_string(pList->viewport()->width()),
                                       pList->GetTotalColumnWidth() >=
                                           pList->viewport()->width() - g_settings.nScrollBarWidth);
            }
            // The panel grows by 300 pixels.
            p.fx.Frame()->resize(p.fx.Frame()->width() + 300, p.fx.Frame()->height());
            CPanelProject::Settle();
        }
        p.Panel()->SetType(5, 0, -1);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CUseResourcePageTest, "PropertiesPanel");
