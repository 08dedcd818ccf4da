// The portfolio records of the integration server (list, create, update, delete) and a
// server portfolio as the document (open, save). The record tools change only the server;
// open starts a fresh command history, save leaves it.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DBPortfolioProjects.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/files/MapLock.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpFileHandlers.h"
#include "BaseMcp/tools/McpSisGate.h"
#include "foundation/McpText.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"
#include "server/ApiClient.h"
#include "server/RestErrorReport.h"

#include <QRegularExpression>

#include <memory>

namespace
{
constexpr unsigned nIdsUnsavedChanges = 34285;
constexpr unsigned nIdsNoPortfolioOpen = 34673;
constexpr unsigned nIdsUnknownPortfolio = 34674;
constexpr unsigned nIdsEmptyName = 34675;
constexpr unsigned nIdsNameExists = 34676;
constexpr unsigned nIdsNothingToChange = 34677;
constexpr unsigned nIdsPortfolioOpen = 34678;
constexpr unsigned nIdsNotInPortfolio = 34679;
constexpr unsigned nIdsUnknownElement = 34680;
constexpr unsigned nIdsLoadOrSaveFailed = 34681;
constexpr unsigned nIdsTooManyProjects = 34682;
constexpr unsigned nIdsChangedWhileOpen = 34683;
constexpr unsigned nIdsNothingSaved = 34684;
constexpr unsigned nIdsNoProjects = 34685;
constexpr int nMaxProjects = 10000;
constexpr int nKindPortfolio = 2;
constexpr int nKindCombine = 3;

const QString g_strProjectRead = QStringLiteral("ProjectRead");

void SetError(SMcpRequest& request, const QString& strMessage, const CMcpErrorCode& code)
{
    request.strError = strMessage;
    request.strErrorCode = code;
}

bool ReadBool(const CXmlNode& element, QStringView strName)
{
    const QString strValue = GetAttributStringXML(element, strName).trimmed();
    return strValue.compare(u"true", Qt::CaseInsensitive) == 0 || strValue.toInt() != 0;
}

QList<int> SplitIds(const QString& strText)
{
    static const QRegularExpression separators(QStringLiteral("[ ,]"));
    QList<int> ids;
    for (const QString& strPart : strText.split(separators, Qt::SkipEmptyParts))
        ids.append(strPart.toInt());
    return ids;
}

// The open document is a server portfolio of the session's client.
bool IsOpenServerPortfolio(const CKalmoroDoc& doc)
{
    return doc.m_pBase->m_pMainPack->m_bPortfolio && doc.m_pBase->m_typeSource == CBase::nTypeSourceFileDB &&
           doc.m_nPortfolioId != -1 && g_nClientId == doc.m_nClientId;
}

// A new portfolio list of the client (one id, or -1 for all); null after MapSisError.
std::unique_ptr<CXmlDocument> McpReadSisPortfolios(SMcpRequest& request, int nPortfolioId, bool bOnlyCombine)
{
    auto pList = std::make_unique<CXmlDocument>(CXmlDocument::Create());
    InitDocumentXML(*pList, u"portfolios");
    McpClearSisError();
    if (g_apiClient.GetPortfolios(g_strProjectRead, g_nClientId, nPortfolioId, bOnlyCombine, *pList))
        return pList;
    MapSisError(request);
    return nullptr;
}

// The portfolio element of a list read for the id; null with the error set.
CXmlNode McpFindSisPortfolio(SMcpRequest& request, int nPortfolioId, std::unique_ptr<CXmlDocument>& pList)
{
    pList = McpReadSisPortfolios(request, nPortfolioId, false);
    if (!pList)
        return CXmlNode();
    const CXmlNode portfolio = pList->SelectSingleNode(QStringLiteral("//portfolio[ @id = %1 ]").arg(nPortfolioId));
    if (portfolio.IsNull())
        SetError(request, CMcpText::Format(nIdsUnknownPortfolio, nPortfolioId, g_nClientId), MCP_ERR_SIS_NOT_FOUND);
    return portfolio;
}

CMcpJson McpSisPortfolioJson(const CXmlNode& portfolio)
{
    CMcpJson record = CMcpJson::object();
    record["portfolioId"] = CMcpJson::number(GetAttributIntXML(portfolio, u"id", 0));
    record["uuid"] = McpJsonString(GetAttributStringXML(portfolio, u"uuid"));
    record["name"] = McpJsonString(GetAttributStringXML(portfolio, u"name"));
    record["description"] = McpJsonString(GetAttributStringXML(portfolio, u"description"));
    record["isCombine"] = CMcpJson::boolean(ReadBool(portfolio, u"is_combine"));
    record["lockEnable"] = CMcpJson::boolean(GetAttributIntXML(portfolio, u"lock_enable", 0) != 0);
    record["versionId"] = CMcpJson::number(GetAttributIntXML(portfolio, u"version_id", 0));
    record["projectCount"] = CMcpJson::number(GetAttributIntXML(portfolio, u"project_count", 0));
    const QList<int> folderIds = SplitIds(GetAttributStringXML(portfolio, u"idrefs_folder"));
    CMcpJson folders = CMcpJson::array(static_cast<size_t>(folderIds.size()));
    for (qsizetype i = 0; i < folderIds.size(); ++i)
        folders[static_cast<size_t>(i)] = CMcpJson::number(folderIds[i]);
    record["folderIds"] = std::move(folders);
    CMcpJson projects = CMcpJson::array();
    size_t nIndex = 0;
    for (CXmlNode project = portfolio.GetFirstChildElement(u"project"); !project.IsNull();
         project = project.GetNextSiblingElement(u"project")) {
        CMcpJson entry = CMcpJson::object();
        entry["projectId"] = CMcpJson::number(GetAttributIntXML(project, u"id", 0));
        entry["uuid"] = McpJsonString(GetAttributStringXML(project, u"uuid"));
        entry["name"] = McpJsonString(GetAttributStringXML(project, u"name"));
        entry["code"] = McpJsonString(GetAttributStringXML(project, u"code"));
        entry["start"] = McpJsonString(SisDateToMcp(GetAttributStringXML(project, u"start")));
        entry["finish"] = McpJsonString(SisDateToMcp(GetAttributStringXML(project, u"finish")));
        entry["isReadOnly"] = CMcpJson::boolean(ReadBool(project, u"is_read_only"));
        projects[nIndex++] = std::move(entry);
    }
    record["projects"] = std::move(projects);
    return record;
}

QString McpIdTextFromArray(const CMcpJson* pValue)
{
    if (!pValue || !pValue->is_array())
        return QString();
    QStringList parts;
    for (const CMcpJson& element : pValue->as_array())
        parts.append(QString::number(element.is_number() ? static_cast<int>(element.as_double()) : 0));
    return parts.join(u' ');
}

// Every folder and project id given exists for the client under ProjectRead.
bool McpCheckSisIds(SMcpRequest& request, const CMcpJson* pFolderIds, const CMcpJson* pProjectIds)
{
    const bool bFolders = pFolderIds && pFolderIds->is_array();
    const bool bProjects = pProjectIds && pProjectIds->is_array();
    if (!bFolders && !bProjects)
        return true;
    CXmlDocument tree = CXmlDocument::Create();
    InitDocumentXML(tree, u"clients");
    McpClearSisError();
    if (!g_apiClient.GetFolders(g_strProjectRead, g_nClientId, tree)) {
        MapSisError(request);
        return false;
    }
    const struct {
        const CMcpJson* pIds;
        const char16_t* pszElement;
    } lists[] = {{bFolders ? pFolderIds : nullptr, u"folder"}, {bProjects ? pProjectIds : nullptr, u"project"}};
    for (const auto& list : lists) {
        if (!list.pIds)
            continue;
        for (const CMcpJson& element : list.pIds->as_array()) {
            const int nId = element.is_number() ? static_cast<int>(element.as_double()) : 0;
            const QString strElement = QString::fromUtf16(list.pszElement);
            if (tree.SelectSingleNode(QStringLiteral("//%1[ @id = %2 ]").arg(strElement).arg(nId)).IsNull()) {
                SetError(request, CMcpText::Format(nIdsUnknownElement, strElement, nId), MCP_ERR_UNKNOWN_ID);
                return false;
            }
        }
    }
    return true;
}

QList<quint32> IdList(const CMcpJson& array)
{
    QList<quint32> ids;
    for (const CMcpJson& element : array.as_array())
        ids.append(static_cast<quint32>(element.is_number() ? static_cast<qint64>(element.as_double()) : 0));
    return ids;
}

// What a failed portfolio open leaves: no server identity.
void ForgetServerIdentity(CKalmoroDoc& doc)
{
    doc.m_pLock->Unlock();
    doc.m_nClientId = -1;
    doc.m_nProjectId = -1;
    doc.m_nVersionId = -1;
    doc.m_nPortfolioId = -1;
    doc.m_bReadOnly = 0;
    doc.m_nTypeLock = 0;
    doc.m_strProjectName.clear();
    doc.m_strlstMcpHinweise.RemoveAll();
}

CMcpJson LoadedProjectsJson(CKalmoroDoc& doc)
{
    CMcpJson projects = CMcpJson::array();
    size_t nIndex = 0;
    CShapes children;
    doc.m_pBase->m_pMainPack->GetChildrenSorted(children);
    for (CShape* pChild : children) {
        if (!pChild->IsPack())
            continue;
        CPack* pPack = static_cast<CPack*>(pChild);
        qint32 nProjectId = -1;
        if (!doc.m_mapProjectId.Lookup(pPack->m_nId, nProjectId))
            continue;
        if (pPack->GetUUID().isEmpty())
            pPack->EnsureUUIDs();
        CMcpJson entry = McpElementJson(*pPack);
        qint32 nVersionId = -1;
        if (!doc.m_mapVersionId.Lookup(nProjectId, nVersionId))
            nVersionId = -1;
        entry["projectId"] = CMcpJson::number(nProjectId);
        entry["versionId"] = CMcpJson::number(nVersionId);
        entry["readOnly"] = CMcpJson::boolean(doc.m_arrReadOnlyId.contains(static_cast<quint32>(nProjectId)));
        projects[nIndex++] = std::move(entry);
    }
    return projects;
}
} // namespace

void McpSisPortfolioList(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    QString strCombine = McpArgString(request.arguments, u"combine");
    if (strCombine.isEmpty())
        strCombine = QStringLiteral("all");
    if (!RequireSisLogin(request, true))
        return;
    const std::unique_ptr<CXmlDocument> pList = McpReadSisPortfolios(request, -1, strCombine == u"combine");
    if (!pList)
        return;
    const int nProjects = pList->SelectNodes(u"//portfolio/project").GetLength();
    if (nProjects > nMaxProjects) {
        request.strError = CMcpText::Format(nIdsTooManyProjects, nProjects, nMaxProjects);
        return;
    }
    const CXmlNodeList portfolios = pList->SelectNodes(u"//portfolio");
    CMcpJson records = CMcpJson::array();
    size_t nIndex = 0;
    for (int i = 0; i < portfolios.GetLength(); ++i) {
        const CXmlNode portfolio = portfolios.GetItem(i);
        if (strCombine == u"portfolio" && ReadBool(portfolio, u"is_combine"))
            continue;
        records[nIndex++] = McpSisPortfolioJson(portfolio);
    }
    CMcpJson result = CMcpJson::object();
    McpAddSisSession(result);
    result["portfolios"] = std::move(records);
    if (pDoc && IsOpenServerPortfolio(*pDoc))
        result["openPortfolioId"] = CMcpJson::number(pDoc->m_nPortfolioId);
    request.result = std::move(result);
}

void McpSisPortfolioCreate(CKalmoroDoc*, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    const QString strName = McpArgString(request.arguments, u"name").trimmed();
    const bool bCombine = McpArgBool(request.arguments, u"combine", false);
    const CMcpJson* pFolderIds = McpJsonFind(request.arguments, u"folderIds");
    const CMcpJson* pProjectIds = McpJsonFind(request.arguments, u"projectIds");
    if (!McpSisArgIds(request, u"folderIds") || !McpSisArgIds(request, u"projectIds"))
        return;
    if (strName.isEmpty()) {
        SetError(request, CMcpText::Format(nIdsEmptyName), MCP_ERR_MIN_LENGTH);
        return;
    }
    if (!RequireSisLogin(request, true))
        return;
    const std::unique_ptr<CXmlDocument> pList = McpReadSisPortfolios(request, -1, false);
    if (!pList)
        return;
    const CXmlNodeList portfolios = pList->SelectNodes(u"//portfolio");
    for (int i = 0; i < portfolios.GetLength(); ++i) {
        if (GetAttributStringXML(portfolios.GetItem(i), u"name") == strName) {
            SetError(request, CMcpText::Format(nIdsNameExists, strName), MCP_ERR_REJECTED);
            return;
        }
    }
    if (!McpCheckSisIds(request, pFolderIds, pProjectIds))
        return;
    McpClearSisError();
    const int nPortfolioId = g_apiClient.CreatePortfolioCall(strName, QString(), g_nClientId, -1);
    if (nPortfolioId == -1) {
        MapSisError(request);
        return;
    }
    McpClearSisError();
    if (!g_apiClient.ChangePortfolio(g_nClientId, nPortfolioId, strName, bCombine, McpIdTextFromArray(pFolderIds),
                                     McpIdTextFromArray(pProjectIds))) {
        // The portfolio the first call made goes again, so that the refused create leaves
        // nothing behind (a retry would find its name taken). The answer is the refusal's.
        MapSisError(request);
        g_apiClient.DeletePortfolio(g_nClientId, nPortfolioId);
        return;
    }
    std::unique_ptr<CXmlDocument> pAfter;
    const CXmlNode portfolio = McpFindSisPortfolio(request, nPortfolioId, pAfter);
    if (!portfolio.IsNull())
        request.result = McpSisPortfolioJson(portfolio);
}

void McpSisPortfolioUpdate(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    int nPortfolioId = -1;
    if (!McpSisArgInt(request, u"portfolioId", -1, nPortfolioId))
        return;
    const bool bName = McpArgPresent(request.arguments, u"name");
    const QString strName = McpArgString(request.arguments, u"name").trimmed();
    const CMcpJson* pFolderIds = McpJsonFind(request.arguments, u"folderIds");
    const CMcpJson* pProjectIds = McpJsonFind(request.arguments, u"projectIds");
    const bool bFolders = pFolderIds && pFolderIds->is_array();
    const bool bProjects = pProjectIds && pProjectIds->is_array();
    if (!McpSisArgIds(request, u"folderIds") || !McpSisArgIds(request, u"projectIds"))
        return;
    if (!bName && !bFolders && !bProjects) {
        SetError(request, CMcpText::Format(nIdsNothingToChange), MCP_ERR_MISSING_REQUIRED);
        return;
    }
    if (bName && strName.isEmpty()) {
        SetError(request, CMcpText::Format(nIdsEmptyName), MCP_ERR_MIN_LENGTH);
        return;
    }
    if (!RequireSisLogin(request, true))
        return;
    std::unique_ptr<CXmlDocument> pList;
    const CXmlNode portfolio = McpFindSisPortfolio(request, nPortfolioId, pList);
    if (portfolio.IsNull() || !McpCheckSisIds(request, pFolderIds, pProjectIds))
        return;
    const bool bCombine = ReadBool(portfolio, u"is_combine");
    const QString strFolders =
        bFolders ? McpIdTextFromArray(pFolderIds) : GetAttributStringXML(portfolio, u"idrefs_folder");
    const QString strProjects =
        bProjects ? McpIdTextFromArray(pProjectIds) : GetAttributStringXML(portfolio, u"idrefs_project");
    const QString strNewName = bName ? strName : GetAttributStringXML(portfolio, u"name");
    McpClearSisError();
    // Both lists go: the one not given unchanged, a given empty one clears the server's.
    if (!g_apiClient.ChangePortfolio(g_nClientId, nPortfolioId, strNewName, bCombine, strFolders, strProjects, true)) {
        MapSisError(request);
        return;
    }
    std::unique_ptr<CXmlDocument> pAfter;
    const CXmlNode changed = McpFindSisPortfolio(request, nPortfolioId, pAfter);
    if (changed.IsNull())
        return;
    CMcpJson result = McpSisPortfolioJson(changed);
    if (pDoc && IsOpenServerPortfolio(*pDoc) && pDoc->m_nPortfolioId == nPortfolioId) {
        CMcpJson note = CMcpJson::array(1);
        note[0] = McpJsonString(CMcpText::Format(nIdsChangedWhileOpen));
        result["note"] = std::move(note);
    }
    request.result = std::move(result);
}

void McpSisPortfolioDelete(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    int nPortfolioId = -1;
    if (!McpSisArgInt(request, u"portfolioId", -1, nPortfolioId))
        return;
    if (pDoc && IsOpenServerPortfolio(*pDoc) && pDoc->m_nPortfolioId == nPortfolioId) {
        SetError(request, CMcpText::Format(nIdsPortfolioOpen, nPortfolioId), MCP_ERR_PORTFOLIO_IS_OPEN);
        return;
    }
    if (!RequireSisLogin(request, true))
        return;
    McpClearSisError();
    if (!g_apiClient.DeletePortfolioCall(g_nClientId, nPortfolioId)) {
        MapSisError(request);
        return;
    }
    CMcpJson result = CMcpJson::object();
    result["portfolioId"] = CMcpJson::number(nPortfolioId);
    result["deleted"] = CMcpJson::boolean(true);
    request.result = std::move(result);
}

void McpSisPortfolioOpen(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    CKalmoroDoc& doc = *pDoc;
    int nPortfolioId = -1;
    if (!McpSisArgInt(request, u"portfolioId", -1, nPortfolioId))
        return;
    const CMcpJson* pProjectIds = McpJsonFind(request.arguments, u"projectIds");
    const CMcpJson* pReadOnlyIds = McpJsonFind(request.arguments, u"readOnlyProjectIds");
    const bool bOptimistic = McpArgString(request.arguments, u"lock") != u"pessimistic";
    const bool bDiscard = McpArgBool(request.arguments, u"discardChanges", false);
    if (!McpSisArgIds(request, u"projectIds") || !McpSisArgIds(request, u"readOnlyProjectIds"))
        return;
    if (doc.IsModified() && !bDiscard) {
        SetError(request, CMcpText::Format(nIdsUnsavedChanges), MCP_ERR_REJECTED);
        return;
    }
    if (!RequireSisLogin(request, true))
        return;
    std::unique_ptr<CXmlDocument> pList;
    const CXmlNode portfolio = McpFindSisPortfolio(request, nPortfolioId, pList);
    if (portfolio.IsNull())
        return;
    const QString strName = GetAttributStringXML(portfolio, u"name");
    const bool bCombine = ReadBool(portfolio, u"is_combine");

    QList<quint32> listProjects;
    if (pProjectIds && pProjectIds->is_array()) {
        listProjects = IdList(*pProjectIds);
        for (const quint32 nId : listProjects) {
            if (portfolio.SelectSingleNode(QStringLiteral("project[ @id = %1 ]").arg(nId)).IsNull()) {
                SetError(request, CMcpText::Format(nIdsNotInPortfolio, int(nId), nPortfolioId), MCP_ERR_UNKNOWN_ID);
                return;
            }
        }
    } else {
        McpClearSisError();
        if (!CDBPortfolioProjects::LoadProjectId(g_nClientId, nPortfolioId, listProjects)) {
            MapSisError(request);
            return;
        }
    }
    QList<quint32> listReadOnly;
    if (pReadOnlyIds && pReadOnlyIds->is_array()) {
        listReadOnly = IdList(*pReadOnlyIds);
        for (const quint32 nId : listReadOnly) {
            if (!listProjects.contains(nId)) {
                SetError(request, CMcpText::Format(nIdsNotInPortfolio, int(nId), nPortfolioId), MCP_ERR_UNKNOWN_ID);
                return;
            }
        }
    }
    if (listProjects.isEmpty()) {
        SetError(request, CMcpText::Format(nIdsNoProjects, nPortfolioId), MCP_ERR_SIS_NOT_FOUND);
        return;
    }

    // The former document's identity, locks and lists go before the portfolio is read.
    doc.SetModifiedFlag(false);
    doc.m_pLock->CLock::Unlock();
    doc.m_pLock->Unlock();
    doc.m_nClientId = -1;
    doc.m_nProjectId = -1;
    doc.m_nVersionId = -1;
    doc.m_nPortfolioId = -1;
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
        doc.OnNewDocument() && doc.OnOpenDBPortfolio(g_nClientId, nPortfolioId, 0, strName, listProjects, listReadOnly,
                                                     bOptimistic ? 1 : 0, bCombine ? nKindCombine : nKindPortfolio, 0);
    if (!bOpened) {
        if (!g_strMcpRestError.isEmpty())
            MapSisError(request);
        else
            SetError(request,
                     CMcpText::Format(nIdsLoadOrSaveFailed, nPortfolioId,
                                      JoinStringList(doc.m_strlstMcpHinweise, QStringLiteral("; "))),
                     MCP_ERR_REJECTED);
        ForgetServerIdentity(doc);
        return;
    }
    for (const quint32 nId : listProjects) {
        if (!doc.m_arrProjectId.contains(nId))
            doc.m_strlstSkipped.AddTail(QString::number(nId));
    }
    if (doc.m_arrProjectId.isEmpty()) {
        SetError(request, CMcpText::Format(nIdsNoProjects, nPortfolioId), MCP_ERR_SIS_NOT_FOUND);
        doc.m_strlstMcpHinweise.RemoveAll();
        doc.m_strlstSkipped.RemoveAll();
        return;
    }
    doc.SetModifiedFlag(false);
    CCommandHistory* pHistory = doc.m_pBase->m_pCommandHistory;
    pHistory->ClearUndo();
    pHistory->ClearRedo();
    pHistory->ClearAccelerator();
    if (CDocumentView* pView = doc.GetFirstView())
        pView->SendMessageParams(CDocumentView::nMsgChangeControl, quint64(doc.m_pBase->GetControl()), 0);

    CPack* pMain = doc.m_pBase->m_pMainPack;
    if (pMain->GetUUID().isEmpty())
        pMain->EnsureUUIDs();
    CMcpJson result = McpElementJson(*pMain);
    result["portfolio"] = CMcpJson::boolean(true);
    result["portfolioId"] = CMcpJson::number(doc.m_nPortfolioId);
    result["name"] = McpJsonString(strName);
    result["isCombine"] = CMcpJson::boolean(bCombine);
    result["clientId"] = CMcpJson::number(doc.m_nClientId);
    result["lock"] = McpJsonString(bOptimistic ? u"optimistic" : u"pessimistic");
    result["projects"] = LoadedProjectsJson(doc);
    McpJsonAddStringList(result, u"skipped", doc.m_strlstSkipped);
    McpJsonAddStringList(result, u"note", doc.m_strlstMcpHinweise);
    doc.m_strlstSkipped.RemoveAll();
    doc.m_strlstMcpHinweise.RemoveAll();
    request.result = std::move(result);
}

void McpSisPortfolioSave(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    CKalmoroDoc& doc = *pDoc;
    const QString strNotes = McpArgString(request.arguments, u"notes");
    if (!doc.m_pBase->m_pMainPack->m_bPortfolio || doc.m_pBase->m_typeSource != CBase::nTypeSourceFileDB ||
        doc.m_nPortfolioId == -1) {
        SetError(request, CMcpText::Format(nIdsNoPortfolioOpen), MCP_ERR_SIS_PORTFOLIO_NOT_OPEN);
        return;
    }
    if (!RequireSisLogin(request, true))
        return;
    const int nPortfolioId = doc.m_nPortfolioId;
    QList<QPair<qint32, qint32>> before;
    for (const auto& pair : doc.m_mapVersionId)
        before.append({pair.key, pair.value});
    doc.m_strlstMcpHinweise.RemoveAll();
    McpClearSisError();
    CMainFrameLink* pFrame = GetMainFrameLink();
    std::unique_ptr<CDocumentProgress> pProgress = pFrame ? pFrame->CreateProgressBar() : nullptr;
    const bool bSaved = doc.SaveDBPortfolioCore(pProgress.get(), strNotes);
    if (pProgress)
        pProgress->Close();
    pProgress.reset();
    if (!bSaved) {
        if (!g_strMcpRestError.isEmpty())
            MapSisError(request);
        else
            SetError(request,
                     CMcpText::Format(nIdsLoadOrSaveFailed, nPortfolioId,
                                      JoinStringList(doc.m_strlstMcpHinweise, QStringLiteral("; "))),
                     MCP_ERR_SIS_REQUEST_FAILED);
        doc.m_strlstMcpHinweise.RemoveAll();
        return;
    }
    CMcpJson saved = CMcpJson::array();
    size_t nIndex = 0;
    for (const auto& pair : doc.m_mapVersionId) {
        bool bChanged = true;
        for (const auto& earlier : before) {
            if (earlier.first == pair.key) {
                bChanged = earlier.second != pair.value;
                break;
            }
        }
        if (!bChanged)
            continue;
        CMcpJson entry = CMcpJson::object();
        entry["projectId"] = CMcpJson::number(pair.key);
        entry["versionId"] = CMcpJson::number(pair.value);
        saved[nIndex++] = std::move(entry);
    }
    if (nIndex == 0)
        doc.m_strlstMcpHinweise.AddTail(CMcpText::Format(nIdsNothingSaved));
    CMcpJson result = CMcpJson::object();
    result["portfolioId"] = CMcpJson::number(nPortfolioId);
    result["saved"] = std::move(saved);
    McpJsonAddStringList(result, u"note", doc.m_strlstMcpHinweise);
    doc.m_strlstMcpHinweise.RemoveAll();
    request.result = std::move(result);
}
