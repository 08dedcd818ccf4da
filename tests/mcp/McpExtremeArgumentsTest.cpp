#include "McpProjectFixture.h"

#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseMcp/McpToolEntry.h"
#include "BaseMcp/McpTools.h"
#include "BaseMcp/McpPoolWorkUnit.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

// Every writing tool called the way an automation client may call it: arguments drawn from
// the tool's input schema, numbers from the extremes a JSON client can send (+-1e308, 2^31,
// 2^32 + n, 2^53, fractions, negative zero), each call followed by a tree read and an undo.
// After every call the project tree reads, no command bracket is open, and a refused call
// changed nothing (the project's bytes and undo steps are as before).
namespace
{
const char* const g_pszNumbers[] = {"1e308",      "-1e308", "2147483648", "-2147483649", "4294967316",
                                    "4294967315", "9007199254740992", "-9007199254740992", "0.5", "-0.0",
                                    "1e-300",     "2147483647", "10000000", "1000000000", "-1", "0", "1", "3"};
const char* const g_pszDates[] = {"01.07.2024", "15.07.2024 08:00", "31.12.2200 23:59", "01.01.1980"};

class CArgumentDrawer
{
public:
    CArgumentDrawer(std::mt19937& rng, const CMcpJson& root, std::vector<std::string> uuids)
        : m_rng(rng), m_root(root), m_uuids(std::move(uuids))
    {
    }

    // The arguments object of the tool's input schema.
    std::string Arguments() { return Object(m_root, 0); }

private:
    bool Coin() { return m_rng() % 2 == 0; }
    template <class T, size_t N> const T& Pick(const T (&items)[N]) { return items[m_rng() % N]; }

    const CMcpJson& Resolved(const CMcpJson& schema) const
    {
        const CMcpJson* pRef = McpJsonFind(schema, std::string("$ref"));
        if (!pRef || !pRef->is_string())
            return schema;
        const std::string strRef = pRef->as_string();
        const std::string strPrefix = "#/$defs/";
        const CMcpJson* pDefs = McpJsonFind(m_root, std::string("$defs"));
        const CMcpJson* pTarget =
            pDefs && strRef.rfind(strPrefix, 0) == 0 ? McpJsonFind(*pDefs, strRef.substr(strPrefix.size())) : nullptr;
        return pTarget ? Resolved(*pTarget) : schema;
    }

    std::string Text(const std::string& strKey)
    {
        std::string strLower;
        for (const char c : strKey)
            strLower += char(std::tolower(static_cast<unsigned char>(c)));
        if (strLower.find("uuid") != std::string::npos && !m_uuids.empty())
            return JsonText(m_uuids[m_rng() % m_uuids.size()]);
        if (strLower.find("date") != std::string::npos || strLower == "start" || strLower == "finish" ||
            strLower == "from" || strLower == "to")
            return JsonText(Pick(g_pszDates));
        if (strLower.find("color") != std::string::npos)
            return JsonText("#12ab05");
        if (strLower.find("path") != std::string::npos || strLower.find("file") != std::string::npos)
            return JsonText("relative.kpj");
        return JsonText(Coin() ? "x" : "");
    }

    std::string Value(const CMcpJson& schemaIn, const std::string& strKey, int nDepth)
    {
        const CMcpJson& schema = Resolved(schemaIn);
        if (const CMcpJson* pEnum = McpJsonFind(schema, std::string("enum")); pEnum && pEnum->is_array() &&
                                                                             pEnum->size() > 0)
            return pEnum->at(m_rng() % pEnum->size()).serialize();
        if (const CMcpJson* pConst = McpJsonFind(schema, std::string("const")))
            return pConst->serialize();
        for (const char* pszAlternatives : {"oneOf", "anyOf"}) {
            const CMcpJson* pAlternatives = McpJsonFind(schema, std::string(pszAlternatives));
            if (pAlternatives && pAlternatives->is_array() && pAlternatives->size() > 0)
                return Value(pAlternatives->at(m_rng() % pAlternatives->size()), strKey, nDepth);
        }
        std::string strType = "number";
        if (const CMcpJson* pType = McpJsonFind(schema, std::string("type"))) {
            if (pType->is_string())
                strType = pType->as_string();
            else if (pType->is_array() && pType->size() > 0)
                strType = pType->at(m_rng() % pType->size()).as_string();
        }
        if (strType == "integer" || strType == "number")
            return Pick(g_pszNumbers);
        if (strType == "boolean")
            return Coin() ? "true" : "false";
        if (strType == "string")
            return Text(strKey);
        if (strType == "null")
            return "null";
        if (strType == "array") {
            if (nDepth > 4)
                return "[]";
            const CMcpJson* pItems = McpJsonFind(schema, std::string("items"));
            const int nCount = 1 + int(m_rng() % 2);
            std::string strArray = "[";
            for (int i = 0; i < nCount; ++i) {
                if (i > 0)
                    strArray += ',';
                strArray += pItems ? Value(*pItems, strKey, nDepth + 1) : Pick(g_pszNumbers);
            }
            return strArray + "]";
        }
        return nDepth > 4 ? "{}" : Object(schema, nDepth + 1);
    }

    std::string Object(const CMcpJson& schema, int nDepth)
    {
        std::vector<std::string> required;
        if (const CMcpJson* pRequired = McpJsonFind(schema, std::string("required")); pRequired && pRequired->is_array())
            for (const CMcpJson& name : pRequired->as_array())
                required.push_back(name.as_string());
        std::string strObject = "{";
        const CMcpJson* pProperties = McpJsonFind(schema, std::string("properties"));
        if (pProperties && pProperties->is_object()) {
            for (const auto& [strKey, property] : pProperties->as_object()) {
                const bool bRequired = std::find(required.begin(), required.end(), strKey) != required.end();
                if (!bRequired && !Coin())
                    continue;
                if (strObject.size() > 1)
                    strObject += ',';
                strObject += JsonText(strKey) + ":" + Value(property, strKey, nDepth);
            }
        }
        return strObject + "}";
    }

    std::mt19937& m_rng;
    const CMcpJson& m_root;
    std::vector<std::string> m_uuids;
};

std::vector<std::string> ProjectUuids(const CPack& main)
{
    std::vector<std::string> uuids{main.GetUUID().toStdString()};
    CShapes shapes;
    main.GetAllShapes(shapes);
    for (const CShape* pShape : shapes)
        uuids.push_back(pShape->GetUUID().toStdString());
    uuids.push_back("00000000-0000-0000-0000-000000000000");
    return uuids;
}
} // namespace

class CMcpExtremeArgumentsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpExtremeArgumentsTest);
    CPPUNIT_TEST(testEveryWritingTool);
    CPPUNIT_TEST_SUITE_END();

public:
    void testEveryWritingTool()
    {
        std::mt19937 rng(107);
        int nTools = 0;
        std::string strFailures;
        const auto fail = [&strFailures](const std::string& strWhat) { strFailures += strWhat.substr(0, 600) + "\n"; };
        for (const SMcpToolEntry& entry : CMcpTools::Registry()) {
            // Creating a project replaces the document as a whole, by design also when the new
            // document cannot be made: it is no change the project could refuse.
            if (entry.access != mcpAccessWrite || !entry.pfnHandler || entry.strName == u"velmorax_project_create")
                continue;
            ++nTools;
            CMcpProjectFixture fx;
            fx.BuildProject();
            fx.Main()->EnsureUUIDs();
            const std::string strTool = entry.strName.toStdString();
            for (int nRound = 0; nRound < 8; ++nRound) {
                CArgumentDrawer drawer(rng, entry.inputSchema, ProjectUuids(*fx.Main()));
                const std::string strArguments = drawer.Arguments();
                const std::string strCase = strTool + " " + strArguments;
                const QByteArray bytes = fx.doc.Bytes();
                const qsizetype nUndo = fx.doc.UndoCount();
                const CMcpJson result = fx.Call(strTool, strArguments);
                if (fx.doc.doc.IsCommandOpen())
                    fail(strCase + ": bracket left open");
                const CMcpJson tree = fx.Call("velmorax_project_tree_get", "{}");
                if (tree.at("isError").as_bool())
                    fail(strCase + ": tree " + tree.serialize());
                if (result.at("isError").as_bool()) {
                    if (bytes != fx.doc.Bytes() || nUndo != fx.doc.UndoCount())
                        fail(strCase + ": a refused call changed the project " + result.serialize());
                    continue;
                }
                if (fx.doc.UndoCount() > 0) {
                    const CMcpJson undo = fx.Call("velmorax_history_undo", "{}");
                    if (undo.at("isError").as_bool() || fx.doc.doc.IsCommandOpen())
                        fail(strCase + ": undo " + undo.serialize());
                    if (fx.Call("velmorax_project_tree_get", "{}").at("isError").as_bool())
                        fail(strCase + ": tree after undo");
                }
            }
            // A pool unit of work a tool began stays no longer than its tool's turn.
            McpPoolWorkUnitDiscard();
        }
        CPPUNIT_ASSERT_MESSAGE(strFailures, strFailures.empty());
        CPPUNIT_ASSERT(nTools > 20);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpExtremeArgumentsTest, "McpLayer");
