// The projects and resource pools of the integration server: list, open, save, save as,
// the client list and the switch of the program's pool to a client's server pool.
#include "BaseMcp/tools/McpSisProject.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/files/MapLock.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/TreeUuids.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpPoolWorkUnit.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpFileHandlers.h"
#include "BaseMcp/tools/McpSisGate.h"
#include "foundation/McpText.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/SisDocumentReference.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"
#include "server/ApiClient.h"
#include "server/RestErrorReport.h"

#include <memory>
#include <optional>

namespace
{
constexpr unsigned nIdsUnsavedChanges = 34285;
constexpr unsigned nIdsPoolUnitOpen = 34446;
constexpr unsigned nIdsDocumentNotEmpty = 34447;
constexpr unsigned nIdsNotServerProject = 34646;
constexpr unsigned nIdsReadOnly = 34647;
constexpr unsigned nIdsTemplate = 34648;
constexpr unsigned nIdsUnknownProject = 34649;
constexpr unsigned nIdsLockNotGranted = 34650;
constexpr unsigned nIdsTooManyProjects = 34651;
constexpr unsigned nIdsOpenFailed = 34652;
constexpr unsigned nIdsPortfolioOpen = 34653;
constexpr unsigned nIdsUnknownClient = 34654;
constexpr unsigned nIdsPoolLoadFailed = 34655;
constexpr unsigned nIdsPoolTooNew = 34656;
constexpr int nMaxProjects = 10000;
constexpr int nPoolFormatVersion = 5;
constexpr int nLockOptimistic = 1;
constexpr int nLockPessimistic = 0;

void SetError(SMcpRequest& request, const QString& strMessage, const CMcpErrorCode& code)
{
    request.strError = strMessage;
    request.strErrorCode = code;
}

const char16_t* LockKeyword(int nTypeLock)
{
    return nTypeLock == nLockPessimistic ? u"pessimistic" : u"optimistic";
}

bool IsPortfolio(const CKalmoroDoc& doc)
{
    return doc.m_pBase->m_pMainPack->m_bPortfolio != 0;
}

bool IsServerProject(const CKalmoroDoc& doc)
{
    return doc.m_pBase->m_typeSource == CBase::nTypeSourceFileDB && doc.m_nProjectId != -1;
}

bool IsEmptyDocument(const CKalmoroDoc& doc)
{
    return doc.GetPathName().isEmpty() && !doc.IsModified();
}

CMcpJson FolderJson(const CXmlNode& folder)
{
    CMcpJson record = CMcpJson::object();
    record["folderId"] = CMcpJson::number(GetAttributIntXML(folder, u"id", 0));
    record["name"] = McpJsonString(GetAttributStringXML(folder, u"name"));
    record["description"] = McpJsonString(GetAttributStringXML(folder, u"description"));
    record["left"] = CMcpJson::number(GetAttributIntXML(folder, u"left", 0));
    record["right"] = CMcpJson::number(GetAttributIntXML(folder, u"right", 0));
    return record;
}

CMcpJson ProjectJson(const CXmlNode& project)
{
    CMcpJson record = CMcpJson::object();
    record["projectId"] = CMcpJson::number(GetAttributIntXML(project, u"id", 0));
    record["versionId"] = CMcpJson::number(GetAttributIntXML(project, u"version_id", 0));
    record["uuid"] = McpJsonString(GetAttributStringXML(project, u"uuid"));
    record["name"] = McpJsonString(GetAttributStringXML(project, u"name"));
    record["code"] = McpJsonString(GetAttributStringXML(project, u"code"));
    record["path"] = McpJsonString(GetAttributStringXML(project, u"path"));
    record["folderId"] = CMcpJson::number(GetAttributIntXML(project, u"folder_id", 0));
    record["start"] = McpJsonString(SisDateToMcp(GetAttributStringXML(project, u"start")));
    record["finish"] = McpJsonString(SisDateToMcp(GetAttributStringXML(project, u"finish")));
    record["isTemplate"] = CMcpJson::boolean(GetAttributIntXML(project, u"is_template", 0) != 0);
    record["isReadOnly"] = CMcpJson::boolean(GetAttributIntXML(project, u"is_read_only", 0) != 0);
    record["lockUserName"] = McpJsonString(GetAttributStringXML(project, u"lock_user_name"));
    record["lockAt"] = McpJsonString(SisDateToMcp(GetAttributStringXML(project, u"lock_at")));
    return record;
}

CMcpJson ElementsJson(const CXmlNodeList& nodes, CMcpJson (*pfnJson)(const CXmlNode&))
{
    CMcpJson array = CMcpJson::array(static_cast<size_t>(nodes.GetLength()));
    for (int i = 0; i < nodes.GetLength(); ++i)
        array[static_cast<size_t>(i)] = pfnJson(nodes.GetItem(i));
    return array;
}

// The folders and projects of the session's client for a server permission.
bool ReadProjects(SMcpRequest& request, const QString& strPermission, CXmlDocument& tree)
{
    tree = CXmlDocument::Create();
    InitDocumentXML(tree, u"clients");
    McpClearSisError();
    if (g_apiClient.GetFolders(strPermission, g_nClientId, tree))
        return true;
    MapSisError(request);
    return false;
}

// The server identity a failed open leaves: none.
void ForgetServerIdentity(CKalmoroDoc& doc)
{
    doc.m_pLock->Unlock();
    doc.m_nClientId = -1;
    doc.m_nProjectId = -1;
    doc.m_nVersionId = -1;
    doc.m_bReadOnly = 0;
    doc.m_nTypeLock = 0;
    doc.m_strProjectName.clear();
    doc.m_strlstMcpHinweise.RemoveAll();
}

std::unique_ptr<CDocumentProgress> CreateSaveProgress()
{
    CMainFrameLink* pFrame = GetMainFrameLink();
    return pFrame ? pFrame->CreateProgressBar() : nullptr;
}

void CloseSaveProgress(std::unique_ptr<CDocumentProgress>& pProgress)
{
    if (pProgress)
        pProgress->Close();
    pProgress.reset();
}
} // namespace

void McpSetSisProjectPath(CKalmoroDoc& doc)
{
    doc.SetPathName(FormatSisDocumentReference(g_strWebUrl, SisKindProject, doc.m_nClientId, doc.m_nProjectId,
                                               doc.m_strProjectName, doc.m_nTypeLock, doc.m_bLoadPlans, 0, -1, -1, 0,
                                               doc.m_bReadOnly),
                    true);
}

void McpWriteSisProject(CKalmoroDoc& doc, SMcpRequest& request)
{
    CPack* pMain = doc.m_pBase->m_pMainPack;
    if (pMain->GetUUID().isEmpty())
        pMain->EnsureUUIDs();
    CMcpJson result = McpElementJson(*pMain);
    result["projectId"] = CMcpJson::number(doc.m_nProjectId);
    result["versionId"] = CMcpJson::number(doc.m_nVersionId);
    result["clientId"] = CMcpJson::number(doc.m_nClientId);
    result["lock"] = McpJsonString(LockKeyword(doc.m_nTypeLock));
    result["readOnly"] = CMcpJson::boolean(doc.m_bReadOnly != 0);
    McpJsonAddStringList(result, u"note", doc.m_strlstMcpHinweise);
    doc.m_strlstMcpHinweise.RemoveAll();
    doc.m_strlstSkipped.RemoveAll();
    request.result = std::move(result);
}

void McpFinishSisSave(CKalmoroDoc& doc, SMcpRequest& request)
{
    McpSetSisProjectPath(doc);
    doc.SetModifiedFlag(false);
    McpWriteSisProject(doc, request);
}

void McpSisProjectList(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    QString strPermission = McpArgString(request.arguments, u"permission");
    if (strPermission.isEmpty())
        strPermission = QStringLiteral("project_read");
    if (!RequireSisLogin(request, true))
        return;
    CXmlDocument tree;
    if (!ReadProjects(request, McpSisPermission(strPermission), tree))
        return;
    const CXmlNodeList projects = tree.SelectNodes(u"//project");
    if (projects.GetLength() > nMaxProjects) {
        request.strError = CMcpText::Format(nIdsTooManyProjects, projects.GetLength(), nMaxProjects);
        return;
    }
    CMcpJson result = CMcpJson::object();
    McpAddSisSession(result);
    QString strClientName;
    if (g_reference.m_nClientId != -1 && g_reference.m_nClientId == g_nClientId)
        strClientName = g_reference.m_strClientName;
    else
        strClientName = g_apiClient.GetClientName(g_nClientId);
    result["clientName"] = McpJsonString(strClientName);
    result["permission"] = McpJsonString(strPermission);
    result["folders"] = ElementsJson(tree.SelectNodes(u"//folder"), FolderJson);
    result["projects"] = ElementsJson(projects, ProjectJson);
    if (pDoc && IsServerProject(*pDoc) && !IsPortfolio(*pDoc))
        result["openProjectId"] = CMcpJson::number(pDoc->m_nProjectId);
    request.result = std::move(result);
}

void McpSisPoolList(CKalmoroDoc*, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    if (!RequireSisLogin(request, false))
        return;
    CXmlDocument clients = CXmlDocument::Create();
    InitDocumentXML(clients, u"clients");
    McpClearSisError();
    if (!g_apiClient.GetClients(QStringLiteral("ReferenceRead"), clients)) {
        MapSisError(request);
        return;
    }
    const CXmlNodeList nodes = clients.SelectNodes(u"//client");
    CMcpJson array = CMcpJson::array(static_cast<size_t>(nodes.GetLength()));
    for (int i = 0; i < nodes.GetLength(); ++i) {
        CMcpJson record = CMcpJson::object();
        record["clientId"] = CMcpJson::number(GetAttributIntXML(nodes.GetItem(i), u"id", 0));
        record["name"] = McpJsonString(GetAttributStringXML(nodes.GetItem(i), u"name"));
        record["description"] = McpJsonString(GetAttributStringXML(nodes.GetItem(i), u"description"));
        array[static_cast<size_t>(i)] = std::move(record);
    }
    CMcpJson result = CMcpJson::object();
    McpAddSisSession(result);
    result["clients"] = std::move(array);
    if (g_reference.m_nClientId != -1)
        result["selectedClientId"] = CMcpJson::number(g_reference.m_nClientId);
    request.result = std::move(result);
}

void McpSisProjectOpen(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    CKalmoroDoc& doc = *pDoc;
    int nProjectId = -1;
    if (!McpSisArgInt(request, u"projectId", -1, nProjectId))
        return;
    const int nTypeLock =
        McpArgString(request.arguments, u"lock") == u"pessimistic" ? nLockPessimistic : nLockOptimistic;
    const bool bReadOnly = McpArgBool(request.arguments, u"readOnly", false);
    const bool bDiscard = McpArgBool(request.arguments, u"discardChanges", false);
    if (doc.IsModified() && !bDiscard) {
        request.strError = CMcpText::Format(nIdsUnsavedChanges);
        return;
    }
    if (!RequireSisLogin(request, true))
        return;
    CXmlDocument tree;
    if (!ReadProjects(request, QStringLiteral("ProjectRead"), tree))
        return;
    const CXmlNode project =
        tree.GetDocumentElement().SelectSingleNode(QStringLiteral("//project[ @id = %1 ]").arg(nProjectId));
    if (project.IsNull()) {
        SetError(request, CMcpText::Format(nIdsUnknownProject, g_nClientId, nProjectId), MCP_ERR_SIS_NOT_FOUND);
        return;
    }
    if (GetAttributIntXML(project, u"is_template", 0) != 0) {
        SetError(request, CMcpText::Format(nIdsTemplate, nProjectId), MCP_ERR_SIS_TEMPLATE_UNSUPPORTED);
        return;
    }
    const QString strName = GetAttributStringXML(project, u"name");

    // The former project's identity, locks and lists go before the new one is read.
    doc.SetModifiedFlag(false);
    doc.m_pLock->CLock::Unlock();
    doc.m_pLock->Unlock();
    doc.m_nClientId = -1;
    doc.m_nProjectId = -1;
    doc.m_nVersionId = -1;
    doc.m_bReadOnly = 0;
    doc.m_nTypeLock = 0;
    doc.m_strProjectName.clear();
    doc.m_mapProjectLock.RemoveAllDelete();
    doc.m_mapProjectFile.RemoveAll();
    doc.m_strlstMcpHinweise.RemoveAll();
    doc.m_strlstSkipped.RemoveAll();
    doc.m_pBase->m_typeSource = CBase::nTypeSourceFileDB;
    McpClearSisError();

    const bool bOpened =
        doc.OnNewDocument() && doc.OnOpenDBProject(g_nClientId, nProjectId, 0, strName, -1, -1, nTypeLock,
                                                   CBase::nTypeSourceFileDB, 0, bReadOnly ? 1 : 0, 0);
    if (!bOpened) {
        if (!g_strMcpRestError.isEmpty())
            MapSisError(request);
        else
            request.strError = CMcpText::Format(nIdsOpenFailed, nProjectId,
                                                JoinStringList(doc.m_strlstMcpHinweise, QStringLiteral("; ")));
        ForgetServerIdentity(doc);
        return;
    }
    if (nTypeLock == nLockPessimistic && !bReadOnly && doc.m_bReadOnly)
        doc.m_strlstMcpHinweise.AddTail(CMcpText::Format(nIdsLockNotGranted, SisErrorDetail()));
    McpSetSisProjectPath(doc);
    doc.SetModifiedFlag(false);
    CCommandHistory* pHistory = doc.m_pBase->m_pCommandHistory;
    pHistory->ClearUndo();
    pHistory->ClearRedo();
    pHistory->ClearAccelerator();
    if (CDocumentView* pView = doc.GetFirstView())
        pView->SendMessageParams(CDocumentView::nMsgChangeControl, quint64(doc.m_pBase->GetControl()), 0);
    McpWriteSisProject(doc, request);
}

void McpSisProjectSave(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    CKalmoroDoc& doc = *pDoc;
    const QString strNotes = McpArgString(request.arguments, u"notes");
    if (IsPortfolio(doc)) {
        SetError(request, CMcpText::Format(nIdsPortfolioOpen), MCP_ERR_PORTFOLIO_IS_OPEN);
        return;
    }
    if (!IsServerProject(doc)) {
        SetError(request, CMcpText::Format(nIdsNotServerProject), MCP_ERR_SIS_PROJECT_NOT_OPEN);
        return;
    }
    if (doc.m_bReadOnly) {
        SetError(request, CMcpText::Format(nIdsReadOnly), MCP_ERR_SIS_READ_ONLY);
        return;
    }
    if (!RequireSisLogin(request, true))
        return;
    doc.m_strlstMcpHinweise.RemoveAll();
    std::unique_ptr<CDocumentProgress> pProgress = CreateSaveProgress();
    QString strError;
    McpClearSisError();
    const bool bSaved =
        doc.SaveDBProjectCore(pProgress.get(), -1, doc.m_nProjectId, doc.m_nVersionId, strNotes, false, strError);
    CloseSaveProgress(pProgress);
    if (bSaved) {
        McpFinishSisSave(doc, request);
        return;
    }
    if (!strError.isEmpty())
        request.strError = strError;
    else
        MapSisError(request);
    doc.m_strlstMcpHinweise.RemoveAll();
}

void McpSisProjectSaveAs(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    CKalmoroDoc& doc = *pDoc;
    int nFolderId = -1;
    if (!McpSisArgInt(request, u"folderId", -1, nFolderId))
        return;
    const QString strNotes = McpArgString(request.arguments, u"notes");
    const bool bTemplate = McpArgBool(request.arguments, u"template", false);
    if (IsPortfolio(doc)) {
        SetError(request, CMcpText::Format(nIdsPortfolioOpen), MCP_ERR_PORTFOLIO_IS_OPEN);
        return;
    }
    if (!RequireSisLogin(request, true))
        return;
    doc.m_strlstMcpHinweise.RemoveAll();
    const int nKeptSource = doc.m_pBase->m_typeSource;
    const int nKeptClient = doc.m_nClientId;
    const int nKeptProject = doc.m_nProjectId;
    const int nKeptVersion = doc.m_nVersionId;
    const int nKeptLock = doc.m_nTypeLock;
    const int bKeptReadOnly = doc.m_bReadOnly;
    const QString strKeptPath = doc.GetPathName();

    if (!IsServerProject(doc))
        doc.m_nTypeLock = nLockOptimistic;
    doc.m_bReadOnly = 0;
    doc.m_nClientId = g_nClientId;
    doc.m_pBase->m_typeSource = bTemplate ? CKalmoroDoc::nTypeSourceServerTemplate : CBase::nTypeSourceFileDB;
    std::optional<CTreeUuids> uuids;
    if (bTemplate) {
        uuids.emplace(*doc.m_pBase->m_pMainPack);
        doc.m_pBase->m_pMainPack->RenewUUID();
    }

    std::unique_ptr<CDocumentProgress> pProgress = CreateSaveProgress();
    QString strError;
    McpClearSisError();
    const bool bSaved = doc.SaveDBProjectCore(pProgress.get(), nFolderId, -1, -1, strNotes, bTemplate, strError);
    CloseSaveProgress(pProgress);
    if (bSaved) {
        if (!strKeptPath.isEmpty() && nKeptSource != CBase::nTypeSourceFileDB)
            doc.m_pLock->CLock::Unlock();
        McpFinishSisSave(doc, request);
        request.result["folderId"] = CMcpJson::number(nFolderId);
        return;
    }
    // Nothing was stored: the template's new UUIDs go back. After an upload (a new project id)
    // a failed reload has replaced the tree.
    if (uuids && doc.m_nProjectId == nKeptProject)
        uuids->GiveBack();
    doc.m_pBase->m_typeSource = nKeptSource;
    doc.m_nClientId = nKeptClient;
    doc.m_nProjectId = nKeptProject;
    doc.m_nVersionId = nKeptVersion;
    doc.m_nTypeLock = nKeptLock;
    doc.m_bReadOnly = bKeptReadOnly;
    if (!strError.isEmpty())
        request.strError = strError;
    else
        MapSisError(request);
    doc.m_strlstMcpHinweise.RemoveAll();
}

void McpSisPoolSelect(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    int nClientId = -1;
    if (!McpSisArgInt(request, u"clientId", -1, nClientId))
        return;
    if (McpPoolWorkCopy()) {
        request.strError = CMcpText::Format(nIdsPoolUnitOpen);
        return;
    }
    if (!pDoc || !IsEmptyDocument(*pDoc)) {
        request.strError = CMcpText::Format(nIdsDocumentNotEmpty);
        return;
    }
    if (!RequireSisLogin(request, false))
        return;
    CXmlDocument clients = CXmlDocument::Create();
    InitDocumentXML(clients, u"clients");
    McpClearSisError();
    if (!g_apiClient.GetClients(QStringLiteral("ReferenceRead"), clients)) {
        MapSisError(request);
        return;
    }
    if (clients.GetDocumentElement().SelectSingleNode(QStringLiteral("client[ @id = %1 ]").arg(nClientId)).IsNull()) {
        SetError(request, CMcpText::Format(nIdsUnknownClient, nClientId), MCP_ERR_SIS_NOT_FOUND);
        return;
    }
    {
        auto pCandidate = std::make_unique<CResourceReference>();
        McpClearSisError();
        if (!pCandidate->LoadFromServer(nClientId)) {
            if (!g_strMcpRestError.isEmpty())
                MapSisError(request);
            else
                request.strError = CMcpText::Format(nIdsPoolLoadFailed, nClientId, QString());
            return;
        }
        if (g_nReferenceVersion > nPoolFormatVersion) {
            request.strError = CMcpText::Format(nIdsPoolTooNew, g_nReferenceVersion, nPoolFormatVersion);
            return;
        }
    }
    g_nClientId = nClientId;
    // The program's pool becomes the client's server pool, as the frame's pool switch does.
    if (g_reference.m_lock.m_bReferenceLocked || g_reference.m_lock.m_bProjectLocked)
        g_reference.m_lock.Unlock();
    if (g_reference.m_lock.IsLocked())
        g_reference.m_lock.CLock::Unlock();
    McpClearSisError();
    if (!g_reference.LoadFromServer(g_nClientId)) {
        if (!g_strMcpRestError.isEmpty())
            MapSisError(request);
        else
            request.strError = CMcpText::Format(nIdsPoolLoadFailed, nClientId, QString());
        return;
    }
    g_reference.m_strFileName.clear();
    SaveSisConnectionSettings();
    CMainFrameLink* pFrame = GetMainFrameLink();
    if (pFrame)
        pFrame->PostStartupPoolStatus();
    pDoc->m_pBase->m_typeSource = CBase::nTypeSourceFileDB;
    if (pFrame)
        pFrame->ReloadGlobalPortfolio(true);
    if (CPropertiesPanel* pPanel = GetPropertiesPanel())
        pPanel->ClearResource();
    CMcpJson result = McpPoolDescriptionJson();
    result["versionId"] = CMcpJson::number(g_reference.m_nVersionId);
    request.result = std::move(result);
}
