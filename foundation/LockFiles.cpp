#include "foundation/LockFiles.h"

#include <QFile>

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
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray line = file.readLine(g_nMaxLineBytes);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}
