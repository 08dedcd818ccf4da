#include "McpAssignmentFixture.h"

#include "BaseCalss/model/Tasks.h"
#include "BaseMcp/McpRequest.h"
#include "foundation/NumberText.h"

void McpResourceUsageSet(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpResourceUsageList(CKalmoroDoc* pDoc, SMcpRequest* pRequest);

// The resource usage list and writer through the endpoint: the members per kind, "free"
// beside the project's peak load of the resource, and the writer's refusals, each leaving
// the project as it was (the first entries of a refused call are not applied either).
namespace
{
void DirectRefused(CMcpAssignmentFixture& fx, void (*pfnHandler)(CKalmoroDoc*, SMcpRequest*),
                   const std::string& strArguments, const QString& strMessage)
{
    const QByteArray bytes = fx.doc.Bytes();
    const qsizetype nUndo = fx.doc.UndoCount();
    SMcpRequest request;
    CPPUNIT_ASSERT(McpJsonParse(strArguments, request.arguments));
    pfnHandler(&fx.doc.doc, &request);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strArguments, strMessage.toStdString(), request.strError.toStdString());
    CPPUNIT_ASSERT_MESSAGE(strArguments, bytes == fx.doc.Bytes());
    CPPUNIT_ASSERT_EQUAL(nUndo, fx.doc.UndoCount());
}

std::string Entry(CMcpAssignmentFixture& fx, qint64 nTask, const std::string& strMembers)
{
    return "{\"taskUuid\":\"" + fx.Uuid(nTask) + "\"" + (strMembers.empty() ? "" : "," + strMembers) + "}";
}

std::string SetArgs(const char* pszType, int nId, const std::string& strEntries)
{
    return std::string("{\"type\":\"") + pszType + "\",\"resourceId\":" + std::to_string(nId) +
           ",\"assignments\":[" + strEntries + "]}";
}

const CMcpJson& EntryOf(const CMcpJson& answer, const std::string& strUuid)
{
    for (const CMcpJson& entry : answer.at("tasks").as_array()) {
        if (entry.at("uuid").as_string() == strUuid)
            return entry;
    }
    CPPUNIT_FAIL("no entry of " + strUuid);
    return answer;
}
} // namespace

class CMcpUsageToolsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpUsageToolsTest);
    CPPUNIT_TEST(testListMembersPerKind);
    CPPUNIT_TEST(testListRefusals);
    CPPUNIT_TEST(testFreeAgreesWithPeakLoadGenerated);
    CPPUNIT_TEST(testSetRefusalTable);
    CPPUNIT_TEST(testSetAppliesInOneStep);
    CPPUNIT_TEST(testSetQuantitiesPerKind);
    CPPUNIT_TEST_SUITE_END();

public:
    void testListMembersPerKind()
    {
        CMcpAssignmentFixture fx;
        // Bo Reed: on task 22 fully used, so free 0 there; absent elsewhere.
        CMcpJson answer = fx.Ok("velmorax_resource_usage_list", R"({"type":"employee","resourceId":1201})");
        CPPUNIT_ASSERT(answer.at("name").as_string().find("Reed") != std::string::npos);
        const CMcpJson& t22 = EntryOf(answer, fx.Uuid(fx.idT22));
        CPPUNIT_ASSERT(t22.at("alreadyAssigned").as_bool());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, t22.at("free").as_double(), 1e-9);
        CPPUNIT_ASSERT(t22.has_field("utilization") && t22.has_field("effortHours") && t22.has_field("efficiency"));
        CPPUNIT_ASSERT(!t22.has_field("absencePeriods") && !t22.has_field("additionalUtilization"));
        const CMcpJson& t11 = EntryOf(answer, fx.Uuid(fx.idT11));
        CPPUNIT_ASSERT(!t11.at("alreadyAssigned").as_bool());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, t11.at("free").as_double(), 1e-9);
        CPPUNIT_ASSERT(t11.has_field("availability") && t11.has_field("employeeBalanceHours"));
        CPPUNIT_ASSERT(!t11.has_field("utilization"));
        // Material: an amount, no free capacity, no availability.
        answer = fx.Ok("velmorax_resource_usage_list", R"({"type":"material","resourceId":11001})");
        const CMcpJson& t26 = EntryOf(answer, fx.Uuid(fx.idT26));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.0, t26.at("quantity").as_double(), 0.0);
        CPPUNIT_ASSERT(!t26.has_field("free") && !t26.has_field("availability"));
        // Role: a whole count, no free capacity.
        answer = fx.Ok("velmorax_resource_usage_list", R"({"type":"role","resourceId":11001})");
        const CMcpJson& t12 = EntryOf(answer, fx.Uuid(fx.idT12));
        CPPUNIT_ASSERT(t12.at("quantity").is_integer());
        CPPUNIT_ASSERT_EQUAL(2, t12.at("quantity").as_integer());
        CPPUNIT_ASSERT(!t12.has_field("free"));
        // Teams are readable here.
        answer = fx.Ok("velmorax_resource_usage_list", R"({"type":"team","resourceId":11001})");
        CPPUNIT_ASSERT(EntryOf(answer, fx.Uuid(fx.idT11)).has_field("free"));
    }

    void testListRefusals()
    {
        CMcpAssignmentFixture fx;
        fx.Direct("velmorax_resource_usage_list", R"({"type":"project_status","resourceId":1})",
                   CMcpText::Format(34554, QStringLiteral("project_status"),
                                    QStringLiteral("role, team, employee, material, machine_role, machine")));
        fx.Refused("velmorax_resource_usage_list", R"({"type":"employee","resourceId":77})", "rejected",
                   CMcpText::Format(34556, QStringLiteral("employee"), 77, QStringLiteral("employee")));
        DirectRefused(fx, McpResourceUsageList, R"({"type":"employee"})", CMcpText::Load(34580));
        // 10,000 chosen tasks pass, 10,001 are too many (the handler alone: the endpoint
        // would refuse an answer this large as a whole).
        const std::string strUuid = "\"" + fx.Uuid(fx.idT11) + "\"";
        std::string strMany = strUuid;
        for (int n = 1; n < 10000; ++n)
            strMany += "," + strUuid;
        SMcpRequest request;
        CPPUNIT_ASSERT(McpJsonParse(R"({"type":"employee","resourceId":1201,"taskUuids":[)" + strMany + "]}",
                                    request.arguments));
        McpResourceUsageList(&fx.doc.doc, &request);
        CPPUNIT_ASSERT(request.strError.isEmpty());
        CPPUNIT_ASSERT_EQUAL(size_t(10000), request.result.at("tasks").size());
        DirectRefused(fx, McpResourceUsageList,
                      R"({"type":"employee","resourceId":1201,"taskUuids":[)" + strMany + "," + strUuid + "]}",
                      CMcpText::Format(34557, 10001));
    }

    // "free" of every task is 1 minus the project's peak load of the employee within the
    // task's period, over generated assignments with generated utilisations.
    void testFreeAgreesWithPeakLoadGenerated()
    {
        CMcpAssignmentFixture fx;
        quint32 nSeed = 5;
        const auto next = [&nSeed](int nRange) {
            nSeed = nSeed * 1103515245u + 12345u;
            return int((nSeed >> 8) % quint32(nRange));
        };
        for (int n = 0; n < 40; ++n) {
            CTask* pTask = fx.doc.model.AddTask(fx.Main(), 100 + n, July2024(1 + next(25)) + qint64(8 + next(4)) * nHour,
                                                qint64(1 + next(30)) * nHour);
            if (next(3) != 0) {
                CResourceVirtual* pVirtual = McpFixtureAssign(pTask, fx.Pool(), 2, next(2) ? 1101 : 1102);
                pVirtual->SetUtilization(0.25 * (1 + next(4)));
            }
        }
        fx.Main()->EnsureUUIDs();
        const CMcpJson answer = fx.Ok("velmorax_resource_usage_list", R"({"type":"employee","resourceId":1101})");
        CTasks tasks;
        fx.Main()->GetAllTasks(tasks);
        CPPUNIT_ASSERT_EQUAL(size_t(tasks.GetCount()), answer.at("tasks").size());
        size_t nIndex = 0;
        for (const CTask* pTask : tasks) {
            const CMcpJson& entry = answer.at("tasks").at(nIndex++);
            CPPUNIT_ASSERT(entry.at("uuid").as_string() == pTask->GetUUID().toStdString());
            const double dLoad = fx.Main()->GetResourceLoad(nullptr, 2, 1101, pTask->m_timeStart, pTask->m_timeFinish);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(std::to_string(pTask->m_nId), RoundDouble(1.0 - dLoad, 4),
                                                 entry.at("free").as_double(), 1e-9);
        }
    }

    void testSetRefusalTable()
    {
        CMcpAssignmentFixture fx;
        const std::string t11 = fx.Uuid(fx.idT11);
        const QString u11 = QString::fromStdString(t11);
        const QString strEmployeeFields = QStringLiteral("quantity, utilization, effortHours, efficiency, responsible, notes");
        const struct {
            std::string strArguments;
            QString strMessage;
        } cases[] = {
            {SetArgs("team", 11001, Entry(fx, fx.idT11, "\"quantity\":1")), CMcpText::Load(34555)},
            {SetArgs("employee", 1201, ""), CMcpText::Load(34572)},
            {R"({"type":"employee","resourceId":1201})", CMcpText::Load(34572)},
            {SetArgs("employee", 1201, Entry(fx, fx.idT11, "")), CMcpText::Format(34573, 0)},
            {SetArgs("employee", 1201, Entry(fx, fx.idT11, "\"quantity\":1") + ",5"), CMcpText::Format(34573, 1)},
            {SetArgs("employee", 1201, Entry(fx, fx.idT11, "\"quantity\":1") + "," + Entry(fx, fx.idT11, "\"quantity\":0")),
             CMcpText::Format(34574, u11)},
            // The third entry fails: the first two are not applied either.
            {SetArgs("employee", 1201,
                     Entry(fx, fx.idT11, "\"quantity\":1") + "," + Entry(fx, fx.idT12, "\"quantity\":1") + "," +
                         Entry(fx, fx.idT13, "\"quantity\":2")),
             CMcpText::Format(34560, QStringLiteral("employee"), 2.0)},
            {SetArgs("material", 11001, Entry(fx, fx.idT26, "\"quantity\":-1")),
             CMcpText::Format(34561, QStringLiteral("material"), -1.0)},
            {SetArgs("role", 11001, Entry(fx, fx.idT11, "\"quantity\":1.5")),
             CMcpText::Format(34562, QStringLiteral("role"), 1.5)},
            {SetArgs("employee", 1201, Entry(fx, fx.idT11, "\"quantity\":1,\"free\":1")),
             CMcpText::Format(34559, QStringLiteral("free"), QStringLiteral("employee"), strEmployeeFields)},
            {SetArgs("employee", 1201, Entry(fx, fx.idT11, "\"quantity\":1,\"productivity\":1")),
             CMcpText::Format(34558, QStringLiteral("productivity"), QStringLiteral("employee"), strEmployeeFields)},
            {SetArgs("material", 11001, Entry(fx, fx.idT26, "\"quantity\":1,\"free\":1")),
             CMcpText::Format(34558, QStringLiteral("free"), QStringLiteral("material"),
                              QStringLiteral("quantity, calculationMode, notes"))},
            {SetArgs("employee", 1201, Entry(fx, fx.idT11, "\"quantity\":1,\"efficiency\":0")),
             CMcpText::Format(34565, 0.0)},
            {SetArgs("employee", 1201, Entry(fx, fx.idT11, "\"quantity\":1,\"utilization\":1.2")),
             CMcpText::Format(34566, 1.2)},
            {SetArgs("employee", 1201, Entry(fx, fx.idT11, "\"quantity\":1,\"effortHours\":-1")),
             CMcpText::Format(34568, -1.0)},
            {SetArgs("material", 11001, Entry(fx, fx.idT26, "\"quantity\":1,\"calculationMode\":\"Effort\"")),
             CMcpText::Format(34404, QStringLiteral("Effort"), QStringLiteral("fixed, duration, effort, deliverable"))},
            {SetArgs("employee", 1201, Entry(fx, fx.idMilestone, "\"quantity\":1")),
             CMcpText::Format(34563, QString::fromStdString(fx.Uuid(fx.idMilestone)))},
            {SetArgs("employee", 1301, Entry(fx, fx.idT21, "\"quantity\":1")),
             CMcpText::Format(34564, 1301, QStringLiteral("01.01.1970"), QStringLiteral("05.07.2024"),
                              QString::fromStdString(fx.Uuid(fx.idT21)), QStringLiteral("08.07.2024"),
                              QStringLiteral("08.07.2024"))},
        };
        for (const auto& row : cases)
            DirectRefused(fx, McpResourceUsageSet, row.strArguments, row.strMessage);
        // A locked project.
        fx.Main()->m_bReadOnly = 1;
        DirectRefused(fx, McpResourceUsageSet, SetArgs("employee", 1201, Entry(fx, fx.idT11, "\"quantity\":1")),
                      CMcpText::Format(34406, u11));
        fx.Main()->m_bReadOnly = 0;
    }

    // Bo Reed on task 11 with his values, and asked off task 21 that does not carry him:
    // one undo step, the entries after the pass, the skipped removal; undo restores.
    void testSetAppliesInOneStep()
    {
        CMcpAssignmentFixture fx;
        const QByteArray before = fx.doc.Bytes();
        const CMcpJson answer = fx.DirectOk(
            "velmorax_resource_usage_set",
            SetArgs("employee", 1201,
                    Entry(fx, fx.idT11, "\"quantity\":1,\"utilization\":0.5,\"responsible\":true,\"notes\":\"lead\"") +
                        "," + Entry(fx, fx.idT21, "\"quantity\":\"1\"")));
        CPPUNIT_ASSERT_EQUAL(size_t(2), answer.at("tasks").size());
        const CMcpJson& t11 = answer.at("tasks").at(0);
        CPPUNIT_ASSERT(t11.at("alreadyAssigned").as_bool());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, t11.at("utilization").as_double(), 1e-9);
        CPPUNIT_ASSERT(t11.at("responsible").as_bool());
        CPPUNIT_ASSERT(t11.at("notes").as_string() == "lead");
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, t11.at("free").as_double(), 1e-9);
        CPPUNIT_ASSERT_EQUAL(size_t(1), answer.at("skipped").size());
        CPPUNIT_ASSERT(McpQString(answer.at("skipped").at(0).at("reason").as_string()) == CMcpText::Load(34547));
        CPPUNIT_ASSERT(fx.Record(fx.idT11, 2, 1201));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.doc.UndoCount());
        CPPUNIT_ASSERT_EQUAL(23284, fx.LastKind());
        fx.Undo();
        CPPUNIT_ASSERT(before == fx.doc.Bytes());
        // Removal through the writer.
        fx.Ok("velmorax_resource_usage_set", SetArgs("employee", 1201, Entry(fx, fx.idT22, "\"quantity\":0")));
        CPPUNIT_ASSERT(!fx.Record(fx.idT22, 2, 1201));
    }

    void testSetQuantitiesPerKind()
    {
        CMcpAssignmentFixture fx;
        CMcpJson answer = fx.Ok("velmorax_resource_usage_set",
                                SetArgs("material", 11001, Entry(fx, fx.idT26, "\"quantity\":2.5,\"calculationMode\":\"effort\"")));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.5, answer.at("tasks").at(0).at("quantity").as_double(), 1e-9);
        CPPUNIT_ASSERT(answer.at("tasks").at(0).at("calculationMode").as_string() == "effort");
        answer = fx.Ok("velmorax_resource_usage_set", SetArgs("role", 11001, Entry(fx, fx.idT21, "\"quantity\":3")));
        CPPUNIT_ASSERT_EQUAL(3, answer.at("tasks").at(0).at("quantity").as_integer());
        answer = fx.Ok("velmorax_resource_usage_set", SetArgs("machine", 1201, Entry(fx, fx.idT21, "\"quantity\":1")));
        CPPUNIT_ASSERT(answer.at("tasks").at(0).at("alreadyAssigned").as_bool());
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), fx.doc.UndoCount());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpUsageToolsTest, "McpLayer");
