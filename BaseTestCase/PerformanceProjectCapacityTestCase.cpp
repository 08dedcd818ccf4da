// The performance suite of the project's capacity views.
#include "BaseTestCase/PerformanceProjectTestCase.h"

class CPerformanceProjectCapacityTestCase : public CPerformanceProjectTestCase
{
    CPPUNIT_TEST_SUITE(CPerformanceProjectCapacityTestCase);
    CPPUNIT_TEST(testPerformanceCapacityEmployee);
    CPPUNIT_TEST(testPerformanceCapacityMachine);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPerformanceCapacityEmployee() { RunViewCommands(12); }
    void testPerformanceCapacityMachine() { RunViewCommands(13); }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPerformanceProjectCapacityTestCase, "PerformanceProjectCapacity");
