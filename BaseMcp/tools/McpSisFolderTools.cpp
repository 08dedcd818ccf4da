// The project folder tree of the integration server and the projects in it: list, create,
// rename, move and delete folders, and delete a project. Only the server changes: no
// command bracket, no undo step.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpSisGate.h"
#include "foundation/McpText.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"
#include "server/ApiClient.h"
#include "server/RestErrorReport.h"

namespace
{
constexpr unsigned nIdsUnknownProject = 34649;
constexpr unsigned nIdsUnknownFolder = 34686;
constexpr unsigned nIdsEmptyName = 34687;
constexpr unsigned nIdsNotEmpty = 34688;
constexpr unsigned nIdsCycle = 34689;
constexpr unsigned nIdsCreateFailed = 34690;
constexpr unsigned nIdsNotFoundAgain = 34691;
constexpr unsigned nIdsProjectOpen = 34692;

const QString g_strProjectRead = QStringLiteral("ProjectRead");

void SetError(SMcpRequest& request, const QString& strMessage, const CMcpErrorCode& code)
{
    request.strError = strMessage;
    request.strErrorCode = code;
}

QString FolderXPath(int nFolderId)
{
    return QStringLiteral("//folder[ @id = %1 ]").arg(nFolderId);
}

// A new folder tree of the client for the permission; on failure the mapped error.
bool McpReadSisFolders(SMcpRequest& request, const QString& strPermission, CXmlDocument& tree)
{
    tree = CXmlDocument::Create();
    InitDocumentXML(tree, u"clients");
    McpClearSisError();
    if (g_apiClient.GetFolders(strPermission, g_nClientId, tree))
        return true;
    MapSisError(request);
    return false;
}

// The folder of the id in a tree read with ProjectRead; null with "unknown_id" when the id
// is below 1 or not in the tree, or with the mapped error when the tree cannot be read.
CXmlNode McpFindSisFolder(SMcpRequest& request, int nFolderId, CXmlDocument& tree)
{
    if (!McpReadSisFolders(request, g_strProjectRead, tree))
        return CXmlNode();
    const CXmlNode folder = nFolderId >= 1 ? tree.SelectSingleNode(FolderXPath(nFolderId)) : CXmlNode();
    if (folder.IsNull())
        SetError(request, CMcpText::Format(nIdsUnknownFolder, nFolderId), MCP_ERR_UNKNOWN_ID);
    return folder;
}

int CountChildElements(const CXmlNode& parent, QStringView strName)
{
    int nCount = 0;
    for (CXmlNode child = parent.GetFirstChildElement(strName); !child.IsNull();
         child = child.GetNextSiblingElement(strName))
        ++nCount;
    return nCount;
}

CMcpJson McpSisFolderJson(const CXmlNode& folder)
{
    CMcpJson record = CMcpJson::object();
    const QString strName = GetAttributStringXML(folder, u"name");
    QString strPath = strName;
    int nDepth = 0;
    const CXmlNode parent = folder.GetParentNode();
    for (CXmlNode up = parent; !up.IsNull() && up.GetNodeName() == u"folder"; up = up.GetParentNode()) {
        strPath = GetAttributStringXML(up, u"name") + QStringLiteral(" / ") + strPath;
        ++nDepth;
    }
    record["folderId"] = CMcpJson::number(GetAttributIntXML(folder, u"id", 0));
    record["uuid"] = McpJsonString(GetAttributStringXML(folder, u"uuid"));
    record["name"] = McpJsonString(strName);
    record["description"] = McpJsonString(GetAttributStringXML(folder, u"description"));
    record["path"] = McpJsonString(strPath);
    record["depth"] = CMcpJson::number(nDepth);
    record["projectCount"] = CMcpJson::number(CountChildElements(folder, u"project"));
    record["folderCount"] = CMcpJson::number(CountChildElements(folder, u"folder"));
    record["left"] = CMcpJson::number(GetAttributIntXML(folder, u"left", 0));
    record["right"] = CMcpJson::number(GetAttributIntXML(folder, u"right", 0));
    if (!parent.IsNull() && parent.GetNodeName() == u"folder")
        record["parentFolderId"] = CMcpJson::number(GetAttributIntXML(parent, u"id", 0));
    return record;
}

// After a change: the folder's record from a tree read anew. The change itself already
// took effect on the server when this fails.
void McpSisFolderResult(SMcpRequest& request, int nFolderId)
{
    CXmlDocument tree = CXmlDocument::Create();
    InitDocumentXML(tree, u"clients");
    McpClearSisError();
    if (g_apiClient.GetFolders(g_strProjectRead, g_nClientId, tree)) {
        const CXmlNode folder = tree.SelectSingleNode(FolderXPath(nFolderId));
        if (!folder.IsNull()) {
            request.result = McpSisFolderJson(folder);
            return;
        }
    }
    SetError(request, CMcpText::Format(nIdsNotFoundAgain), MCP_ERR_SIS_REQUEST_FAILED);
}

using PfnMoveFolder = bool (CApiClient::*)(int, int, int);

PfnMoveFolder MoveOperation(const QString& strPosition)
{
    if (strPosition == u"first_child")
        return &CApiClient::MoveFolderToFirstChildOf;
    if (strPosition == u"last_child")
        return &CApiClient::MoveFolderToLastChildOf;
    if (strPosition == u"prev_sibling")
        return &CApiClient::MoveFolderToPrevSiblingOf;
    if (strPosition == u"next_sibling")
        return &CApiClient::MoveFolderToNextSiblingOf;
    return &CApiClient::MoveFolderToLastChildOf;
}

// The project is the open document's server project, or one of its open server portfolio.
bool IsOpenProject(const CKalmoroDoc& doc, int nProjectId)
{
    if (!doc.m_pBase || doc.m_pBase->m_typeSource != 6 || g_nClientId != doc.m_nClientId)
        return false;
    // The loaded-project list counts only while a portfolio is open: a project opened later
    // leaves the list of the former portfolio behind.
    return nProjectId == doc.m_nProjectId || (doc.m_pBase->m_pMainPack->m_bPortfolio && nProjectId >= 0 &&
                                              doc.m_arrProjectId.contains(static_cast<quint32>(nProjectId)));
}
} // namespace

void McpSisFolderList(CKalmoroDoc*, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    QString strPermission = McpArgString(request.arguments, u"permission");
    if (strPermission.isEmpty())
        strPermission = QStringLiteral("project_read");
    if (!RequireSisLogin(request, true))
        return;
    CXmlDocument tree;
    if (!McpReadSisFolders(request, McpSisPermission(strPermission), tree))
        return;
    CMcpJson result = CMcpJson::object();
    McpAddSisSession(result);
    result["permission"] = McpJsonString(strPermission);
    const CXmlNodeList folders = tree.SelectNodes(u"//folder");
    CMcpJson records = CMcpJson::array(static_cast<size_t>(folders.GetLength()));
    for (int i = 0; i < folders.GetLength(); ++i)
        records[static_cast<size_t>(i)] = McpSisFolderJson(folders.GetItem(i));
    result["folders"] = std::move(records);
    request.result = std::move(result);
}

void McpSisFolderCreate(CKalmoroDoc*, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    const QString strName = McpArgString(request.arguments, u"name").trimmed();
    int nParentId = -1;
    if (!McpSisArgInt(request, u"parentFolderId", -1, nParentId))
        return;
    if (strName.isEmpty()) {
        SetError(request, CMcpText::Format(nIdsEmptyName), MCP_ERR_MIN_LENGTH);
        return;
    }
    if (!RequireSisLogin(request, true))
        return;
    CXmlDocument tree;
    if (McpFindSisFolder(request, nParentId, tree).IsNull())
        return;
    McpClearSisError();
    const int nFolderId = g_apiClient.CreateFolderCall(strName, g_nClientId, nParentId, -1);
    if (nFolderId == -1) {
        if (!g_strMcpRestError.isEmpty())
            MapSisError(request);
        else
            SetError(request, CMcpText::Format(nIdsCreateFailed, strName), MCP_ERR_SIS_REQUEST_FAILED);
        return;
    }
    McpSisFolderResult(request, nFolderId);
}

void McpSisFolderUpdate(CKalmoroDoc*, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    int nFolderId = -1;
    if (!McpSisArgInt(request, u"folderId", -1, nFolderId))
        return;
    const QString strName = McpArgString(request.arguments, u"name").trimmed();
    if (strName.isEmpty()) {
        SetError(request, CMcpText::Format(nIdsEmptyName), MCP_ERR_MIN_LENGTH);
        return;
    }
    if (!RequireSisLogin(request, true))
        return;
    CXmlDocument tree;
    const CXmlNode folder = McpFindSisFolder(request, nFolderId, tree);
    if (folder.IsNull())
        return;
    if (GetAttributStringXML(folder, u"name") == strName) {
        request.result = McpSisFolderJson(folder);
        return;
    }
    McpClearSisError();
    if (!g_apiClient.RenameFolder(g_nClientId, nFolderId, strName)) {
        MapSisError(request);
        return;
    }
    McpSisFolderResult(request, nFolderId);
}

void McpSisFolderMove(CKalmoroDoc*, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    int nFolderId = -1;
    if (!McpSisArgInt(request, u"folderId", -1, nFolderId))
        return;
    int nTargetId = -1;
    if (!McpSisArgInt(request, u"targetFolderId", -1, nTargetId))
        return;
    const PfnMoveFolder pfnMove = MoveOperation(McpArgString(request.arguments, u"position"));
    if (!RequireSisLogin(request, true))
        return;
    CXmlDocument tree;
    const CXmlNode folder = McpFindSisFolder(request, nFolderId, tree);
    if (folder.IsNull())
        return;
    if (nTargetId < 1 || tree.SelectSingleNode(FolderXPath(nTargetId)).IsNull()) {
        SetError(request, CMcpText::Format(nIdsUnknownFolder, nTargetId), MCP_ERR_UNKNOWN_ID);
        return;
    }
    if (nTargetId == nFolderId ||
        !folder.SelectSingleNode(QStringLiteral(".//folder[ @id = %1 ]").arg(nTargetId)).IsNull()) {
        SetError(request, CMcpText::Format(nIdsCycle, nFolderId, nTargetId), MCP_ERR_SIS_FOLDER_CYCLE);
        return;
    }
    McpClearSisError();
    if (!(g_apiClient.*pfnMove)(g_nClientId, nTargetId, nFolderId)) {
        MapSisError(request);
        return;
    }
    McpSisFolderResult(request, nFolderId);
}

void McpSisFolderDelete(CKalmoroDoc*, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    int nFolderId = -1;
    if (!McpSisArgInt(request, u"folderId", -1, nFolderId))
        return;
    if (!RequireSisLogin(request, true))
        return;
    CXmlDocument tree;
    const CXmlNode folder = McpFindSisFolder(request, nFolderId, tree);
    if (folder.IsNull())
        return;
    const int nFolders = CountChildElements(folder, u"folder");
    const int nProjects = CountChildElements(folder, u"project");
    if (nFolders > 0 || nProjects > 0) {
        SetError(request, CMcpText::Format(nIdsNotEmpty, nFolderId, nFolders, nProjects), MCP_ERR_SIS_FOLDER_NOT_EMPTY);
        return;
    }
    McpClearSisError();
    if (!g_apiClient.DeleteFolderCall(g_nClientId, nFolderId)) {
        MapSisError(request);
        return;
    }
    CMcpJson result = CMcpJson::object();
    result["folderId"] = CMcpJson::number(nFolderId);
    result["deleted"] = CMcpJson::boolean(true);
    request.result = std::move(result);
}

void McpSisProjectDelete(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    int nProjectId = -1;
    if (!McpSisArgInt(request, u"projectId", -1, nProjectId))
        return;
    if (pDoc && IsOpenProject(*pDoc, nProjectId)) {
        SetError(request, CMcpText::Format(nIdsProjectOpen, nProjectId), MCP_ERR_SIS_PROJECT_IS_OPEN);
        return;
    }
    if (!RequireSisLogin(request, true))
        return;
    CXmlDocument tree;
    if (!McpReadSisFolders(request, g_strProjectRead, tree))
        return;
    if (nProjectId < 1 || tree.SelectSingleNode(QStringLiteral("//project[ @id = %1 ]").arg(nProjectId)).IsNull()) {
        SetError(request, CMcpText::Format(nIdsUnknownProject, g_nClientId, nProjectId), MCP_ERR_UNKNOWN_ID);
        return;
    }
    McpClearSisError();
    if (!g_apiClient.DeleteProjectCall(g_nClientId, nProjectId)) {
        MapSisError(request);
        return;
    }
    CMcpJson result = CMcpJson::object();
    result["projectId"] = CMcpJson::number(nProjectId);
    result["deleted"] = CMcpJson::boolean(true);
    request.result = std::move(result);
}
