// An answer's body read without zero-filling against the library's own extraction: generated
// bodies of many sizes, in one block and written in blocks of random sizes (as the network
// fills the buffer), and an answer without a body stream.
#include "server/RestExchange.h"

#include <cpprest/containerstream.h>
#include <cpprest/producerconsumerstream.h>

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>
#include <vector>

using web::http::http_response;

class CRestAnswerBytesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRestAnswerBytesTest);
    CPPUNIT_TEST(testGeneratedBodiesAsTheLibraryReadsThem);
    CPPUNIT_TEST(testNoBodyStreamFailsAsTheLibrary);
    CPPUNIT_TEST_SUITE_END();

    // An answer whose body stream holds the bytes: in one block, or written in blocks.
    static http_response Answer(const std::vector<unsigned char>& body, bool bBlocks, std::mt19937& random)
    {
        http_response response(web::http::status_codes::OK);
        if (!bBlocks) {
            response._get_impl()->set_instream(concurrency::streams::bytestream::open_istream(body));
            return response;
        }
        concurrency::streams::producer_consumer_buffer<unsigned char> buffer;
        size_t nAt = 0;
        while (nAt < body.size()) {
            const size_t nBlock = std::min<size_t>(body.size() - nAt, 1 + random() % 70000);
            buffer.putn_nocopy(body.data() + nAt, nBlock).wait();
            nAt += nBlock;
        }
        buffer.close(std::ios_base::out).wait();
        response._get_impl()->set_instream(buffer.create_istream());
        return response;
    }

public:
    void testGeneratedBodiesAsTheLibraryReadsThem()
    {
        std::mt19937 random(4401);
        for (const size_t nSize :
             {size_t(0), size_t(1), size_t(15), size_t(4096), size_t(65537), size_t(1 << 20) + 3}) {
            std::vector<unsigned char> body(nSize);
            for (unsigned char& ch : body)
                ch = static_cast<unsigned char>(random());
            for (const bool bBlocks : {false, true}) {
                const std::string strCase = std::to_string(nSize) + (bBlocks ? " in blocks" : " in one");
                http_response expected = Answer(body, bBlocks, random);
                http_response actual = Answer(body, bBlocks, random);
                const std::vector<unsigned char> library = ReadAnswerBody(expected);
                const QByteArray bytes = ReadAnswerBytes(actual);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, body.size(), library.size());
                CPPUNIT_ASSERT_MESSAGE(strCase, library == std::vector<unsigned char>(bytes.begin(), bytes.end()));
            }
        }
    }

    void testNoBodyStreamFailsAsTheLibrary()
    {
        const auto failure = [](const auto& read) {
            http_response response(web::http::status_codes::OK);
            try {
                (void)read(response);
            } catch (const web::http::http_exception& error) {
                return std::string(error.what());
            }
            return std::string("no error");
        };
        const std::string strLibrary = failure([](http_response& response) { return ReadAnswerBody(response); });
        CPPUNIT_ASSERT(strLibrary != "no error");
        CPPUNIT_ASSERT_EQUAL(strLibrary, failure([](http_response& response) { return ReadAnswerBytes(response); }));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRestAnswerBytesTest, "Server");
