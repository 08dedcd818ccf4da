#include "foundation/ModuleVersion.h"

#include "foundation/Format.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QResource>
#include <QStringList>

// The build passes its version (the build system's project version) to this file.
#ifndef VELM_VERSION_MAJOR
#error "VELM_VERSION_MAJOR must be defined by the build"
#endif
#ifndef VELM_VERSION_REVISION
#define VELM_VERSION_REVISION 0
#endif

namespace
{
QByteArray ExecutableBlock()
{
    const QString strVersion =
        FormatText(u"%d.%d.%d.%d", VELM_VERSION_MAJOR, VELM_VERSION_MINOR, VELM_VERSION_BUILD, VELM_VERSION_REVISION);
    const QString strBlock = FormatText(u"\\FileVersion=%s\n\\ProductVersion=%s\n"
                                        u"\\FileFlags=0x0\n\\FileOS=0x0\n\\FileType=0x1\n\\FileSubtype=0x0\n"
                                        u"\\VarFileInfo\\Translation=0x0409 0x04b0\n"
                                        u"\\StringFileInfo\\040904b0\\CompanyName=Velmorax\n"
                                        u"\\StringFileInfo\\040904b0\\ProductName=Velmorax Project\n"
                                        u"\\StringFileInfo\\040904b0\\FileDescription=Velmorax Project planning\n",
                                        strVersion, strVersion);
    return strBlock.toUtf8();
}

bool IsRunningExecutable(const QString& strPath)
{
    const QString strSelf = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return !strSelf.isEmpty() && QFileInfo(strPath).canonicalFilePath() == strSelf;
}

// The version block inside a Qt binary resource file; empty when it has none.
QByteArray ResourceFileBlock(const QString& strPath)
{
    static QAtomicInt s_nProbe;
    const QString strRoot = FormatText(u"/velm_version_probe_%d", s_nProbe.fetchAndAddRelaxed(1));
    if (!QResource::registerResource(strPath, strRoot))
        return QByteArray();
    QByteArray block;
    QFile file(FormatText(u":%s/kalmoro/VS_VERSION_INFO", strRoot));
    if (file.open(QIODevice::ReadOnly))
        block = file.readAll();
    QResource::unregisterResource(strPath, strRoot);
    return block;
}

// Four dotted 16-bit parts; false when the text is not such a version.
bool ParseFourParts(const QString& strText, quint16 (&nParts)[4])
{
    const QStringList parts = strText.split(u'.');
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        bool bOk = false;
        const uint nValue = parts[i].toUInt(&bOk);
        if (!bOk || nValue > 0xFFFF)
            return false;
        nParts[i] = quint16(nValue);
    }
    return true;
}

quint32 ParseNumber(const QString& strText)
{
    bool bOk = false;
    const quint32 nValue = strText.toUInt(&bOk, 0);
    return bOk ? nValue : 0;
}
} // namespace

QString QueryVersionValue(const QByteArray& block, const QString& strSubBlock)
{
    const QString strText = QString::fromUtf8(block);
    if (strSubBlock == u"\\")
        return QueryVersionValue(block, QStringLiteral("\\FileVersion")).isNull() ? QString() : QStringLiteral("\\");
    const QString strKey = strSubBlock + u'=';
    for (QStringView strLine : QStringView(strText).split(u'\n')) {
        if (strLine.startsWith(strKey))
            return strLine.mid(strKey.size()).toString();
    }
    return QString();
}

SModuleVersion& GetModulePath(SModuleVersion& version, const QString& strModuleFile)
{
    version = SModuleVersion();
    version.strModulePath = strModuleFile.isEmpty() ? QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()
                                                    : QFileInfo(strModuleFile).absoluteFilePath();
    (void)GetVersionInfoString(version);
    return version;
}

bool GetVersionInfoString(SModuleVersion& version)
{
    QByteArray block;
    if (IsRunningExecutable(version.strModulePath))
        block = ExecutableBlock();
    else if (QFileInfo(version.strModulePath).isFile())
        block = ResourceFileBlock(version.strModulePath);
    if (block.isEmpty())
        return false;
    version.block = block;

    if (QueryVersionValue(block, QStringLiteral("\\")).isNull())
        return false;
    if (!ParseFourParts(QueryVersionValue(block, QStringLiteral("\\FileVersion")), version.nFileVersion))
        return false;
    (void)ParseFourParts(QueryVersionValue(block, QStringLiteral("\\ProductVersion")), version.nProductVersion);
    version.nFileFlags = ParseNumber(QueryVersionValue(block, QStringLiteral("\\FileFlags")));
    version.nFileOS = ParseNumber(QueryVersionValue(block, QStringLiteral("\\FileOS")));
    version.nFileType = ParseNumber(QueryVersionValue(block, QStringLiteral("\\FileType")));
    version.nFileSubtype = ParseNumber(QueryVersionValue(block, QStringLiteral("\\FileSubtype")));

    struct SString {
        const char16_t* pszName;
        QString* pField;
    };
    const SString strings[] = {{u"CompanyName", &version.strCompanyName},
                               {u"FileDescription", &version.strFileDescription},
                               {u"ProductName", &version.strProductName}};
    for (const SString& string : strings) {
        const QString strTranslation = QueryVersionValue(block, QStringLiteral("\\VarFileInfo\\Translation"));
        const QStringList entry = strTranslation.split(u' ', Qt::SkipEmptyParts);
        if (entry.size() < 2)
            continue;
        const quint16 nLanguage = quint16(ParseNumber(entry[0]));
        const quint16 nCodePage = quint16(ParseNumber(entry[1]));
        version.nLanguage = nLanguage;
        const QString strPath = FormatText(u"\\StringFileInfo\\%04x%04x\\%s", nLanguage, nCodePage, string.pszName);
        *string.pField = QueryVersionValue(block, strPath);
    }
    return true;
}
