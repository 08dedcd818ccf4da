// The crash handler: children that fault in planted ways write the report into their
// documents folder and start a stand-in reporter beside their executable.
#include "foundation/CrashHandler.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <string>

namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

struct SCrashRun {
    QByteArray reportBytes; // the file as written
    QString strReport;      // decoded after the byte-order mark
    bool bReportExists = false;
    QString strReporterArguments; // what the stand-in reporter recorded; empty when it never ran
    QProcess::ExitStatus status = QProcess::NormalExit;
    int nExitCode = 0;
    QString strFolder; // where the child ran from
};

// Copies the child into a folder of its own with a stand-in reporter beside it, runs it with
// a home of its own, and collects what it left.
SCrashRun RunChild(const QTemporaryDir& dir, const QString& strMode, bool bWithReporter = true)
{
    SCrashRun run;
    run.strFolder = dir.path() + QStringLiteral("/bin");
    QDir().mkpath(run.strFolder);
    const QString strChild = run.strFolder + QStringLiteral("/velmcrashchild");
    QFile::remove(strChild);
    CPPUNIT_ASSERT(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/velmcrashchild"), strChild));
    const QString strArguments = dir.path() + QStringLiteral("/reporter-arguments.txt");
    QFile::remove(strArguments);
    if (bWithReporter) {
        QFile reporter(run.strFolder + QStringLiteral("/VelmCrashReport"));
        CPPUNIT_ASSERT(reporter.open(QIODevice::WriteOnly));
        reporter.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"" + QFile::encodeName(strArguments) +
                       ".part\"\nmv \"" + QFile::encodeName(strArguments) + ".part\" \"" +
                       QFile::encodeName(strArguments) + "\"\n");
        reporter.close();
        reporter.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QString strHome = dir.path() + QStringLiteral("/home");
    QDir().mkpath(strHome);
    QFile::remove(strHome + QStringLiteral("/Documents/ErrorLog.txt"));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), strHome);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), strHome + QStringLiteral("/.config"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    child.setProcessEnvironment(environment);
    child.setProgram(strChild);
    child.setArguments({strMode});
    child.start();
    CPPUNIT_ASSERT(child.waitForStarted(60000));
    CPPUNIT_ASSERT(child.waitForFinished(120000));
    run.status = child.exitStatus();
    run.nExitCode = child.exitCode();

    QFile report(strHome + QStringLiteral("/Documents/ErrorLog.txt"));
    run.bReportExists = report.exists();
    if (report.open(QIODevice::ReadOnly)) {
        run.reportBytes = report.readAll();
        if (run.reportBytes.size() >= 2)
            run.strReport = QString::fromUtf16(reinterpret_cast<const char16_t*>(run.reportBytes.constData() + 2),
                                               (run.reportBytes.size() - 2) / 2);
    }
    if (bWithReporter && run.status == QProcess::CrashExit && run.strReport.contains(QStringLiteral("History:"))) {
        // The reporter runs on after the child is gone; give it ample time to record.
        QFile arguments(strArguments);
        for (int i = 0; i < 1200 && !arguments.exists(); ++i)
            QThread::msleep(50);
    }
    QFile arguments(strArguments);
    if (arguments.open(QIODevice::ReadOnly))
        run.strReporterArguments = QString::fromUtf8(arguments.readAll());
    return run;
}

// Lines of the backtrace part.
QStringList BacktraceLines(const QString& strReport)
{
    const qsizetype nStart = strReport.indexOf(QStringLiteral("\r\nBacktrace:\r\n"));
    const qsizetype nEnd = strReport.indexOf(QStringLiteral("\rLastView:"));
    if (nStart < 0 || nEnd < nStart)
        return {};
    return strReport.mid(nStart + 14, nEnd - nStart - 14).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}
} // namespace

class CCrashHandlerTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCrashHandlerTest);
    CPPUNIT_TEST(testExceptionTexts);
    CPPUNIT_TEST(testSignalCodes);
    CPPUNIT_TEST(testNullWriteIsReported);
    CPPUNIT_TEST(testExceptionLeavingAWorkerIsReported);
    CPPUNIT_TEST(testSecondFaultInTheHandlerWritesNothingMore);
    CPPUNIT_TEST(testWithoutReporterTheReportIsStillWritten);
    CPPUNIT_TEST_SUITE_END();

    // Checks common to complete reports: the byte-order mark, CR LF line ends only, the
    // parts in their order, the trail and the reporter's arguments.
    static void CheckCompleteReport(const SCrashRun& run)
    {
        CPPUNIT_ASSERT_EQUAL(QProcess::CrashExit, run.status);
        CPPUNIT_ASSERT(run.reportBytes.startsWith("\xff\xfe"));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), run.reportBytes.size() % 2);
        for (qsizetype i = 0; i < run.strReport.size(); ++i) {
            if (run.strReport.at(i) == QLatin1Char('\n'))
                CPPUNIT_ASSERT_MESSAGE("bare line feed", i > 0 && run.strReport.at(i - 1) == QLatin1Char('\r'));
        }
        const QStringList order = {QStringLiteral("Error occurred at "),
                                   QStringLiteral(", run by "),
                                   QStringLiteral("Operating system:  "),
                                   QStringLiteral(" logical processor(s), type "),
                                   QStringLiteral("CPU Vendor: "),
                                   QStringLiteral("% memory in use:\r\n"),
                                   QStringLiteral(" MB user address space free\r\n"),
                                   QStringLiteral("\r\nCompiler Options:\r\n"),
                                   QStringLiteral("Context:\r\nRDI:   0x"),
                                   QStringLiteral("\r\nBytes at CS:RIP:\r\n"),
                                   QStringLiteral("\r\n\r\nStack:\r\n0x"),
                                   QStringLiteral("\r\nBacktrace:\r\n"),
                                   QStringLiteral("\rLastView:2\r\n\rLastDialog:7\r\n"),
                                   QStringLiteral("\r\nHistory:\r\n*,23201,23236,23317\r\n")};
        qsizetype nAt = 0;
        for (const QString& strPart : order) {
            const qsizetype nFound = run.strReport.indexOf(strPart, nAt);
            CPPUNIT_ASSERT_MESSAGE(S(strPart), nFound >= nAt);
            nAt = nFound + strPart.size();
        }
        CPPUNIT_ASSERT(run.strReport.endsWith(QStringLiteral("*,23201,23236,23317\r\n")));
        // At least the faulting frames and main: each a line naming an address.
        const QStringList frames = BacktraceLines(run.strReport);
        CPPUNIT_ASSERT_MESSAGE(S(run.strReport), frames.size() >= 3);
        for (const QString& strFrame : frames)
            CPPUNIT_ASSERT_MESSAGE(S(strFrame), strFrame.contains(QStringLiteral("[0x")));
        CPPUNIT_ASSERT_EQUAL(S(run.strFolder + QStringLiteral("/VelmCrashReport\nvelmcrashchild\n")),
                             S(run.strReporterArguments));
    }

    static QString FirstLinePattern(const QString& strText, const QString& strCode)
    {
        return QStringLiteral("velmcrashchild caused ") + strText + QStringLiteral(" (0x") + strCode +
               QStringLiteral(") \r\nin module ");
    }

public:
    void testExceptionTexts()
    {
        const struct {
            std::uint32_t nCode;
            const char* pszText;
        } cases[] = {
            {0x40010005, "a Control-C"},
            {0x80000003, "a Breakpoint"},
            {0xC0000005, "an Access Violation"},
            {0xC000008C, "a Array Bounds Exceeded"},
            {0xC0000094, "an Integer Divide by Zero"},
            {0xC00000FD, "a Stack Overflow"},
            {0xC0000142, "a DLL Initialization Failed"},
            {0xE06D7363, "a Microsoft C++ Exception"},
            {0x40000015, "an Unknown exception type"},
            {0, "an Unknown exception type"},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszText), std::string(CrashExceptionText(c.nCode)));
    }

    void testSignalCodes()
    {
        const struct {
            int nSignal;
            int nCode;
            bool bCpp;
            std::uint32_t nExpected;
        } cases[] = {
            {SIGSEGV, SEGV_MAPERR, false, 0xC0000005}, {SIGBUS, BUS_ADRALN, false, 0x80000002},
            {SIGBUS, BUS_ADRERR, false, 0xC0000006},   {SIGILL, ILL_ILLOPC, false, 0xC000001D},
            {SIGILL, ILL_PRVOPC, false, 0xC0000096},   {SIGFPE, FPE_INTDIV, false, 0xC0000094},
            {SIGFPE, FPE_FLTDIV, false, 0xC000008E},   {SIGFPE, FPE_FLTINV, false, 0xC0000090},
            {SIGTRAP, 0, false, 0x80000003},           {SIGABRT, 0, true, 0xE06D7363},
            {SIGABRT, 0, false, 0x40000015},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL(c.nExpected, CrashExceptionCode(c.nSignal, c.nCode, c.bCpp));
    }

    void testNullWriteIsReported()
    {
        QTemporaryDir dir;
        CPPUNIT_ASSERT(dir.isValid());
        const SCrashRun run = RunChild(dir, QStringLiteral("segv"));
        CPPUNIT_ASSERT_EQUAL(int(SIGSEGV), run.nExitCode);
        CPPUNIT_ASSERT_MESSAGE(S(run.strReport),
                               run.strReport.startsWith(FirstLinePattern(QStringLiteral("an Access Violation"),
                                                                         QStringLiteral("c0000005"))));
        CPPUNIT_ASSERT(run.strReport.contains(QStringLiteral(".(Build:627 Revision:3 Language:1031)\r\n\r\n")));
        CPPUNIT_ASSERT(
            run.strReport.contains(QStringLiteral("\r\nWrite to location 00000000 caused an access violation.\r\n")));
        CheckCompleteReport(run);
    }

    void testExceptionLeavingAWorkerIsReported()
    {
        QTemporaryDir dir;
        CPPUNIT_ASSERT(dir.isValid());
        const SCrashRun run = RunChild(dir, QStringLiteral("thread-throw"));
        CPPUNIT_ASSERT_EQUAL(int(SIGABRT), run.nExitCode);
        CPPUNIT_ASSERT_MESSAGE(S(run.strReport),
                               run.strReport.startsWith(FirstLinePattern(QStringLiteral("a Microsoft C++ Exception"),
                                                                         QStringLiteral("e06d7363"))));
        CPPUNIT_ASSERT(run.strReport.contains(QStringLiteral("\r\nException: planted on a worker\r\n")));
        CPPUNIT_ASSERT(!run.strReport.contains(QStringLiteral("access violation")));
        CheckCompleteReport(run);
        // The backtrace names the worker's frames, not only the main thread's.
        CPPUNIT_ASSERT(BacktraceLines(run.strReport).join(QLatin1Char('\n')).contains(QStringLiteral("libstdc++")));
    }

    void testSecondFaultInTheHandlerWritesNothingMore()
    {
        QTemporaryDir dir;
        CPPUNIT_ASSERT(dir.isValid());
        const SCrashRun run = RunChild(dir, QStringLiteral("fault-in-handler"));
        CPPUNIT_ASSERT_EQUAL(QProcess::CrashExit, run.status);
        CPPUNIT_ASSERT_EQUAL(int(SIGSEGV), run.nExitCode);
        // The first line as written before the second fault, and nothing after it.
        CPPUNIT_ASSERT(run.bReportExists);
        CPPUNIT_ASSERT(run.strReport.startsWith(
            FirstLinePattern(QStringLiteral("an Access Violation"), QStringLiteral("c0000005"))));
        CPPUNIT_ASSERT(run.strReport.endsWith(QStringLiteral(".(Build:627 Revision:3 Language:1031)\r\n\r\n")));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), run.strReport.count(QStringLiteral(" caused ")));
        CPPUNIT_ASSERT(!run.strReport.contains(QStringLiteral("History:")));
        CPPUNIT_ASSERT(run.strReporterArguments.isEmpty());
    }

    void testWithoutReporterTheReportIsStillWritten()
    {
        QTemporaryDir dir;
        CPPUNIT_ASSERT(dir.isValid());
        const SCrashRun run = RunChild(dir, QStringLiteral("segv"), false);
        CPPUNIT_ASSERT_EQUAL(QProcess::CrashExit, run.status);
        CPPUNIT_ASSERT_EQUAL(int(SIGSEGV), run.nExitCode);
        CPPUNIT_ASSERT(run.strReport.endsWith(QStringLiteral("\r\nHistory:\r\n*,23201,23236,23317\r\n")));
        CPPUNIT_ASSERT(run.strReporterArguments.isEmpty());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCrashHandlerTest, "Foundation");
