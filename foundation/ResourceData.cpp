#include "foundation/ResourceData.h"

#include "foundation/ResourceStrings.h"

#include <QFile>

namespace
{
void EnsureModule()
{
    (void)HasResourceString(0); // loads the module from the program's folder on first use
}
} // namespace

QString ResourceFilePath(QStringView strFolder, unsigned nId, QStringView strSuffix)
{
    return QStringLiteral(":/kalmoro/%1/%2%3").arg(strFolder).arg(nId).arg(strSuffix);
}

QString ResourceDataPath(QStringView strType, unsigned nId)
{
    const QString strLower = strType.toString().toLower();
    return ResourceFilePath(strLower, nId, QString(u'.' + strLower));
}

bool HasResourceData(QStringView strType, unsigned nId)
{
    EnsureModule();
    return QFile::exists(ResourceDataPath(strType, nId));
}

QByteArray LoadResourceData(QStringView strType, unsigned nId)
{
    EnsureModule();
    QFile file(ResourceDataPath(strType, nId));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
