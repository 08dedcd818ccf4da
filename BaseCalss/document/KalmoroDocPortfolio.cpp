// File portfolios: a portfolio file lists project files, each of which becomes one project
// pack below the main pack, with its ids shifted past those before it and a lock on its file.
// Saving writes each project back into its own file; the portfolio file is never written
// here.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DetachedMember.h"
#include "BaseCalss/document/DocumentFileDialogs.h"
#include "BaseCalss/document/McpCall.h"
#include "BaseCalss/document/PoolConnection.h"
#include "BaseCalss/document/PortfolioFile.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/SamplePool.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/schedule/ArrangeNetwork.h"
#include "foundation/FileUtil.h"
#include "foundation/LockFiles.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "platform/Archive.h"
#include "platform/DiskFile.h"
#include "platform/Exception.h"
#include "platform/FileAccess.h"
#include "platform/MemFile.h"

#include <QFileInfo>

#include <cerrno>
#include <memory>

namespace
{

constexpr unsigned nIdsLocked = 25710;
constexpr unsigned nIdsLockUnmade = 61720;
constexpr unsigned nIdsWritten = 26208;
constexpr unsigned nIdsOwnPoolLeftOut = 61765;
constexpr quint32 nFlagsTopmostInformation = 0x1000040;
constexpr qint64 nMaxLoadedId = 10000;
constexpr int nMaxLockedText = 1000;
// The read buffer of a project file: project files run to megabytes.
constexpr int nReadBufferSize = 65536;

// Reads one project file into a new pack; null when the file cannot be read.
std::unique_ptr<CPack> ReadProjectFile(const QString& strPath)
{
    try {
        CDiskFile file;
        if (!file.Open(strPath, CFile::modeRead | CFile::shareExclusive))
            return nullptr;
        CArchive ar(&file, CArchive::load, nReadBufferSize);
        auto pPack = std::make_unique<CPack>();
        CMapShapes mapShapes;
        if (!pPack->Serialize(ar, &mapShapes, true, true))
            return nullptr;
        ar.Abort();
        return pPack;
    } catch (const CException& error) {
        theLogger.Log(1000, u"Portfolio project %s not read: %s", strPath, error.GetErrorMessage());
    }
    return nullptr;
}

// Writes the pack into the existing project file through a temporary file; false when
// the file is gone or cannot be replaced; then *pstrError says which and why.
bool WriteProjectFile(CPack* pPack, const QString& strPath, QString* pstrError)
{
    if (!QFileInfo(strPath).isFile()) {
        const int nStatus = CFileAccess::StatusError(strPath);
        *pstrError = FileWriteErrorText(strPath, FileErrorReason(nStatus == 0 ? EISDIR : nStatus, false));
        return false;
    }
    try {
        pPack->SetSortKeyAll(0);
        CMemFile memory(1 << 20);
        CArchive ar(&memory, CArchive::store);
        pPack->Serialize(ar, nullptr, true, true);
        ar.Close();
        const QByteArray bytes = memory.GetData();
        const int nError = WriteFileReplacingErrno(strPath, bytes);
        if (nError != 0)
            *pstrError = FileWriteErrorText(strPath, nError);
        return nError == 0;
    } catch (const CException& error) {
        theLogger.Log(1000, u"Portfolio project %s not written: %s", strPath, error.GetErrorMessage());
        *pstrError = QStringLiteral("%1: %2").arg(strPath, error.GetErrorMessage());
    }
    return false;
}

} // namespace

std::unique_ptr<CPack> CPortfolioFile::ReadProject(const QString& strPath)
{
    return ReadProjectFile(strPath);
}

bool CKalmoroDoc::LoadPortfolio(const QString& strPath)
{
    CTraceScope trace(u"CKalmoroDoc::LoadPortfolio");
    QStringList listProjects;
    if (g_nSourceHandOver == nTypeSourcePortfolioDialog || IsMcpCallRunning()) {
        QStringList listSkipped;
        const bool bRead = CPortfolioFile::LoadFileName(strPath, &listProjects, nullptr, &listSkipped);
        if (IsMcpCallRunning()) {
            for (const QString& strSkipped : listSkipped)
                m_strlstSkipped.AddTail(strSkipped);
        }
        if (!bRead || listProjects.isEmpty())
            return false;
        return ReloadPortfolio(listProjects);
    }
    WarnSamplePoolMismatch(this, strPath);
    CDocumentFileDialogs* pDialogs = GetDocumentFileDialogs();
    if (!pDialogs || !pDialogs->ShowPortfolioDialog(strPath, listProjects) || listProjects.isEmpty())
        return false;
    return ReloadPortfolio(listProjects);
}

bool CKalmoroDoc::ReloadPortfolio(const QStringList& listProjects)
{
    CTraceScope trace(u"CKalmoroDoc::ReloadPortfolio");
    CPack* pMain = m_pBase->m_pMainPack;
    m_pBase->ForgetTreePointers();
    m_pBase->m_pPack = pMain;
    pMain->ClearContents(true);
    pMain->m_timeStatus = 0;
    pMain->m_strName = QStringLiteral("Portfolio");
    pMain->m_bPortfolio = 1;
    m_mapProjectId.RemoveAll();
    m_mapProjectFile.RemoveAll();
    m_mapProjectLock.RemoveAllDelete();
    m_loadBaselines.clear();

    SPrepareResults results;
    // Members left out because they keep a pool of their own, one path a line.
    QString strOwnPool;
    for (const QString& strPath : listProjects) {
        if (!QFileInfo(strPath).isReadable())
            continue;
        auto pLock = std::make_unique<CLockExt>();
        pLock->Lock(GetLockFilePath(QFileInfo(strPath).absoluteFilePath()), false, true);
        std::unique_ptr<CPack> pPack = ReadProjectFile(strPath);
        if (!pPack)
            continue;
        if (pPack->GetMinId() < 0 || pPack->GetMaxIdByWalk() > nMaxLoadedId) {
            ArrangeNumber(pPack.get());
            pPack->SortChildren();
        }
        bool bChanged = false;
        const bool bOwnPool = pPack->m_nTypeReference == 0;
        if (!PreparePack(nullptr, pPack.get(), bChanged, results, g_settings.bAdjustReference)) {
            if (bOwnPool)
                strOwnPool += strPath + u'\n';
            continue;
        }
        CPack* pJoined = pPack.release();
        m_mapProjectId.SetAt(pJoined->m_nId, -1);
        m_mapProjectFile.SetAt(pJoined->m_nId, strPath);
        m_mapProjectLock.SetAt(pJoined->m_nId, pLock.release());
    }

    if (!strOwnPool.isEmpty()) {
        LimitMessageText(strOwnPool);
        ReportMessage(nIdsOwnPoolLeftOut, MB_ICONWARNING,
                      FormatResourceString(nIdsOwnPoolLeftOut, strOwnPool.chopped(1), ProgramPoolCommandText()));
    }
    if (!pMain->m_packs.IsEmpty()) {
        QString strText;
        for (auto* pPair = m_mapProjectLock.PGetFirstAssoc(); pPair; pPair = m_mapProjectLock.PGetNextAssoc(pPair)) {
            if (pPair->value->IsLocked())
                continue;
            m_bReadOnly = 1;
            QString strFile;
            m_mapProjectFile.Lookup(pPair->key, strFile);
            const QString strLockPath = GetLockFilePath(QFileInfo(strFile).absoluteFilePath());
            if (pPair->value->IsHeldElsewhere())
                strText +=
                    FormatResourceString(nIdsLocked, strFile, ReadFirstLineOfFile(strLockPath), QStringLiteral("\n"));
            else
                strText +=
                    FormatLockFailureText(nIdsLockUnmade, pPair->value->GetLockFailure(), strLockPath, strFile) + u'\n';
        }
        if (!strText.isEmpty())
            ReportMessage(nIdsLocked, MB_ICONWARNING, TruncateTextEllipsis(strText, nMaxLockedText));
    }
    PrepareMainPack(results);
    // The members as read: what differs from these later was changed here.
    UpdateMD5();
    return true;
}

bool CKalmoroDoc::SavePortfolio()
{
    CTraceScope trace(u"CKalmoroDoc::SavePortfolio");
    CPack* pMain = m_pBase->m_pMainPack;
    QString strWritten;
    QString strFailed;
    for (auto* pPair = m_mapProjectFile.PGetFirstAssoc(); pPair; pPair = m_mapProjectFile.PGetNextAssoc(pPair)) {
        const qint64 nPackId = pPair->key;
        CPack* pPack = nullptr;
        if (pMain->m_nId == nPackId) {
            pPack = pMain;
        } else {
            for (CPack* pChild : pMain->m_packs) {
                if (pChild->m_nId == nPackId) {
                    pPack = pChild;
                    break;
                }
            }
        }
        CLockExt* pLock = nullptr;
        if (!pPack || pPack == pMain || !m_mapProjectLock.Lookup(nPackId, pLock) || !pLock || !pLock->IsLocked())
            continue;

        bool bWritten = false;
        QString strError;
        {
            const CDetachedMember detached(pPack, pMain, pMain, nPackId);
            bWritten = WriteProjectFile(pPack, pPair->value, &strError);
        }
        if (bWritten)
            strWritten += pPair->value + u'\n';
        else
            strFailed += strError + u'\n';
    }
    if (!strWritten.isEmpty()) {
        LimitMessageText(strWritten);
        ReportMessage(nIdsWritten, nFlagsTopmostInformation, FormatResourceString(nIdsWritten, strWritten));
    }
    // A member that could not be written keeps the portfolio's changes pending.
    if (!strFailed.isEmpty()) {
        LimitMessageText(strFailed);
        theLogger.Log(1000, u"%s", strFailed);
        McpMessageBoxText(strFailed.trimmed(), MB_ICONERROR);
        return false;
    }
    SetModifiedFlag(false);
    m_bModified = false;
    UpdateMD5();
    return true;
}
