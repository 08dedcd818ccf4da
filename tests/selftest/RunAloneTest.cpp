// A test named alone runs in a fresh velmtest process with the program's start state: dialog
// tests that build their windows from templates before any text was asked for pass alone,
// as they do after the other suites of their registry.
#include <cppunit/extensions/HelperMacros.h>

#include <QCoreApplication>
#include <QProcess>

#include <string>

class CRunAloneTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRunAloneTest);
    CPPUNIT_TEST(testDialogTestsPassAlone);
    CPPUNIT_TEST_SUITE_END();

public:
    void testDialogTestsPassAlone()
    {
        static const char* const tests[] = {
            "CRecordPickerTest::testEmptyTextListsAllWithoutTick",
            "CPeriodEditorTest::testColumnWidthsFollowDpiFactor",
            "CUtilizationEditorTest::testDayColours",
        };
        for (const char* pszTest : tests) {
            QProcess process;
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("PoolEditor"), QString::fromLatin1(pszTest)});
            CPPUNIT_ASSERT_MESSAGE(pszTest, process.waitForFinished(600000));
            const std::string strOutput = process.readAll().toStdString();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszTest + (": " + strOutput), QProcess::NormalExit, process.exitStatus());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszTest + (": " + strOutput), 0, process.exitCode());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRunAloneTest, "SelfTest");
