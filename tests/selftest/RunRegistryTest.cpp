#include "BaseTestCase/RunRegistry.h"
#include "BaseTestCase/SelfTestData.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

// A registry with one passing and one planted failing test, run only by the tests below.
class CPlantedTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CPlantedTestCase);
    CPPUNIT_TEST(testPasses);
    CPPUNIT_TEST(testFails);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPasses() { CPPUNIT_ASSERT(true); }
    void testFails() { CPPUNIT_ASSERT_MESSAGE("planted failure", 1 + 1 == 3); }
};
CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPlantedTestCase, "SelfTestPlanted");

// A registry whose one test ends with an exception instead of a failed check.
class CErringTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CErringTestCase);
    CPPUNIT_TEST(testThrows);
    CPPUNIT_TEST_SUITE_END();

public:
    void testThrows() { throw std::runtime_error("planted error"); }
};
CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CErringTestCase, "SelfTestErring");

// A registry whose tests all pass.
class CPassingTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CPassingTestCase);
    CPPUNIT_TEST(testOne);
    CPPUNIT_TEST(testTwo);
    CPPUNIT_TEST_SUITE_END();

public:
    void testOne() { CPPUNIT_ASSERT_EQUAL(2, 1 + 1); }
    void testTwo() { CPPUNIT_ASSERT(!QStringLiteral("ä").isEmpty()); }
};
CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPassingTestCase, "SelfTestPassing");

// A registry whose suite reads the test data, run only by the tests below.
class CDataUserTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CDataUserTestCase);
    CPPUNIT_TEST(testDataThere);
    CPPUNIT_TEST(testReadsData);
    CPPUNIT_TEST_SUITE_END();

public:
    void testDataThere() { CPPUNIT_ASSERT(QFileInfo(GetSelfTestDataFolder()).isDir()); }
    void testReadsData() { CPPUNIT_ASSERT(QFileInfo::exists(GetSelfTestDataPath(QStringLiteral("marker.txt")))); }
};
CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDataUserTestCase, "SelfTestDataUser");
namespace
{
const CSelfTestDataUser s_dataUser("SelfTestDataUser");
} // namespace

namespace
{
// A descriptor of the process (1 standard output, 2 standard error) caught in a file.
class CCaptured
{
public:
    explicit CCaptured(int nDescriptor) : m_nDescriptor(nDescriptor), m_pFile(std::tmpfile())
    {
        std::fflush(nullptr);
        m_nSaved = dup(m_nDescriptor);
        dup2(fileno(m_pFile), m_nDescriptor);
    }
    ~CCaptured() { Restore(); }
    CCaptured(const CCaptured&) = delete;
    CCaptured& operator=(const CCaptured&) = delete;

    std::string Text()
    {
        Restore();
        std::string strText;
        std::rewind(m_pFile);
        char szBuffer[4096];
        size_t nRead = 0;
        while ((nRead = std::fread(szBuffer, 1, sizeof(szBuffer), m_pFile)) > 0)
            strText.append(szBuffer, nRead);
        return strText;
    }

private:
    void Restore()
    {
        if (m_nSaved < 0)
            return;
        std::fflush(nullptr);
        dup2(m_nSaved, m_nDescriptor);
        close(m_nSaved);
        m_nSaved = -1;
    }

    int m_nDescriptor;
    std::FILE* m_pFile;
    int m_nSaved = -1;
};

// Sets or clears an environment variable while the object lives.
class CScopedVariable
{
public:
    CScopedVariable(const char* pszName, const QByteArray& value)
        : m_pszName(pszName), m_bWasSet(qEnvironmentVariableIsSet(pszName)), m_saved(qgetenv(pszName))
    {
        if (value.isNull())
            qunsetenv(pszName);
        else
            qputenv(pszName, value);
    }
    ~CScopedVariable()
    {
        if (m_bWasSet)
            qputenv(m_pszName, m_saved);
        else
            qunsetenv(m_pszName);
    }
    CScopedVariable(const CScopedVariable&) = delete;
    CScopedVariable& operator=(const CScopedVariable&) = delete;

private:
    const char* m_pszName;
    bool m_bWasSet;
    QByteArray m_saved;
};

struct SRun {
    int nExit = 0;
    std::string strOut;
    std::string strErr;
};

SRun Run(const QString& strRegistry, const QString& strReport)
{
    SRun run;
    CCaptured out(1);
    CCaptured err(2);
    run.nExit = RunRegistry(strRegistry, strReport);
    run.strErr = err.Text();
    run.strOut = out.Text();
    return run;
}

QString ReadText(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Appends a libxml2 message to the text the context points to.
void CollectMessage(void* pContext, const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    char szBuffer[1024];
    std::vsnprintf(szBuffer, sizeof(szBuffer), pszFormat, args);
    va_end(args);
    static_cast<std::string*>(pContext)->append(szBuffer);
}

// The report against the schema of CppUnit's report with the timing additions; empty when
// it is valid, else libxml2's messages.
std::string ValidateReport(const QString& strReport)
{
    std::string strErrors;
    std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> pParser(
        xmlSchemaNewParserCtxt(VELM_REPORT_SCHEMA), xmlSchemaFreeParserCtxt);
    if (!pParser)
        return "schema not readable";
    xmlSchemaSetParserErrors(pParser.get(), CollectMessage, CollectMessage, &strErrors);
    std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)> pSchema(xmlSchemaParse(pParser.get()), xmlSchemaFree);
    if (!pSchema)
        return "schema not valid: " + strErrors;
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> pValidator(
        xmlSchemaNewValidCtxt(pSchema.get()), xmlSchemaFreeValidCtxt);
    xmlSchemaSetValidErrors(pValidator.get(), CollectMessage, CollectMessage, &strErrors);
    const int nResult = xmlSchemaValidateFile(pValidator.get(), QFile::encodeName(strReport).constData(), 0);
    if (nResult != 0 && strErrors.empty())
        strErrors = "not valid (" + std::to_string(nResult) + ")";
    return strErrors;
}
} // namespace

class CRunRegistryTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRunRegistryTest);
    CPPUNIT_TEST(testPassingRun);
    CPPUNIT_TEST(testPlantedFailure);
    CPPUNIT_TEST(testPlantedError);
    CPPUNIT_TEST(testUnknownRegistry);
    CPPUNIT_TEST(testUnwritableReport);
    CPPUNIT_TEST(testRunnerProcess);
    CPPUNIT_TEST(testRunnerEndedBySignal);
    CPPUNIT_TEST(testDataFolderLookup);
    CPPUNIT_TEST(testDataFolderMissing);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { CPPUNIT_ASSERT(m_folder.isValid()); }

    void testPassingRun()
    {
        const QString strReport = m_folder.filePath(QStringLiteral("passing.xml"));
        const SRun run = Run(QStringLiteral("SelfTestPassing"), strReport);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(run.strErr, 0, run.nExit);
        CPPUNIT_ASSERT_EQUAL(std::string(), ValidateReport(strReport));
        const QString strXml = ReadText(strReport);
        CPPUNIT_ASSERT(strXml.startsWith(u"<?xml version=\"1.0\" encoding='UTF-8'"));
        CPPUNIT_ASSERT(
            strXml.contains(u"<TestPath>/SelfTestPassing/CPassingTestCase/CPassingTestCase::testOne</TestPath>"));

        // The timing tree after the progress lines, in the printout's form.
        static const QRegularExpression reTree(
            QStringLiteral("\\(\\d\\.\\d{3}s\\) SelfTestPassing\\n"
                           "   \\+--\\(\\d\\.\\d{3}s\\) CPassingTestCase\\n"
                           "   \\|  \\+--\\(\\d\\.\\d{3}s\\) CPassingTestCase::testOne\\n"
                           "   \\|  \\+--\\(\\d\\.\\d{3}s\\) CPassingTestCase::testTwo\\n"
                           "\\n"
                           "Total elapsed time: \\(\\d\\.\\d{3}s\\) , average test case time: \\(\\d\\.\\d{3}s\\) "));
        const QString strOut = QString::fromStdString(run.strOut);
        CPPUNIT_ASSERT_MESSAGE(run.strOut, reTree.match(strOut).hasMatch());
        CPPUNIT_ASSERT_MESSAGE(run.strOut, strOut.contains(u"CPassingTestCase::testOne : OK"));
    }

    void testPlantedFailure()
    {
        const QString strReport = m_folder.filePath(QStringLiteral("planted.xml"));
        const SRun run = Run(QStringLiteral("SelfTestPlanted"), strReport);
        CPPUNIT_ASSERT_EQUAL(1, run.nExit);
        CPPUNIT_ASSERT_MESSAGE(run.strErr, run.strErr.find("planted failure") != std::string::npos);
        CPPUNIT_ASSERT_EQUAL(std::string(), ValidateReport(strReport));
        const QString strXml = ReadText(strReport);
        static const QRegularExpression reFailed(
            QStringLiteral("<FailedTests>\\s*<FailedTest id=\"\\d+\">\\s*<Name>CPlantedTestCase::testFails</Name>.*"
                           "<TestPath>/SelfTestPlanted/CPlantedTestCase/CPlantedTestCase::testFails</TestPath>\\s*"
                           "<Time>\\d\\.\\d{3}</Time>\\s*</FailedTest>\\s*</FailedTests>"),
            QRegularExpression::DotMatchesEverythingOption);
        CPPUNIT_ASSERT_MESSAGE(strXml.toStdString(), reFailed.match(strXml).hasMatch());
        CPPUNIT_ASSERT(strXml.contains(u"<FailuresTotal>1</FailuresTotal>"));
    }

    // A test that ends with an exception is an error, not a pass: the run fails.
    void testPlantedError()
    {
        const QString strReport = m_folder.filePath(QStringLiteral("erring.xml"));
        const SRun run = Run(QStringLiteral("SelfTestErring"), strReport);
        CPPUNIT_ASSERT_EQUAL(1, run.nExit);
        CPPUNIT_ASSERT_MESSAGE(run.strErr, run.strErr.find("planted error") != std::string::npos);
        CPPUNIT_ASSERT_EQUAL(std::string(), ValidateReport(strReport));
        CPPUNIT_ASSERT(ReadText(strReport).contains(u"<Errors>1</Errors>"));
    }

    void testUnknownRegistry()
    {
        for (const char16_t* pszName : {u"NoSuchRegistry", u"selftestpassing"}) {
            const SRun run = Run(QString::fromUtf16(pszName), QString());
            CPPUNIT_ASSERT(run.nExit != 0);
            CPPUNIT_ASSERT_MESSAGE(run.strErr, run.strErr.find("is unknown or holds no test") != std::string::npos);
        }
        // No name runs Regression, which without the program's window and a replayed test
        // case has nothing to compare: it fails.
        const SRun run = Run(QString(), QString());
        CPPUNIT_ASSERT_EQUAL(1, run.nExit);
        CPPUNIT_ASSERT_MESSAGE(run.strErr, run.strErr.find("CRegressionTestCase::testRegression") != std::string::npos);
    }

    void testUnwritableReport()
    {
        const QString strReport = m_folder.filePath(QStringLiteral("missing-folder/report.xml"));
        const SRun run = Run(QStringLiteral("SelfTestPassing"), strReport);
        CPPUNIT_ASSERT_EQUAL(2, run.nExit);
        CPPUNIT_ASSERT_MESSAGE(run.strErr, run.strErr.find("cannot be written") != std::string::npos);
    }

    // The headless runner end to end: its switches, its exit codes and its report.
    void testRunnerProcess()
    {
        struct SCase {
            const char* pszName;
            QStringList arguments;
            int nExit;
        };
        const QString strReport = m_folder.filePath(QStringLiteral("period.xml"));
        const SCase cases[] = {
            {"no test switch", {}, 2},
            {"unknown registry", {QStringLiteral("-t:NoSuchRegistry")}, 2},
            {"default registry Regression, nothing replayed", {QStringLiteral("-t")}, 1},
            {"a registry and its report", {QStringLiteral("-t:Period"), QStringLiteral("-r:") + strReport}, 0},
        };
        for (const SCase& c : cases) {
            QProcess process;
            process.start(QStringLiteral(VELM_SELFTEST_RUNNER), c.arguments);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, process.waitForFinished(120000));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName + std::string(": ") + process.readAllStandardError().toStdString(),
                                         c.nExit, process.exitCode());
        }
        CPPUNIT_ASSERT_EQUAL(std::string(), ValidateReport(strReport));
    }

    // SIGTERM to the headless runner during a sweep ends the run at the sweep's next point: the
    // process ends by itself, with the failure exit code, its report saying that the run was
    // ended, and its run folder removed.
    void testRunnerEndedBySignal()
    {
        const QString strReport = m_folder.filePath(QStringLiteral("ended.xml"));
        const QString strTemp = m_folder.filePath(QStringLiteral("ended-tmp"));
        CPPUNIT_ASSERT(QDir().mkpath(strTemp));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), strTemp);
        environment.insert(QStringLiteral("VELM_SELFTEST_SWEEP"), QStringLiteral("full"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELM_SELFTEST_RUNNER), {QStringLiteral("-t:Calendar"), QStringLiteral("-r:") + strReport});
        // The progress listener names a test as it starts; the full sweep is the suite's last
        // and longest test.
        QByteArray output;
        while (!output.contains("CCalendarTestCase::testGetResourceQuantity") && process.waitForReadyRead(120000))
            output += process.readAllStandardOutput();
        CPPUNIT_ASSERT_MESSAGE(output.toStdString(), output.contains("CCalendarTestCase::testGetResourceQuantity"));
        process.terminate();
        CPPUNIT_ASSERT(process.waitForFinished(120000));
        const std::string strErr = process.readAllStandardError().toStdString();
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strErr, int(QProcess::NormalExit), int(process.exitStatus()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strErr, 1, process.exitCode());
        CPPUNIT_ASSERT_EQUAL(std::string(), ValidateReport(strReport));
        const QString strXml = ReadText(strReport);
        CPPUNIT_ASSERT_MESSAGE(strXml.toStdString(),
                               strXml.contains(u"<Note name=\"ended\">the run was ended by SIGTERM</Note>"));
        static const QRegularExpression reEnded(
            QStringLiteral("<FailedTest id=\"\\d+\">\\s*<Name>CCalendarTestCase::testGetResourceQuantity</Name>"));
        CPPUNIT_ASSERT_MESSAGE(strXml.toStdString(), reEnded.match(strXml).hasMatch());
        CPPUNIT_ASSERT(QDir(strTemp).isEmpty());
    }

    // Without a variable the data lie beside the program (a build tree copies them there),
    // else in the installed data folder; a variable names the one place to look.
    void testDataFolderLookup()
    {
        const QString strProgram = QCoreApplication::applicationDirPath();
        {
            const CScopedVariable own("VELM_SELFTEST_DATA", QByteArray());
            const CScopedVariable shared("VELM_TEST_DATA", QByteArray());
            CPPUNIT_ASSERT(QStringList({QDir::cleanPath(strProgram + QStringLiteral("/selftest-data")),
                                        QDir::cleanPath(strProgram + QStringLiteral("/../share/velmorax/selftest"))}) ==
                           GetSelfTestDataCandidates());
            CPPUNIT_ASSERT(QDir::cleanPath(strProgram + QStringLiteral("/selftest-data")) == GetSelfTestDataFolder());
            CPPUNIT_ASSERT(QFileInfo::exists(GetSelfTestDataPath(QStringLiteral("TC/Work/Kalmoro300.xml"))));
        }
        {
            const CScopedVariable own("VELM_SELFTEST_DATA", QByteArray());
            const CScopedVariable shared("VELM_TEST_DATA", QFile::encodeName(m_folder.path()));
            CPPUNIT_ASSERT(QStringList{m_folder.filePath(QStringLiteral("selftest"))} == GetSelfTestDataCandidates());
            CPPUNIT_ASSERT(GetSelfTestDataFolder().isEmpty());
        }
        {
            const CScopedVariable own("VELM_SELFTEST_DATA", QFile::encodeName(m_folder.path()));
            CPPUNIT_ASSERT(QStringList{m_folder.path()} == GetSelfTestDataCandidates());
            CPPUNIT_ASSERT(m_folder.path() == GetSelfTestDataFolder());
        }
    }

    // A registry that reads the data runs none of its tests without them: one message naming
    // where it looked, and the harness's exit code. Registries that read no data still run.
    void testDataFolderMissing()
    {
        const QString strMissing = m_folder.filePath(QStringLiteral("moved-away"));
        {
            const CScopedVariable own("VELM_SELFTEST_DATA", QFile::encodeName(strMissing));
            const QString strReport = m_folder.filePath(QStringLiteral("missing.xml"));
            const SRun run = Run(QStringLiteral("SelfTestDataUser"), strReport);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(run.strErr, 2, run.nExit);
            const std::string strMessage =
                "The test data of registry \"SelfTestDataUser\" was not found. Looked in: " + strMissing.toStdString() +
                ".";
            CPPUNIT_ASSERT_MESSAGE(run.strErr, run.strErr.find(strMessage) == 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(run.strErr, std::ptrdiff_t(1),
                                         std::count(run.strErr.begin(), run.strErr.end(), '\n'));
            CPPUNIT_ASSERT_MESSAGE(run.strOut, run.strOut.find("testDataThere") == std::string::npos);
            CPPUNIT_ASSERT(!QFileInfo::exists(strReport));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(run.strErr, 0, Run(QStringLiteral("SelfTestPassing"), QString()).nExit);
        }
        QDir().mkpath(strMissing);
        QFile marker(strMissing + QStringLiteral("/marker.txt"));
        CPPUNIT_ASSERT(marker.open(QIODevice::WriteOnly));
        marker.close();
        const CScopedVariable own("VELM_SELFTEST_DATA", QFile::encodeName(strMissing));
        const SRun run = Run(QStringLiteral("SelfTestDataUser"), QString());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(run.strErr, 0, run.nExit);
    }

private:
    QTemporaryDir m_folder;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRunRegistryTest, "SelfTest");
