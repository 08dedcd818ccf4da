// The endpoint catalogue of the integration server: one member per endpoint, building the
// address, query and body and calling one verb. Nothing is caught here.
#include "server/RestV2Client.h"

#include "server/RestAnswerBuffer.h"
#include "server/RestExchange.h"
#include "server/RestText.h"

#include "foundation/XmlArrival.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlNode.h"

#include <QByteArrayView>

#include <stdexcept>
#include <system_error>
#include <thread>

using web::json::value;

namespace
{
// Whether the XML declaration of the text names UTF-8 or no encoding (or there is none).
bool DeclaresUtf8(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    if (!bytes.startsWith("<?xml"))
        return true;
    const qsizetype nEnd = bytes.indexOf("?>");
    if (nEnd < 0)
        return false;
    const QByteArrayView declaration = bytes.first(nEnd);
    const qsizetype nEncoding = declaration.indexOf("encoding");
    if (nEncoding < 0)
        return true;
    qsizetype n = nEncoding + 8;
    while (n < declaration.size() && (declaration[n] == ' ' || declaration[n] == '=' || declaration[n] == '\t'))
        ++n;
    if (n >= declaration.size() || (declaration[n] != '"' && declaration[n] != '\''))
        return false;
    const char chQuote = declaration[n];
    const qsizetype nClose = declaration.indexOf(chQuote, n + 1);
    if (nClose < 0)
        return false;
    const QByteArray strName = declaration.sliced(n + 1, nClose - n - 1).toByteArray().toUpper();
    return strName == "UTF-8" || strName == "UTF8";
}

// Loads an XML answer of the exchange into the document while its body still arrives, on a
// thread of its own, when the body is UTF-8 as its declaration says; Loaded() tells after
// the exchange whether the document holds it. Lives on the stack of the request it serves.
class CEarlyXmlLoad final
{
public:
    explicit CEarlyXmlLoad(const CXmlDocument& document) : m_document(document)
    {
        m_reader.start = [this](const std::shared_ptr<CRestAnswerBuffer>& pBody, size_t nSize) { Start(pBody, nSize); };
        m_reader.stop = [this]() { Join(); };
    }
    ~CEarlyXmlLoad() { Join(); }
    CEarlyXmlLoad(const CEarlyXmlLoad&) = delete;
    CEarlyXmlLoad& operator=(const CEarlyXmlLoad&) = delete;

    const SRestEarlyReader* Reader() const { return &m_reader; }
    bool Loaded() const { return m_bLoaded; }

private:
    void Start(const std::shared_ptr<CRestAnswerBuffer>& pBody, size_t nSize)
    {
        Join();
        m_bLoaded = false;
        // Without a thread to spare the answer is read from its complete bytes.
        try {
            m_thread = std::thread([this, pBody, nSize]() { Load(pBody, nSize); });
        } catch (const std::system_error&) {
        }
    }

    void Load(const std::shared_ptr<CRestAnswerBuffer>& pBody, size_t nSize)
    {
        const char* const pData = pBody->Pinned();
        SXmlArrival arrival;
        arrival.wait = [&pBody](size_t nBytes) { return pBody->WaitFor(nBytes); };
        arrival.accept = [pData](const char* p, size_t nBytes) {
            const QByteArrayView bytes(p, qsizetype(nBytes));
            return IsValidUtf8Bytes(bytes) && (p != pData || DeclaresUtf8(bytes));
        };
        try {
            m_bLoaded = m_document.LoadArrivingBytes(pData, nSize, arrival);
        } catch (...) {
            // Loaded from the complete bytes instead, which reports it.
            m_bLoaded = false;
        }
    }

    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    const CXmlDocument& m_document;
    SRestEarlyReader m_reader;
    std::thread m_thread;
    bool m_bLoaded = false;
};

QString ClientPath(int nClientId)
{
    return QStringLiteral("/api/v2/clients/") + QString::number(nClientId);
}

QString ClientPath(int nClientId, const char* pszRest)
{
    return ClientPath(nClientId) + QLatin1String(pszRest);
}

// A text put into the path: percent-encoded so that it stays one segment.
QString Segment(const std::string& strText)
{
    return QString::fromStdString(EncodePathSegment(strText));
}

CRestV2Client::QueryPairs OptionalPair(const char* pszKey, const std::string& strValue)
{
    CRestV2Client::QueryPairs query;
    if (!strValue.empty())
        query[pszKey] = strValue;
    return query;
}

QString NodeXml(const CXmlNode& node)
{
    return node.GetXml();
}
} // namespace

value CRestV2Client::GetClients(const std::string& strPermission)
{
    return GetJson(QStringLiteral("/api/v2/clients"), {{"permission", strPermission}});
}

std::string CRestV2Client::GetDetailsString(const QString& strPath, const std::string& strDefault,
                                            const std::string& strMember, const std::string& strWhat,
                                            const std::string& strName)
{
    const value answer = GetJson(strPath, OptionalPair("default_value", strDefault));
    if (answer.is_object() && answer.has_field("details")) {
        const value& details = answer.at("details");
        if (details.is_object() && details.has_field(strMember) && details.at(strMember).is_string())
            return details.at(strMember).as_string();
    }
    throw std::runtime_error("Invalid JSON for " + strWhat + " '" + strName + "': expected {details:{\"" + strMember +
                             "\": string}}, got: " + answer.serialize());
}

std::string CRestV2Client::GetClientTag(int nClientId, const std::string& strTag, const std::string& strDefault)
{
    return GetDetailsString(ClientPath(nClientId, "/tags/") + Segment(strTag), strDefault, "tag", "client tag", strTag);
}

std::string CRestV2Client::GetParameter(const std::string& strName, const std::string& strDefault)
{
    return GetDetailsString(QStringLiteral("/api/v2/parameters/") + Segment(strName), strDefault, "value", "parameter",
                            strName);
}

value CRestV2Client::GetPermissions(int nClientId)
{
    return GetJson(ClientPath(nClientId, "/permissions"));
}

void CRestV2Client::PostConfig(int nClientId, const CXmlNode& node)
{
    UploadXml(ClientPath(nClientId, "/config"), NodeXml(node));
}

void CRestV2Client::PostSignature(int nClientId, int nSignature, const QString& strXml)
{
    UploadXml(ClientPath(nClientId, "/signatures/") + QString::number(nSignature), strXml);
}

void CRestV2Client::PostFavorites(int nClientId, const CXmlNode& node)
{
    UploadXml(ClientPath(nClientId, "/favorites"), NodeXml(node));
}

value CRestV2Client::GetProjects(int nClientId, const std::string& strPermission)
{
    return GetJson(ClientPath(nClientId, "/projects"), OptionalPair("permission", strPermission));
}

void CRestV2Client::GetXmlInto(const QString& strPath, const QueryPairs& query, const CXmlDocument& document)
{
    // A large answer is read while it arrives, when it can be; else from its complete bytes.
    CEarlyXmlLoad early(document);
    web::http::http_response response = GetOk(strPath, query, early.Reader());
    if (early.Loaded())
        return;
    const QByteArray bytes = ReadAnswerBytes(response);
    // A text that does not parse leaves the document to show it; the caller reads it.
    // Large answers (a project) are parsed from the bytes as they came, without the round
    // trip through text, when they are UTF-8 as their declaration says.
    if (!bytes.isEmpty() && IsValidUtf8Bytes(bytes) && DeclaresUtf8(bytes))
        (void)document.LoadBytes(bytes);
    else
        (void)document.LoadXml(
            bytes.isEmpty() ? QString() : Utf8BytesToText(std::vector<unsigned char>(bytes.begin(), bytes.end())));
}

void CRestV2Client::GetProject(int nClientId, int nProjectId, const CXmlDocument& document, const QueryPairs& query)
{
    GetXmlInto(ClientPath(nClientId, "/projects/") + QString::number(nProjectId), query, document);
}

value CRestV2Client::PostProject(int nClientId, const CXmlNode& node, const FormFields& fields)
{
    return UploadXml(ClientPath(nClientId, "/projects"), NodeXml(node), fields);
}

value CRestV2Client::PostProjectsBulk(int nClientId, const CXmlNode& node, const FormFields& fields)
{
    return UploadXml(ClientPath(nClientId, "/projects/bulk"), NodeXml(node), fields);
}

void CRestV2Client::GetProjectsBulk(int nClientId, const CXmlDocument& document, const QueryPairs& query)
{
    GetXmlInto(ClientPath(nClientId, "/projects/bulk"), query, document);
}

value CRestV2Client::GetProjectVersion(int nClientId, int nProjectId)
{
    return GetJson(ClientPath(nClientId, "/projects/") + QString::number(nProjectId) + QStringLiteral("/version"));
}

value CRestV2Client::GetProjectHistory(int nClientId, int nProjectId)
{
    return GetJson(ClientPath(nClientId, "/projects/") + QString::number(nProjectId) + QStringLiteral("/history"));
}

void CRestV2Client::DeleteProject(int nClientId, int nProjectId)
{
    DeleteJson(ClientPath(nClientId, "/projects/") + QString::number(nProjectId));
}

value CRestV2Client::LockProjects(int nClientId, const std::string& strProjectIds)
{
    return PostJson(ClientPath(nClientId, "/projects/lock"), value::object(), {{"project_ids", strProjectIds}});
}

void CRestV2Client::UnlockProjects(int nClientId, const std::string& strProjectIds)
{
    DeleteJson(ClientPath(nClientId, "/projects/lock"), {{"project_ids", strProjectIds}});
}

void CRestV2Client::GetReference(int nClientId, const CXmlDocument& document)
{
    GetXmlInto(ClientPath(nClientId, "/reference"), {}, document);
}

void CRestV2Client::PostReference(int nClientId, const CXmlNode& node)
{
    UploadXml(ClientPath(nClientId, "/reference"), NodeXml(node));
}

value CRestV2Client::GetReferenceVersion(int nClientId)
{
    return GetJson(ClientPath(nClientId, "/reference/version"));
}

void CRestV2Client::LockReference(int nClientId)
{
    PostJson(ClientPath(nClientId, "/reference/lock"), value::object());
}

void CRestV2Client::UnlockReference(int nClientId)
{
    DeleteJson(ClientPath(nClientId, "/reference/lock"));
}

value CRestV2Client::GetFolders(int nClientId, const std::string& strPermission)
{
    return GetJson(ClientPath(nClientId, "/folders"), OptionalPair("permission", strPermission));
}

value CRestV2Client::PostFolder(int nClientId, const std::string& strName, int nParentId)
{
    value body = value::object();
    body["name"] = value::string(strName);
    if (nParentId >= 0)
        body["parentId"] = value::number(nParentId);
    return PostJson(ClientPath(nClientId, "/folders"), body);
}

void CRestV2Client::DeleteFolder(int nClientId, int nFolderId)
{
    DeleteJson(ClientPath(nClientId, "/folders/") + QString::number(nFolderId));
}

void CRestV2Client::RenameFolder(int nClientId, int nFolderId, const std::string& strName)
{
    value body = value::object();
    body["action"] = value::string("rename");
    body["name"] = value::string(strName);
    PatchJson(ClientPath(nClientId, "/folders/") + QString::number(nFolderId), body);
}

void CRestV2Client::MoveFolder(int nClientId, int nFolderId, int nTargetFolderId, const std::string& strPosition)
{
    value body = value::object();
    body["action"] = value::string("move");
    body["targetFolderId"] = value::number(nTargetFolderId);
    body["position"] = value::string(strPosition);
    PatchJson(ClientPath(nClientId, "/folders/") + QString::number(nFolderId), body);
}

value CRestV2Client::GetPortfolios(int nClientId, const QueryPairs& query)
{
    return GetJson(ClientPath(nClientId, "/portfolios"), query);
}

value CRestV2Client::PostPortfolio(int nClientId, const value& body)
{
    return PostJson(ClientPath(nClientId, "/portfolios"), body);
}

void CRestV2Client::PatchPortfolio(int nClientId, int nPortfolioId, const value& body)
{
    PatchJson(ClientPath(nClientId, "/portfolios/") + QString::number(nPortfolioId), body);
}

void CRestV2Client::RenamePortfolio(int nClientId, int nPortfolioId, const std::string& strName)
{
    value body = value::object();
    body["name"] = value::string(strName);
    PatchPortfolio(nClientId, nPortfolioId, body);
}

void CRestV2Client::DeletePortfolio(int nClientId, int nPortfolioId)
{
    DeleteJson(ClientPath(nClientId, "/portfolios/") + QString::number(nPortfolioId));
}

void CRestV2Client::PatchPortfolioProjectOrder(int nClientId, const std::string& strOldIds,
                                               const std::string& strNewIds)
{
    value body = value::object();
    body["projectIdsOld"] = value::string(strOldIds);
    body["projectIdsNew"] = value::string(strNewIds);
    PatchJson(ClientPath(nClientId, "/portfolios/projects/order"), body);
}

void CRestV2Client::GetPortfolioConfig(int nClientId, int nPortfolioId, const CXmlDocument& document)
{
    GetXmlInto(ClientPath(nClientId, "/portfolios/") + QString::number(nPortfolioId) + QStringLiteral("/config"), {},
               document);
}

void CRestV2Client::PostPortfolioConfig(int nClientId, int nPortfolioId, const CXmlNode& node)
{
    UploadXml(ClientPath(nClientId, "/portfolios/") + QString::number(nPortfolioId) + QStringLiteral("/config"),
              NodeXml(node));
}

void CRestV2Client::GetPortfolioSignature(int nClientId, int nPortfolioId, int nSignature, QString& strText)
{
    GetText(ClientPath(nClientId, "/portfolios/") + QString::number(nPortfolioId) + QStringLiteral("/signatures/") +
                QString::number(nSignature),
            strText);
}

void CRestV2Client::PostPortfolioSignature(int nClientId, int nPortfolioId, int nSignature, const QString& strXml)
{
    UploadXml(ClientPath(nClientId, "/portfolios/") + QString::number(nPortfolioId) + QStringLiteral("/signatures/") +
                  QString::number(nSignature),
              strXml);
}

void CRestV2Client::GetPortfolioFavorites(int nClientId, int nPortfolioId, const CXmlDocument& document)
{
    GetXmlInto(ClientPath(nClientId, "/portfolios/") + QString::number(nPortfolioId) + QStringLiteral("/favorites"), {},
               document);
}

void CRestV2Client::PostPortfolioFavorites(int nClientId, int nPortfolioId, const CXmlNode& node)
{
    UploadXml(ClientPath(nClientId, "/portfolios/") + QString::number(nPortfolioId) + QStringLiteral("/favorites"),
              NodeXml(node));
}

value CRestV2Client::GetLinks(int nClientId)
{
    return GetJson(ClientPath(nClientId, "/links"));
}

value CRestV2Client::PostLink(int nClientId, const value& body)
{
    return PostJson(ClientPath(nClientId, "/links"), body);
}

void CRestV2Client::DeleteLink(int nClientId, const std::string& strFromUuid, const std::string& strToUuid)
{
    DeleteJson(ClientPath(nClientId, "/links/") + Segment(strFromUuid) + QLatin1Char('/') + Segment(strToUuid));
}

void CRestV2Client::PostAttachment(int nClientId, int nAttachmentId, CMemFile& file, const FormFields& fields)
{
    UploadMemFile(ClientPath(nClientId, "/attachments/") + QString::number(nAttachmentId), file, fields);
}

value CRestV2Client::GetDmsFolders(int nClientId)
{
    return GetJson(ClientPath(nClientId, "/dms/folders"));
}

value CRestV2Client::GetDmsDocuments(int nClientId, const QueryPairs& query)
{
    return GetJson(ClientPath(nClientId, "/dms/documents"), query);
}

namespace
{
QString DmsDocumentPath(int nClientId, int nProjectId, int nDocumentId)
{
    return ClientPath(nClientId, "/dms/projects/") + QString::number(nProjectId) + QStringLiteral("/documents/") +
           QString::number(nDocumentId);
}
} // namespace

void CRestV2Client::DownloadDmsDocument(int nClientId, int nProjectId, int nDocumentId, CFile& file)
{
    Download(DmsDocumentPath(nClientId, nProjectId, nDocumentId), file);
}

void CRestV2Client::UploadDmsDocument(int nClientId, int nProjectId, int nFolderId, const QString& strParentUuid,
                                      CFile* pFile, const QString& strName, const QString& strDescription)
{
    FormFields fields;
    fields["name"] = TextToUtf8(strName);
    if (!strDescription.isEmpty())
        fields["description"] = TextToUtf8(strDescription);
    UploadFile(ClientPath(nClientId, "/dms/projects/") + QString::number(nProjectId) + QStringLiteral("/folders/") +
                   QString::number(nFolderId) + QStringLiteral("/parent/") + Segment(TextToUtf8(strParentUuid)) +
                   QStringLiteral("/documents"),
               pFile, fields);
}

void CRestV2Client::UpdateDmsDocument(int nClientId, int nProjectId, int nDocumentId, CFile* pFile,
                                      const QString& strName, const QString& strDescription)
{
    FormFields fields;
    if (!strName.isEmpty())
        fields["name"] = TextToUtf8(strName);
    if (!strDescription.isEmpty())
        fields["description"] = TextToUtf8(strDescription);
    UploadFile(DmsDocumentPath(nClientId, nProjectId, nDocumentId), pFile, fields);
}

void CRestV2Client::UpdateDmsDocumentParent(int nClientId, int nProjectId, int nDocumentId, int nFolderId,
                                            const QString& strParentUuid, const QString& strName,
                                            const QString& strDescription)
{
    FormFields fields;
    if (nFolderId >= 0)
        fields["folderId"] = std::to_string(nFolderId);
    if (!strParentUuid.isEmpty())
        fields["parentUuid"] = TextToUtf8(strParentUuid);
    if (!strName.isEmpty())
        fields["name"] = TextToUtf8(strName);
    if (!strDescription.isEmpty())
        fields["description"] = TextToUtf8(strDescription);
    UploadFile(DmsDocumentPath(nClientId, nProjectId, nDocumentId), nullptr, fields);
}

void CRestV2Client::DeleteDmsDocument(int nClientId, int nProjectId, int nDocumentId)
{
    DeleteJson(DmsDocumentPath(nClientId, nProjectId, nDocumentId));
}
