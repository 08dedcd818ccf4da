#pragma once

// The project tools through the MCP endpoint on a fixture project:
//
//   CMcpProjectFixture fx;      // document over the fixture pool, endpoint on a free port
//   fx.BuildProject();          // three levels of subprojects, a split task, five link types
//   CMcpJson r = fx.Ok("velmorax_task_update", R"({"uuid":"..."})");   // structuredContent
//   fx.Refused("velmorax_task_delete", "{...}", "rejected", CMcpText::Format(34304, ...));
//
// Ok asserts success; a success has already passed the tool's output schema (the executor
// answers a violation as an error). Refused asserts the code and the message and that the
// project's bytes and the undo list are what they were before the call.
#include "McpTestClient.h"
#include "McpTestJson.h"

#include "BaseCalss/model/Serial.h"
#include "BaseMcp/McpHost.h"
#include "BaseMcp/McpServer.h"
#include "foundation/McpText.h"
#include "foundation/Settings.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

class CMcpFixtureHost : public CMcpHost
{
public:
    explicit CMcpFixtureHost(CKalmoroDoc& doc) : m_doc(doc) {}
    CKalmoroDoc* GetActiveDocument() override { return &m_doc; }
    void EnsureUuids(CKalmoroDoc* pDoc) override
    {
        CPack* pMain = pDoc->m_pBase->m_pMainPack;
        if (pMain->GetUUID().isEmpty())
            pMain->EnsureUUIDs();
    }
    void FlushViewRefreshes(CKalmoroDoc*) override {}
    bool IsModalDialogOpen() override { return false; }

private:
    CKalmoroDoc& m_doc;
};

// Main pack 1 "Project", July 2024: subprojects 10 > 20 > 30 (three levels), tasks 11 in
// 10, 21 in 20, 31 and 32 in 30, 41 and 42 at the top, task 51 split in half (its second
// part the next id, on the same row); links 11 -> 21 finish_start, 21 -> 31
// finish_start_no_delay, 31 -> 32 start_start, 41 -> 42 finish_finish, 11 -> 41
// start_finish. Scheduled forward; the undo history is empty.
inline void McpBuildFixtureProject(CDocumentFixture& doc);

class CMcpProjectFixture
{
public:
    // Ids of the fixture project.
    enum : qint64 {
        idLevel1 = 10, idLevel2 = 20, idLevel3 = 30,
        idTask11 = 11, idTask21 = 21, idTask31 = 31, idTask32 = 32, idTask41 = 41, idTask42 = 42, idSplit = 51
    };

    CMcpProjectFixture() : m_host(doc.doc), m_strSavedKey(g_settings.Mcp.strApiKey)
    {
        g_settings.Mcp.strApiKey = QStringLiteral("k3y");
        g_settings.Mcp.bReadOnly = 0;
        CMcpServer::SetHost(&m_host);
        CPPUNIT_ASSERT(CMcpServer::Start(0, true));
        m_client = std::make_unique<CMcpTestClient>(CMcpServer::GetPort());
        OpenSession();
    }
    ~CMcpProjectFixture()
    {
        m_client.reset();
        CMcpServer::Stop();
        CMcpServer::SetHost(nullptr);
        g_settings.Mcp.strApiKey = m_strSavedKey;
    }
    CMcpProjectFixture(const CMcpProjectFixture&) = delete;
    CMcpProjectFixture& operator=(const CMcpProjectFixture&) = delete;

    CPack* Main() const { return doc.Main(); }
    CTask* Task(qint64 nId) const { return Main()->GetTaskById(nId); }
    CPack* Pack(qint64 nId) const { return Main()->GetPackById(nId); }
    std::string Uuid(qint64 nId) const { return Main()->GetShapeById(nId)->GetUUID().toStdString(); }

    // The fixture project (McpBuildFixtureProject) in the served document.
    void BuildProject() { McpBuildFixtureProject(doc); }

    // The body of the answer to a tools/call as it came.
    std::string Body(const std::string& strTool, const std::string& strArguments)
    {
        const std::string strBody = R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":")" + strTool +
                                    R"(","arguments":)" + strArguments + "}}";
        SMcpHttpAnswer answer;
        CPPUNIT_ASSERT(McpRunClient([&] { answer = m_client->Exchange(McpPost(strBody, m_strSession)); }));
        CPPUNIT_ASSERT_EQUAL(200, answer.nStatus);
        return answer.strBody;
    }

    // The "result" member of the answer to a tools/call.
    CMcpJson Call(const std::string& strTool, const std::string& strArguments)
    {
        const std::string strBody = R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":")" + strTool +
                                    R"(","arguments":)" + strArguments + "}}";
        SMcpHttpAnswer answer;
        CPPUNIT_ASSERT(McpRunClient([&] { answer = m_client->Exchange(McpPost(strBody, m_strSession)); }));
        CPPUNIT_ASSERT_EQUAL(200, answer.nStatus);
        const CMcpJson reply = J(answer.strBody.c_str());
        if (reply.has_field("error")) {
            // Refused by the argument check: the same shape as a failed call.
            const CMcpJson& error = reply.at("error");
            CMcpJson result = CMcpJson::object();
            result["isError"] = CMcpJson::boolean(true);
            result["_meta"] = CMcpJson::object();
            result["_meta"]["errorCode"] = error.at("data").at("code");
            result["content"] = CMcpJson::array(1);
            result["content"][0] = CMcpJson::object();
            result["content"][0]["text"] = error.at("message");
            return result;
        }
        CPPUNIT_ASSERT_MESSAGE(strTool + ": " + answer.strBody, reply.has_field("result"));
        return reply.at("result");
    }

    // The structured content of a call that must succeed.
    CMcpJson Ok(const std::string& strTool, const std::string& strArguments)
    {
        const CMcpJson result = Call(strTool, strArguments);
        CPPUNIT_ASSERT_MESSAGE(strTool + " " + strArguments + ": " + result.serialize(),
                               !result.at("isError").as_bool());
        return result.at("structuredContent");
    }

    // A call that must fail with the code and the message, changing nothing.
    void Refused(const std::string& strTool, const std::string& strArguments, const char* pszCode,
                 const QString& strMessage)
    {
        const QByteArray bytes = doc.Bytes();
        const qsizetype nUndo = doc.UndoCount();
        const CMcpJson result = Call(strTool, strArguments);
        const std::string strCase = strTool + " " + strArguments + ": " + result.serialize();
        CPPUNIT_ASSERT_MESSAGE(strCase, result.at("isError").as_bool());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string(pszCode), result.at("_meta").at("errorCode").as_string());
        const QString strText = McpQString(result.at("content").at(0).at("text").as_string());
        CPPUNIT_ASSERT_MESSAGE(strCase + " expected " + strMessage.toStdString(), strText.contains(strMessage));
        CPPUNIT_ASSERT_MESSAGE(strCase, !strMessage.startsWith(u"<IDS"));
        CPPUNIT_ASSERT_MESSAGE(strCase + ": bytes changed", bytes == doc.Bytes());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": undo steps", nUndo, doc.UndoCount());
    }

    CDocumentFixture doc;

private:
    void OpenSession()
    {
        SMcpHttpAnswer answer;
        CPPUNIT_ASSERT(McpRunClient([&] {
            answer = m_client->Exchange(
                McpPost(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})"));
        }));
        m_strSession = "Mcp-Session-Id: " + answer.Header("Mcp-Session-Id") + "\r\n";
        CPPUNIT_ASSERT(McpRunClient([&] {
            m_client->Exchange(McpPost(R"({"jsonrpc":"2.0","method":"notifications/initialized"})", m_strSession));
        }));
    }

    CMcpFixtureHost m_host;
    QString m_strSavedKey;
    std::unique_ptr<CMcpTestClient> m_client;
    std::string m_strSession;
};

// Main pack 1 "Project", July 2024: subprojects 10 > 20 > 30 (three levels), tasks 11 in
// 10, 21 in 20, 31 and 32 in 30, 41 and 42 at the top, task 51 split in half (its second
// part the next id, on the same row); links 11 -> 21 finish_start, 21 -> 31
// finish_start_no_delay, 31 -> 32 start_start, 41 -> 42 finish_finish, 11 -> 41
// start_finish. Scheduled forward; the undo history is empty.
inline void McpBuildFixtureProject(CDocumentFixture& doc)
{
    CModelFixture& model = doc.model;
    CPack* pMain = doc.Main();
    pMain->m_timeStart = July2024(1);
    pMain->m_timeFinish = July2024(31);
    pMain->m_timeStatus = July2024(1);
    CPack* p10 = model.AddPack(pMain, CMcpProjectFixture::idLevel1, July2024(1), July2024(20));
    CPack* p20 = model.AddPack(p10, CMcpProjectFixture::idLevel2, July2024(1), July2024(20));
    CPack* p30 = model.AddPack(p20, CMcpProjectFixture::idLevel3, July2024(1), July2024(20));
    p10->m_strName = QStringLiteral("Level 1");
    p20->m_strName = QStringLiteral("Level 2");
    p30->m_strName = QStringLiteral("Level 3");
    CTask* p11 = model.AddTask(p10, CMcpProjectFixture::idTask11, July2024(1) + 8 * nHour, 16 * nHour);
    CTask* p21 = model.AddTask(p20, CMcpProjectFixture::idTask21, July2024(3) + 8 * nHour, 8 * nHour);
    CTask* p31 = model.AddTask(p30, CMcpProjectFixture::idTask31, July2024(4) + 8 * nHour, 8 * nHour);
    CTask* p32 = model.AddTask(p30, CMcpProjectFixture::idTask32, July2024(4) + 8 * nHour, 8 * nHour);
    CTask* p41 = model.AddTask(pMain, CMcpProjectFixture::idTask41, July2024(8) + 8 * nHour, 8 * nHour);
    CTask* p42 = model.AddTask(pMain, CMcpProjectFixture::idTask42, July2024(9) + 8 * nHour, 8 * nHour);
    CTask* p51 = model.AddTask(pMain, CMcpProjectFixture::idSplit, July2024(10) + 8 * nHour, 16 * nHour);
    model.AddLink(p11, p21, 0);
    model.AddLink(p21, p31, 1);
    model.AddLink(p31, p32, 2);
    model.AddLink(p41, p42, 3);
    model.AddLink(p11, p41, 4);
    p51->Split(0.5, true, true);
    pMain->UpdateTimeFromChildren();
    pMain->RebuildTime(0, true);
    doc.History()->ClearUndo();
    doc.History()->ClearRedo();
}

// "text" as a JSON string literal (quotes escaped).
inline std::string JsonText(const std::string& strText)
{
    return CMcpJson::string(strText).serialize();
}
