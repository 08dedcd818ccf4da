#include "BaseCalss/document/AutoSaveBackup.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "foundation/FileUtil.h"
#include "foundation/Logger.h"
#include "foundation/TraceScope.h"
#include "platform/FileAccess.h"
#include "platform/NamedMutex.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
            list.append(strBackup);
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
