// The program started with the self-test switch in a fresh profile, whose pool holds no
// calendar: the notice about the missing calendar closes by itself, the named registry runs
// in the window, the report is written and the program ends with the run's result.
#include <cppunit/extensions/HelperMacros.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <string>

namespace
{
// Generous for a busy machine: the run itself takes about a second.
constexpr int nRunMs = 300000;

struct SRun {
    bool bFinished = false;
    int nExitCode = -1;
    QByteArray report;
    QByteArray output;
};

// The program as a user starts it: no variable names the test data.
// The switch "-t:REGISTRY" (a bare "-t" for an empty name), the report in the run's home unless
// another path is given, and further arguments (a test case file) behind them.
SRun RunProgram(const QString& strRegistry, const QString& strDataFolder = QString(),
                const QStringList& listMore = QStringList(), const QString& strReportPath = QString())
{
    QTemporaryDir home;
    CPPUNIT_ASSERT(home.isValid());
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("VELM_SELFTEST_DELAY_MS"), QStringLiteral("20"));
    env.insert(QStringLiteral("TMPDIR"), home.path());
    if (!strDataFolder.isEmpty())
        env.insert(QStringLiteral("VELM_SELFTEST_DATA"), strDataFolder);
    const QString strReport = strReportPath.isEmpty() ? home.filePath(QStringLiteral("report.xml")) : strReportPath;
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString strSwitch = strRegistry.isEmpty() ? QStringLiteral("-t") : QStringLiteral("-t:") + strRegistry;
    process.start(QStringLiteral(VELM_PROGRAM), QStringList{strSwitch, QStringLiteral("-r:") + strReport} + listMore);
    SRun run;
    CPPUNIT_ASSERT(process.waitForStarted(nRunMs));
    run.bFinished = process.waitForFinished(nRunMs);
    if (!run.bFinished) {
        process.kill();
        process.waitForFinished(nRunMs);
    }
    run.nExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAll();
    QFile report(strReport);
    if (report.open(QIODevice::ReadOnly))
        run.report = report.readAll();
    return run;
}
} // namespace

class CSelfTestStartTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSelfTestStartTest);
    CPPUNIT_TEST(testRunEndsByItself);
    CPPUNIT_TEST(testUnknownRegistryFails);
    CPPUNIT_TEST(testSuitesFindTheirData);
    CPPUNIT_TEST(testMovedDataFolder);
    CPPUNIT_TEST(testMisspeltRegistryFails);
    CPPUNIT_TEST(testUnwritableReportFails);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRunEndsByItself()
    {
        const SRun run = RunProgram(QStringLiteral("QuickSort"));
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.bFinished);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(run.output.toStdString(), 0, run.nExitCode);
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.report.contains("QuickSort"));
        CPPUNIT_ASSERT(!run.report.contains("<FailedTest "));
        CPPUNIT_ASSERT(run.report.contains("<SuccessfulTests>"));
    }

    void testUnknownRegistryFails()
    {
        const SRun run = RunProgram(QStringLiteral("NoSuchRegistry"));
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.bFinished);
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.nExitCode != 0);
    }

    // The suites that read the test data find it beside the program of the build tree.
    void testSuitesFindTheirData()
    {
        for (const char16_t* pszRegistry : {u"Portfolio", u"ResourceImport"}) {
            const QString strRegistry = QString::fromUtf16(pszRegistry);
            const SRun run = RunProgram(strRegistry);
            CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.bFinished);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(run.output.toStdString(), 0, run.nExitCode);
            CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.report.contains(strRegistry.toUtf8()));
            CPPUNIT_ASSERT_MESSAGE(run.report.toStdString(), !run.report.contains("<FailedTest "));
        }
    }

    // A test data folder that is not where it was named: one message naming it, no test run,
    // a failed exit.
    void testMovedDataFolder()
    {
        QTemporaryDir parent;
        CPPUNIT_ASSERT(parent.isValid());
        const QString strMoved = parent.filePath(QStringLiteral("moved-away"));
        const SRun run = RunProgram(QStringLiteral("Portfolio"), strMoved);
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.bFinished);
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.nExitCode != 0);
        const QByteArray message =
            "The test data of registry \"Portfolio\" was not found. Looked in: " + QFile::encodeName(strMoved) + ".";
        CPPUNIT_ASSERT_EQUAL_MESSAGE(run.output.toStdString(), qsizetype(1), run.output.count(message));
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), !run.output.contains("testRelativSchreiben"));
    }

    // Names are exact: "calendar" runs nothing and fails, naming the registries there are.
    void testMisspeltRegistryFails()
    {
        const SRun run = RunProgram(QStringLiteral("calendar"));
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.bFinished);
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.nExitCode != 0);
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.output.contains("\"calendar\" is unknown"));
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.output.contains("Calendar, "));
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), !run.output.contains("CCalendarTestCase::"));
    }

    void testUnwritableReportFails()
    {
        QTemporaryDir folder;
        CPPUNIT_ASSERT(folder.isValid());
        const QString strReport = folder.filePath(QStringLiteral("missing-folder/report.xml"));
        const SRun run = RunProgram(QStringLiteral("QuickSort"), QString(), {}, strReport);
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.bFinished);
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.nExitCode != 0);
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.output.contains("cannot be written"));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSelfTestStartTest, "SelfTest");
