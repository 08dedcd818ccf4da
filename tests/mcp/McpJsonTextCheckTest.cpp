#include "McpProjectFixture.h"

#include "BaseMcp/McpJsonTextCheck.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpSchemaValidator.h"
#include "BaseMcp/McpToolEntry.h"
#include "BaseMcp/McpTools.h"

#include <random>

// The schema check over a result's text against the check of its value: the same verdict on
// the validator's own cases and on mutated tree answers; no pass where the text alone cannot
// decide.
namespace
{
bool ValuePasses(const CMcpJson& schema, const CMcpJson& value)
{
    QString strMessage;
    return ValidateJsonNode(schema, schema, value, QStringLiteral("structuredContent"), strMessage, nullptr);
}

bool TextPasses(const CMcpJson& schema, const CMcpJson& value)
{
    return McpJsonTextPasses(schema, schema, McpJsonWrite(value));
}

// Every container of the value, depth first.
void Containers(CMcpJson& value, std::vector<CMcpJson*>& all)
{
    if (value.is_object()) {
        all.push_back(&value);
        for (auto& member : value.as_object())
            Containers(member.second, all);
    } else if (value.is_array()) {
        all.push_back(&value);
        for (CMcpJson& element : value.as_array())
            Containers(element, all);
    }
}

CMcpJson RandomScalar(std::mt19937& random)
{
    static const char* const texts[] = {"",           "x",       "01.07.2024 08:00", "1.7.2024",     "task",
                                        "subproject", "minute",  "deadline_driven",  "finish_start", "relative",
                                        "automatic",  "duration"};
    switch (std::uniform_int_distribution<int>(0, 8)(random)) {
    case 0:
        return CMcpJson::null();
    case 1:
        return CMcpJson::boolean(random() % 2 == 0);
    case 2:
        return CMcpJson::number(int64_t(std::uniform_int_distribution<int>(-3, 200)(random)));
    case 3:
        return CMcpJson::number(std::uniform_int_distribution<int>(-300, 300)(random) / 7.0);
    case 4:
        return CMcpJson::number(double(std::uniform_int_distribution<int>(-3, 3)(random)));
    case 5:
        return CMcpJson::array();
    case 6:
        return CMcpJson::object();
    default:
        return CMcpJson::string(texts[std::uniform_int_distribution<size_t>(0, std::size(texts) - 1)(random)]);
    }
}

void Mutate(CMcpJson& root, std::mt19937& random)
{
    std::vector<CMcpJson*> all;
    Containers(root, all);
    CMcpJson& target = *all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(random)];
    const int nKind = std::uniform_int_distribution<int>(0, 3)(random);
    if (target.is_array()) {
        const size_t nSize = target.size();
        if (nKind == 0 && nSize > 0)
            target.as_array().erase(std::uniform_int_distribution<size_t>(0, nSize - 1)(random));
        else if (nKind == 1 && nSize > 0)
            target[std::uniform_int_distribution<size_t>(0, nSize - 1)(random)] = RandomScalar(random);
        else
            target[nSize] = nSize > 0 && nKind == 2 ? target.at(0) : RandomScalar(random);
        return;
    }
    std::vector<std::string> keys;
    for (const auto& member : target.as_object())
        keys.push_back(member.first);
    if (keys.empty() || nKind == 3) {
        target[random() % 2 == 0 ? "zzUnknown" : "notes"] = RandomScalar(random);
        return;
    }
    const std::string strKey = keys[std::uniform_int_distribution<size_t>(0, keys.size() - 1)(random)];
    if (nKind == 0)
        target.erase(strKey);
    else if (nKind == 1)
        target[strKey] = CMcpJson::null();
    else
        target[strKey] = RandomScalar(random);
}
} // namespace

class CMcpJsonTextCheckTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpJsonTextCheckTest);
    CPPUNIT_TEST(testSameVerdictAsValueCheck);
    CPPUNIT_TEST(testUndecidedNeverPasses);
    CPPUNIT_TEST(testGeneratedTreeMutations);
    CPPUNIT_TEST_SUITE_END();

public:
    // The value validator's cases, failing and passing, and the member rules of objects.
    void testSameVerdictAsValueCheck()
    {
        struct SCase {
            const char* pszName;
            const char* pszSchema;
            const char* pszValue;
        };
        static const SCase cases[] = {
            {"ref without prefix", R"({"$ref":"#/definitions/x"})", "1"},
            {"ref without $defs", R"({"$ref":"#/$defs/x"})", "1"},
            {"ref member missing", R"({"$defs":{"y":{}},"$ref":"#/$defs/x/z"})", "1"},
            {"ref cycle", R"({"$defs":{"a":{"$ref":"#/$defs/a"}},"$ref":"#/$defs/a"})", "1"},
            {"ref followed", R"({"$defs":{"e":{"type":"string"}},"properties":{"x":{"$ref":"#/$defs/e"}}})",
             R"({"x":1})"},
            {"ref followed, passes", R"({"$defs":{"e":{"type":"string"}},"properties":{"x":{"$ref":"#/$defs/e"}}})",
             R"({"x":"s"})"},
            {"keywords after $ref ignored", R"({"$defs":{"e":{}},"$ref":"#/$defs/e","type":"string"})", "1"},
            {"invalid pattern", R"({"type":"string","pattern":"(["})", R"("x")"},
            {"pattern anchored", R"({"pattern":"^b$"})", R"("abc")"},
            {"pattern searched", R"({"pattern":"b"})", R"("abc")"},
            {"pattern on a number", R"({"pattern":"^b$"})", "5"},
            {"escaped text against a pattern", R"({"pattern":"^a\"b\\\\c\n$"})", R"("a\"b\\c\n")"},
            {"one type", R"({"type":"integer"})", "3.5"},
            {"3.0 is an integer", R"({"type":"integer"})", "3.0"},
            {"integral double beyond 2^63", R"({"type":"integer"})", "1e19"},
            {"one type, integral value", R"({"type":"string"})", "3"},
            {"type list", R"({"type":["string","null"]})", "true"},
            {"type list passes", R"({"type":["string","null"]})", "null"},
            {"unknown type name", R"({"type":"date"})", "1"},
            {"type list with an unknown name", R"({"type":["string",7]})", "1"},
            {"enum", R"({"enum":["a","b"]})", R"("c")"},
            {"enum passes", R"({"enum":["a","b"]})", R"("b")"},
            {"enum of strings, a number", R"({"enum":["1"]})", "1"},
            {"enum not a list", R"({"enum":"a"})", R"("a")"},
            {"empty enum", R"({"enum":[]})", "1"},
            {"oneOf none", R"({"oneOf":[{"required":["a"]},{"required":["b"]}]})", "{}"},
            {"oneOf two", R"({"oneOf":[{"required":["a"]},{"required":["b"]}]})", R"({"a":1,"b":2})"},
            {"oneOf one passes", R"({"oneOf":[{"required":["a"]},{"required":["b"]}]})", R"({"a":1})"},
            {"anyOf none", R"({"anyOf":[{"required":["a"]}]})", "{}"},
            {"anyOf two pass", R"({"anyOf":[{"required":["a"]},{"required":["b"]}]})", R"({"a":1,"b":2})"},
            {"empty oneOf", R"({"oneOf":[]})", "1"},
            {"oneOf not a list", R"({"oneOf":{}})", "1"},
            {"oneOf of non-objects", R"({"oneOf":[true,{"type":"string"}]})", "1"},
            {"required", R"({"required":["uuid"]})", "{}"},
            {"null counts as missing", R"({"required":["uuid"]})", R"({"uuid":null})"},
            {"required nullable member given as null",
             R"({"properties":{"name":{"type":["string","null"]}},"required":["name"]})", R"({"name":null})"},
            {"required member outside the properties", R"({"properties":{"a":{}},"required":["b"]})",
             R"({"a":1,"b":2})"},
            {"required member outside the properties, null", R"({"properties":{"a":{}},"required":["b"]})",
             R"({"a":1,"b":null})"},
            {"dependentRequired", R"({"dependentRequired":{"a":["b"]}})", R"({"a":1,"b":null})"},
            {"dependentRequired met", R"({"dependentRequired":{"a":["b"]}})", R"({"a":1,"b":2})"},
            {"null does not trigger", R"({"dependentRequired":{"a":["b"]}})", R"({"a":null})"},
            {"extra member, no properties", R"({"additionalProperties":false})", R"({"x":1})"},
            {"extra member", R"({"properties":{"b":{},"a":{}},"additionalProperties":false})", R"({"x":1})"},
            {"extra members allowed", R"({"properties":{"a":{}}})", R"({"x":1})"},
            {"member checked", R"({"properties":{"a":{"type":"string"},"c":{"minimum":3}}})",
             R"({"a":"s","b":1,"c":2})"},
            {"minItems", R"({"minItems":2})", "[1]"},
            {"maxItems", R"({"maxItems":1})", "[1,2]"},
            {"fractional minItems", R"({"minItems":1.5})", "[1]"},
            {"maxItems after a failing minItems only", R"({"minItems":0,"maxItems":2})", "[1,2]"},
            {"items", R"({"items":{"type":"integer"}})", "[1,2,\"x\"]"},
            {"items not an object", R"({"items":[{"type":"integer"}]})", "[\"x\"]"},
            {"path of an element member",
             R"({"properties":{"rows":{"items":{"properties":{"id":{"type":"integer"}}}}}})",
             R"({"rows":[{"id":1},{"id":2},{"id":"x"}]})"},
            {"minimum", R"({"minimum":1})", "0"},
            {"maximum", R"({"maximum":1.5})", "2"},
            {"maximum met", R"({"maximum":1.5})", "1.5"},
            {"exclusiveMinimum", R"({"exclusiveMinimum":0})", "0"},
            {"exclusiveMinimum above", R"({"exclusiveMinimum":0})", "0.0001"},
            {"minLength", R"({"minLength":2})", R"("a")"},
            {"maxLength in UTF-16 units", R"({"maxLength":1})", R"("\ud83d\ude00")"},
            {"maxLength of an escaped text", R"({"maxLength":3})", R"("\n\t\"")"},
            {"unpaired surrogate", R"({"type":"string"})", R"("a\ud800b")"},
            {"non-object schema", "true", R"({"x":1})"},
            {"keyword of another type", R"({"minLength":5,"minimum":9})", "[1]"},
            {"unlisted keywords", R"({"const":1,"not":{},"allOf":[false],"exclusiveMaximum":0})", "5"},
        };
        for (const SCase& c : cases) {
            const CMcpJson schema = J(c.pszSchema);
            CMcpJson value;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, McpJsonParse(c.pszValue, value));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, ValuePasses(schema, value), TextPasses(schema, value));
        }
    }

    // Where the text alone does not decide, the check does not pass, whatever the value's
    // verdict; the caller then checks the value.
    void testUndecidedNeverPasses()
    {
        struct SCase {
            const char* pszName;
            const char* pszSchema;
            const char* pszText;
        };
        static const SCase cases[] = {
            {"uniqueItems", R"({"uniqueItems":true})", "[1,2]"},
            {"integer beyond 64 bits", R"({"type":"number"})", "18446744073709551616"},
            {"enum with a number", R"({"enum":[1,"a"]})", "1"},
            {"escaped lone surrogate", R"({"type":"string"})", R"("\ud800")"},
            {"members out of order", R"({"properties":{"a":{"type":"string"}}})", R"({"b":1,"a":"x"})"},
            {"a member twice", "{}", R"({"a":1,"a":2})"},
            {"not JSON", "{}", "[1,"},
            {"a number that is not finite", R"({"type":"number"})", "inf"},
            {"text after the value", "{}", "{} 1"},
        };
        for (const SCase& c : cases) {
            const CMcpJson schema = J(c.pszSchema);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !McpJsonTextPasses(schema, schema, c.pszText));
        }
        // Blanks between the parts do not matter.
        const CMcpJson schema = J(R"({"properties":{"a":{"type":"array"}},"required":["a"]})");
        CPPUNIT_ASSERT(McpJsonTextPasses(schema, schema, " { \"a\" : [ 1 , 2 ] } "));
    }

    // Tree answers of generated projects against the tool's own output schema, mutated at
    // random (members dropped, nulled, retyped or added, elements replaced or appended): the
    // text's verdict is the value's.
    void testGeneratedTreeMutations()
    {
        const SMcpToolEntry* pEntry = CMcpTools::FindRow(u"velmorax_project_tree_get");
        CPPUNIT_ASSERT(pEntry && pEntry->outputSchema.is_object());
        const CMcpJson& schema = pEntry->outputSchema;
        std::mt19937 random(3117);
        CMcpProjectFixture fx;
        fx.BuildProject();
        fx.Task(CMcpProjectFixture::idTask21)->m_strNotes = QStringLiteral("a \"b\"\n\\ \u00e4");
        SMcpRequest request;
        request.strName = QStringLiteral("velmorax_project_tree_get");
        CMcpTools::ExecuteToolCall(&fx.doc.doc, request, nullptr);
        CPPUNIT_ASSERT(request.strError.isEmpty() && request.strInternalError.isEmpty());
        const CMcpJson tree = request.result;
        CPPUNIT_ASSERT(ValuePasses(schema, tree) && TextPasses(schema, tree));
        int nFailing = 0;
        for (int nCase = 0; nCase < 1500; ++nCase) {
            CMcpJson value = tree;
            for (int nStep = std::uniform_int_distribution<int>(1, 3)(random); nStep > 0; --nStep)
                Mutate(value, random);
            const bool bValue = ValuePasses(schema, value);
            nFailing += bValue ? 0 : 1;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nCase) + ": " + McpJsonWrite(value).substr(0, 400), bValue,
                                         TextPasses(schema, value));
        }
        // Both verdicts occur.
        CPPUNIT_ASSERT(nFailing > 0 && nFailing < 1500);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpJsonTextCheckTest, "McpLayer");
