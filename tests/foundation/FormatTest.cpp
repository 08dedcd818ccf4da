#include "foundation/Format.h"

#include <cppunit/extensions/HelperMacros.h>

class CFormatTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CFormatTest);
    CPPUNIT_TEST(testConversions);
    CPPUNIT_TEST(testMismatchedAndMissingArguments);
    CPPUNIT_TEST_SUITE_END();

public:
    void testConversions()
    {
        struct SCase
        {
            const char* pszName;
            QString strResult;
            const char16_t* pszExpected;
        };
        const QString strName = QStringLiteral("Gründung");
        const SCase cases[] = {
            {"int", FormatText(u"%d/%i", 42, -7), u"42/-7"},
            {"width and zero", FormatText(u"%02d.%02d.%04d", 7, 3, 2025), u"07.03.2025"},
            {"64-bit", FormatText(u"%I64d", int64_t(32503680000)), u"32503680000"},
            {"text", FormatText(u"< %s", strName), u"< Gründung"},
            {"narrow text", FormatText(u"%s-%d", "CTask::Rebuild", 3), u"CTask::Rebuild-3"},
            {"left width", FormatText(u"[%-5s]", QStringLiteral("ab")), u"[ab   ]"},
            {"precision text", FormatText(u"%.3s", QStringLiteral("abcdef")), u"abc"},
            {"hex", FormatText(u"%4X|%08x", 0xBEEFu, 255), u"BEEF|000000ff"},
            {"negative as unsigned", FormatText(u"%u", -1), u"4294967295"},
            {"double", FormatText(u"%.2f %g", 3.14159, 0.5), u"3.14 0.5"},
            {"percent", FormatText(u"100%%"), u"100%"},
            {"char", FormatText(u"%c%c", QChar(u'x'), 'y'), u"xy"},
            {"star width", FormatText(u"%*d", 4, 7), u"   7"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromUtf16(c.pszExpected).toStdString(), c.strResult.toStdString());
    }

    void testMismatchedAndMissingArguments()
    {
        // A text handed where a format expects something else is shown, never misread.
        CPPUNIT_ASSERT_EQUAL(std::string("a 5 b"), FormatText(u"a %s b", 5).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("x= y=0"), FormatText(u"x=%s y=%d").toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("%n"), FormatText(u"%n", 1).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("tail %"), FormatText(u"tail %").toStdString());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CFormatTest, "Foundation");
