#include "BaseTestCase/RunRegistry.h"

#include "BaseCalss/document/StartupValues.h"
#include "BaseTestCase/ClockerListener.h"
#include "BaseTestCase/ClockerModel.h"
#include "BaseTestCase/ClockerXmlHook.h"
#include "BaseTestCase/SelfTestData.h"
#include "BaseTestCase/SelfTestEnd.h"
#include "BaseTestCase/SuiteRegistryTable.h"
#include "BaseTestCase/SuiteReportNotes.h"
#include "foundation/UnattendedMode.h"

#include <cppunit/BriefTestProgressListener.h>
#include <cppunit/CompilerOutputter.h>
#include <cppunit/TestResult.h>
#include <cppunit/TestResultCollector.h>
#include <cppunit/TestRunner.h>
#include <cppunit/XmlOutputter.h>
#include <cppunit/XmlOutputterHook.h>
#include <cppunit/tools/XmlDocument.h>
#include <cppunit/tools/XmlElement.h>
#include <cppunit/extensions/TestFactoryRegistry.h>

#include <QFile>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace
{
constexpr int nExitFailed = 1;
constexpr int nExitHarness = 2;

// Sets the self-closing modes for the lifetime of the object.
class CUnattendedRun
{
public:
    CUnattendedRun()
    {
        g_bTestModeDialogs = true;
        g_bTestModeSheets = true;
        g_bSelfTestRun = true;
    }
    ~CUnattendedRun()
    {
        g_bTestModeDialogs = false;
        g_bTestModeSheets = false;
        g_bSelfTestRun = false;
    }
    CUnattendedRun(const CUnattendedRun&) = delete;
    CUnattendedRun& operator=(const CUnattendedRun&) = delete;
};

// The suites' notes (SuiteReportNotes.h) at the end of the root element, when there are any.
class CNotesXmlHook : public CppUnit::XmlOutputterHook
{
public:
    void endDocument(CppUnit::XmlDocument* pDocument) override
    {
        const auto& notes = GetSuiteReportNotes();
        if (notes.empty())
            return;
        auto* pNotes = new CppUnit::XmlElement("Notes");
        for (const auto& [strName, strText] : notes) {
            auto* pNote = new CppUnit::XmlElement("Note", strText.toStdString());
            pNote->addAttribute("name", strName.toStdString());
            pNotes->addElement(pNote);
        }
        pDocument->rootElement().addElement(pNotes);
    }
};

bool WriteReport(const std::string& strPath, CppUnit::TestResultCollector& collector, ClockerModel& model)
{
    std::ofstream file(strPath, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file.is_open())
        return false;
    ClockerXmlHook hook(&model);
    CppUnit::XmlOutputter outputter(&collector, file, "UTF-8");
    outputter.addHook(&hook);
    CNotesXmlHook notes;
    outputter.addHook(&notes);
    outputter.write();
    file.close();
    return !file.fail();
}

// A registry whose suites read the data root cannot run without it: one message naming the
// folders looked at instead of a failure in every test.
bool HasDataFor(const std::string& strRegistry)
{
    if (!CSelfTestDataUser::IsUsedBy(strRegistry) || !GetSelfTestDataFolder().isEmpty())
        return true;
    std::fprintf(stderr,
                 "The test data of registry \"%s\" was not found. Looked in: %s. Set VELM_SELFTEST_DATA to the "
                 "folder that holds \"TC\" and \"Samples\".\n",
                 strRegistry.c_str(), GetSelfTestDataCandidates().join(QStringLiteral(", ")).toLocal8Bit().constData());
    return false;
}
} // namespace

int RunRegistry(const QString& strRegistry, const QString& strReportPath)
{
    const std::string strName = strRegistry.isEmpty() ? std::string("Regression") : strRegistry.toStdString();
    if (!HasDataFor(strName))
        return nExitHarness;
    CUnattendedRun unattended;
    ClearSuiteReportNotes();

    CppUnit::TestResult controller;
    CppUnit::TestResultCollector collector;
    CppUnit::BriefTestProgressListener progress;
    ClockerModel model;
    ClockerListener clocker(&model, true);
    controller.addListener(&collector);
    controller.addListener(&progress);
    controller.addListener(&clocker);
    CSelfTestEnd end(controller);
    controller.addListener(&end);

    // Asking for a name that nobody registered makes an empty registry of that name.
    CppUnit::Test* pTest = CppUnit::TestFactoryRegistry::getRegistry(strName).makeTest();
    const bool bEmpty = pTest->countTestCases() == 0;
    CppUnit::TestRunner runner;
    runner.addTest(pTest);
    runner.run(controller);
    std::fputs("\n", stdout);
    std::fflush(stdout);

    int nExit = 0;
    if (bEmpty) {
        std::fprintf(stderr, "Test registry \"%s\" is unknown or holds no test.\n", strName.c_str());
        // A misspelling (names are compared with their case) is seen at once.
        if (!IsSuiteRegistryName(strName))
            std::fprintf(stderr, "The program's registries are: %s.\n",
                         GetSuiteRegistryNames().join(QStringLiteral(", ")).toUtf8().constData());
        nExit |= nExitHarness;
    }
    if (!collector.wasSuccessful()) {
        CppUnit::CompilerOutputter(&collector, std::cerr).write();
        nExit |= nExitFailed;
    }
    if (g_nTestResult != 0)
        nExit |= nExitFailed;
    if (CSelfTestEnd::IsRequested()) {
        AddSuiteReportNote(QStringLiteral("ended"), CSelfTestEnd::Text());
        std::fprintf(stderr, "The self-test run was ended from outside: %s.\n", qPrintable(CSelfTestEnd::Text()));
        nExit |= nExitFailed;
    }
    if (!strReportPath.isEmpty() && !WriteReport(QFile::encodeName(strReportPath).toStdString(), collector, model)) {
        std::fprintf(stderr, "The test report \"%s\" cannot be written.\n", strReportPath.toStdString().c_str());
        nExit |= nExitHarness;
    }
    std::cerr.flush();
    return nExit;
}
