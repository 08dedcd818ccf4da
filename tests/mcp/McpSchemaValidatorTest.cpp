#include "McpTestJson.h"

#include "BaseMcp/McpError.h"
#include "BaseMcp/McpJsonTextCheck.h"
#include "BaseMcp/McpSchemaValidator.h"
#include "foundation/McpText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <set>

namespace
{
struct SFailure {
    const char* pszName;
    const char* pszSchema;
    const char* pszValue;
    QString strMessage;
    const char16_t* pszCode;
};

const QString g_strArgs = QStringLiteral("arguments");

QString Validate(const CMcpJson& schema, const CMcpJson& value, QString* pstrCode, bool* pbValid = nullptr)
{
    QString strMessage;
    const bool bValid = ValidateJson(schema, value, g_strArgs, strMessage, pstrCode);
    if (pbValid)
        *pbValid = bValid;
    return strMessage;
}

bool IsValid(const CMcpJson& schema, const CMcpJson& value)
{
    QString strMessage;
    return ValidateJson(schema, value, g_strArgs, strMessage, nullptr);
}

// The depth at which the deepest "$ref" of a check of the value meets, counting one step for
// each "$ref" followed and each member or item entered; -1 where none is met.
int DeepestRef(const CMcpJson& root, const CMcpJson& schema, const CMcpJson& value, int nDepth)
{
    if (schema.has_field("$ref")) {
        const std::string strName = schema.at("$ref").as_string().substr(std::string("#/$defs/").size());
        return std::max(nDepth, DeepestRef(root, root.at("$defs").at(strName), value, nDepth + 1));
    }
    int nDeepest = -1;
    if (value.is_object() && schema.has_field("properties")) {
        for (const auto& member : value.as_object())
            if (schema.at("properties").has_field(member.first))
                nDeepest = std::max(nDeepest, DeepestRef(root, schema.at("properties").at(member.first), member.second,
                                                         nDepth + 1));
    }
    if (value.is_array() && schema.has_field("items")) {
        for (const CMcpJson& element : value.as_array())
            nDeepest = std::max(nDeepest, DeepestRef(root, schema.at("items"), element, nDepth + 1));
    }
    return nDeepest;
}

// A value of the schema node: down a spine of nSpine levels, with short side branches of
// fewer than nSide levels.
CMcpJson MakeValue(const CMcpJson& root, const CMcpJson& schema, std::mt19937& random, int nSpine, int nSide)
{
    const CMcpJson* pNode = &schema;
    while (pNode->has_field("$ref"))
        pNode = &root.at("$defs").at(pNode->at("$ref").as_string().substr(std::string("#/$defs/").size()));
    const bool bObject = pNode->has_field("properties");
    const bool bArray = pNode->has_field("items");
    const bool bAsObject = bObject && (!bArray || random() % 2 == 0);
    if (bAsObject) {
        CMcpJson value = CMcpJson::object();
        if (pNode->at("properties").has_field("d") && random() % 2 == 0)
            value["d"] = CMcpJson::number(int64_t(random() % 100));
        if (nSpine > 0)
            value["c"] = MakeValue(root, pNode->at("properties").at("c"), random, nSpine - 1, nSide);
        else if (nSide > 0 && random() % 2 == 0)
            value["c"] = MakeValue(root, pNode->at("properties").at("c"), random, int(random() % unsigned(nSide)), 0);
        return value;
    }
    CMcpJson value = CMcpJson::array();
    std::vector<CMcpJson> elements;
    for (int n = int(random() % 3); n > 0 && nSide > 0; --n)
        elements.push_back(MakeValue(root, pNode->at("items"), random, int(random() % unsigned(nSide)), 0));
    if (nSpine > 0)
        elements.insert(elements.begin() + qsizetype(random() % (elements.size() + 1)),
                        MakeValue(root, pNode->at("items"), random, nSpine - 1, nSide));
    value = CMcpJson::array(elements.size());
    for (size_t i = 0; i < elements.size(); ++i)
        value[i] = std::move(elements[i]);
    return value;
}
} // namespace

class CMcpSchemaValidatorTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpSchemaValidatorTest);
    CPPUNIT_TEST(testFailureTable);
    CPPUNIT_TEST(testPassingCases);
    CPPUNIT_TEST(testTypeNames);
    CPPUNIT_TEST(testIntegersPastTheRange);
    CPPUNIT_TEST(testPreview);
    CPPUNIT_TEST(testNoCodeOutParameter);
    CPPUNIT_TEST(testFirstUniqueDuplicateAgainstPairwise);
    CPPUNIT_TEST(testLongTextAgainstPattern);
    CPPUNIT_TEST(testMalformedAndDeepValuesNeverThrow);
    CPPUNIT_TEST(testGeneratedDepthsAgainstTheBound);
    CPPUNIT_TEST(testFractionalLimitsAsTheyStand);
    CPPUNIT_TEST(testGeneratedLimitsAgainstPlainComparison);
    CPPUNIT_TEST(testUnpairedSurrogatesRefused);
    CPPUNIT_TEST(testGeneratedEscapesAgainstPlainEncoder);
    CPPUNIT_TEST(testRequiredNullableMember);
    CPPUNIT_TEST(testGeneratedNullMembersAgainstPlainRule);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFailureTable()
    {
        const SFailure cases[] = {
            {"ref without prefix", R"({"$ref":"#/definitions/x"})", "1", CMcpText::Format(34222, u"#/definitions/x"),
             MCP_ERR_CONTRACT_DEFECT.Text()},
            {"ref without $defs", R"({"$ref":"#/$defs/x"})", "1", CMcpText::Format(34222, u"#/$defs/x"),
             MCP_ERR_CONTRACT_DEFECT.Text()},
            {"ref member missing", R"({"$defs":{"y":{}},"$ref":"#/$defs/x/z"})", "1", CMcpText::Format(34223, u"x/z"),
             MCP_ERR_CONTRACT_DEFECT.Text()},
            {"ref cycle", R"({"$defs":{"a":{"$ref":"#/$defs/a"}},"$ref":"#/$defs/a"})", "1",
             CMcpText::Format(34222, u"#/$defs/a"), MCP_ERR_CONTRACT_DEFECT.Text()},
            {"invalid pattern", R"({"type":"string","pattern":"(["})", R"("x")", CMcpText::Format(34224, u"(["),
             MCP_ERR_CONTRACT_DEFECT.Text()},
            {"one type", R"({"type":"integer"})", "3.5", CMcpText::Format(34225, g_strArgs, u"integer", u"number"),
             MCP_ERR_INVALID_TYPE.Text()},
            {"one type, integral value", R"({"type":"string"})", "3",
             CMcpText::Format(34225, g_strArgs, u"string", u"integer"), MCP_ERR_INVALID_TYPE.Text()},
            {"type list", R"({"type":["string","null"]})", "true",
             CMcpText::Format(34226, g_strArgs, u"string, null", u"boolean"), MCP_ERR_INVALID_TYPE.Text()},
            {"enum", R"({"enum":["a","b"]})", R"("c")", CMcpText::Format(34227, g_strArgs, u"\"c\"", u"\"a\", \"b\""),
             MCP_ERR_ENUM_VIOLATION.Text()},
            {"empty enum", R"({"enum":[]})", "1", CMcpText::Format(34227, g_strArgs, u"1", u""),
             MCP_ERR_ENUM_VIOLATION.Text()},
            {"oneOf none", R"({"oneOf":[{"required":["a"]},{"required":["b"]}]})", "{}",
             CMcpText::Format(34228, g_strArgs, u"{}", CMcpText::Load(34229), 2), MCP_ERR_ONE_OF_VIOLATION.Text()},
            {"oneOf two", R"({"oneOf":[{"required":["a"]},{"required":["b"]}]})", R"({"a":1,"b":2})",
             CMcpText::Format(34228, g_strArgs, u"{\"a\":1,\"b\":2}", CMcpText::Load(34230), 2),
             MCP_ERR_ONE_OF_VIOLATION.Text()},
            {"anyOf none", R"({"anyOf":[{"required":["a"]}]})", "{}",
             CMcpText::Format(34228, g_strArgs, u"{}", CMcpText::Load(34229), 1), MCP_ERR_ONE_OF_VIOLATION.Text()},
            {"empty oneOf", R"({"oneOf":[]})", "1", CMcpText::Format(34228, g_strArgs, u"1", CMcpText::Load(34229), 0),
             MCP_ERR_ONE_OF_VIOLATION.Text()},
            {"required", R"({"required":["uuid"]})", "{}", CMcpText::Format(34231, g_strArgs, u"uuid"),
             MCP_ERR_MISSING_REQUIRED.Text()},
            {"null counts as missing", R"({"required":["uuid"]})", R"({"uuid":null})",
             CMcpText::Format(34231, g_strArgs, u"uuid"), MCP_ERR_MISSING_REQUIRED.Text()},
            {"dependentRequired", R"({"dependentRequired":{"a":["b"]}})", R"({"a":1,"b":null})",
             CMcpText::Format(34232, g_strArgs, u"a", u"b"), MCP_ERR_DEPENDENT_REQUIRED.Text()},
            {"extra member, no properties", R"({"additionalProperties":false})", R"({"x":1})",
             CMcpText::Format(34233, g_strArgs, u"x"), MCP_ERR_UNKNOWN_FIELD.Text()},
            {"extra member", R"({"properties":{"b":{},"a":{}},"additionalProperties":false})", R"({"x":1})",
             CMcpText::Format(34234, g_strArgs, u"x", u"a, b"), MCP_ERR_UNKNOWN_FIELD.Text()},
            {"minItems", R"({"minItems":2})", "[1]", CMcpText::Format(34235, g_strArgs, u"2", 1), MCP_ERR_MIN_ITEMS.Text()},
            {"maxItems", R"({"maxItems":1})", "[1,2]", CMcpText::Format(34236, g_strArgs, u"1", 2),
             MCP_ERR_MAX_ITEMS.Text()},
            {"uniqueItems objects", R"({"uniqueItems":true})", R"([{"b":1,"a":2},3,{"a":2,"b":1}])",
             CMcpText::Format(34237, g_strArgs, u"{\"a\":2,\"b\":1}"), MCP_ERR_UNIQUE_ITEMS.Text()},
            {"uniqueItems first pair", R"({"uniqueItems":true})", R"(["a","b","b","a"])",
             CMcpText::Format(34237, g_strArgs, u"\"a\""), MCP_ERR_UNIQUE_ITEMS.Text()},
            {"minimum", R"({"minimum":1})", "0", CMcpText::Format(34238, g_strArgs, u"0", u"1"), MCP_ERR_MINIMUM.Text()},
            {"maximum", R"({"maximum":1.5})", "2", CMcpText::Format(34239, g_strArgs, u"2", u"1.5"),
             MCP_ERR_MAXIMUM.Text()},
            {"exclusiveMinimum", R"({"exclusiveMinimum":0})", "0", CMcpText::Format(34240, g_strArgs, u"0", u"0"),
             MCP_ERR_MINIMUM.Text()},
            {"minLength", R"({"minLength":2})", R"("a")", CMcpText::Format(34241, g_strArgs, u"2", 1),
             MCP_ERR_MIN_LENGTH.Text()},
            {"maxLength in UTF-16 units", R"({"maxLength":1})", R"("\ud83d\ude00")",
             CMcpText::Format(34242, g_strArgs, u"1", 2), MCP_ERR_MAX_LENGTH.Text()},
            {"pattern anchored", R"({"pattern":"^b$"})", R"("abc")",
             CMcpText::Format(34243, g_strArgs, u"\"abc\"", u"^b$"), MCP_ERR_PATTERN_MISMATCH.Text()},
            {"path of an element member",
             R"({"properties":{"rows":{"items":{"properties":{"id":{"type":"integer"}}}}}})",
             R"({"rows":[{"id":1},{"id":2},{"id":"x"}]})",
             CMcpText::Format(34225, u"arguments.rows[2].id", u"integer", u"string"), MCP_ERR_INVALID_TYPE.Text()},
            {"path of an element", R"({"properties":{"rows":{"items":{"type":"object"}}}})",
             R"({"rows":[{},{},3]})", CMcpText::Format(34225, u"arguments.rows[2]", u"object", u"integer"),
             MCP_ERR_INVALID_TYPE.Text()},
            {"ref followed", R"({"$defs":{"e":{"type":"string"}},"properties":{"x":{"$ref":"#/$defs/e"}}})",
             R"({"x":1})", CMcpText::Format(34225, u"arguments.x", u"string", u"integer"), MCP_ERR_INVALID_TYPE.Text()},
        };
        for (const SFailure& c : cases) {
            QString strCode = QStringLiteral("stale");
            bool bValid = true;
            const QString strMessage = Validate(J(c.pszSchema), J(c.pszValue), &strCode, &bValid);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !bValid);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.strMessage), Std(strMessage));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(QString::fromUtf16(c.pszCode)), Std(strCode));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !strMessage.startsWith(u"<IDS"));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, CMcpError::IsKnown(strCode));
        }
    }

    void testPassingCases()
    {
        struct SCase {
            const char* pszName;
            const char* pszSchema;
            const char* pszValue;
        };
        static const SCase cases[] = {
            {"3.0 is an integer", R"({"type":"integer"})", "3.0"},
            {"non-object schema", "true", R"({"x":1})"},
            {"oneOf one passes", R"({"oneOf":[{"required":["a"]},{"required":["b"]}]})", R"({"a":1})"},
            {"anyOf two pass", R"({"anyOf":[{"required":["a"]},{"required":["b"]}]})", R"({"a":1,"b":2})"},
            {"null does not trigger", R"({"dependentRequired":{"a":["b"]}})", R"({"a":null})"},
            {"pattern searched", R"({"pattern":"b"})", R"("abc")"},
            {"unknown type name", R"({"type":"date"})", "1"},
            {"extra members allowed", R"({"properties":{"a":{}}})", R"({"x":1})"},
            {"keyword of another type", R"({"minLength":5,"minimum":9})", "[1]"},
            {"keywords after $ref ignored", R"({"$defs":{"e":{}},"$ref":"#/$defs/e","type":"string"})", "1"},
            {"unlisted keywords", R"({"const":1,"not":{},"allOf":[false],"exclusiveMaximum":0})", "5"},
            {"unique", R"({"uniqueItems":true})", R"([1,"1",[1],{"a":1}])"},
            {"maxItems after a failing minItems only", R"({"minItems":0,"maxItems":2})", "[1,2]"},
            {"exclusiveMinimum above", R"({"exclusiveMinimum":0})", "0.0001"},
        };
        for (const SCase& c : cases) {
            QString strCode;
            bool bValid = false;
            const QString strMessage = Validate(J(c.pszSchema), J(c.pszValue), &strCode, &bValid);
            CPPUNIT_ASSERT_MESSAGE(std::string(c.pszName) + ": " + Std(strMessage), bValid);
        }
    }

    void testTypeNames()
    {
        CPPUNIT_ASSERT_EQUAL(std::string("number"), Std(McpJsonTypeName(J("3.0"))));
        CPPUNIT_ASSERT_EQUAL(std::string("integer"), Std(McpJsonTypeName(J("3"))));
        CPPUNIT_ASSERT(!McpSchemaTypeMatches(u"integer", CMcpJson::number(std::nan(""))));
        CPPUNIT_ASSERT(!McpSchemaTypeMatches(u"integer", CMcpJson::number(1e19)));
        CPPUNIT_ASSERT(!McpSchemaTypeMatches(u"integer", J("18446744073709551615")));
        CPPUNIT_ASSERT(McpSchemaTypeMatches(u"integer", CMcpJson::number(-9223372036854775808.0)));
        CPPUNIT_ASSERT(McpSchemaTypeMatches(u"number", J("3")));
    }

    // A whole number past the 64-bit range is refused as past that range, not as another type.
    void testIntegersPastTheRange()
    {
        const struct {
            const char* pszValue;
            const char* pszCode;
            unsigned nMessage;
            const char* pszLimit;
        } cases[] = {
            {"9223372036854775808", "maximum", 34239, "9223372036854775807"},
            {"18446744073709551615", "maximum", 34239, "9223372036854775807"},
            {"1e19", "maximum", 34239, "9223372036854775807"},
            {"-1e19", "minimum", 34238, "-9223372036854775808"},
            {"-1e30", "minimum", 34238, "-9223372036854775808"},
            {"1.5", "invalid_type", 34225, nullptr},
        };
        for (const auto& c : cases) {
            QString strCode;
            bool bValid = true;
            const CMcpJson value = J(c.pszValue);
            const QString strMessage = Validate(J(R"({"type":"integer"})"), value, &strCode, &bValid);
            CPPUNIT_ASSERT_MESSAGE(c.pszValue, !bValid);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszValue, std::string(c.pszCode), Std(strCode));
            const QString strExpected =
                c.pszLimit ? CMcpText::Format(c.nMessage, QStringLiteral("arguments"), McpJsonPreview(value),
                                              QString::fromLatin1(c.pszLimit))
                           : CMcpText::Format(c.nMessage, QStringLiteral("arguments"), QStringLiteral("integer"),
                                              QStringLiteral("number"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszValue, Std(strExpected), Std(strMessage));
        }
        CPPUNIT_ASSERT(IsValid(J(R"({"type":"integer"})"), J("9223372036854775807")));
        CPPUNIT_ASSERT(IsValid(J(R"({"type":"integer"})"), J("-9223372036854775808")));
    }

    void testPreview()
    {
        const QString strLong(70, u'x');
        const QString strPreview = McpJsonPreview(McpJsonString(strLong));
        CPPUNIT_ASSERT_EQUAL(qsizetype(60), strPreview.size());
        CPPUNIT_ASSERT(strPreview.endsWith(u"..."));
        // A surrogate pair across the cut stays whole: the 56th unit starts a pair.
        const QString strEmoji = QString(55, u'y') + QString::fromUtf16(u"\U0001F600") + QString(10, u'z');
        const QString strCut = McpJsonPreview(McpJsonString(strEmoji));
        CPPUNIT_ASSERT_EQUAL(std::string("\"") + std::string(55, 'y') + "...", Std(strCut));
        CPPUNIT_ASSERT_EQUAL(std::string("\"short\""), Std(McpJsonPreview(J("\"short\""))));
    }

    void testNoCodeOutParameter()
    {
        QString strMessage;
        CPPUNIT_ASSERT(!ValidateJsonNode(J(R"({"type":"string"})"), J(R"({"type":"string"})"), J("1"),
                                         QStringLiteral("structuredContent"), strMessage, nullptr));
        CPPUNIT_ASSERT(strMessage.startsWith(u"structuredContent:"));
        QString strCode = QStringLiteral("x");
        McpSetCodeOut(&strCode, nullptr);
        CPPUNIT_ASSERT(strCode.isEmpty());
    }

    // The hash-based search reports the element of the first equal pair in pairwise order.
    void testFirstUniqueDuplicateAgainstPairwise()
    {
        std::mt19937 random(25);
        const CMcpJson schema = J(R"({"uniqueItems":true})");
        for (int nRun = 0; nRun < 300; ++nRun) {
            const int nCount = int(random() % 12);
            CMcpJson array = CMcpJson::array(size_t(nCount));
            for (int n = 0; n < nCount; ++n) {
                const int nPick = int(random() % 8);
                if (nPick < 4)
                    array[size_t(n)] = CMcpJson::number(nPick);
                else
                    array[size_t(n)] = CMcpJson::string(std::string(size_t(nPick - 3), 'k'));
            }
            int nFirst = -1;
            for (int i = 0; i < nCount && nFirst < 0; ++i)
                for (int j = i + 1; j < nCount; ++j)
                    if (array.at(size_t(i)).serialize() == array.at(size_t(j)).serialize()) {
                        nFirst = i;
                        break;
                    }
            QString strCode;
            bool bValid = false;
            const QString strMessage = Validate(schema, array, &strCode, &bValid);
            CPPUNIT_ASSERT_EQUAL(nFirst < 0, bValid);
            if (nFirst >= 0)
                CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Format(34237, g_strArgs, McpJsonPreview(array.at(size_t(nFirst))))),
                                     Std(strMessage));
        }
    }

    void testLongTextAgainstPattern()
    {
        const CMcpJson text = CMcpJson::string(std::string(2 * 1024 * 1024, 'a'));
        CPPUNIT_ASSERT(IsValid(J(R"({"pattern":"^(a|b)*$"})"), text));
        CPPUNIT_ASSERT(!IsValid(J(R"({"pattern":"^(a|b)*c$"})"), text));
    }

    // Random values of every kind, deep nesting and defective schemas: always an answer.
    void testMalformedAndDeepValuesNeverThrow()
    {
        const CMcpJson schemas[] = {
            J(R"({"$defs":{"n":{"type":"object","properties":{"c":{"$ref":"#/$defs/n"}}}},"$ref":"#/$defs/n"})"),
            J(R"({"$defs":{"n":{"type":"array","items":{"$ref":"#/$defs/n"}}},"$ref":"#/$defs/n"})"),
            J(R"({"type":5,"enum":"x","required":"a","properties":[],"items":7,"minItems":"2","pattern":3,)"
              R"("oneOf":{},"dependentRequired":[1],"maxLength":-1,"uniqueItems":1,"minimum":"0"})"),
            J(R"({"required":[1,null],"dependentRequired":{"a":"b"},"minItems":1e300,"maxLength":1.5})"),
        };
        CMcpJson deepObject = CMcpJson::object();
        CMcpJson deepArray = CMcpJson::array();
        for (int n = 0; n < 5000; ++n) {
            CMcpJson outer = CMcpJson::object();
            outer["c"] = std::move(deepObject);
            deepObject = std::move(outer);
            CMcpJson outerArray = CMcpJson::array(1);
            outerArray[0] = std::move(deepArray);
            deepArray = std::move(outerArray);
        }
        const CMcpJson values[] = {deepObject, deepArray, J("null"), J(R"({"a":1,"c":[1,1]})"), J("\"\""),
                                   J("[1,2,3]"), J("-1e308")};
        for (const CMcpJson& schema : schemas) {
            for (const CMcpJson& value : values) {
                QString strMessage, strCode;
                const bool bValid = ValidateJson(schema, value, g_strArgs, strMessage, &strCode);
                CPPUNIT_ASSERT(bValid || CMcpError::IsKnown(strCode));
            }
        }
        QString strMessage, strCode;
        CPPUNIT_ASSERT(!ValidateJson(schemas[0], deepObject, g_strArgs, strMessage, &strCode));
        CPPUNIT_ASSERT_EQUAL(std::string("contract_defect"), Std(strCode));
    }

    // Generated values under recursive schemas of several shapes (members, items, both, two
    // definitions in turn, a "$ref" to a "$ref"), spines from a few levels to just past the
    // bound with side branches: the value check and the check over its text accept a value
    // exactly when no "$ref" is met at the bound or deeper, and refuse it as a defect of the
    // schema otherwise.
    void testGeneratedDepthsAgainstTheBound()
    {
        const CMcpJson schemas[] = {
            J(R"({"$defs":{"n":{"type":"object","properties":{"c":{"$ref":"#/$defs/n"},"d":{"type":"integer"}}}},)"
              R"("$ref":"#/$defs/n"})"),
            J(R"({"$defs":{"n":{"type":"array","items":{"$ref":"#/$defs/n"}}},"$ref":"#/$defs/n"})"),
            J(R"({"$defs":{"n":{"type":["object","array"],"properties":{"c":{"$ref":"#/$defs/n"}},)"
              R"("items":{"$ref":"#/$defs/n"}}},"$ref":"#/$defs/n"})"),
            J(R"({"$defs":{"n":{"type":"object","properties":{"c":{"$ref":"#/$defs/m"}}},)"
              R"("m":{"type":"array","items":{"$ref":"#/$defs/n"}}},"type":"object","properties":{"c":{"$ref":"#/$defs/m"}}})"),
            J(R"({"$defs":{"n":{"$ref":"#/$defs/m"},"m":{"type":"object","properties":{"c":{"$ref":"#/$defs/n"}}}},)"
              R"("$ref":"#/$defs/n"})"),
        };
        std::mt19937 random(4096);
        int nAccepted = 0, nRefused = 0;
        for (int nRound = 0; nRound < 60; ++nRound) {
            const size_t nSchema = size_t(nRound) % std::size(schemas);
            const CMcpJson& schema = schemas[nSchema];
            // A level takes two steps (member or item, then "$ref"), three under the "$ref"
            // to a "$ref": spines that end a few steps either side of the bound, and short ones.
            const int nSteps = nSchema == 4 ? 3 : 2;
            const int nSpine = nRound % 4 == 0 ? int(random() % 40)
                                               : nMcpSchemaMaxDepth / nSteps - 3 + int(random() % 7);
            const CMcpJson value = MakeValue(schema, schema, random, nSpine, 1 + int(random() % 6));
            const int nDeepest = DeepestRef(schema, schema, value, 0);
            const bool bWithin = nDeepest < nMcpSchemaMaxDepth;
            const std::string strCase =
                "round " + std::to_string(nRound) + ", deepest reference at " + std::to_string(nDeepest);
            QString strMessage, strCode;
            const bool bValid = ValidateJson(schema, value, g_strArgs, strMessage, &strCode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bWithin, bValid);
            if (!bValid)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string("contract_defect"), Std(strCode));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ", over the text", bWithin,
                                         McpJsonTextPasses(schema, schema, McpJsonWrite(value)));
            ++(bWithin ? nAccepted : nRefused);
        }
        CPPUNIT_ASSERT(nAccepted > 10);
        CPPUNIT_ASSERT(nRefused > 10);
    }

    // A fractional count or length limit is compared as it stands, never rounded up.
    void testFractionalLimitsAsTheyStand()
    {
        const SFailure failures[] = {
            {"maxItems 2.5", R"({"maxItems":2.5})", "[1,2,3]", CMcpText::Format(34236, g_strArgs, u"2.5", 3),
             MCP_ERR_MAX_ITEMS.Text()},
            {"minItems 1.5", R"({"minItems":1.5})", "[1]", CMcpText::Format(34235, g_strArgs, u"1.5", 1),
             MCP_ERR_MIN_ITEMS.Text()},
            {"maxLength 1.5", R"({"maxLength":1.5})", R"("ab")", CMcpText::Format(34242, g_strArgs, u"1.5", 2),
             MCP_ERR_MAX_LENGTH.Text()},
            {"minLength 0.5", R"({"minLength":0.5})", R"("")", CMcpText::Format(34241, g_strArgs, u"0.5", 0),
             MCP_ERR_MIN_LENGTH.Text()},
        };
        for (const SFailure& c : failures) {
            QString strCode;
            bool bValid = true;
            const QString strMessage = Validate(J(c.pszSchema), J(c.pszValue), &strCode, &bValid);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !bValid);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.strMessage), Std(strMessage));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(QString::fromUtf16(c.pszCode)), Std(strCode));
        }
        const struct {
            const char* pszSchema;
            const char* pszValue;
        } passing[] = {
            {R"({"maxItems":2.5})", "[1,2]"},
            {R"({"minItems":1.5})", "[1,2]"},
            {R"({"maxLength":1.5})", R"("a")"},
            {R"({"minLength":0.5})", R"("a")"},
            {R"({"maxItems":2.0})", "[1,2]"},
        };
        for (const auto& c : passing)
            CPPUNIT_ASSERT_MESSAGE(c.pszSchema, IsValid(J(c.pszSchema), J(c.pszValue)));
    }

    // Random counts and limits (integral, fractional, negative, huge) against the plain
    // comparison of the two numbers.
    void testGeneratedLimitsAgainstPlainComparison()
    {
        std::mt19937 generator(1214);
        std::uniform_int_distribution<int> count(0, 6);
        std::uniform_int_distribution<int> whole(-2, 7);
        std::uniform_int_distribution<int> fraction(0, 4);
        static const char* const fractions[] = {"", ".0", ".25", ".5", ".75"};
        for (int nRound = 0; nRound < 1500; ++nRound) {
            const int nCount = count(generator);
            const std::string strLimit = nRound % 97 == 0 ? std::string("1e300")
                                                          : std::to_string(whole(generator)) + fractions[fraction(generator)];
            const double dLimit = std::stod(strLimit);
            std::string strElements = "[";
            std::string strText = "\"";
            for (int n = 0; n < nCount; ++n) {
                strElements += n == 0 ? "0" : ",0";
                strText += "x";
            }
            strElements += "]";
            strText += "\"";
            const struct {
                const char* pszKeyword;
                const std::string& strValue;
                bool bUpper;
            } keywords[] = {{"minItems", strElements, false}, {"maxItems", strElements, true},
                            {"minLength", strText, false}, {"maxLength", strText, true}};
            for (const auto& keyword : keywords) {
                const std::string strSchema = std::string("{\"") + keyword.pszKeyword + "\":" + strLimit + "}";
                const bool bExpected = keyword.bUpper ? !(nCount > dLimit) : !(nCount < dLimit);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strSchema + " " + keyword.strValue, bExpected,
                                             IsValid(J(strSchema.c_str()), J(keyword.strValue.c_str())));
            }
        }
    }

    // Texts with an unpaired surrogate (a \u escape the library keeps as the surrogate's
    // three-byte form) are refused with their path, wherever they stand; pairs pass.
    void testUnpairedSurrogatesRefused()
    {
        const auto parsed = [](const std::string& strJson) {
            CMcpJson value;
            CPPUNIT_ASSERT_MESSAGE(strJson, McpJsonParse(strJson, value));
            return value;
        };
        const std::string strHigh = "\xED\xA0\x80";
        const struct {
            const char* pszName;
            const char* pszSchema;
            std::string strValue;
            QString strPath;
        } cases[] = {
            {"lone high then NUL", R"({"type":"object"})", R"({"x":"\ud800\u0000"})", QStringLiteral("arguments.x")},
            {"lone low", R"({"properties":{"x":{"maxLength":99}}})", R"({"x":"a\udc00"})", QStringLiteral("arguments.x")},
            {"two highs", R"({})", R"({"x":"\ud800\ud800"})", QStringLiteral("arguments.x")},
            {"in an element", R"({"properties":{"rows":{"type":"array"}}})", R"({"rows":[1,"\ud800x"]})",
             QStringLiteral("arguments.rows[1]")},
            {"member name", R"({"additionalProperties":true})", R"({"\ud800":1})",
             QStringLiteral("arguments.") + McpQString(strHigh)},
        };
        for (const auto& c : cases) {
            QString strCode;
            bool bValid = true;
            const QString strMessage = Validate(J(c.pszSchema), parsed(c.strValue), &strCode, &bValid);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !bValid);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(CMcpText::Format(34720, c.strPath)), Std(strMessage));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("invalid_type"), Std(strCode));
        }
        CPPUNIT_ASSERT(IsValid(J(R"({"maxLength":2})"), parsed(R"("\ud83d\ude00")")));
        // In a schema's pattern the surrogate is a defect of the schema.
        QString strCode;
        Validate(parsed(R"({"pattern":"\udc00"})"), J(R"("x")"), &strCode);
        CPPUNIT_ASSERT_EQUAL(std::string("contract_defect"), Std(strCode));
        // Text that is no JSON is refused, never thrown.
        CMcpJson value;
        CPPUNIT_ASSERT(!McpJsonParse("{\"x\":\"\\ud800\"", value));
        CPPUNIT_ASSERT(!McpJsonParse(std::string(), value));
    }

    // Random UTF-16 texts written as JSON with escapes and raw UTF-8, parsed, against a
    // plain encoder: pairs as four-byte UTF-8, unpaired surrogates as their three-byte form.
    void testGeneratedEscapesAgainstPlainEncoder()
    {
        static const char16_t pool[] = {u'a', u'"', u'\\', 0x00E9, 0x4E2D, 0xD83D, 0xDE00, 0xD800, 0xDC00, 0x0001};
        std::mt19937 generator(4242);
        std::uniform_int_distribution<int> pick(0, int(std::size(pool)) - 1);
        std::uniform_int_distribution<int> length(0, 8);
        const auto hex = [](unsigned nUnit) {
            static const char digits[] = "0123456789abcdef";
            std::string strHex = "\\u";
            for (int nShift = 12; nShift >= 0; nShift -= 4)
                strHex += digits[(nUnit >> nShift) & 15];
            return strHex;
        };
        for (int nRound = 0; nRound < 3000; ++nRound) {
            std::u16string units;
            for (int n = length(generator); n > 0; --n)
                units += pool[pick(generator)];
            std::string strJson = "{\"t\":\"";
            std::string strExpected;
            bool bUnpaired = false;
            for (size_t n = 0; n < units.size(); ++n) {
                const char16_t unit = units[n];
                const bool bSurrogate = unit >= 0xD800 && unit <= 0xDFFF;
                if (bSurrogate || unit < 0x20 || unit == u'"' || unit == u'\\' || nRound % 2 == 0)
                    strJson += hex(unit);
                else
                    strJson += QString(QChar(unit)).toUtf8().toStdString();
                if (unit >= 0xD800 && unit <= 0xDBFF && n + 1 < units.size() && units[n + 1] >= 0xDC00 && units[n + 1] <= 0xDFFF) {
                    strJson += hex(units[n + 1]);
                    const char32_t code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[n + 1]) - 0xDC00);
                    strExpected += char(0xF0 | code >> 18);
                    strExpected += char(0x80 | (code >> 12 & 0x3F));
                    strExpected += char(0x80 | (code >> 6 & 0x3F));
                    strExpected += char(0x80 | (code & 0x3F));
                    ++n;
                } else if (unit < 0x80) {
                    strExpected += char(unit);
                } else if (unit < 0x800) {
                    strExpected += char(0xC0 | unit >> 6);
                    strExpected += char(0x80 | (unit & 0x3F));
                } else {
                    bUnpaired = bUnpaired || bSurrogate;
                    strExpected += char(0xE0 | unit >> 12);
                    strExpected += char(0x80 | (unit >> 6 & 0x3F));
                    strExpected += char(0x80 | (unit & 0x3F));
                }
            }
            strJson += "\"}";
            CMcpJson value;
            CPPUNIT_ASSERT_MESSAGE(strJson, McpJsonParse(strJson, value));
            const std::string strText = value.at("t").as_string();
            CPPUNIT_ASSERT_MESSAGE(strJson, strExpected == strText);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strJson, bUnpaired, McpTextHasSurrogate(strText));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strJson, bUnpaired, !IsValid(J("{}"), value));
        }
    }

    // A required member whose schema admits null is given by null (the name of a view
    // without one); a null where the schema wants a string still counts as missing.
    void testRequiredNullableMember()
    {
        const CMcpJson schema = J(R"({"type":"object","required":["view","label"],"properties":{)"
                                  R"("view":{"type":["string","null"],"description":"v"},)"
                                  R"("label":{"type":"string","description":"l"}}})");
        struct SCase {
            const char* pszName;
            const char* pszValue;
            bool bValid;
            const char* pszCode;
        };
        static const SCase cases[] = {
            {"nullable member null", R"({"view":null,"label":"x"})", true, ""},
            {"nullable member missing", R"({"label":"x"})", false, "missing_required"},
            {"plain member null", R"({"view":"gantt","label":null})", false, "missing_required"},
        };
        for (const SCase& c : cases) {
            QString strMessage, strCode;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.pszName, c.bValid,
                ValidateJson(schema, J(c.pszValue), QStringLiteral("value"), strMessage, &strCode));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszCode), Std(strCode));
        }
    }

    // Objects of absent, null and text members over schemas whose members admit null or not,
    // some required: the verdict against the plain rule (a required member must be there, and
    // null only where its type admits it; a null elsewhere fails its type).
    void testGeneratedNullMembersAgainstPlainRule()
    {
        std::mt19937 generator(3417);
        std::uniform_int_distribution<int> coin(0, 1);
        std::uniform_int_distribution<int> state(0, 2); // 0 absent, 1 null, 2 text
        static const char* const names[] = {"a", "b", "c", "d"};
        for (int nRound = 0; nRound < 2000; ++nRound) {
            bool bNullable[4], bRequired[4];
            int nState[4];
            std::string strProperties, strRequired, strValue;
            bool bExpected = true;
            for (int n = 0; n < 4; ++n) {
                bNullable[n] = coin(generator) != 0;
                bRequired[n] = coin(generator) != 0;
                nState[n] = state(generator);
                strProperties += std::string(n ? "," : "") + "\"" + names[n] + "\":{\"type\":" +
                                 (bNullable[n] ? "[\"string\",\"null\"]" : "\"string\"") + "}";
                if (bRequired[n])
                    strRequired += std::string(strRequired.empty() ? "" : ",") + "\"" + names[n] + "\"";
                if (nState[n] != 0)
                    strValue += std::string(strValue.empty() ? "" : ",") + "\"" + names[n] + "\":" +
                                (nState[n] == 1 ? "null" : "\"x\"");
                if (bRequired[n] && nState[n] == 0)
                    bExpected = false;
                if (nState[n] == 1 && !bNullable[n])
                    bExpected = false;
            }
            const std::string strSchema =
                "{\"type\":\"object\",\"properties\":{" + strProperties + "},\"required\":[" + strRequired + "]}";
            QString strMessage;
            const bool bValid =
                ValidateJson(J(strSchema.c_str()), J(("{" + strValue + "}").c_str()), g_strArgs, strMessage, nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strSchema + " " + strValue, bExpected, bValid);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpSchemaValidatorTest, "McpLayer");
