// Bounded array arguments: every array of every tool's input schema (the one the validator
// checks and the published one) names its "maxItems"; an argument one element longer is
// refused with "max_items" and its path before the tool runs, and one of exactly the limit
// passes the check and reaches the tool. The cases are generated from the schemas: each
// array found there needs a row of arguments below, so a new array argument cannot go
// unbounded.
#include "McpArrayLimitCases.h"
#include "McpProjectFixture.h"

#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseMcp/McpArrayLimits.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpToolEntry.h"
#include "BaseMcp/McpTools.h"
#include "foundation/McpText.h"
#include "tests/AssignmentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <map>
#include <set>
#include <string>

namespace
{
// The codes of the input-schema check: a call refused with one of them never reached its tool.
const char16_t* const g_pszSchemaCodes[] = {
    u"invalid_type",  u"enum_violation", u"one_of_violation", u"missing_required", u"dependent_required",
    u"unknown_field", u"min_items",      u"max_items",        u"unique_items",     u"minimum",
    u"maximum",       u"min_length",     u"max_length",       u"pattern_mismatch"};

bool IsSchemaCode(const QString& strCode)
{
    for (const char16_t* pszCode : g_pszSchemaCodes) {
        if (strCode == QStringView(pszCode))
            return true;
    }
    return false;
}

// 10,000 tasks in 100 subprojects of 100 over the fixture pool, each with one of its
// employees: as many elements as the longest element list takes.
SMcpArrayLimitProject McpBuildArrayLimitProject(CDocumentFixture& doc)
{
    SMcpArrayLimitProject project;
    project.employeeIds = {1101, 1102, 1201, 1401, 1501};
    project.roleIds = {11001, 11002};
    CPack* pMain = doc.Main();
    pMain->m_timeStart = July2024(1);
    pMain->m_timeStatus = July2024(1);
    qint64 nId = 10;
    for (int nPack = 0; nPack < 100; ++nPack) {
        CPack* pPack = doc.model.AddPack(pMain, nId++, July2024(1), July2024(1));
        for (int nTask = 0; nTask < 100; ++nTask) {
            CTask* pTask = doc.model.AddTask(pPack, nId++, July2024(1) + 8 * nHour, 8 * nHour);
            AddTestAssignment(pTask, 2, project.employeeIds[size_t(nTask) % project.employeeIds.size()], 8 * nHour);
        }
    }
    pMain->RebuildTime(3, true);
    pMain->EnsureUUIDs();
    for (CPack* pPack : pMain->m_packs) {
        if (project.strPackUuid.empty())
            project.strPackUuid = pPack->GetUUID().toStdString();
        for (CTask* pTask : pPack->m_tasks)
            project.taskUuids.push_back(pTask->GetUUID().toStdString());
    }
    project.elementUuids = project.taskUuids;
    return project;
}

SMcpRequest Execute(CKalmoroDoc& doc, CMcpHost& host, const QString& strTool, const std::string& strArguments)
{
    SMcpRequest request;
    request.strName = strTool;
    request.arguments = CMcpJson::parse(strArguments);
    CMcpTools::ExecuteToolCall(&doc, request, &host);
    return request;
}
} // namespace

class CMcpArrayLimitTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpArrayLimitTest);
    CPPUNIT_TEST(testEveryArrayHasItsLimit);
    CPPUNIT_TEST(testLimitRefusesAboveAndServesAt);
    CPPUNIT_TEST(testHundredThousandUuidsRefusedBeforeTheTool);
    CPPUNIT_TEST_SUITE_END();

public:
    // Every array of every input schema, published or checked, carries a positive whole
    // maxItems, and every one of them has a case in the table.
    void testEveryArrayHasItsLimit()
    {
        std::set<std::string> cases;
        for (const SMcpArrayLimitCase& row : McpArrayLimitCases())
            cases.insert(row.strTool + " " + row.strPath);
        std::string strFaults;
        int nArrays = 0;
        for (const SMcpToolEntry& entry : CMcpTools::Registry()) {
            const std::string strTool = entry.strName.toStdString();
            for (const CMcpJson* pSchema : {&entry.inputSchema, &entry.tool.at("inputSchema")}) {
                McpWalkArrays(*pSchema, std::string(), [&](const std::string& strPath, const CMcpJson& array) {
                    ++nArrays;
                    const int nMax = McpArrayMaxItems(array);
                    if (nMax <= 0)
                        strFaults += strTool + " " + strPath + ": no maxItems\n";
                    if (!cases.count(strTool + " " + strPath))
                        strFaults += strTool + " " + strPath + ": no case\n";
                });
            }
        }
        CPPUNIT_ASSERT_MESSAGE(strFaults, strFaults.empty());
        CPPUNIT_ASSERT(nArrays > 30);
        // And every case names an array that is there.
        for (const SMcpArrayLimitCase& row : McpArrayLimitCases())
            CPPUNIT_ASSERT_MESSAGE(row.strTool + " " + row.strPath, McpArrayLimitOf(row) > 0);
    }

    // Each array at its limit plus one: refused with "max_items", the message naming the
    // path and the limit, the project unchanged. At its limit: past the check, to the tool.
    void testLimitRefusesAboveAndServesAt()
    {
        CDocumentFixture doc;
        const SMcpArrayLimitProject project = McpBuildArrayLimitProject(doc);
        CMcpFixtureHost host(doc.doc);
        std::string strFaults;
        for (const SMcpArrayLimitCase& row : McpArrayLimitCases()) {
            const int nMax = McpArrayLimitOf(row);
            const std::string strCase = row.strTool + " " + row.strPath;
            const QString strTool = QString::fromStdString(row.strTool);
            const QByteArray bytes = doc.Bytes();
            const qsizetype nUndo = doc.UndoCount();
            const SMcpRequest over = Execute(doc.doc, host, strTool, McpArrayLimitArguments(row, project, nMax + 1));
            if (over.strErrorCode != MCP_ERR_MAX_ITEMS.View())
                strFaults += strCase + " at " + std::to_string(nMax + 1) + ": " + over.strErrorCode.toStdString() +
                             " " + over.strError.left(300).toStdString() + "\n";
            else if (over.strError != CMcpText::Format(34236, QString::fromStdString(McpArrayErrorPath(row)),
                                                       QString::number(nMax), nMax + 1))
                strFaults += strCase + ": message " + over.strError.toStdString() + "\n";
            if (doc.Bytes() != bytes || doc.UndoCount() != nUndo)
                strFaults += strCase + ": the refused call changed the project\n";

            const SMcpRequest at = Execute(doc.doc, host, strTool, McpArrayLimitArguments(row, project, nMax));
            if (IsSchemaCode(at.strErrorCode))
                strFaults += strCase + " at " + std::to_string(nMax) + ": " + at.strErrorCode.toStdString() + " " +
                             at.strError.left(300).toStdString() + "\n";
            // Whatever the tool did is taken back for the next case.
            while (doc.UndoCount() > nUndo) {
                const qsizetype nBefore = doc.UndoCount();
                Execute(doc.doc, host, QStringLiteral("velmorax_history_undo"), "{}");
                if (doc.UndoCount() >= nBefore)
                    break;
            }
        }
        CPPUNIT_ASSERT_MESSAGE(strFaults, strFaults.empty());
    }

    // 100,000 task UUIDs to the role derivation (4 MB, within the request limit): refused
    // over the endpoint with "max_items" and the path, the tool never run.
    void testHundredThousandUuidsRefusedBeforeTheTool()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        fx.Main()->EnsureUUIDs();
        const std::string strUuid = fx.Uuid(CMcpProjectFixture::idTask11);
        std::string strArray = "[";
        for (int n = 0; n < 100000; ++n)
            strArray += (n ? ",\"" : "\"") + strUuid + "\"";
        strArray += "]";
        fx.Refused(
            "velmorax_task_role_assignment_derive", R"({"taskUuids":)" + strArray + "}", "max_items",
            CMcpText::Format(34236, QStringLiteral("arguments.taskUuids"), QString::number(g_nMcpMaxElements), 100000));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpArrayLimitTest, "McpLayer");
