#include "BaseTestCase/SelfTestData.h"

#include <QDir>

QString GetSelfTestDataFolder()
{
    const QString strOwn = qEnvironmentVariable("VELM_SELFTEST_DATA");
    if (!strOwn.isEmpty())
        return QDir::cleanPath(strOwn);
    return QDir::cleanPath(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/selftest"));
}

QString GetSelfTestDataPath(const QString& strRelative)
{
    return GetSelfTestDataFolder() + u'/' + strRelative;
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
