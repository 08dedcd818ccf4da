#include "foundation/MD5Context.h"
#include "foundation/UuidText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QByteArray>
#include <QSet>

#include <string>

namespace
{
QString DigestOf(const QByteArray& data, int nPiece)
{
    MD5Context context;
    const auto* pData = reinterpret_cast<const unsigned char*>(data.constData());
    const int nSize = int(data.size());
    if (nPiece <= 0) {
        context.Update(pData, uint32_t(nSize));
    } else {
        for (int nDone = 0; nDone < nSize; nDone += nPiece)
            context.Update(pData + nDone, uint32_t(std::min(nPiece, nSize - nDone)));
    }
    unsigned char digest[16];
    context.Final(digest);
    return MD5Context::DigestText(digest);
}

bool IsLowerHex(QChar ch)
{
    return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f');
}
} // namespace

class CMd5Test : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMd5Test);
    CPPUNIT_TEST(testRfc1321Suite);
    CPPUNIT_TEST(testPaddingEdges);
    CPPUNIT_TEST(testPiecewiseEqualsWhole);
    CPPUNIT_TEST(testUuidTextForm);
    CPPUNIT_TEST(testUuidsDiffer);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRfc1321Suite()
    {
        struct SCase {
            const char* pszInput;
            const char* pszDigest;
        };
        static const SCase cases[] = {
            {"", "d41d8cd98f00b204e9800998ecf8427e"},
            {"a", "0cc175b9c0f1b6a831c399e269772661"},
            {"abc", "900150983cd24fb0d6963f7d28e17f72"},
            {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
            {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
            {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
            {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
             "57edf4a22be3c955ac49da2e2107b67a"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string("MD5(\"") + c.pszInput + "\")", std::string(c.pszDigest),
                                         DigestOf(QByteArray(c.pszInput), 0).toStdString());
    }

    void testPaddingEdges()
    {
        // 55 bytes leave exactly room for the length; 56 and 64 need a second padding block.
        struct SCase {
            int nLength;
            const char* pszDigest;
        };
        static const SCase cases[] = {
            {55, "ef1772b6dff9a122358552954ad0df65"}, {56, "3b0c8ac703f828b04c6c197006d17218"},
            {63, "b06521f39153d618550606be297466d5"}, {64, "014842d480b571495a4a0363793f7367"},
            {65, "c743a45e0d2e6a95cb859adae0248435"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.nLength) + " bytes", std::string(c.pszDigest),
                                         DigestOf(QByteArray(c.nLength, 'a'), 0).toStdString());
    }

    void testPiecewiseEqualsWhole()
    {
        QByteArray data;
        for (int i = 0; i < 1000; ++i)
            data.append(char(i * 7 + 3));
        const QString strWhole = DigestOf(data, 0);
        for (int nPiece : {1, 63, 64, 65})
            CPPUNIT_ASSERT_EQUAL_MESSAGE("pieces of " + std::to_string(nPiece), strWhole.toStdString(),
                                         DigestOf(data, nPiece).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("cabe45dcc9ae5b66ba86600cca6b8ba8"),
                             DigestOf(QByteArray(1000, 'a'), 7).toStdString());
    }

    void testUuidTextForm()
    {
        const QString strUuid = CreateUuidText();
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strUuid.toStdString(), qsizetype(36), strUuid.size());
        for (int i = 0; i < 36; ++i) {
            const bool bDash = i == 8 || i == 13 || i == 18 || i == 23;
            CPPUNIT_ASSERT_MESSAGE(strUuid.toStdString() + " at " + std::to_string(i),
                                   bDash ? strUuid[i] == u'-' : IsLowerHex(strUuid[i]));
        }
        // Version 4, RFC 4122 variant.
        CPPUNIT_ASSERT_EQUAL(std::string("4"), QString(strUuid[14]).toStdString());
        CPPUNIT_ASSERT_MESSAGE(strUuid.toStdString(), QStringLiteral("89ab").contains(strUuid[19]));
    }

    void testUuidsDiffer()
    {
        QSet<QString> seen;
        for (int i = 0; i < 1000; ++i) {
            const QString strUuid = CreateUuidText();
            CPPUNIT_ASSERT_MESSAGE("repeated " + strUuid.toStdString(), !seen.contains(strUuid));
            seen.insert(strUuid);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMd5Test, "Foundation");
