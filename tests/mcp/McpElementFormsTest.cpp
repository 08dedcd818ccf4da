#include "McpTestJson.h"

#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseMcp/McpElementForms.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>

// The element, assignment and baseline forms on small trees of the fixture pool: the cases of
// the forms' contract, and the descendant count against a plain count of a generated tree.
class CMcpElementFormsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpElementFormsTest);
    CPPUNIT_TEST(testReferenceMembersAndWbs);
    CPPUNIT_TEST(testDepthAndDescendants);
    CPPUNIT_TEST(testTaskMembers);
    CPPUNIT_TEST(testAssignments);
    CPPUNIT_TEST(testSharedMachine);
    CPPUNIT_TEST(testPackColourAndTeams);
    CPPUNIT_TEST(testBaselineSelection);
    CPPUNIT_TEST(testSecondaryViewNames);
    CPPUNIT_TEST(testDescendantCountGenerated);
    CPPUNIT_TEST_SUITE_END();

public:
    void testReferenceMembersAndWbs()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * 3600, 8 * 3600);
        pTask->m_nWbsCode = -1;
        pTask->m_strCode = QStringLiteral("K-1");
        const CMcpJson object = McpElementTreeJson(*pTask, fx.Pool(), false, false, -1, nullptr);
        CPPUNIT_ASSERT_EQUAL(std::string("*"), object.at("wbs").as_string());
        CPPUNIT_ASSERT_EQUAL(int64_t(11), object.at("number").as_number().to_int64());
        CPPUNIT_ASSERT_EQUAL(std::string("01.07.2024 08:00"), object.at("start").as_string());
        // Eight working hours over the lunch break.
        CPPUNIT_ASSERT_EQUAL(std::string("01.07.2024 17:00"), object.at("finish").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("K-1"), object.at("code").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("task"), object.at("type").as_string());
        pTask->m_strCode.clear();
        CPPUNIT_ASSERT(!McpElementTreeJson(*pTask, nullptr, false, false, -1, nullptr).has_field("code"));
        const CMcpJson root = McpElementTreeJson(*fx.Root(), nullptr, true, false, -1, nullptr);
        CPPUNIT_ASSERT_EQUAL(std::string("project"), root.at("type").as_string());
        CPPUNIT_ASSERT(!root.has_field("fixed"));
    }

    // Three tasks and a subpack of two tasks: depth 0 counts 6, depth 1 lists four children of
    // which the subpack counts 2; a childless subpack at depth 2 has an empty array.
    void testDepthAndDescendants()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        CPack* pPack = fx.AddPack(pRoot, 2, July2024(1), July2024(5));
        for (int n = 0; n < 3; ++n)
            fx.AddTask(pPack, 10 + n, July2024(1) + 8 * 3600, 8 * 3600);
        CPack* pSub = fx.AddPack(pPack, 3, July2024(1), July2024(5));
        fx.AddTask(pSub, 20, July2024(1) + 8 * 3600, 8 * 3600);
        fx.AddTask(pSub, 21, July2024(1) + 8 * 3600, 8 * 3600);
        CPack* pEmpty = fx.AddPack(pRoot, 4, July2024(1), July2024(5));

        const CMcpJson zero = McpElementTreeJson(*pPack, nullptr, false, false, 0, nullptr);
        CPPUNIT_ASSERT_EQUAL(int64_t(6), zero.at("descendantCount").as_number().to_int64());
        CPPUNIT_ASSERT(!zero.has_field("elements"));
        CMcpEmittedSet emitted;
        const CMcpJson one = McpElementTreeJson(*pPack, nullptr, false, false, 1, &emitted);
        CPPUNIT_ASSERT_EQUAL(size_t(4), one.at("elements").size());
        CPPUNIT_ASSERT(!one.has_field("descendantCount"));
        const CMcpJson& sub = one.at("elements").at(3);
        CPPUNIT_ASSERT_EQUAL(std::string("subproject"), sub.at("type").as_string());
        CPPUNIT_ASSERT_EQUAL(int64_t(2), sub.at("descendantCount").as_number().to_int64());
        CPPUNIT_ASSERT_EQUAL(qsizetype(5), emitted.size());
        CPPUNIT_ASSERT(emitted.contains(pSub) && !emitted.contains(pSub->m_tasks.GetHead()));

        const CMcpJson empty = McpElementTreeJson(*pEmpty, nullptr, false, false, 2, nullptr);
        CPPUNIT_ASSERT(empty.at("elements").is_array() && empty.at("elements").size() == 0);
        const CMcpJson emptyZero = McpElementTreeJson(*pEmpty, nullptr, false, false, 0, nullptr);
        CPPUNIT_ASSERT(!emptyZero.has_field("elements") && !emptyZero.has_field("descendantCount"));
    }

    void testTaskMembers()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * 3600, 8 * 3600);
        pTask->m_dPercent = 0.3333;
        CTask* pMilestone = fx.AddTask(fx.Root(), 12, July2024(2) + 8 * 3600, 0);
        pMilestone->m_bSubItem = 1;
        const CMcpJson task = McpElementTreeJson(*pTask, fx.Pool(), false, false, -1, nullptr);
        CPPUNIT_ASSERT_EQUAL(33.3, task.at("progressPercent").as_double());
        CPPUNIT_ASSERT_EQUAL(8.0, task.at("durationHours").as_double());
        CPPUNIT_ASSERT(!task.at("milestone").as_bool());
        CPPUNIT_ASSERT(!task.has_field("sameRow"));
        CPPUNIT_ASSERT(!task.has_field("teamAssignments"));
        CPPUNIT_ASSERT(!task.has_field("sharedAssignments"));
        for (const char* pszKey : {"assignments", "employeeAssignments", "materialAssignments",
                                   "machineRoleAssignments", "machineAssignments"}) {
            CPPUNIT_ASSERT_MESSAGE(pszKey, task.at(pszKey).is_array() && task.at(pszKey).size() == 0);
        }
        const CMcpJson milestone = McpElementTreeJson(*pMilestone, fx.Pool(), false, false, -1, nullptr);
        CPPUNIT_ASSERT(milestone.at("milestone").as_bool());
        CPPUNIT_ASSERT(milestone.at("sameRow").as_bool());
        pTask->GetResource().SetTypeFixed(7);
        CPPUNIT_ASSERT(!McpElementTreeJson(*pTask, nullptr, false, false, -1, nullptr).has_field("fixedType"));
        pTask->GetResource().SetTypeFixed(2);
        CPPUNIT_ASSERT_EQUAL(std::string("duration_effort"),
                             McpElementTreeJson(*pTask, nullptr, false, false, -1, nullptr).at("fixedType").as_string());
    }

    // Roles count their quantity, employees always 1; materials compute by their mode.
    void testAssignments()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * 3600, 8 * 3600);
        CResource& resource = pTask->GetResource();
        auto* pRole = new CResourceVirtual(11001);
        pRole->SetQuantity(3);
        pRole->SetUtilization(0.5);
        resource.EditResourceVirtuals(0).AddTail(pRole);
        auto* pEmployee = new CResourceVirtual(1101);
        pEmployee->SetQuantity(4);
        pEmployee->SetUtilization(1.0);
        resource.EditResourceVirtuals(2).AddTail(pEmployee);
        auto* pMaterial = new CResourceVirtual(11001);
        pMaterial->SetAmount(2.5);
        pMaterial->SetTypeCalculate(1);
        resource.EditResourceVirtuals(3).AddTail(pMaterial);

        const CMcpJson roles = McpAssignmentsJson(*pTask, fx.Pool(), 0);
        CPPUNIT_ASSERT_EQUAL(int64_t(11001), roles.at(0).at("roleId").as_number().to_int64());
        CPPUNIT_ASSERT_EQUAL(int64_t(3), roles.at(0).at("quantity").as_number().to_int64());
        CPPUNIT_ASSERT_EQUAL(std::string("Senior"), roles.at(0).at("rank").as_string());
        CPPUNIT_ASSERT(roles.at(0).has_field("name"));
        CPPUNIT_ASSERT(!McpAssignmentsJson(*pTask, nullptr, 0).at(0).has_field("name"));
        const CMcpJson employees = McpAssignmentsJson(*pTask, fx.Pool(), 2);
        CPPUNIT_ASSERT_EQUAL(int64_t(1), employees.at(0).at("quantity").as_number().to_int64());
        CPPUNIT_ASSERT(!employees.at(0).has_field("rank"));

        CMcpJson material = McpAssignmentsJson(*pTask, fx.Pool(), 3).at(0);
        CPPUNIT_ASSERT_EQUAL(std::string("duration"), material.at("calculationMode").as_string());
        CPPUNIT_ASSERT_EQUAL(20.0, material.at("calculatedQuantity").as_double());
        CPPUNIT_ASSERT_EQUAL(2.5, material.at("quantity").as_double());
        CPPUNIT_ASSERT_EQUAL(std::string("t"), material.at("metric").as_string());
        CPPUNIT_ASSERT(!material.has_field("utilization"));
        pMaterial->SetTypeCalculate(7);
        material = McpAssignmentsJson(*pTask, fx.Pool(), 3).at(0);
        CPPUNIT_ASSERT(!material.has_field("calculationMode") && !material.has_field("calculatedQuantity"));
    }

    // A machine shared by three tasks: on each of them with the two other UUIDs, in none of
    // their machine arrays.
    void testSharedMachine()
    {
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 2, July2024(1), July2024(5));
        auto* pShared = new CResourceShared(1101, 0.5);
        CTask* tasks[3];
        for (int n = 0; n < 3; ++n) {
            tasks[n] = fx.AddTask(pPack, 10 + n, July2024(1) + 8 * 3600, 8 * 3600);
            pShared->m_tasks.AddTail(tasks[n]);
        }
        fx.Root()->GetResourceShareds(5).AddTail(pShared);
        for (int n = 0; n < 3; ++n) {
            const CMcpJson object = McpElementTreeJson(*tasks[n], fx.Pool(), false, false, -1, nullptr);
            CPPUNIT_ASSERT_EQUAL(size_t(0), object.at("machineAssignments").size());
            const CMcpJson& shared = object.at("sharedAssignments");
            CPPUNIT_ASSERT_EQUAL(size_t(1), shared.size());
            CPPUNIT_ASSERT_EQUAL(std::string("machine"), shared.at(0).at("type").as_string());
            CPPUNIT_ASSERT_EQUAL(int64_t(1101), shared.at(0).at("machineId").as_number().to_int64());
            CPPUNIT_ASSERT_EQUAL(int64_t(1), shared.at(0).at("quantity").as_number().to_int64());
            const CMcpJson& others = shared.at(0).at("sharedTaskUuids");
            CPPUNIT_ASSERT_EQUAL(size_t(2), others.size());
            for (const CMcpJson& uuid : others.as_array())
                CPPUNIT_ASSERT(McpQString(uuid.as_string()) != tasks[n]->GetUUID());
        }
    }

    void testPackColourAndTeams()
    {
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 2, July2024(1), July2024(5));
        CPPUNIT_ASSERT_EQUAL(std::string("automatic"),
                             McpElementTreeJson(*pPack, nullptr, false, false, 0, nullptr).at("color").as_string());
        pPack->m_colorrefFill = 0x05AB12;
        pPack->m_bFixTime = 1;
        const CMcpJson object = McpElementTreeJson(*pPack, fx.Pool(), false, false, 0, nullptr);
        CPPUNIT_ASSERT_EQUAL(std::string("#12AB05"), object.at("color").as_string());
        CPPUNIT_ASSERT(object.at("fixed").as_bool());
        CPPUNIT_ASSERT(!object.has_field("preferredTeams"));
        pPack->GetResourceShareds(1).AddTail(new CResourceShared(11003, 1.0));
        const CMcpJson teams = McpElementTreeJson(*pPack, fx.Pool(), false, false, 0, nullptr).at("preferredTeams");
        CPPUNIT_ASSERT_EQUAL(size_t(1), teams.size());
        CPPUNIT_ASSERT_EQUAL(int64_t(11003), teams.at(0).at("teamId").as_number().to_int64());
        CPPUNIT_ASSERT_EQUAL(std::string("Assembly - Crew"), teams.at(0).at("name").as_string());
    }

    void testBaselineSelection()
    {
        CModelFixture fx;
        CMcpJson selection = McpBaselineSelectionJson(*fx.Root());
        CPPUNIT_ASSERT_EQUAL(std::string(R"({"dynamic":false,"number":0})"), selection.serialize());
        fx.AddBaselineCopy();
        fx.Root()->m_nPlanSelect = 0;
        selection = McpBaselineSelectionJson(*fx.Root());
        CPPUNIT_ASSERT_EQUAL(std::string(R"({"dynamic":true,"number":0})"), selection.serialize());
        fx.Root()->m_nPlanSelect = fx.Root()->m_plans.GetHead()->m_nId;
        selection = McpBaselineSelectionJson(*fx.Root());
        CPPUNIT_ASSERT(!selection.at("dynamic").as_bool());
        CPPUNIT_ASSERT_EQUAL(std::string("Baseline 1"), selection.at("name").as_string());
        fx.Root()->m_nPlanSelect = 99;
        CPPUNIT_ASSERT(!McpBaselineSelectionJson(*fx.Root()).has_field("name"));
    }

    void testSecondaryViewNames()
    {
        static const struct {
            int nControl;
            const char* pszName;
        } cases[] = {{10, "resource_chart"}, {11, "cost_chart"}, {14, "gantt_chart"}, {20, "none"}, {12, "none"},
                     {-1, "none"}};
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromLatin1(c.pszName).toStdString(),
                                         McpSecondaryViewName(c.nControl).toStdString());
    }

    // Random trees: the count equals a plain walk of all shapes below, and the depth-cut
    // object lists every child at depth 1.
    void testDescendantCountGenerated()
    {
        std::mt19937 random(4711);
        for (int nRound = 0; nRound < 30; ++nRound) {
            CModelFixture fx;
            QList<CPack*> packs = {fx.Root()};
            qint64 nId = 2;
            const int nElements = int(random() % 40);
            for (int n = 0; n < nElements; ++n) {
                CPack* pParent = packs.at(qsizetype(random() % quint32(packs.size())));
                if (random() % 3 == 0)
                    packs.append(fx.AddPack(pParent, nId++, July2024(1), July2024(5)));
                else
                    fx.AddTask(pParent, nId++, July2024(1) + 8 * 3600, 3600);
            }
            for (const CPack* pPack : packs) {
                CShapes all;
                pPack->GetAllShapes(all);
                CPPUNIT_ASSERT_EQUAL(qint64(all.GetCount()), McpDescendantCount(*pPack));
                CMcpEmittedSet emitted;
                const CMcpJson whole = McpElementTreeJson(*pPack, nullptr, false, false, -1, &emitted);
                CPPUNIT_ASSERT_EQUAL(qsizetype(all.GetCount() + 1), emitted.size());
                CPPUNIT_ASSERT_EQUAL(size_t(pPack->m_tasks.GetCount() + pPack->m_packs.GetCount()),
                                     whole.at("elements").size());
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpElementFormsTest, "McpLayer");
