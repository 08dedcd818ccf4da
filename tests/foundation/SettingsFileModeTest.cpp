#include "tests/ChildProcess.h"

#include <QDir>

#include <cppunit/extensions/HelperMacros.h>

// The user's settings file and its folder are owner-only from the moment they exist, also
// under a umask that would open them to everyone (the write runs in a child process, whose
// umask is its own).
class CSettingsFileModeTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSettingsFileModeTest);
    CPPUNIT_TEST(testOwnerOnlyUnderOpenUmask);
    CPPUNIT_TEST_SUITE_END();

public:
    void testOwnerOnlyUnderOpenUmask()
    {
        const QString strRoot = qEnvironmentVariable("VELM_TEST_ROOT") + QStringLiteral("/umask");
        QDir(strRoot).removeRecursively();
        QDir().mkpath(strRoot);
        CChildProcess child({QStringLiteral("settings-umask"), strRoot});
        CPPUNIT_ASSERT_EQUAL(std::string("modes 700 600 600"), child.ReadLine().toStdString());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSettingsFileModeTest, "CrossInstance");
