// A suite in CppUnit's default registry, which no test entry runs: the registry check must
// refuse it.
#include <cppunit/extensions/HelperMacros.h>

class CPlantedDefault : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPlantedDefault);
    CPPUNIT_TEST(testNothing);
    CPPUNIT_TEST_SUITE_END();

public:
    void testNothing() {}
};
CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPlantedDefault, "Known");
CPPUNIT_TEST_SUITE_REGISTRATION(CPlantedDefault);
