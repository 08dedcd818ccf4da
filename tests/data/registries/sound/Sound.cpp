// A suite in the one registry a test entry runs: the registry check passes it.
#include <cppunit/extensions/HelperMacros.h>

class CSound : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSound);
    CPPUNIT_TEST(testNothing);
    CPPUNIT_TEST_SUITE_END();

public:
    void testNothing() {}
};
CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSound, "Known");
