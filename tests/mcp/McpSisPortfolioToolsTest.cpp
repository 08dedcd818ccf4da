#include "McpSisFixture.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseMcp/tools/McpSisGate.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlHelpers.h"
#include "server/ApiClient.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The portfolio records, a server portfolio as the document, cross-project dependencies and
// the documents of the document management through the MCP endpoint, against the stand-in
// integration server in its own process.
namespace
{
std::string Fmt(const char* pszFormat, int nFirst, int nSecond = 0, int nThird = 0)
{
    return QString::asprintf(pszFormat, nFirst, nSecond, nThird).toStdString();
}

const CMcpJson* FindById(const CMcpJson& array, const char* pszKey, int nId)
{
    for (const CMcpJson& element : array.as_array())
        if (element.at(pszKey).as_integer() == nId)
            return &element;
    return nullptr;
}

// Two server projects of the fixture tree saved under the root folder: ids in *pFirst, *pSecond.
void SaveTwoProjects(CMcpSisFixture& fx, int& nFirst, int& nSecond)
{
    fx.mcp.BuildProject();
    nFirst = fx.mcp.Ok("velmorax_project_sis_save_as", Fmt(R"({"folderId":%d})", fx.m_nRootFolderId))
                 .at("projectId")
                 .as_integer();
    fx.mcp.Main()->m_strName = QStringLiteral("Second");
    fx.mcp.Main()->RenewUUID();
    nSecond = fx.mcp.Ok("velmorax_project_sis_save_as", Fmt(R"({"folderId":%d})", fx.m_nRootFolderId))
                  .at("projectId")
                  .as_integer();
}

// A portfolio record of the name holding two new server projects (ids in nFirst, nSecond).
int CreatePortfolioOfTwo(CMcpSisFixture& fx, const char* pszName, int& nFirst, int& nSecond)
{
    SaveTwoProjects(fx, nFirst, nSecond);
    const std::string strArguments =
        "{\"name\":\"" + std::string(pszName) + "\"," + Fmt(R"("projectIds":[%d,%d]})", nFirst, nSecond);
    return fx.mcp.Ok("velmorax_portfolio_sis_create", strArguments).at("portfolioId").as_integer();
}

int ServerLinkCount(int nClientId)
{
    const CXmlDocument links = CXmlDocument::Create();
    InitDocumentXML(links, u"links");
    CPPUNIT_ASSERT(g_apiClient.GetLinks(nClientId, links));
    return links.GetDocumentElement().SelectNodes(u"*").GetLength();
}

CTask* FirstTask(CPack* pPack)
{
    CShapes shapes;
    pPack->GetAllShapes(shapes);
    for (CShape* pShape : shapes)
        if (!pShape->IsPack())
            return static_cast<CTask*>(pShape);
    return nullptr;
}
} // namespace

class CMcpSisPortfolioToolsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpSisPortfolioToolsTest);
    CPPUNIT_TEST(testPortfolioRecords);
    CPPUNIT_TEST(testRefusedFillOfANewPortfolioLeavesNone);
    CPPUNIT_TEST(testPortfolioOpenLockedMemberAndSave);
    CPPUNIT_TEST(testUnwritableMemberAnswersWhy);
    CPPUNIT_TEST(testCrossProjectLink);
    CPPUNIT_TEST(testDocuments);
    CPPUNIT_TEST(testPortfolioListLimit);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPortfolioRecords()
    {
        CMcpSisFixture fx;
        const int nSeeded =
            fx.mcp.Ok("velmorax_project_sis_list", "{}").at("projects").at(0).at("projectId").as_integer();
        CMcpJson list = fx.mcp.Ok("velmorax_portfolio_sis_list", "{}");
        CPPUNIT_ASSERT_EQUAL(g_strWebUrl.toStdString(), list.at("server").as_string());
        CPPUNIT_ASSERT_EQUAL(fx.m_nClientId, list.at("clientId").as_integer());
        CPPUNIT_ASSERT(!list.has_field("openPortfolioId"));
        const size_t nBefore = list.at("portfolios").size();

        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34675).toStdString(),
                             fx.Code("velmorax_portfolio_sis_create", R"({"name":"   "})", "min_length").toStdString());
        fx.Code("velmorax_portfolio_sis_create", R"({"name":"P","projectIds":[999999]})", "unknown_id");
        fx.Code("velmorax_portfolio_sis_create", R"({"name":"P","folderIds":[999999]})", "unknown_id");
        const CMcpJson created =
            fx.mcp.Ok("velmorax_portfolio_sis_create",
                      Fmt(R"({"name":" P ","projectIds":[%d],"folderIds":[%d]})", nSeeded, fx.m_nRootFolderId));
        const int nPortfolio = created.at("portfolioId").as_integer();
        CPPUNIT_ASSERT_EQUAL(std::string("P"), created.at("name").as_string());
        CPPUNIT_ASSERT(!created.at("isCombine").as_bool());
        CPPUNIT_ASSERT_EQUAL(size_t(1), created.at("folderIds").size());
        CPPUNIT_ASSERT_EQUAL(fx.m_nRootFolderId, created.at("folderIds").at(0).as_integer());
        fx.Server().ClearLog();
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34676, QStringLiteral("P")).toStdString(),
                             fx.Code("velmorax_portfolio_sis_create", R"({"name":"P"})", "rejected").toStdString());
        CPPUNIT_ASSERT_EQUAL(0, fx.Requests("POST", "/portfolios"));
        const int nCombine =
            fx.mcp.Ok("velmorax_portfolio_sis_create", R"({"name":"C","combine":true})").at("portfolioId").as_integer();

        // Kinds in the listing.
        list = fx.mcp.Ok("velmorax_portfolio_sis_list", R"({"combine":"portfolio"})");
        CPPUNIT_ASSERT(FindById(list.at("portfolios"), "portfolioId", nPortfolio));
        CPPUNIT_ASSERT(!FindById(list.at("portfolios"), "portfolioId", nCombine));
        list = fx.mcp.Ok("velmorax_portfolio_sis_list", R"({"combine":"combine"})");
        CPPUNIT_ASSERT(!FindById(list.at("portfolios"), "portfolioId", nPortfolio));
        CPPUNIT_ASSERT(FindById(list.at("portfolios"), "portfolioId", nCombine)->at("isCombine").as_bool());
        CPPUNIT_ASSERT_EQUAL(nBefore + 2,
                             fx.mcp.Ok("velmorax_portfolio_sis_list", R"({"combine":"all"})").at("portfolios").size());

        // Updates: nothing to change, an empty name, the folder list cleared, the kind kept.
        fx.Code("velmorax_portfolio_sis_update", Fmt(R"({"portfolioId":%d})", nPortfolio), "missing_required");
        fx.Code("velmorax_portfolio_sis_update", Fmt(R"({"portfolioId":%d,"name":" "})", nPortfolio), "min_length");
        fx.Code("velmorax_portfolio_sis_update", R"({"portfolioId":999999,"name":"X"})", "sis_not_found");
        CMcpJson updated =
            fx.mcp.Ok("velmorax_portfolio_sis_update", Fmt(R"({"portfolioId":%d,"folderIds":[]})", nPortfolio));
        CPPUNIT_ASSERT_EQUAL(size_t(0), updated.at("folderIds").size());
        CPPUNIT_ASSERT_EQUAL(std::string("P"), updated.at("name").as_string());
        CPPUNIT_ASSERT(!updated.has_field("note"));
        updated = fx.mcp.Ok("velmorax_portfolio_sis_update", Fmt(R"({"portfolioId":%d,"name":"C2"})", nCombine));
        CPPUNIT_ASSERT(updated.at("isCombine").as_bool());
        CPPUNIT_ASSERT_EQUAL(std::string("C2"), updated.at("name").as_string());

        // Delete.
        const CMcpJson deleted = fx.mcp.Ok("velmorax_portfolio_sis_delete", Fmt(R"({"portfolioId":%d})", nCombine));
        CPPUNIT_ASSERT(deleted.at("deleted").as_bool());
        CPPUNIT_ASSERT(
            !FindById(fx.mcp.Ok("velmorax_portfolio_sis_list", "{}").at("portfolios"), "portfolioId", nCombine));
        CPPUNIT_ASSERT(g_apiClient.DeletePortfolioCall(g_nClientId, nPortfolio));
    }

    // A create whose second server call (the name, kind and lists) is refused takes back the
    // portfolio its first call made: nothing is left on the server, and the same create then
    // succeeds instead of finding its name taken.
    void testRefusedFillOfANewPortfolioLeavesNone()
    {
        CMcpSisFixture fx;
        fx.mcp.BuildProject();
        const CMcpJson before = fx.mcp.Ok("velmorax_portfolio_sis_list", "{}").at("portfolios");
        const std::string strArguments = Fmt(R"({"name":"Half","folderIds":[%d]})", fx.m_nRootFolderId);
        for (const int nStatus : {500, 409}) {
            fx.Server().Switch("fail_method=PATCH&fail_path=/portfolios/&fail_status=" + std::to_string(nStatus));
            fx.Code("velmorax_portfolio_sis_create", strArguments, nStatus == 409 ? "sis_conflict" : "sis_request_failed");
            const CMcpJson after = fx.mcp.Ok("velmorax_portfolio_sis_list", "{}").at("portfolios");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nStatus), before.serialize(), after.serialize());
        }
        const CMcpJson created = fx.mcp.Ok("velmorax_portfolio_sis_create", strArguments);
        CPPUNIT_ASSERT_EQUAL(std::string("Half"), created.at("name").as_string());
        CPPUNIT_ASSERT(g_apiClient.DeletePortfolioCall(g_nClientId, created.at("portfolioId").as_integer()));
    }

    // A portfolio whose member is locked by the other user: that member opens read-only, the
    // other is saved as a new version; the open portfolio and its projects are not deleted.
    void testPortfolioOpenLockedMemberAndSave()
    {
        CMcpSisFixture fx;
        int nFirst = -1;
        int nSecond = -1;
        const int nPortfolio = CreatePortfolioOfTwo(fx, "Both", nFirst, nSecond);
        fx.Code("velmorax_portfolio_sis_save", "{}", "sis_portfolio_not_open");
        fx.Code("velmorax_portfolio_sis_open", Fmt(R"({"portfolioId":%d,"projectIds":[]})", nPortfolio),
                "sis_not_found");
        fx.Code("velmorax_portfolio_sis_open",
                Fmt(R"({"portfolioId":%d,"projectIds":[%d],"readOnlyProjectIds":[%d]})", nPortfolio, nFirst, nSecond),
                "unknown_id");
        fx.Code("velmorax_portfolio_sis_open", R"({"portfolioId":999999})", "sis_not_found");

        CRestV2Client second;
        second.Init(fx.Server().BaseUrl(), QString());
        second.Login(QStringLiteral("tester2"), fx.Server().Password2());
        second.LockProjects(g_nClientId, std::to_string(nFirst));

        CKalmoroDoc& doc = fx.mcp.doc.doc;
        doc.SetModifiedFlag(true);
        fx.Code("velmorax_portfolio_sis_open", Fmt(R"({"portfolioId":%d})", nPortfolio), "rejected");
        const CMcpJson opened =
            fx.mcp.Ok("velmorax_portfolio_sis_open",
                      Fmt(R"({"portfolioId":%d,"lock":"pessimistic","discardChanges":true})", nPortfolio));
        CPPUNIT_ASSERT(opened.at("portfolio").as_bool());
        CPPUNIT_ASSERT_EQUAL(nPortfolio, opened.at("portfolioId").as_integer());
        CPPUNIT_ASSERT_EQUAL(std::string("Both"), opened.at("name").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("pessimistic"), opened.at("lock").as_string());
        CPPUNIT_ASSERT(!opened.has_field("skipped"));
        CPPUNIT_ASSERT_EQUAL(size_t(2), opened.at("projects").size());
        const CMcpJson* pFirst = FindById(opened.at("projects"), "projectId", nFirst);
        const CMcpJson* pSecond = FindById(opened.at("projects"), "projectId", nSecond);
        CPPUNIT_ASSERT(pFirst && pSecond);
        CPPUNIT_ASSERT_MESSAGE(opened.serialize(), pFirst->at("readOnly").as_bool());
        CPPUNIT_ASSERT(!pSecond->at("readOnly").as_bool());
        CPPUNIT_ASSERT(!doc.IsModified());
        CPPUNIT_ASSERT_EQUAL(0, int(fx.mcp.doc.UndoCount()));
        CPPUNIT_ASSERT_EQUAL(nPortfolio,
                             fx.mcp.Ok("velmorax_portfolio_sis_list", "{}").at("openPortfolioId").as_integer());
        fx.Code("velmorax_portfolio_sis_delete", Fmt(R"({"portfolioId":%d})", nPortfolio), "portfolio_is_open");
        fx.Code("velmorax_project_sis_delete", Fmt(R"({"projectId":%d})", nSecond), "sis_project_is_open");
        fx.Code("velmorax_project_sis_save", "{}", "portfolio_is_open");
        CPPUNIT_ASSERT(
            fx.mcp.Ok("velmorax_portfolio_sis_update", Fmt(R"({"portfolioId":%d,"name":"Both"})", nPortfolio))
                .has_field("note"));

        // Nothing changed: nothing saved, with a note.
        CMcpJson saved = fx.mcp.Ok("velmorax_portfolio_sis_save", "{}");
        CPPUNIT_ASSERT_EQUAL(size_t(0), saved.at("saved").size());
        bool bNothingSaved = false;
        for (const CMcpJson& note : saved.at("note").as_array())
            bNothingSaved = bNothingSaved || note.as_string() == CMcpText::Format(34684).toStdString();
        CPPUNIT_ASSERT_MESSAGE(saved.serialize(), bNothingSaved);

        // A change in the writable project: that project gets a new version.
        CPack* pProject = doc.GetPackByProjectId(nSecond);
        CPPUNIT_ASSERT(pProject);
        CTask* pTask = FirstTask(pProject);
        CPPUNIT_ASSERT(pTask);
        CPPUNIT_ASSERT(fx.mcp.doc.Run(23226, [&] { pTask->m_strName = QStringLiteral("Changed in portfolio"); }));
        saved = fx.mcp.Ok("velmorax_portfolio_sis_save", R"({"notes":"portfolio save"})");
        CPPUNIT_ASSERT_EQUAL(nPortfolio, saved.at("portfolioId").as_integer());
        CPPUNIT_ASSERT_EQUAL(size_t(1), saved.at("saved").size());
        CPPUNIT_ASSERT_EQUAL(nSecond, saved.at("saved").at(0).at("projectId").as_integer());
        CPPUNIT_ASSERT(saved.at("saved").at(0).at("versionId").as_integer() != pSecond->at("versionId").as_integer());

        // Once a single project replaces the portfolio, the former members can be deleted.
        fx.mcp.Ok("velmorax_project_sis_open", Fmt(R"({"projectId":%d,"discardChanges":true})", nFirst));
        fx.Code("velmorax_project_sis_delete", Fmt(R"({"projectId":%d})", nFirst), "sis_project_is_open");
        fx.mcp.Ok("velmorax_portfolio_sis_delete", Fmt(R"({"portfolioId":%d})", nPortfolio));
        CPPUNIT_ASSERT(
            fx.mcp.Ok("velmorax_project_sis_delete", Fmt(R"({"projectId":%d})", nSecond)).at("deleted").as_bool());
    }

    // A project of the portfolio that cannot be written as XML (a name longer than an XML
    // value may hold): the save answers sis_request_failed with the reason, uploads nothing
    // and leaves the portfolio, its undo list and its change mark as they were.
    void testUnwritableMemberAnswersWhy()
    {
        CMcpSisFixture fx;
        int nFirst = -1;
        int nSecond = -1;
        const int nPortfolio = CreatePortfolioOfTwo(fx, "Both", nFirst, nSecond);
        fx.mcp.Ok("velmorax_portfolio_sis_open", Fmt(R"({"portfolioId":%d,"discardChanges":true})", nPortfolio));
        CKalmoroDoc& doc = fx.mcp.doc.doc;
        CPack* pProject = doc.GetPackByProjectId(nSecond);
        CPPUNIT_ASSERT(pProject);
        CPPUNIT_ASSERT(fx.mcp.doc.Run(23226, [&] { pProject->m_strName = QString(12000000, u'n'); }));
        const QByteArray before = fx.mcp.doc.Bytes();
        const qsizetype nUndo = fx.mcp.doc.UndoCount();
        fx.Server().ClearLog();
        fx.mcp.doc.boxes.m_requests.clear();

        const QString strText = fx.Code("velmorax_portfolio_sis_save", "{}", "sis_request_failed");
        CPPUNIT_ASSERT_MESSAGE(strText.left(300).toStdString(),
                               strText.startsWith(CMcpText::Format(34681, nPortfolio, QStringLiteral("Save Error:"))));
        CPPUNIT_ASSERT_MESSAGE(strText.left(300).toStdString(),
                               strText.contains(QStringLiteral("12000000 bytes as written")));
        CPPUNIT_ASSERT_EQUAL(0, fx.Requests("POST", "bulk"));
        CPPUNIT_ASSERT(fx.mcp.doc.boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT(fx.mcp.doc.Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.mcp.doc.UndoCount());
        CPPUNIT_ASSERT(doc.IsModified());
        CPPUNIT_ASSERT(doc.m_strlstMcpHinweise.IsEmpty());
    }

    // A dependency between two projects of a server portfolio goes through the server; when
    // the reload of the links is refused, neither the server nor the document keeps it.
    void testCrossProjectLink()
    {
        CMcpSisFixture fx;
        int nFirst = -1;
        int nSecond = -1;
        const int nPortfolio = CreatePortfolioOfTwo(fx, "Linked", nFirst, nSecond);
        fx.mcp.Ok("velmorax_portfolio_sis_open", Fmt(R"({"portfolioId":%d})", nPortfolio));
        CKalmoroDoc& doc = fx.mcp.doc.doc;
        // A refused call rolls the project back to its bytes: tasks are found again by UUID.
        const QString strStart = FirstTask(doc.GetPackByProjectId(nFirst))->GetUUID();
        const QString strFinish = FirstTask(doc.GetPackByProjectId(nSecond))->GetUUID();
        const std::string strArgs = R"({"predecessorUuid":")" + strStart.toStdString() + R"(","successorUuid":")" +
                                    strFinish.toStdString() + R"("})";
        const int nLinks = ServerLinkCount(g_nClientId);
        const QByteArray bytes = fx.mcp.doc.Bytes();
        const qsizetype nUndo = fx.mcp.doc.UndoCount();

        // The reload after the server's link is refused: the link goes again on both sides.
        fx.Server().Switch("fail_method=GET&fail_path=/links&fail_status=500");
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34671).toStdString(),
                             fx.Code("velmorax_task_dependency_create", strArgs, "rejected").toStdString());
        CPPUNIT_ASSERT_EQUAL(nLinks, ServerLinkCount(g_nClientId));
        CPPUNIT_ASSERT(bytes == fx.mcp.doc.Bytes());
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.mcp.doc.UndoCount());

        // A refused upload of the link: nothing on either side.
        fx.Server().Switch("fail_method=POST&fail_path=/links&fail_status=409");
        fx.Code("velmorax_task_dependency_create", strArgs, "sis_conflict");
        CPPUNIT_ASSERT_EQUAL(nLinks, ServerLinkCount(g_nClientId));
        CPPUNIT_ASSERT(bytes == fx.mcp.doc.Bytes());

        // Created: on the server, in the document, one undo step.
        const CMcpJson created = fx.mcp.Ok("velmorax_task_dependency_create", strArgs);
        CPPUNIT_ASSERT_EQUAL(std::string("finish_start"), created.at("type").as_string());
        CPPUNIT_ASSERT_EQUAL(nLinks + 1, ServerLinkCount(g_nClientId));
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.mcp.doc.UndoCount());
        bool bFound = false;
        for (const CSerial* pSerial : doc.m_pBase->m_pMainPack->m_sortSerials)
            bFound = bFound || (pSerial->m_pStart && pSerial->m_pFinish && pSerial->m_pStart->GetUUID() == strStart &&
                                pSerial->m_pFinish->GetUUID() == strFinish);
        CPPUNIT_ASSERT(bFound);
        CPPUNIT_ASSERT(g_apiClient.DeleteLink(g_nClientId, strStart, strFinish));
    }

    void testDocuments()
    {
        CMcpSisFixture fx;
        QTemporaryDir folder;
        CPPUNIT_ASSERT(folder.isValid());
        const QString strSource = folder.filePath(QStringLiteral("plan.txt"));
        const QString strOther = folder.filePath(QStringLiteral("other.txt"));
        for (const auto& [strPath, strBytes] : {std::pair{strSource, QByteArray("first content")},
                                                std::pair{strOther, QByteArray("second, longer content")}}) {
            QFile file(strPath);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
            file.write(strBytes);
        }
        // Not a server project yet.
        fx.Code("velmorax_document_sis_list", "{}", "sis_project_not_open");
        fx.mcp.BuildProject();
        fx.mcp.Ok("velmorax_project_sis_save_as", Fmt(R"({"folderId":%d})", fx.m_nRootFolderId));
        CKalmoroDoc& doc = fx.mcp.doc.doc;
        const std::string strTask = fx.mcp.Uuid(CMcpProjectFixture::idTask11);
        const qsizetype nUndo = fx.mcp.doc.UndoCount();

        CMcpJson list = fx.mcp.Ok("velmorax_document_sis_list", "{}");
        CPPUNIT_ASSERT_EQUAL(size_t(0), list.at("documents").size());
        CPPUNIT_ASSERT_EQUAL(doc.m_nProjectId, list.at("projectId").as_integer());
        CPPUNIT_ASSERT(!list.has_field("portfolioId"));
        CPPUNIT_ASSERT(list.at("folders").size() >= 1);
        const int nFolder = list.at("folders").at(0).at("folderId").as_integer();
        CPPUNIT_ASSERT_EQUAL(std::string("Dokumente"), list.at("folders").at(0).at("path").as_string());
        fx.Code("velmorax_document_sis_list", R"({"uuid":"00000000-0000-0000-0000-000000000000"})", "unknown_uuid");

        // Create: checks first, then on a task.
        fx.Code("velmorax_document_sis_create", Fmt(R"({"path":"plan.txt","folderId":%d})", nFolder), "rejected");
        fx.Code("velmorax_document_sis_create", R"({"path":")" + strSource.toStdString() + R"(","folderId":999999})",
                "unknown_id");
        fx.Code("velmorax_document_sis_create",
                R"({"path":")" + folder.path().toStdString() + Fmt(R"(","folderId":%d})", nFolder), "rejected");
        const CMcpJson created = fx.mcp.Ok("velmorax_document_sis_create",
                                           R"({"path":")" + strSource.toStdString() + R"(","uuid":")" + strTask +
                                               Fmt(R"(","folderId":%d,"description":"Plan"})", nFolder));
        const int nDocument = created.at("documentId").as_integer();
        CPPUNIT_ASSERT_EQUAL(strTask, created.at("uuid").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("plan.txt"), created.at("name").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("Plan"), created.at("description").as_string());
        CPPUNIT_ASSERT_EQUAL(13, created.at("fileSize").as_integer());
        CPPUNIT_ASSERT_EQUAL(std::string("Dokumente"), created.at("folderPath").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("Test User"), created.at("createdUserName").as_string());
        const std::string strCreatedAt = created.at("createdAt").as_string();
        // One convention for every server time: the creation time reads as the server's text
        // does through SisDateToMcp, as lockAt and the project dates do.
        {
            const CXmlDocument raw = CXmlDocument::Create();
            InitDocumentXML(raw, u"documents");
            CPPUNIT_ASSERT(g_apiClient.GetDmsDocumentsCall(g_nClientId, QString::number(doc.m_nProjectId), raw));
            const CXmlNode element =
                raw.GetDocumentElement().SelectSingleNode(QStringLiteral("document[ @id = %1 ]").arg(nDocument));
            CPPUNIT_ASSERT(!element.IsNull());
            CPPUNIT_ASSERT_EQUAL(SisDateToMcp(GetAttributStringXML(element, u"created_at")).toStdString(),
                                 strCreatedAt);
        }

        // A pack refused by the server: the message names tasks only.
        fx.Server().Switch("fail_method=POST&fail_path=/parent/&fail_status=404");
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34672).toStdString(),
                             fx.Code("velmorax_document_sis_create",
                                     R"({"path":")" + strSource.toStdString() + Fmt(R"(","folderId":%d})", nFolder),
                                     "sis_not_found")
                                 .toStdString());

        list = fx.mcp.Ok("velmorax_document_sis_list", R"({"uuid":")" + strTask + R"("})");
        CPPUNIT_ASSERT_EQUAL(size_t(1), list.at("documents").size());
        CPPUNIT_ASSERT_EQUAL(size_t(0), fx.mcp
                                            .Ok("velmorax_document_sis_list",
                                                R"({"uuid":")" + fx.mcp.Uuid(CMcpProjectFixture::idTask21) + R"("})")
                                            .at("documents")
                                            .size());

        // Download: not over an existing file without overwrite; no partial file left.
        const QString strTarget = folder.filePath(QStringLiteral("copy.txt"));
        QFile existing(strTarget);
        CPPUNIT_ASSERT(existing.open(QIODevice::WriteOnly));
        existing.write("keep");
        existing.close();
        fx.Code("velmorax_document_sis_get",
                Fmt(R"({"documentId":%d,"path":")", nDocument) + strTarget.toStdString() + R"("})", "rejected");
        CPPUNIT_ASSERT(existing.open(QIODevice::ReadOnly));
        CPPUNIT_ASSERT(existing.readAll() == QByteArray("keep"));
        existing.close();
        const CMcpJson got =
            fx.mcp.Ok("velmorax_document_sis_get", Fmt(R"({"documentId":%d,"path":")", nDocument) +
                                                       strTarget.toStdString() + R"(","overwrite":true})");
        CPPUNIT_ASSERT_EQUAL(13, got.at("bytesWritten").as_integer());
        CPPUNIT_ASSERT(existing.open(QIODevice::ReadOnly));
        CPPUNIT_ASSERT(existing.readAll() == QByteArray("first content"));
        existing.close();
        CPPUNIT_ASSERT(!QFile::exists(strTarget + QStringLiteral(".part")));
        fx.Code("velmorax_document_sis_get",
                R"({"documentId":999999,"path":")" + strTarget.toStdString() + R"(","overwrite":true})", "unknown_id");

        // Update: nothing given, nothing different, a description, new content.
        fx.Code("velmorax_document_sis_update", Fmt(R"({"documentId":%d})", nDocument), "missing_required");
        fx.Server().ClearLog();
        CMcpJson updated =
            fx.mcp.Ok("velmorax_document_sis_update",
                      Fmt(R"({"documentId":%d,"description":"Plan","folderId":%d})", nDocument, nFolder));
        CPPUNIT_ASSERT_EQUAL(0, fx.Requests("POST", "/documents"));
        CPPUNIT_ASSERT_EQUAL(std::string("Plan"), updated.at("description").as_string());
        updated =
            fx.mcp.Ok("velmorax_document_sis_update", Fmt(R"({"documentId":%d,"description":"Plan B"})", nDocument));
        CPPUNIT_ASSERT_EQUAL(std::string("Plan B"), updated.at("description").as_string());
        updated = fx.mcp.Ok("velmorax_document_sis_update",
                            Fmt(R"({"documentId":%d,"path":")", nDocument) + strOther.toStdString() + R"("})");
        CPPUNIT_ASSERT_EQUAL(std::string("other.txt"), updated.at("name").as_string());
        CPPUNIT_ASSERT_EQUAL(22, updated.at("fileSize").as_integer());
        CPPUNIT_ASSERT_EQUAL(strCreatedAt, updated.at("createdAt").as_string());
        CPPUNIT_ASSERT_EQUAL(strTask, updated.at("uuid").as_string());

        // A second document on the task, then the deletes.
        const int nSecondDocument =
            fx.mcp
                .Ok("velmorax_document_sis_create", R"({"path":")" + strSource.toStdString() + R"(","uuid":")" +
                                                        strTask + Fmt(R"(","folderId":%d})", nFolder))
                .at("documentId")
                .as_integer();
        CMcpJson deleted = fx.mcp.Ok("velmorax_document_sis_delete", Fmt(R"({"documentId":%d})", nDocument));
        CPPUNIT_ASSERT(deleted.at("deleted").as_bool());
        CPPUNIT_ASSERT_EQUAL(1, deleted.at("remaining").as_integer());
        deleted = fx.mcp.Ok("velmorax_document_sis_delete", Fmt(R"({"documentId":%d})", nSecondDocument));
        CPPUNIT_ASSERT_EQUAL(0, deleted.at("remaining").as_integer());
        fx.Code("velmorax_document_sis_delete", Fmt(R"({"documentId":%d})", nDocument), "unknown_id");
        // No undo step from any of them.
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.mcp.doc.UndoCount());
        CPPUNIT_ASSERT(QDir(folder.path()).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
    }

    // The portfolio list resolves to at most 10,000 projects over all its portfolios; one
    // more is refused with its count, never cut short.
    void testPortfolioListLimit()
    {
        CMcpSisFixture fx;
        // The answer of 10,000 projects is larger than the endpoint's default answer cap.
        struct SNoCap {
            int nSaved = g_settings.Mcp.nMaxResponseBytes;
            SNoCap() { g_settings.Mcp.nMaxResponseBytes = 0; }
            ~SNoCap() { g_settings.Mcp.nMaxResponseBytes = nSaved; }
        } noCap;
        const auto answer = [](const std::vector<int>& counts) {
            std::string strAnswer = "{\"details\":[";
            int nPortfolio = 0;
            int nProject = 0;
            for (const int nCount : counts) {
                if (nPortfolio++ > 0)
                    strAnswer += ",";
                strAnswer += "{\"id\":" + std::to_string(nPortfolio) + ",\"name\":\"P" + std::to_string(nPortfolio) +
                             "\",\"projects\":[";
                for (int n = 0; n < nCount; ++n)
                    strAnswer += (n ? ",{\"id\":" : "{\"id\":") + std::to_string(++nProject) + "}";
                strAnswer += "]}";
            }
            return strAnswer + "]}";
        };
        struct SCase {
            std::vector<int> counts;
            int nTotal;
        };
        const SCase cases[] = {{{10000}, 10000}, {{4000, 6000}, 10000}, {{10001}, 10001}, {{5000, 0, 5001}, 10001}};
        for (const SCase& c : cases) {
            fx.Server().NextAnswer(200, answer(c.counts));
            const CMcpJson result = fx.mcp.Call("velmorax_portfolio_sis_list", "{}");
            if (c.nTotal <= 10000) {
                const CMcpJson& portfolios = result.at("structuredContent").at("portfolios");
                CPPUNIT_ASSERT_EQUAL(c.counts.size(), portfolios.size());
                size_t nProjects = 0;
                for (const CMcpJson& portfolio : portfolios.as_array())
                    nProjects += portfolio.at("projects").size();
                CPPUNIT_ASSERT_EQUAL(size_t(c.nTotal), nProjects);
                continue;
            }
            CPPUNIT_ASSERT(result.at("isError").as_bool());
            CPPUNIT_ASSERT_EQUAL(std::string("rejected"), result.at("_meta").at("errorCode").as_string());
            CPPUNIT_ASSERT_EQUAL("errorCode: rejected\n" + CMcpText::Format(34682, c.nTotal, 10000).toStdString(),
                                 result.at("content").at(0).at("text").as_string());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpSisPortfolioToolsTest, "McpLayer");
