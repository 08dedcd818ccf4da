#include "foundation/FileUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <atomic>
#include <filesystem>
#include <system_error>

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

bool PassStep(EFileWriteStep step)
{
    const FileWriteStepHook pHook = g_pFileWriteStepHook.load();
    return !pHook || pHook(step);
}
} // namespace

FileWriteStepHook SetFileWriteStepHook(FileWriteStepHook pHook)
{
    return g_pFileWriteStepHook.exchange(pHook);
}

bool WriteFileReplacing(const QString& strPath, const QByteArray& bytes, QString* pstrError)
{
    QSaveFile file(strPath);
    const qsizetype nHalf = bytes.size() / 2;
    const auto fail = [&](const QString& strReason) {
        file.cancelWriting();
        if (pstrError)
            *pstrError = strReason;
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!PassStep(EFileWriteStep::Opened))
        return fail(QStringLiteral("The write was stopped"));
    if (file.write(bytes.constData(), nHalf) != nHalf)
        return fail(file.errorString());
    if (!PassStep(EFileWriteStep::HalfWritten))
        return fail(QStringLiteral("The write was stopped"));
    if (file.write(bytes.constData() + nHalf, bytes.size() - nHalf) != bytes.size() - nHalf)
        return fail(file.errorString());
    // A buffered write that failed shows only in the flush; without it commit would rename
    // a truncated file over the target when the disk is full.
    if (!file.flush())
        return fail(file.errorString());
    if (!PassStep(EFileWriteStep::Written))
        return fail(QStringLiteral("The write was stopped"));
    if (!file.commit())
        return fail(file.errorString());
    PassStep(EFileWriteStep::Replaced);
    return true;
}
