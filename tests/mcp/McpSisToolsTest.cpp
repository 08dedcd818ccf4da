#include "McpSisFixture.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/model/Task.h"
#include "BaseMcp/McpPoolWorkUnit.h"
#include "foundation/McpCallState.h"
#include "server/RestErrorReport.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <map>
#include <vector>

// The server project, pool and folder tools and their login gate through the MCP endpoint,
// against the stand-in integration server in its own process.
namespace
{
std::string Args(const char* pszFormat, int nValue)
{
    return QString::asprintf(pszFormat, nValue).toStdString();
}

std::string Args(const char* pszFormat, int nFirst, int nSecond)
{
    return QString::asprintf(pszFormat, nFirst, nSecond).toStdString();
}

const CMcpJson* FindById(const CMcpJson& array, const char* pszKey, int nId)
{
    for (const CMcpJson& element : array.as_array())
        if (element.at(pszKey).as_integer() == nId)
            return &element;
    return nullptr;
}

// The note that the lock was not granted (the loader may add hints of its own).
bool HasLockNote(const CMcpJson& result)
{
    const std::string strStart = CMcpText::Format(34650, QString()).toStdString();
    if (!result.has_field("note"))
        return false;
    for (const CMcpJson& note : result.at("note").as_array())
        if (note.as_string().rfind(strStart, 0) == 0)
            return true;
    return false;
}

// The session block of a listing.
void CheckSession(const CMcpJson& result, int nClientId)
{
    CPPUNIT_ASSERT_EQUAL(g_strWebUrl.toStdString(), result.at("server").as_string());
    CPPUNIT_ASSERT_EQUAL(std::string("tester"), result.at("userName").as_string());
    CPPUNIT_ASSERT_EQUAL(nClientId, result.at("clientId").as_integer());
}
} // namespace

class CMcpSisToolsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpSisToolsTest);
    CPPUNIT_TEST(testGateAndMappingAgainstServer);
    CPPUNIT_TEST(testMissingDocumentRight);
    CPPUNIT_TEST(testIdsBeyond32Bits);
    CPPUNIT_TEST(testFolderCases);
    CPPUNIT_TEST(testGeneratedFolderTrees);
    CPPUNIT_TEST(testProjectListOpenSave);
    CPPUNIT_TEST(testProjectSaveAsAndDelete);
    CPPUNIT_TEST(testFailedTemplateSaveAsKeepsTheProject);
    CPPUNIT_TEST(testProjectListLimit);
    CPPUNIT_TEST(testProjectListAnswerCap);
    CPPUNIT_TEST(testPoolListAndSelect);
    CPPUNIT_TEST(testRefusedDownloadsMapByStatus);
    CPPUNIT_TEST_SUITE_END();

public:
    // An id beyond 32 bits names no object: it is refused with its path before anything is
    // sent, never cut to the id of its low 32 bits (20 + 2^32 is not document 20).
    void testIdsBeyond32Bits()
    {
        CMcpSisFixture fx;
        const std::string strHigh = "4294967316"; // 20 + 2^32
        const struct {
            const char* pszTool;
            std::string strArguments;
            const char* pszPath;
        } cases[] = {
            {"velmorax_document_sis_get", R"({"documentId":)" + strHigh + R"(,"path":"/tmp/x"})", "arguments.documentId"},
            {"velmorax_document_sis_delete", R"({"documentId":)" + strHigh + "}", "arguments.documentId"},
            {"velmorax_document_sis_update", R"({"documentId":)" + strHigh + R"(,"description":"d"})",
             "arguments.documentId"},
            {"velmorax_document_sis_update", R"({"documentId":1,"folderId":)" + strHigh + "}", "arguments.folderId"},
            {"velmorax_document_sis_create", R"({"path":"/tmp/x","folderId":)" + strHigh + "}", "arguments.folderId"},
            {"velmorax_project_sis_open", R"({"projectId":)" + strHigh + "}", "arguments.projectId"},
            {"velmorax_project_sis_save_as", R"({"folderId":)" + strHigh + "}", "arguments.folderId"},
            {"velmorax_project_sis_delete", R"({"projectId":)" + strHigh + "}", "arguments.projectId"},
            {"velmorax_resource_pool_sis_select", R"({"clientId":)" + strHigh + "}", "arguments.clientId"},
            {"velmorax_folder_sis_create", R"({"name":"F","parentFolderId":)" + strHigh + "}",
             "arguments.parentFolderId"},
            {"velmorax_folder_sis_update", R"({"folderId":)" + strHigh + R"(,"name":"F"})", "arguments.folderId"},
            {"velmorax_folder_sis_delete", R"({"folderId":)" + strHigh + "}", "arguments.folderId"},
            {"velmorax_folder_sis_move", R"({"folderId":1,"targetFolderId":)" + strHigh + "}",
             "arguments.targetFolderId"},
            {"velmorax_portfolio_sis_delete", R"({"portfolioId":)" + strHigh + "}", "arguments.portfolioId"},
            {"velmorax_portfolio_sis_update", R"({"portfolioId":)" + strHigh + R"(,"name":"P"})",
             "arguments.portfolioId"},
            {"velmorax_portfolio_sis_open", R"({"portfolioId":)" + strHigh + "}", "arguments.portfolioId"},
            {"velmorax_portfolio_sis_open", R"({"portfolioId":1,"projectIds":[1,)" + strHigh + "]}",
             "arguments.projectIds[1]"},
            {"velmorax_portfolio_sis_create", R"({"name":"P","folderIds":[)" + strHigh + "]}",
             "arguments.folderIds[0]"},
        };
        for (const auto& c : cases) {
            fx.Server().ClearLog();
            const std::string strCase = std::string(c.pszTool) + " " + c.strArguments;
            const CMcpJson result = fx.mcp.Call(c.pszTool, c.strArguments);
            CPPUNIT_ASSERT_MESSAGE(strCase + ": " + result.serialize(), result.at("isError").as_bool());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string("maximum"),
                                         result.at("_meta").at("errorCode").as_string());
            const std::string strText = result.at("content").at(0).at("text").as_string();
            CPPUNIT_ASSERT_MESSAGE(strCase + ": " + strText, strText.find(c.pszPath) != std::string::npos);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": requests sent", size_t(0), fx.Server().Log().size());
        }
    }

    // Every failure of a request comes back as one code; no dialog opens and the desktop
    // user's error text stays as it was.
    void testGateAndMappingAgainstServer()
    {
        CMcpSisFixture fx;
        CCountingLoginUi loginUi;
        const std::string strList = "velmorax_folder_sis_list";
        struct SCase {
            int nStatus;
            const char* pszBody;
            const char* pszCode;
        };
        const SCase cases[] = {
            {403, R"({"status":"error","message":"Forbidden","details":"no right"})", "sis_permission_denied"},
            {404, R"({"status":"error","message":"An error occurred","details":"ungültige Id"})", "sis_not_found"},
            {409, R"({"status":"error","message":"Locked"})", "sis_conflict"},
            {500, R"({"status":"error","message":"Broken"})", "sis_request_failed"},
            {500, R"({"status":"error","message":"HTTP: 404"})", "sis_request_failed"},
            {502, "<html>gateway</html>", "sis_request_failed"},
        };
        for (const SCase& c : cases) {
            fx.Server().NextAnswer(c.nStatus, c.pszBody);
            const QString strMessage = fx.Code(strList, "{}", c.pszCode);
            if (c.nStatus == 404)
                CPPUNIT_ASSERT_EQUAL(
                    CMcpText::Format(34643, QStringLiteral("An error occurred (ungültige Id)")).toStdString(),
                    strMessage.toStdString());
            if (c.nStatus == 500 && std::string(c.pszBody).find("HTTP: 404") != std::string::npos)
                CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34645, QStringLiteral("HTTP: 404")).toStdString(),
                                     strMessage.toStdString());
        }
        // The listing works again afterwards and carries the session block.
        CheckSession(fx.mcp.Ok(strList, "{}"), fx.m_nClientId);

        // 401 after a failed re-login: the token expired and the stored password is wrong.
        const QString strPassword = g_strPassword;
        g_strPassword = QStringLiteral("wrong");
        fx.Server().Switch("expire=1");
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34641, g_strWebUrl).toStdString(),
                             fx.Code(strList, "{}", "sis_login_required").toStdString());
        g_strPassword = strPassword;

        // No client chosen.
        g_nClientId = -1;
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34657).toStdString(),
                             fx.Code("velmorax_project_sis_list", "{}", "sis_not_configured").toStdString());
        g_nClientId = fx.m_nClientId;
        // No credentials and no token.
        g_strJwtToken.clear();
        g_strUserName.clear();
        fx.Code("velmorax_portfolio_sis_list", "{}", "sis_login_required");
        g_strUserName = QStringLiteral("tester");
        // No address.
        const QString strUrl = g_strWebUrl;
        g_strWebUrl.clear();
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34640).toStdString(),
                             fx.Code("velmorax_resource_pool_sis_list", "{}", "sis_not_configured").toStdString());
        // Connection refused: a port nobody listens on.
        g_strWebUrl = QStringLiteral("http://127.0.0.1:1/");
        g_strJwtToken.clear();
        fx.Code(strList, "{}", "sis_request_failed");
        g_strWebUrl = strUrl;
        CPPUNIT_ASSERT(DBLoginSilent());

        CPPUNIT_ASSERT_EQUAL(0, loginUi.m_nCalls);
        CPPUNIT_ASSERT_EQUAL(std::string("desktop text"), g_strLastRestError.toStdString());
        CheckSession(fx.mcp.Ok("velmorax_project_sis_list", "{}"), fx.m_nClientId);
    }

    // The seeded server gives the second user the project rights of "MCPTestCase" but none
    // of its document rights: the project opens, every document tool is refused with 403 by
    // the server, reported as "sis_permission_denied".
    void testMissingDocumentRight()
    {
        CMcpSisFixture fx(true);
        g_strUserName = QStringLiteral("tester2");
        g_strPassword = fx.Server().Password2();
        g_strJwtToken.clear();
        CPPUNIT_ASSERT(DBLoginSilent());
        g_nClientId = fx.m_nClientId;
        const CMcpJson list = fx.mcp.Ok("velmorax_project_sis_list", "{}");
        const CMcpJson* pProject = nullptr;
        for (const CMcpJson& project : list.at("projects").as_array())
            if (project.at("name").as_string() == "MCPProject")
                pProject = &project;
        CPPUNIT_ASSERT(pProject);
        fx.mcp.Ok("velmorax_project_sis_open",
                  Args(R"({"projectId":%d,"discardChanges":true})", pProject->at("projectId").as_integer()));
        // The permission list the server gave at the opening holds no document right: the
        // tools refuse before asking.
        fx.Server().ClearLog();
        for (const char* pszTool : {"velmorax_document_sis_list", "velmorax_document_sis_delete"}) {
            const std::string strArguments =
                std::string(pszTool).ends_with("_list") ? std::string("{}") : std::string(R"({"documentId":1})");
            fx.Code(pszTool, strArguments, "sis_permission_denied");
        }
        const auto dmsRequests = [&fx] {
            int nCount = 0;
            for (const web::json::value& entry : fx.Server().Log())
                nCount += entry.at("path").as_string().find("/dms/") != std::string::npos ? 1 : 0;
            return nCount;
        };
        CPPUNIT_ASSERT_EQUAL(0, dmsRequests());
        // A list that still names the right (withdrawn on the server after the opening): the
        // server itself refuses with 403, and the tool reports the same code.
        const CXmlDocument& permissions = fx.mcp.doc.doc.m_pXMLPermissions;
        permissions.GetDocumentElement()
            .AppendChild(permissions.CreateElement(u"permission"))
            .SetAttribute(u"name", u"ROLE_DMS_DOCUMENT_READ");
        fx.Code("velmorax_document_sis_list", "{}", "sis_permission_denied");
        CPPUNIT_ASSERT(dmsRequests() >= 1);
        CPPUNIT_ASSERT_EQUAL(403, g_nMcpRestStatus);
    }

    void testFolderCases()
    {
        CMcpSisFixture fx;
        const int nRoot = fx.m_nRootFolderId;
        const CMcpJson list = fx.mcp.Ok("velmorax_folder_sis_list", "{}");
        CheckSession(list, fx.m_nClientId);
        CPPUNIT_ASSERT_EQUAL(std::string("project_read"), list.at("permission").as_string());
        const CMcpJson* pRoot = FindById(list.at("folders"), "folderId", nRoot);
        CPPUNIT_ASSERT(pRoot);
        CPPUNIT_ASSERT_EQUAL(0, pRoot->at("depth").as_integer());
        CPPUNIT_ASSERT(!pRoot->has_field("parentFolderId"));
        CPPUNIT_ASSERT_EQUAL(1, pRoot->at("projectCount").as_integer());
        CPPUNIT_ASSERT_EQUAL(std::string("Projekte"), pRoot->at("path").as_string());
        CPPUNIT_ASSERT_EQUAL(
            std::string("project_modify"),
            fx.mcp.Ok("velmorax_folder_sis_list", R"({"permission":"project_modify"})").at("permission").as_string());

        // Create under the root.
        const CMcpJson a =
            fx.mcp.Ok("velmorax_folder_sis_create", Args(R"({"name":"  A  ","parentFolderId":%d})", nRoot));
        const int nA = a.at("folderId").as_integer();
        CPPUNIT_ASSERT_EQUAL(std::string("A"), a.at("name").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("Projekte / A"), a.at("path").as_string());
        CPPUNIT_ASSERT_EQUAL(1, a.at("depth").as_integer());
        CPPUNIT_ASSERT_EQUAL(nRoot, a.at("parentFolderId").as_integer());
        const int nB = fx.mcp.Ok("velmorax_folder_sis_create", Args(R"({"name":"B","parentFolderId":%d})", nRoot))
                           .at("folderId")
                           .as_integer();
        fx.Code("velmorax_folder_sis_create", R"({"name":"X","parentFolderId":999999999})", "unknown_id");
        CPPUNIT_ASSERT_EQUAL(
            CMcpText::Format(34687).toStdString(),
            fx.Code("velmorax_folder_sis_create", Args(R"({"name":" ","parentFolderId":%d})", nRoot), "min_length")
                .toStdString());

        // Rename to the same name sends nothing; a new name is answered.
        fx.Server().ClearLog();
        const CMcpJson same = fx.mcp.Ok("velmorax_folder_sis_update", Args(R"({"folderId":%d,"name":"A "})", nA));
        CPPUNIT_ASSERT_EQUAL(std::string("A"), same.at("name").as_string());
        CPPUNIT_ASSERT_EQUAL(0, fx.Requests("PATCH", "/folders"));
        CPPUNIT_ASSERT_EQUAL(
            std::string("A2"),
            fx.mcp.Ok("velmorax_folder_sis_update", Args(R"({"folderId":%d,"name":"A2"})", nA)).at("name").as_string());
        CPPUNIT_ASSERT_EQUAL(1, fx.Requests("PATCH", "/folders"));

        // Moves: B next to A, then into A; A under B is a cycle, so is B onto itself.
        CMcpJson moved = fx.mcp.Ok("velmorax_folder_sis_move",
                                   Args(R"({"folderId":%d,"targetFolderId":%d,"position":"next_sibling"})", nB, nA));
        CPPUNIT_ASSERT_EQUAL(nRoot, moved.at("parentFolderId").as_integer());
        CPPUNIT_ASSERT_EQUAL(1, moved.at("depth").as_integer());
        moved = fx.mcp.Ok("velmorax_folder_sis_move", Args(R"({"folderId":%d,"targetFolderId":%d})", nB, nA));
        CPPUNIT_ASSERT_EQUAL(nA, moved.at("parentFolderId").as_integer());
        CPPUNIT_ASSERT_EQUAL(std::string("Projekte / A2 / B"), moved.at("path").as_string());
        fx.Server().ClearLog();
        for (const char* pszPosition : {"first_child", "last_child", "prev_sibling", "next_sibling"}) {
            fx.Code("velmorax_folder_sis_move",
                    QString::asprintf(R"({"folderId":%d,"targetFolderId":%d,"position":"%s"})", nA, nB, pszPosition)
                        .toStdString(),
                    "sis_folder_cycle");
            fx.Code("velmorax_folder_sis_move",
                    QString::asprintf(R"({"folderId":%d,"targetFolderId":%d,"position":"%s"})", nB, nB, pszPosition)
                        .toStdString(),
                    "sis_folder_cycle");
        }
        fx.Code("velmorax_folder_sis_move", Args(R"({"folderId":%d,"targetFolderId":999999})", nB), "unknown_id");
        CPPUNIT_ASSERT_EQUAL(0, fx.Requests("PATCH", "/folders"));

        // A folder with a subfolder, or with a project, is not deleted.
        CPPUNIT_ASSERT_EQUAL(
            CMcpText::Format(34688, nA, 1, 0).toStdString(),
            fx.Code("velmorax_folder_sis_delete", Args(R"({"folderId":%d})", nA), "sis_folder_not_empty")
                .toStdString());
        fx.Code("velmorax_folder_sis_delete", Args(R"({"folderId":%d})", nRoot), "sis_folder_not_empty");
        CPPUNIT_ASSERT(FindById(fx.mcp.Ok("velmorax_folder_sis_list", "{}").at("folders"), "folderId", nA));
        CMcpJson deleted = fx.mcp.Ok("velmorax_folder_sis_delete", Args(R"({"folderId":%d})", nB));
        CPPUNIT_ASSERT_EQUAL(nB, deleted.at("folderId").as_integer());
        CPPUNIT_ASSERT(deleted.at("deleted").as_bool());
        fx.mcp.Ok("velmorax_folder_sis_delete", Args(R"({"folderId":%d})", nA));
        const CMcpJson after = fx.mcp.Ok("velmorax_folder_sis_list", "{}");
        CPPUNIT_ASSERT(!FindById(after.at("folders"), "folderId", nA));
        CPPUNIT_ASSERT_EQUAL(size_t(1), after.at("folders").size());
        fx.Code("velmorax_folder_sis_delete", Args(R"({"folderId":%d})", nA), "unknown_id");
        fx.Code("velmorax_folder_sis_update", Args(R"({"folderId":%d,"name":"Z"})", nA), "unknown_id");
    }

    // Random creates, renames and moves against a plain model of the tree kept in the test:
    // after every step the listing gives each folder the model's parent, depth, path and
    // subfolder count; a refused move is exactly a move into the folder's own subtree.
    void testGeneratedFolderTrees()
    {
        CMcpSisFixture fx;
        struct SFolder {
            int nParent;
            QString strName;
        };
        std::map<int, SFolder> model;
        model[fx.m_nRootFolderId] = {0, QStringLiteral("Projekte")};
        auto isBelow = [&](int nId, int nAncestor) {
            for (int n = nId; n != 0; n = model[n].nParent)
                if (n == nAncestor)
                    return true;
            return false;
        };
        auto path = [&](int nId) {
            QString strPath;
            for (int n = nId; n != 0; n = model[n].nParent)
                strPath = strPath.isEmpty() ? model[n].strName : model[n].strName + QStringLiteral(" / ") + strPath;
            return strPath;
        };
        QRandomGenerator random(4711);
        for (int nStep = 0; nStep < 40; ++nStep) {
            std::vector<int> ids;
            for (const auto& entry : model)
                ids.push_back(entry.first);
            const int nPick = ids[random.bounded(int(ids.size()))];
            const int nOther = ids[random.bounded(int(ids.size()))];
            const int nAction = nStep < 8 ? 0 : random.bounded(3);
            if (nAction == 0) {
                const QString strName = QStringLiteral("F%1").arg(nStep);
                const int nId =
                    fx.mcp
                        .Ok("velmorax_folder_sis_create",
                            QString::asprintf(R"({"name":"%s","parentFolderId":%d})", qPrintable(strName), nPick)
                                .toStdString())
                        .at("folderId")
                        .as_integer();
                model[nId] = {nPick, strName};
            } else if (nAction == 1) {
                const QString strName = QStringLiteral("R%1").arg(nStep);
                fx.mcp.Ok(
                    "velmorax_folder_sis_update",
                    QString::asprintf(R"({"folderId":%d,"name":"%s"})", nPick, qPrintable(strName)).toStdString());
                model[nPick].strName = strName;
            } else if (nPick != fx.m_nRootFolderId && nOther != fx.m_nRootFolderId) {
                const bool bSibling = random.bounded(2) == 1;
                const std::string strArgs = QString::asprintf(R"({"folderId":%d,"targetFolderId":%d,"position":"%s"})",
                                                              nPick, nOther, bSibling ? "prev_sibling" : "first_child")
                                                .toStdString();
                if (isBelow(nOther, nPick)) {
                    fx.Code("velmorax_folder_sis_move", strArgs, "sis_folder_cycle");
                } else {
                    fx.mcp.Ok("velmorax_folder_sis_move", strArgs);
                    model[nPick].nParent = bSibling ? model[nOther].nParent : nOther;
                }
            }
            const CMcpJson folders = fx.mcp.Ok("velmorax_folder_sis_list", "{}").at("folders");
            CPPUNIT_ASSERT_EQUAL(model.size(), folders.size());
            for (const auto& [nId, folder] : model) {
                const CMcpJson* pRecord = FindById(folders, "folderId", nId);
                CPPUNIT_ASSERT(pRecord);
                CPPUNIT_ASSERT_EQUAL(path(nId).toStdString(), pRecord->at("path").as_string());
                int nDepth = 0;
                for (int n = folder.nParent; n != 0; n = model[n].nParent)
                    ++nDepth;
                CPPUNIT_ASSERT_EQUAL(nDepth, pRecord->at("depth").as_integer());
                CPPUNIT_ASSERT_EQUAL(folder.nParent != 0, pRecord->has_field("parentFolderId"));
                if (folder.nParent != 0)
                    CPPUNIT_ASSERT_EQUAL(folder.nParent, pRecord->at("parentFolderId").as_integer());
                int nChildren = 0;
                for (const auto& other : model)
                    nChildren += other.second.nParent == nId ? 1 : 0;
                CPPUNIT_ASSERT_EQUAL(nChildren, pRecord->at("folderCount").as_integer());
                // A parent comes before its subfolders.
                CPPUNIT_ASSERT(pRecord->at("left").as_integer() < pRecord->at("right").as_integer() ||
                               pRecord->at("right").as_integer() == 0);
            }
        }
    }

    void testProjectListOpenSave()
    {
        CMcpSisFixture fx;
        const CMcpJson list = fx.mcp.Ok("velmorax_project_sis_list", "{}");
        CheckSession(list, fx.m_nClientId);
        CPPUNIT_ASSERT_EQUAL(std::string("project_read"), list.at("permission").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("MCPTestCase"), list.at("clientName").as_string());
        CPPUNIT_ASSERT(!list.has_field("openProjectId"));
        CPPUNIT_ASSERT_EQUAL(size_t(1), list.at("projects").size());
        const CMcpJson& project = list.at("projects").at(0);
        const int nProjectId = project.at("projectId").as_integer();
        CPPUNIT_ASSERT(nProjectId >= 1);
        CPPUNIT_ASSERT(project.at("versionId").as_integer() >= 1);
        CPPUNIT_ASSERT_EQUAL(std::string("MCPProject"), project.at("name").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string(""), project.at("lockUserName").as_string());
        for (const CMcpJson& folder : list.at("folders").as_array())
            CPPUNIT_ASSERT(folder.at("folderId").as_integer() >= 1);
        CPPUNIT_ASSERT(
            fx.mcp.Ok("velmorax_project_sis_list", R"({"permission":"project_modify"})").at("projects").size() <=
            list.at("projects").size());

        // Unknown project, then unsaved changes.
        CPPUNIT_ASSERT_EQUAL(
            CMcpText::Format(34649, fx.m_nClientId, 99999).toStdString(),
            fx.Code("velmorax_project_sis_open", R"({"projectId":99999})", "sis_not_found").toStdString());
        fx.mcp.doc.doc.SetModifiedFlag(true);
        fx.Code("velmorax_project_sis_open", Args(R"({"projectId":%d})", nProjectId), "rejected");

        // Open, optimistic by default.
        CMcpJson opened =
            fx.mcp.Ok("velmorax_project_sis_open", Args(R"({"projectId":%d,"discardChanges":true})", nProjectId));
        CKalmoroDoc& doc = fx.mcp.doc.doc;
        CPPUNIT_ASSERT_EQUAL(std::string("optimistic"), opened.at("lock").as_string());
        CPPUNIT_ASSERT(!opened.at("readOnly").as_bool());
        CPPUNIT_ASSERT_EQUAL(nProjectId, opened.at("projectId").as_integer());
        CPPUNIT_ASSERT_EQUAL(fx.m_nClientId, opened.at("clientId").as_integer());
        CPPUNIT_ASSERT_EQUAL(std::string("MCPProject"), opened.at("name").as_string());
        CPPUNIT_ASSERT(!HasLockNote(opened));
        CPPUNIT_ASSERT(!doc.IsModified());
        CPPUNIT_ASSERT_EQUAL(6, doc.m_pBase->m_typeSource);
        CPPUNIT_ASSERT(doc.GetPathName().startsWith(g_strWebUrl));
        const int nFirstVersion = opened.at("versionId").as_integer();
        CPPUNIT_ASSERT_EQUAL(nProjectId, fx.mcp.Ok("velmorax_project_sis_list", "{}").at("openProjectId").as_integer());

        // A change, a save: a higher version, not modified, the change still undoable.
        CPack* pMain = doc.m_pBase->m_pMainPack;
        CPPUNIT_ASSERT(fx.mcp.doc.Run(23226, [&] { pMain->m_strName = QStringLiteral("Renamed"); }));
        CPPUNIT_ASSERT(doc.IsModified());
        const qsizetype nUndo = fx.mcp.doc.UndoCount();
        const CMcpJson saved = fx.mcp.Ok("velmorax_project_sis_save", R"({"notes":"first change"})");
        CPPUNIT_ASSERT(saved.at("versionId").as_integer() > nFirstVersion);
        CPPUNIT_ASSERT(!doc.IsModified());
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.mcp.doc.UndoCount());

        // Pessimistic: the list names the lock holder.
        opened = fx.mcp.Ok("velmorax_project_sis_open", Args(R"({"projectId":%d,"lock":"pessimistic"})", nProjectId));
        CPPUNIT_ASSERT_EQUAL(std::string("pessimistic"), opened.at("lock").as_string());
        CPPUNIT_ASSERT_MESSAGE(opened.serialize(), !HasLockNote(opened));
        CPPUNIT_ASSERT_EQUAL(0, int(fx.mcp.doc.UndoCount()));
        const CMcpJson lockedList = fx.mcp.Ok("velmorax_project_sis_list", "{}");
        const CMcpJson* pLocked = FindById(lockedList.at("projects"), "projectId", nProjectId);
        CPPUNIT_ASSERT(pLocked);
        CPPUNIT_ASSERT_EQUAL(std::string("Test User"), pLocked->at("lockUserName").as_string());
        CPPUNIT_ASSERT(!pLocked->at("lockAt").as_string().empty());
        CPPUNIT_ASSERT(pLocked->at("lockAt").as_string().find('-') == std::string::npos);

        // Read-only: a save is refused.
        opened = fx.mcp.Ok("velmorax_project_sis_open", Args(R"({"projectId":%d,"readOnly":true})", nProjectId));
        CPPUNIT_ASSERT(opened.at("readOnly").as_bool());
        fx.Code("velmorax_project_sis_save", "{}", "sis_read_only");

        // A save after another upload of the project is a conflict.
        opened = fx.mcp.Ok("velmorax_project_sis_open", Args(R"({"projectId":%d})", nProjectId));
        fx.Server().Switch("fail_method=POST&fail_path=/projects&fail_status=409");
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34644, QStringLiteral("Refused by the test switch")).toStdString(),
                             fx.Code("velmorax_project_sis_save", "{}", "sis_conflict").toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("desktop text"), g_strLastRestError.toStdString());

        // Locked by the other user: a pessimistic open gives a read-only document and says why.
        CRestV2Client second;
        second.Init(fx.Server().BaseUrl(), QString());
        second.Login(QStringLiteral("tester2"), fx.Server().Password2());
        second.LockProjects(g_nClientId, std::to_string(nProjectId));
        opened = fx.mcp.Ok("velmorax_project_sis_open", Args(R"({"projectId":%d,"lock":"pessimistic"})", nProjectId));
        CPPUNIT_ASSERT(opened.at("readOnly").as_bool());
        CPPUNIT_ASSERT_MESSAGE(opened.serialize(), HasLockNote(opened));
        fx.Code("velmorax_project_sis_save", "{}", "sis_read_only");
    }

    void testProjectSaveAsAndDelete()
    {
        CMcpSisFixture fx;
        fx.mcp.BuildProject();
        CKalmoroDoc& doc = fx.mcp.doc.doc;
        fx.Code("velmorax_project_sis_save", "{}", "sis_project_not_open");
        const CMcpJson first =
            fx.mcp.Ok("velmorax_project_sis_save_as", Args(R"({"folderId":%d,"notes":"n"})", fx.m_nRootFolderId));
        const int nFirst = first.at("projectId").as_integer();
        CPPUNIT_ASSERT(nFirst >= 1);
        CPPUNIT_ASSERT_EQUAL(std::string("optimistic"), first.at("lock").as_string());
        CPPUNIT_ASSERT(!first.at("readOnly").as_bool());
        CPPUNIT_ASSERT_EQUAL(fx.m_nRootFolderId, first.at("folderId").as_integer());
        CPPUNIT_ASSERT_EQUAL(6, doc.m_pBase->m_typeSource);
        CPPUNIT_ASSERT(!doc.IsModified());
        CPPUNIT_ASSERT(FindById(fx.mcp.Ok("velmorax_project_sis_list", "{}").at("projects"), "projectId", nFirst));
        const int nSecond = fx.mcp.Ok("velmorax_project_sis_save_as", Args(R"({"folderId":%d})", fx.m_nRootFolderId))
                                .at("projectId")
                                .as_integer();
        CPPUNIT_ASSERT(nSecond != nFirst);

        // A refused save-as keeps the identity.
        fx.Code("velmorax_project_sis_save_as", R"({"folderId":999999})", "sis_not_found");
        CPPUNIT_ASSERT_EQUAL(nSecond, doc.m_nProjectId);
        CPPUNIT_ASSERT_EQUAL(6, doc.m_pBase->m_typeSource);

        // The open project is not deleted; another one is, once.
        CPPUNIT_ASSERT_EQUAL(
            CMcpText::Format(34692, nSecond).toStdString(),
            fx.Code("velmorax_project_sis_delete", Args(R"({"projectId":%d})", nSecond), "sis_project_is_open")
                .toStdString());
        const CMcpJson deleted = fx.mcp.Ok("velmorax_project_sis_delete", Args(R"({"projectId":%d})", nFirst));
        CPPUNIT_ASSERT_EQUAL(nFirst, deleted.at("projectId").as_integer());
        CPPUNIT_ASSERT(deleted.at("deleted").as_bool());
        fx.Code("velmorax_project_sis_delete", Args(R"({"projectId":%d})", nFirst), "unknown_id");
        fx.Code("velmorax_project_sis_delete", R"({"projectId":0})", "minimum");
        // The project folder now holds the seeded project and the open one.
        const CMcpJson folders = fx.mcp.Ok("velmorax_folder_sis_list", "{}").at("folders");
        CPPUNIT_ASSERT_EQUAL(2, FindById(folders, "folderId", fx.m_nRootFolderId)->at("projectCount").as_integer());
        // A folder holding a project is not deleted.
        fx.Code("velmorax_folder_sis_delete", Args(R"({"folderId":%d})", fx.m_nRootFolderId), "sis_folder_not_empty");
        CPPUNIT_ASSERT(g_apiClient.DeleteProjectCall(g_nClientId, nSecond));
    }

    // A save-as that stores nothing (the server refuses the folder, or a task's notes are too
    // long to upload) leaves the project as it was, also as a template, which takes new UUIDs
    // only when it is stored: the same UUIDs and bytes, undo steps, change mark and identity.
    void testFailedTemplateSaveAsKeepsTheProject()
    {
        struct SCase {
            const char* pszName;
            int nNotes;
            int nFolderId; // 0: the fixture's project folder
            const char* pszCode;
        };
        const SCase cases[] = {
            {"folder the server does not hold", 0, 999999, "sis_not_found"},
            {"notes too long to upload", 2001, 0, "rejected"},
        };
        for (const SCase& c : cases) {
            for (const bool bTemplate : {true, false}) {
                for (const bool bModified : {false, true}) {
                    const std::string strCase = std::string(c.pszName) + (bTemplate ? ", template" : ", project") +
                                                (bModified ? ", changed" : ", unchanged");
                    CMcpSisFixture fx;
                    fx.mcp.BuildProject();
                    CKalmoroDoc& doc = fx.mcp.doc.doc;
                    fx.mcp.Task(CMcpProjectFixture::idTask11)->m_strNotes = QString(c.nNotes, u'n');
                    // Every element has its UUID before the failing call.
                    fx.mcp.Ok("velmorax_project_sis_list", "{}");
                    doc.SetModifiedFlag(bModified);
                    const QByteArray bytes = fx.mcp.doc.Bytes();
                    const std::string strUuid = fx.mcp.Uuid(CMcpProjectFixture::idTask11);
                    const std::string strMainUuid = fx.mcp.Main()->GetUUID().toStdString();
                    const qsizetype nUndo = fx.mcp.doc.UndoCount();
                    const int nSource = doc.m_pBase->m_typeSource;
                    const int nFolderId = c.nFolderId != 0 ? c.nFolderId : fx.m_nRootFolderId;
                    const QString strText =
                        fx.Code("velmorax_project_sis_save_as",
                                Args(bTemplate ? R"({"folderId":%d,"template":true})" : R"({"folderId":%d})",
                                     nFolderId),
                                c.pszCode);
                    CPPUNIT_ASSERT_MESSAGE(strCase, !strText.isEmpty());
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strMainUuid, fx.mcp.Main()->GetUUID().toStdString());
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strUuid, fx.mcp.Uuid(CMcpProjectFixture::idTask11));
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": bytes changed", bytes == fx.mcp.doc.Bytes());
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nUndo, fx.mcp.doc.UndoCount());
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bModified, doc.IsModified());
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nSource, doc.m_pBase->m_typeSource);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, -1, doc.m_nProjectId);
                }
            }
        }
    }

    // 10,000 projects are listed; one more is refused as a whole.
    void testProjectListLimit()
    {
        CMcpSisFixture fx;
        // The answer of 10,000 projects is larger than the endpoint's default answer cap.
        struct SNoCap {
            int nSaved = g_settings.Mcp.nMaxResponseBytes;
            SNoCap() { g_settings.Mcp.nMaxResponseBytes = 0; }
            ~SNoCap() { g_settings.Mcp.nMaxResponseBytes = nSaved; }
        } noCap;
        g_nClientId = fx.m_nOtherClientId;
        fx.Server().Switch("seed_projects=9998");
        const CMcpJson list = fx.mcp.Ok("velmorax_project_sis_list", "{}");
        CPPUNIT_ASSERT_EQUAL(size_t(10000), list.at("projects").size());
        fx.Server().Switch("seed_projects=1");
        const CMcpJson result = fx.mcp.Call("velmorax_project_sis_list", "{}");
        CPPUNIT_ASSERT(result.at("isError").as_bool());
        CPPUNIT_ASSERT_EQUAL(std::string("rejected"), result.at("_meta").at("errorCode").as_string());
        CPPUNIT_ASSERT_EQUAL("errorCode: rejected\n" + CMcpText::Format(34651, 10001, 10000).toStdString(),
                             result.at("content").at(0).at("text").as_string());
    }

    // At the endpoint's default answer cap the listing of 10,000 projects is refused as too
    // large, with its size, the cap and the hint to narrow the request by its arguments.
    void testProjectListAnswerCap()
    {
        CMcpSisFixture fx;
        CPPUNIT_ASSERT_EQUAL(900000, g_settings.Mcp.nMaxResponseBytes);
        g_nClientId = fx.m_nOtherClientId;
        fx.Server().Switch("seed_projects=9998");
        for (const char* pszArguments : {"{}", R"({"permission":"project_modify"})"}) {
            const CMcpJson result = fx.mcp.Call("velmorax_project_sis_list", pszArguments);
            CPPUNIT_ASSERT(result.at("isError").as_bool());
            CPPUNIT_ASSERT(!result.has_field("structuredContent") || result.at("structuredContent").is_null());
            const CMcpJson& meta = result.at("_meta");
            CPPUNIT_ASSERT_EQUAL(std::string("response_too_large"), meta.at("errorCode").as_string());
            CPPUNIT_ASSERT_EQUAL(int64_t(900000), meta.at("limitBytes").as_number().to_int64());
            const int64_t nBytes = meta.at("responseBytes").as_number().to_int64();
            CPPUNIT_ASSERT(nBytes > 900000);
            CPPUNIT_ASSERT_EQUAL("errorCode: response_too_large\n" +
                                     CMcpText::Format(34700, QStringLiteral("velmorax_project_sis_list"),
                                                      qint64(nBytes), qint64(900000), CMcpText::Load(34704))
                                         .toStdString(),
                                 result.at("content").at(0).at("text").as_string());
        }
        // The folder tree of the same client still fits.
        CheckSession(fx.mcp.Ok("velmorax_folder_sis_list", "{}"), fx.m_nOtherClientId);
    }

    void testPoolListAndSelect()
    {
        CMcpSisFixture fx;
        CMcpJson clients = fx.mcp.Ok("velmorax_resource_pool_sis_list", "{}");
        CheckSession(clients, fx.m_nClientId);
        CPPUNIT_ASSERT(FindById(clients.at("clients"), "clientId", fx.m_nClientId));
        CPPUNIT_ASSERT(!clients.has_field("selectedClientId"));

        fx.Code("velmorax_resource_pool_sis_select", R"({"clientId":999999})", "sis_not_found");
        fx.mcp.doc.doc.SetModifiedFlag(true);
        CPPUNIT_ASSERT_EQUAL(
            CMcpText::Format(34447).toStdString(),
            fx.Code("velmorax_resource_pool_sis_select", Args(R"({"clientId":%d})", fx.m_nOtherClientId), "rejected")
                .toStdString());
        fx.mcp.doc.doc.SetModifiedFlag(false);
        McpPoolWorkUnitAdopt(new CResourceReference());
        fx.Code("velmorax_resource_pool_sis_select", Args(R"({"clientId":%d})", fx.m_nOtherClientId), "rejected");
        McpPoolWorkUnitDiscard();

        const CMcpJson selected =
            fx.mcp.Ok("velmorax_resource_pool_sis_select", Args(R"({"clientId":%d})", fx.m_nOtherClientId));
        CPPUNIT_ASSERT(selected.at("versionId").as_integer() >= 1);
        CPPUNIT_ASSERT_EQUAL(fx.m_nOtherClientId, g_nClientId);
        CPPUNIT_ASSERT_EQUAL(fx.m_nOtherClientId, g_reference.m_nClientId);
        CPPUNIT_ASSERT_EQUAL(std::string("APITestCase"), g_reference.m_strClientName.toStdString());
        clients = fx.mcp.Ok("velmorax_resource_pool_sis_list", "{}");
        CPPUNIT_ASSERT_EQUAL(fx.m_nOtherClientId, clients.at("selectedClientId").as_integer());
        CPPUNIT_ASSERT_EQUAL(fx.m_nOtherClientId, clients.at("clientId").as_integer());
        // The client name of the listing now comes from the pool.
        CPPUNIT_ASSERT_EQUAL(std::string("APITestCase"),
                             fx.mcp.Ok("velmorax_project_sis_list", "{}").at("clientName").as_string());
    }

    // A refused download (a document's content, the project's file, the pool) maps by its
    // status as every other refused request does, with the server's message as the detail.
    void testRefusedDownloadsMapByStatus()
    {
        CMcpSisFixture fx;
        CCountingLoginUi loginUi;
        QTemporaryDir folder;
        CPPUNIT_ASSERT(folder.isValid());
        const QString strSource = folder.filePath(QStringLiteral("plan.txt"));
        {
            QFile file(strSource);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
            file.write("content");
        }
        fx.mcp.BuildProject();
        fx.mcp.Ok("velmorax_project_sis_save_as", Args(R"({"folderId":%d})", fx.m_nRootFolderId));
        const int nProjectId = fx.mcp.doc.doc.m_nProjectId;
        const int nFolder =
            fx.mcp.Ok("velmorax_document_sis_list", "{}").at("folders").at(0).at("folderId").as_integer();
        const int nDocument =
            fx.mcp
                .Ok("velmorax_document_sis_create", R"({"path":")" + strSource.toStdString() + R"(","uuid":")" +
                                                        fx.mcp.Uuid(CMcpProjectFixture::idTask11) +
                                                        Args(R"(","folderId":%d})", nFolder))
                .at("documentId")
                .as_integer();
        const std::string strOpen = Args(R"({"projectId":%d,"discardChanges":true})", nProjectId);
        struct SDownload {
            const char* pszTool;
            std::string strArguments;
            std::string strPath; // the part of the refused GET's path
        };
        const SDownload downloads[] = {
            {"velmorax_document_sis_get",
             Args(R"({"documentId":%d,"overwrite":true,"path":")", nDocument) +
                 folder.filePath(QStringLiteral("copy.txt")).toStdString() + R"("})",
             Args("/documents/%d", nDocument)},
            {"velmorax_project_sis_open", strOpen, Args("/projects/%d", nProjectId)},
            {"velmorax_resource_pool_sis_select", Args(R"({"clientId":%d})", fx.m_nClientId), "/reference"},
        };
        struct SCase {
            int nStatus;
            const char* pszCode;
            unsigned nTextId;
        };
        const SCase cases[] = {
            {401, "sis_login_required", 34641},
            {403, "sis_permission_denied", 34642},
            {404, "sis_not_found", 34643},
            {409, "sis_conflict", 34644},
        };
        const QString strPassword = g_strPassword;
        for (const SCase& c : cases) {
            // The document tool needs the project open, the pool tool an empty document: a
            // refused opening leaves one.
            fx.mcp.Ok("velmorax_project_sis_open", strOpen);
            for (const SDownload& d : downloads) {
                const std::string strCase = std::string(d.pszTool) + " " + std::to_string(c.nStatus);
                // 401: the token is refused and so is the silent re-login with the stored password.
                if (c.nStatus == 401)
                    g_strPassword = QStringLiteral("wrong");
                fx.Server().Switch("fail_method=GET&fail_path=" + d.strPath +
                                   "&fail_status=" + std::to_string(c.nStatus));
                const QString strMessage = fx.Code(d.pszTool, d.strArguments, c.pszCode);
                const QString strExpected =
                    c.nStatus == 401 ? CMcpText::Format(c.nTextId, g_strWebUrl)
                                     : CMcpText::Format(c.nTextId, QStringLiteral("Refused by the test switch"));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strExpected.toStdString(), strMessage.toStdString());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.nStatus, g_nMcpRestStatus);
                CPPUNIT_ASSERT_MESSAGE(
                    strCase, g_strMcpRestError.startsWith(QStringLiteral("HTTP-Fehler: %1 Body: ").arg(c.nStatus)));
                g_strPassword = strPassword;
                CPPUNIT_ASSERT(DBLoginSilent());
            }
        }
        CPPUNIT_ASSERT(!QFile::exists(folder.filePath(QStringLiteral("copy.txt"))));
        CPPUNIT_ASSERT_EQUAL(0, loginUi.m_nCalls);
        CPPUNIT_ASSERT_EQUAL(std::string("desktop text"), g_strLastRestError.toStdString());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpSisToolsTest, "McpLayer");
