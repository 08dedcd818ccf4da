#include "McpTestJson.h"

#include "BaseMcp/McpSchemaValidator.h"
#include "BaseMcp/McpSisDocumentSchemas.h"
#include "BaseMcp/McpSisPortfolioSchemas.h"
#include "BaseMcp/McpSisProjectSchemas.h"

#include <cppunit/extensions/HelperMacros.h>

// The result schemas of the integration server's project, client, document, folder and
// portfolio tools checked with answers a handler sends: each takes a complete answer and the
// borderline ones its text names, and refuses a member of the wrong type, a missing required
// member and an unlisted member.
namespace
{
struct SSchemaCase {
    const char* pszName;
    CMcpJson (*pfnSchema)();
    const char* pszValue;
    bool bValid;
};

#define SESSION R"("server":"https://sis.example.org","userName":"ann","clientId":3)"
#define ROOT R"("uuid":"6f1c","wbs":"1","number":1,"start":"02.03.2026 08:00","finish":"")"
#define PROJECT                                                                                                        \
    R"({"projectId":41,"versionId":7,"uuid":"6f1c","name":"Bridge","code":"","path":"Works/North","folderId":5,)"      \
    R"("start":"02.03.2026 08:00","finish":"","isTemplate":false,"isReadOnly":false,"lockUserName":"","lockAt":""})"
#define OPENED ROOT R"(,"name":"Bridge","projectId":41,"versionId":7,"clientId":3,"lock":"optimistic","readOnly":false)"
#define DOCUMENT                                                                                                       \
    R"("documentId":12,"projectId":41,"uuid":"9a2b","elementName":"Piles","folderId":2,"folderPath":"Plans / Site",)"  \
    R"("name":"piles.pdf","description":"","fileSize":20480,"createdAt":"02.03.2026 09:15","createdUserName":"ann")"
#define FOLDER                                                                                                         \
    R"("folderId":5,"uuid":"f5","name":"North","description":"","path":"Works / North","depth":1,"projectCount":2,)"   \
    R"("folderCount":0,"left":2,"right":3)"
#define PORTFOLIO                                                                                                      \
    R"("portfolioId":8,"uuid":"p8","name":"All works","description":"","isCombine":false,"lockEnable":true,)"          \
    R"("versionId":2,"projectCount":1,"folderIds":[],"projects":[{"projectId":41,"uuid":"6f1c","name":"Bridge",)"      \
    R"("code":"B","start":"02.03.2026 08:00","finish":"","isReadOnly":false}])"
#define LOADED                                                                                                         \
    R"({"uuid":"6f1c","wbs":"1.1","number":2,"name":"Bridge","start":"02.03.2026 08:00","finish":"",)"                 \
    R"("projectId":41,"versionId":7,"readOnly":false})"
#define PORTFOLIO_ROOT                                                                                                 \
    ROOT R"(,"name":"All works","portfolio":true,"portfolioId":8,"isCombine":false,"clientId":3,"lock":"pessimistic")"

const SSchemaCase g_cases[] = {
    // Projects and clients.
    {"project list", McpSchemaSisProjectList,
     "{" SESSION R"(,"clientName":"North","permission":"project_modify","folders":[{"folderId":5,"name":"North",)"
     R"("description":"","left":1,"right":4}],"projects":[)" PROJECT R"(],"openProjectId":41})",
     true},
    {"project list without a client selected", McpSchemaSisProjectList,
     R"({"server":"s","userName":"u","clientId":-1,"clientName":"","permission":"project_read","folders":[],)"
     R"("projects":[]})",
     true},
    {"project list without clientName", McpSchemaSisProjectList,
     "{" SESSION R"(,"permission":"project_read","folders":[],"projects":[]})", false},
    {"project list of another permission", McpSchemaSisProjectList,
     "{" SESSION R"(,"clientName":"","permission":"project_delete","folders":[],"projects":[]})", false},
    {"project without lockAt", McpSchemaSisProjectList,
     "{" SESSION R"(,"clientName":"","permission":"project_read","folders":[],"projects":[{"projectId":41,)"
     R"("versionId":7,"uuid":"u","name":"n","code":"","path":"","folderId":5,"start":"","finish":"",)"
     R"("isTemplate":false,"isReadOnly":false,"lockUserName":""}]})",
     false},
    {"folder with a textual right index", McpSchemaSisProjectList,
     "{" SESSION R"(,"clientName":"","permission":"project_read","folders":[{"folderId":5,"name":"N",)"
     R"("description":"","left":1,"right":"4"}],"projects":[]})",
     false},
    {"client list", McpSchemaSisClientList,
     "{" SESSION R"(,"clients":[{"clientId":3,"name":"North","description":""}],"selectedClientId":3})", true},
    {"client list while a pool file is active", McpSchemaSisClientList, "{" SESSION R"(,"clients":[]})", true},
    {"client without description", McpSchemaSisClientList, "{" SESSION R"(,"clients":[{"clientId":3,"name":"North"}]})",
     false},
    {"client list without userName", McpSchemaSisClientList, R"({"server":"s","clientId":3,"clients":[]})", false},
    {"opened project", McpSchemaSisProjectResult, "{" OPENED R"(,"note":["lock held by bo"]})", true},
    {"opened project with an empty note", McpSchemaSisProjectResult, "{" OPENED R"(,"note":[]})", true},
    {"opened project with a folder", McpSchemaSisProjectResult, "{" OPENED R"(,"folderId":5})", false},
    {"opened project without readOnly", McpSchemaSisProjectResult,
     "{" ROOT R"(,"name":"Bridge","projectId":41,"versionId":7,"clientId":3,"lock":"optimistic"})", false},
    {"opened project with an unknown lock", McpSchemaSisProjectResult,
     "{" ROOT R"(,"name":"B","projectId":41,"versionId":7,"clientId":3,"lock":"none","readOnly":false})", false},
    {"project stored as new", McpSchemaSisProjectSaveAsResult, "{" OPENED R"(,"folderId":5})", true},
    {"project stored as new without folderId", McpSchemaSisProjectSaveAsResult, "{" OPENED "}", false},
    {"pool selected", McpSchemaSisPoolSelectResult,
     R"({"source":"sis","client":"North","roles":4,"teams":2,"employees":12,"calendars":3,"workUnit":"closed",)"
     R"("versionId":9})",
     true},
    {"pool selected without versionId", McpSchemaSisPoolSelectResult,
     R"({"source":"sis","roles":4,"teams":2,"employees":12,"calendars":3,"workUnit":"closed"})", false},
    {"project deleted", McpSchemaSisProjectDeleted, R"({"projectId":41,"deleted":true})", true},
    {"project deleted saying false", McpSchemaSisProjectDeleted, R"({"projectId":41,"deleted":false})", true},
    {"project deleted as text", McpSchemaSisProjectDeleted, R"({"projectId":41,"deleted":"true"})", false},

    // Documents and folders.
    {"attached document", McpSchemaSisDocumentResult, "{" DOCUMENT R"(,"note":["stored on the task"]})", true},
    {"document without createdAt", McpSchemaSisDocumentResult,
     R"({"documentId":12,"projectId":41,"uuid":"9a2b","elementName":"Piles","folderId":2,"folderPath":"",)"
     R"("name":"piles.pdf","description":"","fileSize":20480,"createdUserName":""})",
     false},
    {"document with a fractional size", McpSchemaSisDocumentResult,
     R"({"documentId":12,"projectId":41,"uuid":"9a2b","elementName":"Piles","folderId":2,"folderPath":"",)"
     R"("name":"piles.pdf","description":"","fileSize":1.5,"createdAt":"","createdUserName":""})",
     false},
    {"document list of a project", McpSchemaSisDocumentList,
     "{" SESSION R"(,"projectId":41,"folders":[{"folderId":1,"name":"Plans","path":"Plans"},{"folderId":2,)"
     R"("name":"Site","path":"Plans / Site","parentFolderId":1}],"documents":[{)" DOCUMENT "}]}",
     true},
    {"document list in a portfolio", McpSchemaSisDocumentList,
     "{" SESSION R"(,"projectId":-1,"portfolioId":8,"folders":[],"documents":[]})", true},
    {"document list without folders", McpSchemaSisDocumentList, "{" SESSION R"(,"projectId":41,"documents":[]})",
     false},
    {"DMS folder without path", McpSchemaSisDocumentList,
     "{" SESSION R"(,"projectId":41,"folders":[{"folderId":1,"name":"Plans"}],"documents":[]})", false},
    {"downloaded document", McpSchemaSisDocumentDownload,
     "{" DOCUMENT R"(,"path":"/tmp/piles.pdf","bytesWritten":20480})", true},
    {"downloaded document with a note", McpSchemaSisDocumentDownload,
     "{" DOCUMENT R"(,"path":"/tmp/piles.pdf","bytesWritten":20480,"note":[]})", false},
    {"downloaded document without bytesWritten", McpSchemaSisDocumentDownload,
     "{" DOCUMENT R"(,"path":"/tmp/piles.pdf"})", false},
    {"document deleted", McpSchemaSisDocumentDeleted, R"({"documentId":12,"deleted":true,"remaining":0})", true},
    {"document deleted without remaining", McpSchemaSisDocumentDeleted, R"({"documentId":12,"deleted":true})", false},
    {"project folder", McpSchemaSisFolder, "{" FOLDER R"(,"parentFolderId":1})", true},
    {"root folder", McpSchemaSisFolder,
     R"({"folderId":1,"uuid":"f1","name":"Works","description":"","path":"Works","depth":0,"projectCount":0,)"
     R"("folderCount":1,"left":1,"right":4})",
     true},
    {"folder without depth", McpSchemaSisFolder,
     R"({"folderId":1,"uuid":"f1","name":"Works","description":"","path":"Works","projectCount":0,)"
     R"("folderCount":1,"left":1,"right":4})",
     false},
    {"folder with a textual parent", McpSchemaSisFolder, "{" FOLDER R"(,"parentFolderId":"1"})", false},
    {"folder tree", McpSchemaSisFolderList, "{" SESSION R"(,"permission":"project_create","folders":[{)" FOLDER "}]}",
     true},
    {"folder tree without permission", McpSchemaSisFolderList, "{" SESSION R"(,"folders":[]})", false},
    {"folder deleted", McpSchemaSisFolderDeleted, R"({"folderId":5,"deleted":true})", true},
    {"folder deleted without the flag", McpSchemaSisFolderDeleted, R"({"folderId":5})", false},

    // Portfolios.
    {"portfolio created", McpSchemaSisPortfolioResult, "{" PORTFOLIO R"(,"note":["open right now"]})", true},
    {"portfolio without folderIds", McpSchemaSisPortfolioResult,
     R"({"portfolioId":8,"uuid":"p8","name":"A","description":"","isCombine":false,"lockEnable":true,)"
     R"("versionId":2,"projectCount":0,"projects":[]})",
     false},
    {"portfolio project without isReadOnly", McpSchemaSisPortfolioResult,
     R"({"portfolioId":8,"uuid":"p8","name":"A","description":"","isCombine":true,"lockEnable":true,)"
     R"("versionId":2,"projectCount":1,"folderIds":[5],"projects":[{"projectId":41,"uuid":"u","name":"B",)"
     R"("code":"","start":"","finish":""}]})",
     false},
    {"portfolio list", McpSchemaSisPortfolioList,
     "{" SESSION R"(,"portfolios":[{)" PORTFOLIO R"(}],"openPortfolioId":8})", true},
    {"portfolio in a list with a note", McpSchemaSisPortfolioList,
     "{" SESSION R"(,"portfolios":[{)" PORTFOLIO R"(,"note":[]}]})", false},
    {"portfolio list without portfolios", McpSchemaSisPortfolioList, "{" SESSION "}", false},
    {"portfolio deleted", McpSchemaSisPortfolioDeleted, R"({"portfolioId":8,"deleted":true})", true},
    {"portfolio deleted with a textual id", McpSchemaSisPortfolioDeleted, R"({"portfolioId":"8","deleted":true})",
     false},
    {"portfolio opened", McpSchemaSisPortfolioOpened,
     "{" PORTFOLIO_ROOT R"(,"projects":[)" LOADED R"(],"skipped":["44"],"note":["lock of 42 not granted"]})", true},
    {"portfolio opened with every project loaded", McpSchemaSisPortfolioOpened,
     "{" PORTFOLIO_ROOT R"(,"projects":[)" LOADED "]}", true},
    {"portfolio opened naming a skipped id as a number", McpSchemaSisPortfolioOpened,
     "{" PORTFOLIO_ROOT R"(,"projects":[],"skipped":[44]})", false},
    {"portfolio opened without the portfolio flag", McpSchemaSisPortfolioOpened,
     "{" ROOT R"(,"name":"A","portfolioId":8,"isCombine":false,"clientId":3,"lock":"optimistic","projects":[]})",
     false},
    {"loaded project without readOnly", McpSchemaSisPortfolioOpened,
     "{" PORTFOLIO_ROOT R"(,"projects":[{"uuid":"u","wbs":"1.1","number":2,"name":"B","start":"02.03.2026 08:00",)"
     R"("finish":"","projectId":41,"versionId":7}]})",
     false},
    {"portfolio saved", McpSchemaSisPortfolioSaved,
     R"({"portfolioId":8,"saved":[{"projectId":41,"versionId":8}],"note":["link cycle"]})", true},
    {"portfolio saved with nothing changed", McpSchemaSisPortfolioSaved,
     R"({"portfolioId":8,"saved":[],"note":["nothing changed"]})", true},
    {"portfolio saved without saved", McpSchemaSisPortfolioSaved, R"({"portfolioId":8,"note":["nothing"]})", false},
    {"saved project without versionId", McpSchemaSisPortfolioSaved, R"({"portfolioId":8,"saved":[{"projectId":41}]})",
     false},
};
} // namespace

class CMcpSisResultSchemasTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpSisResultSchemasTest);
    CPPUNIT_TEST(testAnswers);
    CPPUNIT_TEST(testKeyLists);
    CPPUNIT_TEST_SUITE_END();

public:
    void testAnswers()
    {
        for (const SSchemaCase& testCase : g_cases) {
            QString strMessage;
            const bool bValid = ValidateJson(testCase.pfnSchema(), J(testCase.pszValue),
                                             QStringLiteral("structuredContent"), strMessage, nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(testCase.pszName) + ": " + Std(strMessage), testCase.bValid,
                                         bValid);
        }
    }

    // The required lists in their stored order, where an answer appends to a shared list.
    void testKeyLists()
    {
        struct SKeys {
            const char* pszName;
            CMcpJson (*pfnSchema)();
            const char* pszRequired;
        };
        static const SKeys keys[] = {
            {"project list", McpSchemaSisProjectList,
             R"(["server","userName","clientId","clientName","permission","folders","projects"])"},
            {"opened project", McpSchemaSisProjectResult,
             R"(["uuid","wbs","number","name","start","finish","projectId","versionId","clientId","lock","readOnly"])"},
            {"stored as new", McpSchemaSisProjectSaveAsResult,
             R"(["uuid","wbs","number","name","start","finish","projectId","versionId","clientId","lock","readOnly",)"
             R"("folderId"])"},
            {"pool selected", McpSchemaSisPoolSelectResult,
             R"(["source","roles","teams","employees","calendars","workUnit","versionId"])"},
            {"download", McpSchemaSisDocumentDownload,
             R"(["documentId","projectId","uuid","elementName","folderId","folderPath","name","description",)"
             R"("fileSize","createdAt","createdUserName","path","bytesWritten"])"},
            {"folder", McpSchemaSisFolder,
             R"(["folderId","uuid","name","description","path","depth","projectCount","folderCount","left","right"])"},
            {"portfolio opened", McpSchemaSisPortfolioOpened,
             R"(["uuid","wbs","number","name","start","finish","portfolio","portfolioId","isCombine","clientId",)"
             R"("lock","projects"])"},
        };
        for (const SKeys& key : keys)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(key.pszName, J(key.pszRequired).serialize(),
                                         key.pfnSchema().at("required").serialize());
        // The portfolio's name replaces the root element's own.
        CPPUNIT_ASSERT_EQUAL(J(R"({"description":"name of the portfolio","type":"string"})").serialize(),
                             McpSchemaSisPortfolioOpened().at("properties").at("name").serialize());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpSisResultSchemasTest, "McpLayer");
