// The TaskResourceDynamicBug1 suite: a one-day task of fixed duration staffed with two roles
// and three employees, one of them absent 23 to 26 January and 29 January to 1 February 2035;
// with dynamic redistribution on, its finish is moved to the project finish, Sunday 28
// January 2035 00:00, between the two absences. The panel must apply it and give control
// back.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseTestCase/SuiteAssertion.h"
#include "BaseTestCase/VirtualProjectTestCase.h"
#include "Main/KalmoroView.h"
#include "foundation/DateTimeText.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/WindowMessage.h"

#include <cppunit/extensions/HelperMacros.h>

namespace
{
constexpr const char* pszLocation = "BaseTestCase\\TaskResourceDynamicBug1TestCase";
// The coarsest day scale of the time zoom.
constexpr unsigned nIdZoomTimeDays = 11210;
constexpr int nRoleColumnQuantity = 4;
} // namespace

class CTaskResourceDynamicBug1TestCase : public CVirtualProjectTestCase
{
    CPPUNIT_TEST_SUITE(CTaskResourceDynamicBug1TestCase);
    CPPUNIT_TEST(testResourceDynamicFinishTimeFixedDuration);
    CPPUNIT_TEST_SUITE_END();

public:
    qint64 GetProjectFinish() override { return MakeDateTime(u"28.01.35 00:00"); }
    qint64 GetTaskFinish() override { return MakeDateTime(u"01.01.35 17:00"); }
    QString GetEmployeeExceptions(int nIndex) override
    {
        return nIndex == 4 ? QStringLiteral("23.01.35-26.01.35;29.01.35-01.02.35") : QString();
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
        SelectTaskType(0);
        AssignResource(typeResourceEmployeeRole, m_nEmployeeRoleId[0]);
        AssignResource(typeResourceEmployeeRole, m_nEmployeeRoleId[2]);
        SetResourceCell(typeResourceEmployeeRole, m_nEmployeeRoleId[2], nRoleColumnQuantity, QStringLiteral("2"));
        SuiteAssertFigure(pszLocation, 64, QStringLiteral("GetScaledTaskLabourIntensity()"),
                          GetScaledTaskLabourIntensity(), "3");
        SuiteAssertFigure(pszLocation, 65, QStringLiteral("GetScaledTaskDuration()"), GetScaledTaskDuration(), "1");
        CheckRole(66, EResourceReadBack::Utilization, 0, "1.0");
        CheckRole(67, EResourceReadBack::Utilization, 2, "1.0");

        for (int nIndex : {0, 8, 12})
            AssignResource(typeResourceEmployee, m_nEmployeeId[nIndex]);
        SuiteAssertFigure(pszLocation, 73, QStringLiteral("GetScaledTaskLabourIntensity()"),
                          GetScaledTaskLabourIntensity(), "3");
        SuiteAssertFigure(pszLocation, 74, QStringLiteral("GetScaledTaskDuration()"), GetScaledTaskDuration(), "1");
        // Each employee works its one day at full utilisation, nothing to compensate.
        static const struct {
            int nFirstLine;
            EResourceReadBack readBack;
            const char* pszExpected;
        } rows[] = {
            {75, EResourceReadBack::Utilization, "1"},
            {78, EResourceReadBack::UtilizationAdd, "0"},
            {81, EResourceReadBack::LabourIntensity, "1"},
            {84, EResourceReadBack::LabourIntensityCompensator, "0"},
        };
        for (const auto& row : rows) {
            int nLine = row.nFirstLine;
            for (int nIndex : {0, 8, 12})
                CheckEmployee(nLine++, row.readBack, nIndex, row.pszExpected);
        }

        SetDynamicRedistribution(true);
        SetTaskFinishTime(FormatDateTime(GetProjectFinish()));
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
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskResourceDynamicBug1TestCase, "TaskResourceDynamicBug1");
