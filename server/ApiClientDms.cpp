// Document management: folders, permissions and documents of the server's projects.
#include "server/ApiClient.h"

#include "server/ApiGuard.h"
#include "server/NestedFolderPlacement.h"
#include "server/PayloadReaders.h"
#include "server/RestText.h"
#include "server/RestV2Client.h"

#include "foundation/XmlHelpers.h"

#include <cpprest/json.h>

using web::json::value;

namespace
{
CXmlNode RootOf(const CXmlDocument& document)
{
    const CXmlNode root = document.GetDocumentElement();
    if (!root)
        ThrowXmlPointerError(QStringLiteral("document element"));
    return root;
}

void RemoveChildren(const CXmlDocument& document)
{
    const CXmlNode root = RootOf(document);
    while (const CXmlNode child = root.GetFirstChild())
        root.RemoveChild(child);
}

const web::json::array* ListOf(const value& answer)
{
    if (!answer.is_object() || !answer.has_field("details") || !answer.at("details").is_array())
        return nullptr;
    return &answer.at("details").as_array();
}
} // namespace

bool CApiClient::GetDmsFolders(int nClientId, const CXmlDocument& document)
{
    return ApiGuarded(false, [&]() {
        RemoveChildren(document);
        const value answer = g_restClient.GetDmsFolders(nClientId);
        const web::json::array* pList = ListOf(answer);
        if (!pList)
            return true;
        CNestedFolderPlacement placement(RootOf(document));
        for (const value& folder : *pList) {
            if (!folder.is_object())
                continue;
            const int nLeft = folder.at("left").as_integer();
            const int nRight = folder.at("right").as_integer();
            const CXmlNode element = document.CreateElement(u"folder");
            ReadFolderPayload(folder, element);
            placement.Place(element, nLeft, nRight);
        }
        return true;
    });
}

bool CApiClient::GetPermissions(int nClientId, const CXmlDocument& document)
{
    return ApiGuarded(false, [&]() {
        RemoveChildren(document);
        const value answer = g_restClient.GetPermissions(nClientId);
        const web::json::array* pList = ListOf(answer);
        if (!pList)
            return true;
        const CXmlNode root = RootOf(document);
        for (const value& permission : *pList) {
            if (!permission.is_object())
                continue;
            const CXmlNode element = document.CreateElement(u"permission");
            for (const char* pszKey : {"name", "value"}) {
                if (permission.has_field(pszKey) && permission.at(pszKey).is_string())
                    SetAttributStringXML(element, QString::fromLatin1(pszKey), Utf8ToText(permission.at(pszKey).as_string()));
            }
            root.AppendChild(element);
        }
        return true;
    });
}

bool CApiClient::GetDmsDocumentsCall(int nClientId, const QString& strProjectIds, const CXmlDocument& document)
{
    return ApiGuarded(false, [&]() {
        const std::string strList = TextToUtf8(QString(strProjectIds).replace(QLatin1Char(' '), QLatin1Char(',')));
        CRestV2Client::QueryPairs query;
        if (!strList.empty())
            query["project_ids"] = strList;
        const value answer = g_restClient.GetDmsDocuments(nClientId, query);
        const web::json::array* pList = ListOf(answer);
        if (!pList)
            return true;
        const CXmlNode root = RootOf(document);
        for (const value& entry : *pList) {
            if (!entry.is_object())
                continue;
            const CXmlNode element = document.CreateElement(u"document");
            ReadDocumentPayload(entry, element);
            root.AppendChild(element);
        }
        return true;
    });
}

bool CApiClient::AddDmsDocumentCall(int nClientId, int nProjectId, int nFolderId, const QString& strParentUuid,
                                    CFile* pFile, const QString& strName, const QString& strDescription)
{
    return ApiGuarded(false, [&]() {
        g_restClient.UploadDmsDocument(nClientId, nProjectId, nFolderId, strParentUuid, pFile, strName, strDescription);
        return true;
    });
}

bool CApiClient::UpdateDmsDocumentCall(int nClientId, int nProjectId, int nDocumentId, CFile* pFile,
                                       const QString& strName, const QString& strDescription)
{
    return ApiGuarded(false, [&]() {
        g_restClient.UpdateDmsDocument(nClientId, nProjectId, nDocumentId, pFile, strName, strDescription);
        return true;
    });
}

bool CApiClient::UpdateDmsDocumentParentCall(int nClientId, int nProjectId, int nDocumentId, int nFolderId,
                                             const QString& strDescription)
{
    return ApiGuarded(false, [&]() {
        g_restClient.UpdateDmsDocumentParent(nClientId, nProjectId, nDocumentId, nFolderId, QString(), QString(),
                                             strDescription);
        return true;
    });
}

bool CApiClient::GetDmsDocument(int nClientId, int nProjectId, int nDocumentId, CFile& file)
{
    return ApiGuarded(false, [&]() {
        g_restClient.DownloadDmsDocument(nClientId, nProjectId, nDocumentId, file);
        return true;
    });
}

bool CApiClient::DeleteDmsDocument(int nClientId, int nProjectId, int nDocumentId)
{
    return ApiGuarded(false, [&]() {
        g_restClient.DeleteDmsDocument(nClientId, nProjectId, nDocumentId);
        return true;
    });
}
