#include "McpTestJson.h"

#include "BaseMcp/McpCatalogSchemas.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpResultSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaValidator.h"
#include "BaseMcp/McpToolFamilies.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <random>

namespace
{
void NoHandler(CKalmoroDoc*, SMcpRequest*) {}

// Values near a schema: mostly shaped by it, with random slips (wrong type, missing or extra
// member, value out of range, duplicate element, text off the pattern), so that the corpus
// holds valid and invalid values alike. Members are never null: for "required" our
// validator counts null as missing, which JSON Schema does not.
class CValueGenerator
{
public:
    explicit CValueGenerator(unsigned nSeed) : m_random(nSeed) {}

    CMcpJson Make(const CMcpJson& root, const CMcpJson& schema, int nDepth)
    {
        if (const CMcpJson* pRef = McpJsonFind(schema, std::string("$ref"))) {
            const std::string strName = pRef->as_string().substr(8);
            return Make(root, root.at("$defs").at(strName), nDepth + 1);
        }
        if (Chance(4))
            return Any(nDepth);
        if (const CMcpJson* pEnum = McpJsonFind(schema, std::string("enum")); pEnum && pEnum->size() > 0 && !Chance(10))
            return pEnum->at(Pick(pEnum->size()));
        std::string strType = "object";
        if (const CMcpJson* pType = McpJsonFind(schema, std::string("type"))) {
            if (pType->is_string())
                strType = pType->as_string();
            else if (pType->is_array() && pType->size() > 0)
                strType = pType->at(Pick(pType->size())).as_string();
        } else if (!McpJsonFind(schema, std::string("properties"))) {
            return Any(nDepth);
        }
        if (strType == "object")
            return Object(root, schema, nDepth);
        if (strType == "array")
            return Array(root, schema, nDepth);
        if (strType == "string")
            return String(schema);
        if (strType == "integer")
            return Chance(10) ? CMcpJson::number(double(Range(-3, 1100))) : CMcpJson::number(Range(-3, 1100));
        if (strType == "number")
            return CMcpJson::number(double(Range(-200, 200)) / 100.0);
        if (strType == "boolean")
            return CMcpJson::boolean(Chance(2));
        return CMcpJson::null();
    }

private:
    bool Chance(int nOneIn) { return m_random() % unsigned(nOneIn) == 0; }
    size_t Pick(size_t nCount) { return size_t(m_random() % nCount); }
    int Range(int nLow, int nHigh) { return nLow + int(m_random() % unsigned(nHigh - nLow + 1)); }

    CMcpJson Any(int nDepth)
    {
        switch (m_random() % (nDepth > 3 ? 4 : 6)) {
        case 0:
            return CMcpJson::number(Range(-5, 5));
        case 1:
            return CMcpJson::string("x");
        case 2:
            return CMcpJson::boolean(true);
        case 3:
            return CMcpJson::number(2.5);
        case 4:
            return CMcpJson::array();
        default:
            return CMcpJson::object();
        }
    }

    CMcpJson Object(const CMcpJson& root, const CMcpJson& schema, int nDepth)
    {
        CMcpJson object = CMcpJson::object();
        const CMcpJson* pProperties = McpJsonFind(schema, std::string("properties"));
        const CMcpJson* pRequired = McpJsonFind(schema, std::string("required"));
        if (pProperties && pProperties->is_object() && nDepth < 6) {
            for (const auto& [strName, property] : pProperties->as_object()) {
                bool bRequired = false;
                if (pRequired && pRequired->is_array())
                    for (const CMcpJson& name : pRequired->as_array())
                        bRequired = bRequired || name.as_string() == strName;
                if (Chance(bRequired ? 12 : 2) == bRequired)
                    continue;
                object[strName] = Make(root, property, nDepth + 1);
            }
        }
        if (Chance(12))
            object["zzExtra"] = CMcpJson::number(1);
        return object;
    }

    CMcpJson Array(const CMcpJson& root, const CMcpJson& schema, int nDepth)
    {
        CMcpJson array = CMcpJson::array();
        const CMcpJson* pItems = McpJsonFind(schema, std::string("items"));
        const size_t nCount = nDepth < 5 ? size_t(Range(0, 3)) : 0;
        for (size_t n = 0; n < nCount; ++n)
            array[n] = pItems ? Make(root, *pItems, nDepth + 1) : Any(nDepth + 1);
        if (nCount > 0 && Chance(5)) {
            const CMcpJson first = array.at(0);
            array[nCount] = first;
        }
        return array;
    }

    CMcpJson String(const CMcpJson& schema)
    {
        static const char* const samples[] = {"",
                                              "05.03.2026",
                                              "5.3.26",
                                              "2026-03-05",
                                              "2026-03-05T14:30",
                                              "05.03.2026 14:30",
                                              "05.03.2026 14:30:15",
                                              "abc",
                                              "5.3.2026",
                                              "2026-03-05 14:30:15",
                                              "x y"};
        if (McpJsonFind(schema, std::string("pattern")) || Chance(3))
            return CMcpJson::string(samples[Pick(std::size(samples))]);
        return CMcpJson::string(std::string(size_t(Range(0, 4)), 'k'));
    }

    std::mt19937 m_random;
};

CMcpJson TreeSchema()
{
    CMcpJson defs = CMcpJson::object();
    defs["element"] = McpSchemaObject(McpSchemaElementTreeNode(), McpElementTreeKeys());
    CMcpJson tree = CMcpJson::object();
    tree["$defs"] = defs;
    tree["$ref"] = CMcpJson::string("#/$defs/element");
    return tree;
}

CMcpJson CatalogCreateSchema(const CMcpJson& extraKeys)
{
    CMcpJson properties = CMcpJson::object();
    properties["type"] = McpSchemaEnum(McpCatalogTypeEnum(false), u"catalog the object comes from");
    properties["id"] = McpSchemaIntegerMinimum(u"id", 1);
    properties["code"] = McpSchemaStringMaxLength(u"code", 1);
    properties["fields"] = McpSchemaDescribedObject(u"fields");
    CMcpToolTable table;
    McpRegisterTool(table, u"velmorax_resource_pool_resource_update", mcpAccessWrite, mcpHintIdempotent, NoHandler,
                    u"Update master data record", u"D", properties, McpSchemaRequired(u"type"), McpSchemaElement(),
                    McpSchemaCatalogAlternatives(extraKeys));
    return table.front().inputSchema;
}

std::vector<std::pair<std::string, CMcpJson>> AllSchemas()
{
    CMcpJson ranges = CMcpJson::object();
    ranges["utilization"] = McpSchemaDefault(McpSchemaUtilization(u"u"), CMcpJson::number(1));
    ranges["priority"] = McpSchemaNumberRange(u"p", 0, 100, false);
    ranges["count"] = McpSchemaIntegerRange(u"c", 1, 10);
    ranges["name"] = McpSchemaStringMaxLength(u"n", 2);
    ranges["view"] = McpSchemaNullableEnum(McpViewNames());
    ranges["note"] = McpSchemaNullableString(u"n");
    ranges["date"] = McpSchemaDate(u"d");
    ranges["dateTime"] = McpSchemaDateTime(u"d");
    ranges["dateOrEmpty"] = McpSchemaDateOrEmpty(u"d");
    ranges["units"] = McpSchemaEnumArray(McpDurationUnitNames(), u"u");
    ranges["ids"] = McpSchemaIntegerArray(u"i");
    CMcpJson rangeSchema = McpSchemaMerge(
        McpSchemaObject(ranges, McpSchemaRequired(u"count")),
        McpSchemaMerge(McpSchemaAnyOf({u"name", u"view"}), McpSchemaDependentRequired(u"date", u"dateTime")));
    return {
        {"element", McpSchemaElement()},
        {"tree", TreeSchema()},
        {"shared", McpSchemaSharedResource()},
        {"teams", McpSchemaTeam(u"t")},
        {"materials", McpSchemaAssignment(u"materialId", 3, u"m")},
        {"roles", McpSchemaAssignment(u"roleId", 0, u"r")},
        {"dependencies", McpSchemaDependency()},
        {"outline", McpSchemaOutline()},
        {"rowSelection", McpSchemaRowSelection()},
        {"columnInput", McpSchemaColumnInput(u"c")},
        {"columnOutput", McpSchemaColumnOutput()},
        {"shiftCycles", McpSchemaShiftCycles(u"s")},
        {"employeeFields", McpSchemaCatalogFields(2, u"employee")},
        {"catalogCreate", CatalogCreateSchema(CMcpJson::null())},
        {"catalogUpdate", CatalogCreateSchema(McpSchemaOneOf({u"id", u"code"}))},
        {"ranges", rangeSchema},
    };
}

// The complete input schema and the output schema of every catalogue tool.
std::vector<std::pair<std::string, CMcpJson>> CatalogueSchemas()
{
    CMcpToolTable table;
    for (const CMcpTools::PfnToolBuilder pfnBuilder : McpToolFamilyBuilders())
        pfnBuilder(table);
    std::vector<std::pair<std::string, CMcpJson>> schemas;
    for (const SMcpToolEntry& entry : table) {
        schemas.emplace_back(McpUtf8(entry.strName) + " input", entry.inputSchema);
        schemas.emplace_back(McpUtf8(entry.strName) + " output", entry.outputSchema);
    }
    return schemas;
}
} // namespace

class CMcpSchemaCrossCheckTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpSchemaCrossCheckTest);
    CPPUNIT_TEST(testAgainstJsonSchema);
    CPPUNIT_TEST_SUITE_END();

public:
    void testAgainstJsonSchema()
    {
        const bool bRequired = qEnvironmentVariableIsSet("VELM_MCP_REQUIRE_JSONSCHEMA");
        if (QProcess::execute(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral("import jsonschema")}) !=
            0) {
            CPPUNIT_ASSERT_MESSAGE("python3-jsonschema is required", !bRequired);
            return;
        }
        auto schemas = AllSchemas();
        const size_t nBuildingBlocks = schemas.size();
        for (auto& schema : CatalogueSchemas())
            schemas.push_back(std::move(schema));
        CMcpJson schemaMap = CMcpJson::object();
        CMcpJson cases = CMcpJson::array();
        CValueGenerator generator(2026);
        size_t nCase = 0;
        int nValid = 0;
        for (size_t nSchema = 0; nSchema < schemas.size(); ++nSchema) {
            const auto& [strName, schema] = schemas[nSchema];
            schemaMap[strName] = schema;
            // Fewer values for each catalogue schema: there are hundreds of them.
            const int nValues = nSchema < nBuildingBlocks ? 400 : 60;
            for (int n = 0; n < nValues; ++n) {
                const CMcpJson value = generator.Make(schema, schema, 0);
                QString strMessage;
                const bool bValid = ValidateJson(schema, value, QStringLiteral("arguments"), strMessage, nullptr);
                nValid += bValid ? 1 : 0;
                CMcpJson entry = CMcpJson::object();
                entry["schema"] = CMcpJson::string(strName);
                entry["value"] = value;
                entry["valid"] = CMcpJson::boolean(bValid);
                entry["message"] = McpJsonString(strMessage);
                cases[nCase++] = entry;
            }
        }
        // The corpus must exercise both verdicts.
        CPPUNIT_ASSERT(nValid > int(nCase) / 10);
        CPPUNIT_ASSERT(nValid < int(nCase) * 9 / 10);
        CMcpJson document = CMcpJson::object();
        document["schemas"] = schemaMap;
        document["cases"] = cases;
        QTemporaryDir dir;
        const QString strFile = dir.filePath(QStringLiteral("mcp-schemas.json"));
        QFile file(strFile);
        CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
        const std::string strText = document.serialize();
        file.write(strText.data(), qint64(strText.size()));
        file.close();
        QProcess process;
        process.start(QStringLiteral("python3"), {QStringLiteral(VELM_MCP_SCHEMA_CHECK), strFile});
        CPPUNIT_ASSERT(process.waitForFinished(120000));
        const QString strOutput = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strOutput.right(3000)), 0, process.exitCode());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpSchemaCrossCheckTest, "McpLayer");
