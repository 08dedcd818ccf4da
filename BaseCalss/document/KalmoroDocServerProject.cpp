// Server projects: opening one version (or two side by side), reloading, saving as a new
// version, a new project or a template, and grouping a server portfolio's projects under
// the summary projects they belong to. The server traffic goes through the registered
// server document client; the dialogs through the registered server document dialogs.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentFileDialogs.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/GlobalPortfolio.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/McpCall.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/document/SaveErrorText.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/document/ServerDocumentDialogs.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/formats/ProjectXml.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TreeUuids.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/SisDocumentReference.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"
#include "platform/MapPlus.h"

#include <QList>

#include <algorithm>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>

namespace
{

constexpr unsigned nIdsCompareBaseline = 23913;
constexpr unsigned nIdsStylesheet = 25884;
constexpr unsigned nIdsMemberOutsideCombine = 27145;
constexpr unsigned nIdsLockRefused = 26683;
constexpr int nKindLoad = 23300;
constexpr int nMsgLoadTestCase = 1151;
constexpr int nTypeControlVariance = 3;
constexpr int nTypeControlFavorit = 15;
constexpr int nLockTypeOfPath = 2;

// The frame's progress bar; none without a frame.
std::unique_ptr<CDocumentProgress> CreateProgress()
{
    CMainFrameLink* pFrame = GetMainFrameLink();
    return pFrame ? pFrame->CreateProgressBar() : nullptr;
}

void SetProgress(CProgressPosition* pProgress, int nPos)
{
    if (pProgress)
        pProgress->SetPos(nPos);
}

void CloseProgress(std::unique_ptr<CDocumentProgress>& pProgress)
{
    if (pProgress)
        pProgress->Close();
    pProgress.reset();
}

// Drops a downloaded project's tree on a thread of its own: nothing reads it once the open
// has read and prepared the project, and freeing its nodes costs as much as a tenth of the
// open. One release runs at a time; the next one (and the program's end) waits for it.
void ReleaseDownload(CXmlDocument&& document)
{
    static std::mutex s_mutex;
    static std::future<void> s_release;
    const std::lock_guard<std::mutex> lock(s_mutex);
    if (s_release.valid())
        s_release.wait();
    try {
        s_release =
            std::async(std::launch::async, [released = std::move(document)]() mutable { released = CXmlDocument(); });
    } catch (const std::system_error&) {
        // No thread to spare: the caller's handle goes as usual.
    }
}

// Whether the server's answer holds a project as this program writes it: a "subproject"
// element with its start. Anything else would read as an empty project dated 1970.
bool HoldsServerProject(const CXmlNode& root)
{
    if (root.IsNull())
        return false;
    const CXmlNode subproject = root.SelectSingleNode(u"subproject");
    return !subproject.IsNull() && GetAttributDateTimeXML(subproject, u"start_datetime", 0) != 0;
}

// Tells the user (or the running MCP call, as a note) that the server's answer for the
// project holds no project: an error, never an empty project.
void ReportNoServerProject(CKalmoroDoc& doc, int nProjectId)
{
    constexpr unsigned nIdsNoServerProject = 34663;
    theLogger.Log(1000, u"CKalmoroDoc: the server's answer for project %d holds no project", nProjectId);
    doc.McpMessageBoxText(FormatResourceString(nIdsNoServerProject, nProjectId), MB_ICONERROR | MB_OK);
}

} // namespace

bool CKalmoroDoc::ReadServerProject(const CXmlNode& root, CPack* pPack, int& nVersionId)
{
    CTraceScope trace(u"ReadServerProject");
    const qint64 timeToday = GetTodayModelTime();
    pPack->ClearContents();
    pPack->m_timeStart = timeToday;
    pPack->m_timeFinish = timeToday;
    const CXmlNode subproject = root.SelectSingleNode(u"subproject");
    if (!subproject.IsNull())
        LoadProjectXml(pPack, subproject, nullptr);
    pPack->m_timeStatus = GetAttributDateTimeXML(root, u"deadline_datetime", 0);
    pPack->m_timeUpdate = GetAttributDateTimeXML(root, u"update_datetime", 0);
    pPack->m_timeRead = GetAttributDateTimeXML(root, u"read_datetime", 0);
    pPack->m_bReadOnly = GetAttributBoolXML(root, u"read_only", false) ? 1 : 0;
    pPack->UpdateTimeFromChildren();
    for (CPlan* pPlan : pPack->m_plans)
        pPlan->m_pack.UpdateTimeFromChildren();
    nVersionId = GetAttributIntXML(root, u"version_id", -1);
    return nVersionId != -1;
}

bool CKalmoroDoc::LoadProject(int nClientId, int nProjectId, int nVersionId, CPack* pPack, int& nVersionOut)
{
    CTraceScope trace(u"CKalmoroDoc::LoadProject");
    CServerDocumentClient* pClient = GetServerDocumentClient();
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    if (!pClient || !pClient->GetProject(nClientId, nProjectId, nVersionId, document)) {
        theLogger.Log(5000, u"CKalmoroDoc::LoadProject: no project %d/%d/%d", nClientId, nProjectId, nVersionId);
        return false;
    }
    const CXmlNode root = document.GetDocumentElement();
    if (!HoldsServerProject(root)) {
        ReportNoServerProject(*this, nProjectId);
        return false;
    }
    ReadServerProject(root, pPack, nVersionOut);
    return true;
}

bool CKalmoroDoc::OnOpenDBProject(int nClientId, int nProjectId, int bLoadPlans, const QString& strName, int nVersionA,
                                  int nVersionB, int nTypeLock, int nTypeSource, int bNewFromTemplate, int bReadOnly,
                                  int bReplay)
{
    CTraceScope trace(u"CKalmoroDoc::OnOpenDBProject");
    std::unique_ptr<CDocumentProgress> pProgress = CreateProgress();
    m_nClientId = nClientId;
    m_nProjectId = nProjectId;
    m_bLoadPlans = bLoadPlans;
    m_strProjectName = strName;
    m_nTypeLock = nTypeLock;
    m_bReadOnly = bReadOnly;
    m_pBase->m_typeSource = nTypeSource;
    // A project takes the place of a portfolio the document may have shown.
    m_nPortfolioId = -1;
    m_bCombine = 0;

    bool bResult = false;
    if (nVersionA == -1 && nVersionB == -1) {
        bResult = LoadDBProject(pProgress.get(), nVersionA, bNewFromTemplate != 0, false);
    } else {
        m_pBase->m_bCompare = 1;
        m_bReadOnly = 1;
        m_nVersionId = -1;
        m_pLock->Unlock();
        bResult = [&]() {
            // Read apart: the open project stays until version a has been read.
            auto pPack = std::make_unique<CPack>();
            int nVersion = -1;
            if (!LoadProject(nClientId, nProjectId, nVersionA, pPack.get(), nVersion))
                return false;
            ReplaceMainPack(pPack.release());
            CPack* pMain = m_pBase->m_pMainPack;
            pMain->RemoveAllPlans();
            CPlan* pPlan = pMain->AddPlan(LoadResourceString(nIdsCompareBaseline));
            if (!pPlan)
                return false;
            pPlan->m_pack.ClearContents(true);
            if (!LoadProject(nClientId, nProjectId, nVersionB, &pPlan->m_pack, nVersion))
                return false;
            pPlan->m_pack.RemoveAllPlans();
            m_pBase->m_pLineControl->m_time = GetProjectPack()->m_timeStatus;
            PostViewMessage(CDocumentView::nMsgChangeControl, nTypeControlVariance);
            return UpdateDocument(true, false, nKindLoad);
        }();
    }
    if (bResult && bReplay)
        PostViewMessage(nMsgLoadTestCase);
    CloseProgress(pProgress);
    return bResult;
}

bool CKalmoroDoc::LoadDBProject(CProgressPosition* pProgress, int /*nUnused*/, bool bNewFromTemplate, bool bKeepConfig)
{
    CTraceScope trace(u"CKalmoroDoc::LoadDBProject");
    CServerDocumentClient* pClient = GetServerDocumentClient();
    const qint64 nPackId = m_pBase->m_pPack ? m_pBase->m_pPack->m_nId : m_pBase->m_pMainPack->m_nId;
    CArrFavorit arrFavorit;
    arrFavorit.Copy(m_pBase->m_pMainPack->m_arrFavorit);
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);

    m_pLock->Unlock();
    QString strRefusal;
    if (m_nTypeLock == 0 && m_bReadOnly == 0) {
        m_pLock->m_nClientId = m_nClientId;
        m_pLock->m_nProjectId = m_nProjectId;
        m_pLock->m_strProjectIds.clear();
        if (m_nClientId != -1 && m_nProjectId != -1) {
            if (pClient && pClient->LockProject(m_nClientId, m_nProjectId, &strRefusal))
                m_pLock->m_bProjectLocked = 1;
            else
                m_bReadOnly = 1;
        }
    }

    const bool bResult = [&]() {
        if (!pClient || !pClient->GetProject(m_nClientId, m_nProjectId, -1, document))
            return false;
        const CXmlNode root = document.GetDocumentElement();
        if (!HoldsServerProject(root)) {
            ReportNoServerProject(*this, m_nProjectId);
            return false;
        }
        // Read apart: a download that cannot be read leaves the open project as it was.
        auto pPack = std::make_unique<CPack>();
        int nVersion = -1;
        const bool bVersion = ReadServerProject(root, pPack.get(), nVersion);
        ReplaceMainPack(pPack.release());
        m_nVersionId = nVersion;
        if (!bVersion)
            return false;
        CPack* pMain = m_pBase->m_pMainPack;
        SPrepareResults results;
        bool bChanged = false;
        if (!PreparePack(&document, pMain, bChanged, results, g_settings.bAdjustReference))
            return false;
        if (bKeepConfig) {
            pMain->m_config.Get().Copy(g_configDefault);
            pMain->m_arrFavorit.Copy(arrFavorit);
        }
        pMain->m_strPath = FormatSisDocumentReference(g_strWebUrl, SisKindProject, m_nClientId, m_nProjectId,
                                                      std::nullopt, nLockTypeOfPath, 0, 0, -1, -1, 0, 0);
        m_pBase->m_pLineControl->m_time = GetProjectPack()->m_timeStatus;
        CPack* pCurrent = FindProjectPack(nPackId);
        m_pBase->m_pPack = pCurrent ? pCurrent : pMain;
        // The project's entry (0 -> 0 for the usual root id 0), by which the load baseline
        // is found and taken out again.
        m_mapProjectId.RemoveAll();
        m_mapProjectId.SetAt(pMain->m_nId, 0);
        PrepareMainPack(results);

        ReloadDBLinks();
        ReloadDBDmsFolders(-1);
        ReloadDBDmsDocuments();
        ReloadDBClientPermissions(-1);

        if (m_pBase->m_typeSource == nTypeSourceServerTemplate && bNewFromTemplate) {
            // The views and the panel let go of the replaced tree before the dialog's loop
            // repaints them.
            SendViewMessage(CDocumentView::nMsgReloadCtrl);
            DialogInfo(1);
            if (CDocumentFileDialogs* pDialogs = GetDocumentFileDialogs())
                pDialogs->ShowTemplateDialog(pMain);
            m_nProjectId = -1;
            m_pBase->m_typeSource = CBase::nTypeSourceFileDB;
            pMain->RenewUUID();
            pMain->RemoveAllPlans();
            PostViewMessage(CDocumentView::nMsgReloadCtrl);
        }
        return UpdateDocument(true, bNewFromTemplate, nKindLoad);
    }();
    ReleaseDownload(std::move(document));

    SetProgress(pProgress, 100);
    if (!strRefusal.isEmpty()) {
        LimitMessageText(strRefusal);
        McpMessageBoxText(FormatResourceString(nIdsLockRefused, strRefusal), MB_ICONWARNING | MB_OK);
    }
    return bResult;
}

bool CKalmoroDoc::SaveDBProject(CProgressPosition* pProgress, int nPercent, const QString& strNotes, int nClientId,
                                int nFolderId, int nVersionId, bool bTemplate, int* pnProjectId, CPack* pPack)
{
    CTraceScope trace(u"CKalmoroDoc::SaveDBProject");
    CServerDocumentClient* pClient = GetServerDocumentClient();
    if (!pClient)
        return false;
    const qint64 nDepth = TimeSheetDepthSeconds(pClient->GetPresetShiftDeep());
    bool bSaved = false;
    try {
        const CXmlDocument document = BuildSisProjectXml(pPack, nDepth, LoadResourceString(nIdsStylesheet));
        bSaved = pClient->SetProject(nClientId, nFolderId, nVersionId, strNotes, bTemplate, *pnProjectId, document);
    } catch (const CXmlError& error) {
        theLogger.Log(1000, u"CKalmoroDoc::SaveDBProject: %s", error.GetCodeMeaning());
        McpMessageBoxText(FormatSaveErrorText(GetPathName(), error), MB_ICONERROR | MB_OK);
    }
    SetProgress(pProgress, nPercent);
    return bSaved;
}

bool CKalmoroDoc::SaveDBProjectCore(CProgressPosition* pProgress, int nFolderId, int nProjectId, int nVersionId,
                                    const QString& strNotes, bool bTemplate, QString& strError)
{
    CTraceScope trace(u"CKalmoroDoc::SaveDBProjectCore");
    if (!CheckNotesLength(strError))
        return false;
    CPack* pMain = m_pBase->m_pMainPack;
    int nNewProjectId = nProjectId;
    if (!SaveDBProject(pProgress, 50, strNotes, m_nClientId, nFolderId, nVersionId, bTemplate, &nNewProjectId, pMain))
        return false;
    m_nProjectId = nNewProjectId;
    m_nVersionId = nVersionId;
    m_strProjectName = pMain->m_strName;

    qint64 nShownId = -1;
    if (CPropertiesPanel* pPanel = GetPropertiesPanel()) {
        if (const CTask* pTask = pPanel->GetTaskCopy())
            nShownId = pTask->m_nId;
        else if (const CPack* pPack = pPanel->GetPackCopy())
            nShownId = pPack->m_nId;
    }
    SendViewMessage(CDocumentView::nMsgDialogInfo);
    if (!IsMcpCallRunning()) {
        if (CMainFrameLink* pFrame = GetMainFrameLink())
            pFrame->ReloadResourcePoolFile(false);
    }
    if (!LoadDBProject(pProgress, 0, false, true))
        return false;
    const int nControl =
        m_pBase->m_typeControl == nTypeControlFavorit ? m_pBase->m_typeControlBase : m_pBase->m_typeControl;
    SendViewMessage(CDocumentView::nMsgChangeControl, quint64(nControl));
    EditShapeById(nShownId);
    return true;
}

bool CKalmoroDoc::DoSaveServer(int nReplace)
{
    CTraceScope trace(u"CKalmoroDoc::DoSaveServer");
    std::unique_ptr<CDocumentProgress> pProgress = CreateProgress();
    CPack* pMain = m_pBase->m_pMainPack;
    g_configDefault.Copy(pMain->m_config.Peek());
    const bool bSaved = [&]() {
        QString strText;
        if (!CheckNotesLength(strText)) {
            McpMessageBoxText(strText, MB_ICONERROR | MB_OK);
            return false;
        }
        CServerDocumentClient* pClient = GetServerDocumentClient();
        if (!pClient)
            return false;
        if (!pClient->HasLogin() && !pClient->Login()) {
            pClient->ClearLogin();
            return false;
        }
        CServerDocumentDialogs* pDialogs = GetServerDocumentDialogs();
        const auto askNotes = [&]() {
            QString strNotes;
            if (g_settings.bVersionNotes && pDialogs && !pDialogs->ShowVersionNotesDialog(strNotes))
                strNotes.clear();
            return strNotes;
        };
        if (pMain->m_bPortfolio)
            return SaveDBPortfolioCore(pProgress.get(), askNotes());

        SServerSaveTarget target{-1, m_nProjectId, m_nVersionId, m_nTypeLock};
        const int nOldClientId = m_nClientId;
        const int nOldTypeLock = m_nTypeLock;
        const int nOldProjectId = m_nProjectId;
        if (m_nProjectId == -1 || nReplace == 2) {
            const int nMode = m_pBase->m_typeSource == nTypeSourceServerTemplate
                                  ? CServerDocumentDialogs::nFolderTemplate
                              : nReplace == 2 ? CServerDocumentDialogs::nFolderNewProject
                                              : CServerDocumentDialogs::nFolderSave;
            SServerSaveTarget chosen;
            chosen.nTypeLock = m_nTypeLock;
            if (!pDialogs || !pDialogs->ShowSaveFolderDialog(nMode, pMain->m_strUUID, chosen))
                return false;
            m_nClientId = g_nClientId;
            m_nTypeLock = chosen.nTypeLock;
            target = chosen;
            if (target.nFolderId == -1 && target.nProjectId == -1)
                return true;
        }
        const QString strNotes = askNotes();
        QString strError;
        if (!SaveDBProjectCore(pProgress.get(), target.nFolderId, target.nProjectId, target.nVersionId, strNotes,
                               m_pBase->m_typeSource == nTypeSourceServerTemplate, strError)) {
            // A failed upload keeps the project's server identity; after a successful upload
            // whose reload failed the new identity stays.
            if (m_nProjectId == nOldProjectId) {
                m_nClientId = nOldClientId;
                m_nTypeLock = nOldTypeLock;
            }
            if (!strError.isEmpty())
                McpMessageBoxText(strError, MB_ICONERROR | MB_OK);
            return false;
        }
        return true;
    }();
    // The reload after an upload replaces the main pack.
    if (bSaved && nReplace != 0 && !m_pBase->m_pMainPack->m_bPortfolio) {
        SetPathName(FormatSisDocumentReference(g_strWebUrl, SisKindProject, m_nClientId, m_nProjectId, m_strProjectName,
                                               m_nTypeLock, m_bLoadPlans, 0, -1, -1, 0, m_bReadOnly),
                    true);
    }
    CloseProgress(pProgress);
    return bSaved;
}

void CKalmoroDoc::OnDBSave()
{
    CTraceScope trace(u"CKalmoroDoc::OnDBSave");
    const int nPrevious = m_pBase->m_typeSource;
    m_pBase->m_typeSource = CBase::nTypeSourceFileDB;
    if (!DoSave(QString(), 1))
        m_pBase->m_typeSource = nPrevious;
}

void CKalmoroDoc::OnDBSaveAsProject()
{
    CTraceScope trace(u"CKalmoroDoc::OnDBSaveAsProject");
    const int nPrevious = m_pBase->m_typeSource;
    m_pBase->m_typeSource = CBase::nTypeSourceFileDB;
    if (!DoSave(QString(), 2))
        m_pBase->m_typeSource = nPrevious;
}

void CKalmoroDoc::OnDBSaveTemplate()
{
    CTraceScope trace(u"CKalmoroDoc::OnDBSaveTemplate");
    const int nPrevious = m_pBase->m_typeSource;
    const int nProjectId = m_nProjectId;
    const int nVersionId = m_nVersionId;
    CPack* pMain = m_pBase->m_pMainPack;
    CTreeUuids uuids(*pMain);
    m_pBase->m_typeSource = nTypeSourceServerTemplate;
    m_nProjectId = -1;
    m_nVersionId = -1;
    pMain->RenewUUID();
    pMain->InvalidateIndex();
    if (DoSave(QString(), 2))
        return;
    // Nothing was stored: the project keeps its identity and its UUIDs. After an upload (the
    // server's project id is set) a failed reload has replaced the tree.
    if (m_nProjectId != -1)
        return;
    uuids.GiveBack();
    m_pBase->m_typeSource = nPrevious;
    m_nProjectId = nProjectId;
    m_nVersionId = nVersionId;
}

bool CKalmoroDoc::ReloadDBCombineProject()
{
    CTraceScope trace(u"CKalmoroDoc::ReloadDBCombineProject");
    CServerDocumentClient* pClient = GetServerDocumentClient();
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"clients");
    if (!pClient || !pClient->GetPortfolios(QString(), m_nClientId, -1, true, document))
        return false;
    CPack* pMain = m_pBase->m_pMainPack;
    CMapPlus<qint32, QList<CPack*>> mapGroups(17);
    QList<CPack*> listSubs;
    for (CPack* pSub : pMain->m_packs)
        listSubs.append(pSub);
    for (CPack* pSub : listSubs) {
        const CXmlNodeList nodes =
            document.SelectNodes(QStringLiteral("//portfolio[ @id != %1 and project/@uuid = '%2' ]")
                                     .arg(m_nPortfolioId)
                                     .arg(pSub->m_strUUID));
        if (nodes.IsEmpty())
            continue;
        // Inside the summary project the pack's subprojects sit one level lower; one that would
        // nest past the bound stays where it is.
        if (const int nDepth = pMain->GetDepthWith(*pSub) + 1; nDepth > CPack::nMaxDepth) {
            McpMessageBoxText(FormatResourceString(nIdsMemberOutsideCombine, pSub->m_strName,
                                                   GetAttributStringXML(nodes.GetItem(0), u"name", QString()), nDepth,
                                                   CPack::nMaxDepth),
                              MB_OK | MB_ICONWARNING);
            continue;
        }
        const int nId = GetAttributIntXML(nodes.GetItem(0), u"id", -1);
        QList<CPack*> list;
        mapGroups.Lookup(nId, list);
        list.append(pSub);
        mapGroups.SetAt(nId, list);
    }
    for (auto* pPair = mapGroups.PGetFirstAssoc(); pPair; pPair = mapGroups.PGetNextAssoc(pPair)) {
        const QList<CPack*>& list = pPair->value;
        if (list.isEmpty())
            continue;
        const CXmlNode node = document.SelectSingleNode(QStringLiteral("//portfolio[ @id = %1 ]").arg(pPair->key));
        if (node.IsNull())
            continue;
        CombineProjects(node, list);
    }
    return true;
}

void CKalmoroDoc::CombineProjects(const CXmlNode& node, const QList<CPack*>& listPacks)
{
    CPack* pMain = m_pBase->m_pMainPack;
    auto* pCombine = new CPack;
    pCombine->SetUUID(GetAttributStringXML(node, u"uuid", QString()));
    pCombine->m_strName = GetAttributStringXML(node, u"name", QString());
    pCombine->m_bCombine = 1;
    pCombine->m_nWbsCode = pMain->GetMaxChildWbsCode() + 1;
    // The first free place of the column at the start position.
    const int nLeft = g_settings.Editor.nStepStartShapePRTH;
    int nTop = g_settings.Editor.nStepStartShapePRTV;
    const auto isTaken = [pMain](int nX, int nY) {
        for (const CTask* pTask : pMain->m_tasks) {
            if (pTask->m_pointPert.x == nX && pTask->m_pointPert.y == nY)
                return true;
        }
        for (const CPack* pSub : pMain->m_packs) {
            if (pSub->m_pointPert.x == nX && pSub->m_pointPert.y == nY)
                return true;
        }
        return false;
    };
    while (isTaken(nLeft, nTop))
        nTop += g_settings.Editor.nStepShapePRTV;
    pCombine->m_pointPert.x = nLeft;
    pCombine->m_pointPert.y = nTop;
    pCombine->m_nId = pMain->GetMaxIdByWalk() + 1;
    pCombine->m_nCalendarId = pMain->GetCalendarId(true);
    pCombine->m_bFixTime = 0;
    pCombine->m_timeStart = listPacks.first()->m_timeStart;
    pCombine->m_timeFinish = listPacks.first()->m_timeFinish;
    pCombine->m_pParent = pMain;
    pMain->m_packs.AddTail(pCombine);
    pCombine->SetReference(2, nullptr);
    pCombine->m_nTypeReference = 2;
    const int nPortfolioId = GetAttributIntXML(node, u"id", -1);
    m_mapPortfolioId.SetAt(pCombine->m_nId, nPortfolioId);
    m_mapCombineVersionId.SetAt(nPortfolioId, GetAttributIntXML(node, u"version_id", -1));

    qint64 nWbsCode = 0;
    double dPriority = 0;
    bool bFirst = true;
    qint64 nNumber = 0;
    for (CPack* pPack : listPacks) {
        if (POSITION pos = pMain->m_packs.Find(pPack))
            pMain->m_packs.RemoveAt(pos);
        pPack->m_pParent = pCombine;
        pCombine->m_packs.AddTail(pPack);
        pPack->SetReference(2, nullptr);
        pPack->m_nTypeReference = 2;
        nWbsCode = bFirst ? pPack->m_nWbsCode : std::min(nWbsCode, pPack->m_nWbsCode);
        dPriority = bFirst ? pPack->m_dPriority : std::max(dPriority, pPack->m_dPriority);
        pCombine->m_timeStart = std::min(pCombine->m_timeStart, pPack->m_timeStart);
        pCombine->m_timeFinish = std::max(pCombine->m_timeFinish, pPack->m_timeFinish);
        pPack->m_nWbsCode = ++nNumber;
        bFirst = false;
    }
    pCombine->m_nWbsCode = nWbsCode;
    pCombine->m_dPriority = dPriority;
    pMain->InvalidateIndex();
}

bool CKalmoroDoc::OpenServerReference(const QString& strPath)
{
    CTraceScope trace(u"CKalmoroDoc::OpenServerReference");
    try {
        const int nKind = ParseSisDocumentKind(GetSisDocumentReferencePart(g_strWebUrl, strPath, 0));
        int arrIds[10] = {};
        for (int i = 1; i <= 9; ++i)
            arrIds[i] = GetSisDocumentReferenceNumber(g_strWebUrl, strPath, i);
        const QString strName = GetSisDocumentReferencePart(g_strWebUrl, strPath, 10);
        switch (nKind) {
        case SisKindTemplate:
        case SisKindProject:
            return OnOpenDBProject(arrIds[1], arrIds[2], arrIds[6], strName, arrIds[3], arrIds[4], arrIds[5],
                                   nKind == SisKindTemplate ? nTypeSourceServerTemplate : CBase::nTypeSourceFileDB,
                                   arrIds[7], arrIds[8], arrIds[9]);
        case SisKindPortfolio:
        case SisKindCombine: {
            // The ids the instance that chose the portfolio published, else the server's.
            QList<quint32> listIds;
            QList<quint32> listFlags;
            if (!CGlobalPortfolio::LoadProjectIdShared(arrIds[1], arrIds[2], listIds, listFlags))
                return false;
            QList<quint32> listReadOnly;
            for (qsizetype i = 0; i < listIds.size(); ++i) {
                if (listFlags.value(i) != 0)
                    listReadOnly.append(listIds[i]);
            }
            return OnOpenDBPortfolio(arrIds[1], arrIds[2], arrIds[6], strName, listIds, listReadOnly, arrIds[5], nKind,
                                     arrIds[9]);
        }
        default:
            return false;
        }
    } catch (const std::exception& error) {
        theLogger.Log(1000, u"CKalmoroDoc::OpenServerReference: %s", QString::fromUtf8(error.what()));
    }
    return false;
}
