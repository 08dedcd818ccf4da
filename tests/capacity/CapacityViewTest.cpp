// The team, machine-role and machine capacity views over small projects on the fixture
// pool (calendar "Standard": Mon-Fri 08-12 and 13-17; 1 July 2024 is a Monday). Team Crew
// 11003, machine role Mobile 11001 (cost 120) with the crane 1101 (cost 150).
#include "BaseCalss/capacity/BuildResourceInfos.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/ResourceStrings.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <string>

namespace
{
constexpr qint64 nHour = 3600;

qint64 At(int nDay, int nHourOfDay)
{
    return July2024(nDay) + nHourOfDay * nHour;
}

void Assign(CTask* pTask, int nKind, int nId, qint64 nVolume)
{
    AddTestAssignment(pTask, nKind, nId, nVolume);
}

const CResourceInfo* Build(CResourceInfos& infos, CModelFixture& fx, int nViewType, int nKind, int nId)
{
    CControlConfig layout;
    layout.m_typeStructure = nViewType == 5 ? 3 : nViewType == 8 ? 20 : 37;
    CResourceFilter filter;
    filter.AddResource(nKind, nId, 1);
    infos.m_nRowKind = GetCapacityRowKind(nViewType);
    infos.m_nMemberKind = GetCapacityMemberKind(nViewType);
    BuildResourceInfos(infos, nullptr, fx.Root()->m_config.Get(), layout, nViewType, fx.Root(), filter, 0, 0, QString(),
                       false);
    for (const CResourceInfo* pInfo : infos) {
        if (pInfo->m_nResourceId == nId && pInfo->m_nSequence == -1)
            return pInfo;
    }
    return nullptr;
}
} // namespace

class CCapacityViewTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCapacityViewTest);
    CPPUNIT_TEST(testTeamView);
    CPPUNIT_TEST(testMachineRoleView);
    CPPUNIT_TEST(testMachineCapacity);
    CPPUNIT_TEST(testRowUnitsNameTheEffortUnit);
    CPPUNIT_TEST_SUITE_END();

public:
    void testTeamView()
    {
        CModelFixture fx;
        fx.Root()->m_config->m_nScalePosVolume = 1;
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
        Assign(pTask, typeResourceTeam, 11003, 8 * nHour);
        fx.Root()->UpdateTimeFromChildren();
        CResourceInfos infos;
        const CResourceInfo* pRow = Build(infos, fx, 5, typeResourceTeam, 11003);
        CPPUNIT_ASSERT(pRow);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(8.0 * nHour, pRow->m_dTotalVolume, 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pRow->m_dPeakRate, 1e-12);
        CPPUNIT_ASSERT(pRow->m_strUnit == QStringLiteral("person-h"));
        // Cell text of the row for Monday in hours.
        infos.BuildResourceNodes({1}, fx.Root());
        QList<CResourceNode*> nodes;
        infos.m_mapResourceNodes.GetNodes(nodes);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), nodes.size());
        QString strText;
        int nState = 0;
        CControlConfig layout;
        nodes[0]->GetCellText(strText, nState, infos, fx.Root(), layout, 5, At(1, 0), At(2, 0));
        CPPUNIT_ASSERT_EQUAL(std::string("8"), strText.toStdString());
    }

    void testMachineRoleView()
    {
        CModelFixture fx;
        fx.Root()->m_config->m_nScalePosVolume = 1;
        CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
        Assign(pTask, typeResourceMachineRole, 11001, 16 * nHour);
        fx.Root()->UpdateTimeFromChildren();
        CResourceInfos infos;
        const CResourceInfo* pRow = Build(infos, fx, 8, typeResourceMachineRole, 11001);
        CPPUNIT_ASSERT(pRow);
        CPPUNIT_ASSERT(pRow->m_strUnit == QStringLiteral("machine-h"));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(16.0 * nHour, pRow->m_dTotalVolume, 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(16.0 * 120, pRow->m_dTotalCost, 1e-6);
        CPPUNIT_ASSERT_EQUAL(1, pRow->m_taskInfos.GetHead()->m_nQuantity);
    }

    // The rows name the project's effort unit (0 minute, 1 hour, 2 day of 8 hours, 3 working
    // day, 4 working week) as the properties panel names it (strings 25236, 25246, 25248,
    // 25249, 25250), personnel rows as person units, machine-role rows as machine units;
    // the duration abbreviation of the unit is the same.
    void testRowUnitsNameTheEffortUnit()
    {
        static const struct {
            int nUnit;
            unsigned nPanelId;
            const char* pszPerson;
            const char* pszMachine;
        } cases[] = {
            {0, 25236, "person-min", "machine-min"}, {1, 25246, "person-h", "machine-h"},
            {2, 25248, "person-d", "machine-d"},     {3, 25249, "person-wd", "machine-wd"},
            {4, 25250, "person-wk", "machine-wk"},
        };
        for (const auto& c : cases) {
            const std::string strName = "unit " + std::to_string(c.nUnit);
            CModelFixture fx;
            fx.Root()->m_config->m_nScalePosVolume = c.nUnit;
            CTask* pTask = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
            Assign(pTask, typeResourceTeam, 11003, 8 * nHour);
            Assign(pTask, typeResourceMachineRole, 11001, 8 * nHour);
            fx.Root()->UpdateTimeFromChildren();
            CResourceInfos teams;
            const CResourceInfo* pTeam = Build(teams, fx, 5, typeResourceTeam, 11003);
            CResourceInfos roles;
            const CResourceInfo* pRole = Build(roles, fx, 8, typeResourceMachineRole, 11001);
            CPPUNIT_ASSERT_MESSAGE(strName, pTeam && pRole);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, std::string(c.pszPerson), pTeam->m_strUnit.toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, LoadResourceString(c.nPanelId).toStdString(),
                                         pTeam->m_strUnit.toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, std::string(c.pszMachine), pRole->m_strUnit.toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, std::string(c.pszPerson).substr(7),
                                         LoadResourceString(24995 + unsigned(c.nUnit)).toStdString());
        }
    }

    // The crane serves the machine role: assigned on Monday, free on Tuesday.
    void testMachineCapacity()
    {
        CModelFixture fx;
        CTask* pMonday = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
        CTask* pTuesday = fx.AddTask(fx.Root(), 12, At(2, 8), 8 * nHour);
        Assign(pMonday, typeResourceMachineRole, 11001, 8 * nHour);
        Assign(pMonday, typeResourceMachine, 1101, 8 * nHour);
        Assign(pTuesday, typeResourceMachineRole, 11001, 8 * nHour);
        fx.Root()->UpdateTimeFromChildren();
        CResourceInfos infos;
        const CResourceInfo* pRow = Build(infos, fx, 13, typeResourceMachineRole, 11001);
        CPPUNIT_ASSERT(pRow);
        CPPUNIT_ASSERT(pRow->m_arrMembers.contains(1101));
        const CResourceQuantitysCache* pCrane = pRow->GetMemberQuantitys(1101);
        CPPUNIT_ASSERT(pCrane);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(16.0 * nHour, pCrane->GetVolume(0, INT64_MAX), 1.0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pRow->GetVolume(0, INT64_MAX), 1e-9);
        // The machine group 1100 holds the crane's demand.
        CPPUNIT_ASSERT(infos.m_mapBlockQuantitys.Find(1100));
        infos.BuildOverloadVolumes(fx.Pool()->m_nStep);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pRow->m_dOverloadVolume, 1e-12);
        // Capacity cell of Monday: demand 8 h against 8 h.
        infos.BuildDurationMap(fx.Root());
        infos.BuildResourceNodes({4}, fx.Root());
        QList<CResourceNode*> nodes;
        infos.m_mapResourceNodes.GetNodes(nodes);
        QString strText;
        int nState = -1;
        CControlConfig layout;
        fx.Root()->m_config->m_nScalePosVolume = 1;
        nodes[0]->GetCellText(strText, nState, infos, fx.Root(), layout, 13, At(1, 0), At(2, 0));
        CPPUNIT_ASSERT_EQUAL(std::string("8"), strText.toStdString());
        CPPUNIT_ASSERT_EQUAL(0, nState);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCapacityViewTest, "Capacity");
