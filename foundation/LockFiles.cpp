#include "foundation/LockFiles.h"

#include "platform/FileLock.h"

namespace
{
constexpr qint64 g_nMaxLineBytes = 64 * 1024;
}

QString GetLockFilePath(const QString& strPath)
{
    const qsizetype nSlash = strPath.lastIndexOf(QLatin1Char('/'));
    return strPath.left(nSlash + 1) + QStringLiteral("~$") + strPath.mid(nSlash + 1);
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
