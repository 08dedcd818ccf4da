// Task conflicts on small projects over the fixture pool: each conflict kind and its
// text, the "any" order, and the two texts of the resource pages. Calendar "Standard":
// Mon-Fri 08-12, 13-17; 1 July 2024 is a Monday. Employees: 1101 (role 11002) absent on
// 3 July and 15-16 July, and with its team 11001 on 1-5 July; 1201 Anna on calendar "Early" employed 3-10 July; 1401
// Ben and 1501 Cleo (role 11002) without absences. Machine 1101 has the machine role 11001.
#include "tests/ModelFixture.h"

#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/DateTimeText.h"
#include "foundation/Settings.h"
#include "foundation/SettingsStore.h"

#include <cppunit/extensions/HelperMacros.h>

#include <string>

namespace
{
constexpr qint64 nHour = 3600;
constexpr int nRoleEngineer = 11002;
constexpr int nEmployeeX = 1101;
constexpr int nEmployeeX2 = 1102;
constexpr int nEmployeeAnna = 1201;
constexpr int nEmployeeBen = 1401;
constexpr int nMachineRole = 11001;
constexpr int nMachine = 1101;

qint64 At(int nDay, int nHourOfDay, int nMinute = 0)
{
    return July2024(nDay) + nHourOfDay * nHour + nMinute * 60;
}

std::string Str(const QString& strText)
{
    return strText.toStdString();
}

QString DurationUnit()
{
    return g_settings.strUnitTexts[0][1];
}

QString EffortUnit()
{
    return g_settings.strUnitTexts[1][1];
}

QString MachineUnit()
{
    return g_settings.strUnitTexts[2][1];
}

// A project with hours as its duration and effort unit.
void SetHourUnits(CModelFixture& fx)
{
    fx.Root()->m_config->m_nScalePosDuration = 1;
    fx.Root()->m_config->m_nScalePosVolume = 1;
}

CResourceVirtual* AddVirtual(CTask* pTask, int nKind, int nId, qint64 nVolume, double dUtilization,
                             quint32 nQuantity = 1)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->SetUtilization(dUtilization);
    pVirtual->SetEfficiency(1.0);
    pVirtual->SetQuantity(nQuantity);
    pVirtual->SetVolume(nVolume);
    pTask->GetResource().EditResourceVirtuals(nKind).InsertSorted(pVirtual);
    return pVirtual;
}
} // namespace

class CTaskConflictTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTaskConflictTest);
    CPPUNIT_TEST(testLate);
    CPPUNIT_TEST(testUtilizationOverload);
    CPPUNIT_TEST(testLoadOverload);
    CPPUNIT_TEST(testEffortCannotBeMet);
    CPPUNIT_TEST(testEmployeeShortfall);
    CPPUNIT_TEST(testMachineShortfall);
    CPPUNIT_TEST(testCrossProjectReserve);
    CPPUNIT_TEST(testNoConflict);
    CPPUNIT_TEST(testCalendarConflictText);
    CPPUNIT_TEST(testUsageConflictText);
    CPPUNIT_TEST(testUsageInPortfolio);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { CSettingsStore::PreSettings(g_settings); }

    void testLate()
    {
        CModelFixture fx;
        SetHourUnits(fx);
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
        const QString strEight = QStringLiteral("8 ") + DurationUnit();
        struct SCase {
            const char* szName;
            double dPercent;
            qint64 tStatus;
            int nState;
            QString strText;
        };
        const SCase cases[] = {
            {"not begun, one working day before the status date", 0.0, At(2, 8), 1, strEight},
            {"not begun, status date before the start", 0.0, At(1, 7), 0, QString()},
            {"half done, progress a working day behind", 0.5, At(3, 8), 1, strEight},
            {"half done, progress after the status date", 0.5, At(1, 10), 0, QString()},
            {"complete, long after the finish", 1.0, At(20, 8), 0, QString()},
        };
        for (const SCase& c : cases) {
            pTask->SetPercent(c.dPercent);
            fx.Root()->m_timeStatus = c.tStatus;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.szName, c.nState, pTask->GetConflictState(1));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.szName, c.nState, pTask->GetConflictState(7));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.szName, Str(c.strText), Str(pTask->GetConflictText(1)));
        }
    }

    void testUtilizationOverload()
    {
        CModelFixture fx;
        SetHourUnits(fx);
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
        AddVirtual(pTask, typeResourceEmployeeRole, nRoleEngineer, 24 * nHour, 1.5);
        AddVirtual(pTask, typeResourceTeam, 11002, 16 * nHour, 2.0);

        CPPUNIT_ASSERT(pTask->IsResourceOverload(nullptr));
        CPPUNIT_ASSERT_EQUAL(2, pTask->GetConflictState(2));
        const QString strName = fx.Pool()->GetResourceName(typeResourceEmployeeRole, nRoleEngineer, 1, 0);
        CPPUNIT_ASSERT(!strName.isEmpty());
        CPPUNIT_ASSERT_EQUAL(Str(QStringLiteral("16 ") + DurationUnit() + QStringLiteral(" 150 % - ") + strName),
                             Str(pTask->GetConflictText(2)));

        // A filter that does not select the role sees no overload; teams never overload.
        CResourceFilter filter;
        filter.AddResource(typeResourceTeam, 11002, 1);
        CPPUNIT_ASSERT(!pTask->IsResourceOverload(&filter));

        // Late and overloaded: kind 7 reports the lateness first.
        fx.Root()->m_timeStatus = At(3, 8);
        CPPUNIT_ASSERT_EQUAL(1, pTask->GetConflictState(7));
        // Kind 7 is no text kind.
        CPPUNIT_ASSERT(pTask->GetConflictText(7).isEmpty());
    }

    void testLoadOverload()
    {
        CModelFixture fx;
        SetHourUnits(fx);
        // Ben full time on two tasks that overlap on Tuesday.
        CTask* pFirst = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
        CTask* pSecond = fx.AddTask(fx.Root(), 12, At(2, 8), 16 * nHour);
        CTask* pLater = fx.AddTask(fx.Root(), 13, At(8, 8), 8 * nHour);
        AddVirtual(pFirst, typeResourceEmployee, nEmployeeBen, 16 * nHour, 1.0);
        AddVirtual(pSecond, typeResourceEmployee, nEmployeeBen, 16 * nHour, 1.0);
        AddVirtual(pLater, typeResourceEmployee, nEmployeeBen, 8 * nHour, 1.0);

        CPPUNIT_ASSERT(pFirst->IsResourceOverload(nullptr));
        CPPUNIT_ASSERT(!pLater->IsResourceOverload(nullptr));
        CPPUNIT_ASSERT_EQUAL(2, pFirst->GetConflictState(7));
        const QString strName = fx.Pool()->GetResourceName(typeResourceEmployee, nEmployeeBen, 1, 0);
        CPPUNIT_ASSERT_EQUAL(Str(QStringLiteral("8 ") + DurationUnit() + QStringLiteral(" 200 % - ") + strName),
                             Str(pFirst->GetConflictText(2)));
        CPPUNIT_ASSERT(pLater->GetConflictText(2).isEmpty());
    }

    void testEffortCannotBeMet()
    {
        CModelFixture fx;
        SetHourUnits(fx);
        // Tuesday and Wednesday; employee 1101 is absent on Tuesday 16 July.
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(16, 8), 16 * nHour);
        CResourceVirtual* pX = AddVirtual(pTask, typeResourceEmployee, nEmployeeX, 16 * nHour, 1.0);
        pX->SetVolumeCompensator(-8 * nHour);
        // An employee with added utilisation neither counts nor is named.
        CResourceVirtual* pX2 = AddVirtual(pTask, typeResourceEmployee, nEmployeeX2, 8 * nHour, 0.5);
        pX2->SetUtilizationAdd(0.5);
        pX2->SetVolumeCompensator(-20 * nHour);

        CPPUNIT_ASSERT_EQUAL(-8 * nHour, pTask->GetLabourIntensityCompensator());
        CPPUNIT_ASSERT_EQUAL(3, pTask->GetConflictState(3));
        const QString strName = fx.Pool()->GetResourceName(typeResourceEmployee, nEmployeeX, 1, 0);
        CPPUNIT_ASSERT_EQUAL(Str(QStringLiteral("8 ") + DurationUnit() + QStringLiteral(" 100 % - ") + strName),
                             Str(pTask->GetConflictText(3)));

        pX->SetVolumeCompensator(0);
        CPPUNIT_ASSERT_EQUAL(0, pTask->GetConflictState(3));
        CPPUNIT_ASSERT(pTask->GetConflictText(3).isEmpty());
    }

    void testEmployeeShortfall()
    {
        CModelFixture fx;
        SetHourUnits(fx);
        const QString strRole = fx.Pool()->GetResourceName(typeResourceEmployeeRole, nRoleEngineer, 1, 0);

        // A role asked for and nobody assigned.
        CTask* pRoleOnly = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
        AddVirtual(pRoleOnly, typeResourceEmployeeRole, nRoleEngineer, 16 * nHour, 1.0);
        CPPUNIT_ASSERT(pRoleOnly->GetEmployeeBalance(nullptr, 0) < 0.0);
        CPPUNIT_ASSERT_EQUAL(4, pRoleOnly->GetConflictState(4));
        CPPUNIT_ASSERT_EQUAL(0, pRoleOnly->GetConflictState(5));
        CPPUNIT_ASSERT_EQUAL(4, pRoleOnly->GetConflictState(7));
        CPPUNIT_ASSERT_EQUAL(Str(QStringLiteral("16 ") + EffortUnit() + QStringLiteral(" - ") + strRole),
                             Str(pRoleOnly->GetConflictText(4)));
        CPPUNIT_ASSERT(pRoleOnly->GetConflictText(5).isEmpty());

        // A role asked for 16 hours, an employee of the role assigned for 8.
        CTask* pShort = fx.AddTask(fx.Root(), 12, At(1, 8), 16 * nHour);
        AddVirtual(pShort, typeResourceEmployeeRole, nRoleEngineer, 16 * nHour, 1.0);
        AddVirtual(pShort, typeResourceEmployee, nEmployeeBen, 8 * nHour, 0.5);
        CPPUNIT_ASSERT_EQUAL(4, pShort->GetConflictState(4));
        CPPUNIT_ASSERT_EQUAL(5, pShort->GetConflictState(5));
        const QString strExpected = QStringLiteral("8 ") + EffortUnit() + QStringLiteral(" - ") + strRole;
        CPPUNIT_ASSERT_EQUAL(Str(strExpected), Str(pShort->GetConflictText(4)));
        CPPUNIT_ASSERT_EQUAL(Str(strExpected), Str(pShort->GetConflictText(5)));
    }

    void testMachineShortfall()
    {
        CModelFixture fx;
        SetHourUnits(fx);
        // Two machines of the role asked for, one assigned.
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
        AddVirtual(pTask, typeResourceMachineRole, nMachineRole, 0, 1.0, 2);
        AddVirtual(pTask, typeResourceMachine, nMachine, 0, 1.0);
        CPPUNIT_ASSERT_EQUAL(0.0, pTask->GetEmployeeBalance(nullptr, 0));
        CPPUNIT_ASSERT_EQUAL(4, pTask->GetConflictState(4));
        CPPUNIT_ASSERT_EQUAL(5, pTask->GetConflictState(5));
        const QString strExpected = QStringLiteral("16 ") + MachineUnit() + QStringLiteral(" - ") +
                                    fx.Pool()->GetResourceName(typeResourceMachineRole, nMachineRole, 1, 0);
        CPPUNIT_ASSERT_EQUAL(Str(strExpected), Str(pTask->GetConflictText(4)));
        CPPUNIT_ASSERT_EQUAL(Str(strExpected), Str(pTask->GetConflictText(5)));
    }

    void testCrossProjectReserve()
    {
        CModelFixture fx;
        SetHourUnits(fx);
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
        pTask->m_timeDBReserveBefore = -nHour;
        CPPUNIT_ASSERT_EQUAL(6, pTask->GetConflictState(6));
        CPPUNIT_ASSERT_EQUAL(6, pTask->GetConflictState(7));
        CPPUNIT_ASSERT_EQUAL(Str(QStringLiteral("-1 ") + DurationUnit()), Str(pTask->GetConflictText(6)));
        pTask->m_timeDBReserveAfter = -9000;
        CPPUNIT_ASSERT_EQUAL(Str(QStringLiteral("-2.5 ") + DurationUnit()), Str(pTask->GetConflictText(6)));
        // The pack reports the kind for its subtree.
        CPPUNIT_ASSERT_EQUAL(6, fx.Root()->GetConflictState(6));
    }

    void testNoConflict()
    {
        CModelFixture fx;
        SetHourUnits(fx);
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
        fx.Root()->m_timeStatus = At(1, 8);
        for (int nKind = 0; nKind <= 8; ++nKind) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE("state of kind " + std::to_string(nKind), 0, pTask->GetConflictState(nKind));
            CPPUNIT_ASSERT_MESSAGE("text of kind " + std::to_string(nKind), pTask->GetConflictText(nKind).isEmpty());
        }
        CPPUNIT_ASSERT_EQUAL(-1, pTask->GetConflictImage());
    }

    void testCalendarConflictText()
    {
        CModelFixture fx;
        CTask* pWeek1 = fx.AddTask(fx.Root(), 11, At(1, 8), 40 * nHour);
        CTask* pWednesday = fx.AddTask(fx.Root(), 15, At(3, 8), 8 * nHour);
        CTask* pWeek2 = fx.AddTask(fx.Root(), 12, At(8, 8), 40 * nHour);
        CTask* pWeek3 = fx.AddTask(fx.Root(), 13, At(15, 8), 40 * nHour);
        CTask* pQuarter = fx.AddTask(fx.Root(), 14, At(4, 8), 16 * nHour);
        pQuarter->m_nCalendarId = 3;
        struct SCase {
            const char* szName;
            CTask* pTask;
            int nId;
            QString strExpected;
        };
        const SCase cases[] = {
            {"one day of absence", pWednesday, nEmployeeX, FormatDate(July2024(3))},
            {"the team's absence week", pWeek1, nEmployeeX,
             FormatDate(July2024(1)) + QStringLiteral(" - ") + FormatDate(July2024(5))},
            {"two days of absence", pWeek3, nEmployeeX,
             FormatDate(July2024(15)) + QStringLiteral(" - ") + FormatDate(July2024(16))},
            {"no absence", pWeek2, nEmployeeBen, QString()},
            {"joins after the start", pWeek1, nEmployeeAnna, FormatDate(At(3, 0)) + QStringLiteral("->")},
            {"leaves before the finish", pWeek2, nEmployeeAnna, QStringLiteral("->") + FormatDate(At(10, 0))},
            {"same days, another week", pQuarter, nEmployeeAnna, fx.Pool()->GetCalendarName(2)},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.szName, Str(c.strExpected),
                                         Str(c.pTask->GetResourceCalendarConflictText(typeResourceEmployee, c.nId)));
        CPPUNIT_ASSERT_EQUAL(std::string("03.07.24"), Str(FormatDate(July2024(3))));
    }

    void testUsageConflictText()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        CTask* pFirst = fx.AddTask(pRoot, 11, At(1, 8), 16 * nHour);
        CTask* pOverlap = fx.AddTask(pRoot, 12, At(2, 8), 16 * nHour);
        CTask* pLater = fx.AddTask(pRoot, 13, At(8, 8), 8 * nHour);
        CTask* pWithout = fx.AddTask(pRoot, 14, At(1, 8), 8 * nHour);
        for (CTask* pTask : {pFirst, pOverlap, pLater})
            AddVirtual(pTask, typeResourceEmployee, nEmployeeBen, pTask->GetDuration(), 1.0);
        AddVirtual(pWithout, typeResourceEmployee, nEmployeeX, 8 * nHour, 1.0);

        const QString strOverlap = FormatDate(pOverlap->m_timeStart) + QStringLiteral(" - ") +
                                   FormatDate(pOverlap->m_timeFinish) + u' ' + pOverlap->GetNumberText() + u' ' +
                                   pOverlap->m_strName;
        CPPUNIT_ASSERT_EQUAL(Str(strOverlap),
                             Str(pFirst->GetResourceUsageConflictText(typeResourceEmployee, nEmployeeBen)));
        CPPUNIT_ASSERT(pLater->GetResourceUsageConflictText(typeResourceEmployee, nEmployeeBen).isEmpty());

        // The parts of a split task are one task to the user: a part of the same project
        // with the same UUID is not listed.
        AddVirtual(pWithout, typeResourceEmployee, nEmployeeBen, 8 * nHour, 1.0);
        pWithout->m_strUUID = pFirst->m_strUUID;
        CPPUNIT_ASSERT_EQUAL(Str(strOverlap),
                             Str(pFirst->GetResourceUsageConflictText(typeResourceEmployee, nEmployeeBen)));
    }

    void testUsageInPortfolio()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        pRoot->m_bPortfolio = 1;
        CPack* pAlpha = fx.AddPack(pRoot, 10);
        pAlpha->m_strName = QStringLiteral("Alpha");
        pAlpha->m_strPath = QStringLiteral("/projects/alpha.kpr");
        CPack* pBeta = fx.AddPack(pRoot, 20);
        pBeta->m_strName = QStringLiteral("Beta");
        pBeta->m_strPath = QStringLiteral("/projects/beta.kpr");
        CTask* pOwn = fx.AddTask(pAlpha, 11, At(1, 8), 16 * nHour);
        CTask* pSibling = fx.AddTask(pAlpha, 12, At(2, 8), 8 * nHour);
        CTask* pForeign = fx.AddTask(pBeta, 21, At(2, 8), 8 * nHour);
        for (CTask* pTask : {pOwn, pSibling, pForeign})
            AddVirtual(pTask, typeResourceEmployee, nEmployeeBen, pTask->GetDuration(), 1.0);
        // A task of the other project carrying the same UUID is another task.
        pForeign->m_strUUID = pOwn->m_strUUID;

        const QString strText = pOwn->GetResourceUsageConflictText(typeResourceEmployee, nEmployeeBen);
        // Below a portfolio root every project differs from the root: each line names its
        // project.
        const QString strSibling = FormatDate(pSibling->m_timeStart) + QStringLiteral(" - ") +
                                   FormatDate(pSibling->m_timeFinish) + QStringLiteral(" (Alpha) ") +
                                   pSibling->GetNumberText() + u' ' + pSibling->m_strName;
        const QString strForeign = FormatDate(pForeign->m_timeStart) + QStringLiteral(" - ") +
                                   FormatDate(pForeign->m_timeFinish) + QStringLiteral(" (Beta) ") +
                                   pForeign->GetNumberText() + u' ' + pForeign->m_strName;
        CPPUNIT_ASSERT_EQUAL(Str(strSibling + u'\r' + strForeign), Str(strText));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskConflictTest, "Model");
