// Test runner: runs one named registry of CppUnit suites, or chosen suites of it.
//   velmtest REGISTRY [SUITE...] [--xml FILE]
// Every run gets a fresh temporary home, settings and runtime folder, a fixed time zone
// and locale, and the offscreen Qt platform with one 1920 x 1080 screen at 96 dpi.
#include "BaseMcp/McpToolFamilies.h"
#include "BaseMcp/tools/McpPoolToolHandlers.h"
#include "Main/VelmoraxApplication.h"
#include "foundation/ResourceModule.h"

#include <cppunit/BriefTestProgressListener.h>
#include <cppunit/CompilerOutputter.h>
#include <cppunit/TestResult.h>
#include <cppunit/TestResultCollector.h>
#include <cppunit/TestRunner.h>
#include <cppunit/XmlOutputter.h>
#include <cppunit/extensions/TestFactoryRegistry.h>

#include <QDir>
#include <QSettings>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
std::string MakeTempRoot()
{
    std::string strTemplate =
        (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) + "/velmtest-XXXXXX";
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
    for (const std::string& strDir : {strHome, strConfig, strRuntime, strSystem})
        mkdir(strDir.c_str(), 0700);
    setenv("HOME", strHome.c_str(), 1);
    setenv("XDG_CONFIG_HOME", strConfig.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", strRuntime.c_str(), 1);
    setenv("XDG_DATA_HOME", (strHome + "/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", strSystem.c_str(), 1);
    setenv("VELM_TEST_ROOT", strRoot.c_str(), 1);
    // One offscreen screen of 1920 x 1080 pixels at 96 dpi: the metrics paint tests expect.
    const std::string strScreen = strRoot + "/offscreen-screen.json";
    std::ofstream(strScreen) << "{\"screens\": [{\"name\": \"VelmTest\", \"x\": 0, \"y\": 0, \"width\": 1920, "
                                "\"height\": 1080, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + strScreen).c_str(), 1);
    setenv("TZ", "Europe/Berlin", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("VELM_ASSERT_FATAL", "1", 1);
    setenv("VELM_TEST_DATA", VELM_TEST_DATA_DIR, 0);
    tzset();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s REGISTRY [SUITE...] [--xml FILE]\n", argv[0]);
        return 2;
    }
    const std::string strRegistry = argv[1];
    std::string strXmlFile;
    std::vector<std::string> suites;
    for (int i = 2; i < argc; ++i) {
        const std::string strArg = argv[i];
        if (strArg == "--xml" && i + 1 < argc)
            strXmlFile = argv[++i];
        else
            suites.push_back(strArg);
    }

    // No test entry runs CppUnit's default registry: a suite registered there would never run.
    std::unique_ptr<CppUnit::Test> pDefault(CppUnit::TestFactoryRegistry::getRegistry().makeTest());
    if (pDefault->countTestCases() > 0) {
        std::fprintf(stderr, "%d tests are registered in CppUnit's default registry, which no test entry runs\n",
                     pDefault->countTestCases());
        return 2;
    }

    const std::string strRoot = MakeTempRoot();
    if (strRoot.empty()) {
        std::perror("mkdtemp");
        return 2;
    }
    PrepareEnvironment(strRoot);
    McpRegisterToolFamilies();
    McpRegisterPoolToolHandlers();

    // The program's application object, so that its guard of the event loop is what the
    // window suites run under.
    CVelmoraxApplication app(argc, argv);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(strRoot + "/config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, QString::fromStdString(strRoot + "/xdg"));
    // The resource module from the start, as the program loads it: dialog templates, images
    // and texts are there for every test, whichever ran before it.
    if (const CStatus module = LoadResourceModule(); !module) {
        std::fprintf(stderr, "%s\n", module.Message().toLocal8Bit().constData());
        return 2;
    }

    CppUnit::Test* pRegistryTest = CppUnit::TestFactoryRegistry::getRegistry(strRegistry).makeTest();
    if (pRegistryTest->countTestCases() == 0) {
        std::fprintf(stderr, "registry \"%s\" is unknown or empty\n", strRegistry.c_str());
        delete pRegistryTest;
        return 2;
    }

    CppUnit::TestRunner runner;
    runner.addTest(pRegistryTest);
    CppUnit::TestResult controller;
    CppUnit::TestResultCollector collector;
    CppUnit::BriefTestProgressListener progress;
    controller.addListener(&collector);
    controller.addListener(&progress);

    try {
        if (suites.empty()) {
            runner.run(controller);
        } else {
            for (const std::string& strSuite : suites)
                runner.run(controller, strSuite);
        }
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "unknown suite or test: %s\n", e.what());
        return 2;
    }

    CppUnit::CompilerOutputter(&collector, std::cerr).write();
    int nResult = collector.wasSuccessful() ? 0 : 1;
    if (collector.runTests() == 0)
        nResult = 2;
    if (!strXmlFile.empty()) {
        std::ofstream file(strXmlFile);
        CppUnit::XmlOutputter(&collector, file).write();
        if (!file.good())
            nResult = 2;
    }
    const int nFailed = collector.testFailuresTotal();
    std::printf("%s: %d passed, %d failed\n", strRegistry.c_str(), collector.runTests() - nFailed, nFailed);

    QDir(QString::fromStdString(strRoot)).removeRecursively();
    return nResult;
}
