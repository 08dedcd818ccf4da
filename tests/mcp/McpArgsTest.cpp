#include "McpTestJson.h"

#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpKeywords.h"
#include "foundation/CivilTime.h"
#include "foundation/McpText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QSet>

#include <random>
#include <stdexcept>

class CMcpArgsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpArgsTest);
    CPPUNIT_TEST(testErrorCatalogue);
    CPPUNIT_TEST(testReaders);
    CPPUNIT_TEST(testParseDateTime);
    CPPUNIT_TEST(testDateRoundTrip);
    CPPUNIT_TEST(testFormatDate);
    CPPUNIT_TEST(testColors);
    CPPUNIT_TEST(testUnitsAndDependencyTypes);
    CPPUNIT_TEST_SUITE_END();

public:
    void testErrorCatalogue()
    {
        static const struct {
            const char16_t* pszText;
            bool bKnown;
        } cases[] = {
            {u"rejected", true},   {u"dialog_open", true}, {u"sis_not_found", true}, {u"sis_permission_denied", true},
            {u"Rejected", false},  {u"rejected ", false},  {u"", false},             {u"sis_permission", false},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(QString::fromUtf16(c.pszText)), c.bKnown, CMcpError::IsKnown(c.pszText));
        QSet<QString> codes;
        for (int n = 0; n < CMcpError::CODE_COUNT; ++n) {
            const QString strCode = CMcpError::Codes()[n];
            CPPUNIT_ASSERT(CMcpError::IsKnown(strCode));
            codes.insert(strCode);
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(53), codes.size());
        CPPUNIT_ASSERT_EQUAL(std::string("sis_permission_denied"), Std(MCP_ERR_SIS_PERMISSION));
        CPPUNIT_ASSERT_EQUAL(std::string("conflict_rolled_back"), Std(MCP_ERR_CONFLICT_ROLLED_BACK));
    }

    void testReaders()
    {
        const CMcpJson args = J(R"({"s":"x","n":5,"d":2.5,"t":"5","b":true,"one":1,"nul":null,"o":{},"a":[]})");
        const std::string strBefore = args.serialize();
        CPPUNIT_ASSERT_EQUAL(std::string("x"), Std(McpArgString(args, u"s")));
        for (const char16_t* pszKey : {u"n", u"b", u"nul", u"o", u"a", u"missing"})
            CPPUNIT_ASSERT(McpArgString(args, pszKey).isEmpty());
        CPPUNIT_ASSERT_EQUAL(5.0, McpArgNumber(args, u"n", -1));
        CPPUNIT_ASSERT_EQUAL(2.5, McpArgNumber(args, u"d", -1));
        CPPUNIT_ASSERT_EQUAL(-1.0, McpArgNumber(args, u"t", -1));
        CPPUNIT_ASSERT_EQUAL(-1.0, McpArgNumber(args, u"missing", -1));
        CPPUNIT_ASSERT_EQUAL(true, McpArgBool(args, u"b", false));
        CPPUNIT_ASSERT_EQUAL(false, McpArgBool(args, u"one", false));
        CPPUNIT_ASSERT(McpArgPresent(args, u"s"));
        CPPUNIT_ASSERT(!McpArgPresent(args, u"nul"));
        CPPUNIT_ASSERT(!McpArgPresent(args, u"missing"));
        CPPUNIT_ASSERT(McpArgString(J("[1]"), u"s").isEmpty());
        // Reading never adds a member.
        CPPUNIT_ASSERT_EQUAL(strBefore, args.serialize());
    }

    void testParseDateTime()
    {
        struct SCase {
            const char16_t* pszText;
            qint64 tExpected; // -1: refused
            const char* pszCode;
            unsigned nMessageId;
        };
        const SCase cases[] = {
            {u"05.03.2025", MakeModelTime(2025, 3, 5), "", 0},
            {u"05.03.2025 14:30", MakeModelTime(2025, 3, 5, 14, 30), "", 0},
            {u"2025-03-05T14:30:59", MakeModelTime(2025, 3, 5, 14, 30), "", 0},
            {u"2025-03-05 14:30", MakeModelTime(2025, 3, 5, 14, 30), "", 0},
            {u"2025-03-05", MakeModelTime(2025, 3, 5), "", 0},
            {u"01.01.2200", MakeModelTime(2200, 1, 1), "", 0},
            {u"29.02.2024", MakeModelTime(2024, 2, 29), "", 0},
            {u"2025-03-05T14:30Z", -1, "time_zone_unsupported", 34254},
            {u"2025-03-05T14:30+01:00", -1, "time_zone_unsupported", 34254},
            {u"2025-03-05T14", -1, "invalid_date_format", 34255},
            {u"31.04.2025", -1, "invalid_date", 34577},
            {u"29.02.2025", -1, "invalid_date", 34577},
            {u"32.04.2025", -1, "invalid_date_format", 34255},
            {u"05.03.25", -1, "invalid_date_format", 34255},
            {u"05.03.1979", -1, "invalid_date_format", 34255},
            {u"01.01.2201", -1, "invalid_date_format", 34255},
            {u"05.03.2025 24:00", -1, "invalid_date_format", 34255},
            {u"05.03.2025 14", -1, "invalid_date_format", 34255},
            {u"tomorrow", -1, "invalid_date_format", 34255},
            {u"", -1, "invalid_date_format", 34255},
            {u"99999999999.03.2025", -1, "invalid_date_format", 34255},
        };
        for (const SCase& c : cases) {
            const QString strText = QString::fromUtf16(c.pszText);
            g_strMcpLastErrorCode = QStringLiteral("before");
            QString strMessage = QStringLiteral("untouched");
            qint64 tTime = 7;
            const bool bOk = McpParseDateTime(strText, QStringLiteral("start"), tTime, strMessage);
            const std::string strName = Std(strText);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.tExpected >= 0, bOk);
            if (bOk) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.tExpected, tTime);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, std::string("untouched"), Std(strMessage));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, std::string("before"), Std(g_strMcpLastErrorCode));
            } else {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, std::string(c.pszCode), Std(g_strMcpLastErrorCode));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, Std(CMcpText::Format(c.nMessageId, u"start", strText)),
                                             Std(strMessage));
            }
        }
    }

    // Every minute-aligned time of the accepted years formats and parses back to itself.
    void testDateRoundTrip()
    {
        std::mt19937_64 random(26);
        const qint64 tFirst = MakeModelTime(1980, 1, 1);
        const qint64 tLast = MakeModelTime(2200, 12, 31, 23, 59);
        for (int n = 0; n < 2000; ++n) {
            const qint64 tTime = tFirst + qint64(random() % quint64((tLast - tFirst) / 60)) * 60;
            qint64 tRead = 0;
            QString strMessage;
            const QString strText = McpFormatDateTime(tTime);
            CPPUNIT_ASSERT_MESSAGE(Std(strText), McpParseDateTime(strText, QStringLiteral("t"), tRead, strMessage));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strText), tTime, tRead);
        }
    }

    void testFormatDate()
    {
        CPPUNIT_ASSERT_EQUAL(std::string("05.03.2025 14:30"), Std(McpFormatDateTime(MakeModelTime(2025, 3, 5, 14, 30))));
        CPPUNIT_ASSERT_EQUAL(std::string("05.03.2025"), Std(McpFormatDate(MakeModelTime(2025, 3, 5, 14, 30))));
        // Before 1970 the time is formatted, not refused.
        CPPUNIT_ASSERT_EQUAL(std::string("31.12.1969 23:59"), Std(McpFormatDateTime(-60)));
        CPPUNIT_ASSERT_EQUAL(std::string("01.01.1900"), Std(McpFormatDate(MakeModelTime(1900, 1, 1))));
        CPPUNIT_ASSERT_EQUAL(std::string("31.12.3000 23:59"),
                             Std(McpFormatDateTime(MakeModelTime(3000, 12, 31, 23, 59, 59))));
        CPPUNIT_ASSERT_THROW(McpFormatDateTime(MakeModelTime(3001, 1, 1)), std::invalid_argument);
        CPPUNIT_ASSERT_THROW(McpFormatDate(std::numeric_limits<qint64>::min()), std::invalid_argument);
    }

    void testColors()
    {
        struct SCase {
            const char16_t* pszText;
            bool bOk;
            quint32 nColor;
        };
        static const SCase cases[] = {
            {u"  Automatic ", true, 0xFFFFFFFFu}, {u"#00ff00", true, 0x00FF00u}, {u"#FF0000", true, 0x0000FFu},
            {u" #0000fF ", true, 0xFF0000u},     {u"#12345", false, 0},         {u"#12345G", false, 0},
            {u"123456", false, 0},               {u"", false, 0},
        };
        for (const SCase& c : cases) {
            const QString strText = QString::fromUtf16(c.pszText);
            quint32 nColor = 7;
            QString strMessage;
            g_strMcpLastErrorCode = QStringLiteral("before");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strText), c.bOk, McpParseColor(strText, nColor, strMessage));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strText), std::string("before"), Std(g_strMcpLastErrorCode));
            if (c.bOk)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strText), c.nColor, nColor);
            else
                CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strText), Std(CMcpText::Format(34257, u"color", strText, u"automatic")),
                                             Std(strMessage));
        }
        CPPUNIT_ASSERT_EQUAL(std::string("automatic"), Std(McpFormatColor(0xFFFFFF)));
        CPPUNIT_ASSERT_EQUAL(std::string("#0A0B0C"), Std(McpFormatColor(0x0C0B0A)));
        quint32 nWhite = 0;
        QString strMessage;
        CPPUNIT_ASSERT(McpParseColor(QStringLiteral("#FFFFFF"), nWhite, strMessage));
        CPPUNIT_ASSERT_EQUAL(std::string("automatic"), Std(McpFormatColor(nWhite)));
    }

    void testUnitsAndDependencyTypes()
    {
        CPPUNIT_ASSERT_EQUAL(std::string("minute, hour, day, shift, week"), Std(McpDurationUnitList()));
        CPPUNIT_ASSERT_EQUAL(std::string("week"), Std(McpDurationUnitName(4)));
        CPPUNIT_ASSERT(McpDurationUnitName(5).isEmpty());
        CPPUNIT_ASSERT(McpDurationUnitName(-1).isEmpty());
        CPPUNIT_ASSERT(McpDependencyTypeName(9).isEmpty());
        CPPUNIT_ASSERT(McpDependencyTypeName(-1).isEmpty());
        CPPUNIT_ASSERT_EQUAL(std::string("start_finish"), Std(McpDependencyTypeName(4)));
        int nType = 9;
        QString strMessage;
        CPPUNIT_ASSERT(McpDependencyTypeFromName(QString(), nType, strMessage));
        CPPUNIT_ASSERT_EQUAL(0, nType);
        CPPUNIT_ASSERT(McpDependencyTypeFromName(QStringLiteral("finish_finish"), nType, strMessage));
        CPPUNIT_ASSERT_EQUAL(3, nType);
        g_strMcpLastErrorCode.clear();
        CPPUNIT_ASSERT(!McpDependencyTypeFromName(QStringLiteral("Finish_Finish"), nType, strMessage));
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Format(34266, u"Finish_Finish",
                                                  u"finish_start, finish_start_no_delay, start_start, finish_finish, "
                                                  u"start_finish")),
                             Std(strMessage));
        CPPUNIT_ASSERT(g_strMcpLastErrorCode.isEmpty());
        int nCount = 5;
        McpReservedToolNames(nCount);
        CPPUNIT_ASSERT_EQUAL(0, nCount);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpArgsTest, "McpLayer");
