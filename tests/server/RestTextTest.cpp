#include "server/RestText.h"
#include "server/RestV2Client.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <set>

// Text conversions, boundaries, multipart bodies and request addresses: the bytes that go
// on the wire, checked without a server.
class CRestTextTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRestTextTest);
    CPPUNIT_TEST(testUtf8Conversions);
    CPPUNIT_TEST(testStrictDecodingAgainstRoundTrip);
    CPPUNIT_TEST(testUtf8CheckAgainstTheLibrary);
    CPPUNIT_TEST(testBoundary);
    CPPUNIT_TEST(testMultipartBody);
    CPPUNIT_TEST(testMultipartWithoutFile);
    CPPUNIT_TEST(testRequestAddress);
    CPPUNIT_TEST(testPathSegments);
    CPPUNIT_TEST_SUITE_END();

public:
    void testUtf8Conversions()
    {
        struct SCase {
            const char* pszName;
            std::string strUtf8;
            const char16_t* pszText;
        };
        const SCase cases[] = {
            {"ascii", "Project1", u"Project1"},
            {"umlaut", "gr\xC3\xB6\xC3\x9F" "e", u"gr\u00F6\u00DFe"},
            {"outside the basic plane", "\xF0\x9F\x98\x80", u"\U0001F600"},
            {"empty", "", u""},
            {"lone continuation byte", "ab\x80" "cd", u""},
            {"cut sequence", "ab\xC3", u""},
            {"overlong form", "\xC0\xAF", u""},
            {"encoded surrogate", "\xED\xA0\x80", u""},
        };
        for (const SCase& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromUtf16(c.pszText).toStdString(),
                                         Utf8ToText(c.strUtf8).toStdString());
            const std::vector<unsigned char> bytes(c.strUtf8.begin(), c.strUtf8.end());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, Utf8BytesToText(bytes) == Utf8ToText(c.strUtf8));
        }
        CPPUNIT_ASSERT_EQUAL(std::string("gr\xC3\xB6\xC3\x9F" "e"), TextToUtf8(QStringLiteral("gr\u00F6\u00DFe")));
        CPPUNIT_ASSERT_EQUAL(std::string(), WideToUtf8(nullptr));
        CPPUNIT_ASSERT_EQUAL(std::string("\xE2\x82\xAC"), WideToUtf8(u"\u20AC"));
    }

    // Random byte strings: a decoded text is never partial, so it is either empty or encodes
    // back to exactly the input.
    void testStrictDecodingAgainstRoundTrip()
    {
        std::mt19937 generator(4711);
        std::uniform_int_distribution<int> length(1, 12);
        std::uniform_int_distribution<int> byte(0, 255);
        int nValid = 0;
        for (int nRound = 0; nRound < 5000; ++nRound) {
            std::string strBytes;
            const int nLength = length(generator);
            for (int i = 0; i < nLength; ++i) {
                // Mostly ASCII and lead bytes of two-byte forms, so that valid texts occur.
                const int nByte = byte(generator);
                strBytes += static_cast<char>(nByte < 128 ? nByte : (nByte < 200 ? 0xC3 : 0x80 + nByte % 64));
            }
            const QString strText = Utf8ToText(strBytes);
            if (strText.isEmpty())
                continue;
            ++nValid;
            CPPUNIT_ASSERT_EQUAL(strBytes, TextToUtf8(strText));
        }
        CPPUNIT_ASSERT(nValid > 100);
    }

    // Long runs of ASCII (NUL included) with a byte of another kind (a valid sequence, a lone
    // lead or continuation byte, a cut sequence) anywhere: the library's answer.
    void testUtf8CheckAgainstTheLibrary()
    {
        std::mt19937 generator(1297);
        const auto pick = [&](int n) { return int(generator() % unsigned(n)); };
        static const char* const kOthers[] = {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xC3", "\x80",
                                              "\xE2\x82", "\xED\xA0\x80", "\xC0\xAF",         "\xFF"};
        int nValid = 0;
        for (int nRound = 0; nRound < 4000; ++nRound) {
            QByteArray bytes;
            const int nLength = pick(80);
            for (int i = 0; i < nLength; ++i)
                bytes += char(pick(4) == 0 ? pick(128) : 'a' + pick(26));
            for (int n = pick(3); n > 0; --n)
                bytes.insert(pick(int(bytes.size()) + 1), kOthers[pick(9)]);
            const bool bExpected = QByteArrayView(bytes).isValidUtf8();
            nValid += bExpected ? 1 : 0;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(bytes.toHex().toStdString(), bExpected, IsValidUtf8Bytes(bytes));
        }
        CPPUNIT_ASSERT(nValid > 1000 && nValid < 3900);
    }

    void testBoundary()
    {
        std::set<std::string> seen;
        for (int i = 0; i < 200; ++i) {
            const std::string strBoundary = CRestV2Client::MakeBoundary();
            CPPUNIT_ASSERT_EQUAL(size_t(43), strBoundary.size());
            CPPUNIT_ASSERT_EQUAL(std::string("----CppRestBoundary"), strBoundary.substr(0, 19));
            for (const char ch : strBoundary.substr(19))
                CPPUNIT_ASSERT(std::isalnum(static_cast<unsigned char>(ch)));
            seen.insert(strBoundary);
        }
        CPPUNIT_ASSERT_EQUAL(size_t(200), seen.size());
    }

    void testMultipartBody()
    {
        const std::string strBody = CRestV2Client::MakeMultipartBody(
            "B", {{"name", "Plan \"A\""}, {"description", "d\xC3\xBC"}}, "upload.bin", "application/octet-stream",
            std::string("\0\r\n--B", 6));
        const std::string strExpected = std::string("--B\r\n"
                                                    "Content-Disposition: form-data; name=\"description\"\r\n\r\n"
                                                    "d\xC3\xBC\r\n"
                                                    "--B\r\n"
                                                    "Content-Disposition: form-data; name=\"name\"\r\n\r\n"
                                                    "Plan \"A\"\r\n"
                                                    "--B\r\n"
                                                    "Content-Disposition: form-data; name=\"file\"; filename=\"upload.bin\"\r\n"
                                                    "Content-Type: application/octet-stream\r\n\r\n") +
                                        std::string("\0\r\n--B", 6) + "\r\n--B--\r\n";
        CPPUNIT_ASSERT_EQUAL(strExpected, strBody);
    }

    void testMultipartWithoutFile()
    {
        CPPUNIT_ASSERT_EQUAL(std::string("--X--\r\n"), CRestV2Client::MakeMultipartBody("X", {}, {}, {}, {}));
        CPPUNIT_ASSERT_EQUAL(std::string("--X\r\nContent-Disposition: form-data; name=\"folderId\"\r\n\r\n7\r\n--X--\r\n"),
                             CRestV2Client::MakeMultipartBody("X", {{"folderId", "7"}}, {}, {}, {}));
    }

    void testRequestAddress()
    {
        struct SCase {
            const char* pszName;
            const char16_t* pszPath;
            CRestV2Client::QueryPairs query;
            const char* pszExpected;
        };
        const SCase cases[] = {
            {"no query", u"/api/v2/clients", {}, "/api/v2/clients"},
            {"keys in byte order", u"/p", {{"plan", "true"}, {"project_ids", "1,2"}}, "/p?plan=true&project_ids=1,2"},
            {"reserved characters", u"/p", {{"k", "a&b=c;d%e+f"}}, "/p?k=a%26b%3Dc%3Bd%25e%2Bf"},
            {"empty value", u"/api/v2/clients", {{"permission", ""}}, "/api/v2/clients?permission="},
            {"non-ASCII value", u"/p", {{"notes", "\xC3\xBC"}}, "/p?notes=%C3%BC"},
            {"blank", u"/p", {{"a b", "c d"}}, "/p?a%20b=c%20d"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected),
                                         CRestV2Client::MakeRequestUri(QString::fromUtf16(c.pszPath), c.query).to_string());
    }

    void testPathSegments()
    {
        struct SCase {
            const char* pszText;
            const char* pszExpected;
        };
        const SCase cases[] = {
            {"7a5c0000-0000-4000-8000-000000000001", "7a5c0000-0000-4000-8000-000000000001"},
            {"velmorax_core.info", "velmorax_core.info"},
            {"../../projects/5", "..%2F..%2Fprojects%2F5"},
            {"..", "%2E%2E"},
            {".", "%2E"},
            {"a b?c#d", "a%20b%3Fc%23d"},
            {"%41", "%2541"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, std::string(c.pszExpected), EncodePathSegment(c.pszText));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRestTextTest, "Server");
