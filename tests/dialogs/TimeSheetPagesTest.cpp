// The timesheet pages of the properties panel: when they show, the upper rows of a task and
// of a selected employee, the day rows with planned and booked hours, the booked sum of the
// selected days, booking on the task's working copy as one undo step, Cancel and bad input
// leaving the project as it was, and the day rows against a plain sum over generated tasks.
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/model/TaskInfo.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/VelmoraxDigitEdit.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "controls/VelmoraxPropertySheet.h"
#include "dialogs/BaseTimeSheetPage.h"
#include "dialogs/TaskResourcePage.h"
#include "dialogs/TaskTimeSheetPage.h"
#include "dialogs/UseTimeSheetPage.h"
#include "foundation/DateTimeText.h"
#include "foundation/Settings.h"
#include "tests/AssignmentFixture.h"
#include "tests/dialogs/PropertiesPanelFixture.h"
#include "tests/schedule/TimeSheetFixture.h"

#include <QItemSelectionModel>
#include <QRandomGenerator>

#include <map>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
using timesheet::H;
using timesheet::Oct;
using TS = CBaseTimeSheetPage;

constexpr int nStone = 1401; // Stone, Ben: no calendar of his own
constexpr int nHart = 1501;  // Hart, Cleo

// The document as a server project with the timesheet switch on, for the length of a test;
// both go back before the project closes.
class CServerScope
{
public:
    explicit CServerScope(CPanelProject& p, int nSource = 6, bool bShow = true)
        : m_p(p), m_bShow(g_settings.bShowDialogTask[4])
    {
        g_settings.bShowDialogTask[4] = bShow;
        p.pDoc->m_pBase->m_typeSource = nSource;
    }
    ~CServerScope()
    {
        m_p.pDoc->m_pBase->m_typeSource = 0;
        g_settings.bShowDialogTask[4] = m_bShow;
    }

private:
    CPanelProject& m_p;
    bool m_bShow;
};

// Task 1 of the project on Tuesday 1 and Wednesday 2 October 2024, 08:00-17:00 on the
// standard calendar: Stone 16 hours, the Tuesday booked; Hart 8 hours.
void BuildBookedTask(CPanelProject& p)
{
    CTask* pTask = p.Task(0);
    pTask->m_strName = QStringLiteral("Task 1");
    pTask->m_timeStart = Oct(1, 8);
    pTask->m_timeFinish = Oct(2, 17);
    CResourceVirtual* pStone = AddTestAssignment(pTask, typeResourceEmployee, nStone, 16 * H);
    pStone->GetTimeSheets().AddPeriod(Oct(1, 8), Oct(1, 12), 1);
    pStone->GetTimeSheets().AddPeriod(Oct(1, 13), Oct(1, 17), 1);
    AddTestAssignment(pTask, typeResourceEmployee, nHart, 8 * H);
}

template <class T> T* ShowPage(CPanelProject& p, T* pPage)
{
    const int nIndex = p.Panel()->GetSheet()->GetPageIndex(pPage);
    CPPUNIT_ASSERT_MESSAGE("the page is in the panel", nIndex >= 0);
    p.Panel()->SetActivePage(nIndex);
    CPanelProject::Settle();
    CPPUNIT_ASSERT(p.Panel()->GetActivePage() == pPage);
    CPPUNIT_ASSERT(pPage->GetList() && pPage->GetTimeSheetList());
    return pPage;
}

CTaskTimeSheetPage* OpenTask(CPanelProject& p, int nTask)
{
    p.fx.RetakePanel();
    p.pDoc->DialogTask(p.Task(nTask));
    CPanelProject::Settle();
    return ShowPage(p, p.Panel()->GetTaskTimeSheetPage());
}

QStringList Column(const CVelmoraxListCtrlExt* pList, int nColumn)
{
    QStringList list;
    for (int r = 0; r < pList->GetRowCount(); ++r)
        list << pList->GetItemString(r, nColumn);
    return list;
}

QList<qint64> Ticks(const CVelmoraxListCtrlExt* pList)
{
    QList<qint64> list;
    for (int r = 0; r < pList->GetRowCount(); ++r)
        list << pList->GetItemValue(r, 0);
    return list;
}

// A click on the row's box.
void Toggle(CBaseTimeSheetPage* pPage, int nRow)
{
    pPage->GetList()->SetSelectedItem(nRow);
    pPage->GetList()->RequestOpenClose(nRow, -1);
    CPanelProject::Settle();
}

void SelectDays(CBaseTimeSheetPage* pPage, const QList<int>& rows)
{
    CVelmoraxListCtrlExt* pDays = pPage->GetTimeSheetList();
    pDays->clearSelection();
    for (int nRow : rows)
        pDays->selectionModel()->select(pDays->model()->index(nRow, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    CPanelProject::Settle();
}

QString FieldText(CBaseTimeSheetPage* pPage, int nId)
{
    auto* pEdit = dynamic_cast<QLineEdit*>(::GetDlgItem(pPage, nId));
    CPPUNIT_ASSERT(pEdit != nullptr);
    return pEdit->text();
}

// Types into the booked field and leaves it for the upper list.
void TypeBooked(CPanelProject& p, CBaseTimeSheetPage* pPage, const QString& strText)
{
    p.Type(TS::IDC_BOOKED, strText);
    pPage->GetList()->setFocus();
    CPanelProject::Settle();
}

QString Hours(double dHours)
{
    return TS::HoursText(dHours * 3600.0);
}
} // namespace

class CTimeSheetPagesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTimeSheetPagesTest);
    CPPUNIT_TEST(testShownForServerProjectsOnly);
    CPPUNIT_TEST(testTaskRowsDaysAndVolume);
    CPPUNIT_TEST(testTaskWithoutEmployees);
    CPPUNIT_TEST(testBookingIsOneUndoStep);
    CPPUNIT_TEST(testCancelKeepsTheProject);
    CPPUNIT_TEST(testBadBookingRefused);
    CPPUNIT_TEST(testEmployeeTasksAndGroupMember);
    CPPUNIT_TEST(testLayoutsKeptWhileRunning);
    CPPUNIT_TEST(testTimeTexts);
    CPPUNIT_TEST(testDaysAgainstPlainSum);
    CPPUNIT_TEST_SUITE_END();

public:
    void testShownForServerProjectsOnly()
    {
        const struct {
            int nSource;
            bool bShow;
            bool bTaskPage;
            bool bEmployeePage;
        } arrCases[] = {
            {6, true, true, true}, {0, true, false, false}, {7, true, false, false}, {6, false, false, true}};
        for (const auto& c : arrCases) {
            CPanelProject p(1);
            BuildBookedTask(p);
            CServerScope server(p, c.nSource, c.bShow);
            const std::string strCase = std::to_string(c.nSource) + (c.bShow ? " on" : " off");
            p.fx.RetakePanel();
            p.pDoc->DialogTask(p.Task(0));
            CPanelProject::Settle();
            CVelmoraxPropertySheet* pSheet = p.Panel()->GetSheet();
            const int nIndex = pSheet->GetPageIndex(p.Panel()->GetTaskTimeSheetPage());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.bTaskPage, nIndex >= 0);
            if (c.bTaskPage) {
                // Right after the employee page.
                CPPUNIT_ASSERT_EQUAL(pSheet->GetPageIndex(p.Panel()->GetTaskResourcePage(2)) + 1, nIndex);
                CPPUNIT_ASSERT(p.Panel()->GetVisiblePageKeys().contains(QStringLiteral("zeiterfassung")));
            }
            CTaskInfos infos;
            infos.AddTail(new CTaskInfo(p.Task(0)));
            SPropertiesContext context;
            context.pDocument = p.pDoc;
            context.pMainPack = p.Root();
            context.pPack = p.Root();
            context.pTaskInfos = &infos;
            context.nResourceKind = 2;
            context.nValue = nStone;
            p.Panel()->SetContext(context);
            p.Panel()->SetType(23, c.nSource, -1);
            CPanelProject::Settle();
            const int nUse = pSheet->GetPageIndex(p.Panel()->GetUseTimeSheetPage());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.bEmployeePage, nUse >= 0);
            if (c.bEmployeePage)
                CPPUNIT_ASSERT_EQUAL(1, nUse);
            p.Panel()->SetType(5, 0, -1);
        }
    }

    void testTaskRowsDaysAndVolume()
    {
        CPanelProject p(1);
        BuildBookedTask(p);
        CServerScope server(p);
        CTaskTimeSheetPage* pPage = OpenTask(p, 0);
        CIconEditListCtrlExt* pList = pPage->GetList();
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("14.01"), QStringLiteral("15.01")}), Column(pList, 0));
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("Stone, Ben"), QStringLiteral("Hart, Cleo")}),
                             Column(pList, 1));
        // Only the first row is ticked and selected; the rows are the working copy's.
        CPPUNIT_ASSERT_EQUAL(QList<qint64>({1, 0}), Ticks(pList));
        CPPUNIT_ASSERT_EQUAL(0, pList->GetSelectedItem());
        const CTask* pCopy = p.Panel()->GetTaskCopy();
        CPPUNIT_ASSERT(pPage->GetRowTask(0) == pCopy);
        CPPUNIT_ASSERT(pPage->GetRowAssignment(0) == pCopy->m_resource.FindResourceVirtual(2, nStone));
        // Stone's two days: Tuesday booked in full, Wednesday open.
        CVelmoraxListCtrlExt* pDays = pPage->GetTimeSheetList();
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("01.10.24"), QStringLiteral("02.10.24")}),
                             Column(pDays, TS::columnDate));
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("08:00"), QStringLiteral("08:00")}),
                             Column(pDays, TS::columnFrom));
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("17:00"), QStringLiteral("17:00")}),
                             Column(pDays, TS::columnTo));
        CPPUNIT_ASSERT_EQUAL(QStringList({Hours(8), Hours(8)}), Column(pDays, TS::columnPlanned));
        CPPUNIT_ASSERT_EQUAL(QStringList({Hours(8), QString()}), Column(pDays, TS::columnBooked));
        CPPUNIT_ASSERT_EQUAL(Hours(8), FieldText(pPage, TS::IDC_BOOKED));
        // The volume field sums the booked hours of the selected days.
        CPPUNIT_ASSERT_EQUAL(Hours(0), FieldText(pPage, TS::IDC_VOLUME));
        SelectDays(pPage, {0, 1});
        CPPUNIT_ASSERT_EQUAL(8 * H, pPage->GetSelectedVolume());
        CPPUNIT_ASSERT_EQUAL(Hours(8), FieldText(pPage, TS::IDC_VOLUME));
        SelectDays(pPage, {1});
        CPPUNIT_ASSERT_EQUAL(Hours(0), FieldText(pPage, TS::IDC_VOLUME));
        // Ticking Hart adds the Tuesday of his 8 hours; unticking Stone leaves only that.
        Toggle(pPage, 1);
        CPPUNIT_ASSERT_EQUAL(QList<qint64>({1, 1}), Ticks(pList));
        CPPUNIT_ASSERT_EQUAL(
            QStringList({QStringLiteral("Stone, Ben"), QStringLiteral("Stone, Ben"), QStringLiteral("Hart, Cleo")}),
            Column(pDays, TS::columnName));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("01.10.24"), pDays->GetItemString(2, TS::columnDate));
        Toggle(pPage, 0);
        CPPUNIT_ASSERT_EQUAL(QList<qint64>({0, 1}), Ticks(pList));
        CPPUNIT_ASSERT_EQUAL(QStringList({Hours(8)}), Column(pDays, TS::columnPlanned));
        // The booked field follows the selected row.
        CPPUNIT_ASSERT_EQUAL(Hours(8), FieldText(pPage, TS::IDC_BOOKED));
        pList->SetSelectedItem(1);
        CPanelProject::Settle();
        CPPUNIT_ASSERT_EQUAL(Hours(0), FieldText(pPage, TS::IDC_BOOKED));
        p.Panel()->SetType(5, 0, -1);
    }

    void testTaskWithoutEmployees()
    {
        CPanelProject p(2);
        BuildBookedTask(p);
        CServerScope server(p);
        CTaskTimeSheetPage* pPage = OpenTask(p, 1);
        CPPUNIT_ASSERT_EQUAL(0, pPage->GetList()->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(0, pPage->GetTimeSheetList()->GetRowCount());
        CPPUNIT_ASSERT(FieldText(pPage, TS::IDC_BOOKED).isEmpty());
        // The next task refills the rows.
        pPage = OpenTask(p, 0);
        CPPUNIT_ASSERT_EQUAL(2, pPage->GetList()->GetRowCount());
        p.Panel()->SetType(5, 0, -1);
    }

    void testBookingIsOneUndoStep()
    {
        CPanelProject p(1);
        BuildBookedTask(p);
        CServerScope server(p);
        const QByteArray before = p.Bytes();
        const int nUndo = p.UndoCount();
        CTaskTimeSheetPage* pPage = OpenTask(p, 0);
        // 12 hours: the booking grows along Stone's working time into Wednesday morning.
        TypeBooked(p, pPage, QStringLiteral("12"));
        CVelmoraxListCtrlExt* pDays = pPage->GetTimeSheetList();
        CPPUNIT_ASSERT_EQUAL(QStringList({Hours(8), Hours(4)}), Column(pDays, TS::columnBooked));
        CPPUNIT_ASSERT_EQUAL(12 * H, pPage->GetRowAssignment(0)->GetTimeSheetDuration());
        CPPUNIT_ASSERT_MESSAGE("the document's task is untouched", p.Bytes() == before);
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, p.UndoCount());
        const CResourceVirtual* pStone = p.Task(0)->m_resource.FindResourceVirtual(2, nStone);
        CPPUNIT_ASSERT_EQUAL(12 * H, pStone->GetTimeSheetDuration());
        CPPUNIT_ASSERT_EQUAL(timesheet::Text(Oct(2, 12)),
                             timesheet::Text(pStone->GetTimeSheets().GetTail()->m_tFinish));
        p.pDoc->OnEditUndo();
        CPanelProject::Settle();
        CPPUNIT_ASSERT(p.Bytes() == before);
        // A smaller total cuts the latest periods: 6 hours end on Tuesday at 15:00.
        pPage = OpenTask(p, 0);
        TypeBooked(p, pPage, QStringLiteral("6"));
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, p.UndoCount());
        pStone = p.Task(0)->m_resource.FindResourceVirtual(2, nStone);
        CPPUNIT_ASSERT_EQUAL(6 * H, pStone->GetTimeSheetDuration());
        CPPUNIT_ASSERT_EQUAL(timesheet::Text(Oct(1, 15)),
                             timesheet::Text(pStone->GetTimeSheets().GetTail()->m_tFinish));
        p.pDoc->OnEditUndo();
        CPanelProject::Settle();
        CPPUNIT_ASSERT(p.Bytes() == before);
    }

    void testCancelKeepsTheProject()
    {
        CPanelProject p(1);
        BuildBookedTask(p);
        CServerScope server(p);
        const QByteArray before = p.Bytes();
        const int nUndo = p.UndoCount();
        CTaskTimeSheetPage* pPage = OpenTask(p, 0);
        TypeBooked(p, pPage, QStringLiteral("12"));
        p.PressCancel();
        CPPUNIT_ASSERT_EQUAL(nUndo, p.UndoCount());
        CPPUNIT_ASSERT(p.Bytes() == before);
        // OK without a change adds no step either.
        OpenTask(p, 0);
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(nUndo, p.UndoCount());
        CPPUNIT_ASSERT(p.Bytes() == before);
    }

    void testBadBookingRefused()
    {
        const struct {
            const char* pszText;
            const char* pszMessages;
        } arrCases[] = {{"abc", "24550"}, {"1.2.3", "24550"}, {"-1", "24570"}, {"100001", "24570"}};
        for (const auto& c : arrCases) {
            CPanelProject p(1);
            BuildBookedTask(p);
            CServerScope server(p);
            const QByteArray before = p.Bytes();
            const int nUndo = p.UndoCount();
            CTaskTimeSheetPage* pPage = OpenTask(p, 0);
            CRecordingMessageBoxPresenter boxes;
            // Typed and OK pressed at once: the panel refuses to apply.
            p.Type(TS::IDC_BOOKED, QString::fromLatin1(c.pszText));
            p.PressOk();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, std::string(c.pszMessages), MessageIds(boxes).toStdString());
            CPPUNIT_ASSERT_EQUAL(nUndo, p.UndoCount());
            CPPUNIT_ASSERT(p.Bytes() == before);
            CPPUNIT_ASSERT_EQUAL(8 * H, pPage->GetRowAssignment(0)->GetTimeSheetDuration());
            p.Panel()->SetType(5, 0, -1);
        }
    }

    void testEmployeeTasksAndGroupMember()
    {
        CPanelProject p(3);
        for (int n = 0; n < 3; ++n) {
            p.Task(n)->m_strName = QStringLiteral("Task %1").arg(n + 1);
            p.Task(n)->m_timeStart = Oct(1 + n, 8);
            p.Task(n)->m_timeFinish = Oct(1 + n, 17);
        }
        // Task 1 carries X's first employment, task 2 only the second one (same person),
        // task 3 someone else.
        CResourceVirtual* pFirst = AddTestAssignment(p.Task(0), typeResourceEmployee, 1101, 8 * H);
        pFirst->GetTimeSheets().AddPeriod(Oct(1, 8), Oct(1, 10), 1);
        CResourceVirtual* pSecond = AddTestAssignment(p.Task(1), typeResourceEmployee, 1102, 8 * H);
        AddTestAssignment(p.Task(2), typeResourceEmployee, nStone, 8 * H);
        CServerScope server(p);
        const QByteArray before = p.Bytes();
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
        p.Panel()->SetType(23, 6, -1);
        CPanelProject::Settle();
        auto* pPage = ShowPage(p, p.Panel()->GetUseTimeSheetPage());
        CIconEditListCtrlExt* pList = pPage->GetList();
        CPPUNIT_ASSERT_EQUAL(QStringList({p.Task(0)->GetNumberText(), p.Task(1)->GetNumberText()}), Column(pList, 0));
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("Task 1"), QStringLiteral("Task 2")}), Column(pList, 1));
        CPPUNIT_ASSERT_EQUAL(QStringList({QString(), QString()}), Column(pList, 2));
        CPPUNIT_ASSERT_EQUAL(QList<qint64>({1, 0}), Ticks(pList));
        // The rows hold the tasks' own assignments.
        CPPUNIT_ASSERT(pPage->GetRowAssignment(0) == pFirst && pPage->GetRowTask(0) == p.Task(0));
        CPPUNIT_ASSERT(pPage->GetRowAssignment(1) == pSecond && pPage->GetRowTask(1) == p.Task(1));
        CVelmoraxListCtrlExt* pDays = pPage->GetTimeSheetList();
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("01.10.24")}), Column(pDays, TS::columnDate));
        CPPUNIT_ASSERT_EQUAL(QStringList({Hours(2)}), Column(pDays, TS::columnBooked));
        Toggle(pPage, 1);
        CPPUNIT_ASSERT_EQUAL(QStringList({QStringLiteral("01.10.24"), QStringLiteral("02.10.24")}),
                             Column(pDays, TS::columnDate));
        // The rows are the document's tasks: the booked field only shows.
        auto* pBooked = dynamic_cast<QLineEdit*>(::GetDlgItem(pPage, TS::IDC_BOOKED));
        CPPUNIT_ASSERT(pBooked->isReadOnly());
        pBooked->setText(QStringLiteral("20"));
        CPPUNIT_ASSERT(pPage->OnBookedChange());
        CPPUNIT_ASSERT_EQUAL(2 * H, pFirst->GetTimeSheetDuration());
        CPPUNIT_ASSERT(p.Bytes() == before);
        CPPUNIT_ASSERT(!p.Panel()->GetUseTimeSheetPage()->FindAssignment(p.Task(2), 1101, 100));
        p.Panel()->SetType(5, 0, -1);
    }

    void testLayoutsKeptWhileRunning()
    {
        CPanelProject p(2);
        BuildBookedTask(p);
        AddTestAssignment(p.Task(1), typeResourceEmployee, nHart, 8 * H);
        CServerScope server(p);
        CTaskTimeSheetPage* pPage = OpenTask(p, 0);
        // As a drag on the header leaves them.
        pPage->GetList()->SetPositionWidth(0, 123);
        pPage->GetList()->StoreColumnWidths();
        pPage->GetTimeSheetList()->SetPositionWidth(TS::columnFrom, 77);
        pPage->GetTimeSheetList()->StoreColumnWidths();
        // Another task: the page is built again with the widths in force.
        p.Panel()->SetType(5, 0, -1);
        CPanelProject::Settle();
        CPPUNIT_ASSERT(!pPage->GetColumnWidths().isEmpty());
        pPage = OpenTask(p, 1);
        CPPUNIT_ASSERT_EQUAL(123, pPage->GetList()->GetPositionWidth(0));
        CPPUNIT_ASSERT_EQUAL(77, pPage->GetTimeSheetList()->GetPositionWidth(TS::columnFrom));
        // They are the task page's own; the employee page keeps its own texts.
        CPPUNIT_ASSERT(p.Panel()->GetUseTimeSheetPage()->GetColumnWidths() != pPage->GetColumnWidths());
        // Nothing goes into the settings.
        CPPUNIT_ASSERT(!g_settings.ColumnWidths.UseResourceEmployeePage.contains(QStringLiteral("123")));
        p.Panel()->SetType(5, 0, -1);
    }

    void testTimeTexts()
    {
        const struct {
            qint64 t;
            const char* pszText;
        } arrCases[] = {{Oct(1), "00:00"}, {Oct(1, 8), "08:00"}, {Oct(1, 13, 45), "13:45"}, {Oct(2), "24:00"}};
        for (const auto& c : arrCases)
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszText), TS::TimeOfDayText(c.t, Oct(1)).toStdString());
        const struct {
            double dSeconds;
            const char* pszText;
        } arrHours[] = {{8 * 3600.0, "8"}, {27000.0, "7.5"}, {1200.0, "0.33"}, {0.0, "0"}};
        for (const auto& c : arrHours)
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszText), TS::HoursText(c.dSeconds).toStdString());
    }

    // Generated tasks with random volumes, utilisations and bookings: the day rows against a
    // plain quarter-hour walk over the working curve and the booked periods.
    void testDaysAgainstPlainSum()
    {
        CPanelProject p(1);
        CTask* pTask = p.Task(0);
        QRandomGenerator random(2063);
        constexpr qint64 Q = 900;
        for (int nRound = 0; nRound < 60; ++nRound) {
            pTask->m_resource.EditResourceVirtuals(typeResourceEmployee).DeleteAll();
            pTask->m_timeStart = Oct(1 + random.bounded(20), random.bounded(24), 15 * random.bounded(4));
            const qint64 nVolume = Q * (1 + random.bounded(200));
            const double dUtilization = 0.25 * (1 + random.bounded(4));
            const int nEmployee = random.bounded(2) ? nStone : 1101;
            CResourceVirtual* pAssignment =
                AddTestAssignment(pTask, typeResourceEmployee, nEmployee, nVolume, dUtilization);
            for (qint64 t = Oct(1) + Q * random.bounded(96 * 30); random.bounded(3) != 0;) {
                const qint64 tEnd = t + Q * (1 + random.bounded(60));
                pAssignment->GetTimeSheets().AddPeriod(t, tEnd, random.bounded(5) == 0 ? 0 : 1);
                t = tEnd + Q * random.bounded(100);
            }
            const QList<TS::SDay> days = TS::BuildDays(*pAssignment, pTask);
            // The plain walk: each quarter hour of the curve and of every booked period.
            CResourceQuantitys curve;
            pAssignment->BuildWorkQuantitys(curve, typeResourceEmployee, pTask, pTask->GetStartTime(),
                                            pAssignment->GetEmployeeDuration());
            std::map<qint64, std::pair<double, qint64>> plain;
            const double dWeight = pAssignment->GetCapacityWeight(typeResourceEmployee);
            double dPlannedSum = 0;
            if (curve.GetFirst()) {
                for (qint64 t = curve.GetFirst()->m_nTime; t < curve.GetLast()->m_nTime; t += 60) {
                    if (curve.GetValueAt(t) > 0) {
                        plain[t - (t - Oct(1)) % 86400].first += 60 * curve.GetValueAt(t) * dWeight;
                        dPlannedSum += 60 * curve.GetValueAt(t) * dWeight;
                    }
                }
            }
            qint64 nBookedSum = 0;
            for (const CPeriod* pPeriod = pAssignment->GetTimeSheets().GetHead(); pPeriod; pPeriod = pPeriod->m_pNext) {
                if (pPeriod->m_nValue != 1)
                    continue;
                for (qint64 t = pPeriod->m_tStart; t < pPeriod->m_tFinish; t += Q)
                    plain[t - (t - Oct(1)) % 86400].second += Q;
                nBookedSum += pPeriod->m_tFinish - pPeriod->m_tStart;
            }
            const std::string strRound = "round " + std::to_string(nRound);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRound, plain.size(), size_t(days.size()));
            double dDays = 0;
            qint64 nDaysBooked = 0;
            auto it = plain.begin();
            for (const TS::SDay& day : days) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strRound, timesheet::Text(it->first), timesheet::Text(day.tDay));
                CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strRound, it->second.first, day.dPlanned, 1e-6);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strRound, it->second.second, day.nBooked);
                CPPUNIT_ASSERT(day.tDay <= day.tFrom && day.tFrom < day.tTo && day.tTo <= day.tDay + 86400);
                dDays += day.dPlanned;
                nDaysBooked += day.nBooked;
                ++it;
            }
            // The planned hours add up to the volume, the booked ones to the booked time.
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strRound, dPlannedSum, dDays, 1e-6);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strRound, double(nVolume), dDays, dWeight + 1e-6);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRound, nBookedSum, nDaysBooked);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRound, pAssignment->GetTimeSheetDuration(), nDaysBooked);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTimeSheetPagesTest, "PropertiesPanel");
