#include "BaseMcp/tools/McpSisGate.h"
#include "BaseCalss/config/StringListExt.h"
#include "BaseMcp/McpRequest.h"
#include "foundation/McpCallState.h"
#include "foundation/McpText.h"
#include "foundation/ResourceModule.h"
#include "foundation/SisConnectionSettings.h"
#include "server/RestErrorReport.h"
#include "server/RestHttpError.h"
#include "server/SisSession.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>
#include <QTimeZone>

// The login gate, the mapping of failed requests and the date texts of the server tools,
// without a server: the session state and the kept error are set as a failed request
// leaves them.
namespace
{
// The session state of one case; restored by the destructor.
struct SSessionState {
    SSessionState(const char* pszUrl, const char* pszUser, const char* pszPassword, const char* pszToken, int nClientId)
        : strUrl(g_strWebUrl), strUser(g_strUserName), strPassword(g_strPassword), strToken(g_strJwtToken),
          nClient(g_nClientId)
    {
        g_strWebUrl = QString::fromUtf8(pszUrl);
        g_strUserName = QString::fromUtf8(pszUser);
        g_strPassword = QString::fromUtf8(pszPassword);
        g_strJwtToken = QString::fromUtf8(pszToken);
        g_nClientId = nClientId;
    }
    ~SSessionState()
    {
        g_strWebUrl = strUrl;
        g_strUserName = strUser;
        g_strPassword = strPassword;
        g_strJwtToken = strToken;
        g_nClientId = nClient;
        g_strMcpRestError.clear();
        g_nMcpRestStatus = 0;
    }
    QString strUrl, strUser, strPassword, strToken;
    int nClient;
};

// Reports the error as the guarded server operations do while a tool call runs.
void ReportDuringCall(const std::exception& error)
{
    const int nRunning = g_bMcpCallRunning;
    g_bMcpCallRunning = 1;
    DBReportException(error, true);
    g_bMcpCallRunning = nRunning;
}

// The date text as an independent reading: the five numbers by position of the fixed form.
QString PlainDate(int nYear, int nMonth, int nDay, int nHour, int nMinute)
{
    return QStringLiteral("%1.%2.%3 %4:%5")
        .arg(nDay, 2, 10, QLatin1Char('0'))
        .arg(nMonth, 2, 10, QLatin1Char('0'))
        .arg(nYear, 4, 10, QLatin1Char('0'))
        .arg(nHour, 2, 10, QLatin1Char('0'))
        .arg(nMinute, 2, 10, QLatin1Char('0'));
}
} // namespace

class CMcpSisGateTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpSisGateTest);
    CPPUNIT_TEST(testGateWithoutServer);
    CPPUNIT_TEST(testMappingTable);
    CPPUNIT_TEST(testStatusIsTheNumberNotTheText);
    CPPUNIT_TEST(testDateTable);
    CPPUNIT_TEST(testGeneratedDates);
    CPPUNIT_TEST(testSessionBlockAndJoin);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { CPPUNIT_ASSERT(LoadResourceModule().IsOk()); }

    // The checks that need no request, in their order; each sets message and code.
    void testGateWithoutServer()
    {
        struct SCase {
            const char* pszUrl;
            const char* pszUser;
            const char* pszPassword;
            const char* pszToken;
            int nClientId;
            bool bNeedClient;
            const char* pszCode;
            unsigned nMessage;
        };
        const SCase cases[] = {
            {"", "tester", "secret", "token", 5, true, "sis_not_configured", 34640},
            {"", "", "", "", -1, true, "sis_not_configured", 34640},
            {"http://127.0.0.1:9/", "", "", "", 5, true, "sis_login_required", 34641},
            {"http://127.0.0.1:9/", "tester", "", "", 5, true, "sis_login_required", 34641},
            {"http://127.0.0.1:9/", "", "secret", "", 5, false, "sis_login_required", 34641},
            {"http://127.0.0.1:9/", "tester", "secret", "", -1, true, "sis_not_configured", 34657},
            {"http://127.0.0.1:9/", "", "", "token", -1, true, "sis_not_configured", 34657},
            // An address the REST client cannot use: the connect fails with a text, no status.
            {"file:///tmp/sis", "tester", "secret", "", 5, false, "sis_request_failed", 34645},
            {"file:///tmp/sis", "", "", "token", 5, false, "sis_login_required", 34641},
        };
        for (const SCase& c : cases) {
            SSessionState state(c.pszUrl, c.pszUser, c.pszPassword, c.pszToken, c.nClientId);
            g_strMcpRestError = QStringLiteral("left over");
            g_nMcpRestStatus = 404;
            SMcpRequest request;
            const int nRunning = g_bMcpCallRunning;
            g_bMcpCallRunning = 1;
            const bool bPassed = RequireSisLogin(request, c.bNeedClient);
            g_bMcpCallRunning = nRunning;
            const std::string strCase = std::string(c.pszUrl) + "/" + c.pszUser + "/" + c.pszPassword + "/" +
                                        c.pszToken + "/" + std::to_string(c.nClientId);
            CPPUNIT_ASSERT_MESSAGE(strCase, !bPassed);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string(c.pszCode), request.strErrorCode.toStdString());
            const QString strExpected = c.nMessage == 34641   ? CMcpText::Format(34641, g_strWebUrl)
                                        : c.nMessage == 34645 ? CMcpText::Format(34645, g_strMcpRestError)
                                                              : CMcpText::Format(c.nMessage);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strExpected.toStdString(), request.strError.toStdString());
            // The checks before the connect leave no error text; the gate emptied the old one.
            if (QString::fromUtf8(c.pszUrl).startsWith(u"file:"))
                CPPUNIT_ASSERT_MESSAGE(strCase, !g_strMcpRestError.isEmpty() && g_strMcpRestError != u"left over");
            else
                CPPUNIT_ASSERT_MESSAGE(strCase, g_strMcpRestError.isEmpty());
        }
        // A stored token without a password passes the gate.
        SSessionState state("http://127.0.0.1:9/", "tester", "", "token", 5);
        SMcpRequest request;
        CPPUNIT_ASSERT(RequireSisLogin(request, true));
        CPPUNIT_ASSERT(request.strError.isEmpty());
    }

    // Status, body and session state of a failed request against code and message.
    void testMappingTable()
    {
        const std::string strJsonBody = R"({"message":"An error occurred","details":"ungültige Id"})";
        struct SCase {
            int nStatus;
            std::string strBody;
            const char* pszUser;
            const char* pszPassword;
            const char* pszUrl;
            const char* pszCode;
            unsigned nMessage;
            const char* pszDetail; // null: the whole error text
        };
        const SCase cases[] = {
            {404, strJsonBody, "tester", "secret", "http://h/", "sis_not_found", 34643,
             "An error occurred (ungültige Id)"},
            {404, R"({"message":"An error occurred","details":""})", "tester", "secret", "http://h/", "sis_not_found",
             34643, "An error occurred"},
            {404, R"({"message":"An error occurred"})", "tester", "secret", "http://h/", "sis_not_found", 34643,
             "An error occurred"},
            {404, R"({"message":"An error occurred","details":["a"]})", "tester", "secret", "http://h/",
             "sis_not_found", 34643, "An error occurred"},
            {403, R"({"message":"Forbidden","details":"ProjectModify"})", "tester", "secret", "http://h/",
             "sis_permission_denied", 34642, "Forbidden (ProjectModify)"},
            {409, R"({"message":"Stale version"})", "tester", "secret", "http://h/", "sis_conflict", 34644,
             "Stale version"},
            {401, strJsonBody, "tester", "secret", "http://h/", "sis_login_required", 34641, nullptr},
            {401, strJsonBody, "", "", "http://h/", "sis_login_required", 34641, nullptr},
            {500, "<html><body>Internal</body></html>", "tester", "secret", "http://h/", "sis_request_failed", 34645,
             nullptr},
            {500, R"({"message":7})", "tester", "secret", "http://h/", "sis_request_failed", 34645, nullptr},
            {500, R"(["message"])", "tester", "secret", "http://h/", "sis_request_failed", 34645, nullptr},
            {500, strJsonBody, "tester", "", "http://h/", "sis_login_required", 34641, nullptr},
            {500, strJsonBody, "tester", "secret", "", "sis_not_configured", 34640, nullptr},
            {700, strJsonBody, "tester", "secret", "http://h/", "sis_request_failed", 34645,
             "An error occurred (ungültige Id)"},
            {99, strJsonBody, "", "", "http://h/", "sis_login_required", 34641, nullptr},
            // The status rows come first even without an address.
            {404, strJsonBody, "tester", "secret", "", "sis_not_found", 34643, "An error occurred (ungültige Id)"},
        };
        for (const SCase& c : cases) {
            SSessionState state(c.pszUrl, c.pszUser, c.pszPassword, "", 5);
            ReportDuringCall(CRestHttpError("Get", c.nStatus, c.strBody));
            const QString strText = g_strMcpRestError;
            const std::string strCase = std::to_string(c.nStatus) + " " + c.strBody + " " + c.pszUser;
            CPPUNIT_ASSERT_MESSAGE(strCase, strText.startsWith(u"HTTP-Fehler beim Get: "));
            SMcpRequest request;
            MapSisError(request);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string(c.pszCode), request.strErrorCode.toStdString());
            const QString strDetail = c.pszDetail ? QString::fromUtf8(c.pszDetail) : strText;
            QString strExpected;
            if (c.nMessage == 34640)
                strExpected = CMcpText::Format(34640);
            else if (c.nMessage == 34641)
                strExpected = CMcpText::Format(34641, g_strWebUrl);
            else
                strExpected = CMcpText::Format(c.nMessage, strDetail);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strExpected.toStdString(), request.strError.toStdString());
            if (c.nMessage >= 34642)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strDetail.toStdString(), SisErrorDetail().toStdString());
        }
    }

    // A server text that itself reads like a status cannot change the code: only the status
    // the exchange carried counts, and a text reported without one maps as having none.
    void testStatusIsTheNumberNotTheText()
    {
        SSessionState state("http://h/", "tester", "secret", "", 5);
        ReportDuringCall(CRestHttpError("Get", 500, R"({"message":"HTTP: 404","details":"HTTP: 409"})"));
        SMcpRequest request;
        MapSisError(request);
        CPPUNIT_ASSERT_EQUAL(std::string("sis_request_failed"), request.strErrorCode.toStdString());
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34645, QStringLiteral("HTTP: 404 (HTTP: 409)")).toStdString(),
                             request.strError.toStdString());

        // The same text handed over as a plain text (no exchange behind it): no status.
        const int nRunning = g_bMcpCallRunning;
        g_bMcpCallRunning = 1;
        DBReportError(QStringLiteral("HTTP-Fehler beim Get: 404 Body: {}"), false);
        g_bMcpCallRunning = nRunning;
        SMcpRequest plain;
        MapSisError(plain);
        CPPUNIT_ASSERT_EQUAL(std::string("sis_request_failed"), plain.strErrorCode.toStdString());

        // A failure of another kind after an HTTP failure forgets the status.
        ReportDuringCall(CRestHttpError("Get", 409, "{}"));
        ReportDuringCall(std::runtime_error("Connection refused"));
        SMcpRequest transport;
        MapSisError(transport);
        CPPUNIT_ASSERT_EQUAL(std::string("sis_request_failed"), transport.strErrorCode.toStdString());
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34645, QStringLiteral("Connection refused")).toStdString(),
                             transport.strError.toStdString());
        // Outside a tool call the desktop text takes the report; the tools' text stays.
        const QString strDesktop = g_strLastRestError;
        DBReportException(CRestHttpError("Get", 403, "{}"), false);
        CPPUNIT_ASSERT_EQUAL(std::string("Connection refused"), g_strMcpRestError.toStdString());
        g_strLastRestError = strDesktop;
    }

    void testDateTable()
    {
        // The registry runs in Europe/Berlin: +01:00 in March, +02:00 in July.
        CPPUNIT_ASSERT_EQUAL(3600, QDateTime(QDate(2026, 3, 1), QTime(8, 0)).offsetFromUtc());
        const char* const cases[][2] = {
            {"2026-03-01T08:30:00", "01.03.2026 08:30"},
            {"2026-03-01 08:30", "01.03.2026 08:30"},
            {"2026-03-01T08:00:00", "01.03.2026 08:00"},
            {"2026-03-01", "01.03.2026 00:00"},
            {"2026-3-1T8:5", "01.03.2026 08:05"},
            {"2026-03-01T08", "01.03.2026 00:00"},
            {"2026-03-01X08:30", "01.03.2026 00:00"},
            {"", ""},
            {"word", "word"},
            {"2026", "2026"},
            {"2026-03", "2026-03"},
            {"01.03.2026 08:30", "01.03.2026 08:30"},
            {"2026-13-01", "2026-13-01"},
            {"2026-02-31T10:00:00", "2026-02-31T10:00:00"},
            {"2026-02-31", "2026-02-31"},
            {"2026-00-10", "2026-00-10"},
            {"2026-03-01T25:00", "2026-03-01T25:00"},
            {"2026-03-01T08:61", "2026-03-01T08:61"},
            {"2024-02-29T12:00", "29.02.2024 12:00"},
            // With a zone: local time.
            {"2026-03-01T08:30:00Z", "01.03.2026 09:30"},
            {"2026-03-01T08:30:00.250Z", "01.03.2026 09:30"},
            {"2026-03-01T08:30Z", "01.03.2026 09:30"},
            {"2026-03-01T08:30:00+02:00", "01.03.2026 07:30"},
            {"2026-03-01T08:30:00+0100", "01.03.2026 08:30"},
            {"2026-07-01T08:30:00+02:00", "01.07.2026 08:30"},
            {"2026-07-01T23:30:00-05:00", "02.07.2026 06:30"},
            {"2026-12-31T23:30:00Z", "01.01.2027 00:30"},
            // Not a zone: ignored as the rest of the text.
            {"2026-03-01T08:30:00 UTC", "01.03.2026 08:30"},
            {"2026-03-01T08:30:00+2", "01.03.2026 08:30"},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c[0], std::string(c[1]), SisDateToMcp(QString::fromUtf8(c[0])).toStdString());
    }

    // Generated texts, valid and impossible dates with and without time and zone, against a
    // reading written plainly with the calendar of QDate and the zone of QDateTime.
    void testGeneratedDates()
    {
        QRandomGenerator random(20261215);
        for (int n = 0; n < 2000; ++n) {
            const int nYear = random.bounded(1, 10000);
            const int nMonth = random.bounded(0, 14);
            const int nDay = random.bounded(0, 33);
            const int nHour = random.bounded(0, 26);
            const int nMinute = random.bounded(0, 62);
            const int nForm = random.bounded(4);
            const int nZoneMinutes = random.bounded(-12 * 4, 14 * 4 + 1) * 15;
            QString strText = QString::asprintf("%04d-%02d-%02d", nYear, nMonth, nDay);
            if (nForm >= 1)
                strText += QString::asprintf("%c%02d:%02d", random.bounded(2) ? 'T' : ' ', nHour, nMinute);
            if (nForm >= 2)
                strText += QStringLiteral(":%1").arg(random.bounded(60), 2, 10, QLatin1Char('0'));
            if (nForm == 3)
                strText += nZoneMinutes == 0
                               ? QStringLiteral("Z")
                               : QString::asprintf("%c%02d:%02d", nZoneMinutes < 0 ? '-' : '+',
                                                   std::abs(nZoneMinutes) / 60, std::abs(nZoneMinutes) % 60);
            const QDate date(nYear, nMonth, nDay);
            QString strExpected;
            if (!date.isValid()) {
                strExpected = strText;
            } else if (nForm == 0) {
                strExpected = PlainDate(nYear, nMonth, nDay, 0, 0);
            } else if (nHour > 23 || nMinute > 59) {
                strExpected = strText;
            } else if (nForm < 3) {
                strExpected = PlainDate(nYear, nMonth, nDay, nHour, nMinute);
            } else {
                const QDateTime utc =
                    QDateTime(date, QTime(nHour, nMinute), Qt::UTC).addSecs(-qint64(nZoneMinutes) * 60);
                const QDateTime local = utc.toLocalTime();
                strExpected = PlainDate(local.date().year(), local.date().month(), local.date().day(),
                                        local.time().hour(), local.time().minute());
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), strExpected.toStdString(),
                                         SisDateToMcp(strText).toStdString());
        }
    }

    void testSessionBlockAndJoin()
    {
        SSessionState state("http://127.0.0.1:8080/", "tester", "secret", "", 17);
        CMcpJson result = CMcpJson::object();
        result["other"] = CMcpJson::number(1);
        McpAddSisSession(result);
        CPPUNIT_ASSERT_EQUAL(std::string("http://127.0.0.1:8080/"), result.at("server").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("tester"), result.at("userName").as_string());
        CPPUNIT_ASSERT_EQUAL(17, result.at("clientId").as_integer());
        CPPUNIT_ASSERT_EQUAL(size_t(4), result.size());
        CPPUNIT_ASSERT(!result.has_field("password"));
        g_nClientId = -1;
        McpAddSisSession(result);
        CPPUNIT_ASSERT_EQUAL(-1, result.at("clientId").as_integer());

        const struct {
            QStringList texts;
            const char* pszJoined;
        } joins[] = {
            {{}, ""},
            {{QStringLiteral("a")}, "a"},
            {{QStringLiteral("a"), QStringLiteral("b")}, "a; b"},
            {{QString(), QString(), QStringLiteral("c")}, "c"},
            {{QStringLiteral("a"), QString(), QStringLiteral("c")}, "a; ; c"},
        };
        for (const auto& join : joins) {
            CStringListExt list;
            for (const QString& strText : join.texts)
                list.AddTail(strText);
            CPPUNIT_ASSERT_EQUAL(std::string(join.pszJoined), JoinStringList(list, QStringLiteral("; ")).toStdString());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpSisGateTest, "McpLayer");
