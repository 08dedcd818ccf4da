#include "BaseCalss/calendar/CostExeprions.h"
#include "BaseCalss/calendar/ResourceQuantity.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "Main/KalmoroView.h"
#include "controls/MultiEditListCtrlExt.h"
#include "dialogs/EnabledListCache.h"
#include "dialogs/PackResourcePage.h"
#include "dialogs/PlanCostPage.h"
#include "dialogs/PlanGeneralPage.h"
#include "dialogs/PlanPackResourcePage.h"
#include "dialogs/PlanTaskResourcePage.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "platform/ui/WindowMessage.h"
#include "tests/dialogs/PropertiesPanelFixture.h"
#include "tests/dialogs/SharedResourcePool.h"

#include <QLabel>
#include <QRandomGenerator>

#include <map>

namespace
{
using S = CPlanGeneralPage;

// A project of n two-day tasks on the shared pool; Baseline() records it.
class CBaselineProject : public CPanelProject
{
public:
    explicit CBaselineProject(int nTasks) : CPanelProject(nTasks)
    {
        CPPUNIT_ASSERT(g_reference.m_pXmlDocument.LoadXml(SharedResourcePoolXml()));
        g_reference.BuildCaches();
        Panel()->ClearResource();
    }
    ~CBaselineProject() { CEnabledListCache::ClearAll(); }

    CPlan* Baseline()
    {
        pPlan = Root()->AddPlan(QStringLiteral("Contract"));
        CPPUNIT_ASSERT(pPlan != nullptr);
        return pPlan;
    }
    CTask* PlanTask(int n) const { return pPlan->m_pack.m_tasks.GetAt(pPlan->m_pack.m_tasks.FindIndex(n)); }
    // Selects a comparison row as the variance views do.
    void ShowRow(CShape* pPlanShape, CShape* pCurrent) const
    {
        fx.RetakePanel();
        SendWindowMessage(fx.View(), CKalmoroView::nMsgDialogPlan, quintptr(pPlanShape), qintptr(pCurrent));
        Settle();
    }
    template <class T> T* ShowPage(T* pPage) const
    {
        const int nIndex = Panel()->GetSheet()->GetPageIndex(pPage);
        CPPUNIT_ASSERT_MESSAGE("the page is in the panel", nIndex >= 0);
        Panel()->SetActivePage(nIndex);
        Settle();
        CPPUNIT_ASSERT(Panel()->GetActivePage() == pPage);
        return pPage;
    }
    QString Text(int nId) const
    {
        auto* pEdit = dynamic_cast<QLineEdit*>(::GetDlgItem(Panel()->GetActivePage(), nId));
        CPPUNIT_ASSERT_MESSAGE(qPrintable(QStringLiteral("field %1").arg(nId)), pEdit != nullptr);
        return pEdit->text();
    }
    bool Coloured(int nId) const
    {
        return CPlanGeneralPage::HasDifferenceColours(
            dynamic_cast<QLineEdit*>(::GetDlgItem(Panel()->GetActivePage(), nId)));
    }
    bool Shown(int nId) const
    {
        QWidget* pItem = ::GetDlgItem(Panel()->GetActivePage(), nId);
        return pItem && !pItem->isHidden();
    }

    CPlan* pPlan = nullptr;
};

CResourceVirtual* Assign(CTask* pTask, int nKind, int nId, double dUtilization, qint64 nVolume)
{
    auto* pAssignment = new CResourceVirtual(nId);
    pAssignment->SetQuantity(1);
    pAssignment->SetUtilization(dUtilization);
    pAssignment->SetProductivity(1.0);
    pAssignment->SetEfficiency(1.0);
    pAssignment->SetAmount(1.0);
    pAssignment->SetVolume(nVolume);
    pTask->GetResource().EditResourceVirtuals(nKind).InsertSorted(pAssignment);
    return pAssignment;
}

void Unassign(CTask* pTask, int nKind, int nId)
{
    CResourceVirtuals& list = pTask->GetResource().EditResourceVirtuals(nKind);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION posThis = pos;
        CResourceVirtual* pAssignment = list.GetNext(pos);
        if (pAssignment->GetId() == nId) {
            list.RemoveAt(posThis);
            delete pAssignment;
            return;
        }
    }
}

// The row of the list whose id cell is the text.
int RowOf(const CVelmoraxListCtrlExt& list, const QString& strId)
{
    for (int nRow = 0; nRow < list.GetRowCount(); ++nRow) {
        if (list.GetItemString(nRow, 0) == strId)
            return nRow;
    }
    return -1;
}

// Whether the list paints the cell in the difference colour.
bool Highlighted(CVelmoraxListCtrlExt& list, int nRow, int nColumn)
{
    list.SetSelectedItem(-1);
    COLORREF colourBack = 0xFFFFFF;
    COLORREF colourText = 0;
    if (list.m_pfnColorCallback)
        list.m_pfnColorCallback(colourBack, colourText, false, nRow, nColumn, list.m_pColorContext);
    return colourBack == g_settings.colorrefDifferenz;
}
} // namespace

// The baseline comparison pages of a task or subproject in the properties panel.
class CBaselinePagesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CBaselinePagesTest);
    CPPUNIT_TEST(testValueTexts);
    CPPUNIT_TEST(testPagesOfTheKinds);
    CPPUNIT_TEST(testGeneralTaskMovedOneDay);
    CPPUNIT_TEST(testGeneralOneSideOnly);
    CPPUNIT_TEST(testGeneralCountsInTheRootUnit);
    CPPUNIT_TEST(testGeneralPhysicalMetric);
    CPPUNIT_TEST(testGeneralSubproject);
    CPPUNIT_TEST(testMergedBaselineSubprojectRow);
    CPPUNIT_TEST(testCostRoleNowStaffedByAnEmployee);
    CPPUNIT_TEST(testCostOneSideOnly);
    CPPUNIT_TEST(testTaskAssignmentRows);
    CPPUNIT_TEST(testTaskOnlyInOneSide);
    CPPUNIT_TEST(testCostRateFollowsExceptions);
    CPPUNIT_TEST(testColumnWidthsPerFamilyAndKind);
    CPPUNIT_TEST(testSubprojectMachineRows);
    CPPUNIT_TEST(testDemandAndCostFigures);
    CPPUNIT_TEST(testRandomBaselinesAgainstAPlainDiff);
    CPPUNIT_TEST(testRandomDemandCurves);
    CPPUNIT_TEST_SUITE_END();

public:
    // Percents, hours and money as the comparison lists write them.
    void testValueTexts()
    {
        static const struct {
            double dFraction;
            const char* pszTask;
            const char* pszPack;
        } percents[] = {
            {0.9996, "99 %", "99.9 %"}, {1.0, "100 %", "100 %"}, {0.125, "12.5 %", "12.5 %"},
            {0.5, "50 %", "50 %"},      {1.5, "150 %", "150 %"}, {0.0, "0 %", "0 %"},
        };
        for (const auto& c : percents) {
            CPPUNIT_ASSERT_EQUAL(QString::fromLatin1(c.pszTask), CPlanResourcePage::PercentText(c.dFraction));
            CPPUNIT_ASSERT_EQUAL(QString::fromLatin1(c.pszPack), CPlanPackResourcePage::UtilizationText(c.dFraction));
        }
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("7.5"), CPlanResourcePage::HoursText(27000));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1 234 567.50"), CPlanResourcePage::MoneyText(1234567.5));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("a\nb"),
                             CPlanResourcePage::TwoLines(QStringLiteral("a"), QStringLiteral("b")));
    }

    // A task row shows the general, cost and six assignment pages; a subproject row the
    // general, cost and two shared-resource pages.
    void testPagesOfTheKinds()
    {
        CBaselineProject p(1);
        CPack* pRoot = p.Root();
        const qint64 t = pRoot->GetStartTime();
        CPack* pSub = pRoot->NewPack(pRoot, 2, QPoint(), t, t + 4 * CPanelProject::nDaySeconds);
        p.Baseline();
        p.ShowRow(p.PlanTask(0), p.Task(0));
        CPPUNIT_ASSERT_EQUAL(6, p.Panel()->GetType());
        CPPUNIT_ASSERT_EQUAL(8, p.Panel()->GetPageCount());
        CPPUNIT_ASSERT(p.Panel()->GetPage(0) == p.Panel()->GetPlanGeneralPage());
        CPPUNIT_ASSERT(p.Panel()->GetPage(1) == p.Panel()->GetPlanCostPage());
        for (int nKind = 0; nKind < 6; ++nKind)
            CPPUNIT_ASSERT(p.Panel()->GetPage(2 + nKind) == p.Panel()->GetPlanTaskResourcePage(nKind));
        p.ShowRow(p.pPlan->m_pack.m_packs.GetHead(), pSub);
        CPPUNIT_ASSERT_EQUAL(7, p.Panel()->GetType());
        CPPUNIT_ASSERT_EQUAL(4, p.Panel()->GetPageCount());
        CPPUNIT_ASSERT(p.Panel()->GetPage(2) == p.Panel()->GetPlanPackResourcePage(4));
        CPPUNIT_ASSERT(p.Panel()->GetPage(3) == p.Panel()->GetPlanPackResourcePage(5));
        // The show switches leave pages out.
        g_settings.bShowDialogTask[3] = false;
        p.ShowRow(p.PlanTask(0), p.Task(0));
        CPPUNIT_ASSERT_EQUAL(7, p.Panel()->GetPageCount());
        CPPUNIT_ASSERT(p.Panel()->GetSheet()->GetPageIndex(p.Panel()->GetPlanTaskResourcePage(2)) < 0);
    }

    // A task moved one day later with the duration unit day: start and finish coloured with
    // +1, the duration row normal.
    void testGeneralTaskMovedOneDay()
    {
        CBaselineProject p(1);
        p.Config().m_nScalePosDuration = 2;
        p.Baseline();
        CTask* pTask = p.Task(0);
        pTask->m_timeStart += CPanelProject::nDaySeconds;
        pTask->m_timeFinish += CPanelProject::nDaySeconds;
        p.ShowRow(p.PlanTask(0), pTask);
        p.ShowPage(p.Panel()->GetPlanGeneralPage());
        for (const int nId : {S::IDC_START_PLAN, S::IDC_START, S::IDC_START_DIFF, S::IDC_FINISH_PLAN, S::IDC_FINISH,
                              S::IDC_FINISH_DIFF})
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), p.Coloured(nId));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("+1"), p.Text(S::IDC_START_DIFF));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("+1"), p.Text(S::IDC_FINISH_DIFF));
        for (const int nId : {S::IDC_DURATION_PLAN, S::IDC_DURATION, S::IDC_DURATION_DIFF, S::IDC_EFFORT})
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), !p.Coloured(nId));
        CPPUNIT_ASSERT_EQUAL(QString(), p.Text(S::IDC_DURATION_DIFF));
        CPPUNIT_ASSERT_EQUAL(p.Text(S::IDC_DURATION_PLAN), p.Text(S::IDC_DURATION));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("2"), p.Text(S::IDC_DURATION));
        CPPUNIT_ASSERT_EQUAL(
            QStringLiteral("days"),
            dynamic_cast<QLabel*>(::GetDlgItem(p.Panel()->GetActivePage(), S::IDC_START_UNIT))->text());
        CPPUNIT_ASSERT_EQUAL(
            g_settings.strUnitTexts[0][2],
            dynamic_cast<QLabel*>(::GetDlgItem(p.Panel()->GetActivePage(), S::IDC_DURATION_UNIT))->text());
        CPPUNIT_ASSERT(p.Text(S::IDC_START) != p.Text(S::IDC_START_PLAN));
        // Physical volume editing is off: its rows are hidden.
        CPPUNIT_ASSERT(!p.Shown(S::IDC_METRIC) && !p.Shown(S::IDC_VOLUME_DIFF));
        CPPUNIT_ASSERT(p.Shown(S::IDC_DURATION));
    }

    // Durations count in the working day of the root pack (8 hours), not of the task, whose
    // employee works 6-hour days: 12 hours read 1.5 days, 16 hours 2 and a difference of +0.5.
    void testGeneralCountsInTheRootUnit()
    {
        CBaselineProject p(1);
        QString strPool = SharedResourcePoolXml();
        strPool.replace(
            QStringLiteral("<calendars max_id=\"1\">"),
            QStringLiteral("<calendars max_id=\"2\"><calendar id=\"2\" name=\"Short\" notes=\"\" "
                           "code=\"SHO\" rgb_color=\"16777215\"><week>") +
                [] {
                    QString strDays = QStringLiteral("<dayweek id=\"1\" shift=\"\"/>");
                    for (int nDay = 2; nDay <= 6; ++nDay)
                        strDays += QStringLiteral("<dayweek id=\"%1\" shift=\"08:00-12:00;13:00-15:00\"/>").arg(nDay);
                    return strDays + QStringLiteral("<dayweek id=\"7\" shift=\"\"/>");
                }() +
                QStringLiteral("</week><exeption/></calendar>"));
        const QString strAnna = QStringLiteral("last_name=\"Adler\" email=\"\" idref_calendar=\"");
        CPPUNIT_ASSERT(strPool.contains(strAnna + QLatin1Char('1')));
        strPool.replace(strAnna + QLatin1Char('1'), strAnna + QLatin1Char('2'));
        CPPUNIT_ASSERT(g_reference.m_pXmlDocument.LoadXml(strPool));
        g_reference.BuildCaches();
        p.Panel()->ClearResource();

        p.Config().m_nScalePosDuration = 3;
        p.Root()->m_nCalendarId = 1;
        CTask* pTask = p.Task(0);
        pTask->m_nCalendarId = 1;
        pTask->m_bPrimaryCalendar = 0;
        Assign(pTask, 2, 101, 1.0, 0);
        CPPUNIT_ASSERT_EQUAL(qint64(6 * 3600), pTask->GetWorkSecondsPerDay());
        CPPUNIT_ASSERT_EQUAL(qint64(8 * 3600), p.Root()->GetWorkSecondsPerDay());
        pTask->SetDuration(12 * 3600);
        CPPUNIT_ASSERT_EQUAL(qint64(12 * 3600), pTask->GetDuration());
        p.Baseline();
        pTask->SetDuration(16 * 3600);
        CPPUNIT_ASSERT_EQUAL(qint64(16 * 3600), pTask->GetDuration());
        p.ShowRow(p.PlanTask(0), pTask);
        p.ShowPage(p.Panel()->GetPlanGeneralPage());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1.5"), p.Text(S::IDC_DURATION_PLAN));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("2"), p.Text(S::IDC_DURATION));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("+0.5"), p.Text(S::IDC_DURATION_DIFF));
    }

    // Added after the baseline: only the current column is filled and coloured; deleted
    // since: only the baseline column.
    void testGeneralOneSideOnly()
    {
        for (const bool bCurrentOnly : {true, false}) {
            CBaselineProject p(1);
            p.Baseline();
            p.ShowRow(bCurrentOnly ? nullptr : p.PlanTask(0), bCurrentOnly ? p.Task(0) : nullptr);
            p.ShowPage(p.Panel()->GetPlanGeneralPage());
            const int arrPlan[] = {S::IDC_START_PLAN, S::IDC_FINISH_PLAN, S::IDC_DURATION_PLAN, S::IDC_EFFORT_PLAN};
            const int arrCurrent[] = {S::IDC_START, S::IDC_FINISH, S::IDC_DURATION, S::IDC_EFFORT};
            for (int i = 0; i < 4; ++i) {
                const int nFilled = bCurrentOnly ? arrCurrent[i] : arrPlan[i];
                const int nEmpty = bCurrentOnly ? arrPlan[i] : arrCurrent[i];
                CPPUNIT_ASSERT(!p.Text(nFilled).isEmpty());
                CPPUNIT_ASSERT(p.Coloured(nFilled));
                CPPUNIT_ASSERT(p.Text(nEmpty).isEmpty());
                CPPUNIT_ASSERT(!p.Coloured(nEmpty));
            }
            for (const int nId : {S::IDC_START_DIFF, S::IDC_FINISH_DIFF, S::IDC_DURATION_DIFF, S::IDC_EFFORT_DIFF}) {
                CPPUNIT_ASSERT(p.Text(nId).isEmpty());
                CPPUNIT_ASSERT(!p.Coloured(nId));
            }
        }
    }

    // Square metres then, tonnes now: both metric fields coloured, the volume difference "?"
    // while the volumes differ; equal volumes leave the volume row plain.
    void testGeneralPhysicalMetric()
    {
        for (const bool bSameVolume : {false, true}) {
            CBaselineProject p(1);
            p.Config().m_bEditPhysicalVolume = 1;
            CTask* pTask = p.Task(0);
            pTask->GetResource().SetPhysicalMetric(QStringLiteral("m2"));
            pTask->GetResource().SetPhysicalVolume(10.0);
            p.Baseline();
            pTask->GetResource().SetPhysicalMetric(QStringLiteral("t"));
            pTask->GetResource().SetPhysicalVolume(bSameVolume ? 10.0 : 12.5);
            p.ShowRow(p.PlanTask(0), pTask);
            p.ShowPage(p.Panel()->GetPlanGeneralPage());
            CPPUNIT_ASSERT(p.Shown(S::IDC_METRIC) && p.Shown(S::IDC_VOLUME_DIFF));
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("m2"), p.Text(S::IDC_METRIC_PLAN));
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("t"), p.Text(S::IDC_METRIC));
            CPPUNIT_ASSERT(p.Coloured(S::IDC_METRIC_PLAN) && p.Coloured(S::IDC_METRIC));
            CPPUNIT_ASSERT_EQUAL(bSameVolume ? QString() : QStringLiteral("?"), p.Text(S::IDC_VOLUME_DIFF));
            CPPUNIT_ASSERT_EQUAL(!bSameVolume, p.Coloured(S::IDC_VOLUME));
        }
        // Same metric: the volume difference is a number.
        CBaselineProject p(1);
        p.Config().m_bEditPhysicalVolume = 1;
        p.Task(0)->GetResource().SetPhysicalMetric(QStringLiteral("m2"));
        p.Task(0)->GetResource().SetPhysicalVolume(10.0);
        p.Baseline();
        p.Task(0)->GetResource().SetPhysicalVolume(7.5);
        p.ShowRow(p.PlanTask(0), p.Task(0));
        p.ShowPage(p.Panel()->GetPlanGeneralPage());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("-2.5"), p.Text(S::IDC_VOLUME_DIFF));
        CPPUNIT_ASSERT(!p.Coloured(S::IDC_METRIC));
    }

    // A subproject compares start, finish and effort only.
    void testGeneralSubproject()
    {
        CBaselineProject p(0);
        CPack* pRoot = p.Root();
        p.Config().m_bEditPhysicalVolume = 1;
        const qint64 t = pRoot->GetStartTime();
        CPack* pSub = pRoot->NewPack(pRoot, 1, QPoint(), t, t + 4 * CPanelProject::nDaySeconds);
        pSub->NewTask(pRoot, 1, QPoint(), t, t + 2 * CPanelProject::nDaySeconds, 2 * CPanelProject::nDaySeconds, false,
                      0);
        pRoot->RebuildTime(3, true);
        p.Baseline();
        p.ShowRow(p.pPlan->m_pack.m_packs.GetHead(), pSub);
        p.ShowPage(p.Panel()->GetPlanGeneralPage());
        for (const int nId : {S::IDC_DURATION, S::IDC_DURATION_PLAN, S::IDC_DURATION_DIFF, S::IDC_DURATION_LABEL,
                              S::IDC_METRIC, S::IDC_VOLUME, S::IDC_VOLUME_DIFF, S::IDC_METRIC_LABEL})
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), !p.Shown(nId));
        for (const int nId : {S::IDC_START, S::IDC_FINISH, S::IDC_EFFORT})
            CPPUNIT_ASSERT(p.Shown(nId) && !p.Text(nId).isEmpty() && !p.Coloured(nId));
        CPPUNIT_ASSERT_EQUAL(p.Text(S::IDC_FINISH_PLAN), p.Text(S::IDC_FINISH));
    }

    // Without a compared baseline a subproject row pairs the live pack with the merged
    // baseline's comparison pack: the panel shows the two, also after the comparison packs
    // were rebuilt and the pair renewed.
    void testMergedBaselineSubprojectRow()
    {
        CBaselineProject p(0);
        CPack* pRoot = p.Root();
        const qint64 t = pRoot->GetStartTime();
        CPack* pSub = pRoot->NewPack(pRoot, 1, QPoint(), t, t + 4 * CPanelProject::nDaySeconds);
        pSub->NewTask(pRoot, 1, QPoint(), t, t + 2 * CPanelProject::nDaySeconds, 2 * CPanelProject::nDaySeconds, false,
                      0);
        pRoot->RebuildTime(3, true);
        p.Baseline();
        pRoot->m_nPlanSelect = 0;
        pRoot->UpdatePlanShapes();
        CPack* pCompared = pSub->GetPlanPack();
        CPPUNIT_ASSERT(pCompared != nullptr && pCompared != p.pPlan->m_pack.m_packs.GetHead());
        p.ShowRow(pCompared, pSub);
        CPPUNIT_ASSERT_EQUAL(7, p.Panel()->GetType());
        CPPUNIT_ASSERT(p.Panel()->m_pPlanShape == pCompared);
        CPPUNIT_ASSERT(p.Panel()->m_pCurrentShape == pSub);
        p.ShowPage(p.Panel()->GetPlanGeneralPage());
        const int arrIds[] = {S::IDC_START_PLAN, S::IDC_FINISH_PLAN, S::IDC_START, S::IDC_FINISH};
        QStringList shown;
        for (const int nId : arrIds)
            shown << p.Text(nId);
        CPPUNIT_ASSERT(!shown[0].isEmpty() && !shown[1].isEmpty());

        pRoot->UpdatePlanShapes();
        CPack* pRenewed = pSub->GetPlanPack();
        p.Panel()->SetPlanPair(pRenewed, pSub);
        CPPUNIT_ASSERT_EQUAL(7, p.Panel()->GetType());
        CPPUNIT_ASSERT(p.Panel()->m_pPlanShape == pRenewed);
        p.Panel()->Load();
        CPanelProject::Settle();
        QStringList again;
        for (const int nId : arrIds)
            again << p.Text(nId);
        CPPUNIT_ASSERT_EQUAL(shown.join(u'|').toStdString(), again.join(u'|').toStdString());
    }

    // Role cost 400.00 in the baseline (16 hours at 50.00, half time), now an employee of
    // that role costing 450.00 (56.25): rows 0 and 2 show their values, the mirror cells stay
    // plain, 16220 shows +50.00 and the difference fields of rows 0-2 are hidden.
    void testCostRoleNowStaffedByAnEmployee()
    {
        CBaselineProject p(1);
        CTask* pTask = p.Task(0);
        Assign(pTask, 0, 1001, 0.5, 8 * 3600);
        p.Baseline();
        Unassign(pTask, 0, 1001);
        Assign(pTask, 2, 101, 0.5, 8 * 3600);
        p.ShowRow(p.PlanTask(0), pTask);
        p.ShowPage(p.Panel()->GetPlanCostPage());
        const auto& f = CPlanCostPage::arrKindFields;
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("400.00"), p.Text(f[0][0]));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("0.00"), p.Text(f[0][1]));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("0.00"), p.Text(f[2][0]));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("450.00"), p.Text(f[2][1]));
        CPPUNIT_ASSERT(p.Coloured(f[0][0]) && !p.Coloured(f[0][1]));
        CPPUNIT_ASSERT(!p.Coloured(f[2][0]) && p.Coloured(f[2][1]));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("+50.00"), p.Text(CPlanCostPage::IDC_PERSONNEL_ACROSS));
        CPPUNIT_ASSERT(p.Shown(CPlanCostPage::IDC_PERSONNEL_ACROSS) && p.Coloured(CPlanCostPage::IDC_PERSONNEL_ACROSS));
        for (int nKind = 0; nKind <= 2; ++nKind)
            CPPUNIT_ASSERT(!p.Shown(f[nKind][2]));
        CPPUNIT_ASSERT(p.Shown(f[3][2]) && p.Shown(f[4][2]) && p.Shown(f[5][2]));
        CPPUNIT_ASSERT(!p.Shown(CPlanCostPage::IDC_MACHINES_ACROSS));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("400.00 450.00"),
                             p.Text(CPlanCostPage::IDC_TOTAL_PLAN) + u' ' + p.Text(CPlanCostPage::IDC_TOTAL));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("+50.00"), p.Text(CPlanCostPage::IDC_TOTAL_DIFF));
        // More of the employee only: the employees row and the total differ by the same
        // amount, the other rows stay plain.
        p.Baseline();
        pTask->GetResource().FindResourceVirtual(2, 101)->SetUtilization(0.75);
        p.ShowRow(p.pPlan->m_pack.m_tasks.GetHead(), pTask);
        p.ShowPage(p.Panel()->GetPlanCostPage());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("450.00"), p.Text(f[2][0]));
        const double dNow = ParseDecimalText(p.Text(f[2][1]).remove(u' '));
        CPPUNIT_ASSERT(dNow > 450.0);
        const QString strDiff = u'+' + FormatTwoDecimals(dNow - 450.0, {}, true);
        CPPUNIT_ASSERT_EQUAL(strDiff, p.Text(f[2][2]));
        CPPUNIT_ASSERT(p.Coloured(f[2][2]) && p.Shown(f[2][2]));
        CPPUNIT_ASSERT_EQUAL(strDiff, p.Text(CPlanCostPage::IDC_TOTAL_DIFF));
        CPPUNIT_ASSERT(!p.Coloured(f[0][2]) && !p.Coloured(f[0][0]));
        CPPUNIT_ASSERT(!p.Shown(CPlanCostPage::IDC_PERSONNEL_ACROSS));
    }

    // A task added after the baseline: its total and kind fields coloured, not its payment.
    void testCostOneSideOnly()
    {
        CBaselineProject p(1);
        Assign(p.Task(0), 5, 101, 1.0, 8 * 3600);
        p.Baseline();
        p.ShowRow(nullptr, p.Task(0));
        p.ShowPage(p.Panel()->GetPlanCostPage());
        CPPUNIT_ASSERT(p.Coloured(CPlanCostPage::IDC_TOTAL));
        for (const auto& row : CPlanCostPage::arrKindFields) {
            CPPUNIT_ASSERT(p.Coloured(row[1]) && !p.Coloured(row[0]));
            CPPUNIT_ASSERT(p.Text(row[2]).isEmpty() && p.Shown(row[2]));
        }
        CPPUNIT_ASSERT(!p.Coloured(CPlanCostPage::IDC_PAYMENT));
        CPPUNIT_ASSERT(!p.Shown(CPlanCostPage::IDC_PERSONNEL_ACROSS) && !p.Shown(CPlanCostPage::IDC_MACHINES_ACROSS));
        CPPUNIT_ASSERT(p.Text(CPlanCostPage::IDC_TOTAL_PLAN).isEmpty());
    }

    // Equal figures read the same line twice and are not highlighted; a changed utilisation
    // highlights its cell; a resource assigned only now reads "-" on its first line.
    void testTaskAssignmentRows()
    {
        CBaselineProject p(1);
        CTask* pTask = p.Task(0);
        Assign(pTask, 2, 101, 1.0, 8 * 3600);
        p.Baseline();
        pTask->GetResource().FindResourceVirtual(2, 101)->SetUtilization(0.5);
        Assign(pTask, 2, 201, 0.125, 27000);
        p.ShowRow(p.PlanTask(0), pTask);
        CPlanTaskResourcePage* pPage = p.ShowPage(p.Panel()->GetPlanTaskResourcePage(2));
        CMultiEditListCtrlExt* pList = pPage->GetList();
        CPPUNIT_ASSERT_EQUAL(12, pList->GetColumnCountExt());
        CPPUNIT_ASSERT_EQUAL(2, pList->GetRowCount());
        const int nAnna = RowOf(*pList, QStringLiteral("1.01"));
        const int nBernd = RowOf(*pList, QStringLiteral("2.01"));
        CPPUNIT_ASSERT(nAnna >= 0 && nBernd >= 0);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Adler, Anna\nAdler, Anna"), pList->GetItemString(nAnna, 1));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1.001 Assembly - Team A\n1.001 Assembly - Team A"),
                             pList->GetItemString(nAnna, 3));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("100 %\n50 %"), pList->GetItemString(nAnna, 7));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("8\n8"), pList->GetItemString(nAnna, 9));
        CPPUNIT_ASSERT(!Highlighted(*pList, nAnna, 1));
        CPPUNIT_ASSERT(!Highlighted(*pList, nAnna, 9));
        CPPUNIT_ASSERT(!Highlighted(*pList, nAnna, 0));
        CPPUNIT_ASSERT(Highlighted(*pList, nAnna, 7));
        // Bernd has no team: an empty text; only now assigned: "-" first.
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("-\n"), pList->GetItemString(nBernd, 3));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("-\n12.5 %"), pList->GetItemString(nBernd, 7));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("-\n7.5"), pList->GetItemString(nBernd, 9));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("-\n30.00"), pList->GetItemString(nBernd, 5));
        CPPUNIT_ASSERT(Highlighted(*pList, nBernd, 7));
        // No assignments of a kind on either side: an empty list.
        CPlanTaskResourcePage* pMaterials = p.ShowPage(p.Panel()->GetPlanTaskResourcePage(3));
        CPPUNIT_ASSERT_EQUAL(0, pMaterials->GetList()->GetRowCount());
        // Every row is two lines high.
        CPPUNIT_ASSERT(pList->m_nRowHeight >= 2 * 12);
    }

    // A task only in the baseline: values over "-"; a new task: "-" over values.
    void testTaskOnlyInOneSide()
    {
        CBaselineProject p(1);
        Assign(p.Task(0), 4, 1001, 0.5, 8 * 3600);
        p.Baseline();
        for (const bool bBaselineOnly : {true, false}) {
            p.ShowRow(bBaselineOnly ? p.PlanTask(0) : nullptr, bBaselineOnly ? nullptr : p.Task(0));
            CPlanTaskResourcePage* pPage = p.ShowPage(p.Panel()->GetPlanTaskResourcePage(4));
            CMultiEditListCtrlExt* pList = pPage->GetList();
            CPPUNIT_ASSERT_EQUAL(1, pList->GetRowCount());
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("1.001"), pList->GetItemString(0, 0));
            const QStringList expected = {QStringLiteral("Machining"), QStringLiteral("R1001"),
                                          QStringLiteral("Cutter"),    QStringLiteral("60.00"),
                                          QStringLiteral("50 %"),      QStringLiteral("1")};
            for (int i = 0; i < expected.size(); ++i) {
                const QString strCell = pList->GetItemString(0, i + 1);
                CPPUNIT_ASSERT_EQUAL(
                    bBaselineOnly ? expected[i] + QStringLiteral("\n-") : QStringLiteral("-\n") + expected[i], strCell);
                CPPUNIT_ASSERT(Highlighted(*pList, 0, i + 1));
            }
        }
    }

    // A cost rate of 40 with a coefficient of 1.5 from before the task's start and 2.0 from
    // after it reads 60.00; without exceptions 40.00.
    void testCostRateFollowsExceptions()
    {
        CBaselineProject p(1);
        Assign(p.Task(0), 0, 1002, 1.0, 8 * 3600);
        p.Baseline();
        p.ShowRow(p.PlanTask(0), p.Task(0));
        CPlanTaskResourcePage* pPage = p.ShowPage(p.Panel()->GetPlanTaskResourcePage(0));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("40.00\n40.00"), pPage->GetList()->GetItemString(0, 4));
        // Each side reads its own pool: the baseline keeps a copy.
        for (CTask* pSide : {p.PlanTask(0), p.Task(0)})
            pSide->GetReference()->GetCostExeptions(0, 1002)->ParseText(u"01.01.00/1.5;01.01.69/2");
        p.ShowRow(p.PlanTask(0), p.Task(0));
        pPage = p.ShowPage(p.Panel()->GetPlanTaskResourcePage(0));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("60.00\n60.00"), pPage->GetList()->GetItemString(0, 4));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Junior\nJunior"), pPage->GetList()->GetItemString(0, 3));
    }

    // Widths set on one task's employee page apply to the employee page of the next task and
    // go to the settings, but not to the subproject family.
    void testColumnWidthsPerFamilyAndKind()
    {
        CBaselineProject p(2);
        p.Baseline();
        p.ShowRow(p.PlanTask(0), p.Task(0));
        CPlanTaskResourcePage* pPage = p.ShowPage(p.Panel()->GetPlanTaskResourcePage(2));
        // As a drag of the header's divider ends.
        pPage->GetList()->SetPositionWidth(1, 222);
        pPage->GetList()->StoreColumnWidths();
        const QString strWidths = pPage->GetList()->GetColumnWidthsText();
        // The panel leaves the task kind: the page window goes, its widths stay.
        CPack* pRoot = p.Root();
        p.fx.RetakePanel();
        p.pDoc->DialogPack(pRoot);
        CPanelProject::Settle();
        CPPUNIT_ASSERT(strWidths.startsWith(QStringLiteral("60,222,")));
        CPPUNIT_ASSERT_EQUAL(strWidths, g_settings.ColumnWidths.PlanTaskEmployeePage);
        CPPUNIT_ASSERT(g_settings.ColumnWidths.PlanPackEmployeePage.isEmpty());
        CPPUNIT_ASSERT(g_settings.ColumnWidths.PlanTaskTeamPage.isEmpty());
        p.ShowRow(p.PlanTask(1), p.Task(1));
        pPage = p.ShowPage(p.Panel()->GetPlanTaskResourcePage(2));
        CPPUNIT_ASSERT_EQUAL(222, pPage->GetList()->GetPositionWidth(1));
    }

    // Two machines in the baseline and now: two rows with equal lines; a machine shared only
    // now reads "-" first; one only in the baseline the reverse.
    void testSubprojectMachineRows()
    {
        CBaselineProject p(0);
        CPack* pRoot = p.Root();
        const qint64 t = pRoot->GetStartTime();
        CPack* pSub = pRoot->NewPack(pRoot, 1, QPoint(), t, t + 4 * CPanelProject::nDaySeconds);
        CTask* pTask = pSub->NewTask(pRoot, 1, QPoint(), t, t + 2 * CPanelProject::nDaySeconds,
                                     2 * CPanelProject::nDaySeconds, false, 0);
        pRoot->RebuildTime(3, true);
        auto share = [pTask](CPack* pPack, int nKind, int nId, int nQuantity, double dShare) {
            auto* pEntry = new CResourceShared(nId, nQuantity, dShare);
            pEntry->GetTasks().AddTail(pTask);
            CPackResourcePage::InsertById(pPack->GetResourceShareds(nKind), pEntry);
        };
        share(pSub, 5, 101, 0, 1.0);
        share(pSub, 5, 201, 0, 0.5);
        share(pSub, 5, 301, 0, 1.0);
        p.Baseline();
        CResourceShareds& machines = pSub->GetResourceShareds(5);
        delete machines.GetTail();
        machines.RemoveTail();
        share(pSub, 5, 102, 0, 1.0);
        p.ShowRow(p.pPlan->m_pack.m_packs.GetHead(), pSub);
        CPlanPackResourcePage* pPage = p.ShowPage(p.Panel()->GetPlanPackResourcePage(5));
        CMultiEditListCtrlExt* pList = pPage->GetList();
        CPPUNIT_ASSERT_EQUAL(10, pList->GetColumnCountExt());
        CPPUNIT_ASSERT_EQUAL(4, pList->GetRowCount());
        const int nLaser = RowOf(*pList, QStringLiteral("1.01"));
        const int nSaw = RowOf(*pList, QStringLiteral("2.01"));
        const int nPress = RowOf(*pList, QStringLiteral("3.01"));
        const int nNew = RowOf(*pList, QStringLiteral("1.02"));
        CPPUNIT_ASSERT(nLaser >= 0 && nSaw >= 0 && nPress >= 0 && nNew >= 0);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Laser\nLaser"), pList->GetItemString(nLaser, 1));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1.001 Assembly - Team A\n1.001 Assembly - Team A"),
                             pList->GetItemString(nLaser, 3));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("50 %\n50 %"), pList->GetItemString(nSaw, 6));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1.1\n1.1"), pList->GetItemString(nSaw, 7));
        for (int nColumn = 1; nColumn < 10; ++nColumn) {
            CPPUNIT_ASSERT(!Highlighted(*pList, nLaser, nColumn));
            CPPUNIT_ASSERT(pList->GetItemString(nNew, nColumn).startsWith(QStringLiteral("-\n")));
            CPPUNIT_ASSERT(pList->GetItemString(nPress, nColumn).endsWith(QStringLiteral("\n-")));
        }
        // The machine-role page of a subproject without shared roles is empty.
        CPlanPackResourcePage* pRoles = p.ShowPage(p.Panel()->GetPlanPackResourcePage(4));
        CPPUNIT_ASSERT_EQUAL(0, pRoles->GetList()->GetRowCount());
    }

    // Quantity 2, utilisation 0.5, 10 hours of demand, rate 60.00, step one hour: 10 hours
    // and 600.00; 10.5 hours bill 11; a coefficient of 1.5 gives 900.00.
    void testDemandAndCostFigures()
    {
        static const struct {
            int nQuantity;
            double dUtilization;
            double dRate;
            qint64 nSeconds;
            qint64 nStep;
            double dCost;
        } cases[] = {
            {2, 0.5, 60.0, 36000, 3600, 600.0}, {2, 0.5, 90.0, 36000, 3600, 900.0}, {1, 1.0, 10.0, 37800, 3600, 110.0},
            {1, 1.0, 10.0, 37800, 1, 105.0},    {1, 1.0, 10.0, 0, 3600, 0.0},       {3, 0.25, 8.0, 7200, 86400, 144.0},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_DOUBLES_EQUAL(
                c.dCost, CPlanPackResourcePage::DemandCost(c.nQuantity, c.dUtilization, c.dRate, c.nSeconds, c.nStep),
                1e-9);
        const QList<QPair<qint64, double>> curve = {{0, 1.0}, {3600, 0.0}, {7200, 2.0}, {10800, 0.5}, {12600, 0.0}};
        CPPUNIT_ASSERT_EQUAL(qint64(3600 + 3600 + 1800), CPlanPackResourcePage::DemandSeconds(curve));
        CPPUNIT_ASSERT_EQUAL(qint64(0), CPlanPackResourcePage::DemandSeconds({}));

        // Through the page: a role entry of quantity 2 at 0.5 over a task of 10 working hours.
        CBaselineProject p(0);
        CPack* pRoot = p.Root();
        const qint64 t = pRoot->GetStartTime();
        CPack* pSub = pRoot->NewPack(pRoot, 1, QPoint(), t, t + 10 * CPanelProject::nDaySeconds);
        CTask* pTask = pSub->NewTask(pRoot, 1, QPoint(), t, t + 2 * CPanelProject::nDaySeconds,
                                     2 * CPanelProject::nDaySeconds, false, 0);
        pRoot->RebuildTime(3, true);
        auto* pEntry = new CResourceShared(1001, 2, 0.5);
        pEntry->GetTasks().AddTail(pTask);
        pSub->GetResourceShareds(4).AddTail(pEntry);
        p.Baseline();
        p.ShowRow(p.pPlan->m_pack.m_packs.GetHead(), pSub);
        CPlanPackResourcePage* pPage = p.ShowPage(p.Panel()->GetPlanPackResourcePage(4));
        CMultiEditListCtrlExt* pList = pPage->GetList();
        CPPUNIT_ASSERT_EQUAL(1, pList->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("2\n2"), pList->GetItemString(0, 5));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("50 %\n50 %"), pList->GetItemString(0, 6));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1.1\n1.1"), pList->GetItemString(0, 7));
        CResourceQuantitys curveEntry;
        pEntry->GetQuantitys(4, curveEntry, 0, 0);
        QList<QPair<qint64, double>> points;
        for (const CResourceQuantity* pPoint = curveEntry.GetFirst(); pPoint; pPoint = pPoint->m_pNext)
            points.append({pPoint->m_nTime, pPoint->m_dValue});
        const qint64 nDemand = CPlanPackResourcePage::DemandSeconds(points);
        CPPUNIT_ASSERT(nDemand > 0);
        const QString strHours = DoubleToText(RoundDouble(double(nDemand) / 3600.0, 2));
        CPPUNIT_ASSERT_EQUAL(strHours + u'\n' + strHours, pList->GetItemString(0, 8));
        const QString strCost = CPlanResourcePage::MoneyText(
            CPlanPackResourcePage::DemandCost(2, 0.5, 60.0, nDemand, p.Root()->GetConfig()->m_nStepTime));
        CPPUNIT_ASSERT_EQUAL(strCost + u'\n' + strCost, pList->GetItemString(0, 9));
    }

    // Random assignments in the baseline and now: the employee page has one row per id of
    // either side, and each cell's lines and highlight agree with a plain diff of the two.
    void testRandomBaselinesAgainstAPlainDiff()
    {
        QRandomGenerator random(6512);
        const int arrIds[] = {101, 201};
        for (int nRound = 0; nRound < 8; ++nRound) {
            CBaselineProject p(1);
            CTask* pTask = p.Task(0);
            std::map<int, std::pair<double, qint64>> before;
            std::map<int, std::pair<double, qint64>> now;
            for (const int nId : arrIds) {
                if (random.bounded(3) != 0) {
                    before[nId] = {0.25 * double(1 + random.bounded(4)), 3600 * qint64(1 + random.bounded(8))};
                    Assign(pTask, 2, nId, before[nId].first, before[nId].second);
                }
            }
            p.Baseline();
            for (const int nId : arrIds) {
                Unassign(pTask, 2, nId);
                if (random.bounded(3) != 0) {
                    now[nId] = random.bounded(2) && before.count(nId)
                                   ? before[nId]
                                   : std::make_pair(0.25 * double(1 + random.bounded(4)),
                                                    3600 * qint64(1 + random.bounded(8)));
                    Assign(pTask, 2, nId, now[nId].first, now[nId].second);
                }
            }
            p.ShowRow(p.PlanTask(0), pTask);
            CPlanTaskResourcePage* pPage = p.ShowPage(p.Panel()->GetPlanTaskResourcePage(2));
            CMultiEditListCtrlExt* pList = pPage->GetList();
            int nExpectedRows = 0;
            for (const int nId : arrIds) {
                const bool bBefore = before.count(nId) > 0;
                const bool bNow = now.count(nId) > 0;
                if (!bBefore && !bNow)
                    continue;
                ++nExpectedRows;
                const int nRow = RowOf(*pList, nId == 101 ? QStringLiteral("1.01") : QStringLiteral("2.01"));
                CPPUNIT_ASSERT(nRow >= 0);
                auto line = [](bool bHas, const std::pair<double, qint64>& v, int nColumn) {
                    if (!bHas)
                        return QStringLiteral("-");
                    return nColumn == 7 ? DoubleToText(v.first * 100.0) + QStringLiteral(" %")
                                        : DoubleToText(double(v.second) / 3600.0);
                };
                for (const int nColumn : {7, 9}) {
                    const QString strFirst =
                        line(bBefore, bBefore ? before[nId] : std::make_pair(0.0, qint64(0)), nColumn);
                    const QString strSecond = line(bNow, bNow ? now[nId] : std::make_pair(0.0, qint64(0)), nColumn);
                    CPPUNIT_ASSERT_EQUAL(strFirst + u'\n' + strSecond, pList->GetItemString(nRow, nColumn));
                    CPPUNIT_ASSERT_EQUAL(strFirst != strSecond, Highlighted(*pList, nRow, nColumn));
                }
            }
            CPPUNIT_ASSERT_EQUAL(nExpectedRows, pList->GetRowCount());
        }
    }

    // Generated step curves: the demand seconds equal a count of the unit steps above 0.
    void testRandomDemandCurves()
    {
        QRandomGenerator random(1130);
        for (int nRound = 0; nRound < 200; ++nRound) {
            QList<QPair<qint64, double>> points;
            qint64 t = 60 * qint64(random.bounded(100));
            const int nPoints = int(random.bounded(8));
            for (int i = 0; i < nPoints; ++i) {
                points.append({t, random.bounded(3) == 0 ? 0.0 : 0.5 * double(random.bounded(4))});
                t += 60 * qint64(1 + random.bounded(30));
            }
            qint64 nPlain = 0;
            for (qint64 tMinute = 0; tMinute < t; tMinute += 60) {
                // The value in force at this minute: that of the last point at or before it.
                double dValue = 0.0;
                bool bAfterLast = true;
                for (qsizetype i = 0; i < points.size(); ++i) {
                    if (points[i].first <= tMinute) {
                        dValue = points[i].second;
                        bAfterLast = i + 1 == points.size();
                    }
                }
                if (!points.isEmpty() && tMinute >= points.first().first && !bAfterLast && dValue > 0)
                    nPlain += 60;
            }
            CPPUNIT_ASSERT_EQUAL(nPlain, CPlanPackResourcePage::DemandSeconds(points));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CBaselinePagesTest, "PropertiesPanel");
