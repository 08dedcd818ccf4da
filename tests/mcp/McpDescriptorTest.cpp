#include "McpTestJson.h"

#include "BaseMcp/McpCatalogSchemas.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaValidator.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QByteArray>

#include <initializer_list>

// Two registrations written out word for word (the project tree reader and the creation of
// a master-data record), their published descriptors compared with hand-written JSON. The
// output schemas of these tools belong to the result-schema families; a stand-in object
// schema takes their place here.
namespace
{
void NoHandler(CKalmoroDoc*, SMcpRequest*) {}

#define TREE_DESCRIPTION                                                                                               \
    "Use this to read tasks and dependencies: it returns the whole project as a tree - key data including the status " \
    "date, subprojects, tasks (UUID, WBS, computed dates, milestone and critical flags, progress and effort) and "     \
    "every dependency. There is no separate task list tool; this is the read path for them. Read-only, no undo step. " \
    "Each task carries four assignment arrays: assignments[] (roles), employeeAssignments[], "                         \
    "machineRoleAssignments[] and machineAssignments[] - empty where the task holds nothing of that resource type. "   \
    "Where several tasks use one machine or machine role together, it appears in none of those arrays but in "         \
    "sharedAssignments[] (type, id, name, quantity, utilization, sharedTaskUuids[] holding the UUIDs of the other "    \
    "tasks involved); that field is absent where the task shares nothing. A task with sameRow:true is drawn on one "   \
    "display row together with its WBS predecessor. With includePositionRange:true the position range per task is "  \
    "reported as well. Beware: the critical field is not a float indicator. A large portfolio can exceed the size "   \
    "limit of one answer: start with depth:1 to list its projects, then read parts with rootUuids; an answer above "  \
    "the limit is refused with response_too_large, which lists the child elements with their sizes."
#define POSITION_DESCRIPTION                                                                                           \
    "true = report the position range per task as well: earliestStart and latestFinish (DD.MM.YYYY hh:mm) plus "      \
    "startReserveHours and finishReserveHours. Computed against the nearest fixed frame (subproject or project) and "  \
    "never before the status date. Beware: moving a task inside that range CAN drag its successors along - this is "  \
    "the total float of network analysis, not the free float. Subprojects and the main project do not carry these "   \
    "fields; what they show is the envelope of their children, not a range of their own. Requires the "              \
    "Builder.bReserve setting, otherwise the call fails. Defaults to false"
#define DEPTH_DESCRIPTION                                                                                              \
    "number of levels below each root that are returned; where the tree is cut off, an element carries "              \
    "descendantCount instead of its child elements, and dependencies keeps only those with at least one end among "    \
    "the returned elements. depth:1 in a portfolio lists its projects. Omit it for the whole tree"
#define ROOTS_DESCRIPTION                                                                                              \
    "UUIDs of the elements to start from - any element: a project inside a portfolio, a subproject or a task. The "   \
    "key data of the open project or portfolio stay on top, its elements are then exactly these roots in the given "  \
    "order, each with its subtree; dependencies keeps only those with at least one end among the returned elements. " \
    "Roots must not contain one another. Omit it to start at the open project or portfolio"
#define CREATE_DESCRIPTION                                                                                             \
    "Creates a single element in the resource pool. Inside an open unit of work only "                                \
    "(velmorax_resource_pool_edit_open); nothing is stored before velmorax_resource_pool_edit_save. The group is "     \
    "picked through 'group' and created where it does not exist yet."
#define FIELDS_DESCRIPTION                                                                                             \
    "fields of the new element. Permitted, depending on type: group, name, firstName, lastName, code, rank, email, "   \
    "calendarId, metric, teamId, roleId, machineRoleId, productivity, capacityType, capacity, employedFrom, "          \
    "employedTo, cost, costChange, notes, with employee and team additionally shiftCycles, and with "                 \
    "project_customer additionally url, street, postalCode, city, region, country, contactPerson, phone. shiftCycles " \
    "is the shift calendar as a list of { from, to, calendarId } (dates DD.MM.YYYY, to may be left out for a single " \
    "day): in each period the named calendar applies instead of the assigned one. The periods must not overlap, and " \
    "every calendarId has to exist in the pool. Read it back through velmorax_resource_pool_resource_get"

#define U(text) u"" text

// Joins the pieces of a hand-written descriptor.
QByteArray Joined(std::initializer_list<const char*> pieces)
{
    QByteArray joined;
    for (const char* psz : pieces)
        joined += psz;
    return joined;
}

const char* const g_pszStandIn = R"({"additionalProperties":false,"properties":{},"required":[],"type":"object"})";
} // namespace

class CMcpDescriptorTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpDescriptorTest);
    CPPUNIT_TEST(testProjectTreeGet);
    CPPUNIT_TEST(testResourceCreate);
    CPPUNIT_TEST_SUITE_END();

public:
    void testProjectTreeGet()
    {
        CMcpToolTable table;
        CMcpJson properties = CMcpJson::object();
        properties["includePositionRange"] = McpSchemaProperty(u"boolean", U(POSITION_DESCRIPTION));
        properties["depth"] = McpSchemaIntegerMinimum(U(DEPTH_DESCRIPTION), 1);
        CMcpJson roots = McpSchemaStringArray(U(ROOTS_DESCRIPTION));
        roots["minItems"] = CMcpJson::number(1);
        roots["uniqueItems"] = CMcpJson::boolean(true);
        properties["rootUuids"] = roots;
        McpRegisterTool(table, u"velmorax_project_tree_get", mcpAccessRead, mcpHintIdempotent, NoHandler,
                        u"Read project", U(TREE_DESCRIPTION), properties, McpSchemaRequired(), J(g_pszStandIn),
                        CMcpJson::null());
        const QByteArray strExpected = Joined({
            R"({"annotations":{"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,)"
            R"("readOnlyHint":true,"title":"Read project"},"description":")" TREE_DESCRIPTION R"(",)"
            R"("inputSchema":{"additionalProperties":false,"properties":{)"
            R"("depth":{"description":")" DEPTH_DESCRIPTION R"(","minimum":1,"type":"integer"},)"
            R"("includePositionRange":{"description":")" POSITION_DESCRIPTION R"(","type":"boolean"},)"
            R"("rootUuids":{"description":")" ROOTS_DESCRIPTION R"(","items":{"type":"string"},"minItems":1,)"
            R"("type":"array","uniqueItems":true}},"required":[],"type":"object"},)"
            R"("name":"velmorax_project_tree_get","outputSchema":)", g_pszStandIn, R"(,"title":"Read project"})"});
        CPPUNIT_ASSERT_EQUAL(J(strExpected.constData()).serialize(), table[0].tool.serialize());
    }

    void testResourceCreate()
    {
        CMcpToolTable table;
        CMcpJson properties = CMcpJson::object();
        properties["type"] = McpSchemaEnum(McpCatalogTypeEnum(false), u"catalog the object comes from");
        properties["fields"] = McpSchemaDescribedObject(U(FIELDS_DESCRIPTION));
        McpRegisterTool(table, u"velmorax_resource_pool_resource_create", mcpAccessWrite, 0, NoHandler,
                        u"Create master data record", U(CREATE_DESCRIPTION), properties, McpSchemaRequired(u"type"),
                        J(g_pszStandIn), McpSchemaCatalogAlternatives(CMcpJson::null()));
        const QByteArray strExpected = Joined({
            R"({"annotations":{"destructiveHint":false,"idempotentHint":false,"openWorldHint":false,)"
            R"("readOnlyHint":false,"title":"Create master data record"},"description":")" CREATE_DESCRIPTION R"(",)"
            R"("inputSchema":{"additionalProperties":false,"properties":{)"
            R"("fields":{"description":")" FIELDS_DESCRIPTION R"(","type":"object"},)"
            R"("type":{"description":"catalog the object comes from","enum":["role","team","employee","material",)"
            R"("machine_role","machine","project_category","project_status","project_customer"],"type":"string"}},)"
            R"("required":["type"],"type":"object"},"name":"velmorax_resource_pool_resource_create","outputSchema":)",
            g_pszStandIn, R"(,"title":"Create master data record"})"});
        CPPUNIT_ASSERT_EQUAL(J(strExpected.constData()).serialize(), table[0].tool.serialize());
        // The complete schema keeps the alternatives: a field of another catalog is refused.
        const CMcpJson& schema = table[0].inputSchema;
        QString strMessage, strCode;
        CPPUNIT_ASSERT(ValidateJson(schema, J(R"({"type":"employee","fields":{"firstName":"Ann"}})"),
                                    QStringLiteral("arguments"), strMessage, &strCode));
        CPPUNIT_ASSERT(!ValidateJson(schema, J(R"({"type":"machine","fields":{"firstName":"Ann"}})"),
                                     QStringLiteral("arguments"), strMessage, &strCode));
        CPPUNIT_ASSERT_EQUAL(std::string("one_of_violation"), Std(strCode));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpDescriptorTest, "McpLayer");
