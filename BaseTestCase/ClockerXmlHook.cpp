#include "BaseTestCase/ClockerXmlHook.h"

#include "BaseTestCase/ClockerModel.h"

#include <cppunit/Test.h>
#include <cppunit/tools/XmlDocument.h>
#include <cppunit/tools/XmlElement.h>

ClockerXmlHook::ClockerXmlHook(ClockerModel* pModel) : m_pModel(pModel) {}

ClockerXmlHook::~ClockerXmlHook() = default;

void ClockerXmlHook::endDocument(CppUnit::XmlDocument* pDocument)
{
    auto* pTree = new CppUnit::XmlElement("TimedTestTree");
    pDocument->rootElement().addElement(pTree);
    // A run that entered nothing has no entry 0: the tree stays empty.
    if (m_pModel->GetEntryCount() > 0)
        AddTimedTest(pTree, 0);
}

void ClockerXmlHook::failTestAdded(CppUnit::XmlDocument* pDocument, CppUnit::XmlElement* pTestElement,
                                   CppUnit::Test* pTest, CppUnit::TestFailure*)
{
    successfulTestAdded(pDocument, pTestElement, pTest);
}

void ClockerXmlHook::successfulTestAdded(CppUnit::XmlDocument*, CppUnit::XmlElement* pTestElement, CppUnit::Test* pTest)
{
    const int nIndex = m_pModel->GetIndex(pTest);
    const double dTime = nIndex >= 0 ? m_pModel->GetElapsed(nIndex) : 0.0;
    // A test the run never entered has no path of its own: its name stands for it.
    const std::string strPath = nIndex >= 0 ? m_pModel->GetPath(nIndex).toString() : pTest->getName();
    pTestElement->addElement(new CppUnit::XmlElement("TestPath", strPath));
    pTestElement->addElement(new CppUnit::XmlElement("Time", ClockerModel::FormatSeconds(dTime)));
}

void ClockerXmlHook::statisticsAdded(CppUnit::XmlDocument*, CppUnit::XmlElement* pStatisticsElement)
{
    pStatisticsElement->addElement(
        new CppUnit::XmlElement("TotalElapsedTime", ClockerModel::FormatSeconds(m_pModel->GetTotalElapsed())));
    pStatisticsElement->addElement(new CppUnit::XmlElement(
        "AverageTestCaseTime", ClockerModel::FormatSeconds(m_pModel->GetAverageTestCaseTime())));
}

void ClockerXmlHook::AddTimedTest(CppUnit::XmlElement* pParent, int nEntry)
{
    const bool bIsSuite = m_pModel->IsSuite(nEntry);
    auto* pElement = new CppUnit::XmlElement(bIsSuite ? "TimedSuite" : "TimedTest");
    pParent->addElement(pElement);
    pElement->addAttribute("id", nEntry);
    pElement->addElement(new CppUnit::XmlElement("Name", m_pModel->GetName(nEntry)));
    pElement->addElement(new CppUnit::XmlElement("TestPath", m_pModel->GetPath(nEntry).toString()));
    pElement->addElement(new CppUnit::XmlElement("Time", ClockerModel::FormatSeconds(m_pModel->GetElapsed(nEntry))));
    if (!bIsSuite)
        return;
    for (int i = 0; i < m_pModel->GetChildCount(nEntry); ++i)
        AddTimedTest(pElement, m_pModel->GetChild(nEntry, i));
}
