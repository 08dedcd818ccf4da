#include "foundation/ResourceStrings.h"
#include "foundation/ResourceModule.h"

#include <cppunit/extensions/HelperMacros.h>

#include <cstdlib>

namespace
{
QString FixtureModule()
{
    return QString::fromLocal8Bit(std::getenv("VELM_TEST_DATA")) + QStringLiteral("/resources/TestModule.rcc");
}

std::string Std(const QString& str)
{
    return str.toStdString();
}
} // namespace

class CResourceStringsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResourceStringsTest);
    CPPUNIT_TEST(testLoadResourceString);
    CPPUNIT_TEST(testMissingId);
    CPPUNIT_TEST(testFormatResourceString);
    CPPUNIT_TEST(testFormatResourceString1);
    CPPUNIT_TEST(testFormatNumberedInserts);
    CPPUNIT_TEST(testStringTableProblemsAreReported);
    CPPUNIT_TEST(testMissingModule);
    CPPUNIT_TEST(testProgramModule);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { CPPUNIT_ASSERT(theResourceModule.Load(FixtureModule()).IsOk()); }

    // The program's own module again, for the suites that follow.
    void tearDown() override { (void)LoadResourceModule(); }

    void testLoadResourceString()
    {
        const struct {
            const char* pszName;
            unsigned nId;
            QString strExpected;
        } cases[] = {
            {"plain", 100, QStringLiteral("Plain text")},
            {"escapes", 102, QStringLiteral("Line one\nLine two\tTabbed \\ backslash \\q kept")},
            {"non-ASCII", 104, QStringLiteral("Gründung")},
            {"empty text", 105, QString()},
            {"carriage return dropped", 107, QStringLiteral("CRLF line")},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.strExpected), Std(LoadResourceString(c.nId)));
        CPPUNIT_ASSERT(HasResourceString(105));
    }

    void testMissingId()
    {
        CPPUNIT_ASSERT(!HasResourceString(999));
        CPPUNIT_ASSERT(LoadResourceString(999).isEmpty());
        CPPUNIT_ASSERT_EQUAL(std::string("<IDS 999>"), Std(LoadResourceStringOrId(999)));
        CPPUNIT_ASSERT_EQUAL(std::string("Plain text"), Std(LoadResourceStringOrId(100)));
        CPPUNIT_ASSERT(FormatResourceString(999, 5).isEmpty());
    }

    void testFormatResourceString()
    {
        CPPUNIT_ASSERT_EQUAL(std::string("Task Gründung has 12 days"),
                             Std(FormatResourceString(101, QStringLiteral("Gründung"), 12)));
        // An argument is text, never a format of its own.
        CPPUNIT_ASSERT_EQUAL(std::string("%d %s %n"), Std(FormatResourceString(106, QStringLiteral("%d %s %n"))));
        // The result is cut to 102399 characters.
        CPPUNIT_ASSERT_EQUAL(qsizetype(102399), FormatResourceString(106, QString(200000, u'x')).size());
    }

    void testFormatResourceString1()
    {
        CPPUNIT_ASSERT_EQUAL(std::string("Insert: Plain text, again Plain text; % and %2 and %10 stay"),
                             Std(FormatResourceString1(103, 100)));
        // The insert is put in as it stands.
        CPPUNIT_ASSERT_EQUAL(
            std::string("Insert: Task %s has %d days, again Task %s has %d days; % and %2 and %10 stay"),
            Std(FormatResourceString1(103, 101)));
        CPPUNIT_ASSERT_EQUAL(std::string("Insert: , again ; % and %2 and %10 stay"),
                             Std(FormatResourceString1(103, 999)));
    }

    void testFormatNumberedInserts()
    {
        struct SCase {
            const char* pszName;
            const char16_t* pszFormat;
            const char* pszExpected;
        };
        static const SCase cases[] = {
            {"in order", u"%1 then %2", "a then b%2"},     {"out of order and repeated", u"%2/%1/%2", "b%2/a/b%2"},
            {"percent sign", u"100%% of %1", "100% of a"}, {"no such insert stays", u"%3 and %0", "%3 and %0"},
            {"two digits at most", u"%123", "%123"},       {"lone percent at the end", u"%1%", "a%"},
        };
        const QStringList arrInserts = {QStringLiteral("a"), QStringLiteral("b%2")};
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected),
                                         Std(FormatNumberedInserts(QString::fromUtf16(c.pszFormat), arrInserts)));
    }

    void testStringTableProblemsAreReported()
    {
        const QStringList problems = theResourceModule.GetStringTableProblems();
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), problems.size());
        CPPUNIT_ASSERT(problems[0].contains(QStringLiteral("id 100 repeated")));
        CPPUNIT_ASSERT(problems[1].startsWith(QStringLiteral("line 12:")));
        // The first text of a repeated id is kept.
        CPPUNIT_ASSERT_EQUAL(std::string("Plain text"), Std(LoadResourceString(100)));
    }

    void testMissingModule()
    {
        const QString strPath =
            QString::fromLocal8Bit(std::getenv("VELM_TEST_ROOT")) + QStringLiteral("/nowhere/Kalmoro.rcc");
        const CStatus status = theResourceModule.Load(strPath);
        CPPUNIT_ASSERT(!status.IsOk());
        CPPUNIT_ASSERT_EQUAL(std::string("Error: Cannot find component \"Kalmoro.rcc\""), Std(status.Message()));
        CPPUNIT_ASSERT(!theResourceModule.IsLoaded());
        CPPUNIT_ASSERT(LoadResourceString(100).isEmpty());
        CPPUNIT_ASSERT_EQUAL(std::string("<IDS 100>"), Std(LoadResourceStringOrId(100)));

        // A file that is no resource module is missing as well.
        const CStatus notModule = theResourceModule.Load(QString::fromLocal8Bit(std::getenv("VELM_TEST_DATA")) +
                                                         QStringLiteral("/resources/TestModule.qrc"));
        CPPUNIT_ASSERT_EQUAL(std::string("Error: Cannot find component \"TestModule.qrc\""), Std(notModule.Message()));
    }

    void testProgramModule()
    {
        // The module built beside the executables loads, and its string table is sound.
        const CStatus status = LoadResourceModule();
        CPPUNIT_ASSERT_MESSAGE(Std(status.Message()), status.IsOk());
        CPPUNIT_ASSERT_EQUAL(Std(CResourceModule::GetDefaultPath()), Std(theResourceModule.GetPath()));
        CPPUNIT_ASSERT_EQUAL(std::string(), Std(theResourceModule.GetStringTableProblems().join(u'\n')));
        CPPUNIT_ASSERT(!LoadResourceString(25785).isEmpty());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceStringsTest, "Foundation");
