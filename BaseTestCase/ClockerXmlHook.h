#pragma once

#include <cppunit/XmlOutputterHook.h>

class ClockerModel;

// Adds a run's timings to the XML report: "TestPath" and "Time" in every test's element,
// "TotalElapsedTime" and "AverageTestCaseTime" in the statistics, and the whole timed tree
// as "TimedTestTree" under the root. The model is not owned.
class ClockerXmlHook : public CppUnit::XmlOutputterHook
{
public:
    explicit ClockerXmlHook(ClockerModel* pModel);
    ~ClockerXmlHook() override;

    void endDocument(CppUnit::XmlDocument* pDocument) override;
    void failTestAdded(CppUnit::XmlDocument* pDocument, CppUnit::XmlElement* pTestElement, CppUnit::Test* pTest,
                       CppUnit::TestFailure* pFailure) override;
    void successfulTestAdded(CppUnit::XmlDocument* pDocument, CppUnit::XmlElement* pTestElement,
                             CppUnit::Test* pTest) override;
    void statisticsAdded(CppUnit::XmlDocument* pDocument, CppUnit::XmlElement* pStatisticsElement) override;

private:
    // A "TimedSuite" or "TimedTest" element for the entry, with its children for a suite.
    void AddTimedTest(CppUnit::XmlElement* pParent, int nEntry);

    ClockerModel* m_pModel;
};
