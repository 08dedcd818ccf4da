// Opening and saving the document: new documents, the open by extension, the save by
// source kind, the document's archive with its repairs of older schemas, auto-save backups
// and project templates. Every file the document writes goes to a temporary file beside
// the target that replaces it only when complete, so a failed or interrupted save leaves
// the old file.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/document/AutoSaveBackup.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/CommandKinds.h"
#include "BaseCalss/document/DocumentFileDialogs.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/McpCall.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/ProgressAtOnce.h"
#include "BaseCalss/document/SaveProgress.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/ProgressSweep.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskWriteProgress.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/schedule/ArrangeNetwork.h"
#include "BaseCalss/schedule/SerialReach.h"
#include "foundation/FileUtil.h"
#include "foundation/LockFiles.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/StartPhases.h"
#include "foundation/TraceScope.h"
#include "foundation/UuidText.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/DiskFile.h"
#include "platform/FileAccess.h"
#include "platform/FileException.h"
#include "platform/MemFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cerrno>
#include <memory>

namespace
{

constexpr unsigned nIdsNoCalendar = 25590;
constexpr unsigned nIdsNewProjectName = 29965;
constexpr unsigned nIdsFileMissing = 25688;
constexpr unsigned nIdsUnknownExtension = 25687;
constexpr unsigned nIdsLocked = 25710;
constexpr unsigned nIdsLockedOpenText = 26203;
constexpr unsigned nIdsNotesTask = 25792;
constexpr unsigned nIdsNotesPack = 25793;
constexpr unsigned nIdsNotesProject = 25794;
constexpr unsigned nIdsOpenFailed = 61697;
constexpr unsigned nIdsLockUnmade = 61720;
constexpr unsigned nIdsLockUnmadeSave = 61721;
constexpr int nKindNewDocument = 23292;
constexpr int nKindOpenProject = 23293;
constexpr int nKindOpenImport = 23295;
constexpr int nKindOpenPortfolio = 23296;
constexpr int nKindOpenTemplate = 23297;
constexpr int nMsgLoadTestCase = 1151;
constexpr int nMsgColumnWarning = 1142;
constexpr qsizetype nMaxNotesLength = 2000;
// The read buffer of a project file: project files run to megabytes.
constexpr int nReadBufferSize = 65536;
// Ids above this (or below 0) are renumbered after a load.
constexpr qint64 nMaxLoadedId = 10000;

// The open failed message, with the system's reason after it when there is one.
QString OpenFailedText(const QString& strPath, int nErrno)
{
    return AppendFileErrorReason(FormatResourceString(nIdsOpenFailed, strPath), nErrno, false);
}

QString Extension(const QString& strPath)
{
    return QFileInfo(strPath).suffix().toLower();
}

bool IsBackupFile(const QString& strPath)
{
    return Extension(strPath) == u"mbk";
}

bool IsProjectFile(const QString& strPath)
{
    return Extension(strPath) == u"kpj";
}

// The file's modification time as model time (local wall time in the offset-free zone).
qint64 FileModelTime(const QString& strPath)
{
    const QDateTime time = QFileInfo(strPath).lastModified();
    if (!time.isValid())
        return 0;
    return time.toSecsSinceEpoch() + time.offsetFromUtc();
}

// How the open reads a file of the extension: the loader and its command kind.
enum class EOpenLoader { Portfolio, TestCase, Template, Text, Xml, Project, Backup, Unknown };

struct SOpenRoute {
    EOpenLoader loader;
    int nKind;
    bool bModified;
    int nHandOver; // the text kind LoadTXT reads, -1 for none
};

SOpenRoute RouteByExtension(const QString& strExtension)
{
    const QString& e = strExtension;
    if (e == u"kpp")
        return {EOpenLoader::Portfolio, nKindOpenPortfolio, false, -1};
    if (e == u"tcs")
        return {EOpenLoader::TestCase, nKindOpenProject, false, -1};
    if (e == u"kpj" && g_nSourceHandOver == CKalmoroDoc::nTypeSourceTemplate)
        return {EOpenLoader::Template, nKindOpenTemplate, true, -1};
    if (e == u"txt" || e == u"csv")
        return {EOpenLoader::Text, nKindOpenImport, true, CKalmoroDoc::nTypeSourceText};
    // GAEB files: the digit after the letter gives the exchange phase; 7 is not one.
    auto isGaeb = [&e](char16_t cLetter) {
        return e.size() == 3 && e[0] == cLetter && e[1] == u'8' && e[2] >= u'0' && e[2] <= u'9' && e[2] != u'7';
    };
    if (e == u"xml" || isGaeb(u'x'))
        return {EOpenLoader::Xml, nKindOpenImport, true, -1};
    if (e == u"arp")
        return {EOpenLoader::Text, nKindOpenImport, true, CKalmoroDoc::nTypeSourceArps};
    if (isGaeb(u'd') || isGaeb(u'p'))
        return {EOpenLoader::Text, nKindOpenImport, true, CKalmoroDoc::nTypeSourceGaeb};
    if (e == u"kpj" || e.isEmpty())
        return {EOpenLoader::Project, nKindOpenProject, false, -1};
    if (e == u"mbk")
        return {EOpenLoader::Backup, nKindOpenProject, false, -1};
    return {EOpenLoader::Unknown, 0, false, -1};
}

// The main pack's name cut before the first character that cannot stand in a file name.
QString ProposedFileName(const QString& strName)
{
    const qsizetype nCut = strName.indexOf(QRegularExpression(QStringLiteral("[ #%;/\\\\]")));
    return nCut < 0 ? strName : strName.left(nCut);
}

// Notes of the shapes in the order the server check visits them: the main pack's own tasks,
// each sub-pack followed by everything below it, then the main pack itself.
void CollectNotesOrder(const CPack* pPack, QList<const CShape*>& list)
{
    for (const CTask* pTask : pPack->m_tasks)
        list.append(pTask);
    for (const CPack* pSub : pPack->m_packs) {
        list.append(pSub);
        CollectNotesOrder(pSub, list);
    }
}

// Takes the link out of the pack that holds it.
void RemoveFromOwner(CPack* pMain, CSerial* pSerial)
{
    CPacks packs;
    packs.AddTail(pMain);
    pMain->GetAllPacks(packs);
    for (CPack* pPack : packs) {
        if (pPack->m_serials.Find(pSerial)) {
            pPack->RemoveSerial(pSerial);
            return;
        }
    }
}

// Below schema 111 a dependency link whose finish task is reachable from its start task
// through the other links says nothing new and goes.
void RemoveRedundantLinks(CPack* pMain)
{
    CSerials links;
    pMain->GetAllSerials(links, 6, false);
    for (CSerial* pSerial : links) {
        CTask* pStart = pSerial->m_pStart;
        CTask* pFinish = pSerial->m_pFinish;
        if (!pStart || !pFinish)
            continue;
        pStart->m_serialsNext.Remove(pSerial);
        pFinish->m_serialsPrevious.Remove(pSerial);
        if (IsSerialReachable(pMain, pFinish, pStart, false)) {
            theLogger.Log(6000, u"A redundant link %d -> %d was removed on load", pStart->m_nId, pFinish->m_nId);
            RemoveFromOwner(pMain, pSerial);
            delete pSerial;
            continue;
        }
        pStart->m_serialsNext.AddTail(pSerial);
        pFinish->m_serialsPrevious.AddTail(pSerial);
    }
}

// Below schema 106 baseline shapes take the UUID of the live shape with the same id.
void MatchBaselineUUIDs(CPack* pMain)
{
    CShapes live;
    live.AddTail(pMain);
    pMain->GetAllShapes(live);
    QHash<qint64, QString> mapUuid;
    for (const CShape* pShape : live)
        mapUuid.insert(pShape->m_nId, pShape->m_strUUID);
    for (CPlan* pPlan : pMain->m_plans) {
        CShapes shapes;
        shapes.AddTail(&pPlan->m_pack);
        pPlan->m_pack.GetAllShapes(shapes);
        for (CShape* pShape : shapes)
            pShape->SetUUID(mapUuid.value(pShape->m_nId, CreateUuidText()));
    }
}

// Gives up what the last file or portfolio held: its locks, project maps and pending load
// baselines; the document becomes writable.
void ReleaseFileState(CKalmoroDoc& doc)
{
    doc.m_mapProjectId.RemoveAll();
    doc.m_mapProjectFile.RemoveAll();
    doc.m_mapProjectLock.RemoveAllDelete();
    doc.m_loadBaselines.clear();
    doc.m_pLock->CLock::Unlock();
    doc.m_bReadOnly = 0;
}

} // namespace

void CKalmoroDoc::ForgetServerDocument()
{
    m_pLock->Unlock();
    m_nClientId = -1;
    m_nProjectId = -1;
    m_nVersionId = -1;
    m_nPortfolioId = -1;
    m_strProjectName.clear();
    m_strPortfolioName.clear();
    m_bLoadPlans = 1;
    m_nTypeLock = 0;
    m_bCombine = 0;
    m_arrProjectId.clear();
    m_arrReadOnlyId.clear();
    m_mapProjectChanged.RemoveAll();
    m_mapVersionId.RemoveAll();
    m_mapPortfolioId.RemoveAll();
    m_mapCombineVersionId.RemoveAll();
    // The server's links and documents belong to the server items, not to what comes next.
    m_aDBLinks.RemoveAll();
    m_arrDBDocument.RemoveAll();
}

// --- new document ----------------------------------------------------------------------

bool CKalmoroDoc::OnNewDocument()
{
    CTraceScope trace(u"CKalmoroDoc::OnNewDocument");
    m_strPathName.clear();
    m_bModified = false;
    if (!BeginCommand(nKindNewDocument))
        return false;
    // New work is writable and holds no file: what the last document held goes.
    ReleaseFileState(*this);
    ResetToNewProject();
    m_pBase->m_pPack = m_pBase->m_pMainPack;
    if (g_reference.GetFirstCalendarId() == -1) {
        EndCommand(nKindNewDocument, false);
        ReportMessage(nIdsNoCalendar, MB_ICONWARNING, QString());
        return false;
    }
    EndCommand(nKindNewDocument, false);
    // A new document of the integration server belongs to no server project yet: the rights
    // and document folders are those of the logged-in client.
    const int nSource = m_pBase->m_typeSource;
    if ((nSource == CBase::nTypeSourceFileDB || nSource == nTypeSourceServerTemplate) && m_nClientId == -1 &&
        m_nProjectId == -1) {
        ReloadDBClientPermissions(g_nClientId);
        ReloadDBDmsFolders(g_nClientId);
    }
    SendViewMessage(CDocumentView::nMsgEditPack, quint64(reinterpret_cast<quintptr>(m_pBase->m_pPack)), false);
    return true;
}

void CKalmoroDoc::ResetToNewProject()
{
    CTraceScope trace(u"CKalmoroDoc::ResetToNewProject");
    const qint64 timeStart = GetTodayModelTime();
    const QString strName = FormatResourceString(nIdsNewProjectName, g_nInstance);

    CPack* pMain = m_pBase->m_pMainPack;
    m_pBase->ForgetTreePointers();
    pMain->ClearContents(true);
    if (pMain->m_config.IsMade()) {
        for (CControlConfig& layout : pMain->m_config->m_arrControlConfig)
            layout.m_lstOpenItems.RemoveAll();
        for (CControlConfig& layout : pMain->m_config->m_arrControlConfigAdd)
            layout.m_lstOpenItems.RemoveAll();
    }
    pMain->m_bPortfolio = 0;
    // Category, status and customer name records of the pool the last project was made in.
    pMain->m_nCategoryId = 0;
    pMain->m_nStatusId = 0;
    pMain->m_nCustomerId = 0;
    pMain->RenewUUID();
    pMain->m_timeStart = timeStart;
    pMain->m_timeFinish = timeStart + nNewProjectSeconds;
    pMain->m_strName = strName;
    pMain->m_timeStatus = timeStart;
    pMain->m_timeRead = GetNowModelTime();
    pMain->UpdateTimeFromChildren();
    pMain->AdjustStepTimeToReference();
    m_pBase->m_pLineStart->m_time = pMain->m_timeStart;
    m_pBase->m_pLineFinish->m_time = pMain->m_timeFinish;
    m_pBase->m_pLineControl->m_time = pMain->m_timeStatus;
}

// --- open --------------------------------------------------------------------------------

bool CKalmoroDoc::OpenDocumentFile(const QString& strPath)
{
    CTraceScope trace(u"CKalmoroDoc::OpenDocumentFile");
    bool bOpened = false;
    if (strPath.isEmpty()) {
        ForgetServerDocument();
        bOpened = OnNewDocument();
    } else {
        bOpened = OnOpenDocument(strPath);
        // A server document reference is no file path: it stays as it is.
        const bool bServer =
            m_pBase->m_typeSource == CBase::nTypeSourceFileDB || m_pBase->m_typeSource == nTypeSourceServerTemplate;
        if (bOpened)
            SetPathName(bServer ? strPath : QFileInfo(strPath).absoluteFilePath());
    }
    if (m_pBase->m_typeSource != CBase::nTypeSourceFileDB && m_pBase->m_typeSource != 7)
        m_pBase->m_typeSource = nTypeSourceProject;
    return bOpened;
}

bool CKalmoroDoc::OnOpenDocument(const QString& strPath)
{
    CTraceScope trace(u"CKalmoroDoc::OnOpenDocument");
    CPack* pMain = m_pBase->m_pMainPack;
    pMain->m_timeStart = GetTodayModelTime();
    pMain->m_timeFinish = pMain->m_timeStart;

    bool bOpened = false;
    SOpenRoute route{EOpenLoader::Unknown, 0, false, -1};
    // A server document reference: a project or template, or a portfolio.
    const bool bServerReference = g_reference.IsDB() && !g_strWebUrl.isEmpty() && strPath.startsWith(g_strWebUrl);
    if (bServerReference) {
        bOpened = OpenServerReference(strPath);
    } else {
        // The document object is reused for the next file: what the last one held goes.
        ReleaseFileState(*this);
        ForgetServerDocument();
        const int nStatus = CFileAccess::StatusError(strPath);
        if (nStatus == ENOENT) {
            ReportMessage(nIdsFileMissing, MB_ICONWARNING, FormatResourceString(nIdsFileMissing, strPath));
        } else if (nStatus != 0) {
            // There, but out of reach (a folder on the way without search right, say).
            ReportMessage(nIdsOpenFailed, MB_ICONWARNING, OpenFailedText(strPath, nStatus));
        } else {
            route = RouteByExtension(Extension(strPath));
            try {
                bOpened = OpenByLoader(int(route.loader), route.nHandOver, strPath);
            } catch (const std::exception& error) {
                // A file whose parts cannot be taken in (a broken pool inside it, say) fails
                // the open like an unreadable one.
                theLogger.Log(1000, u"Opening %s failed: %s", strPath, QString::fromUtf8(error.what()));
                ReportMessage(nIdsOpenFailed, MB_ICONWARNING, FormatResourceString(nIdsOpenFailed, strPath));
                bOpened = false;
            }
        }
    }

    if (bOpened) {
        CPack* pLoaded = m_pBase->m_pMainPack;
        // A Microsoft Project file brings no project name (the import keeps the empty or
        // placeholder name the document had), a GAEB file may bring an empty one: the project
        // is named after its file, as the window's title is.
        const int nSource = m_pBase->m_typeSource;
        if (nSource == nTypeSourceMsp || (nSource == nTypeSourceGaeb && pLoaded->m_strName.trimmed().isEmpty()))
            pLoaded->m_strName = QFileInfo(strPath).completeBaseName();
        pLoaded->m_timeUpdate = bServerReference ? 0 : FileModelTime(strPath);
        pLoaded->EnsureUUIDs();
        if (pLoaded->m_config.Peek().CheckColumnWarning1() || pLoaded->m_config.Peek().CheckColumnWarning2())
            SendViewMessage(nMsgColumnWarning);
        // A server load has run its own update (with its own command kind) already.
        if (bServerReference)
            return true;
        bool bUpdated = false;
        {
            // The passes at load hold the window: a large project shows the load's progress
            // in the status bar at once, read and built half way, done at the end.
            std::unique_ptr<CDocumentProgress> pProgress;
            CMainFrameLink* pFrame = GetMainFrameLink();
            if (pFrame && pLoaded->GetTaskCount() >= CProgressAtOnce::nLoadTasks) {
                pProgress = pFrame->CreateProgressBar();
                if (auto* pAtOnce = dynamic_cast<CProgressAtOnce*>(pProgress.get()))
                    pAtOnce->ShowNow();
                pProgress->SetPos(50);
            }
            CStartPhase phase(u"passes at load");
            bUpdated = UpdateDocument(route.bModified, route.bModified, route.nKind);
            if (pProgress) {
                pProgress->SetPos(100);
                pProgress->Close();
            }
        }
        // The members of a file portfolio as the open leaves them: what differs later was
        // changed here.
        if (m_pBase->m_pMainPack->m_bPortfolio)
            UpdateMD5();
        return bUpdated;
    }
    ResetToNewProject();
    DialogInfo(1);
    return false;
}

bool CKalmoroDoc::OpenByLoader(int nLoader, int nTextKind, const QString& strPath)
{
    bool bOpened = false;
    switch (static_cast<EOpenLoader>(nLoader)) {
    case EOpenLoader::Portfolio:
        bOpened = LoadPortfolio(strPath);
        if (bOpened)
            SendViewMessage(CDocumentView::nMsgReloadCtrl);
        break;
    case EOpenLoader::TestCase:
        SendViewMessage(CDocumentView::nMsgReloadCtrl);
        PostViewMessage(nMsgLoadTestCase);
        bOpened = true;
        break;
    case EOpenLoader::Template:
        bOpened = LoadQPT(strPath);
        if (bOpened)
            SendViewMessage(CDocumentView::nMsgReloadCtrl);
        break;
    case EOpenLoader::Text: {
        const int nSavedHandOver = g_nSourceHandOver;
        g_nSourceHandOver = nTextKind;
        bOpened = LoadTXT(strPath);
        g_nSourceHandOver = nSavedHandOver;
        break;
    }
    case EOpenLoader::Xml:
        bOpened = LoadXML(strPath);
        break;
    case EOpenLoader::Project:
        bOpened = OpenProjectFile(strPath);
        break;
    case EOpenLoader::Backup:
        m_pBase->m_typeSource = nTypeSourceProject;
        bOpened = ReadArchiveFile(strPath);
        break;
    case EOpenLoader::Unknown:
        ReportMessage(nIdsUnknownExtension, MB_ICONWARNING, QString());
        break;
    }
    return bOpened;
}

// A project file with its lock: the lock file "~$name" beside it names the holder.
bool CKalmoroDoc::OpenProjectFile(const QString& strPath)
{
    CTraceScope trace(u"CKalmoroDoc::OpenProjectFile");
    const QString strOpenText = LoadResourceString(nIdsLockedOpenText);
    const QFileInfo info(strPath);
    if (!info.isWritable())
        m_bReadOnly = 1;
    if (m_pLock->IsLocked())
        m_pLock->Unlock();
    const QString strLockPath = GetLockFilePath(info.absoluteFilePath());
    if (!m_pLock->Lock(strLockPath, false, true) && !m_pLock->IsHeldElsewhere()) {
        // Nobody holds the file, but no lock can be made for it: open it read-only.
        ReportMessage(nIdsLockUnmade, MB_ICONWARNING,
                      FormatLockFailureText(nIdsLockUnmade, m_pLock->GetLockFailure(), strLockPath, strPath));
        m_bReadOnly = 1;
        SendViewMessage(CDocumentView::nMsgReloadCtrl);
    } else if (!m_pLock->IsLocked()) {
        const QString strOwner = ReadFirstLineOfFile(strLockPath);
        const QString strText = FormatResourceString(nIdsLocked, strPath, strOwner, strOpenText);
        if (ReportMessage(nIdsLocked, MB_OKCANCEL | MB_ICONWARNING, strText) != IDOK)
            return false;
        m_bReadOnly = 1;
        SendViewMessage(CDocumentView::nMsgReloadCtrl);
    }
    m_pBase->m_typeSource = nTypeSourceProject;
    if (!m_pLock->IsLocked() && !m_bReadOnly)
        return false;
    {
        CStartPhase phase(u"file read");
        if (!ReadArchiveFile(strPath)) {
            m_pLock->CLock::Unlock();
            return false;
        }
    }
    CStartPhase phase(u"model build");
    CPack* pMain = m_pBase->m_pMainPack;
    pMain->m_timeRead = GetNowModelTime();
    m_mapProjectId.SetAt(pMain->m_nId, -1);
    m_loadBaselines.clear();
    SPrepareResults results;
    bool bChanged = false;
    PreparePack(nullptr, pMain, bChanged, results, g_settings.bAdjustReference);
    PrepareMainPack(results);
    return true;
}

// The framework's read of a document file: the archive through Serialize.
bool CKalmoroDoc::ReadArchiveFile(const QString& strPath)
{
    CTraceScope trace(u"CKalmoroDoc::ReadArchiveFile");
    m_strArchivePath = strPath;
    try {
        CDiskFile file(strPath, CFile::modeRead | CFile::shareDenyWrite);
        CArchive ar(&file, CArchive::load, nReadBufferSize);
        const bool bRead = Serialize(ar);
        ar.Abort();
        file.Close();
        if (bRead)
            m_bModified = false;
        return bRead;
    } catch (const CException& error) {
        theLogger.Log(1000, u"Reading %s failed: %s", strPath, error.GetErrorMessage());
        const auto* pFileError = dynamic_cast<const CFileException*>(&error);
        ReportMessage(nIdsOpenFailed, MB_ICONWARNING, OpenFailedText(strPath, pFileError ? pFileError->m_lOsError : 0));
    }
    return false;
}

// The framework's write: the archive into memory, then a temporary file beside the target
// that replaces it once complete and flushed to disk.
bool CKalmoroDoc::WriteArchiveFile(const QString& strPath)
{
    CTraceScope trace(u"CKalmoroDoc::WriteArchiveFile");
    m_strArchivePath = strPath;
    // A large project's archive takes seconds: the status bar shows its progress, the task
    // records the first half, the file's write (flushed to disk as it goes) the second.
    std::unique_ptr<CDocumentProgress> pProgress = CreateSaveProgress();
    const auto closeProgress = [&pProgress] {
        if (pProgress)
            pProgress->Close();
    };
    try {
        CMemFile memory(1 << 20);
        CArchive ar(&memory, CArchive::store);
        {
            const CTaskWriteProgress taskProgress(pProgress.get(),
                                                  CTaskWriteProgress::CountTasks(*m_pBase->m_pMainPack), 0, 50);
            Serialize(ar);
        }
        ar.Close();
        const QByteArray bytes = memory.Detach();
        int nError = 0;
        {
            const CProgressSweep sweep(pProgress.get(), 50, 100);
            nError = WriteFileReplacingErrno(strPath, bytes);
        }
        if (pProgress)
            pProgress->SetPos(100);
        closeProgress();
        if (nError) {
            const QString strText = FileWriteErrorText(strPath, nError);
            theLogger.Log(1000, u"%s", strText);
            McpMessageBoxText(strText, MB_ICONERROR);
            return false;
        }
        return true;
    } catch (const CException& error) {
        closeProgress();
        McpMessageBoxText(QStringLiteral("%1\n%2").arg(strPath, error.GetErrorMessage()), MB_ICONERROR);
    }
    return false;
}

// --- save ------------------------------------------------------------------------------

bool CKalmoroDoc::OnSaveDocument(const QString& strPath)
{
    CTraceScope trace(u"CKalmoroDoc::OnSaveDocument");
    return SaveDocumentFile(strPath, true);
}

bool CKalmoroDoc::SaveDocumentFile(const QString& strPath, bool bBecomesOwnFile)
{
    const int nSource = m_pBase->m_typeSource;
    if (nSource == nTypeSourceXml)
        return SaveXML(strPath);
    if (nSource == nTypeSourceMsp)
        return SaveMSP(strPath);
    if (nSource == nTypeSourceTestCase)
        return SaveTestCase(strPath);
    if (nSource > nTypeSourceTemplate)
        return false;

    const QString strOldLock = m_pLock->GetLockPath();
    const bool bHadLock = m_pLock->IsLocked();
    const QString strNewLock = GetLockFilePath(QFileInfo(strPath).absoluteFilePath());
    // The target's lock is refused: the holder's line, or why the lock could not be made.
    const auto reportRefused = [&](bool bHeldElsewhere, int nFailure) {
        if (bHeldElsewhere)
            ReportMessage(nIdsLocked, MB_ICONWARNING,
                          FormatResourceString(nIdsLocked, strPath, ReadFirstLineOfFile(strNewLock), QString()));
        else
            ReportMessage(nIdsLockUnmadeSave, MB_ICONWARNING,
                          FormatLockFailureText(nIdsLockUnmadeSave, nFailure, strNewLock, strPath));
    };
    // The lock already held for the target is kept as it is.
    const bool bSameLock = bHadLock && strOldLock == strNewLock;
    if (!bBecomesOwnFile && !bSameLock) {
        // A copy: the document keeps the lock of its own file; the copy is held while written.
        CLockExt lockCopy;
        if (!lockCopy.Lock(strNewLock, false, true)) {
            reportRefused(lockCopy.IsHeldElsewhere(), lockCopy.GetLockFailure());
            return false;
        }
        return WriteArchiveFile(strPath);
    }
    if (!bSameLock) {
        m_pLock->CLock::Unlock();
        if (!m_pLock->Lock(strNewLock, false, true)) {
            const bool bHeld = m_pLock->IsHeldElsewhere();
            const int nFailure = m_pLock->GetLockFailure();
            if (bHadLock)
                m_pLock->Lock(strOldLock, false, true);
            reportRefused(bHeld, nFailure);
            return false;
        }
    }
    if (WriteArchiveFile(strPath)) {
        m_bReadOnly = 0;
        return true;
    }
    if (!bSameLock) {
        m_pLock->CLock::Unlock();
        if (bHadLock)
            m_pLock->Lock(strOldLock, false, true);
    }
    return false;
}

bool CKalmoroDoc::DoSave(const QString& strPath, int nReplace)
{
    CTraceScope trace(u"CKalmoroDoc::DoSave");
    if (RestoryMainPlan()) {
        const int nView = m_pBase->m_typeControl;
        if (nView == 3 || nView == 16 || nView == 17)
            SendViewMessage(CDocumentView::nMsgChangeControl, quint64(nView));
    }
    const int nSource = m_pBase->m_typeSource;
    if (nSource == CBase::nTypeSourceFileDB || nSource == nTypeSourceServerTemplate)
        return DoSaveServer(nReplace);
    CPack* pMain = m_pBase->m_pMainPack;
    // The exports write the portfolio in their own format; only its own save writes the
    // projects back into their files.
    if (pMain->m_bPortfolio && nSource != nTypeSourceTestCase && nSource != nTypeSourceXml &&
        nSource != nTypeSourceMsp)
        return SavePortfolio();

    QString strTarget = strPath;
    if (strTarget.isEmpty() || m_bReadOnly) {
        strTarget = m_strPathName;
        if (nReplace != 0 && strTarget.isEmpty())
            strTarget = ProposedFileName(pMain->m_strName);
        const qsizetype nDot = strTarget.lastIndexOf(u'.');
        if (nDot >= 0 && nDot > strTarget.lastIndexOf(u'/'))
            strTarget.truncate(nDot);
        CDocumentFileDialogs* pDialogs = GetDocumentFileDialogs();
        if (!pDialogs || !pDialogs->PromptSaveFileName(nSource, strTarget))
            return false;
    }
    // Every writer replaces the target only once the new file is complete, so a failed
    // save has nothing to clean up: the old file stays as it was, and so does the
    // modified flag. Only the document's own file clears it: a copy, a template or an
    // export leaves the project as unsaved as it was.
    if (!SaveDocumentFile(strTarget, nReplace != 0))
        return false;
    if (nReplace != 0) {
        SetPathName(strTarget);
        SetModifiedFlag(false);
    }
    return true;
}

// --- the document's archive --------------------------------------------------------------

bool CKalmoroDoc::Serialize(CArchive& ar)
{
    CTraceScope trace(u"CKalmoroDoc::Serialize");
    const QString strPath = m_strArchivePath;
    const bool bBackup = IsBackupFile(strPath);
    CPack* pMain = m_pBase->m_pMainPack;
    if (ar.IsStoring()) {
        if (IsProjectFile(strPath))
            pMain->m_strPath = QFileInfo(strPath).absoluteFilePath();
        pMain->SetSortKeyAll(0);
        CMapShapes mapShapes;
        pMain->Serialize(ar, &mapShapes, true, true);
        return true;
    }

    QString strRecovered;
    if (bBackup)
        ar >> strRecovered;
    auto pPack = std::make_unique<CPack>();
    CMapShapes mapShapes;
    if (!pPack->Serialize(ar, &mapShapes, true, true))
        return false;
    if (bBackup) {
        m_strRecoveredPath = strRecovered;
        m_strAutoSaveFile = strPath;
    }
    if (IsProjectFile(strPath))
        pPack->m_strPath = QFileInfo(strPath).absoluteFilePath();
    ReplaceMainPack(pPack.release());
    RepairAfterLoad(ar.GetSchema());

    pMain = m_pBase->m_pMainPack;
    m_pBase->m_pLineControl->m_time = GetProjectPack()->m_timeStatus;
    if (!bBackup)
        pMain->m_timeUpdate = FileModelTime(strPath);
    return true;
}

void CKalmoroDoc::RepairAfterLoad(unsigned nSchema)
{
    CTraceScope trace(u"CKalmoroDoc::RepairAfterLoad");
    CPack* pMain = m_pBase->m_pMainPack;
    if (nSchema < 102 && pMain->GetRootReferenceMode() == 0 && pMain->m_pReference) {
        const auto arrRemaps = pMain->m_pReference->RepairIds();
        for (int nKind = 0; nKind < int(arrRemaps.size()); ++nKind) {
            if (!arrRemaps[size_t(nKind)].isEmpty())
                pMain->RemapReferenceIds(nKind, arrRemaps[size_t(nKind)]);
        }
    }
    if (nSchema < 111) {
        pMain->RelinkParents();
        pMain->RehomeSerials();
        RemoveRedundantLinks(pMain);
    }
    // By a walk: the id index would be built only for the renumbering to throw it away.
    if (pMain->GetMinId() < 0 || pMain->GetMaxIdByWalk() > nMaxLoadedId) {
        ArrangeNumber(pMain);
        pMain->SortChildren();
        pMain->InvalidateIndex();
    }
    if (nSchema <= 105) {
        pMain->EnsureUUIDs();
        MatchBaselineUUIDs(pMain);
    }
}

bool CKalmoroDoc::StoreAutoRecoveryInformation(const QString& strPath)
{
    CTraceScope trace(u"CKalmoroDoc::StoreAutoRecoveryInformation");
    CMemFile memory(1 << 20);
    {
        CArchive ar(&memory, CArchive::store);
        m_strArchivePath = strPath;
        try {
            ar << m_strPathName;
            Serialize(ar);
            ar.Close();
        } catch (const CException& error) {
            // A half-written backup would replace a whole one: the earlier backup stays.
            theLogger.Log(1000, u"Auto-save %s stopped: %s", strPath, error.GetErrorMessage());
            ar.Abort();
            return false;
        }
    }
    if (const int nError = WriteFileReplacingErrno(strPath, memory.GetData())) {
        theLogger.Log(1000, u"Auto-save: %s", FileWriteErrorText(strPath, nError));
        return false;
    }
    m_strAutoSaveFile = strPath;
    return true;
}

bool CKalmoroDoc::LoadQPT(const QString& strPath)
{
    CTraceScope trace(u"CKalmoroDoc::LoadQPT");
    if (!ReadArchiveFile(strPath))
        return false;
    // The views and the panel let go of the tree the read replaced before the dialog's
    // loop repaints them.
    SendViewMessage(CDocumentView::nMsgReloadCtrl);
    DialogInfo(1);
    CDocumentFileDialogs* pDialogs = GetDocumentFileDialogs();
    if (!pDialogs || !pDialogs->ShowTemplateDialog(m_pBase->m_pMainPack))
        return false;
    CPack* pMain = m_pBase->m_pMainPack;
    pMain->RemoveAllPlans();
    m_pBase->m_typeSource = nTypeSourceTemplate;
    pMain->RenewUUID();
    pMain->InvalidateIndex();
    SetModifiedFlag(true);
    return true;
}

void CKalmoroDoc::OnCloseDocument()
{
    CTraceScope trace(u"CKalmoroDoc::OnCloseDocument");
    m_pLock->CLock::Unlock();
    m_mapProjectLock.RemoveAllDelete();
    if (!m_strAutoSaveFile.isEmpty()) {
        CAutoSaveBackup::Delete(m_strAutoSaveFile);
        m_strAutoSaveFile.clear();
    }
}

// The document's own commands run through its first view, which keeps them; any other code
// than a command is none of the document's.
bool CKalmoroDoc::OnCmdMsg(unsigned nId, int nCode, bool bHandlerQuery)
{
    theLogger.Log(8000, u"CKalmoroDoc::OnCmdMsg %d %d", nId, nCode);
    if (nCode != 0)
        return false;
    if (!bHandlerQuery)
        PromptSaveChange();
    return m_pView && m_pView->RunDocumentCommand(nId, bHandlerQuery);
}

bool CKalmoroDoc::CheckNotesLength(QString& strText)
{
    CPack* pMain = m_pBase->m_pMainPack;
    QList<const CShape*> shapes;
    CollectNotesOrder(pMain, shapes);
    shapes.append(pMain);
    for (const CShape* pShape : shapes) {
        const qsizetype nLength = pShape->m_strNotes.size();
        if (nLength <= nMaxNotesLength)
            continue;
        if (pShape == pMain)
            strText = FormatResourceString(nIdsNotesProject, qint64(nLength));
        else
            strText = FormatResourceString(pShape->IsPack() ? nIdsNotesPack : nIdsNotesTask, pShape->GetNumberText(),
                                           qint64(nLength));
        return false;
    }
    return true;
}

qint64 CKalmoroDoc::ReportMessage(unsigned nTextId, quint32 nFlags, const QString& strText)
{
    const QString strShown = strText.isEmpty() ? LoadResourceString(nTextId) : strText;
    if (IsMcpCallRunning()) {
        m_strlstMcpHinweise.AddTail(strShown);
        if (!IsMcpCallPublishingBoxes())
            return IDOK;
    }
    return ShowMessageBox(int(nTextId), strShown.left(kMessageBoxTextMax), QString(), QString(), nFlags);
}
