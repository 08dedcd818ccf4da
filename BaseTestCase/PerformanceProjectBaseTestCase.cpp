// The performance suite of the project's Gantt and resource table views.
#include "BaseTestCase/PerformanceProjectTestCase.h"

class CPerformanceProjectBaseTestCase : public CPerformanceProjectTestCase
{
    CPPUNIT_TEST_SUITE(CPerformanceProjectBaseTestCase);
    CPPUNIT_TEST(testPerformanceGanttBase);
    CPPUNIT_TEST(testPerformanceTableEmployeeRole);
    CPPUNIT_TEST(testPerformanceTableTeam);
    CPPUNIT_TEST(testPerformanceTableEmployee);
    CPPUNIT_TEST(testPerformanceTableMaterial);
    CPPUNIT_TEST(testPerformanceTableMachineRole);
    CPPUNIT_TEST(testPerformanceTableMachine);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPerformanceGanttBase() { RunViewCommands(2); }
    void testPerformanceTableEmployeeRole() { RunViewCommands(4); }
    void testPerformanceTableTeam() { RunViewCommands(5); }
    void testPerformanceTableEmployee() { RunViewCommands(6); }
    void testPerformanceTableMaterial() { RunViewCommands(7); }
    void testPerformanceTableMachineRole() { RunViewCommands(8); }
    void testPerformanceTableMachine() { RunViewCommands(9); }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPerformanceProjectBaseTestCase, "PerformanceProjectBase");
