// Splitting a server project into one server project per subproject (explode), merging the
// projects of a server portfolio into one (implode), and taking the server's time sheets
// into the project. Explode and implode create everything new on the server before they
// delete anything old, so that a failure on the way never loses the former projects; the
// first failure stops the sequence.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/SaveErrorText.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/document/ServerDocumentDialogs.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/formats/ProjectXml.h"
#include "BaseCalss/model/DmsDocument.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/DateTimeText.h"
#include "foundation/FileUtil.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/SisDocumentReference.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"
#include "platform/DiskFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>

#include <memory>

using SMovedDocument = CKalmoroDoc::SMovedDocument;

namespace
{

constexpr unsigned nIdsExplodeRefused = 29970;
constexpr unsigned nIdsExplodeTasks = 29971;
constexpr unsigned nIdsExplodeDocuments = 29972;
constexpr unsigned nIdsExplodeNoSubprojects = 29973;
constexpr unsigned nIdsExplodeQuestion = 29975;
constexpr unsigned nIdsExplodeCategory = 29976;
constexpr unsigned nIdsExplodeStatus = 29977;
constexpr unsigned nIdsExplodeCustomer = 29978;
constexpr unsigned nIdsExplodeBaselines = 29979;
constexpr unsigned nIdsExplodeTeams = 29980;
constexpr unsigned nIdsExplodeMachineRoles = 29981;
constexpr unsigned nIdsExplodeMachines = 29982;
constexpr unsigned nIdsExplodeColors = 29983;
constexpr unsigned nIdsImploded = 31600;
constexpr unsigned nIdsExploded = 31601;
constexpr int nKindTimeSheet = 23278;
constexpr quint32 nFlagsInformation = MB_ICONINFORMATION | MB_OK;

QString XmlDateTime(qint64 time)
{
    return FormatIsoDateTime(time);
}

// A task of the project: its own tasks by exact UUID, then the tasks of its sub-packs.
CTask* FindProjectTask(const CPack* pProject, const QString& strUuid)
{
    for (CTask* pTask : pProject->m_tasks) {
        if (pTask->m_strUUID == strUuid)
            return pTask;
    }
    for (const CPack* pSub : pProject->m_packs) {
        if (CTask* pTask = pSub->GetTaskByUUID(strUuid))
            return pTask;
    }
    return nullptr;
}

// The project XML of a pack as explode and implode upload it: no stylesheet, time sheets kept.
CXmlDocument BuildUploadXml(CPack* pPack, const CPack* pProjectPack, qint64 nDepth)
{
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    const CXmlNode root = document.AppendChild(document.CreateElement(u"kalmoro"));
    SetAttributIntXML(root, u"version", 13);
    SetAttributStringXML(root, u"deadline_datetime", XmlDateTime(pProjectPack->m_timeStatus));
    SetAttributStringXML(root, u"update_datetime", XmlDateTime(pProjectPack->m_timeUpdate));
    SetAttributStringXML(root, u"read_datetime", XmlDateTime(pProjectPack->m_timeRead));
    SaveProjectXml(pPack, root, true, nDepth);
    return document;
}

// Downloads every stored document into a file of the program's temporary folder.
bool DownloadDocuments(CServerDocumentClient* pClient, const CArrayDBDocument& arrDocuments,
                       QList<SMovedDocument>& listMoved)
{
    const QString strFolder = GetProgramTempFolder();
    QDir().mkpath(strFolder);
    for (qsizetype i = 0; i < arrDocuments.GetSize(); ++i) {
        const CDmsDocument* pRecord = arrDocuments.GetAt(i);
        const QString strFile = MakeUniqueFileName(QDir(strFolder).filePath(QFileInfo(pRecord->m_strName).fileName()));
        CDiskFile file;
        if (!file.Open(strFile, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
            return false;
        const bool bLoaded = pClient->GetDmsDocument(g_nClientId, pRecord->m_nProjectId, pRecord->m_nId, file);
        file.Close();
        listMoved.append({pRecord, strFile});
        if (!bLoaded)
            return false;
    }
    return true;
}

// Uploads a downloaded document into the project and removes its file.
bool UploadDocument(CServerDocumentClient* pClient, const SMovedDocument& moved, int nProjectId)
{
    CDiskFile file;
    bool bSent = false;
    if (file.Open(moved.strFile, CFile::modeRead | CFile::typeBinary)) {
        bSent =
            pClient->AddDmsDocument(g_nClientId, nProjectId, moved.pRecord->m_nFolderId, moved.pRecord->m_strParentUuid,
                                    &file, moved.pRecord->m_strName, moved.pRecord->m_strDescription);
        file.Close();
    }
    QFile::remove(moved.strFile);
    return bSent;
}

// The id of the folder's direct subfolder of exactly that name; -1 when it has none. The
// name is compared as text, never put into a query.
int FindSubfolder(const CXmlDocument& folders, int nFolderId, const QString& strName)
{
    const CXmlNode folder = folders.SelectSingleNode(QStringLiteral("//folder[ @id = %1 ]").arg(nFolderId));
    for (CXmlNode child = folder.IsNull() ? CXmlNode() : folder.GetFirstChild(); child;
         child = child.GetNextSibling()) {
        if (child.IsElement() && child.GetNodeName() == u"folder" &&
            GetAttributStringXML(child, u"name", QString()) == strName)
            return GetAttributIntXML(child, u"id", -1);
    }
    return -1;
}

void SetProgress(CDocumentProgress* pProgress, int nPos)
{
    if (pProgress)
        pProgress->SetPos(nPos);
}

} // namespace

void CKalmoroDoc::OnProjectSISExplode()
{
    CTraceScope trace(u"CKalmoroDoc::OnProjectSISExplode");
    CPack* pProject = m_pBase->m_pMainPack;
    QString strErrors;
    if (!pProject->m_tasks.IsEmpty())
        strErrors += LoadResourceString(nIdsExplodeTasks);
    if (pProject->m_arrDBDocument.GetSize() > 0)
        strErrors += LoadResourceString(nIdsExplodeDocuments);
    if (pProject->m_packs.IsEmpty())
        strErrors += LoadResourceString(nIdsExplodeNoSubprojects);
    if (!strErrors.isEmpty()) {
        McpMessageBoxText(FormatResourceString(nIdsExplodeRefused, strErrors), MB_ICONERROR | MB_OK);
        return;
    }
    // Category and status are not taken over whatever their values; both texts always join.
    QString strWarnings = LoadResourceString(nIdsExplodeCategory) + LoadResourceString(nIdsExplodeStatus);
    // A customer id of 0 is none: there is nothing to lose.
    if (pProject->GetCustomerId() != 0)
        strWarnings += LoadResourceString(nIdsExplodeCustomer);
    if (!pProject->m_plans.IsEmpty())
        strWarnings += LoadResourceString(nIdsExplodeBaselines);
    if (!pProject->m_resourceShareds[typeResourceTeam].IsEmpty())
        strWarnings += LoadResourceString(nIdsExplodeTeams);
    if (!pProject->m_resourceShareds[typeResourceMachineRole].IsEmpty())
        strWarnings += LoadResourceString(nIdsExplodeMachineRoles);
    if (!pProject->m_resourceShareds[typeResourceMachine].IsEmpty())
        strWarnings += LoadResourceString(nIdsExplodeMachines);
    if (!pProject->m_resourceColors.IsEmpty())
        strWarnings += LoadResourceString(nIdsExplodeColors);
    if (McpMessageBoxText(FormatResourceString(nIdsExplodeQuestion, strWarnings), MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    ProjectDBExplode(pProject);
}

bool CKalmoroDoc::ProjectDBExplode(CPack* pProject)
{
    CTraceScope trace(u"CKalmoroDoc::ProjectDBExplode");
    CServerDocumentClient* pClient = GetServerDocumentClient();
    CServerDocumentDialogs* pDialogs = GetServerDocumentDialogs();
    if (!pClient || !pDialogs)
        return false;
    const qint64 nDepth = TimeSheetDepthSeconds(pClient->GetPresetShiftDeep());
    SExplodeList list;
    for (CPack* pSub : pProject->m_packs)
        list.listEntries.append({pSub, -1, QString(), -1, -1});
    list.strPortfolioName = pProject->m_strName;
    if (!pDialogs->ShowExplodeDialog(pProject, list))
        return false;

    CMainFrameLink* pFrame = GetMainFrameLink();
    std::unique_ptr<CDocumentProgress> pProgress = pFrame ? pFrame->CreateProgressBar() : nullptr;
    SetProgress(pProgress.get(), 0);
    const QString strOldId = QString::number(m_nProjectId);
    QList<SMovedDocument> listMoved;
    QString strIds;
    int nPortfolioId = -1;
    const auto run = [&]() {
        // The stored documents are fetched first; they are deleted only at the end.
        if (!DownloadDocuments(pClient, m_arrDBDocument, listMoved))
            return false;
        SetProgress(pProgress.get(), 20);
        const CXmlDocument folders = CXmlDocument::Create();
        InitDocumentXML(folders, u"clients");
        pClient->GetFolders(QStringLiteral("ProjectModify"), g_nClientId, folders);
        QHash<QPair<int, QString>, int> mapMadeFolders;
        const qint64 timeStatus = std::max(GetProjectPack()->m_timeStatus, pProject->m_timeStart);
        for (qsizetype i = 0; i < list.listEntries.size(); ++i) {
            SExplodeEntry& entry = list.listEntries[i];
            entry.nResolvedFolderId = entry.nFolderId;
            if (!entry.strSubfolder.isEmpty()) {
                // Entries that name the same subfolder share the one folder made for the first.
                const QPair<int, QString> key(entry.nFolderId, entry.strSubfolder);
                auto itMade = mapMadeFolders.constFind(key);
                if (itMade != mapMadeFolders.constEnd()) {
                    entry.nResolvedFolderId = *itMade;
                } else {
                    entry.nResolvedFolderId = FindSubfolder(folders, entry.nFolderId, entry.strSubfolder);
                    if (entry.nResolvedFolderId == -1)
                        entry.nResolvedFolderId =
                            pClient->CreateFolder(g_nClientId, entry.nFolderId, entry.strSubfolder);
                    mapMadeFolders.insert(key, entry.nResolvedFolderId);
                }
            }
            if (entry.nResolvedFolderId == -1)
                return false;
            CPack* pSub = entry.pPack;
            CPack* pParent = pSub->m_pParent;
            const qint64 nId = pSub->m_nId;
            const qint64 nWbsCode = pSub->m_nWbsCode;
            const int nReferenceMode = pSub->m_nReferenceMode;
            const int nTypeReference = pSub->m_nTypeReference;
            CResourceReference* pReference = pSub->m_pReference;
            const qint32 nCalendarId = pSub->m_nCalendarId;
            const qint64 timeOwnStatus = pSub->m_timeStatus;
            pSub->m_pParent = nullptr;
            pSub->m_nId = 0;
            pSub->m_nWbsCode = 0;
            pSub->m_nReferenceMode = pProject->m_nReferenceMode;
            pSub->m_nTypeReference = pProject->m_nTypeReference;
            pSub->m_pReference = pProject->GetReference();
            pSub->m_nCalendarId = pProject->GetCalendarId(true);
            pSub->m_timeStatus = timeStatus;
            for (CPack* pInner : pSub->m_packs)
                pInner->SetViewOrderAll(0);
            pSub->m_nViewOrder = 0;
            bool bSent = false;
            QString strError;
            try {
                const CXmlDocument document = BuildUploadXml(pSub, pSub, nDepth);
                int nNewId = -1;
                bSent =
                    pClient->SetProject(g_nClientId, entry.nResolvedFolderId, -1, QString(), false, nNewId, document);
                entry.nProjectId = nNewId;
            } catch (const CXmlError& error) {
                theLogger.Log(1000, u"Explode: %s", error.GetCodeMeaning());
                strError = FormatSaveErrorText(GetPathName(), error);
            }
            pSub->m_pParent = pParent;
            pSub->m_nId = nId;
            pSub->m_nWbsCode = nWbsCode;
            pSub->m_nReferenceMode = nReferenceMode;
            pSub->m_nTypeReference = nTypeReference;
            pSub->m_pReference = pReference;
            pSub->m_nCalendarId = nCalendarId;
            pSub->m_timeStatus = timeOwnStatus;
            // The subproject is back in its place before the user reads why it was not sent.
            if (!strError.isEmpty())
                McpMessageBoxText(strError, MB_ICONERROR | MB_OK);
            if (!bSent)
                return false;
            strIds += QString::number(entry.nProjectId) + u' ';
            SetProgress(pProgress.get(), 20 + int(50 * (i + 1) / list.listEntries.size()));
        }
        strIds = strIds.trimmed();
        nPortfolioId = pClient->CreatePortfolio(g_nClientId, list.strPortfolioName, pProject->m_strUUID);
        if (nPortfolioId == -1)
            return false;
        CMapProjectId mapEmpty;
        SavePortfolioConfig(g_nClientId, nPortfolioId, pProject, mapEmpty);
        SavePortfolioSignatures(g_nClientId, nPortfolioId, pProject);
        SavePortfolioFavorits(g_nClientId, nPortfolioId, pProject->m_arrFavorit);
        if (!pClient->ChangePortfolio(g_nClientId, nPortfolioId, list.strPortfolioName, true, QString(), strIds) ||
            !pClient->SetPortfolioProjectOrder(g_nClientId, strOldId, strIds))
            return false;
        // The links between the subprojects become links between the new projects.
        for (const CSerial* pLink : pProject->m_serials) {
            if (!pLink->m_pStart || !pLink->m_pFinish)
                continue;
            if (!pClient->SetLink(g_nClientId, pLink->m_pStart->m_strUUID, pLink->m_pFinish->m_strUUID,
                                  pLink->GetStartAnchor(), pLink->GetFinishAnchor(), pLink->m_nTypeLink,
                                  pLink->m_nTypeDelay, pLink->GetDelayTime(), pLink->m_dDelayRelative,
                                  pLink->m_colorref, pLink->m_bBold != 0))
                return false;
        }
        SetProgress(pProgress.get(), 80);
        // The documents go to the new project that holds their element, a task or a pack.
        for (SMovedDocument& moved : listMoved) {
            for (const SExplodeEntry& entry : list.listEntries) {
                if (entry.pPack->m_strUUID != moved.pRecord->m_strParentUuid &&
                    !entry.pPack->GetShapeByUUID(moved.pRecord->m_strParentUuid))
                    continue;
                if (!UploadDocument(pClient, moved, entry.nProjectId))
                    return false;
                moved.strFile.clear();
                break;
            }
        }
        SetProgress(pProgress.get(), 90);
        // Last, what the new projects replace: the old records of the links of the project's
        // tasks (stored again, their tasks now in the new projects), the old documents and
        // the project itself.
        return DeleteReplaced(pProject, listMoved, {m_nProjectId}, -1);
    };
    const bool bDone = run();
    if (pProgress)
        pProgress->Close();
    if (!bDone)
        return false;
    McpMessageBoxText(
        FormatResourceString(nIdsExploded, QString::number(list.listEntries.size()), list.strPortfolioName),
        nFlagsInformation);
    pDialogs->StartNewInstance(FormatSisDocumentReference(g_strWebUrl, SisKindCombine, g_nClientId, nPortfolioId,
                                                          list.strPortfolioName, 0, 0, 0, -1, -1, 0, 0));
    SetModifiedFlag(false);
    pDialogs->CloseMainWindow();
    return true;
}

bool CKalmoroDoc::DeleteReplaced(CPack* pScope, const QList<SMovedDocument>& listMoved,
                                 const QList<int>& listProjectIds, int nPortfolioId)
{
    CTraceScope trace(u"CKalmoroDoc::DeleteReplaced");
    CServerDocumentClient* pClient = GetServerDocumentClient();
    // The records of the links with an end in the replaced projects: deleted, and those
    // that still lead outside them stored again once the projects are gone.
    QList<const CSerial*> listKept;
    bool bDone = true;
    for (qsizetype i = 0; i < m_aDBLinks.GetSize() && bDone; ++i) {
        const CSerial* pLink = m_aDBLinks.GetAt(i);
        const bool bStart = FindProjectTask(pScope, pLink->m_strStartUuid) != nullptr;
        const bool bFinish = FindProjectTask(pScope, pLink->m_strFinishUuid) != nullptr;
        if (!bStart && !bFinish)
            continue;
        if (!pClient->DeleteLink(g_nClientId, pLink->m_strStartUuid, pLink->m_strFinishUuid)) {
            bDone = false;
            break;
        }
        if (!(bStart && bFinish && pScope->m_bPortfolio))
            listKept.append(pLink);
    }
    for (qsizetype i = 0; i < listMoved.size() && bDone; ++i) {
        const CDmsDocument* pRecord = listMoved[i].pRecord;
        bDone = pClient->DeleteDmsDocument(g_nClientId, pRecord->m_nProjectId, pRecord->m_nId);
    }
    for (qsizetype i = 0; i < listProjectIds.size() && bDone; ++i)
        bDone = pClient->UnlockProject(g_nClientId, listProjectIds[i]) &&
                pClient->DeleteProject(g_nClientId, listProjectIds[i]);
    if (bDone && nPortfolioId != -1)
        bDone = pClient->DeletePortfolio(g_nClientId, nPortfolioId);
    for (const CSerial* pLink : listKept) {
        bDone = pClient->SetLink(g_nClientId, pLink->m_strStartUuid, pLink->m_strFinishUuid, pLink->m_nTimeStored,
                                 pLink->m_nTimeOtherEnd, pLink->m_nTypeLink, pLink->m_nTypeDelay, pLink->GetDelayTime(),
                                 pLink->m_dDelayRelative, pLink->m_colorref, pLink->m_bBold != 0) &&
                bDone;
    }
    return bDone;
}

void CKalmoroDoc::OnProjectSISImplode()
{
    CTraceScope trace(u"CKalmoroDoc::OnProjectSISImplode");
    ProjectDBImplode(m_pBase->m_pMainPack);
}

bool CKalmoroDoc::ProjectDBImplode(CPack* pPortfolio)
{
    CTraceScope trace(u"CKalmoroDoc::ProjectDBImplode");
    CServerDocumentClient* pClient = GetServerDocumentClient();
    CServerDocumentDialogs* pDialogs = GetServerDocumentDialogs();
    if (!pClient || !pDialogs)
        return false;
    const qint64 nDepth = TimeSheetDepthSeconds(pClient->GetPresetShiftDeep());
    int nFolderId = -1;
    if (!pDialogs->ShowImplodeFolderDialog(nFolderId))
        return false;
    CMainFrameLink* pFrame = GetMainFrameLink();
    std::unique_ptr<CDocumentProgress> pProgress = pFrame ? pFrame->CreateProgressBar() : nullptr;
    SetProgress(pProgress.get(), 0);

    // Links with both ends in the portfolio become links of the merged project.
    QList<CSerial*> listInternal;
    const qint64 nStep = pPortfolio->m_config.Peek().m_nStepTime;
    for (qsizetype i = 0; i < m_aDBLinks.GetSize(); ++i) {
        const CSerial* pLink = m_aDBLinks.GetAt(i);
        CTask* pStart = FindProjectTask(pPortfolio, pLink->m_strStartUuid);
        CTask* pFinish = FindProjectTask(pPortfolio, pLink->m_strFinishUuid);
        if (!pStart || !pFinish)
            continue;
        auto* pInternal = new CSerial(pStart, pFinish, pLink->m_nTypeLink);
        pInternal->m_dDelayRelative = pLink->m_dDelayRelative;
        pInternal->m_nTypeDelay = pLink->m_nTypeDelay;
        pInternal->m_nDelayTime = pLink->m_nDelayTime;
        if (nStep > 0 && pLink->m_nDelayTime % nStep > 0)
            pInternal->m_nDelayTime = (pLink->m_nDelayTime / nStep + 1) * nStep;
        pPortfolio->AddSerial(pInternal);
        listInternal.append(pInternal);
    }
    SetProgress(pProgress.get(), 10);

    QList<SMovedDocument> listMoved;
    QList<int> listProjectIds;
    for (auto* pPair = m_mapProjectId.PGetFirstAssoc(); pPair; pPair = m_mapProjectId.PGetNextAssoc(pPair))
        listProjectIds.append(pPair->value);
    int nNewProjectId = -1;
    const auto run = [&]() {
        if (!DownloadDocuments(pClient, m_arrDBDocument, listMoved))
            return false;
        SetProgress(pProgress.get(), 20);
        bool bSent = false;
        // The merged project is a project, not a portfolio.
        const int bPortfolio = pPortfolio->m_bPortfolio;
        try {
            pPortfolio->m_bPortfolio = 0;
            const CXmlDocument document = BuildUploadXml(pPortfolio, GetProjectPack(), nDepth);
            pPortfolio->m_bPortfolio = bPortfolio;
            bSent = pClient->SetProject(g_nClientId, nFolderId, -1, QString(), false, nNewProjectId, document);
        } catch (const CXmlError& error) {
            pPortfolio->m_bPortfolio = bPortfolio;
            theLogger.Log(1000, u"Implode: %s", error.GetCodeMeaning());
            McpMessageBoxText(FormatSaveErrorText(GetPathName(), error), MB_ICONERROR | MB_OK);
        }
        if (!bSent)
            return false;
        for (const int nProjectId : listProjectIds) {
            if (!pClient->SetPortfolioProjectOrder(g_nClientId, QString::number(nProjectId),
                                                   QString::number(nNewProjectId)))
                return false;
        }
        SetProgress(pProgress.get(), 80);
        for (SMovedDocument& moved : listMoved) {
            if (!UploadDocument(pClient, moved, nNewProjectId))
                return false;
            moved.strFile.clear();
        }
        SetProgress(pProgress.get(), 90);
        return DeleteReplaced(pPortfolio, listMoved, listProjectIds, m_nPortfolioId);
    };
    const bool bDone = run();
    if (pProgress)
        pProgress->Close();
    if (!bDone) {
        // The merged links belong to the upload only.
        for (CSerial* pInternal : listInternal) {
            pPortfolio->RemoveSerial(pInternal);
            delete pInternal;
        }
        return false;
    }
    McpMessageBoxText(FormatResourceString(nIdsImploded, pPortfolio->m_strName), nFlagsInformation);
    pDialogs->StartNewInstance(FormatSisDocumentReference(g_strWebUrl, SisKindProject, g_nClientId, nNewProjectId,
                                                          pPortfolio->m_strName, 0, 1, 0, -1, -1, 0, 0));
    SetModifiedFlag(false);
    pDialogs->CloseMainWindow();
    return true;
}

void CKalmoroDoc::OnProjectSISTimeSheet()
{
    CTraceScope trace(u"CKalmoroDoc::OnProjectSISTimeSheet");
    ProjectDBTimeSheet(m_pBase->m_pMainPack);
}

void CKalmoroDoc::ProjectDBTimeSheet(CPack* pPack)
{
    CTraceScope trace(u"CKalmoroDoc::ProjectDBTimeSheet");
    if (!BeginCommand(nKindTimeSheet))
        return;
    if (CServerDocumentDialogs* pDialogs = GetServerDocumentDialogs())
        pDialogs->ShowTimeSheetDialog(pPack);
    int nTasks = 0;
    int nDeleted = 0;
    int nRetimed = 0;
    BuildTimeSheet(pPack, nTasks, nDeleted, nRetimed);
    EndCommand(nKindTimeSheet, false);
}
