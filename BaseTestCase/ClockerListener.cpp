#include "BaseTestCase/ClockerListener.h"

#include "BaseTestCase/ClockerModel.h"

#include <cppunit/Test.h>

ClockerListener::ClockerListener(ClockerModel* pModel, bool bTextOutput, std::FILE* pOutput)
    : m_pModel(pModel), m_bTextOutput(bTextOutput), m_pOutput(pOutput)
{
}

ClockerListener::~ClockerListener() = default;

void ClockerListener::startTest(CppUnit::Test* pTest)
{
    m_pModel->OpenEntry(pTest, false);
}

void ClockerListener::endTest(CppUnit::Test*)
{
    m_pModel->CloseEntry(false);
}

void ClockerListener::startSuite(CppUnit::Test* pSuite)
{
    m_pModel->OpenEntry(pSuite, true);
}

void ClockerListener::endSuite(CppUnit::Test*)
{
    m_pModel->CloseEntry(true);
}

void ClockerListener::startTestRun(CppUnit::Test* pTest, CppUnit::TestResult*)
{
    m_pModel->Reserve(pTest->countTestCases() * 2);
}

void ClockerListener::endTestRun(CppUnit::Test*, CppUnit::TestResult*)
{
    if (!m_bTextOutput)
        return;
    if (m_pModel->GetEntryCount() > 0)
        PrintEntry(0, std::string());
    std::fputs("\n", m_pOutput);
    std::fputs("Total elapsed time: ", m_pOutput);
    PrintSeconds(m_pModel->GetTotalElapsed());
    std::fputs(", average test case time: ", m_pOutput);
    PrintSeconds(m_pModel->GetAverageTestCaseTime());
    std::fflush(m_pOutput);
}

void ClockerListener::PrintEntry(int nEntry, const std::string& strIndent)
{
    PrintIndent(strIndent);
    PrintSeconds(m_pModel->GetElapsed(nEntry));
    std::fputs(m_pModel->GetName(nEntry).c_str(), m_pOutput);
    std::fputs("\n", m_pOutput);
    const int nChildren = m_pModel->GetChildCount(nEntry);
    const std::string strChildIndent = strIndent + (nChildren == 0 ? "   " : "|  ");
    for (int i = 0; i < nChildren; ++i)
        PrintEntry(m_pModel->GetChild(nEntry, i), strChildIndent);
}

void ClockerListener::PrintIndent(const std::string& strIndent)
{
    if (strIndent.empty())
        return;
    const std::string strPrefix = strIndent.size() < 3 ? strIndent : strIndent.substr(0, strIndent.size() - 3);
    std::fputs("   ", m_pOutput);
    std::fputs(strPrefix.c_str(), m_pOutput);
    std::fputs("+--", m_pOutput);
}

void ClockerListener::PrintSeconds(double dSeconds)
{
    std::fputs("(", m_pOutput);
    std::fputs(ClockerModel::FormatSeconds(dSeconds).c_str(), m_pOutput);
    std::fputs("s) ", m_pOutput);
}
