// The performance suite of the portfolio: collapsing and expanding the Gantt view, and the
// forward and backward scheduling passes.
#include "BaseTestCase/PerformanceProjectTestCase.h"

namespace
{
constexpr unsigned nIdExpandAll = 10544;
constexpr unsigned nIdCollapseAll = 10546;
constexpr unsigned nIdBuildLeftTime = 10080;
constexpr unsigned nIdBuildRightTime = 10100;
constexpr int nFullRepetitions = 100;
} // namespace

class CPerformancePortfolioTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CPerformancePortfolioTestCase);
    CPPUNIT_TEST(testPerformanceGanttBase);
    CPPUNIT_TEST(testPerformanceBuildTime);
    CPPUNIT_TEST_SUITE_END();

public:
    static constexpr const char16_t* pszDocumentName = u"Performance";

    CPerformancePortfolioTestCase() { PerformanceRun::OpenServerDocument(true, QString::fromUtf16(pszDocumentName)); }

    void setUp() override {}
    void tearDown() override {}

    void testPerformanceGanttBase()
    {
        AssertOpened();
        PerformanceRun::ShowView(2);
        const int nRepetitions = PerformanceRun::GetRepetitions(nFullRepetitions);
        for (int n = 0; n < nRepetitions; ++n) {
            PerformanceRun::SendCommand(nIdCollapseAll);
            PerformanceRun::SendCommand(nIdExpandAll);
            CPPUNIT_ASSERT(true);
        }
    }

    void testPerformanceBuildTime()
    {
        AssertOpened();
        PerformanceRun::ShowView(2);
        PerformanceRun::SendCommand(nIdExpandAll);
        const int nRepetitions = PerformanceRun::GetRepetitions(nFullRepetitions);
        for (int n = 0; n < nRepetitions; ++n) {
            PerformanceRun::SendCommand(nIdBuildLeftTime);
            PerformanceRun::SendCommand(nIdBuildRightTime);
            CPPUNIT_ASSERT(true);
        }
    }

private:
    static void AssertOpened()
    {
        const QString strError = PerformanceRun::GetOpenError(true);
        CPPUNIT_ASSERT_MESSAGE(strError.toStdString(), strError.isEmpty());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPerformancePortfolioTestCase, "PerformancePortfolio");
