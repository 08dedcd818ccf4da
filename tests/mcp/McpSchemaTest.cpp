#include "McpTestJson.h"

#include "BaseMcp/McpCatalogSchemas.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpResultSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaValidator.h"
#include "foundation/McpText.h"

#include <cppunit/extensions/HelperMacros.h>

namespace
{
bool Passes(const CMcpJson& schema, const CMcpJson& value, QString* pstrCode = nullptr)
{
    QString strMessage;
    return ValidateJson(schema, value, QStringLiteral("arguments"), strMessage, pstrCode);
}

void NoHandler(CKalmoroDoc*, SMcpRequest*) {}

const char16_t* const g_pszElementDescription = u"number of the element; unique even for split tasks";

// The element reference as published, written out by hand.
std::string ElementSchemaText()
{
    return std::string(
               R"j({"additionalProperties":false,"properties":{)j"
               R"j("finish":{"description":"finish, DD.MM.YYYY hh:mm","pattern":"^($|\\d{2}\\.\\d{2}\\.\\d{4}( \\d{2}:\\d{2})?$)","type":"string"},)j"
               R"j("name":{"description":"name","type":"string"},)j"
               R"j("number":{"description":")j")
         + Std(QString::fromUtf16(g_pszElementDescription))
         + R"j(","type":"integer"},)j"
           R"j("start":{"description":"start, DD.MM.YYYY hh:mm","pattern":"^(\\d{2}\\.\\d{2}\\.\\d{4}( \\d{2}:\\d{2})?|\\d{4}-\\d{2}-\\d{2}([T ]\\d{2}:\\d{2}(:\\d{2})?)?)$","type":"string"},)j"
           R"j("uuid":{"description":"UUID of the element","type":"string"},)j"
           R"j("wbs":{"description":"WBS code","type":"string"}},)j"
           R"j("required":["uuid","wbs","number","name","start","finish"],"type":"object"})j";
}
} // namespace

class CMcpSchemaTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpSchemaTest);
    CPPUNIT_TEST(testPropertyBuilders);
    CPPUNIT_TEST(testDatePatterns);
    CPPUNIT_TEST(testExtraKeys);
    CPPUNIT_TEST(testHints);
    CPPUNIT_TEST(testDescriptorProjectCreate);
    CPPUNIT_TEST(testDescriptorProjectTree);
    CPPUNIT_TEST(testDescriptorRecordUpdate);
    CPPUNIT_TEST(testPublishedAlternativesStillValidated);
    CPPUNIT_TEST(testKeywordLists);
    CPPUNIT_TEST(testArgFixedType);
    CPPUNIT_TEST(testResultSchemas);
    CPPUNIT_TEST(testCatalogAlternatives);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPropertyBuilders()
    {
        struct SCase {
            const char* pszName;
            CMcpJson schema;
            const char* pszExpected;
        };
        const SCase cases[] = {
            {"property", McpSchemaProperty(u"integer", u"d"), R"({"description":"d","type":"integer"})"},
            {"enum", McpSchemaEnum(McpJsonStringArray({u"a", u"b"}), u"d"),
             R"({"description":"d","enum":["a","b"],"type":"string"})"},
            {"enum array", McpSchemaEnumArray(McpJsonStringArray({u"a"}), u"d"),
             R"({"description":"d","items":{"enum":["a"],"type":"string"},"type":"array"})"},
            {"default", McpSchemaDefault(McpSchemaUtilization(u"u"), CMcpJson::number(1)),
             R"({"default":1,"description":"u","exclusiveMinimum":0.0,"maximum":1.0,"type":"number"})"},
            {"number range", McpSchemaNumberRange(u"d", 0, 100, false),
             R"({"description":"d","maximum":100.0,"minimum":0.0,"type":"number"})"},
            {"max length", McpSchemaStringMaxLength(u"d", 255), R"({"description":"d","maxLength":255,"type":"string"})"},
            {"integer range", McpSchemaIntegerRange(u"d", 1, 5),
             R"({"description":"d","maximum":5,"minimum":1,"type":"integer"})"},
            {"integer minimum", McpSchemaIntegerMinimum(u"d", 1), R"({"description":"d","minimum":1,"type":"integer"})"},
            {"nullable string", McpSchemaNullableString(u"d"), R"({"description":"d","type":["string","null"]})"},
            {"nullable enum", McpSchemaNullableEnum(McpJsonStringArray({u"gantt", u"pert"})),
             R"({"description":"identifier of the visible view; null for a view without one",)"
             R"("enum":["gantt","pert",null],"type":["string","null"]})"},
            {"described object", McpSchemaDescribedObject(u"d"), R"({"description":"d","type":"object"})"},
            {"object", McpSchemaObject(CMcpJson::object(), McpSchemaRequired()),
             R"({"additionalProperties":false,"properties":{},"required":[],"type":"object"})"},
            {"string array", McpSchemaStringArray(u"d"), R"({"description":"d","items":{"type":"string"},"type":"array"})"},
            {"integer array", McpSchemaIntegerArray(u"d"),
             R"({"description":"d","items":{"type":"integer"},"type":"array"})"},
            {"describe replaces", McpSchemaDescribe(McpSchemaProperty(u"string", u"old"), u"new"),
             R"({"description":"new","type":"string"})"},
            {"object described", McpSchemaObjectDescribed(CMcpJson::object(), u"d"),
             R"({"additionalProperties":false,"description":"d","properties":{},"required":[],"type":"object"})"},
            {"required skips absent names", McpSchemaRequired(nullptr, u"b", u"c"), R"(["b","c"])"},
            {"string array from list", McpJsonStringArrayFromArray({QStringLiteral("x"), QStringLiteral("y")}),
             R"(["x","y"])"},
            {"column width", McpSchemaColumnWidth(u"d"), R"({"description":"d","maximum":1024,"minimum":1,"type":"integer"})"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, J(c.pszExpected).serialize(), c.schema.serialize());
        CPPUNIT_ASSERT_EQUAL(qsizetype(83), g_strMcpPatternDateTime.size());
        CPPUNIT_ASSERT_EQUAL(qsizetype(53), g_strMcpPatternDate.size());
        CPPUNIT_ASSERT_EQUAL(qsizetype(40), g_strMcpPatternDateTimeOrEmpty.size());
        CPPUNIT_ASSERT_EQUAL(qsizetype(29), g_strMcpPatternDateOrEmpty.size());
    }

    void testDatePatterns()
    {
        struct SCase {
            CMcpJson schema;
            const char* pszText;
            bool bPasses;
        };
        const CMcpJson dateTime = McpSchemaDateTime(u"d");
        const CMcpJson date = McpSchemaDate(u"d");
        const CMcpJson dateTimeOrEmpty = McpSchemaDateTimeOrEmpty(u"d");
        const CMcpJson dateOrEmpty = McpSchemaDateOrEmpty(u"d");
        const SCase cases[] = {
            {dateTime, "05.03.2026", true},           {dateTime, "05.03.2026 14:30", true},
            {dateTime, "2026-03-05", true},           {dateTime, "2026-03-05T14:30", true},
            {dateTime, "2026-03-05 14:30:15", true},  {dateTime, "5.3.2026", false},
            {dateTime, "05.03.2026 14:30:15", false}, {dateTime, "", false},
            {date, "5.3.26", true},                   {date, "05.03.2026", true},
            {date, "05.03.2026 14:30", false},        {dateOrEmpty, "", true},
            {dateOrEmpty, "5.3.2026", true},          {dateOrEmpty, "5.3.26", false},
            {dateOrEmpty, "2026-03-05", false},       {dateTimeOrEmpty, "", true},
            {dateTimeOrEmpty, "2026-03-05", false},   {dateTimeOrEmpty, "05.03.2026 14:30", true},
        };
        for (const SCase& c : cases) {
            QString strCode;
            const bool bPasses = Passes(c.schema, CMcpJson::string(c.pszText), &strCode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, c.bPasses, bPasses);
            if (!bPasses)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, std::string("pattern_mismatch"), Std(strCode));
        }
    }

    void testExtraKeys()
    {
        CPPUNIT_ASSERT_EQUAL(J(R"({"oneOf":[{"required":["id"]},{"required":["code"]}]})").serialize(),
                             McpSchemaOneOf({u"id", u"code"}).serialize());
        CPPUNIT_ASSERT_EQUAL(J(R"({"anyOf":[{"required":["a"]}]})").serialize(), McpSchemaAnyOf({u"a"}).serialize());
        CPPUNIT_ASSERT_EQUAL(J(R"({"dependentRequired":{"a":["b"]}})").serialize(),
                             McpSchemaDependentRequired(u"a", u"b").serialize());
        CPPUNIT_ASSERT_EQUAL(
            J(R"({"dependentRequired":{"a":["b"]},"oneOf":[{"required":["x"]}]})").serialize(),
            McpSchemaMerge(McpSchemaOneOf({u"x"}), McpSchemaDependentRequired(u"a", u"b")).serialize());
        CPPUNIT_ASSERT_EQUAL(J(R"({"x":2})").serialize(), McpSchemaMerge(J(R"({"x":1})"), J(R"({"x":2})")).serialize());
    }

    void testHints()
    {
        CMcpToolTable table;
        McpRegisterTool(table, u"r", mcpAccessRead, mcpHintIdempotent, NoHandler, u"R", u"d", CMcpJson::object(),
                        McpSchemaRequired(), CMcpJson::object(), CMcpJson::null());
        McpRegisterTool(table, u"w", mcpAccessWrite, 7 | 8, NoHandler, u"W", u"d", CMcpJson::object(),
                        McpSchemaRequired(), CMcpJson::object(), CMcpJson::null());
        CPPUNIT_ASSERT_EQUAL(size_t(2), table.size());
        CPPUNIT_ASSERT_EQUAL(
            J(R"({"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":true,"title":"R"})")
                .serialize(),
            table[0].tool.at("annotations").serialize());
        CPPUNIT_ASSERT_EQUAL(
            J(R"({"destructiveHint":true,"idempotentHint":true,"openWorldHint":true,"readOnlyHint":false,"title":"W"})")
                .serialize(),
            table[1].tool.at("annotations").serialize());
        CPPUNIT_ASSERT_EQUAL(7, int(table[1].nHints));
        CPPUNIT_ASSERT_EQUAL(mcpAccessWrite, table[1].access);
        CPPUNIT_ASSERT(table[1].pfnHandler == &NoHandler);
        CPPUNIT_ASSERT_EQUAL(std::string("[]"), table[0].tool.at("inputSchema").at("required").serialize());
    }

    void testDescriptorProjectCreate()
    {
        CMcpToolTable table;
        CMcpJson properties = CMcpJson::object();
        properties["name"] = McpSchemaProperty(u"string", u"name of the new project");
        properties["discardChanges"] =
            McpSchemaProperty(u"boolean", u"true = discard unsaved changes of the current project");
        McpRegisterTool(table, u"velmorax_project_create", mcpAccessWrite, mcpHintDestructive, NoHandler,
                        u"Create project",
                        u"Creates a new empty project and replaces the one that is open. With unsaved changes "
                        u"pending, discardChanges:true is required. Opening an existing file goes through "
                        u"velmorax_project_file_open. The command history starts over, so this call cannot be undone.",
                        properties, McpSchemaRequired(), McpSchemaElement(), CMcpJson::null());
        const std::string strExpected =
            R"({"annotations":{"destructiveHint":true,"idempotentHint":false,"openWorldHint":false,"readOnlyHint":false,"title":"Create project"},)"
            R"("description":"Creates a new empty project and replaces the one that is open. With unsaved changes pending, discardChanges:true is required. Opening an existing file goes through velmorax_project_file_open. The command history starts over, so this call cannot be undone.",)"
            R"("inputSchema":{"additionalProperties":false,"properties":{)"
            R"("discardChanges":{"description":"true = discard unsaved changes of the current project","type":"boolean"},)"
            R"("name":{"description":"name of the new project","type":"string"}},"required":[],"type":"object"},)"
            R"("name":"velmorax_project_create",)"
            R"("outputSchema":)"
            + ElementSchemaText() + R"(,"title":"Create project"})";
        CPPUNIT_ASSERT_EQUAL(J(strExpected.c_str()).serialize(), table[0].tool.serialize());
        CPPUNIT_ASSERT_EQUAL(J(ElementSchemaText().c_str()).serialize(), table[0].outputSchema.serialize());
        // Members are published in key order.
        const std::string strPublished = table[0].tool.serialize();
        CPPUNIT_ASSERT(strPublished.find("\"annotations\"") < strPublished.find("\"description\""));
        CPPUNIT_ASSERT(strPublished.find("\"outputSchema\"") < strPublished.rfind("\"title\""));
    }

    void testDescriptorProjectTree()
    {
        CMcpToolTable table;
        CMcpJson properties = CMcpJson::object();
        properties["includePositionRange"] = McpSchemaProperty(u"boolean", u"p");
        properties["depth"] = McpSchemaIntegerMinimum(u"d", 1);
        CMcpJson roots = McpSchemaStringArray(u"r");
        roots["minItems"] = CMcpJson::number(1);
        roots["uniqueItems"] = CMcpJson::boolean(true);
        properties["rootUuids"] = roots;
        McpRegisterTool(table, u"velmorax_project_tree_get", mcpAccessRead, mcpHintIdempotent, NoHandler,
                        u"Read project", u"D", properties, McpSchemaRequired(), J(R"({"type":"object"})"),
                        CMcpJson::null());
        const char* pszExpected =
            R"({"annotations":{"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":true,"title":"Read project"},)"
            R"("description":"D","inputSchema":{"additionalProperties":false,"properties":{)"
            R"("depth":{"description":"d","minimum":1,"type":"integer"},)"
            R"("includePositionRange":{"description":"p","type":"boolean"},)"
            R"("rootUuids":{"description":"r","items":{"type":"string"},"minItems":1,"type":"array","uniqueItems":true}},)"
            R"("required":[],"type":"object"},"name":"velmorax_project_tree_get","outputSchema":{"type":"object"},)"
            R"("title":"Read project"})";
        CPPUNIT_ASSERT_EQUAL(J(pszExpected).serialize(), table[0].tool.serialize());
        QString strCode;
        CPPUNIT_ASSERT(!Passes(table[0].inputSchema, J(R"({"rootUuids":["a","a"]})"), &strCode));
        CPPUNIT_ASSERT_EQUAL(std::string("unique_items"), Std(strCode));
        CPPUNIT_ASSERT(!Passes(table[0].inputSchema, J(R"({"depth":0})"), &strCode));
        CPPUNIT_ASSERT_EQUAL(std::string("minimum"), Std(strCode));
        CPPUNIT_ASSERT(!Passes(table[0].inputSchema, J(R"({"deep":1})"), &strCode));
        CPPUNIT_ASSERT_EQUAL(std::string("unknown_field"), Std(strCode));
        CPPUNIT_ASSERT(Passes(table[0].inputSchema, J(R"({"depth":2.0,"rootUuids":["a"]})")));
    }

    void testDescriptorRecordUpdate()
    {
        CMcpToolTable table;
        RegisterRecordUpdate(table);
        const char* pszExpected =
            R"({"annotations":{"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":false,"title":"Update master data record"},)"
            R"("description":"D","inputSchema":{"additionalProperties":false,"properties":{)"
            R"("code":{"description":"code","type":"string"},)"
            R"("fields":{"description":"fields","type":"object"},)"
            R"("id":{"description":"id","type":"integer"},)"
            R"("type":{"description":"catalog the object comes from","enum":["role","team","employee","material","machine_role","machine","project_category","project_status","project_customer"],"type":"string"}},)"
            R"("required":["type"],"type":"object"},"name":"velmorax_resource_pool_resource_update",)"
            R"("outputSchema":{"type":"object"},"title":"Update master data record"})";
        CPPUNIT_ASSERT_EQUAL(J(pszExpected).serialize(), table[0].tool.serialize());
        CPPUNIT_ASSERT(table[0].inputSchema.has_field("oneOf"));
        CPPUNIT_ASSERT_EQUAL(size_t(9), table[0].inputSchema.at("oneOf").size());
    }

    void testPublishedAlternativesStillValidated()
    {
        CMcpToolTable table;
        RegisterRecordUpdate(table);
        CMcpJson properties = CMcpJson::object();
        properties["name"] = McpSchemaProperty(u"string", u"n");
        properties["fixed"] = McpSchemaProperty(u"boolean", u"f");
        McpRegisterTool(table, u"velmorax_project_update", mcpAccessWrite, mcpHintIdempotent, NoHandler,
                        u"Set project properties", u"D", properties, McpSchemaRequired(), McpSchemaElement(),
                        McpSchemaAnyOf({u"name", u"fixed"}));
        for (const SMcpToolEntry& entry : table) {
            CPPUNIT_ASSERT(!entry.tool.at("inputSchema").has_field("oneOf"));
            CPPUNIT_ASSERT(!entry.tool.at("inputSchema").has_field("anyOf"));
        }
        struct SCase {
            size_t nTool;
            const char* pszArgs;
            const char* pszCode;
        };
        static const SCase cases[] = {
            {0, R"({"type":"role","id":1})", ""},
            {0, R"({"type":"role","code":"R1","fields":{"rank":"A"}})", ""},
            {0, R"({"type":"role","id":1,"code":"R1"})", "one_of_violation"},
            {0, R"({"type":"role"})", "one_of_violation"},
            {0, R"({"type":"role","id":1,"fields":{"firstName":"Ann"}})", "one_of_violation"},
            {0, R"({"type":"employee","id":1,"fields":{"firstName":"Ann","shiftCycles":[]}})", ""},
            {1, R"({})", "one_of_violation"},
            {1, R"({"fixed":true})", ""},
        };
        for (const SCase& c : cases) {
            QString strCode;
            const bool bPasses = Passes(table[c.nTool].inputSchema, J(c.pszArgs), &strCode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArgs, std::string(c.pszCode), bPasses ? std::string() : Std(strCode));
        }
    }

    void testKeywordLists()
    {
        const CMcpJson withCalendar = McpCatalogTypeEnum(true);
        CPPUNIT_ASSERT_EQUAL(size_t(10), withCalendar.size());
        CPPUNIT_ASSERT_EQUAL(std::string("calendar"), withCalendar.at(9).as_string());
        const CMcpJson withoutCalendar = McpCatalogTypeEnum(false);
        CPPUNIT_ASSERT_EQUAL(size_t(9), withoutCalendar.size());
        CPPUNIT_ASSERT_EQUAL(std::string("project_customer"), withoutCalendar.at(8).as_string());
        CPPUNIT_ASSERT_EQUAL(J(R"(["role","team","employee","material","machine_role","machine"])").serialize(),
                             McpCatalogTypeNames().serialize());
        const CMcpJson views = McpViewNames();
        CPPUNIT_ASSERT_EQUAL(size_t(14), views.size());
        CPPUNIT_ASSERT_EQUAL(std::string("role"), views.at(0).as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("gantt_network"), views.at(13).as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("resource_chart, cost_chart, gantt_chart, none"), Std(McpChartKindList()));
        CPPUNIT_ASSERT_EQUAL(std::string("fixed, duration, effort, deliverable"), Std(McpCalculationModeNames()));
        CPPUNIT_ASSERT_EQUAL(std::string("duration, effort, duration_effort"), Std(McpFixedTypeList()));
        CPPUNIT_ASSERT_EQUAL(std::string("dependencies, start_time, number, code, name"), Std(McpSortCriterionList()));
        CPPUNIT_ASSERT_EQUAL(std::string("finish_start, finish_start_no_delay, start_start, finish_finish, start_finish"),
                             Std(McpDependencyTypeList()));
        for (const bool bInput : {true, false}) {
            const std::string strStates = McpOutlineStateNames(bInput).serialize();
            CPPUNIT_ASSERT(strStates.find("mixed") == std::string::npos
                           || strStates.find("step_expand") == std::string::npos);
        }
        CPPUNIT_ASSERT_EQUAL(J(R"(["collapsed","level_1","level_2","level_3","expanded","step_expand","step_collapse"])")
                                 .serialize(),
                             McpOutlineStateNames(true).serialize());
        const CMcpJson units = McpDurationUnitNames();
        CPPUNIT_ASSERT_EQUAL(size_t(5), units.size());
        CPPUNIT_ASSERT_EQUAL(std::string("week"), units.at(4).as_string());
        CPPUNIT_ASSERT_EQUAL(size_t(7), McpDisplayModeNames().size());
        CPPUNIT_ASSERT_EQUAL(size_t(6), McpConflictCategoryNames().size());
        CPPUNIT_ASSERT_EQUAL(size_t(8), McpTimeScaleUnitNames().size());
        CPPUNIT_ASSERT_EQUAL(size_t(4), McpCalculationModeEnum().size());
        CPPUNIT_ASSERT_EQUAL(size_t(3), McpFixedTypeEnum().size());
        CPPUNIT_ASSERT_EQUAL(size_t(5), McpSortCriterionEnum().size());
        CPPUNIT_ASSERT_EQUAL(size_t(5), McpDependencyTypeNames().size());
        // The time-scale levels run from 0 to 21 without gaps.
        int nNext = 0;
        for (const SMcpTimeScaleUnit& unit : g_mcpTimeScaleUnits) {
            CPPUNIT_ASSERT_EQUAL(nNext, unit.nFirstLevel);
            nNext += unit.nLevelCount;
        }
        CPPUNIT_ASSERT_EQUAL(22, nNext);
    }

    void testArgFixedType()
    {
        struct SCase {
            const char* pszArgs;
            bool bOk;
            bool bGiven;
            int nType;
            const char16_t* pszGiven; // the text named in the refusal
        };
        static const SCase cases[] = {
            {"{}", true, false, 7, nullptr},
            {R"({"fixedType":null})", true, false, 7, nullptr},
            {R"({"fixedType":"effort"})", true, true, 1, nullptr},
            {R"({"fixedType":"duration_effort"})", true, true, 2, nullptr},
            {R"({"fixedType":"Effort"})", false, true, 7, u"Effort"},
            {R"({"fixedType":1})", false, true, 7, u""},
        };
        for (const SCase& c : cases) {
            SMcpRequest request;
            request.arguments = J(c.pszArgs);
            bool bGiven = !c.bGiven;
            int nType = 7;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArgs, c.bOk, McpArgFixedType(request, bGiven, nType));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArgs, c.bGiven, bGiven);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArgs, c.nType, nType);
            const QString strExpected = c.pszGiven ? CMcpText::Format(34284, c.pszGiven, McpFixedTypeList()) : QString();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArgs, Std(strExpected), Std(request.strError));
            CPPUNIT_ASSERT_MESSAGE(c.pszArgs, request.strErrorCode.isEmpty());
        }
    }

    void testResultSchemas()
    {
        struct SCase {
            const char* pszName;
            CMcpJson schema;
            const char* pszValue;
            bool bPasses;
        };
        CMcpJson tree = CMcpJson::object();
        CMcpJson defs = CMcpJson::object();
        defs["element"] = McpSchemaObject(McpSchemaElementTreeNode(), McpElementTreeKeys());
        tree["$defs"] = defs;
        tree["$ref"] = CMcpJson::string("#/$defs/element");
        const char* pszNode = R"({"uuid":"u","wbs":"1","number":1,"name":"n","start":"05.03.2026 08:00","finish":"",)"
                              R"("type":"task")";
        const std::string strCut = std::string(pszNode) + R"(,"descendantCount":4})";
        const std::string strChildren =
            std::string(pszNode) + R"(,"elements":[)" + pszNode + R"(,"assignments":[{"roleId":1,"quantity":1,"utilization":0.5}]}]})";
        const std::string strBadChild = std::string(pszNode) + R"(,"elements":[)" + pszNode + R"(,"type":"x"}]})";
        const SCase cases[] = {
            {"node cut by depth", tree, strCut.c_str(), true},
            {"node with children", tree, strChildren.c_str(), true},
            {"child of the wrong kind", tree, strBadChild.c_str(), false},
            {"material without utilization", McpSchemaAssignment(u"materialId", 3, u"d"),
             R"([{"materialId":1,"quantity":2.5,"calculationMode":"effort"}])", true},
            {"role without utilization", McpSchemaAssignment(u"roleId", 0, u"d"), R"([{"roleId":1,"quantity":1}])",
             false},
            {"productivity on a role", McpSchemaAssignment(u"roleId", 0, u"d"),
             R"([{"roleId":1,"quantity":1,"utilization":1,"productivity":2}])", false},
            {"productivity on a team", McpSchemaAssignment(u"teamId", 1, u"d"),
             R"([{"teamId":1,"quantity":1,"utilization":1,"productivity":2}])", true},
            {"no row selected", McpSchemaRowSelection(), R"({"selected":false})", true},
            {"selected task row", McpSchemaRowSelection(), R"({"selected":true,"row":{"roleId":3,"taskUuid":"t"}})",
             true},
            {"task row in the outline", McpSchemaOutline(),
             R"({"outline":"mixed","openRows":[{"taskUuid":"t"}],"levels":[],"canExpand":true,"canCollapse":false})",
             false},
            {"outline", McpSchemaOutline(),
             R"({"outline":"mixed","openRows":[{"roleId":1,"level":0}],"levels":["role"],"canExpand":true,"canCollapse":false})",
             true},
            {"column width 0", McpSchemaColumnInput(u"d"), R"({"name":"a","width":0})", false},
            {"column width 1025", McpSchemaColumnInput(u"d"), R"({"name":"a","width":1025})", false},
            {"column width 1", McpSchemaColumnInput(u"d"), R"({"name":"a","width":1})", true},
            {"column width 1024", McpSchemaColumnInput(u"d"), R"({"name":"a","width":1024})", true},
            {"columns", McpSchemaColumnOutput(),
             R"({"view":"role","order":["a"],"columns":[{"name":"a","caption":"A","visible":true,"width":20,"toggleable":false}]})",
             true},
            {"element with empty finish", McpSchemaElement(),
             R"({"uuid":"u","wbs":"*","number":1,"name":"n","start":"05.03.2026 08:00","finish":""})", true},
            {"element with empty start", McpSchemaElement(),
             R"({"uuid":"u","wbs":"*","number":1,"name":"n","start":"","finish":""})", false},
            {"dependency", McpSchemaDependency(),
             R"([{"predecessorUuid":"a","successorUuid":"b","type":"start_start","dependencyDistanceType":"calendar"}])",
             true},
            {"dependency kind", McpSchemaDependency(),
             R"([{"predecessorUuid":"a","successorUuid":"b","type":"ss","dependencyDistanceType":"calendar"}])", false},
            {"shared", McpSchemaSharedResource(),
             R"([{"type":"machine","machineId":2,"quantity":1,"utilization":1,"sharedTaskUuids":["x"]}])", true},
            {"team", McpSchemaTeam(u"d"), R"([{"name":"t"}])", false},
        };
        for (const SCase& c : cases) {
            QString strMessage;
            const bool bPasses = ValidateJson(c.schema, J(c.pszValue), QStringLiteral("structuredContent"), strMessage,
                                              nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + ": " + Std(strMessage), c.bPasses, bPasses);
        }
        CPPUNIT_ASSERT_EQUAL(J(R"({"$ref":"#/$defs/element"})").serialize(), McpSchemaRefElement().serialize());
    }

    void testCatalogAlternatives()
    {
        const CMcpJson alternatives = McpSchemaCatalogAlternatives(CMcpJson::null());
        CPPUNIT_ASSERT_EQUAL(size_t(1), alternatives.size());
        const CMcpJson& list = alternatives.at("oneOf");
        CPPUNIT_ASSERT_EQUAL(size_t(9), list.size());
        for (size_t n = 0; n < 9; ++n) {
            const CMcpJson& alternative = list.at(n);
            CPPUNIT_ASSERT(!alternative.has_field("type"));
            CPPUNIT_ASSERT(!alternative.has_field("additionalProperties"));
            const std::string strKeyword = McpUtf8(QStringView(g_mcpCatalogTypes[n].pszKeyword));
            CPPUNIT_ASSERT_EQUAL(J(("[\"" + strKeyword + "\"]").c_str()).serialize(),
                                 alternative.at("properties").at("type").at("enum").serialize());
            const CMcpJson& fields = alternative.at("properties").at("fields");
            CPPUNIT_ASSERT_EQUAL(n == 1 || n == 2, fields.at("properties").has_field("shiftCycles"));
            CPPUNIT_ASSERT_EQUAL("the fields of a '" + strKeyword + "' record; only the keys listed here exist for this catalog",
                                 fields.at("description").as_string());
        }
        const CMcpJson roleFields = McpSchemaCatalogFields(0, u"role");
        CPPUNIT_ASSERT_EQUAL(J(R"({"description":"value of 'rank'"})").serialize(),
                             roleFields.at("properties").at("rank").serialize());
        CPPUNIT_ASSERT_EQUAL(size_t(6), roleFields.at("properties").size());

        // The create tool's schema: type and fields on top, the alternatives as extra keys.
        CMcpJson properties = CMcpJson::object();
        properties["type"] = McpSchemaEnum(McpCatalogTypeEnum(false), u"catalog the object comes from");
        properties["fields"] = McpSchemaDescribedObject(u"fields");
        CMcpJson schema = McpSchemaMerge(McpSchemaObject(properties, McpSchemaRequired(u"type")), alternatives);
        struct SCase {
            const char* pszArgs;
            bool bPasses;
        };
        static const SCase cases[] = {
            {R"({"type":"role"})", true},
            {R"({"type":"role","fields":{"rank":"A","cost":1}})", true},
            {R"({"type":"role","fields":{"firstName":"Ann"}})", false},
            {R"({"type":"employee","fields":{"firstName":"Ann","teamId":[1,2],"shiftCycles":[{"from":"1.2.2026","calendarId":3}]}})",
             true},
            {R"({"type":"employee","fields":{"shiftCycles":[{"from":"1.2.26","calendarId":3}]}})", false},
            {R"({"type":"project_customer","fields":{"street":null}})", true},
            {R"({"type":"calendar"})", false},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArgs, c.bPasses, Passes(schema, J(c.pszArgs)));
        // The update tool's alternatives each demand exactly one of id and code.
        const CMcpJson update = McpSchemaCatalogAlternatives(McpSchemaOneOf({u"id", u"code"}));
        CPPUNIT_ASSERT_EQUAL(McpSchemaOneOf({u"id", u"code"}).at("oneOf").serialize(),
                             update.at("oneOf").at(4).at("oneOf").serialize());
    }

private:
    static void RegisterRecordUpdate(CMcpToolTable& table)
    {
        CMcpJson properties = CMcpJson::object();
        properties["type"] = McpSchemaEnum(McpCatalogTypeEnum(false), u"catalog the object comes from");
        properties["id"] = McpSchemaProperty(u"integer", u"id");
        properties["code"] = McpSchemaProperty(u"string", u"code");
        properties["fields"] = McpSchemaDescribedObject(u"fields");
        McpRegisterTool(table, u"velmorax_resource_pool_resource_update", mcpAccessWrite, mcpHintIdempotent, NoHandler,
                        u"Update master data record", u"D", properties, McpSchemaRequired(u"type"),
                        J(R"({"type":"object"})"), McpSchemaCatalogAlternatives(McpSchemaOneOf({u"id", u"code"})));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpSchemaTest, "McpLayer");
