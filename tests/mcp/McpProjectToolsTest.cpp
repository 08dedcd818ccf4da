#include "McpProjectFixture.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpTools.h"
#include "foundation/McpCallState.h"
#include "tests/document/DocumentFileFixture.h"

#include <algorithm>
#include <map>
#include <random>

// The tree reader, the fixed-element list and the project tools (create, update,
// reschedule, dates from tasks, sort, renumber) through the endpoint on the fixture project.
namespace
{
// The members of the tree's elements in the order the answer writes them.
const char* const PROJECT_KEYS =
    "calendarId categoryId color customerId dependencies durationStepUnit dynamicRedistribution effortEditable "
    "elements finish fixed name number outputQuantityEditable planNumber portfolio primaryColor priority "
    "quantityStepUnit schedulingMode start statusDate statusId timeStepMinutes type uuid wbs ";
const char* const SUBPROJECT_KEYS =
    "calendarId color elements finish fixed name number primaryColor start type uuid wbs ";
const char* const TASK_KEYS =
    "assignments calendarId critical durationHours dynamicRedistribution dynamicRedistributionEffective "
    "effortDoneHours effortHours employeeAssignments finish fixed fixedType machineAssignments "
    "machineRoleAssignments materialAssignments milestone name number progressPercent start type uuid wbs ";
const char* const LINK_KEYS =
    "dependencyDistanceHours dependencyDistanceType predecessorUuid successorUuid type ";

// The answer to tools/call id 7 as the library writes it around the executor's result: the
// result once as text, once as structured content.
std::string ReferenceAnswer(CKalmoroDoc& doc, const char* pszArguments)
{
    SMcpRequest request;
    request.strName = QStringLiteral("velmorax_project_tree_get");
    request.arguments = CMcpJson::parse(std::string(pszArguments));
    CMcpTools::ExecuteToolCall(&doc, request, nullptr);
    CPPUNIT_ASSERT(request.strError.isEmpty() && request.strInternalError.isEmpty());
    CMcpJson item = CMcpJson::object();
    item["type"] = CMcpJson::string("text");
    item["text"] = CMcpJson::string(request.result.serialize());
    CMcpJson answer = CMcpJson::object();
    answer["content"] = CMcpJson::array(1);
    answer["content"][0] = item;
    answer["isError"] = CMcpJson::boolean(false);
    answer["structuredContent"] = request.result;
    CMcpJson envelope = CMcpJson::object();
    envelope["jsonrpc"] = CMcpJson::string("2.0");
    envelope["id"] = CMcpJson::number(7);
    envelope["result"] = answer;
    return envelope.serialize();
}

// Names and notes with quotes, backslashes, control characters and non-Latin letters.
QString RandomText(std::mt19937& random)
{
    static const char16_t* const pieces[] = {u"a", u"Z", u" ", u"\"", u"\\", u"/", u"\n", u"\t", u"\x01",
                                             u"\x1f", u"\u00e4", u"\u20ac", u"\U0001F600", u"{", u"7"};
    QString strText;
    const int nLength = std::uniform_int_distribution<int>(0, 10)(random);
    std::uniform_int_distribution<int> piece(0, int(std::size(pieces)) - 1);
    for (int n = 0; n < nLength; ++n)
        strText += QString::fromUtf16(pieces[piece(random)]);
    return strText;
}

std::string S(const CMcpJson& value)
{
    return value.as_string();
}

// Every element object of a tree, depth first.
void CollectElements(const CMcpJson& element, std::vector<CMcpJson>& all)
{
    all.push_back(element);
    if (element.has_field("elements"))
        for (const CMcpJson& child : element.at("elements").as_array())
            CollectElements(child, all);
}

// id -> (WBS code, parent id) of every shape of the tree.
std::map<qint64, std::pair<qint64, qint64>> Outline(const CPack* pMain)
{
    CShapes shapes;
    pMain->GetAllShapes(shapes);
    std::map<qint64, std::pair<qint64, qint64>> outline;
    for (const CShape* pShape : shapes)
        outline[pShape->m_nId] = {pShape->m_nWbsCode, pShape->m_pParent->m_nId};
    return outline;
}
} // namespace

class CMcpProjectToolsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpProjectToolsTest);
    CPPUNIT_TEST(testTreeWhole);
    CPPUNIT_TEST(testTreeAnswerBytes);
    CPPUNIT_TEST(testTreeAnswerBytesGenerated);
    CPPUNIT_TEST(testTreeDepthAndRoots);
    CPPUNIT_TEST(testTreeRootsOverlapGenerated);
    CPPUNIT_TEST(testTreeDistancesAndHeader);
    CPPUNIT_TEST(testFixedElements);
    CPPUNIT_TEST(testProjectCreate);
    CPPUNIT_TEST(testProjectUpdate);
    CPPUNIT_TEST(testProjectUpdateRefusals);
    CPPUNIT_TEST(testPoolIdLookups);
    CPPUNIT_TEST(testPeriodValidation);
    CPPUNIT_TEST(testRescheduleAndDates);
    CPPUNIT_TEST(testSubprojectDates);
    CPPUNIT_TEST(testSortAndRenumberAsDocumentCommands);
    CPPUNIT_TEST_SUITE_END();

public:
    // No arguments: every level with its elements, no count anywhere, every link.
    void testTreeWhole()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const CMcpJson tree = fx.Ok("velmorax_project_tree_get", "{}");
        CPPUNIT_ASSERT_EQUAL(std::string("project"), S(tree.at("type")));
        std::vector<CMcpJson> all;
        CollectElements(tree, all);
        CPPUNIT_ASSERT_EQUAL(size_t(1 + 3 + 8), all.size());
        for (const CMcpJson& element : all) {
            CPPUNIT_ASSERT(!element.has_field("descendantCount"));
            if (S(element.at("type")) != "task")
                CPPUNIT_ASSERT(element.has_field("elements"));
        }
        const CMcpJson& dependencies = tree.at("dependencies");
        CPPUNIT_ASSERT_EQUAL(size_t(6), dependencies.size());
        std::multiset<std::string> types;
        for (const CMcpJson& link : dependencies.as_array())
            types.insert(S(link.at("type")));
        for (const char* pszType : {"finish_start_no_delay", "start_start", "finish_finish", "start_finish"})
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszType, size_t(1), types.count(pszType));
        CPPUNIT_ASSERT_EQUAL(size_t(2), types.count("finish_start"));
        // The two parts of the split task share the UUID, differ in number, the second on the row.
        int nParts = 0;
        for (const CMcpJson& element : all) {
            if (S(element.at("uuid")) == fx.Uuid(CMcpProjectFixture::idSplit)) {
                ++nParts;
                CPPUNIT_ASSERT_EQUAL(element.at("number").as_number().to_int64() != CMcpProjectFixture::idSplit,
                                     element.has_field("sameRow"));
            }
        }
        CPPUNIT_ASSERT_EQUAL(2, nParts);
        // Reading twice gives the same text and changes nothing.
        const QByteArray bytes = fx.doc.Bytes();
        CPPUNIT_ASSERT_EQUAL(tree.serialize(), fx.Ok("velmorax_project_tree_get", "{}").serialize());
        CPPUNIT_ASSERT(bytes == fx.doc.Bytes());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.doc.UndoCount());
    }

    // The answer's bytes on the wire: the envelope the library writes around the handler's
    // result, that result once as text and once as structured content; and the members of
    // each kind of element, in their order.
    void testTreeAnswerBytes()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        fx.Task(CMcpProjectFixture::idTask21)->m_strNotes = QStringLiteral("line 1\n\"quoted\" \\ \u00e4\u20ac\t");
        fx.Main()->m_dPriority = 0.1;
        for (const char* pszArguments : {"{}", R"({"depth":1})"})
            CPPUNIT_ASSERT_EQUAL(ReferenceAnswer(fx.doc.doc, pszArguments),
                                 fx.Body("velmorax_project_tree_get", pszArguments));

        const CMcpJson tree = fx.Ok("velmorax_project_tree_get", "{}");
        const auto keys = [](const CMcpJson& object) {
            std::string strKeys;
            for (const auto& member : object.as_object())
                strKeys += member.first + " ";
            return strKeys;
        };
        std::vector<CMcpJson> all;
        CollectElements(tree, all);
        const auto element = [&](qint64 nId) {
            for (const CMcpJson& each : all) {
                if (each.at("number").as_number().to_int64() == nId)
                    return each;
            }
            CPPUNIT_FAIL("no element");
            return CMcpJson();
        };
        const CMcpJson level1 = element(CMcpProjectFixture::idLevel1);
        const CMcpJson task11 = element(CMcpProjectFixture::idTask11);
        CPPUNIT_ASSERT_EQUAL(std::string(PROJECT_KEYS), keys(tree));
        CPPUNIT_ASSERT_EQUAL(std::string(SUBPROJECT_KEYS), keys(level1));
        CPPUNIT_ASSERT_EQUAL(std::string(TASK_KEYS), keys(task11));
        CPPUNIT_ASSERT_EQUAL(std::string(LINK_KEYS), keys(tree.at("dependencies").at(0)));
    }

    // Generated projects: packs nested at random, tasks of fractional durations with texts
    // that need escapes, links of every type; the answer on the wire is the reference's.
    void testTreeAnswerBytesGenerated()
    {
        std::mt19937 random(4711);
        for (int nProject = 0; nProject < 6; ++nProject) {
            CMcpProjectFixture fx;
            CModelFixture& model = fx.doc.model;
            std::vector<CPack*> packs = {fx.Main()};
            std::vector<CTask*> tasks;
            const int nShapes = std::uniform_int_distribution<int>(1, 40)(random);
            for (int nShape = 0; nShape < nShapes; ++nShape) {
                CPack* pParent = packs[std::uniform_int_distribution<size_t>(0, packs.size() - 1)(random)];
                const qint64 nId = 100 + nShape;
                const qint64 timeStart = July2024(1 + std::uniform_int_distribution<int>(0, 20)(random)) + 8 * nHour;
                if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
                    CPack* pPack = model.AddPack(pParent, nId, timeStart, timeStart + 5 * 24 * nHour);
                    pPack->m_strName = RandomText(random);
                    packs.push_back(pPack);
                } else {
                    CTask* pTask = model.AddTask(pParent, nId, timeStart,
                                                 std::uniform_int_distribution<qint64>(0, 40)(random) * 15 * 60);
                    pTask->m_strName = RandomText(random);
                    pTask->m_strNotes = RandomText(random);
                    tasks.push_back(pTask);
                }
            }
            for (size_t n = 1; n < tasks.size(); n += 2)
                model.AddLink(tasks[n - 1], tasks[n], std::uniform_int_distribution<int>(0, 4)(random));
            fx.Main()->UpdateTimeFromChildren();
            fx.Main()->RebuildTime(0, true);
            for (const char* pszArguments : {"{}", R"({"depth":1})"})
                CPPUNIT_ASSERT_EQUAL(ReferenceAnswer(fx.doc.doc, pszArguments),
                                     fx.Body("velmorax_project_tree_get", pszArguments));
        }
    }

    void testTreeDepthAndRoots()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const CMcpJson one = fx.Ok("velmorax_project_tree_get", R"({"depth":1})");
        const CMcpJson& top = one.at("elements");
        CPPUNIT_ASSERT_EQUAL(size_t(5), top.size());
        CPPUNIT_ASSERT_EQUAL(std::string("subproject"), S(top.at(0).at("type")));
        CPPUNIT_ASSERT_EQUAL(int64_t(6), top.at(0).at("descendantCount").as_number().to_int64());
        CPPUNIT_ASSERT(!top.at(0).has_field("elements"));
        // 41 -> 42, 11 -> 41 and the split link have an end among the top tasks.
        CPPUNIT_ASSERT_EQUAL(size_t(3), one.at("dependencies").size());
        // A depth beyond the height is the whole tree.
        CPPUNIT_ASSERT_EQUAL(fx.Ok("velmorax_project_tree_get", "{}").at("elements").serialize(),
                             fx.Ok("velmorax_project_tree_get", R"({"depth":99})").at("elements").serialize());

        const std::string strTask = fx.Uuid(CMcpProjectFixture::idTask31);
        const std::string strPack = fx.Uuid(CMcpProjectFixture::idLevel2);
        const CMcpJson task = fx.Ok("velmorax_project_tree_get", R"({"rootUuids":[")" + strTask + R"("]})");
        CPPUNIT_ASSERT(!task.has_field("descendantCount"));
        CPPUNIT_ASSERT_EQUAL(size_t(1), task.at("elements").size());
        CPPUNIT_ASSERT_EQUAL(std::string("task"), S(task.at("elements").at(0).at("type")));
        // 21 -> 31 and 31 -> 32.
        CPPUNIT_ASSERT_EQUAL(size_t(2), task.at("dependencies").size());
        const CMcpJson project =
            fx.Ok("velmorax_project_tree_get", R"({"rootUuids":[")" + fx.Main()->GetUUID().toStdString() + R"("]})");
        CPPUNIT_ASSERT_EQUAL(std::string("project"), S(project.at("elements").at(0).at("type")));

        fx.Refused("velmorax_project_tree_get", R"({"rootUuids":[")" + strPack + R"(",")" + strTask + R"("]})",
                   "rejected", CMcpText::Format(34705, McpQString(strTask), McpQString(strPack)));
        fx.Refused("velmorax_project_tree_get", R"({"rootUuids":["nope"]})", "unknown_uuid",
                   CMcpText::Format(34267, u"nope"));
        fx.Refused("velmorax_project_tree_get", R"({"rootUuids":[]})", "min_items", QString());
        g_settings.Builder.bReserve = false;
        fx.Refused("velmorax_project_tree_get", R"({"includePositionRange":true})", "rejected",
                   QStringLiteral("Builder.bReserve"));
    }

    // Random root lists over the fixture's elements: a list is refused exactly when two of
    // its roots lie one in the other, naming the pair that a comparison of every root with
    // each earlier one finds first (inner, outer); any other list is read.
    void testTreeRootsOverlapGenerated()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        fx.Main()->EnsureUUIDs();
        std::vector<std::string> uuids{fx.Main()->GetUUID().toStdString()};
        for (const qint64 nId : {qint64(CMcpProjectFixture::idLevel1), qint64(CMcpProjectFixture::idLevel2),
                                 qint64(CMcpProjectFixture::idLevel3), qint64(CMcpProjectFixture::idTask11),
                                 qint64(CMcpProjectFixture::idTask21), qint64(CMcpProjectFixture::idTask31),
                                 qint64(CMcpProjectFixture::idTask32), qint64(CMcpProjectFixture::idTask41),
                                 qint64(CMcpProjectFixture::idTask42), qint64(CMcpProjectFixture::idSplit)})
            uuids.push_back(fx.Uuid(nId));
        const auto contains = [](const CShape* pOuter, const CShape* pInner) {
            for (const CShape* pShape = pInner; pShape; pShape = pShape->m_pParent) {
                if (pShape == pOuter)
                    return true;
            }
            return false;
        };
        std::mt19937 rng(1141);
        int nRefused = 0;
        for (int nRound = 0; nRound < 120; ++nRound) {
            std::vector<std::string> pick = uuids;
            std::shuffle(pick.begin(), pick.end(), rng);
            pick.resize(1 + rng() % 5);
            std::string strArray;
            QString strExpected;
            std::vector<const CShape*> earlier;
            for (const std::string& strUuid : pick) {
                strArray += (strArray.empty() ? "\"" : ",\"") + strUuid + "\"";
                const CShape* pRoot = fx.Main()->GetShapeByUUID(QString::fromStdString(strUuid));
                for (const CShape* pEarlier : earlier) {
                    if (!strExpected.isEmpty())
                        break;
                    if (contains(pEarlier, pRoot))
                        strExpected = CMcpText::Format(34705, pRoot->GetUUID(), pEarlier->GetUUID());
                    else if (contains(pRoot, pEarlier))
                        strExpected = CMcpText::Format(34705, pEarlier->GetUUID(), pRoot->GetUUID());
                }
                earlier.push_back(pRoot);
            }
            const std::string strArguments = R"({"rootUuids":[)" + strArray + "]}";
            if (strExpected.isEmpty()) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strArguments, pick.size(),
                                             fx.Ok("velmorax_project_tree_get", strArguments).at("elements").size());
            } else {
                ++nRefused;
                fx.Refused("velmorax_project_tree_get", strArguments, "rejected", strExpected);
            }
        }
        CPPUNIT_ASSERT(nRefused > 10);
    }

    void testTreeDistancesAndHeader()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        CSerial* pCalendar = fx.Task(CMcpProjectFixture::idTask11)->m_serialsNext.GetHead();
        pCalendar->m_nTypeDelay = 1;
        pCalendar->m_nDelayTime = 2 * nHour;
        CSerial* pRelative = fx.Task(CMcpProjectFixture::idTask41)->m_serialsNext.GetHead();
        pRelative->m_nTypeDelay = 2;
        pRelative->m_dDelayRelative = 0.5;
        fx.Main()->m_dPriority = 0.25;
        const CMcpJson tree = fx.Ok("velmorax_project_tree_get", "{}");
        for (const CMcpJson& link : tree.at("dependencies").as_array()) {
            if (S(link.at("predecessorUuid")) == fx.Uuid(CMcpProjectFixture::idTask11) &&
                S(link.at("type")) == "finish_start") {
                CPPUNIT_ASSERT_EQUAL(std::string("calendar"), S(link.at("dependencyDistanceType")));
                CPPUNIT_ASSERT_EQUAL(2.0, link.at("dependencyDistanceHours").as_double());
            }
            if (S(link.at("type")) == "finish_finish") {
                CPPUNIT_ASSERT_EQUAL(std::string("relative"), S(link.at("dependencyDistanceType")));
                CPPUNIT_ASSERT_EQUAL(0.5, link.at("dependencyDistance").as_double());
                CPPUNIT_ASSERT(!link.has_field("dependencyDistanceHours"));
            }
        }
        CPPUNIT_ASSERT_EQUAL(25.0, tree.at("priority").as_double());
        CPPUNIT_ASSERT_EQUAL(std::string("01.07.2024 00:00"), S(tree.at("statusDate")));
        CPPUNIT_ASSERT_EQUAL(std::string("capacity_driven"), S(tree.at("schedulingMode")));
        CPPUNIT_ASSERT(!tree.at("portfolio").as_bool());
        // A portfolio has none of the project's own header members; its projects are subprojects.
        fx.Main()->m_bPortfolio = 1;
        const CMcpJson portfolio = fx.Ok("velmorax_project_tree_get", "{}");
        for (const char* pszKey : {"categoryId", "statusId", "customerId", "priority", "planNumber", "schedulingMode",
                                   "dynamicRedistribution"})
            CPPUNIT_ASSERT_MESSAGE(pszKey, !portfolio.has_field(pszKey));
        CPPUNIT_ASSERT(portfolio.at("portfolio").as_bool());
        CPPUNIT_ASSERT_EQUAL(std::string("subproject"), S(portfolio.at("elements").at(0).at("type")));
    }

    // A fixed subproject inside a free one is listed; a free one contributes its fixed tasks.
    void testFixedElements()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        for (const qint64 nId : {qint64(CMcpProjectFixture::idLevel1), qint64(CMcpProjectFixture::idLevel2),
                                 qint64(CMcpProjectFixture::idLevel3)})
            fx.Pack(nId)->m_bFixTime = 0;
        fx.Pack(CMcpProjectFixture::idLevel2)->m_bFixTime = 1;
        fx.Task(CMcpProjectFixture::idTask31)->m_bFixTime = 1;
        fx.Task(CMcpProjectFixture::idTask42)->m_bFixTime = 1;
        const CMcpJson list = fx.Ok("velmorax_fixed_element_list", "{}");
        CPPUNIT_ASSERT_EQUAL(int64_t(3), list.at("count").as_number().to_int64());
        const CMcpJson& elements = list.at("fixedElements");
        CPPUNIT_ASSERT_EQUAL(fx.Uuid(CMcpProjectFixture::idLevel2), S(elements.at(0).at("uuid")));
        CPPUNIT_ASSERT_EQUAL(std::string("subproject"), S(elements.at(0).at("type")));
        CPPUNIT_ASSERT(!elements.at(0).has_field("milestone"));
        CPPUNIT_ASSERT_EQUAL(fx.Uuid(CMcpProjectFixture::idTask31), S(elements.at(1).at("uuid")));
        CPPUNIT_ASSERT(!elements.at(1).at("milestone").as_bool());
        CPPUNIT_ASSERT_EQUAL(fx.Uuid(CMcpProjectFixture::idTask42), S(elements.at(2).at("uuid")));
        CPPUNIT_ASSERT_EQUAL(fx.Main()->m_bFixTime != 0, list.at("projectFixed").as_bool());
    }

    void testProjectCreate()
    {
        CApplicationPoolScope pool;
        CMcpProjectFixture fx;
        fx.BuildProject();
        fx.doc.doc.SetModifiedFlag(true);
        fx.Refused("velmorax_project_create", "{}", "rejected", CMcpText::Load(34285));
        const CMcpJson created = fx.Ok("velmorax_project_create", R"({"name":"Fresh","discardChanges":true})");
        CPPUNIT_ASSERT_EQUAL(std::string("Fresh"), S(created.at("name")));
        CPPUNIT_ASSERT_EQUAL(fx.Main()->GetUUID().toStdString(), S(created.at("uuid")));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.Main()->m_tasks.GetCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.doc.UndoCount());
        // Without a name the new project keeps its default name; no undo step either.
        const CMcpJson plain = fx.Ok("velmorax_project_create", R"({"discardChanges":true})");
        CPPUNIT_ASSERT(!S(plain.at("name")).empty());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.doc.UndoCount());
    }

    void testProjectUpdate()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const CMcpJson before = fx.Ok("velmorax_project_tree_get", "{}");
        const CMcpJson updated = fx.Ok("velmorax_project_update", R"({"priority":50})");
        CPPUNIT_ASSERT_EQUAL(0.5, fx.Main()->m_dPriority);
        CPPUNIT_ASSERT_EQUAL(S(before.at("start")), S(updated.at("start")));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.doc.UndoCount());

        fx.Ok("velmorax_project_update", R"({"color":"  AUTOMATIC ","schedulingMode":"capacity_driven"})");
        CPPUNIT_ASSERT_EQUAL(quint32(0xFFFFFF), quint32(fx.Main()->m_colorrefFill));
        fx.Ok("velmorax_project_update", R"({"color":"#12ab05","planningVariant":0})");
        CPPUNIT_ASSERT_EQUAL(quint32(0x05AB12), quint32(fx.Main()->m_colorrefFill));
        fx.Ok("velmorax_project_update", R"({"durationStepUnit":"day","effortEditable":false})");
        CPPUNIT_ASSERT_EQUAL(2, fx.Main()->GetConfig()->m_nScalePosDuration);
        CPPUNIT_ASSERT_EQUAL(0, fx.Main()->GetConfig()->m_bEditLabourIntensity);
        fx.Ok("velmorax_project_update", R"({"schedulingMode":"deadline_driven"})");
        CPPUNIT_ASSERT_EQUAL(1, fx.Main()->m_bTrustedScheduling);
        CPPUNIT_ASSERT_EQUAL(qsizetype(5), fx.doc.UndoCount());
        // The tree reads back what was written.
        const CMcpJson after = fx.Ok("velmorax_project_tree_get", "{}");
        CPPUNIT_ASSERT_EQUAL(std::string("deadline_driven"), S(after.at("schedulingMode")));
        CPPUNIT_ASSERT_EQUAL(std::string("day"), S(after.at("durationStepUnit")));
        CPPUNIT_ASSERT_EQUAL(50.0, after.at("priority").as_double());
    }

    void testProjectUpdateRefusals()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        static const struct {
            const char* pszArguments;
            const char* pszCode;
            unsigned nId;
        } cases[] = {
            // The published enumerations are checked before the handler: a capital is refused there.
            {R"({"validationMode":"Strict","name":"x"})", "enum_violation", 0},
            {R"({"schedulingMode":"Capacity_Driven"})", "enum_violation", 0},
            {R"({"start":"10.07.2024","finish":"09.07.2024"})", "rejected", 34288},
            {R"({"calendarId":77})", "unknown_id", 34259},
            {R"({"color":"red"})", "rejected", 34257},
            {R"({"categoryId":999})", "unknown_id", 34261},
            {R"({"priority":101})", "maximum", 0},
            {R"({"planningVariant":4})", "rejected", 34291},
            {R"({"schedulingMode":"deadline_driven","dynamicRedistribution":false})", "rejected", 34632},
            {R"({"timeStepMinutes":20})", "rejected", 34294},
            {R"({"durationStepUnit":"fortnight"})", "enum_violation", 0},
            {R"({"start":"2024-07-05T08:00Z"})", "pattern_mismatch", 0},
            {R"({"finish":"31.02.2024"})", "invalid_date", 34577},
            // Ids outside 32 bits are refused, never cut.
            {R"({"calendarId":4294967297})", "maximum", 34239},
        };
        for (const auto& c : cases) {
            const QString strMessage = c.nId ? CMcpText::Load(c.nId).section(u'%', 0, 0) : QString();
            fx.Refused("velmorax_project_update", c.pszArguments, c.pszCode, strMessage);
        }
        fx.Main()->m_bPortfolio = 1;
        fx.Refused("velmorax_project_update", R"({"priority":10})", "rejected", CMcpText::Load(34289));
        fx.Refused("velmorax_project_update", R"({"planningVariant":0})", "rejected", CMcpText::Load(34698));
        fx.Refused("velmorax_project_update", R"({"schedulingMode":"deadline_driven"})", "rejected",
                   CMcpText::Load(34292));
    }

    // Every project tool that takes a calendar, category, status or customer id: -1 and an id
    // the pool lacks are refused with unknown_id and change nothing. 0 means "none" (inherit
    // the parent's calendar) everywhere but for the main project's calendar, which is always
    // one of the pool's.
    void testPoolIdLookups()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const std::string strTask = R"("uuid":")" + fx.Uuid(CMcpProjectFixture::idTask21) + R"(",)";
        const std::string strPack = R"("uuid":")" + fx.Uuid(CMcpProjectFixture::idLevel2) + R"(",)";
        static const struct {
            const char* pszTool;
            bool bElement;    // names the task (task_update) or the subproject
            const char* pszKey;
            unsigned nMessage;
            bool bZeroPasses;
        } tools[] = {
            {"velmorax_project_update", false, "calendarId", 34259, false},
            {"velmorax_project_update", false, "categoryId", 34261, true},
            {"velmorax_project_update", false, "statusId", 34261, true},
            {"velmorax_project_update", false, "customerId", 34261, true},
            {"velmorax_task_update", true, "calendarId", 34259, true},
            {"velmorax_subproject_update", true, "calendarId", 34259, true},
        };
        for (const auto& tool : tools) {
            const std::string strTool = tool.pszTool;
            const std::string strPrefix =
                !tool.bElement ? "{" : "{" + (strTool == "velmorax_task_update" ? strTask : strPack);
            for (const char* pszId : {"-1", "4711", "0"}) {
                const std::string strArguments = strPrefix + "\"" + tool.pszKey + "\":" + pszId + "}";
                if (std::string(pszId) == "0" && tool.bZeroPasses) {
                    fx.Ok(strTool, strArguments);
                    continue;
                }
                fx.Refused(strTool, strArguments, "unknown_id", CMcpText::Load(tool.nMessage).section(u'%', 0, 0));
            }
        }
        // The main project's calendar stays the pool's: its tasks keep their working hours.
        CPPUNIT_ASSERT_EQUAL(1, fx.Main()->m_nCalendarId);
        fx.Ok("velmorax_project_update", R"({"calendarId":2})");
        CPPUNIT_ASSERT_EQUAL(2, fx.Main()->m_nCalendarId);
    }

    // A start after a task's start: strict names it, extend takes its start, force the given one.
    void testPeriodValidation()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        CTask* p11 = fx.Task(CMcpProjectFixture::idTask11);
        const QString strLater = QStringLiteral("01.07.2024 12:00");
        fx.Refused("velmorax_project_update", R"({"start":"01.07.2024 12:00"})", "rejected",
                   QStringLiteral("%1 '%2'").arg(p11->GetUUID(), p11->GetName()));
        const CMcpJson extended = fx.Ok("velmorax_project_update", R"({"start":"01.07.2024 12:00","validationMode":"extend"})");
        CPPUNIT_ASSERT_EQUAL(McpFormatDateTime(fx.Main()->m_timeStart).toStdString(), S(extended.at("start")));
        CPPUNIT_ASSERT(fx.Main()->m_timeStart <= p11->m_timeStart);
        // More than three outside: three named and the ellipsis.
        const CMcpJson refused = fx.Call("velmorax_project_update", R"({"finish":"02.07.2024"})");
        const QString strText = McpQString(refused.at("content").at(0).at("text").as_string());
        CPPUNIT_ASSERT(strText.contains(u"; \u2026"));
        // Two between the three named elements, one before the ellipsis.
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), strText.count(u"; "));
    }

    void testRescheduleAndDates()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        const CMcpJson early = fx.Ok("velmorax_project_reschedule", "{}");
        CPPUNIT_ASSERT_EQUAL(std::string("early"), S(early.at("direction")));
        CPPUNIT_ASSERT_EQUAL(std::string("late"), S(fx.Ok("velmorax_project_reschedule", R"({"direction":"late"})")
                                                         .at("direction")));
        fx.Refused("velmorax_project_reschedule", R"({"direction":"Late"})", "enum_violation", QString());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), fx.doc.UndoCount());

        fx.Main()->m_timeStart = July2024(1) - 2 * nDay;
        fx.Main()->m_timeFinish = July2024(31);
        CTasks tasks;
        fx.Main()->GetAllTasks(tasks);
        qint64 timeFirst = std::numeric_limits<qint64>::max(), timeLast = 0;
        for (const CTask* pTask : tasks) {
            timeFirst = std::min(timeFirst, pTask->m_timeStart);
            timeLast = std::max(timeLast, pTask->m_timeFinish);
        }
        const CMcpJson dates = fx.Ok("velmorax_project_dates_from_tasks", "{}");
        CPPUNIT_ASSERT(dates.at("changed").as_bool());
        CPPUNIT_ASSERT_EQUAL(std::string("29.06.2024 00:00"), S(dates.at("previousStart")));
        CPPUNIT_ASSERT_EQUAL(McpFormatDateTime(timeFirst).toStdString(), S(dates.at("start")));
        CPPUNIT_ASSERT_EQUAL(McpFormatDateTime(timeLast).toStdString(), S(dates.at("finish")));
        // The status date moved up to the new start.
        CPPUNIT_ASSERT_EQUAL(S(dates.at("start")), S(dates.at("statusDate")));
        CPPUNIT_ASSERT(!fx.Ok("velmorax_project_dates_from_tasks", "{}").at("changed").as_bool());
        fx.Main()->m_bPortfolio = 1;
        fx.Refused("velmorax_project_dates_from_tasks", "{}", "rejected", CMcpText::Load(34711));
    }

    void testSubprojectDates()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        fx.Pack(CMcpProjectFixture::idLevel2)->m_bFixTime = 0;
        const CMcpJson loose =
            fx.Ok("velmorax_subproject_dates_from_tasks", R"({"uuid":")" + fx.Uuid(CMcpProjectFixture::idLevel2) + R"("})");
        CPPUNIT_ASSERT_EQUAL(size_t(1), loose.at("items").size());
        CPPUNIT_ASSERT(!loose.at("items").at(0).at("fixed").as_bool());
        CPPUNIT_ASSERT(!loose.at("items").at(0).at("changed").as_bool());
        const CMcpJson all = fx.Ok("velmorax_subproject_dates_from_tasks", R"({"recursive":true})");
        CPPUNIT_ASSERT_EQUAL(size_t(3), all.at("items").size());
        CPPUNIT_ASSERT_EQUAL(fx.Uuid(CMcpProjectFixture::idLevel1), S(all.at("items").at(0).at("uuid")));
        CPPUNIT_ASSERT_EQUAL(fx.Uuid(CMcpProjectFixture::idLevel3), S(all.at("items").at(2).at("uuid")));
        const CPack* p30 = fx.Pack(CMcpProjectFixture::idLevel3);
        CPPUNIT_ASSERT_EQUAL(fx.Task(CMcpProjectFixture::idTask31)->m_timeStart, p30->m_timeStart);
        fx.Refused("velmorax_subproject_dates_from_tasks", R"({"uuid":")" + fx.Uuid(CMcpProjectFixture::idTask31) + R"("})",
                   "rejected", CMcpText::Format(34710, fx.Task(CMcpProjectFixture::idTask31)->GetUUID()));
        fx.Refused("velmorax_subproject_dates_from_tasks", "{}", "rejected", CMcpText::Load(34709));
        fx.Refused("velmorax_subproject_dates_from_tasks",
                   R"({"recursive":true,"uuid":")" + fx.Main()->GetUUID().toStdString() + R"("})", "rejected",
                   CMcpText::Load(34709));
        fx.Refused("velmorax_subproject_dates_from_tasks", R"({"uuid":"nope"})", "unknown_uuid",
                   CMcpText::Format(34262, u"nope"));
    }

    // The tools give the same outline as the document's own menu commands.
    void testSortAndRenumberAsDocumentCommands()
    {
        static const struct {
            const char* pszCriterion;
            void (CKalmoroDoc::*pfnCommand)();
        } cases[] = {
            {"dependencies", &CKalmoroDoc::OnBuildWBSArrangeNet}, {"start_time", &CKalmoroDoc::OnBuildWBSArrangeTime},
            {"number", &CKalmoroDoc::OnBuildWBSArrangeNumber},    {"code", &CKalmoroDoc::OnBuildWBSArrangeCode},
            {"name", &CKalmoroDoc::OnBuildWBSArrangeName},
        };
        for (const auto& c : cases) {
            CMcpProjectFixture fx;
            fx.BuildProject();
            CDocumentFixture other;
            McpBuildFixtureProject(other);
            for (CPack* pMain : {fx.Main(), other.Main()}) {
                pMain->GetPackById(CMcpProjectFixture::idLevel1)->m_strName = QStringLiteral("C");
                pMain->GetTaskById(CMcpProjectFixture::idTask41)->m_strName = QStringLiteral("A");
                pMain->GetTaskById(CMcpProjectFixture::idTask42)->m_strName = QStringLiteral("B");
            }
            const CMcpJson sorted =
                fx.Ok("velmorax_project_sort", std::string(R"({"criterion":")") + c.pszCriterion + R"("})");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszCriterion, std::string(c.pszCriterion), S(sorted.at("criterion")));
            (other.doc.*c.pfnCommand)();
            CPPUNIT_ASSERT_MESSAGE(c.pszCriterion, Outline(fx.Main()) == Outline(other.Main()));
            fx.Ok("velmorax_project_renumber", "{}");
            other.doc.OnBuildArrangeNumber();
            CPPUNIT_ASSERT_MESSAGE(c.pszCriterion, Outline(fx.Main()) == Outline(other.Main()));
        }
        CMcpProjectFixture fx;
        fx.BuildProject();
        fx.Refused("velmorax_project_sort", R"({"criterion":"Name"})", "enum_violation", QString());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpProjectToolsTest, "McpLayer");
