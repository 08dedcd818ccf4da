// The documents that the integration server's document management holds for the open
// server project or portfolio: list, download, attach, change and delete. A change takes
// effect on the server at once: no command bracket, no undo step, the modified flag stays.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/ArrayDBDocument.h"
#include "BaseCalss/model/DmsDocument.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shape.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpFileHandlers.h"
#include "BaseMcp/tools/McpSisGate.h"
#include "foundation/McpText.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"
#include "platform/DiskFile.h"
#include "server/ApiClient.h"
#include "server/RestErrorReport.h"

#include <QDateTime>
#include <QTimeZone>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>

namespace
{
constexpr unsigned nIdsUnknownUuid = 34267;
constexpr unsigned nIdsNotAbsolute = 34418;
constexpr unsigned nIdsFileMissing = 34426;
constexpr unsigned nIdsFileExists = 34436;
constexpr unsigned nIdsNotServerProject = 34646;
constexpr unsigned nIdsPortfolioOpen = 34653;
constexpr unsigned nIdsNoServerIds = 34662;
constexpr unsigned nIdsNoPermission = 34664;
constexpr unsigned nIdsUnknownDocument = 34665;
constexpr unsigned nIdsUnknownFolder = 34666;
constexpr unsigned nIdsNothingToChange = 34667;
constexpr unsigned nIdsTooManyDocuments = 34668;
constexpr unsigned nIdsCannotWrite = 34669;
constexpr unsigned nIdsSyncFailed = 34670;
constexpr unsigned nIdsReloadFailed = 34671;
constexpr unsigned nIdsTaskOnly = 34672;
constexpr int nMaxDocuments = 10000;

const QString g_strRead = QStringLiteral("ROLE_DMS_DOCUMENT_READ");
const QString g_strCreate = QStringLiteral("ROLE_DMS_DOCUMENT_CREATE");
const QString g_strModify = QStringLiteral("ROLE_DMS_DOCUMENT_MODIFY");
const QString g_strDelete = QStringLiteral("ROLE_DMS_DOCUMENT_DELETE");

void SetError(SMcpRequest& request, const QString& strMessage, const CMcpErrorCode& code)
{
    request.strError = strMessage;
    request.strErrorCode = code;
}

bool IsPortfolio(const CKalmoroDoc& doc)
{
    return doc.m_pBase->m_pMainPack->m_bPortfolio != 0;
}

bool RequireSisDmsAccess(CKalmoroDoc& doc, SMcpRequest& request, const QString& strPermission)
{
    if (IsPortfolio(doc) && strPermission == g_strCreate) {
        SetError(request, CMcpText::Format(nIdsPortfolioOpen), MCP_ERR_PORTFOLIO_IS_OPEN);
        return false;
    }
    if (doc.m_pBase->m_typeSource != CBase::nTypeSourceFileDB) {
        SetError(request, CMcpText::Format(nIdsNotServerProject), MCP_ERR_SIS_PROJECT_NOT_OPEN);
        return false;
    }
    const int nOpenId = IsPortfolio(doc) ? doc.m_nPortfolioId : doc.m_nProjectId;
    if (nOpenId == -1 || doc.m_nClientId == -1) {
        SetError(request, CMcpText::Format(nIdsNoServerIds), MCP_ERR_SIS_PROJECT_NOT_OPEN);
        return false;
    }
    if (!doc.HasPermission(strPermission)) {
        SetError(request, CMcpText::Format(nIdsNoPermission, strPermission), MCP_ERR_SIS_PERMISSION);
        return false;
    }
    return RequireSisLogin(request, true);
}

// The folder path of every DMS folder id, names of the enclosing folders first.
QString FolderPath(const CXmlNode& folder)
{
    QString strPath = GetAttributStringXML(folder, u"name");
    for (CXmlNode up = folder.GetParentNode(); !up.IsNull() && up.GetNodeName() == u"folder"; up = up.GetParentNode())
        strPath = GetAttributStringXML(up, u"name") + QStringLiteral(" / ") + strPath;
    return strPath;
}

CMcpJson McpDmsFolderTreeJson(const CKalmoroDoc& doc)
{
    const CXmlNodeList folders =
        doc.m_pXMLFolders.IsNull() ? CXmlNodeList() : doc.m_pXMLFolders.SelectNodes(u"//folder");
    CMcpJson array = CMcpJson::array(static_cast<size_t>(folders.GetLength()));
    for (int i = 0; i < folders.GetLength(); ++i) {
        const CXmlNode folder = folders.GetItem(i);
        CMcpJson entry = CMcpJson::object();
        entry["folderId"] = CMcpJson::number(GetAttributIntXML(folder, u"id", 0));
        entry["name"] = McpJsonString(GetAttributStringXML(folder, u"name"));
        entry["path"] = McpJsonString(FolderPath(folder));
        const CXmlNode parent = folder.GetParentNode();
        if (!parent.IsNull() && parent.GetNodeName() == u"folder")
            entry["parentFolderId"] = CMcpJson::number(GetAttributIntXML(parent, u"id", 0));
        array[static_cast<size_t>(i)] = std::move(entry);
    }
    return array;
}

CXmlNode FindDmsFolder(const CKalmoroDoc& doc, int nFolderId)
{
    if (doc.m_pXMLFolders.IsNull())
        return CXmlNode();
    return doc.m_pXMLFolders.SelectSingleNode(QStringLiteral("//folder[ @id = %1 ]").arg(nFolderId));
}

// The element the document hangs on: by its UUID, else its project's pack, else the main pack.
CShape* McpDmsDocumentElement(const CKalmoroDoc& doc, const CDmsDocument& document)
{
    CPack* pMain = doc.m_pBase->m_pMainPack;
    if (!document.m_strParentUuid.isEmpty()) {
        if (CShape* pShape =
                pMain->GetUUID() == document.m_strParentUuid ? pMain : pMain->GetShapeByUUID(document.m_strParentUuid))
            return pShape;
    }
    if (CPack* pPack = doc.GetPackByProjectId(document.m_nProjectId))
        return pPack;
    return pMain;
}

CMcpJson McpDmsDocumentJson(const CKalmoroDoc& doc, const CDmsDocument& document)
{
    const CShape* pElement = McpDmsDocumentElement(doc, document);
    const CXmlNode folder = FindDmsFolder(doc, document.m_nFolderId);
    CMcpJson record = CMcpJson::object();
    record["documentId"] = CMcpJson::number(document.m_nId);
    record["projectId"] = CMcpJson::number(document.m_nProjectId);
    record["uuid"] = McpJsonString(pElement->GetUUID());
    record["elementName"] = McpJsonString(pElement->m_strName);
    record["folderId"] = CMcpJson::number(document.m_nFolderId);
    record["folderPath"] = McpJsonString(folder.IsNull() ? QString() : FolderPath(folder));
    record["name"] = McpJsonString(document.m_strName);
    record["description"] = McpJsonString(document.m_strDescription);
    record["fileSize"] = CMcpJson::number(static_cast<int64_t>(document.m_nFileSize));
    // The server's clock reading as it was sent, like every other server time (SisDateToMcp):
    // the time was read as model time, in the zone without offset.
    record["createdAt"] = McpJsonString(
        document.m_timeCreated == 0
            ? QString()
            : QDateTime::fromSecsSinceEpoch(document.m_timeCreated, QTimeZone::utc()).toString(u"dd.MM.yyyy HH:mm"));
    record["createdUserName"] = McpJsonString(document.m_strCreatedUserName);
    return record;
}

// The record of the id in the list: in a portfolio the loaded projects are tried in order.
CDmsDocument* FindInList(const CKalmoroDoc& doc, const CArrayDBDocument& list, int nDocumentId)
{
    auto find = [&](int nProjectId) -> CDmsDocument* {
        for (qsizetype i = 0; i < list.GetSize(); ++i) {
            CDmsDocument* pDocument = list.GetAt(i);
            if (pDocument->m_nId == nDocumentId && pDocument->m_nProjectId == nProjectId)
                return pDocument;
        }
        return nullptr;
    };
    if (!IsPortfolio(doc))
        return find(doc.m_nProjectId);
    for (const quint32 nProjectId : doc.m_arrProjectId) {
        if (CDmsDocument* pDocument = find(static_cast<int>(nProjectId)))
            return pDocument;
    }
    return nullptr;
}

CDmsDocument* McpFindDmsDocument(CKalmoroDoc& doc, int nDocumentId, SMcpRequest& request)
{
    CDmsDocument* pDocument = FindInList(doc, doc.m_arrDBDocument, nDocumentId);
    if (!pDocument)
        SetError(request, CMcpText::Format(nIdsUnknownDocument, nDocumentId), MCP_ERR_UNKNOWN_ID);
    return pDocument;
}

bool ReloadFolders(CKalmoroDoc& doc, SMcpRequest& request)
{
    McpClearSisError();
    if (doc.ReloadDBDmsFolders(doc.m_nClientId))
        return true;
    MapSisError(request);
    return false;
}

bool CheckFolderId(CKalmoroDoc& doc, SMcpRequest& request, int nFolderId)
{
    if (nFolderId >= 1 && !FindDmsFolder(doc, nFolderId).IsNull())
        return true;
    SetError(request, CMcpText::Format(nIdsUnknownFolder, nFolderId), MCP_ERR_UNKNOWN_ID);
    return false;
}

// Sends the differences of the changed copy to the server and reloads the list; the copy is
// discarded either way.
bool McpSyncDmsDocuments(CKalmoroDoc& doc, SMcpRequest& request, CArrayDBDocument& copy)
{
    McpClearSisError();
    doc.m_strlstMcpHinweise.RemoveAll();
    const bool bSent = doc.UpdateDBDocuments(copy, doc.m_arrDBDocument);
    copy.RemoveAll();
    if (bSent) {
        McpClearSisError();
        if (doc.ReloadDBDmsDocuments())
            return true;
        SetError(request, CMcpText::Format(nIdsReloadFailed), MCP_ERR_SIS_REQUEST_FAILED);
        return false;
    }
    if (!g_strMcpRestError.isEmpty())
        MapSisError(request);
    else
        SetError(request,
                 CMcpText::Format(nIdsSyncFailed, JoinStringList(doc.m_strlstMcpHinweise, QStringLiteral("; "))),
                 MCP_ERR_SIS_REQUEST_FAILED);
    doc.m_strlstMcpHinweise.RemoveAll();
    return false;
}

// An absolute path of this system: it begins at the root.
bool McpCheckAbsolutePath(const QString& strPath, SMcpRequest& request)
{
    if (strPath.size() >= 2 && strPath.startsWith(u'/'))
        return true;
    request.strError = CMcpText::Format(nIdsNotAbsolute, strPath);
    return false;
}

bool McpCheckLocalFile(const QString& strPath, SMcpRequest& request)
{
    if (!McpCheckAbsolutePath(strPath, request))
        return false;
    const QFileInfo info(strPath);
    if (info.exists() && info.isReadable() && !info.isDir())
        return true;
    request.strError = CMcpText::Format(nIdsFileMissing, strPath);
    return false;
}

CShape* FindElement(CKalmoroDoc& doc, const QString& strUuid)
{
    CPack* pMain = doc.m_pBase->m_pMainPack;
    if (pMain->GetUUID() == strUuid)
        return pMain;
    return pMain->GetShapeByUUID(strUuid);
}

void AddNote(CKalmoroDoc& doc, CMcpJson& result)
{
    McpJsonAddStringList(result, u"note", doc.m_strlstMcpHinweise);
    doc.m_strlstMcpHinweise.RemoveAll();
}
} // namespace

void McpSisDocumentList(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    const QString strUuid = McpArgString(request.arguments, u"uuid");
    if (!RequireSisDmsAccess(doc, request, g_strRead))
        return;
    CShape* pElement = nullptr;
    if (!strUuid.isEmpty()) {
        pElement = FindElement(doc, strUuid);
        if (!pElement) {
            SetError(request, CMcpText::Format(nIdsUnknownUuid, strUuid), MCP_ERR_UNKNOWN_UUID);
            return;
        }
    }
    if (!ReloadFolders(doc, request))
        return;
    McpClearSisError();
    if (!doc.ReloadDBDmsDocuments()) {
        MapSisError(request);
        return;
    }
    CMcpJson documents = CMcpJson::array();
    size_t nCount = 0;
    for (qsizetype i = 0; i < doc.m_arrDBDocument.GetSize(); ++i) {
        const CDmsDocument& document = *doc.m_arrDBDocument.GetAt(i);
        if (pElement && McpDmsDocumentElement(doc, document) != pElement)
            continue;
        if (nCount + 1 > size_t(nMaxDocuments)) {
            request.strError =
                CMcpText::Format(nIdsTooManyDocuments, int(doc.m_arrDBDocument.GetSize()), nMaxDocuments);
            return;
        }
        documents[nCount++] = McpDmsDocumentJson(doc, document);
    }
    CMcpJson result = CMcpJson::object();
    McpAddSisSession(result);
    result["projectId"] = CMcpJson::number(doc.m_nProjectId);
    if (IsPortfolio(doc))
        result["portfolioId"] = CMcpJson::number(doc.m_nPortfolioId);
    result["folders"] = McpDmsFolderTreeJson(doc);
    result["documents"] = std::move(documents);
    request.result = std::move(result);
}

void McpSisDocumentGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    int nDocumentId = -1;
    if (!McpSisArgInt(request, u"documentId", -1, nDocumentId))
        return;
    const QString strPath = McpArgString(request.arguments, u"path");
    const bool bOverwrite = McpArgBool(request.arguments, u"overwrite", false);
    if (!RequireSisDmsAccess(doc, request, g_strRead) || !McpCheckAbsolutePath(strPath, request))
        return;
    if (QFileInfo::exists(strPath) && !bOverwrite) {
        request.strError = CMcpText::Format(nIdsFileExists, strPath);
        return;
    }
    const CDmsDocument* pDocument = McpFindDmsDocument(doc, nDocumentId, request);
    if (!pDocument)
        return;
    const QString strPart = strPath + QStringLiteral(".part");
    qint64 nWritten = 0;
    bool bLoaded = false;
    {
        CDiskFile file;
        if (!file.Open(strPart, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
            request.strError = CMcpText::Format(nIdsCannotWrite, strPath);
            return;
        }
        McpClearSisError();
        bLoaded = g_apiClient.GetDmsDocument(g_nClientId, pDocument->m_nProjectId, pDocument->m_nId, file);
        nWritten = file.GetLength();
        file.Close();
    }
    if (!bLoaded) {
        QFile::remove(strPart);
        MapSisError(request);
        return;
    }
    // rename() replaces the target in one step: no partly written target is ever seen.
    if (std::rename(QFile::encodeName(strPart).constData(), QFile::encodeName(strPath).constData()) != 0) {
        QFile::remove(strPart);
        request.strError = CMcpText::Format(nIdsCannotWrite, strPath);
        return;
    }
    CMcpJson result = McpDmsDocumentJson(doc, *pDocument);
    result["path"] = McpJsonString(strPath);
    result["bytesWritten"] = CMcpJson::number(static_cast<int64_t>(nWritten));
    request.result = std::move(result);
}

void McpSisDocumentCreate(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    const QString strPath = McpArgString(request.arguments, u"path");
    int nFolderId = -1;
    if (!McpSisArgInt(request, u"folderId", -1, nFolderId))
        return;
    const QString strUuid = McpArgString(request.arguments, u"uuid");
    const QString strDescription = McpArgString(request.arguments, u"description");
    if (!RequireSisDmsAccess(doc, request, g_strCreate) || !McpCheckLocalFile(strPath, request))
        return;
    CShape* pElement = strUuid.isEmpty() ? doc.m_pBase->m_pMainPack : FindElement(doc, strUuid);
    if (!pElement) {
        SetError(request, CMcpText::Format(nIdsUnknownUuid, strUuid), MCP_ERR_UNKNOWN_UUID);
        return;
    }
    if (!ReloadFolders(doc, request) || !CheckFolderId(doc, request, nFolderId))
        return;
    QSet<int> known;
    for (qsizetype i = 0; i < doc.m_arrDBDocument.GetSize(); ++i)
        known.insert(doc.m_arrDBDocument.GetAt(i)->m_nId);
    CArrayDBDocument copy;
    copy.Copy(doc.m_arrDBDocument);
    auto* pNew = new CDmsDocument;
    const CPack* pProject = pElement->GetProject();
    pNew->m_nId = -1;
    pNew->m_nProjectId = doc.GetProjectId(pProject ? pProject->m_nId : doc.m_pBase->m_pMainPack->m_nId);
    pNew->m_nFolderId = nFolderId;
    pNew->m_strParentUuid = pElement->GetUUID();
    pNew->m_strName = QFileInfo(strPath).fileName();
    pNew->m_strDescription = strDescription;
    pNew->m_strLocalFile = strPath;
    copy.Add(pNew);
    if (!McpSyncDmsDocuments(doc, request, copy)) {
        if (request.strErrorCode == MCP_ERR_SIS_NOT_FOUND.View() && pElement->IsPack())
            request.strError = CMcpText::Format(nIdsTaskOnly);
        return;
    }
    const CDmsDocument* pCreated = nullptr;
    for (qsizetype i = 0; i < doc.m_arrDBDocument.GetSize(); ++i) {
        if (!known.contains(doc.m_arrDBDocument.GetAt(i)->m_nId))
            pCreated = doc.m_arrDBDocument.GetAt(i);
    }
    if (!pCreated) {
        SetError(request, CMcpText::Format(nIdsReloadFailed), MCP_ERR_SIS_REQUEST_FAILED);
        return;
    }
    CMcpJson result = McpDmsDocumentJson(doc, *pCreated);
    AddNote(doc, result);
    request.result = std::move(result);
}

void McpSisDocumentUpdate(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    int nDocumentId = -1;
    if (!McpSisArgInt(request, u"documentId", -1, nDocumentId))
        return;
    const bool bDescription = McpArgPresent(request.arguments, u"description");
    const bool bFolder = McpArgPresent(request.arguments, u"folderId");
    const bool bPath = McpArgPresent(request.arguments, u"path");
    const QString strDescription = McpArgString(request.arguments, u"description");
    int nFolderId = -1;
    if (!McpSisArgInt(request, u"folderId", -1, nFolderId))
        return;
    const QString strPath = McpArgString(request.arguments, u"path");
    if (!bDescription && !bFolder && !bPath) {
        SetError(request, CMcpText::Format(nIdsNothingToChange), MCP_ERR_MISSING_REQUIRED);
        return;
    }
    if (!RequireSisDmsAccess(doc, request, g_strModify) || (bPath && !McpCheckLocalFile(strPath, request)))
        return;
    if (bFolder && (!ReloadFolders(doc, request) || !CheckFolderId(doc, request, nFolderId)))
        return;
    const CDmsDocument* pDocument = McpFindDmsDocument(doc, nDocumentId, request);
    if (!pDocument)
        return;
    if ((bDescription && strDescription != pDocument->m_strDescription) ||
        (bFolder && nFolderId != pDocument->m_nFolderId)) {
        CArrayDBDocument copy;
        copy.Copy(doc.m_arrDBDocument);
        CDmsDocument* pChanged = FindInList(doc, copy, nDocumentId);
        if (bDescription)
            pChanged->m_strDescription = strDescription;
        if (bFolder)
            pChanged->m_nFolderId = nFolderId;
        if (!McpSyncDmsDocuments(doc, request, copy))
            return;
        pDocument = McpFindDmsDocument(doc, nDocumentId, request);
        if (!pDocument)
            return;
    }
    if (bPath) {
        CArrayDBDocument copy;
        copy.Copy(doc.m_arrDBDocument);
        CDmsDocument* pChanged = FindInList(doc, copy, nDocumentId);
        pChanged->m_strLocalFile = strPath;
        pChanged->m_strName = QFileInfo(strPath).fileName();
        if (!McpSyncDmsDocuments(doc, request, copy))
            return;
        pDocument = McpFindDmsDocument(doc, nDocumentId, request);
        if (!pDocument)
            return;
    }
    CMcpJson result = McpDmsDocumentJson(doc, *pDocument);
    AddNote(doc, result);
    request.result = std::move(result);
}

void McpSisDocumentDelete(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    int nDocumentId = -1;
    if (!McpSisArgInt(request, u"documentId", -1, nDocumentId))
        return;
    if (!RequireSisDmsAccess(doc, request, g_strDelete))
        return;
    const CDmsDocument* pDocument = McpFindDmsDocument(doc, nDocumentId, request);
    if (!pDocument)
        return;
    const CShape* pElement = McpDmsDocumentElement(doc, *pDocument);
    const QString strElementUuid = pElement->GetUUID();
    CArrayDBDocument copy;
    copy.Copy(doc.m_arrDBDocument);
    CDmsDocument* pRemoved = FindInList(doc, copy, nDocumentId);
    copy.Remove(pRemoved);
    delete pRemoved;
    if (!McpSyncDmsDocuments(doc, request, copy))
        return;
    int nRemaining = 0;
    for (qsizetype i = 0; i < doc.m_arrDBDocument.GetSize(); ++i) {
        if (McpDmsDocumentElement(doc, *doc.m_arrDBDocument.GetAt(i))->GetUUID() == strElementUuid)
            ++nRemaining;
    }
    CMcpJson result = CMcpJson::object();
    result["documentId"] = CMcpJson::number(nDocumentId);
    result["deleted"] = CMcpJson::boolean(true);
    result["remaining"] = CMcpJson::number(nRemaining);
    AddNote(doc, result);
    request.result = std::move(result);
}
