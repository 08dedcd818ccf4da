#include "foundation/LockFiles.h"

#include "foundation/FileUtil.h"
#include "foundation/ResourceStrings.h"
#include "platform/FileLock.h"

#include <cerrno>

namespace
{
constexpr qint64 g_nMaxLineBytes = 64 * 1024;
constexpr unsigned nIdsLockLink = 61722;
constexpr unsigned nIdsLockNotFile = 61723;
} // namespace

QString GetLockFilePath(const QString& strPath)
{
    const qsizetype nSlash = strPath.lastIndexOf(QLatin1Char('/'));
    return strPath.left(nSlash + 1) + QStringLiteral("~$") + strPath.mid(nSlash + 1);
}

bool IsLockFileName(const QString& strFileName)
{
    return strFileName.startsWith(QStringLiteral("~$"));
}

QString ReadFirstLineOfFile(const QString& strPath)
{
    QByteArray line = CFileLock::ReadStart(strPath, g_nMaxLineBytes);
    const qsizetype nEnd = line.indexOf('\n');
    if (nEnd >= 0)
        line.truncate(nEnd);
    while (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

QString FormatLockFailureText(unsigned nTextId, int nFailure, const QString& strLockPath, const QString& strPath)
{
    QString strReason;
    if (nFailure == ELOOP)
        strReason = LoadResourceString(nIdsLockLink);
    else if (nFailure == EINVAL)
        strReason = LoadResourceString(nIdsLockNotFile);
    else
        strReason = FileErrorReason(nFailure, true);
    return FormatResourceString(nTextId, strLockPath, strReason, strPath);
}
