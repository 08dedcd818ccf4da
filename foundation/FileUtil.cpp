#include "foundation/FileUtil.h"

#include "foundation/ResourceStrings.h"
#include "platform/ReplacingFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace
{
int LastNameStart(const QString& strPath)
{
    return int(strPath.lastIndexOf(u'/')) + 1;
}

std::filesystem::path NativePath(const QString& strPath)
{
    return std::filesystem::path(strPath.toStdU16String());
}

bool CopyOneFile(const QString& strSource, const QString& strTarget)
{
    std::error_code error;
    std::filesystem::copy_file(NativePath(strSource), NativePath(strTarget),
                               std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

// One level of the copy. The folders on the way down (canonical) guard against a link that
// leads back up, and the target itself is never copied into itself.
bool CopyFolderLevel(const QString& strFolder, const QString& strNameFilter, const QString& strTargetFolder,
                     QSet<QString>& foldersOnTheWay)
{
    if (!IsExist(strTargetFolder))
        QDir().mkdir(strTargetFolder);

    const QString strCanonical = QFileInfo(strFolder).canonicalFilePath();
    if (strCanonical.isEmpty() || foldersOnTheWay.contains(strCanonical))
        return true;
    foldersOnTheWay.insert(strCanonical);
    const QString strCanonicalTarget = QFileInfo(strTargetFolder).canonicalFilePath();

    QDir folder(strFolder);
    folder.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    folder.setSorting(QDir::Unsorted);
    if (strNameFilter != u"*.*" && strNameFilter != u"*")
        folder.setNameFilters({strNameFilter});

    bool bOk = true;
    const QFileInfoList entries = folder.entryInfoList();
    for (const QFileInfo& entry : entries) {
        const QString strTarget = strTargetFolder + u'/' + entry.fileName();
        if (entry.isDir()) {
            if (entry.canonicalFilePath() == strCanonicalTarget)
                continue;
            bOk = CopyFolderLevel(entry.filePath(), QStringLiteral("*.*"), strTarget, foldersOnTheWay);
        } else {
            bOk = CopyOneFile(entry.filePath(), strTarget);
        }
        if (!bOk)
            break;
    }
    foldersOnTheWay.remove(strCanonical);
    return bOk;
}
} // namespace

bool CreateFolderPath(const QString& strPath)
{
    QDir dir;
    for (qsizetype i = strPath.indexOf(u'/', 1); i > 0; i = strPath.indexOf(u'/', i + 1))
        dir.mkdir(strPath.left(i + 1));
    if (!strPath.isEmpty())
        dir.mkdir(strPath);
    return true;
}

bool IsExist(const QString& strPath)
{
    if (strPath.isEmpty())
        return false;
    const QFileInfo info(strPath);
    return info.exists() || info.isSymLink();
}

QString FileExtension(const QString& strPath)
{
    const int nNameStart = LastNameStart(strPath);
    const qsizetype nPoint = strPath.lastIndexOf(u'.');
    if (nPoint <= nNameStart)
        return {};
    return strPath.mid(nPoint);
}

QString MakeUniqueFileName(const QString& strPath)
{
    if (!IsExist(strPath))
        return strPath;
    const QString strExtension = FileExtension(strPath);
    const QString strStem = strPath.left(strPath.size() - strExtension.size());
    for (int n = 1;; ++n) {
        const QString strCandidate = strStem + u'(' + QString::number(n) + u')' + strExtension;
        if (!IsExist(strCandidate))
            return strCandidate;
    }
}

bool HasFileExtension(const QString& strPath, const QString& strExtension)
{
    if (strExtension.size() > strPath.size())
        return false;
    return strPath.right(strExtension.size()).toLower() == strExtension.toLower();
}

bool CopyFolderTree(const QString& strSourcePattern, const QString& strTargetFolder)
{
    const int nNameStart = LastNameStart(strSourcePattern);
    QString strFolder = strSourcePattern.left(nNameStart);
    if (strFolder.size() > 1 && strFolder.endsWith(u'/'))
        strFolder.chop(1);
    if (strFolder.isEmpty())
        strFolder = QStringLiteral(".");
    QString strFilter = strSourcePattern.mid(nNameStart);
    if (strFilter.isEmpty())
        strFilter = QStringLiteral("*");
    QSet<QString> foldersOnTheWay;
    return CopyFolderLevel(strFolder, strFilter, strTargetFolder, foldersOnTheWay);
}

namespace
{
std::atomic<FileWriteStepHook> g_pFileWriteStepHook{nullptr};
thread_local int t_nLastWriteError = 0;

constexpr unsigned nIdsNoSpace = 34760;
constexpr unsigned nIdsPermissionDenied = 34761;
constexpr unsigned nIdsReadOnlyFileSystem = 34762;
constexpr unsigned nIdsFolderMissing = 34763;
constexpr unsigned nIdsFileMissing = 34764;
constexpr unsigned nIdsQuotaUsedUp = 34765;
constexpr unsigned nIdsIsFolder = 34766;
constexpr unsigned nIdsNameTooLong = 34767;
constexpr unsigned nIdsInputOutput = 34768;
constexpr unsigned nIdsNotRegular = 34772;
constexpr unsigned nIdsNotWritten = 34769;
constexpr unsigned nIdsNotRead = 34770;
} // namespace

FileWriteStepHook SetFileWriteStepHook(FileWriteStepHook pHook)
{
    return g_pFileWriteStepHook.exchange(pHook);
}

QString FileErrorReason(int nErrno, bool bWriting)
{
    switch (nErrno) {
    case 0:
        return QString();
    case ENOSPC:
        return LoadResourceString(nIdsNoSpace);
    case EDQUOT:
        return LoadResourceString(nIdsQuotaUsedUp);
    case EACCES:
    case EPERM:
        return LoadResourceString(nIdsPermissionDenied);
    case EROFS:
        return LoadResourceString(nIdsReadOnlyFileSystem);
    case ENOTDIR:
        return LoadResourceString(nIdsFolderMissing);
    case ENOENT:
        // A write creates its file, so only a missing folder stops it.
        return LoadResourceString(bWriting ? nIdsFolderMissing : nIdsFileMissing);
    case EISDIR:
        return LoadResourceString(nIdsIsFolder);
    case ENAMETOOLONG:
        return LoadResourceString(nIdsNameTooLong);
    case EIO:
        return LoadResourceString(nIdsInputOutput);
    case ENXIO:
        // A pipe, a socket or a device where a file was meant.
        return LoadResourceString(nIdsNotRegular);
    default:
        return QString::fromLocal8Bit(std::strerror(nErrno));
    }
}

QString AppendFileErrorReason(const QString& strMessage, int nErrno, bool bWriting)
{
    const QString strReason = FileErrorReason(nErrno, bWriting);
    return strReason.isEmpty() ? strMessage : strMessage + u' ' + strReason + u'.';
}

QString FileWriteErrorText(const QString& strPath, int nErrno)
{
    return FileWriteErrorText(strPath, FileErrorReason(nErrno, true));
}

QString FileWriteErrorText(const QString& strPath, const QString& strReason)
{
    return FormatResourceString(nIdsNotWritten, strPath, strReason);
}

QString FileReadErrorText(const QString& strPath, int nErrno)
{
    return FormatResourceString(nIdsNotRead, strPath, FileErrorReason(nErrno, false));
}

int WriteFileReplacingErrno(const QString& strPath, const QByteArray& bytes)
{
    t_nLastWriteError = CReplacingFile::Write(strPath, bytes, [](CReplacingFile::EStep step) {
        const FileWriteStepHook pHook = g_pFileWriteStepHook.load();
        return pHook ? pHook(EFileWriteStep(step)) : 0;
    });
    return t_nLastWriteError;
}

int TakeLastFileWriteError()
{
    return std::exchange(t_nLastWriteError, 0);
}

int ProbeFileWrite(const QString& strPath)
{
    // The probe opens a temporary file and writes a byte into it: the first two steps.
    if (const FileWriteStepHook pHook = g_pFileWriteStepHook.load()) {
        for (const EFileWriteStep step : {EFileWriteStep::Opened, EFileWriteStep::HalfWritten})
            if (const int nError = pHook(step))
                return nError;
    }
    return CReplacingFile::ProbeWrite(strPath);
}

bool WriteFileReplacing(const QString& strPath, const QByteArray& bytes, QString* pstrError)
{
    const int nError = WriteFileReplacingErrno(strPath, bytes);
    if (nError != 0 && pstrError)
        *pstrError = FileErrorReason(nError, true);
    return nError == 0;
}
