#pragma once

#include "server/RestLimits.h"

#include <cpprest/http_client.h>
#include <cpprest/json.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class CFile;
class CMemFile;
class CXmlDocument;
class CXmlNode;
struct SRestEarlyReader;

// The client of the integration server's REST interface. Builds each HTTP request with the
// bearer token and the language header, sends it through cpprestsdk, waits for the answer
// and hands back JSON, text or bytes, or throws: CRestHttpError for a status its verb does
// not accept (the text and byte downloads included), std::runtime_error for the login, the
// library's own exceptions for transport, time-out, address and JSON failures,
// CRestRedirectError for a redirect and CRestAnswerTooLarge for an answer beyond the cap
// (all derive from std::exception). Nothing is caught here.
//
// One program-wide instance, g_restClient; the session layer makes short-lived ones to try
// a login. Every verb blocks the calling thread until the answer is read whole, within the
// limits of m_limits (see ExchangeWithinLimits): no redirect is followed, so the token only
// ever goes to the configured server. An answer 401 makes the client call the re-login
// handler once and, when it succeeds, send a freshly built copy of the request once more
// with the new token.
class CRestV2Client
{
public:
    using QueryPairs = std::map<std::string, std::string>;
    using FormFields = std::map<std::string, std::string>;
    using RequestBuilder = std::function<web::http::http_request()>;

    CRestV2Client();

    // Parses baseUrl (http or https with a host), takes the limits from the settings key
    // and binds a new HTTP client that follows no redirect; std::invalid_argument "baseUrl
    // is empty" for an empty or blank address. Nothing changes when it throws.
    void Init(const QString& baseUrl, const QString& token);
    // POSTs {"username","password"} to "api/v1/login" and keeps the answer's "token". A
    // token that is not a non-empty text without control characters is an invalid login
    // answer (it would end the Authorization header early): std::runtime_error, and the
    // token held so far stays.
    void Login(const QString& strUserName, const QString& strPassword);
    // Whether a text can be sent as the bearer token: not empty, no control characters.
    static bool IsValidToken(const std::string& strToken);

    void SetAcceptLanguage(web::http::http_request& request) const;
    // A held token that could not be sent whole (control characters) throws
    // std::runtime_error instead.
    void SetBearer(web::http::http_request& request);
    // Sends a request built by the builder (language and bearer added here), with one
    // resend of a freshly built request after a successful re-login on 401. pEarly reads a
    // 200 answer's body while it arrives (see ExchangeWithinLimits).
    web::http::http_response PrepareRequest(const RequestBuilder& builder, const SRestEarlyReader* pEarly = nullptr);
    // "----CppRestBoundary" and 24 random letters and digits: 43 characters.
    static std::string MakeBoundary();
    // The request address: the path, then the query pairs percent-encoded in key order.
    static web::uri MakeRequestUri(const QString& strPath, const QueryPairs& query);
    // A multipart body byte for byte: the fields in key order, then the file part (when
    // strFileName is not empty), then the closing line.
    static std::string MakeMultipartBody(const std::string& strBoundary, const FormFields& fields,
                                         const std::string& strFileName, const std::string& strContentType,
                                         const std::string& strData);

    // Verbs.
    web::json::value GetJson(const QString& strPath, const QueryPairs& query = {},
                             const std::vector<uint16_t>& arrExtraCodes = {});
    web::json::value DeleteJson(const QString& strPath, const QueryPairs& query = {});
    web::json::value PostJson(const QString& strPath, const web::json::value& body, const QueryPairs& query = {});
    web::json::value PatchJson(const QString& strPath, const web::json::value& body, const QueryPairs& query = {});
    web::json::value UploadMultipart(const QString& strPath, const std::string& strBody, const std::string& strBoundary);
    web::json::value UploadXml(const QString& strPath, const QString& strXml, const FormFields& fields = {});
    web::json::value UploadMemFile(const QString& strPath, CMemFile& file, const FormFields& fields = {});
    web::json::value UploadFile(const QString& strPath, CFile* pFile, const FormFields& fields = {});
    // The decoded body goes to strText; an empty body leaves it as it was.
    void GetText(const QString& strPath, QString& strText);
    void GetBytes(const QString& strPath, CFile& file);
    void Download(const QString& strPath, CFile& file, const QueryPairs& query = {});

    // Endpoints: clients, parameters, permissions and client files.
    web::json::value GetClients(const std::string& strPermission);
    std::string GetClientTag(int nClientId, const std::string& strTag, const std::string& strDefault);
    std::string GetParameter(const std::string& strName, const std::string& strDefault);
    web::json::value GetPermissions(int nClientId);
    void PostConfig(int nClientId, const CXmlNode& node);
    void PostSignature(int nClientId, int nSignature, const QString& strXml);
    void PostFavorites(int nClientId, const CXmlNode& node);

    // Projects, versions, history and locks.
    web::json::value GetProjects(int nClientId, const std::string& strPermission);
    void GetProject(int nClientId, int nProjectId, const CXmlDocument& document, const QueryPairs& query);
    web::json::value PostProject(int nClientId, const CXmlNode& node, const FormFields& fields);
    web::json::value PostProjectsBulk(int nClientId, const CXmlNode& node, const FormFields& fields);
    void GetProjectsBulk(int nClientId, const CXmlDocument& document, const QueryPairs& query);
    web::json::value GetProjectVersion(int nClientId, int nProjectId);
    web::json::value GetProjectHistory(int nClientId, int nProjectId);
    void DeleteProject(int nClientId, int nProjectId);
    web::json::value LockProjects(int nClientId, const std::string& strProjectIds);
    void UnlockProjects(int nClientId, const std::string& strProjectIds);

    // Resource pool.
    void GetReference(int nClientId, const CXmlDocument& document);
    void PostReference(int nClientId, const CXmlNode& node);
    web::json::value GetReferenceVersion(int nClientId);
    void LockReference(int nClientId);
    void UnlockReference(int nClientId);

    // Folders; position "firstChild", "lastChild", "prevSibling" or "nextSibling".
    web::json::value GetFolders(int nClientId, const std::string& strPermission);
    web::json::value PostFolder(int nClientId, const std::string& strName, int nParentId);
    void DeleteFolder(int nClientId, int nFolderId);
    void RenameFolder(int nClientId, int nFolderId, const std::string& strName);
    void MoveFolder(int nClientId, int nFolderId, int nTargetFolderId, const std::string& strPosition);

    // Portfolios.
    web::json::value GetPortfolios(int nClientId, const QueryPairs& query);
    web::json::value PostPortfolio(int nClientId, const web::json::value& body);
    void PatchPortfolio(int nClientId, int nPortfolioId, const web::json::value& body);
    void RenamePortfolio(int nClientId, int nPortfolioId, const std::string& strName);
    void DeletePortfolio(int nClientId, int nPortfolioId);
    void PatchPortfolioProjectOrder(int nClientId, const std::string& strOldIds, const std::string& strNewIds);
    void GetPortfolioConfig(int nClientId, int nPortfolioId, const CXmlDocument& document);
    void PostPortfolioConfig(int nClientId, int nPortfolioId, const CXmlNode& node);
    void GetPortfolioSignature(int nClientId, int nPortfolioId, int nSignature, QString& strText);
    void PostPortfolioSignature(int nClientId, int nPortfolioId, int nSignature, const QString& strXml);
    void GetPortfolioFavorites(int nClientId, int nPortfolioId, const CXmlDocument& document);
    void PostPortfolioFavorites(int nClientId, int nPortfolioId, const CXmlNode& node);

    // Cross-project links and attachments.
    web::json::value GetLinks(int nClientId);
    web::json::value PostLink(int nClientId, const web::json::value& body);
    void DeleteLink(int nClientId, const std::string& strFromUuid, const std::string& strToUuid);
    void PostAttachment(int nClientId, int nAttachmentId, CMemFile& file, const FormFields& fields);

    // Document management.
    web::json::value GetDmsFolders(int nClientId);
    web::json::value GetDmsDocuments(int nClientId, const QueryPairs& query);
    void DownloadDmsDocument(int nClientId, int nProjectId, int nDocumentId, CFile& file);
    void UploadDmsDocument(int nClientId, int nProjectId, int nFolderId, const QString& strParentUuid, CFile* pFile,
                           const QString& strName, const QString& strDescription);
    void UpdateDmsDocument(int nClientId, int nProjectId, int nDocumentId, CFile* pFile, const QString& strName,
                           const QString& strDescription);
    void UpdateDmsDocumentParent(int nClientId, int nProjectId, int nDocumentId, int nFolderId,
                                 const QString& strParentUuid, const QString& strName, const QString& strDescription);
    void DeleteDmsDocument(int nClientId, int nProjectId, int nDocumentId);

    web::http::client::http_client m_client;
    QString m_token;
    QString m_strAcceptLanguage;
    std::function<bool()> m_reloginHandler;
    std::mutex m_tokenMutex;
    bool m_bInitialized = false;
    // Time-outs and the answer cap of every exchange; set by Init from the settings key.
    CRestLimits m_limits;

private:
    web::json::value SendForJson(const web::http::method& method, const QString& strPath, const QueryPairs& query,
                                 const web::json::value* pBody, std::initializer_list<uint16_t> acceptedCodes,
                                 const std::vector<uint16_t>& arrExtraCodes, const char* pszOperation);
    // The answer to a GET that must be 200 OK.
    web::http::http_response GetOk(const QString& strPath, const QueryPairs& query,
                                   const SRestEarlyReader* pEarly = nullptr);
    void GetBody(const QString& strPath, const QueryPairs& query, std::vector<unsigned char>& bytes);
    void GetXmlInto(const QString& strPath, const QueryPairs& query, const CXmlDocument& document);
    std::string GetDetailsString(const QString& strPath, const std::string& strDefault, const std::string& strMember,
                                 const std::string& strWhat, const std::string& strName);
};

// The program's one REST client.
extern CRestV2Client g_restClient;
