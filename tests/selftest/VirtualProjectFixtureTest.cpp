// The fixtures of the simulating suites on a shown main frame: the virtual pool and project
// built in an empty document, the virtual task read back from the properties panel in the
// project's units, the panel helpers that type into it, the checking walks, a second set-up
// reading the same ids, the MCP suites' pool, and a dialog of the unattended mode closing
// itself with Cancel.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseTestCase/VirtualProjectTestCase.h"
#include "controls/VelmoraxDateTimeCtrl.h"
#include "controls/VelmoraxDialog.h"
#include "dialogs/SuperDialog.h"
#include "dialogs/TaskGeneralPage.h"
#include "foundation/DateTimeText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "foundation/UnattendedMode.h"
#include "foundation/XmlHelpers.h"
#include "platform/ui/DialogItem.h"
#include "tests/main/MainFixture.h"
#include "views/GanttListColumn.h"

#include <QApplication>
#include <QElapsedTimer>

namespace
{
// A fixture of the virtual project as a suite derives it.
class CVirtualProject : public CVirtualProjectTestCase
{
public:
    void runTest() override {}
};

int CountNodes(CResourceReference* pPool, const char16_t* pszPath)
{
    int n = 0;
    for (const CXmlNode node : pPool->GetNodeList(QString::fromUtf16(pszPath))) {
        Q_UNUSED(node);
        ++n;
    }
    return n;
}

// The project in a shown, active main frame, as the self-test mode runs its suites.
struct SShownFrame {
    CMainFixture fx;
    CKalmoroDoc* pDoc = nullptr;

    SShownFrame()
    {
        pDoc = fx.OpenNew();
        fx.Frame()->resize(1400, 900);
        fx.Frame()->show();
        QApplication::setActiveWindow(fx.Frame());
        CSimulationTestCase::PumpMessages();
    }
    CResourceReference* Pool() const { return pDoc->m_pBase->m_pMainPack->GetReference(); }
};

// The unattended mode with a short delay for the length of a test.
class CShortUnattendedMode
{
public:
    explicit CShortUnattendedMode(int nDelayMs)
        : m_bDialogs(g_bTestModeDialogs), m_nDelay(g_nTestModeDialogDelayMs), m_nOk(g_nTestModeDialogOk)
    {
        g_bTestModeDialogs = true;
        g_nTestModeDialogDelayMs = nDelayMs;
        g_nTestModeDialogOk = 0;
    }
    ~CShortUnattendedMode()
    {
        g_bTestModeDialogs = m_bDialogs;
        g_nTestModeDialogDelayMs = m_nDelay;
        g_nTestModeDialogOk = m_nOk;
    }
    CShortUnattendedMode(const CShortUnattendedMode&) = delete;
    CShortUnattendedMode& operator=(const CShortUnattendedMode&) = delete;

private:
    bool m_bDialogs;
    int m_nDelay;
    int m_nOk;
};
} // namespace

class CVirtualProjectFixtureTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CVirtualProjectFixtureTest);
    CPPUNIT_TEST(testPoolAndTaskFromThePanel);
    CPPUNIT_TEST(testSecondSetUpReadsTheSameIds);
    CPPUNIT_TEST(testPanelHelpers);
    CPPUNIT_TEST(testDateAndCellHelpers);
    CPPUNIT_TEST(testDynamicRedistributionBox);
    CPPUNIT_TEST(testReadBacksInProjectDays);
    CPPUNIT_TEST(testTypedStartOutlivesStaffing);
    CPPUNIT_TEST(testFinishWalk);
    CPPUNIT_TEST(testDurationWalk);
    CPPUNIT_TEST(testSecondTaskBelowTheFirst);
    CPPUNIT_TEST(testMcpPool);
    CPPUNIT_TEST(testUnattendedDialogCancels);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPoolAndTaskFromThePanel()
    {
        SShownFrame frame;
        CVirtualProject fixture;
        fixture.setUp();
        CPPUNIT_ASSERT(fixture.m_pKalmoroDoc == frame.pDoc);
        CResourceReference* pPool = frame.Pool();
        CPPUNIT_ASSERT(pPool);
        CPPUNIT_ASSERT_EQUAL(4, CountNodes(pPool, u"calendars/calendar"));
        CPPUNIT_ASSERT_EQUAL(6, CountNodes(pPool, u"employee_roles/employee_role_group/employee_role"));
        CPPUNIT_ASSERT_EQUAL(42, CountNodes(pPool, u"employees/employee_group/employee"));
        CPPUNIT_ASSERT_EQUAL(6, CountNodes(pPool, u"machine_roles/machine_role_group/machine_role"));
        CPPUNIT_ASSERT_EQUAL(12, CountNodes(pPool, u"machines/machine_group/machine"));
        const CXmlNode employee11 = pPool->GetNodeResource(2, fixture.m_nEmployeeId[22]);
        CPPUNIT_ASSERT_EQUAL(0.3, GetAttributDoubleXML(employee11, u"efficiency", 0.0));
        // Every virtual employee's two records hold the two roles of one existing role group.
        for (int i = 0; i < 21; ++i) {
            const int nFirst =
                CResourceReference::GetNodeEmployeeRoleId(pPool->GetNodeResource(2, fixture.m_nEmployeeId[2 * i]));
            const int nSecond =
                CResourceReference::GetNodeEmployeeRoleId(pPool->GetNodeResource(2, fixture.m_nEmployeeId[2 * i + 1]));
            bool bGroup = false;
            for (int g = 0; g < 3; ++g)
                bGroup = bGroup || (nFirst == fixture.m_nEmployeeRoleId[2 * g] &&
                                    nSecond == fixture.m_nEmployeeRoleId[2 * g + 1]);
            CPPUNIT_ASSERT_MESSAGE("virtual employee " + std::to_string(i), bGroup);
        }

        fixture.CreateVirtualTask();
        CTask& task = CSimulationTestCase::PanelTask();
        CPPUNIT_ASSERT_EQUAL(qint64(1), task.m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(4.0, fixture.GetScaledTaskDuration());
        CPPUNIT_ASSERT_EQUAL(4.0, fixture.GetScaledTaskLabourIntensity());
        CPPUNIT_ASSERT_EQUAL(0.0, fixture.GetScaledTaskDurationDone());
        CPPUNIT_ASSERT_EQUAL(4.0, fixture.GetScaledTaskDurationUnDone());
        CPPUNIT_ASSERT_EQUAL(MakeDateTime(u"01.01.35 08:00"), task.GetStartTime());
        CPPUNIT_ASSERT_EQUAL(MakeDateTime(u"04.01.35 17:00"), task.GetFinishTime());
        CPPUNIT_ASSERT_EQUAL(0, g_pSuperDialog->GetType());
    }

    void testSecondSetUpReadsTheSameIds()
    {
        SShownFrame frame;
        CVirtualProject first;
        first.setUp();
        first.CreateVirtualTask();
        CVirtualProject second;
        second.setUp();
        for (int i = 0; i < 6; ++i)
            CPPUNIT_ASSERT_EQUAL(first.m_nEmployeeRoleId[i], second.m_nEmployeeRoleId[i]);
        for (int i = 0; i < 42; ++i)
            CPPUNIT_ASSERT_EQUAL(first.m_nEmployeeId[i], second.m_nEmployeeId[i]);
        for (int i = 0; i < 6; ++i)
            CPPUNIT_ASSERT_EQUAL(first.m_nMachineRoleId[i], second.m_nMachineRoleId[i]);
        for (int i = 0; i < 12; ++i)
            CPPUNIT_ASSERT_EQUAL(first.m_nMachineId[i], second.m_nMachineId[i]);
    }

    // The helpers type into the panel's controls; the model takes the values on apply.
    void testPanelHelpers()
    {
        SShownFrame frame;
        CVirtualProject fixture;
        fixture.setUp();
        fixture.CreateVirtualTask();
        fixture.SelectTaskType(2);
        CPPUNIT_ASSERT_EQUAL(2, CSimulationTestCase::PanelTask().GetResource().GetTypeFixed());
        fixture.SelectTaskType(7);
        CPPUNIT_ASSERT_EQUAL(2, CSimulationTestCase::PanelTask().GetResource().GetTypeFixed());
        fixture.SelectTaskType(0);

        fixture.SetTaskDuration(QStringLiteral("6.25"));
        CPPUNIT_ASSERT_EQUAL(6.25, fixture.GetScaledTaskDuration());
        fixture.ApplyProperties();
        CPPUNIT_ASSERT_EQUAL(6.25, fixture.GetScaledTaskDuration());
        const CTask* pLive = frame.pDoc->m_pBase->m_pMainPack->m_tasks.GetTail();
        CPPUNIT_ASSERT_EQUAL(6.25 * 8 * 3600, double(pLive->GetDuration()));

        fixture.SetTaskName(QStringLiteral("Mauerwerk"));
        fixture.ApplyProperties();
        CPPUNIT_ASSERT_EQUAL(std::string("Mauerwerk"), pLive->m_strName.toStdString());

        fixture.AssignResource(CSimulationTestCase::typeResourceEmployee, fixture.m_nEmployeeId[0]);
        CPPUNIT_ASSERT_EQUAL(
            1.0, fixture.GetResourceUtilization(CSimulationTestCase::typeResourceEmployee, fixture.m_nEmployeeId[0]));
        CPPUNIT_ASSERT_EQUAL(
            1.0, fixture.GetResourceEfficiency(CSimulationTestCase::typeResourceEmployee, fixture.m_nEmployeeId[0]));
        // Employee 5 is away on 3 January, one of the task's days.
        CPPUNIT_ASSERT_EQUAL(
            1.0, fixture.GetResourceReady(CSimulationTestCase::typeResourceEmployee, fixture.m_nEmployeeId[0]));
        CPPUNIT_ASSERT(fixture.GetResourceReady(CSimulationTestCase::typeResourceEmployee, fixture.m_nEmployeeId[10]) <
                       1.0);
    }

    // Dates typed into the general page, a cell of the employee page and a cell of the Gantt
    // list.
    void testDateAndCellHelpers()
    {
        SShownFrame frame;
        CVirtualProject fixture;
        fixture.setUp();
        fixture.CreateVirtualTask();
        CTaskGeneralPage* pGeneral = g_pSuperDialog->GetTaskGeneralPage();
        fixture.SetTaskFinishTime(QStringLiteral("28.01.35 00:00"));
        CPPUNIT_ASSERT_EQUAL(1, pGeneral->GetArrange());
        const auto* pDate =
            dynamic_cast<CVelmoraxDateTimeCtrl*>(GetDlgItem(pGeneral, CTaskGeneralPage::IDC_FINISH_DATE));
        const auto* pTime =
            dynamic_cast<CVelmoraxDateTimeCtrl*>(GetDlgItem(pGeneral, CTaskGeneralPage::IDC_FINISH_TIME));
        CPPUNIT_ASSERT(pDate && pTime);
        CPPUNIT_ASSERT_EQUAL(MakeDateTime(u"28.01.35 00:00"), pDate->GetTime());
        CPPUNIT_ASSERT_EQUAL(qint64(0), pTime->GetTime());

        fixture.AssignResource(CSimulationTestCase::typeResourceEmployee, fixture.m_nEmployeeId[2]);
        fixture.SetResourceCell(CSimulationTestCase::typeResourceEmployee, fixture.m_nEmployeeId[2], 8,
                                QStringLiteral("50"));
        CPPUNIT_ASSERT_EQUAL(
            0.5, fixture.GetResourceEfficiency(CSimulationTestCase::typeResourceEmployee, fixture.m_nEmployeeId[2]));
        fixture.ApplyProperties();

        fixture.EditSelectedRowCell(CGanttListColumn::COLUMN_NAME, QStringLiteral("Schalung"));
        const CTask* pLive = frame.pDoc->m_pBase->m_pMainPack->m_tasks.GetTail();
        CPPUNIT_ASSERT_EQUAL(std::string("Schalung"), pLive->m_strName.toStdString());
    }

    // The employee page's box reaches the working copy; asking for the state it shows
    // clicks nothing.
    void testDynamicRedistributionBox()
    {
        SShownFrame frame;
        CVirtualProject fixture;
        fixture.setUp();
        fixture.CreateVirtualTask();
        frame.pDoc->m_pBase->m_pMainPack->m_bTrustedScheduling = 0;
        fixture.AssignResource(CSimulationTestCase::typeResourceEmployee, fixture.m_nEmployeeId[0]);
        CTask& task = CSimulationTestCase::PanelTask();
        CPPUNIT_ASSERT_EQUAL(0, task.GetResource().GetRedistributionDynamic());
        fixture.SetDynamicRedistribution(true);
        CPPUNIT_ASSERT_EQUAL(1, task.GetResource().GetRedistributionDynamic());
        fixture.SetDynamicRedistribution(true);
        CPPUNIT_ASSERT_EQUAL(1, task.GetResource().GetRedistributionDynamic());
        fixture.SetDynamicRedistribution(false);
        CPPUNIT_ASSERT_EQUAL(0, task.GetResource().GetRedistributionDynamic());
    }

    // An employee on a seven-hour shift: the task's figures still read in working days of
    // the project calendar (eight hours).
    void testReadBacksInProjectDays()
    {
        SShownFrame frame;
        CVirtualProject fixture;
        fixture.setUp();
        fixture.CreateVirtualTask();
        fixture.SelectTaskType(1);
        fixture.AssignResource(CSimulationTestCase::typeResourceEmployee, fixture.m_nEmployeeId[34]);
        const CTask& task = CSimulationTestCase::PanelTask();
        CPPUNIT_ASSERT_EQUAL(qint64(32 * 3600), task.GetLabourIntensity());
        CPPUNIT_ASSERT_EQUAL(4.0, fixture.GetScaledTaskLabourIntensity());
        CPPUNIT_ASSERT_EQUAL(RoundDouble(double(task.GetDuration()) / (8 * 3600), 2), fixture.GetScaledTaskDuration());
        CPPUNIT_ASSERT_EQUAL(0.0, fixture.GetScaledTaskDurationDone());
        CPPUNIT_ASSERT_EQUAL(4.0, fixture.GetScaledTaskLabourIntensityUnDone());
    }

    // A start typed into the general page stays when the task is staffed before the panel is
    // applied.
    void testTypedStartOutlivesStaffing()
    {
        SShownFrame frame;
        CVirtualProject fixture;
        fixture.setUp();
        fixture.CreateVirtualTask();
        const CTask* pLive = frame.pDoc->m_pBase->m_pMainPack->m_tasks.GetTail();
        fixture.SetTaskStartTime(QStringLiteral("03.01.35 08:00"));
        fixture.AssignResource(CSimulationTestCase::typeResourceEmployee, fixture.m_nEmployeeId[0]);
        CPPUNIT_ASSERT_EQUAL(MakeDateTime(u"03.01.35 08:00"), CSimulationTestCase::PanelTask().GetStartTime());
        fixture.ApplyProperties();
        CPPUNIT_ASSERT_EQUAL(MakeDateTime(u"03.01.35 08:00"), pLive->GetStartTime());
    }

    // The finishes Thursday 4 to Wednesday 31 January 2035 at 17:00, weekends skipped.
    void testFinishWalk()
    {
        SShownFrame frame;
        CVirtualProject fixture;
        fixture.setUp();
        fixture.CreateVirtualTask();
        fixture.changeFinishTime();
        CPPUNIT_ASSERT_EQUAL(MakeDateTime(u"31.01.35 17:00"), CSimulationTestCase::PanelTask().GetFinishTime());
        fixture.changeStartTime();
        CPPUNIT_ASSERT_EQUAL(MakeDateTime(u"01.01.35 08:00"), CSimulationTestCase::PanelTask().GetStartTime());
    }

    void testDurationWalk()
    {
        SShownFrame frame;
        CVirtualProject fixture;
        fixture.setUp();
        fixture.CreateVirtualTask();
        fixture.changeDuration();
        // The walk ends when the finish reaches the last day before the project finish.
        CPPUNIT_ASSERT(CSimulationTestCase::PanelTask().GetFinishTime() >= MakeDateTime(u"31.01.35 00:00"));
        CPPUNIT_ASSERT_EQUAL(23.0, fixture.GetScaledTaskDuration());
    }

    void testSecondTaskBelowTheFirst()
    {
        SShownFrame frame;
        CVirtualProject fixture;
        fixture.setUp();
        fixture.CreateVirtualTask();
        const CTask* pFirst = frame.pDoc->m_pBase->m_pMainPack->m_tasks.GetTail();
        fixture.CreateVirtualTask();
        const CTask* pSecond = frame.pDoc->m_pBase->m_pMainPack->m_tasks.GetTail();
        CPPUNIT_ASSERT(pFirst != pSecond);
        CPPUNIT_ASSERT_EQUAL(pFirst->m_nId + 1, pSecond->m_nId);
        CPPUNIT_ASSERT_EQUAL(qint64(2), pSecond->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(pFirst->m_pointPert.x, pSecond->m_pointPert.x);
        CPPUNIT_ASSERT_EQUAL(pFirst->m_pointPert.y + g_settings.Editor.nStepShapePRTV, pSecond->m_pointPert.y);
        CPPUNIT_ASSERT(CSimulationTestCase::PanelTask().GetUUID() == pSecond->GetUUID());
    }

    void testMcpPool()
    {
        CResourceReference pool;
        BuildMcpTestPool(pool);
        CPPUNIT_ASSERT_EQUAL(1, CountNodes(&pool, u"calendars/calendar"));
        CPPUNIT_ASSERT_EQUAL(3, CountNodes(&pool, u"employee_roles/employee_role_group/employee_role"));
        CPPUNIT_ASSERT_EQUAL(4, CountNodes(&pool, u"employees/employee_group/employee"));
        CPPUNIT_ASSERT_EQUAL(1, CountNodes(&pool, u"machines/machine_group/machine"));
        CPPUNIT_ASSERT_EQUAL(
            std::string("Standard"),
            GetAttributStringXML(pool.GetNode(QStringLiteral("calendars/calendar")), u"name").toStdString());
    }

    // Unattended, a dialog ends itself with Cancel on its timer, which waits the short delay
    // (a coarse timer may fire a little early).
    void testUnattendedDialogCancels()
    {
        SShownFrame frame;
        constexpr int nDelayMs = 100;
        CShortUnattendedMode unattended(nDelayMs);
        CVelmoraxDialog dialog(20080, frame.fx.Frame(), -1);
        QElapsedTimer timer;
        timer.start();
        CPPUNIT_ASSERT_EQUAL(qint64(IDCANCEL), dialog.DoModal());
        CPPUNIT_ASSERT(timer.elapsed() >= nDelayMs / 2);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CVirtualProjectFixtureTest, "SelfTest");
