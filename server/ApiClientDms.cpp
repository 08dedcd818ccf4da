// Document management: folders, permissions and documents of the server's projects.
#include "server/ApiClient.h"

#include "server/PayloadReaders.h"
#include "server/RestErrorReport.h"
#include "server/RestText.h"
#include "server/RestV2Client.h"

#include "foundation/XmlHelpers.h"

#include <cpprest/json.h>

#include <vector>

using web::json::value;

namespace
{
template <typename Body> bool GuardedCall(Body&& body)
{
    try {
        body();
        return true;
    } catch (const CXmlError& error) {
        DBReportError(error.GetCodeMeaning(), true);
    } catch (const std::exception& error) {
        DBReportException(error, true);
    } catch (...) {
        DBReportUnknownException(true);
    }
    return false;
}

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
    return GuardedCall([&]() {
        RemoveChildren(document);
        const value answer = g_restClient.GetDmsFolders(nClientId);
        const web::json::array* pList = ListOf(answer);
        if (!pList)
            return;
        const CXmlNode root = RootOf(document);
        // Placed under the innermost enclosing folder already present, as a search of the
        // whole document would: an index of bounds instead of one search per folder.
        struct SPlaced {
            int nLeft;
            int nRight;
            CXmlNode node;
        };
        std::vector<SPlaced> placed;
        for (const value& folder : *pList) {
            if (!folder.is_object())
                continue;
            const int nLeft = folder.at("left").as_integer();
            const int nRight = folder.at("right").as_integer();
            CXmlNode parent = root;
            int nBest = 0;
            for (const SPlaced& candidate : placed) {
                if (candidate.nLeft < nLeft && candidate.nRight > nRight && candidate.nLeft > nBest) {
                    parent = candidate.node;
                    nBest = candidate.nLeft;
                }
            }
            const CXmlNode element = document.CreateElement(u"folder");
            ReadFolderPayload(folder, element);
            parent.AppendChild(element);
            placed.push_back({GetAttributIntXML(element, u"left", 0), GetAttributIntXML(element, u"right", 0), element});
        }
    });
}

bool CApiClient::GetPermissions(int nClientId, const CXmlDocument& document)
{
    return GuardedCall([&]() {
        RemoveChildren(document);
        const value answer = g_restClient.GetPermissions(nClientId);
        const web::json::array* pList = ListOf(answer);
        if (!pList)
            return;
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
    });
}

bool CApiClient::GetDmsDocumentsCall(int nClientId, const QString& strProjectIds, const CXmlDocument& document)
{
    return GuardedCall([&]() {
        const std::string strList = TextToUtf8(QString(strProjectIds).replace(QLatin1Char(' '), QLatin1Char(',')));
        CRestV2Client::QueryPairs query;
        if (!strList.empty())
            query["project_ids"] = strList;
        const value answer = g_restClient.GetDmsDocuments(nClientId, query);
        const web::json::array* pList = ListOf(answer);
        if (!pList)
            return;
        const CXmlNode root = RootOf(document);
        for (const value& entry : *pList) {
            if (!entry.is_object())
                continue;
            const CXmlNode element = document.CreateElement(u"document");
            ReadDocumentPayload(entry, element);
            root.AppendChild(element);
        }
    });
}

bool CApiClient::AddDmsDocumentCall(int nClientId, int nProjectId, int nFolderId, const QString& strParentUuid,
                                    CFile* pFile, const QString& strName, const QString& strDescription)
{
    return GuardedCall([&]() {
        g_restClient.UploadDmsDocument(nClientId, nProjectId, nFolderId, strParentUuid, pFile, strName, strDescription);
    });
}

bool CApiClient::UpdateDmsDocumentCall(int nClientId, int nProjectId, int nDocumentId, CFile* pFile,
                                       const QString& strName, const QString& strDescription)
{
    return GuardedCall(
        [&]() { g_restClient.UpdateDmsDocument(nClientId, nProjectId, nDocumentId, pFile, strName, strDescription); });
}

bool CApiClient::UpdateDmsDocumentParentCall(int nClientId, int nProjectId, int nDocumentId, int nFolderId,
                                             const QString& strDescription)
{
    return GuardedCall([&]() {
        g_restClient.UpdateDmsDocumentParent(nClientId, nProjectId, nDocumentId, nFolderId, QString(), QString(),
                                             strDescription);
    });
}

bool CApiClient::GetDmsDocument(int nClientId, int nProjectId, int nDocumentId, CFile& file)
{
    return GuardedCall([&]() { g_restClient.DownloadDmsDocument(nClientId, nProjectId, nDocumentId, file); });
}

bool CApiClient::DeleteDmsDocument(int nClientId, int nProjectId, int nDocumentId)
{
    return GuardedCall([&]() { g_restClient.DeleteDmsDocument(nClientId, nProjectId, nDocumentId); });
}
