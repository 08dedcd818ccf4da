// The HTTP client of the program's MCP network suite: parsing answers, reading headers,
// receiving one answer from a socket and building requests.
#include "BaseTestCase/McpNetTestCase.h"

#include <cppunit/extensions/HelperMacros.h>

#include <sys/socket.h>
#include <unistd.h>

#include <random>

class CMcpNetClientTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpNetClientTest);
    CPPUNIT_TEST(testParseCases);
    CPPUNIT_TEST(testHeader);
    CPPUNIT_TEST(testParseGenerated);
    CPPUNIT_TEST(testReceive);
    CPPUNIT_TEST(testBuild);
    CPPUNIT_TEST(testWaitDone);
    CPPUNIT_TEST_SUITE_END();

public:
    void testParseCases()
    {
        struct SCase {
            const char* pszRaw;
            int nStatus;
            const char* pszReason;
            const char* pszHead;
            const char* pszBody;
        };
        static const SCase cases[] = {
            {"", 0, "", "", ""},
            {"HTT", 0, "", "", ""},
            {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", 0, "", "", ""},
            {"HTTP/1.1 204 No Content\r\n\r\n", 204, "No Content", "HTTP/1.1 204 No Content\r\n", ""},
            {"HTTP/1.1 200\r\nA: b\r\n\r\n{}", 200, "", "HTTP/1.1 200\r\nA: b\r\n", "{}"},
            {"HTTP/1.1\r\n\r\nx", 0, "", "HTTP/1.1\r\n", "x"},
            {"HTTP/1.1 405 Method Not Allowed\r\n\r\nab\r\n\r\ncd", 405, "Method Not Allowed",
             "HTTP/1.1 405 Method Not Allowed\r\n", "ab\r\n\r\ncd"},
        };
        for (const SCase& c : cases) {
            const SMcpHttpResponse response = ParseHttpResponse(c.pszRaw);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszRaw, c.nStatus, response.nStatus);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszRaw, std::string(c.pszReason), response.strReason);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszRaw, std::string(c.pszHead), response.strHead);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszRaw, std::string(c.pszBody), response.strBody);
        }
    }

    void testHeader()
    {
        const SMcpHttpResponse response = ParseHttpResponse(
            "HTTP/1.1 405 Method Not Allowed\r\nX-Note: allow: no\r\nALLOW: \t POST, DELETE  \r\n"
            "Connection: keep-alive\r\n\r\n");
        CPPUNIT_ASSERT_EQUAL(std::string("POST, DELETE"), response.Header("allow"));
        CPPUNIT_ASSERT_EQUAL(std::string("keep-alive"), response.Header("connection"));
        CPPUNIT_ASSERT_EQUAL(std::string(), response.Header("content-type"));
        CPPUNIT_ASSERT(!response.HasHeader("content-type"));
        CPPUNIT_ASSERT(response.HasHeader("allow"));
        // A name counts only at the start of a line.
        CPPUNIT_ASSERT(!response.HasHeader("note"));
    }

    // Answers put together from generated parts parse back into those parts.
    void testParseGenerated()
    {
        std::mt19937 random(9511);
        const std::string strLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        const auto word = [&](int nMin, int nMax) {
            std::string str(size_t(std::uniform_int_distribution<int>(nMin, nMax)(random)), 'a');
            for (char& ch : str)
                ch = strLetters[random() % strLetters.size()];
            return str;
        };
        for (int nRound = 0; nRound < 300; ++nRound) {
            const int nStatus = std::uniform_int_distribution<int>(100, 599)(random);
            std::string strReason;
            const int nWords = int(random() % 4);
            for (int n = 0; n < nWords; ++n)
                strReason += (n ? " " : "") + word(1, 8);
            std::string strHead = "HTTP/1.1 " + std::to_string(nStatus) + (nWords ? " " + strReason : "") + "\r\n";
            std::vector<std::pair<std::string, std::string>> headers;
            const int nHeaders = int(random() % 5);
            for (int n = 0; n < nHeaders; ++n) {
                headers.emplace_back("h" + std::to_string(n) + word(1, 6), word(0, 12));
                strHead += headers.back().first + ":" + std::string(random() % 3, ' ') + headers.back().second + "\r\n";
            }
            std::string strBody = word(0, 40);
            if (random() % 3 == 0)
                strBody += "\r\n\r\n" + word(0, 5);
            const std::string strRaw = strHead + "\r\n" + strBody;
            const SMcpHttpResponse response = ParseHttpResponse(strRaw);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRaw, nStatus, response.nStatus);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRaw, strReason, response.strReason);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRaw, strHead, response.strHead);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRaw, strBody, response.strBody);
            for (const auto& header : headers) {
                std::string strLower = header.first;
                for (char& ch : strLower)
                    ch = char(std::tolower(static_cast<unsigned char>(ch)));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strRaw, header.second, response.Header(strLower.c_str()));
            }
        }
    }

    // One answer read from a socket: the body up to its Content-Length (bytes after it stay in
    // the text), a closed connection ends the read with what came.
    void testReceive()
    {
        struct SCase {
            std::string strSent;
            bool bResult;
            std::string strExpected;
        };
        const std::string strLong(10000, 'x');
        const SCase cases[] = {
            {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}", true, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}"},
            {"HTTP/1.1 200 OK\r\ncontent-length:   10000\r\n\r\n" + strLong, true,
             "HTTP/1.1 200 OK\r\ncontent-length:   10000\r\n\r\n" + strLong},
            {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nab", true, "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nab"},
            {"HTTP/1.1 204 No Content\r\n\r\n", true, "HTTP/1.1 204 No Content\r\n\r\n"},
            {"HTTP/1.1 200 OK\r\nConn", true, "HTTP/1.1 200 OK\r\nConn"},
            {"", false, ""},
        };
        for (const SCase& c : cases) {
            int nPair[2];
            CPPUNIT_ASSERT(::socketpair(AF_UNIX, SOCK_STREAM, 0, nPair) == 0);
            CPPUNIT_ASSERT(McpHttpSendAll(nPair[0], c.strSent));
            ::shutdown(nPair[0], SHUT_WR);
            std::string strReceived;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.strSent.substr(0, 60), c.bResult, McpHttpReceiveResponse(nPair[1], strReceived));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.strSent.substr(0, 60), c.strExpected, strReceived);
            ::close(nPair[0]);
            ::close(nPair[1]);
        }
    }

    void testBuild()
    {
        CMcpNetTestCase fixture;
        fixture.m_nPort = 39123;
        fixture.m_strKey = "k";
        CPPUNIT_ASSERT_EQUAL(std::string("GET /mcp HTTP/1.1\r\nHost: 127.0.0.1:39123\r\n"
                                         "Accept: application/json, text/event-stream\r\nAuthorization: Bearer k\r\n"
                                         "X: y\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"),
                             fixture.BuildRequest("GET", "/mcp", std::string(), "X: y\r\n", false));
        const std::string strPost = fixture.BuildPost("{}", true, true);
        CPPUNIT_ASSERT(strPost.find("Mcp-Session-Id") == std::string::npos);
        CPPUNIT_ASSERT(strPost.find("Content-Type: application/json; charset=utf-8\r\n") != std::string::npos);
        CPPUNIT_ASSERT(strPost.find("MCP-Protocol-Version: 2025-06-18\r\nContent-Length: 2\r\n") != std::string::npos);
        fixture.m_strSession = "abc";
        CPPUNIT_ASSERT(fixture.BuildPost("{}", true, false).find("Mcp-Session-Id: abc\r\nContent-Length: 2\r\n")
                       != std::string::npos);
        CPPUNIT_ASSERT_EQUAL(std::string("POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: application/json\r\n"
                                         "Content-Type: application/json\r\nAuthorization: Bearer k\r\n"
                                         "Content-Length: 2\r\nConnection: keep-alive\r\n\r\n{}"),
                             fixture.BuildRawRequest("{}", std::string(), true));
    }

    void testWaitDone()
    {
        std::atomic<int> flag{1};
        CPPUNIT_ASSERT(McpHttpWaitDone(flag, 0));
        flag = 0;
        CPPUNIT_ASSERT(!McpHttpWaitDone(flag, 20));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpNetClientTest, "SelfTest");
