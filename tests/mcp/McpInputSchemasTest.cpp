#include "McpTestJson.h"

#include "BaseMcp/McpInputSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaValidator.h"

#include <cppunit/extensions/HelperMacros.h>

#include <functional>

// The structured argument schemas: three written out by hand, and a table of arguments each
// schema must take or refuse once wrapped as a tool's input schema.
namespace
{
#define DATE_PATTERN R"(^(\\d{1,2}\\.\\d{1,2}\\.(\\d{2}|\\d{4})|\\d{4}-\\d{2}-\\d{2})$)"

// The schema as one property "a" of an input schema, the way a registration sets it.
CMcpJson Wrapped(const CMcpJson& schema)
{
    CMcpJson properties = CMcpJson::object();
    properties["a"] = schema;
    return McpSchemaObject(properties, McpSchemaRequired(u"a"));
}

struct SInputCase {
    const char* pszName;
    CMcpJson (*pfnSchema)();
    const char* pszArgument;
    bool bValid;
};

CMcpJson TimeWindow()
{
    return McpSchemaDayWindow(u"window");
}

const SInputCase g_cases[] = {
    {"entry with neither id nor code", McpSchemaAbsenceEntries, R"([{"periods":[]}])", true},
    {"entry with an unlisted key", McpSchemaAbsenceEntries, R"([{"name":"Ann"}])", false},
    {"entry type outside the enum", McpSchemaAbsenceEntries, R"([{"type":"machine"}])", false},
    {"period without to", McpSchemaAbsenceEntries, R"([{"id":3,"periods":[{"from":"5.1.2026","type":"U"}]}])", true},
    {"period without type", McpSchemaAbsenceEntries, R"([{"id":3,"periods":[{"from":"5.1.2026"}]}])", false},
    {"period type of two characters", McpSchemaAbsenceEntries,
     R"([{"id":3,"periods":[{"from":"5.1.2026","type":"UK"}]}])", true},
    {"entry window with from only", McpSchemaAbsenceEntries, R"([{"code":"A","timeWindow":{"from":"01.01.2026"}}])",
     false},
    {"window with from and to", TimeWindow, R"({"from":"01.01.2026","to":"2026-12-31"})", true},
    {"window with from only", TimeWindow, R"({"from":"01.01.2026"})", false},
    {"window date with a time", TimeWindow, R"({"from":"01.01.2026 08:00","to":"02.01.2026"})", false},
    {"years as array", McpSchemaHolidayYears, R"([2026,2027])", true},
    {"years as span", McpSchemaHolidayYears, R"({"from":2026,"to":2027})", true},
    {"years span with from only", McpSchemaHolidayYears, R"({"from":2026})", false},
    {"years as bare number", McpSchemaHolidayYears, R"(2026)", false},
    {"years outside 2000-2099 in the schema", McpSchemaHolidayYears, R"([1990])", true},
    {"weekday in lower case", McpSchemaExceptionDays, R"([{"date":"5.1.2026","asWeekday":"mon"}])", true},
    {"weekday with a capital", McpSchemaExceptionDays, R"([{"date":"5.1.2026","asWeekday":"Mon"}])", false},
    {"ISO date", McpSchemaExceptionDays, R"([{"date":"2026-01-05","shift":""}])", true},
    {"date with a time", McpSchemaExceptionDays, R"([{"date":"2026-01-05T08:00"}])", false},
    {"exception day without date", McpSchemaExceptionDays, R"([{"shift":"Early"}])", false},
    {"empty range", McpSchemaCalendarRange, R"({})", true},
    {"range year as text", McpSchemaCalendarRange, R"({"year":"2026"})", false},
    {"range with from and to", McpSchemaCalendarRange, R"({"from":"1.1.26","to":"31.12.26"})", true},
    {"calendar by name", McpSchemaCalendarReference, R"({"name":"Standard"})", true},
    {"calendar with an unlisted key", McpSchemaCalendarReference, R"({"uuid":"x"})", false},
    {"proportions with zero and negative values", McpSchemaSplitProportions,
     R"({"criterion":"percent","values":[0,-5]})", true},
    {"proportions without values", McpSchemaSplitProportions, R"({"criterion":"percent"})", false},
    {"proportions of an unknown criterion", McpSchemaSplitProportions, R"({"criterion":"weight","values":[1]})", false},
    {"proportions with a text value", McpSchemaSplitProportions, R"({"criterion":"cost","values":["1"]})", false},
    {"fill pair", McpSchemaFillAssignments, R"([{"taskUuid":"u","resourceId":4}])", true},
    {"fill pair without resource", McpSchemaFillAssignments, R"([{"taskUuid":"u"}])", false},
    {"fill pair with a fractional id", McpSchemaFillAssignments, R"([{"taskUuid":"u","resourceId":4.5}])", false},
};
} // namespace

class CMcpInputSchemasTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpInputSchemasTest);
    CPPUNIT_TEST(testEnumLists);
    CPPUNIT_TEST(testDayWindowWritten);
    CPPUNIT_TEST(testHolidayYearsWritten);
    CPPUNIT_TEST(testSplitProportionsWritten);
    CPPUNIT_TEST(testAbsenceEntriesWritten);
    CPPUNIT_TEST(testArguments);
    CPPUNIT_TEST_SUITE_END();

public:
    void testEnumLists()
    {
        CPPUNIT_ASSERT_EQUAL(J(R"(["project_read","project_modify","project_create"])").serialize(),
                             McpSisPermissionNames().serialize());
        CPPUNIT_ASSERT_EQUAL(J(R"(["optimistic","pessimistic"])").serialize(), McpSisLockModeNames().serialize());
        CPPUNIT_ASSERT_EQUAL(J(R"(["first_child","last_child","prev_sibling","next_sibling"])").serialize(),
                             McpSisFolderPositionNames().serialize());
    }

    void testDayWindowWritten()
    {
        const CMcpJson expected =
            J(R"({"additionalProperties":false,"description":"shared window","properties":{)"
              R"("from":{"description":"first day of the window, DD.MM.YYYY","pattern":")" DATE_PATTERN
              R"(","type":"string"},)"
              R"("to":{"description":"last day of the window, DD.MM.YYYY","pattern":")" DATE_PATTERN
              R"(","type":"string"}},)"
              R"("required":["from","to"],"type":"object"})");
        CPPUNIT_ASSERT_EQUAL(expected.serialize(), McpSchemaDayWindow(u"shared window").serialize());
    }

    void testHolidayYearsWritten()
    {
        const CMcpJson expected =
            J(R"({"description":"the years to adopt, either an array such as [2026, 2027] or an object { from, to }; )"
              R"(it defaults to every year the source carries","oneOf":[)"
              R"({"description":"an array of years","items":{"type":"integer"},"maxItems":100,"type":"array"},)"
              R"({"additionalProperties":false,"properties":{)"
              R"j("from":{"description":"first year (2000 to 2099)","type":"integer"},)j"
              R"j("to":{"description":"last year (2000 to 2099)","type":"integer"}},)j"
              R"("required":["from","to"],"type":"object"}]})");
        CPPUNIT_ASSERT_EQUAL(expected.serialize(), McpSchemaHolidayYears().serialize());
    }

    void testSplitProportionsWritten()
    {
        const CMcpJson expected = J(
            R"({"additionalProperties":false,"description":"split by criterion: { criterion: )"
            R"(percent|deliverable|effort|duration|cost, values: [ ... ] }. The values are given in the metric of the )"
            R"(criterion (velmorax_task_split_options_get reports metric and totalValue); whatever remains is appended )"
            R"(where it can carry a part","properties":{)"
            R"("criterion":{"description":"criterion whose metric the values are given in",)"
            R"("enum":["percent","deliverable","effort","duration","cost"],"type":"string"},)"
            R"("values":{"description":"the shares in the metric of the criterion; every value > 0",)"
            R"("items":{"type":"number"},"maxItems":1000,"type":"array"}},"required":["criterion","values"],)"
            R"("type":"object"})");
        CPPUNIT_ASSERT_EQUAL(expected.serialize(), McpSchemaSplitProportions().serialize());
    }

    void testAbsenceEntriesWritten()
    {
        const CMcpJson schema = McpSchemaAbsenceEntries();
        const CMcpJson& entry = schema.at("items");
        CPPUNIT_ASSERT_EQUAL(J(R"({"default":"employee","description":"resource type; employee by default",)"
                               R"("enum":["employee","team"],"type":"string"})")
                                 .serialize(),
                             entry.at("properties").at("type").serialize());
        CPPUNIT_ASSERT_EQUAL(size_t(0), entry.at("required").size());
        CPPUNIT_ASSERT(entry.at("required").is_array());
        const CMcpJson& period = entry.at("properties").at("periods").at("items");
        CPPUNIT_ASSERT_EQUAL(J(R"(["from","type"])").serialize(), period.at("required").serialize());
        CPPUNIT_ASSERT_EQUAL(
            J(R"("own time window of this entry; omit to use the shared window of the call")").serialize(),
            entry.at("properties").at("timeWindow").at("description").serialize());
    }

    void testArguments()
    {
        for (const SInputCase& inputCase : g_cases) {
            CMcpJson argument = CMcpJson::object();
            argument["a"] = J(inputCase.pszArgument);
            QString strMessage;
            const bool bValid = ValidateJson(Wrapped(inputCase.pfnSchema()), argument, QStringLiteral("arguments"),
                                             strMessage, nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(inputCase.pszName, inputCase.bValid, bValid);
            if (!bValid)
                CPPUNIT_ASSERT_MESSAGE(inputCase.pszName, !strMessage.isEmpty());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpInputSchemasTest, "McpLayer");
