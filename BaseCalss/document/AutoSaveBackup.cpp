#include "BaseCalss/document/AutoSaveBackup.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DetachedMember.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "foundation/FileUtil.h"
#include "foundation/Logger.h"
#include "foundation/TraceScope.h"
#include "platform/Archive.h"
#include "platform/Exception.h"
#include "platform/FileAccess.h"
#include "platform/MemFile.h"
#include "platform/NamedMutex.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <memory>

namespace
{
// The claims this process holds, by the backup's absolute path.
std::map<QString, std::unique_ptr<CNamedMutex>>& Claims()
{
    static std::map<QString, std::unique_ptr<CNamedMutex>> s_claims;
    return s_claims;
}

QString ClaimKey(const QString& strBackup)
{
    return QFileInfo(strBackup).absoluteFilePath();
}

// The cross-instance name of a backup's claim: a plain file name whatever the path holds.
QString ClaimName(const QString& strKey)
{
    const QByteArray hash = QCryptographicHash::hash(strKey.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("Velmorax.backup.") + QString::fromLatin1(hash);
}

enum class EHolder { Nobody, Us, Other, Unknown };

// Who holds the backup's claim. With bKeep a claim found free stays taken by this process.
EHolder FindHolder(const QString& strBackup, bool bKeep)
{
    const QString strKey = ClaimKey(strBackup);
    auto& claims = Claims();
    if (claims.count(strKey))
        return EHolder::Us;
    auto pMutex = std::make_unique<CNamedMutex>();
    if (!pMutex->Open(ClaimName(strKey)))
        return EHolder::Unknown;
    switch (pMutex->Lock(0)) {
    case CNamedMutex::EAcquired:
    case CNamedMutex::EAbandoned:
        if (bKeep)
            claims.emplace(strKey, std::move(pMutex));
        return EHolder::Nobody;
    case CNamedMutex::ETimedOut:
        return EHolder::Other;
    case CNamedMutex::EFailed:
        break;
    }
    return EHolder::Unknown;
}

// The member project of a portfolio with the pack id (not the main pack); null when none.
CPack* FindMember(CPack* pMain, qint64 nPackId)
{
    for (CPack* pChild : pMain->m_packs) {
        if (pChild->m_nId == nPackId)
            return pChild;
    }
    return nullptr;
}

// The members of a file portfolio that a save would write (this program holds their locks)
// and that changed since they were read or last saved (their digest differs from the one
// the document took then, or none was taken), by pack id.
QList<qint64> ChangedMembers(CKalmoroDoc& doc)
{
    QList<qint64> listChanged;
    CPack* pMain = doc.m_pBase->m_pMainPack;
    for (auto* pPair = doc.m_mapProjectFile.PGetFirstAssoc(); pPair;
         pPair = doc.m_mapProjectFile.PGetNextAssoc(pPair)) {
        CPack* pPack = FindMember(pMain, pPair->key);
        CLockExt* pLock = nullptr;
        if (!pPack || !doc.m_mapProjectLock.Lookup(pPair->key, pLock) || !pLock || !pLock->IsLocked())
            continue;
        QString strStored;
        if (doc.m_mapProjectMD5.Lookup(pPair->key, strStored) && strStored == pPack->GetMD5())
            continue;
        listChanged.append(pPair->key);
    }
    std::sort(listChanged.begin(), listChanged.end());
    return listChanged;
}

// The member alone as its own project file holds it, after its path: the backup's bytes.
// Empty when the member could not be stored.
QByteArray MemberBackupBytes(CKalmoroDoc& doc, qint64 nPackId, const QString& strPath)
{
    CPack* pMain = doc.m_pBase->m_pMainPack;
    CPack* pPack = FindMember(pMain, nPackId);
    if (!pPack)
        return QByteArray();
    CMemFile memory(1 << 20);
    {
        const CDetachedMember detached(pPack, pMain, pMain, nPackId);
        CArchive ar(&memory, CArchive::store);
        try {
            ar << strPath;
            pPack->SetSortKeyAll(0);
            CMapShapes mapShapes;
            pPack->Serialize(ar, &mapShapes, true, true);
            ar.Close();
        } catch (const CException& error) {
            theLogger.Log(1000, u"Recovery copy of %s stopped: %s", strPath, error.GetErrorMessage());
            ar.Abort();
            return QByteArray();
        }
    }
    return memory.GetData();
}
} // namespace

QString CAutoSaveBackup::GetFolder()
{
    QString strState = qEnvironmentVariable("XDG_STATE_HOME");
    if (strState.isEmpty() || !QDir::isAbsolutePath(strState))
        strState = QDir::homePath() + QStringLiteral("/.local/state");
    return strState + QStringLiteral("/Velmorax/");
}

int CAutoSaveBackup::CheckValue(const QString& strPath)
{
    qint32 h = 0;
    for (const QChar c : strPath)
        h = (h * 64 + qint32(c.unicode())) % 65533;
    return int(h);
}

QString CAutoSaveBackup::FileName(const QString& strFolder, const QString& strTitle, const QString& strPath)
{
    QString strName = strTitle;
    for (QChar& c : strName) {
        if (c == u'/' || c == QChar(0))
            c = u'_';
    }
    if (strName == QLatin1String(".") || strName == QLatin1String(".."))
        strName = QStringLiteral("_");
    const QString strCheck = QString::number(CheckValue(strPath), 16).toUpper().rightJustified(4, u' ');
    return strFolder + strName + strCheck + QStringLiteral(".mbk");
}

CAutoSaveBackup::EWriteResult CAutoSaveBackup::Write(CKalmoroDoc& doc, const QString& strFolder, QString* pstrError)
{
    CTraceScope trace(u"CAutoSaveBackup::Write");
    const CPack* pMain = doc.m_pBase ? doc.m_pBase->m_pMainPack : nullptr;
    if (!pMain || pMain->m_bPortfolio)
        return ESkipped;
    const auto fail = [pstrError](const QString& strReason) {
        if (pstrError)
            *pstrError = strReason;
        return EFailed;
    };
    if (const int nError = CFileAccess::CreateFolders(strFolder))
        return fail(FileWriteErrorText(strFolder, nError));
    const QString strBackup = FileName(strFolder, doc.GetTitle(), doc.GetPathName());
    if (!Claim(strBackup))
        return fail(QStringLiteral("%1: another running instance writes this backup").arg(strBackup));
    const QString strPrevious = doc.m_strAutoSaveFile;
    TakeLastFileWriteError();
    if (!doc.StoreAutoRecoveryInformation(strBackup)) {
        const int nError = TakeLastFileWriteError();
        return fail(nError != 0 ? FileWriteErrorText(strBackup, nError)
                                : QStringLiteral("%1: the project could not be stored").arg(strBackup));
    }
    if (!strPrevious.isEmpty() && ClaimKey(strPrevious) != ClaimKey(strBackup) && QFileInfo::exists(strPrevious))
        Delete(strPrevious);
    return EWritten;
}

CAutoSaveBackup::EWriteResult CAutoSaveBackup::WriteForRecovery(CKalmoroDoc& doc, const QString& strFolder,
                                                                QString* pstrError)
{
    const EWriteResult result = Write(doc, strFolder, pstrError);
    if (result == EWritten) {
        Release(doc.m_strAutoSaveFile);
        doc.m_strAutoSaveFile.clear();
    }
    return result;
}

CAutoSaveBackup::EWriteResult CAutoSaveBackup::WritePortfolioForRecovery(CKalmoroDoc& doc, const QString& strFolder,
                                                                         QString* pstrError)
{
    CTraceScope trace(u"CAutoSaveBackup::WritePortfolioForRecovery");
    const CPack* pMain = doc.m_pBase ? doc.m_pBase->m_pMainPack : nullptr;
    if (!pMain || !pMain->m_bPortfolio || doc.m_mapProjectFile.IsEmpty())
        return ESkipped;
    const QList<qint64> listChanged = ChangedMembers(doc);
    if (listChanged.isEmpty())
        return EWritten;
    if (const int nError = CFileAccess::CreateFolders(strFolder)) {
        if (pstrError)
            *pstrError = FileWriteErrorText(strFolder, nError);
        return EFailed;
    }
    QStringList listFailed;
    for (const qint64 nPackId : listChanged) {
        QString strPath;
        doc.m_mapProjectFile.Lookup(nPackId, strPath);
        strPath = QFileInfo(strPath).absoluteFilePath();
        const QString strBackup = FileName(strFolder, QFileInfo(strPath).fileName(), strPath);
        if (!Claim(strBackup)) {
            listFailed.append(QStringLiteral("%1: another running instance writes this backup").arg(strBackup));
            continue;
        }
        const QByteArray bytes = MemberBackupBytes(doc, nPackId, strPath);
        if (bytes.isEmpty())
            listFailed.append(QStringLiteral("%1: the project %2 could not be stored").arg(strBackup, strPath));
        else if (const int nError = WriteFileReplacingErrno(strBackup, bytes))
            listFailed.append(FileWriteErrorText(strBackup, nError));
        // Left for the next start, as a crash would leave it.
        Release(strBackup);
    }
    if (listFailed.isEmpty())
        return EWritten;
    if (pstrError)
        *pstrError = listFailed.join(u'\n');
    return EFailed;
}

QStringList CAutoSaveBackup::FindRecoverable(const QString& strFolder)
{
    CTraceScope trace(u"CAutoSaveBackup::FindRecoverable");
    QStringList list;
    const QDir folder(strFolder);
    const QStringList names = folder.entryList({QStringLiteral("*.mbk")}, QDir::Files, QDir::Name);
    for (const QString& strName : names) {
        const QString strBackup = folder.filePath(strName);
        switch (FindHolder(strBackup, true)) {
        case EHolder::Nobody:
            // Its writer may have removed it between the listing and the claim.
            if (QFileInfo::exists(strBackup))
                list.append(strBackup);
            else
                Release(strBackup);
            break;
        case EHolder::Unknown:
            theLogger.Log(1000, u"Backup %s left alone: its holder cannot be told", strBackup);
            break;
        case EHolder::Us:
        case EHolder::Other:
            break;
        }
    }
    return list;
}

bool CAutoSaveBackup::Delete(const QString& strBackup)
{
    if (!IsClaimed(strBackup) && !Claim(strBackup))
        return false;
    const bool bRemoved = QFile::remove(strBackup) || !QFileInfo::exists(strBackup);
    if (bRemoved)
        Release(strBackup);
    return bRemoved;
}

bool CAutoSaveBackup::Claim(const QString& strBackup)
{
    // A holder that cannot be told does not stop the write of our own backup.
    return FindHolder(strBackup, true) != EHolder::Other;
}

void CAutoSaveBackup::Release(const QString& strBackup)
{
    Claims().erase(ClaimKey(strBackup));
}

bool CAutoSaveBackup::IsClaimed(const QString& strBackup)
{
    return Claims().count(ClaimKey(strBackup)) != 0;
}

bool CAutoSaveBackup::IsHeldElsewhere(const QString& strBackup)
{
    return FindHolder(strBackup, false) == EHolder::Other;
}
