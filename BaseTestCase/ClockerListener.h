#pragma once

#include <cppunit/TestListener.h>

#include <cstdio>
#include <string>

class ClockerModel;

// Feeds a ClockerModel while the tests run: every test case and suite opens an entry when it
// starts and closes it when it ends. In text mode the end of the run prints the timing tree
// and the totals. The model is not owned.
class ClockerListener : public CppUnit::TestListener
{
public:
    // Text output goes to the given stream (standard output unless a test passes another).
    ClockerListener(ClockerModel* pModel, bool bTextOutput, std::FILE* pOutput = stdout);
    ~ClockerListener() override;

    void startTest(CppUnit::Test* pTest) override;
    void endTest(CppUnit::Test* pTest) override;
    void startSuite(CppUnit::Test* pSuite) override;
    void endSuite(CppUnit::Test* pSuite) override;
    void startTestRun(CppUnit::Test* pTest, CppUnit::TestResult* pResult) override;
    void endTestRun(CppUnit::Test* pTest, CppUnit::TestResult* pResult) override;

private:
    // One line per entry, depth first: "(1.20s) name" after the tree's indent prefix.
    void PrintEntry(int nEntry, const std::string& strIndent);
    void PrintIndent(const std::string& strIndent);
    void PrintSeconds(double dSeconds);

    ClockerModel* m_pModel;
    bool m_bTextOutput;
    std::FILE* m_pOutput;
};
