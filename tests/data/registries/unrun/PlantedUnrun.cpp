// A suite in a registry that no test entry runs: the registry check must refuse it.
#include <cppunit/extensions/HelperMacros.h>

class CPlantedUnrun : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPlantedUnrun);
    CPPUNIT_TEST(testNothing);
    CPPUNIT_TEST_SUITE_END();

public:
    void testNothing() {}
};
CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPlantedUnrun, "Known");
CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPlantedUnrun, "NoEntryRunsThis");
