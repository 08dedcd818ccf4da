// The buffer an answer's body is written into: generated bodies written in blocks of random
// sizes (as the network fills it), with and without the announced length reserved, read back
// through the library's extraction, taken whole, and read by single bytes and blocks against
// a plain position in the same bytes; a write's continuation runs on the writing thread.
#include "server/RestAnswerBuffer.h"
#include "server/RestExchange.h"

#include <cpprest/http_msg.h>

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

using web::http::http_response;

class CRestAnswerBufferTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRestAnswerBufferTest);
    CPPUNIT_TEST(testGeneratedBodiesReadBackWhole);
    CPPUNIT_TEST(testReadsAgainstAPlainPosition);
    CPPUNIT_TEST(testWriteContinuesOnTheWritingThread);
    CPPUNIT_TEST(testEarlyReaderSeesArrivedBytesInPlace);
    CPPUNIT_TEST_SUITE_END();

    using Bytes = std::vector<unsigned char>;

    static Bytes Generate(size_t nSize, std::mt19937& random)
    {
        Bytes bytes(nSize);
        for (unsigned char& ch : bytes)
            ch = static_cast<unsigned char>(random());
        return bytes;
    }

    // The body written through the library's stream interface in random blocks; nReserve
    // before the first block (0: none) or, when bLate, after the first block.
    static std::shared_ptr<CRestAnswerBuffer> Written(const Bytes& body, size_t nReserve, bool bLate,
                                                      std::mt19937& random)
    {
        auto pBuffer = std::make_shared<CRestAnswerBuffer>();
        concurrency::streams::streambuf<uint8_t> buffer(pBuffer);
        if (!bLate)
            pBuffer->Reserve(nReserve);
        size_t nAt = 0;
        while (nAt < body.size()) {
            const size_t nBlock = std::min<size_t>(body.size() - nAt, 1 + random() % 70000);
            CPPUNIT_ASSERT_EQUAL(nBlock, buffer.putn_nocopy(body.data() + nAt, nBlock).get());
            if (nAt == 0 && bLate)
                pBuffer->Reserve(nReserve);
            nAt += nBlock;
        }
        return pBuffer;
    }

    static http_response Answer(const std::shared_ptr<CRestAnswerBuffer>& pBuffer)
    {
        http_response response(web::http::status_codes::OK);
        response._get_impl()->set_instream(concurrency::streams::streambuf<uint8_t>(pBuffer).create_istream());
        return response;
    }

public:
    void testGeneratedBodiesReadBackWhole()
    {
        std::mt19937 random(5402);
        for (const size_t nSize :
             {size_t(0), size_t(1), size_t(15), size_t(4096), size_t(65537), size_t(1 << 20) + 3}) {
            const Bytes body = Generate(nSize, random);
            for (const size_t nReserve : {size_t(0), nSize / 2, nSize, nSize + 100}) {
                for (const bool bLate : {false, true}) {
                    const std::string strCase =
                        std::to_string(nSize) + " reserved " + std::to_string(nReserve) + (bLate ? " late" : " first");
                    http_response library = Answer(Written(body, nReserve, bLate, random));
                    CPPUNIT_ASSERT_MESSAGE(strCase, ReadAnswerBody(library) == body);
                    http_response taken = Answer(Written(body, nReserve, bLate, random));
                    const QByteArray bytes = ReadAnswerBytes(taken);
                    CPPUNIT_ASSERT_MESSAGE(strCase, Bytes(bytes.begin(), bytes.end()) == body);
                    // Taken once: nothing is left to read.
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, size_t(0), ReadAnswerBody(taken).size());
                }
            }
        }
    }

    void testReadsAgainstAPlainPosition()
    {
        std::mt19937 random(5403);
        for (int nRound = 0; nRound < 50; ++nRound) {
            const Bytes body = Generate(random() % 3000, random);
            const auto pBuffer = Written(body, 0, false, random);
            concurrency::streams::streambuf<uint8_t> buffer(pBuffer);
            const int nEof = std::char_traits<char>::eof();
            size_t nPos = 0;
            const auto at = [&](size_t n) { return n < body.size() ? int(body[n]) : nEof; };
            for (int nStep = 0; nStep < 400; ++nStep) {
                const std::string strCase = "round " + std::to_string(nRound) + " step " + std::to_string(nStep);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, body.size() - nPos, buffer.in_avail());
                switch (random() % 7) {
                case 0:
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, at(nPos), int(buffer.getc().get()));
                    break;
                case 1:
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, at(nPos), int(buffer.sbumpc()));
                    nPos = std::min(nPos + 1, body.size());
                    break;
                case 2:
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, at(nPos), int(buffer.bumpc().get()));
                    nPos = std::min(nPos + 1, body.size());
                    break;
                case 3:
                    nPos = std::min(nPos + 1, body.size());
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, at(nPos), int(buffer.nextc().get()));
                    break;
                case 4:
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nPos > 0 ? int(body[nPos - 1]) : nEof,
                                                 int(buffer.ungetc().get()));
                    nPos = nPos > 0 ? nPos - 1 : 0;
                    break;
                default: {
                    const bool bPeek = random() % 2 == 0;
                    Bytes block(random() % 200);
                    const size_t nExpected = std::min(block.size(), body.size() - nPos);
                    const size_t nRead = bPeek ? buffer.scopy(block.data(), block.size())
                                               : buffer.getn(block.data(), block.size()).get();
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nExpected, nRead);
                    CPPUNIT_ASSERT_MESSAGE(strCase,
                                           std::equal(block.begin(), block.begin() + nRead, body.begin() + nPos));
                    if (!bPeek)
                        nPos += nRead;
                }
                }
            }
        }
    }

    void testWriteContinuesOnTheWritingThread()
    {
        auto pBuffer = std::make_shared<CRestAnswerBuffer>();
        concurrency::streams::streambuf<uint8_t> buffer(pBuffer);
        const unsigned char bytes[3] = {1, 2, 3};
        std::thread::id continued;
        bool bContinued = false;
        buffer.putn_nocopy(bytes, 3).then([&](pplx::task<size_t> written) {
            continued = std::this_thread::get_id();
            bContinued = written.get() == 3;
        });
        CPPUNIT_ASSERT(bContinued);
        CPPUNIT_ASSERT(continued == std::this_thread::get_id());
    }
    // A reader waiting for ever more bytes while a writer thread fills the pinned room in
    // random blocks (the first ones sometimes written before the room was reserved): each wait returns with the bytes in place and unchanged; the whole counts
    // only after End. A body that ends short, goes past the room, or whose exchange fails
    // fails the reader, and the pinned bytes never move; Unpin hands every byte over.
    void testEarlyReaderSeesArrivedBytesInPlace()
    {
        std::mt19937 random(5404);
        enum EEnd { Whole, Short, Longer, Failed };
        for (int nRound = 0; nRound < 40; ++nRound) {
            const EEnd eEnd = EEnd(nRound % 4);
            const size_t nPinned = 1 + random() % 300000;
            const Bytes body = Generate(eEnd == Longer  ? nPinned + 1 + random() % 5000
                                        : eEnd == Short ? random() % nPinned
                                                        : nPinned,
                                        random);
            const std::string strCase = "round " + std::to_string(nRound) + " end " + std::to_string(int(eEnd));
            auto pBuffer = std::make_shared<CRestAnswerBuffer>();
            // The first bytes often come with the header, before the length is reserved.
            const size_t nFirst = nRound % 3 == 0 ? std::min<size_t>(body.size(), random() % 3000) : 0;
            if (nFirst > 0)
                (void)concurrency::streams::streambuf<uint8_t>(pBuffer).putn_nocopy(body.data(), nFirst).get();
            pBuffer->Reserve(nPinned);
            CPPUNIT_ASSERT_MESSAGE(strCase, pBuffer->Pin(nPinned));
            const char* const pPinned = pBuffer->Pinned();
            const unsigned nWriterSeed = unsigned(random());
            std::thread writer([&]() {
                std::mt19937 blocks(nWriterSeed);
                concurrency::streams::streambuf<uint8_t> buffer(pBuffer);
                for (size_t nAt = nFirst; nAt < body.size();) {
                    const size_t nBlock = std::min<size_t>(body.size() - nAt, 1 + blocks() % 20000);
                    (void)buffer.putn_nocopy(body.data() + nAt, nBlock).get();
                    nAt += nBlock;
                    if (blocks() % 3 == 0)
                        std::this_thread::yield();
                }
                pBuffer->End(eEnd == Failed);
            });
            size_t nWant = 0;
            bool bArrived = true;
            while (bArrived && nWant < nPinned) {
                nWant = std::min(nPinned, nWant + 1 + random() % 40000);
                bArrived = pBuffer->WaitFor(nWant);
                if (bArrived)
                    CPPUNIT_ASSERT_MESSAGE(strCase, std::equal(body.begin(), body.begin() + std::ptrdiff_t(nWant),
                                                               reinterpret_cast<const unsigned char*>(pPinned)));
            }
            writer.join();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, eEnd == Whole, bArrived && pBuffer->WaitFor(nPinned));
            CPPUNIT_ASSERT_MESSAGE(strCase, pBuffer->Pinned() == pPinned);
            pBuffer->Unpin();
            http_response answer = Answer(pBuffer);
            const QByteArray bytes = ReadAnswerBytes(answer);
            CPPUNIT_ASSERT_MESSAGE(strCase, Bytes(bytes.begin(), bytes.end()) == body);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRestAnswerBufferTest, "Server");
