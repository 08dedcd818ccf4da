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

SRun RunProgram(const QString& strRegistry)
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
    const QString strReport = home.filePath(QStringLiteral("report.xml"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(VELM_PROGRAM),
                  {QStringLiteral("-t:") + strRegistry, QStringLiteral("-r:") + strReport});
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
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSelfTestStartTest, "SelfTest");
