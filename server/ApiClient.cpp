#include "server/ApiClient.h"

#include "server/ApiGuard.h"
#include "server/JsonInteger.h"
#include "server/NestedFolderPlacement.h"
#include "server/PayloadReaders.h"
#include "server/RestErrorReport.h"
#include "server/RestText.h"
#include "server/RestV2Client.h"
#include "server/SisSession.h"

#include "foundation/DateTimeText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlHelpers.h"
#include "platform/MemFile.h"

#include <cpprest/json.h>

#include <stdexcept>

using web::json::value;

CApiClient g_apiClient;

namespace
{
[[noreturn]] void ThrowInvalidAnswer(const char* pszShape, const value& answer)
{
    throw std::runtime_error(std::string("Invalid JSON: expected ") + pszShape + ", got: " + answer.serialize());
}

// The payload of the envelope; the invalid-answer error when there is none.
const value& Details(const value& answer, const char* pszShape)
{
    if (!answer.is_object() || !answer.has_field("details"))
        ThrowInvalidAnswer(pszShape, answer);
    return answer.at("details");
}

int DetailsInteger(const value& answer, const char* pszKey, const char* pszShape)
{
    const value& details = Details(answer, pszShape);
    const std::optional<int> nValue = JsonIntegerMember(details, pszKey);
    if (!nValue)
        ThrowInvalidAnswer(pszShape, answer);
    return *nValue;
}

// The objects of a list payload, in order; anything else adds nothing.
template <typename Visit> void ForEachObject(const value& details, Visit&& visit)
{
    if (!details.is_array())
        return;
    for (const value& element : details.as_array()) {
        if (element.is_object())
            visit(element);
    }
}

CXmlNode RequiredDocumentElement(const CXmlDocument& document)
{
    const CXmlNode root = document.GetDocumentElement();
    if (!root)
        ThrowXmlPointerError(QStringLiteral("document element"));
    return root;
}

std::string Utf8(const QString& strText)
{
    return TextToUtf8(strText);
}

std::string CommaList(const QString& strIds)
{
    return Utf8(QString(strIds).replace(QLatin1Char(' '), QLatin1Char(',')));
}

QString ClientsPath(int nClientId)
{
    return QStringLiteral("/api/v2/clients/") + QString::number(nClientId);
}
} // namespace

QString CApiClient::GetParameter(const QString& strName, const QString& strDefault)
{
    return ApiGuarded(strDefault,
                      [&]() { return Utf8ToText(g_restClient.GetParameter(Utf8(strName), Utf8(strDefault))); });
}

QString CApiClient::GetPresetShiftDeep()
{
    return GetParameter(QStringLiteral("velmorax_timesheet.preset_shift_deep"), QStringLiteral("21"));
}

QString CApiClient::GetClientTag(int nClientId, const QString& strTag)
{
    return ApiGuarded(QStringLiteral("1"),
                      [&]() { return Utf8ToText(g_restClient.GetClientTag(nClientId, Utf8(strTag), "1")); });
}

QString CApiClient::GetClientName(int nClientId)
{
    return ApiGuarded(QString(), [&]() {
        const char* pszShape = "{details:{\"name\": string}}";
        const value answer = g_restClient.GetJson(ClientsPath(nClientId));
        const value& details = Details(answer, pszShape);
        if (!details.is_object() || !details.has_field("name") || !details.at("name").is_string())
            ThrowInvalidAnswer(pszShape, answer);
        return Utf8ToText(details.at("name").as_string());
    });
}

bool CApiClient::GetClients(const QString& strPermission, const CXmlDocument& document)
{
    if (!DBConnect())
        return false;
    return ApiGuarded(false, [&]() {
        const value answer = g_restClient.GetClients(Utf8(strPermission));
        const value& details = Details(answer, "{details:[...]}");
        if (!details.is_array())
            ThrowInvalidAnswer("{details:[...]}", answer);
        const CXmlNode root = RequiredDocumentElement(document);
        ForEachObject(details, [&](const value& client) {
            const CXmlNode element = document.CreateElement(u"client");
            if (const std::optional<int> nId = JsonIntegerMember(client, "id"))
                SetAttributIntXML(element, u"id", *nId);
            for (const char16_t* pszKey : {u"name", u"description"}) {
                const std::string strKey = QString::fromUtf16(pszKey).toStdString();
                if (client.has_field(strKey) && client.at(strKey).is_string())
                    SetAttributStringXML(element, QStringView(pszKey), Utf8ToText(client.at(strKey).as_string()));
            }
            root.AppendChild(element);
        });
        return true;
    });
}

bool CApiClient::GetFolders(const QString& strPermission, int nClientId, const CXmlDocument& document,
                            bool bWithProjects)
{
    return ApiGuarded(false, [&]() {
        const value answer = g_restClient.GetFolders(nClientId, Utf8(strPermission));
        const value& details = Details(answer, "{details:[...]}");
        const CXmlNode root = RequiredDocumentElement(document);
        // The folders of the document count as placed, in document order, as a search over
        // the whole document would find them; projects go under the first of an id.
        CNestedFolderPlacement placement(root);
        std::map<int, CXmlNode> byId;
        const CXmlNodeList existing = root.SelectNodes(u"//folder");
        for (int i = 0; i < existing.GetLength(); ++i) {
            const CXmlNode node = existing.GetItem(i);
            placement.AddPlaced(node);
            byId.emplace(GetAttributIntXML(node, u"id", 0), node);
        }
        ForEachObject(details, [&](const value& folder) {
            const int nRight = folder.at("right").as_integer();
            const int nLeft = folder.at("left").as_integer();
            const CXmlNode element = document.CreateElement(u"folder");
            ReadFolderPayload(folder, element);
            placement.Place(element, nLeft, nRight);
            if (HasAttributXML(element, u"id"))
                byId.emplace(GetAttributIntXML(element, u"id", 0), element);
        });
        if (!bWithProjects)
            return true;
        const value projects = g_restClient.GetProjects(nClientId, Utf8(strPermission));
        ForEachObject(Details(projects, "{details:[...]}"), [&](const value& project) {
            const int nFolderId = project.at("folderId").as_integer();
            const auto it = byId.find(nFolderId);
            if (it == byId.end())
                ThrowXmlPointerError(QStringLiteral("folder %1").arg(nFolderId));
            const CXmlNode element = document.CreateElement(u"project");
            ReadProjectPayload(project, element);
            it->second.AppendChild(element);
        });
        return true;
    });
}

int CApiClient::CreateFolder(int nClientId, int nParentId, const QString& strName)
{
    return ApiGuarded(-1, [&]() {
        return DetailsInteger(g_restClient.PostFolder(nClientId, Utf8(strName), nParentId), "id",
                              "{details:{\"folderId\": int}}");
    });
}

int CApiClient::CreateFolderCall(const QString& strName, int nClientId, int nParentId, int nFallback)
{
    const int nId = CreateFolder(nClientId, nParentId, strName);
    return nId == -1 ? nFallback : nId;
}

bool CApiClient::DeleteFolder(int nClientId, int nFolderId)
{
    return ApiGuarded(false, [&]() {
        g_restClient.DeleteFolder(nClientId, nFolderId);
        return true;
    });
}

bool CApiClient::DeleteFolderCall(int nClientId, int nFolderId)
{
    return DeleteFolder(nClientId, nFolderId);
}

bool CApiClient::RenameFolder(int nClientId, int nFolderId, const QString& strName)
{
    return ApiGuarded(false, [&]() {
        g_restClient.RenameFolder(nClientId, nFolderId, Utf8(strName));
        return true;
    });
}

namespace
{
bool MoveFolder(int nClientId, int nTargetId, int nFolderId, const char* pszPosition)
{
    return ApiGuarded(false, [&]() {
        g_restClient.MoveFolder(nClientId, nFolderId, nTargetId, pszPosition);
        return true;
    });
}
} // namespace

bool CApiClient::MoveFolderToFirstChildOf(int nClientId, int nTargetId, int nFolderId)
{
    return MoveFolder(nClientId, nTargetId, nFolderId, "firstChild");
}

bool CApiClient::MoveFolderToLastChildOf(int nClientId, int nTargetId, int nFolderId)
{
    return MoveFolder(nClientId, nTargetId, nFolderId, "lastChild");
}

bool CApiClient::MoveFolderToPrevSiblingOf(int nClientId, int nTargetId, int nFolderId)
{
    return MoveFolder(nClientId, nTargetId, nFolderId, "prevSibling");
}

bool CApiClient::MoveFolderToNextSiblingOf(int nClientId, int nTargetId, int nFolderId)
{
    return MoveFolder(nClientId, nTargetId, nFolderId, "nextSibling");
}

bool CApiClient::GetPortfolios(const QString& strPermission, int nClientId, int nPortfolioId, bool bOnlyCombine,
                               const CXmlDocument& document)
{
    Q_UNUSED(strPermission);
    return ApiGuarded(false, [&]() {
        CRestV2Client::QueryPairs query{{"only_combine", bOnlyCombine ? "true" : "false"}};
        if (nPortfolioId != -1)
            query["portfolio_id"] = std::to_string(nPortfolioId);
        const value answer = g_restClient.GetPortfolios(nClientId, query);
        const CXmlNode root = RequiredDocumentElement(document);
        ForEachObject(Details(answer, "{details:[...]}"), [&](const value& portfolio) {
            const CXmlNode element = document.CreateElement(u"portfolio");
            ReadPortfolioPayload(portfolio, element);
            const value& projects = portfolio.at("projects");
            if (projects.is_array()) {
                for (const value& project : projects.as_array()) {
                    const CXmlNode child = document.CreateElement(u"project");
                    ReadProjectPayload(project, child);
                    element.AppendChild(child);
                }
            }
            root.AppendChild(element);
        });
        return true;
    });
}

int CApiClient::CreatePortfolio(int nClientId, const QString& strName, const QString& strUuid)
{
    return ApiGuarded(-1, [&]() {
        value body = value::object();
        body["name"] = value::string(Utf8(strName));
        if (!strUuid.isEmpty())
            body["uuid"] = value::string(Utf8(strUuid));
        return DetailsInteger(g_restClient.PostPortfolio(nClientId, body), "id", "{details:{\"id\": int}}");
    });
}

int CApiClient::CreatePortfolioCall(const QString& strName, const QString& strUuid, int nClientId, int nFallback)
{
    const int nId = CreatePortfolio(nClientId, strName, strUuid);
    return nId == -1 ? nFallback : nId;
}

bool CApiClient::DeletePortfolio(int nClientId, int nPortfolioId)
{
    return ApiGuarded(false, [&]() {
        g_restClient.DeletePortfolio(nClientId, nPortfolioId);
        return true;
    });
}

bool CApiClient::DeletePortfolioCall(int nClientId, int nPortfolioId)
{
    return DeletePortfolio(nClientId, nPortfolioId);
}

bool CApiClient::RenamePortfolio(int nClientId, int nPortfolioId, const QString& strName)
{
    return ApiGuarded(false, [&]() {
        g_restClient.RenamePortfolio(nClientId, nPortfolioId, Utf8(strName));
        return true;
    });
}

bool CApiClient::ChangePortfolio(int nClientId, int nPortfolioId, const QString& strName, bool bCombine,
                                 const QString& strFolderIds, const QString& strProjectIds, bool bSendEmptyLists)
{
    return ApiGuarded(false, [&]() {
        value body = value::object();
        if (!strName.isEmpty())
            body["name"] = value::string(Utf8(strName));
        body["combine"] = value::boolean(bCombine);
        if (bSendEmptyLists || !strFolderIds.isEmpty())
            body["folderIds"] = value::string(CommaList(strFolderIds));
        if (bSendEmptyLists || !strProjectIds.isEmpty())
            body["projectIds"] = value::string(CommaList(strProjectIds));
        g_restClient.PatchPortfolio(nClientId, nPortfolioId, body);
        return true;
    });
}

bool CApiClient::SetPortfolioProjectOrder(int nClientId, const QString& strOldOrder, const QString& strNewOrder)
{
    return ApiGuarded(false, [&]() {
        g_restClient.PatchPortfolioProjectOrder(nClientId, Utf8(strOldOrder), Utf8(strNewOrder));
        return true;
    });
}

bool CApiClient::GetPortfolioConfig(int nClientId, int nPortfolioId, const CXmlDocument& document)
{
    return ApiGuarded(false, [&]() {
        g_restClient.GetPortfolioConfig(nClientId, nPortfolioId, document);
        return true;
    });
}

bool CApiClient::SetPortfolioConfig(int nClientId, int nPortfolioId, const CXmlDocument& document)
{
    return ApiGuarded(false, [&]() {
        g_restClient.PostPortfolioConfig(nClientId, nPortfolioId, document.AsNode());
        return true;
    });
}

bool CApiClient::GetPortfolioFavorites(int nClientId, int nPortfolioId, const CXmlDocument& document)
{
    return ApiGuarded(false, [&]() {
        g_restClient.GetPortfolioFavorites(nClientId, nPortfolioId, document);
        return true;
    });
}

bool CApiClient::SetPortfolioFavorites(int nClientId, int nPortfolioId, const CXmlDocument& document)
{
    return ApiGuarded(false, [&]() {
        g_restClient.PostPortfolioFavorites(nClientId, nPortfolioId, document.AsNode());
        return true;
    });
}

bool CApiClient::GetPortfolioSignature(int nClientId, int nPortfolioId, int nSignature, QString& strText)
{
    return ApiGuarded(false, [&]() {
        g_restClient.GetPortfolioSignature(nClientId, nPortfolioId, nSignature, strText);
        return true;
    });
}

bool CApiClient::SetPortfolioSignature(int nClientId, int nPortfolioId, int nSignature, const QString& strText)
{
    return ApiGuarded(false, [&]() {
        g_restClient.PostPortfolioSignature(nClientId, nPortfolioId, nSignature, strText);
        return true;
    });
}

bool CApiClient::GetProject(int nClientId, int nProjectId, int nVersionId, const CXmlDocument& document)
{
    return ApiGuarded(false, [&]() {
        CRestV2Client::QueryPairs query;
        if (nVersionId != -1)
            query["version_id"] = std::to_string(nVersionId);
        g_restClient.GetProject(nClientId, nProjectId, document, query);
        return true;
    });
}

bool CApiClient::GetProjects(int nClientId, bool bPlan, const QString& strProjectIds, const CXmlDocument& document)
{
    return ApiGuarded(false, [&]() {
        g_restClient.GetProjectsBulk(nClientId, document,
                                     {{"project_ids", CommaList(strProjectIds)}, {"plan", bPlan ? "true" : "false"}});
        return true;
    });
}

bool CApiClient::SetProject(int nClientId, int nFolderId, int nVersionId, const QString& strNotes, bool bTemplate,
                            int& nProjectId, const CXmlDocument& document)
{
    const CXmlNode root = document ? document.GetDocumentElement() : CXmlNode();
    const CXmlNode subproject = root ? root.SelectSingleNode(u"subproject[ @id = '0' ]") : CXmlNode();
    g_strRestErrorProject = subproject ? GetAttributStringXML(subproject, u"name") : QString();
    const bool bResult = ApiGuarded(false, [&]() {
        CRestV2Client::FormFields fields;
        if (nFolderId != -1)
            fields["folderId"] = std::to_string(nFolderId);
        if (nProjectId != -1)
            fields["projectId"] = std::to_string(nProjectId);
        if (nVersionId != -1)
            fields["versionId"] = std::to_string(nVersionId);
        fields["template"] = bTemplate ? "true" : "false";
        if (!strNotes.isEmpty())
            fields["notes"] = Utf8(strNotes);
        const value answer = g_restClient.PostProject(nClientId, document.AsNode(), fields);
        nProjectId = DetailsInteger(answer, "projectId", "{details:{\"projectId\": int}}");
        return true;
    });
    g_strRestErrorProject.clear();
    return bResult;
}

bool CApiClient::SetProjects(int nClientId, const QString& strNotes, const QString* pName,
                             const CXmlDocument& document)
{
    g_strRestErrorProject = pName ? *pName : QString();
    g_nRestErrorProjectTextId = 26697;
    const bool bResult = ApiGuarded(false, [&]() {
        CRestV2Client::FormFields fields;
        if (!strNotes.isEmpty())
            fields["notes"] = Utf8(strNotes);
        const value answer = g_restClient.PostProjectsBulk(nClientId, document.AsNode(), fields);
        const value& details = Details(answer, "{details:{successes,errors}}");
        if (!details.is_object() || !details.has_field("errors") || !details.at("errors").is_array() ||
            details.at("errors").size() == 0)
            return true;
        QString strText;
        ForEachObject(details.at("errors"), [&](const value& error) {
            if (const std::optional<int> nProjectId = JsonIntegerMember(error, "projectId"))
                strText += QStringLiteral("Projekt %1: ").arg(*nProjectId);
            if (error.has_field("message") && error.at("message").is_string())
                strText += Utf8ToMessageText(error.at("message").as_string());
            strText += QLatin1Char('\n');
        });
        DBReportError(strText, true);
        return false;
    });
    g_strRestErrorProject.clear();
    g_nRestErrorProjectTextId = 26690;
    return bResult;
}

bool CApiClient::IsUpdatedProject(int nClientId, int nProjectId, int nVersionId)
{
    return ApiGuarded(false, [&]() {
        return nVersionId < DetailsInteger(g_restClient.GetProjectVersion(nClientId, nProjectId), "versionId",
                                           "{details:{\"versionId\": int}}");
    });
}

bool CApiClient::DeleteProject(int nClientId, int nProjectId)
{
    return ApiGuarded(false, [&]() {
        g_restClient.DeleteProject(nClientId, nProjectId);
        return true;
    });
}

bool CApiClient::DeleteProjectCall(int nClientId, int nProjectId)
{
    return DeleteProject(nClientId, nProjectId);
}

bool CApiClient::GetProjectHistory(int nClientId, int nProjectId, const CXmlDocument& document)
{
    return ApiGuarded(false, [&]() {
        const value answer = g_restClient.GetProjectHistory(nClientId, nProjectId);
        const CXmlNode root = RequiredDocumentElement(document);
        ForEachObject(Details(answer, "{details:[...]}"), [&](const value& version) {
            const CXmlNode element = document.CreateElement(u"version");
            ReadHistoryPayload(version, element);
            root.AppendChild(element);
        });
        return true;
    });
}

namespace
{
CRestV2Client::QueryPairs AttachmentPairs(int nProjectId, int nPortfolioId)
{
    CRestV2Client::QueryPairs pairs;
    if (nProjectId != -1)
        pairs["project_id"] = std::to_string(nProjectId);
    if (nPortfolioId != -1)
        pairs["portfolio_id"] = std::to_string(nPortfolioId);
    return pairs;
}
} // namespace

bool CApiClient::SetAttachment(int nClientId, int nProjectId, int nPortfolioId, int nAttachment, CMemFile& file)
{
    return ApiGuarded(false, [&]() {
        g_restClient.PostAttachment(nClientId, nAttachment, file, AttachmentPairs(nProjectId, nPortfolioId));
        return true;
    });
}

bool CApiClient::GetAttachment(int nClientId, int nProjectId, int nPortfolioId, int nAttachment, CMemFile& file)
{
    return ApiGuarded(false, [&]() {
        g_restClient.Download(ClientsPath(nClientId) + QStringLiteral("/attachments/") + QString::number(nAttachment),
                              file, AttachmentPairs(nProjectId, nPortfolioId));
        return true;
    });
}

bool CApiClient::GetLinks(int nClientId, const CXmlDocument& document)
{
    return ApiGuarded(false, [&]() {
        const value answer = g_restClient.GetLinks(nClientId);
        const CXmlNode root = RequiredDocumentElement(document);
        ForEachObject(Details(answer, "{details:[...]}"), [&](const value& link) {
            const CXmlNode element = document.CreateElement(u"link");
            ReadLinkPayload(link, element);
            root.AppendChild(element);
        });
        return true;
    });
}

bool CApiClient::SetLink(int nClientId, const QString& strStartUuid, const QString& strFinishUuid, qint64 tStart,
                         qint64 tFinish, int nTypeLink, int nTypeDelay, qint64 nDelayTime, double dDelayRelative,
                         uint32_t nColor, bool bBold)
{
    return ApiGuarded(false, [&]() {
        value body = value::object(true);
        body["startTaskUuid"] = value::string(Utf8(strStartUuid));
        body["finishTaskUuid"] = value::string(Utf8(strFinishUuid));
        body["startDateTime"] = value::string(Utf8(FormatIsoDateTime(tStart)));
        body["finishDateTime"] = value::string(Utf8(FormatIsoDateTime(tFinish)));
        body["typeLink"] = value::number(nTypeLink);
        body["typeDelay"] = value::number(nTypeDelay);
        body["delayTime"] = value::number(static_cast<int64_t>(nDelayTime));
        body["delayRelative"] = value::number(dDelayRelative);
        body["rgbColor"] = value::number(nColor);
        body["bold"] = value::boolean(bBold);
        g_restClient.PostLink(nClientId, body);
        return true;
    });
}

bool CApiClient::DeleteLink(int nClientId, const QString& strStartUuid, const QString& strFinishUuid)
{
    return ApiGuarded(false, [&]() {
        g_restClient.DeleteLink(nClientId, Utf8(strStartUuid), Utf8(strFinishUuid));
        return true;
    });
}

bool CApiClient::GetReference(int nClientId, const CXmlDocument& document)
{
    return ApiGuarded(
        false,
        [&]() {
            g_restClient.GetReference(nClientId, document);
            return true;
        },
        false);
}

bool CApiClient::SetReference(int nClientId, const CXmlDocument& document)
{
    return ApiGuarded(false, [&]() {
        g_restClient.PostReference(nClientId, document.AsNode());
        return true;
    });
}

bool CApiClient::SetReference(int nClientId, const CXmlDocument& document, int& nNewVersionId)
{
    Q_UNUSED(nNewVersionId);
    return SetReference(nClientId, document);
}

bool CApiClient::IsUpdatedReference(int nClientId, int nVersionId)
{
    return ApiGuarded(false, [&]() {
        return nVersionId < DetailsInteger(g_restClient.GetReferenceVersion(nClientId), "versionId",
                                           "{details:{\"versionId\": int}}");
    });
}

bool CApiClient::LockReference(int nClientId)
{
    return ApiGuarded(false, [&]() {
        g_restClient.LockReference(nClientId);
        return true;
    });
}

bool CApiClient::UnlockReference(int nClientId)
{
    return ApiGuarded(false, [&]() {
        g_restClient.UnlockReference(nClientId);
        return true;
    });
}

bool CApiClient::SetConfig(int nClientId, const CXmlDocument& document)
{
    return ApiGuarded(false, [&]() {
        g_restClient.PostConfig(nClientId, document.AsNode());
        return true;
    });
}

bool CApiClient::SetFavorites(int nClientId, const CXmlDocument& document)
{
    return ApiGuarded(false, [&]() {
        g_restClient.PostFavorites(nClientId, document.AsNode());
        return true;
    });
}

bool CApiClient::SetSignature(int nClientId, int nSignature, const QString& strText)
{
    return ApiGuarded(false, [&]() {
        g_restClient.PostSignature(nClientId, nSignature, strText);
        return true;
    });
}
