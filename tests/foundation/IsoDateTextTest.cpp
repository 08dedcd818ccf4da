#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <stdexcept>
#include <string>

// The ISO texts are written digit by digit; the general formatter with the same format is
// the plain computation they must equal, over the whole range of years they accept.
class CIsoDateTextTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CIsoDateTextTest);
    CPPUNIT_TEST(testEqualsGeneralFormatter);
    CPPUNIT_TEST(testRangeEnds);
    CPPUNIT_TEST_SUITE_END();

    static qint64 First() { return DaysFromCivil(1, 1, 1) * SECONDS_PER_DAY; }
    static qint64 End() { return DaysFromCivil(10000, 1, 1) * SECONDS_PER_DAY; }

    static void Check(qint64 t)
    {
        const std::string strAt = std::to_string(t);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt, FormatDate(t, u"%Y-%m-%dT%H:%M:%S").toStdString(),
                                     FormatIsoDateTime(t).toStdString());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt, FormatDate(t, u"%Y-%m-%d").toStdString(), FormatIsoDate(t).toStdString());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt, FormatDate(t, u"%H:%M:%S").toStdString(), FormatIsoTime(t).toStdString());
    }

public:
    void testEqualsGeneralFormatter()
    {
        std::mt19937_64 random(22);
        std::uniform_int_distribution<qint64> anyTime(First(), End() - 1);
        std::uniform_int_distribution<qint64> nearEpoch(-5LL * 365 * SECONDS_PER_DAY, 80LL * 365 * SECONDS_PER_DAY);
        for (int i = 0; i < 20000; ++i) {
            Check(anyTime(random));
            Check(nearEpoch(random));
        }
        for (const qint64 t : {First(), First() + 59, End() - 1, qint64(0), qint64(-1), qint64(951782400)})
            Check(t);
    }

    void testRangeEnds()
    {
        CPPUNIT_ASSERT_EQUAL(std::string("0001-01-01T00:00:00"), FormatIsoDateTime(First()).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("9999-12-31T23:59:59"), FormatIsoDateTime(End() - 1).toStdString());
        CPPUNIT_ASSERT_THROW(FormatIsoDateTime(First() - 1), std::invalid_argument);
        CPPUNIT_ASSERT_THROW(FormatIsoDate(End()), std::invalid_argument);
        CPPUNIT_ASSERT_THROW(FormatIsoTime(End()), std::invalid_argument);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CIsoDateTextTest, "Foundation");
