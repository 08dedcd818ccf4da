// The TaskResourceDynamicBug2 suite: a task of fixed duration, 6.25 days from its start, staffed
// with two units of one role and two employees of it, one at 110 % efficiency; both are absent
// on some days of May 2023. With dynamic redistribution on, setting the start gives one
// definite finish; setting that finish again changes nothing; setting the finish to the
// project finish, a Sunday at 00:00, moves the whole task to the Monday 08:00 before and ends
// it on the Friday 15:00 of the following week.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseTestCase/SuiteAssertion.h"
#include "BaseTestCase/VirtualProjectTestCase.h"
#include "Main/KalmoroView.h"
#include "dialogs/BasePage.h"
#include "dialogs/TaskGeneralPage.h"
#include "foundation/DateTimeText.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/WindowMessage.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QAbstractButton>

namespace
{
constexpr const char* pszLocation = "BaseTestCase\\TaskResourceDynamicBug2TestCase";
// The coarsest day scale of the time zoom.
constexpr unsigned nIdZoomTimeDays = 11210;
constexpr int nRoleColumnQuantity = 4;
constexpr int nEmployeeColumnEfficiency = 8;
} // namespace

class CTaskResourceDynamicBug2TestCase : public CVirtualProjectTestCase
{
    CPPUNIT_TEST_SUITE(CTaskResourceDynamicBug2TestCase);
    CPPUNIT_TEST(testResourceDynamicFinishTimeFixedDuration);
    CPPUNIT_TEST_SUITE_END();

public:
    qint64 GetProjectStart() override { return MakeDateTime(u"01.05.23 00:00"); }
    qint64 GetProjectFinish() override { return MakeDateTime(u"21.05.23 00:00"); }
    qint64 GetTaskStart() override { return MakeDateTime(u"01.05.23 08:00"); }
    qint64 GetTaskFinish() override { return MakeDateTime(u"01.05.23 17:00"); }
    QString GetEmployeeExceptions(int nIndex) override
    {
        switch (nIndex) {
        case 4:
            return QStringLiteral("12.05.23;15.05.23-19.05.23;22.05.23-23.05.23");
        case 6:
            return QStringLiteral("17.05.23");
        default:
            return QString();
        }
    }

    void setUp() override
    {
        CVirtualProjectTestCase::setUp();
        CreateVirtualTask();
        SendWindowMessage(m_pKalmoroView, WM_COMMAND, MakeWParam(nIdZoomTimeDays, 0), 0);
        PumpMessages();
        m_pKalmoroDoc->m_pBase->m_pMainPack->m_bTrustedScheduling = 0;
    }

    void testResourceDynamicFinishTimeFixedDuration()
    {
        SetTaskName(QStringLiteral("CTaskResourceDynamicBug2TestCase::testResourceDynamicFinishTimeFixedDuration"));
        SelectTaskType(0);
        SetTaskDuration(QStringLiteral("6.25"));
        // The task keeps its start ("primary_start").
        CBasePage* pGeneral = ActivateFirstPage();
        auto* pPrimaryStart = qobject_cast<QAbstractButton*>(
            pGeneral ? GetDlgItem(pGeneral, CTaskGeneralPage::IDC_PRIMARY_START) : nullptr);
        if (pPrimaryStart && !pPrimaryStart->isChecked())
            Click(pPrimaryStart);
        PumpMessages();

        AssignResource(typeResourceEmployeeRole, m_nEmployeeRoleId[2]);
        SetResourceCell(typeResourceEmployeeRole, m_nEmployeeRoleId[2], nRoleColumnQuantity, QStringLiteral("2"));
        SuiteAssertFigure(pszLocation, 106, QStringLiteral("GetScaledTaskLabourIntensity()"),
                          GetScaledTaskLabourIntensity(), "12.5");
        SuiteAssertFigure(pszLocation, 107, QStringLiteral("GetScaledTaskDuration()"), GetScaledTaskDuration(), "6.25");
        CheckRole(108, EResourceReadBack::Utilization, 2, "1");
        CheckRole(109, EResourceReadBack::LabourIntensity, 2, "12.5");

        AssignResource(typeResourceEmployee, m_nEmployeeId[8]);
        AssignResource(typeResourceEmployee, m_nEmployeeId[12]);
        SetResourceCell(typeResourceEmployee, m_nEmployeeId[8], nEmployeeColumnEfficiency, QStringLiteral("110"));
        // 6.25 days at 110 % and at 100 %: 6.875 and 6.25 days, 13.125 together.
        SuiteAssertFigure(pszLocation, 115, QStringLiteral("GetScaledTaskLabourIntensity()"),
                          GetScaledTaskLabourIntensity(), "13.13");
        SuiteAssertFigure(pszLocation, 116, QStringLiteral("GetScaledTaskDuration()"), GetScaledTaskDuration(), "6.25");
        CheckEmployee(117, EResourceReadBack::Utilization, 8, "1");
        CheckEmployee(118, EResourceReadBack::Utilization, 12, "1");
        CheckEmployee(119, EResourceReadBack::UtilizationAdd, 8, "0");
        CheckEmployee(120, EResourceReadBack::UtilizationAdd, 12, "0");
        CheckEmployee(121, EResourceReadBack::LabourIntensity, 8, "6.88");
        CheckEmployee(122, EResourceReadBack::LabourIntensity, 12, "6.25");
        CheckEmployee(123, EResourceReadBack::LabourIntensityCompensator, 8, "0");
        CheckEmployee(124, EResourceReadBack::LabourIntensityCompensator, 12, "0");

        SetDynamicRedistribution(true);
        SetTaskStartTime(QStringLiteral("04.05.23 08:00"));
        ApplyProperties();
        CheckDates(130, "04.05.23 08:00", "12.05.23 14:00");

        // The finish it already has changes nothing.
        SetTaskFinishTime(QStringLiteral("12.05.23 14:00"));
        ApplyProperties();
        CheckDates(135, "04.05.23 08:00", "12.05.23 14:00");

        // The project finish, Sunday 00:00: the task ends on the Friday before.
        SetTaskFinishTime(QStringLiteral("21.05.23 00:00"));
        ApplyProperties();
        CheckDates(140, "08.05.23 08:00", "19.05.23 15:00");

        ApplyProperties();
    }

private:
    void CheckRole(int nLine, EResourceReadBack readBack, int nIndex, const char* pszExpected)
    {
        SuiteAssertResource(*this, pszLocation, nLine, readBack, typeResourceEmployeeRole, "m_nEmployeeRoleId", nIndex,
                            m_nEmployeeRoleId[nIndex], pszExpected);
    }

    void CheckEmployee(int nLine, EResourceReadBack readBack, int nIndex, const char* pszExpected)
    {
        SuiteAssertResource(*this, pszLocation, nLine, readBack, typeResourceEmployee, "m_nEmployeeId", nIndex,
                            m_nEmployeeId[nIndex], pszExpected);
    }

    // The start at nLine, the finish at the line after.
    void CheckDates(int nLine, const char* pszStart, const char* pszFinish)
    {
        SuiteAssertDate(pszLocation, nLine, pszStart, false, PanelTask().GetStartTime());
        SuiteAssertDate(pszLocation, nLine + 1, pszFinish, true, PanelTask().GetFinishTime());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskResourceDynamicBug2TestCase, "TaskResourceDynamicBug2");
