// The Regression suite, the registry the self-test mode runs when the switch names none: the
// capacity data the document computed after replaying a recorded test case ("tcs" file,
// written by CKalmoroDoc::SaveTestCase, with its project beside it) equal the capacity data
// stored in the test case. The replay leaves both sets in the document before it starts the
// run; a run without a replayed test case has nothing to compare and fails with a message
// saying so.
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseTestCase/SimulationTestCase.h"
#include "BaseTestCase/SuiteAssertion.h"
#include "Main/MainFrm.h"

#include <cppunit/extensions/HelperMacros.h>

// Failures name the suite's own file, whichever build ran it.
#undef CPPUNIT_SOURCELINE
#define CPPUNIT_SOURCELINE() CPPUNIT_NS::SourceLine("BaseTestCase\\RegressionTestCase", __LINE__)

class CRegressionTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CRegressionTestCase);
    CPPUNIT_TEST(testRegression);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRegression()
    {
        CMainFrame* pMainFrame = CSimulationTestCase::FindMainFrame();
        CKalmoroDoc* pKalmoroDoc = pMainFrame ? pMainFrame->GetActiveDocument() : nullptr;
        CPPUNIT_ASSERT_MESSAGE("no main frame with a document", pKalmoroDoc != nullptr);
        const CBase* pBase = pKalmoroDoc->m_pBase;
        CPPUNIT_ASSERT_MESSAGE("no test case was replayed: the program compares capacity data only when it is "
                               "started with a test case file (.tcs) recorded in a resource or capacity view",
                               pBase->m_pResourceInfos != nullptr && pBase->m_pResourceInfosTestCaseExpect != nullptr &&
                                   pBase->m_pResourceInfos != pBase->m_pResourceInfosTestCaseExpect);
        SuiteAssert(
            pKalmoroDoc->m_pBase->m_pResourceInfos->IsEqual(*pKalmoroDoc->m_pBase->m_pResourceInfosTestCaseExpect),
            "BaseTestCase\\RegressionTestCase", __LINE__,
            QStringLiteral("*pKalmoroDoc->m_pBase->m_pResourceInfos == "
                           "*pKalmoroDoc->m_pBase->m_pResourceInfosTestCaseExpect"));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRegressionTestCase, "Regression");
