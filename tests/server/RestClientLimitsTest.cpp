#include "SisStandInProcess.h"

#include "server/ApiClient.h"
#include "server/RestAnswerTooLarge.h"
#include "server/RestErrorReport.h"
#include "server/RestRedirectError.h"
#include "server/RestV2Client.h"

#include "foundation/RegistryKey.h"
#include "foundation/ResourceModule.h"
#include "foundation/SettingsStore.h"
#include "foundation/XmlHelpers.h"
#include "platform/MemFile.h"

#include "tests/RecordingMessageBoxPresenter.h"

#include <cppunit/extensions/HelperMacros.h>

#include <cerrno>
#include <functional>

using web::json::value;

namespace
{
// A cap of 1 MiB with the default waits: the calls that must end with an answer (or a
// refused one) get the full minute, however busy the machine.
CRestLimits CappedLimits()
{
    CRestLimits limits;
    limits.m_nMaxAnswerBytes = 1024 * 1024;
    return limits;
}

// Waits of a second for the servers that stop answering: those calls must time out, and a
// busy machine only makes them do so sooner.
CRestLimits ShortLimits()
{
    CRestLimits limits = CappedLimits();
    limits.m_connectTimeout = std::chrono::seconds(5);
    limits.m_firstByteTimeout = std::chrono::seconds(1);
    limits.m_idleTimeout = std::chrono::seconds(1);
    return limits;
}

// Whether the call failed with the library's time-out error.
template <typename Call> bool TimesOut(Call&& call)
{
    try {
        call();
    } catch (const web::http::http_exception& error) {
        return error.error_code().value() == ETIMEDOUT;
    } catch (const std::exception&) {
    }
    return false;
}

template <typename Call> bool IsTooLarge(Call&& call, CRestAnswerTooLarge::EWhat what)
{
    try {
        call();
    } catch (const CRestAnswerTooLarge& error) {
        return error.m_what == what;
    } catch (const std::exception&) {
    }
    return false;
}

std::string Repeated(const std::string& strPart, size_t nTimes)
{
    std::string strText;
    strText.reserve(strPart.size() * nTimes);
    for (size_t i = 0; i < nTimes; ++i)
        strText += strPart;
    return strText;
}
} // namespace

// The REST client's limits against faulty servers on loopback: redirects, silent and
// dripping answers, oversized answers and login answers that would forge headers.
class CRestClientLimitsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRestClientLimitsTest);
    CPPUNIT_TEST(testRedirectIsNotFollowed);
    CPPUNIT_TEST(testStoppedServersTimeOut);
    CPPUNIT_TEST(testOversizedAnswers);
    CPPUNIT_TEST(testManySmallValues);
    CPPUNIT_TEST(testTokenWithControlCharacters);
    CPPUNIT_TEST(testBrokenTextInErrorBodies);
    CPPUNIT_TEST(testLimitsFromSettings);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        m_pServer = std::make_unique<CSisStandInProcess>();
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        m_client.Init(m_pServer->BaseUrl(), QString());
        m_client.Login(QStringLiteral("tester"), m_pServer->Password());
        m_pServer->ClearLog();
    }

    void tearDown() override { m_pServer.reset(); }

    // The token goes to the configured server only: a redirect to another port of this
    // machine is an error naming the target, and nothing reaches that port.
    void testRedirectIsNotFollowed()
    {
        CRestV2Client client;
        client.Init(m_pServer->FaultUrl("redirect"), m_client.m_token);
        const std::string strTarget = TextToUtf8(m_pServer->BaseUrl()) + "api/v2/clients";
        struct SCase {
            const char* pszName;
            std::function<void()> call;
        };
        QString strText;
        CMemFile file;
        const SCase cases[] = {
            {"json", [&]() { client.GetClients("ReferenceRead"); }},
            {"text", [&]() { client.GetText(QStringLiteral("signature"), strText); }},
            {"bytes", [&]() { client.GetBytes(QStringLiteral("document"), file); }},
            {"post", [&]() { client.PostFolder(1, "F", -1); }},
            {"login", [&]() { client.Login(QStringLiteral("tester"), m_pServer->Password()); }},
        };
        for (const SCase& c : cases) {
            try {
                c.call();
                CPPUNIT_FAIL(std::string(c.pszName) + ": redirect taken");
            } catch (const CRestRedirectError& error) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 302, error.m_status);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, strTarget, error.m_target);
                CPPUNIT_ASSERT_MESSAGE(c.pszName, std::string(error.what()).find(strTarget) != std::string::npos);
            }
        }
        CPPUNIT_ASSERT_EQUAL(size_t(0), m_pServer->Log().size());
    }

    // A server that stops answering (no answer, a header or a body that drips) holds the
    // caller only for the configured waits; the call fails with the library's time-out.
    void testStoppedServersTimeOut()
    {
        for (const char* pszMode : {"silent", "drip_head", "drip", "drip_chunked"}) {
            CRestV2Client client;
            client.Init(m_pServer->FaultUrl(pszMode), QStringLiteral("token"));
            client.m_limits = ShortLimits();
            CPPUNIT_ASSERT_MESSAGE(pszMode, TimesOut([&]() { client.GetClients("ReferenceRead"); }));
            CMemFile file;
            CPPUNIT_ASSERT_MESSAGE(pszMode, TimesOut([&]() { client.DownloadDmsDocument(1, 1, 1, file); }));
            CPPUNIT_ASSERT_MESSAGE(pszMode, TimesOut([&]() { client.PostFolder(1, "x", -1); }));
            CPPUNIT_ASSERT_MESSAGE(pszMode,
                                   TimesOut([&]() { client.Login(QStringLiteral("tester"), QStringLiteral("x")); }));
        }
        // A connection attempt that stays unanswered.
        CRestV2Client unanswered;
        unanswered.Init(m_pServer->FullUrl(), QStringLiteral("token"));
        unanswered.m_limits = ShortLimits();
        unanswered.m_limits.m_connectTimeout = std::chrono::seconds(1);
        unanswered.m_limits.m_firstByteTimeout = std::chrono::seconds(60);
        CPPUNIT_ASSERT(TimesOut([&]() { unanswered.GetClients("ReferenceRead"); }));
        // The time-out reaches the user in the library's words.
        CRestV2Client silent;
        silent.Init(m_pServer->FaultUrl("silent"), QString());
        silent.m_limits = ShortLimits();
        try {
            silent.GetClients("ReferenceRead");
            CPPUNIT_FAIL("silent server answered");
        } catch (const web::http::http_exception& error) {
            CPPUNIT_ASSERT_EQUAL(std::string("Connection timed out"), std::string(error.what()));
        }
    }

    // Answers beyond the cap, announced or not, whatever their framing, are refused.
    void testOversizedAnswers()
    {
        for (const char* pszMode : {"big_length", "big_stream", "big_chunked"}) {
            CRestV2Client client;
            client.Init(m_pServer->FaultUrl(pszMode), QStringLiteral("token"));
            client.m_limits = CappedLimits();
            CPPUNIT_ASSERT_MESSAGE(
                pszMode, IsTooLarge([&]() { client.GetClients("ReferenceRead"); }, CRestAnswerTooLarge::EWhat::Body));
            QString strText;
            CPPUNIT_ASSERT_MESSAGE(pszMode, IsTooLarge([&]() { client.GetText(QStringLiteral("s"), strText); },
                                                       CRestAnswerTooLarge::EWhat::Body));
            CPPUNIT_ASSERT_MESSAGE(pszMode, strText.isEmpty());
        }
    }

    // An answer small in bytes but of many values would take many times its size once
    // parsed: the cap bounds that too.
    void testManySmallValues()
    {
        m_client.m_limits = CappedLimits();
        m_pServer->NextAnswer(200, "{\"details\":[" + Repeated("1,", 300 * 1024) + "1]}");
        CPPUNIT_ASSERT(IsTooLarge([&]() { m_client.GetJson(QStringLiteral("/api/v2/clients")); },
                                  CRestAnswerTooLarge::EWhat::Parsed));
        // A few thousand values are far within it.
        m_pServer->NextAnswer(200, "{\"details\":[" + Repeated("1,", 3000) + "1]}");
        CPPUNIT_ASSERT_EQUAL(size_t(3001), m_client.GetJson(QStringLiteral("/api/v2/clients")).at("details").size());
    }

    // A token that would end the Authorization header early is an invalid login answer: it
    // is not taken, and a held token of that kind is never sent.
    void testTokenWithControlCharacters()
    {
        const QString strToken = m_client.m_token;
        for (const char* pszToken :
             {"abc\\r\\nX-Injected: yes", "abc\\nX-Injected: yes", "abc\\rx", "a\\tb", "a\\u007fb", "a\\u0000b", ""}) {
            m_pServer->NextAnswer(200, std::string("{\"token\":\"") + pszToken + "\"}");
            try {
                m_client.Login(QStringLiteral("tester"), m_pServer->Password());
                CPPUNIT_FAIL(std::string(pszToken) + ": token taken");
            } catch (const std::runtime_error& error) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(pszToken, std::string("Ung\xC3\xBCltiger JWT-Token im Response"),
                                             std::string(error.what()));
            }
            CPPUNIT_ASSERT_MESSAGE(pszToken, m_client.m_token == strToken);
        }
        m_pServer->ClearLog();
        m_client.m_token = QStringLiteral("abc\r\nX-Injected: yes");
        CPPUNIT_ASSERT_THROW(m_client.GetClients("ReferenceRead"), std::runtime_error);
        CPPUNIT_ASSERT_EQUAL(size_t(0), m_pServer->Log().size());
    }

    // Error bodies with broken text reach the user with U+FFFD in its place; nothing is
    // thrown past the operations.
    void testBrokenTextInErrorBodies()
    {
        CRecordingMessageBoxPresenter presenter;
        g_restClient.Init(m_pServer->BaseUrl(), m_client.m_token);
        g_bSuppressRestErrorBox = true;
        struct SCase {
            const char* pszName;
            std::string strMessage;   // as written in the JSON text
            const char16_t* pszShown; // as reported
        };
        const SCase cases[] = {
            {"lone high surrogate", "bad \\ud800 x", u"bad \uFFFD x"},
            {"lone low surrogate", "\\udc00 busy", u"\uFFFD busy"},
            {"high surrogate before another escape", "a\\ud800\\u0041", u"a\uFFFDA"},
            {"surrogate pair", "\\ud83d\\ude00", u"\U0001F600"},
            {"invalid byte",
             "ab\x80"
             "cd",
             u"ab\uFFFDcd"},
            {"cut sequence", "ab\xC3", u"ab\uFFFD"},
        };
        for (const SCase& c : cases) {
            const QString strShown = QString::fromUtf16(c.pszShown);
            g_strLastRestError.clear();
            m_pServer->NextAnswer(404, "{\"details\":\"" + c.strMessage + "\"}");
            QString strName = QStringLiteral("kept");
            CPPUNIT_ASSERT_NO_THROW_MESSAGE(c.pszName, strName = g_apiClient.GetClientName(1));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, strName.isEmpty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, TextToUtf8(strShown), TextToUtf8(g_strLastRestError));

            m_pServer->NextAnswer(409, "{\"details\":[{\"projectId\":5,\"message\":\"" + c.strMessage + "\"}]}");
            QString strIds = QStringLiteral("5");
            QString strLockError;
            std::vector<int> conflicts;
            bool bLocked = true;
            CPPUNIT_ASSERT_NO_THROW_MESSAGE(c.pszName,
                                            bLocked = g_apiClient.LockProjects(1, strIds, &strLockError, &conflicts));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !bLocked);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, conflicts == std::vector<int>{5});
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, TextToUtf8(strShown + QLatin1Char('\n')), TextToUtf8(strLockError));
        }
        // In a success answer the same text fails the parse; the guard reports it.
        g_strLastRestError.clear();
        m_pServer->NextAnswer(200, "{\"details\":{\"name\":\"\\ud800\"}}");
        QString strName = QStringLiteral("kept");
        CPPUNIT_ASSERT_NO_THROW(strName = g_apiClient.GetClientName(1));
        CPPUNIT_ASSERT(strName.isEmpty());
        CPPUNIT_ASSERT(!g_strLastRestError.isEmpty());
        g_bSuppressRestErrorBox = false;
    }

    void testLimitsFromSettings()
    {
        struct SCase {
            const char* pszName;
            int nConnect, nFirstByte, nIdle, nMaxMB;
            int nExpectedConnect, nExpectedFirstByte, nExpectedIdle, nExpectedMaxMB;
        };
        const SCase cases[] = {
            {"defaults", 10, 60, 30, 256, 10, 60, 30, 256},
            {"own values", 3, 120, 5, 1024, 3, 120, 5, 1024},
            {"zero and negative", 0, -1, 0, 0, 10, 60, 30, 256},
            {"above the range", 3601, 100000, 3601, 4097, 10, 60, 30, 256},
            {"at the bounds", 1, 3600, 1, 4096, 1, 3600, 1, 4096},
        };
        for (const SCase& c : cases) {
            const CRestLimits limits = CRestLimits::FromValues(c.nConnect, c.nFirstByte, c.nIdle, c.nMaxMB);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, int64_t(c.nExpectedConnect) * 1000,
                                         int64_t(limits.m_connectTimeout.count()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, int64_t(c.nExpectedFirstByte) * 1000,
                                         int64_t(limits.m_firstByteTimeout.count()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, int64_t(c.nExpectedIdle) * 1000,
                                         int64_t(limits.m_idleTimeout.count()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, uint64_t(c.nExpectedMaxMB) * 1024 * 1024, limits.m_nMaxAnswerBytes);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, limits.LibraryTimeout() > limits.m_firstByteTimeout);
        }
        // Init reads the stored values; a missing one is its default.
        CRegistryKey key;
        CPPUNIT_ASSERT(key.SetRootKey(HKEY_CURRENT_USER, KEY_ALL_ACCESS));
        CPPUNIT_ASSERT(key.SetKey(CSettingsStore::GetSettingsKeyPath(), true));
        CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("Server.nMaxAnswerMB"), 300));
        CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("Server.nIdleTimeout"), 0));
        CRestV2Client client;
        client.Init(m_pServer->BaseUrl(), QString());
        CPPUNIT_ASSERT(key.DeleteValue(QStringLiteral("Server.nMaxAnswerMB")));
        CPPUNIT_ASSERT(key.DeleteValue(QStringLiteral("Server.nIdleTimeout")));
        CPPUNIT_ASSERT_EQUAL(uint64_t(300) * 1024 * 1024, client.m_limits.m_nMaxAnswerBytes);
        CPPUNIT_ASSERT_EQUAL(int64_t(30000), int64_t(client.m_limits.m_idleTimeout.count()));
        CPPUNIT_ASSERT_EQUAL(int64_t(10000), int64_t(client.m_limits.m_connectTimeout.count()));
    }

private:
    std::unique_ptr<CSisStandInProcess> m_pServer;
    CRestV2Client m_client;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRestClientLimitsTest, "Server");
