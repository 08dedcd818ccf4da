// The headless self-test runner: runs one registry of the program's own suites that need no
// main window, with the program's switches:
//   velmselftest -t:REGISTRY [-r:REPORT.xml] [-e:SECONDS]
// Every run gets its own temporary home, settings, runtime and temporary folder (removed at
// the end), a fixed time zone and locale and the offscreen Qt platform; the suites find their
// data as the program does (SelfTestData.h). The exit code is the run function's: 0 passed,
// 1 a test failed, 2 a harness problem (bad command line, unknown or empty registry, report
// not writable, test data not found). SIGTERM or SIGHUP ends the run at the current test's next
// step: the report is still written, noting that the run was ended, the run folder removed,
// and the exit code says failure.
#include "BaseCalss/document/StartupValues.h"
#include "BaseTestCase/RunRegistry.h"
#include "foundation/VelmCommandLineInfo.h"
#include "platform/NumericLocale.h"
#include "platform/TerminationSignal.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
std::string MakeRunFolder()
{
    const char* pszTemp = std::getenv("TMPDIR");
    std::string strTemplate = std::string(pszTemp && *pszTemp ? pszTemp : "/tmp") + "/velmselftest-XXXXXX";
    std::vector<char> buffer(strTemplate.begin(), strTemplate.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        return {};
    return std::string(buffer.data());
}

void PrepareEnvironment(const std::string& strRoot)
{
    const std::string strHome = strRoot + "/home";
    const std::string strConfig = strRoot + "/config";
    const std::string strRuntime = strRoot + "/runtime";
    const std::string strSystem = strRoot + "/xdg";
    const std::string strTemp = strRoot + "/tmp";
    for (const std::string& strDir : {strHome, strConfig, strRuntime, strSystem, strTemp})
        mkdir(strDir.c_str(), 0700);
    setenv("HOME", strHome.c_str(), 1);
    setenv("XDG_CONFIG_HOME", strConfig.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", strRuntime.c_str(), 1);
    setenv("XDG_DATA_HOME", (strHome + "/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", strSystem.c_str(), 1);
    setenv("TMPDIR", strTemp.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TZ", "UTC", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    tzset();
}
} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments += QString::fromLocal8Bit(argv[i]);
    CVelmCommandLineInfo commandLine;
    commandLine.ParseCommandLine(arguments);
    if (!commandLine.m_bTestMode) {
        std::fprintf(stderr, "usage: %s -t:REGISTRY [-r:REPORT.xml] [-e:SECONDS]\n", argv[0]);
        return 2;
    }

    const std::string strRoot = MakeRunFolder();
    if (strRoot.empty()) {
        std::perror("mkdtemp");
        return 2;
    }
    PrepareEnvironment(strRoot);

    QApplication app(argc, argv);
    CNumericLocale::UseDecimalPoint();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(strRoot + "/config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, QString::fromStdString(strRoot + "/xdg"));

    // The run sees the signal itself (CSelfTestEnd); nothing else has to happen on it.
    const CTerminationSignal termination([](int) {});
    g_strTestRegistry = commandLine.m_strTestRegistry;
    g_strTestReport = commandLine.m_strReportPath;
    g_nPerformanceLimit = int(commandLine.m_nPerformanceLimit);
    // A relative report path names a file in the folder the runner was started from.
    const int nExit = RunRegistry(g_strTestRegistry, g_strTestReport);

    QDir(QString::fromStdString(strRoot)).removeRecursively();
    return nExit;
}
