// The table of the program's suite registries against what CppUnit's registries hold in the
// program's suites: every row yields one suite of its fixture class with at least one test,
// no fixture class answers two names, and names are exact.
#include "BaseTestCase/SuiteRegistryTable.h"

#include <cppunit/extensions/HelperMacros.h>
#include <cppunit/extensions/TestFactoryRegistry.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>

class CSuiteRegistryTableTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSuiteRegistryTableTest);
    CPPUNIT_TEST(testEveryRowYieldsItsSuite);
    CPPUNIT_TEST(testNamesAreExact);
    CPPUNIT_TEST(testSameNameSameRegistry);
    CPPUNIT_TEST_SUITE_END();

public:
    void testEveryRowYieldsItsSuite()
    {
        CPPUNIT_ASSERT(!GetSuiteRegistryTable().empty());
        std::map<std::string, std::string> mapFixtureToRegistry;
        for (const SSuiteRegistryRow& row : GetSuiteRegistryTable()) {
            const std::string strRegistry = row.pszRegistry;
            std::unique_ptr<CppUnit::Test> pTest(CppUnit::TestFactoryRegistry::getRegistry(strRegistry).makeTest());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRegistry, strRegistry, pTest->getName());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRegistry + ": one suite", 1, pTest->getChildTestCount());
            const CppUnit::Test* pSuite = pTest->getChildTestAt(0);
            const std::string strFixture = pSuite->getName();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRegistry, std::string(row.pszFixture), strFixture);
            CPPUNIT_ASSERT_MESSAGE(strRegistry + ": no test", pSuite->countTestCases() >= 1);
            for (int i = 0; i < pSuite->getChildTestCount(); ++i) {
                const std::string strTest = pSuite->getChildTestAt(i)->getName();
                CPPUNIT_ASSERT_MESSAGE(strTest, strTest.rfind(strFixture + "::", 0) == 0);
            }
            const auto [it, bNew] = mapFixtureToRegistry.emplace(strFixture, strRegistry);
            CPPUNIT_ASSERT_MESSAGE(
                strFixture + " is registered under \"" + it->second + "\" and \"" + strRegistry + "\"", bNew);
        }
    }

    // A name differing only in case is no row: its registry holds no test.
    void testNamesAreExact()
    {
        for (const SSuiteRegistryRow& row : GetSuiteRegistryTable()) {
            std::string strLower = row.pszRegistry;
            for (char& c : strLower)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            CPPUNIT_ASSERT(IsSuiteRegistryName(row.pszRegistry));
            CPPUNIT_ASSERT_MESSAGE(strLower, !IsSuiteRegistryName(strLower));
            std::unique_ptr<CppUnit::Test> pTest(CppUnit::TestFactoryRegistry::getRegistry(strLower).makeTest());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strLower, 0, pTest->countTestCases());
        }
    }

    void testSameNameSameRegistry()
    {
        for (const SSuiteRegistryRow& row : GetSuiteRegistryTable())
            CPPUNIT_ASSERT_MESSAGE(row.pszRegistry, &CppUnit::TestFactoryRegistry::getRegistry(row.pszRegistry) ==
                                                        &CppUnit::TestFactoryRegistry::getRegistry(row.pszRegistry));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSuiteRegistryTableTest, "SelfTest");
