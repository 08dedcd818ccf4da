#include "BaseTestCase/SelfTestData.h"

#include "foundation/ProgramFolders.h"

#include <QDir>
#include <QFileInfo>

#include <set>

namespace
{
std::set<std::string>& DataUsers()
{
    static std::set<std::string> setRegistries;
    return setRegistries;
}
} // namespace

namespace
{
// The data folders of the build tree and of an installation, beside the program.
QStringList ProgramDataFolders()
{
    const QString strProgram = GetModuleFolder();
    return {QDir::cleanPath(strProgram + QStringLiteral("/selftest-data")),
            QDir::cleanPath(strProgram + QStringLiteral("/../share/velmorax/selftest"))};
}
} // namespace

QStringList GetSelfTestDataCandidates()
{
    const QString strOwn = qEnvironmentVariable("VELM_SELFTEST_DATA");
    if (!strOwn.isEmpty())
        return {QDir::cleanPath(strOwn)};
    const QString strTestData = qEnvironmentVariable("VELM_TEST_DATA");
    if (!strTestData.isEmpty())
        return {QDir::cleanPath(strTestData + QStringLiteral("/selftest"))};
    return ProgramDataFolders();
}

QString FindSelfTestDataFile(const QString& strRelative)
{
    QStringList folders = GetSelfTestDataCandidates();
    for (const QString& strFolder : ProgramDataFolders()) {
        if (!folders.contains(strFolder))
            folders.append(strFolder);
    }
    for (const QString& strFolder : folders) {
        const QString strPath = strFolder + u'/' + strRelative;
        if (QFileInfo::exists(strPath))
            return strPath;
    }
    return folders.constFirst() + u'/' + strRelative;
}

QString GetSelfTestDataFolder()
{
    for (const QString& strFolder : GetSelfTestDataCandidates()) {
        if (QFileInfo(strFolder).isDir())
            return strFolder;
    }
    return QString();
}

QString GetSelfTestDataPath(const QString& strRelative)
{
    // Without a data root the path names the first place looked at, so that a message of
    // a suite names a real place.
    const QString strFolder = GetSelfTestDataFolder();
    return (strFolder.isEmpty() ? GetSelfTestDataCandidates().constFirst() : strFolder) + u'/' + strRelative;
}

QString GetSelfTestOutputFolder()
{
    const QString strOutput = qEnvironmentVariable("VELM_SELFTEST_OUTPUT");
    if (strOutput.isEmpty() || !QDir().mkpath(strOutput))
        return GetSelfTestTempFolder();
    return QDir::cleanPath(strOutput);
}

QString GetSelfTestTempFolder()
{
    return QDir::cleanPath(QDir::tempPath());
}

CSelfTestDataUser::CSelfTestDataUser(const char* pszRegistry)
{
    DataUsers().insert(pszRegistry);
}

bool CSelfTestDataUser::IsUsedBy(const std::string& strRegistry)
{
    return DataUsers().count(strRegistry) > 0;
}
