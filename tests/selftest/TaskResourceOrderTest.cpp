// The TaskResource suite is order-dependent (its tests share one document and the project's
// trusted-scheduling flag), so its tests must be registered in the suite's fixed order. The
// suite may hold only part of the list; what it holds must keep the list's order and names.
#include <cppunit/extensions/HelperMacros.h>
#include <cppunit/extensions/TestFactoryRegistry.h>

#include <iterator>
#include <memory>
#include <string>

namespace
{
const char* const g_pszOrder[] = {
    "testResourceEmployeeRoleFixedDuration_1",
    "testResourceEmployeeRoleFixedDuration_2",
    "testResourceEmployeeRoleFixedLabourIntensity",
    "testResourceEmployeeRoleFixedAll",
    "testResourceEmployeeFixedDuration",
    "testResourceEmployeeFixedLabourIntensity_1",
    "testResourceEmployeeFixedLabourIntensity_2",
    "testResourceEmployeeFixedLabourIntensity_3",
    "testResourceEmployeeFixedLabourIntensityEfficiency_1",
    "testResourceEmployeeFixedLabourIntensityEfficiency_2",
    "testResourceEmployeeFixedAllEfficiency_1",
    "testResourceEmployeeFixedAll_2",
    "testResourceEmployeeFixedAll_3",
    "testResourceEmployeeCalendarExeptionFixedAll_1",
    "testResourceEmployeeCalendarExeptionFixedAll_2",
    "testTrustedResourceEmployeeCalendarExeptionFixedAll_1",
    "testTrustedResourceEmployeeCalendarExeptionFixedAll_2",
    "testTrustedResourceEmployeeCalendarExeptionFixedAll_3",
    "testTrustedResourceEmployeeCalendarExeptionFixedAll_4",
    "testTrustedResourceEmployeeCalendarExeptionFixedAll_5",
    "testTrustedResourceEmployeeCalendarExeptionFixedDuration_1",
    "testTrustedResourceEmployeeFixedAll_1",
    "testTrustedResourceEmployeeFixedAll_2",
    "testTrustedResourceEmployeeFixedAll_3",
    "testTrustedResourceEmployeeFixedAll_4",
    "testTrustedResourceEmployeeFixedDuration_1",
    "testTrustedResourceEmployeeFixedLabourIntensity_1",
    "testTrustedResourceEmployeeFixedLabourIntensityEfficiency_1",
    "testTrustedResourceEmployeeFixedAllEfficiency_1",
    "testResourceMachineRoleFixedDuration_1",
    "testResourceMachineFixedDuration_1",
};
constexpr int nOrderSize = int(std::size(g_pszOrder));

// The place of a registered test in the list, -1 when the name is not in it.
int PlaceOf(const std::string& strTest)
{
    for (int i = 0; i < nOrderSize; ++i) {
        if (strTest == std::string("CTaskResourceTestCase::") + g_pszOrder[i])
            return i;
    }
    return -1;
}
} // namespace

class CTaskResourceOrderTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTaskResourceOrderTest);
    CPPUNIT_TEST(testRegisteredInListOrder);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRegisteredInListOrder()
    {
        std::unique_ptr<CppUnit::Test> pTest(CppUnit::TestFactoryRegistry::getRegistry("TaskResource").makeTest());
        CPPUNIT_ASSERT_EQUAL(1, pTest->getChildTestCount());
        const CppUnit::Test* pSuite = pTest->getChildTestAt(0);
        CPPUNIT_ASSERT_EQUAL(std::string("CTaskResourceTestCase"), pSuite->getName());
        CPPUNIT_ASSERT(pSuite->getChildTestCount() >= 1);
        int nPrevious = -1;
        for (int i = 0; i < pSuite->getChildTestCount(); ++i) {
            const std::string strTest = pSuite->getChildTestAt(i)->getName();
            const int nPlace = PlaceOf(strTest);
            CPPUNIT_ASSERT_MESSAGE(strTest + " is not a test of the suite's list", nPlace >= 0);
            CPPUNIT_ASSERT_MESSAGE(strTest + " is registered out of the list's order", nPlace > nPrevious);
            nPrevious = nPlace;
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskResourceOrderTest, "SelfTest");
