#include "BaseTestCase/ClockerListener.h"
#include "BaseTestCase/ClockerModel.h"
#include "BaseTestCase/ClockerXmlHook.h"

#include <cppunit/TestCase.h>
#include <cppunit/TestResult.h>
#include <cppunit/TestResultCollector.h>
#include <cppunit/TestSuite.h>
#include <cppunit/XmlOutputter.h>
#include <cppunit/extensions/HelperMacros.h>
#include <cppunit/plugin/PlugInManager.h>
#include <cppunit/plugin/PlugInParameters.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// A test case that does nothing, named as asked.
class CNamedCase : public CppUnit::TestCase
{
public:
    explicit CNamedCase(const std::string& strName) : CppUnit::TestCase(strName) {}
    void runTest() override {}
};

// Everything written to a stream opened on memory.
class CMemoryStream
{
public:
    CMemoryStream() : m_pFile(open_memstream(&m_pBuffer, &m_nSize)) {}
    ~CMemoryStream()
    {
        if (m_pFile)
            std::fclose(m_pFile);
        std::free(m_pBuffer);
    }
    CMemoryStream(const CMemoryStream&) = delete;
    CMemoryStream& operator=(const CMemoryStream&) = delete;

    std::FILE* File() const { return m_pFile; }
    std::string Text()
    {
        std::fflush(m_pFile);
        return std::string(m_pBuffer, m_nSize);
    }

private:
    char* m_pBuffer = nullptr;
    size_t m_nSize = 0;
    std::FILE* m_pFile;
};

// Standard output of the process, caught in a file while the object lives.
class CCapturedStdout
{
public:
    CCapturedStdout() : m_pFile(std::tmpfile())
    {
        std::fflush(stdout);
        m_nSaved = dup(fileno(stdout));
        dup2(fileno(m_pFile), fileno(stdout));
    }
    ~CCapturedStdout() { Restore(); }
    CCapturedStdout(const CCapturedStdout&) = delete;
    CCapturedStdout& operator=(const CCapturedStdout&) = delete;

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
        std::fflush(stdout);
        dup2(m_nSaved, fileno(stdout));
        close(m_nSaved);
        m_nSaved = -1;
    }

    std::FILE* m_pFile;
    int m_nSaved = -1;
};
} // namespace

class CClockerTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CClockerTest);
    CPPUNIT_TEST(testFormatSeconds);
    CPPUNIT_TEST(testTreeOfTheExample);
    CPPUNIT_TEST(testModelOfGeneratedRuns);
    CPPUNIT_TEST(testTestEnteredTwice);
    CPPUNIT_TEST(testXmlHook);
    CPPUNIT_TEST(testPlugInLibrary);
    CPPUNIT_TEST(testPlugInInitializedTwice);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFormatSeconds()
    {
        struct SCase {
            double dSeconds;
            const char* pszText;
        };
        static const SCase cases[] = {
            {0.0, "0.000"},  {0.0421, "0.042"},     {0.9994, "0.999"},     {1.0, "1.00"},
            {3.5, "3.50"},   {9.994, "9.99"},       {10.0, "10.0"},        {42.26, "42.3"},
            {99.94, "99.9"}, {100.0, "100.000000"}, {123.5, "123.500000"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.dSeconds), std::string(c.pszText),
                                         ClockerModel::FormatSeconds(c.dSeconds));
    }

    // An outer suite S (3.5 s) holding a suite T (3.2 s) with the cases x (1.2 s) and y
    // (2.0 s), on a clock the test sets.
    void testTreeOfTheExample()
    {
        long long nNow = 0;
        ClockerModel model([&nNow] { return nNow; });
        CMemoryStream output;
        ClockerListener listener(&model, true, output.File());
        CppUnit::TestSuite suiteS("S");
        CppUnit::TestSuite suiteT("T");
        CNamedCase caseX("x");
        CNamedCase caseY("y");
        listener.startTestRun(&suiteS, nullptr);
        listener.startSuite(&suiteS);
        nNow = 300;
        listener.startSuite(&suiteT);
        listener.startTest(&caseX);
        nNow = 1500;
        listener.endTest(&caseX);
        listener.startTest(&caseY);
        nNow = 3500;
        listener.endTest(&caseY);
        listener.endSuite(&suiteT);
        listener.endSuite(&suiteS);
        listener.endTestRun(&suiteS, nullptr);

        CPPUNIT_ASSERT_EQUAL(std::string("(3.50s) S\n"
                                         "   +--(3.20s) T\n"
                                         "   |  +--(1.20s) x\n"
                                         "   |  +--(2.00s) y\n"
                                         "\n"
                                         "Total elapsed time: (3.50s) , average test case time: (1.60s) "),
                             output.Text());
        CPPUNIT_ASSERT_EQUAL(3.5, model.GetTotalElapsed());
        CPPUNIT_ASSERT_EQUAL(1.6, model.GetAverageTestCaseTime());
    }

    // Random trees of suites and cases on a random clock: every suite's time is the sum of
    // its children's plus the time between them, the total is the outermost suite's, and
    // the average is the cases' mean; the text has one line per entry.
    void testModelOfGeneratedRuns()
    {
        unsigned nSeed = 12345;
        const auto next = [&nSeed](unsigned nLimit) {
            nSeed = nSeed * 1103515245u + 12345u;
            return (nSeed >> 16) % nLimit;
        };
        for (int nRun = 0; nRun < 50; ++nRun) {
            long long nNow = 0;
            ClockerModel model([&nNow] { return nNow; });
            CMemoryStream output;
            ClockerListener listener(&model, true, output.File());
            std::vector<std::unique_ptr<CppUnit::Test>> tests;
            long long nCaseMillis = 0;
            int nCases = 0;
            int nEntries = 0;
            // Depth-first: a suite holds 0-3 suites (up to depth 3) and 0-3 cases.
            std::function<long long(int)> runSuite = [&](int nDepth) {
                tests.push_back(std::make_unique<CppUnit::TestSuite>("suite" + std::to_string(nEntries)));
                CppUnit::Test* pSuite = tests.back().get();
                ++nEntries;
                const long long nStart = nNow;
                listener.startSuite(pSuite);
                const int nSuites = nDepth < 3 ? int(next(4)) : 0;
                for (int i = 0; i < nSuites; ++i) {
                    nNow += next(5);
                    runSuite(nDepth + 1);
                }
                const int nOwnCases = int(next(4));
                for (int i = 0; i < nOwnCases; ++i) {
                    tests.push_back(std::make_unique<CNamedCase>("case" + std::to_string(nEntries)));
                    ++nEntries;
                    listener.startTest(tests.back().get());
                    const long long nTook = next(3000);
                    nNow += nTook;
                    nCaseMillis += nTook;
                    ++nCases;
                    listener.endTest(tests.back().get());
                    nNow += next(5);
                }
                listener.endSuite(pSuite);
                return nNow - nStart;
            };
            const long long nTotal = runSuite(0);
            listener.endTestRun(tests.front().get(), nullptr);

            CPPUNIT_ASSERT_EQUAL(nEntries, model.GetEntryCount());
            CPPUNIT_ASSERT_DOUBLES_EQUAL(nTotal / 1000.0, model.GetTotalElapsed(), 1e-9);
            CPPUNIT_ASSERT_DOUBLES_EQUAL(nCases ? nCaseMillis / 1000.0 / nCases : 0.0, model.GetAverageTestCaseTime(),
                                         1e-9);
            for (int i = 0; i < model.GetEntryCount(); ++i) {
                CPPUNIT_ASSERT(model.IsClosed(i));
                double dChildren = 0.0;
                for (int j = 0; j < model.GetChildCount(i); ++j)
                    dChildren += model.GetElapsed(model.GetChild(i, j));
                CPPUNIT_ASSERT(model.GetElapsed(i) >= dChildren - 1e-9);
                CPPUNIT_ASSERT_EQUAL(model.GetPath(i).getChildTest(), tests[size_t(i)].get());
            }
            const std::string strText = output.Text();
            CPPUNIT_ASSERT_EQUAL(size_t(nEntries + 1), size_t(std::count(strText.begin(), strText.end(), '\n')));
        }
    }

    // A test entered twice keeps its first entry in the lookup; the tree shows both.
    void testTestEnteredTwice()
    {
        long long nNow = 0;
        ClockerModel model([&nNow] { return nNow; });
        CppUnit::TestSuite suite("S");
        CNamedCase caseX("x");
        model.OpenEntry(&suite, true);
        model.OpenEntry(&caseX, false);
        nNow = 250;
        model.CloseEntry(false);
        model.OpenEntry(&caseX, false);
        nNow = 1250;
        model.CloseEntry(false);
        model.CloseEntry(true);
        CPPUNIT_ASSERT_EQUAL(3, model.GetEntryCount());
        CPPUNIT_ASSERT_EQUAL(1, model.GetIndex(&caseX));
        CPPUNIT_ASSERT_EQUAL(0.25, model.GetElapsed(model.GetIndex(&caseX)));
        CPPUNIT_ASSERT_EQUAL(2, model.GetChildCount(0));
        CPPUNIT_ASSERT_EQUAL(0.625, model.GetAverageTestCaseTime());
    }

    void testXmlHook()
    {
        long long nNow = 0;
        ClockerModel model([&nNow] { return nNow; });
        ClockerListener listener(&model, false);
        CppUnit::TestSuite* pSuite = new CppUnit::TestSuite("S");
        pSuite->addTest(new CNamedCase("x"));
        CppUnit::TestResult result;
        CppUnit::TestResultCollector collector;
        result.addListener(&collector);
        result.addListener(&listener);
        pSuite->run(&result);

        ClockerXmlHook hook(&model);
        std::ostringstream stream;
        CppUnit::XmlOutputter outputter(&collector, stream, "UTF-8");
        outputter.addHook(&hook);
        outputter.write();
        const std::string strXml = stream.str();
        for (const char* pszPart :
             {"<TestPath>/S/x</TestPath>", "<Time>0.000</Time>", "<TotalElapsedTime>0.000</TotalElapsedTime>",
              "<AverageTestCaseTime>0.000</AverageTestCaseTime>", "<TimedTestTree>", "<TimedSuite id=\"0\">",
              "<TimedTest id=\"1\">", "<Name>x</Name>", "encoding='UTF-8'"}) {
            CPPUNIT_ASSERT_MESSAGE(std::string(pszPart) + " in " + strXml, strXml.find(pszPart) != std::string::npos);
        }
        delete pSuite;
    }

    // The shared library exports the plug-in entry; "text" exactly turns the printout on.
    void testPlugInLibrary()
    {
        for (const char* pszCommandLine : {"text", "Text", "text "}) {
            CppUnit::PlugInManager manager;
            manager.load(VELM_CLOCKER_PLUGIN, CppUnit::PlugInParameters(pszCommandLine));
            CppUnit::TestSuite suite("S");
            suite.addTest(new CNamedCase("x"));
            CppUnit::TestResult result;
            CppUnit::TestResultCollector collector;
            result.addListener(&collector);
            manager.addListener(&result);
            std::string strPrinted;
            {
                CCapturedStdout captured;
                result.runTest(&suite);
                strPrinted = captured.Text();
            }
            manager.removeListener(&result);
            std::ostringstream stream;
            CppUnit::XmlOutputter outputter(&collector, stream, "UTF-8");
            manager.addXmlOutputterHooks(&outputter);
            outputter.write();
            manager.removeXmlOutputterHooks();
            const bool bText = std::string(pszCommandLine) == "text";
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszCommandLine, bText,
                                         strPrinted.find("Total elapsed time: ") != std::string::npos);
            CPPUNIT_ASSERT_MESSAGE(pszCommandLine, stream.str().find("<TimedTestTree>") != std::string::npos);
            CPPUNIT_ASSERT_MESSAGE(pszCommandLine, stream.str().find("<TestPath>/S/x</TestPath>") != std::string::npos);
            manager.unload(VELM_CLOCKER_PLUGIN);
        }
    }

    // A second manager that loads the library initializes the same plug-in object again. The
    // listener the first manager gave the result keeps working; taking the first manager's
    // listeners off leaves none of the plug-in's in the result, and the pieces of the first
    // initialization go with the second manager's unload.
    void testPlugInInitializedTwice()
    {
        CppUnit::PlugInManager first;
        first.load(VELM_CLOCKER_PLUGIN, CppUnit::PlugInParameters("text"));
        CppUnit::TestResult result;
        first.addListener(&result);
        CppUnit::TestSuite suite("S");
        suite.addTest(new CNamedCase("x"));
        const auto run = [&result, &suite] {
            CCapturedStdout captured;
            result.runTest(&suite);
            return captured.Text();
        };
        std::string strWhileBoth;
        std::string strAfterRemove;
        {
            CppUnit::PlugInManager second;
            second.load(VELM_CLOCKER_PLUGIN, CppUnit::PlugInParameters("quiet"));
            strWhileBoth = run();
            first.removeListener(&result);
            second.unload(VELM_CLOCKER_PLUGIN);
            strAfterRemove = run();
        }
        first.unload(VELM_CLOCKER_PLUGIN);
        CPPUNIT_ASSERT_MESSAGE(strWhileBoth, strWhileBoth.find("s) x\n") != std::string::npos);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(
            strWhileBoth, std::string::npos,
            strWhileBoth.find("Total elapsed time: ", strWhileBoth.find("Total elapsed time: ") + 1));
        CPPUNIT_ASSERT_EQUAL(std::string(), strAfterRemove);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CClockerTest, "SelfTest");
