#include "BaseCalss/model/Plan.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "controls/VelmoraxTabCtrl.h"
#include "Main/KalmoroView.h"
#include "dialogs/BaseInfoConflictPage.h"
#include "dialogs/PlanTaskResourcePage.h"
#include "dialogs/TaskResourcePage.h"
#include "dialogs/TaskTimeSheetPage.h"
#include "foundation/Settings.h"
#include "platform/ui/WindowMessage.h"
#include "tests/AssignmentFixture.h"
#include "tests/dialogs/PropertiesPanelFixture.h"

#include <QTabBar>

#include <array>
#include <string>

namespace
{
constexpr int N = 999; // no image

// Which assignment kinds an element has, and the image each assignment tab (kinds 0-5:
// employee role, team, employee, material, machine role, machine) and the timesheet tab show.
struct SAssignmentCase {
    const char* pszName;
    const char* pszKinds; // kind digits
    bool bBooked;         // the employee assignment has a timesheet booking
    std::array<int, 6> arrImages;
    int nTimeSheetImage;
};

const SAssignmentCase s_arrCases[] = {
    {"no assignment", "", false, {N, N, N, N, N, N}, N},
    {"employees only", "2", false, {N, N, 1, N, N, N}, N},
    {"booked employee", "2", true, {N, N, 1, N, N, N}, 1},
    {"roles and teams", "01", false, {0, 1, N, N, N, N}, N},
    {"roles only", "0", false, {1, N, N, N, N, N}, N},
    {"teams only", "1", false, {N, 1, N, N, N, N}, N},
    {"the whole staff, booked", "012", true, {0, 0, 1, N, N, N}, 1},
    {"material", "3", false, {N, N, N, 1, N, N}, N},
    {"machine roles only", "4", false, {N, N, N, N, 1, N}, N},
    {"machines only", "5", false, {N, N, N, N, N, 1}, N},
    {"machine roles and machines", "45", false, {N, N, N, N, 0, 1}, N},
    {"teams, material and machines", "1345", false, {N, 1, N, 1, 0, 1}, N},
};

// Gives the task the case's assignments.
void Assign(CTask* pTask, const SAssignmentCase& c, qint64 tStart)
{
    for (const char* p = c.pszKinds; *p; ++p) {
        const int nKind = *p - '0';
        CResourceVirtual* pAssignment = AddTestAssignment(pTask, nKind, 1000 + nKind, 8 * 3600);
        if (nKind == typeResourceEmployee && c.bBooked)
            pAssignment->GetTimeSheets().AddPeriod(tStart + 8 * 3600, tStart + 12 * 3600, 1);
    }
}

// The document as a server project with the timesheet page switched on, for a scope.
class CTimeSheetScope
{
public:
    explicit CTimeSheetScope(CPanelProject& p) : m_p(p), m_bShow(g_settings.bShowDialogTask[4])
    {
        g_settings.bShowDialogTask[4] = true;
        p.pDoc->m_pBase->m_typeSource = 6;
    }
    ~CTimeSheetScope()
    {
        m_p.pDoc->m_pBase->m_typeSource = 0;
        g_settings.bShowDialogTask[4] = m_bShow;
    }
    CTimeSheetScope(const CTimeSheetScope&) = delete;
    CTimeSheetScope& operator=(const CTimeSheetScope&) = delete;

private:
    CPanelProject& m_p;
    bool m_bShow;
};

// The image of the page's tab, checked against the icon the tab bar shows.
int TabImage(const CPanelProject& p, const CBasePage* pPage, const std::string& strWhere)
{
    const int nTab = p.Panel()->GetSheet()->GetPageIndex(pPage);
    CPPUNIT_ASSERT_MESSAGE(strWhere + ": the page is in the panel", nTab >= 0);
    const int nImage = p.Panel()->GetTabImage(nTab);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + ": the tab's icon", nImage == N,
                                 p.Panel()->GetSheet()->GetTabCtrl()->tabIcon(nTab).isNull());
    return nImage;
}
} // namespace

// The images on the panel's tabs: what each element kind's pages hold, at a glance.
class CPanelTabImagesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPanelTabImagesTest);
    CPPUNIT_TEST(testTaskAssignmentAndTimeSheetTabs);
    CPPUNIT_TEST(testBaselineTaskAssignmentTabs);
    CPPUNIT_TEST(testConflictTabsAfterASlowPass);
    CPPUNIT_TEST_SUITE_END();

public:
    // A task's assignment tabs: 1 on the kind that leads its group (employee over team over
    // role; machine over machine role), 0 on the others it has, none without; the
    // timesheet tab 1 when an assignment is booked. The same when the assignments are made
    // in the panel's working copy.
    void testTaskAssignmentAndTimeSheetTabs()
    {
        for (const SAssignmentCase& c : s_arrCases) {
            for (const bool bInCopy : {false, true}) {
                CPanelProject p(1);
                CTimeSheetScope timesheet(p);
                const std::string strWhere = std::string(c.pszName) + (bInCopy ? ", made in the panel" : "");
                if (!bInCopy)
                    Assign(p.Task(0), c, p.Task(0)->m_timeStart);
                p.fx.RetakePanel();
                p.pDoc->DialogTask(p.Task(0));
                CPanelProject::Settle();
                if (bInCopy) {
                    Assign(p.Panel()->GetTaskCopyForEdit(), c, p.Task(0)->m_timeStart);
                    p.Panel()->UpdateResource(nullptr);
                }
                for (int nKind = 0; nKind < 6; ++nKind) {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + ", kind " + std::to_string(nKind),
                                                 c.arrImages[size_t(nKind)],
                                                 TabImage(p, p.Panel()->GetTaskResourcePage(nKind), strWhere));
                }
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + ", timesheet", c.nTimeSheetImage,
                                             TabImage(p, p.Panel()->GetTaskTimeSheetPage(), strWhere));
            }
        }
    }

    // A baseline row: the same rule over the live task's assignments, or the baseline
    // task's when the task is gone from the project.
    void testBaselineTaskAssignmentTabs()
    {
        for (const SAssignmentCase& c : s_arrCases) {
            for (const bool bLive : {true, false}) {
                CPanelProject p(1);
                const std::string strWhere = std::string(c.pszName) + (bLive ? ", live task" : ", baseline task");
                CPlan* pPlan = p.Root()->AddPlan(QStringLiteral("Contract"));
                CPPUNIT_ASSERT(pPlan != nullptr);
                CTask* pPlanTask = pPlan->m_pack.m_tasks.GetHead();
                Assign(bLive ? p.Task(0) : pPlanTask, c, p.Task(0)->m_timeStart);
                p.fx.RetakePanel();
                SendWindowMessage(p.fx.View(), CKalmoroView::nMsgDialogPlan, quintptr(static_cast<CShape*>(pPlanTask)),
                                  qintptr(bLive ? static_cast<CShape*>(p.Task(0)) : nullptr));
                CPanelProject::Settle();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, 6, p.Panel()->GetType());
                for (int nKind = 0; nKind < 6; ++nKind) {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + ", kind " + std::to_string(nKind),
                                                 c.arrImages[size_t(nKind)],
                                                 TabImage(p, p.Panel()->GetPlanTaskResourcePage(nKind), strWhere));
                }
            }
        }
    }

    // Once a pass was slow, the expensive conflict tabs of the project information (kinds
    // 2-5) show image 3 without asking the project; the late-tasks tab still shows its state.
    void testConflictTabsAfterASlowPass()
    {
        constexpr qint64 nDay = CPanelProject::nDaySeconds;
        const bool bSlowBefore = g_bConflictCheckSlow;
        for (const bool bSlow : {false, true}) {
            CPanelProject p(2);
            CPack* pRoot = p.Root();
            // The first task is late at the status date; the second one is overloaded.
            p.Task(0)->m_dPercent = 0.0;
            AddTestAssignment(p.Task(1), typeResourceEmployee, 1, 2 * 8 * 3600, 1.5);
            pRoot->RebuildTime(3, true);
            pRoot->m_timeStatus = p.Task(0)->m_timeFinish + 5 * nDay;
            CPPUNIT_ASSERT_EQUAL(1, pRoot->GetConflictState(1));
            g_bConflictCheckSlow = bSlow;
            p.fx.RetakePanel();
            p.pDoc->DialogInfo(0);
            CPanelProject::Settle();
            for (int nKind = 1; nKind <= 5; ++nKind) {
                const std::string strWhere = (bSlow ? "slow, kind " : "kind ") + std::to_string(nKind);
                const int nExpected = bSlow && nKind >= 2 ? 3 : (pRoot->GetConflictState(nKind) == nKind ? 2 : N);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, nExpected,
                                             TabImage(p, p.Panel()->GetConflictPage(nKind), strWhere));
            }
        }
        g_bConflictCheckSlow = bSlowBefore;
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPanelTabImagesTest, "PropertiesPanel");
