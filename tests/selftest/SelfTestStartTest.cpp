// The program started with the self-test switch in a fresh profile, whose pool holds no
// calendar: the notice about the missing calendar closes by itself, the named registry runs
// in the window, the report is written and the program ends with the run's result.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "tests/document/DocumentFileFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>
#include <unistd.h>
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
                const QStringList& listMore = QStringList(), const QString& strReportPath = QString(),
                const QString& strProgram = QStringLiteral(VELM_PROGRAM), const QByteArray& settings = QByteArray())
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
    if (!settings.isEmpty()) {
        QDir(home.path()).mkpath(QStringLiteral(".config/Velmorax"));
        QFile file(home.filePath(QStringLiteral(".config/Velmorax/Velmorax Project 10.0.ini")));
        CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly) && file.write(settings) == settings.size());
    }
    const QString strReport = strReportPath.isEmpty() ? home.filePath(QStringLiteral("report.xml")) : strReportPath;
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString strSwitch = strRegistry.isEmpty() ? QStringLiteral("-t") : QStringLiteral("-t:") + strRegistry;
    process.start(strProgram, QStringList{strSwitch, QStringLiteral("-r:") + strReport} + listMore);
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
    CPPUNIT_TEST(testRegressionWithoutTestCaseFails);
    CPPUNIT_TEST(testRegressionReplay);
    CPPUNIT_TEST(testMissingModuleFails);
    CPPUNIT_TEST(testServerPoolThatCannotLoadFails);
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

    // The program in a folder without its resource module: the run ends by itself as failed,
    // the message on its output (no box waiting for a click).
    void testMissingModuleFails()
    {
        const QFileInfo program(QStringLiteral(VELM_PROGRAM));
        QTemporaryDir folder(program.absolutePath() + QStringLiteral("/no-module-XXXXXX"));
        CPPUNIT_ASSERT(folder.isValid());
        const QString strCopy = folder.filePath(program.fileName());
        // A second name for the same file where the file system allows it, a copy elsewhere.
        if (::link(QFile::encodeName(program.absoluteFilePath()).constData(), QFile::encodeName(strCopy).constData()) != 0)
            CPPUNIT_ASSERT(QFile::copy(program.absoluteFilePath(), strCopy));
        const SRun run = RunProgram(QStringLiteral("QuickSort"), QString(), QStringList(), QString(), strCopy);
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.bFinished);
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.nExitCode != 0);
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.output.contains("Cannot find component"));
        CPPUNIT_ASSERT(run.report.isEmpty());
    }

    // A start with the pool on an integration server that does not answer: the run ends by
    // itself as failed, the reason on its output, no report.
    void testServerPoolThatCannotLoadFails()
    {
        const QByteArray settings = "[General]\nURLReference=http://127.0.0.1:9\nUserName=tester\nPassword=x\n"
                                    "ClinetId=@ByteArray(\\x1\\x0\\x0\\x0)\n";
        const SRun run = RunProgram(QStringLiteral("GUI"), QString(), QStringList(), QString(),
                                    QStringLiteral(VELM_PROGRAM), settings);
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.bFinished);
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.nExitCode != 0);
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(),
                               run.output.contains("The resource pool could not be loaded (integration server "
                                                   "\"http://127.0.0.1:9\", client 1)."));
        CPPUNIT_ASSERT(run.report.isEmpty());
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

    // A bare "-t" runs Regression; without a replayed test case its test fails, and so does
    // the run.
    void testRegressionWithoutTestCaseFails()
    {
        const SRun run = RunProgram(QString());
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.bFinished);
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.nExitCode != 0);
        CPPUNIT_ASSERT_MESSAGE(run.report.toStdString(),
                               run.report.contains("<Name>CRegressionTestCase::testRegression</Name>"));
        CPPUNIT_ASSERT_MESSAGE(run.report.toStdString(), run.report.contains("<FailedTest "));
        CPPUNIT_ASSERT_MESSAGE(run.output.toStdString(), run.output.contains("no test case was replayed"));
    }

    // The committed test case replays equal; a task moved by a week in its project changes
    // the capacity data the program computes, and the replay fails.
    void testRegressionReplay()
    {
        QTemporaryDir folder;
        CPPUNIT_ASSERT(folder.isValid());
        const QString strSource = qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/selftest/TC/Regression/");
        const QString strCase = folder.filePath(QStringLiteral("Capacity.tcs"));
        for (const QString& strSuffix : {QString(), QStringLiteral(".kpj")})
            CPPUNIT_ASSERT(QFile::copy(strSource + QStringLiteral("Capacity.tcs") + strSuffix, strCase + strSuffix));

        const SRun passed = RunProgram(QStringLiteral("Regression"), QString(), {strCase});
        CPPUNIT_ASSERT_MESSAGE(passed.output.toStdString(), passed.bFinished);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(passed.output.toStdString(), 0, passed.nExitCode);
        CPPUNIT_ASSERT_MESSAGE(passed.report.toStdString(),
                               passed.report.contains("<Name>CRegressionTestCase::testRegression</Name>"));
        CPPUNIT_ASSERT_MESSAGE(passed.report.toStdString(), !passed.report.contains("<FailedTest "));

        std::unique_ptr<CPack> pProject = CDocumentFileFixture::ReadProject(strCase + QStringLiteral(".kpj"));
        CPPUNIT_ASSERT(pProject);
        CTask* pMoved = nullptr;
        CTasks tasks;
        pProject->GetAllTasks(tasks);
        for (CTask* pTask : tasks) {
            if (!pMoved && !pTask->GetResource().GetResourceVirtuals(2).IsEmpty())
                pMoved = pTask;
        }
        CPPUNIT_ASSERT_MESSAGE("the test case has a task with employees", pMoved != nullptr);
        pMoved->m_timeStart += 7 * 86400;
        pMoved->m_timeFinish += 7 * 86400;
        QFile::remove(strCase + QStringLiteral(".kpj"));
        CDocumentFileFixture::WriteProject(pProject.get(), strCase + QStringLiteral(".kpj"));

        const SRun failed = RunProgram(QStringLiteral("Regression"), QString(), {strCase});
        CPPUNIT_ASSERT_MESSAGE(failed.output.toStdString(), failed.bFinished);
        CPPUNIT_ASSERT_MESSAGE(failed.output.toStdString(), failed.nExitCode != 0);
        CPPUNIT_ASSERT_MESSAGE(failed.report.toStdString(), failed.report.contains("<FailedTest "));
        CPPUNIT_ASSERT_MESSAGE(failed.report.toStdString(),
                               failed.report.contains("<Name>CRegressionTestCase::testRegression</Name>"));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSelfTestStartTest, "SelfTest");
