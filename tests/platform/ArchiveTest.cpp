#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/ArchiveSpan.h"
#include "platform/DiskFile.h"
#include "platform/FileException.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QByteArray>
#include <QString>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
// The bytes that fWrite puts into a storing archive, as lower-case hex.
QByteArray Written(const std::function<void(CArchive&)>& fWrite, int nBufferSize = 4096)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, nBufferSize);
    fWrite(ar);
    ar.Close();
    return file.GetData();
}

QByteArray Hex(const std::function<void(CArchive&)>& fWrite)
{
    return Written(fWrite).toHex();
}

// The cause of the archive exception that reading the bytes with fRead raises; -1 when
// the read succeeds.
int ReadCause(const QByteArray& bytes, const std::function<void(CArchive&)>& fRead)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    try {
        fRead(ar);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

QString MakeText(qsizetype nLength)
{
    QString strText(nLength, Qt::Uninitialized);
    for (qsizetype i = 0; i < nLength; ++i)
        strText[i] = QChar(char16_t(0x20 + (i * 7919) % 0xFFDF)); // every unit, zero and surrogates too
    if (nLength > 2) {
        strText[0] = QChar(u'\0');
        strText[1] = QChar(char16_t(0xD83D)); // half of a pair survives as it is
    }
    return strText;
}

// Writes and reads a fixed sequence of every form; the damage test reads it back.
void WriteSample(CArchive& ar)
{
    ar << QStringLiteral("VELMORAX-PRJ") << qint32(127);
    ar.WriteInt32Count(3);
    for (int i = 0; i < 3; ++i)
        ar << qint64(i * 1000000007LL) << MakeText(i * 150) << 0.25 * i;
    ar.WriteCount(70000);
    ar.WriteBOOL(true);
    ar.WriteAnsiString(QStringLiteral("Maß €"));
    ar << quint16(0xBEEF) << quint8(7) << MakeText(300);
}

void ReadSample(CArchive& ar)
{
    QString strText;
    qint32 nSchema;
    ar >> strText >> nSchema;
    const int nCount = ar.ReadInt32Count(13);
    for (int i = 0; i < nCount; ++i) {
        qint64 nId;
        double dValue;
        ar >> nId >> strText >> dValue;
    }
    ar.ReadCount(0);
    ar.ReadBOOL();
    ar >> strText;
    quint16 nWord;
    quint8 nByte;
    ar >> nWord >> nByte >> strText;
}
} // namespace

class CArchiveTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CArchiveTest);
    CPPUNIT_TEST(testByteLayouts);
    CPPUNIT_TEST(testTextLengthsRoundTrip);
    CPPUNIT_TEST(testGeneratedTextsAgainstPlainEncoding);
    CPPUNIT_TEST(testGeneratedSpansAgainstPlainWrites);
    CPPUNIT_TEST(testNarrowTexts);
    CPPUNIT_TEST(testCountsAtTheirBorders);
    CPPUNIT_TEST(testNumbersRoundTrip);
    CPPUNIT_TEST(testSchemaBelongsToTheArchive);
    CPPUNIT_TEST(testBadDataIsRefused);
    CPPUNIT_TEST(testRandomDamageIsRefused);
    CPPUNIT_TEST(testGeneratedRecordsAgainstPlainDecoder);
    CPPUNIT_TEST(testMemFileGrowthAndBuffer);
    CPPUNIT_TEST(testMemFileLengthPastEndReadsZeros);
    CPPUNIT_TEST(testDiskFileRoundTrip);
    CPPUNIT_TEST(testLoadingCloseGivesBackReadAhead);
    CPPUNIT_TEST_SUITE_END();

public:
    void testByteLayouts()
    {
        struct SCase {
            const char* pszName;
            std::function<void(CArchive&)> fWrite;
            const char* pszHex;
        };
        const SCase cases[] = {
            {"int32", [](CArchive& ar) { ar << qint32(1); }, "01000000"},
            {"negative int32", [](CArchive& ar) { ar << qint32(-2); }, "feffffff"},
            {"16-bit", [](CArchive& ar) { ar << quint16(0x1234); }, "3412"},
            {"64-bit", [](CArchive& ar) { ar << qint64(0x0102030405060708LL); }, "0807060504030201"},
            {"long is 64-bit", [](CArchive& ar) { ar << long(-1); }, "ffffffffffffffff"},
            {"double", [](CArchive& ar) { ar << 1.0; }, "000000000000f03f"},
            {"float", [](CArchive& ar) { ar << -2.0f; }, "000000c0"},
            {"BOOL",
             [](CArchive& ar) {
                 ar.WriteBOOL(true);
                 ar.WriteBOOL(false);
             },
             "0100000000000000"},
            {"empty text", [](CArchive& ar) { ar << QString(); }, "fffeff00"},
            {"text", [](CArchive& ar) { ar << QStringLiteral("Aä€"); }, "fffeff034100e400ac20"},
            {"narrow text", [](CArchive& ar) { ar.WriteAnsiString(QStringLiteral("€ä")); }, "0280e4"},
            {"count", [](CArchive& ar) { ar.WriteCount(5); }, "0500"},
            {"int32 count", [](CArchive& ar) { ar.WriteInt32Count(5); }, "05000000"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszHex), Hex(c.fWrite).toStdString());

        // The length prefixes of long texts.
        const QByteArray text255 = Written([](CArchive& ar) { ar << QString(255, u'x'); });
        CPPUNIT_ASSERT_EQUAL(std::string("fffeffffff00"), text255.first(6).toHex().toStdString());
        const QByteArray text70000 = Written([](CArchive& ar) { ar << QString(70000, u'x'); });
        CPPUNIT_ASSERT_EQUAL(std::string("fffeffffffff70110100"), text70000.first(10).toHex().toStdString());
    }

    void testTextLengthsRoundTrip()
    {
        struct SCase {
            const char* pszName;
            qsizetype nLength;
            qsizetype nPrefix; // bytes before the code units
        };
        const SCase cases[] = {
            {"0", 0, 4},          {"1", 1, 4},           {"254", 254, 4},        {"255", 255, 6},
            {"256", 256, 6},      {"0xFFFD", 0xFFFD, 6}, {"0xFFFE", 0xFFFE, 10}, {"0xFFFF", 0xFFFF, 10},
            {"70000", 70000, 10},
        };
        for (const SCase& c : cases) {
            const QString strText = MakeText(c.nLength);
            // A small buffer makes the text cross many buffer refills.
            const QByteArray bytes = Written([&](CArchive& ar) { ar << strText << qint32(42); }, 64);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.nPrefix + 2 * c.nLength + 4), bytes.size());
            CMemFile file(bytes);
            CArchive ar(&file, CArchive::load, 64);
            QString strRead;
            qint32 nAfter = 0;
            ar >> strRead >> nAfter;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, strRead == strText);
            // An empty text reads back empty but not null, whatever the target held.
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !strRead.isNull());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 42, int(nAfter));
        }
        CMemFile file(Written([](CArchive& ar) { ar << QString() << QString() << QString() << QString(); }, 64));
        CArchive ar(&file, CArchive::load, 64);
        QString strFilled = QStringLiteral("old");
        QString strNull;
        QString strEmptied(40, QLatin1Char('x'));
        strEmptied.resize(0); // empty, its storage kept
        QString strAgain;
        ar >> strFilled >> strNull >> strEmptied;
        strAgain = strNull;
        ar >> strAgain;
        for (const QString* pRead : {&strFilled, &strNull, &strEmptied, &strAgain}) {
            CPPUNIT_ASSERT(pRead->isEmpty() && !pRead->isNull());
            CPPUNIT_ASSERT_EQUAL(qsizetype(0), pRead->capacity()); // no storage of its own
        }
    }

    // Random runs of texts and integers, written through buffers of every size from a few
    // bytes (each text crosses a refill) to the default, against a plain encoding: the wide
    // mark FF FE FF, the length (one byte below 0xFF, else FF and 16 bits, else FF FF FF and
    // 32 bits), the UTF-16LE code units.
    void testGeneratedTextsAgainstPlainEncoding()
    {
        std::mt19937 random(4242);
        const auto plain = [](const QString& strText) {
            QByteArray bytes("\xff\xfe\xff", 3);
            const quint64 n = quint64(strText.size());
            const auto put = [&bytes](quint64 nValue, int nBytes) {
                for (int i = 0; i < nBytes; ++i)
                    bytes.append(char(quint8(nValue >> (8 * i))));
            };
            if (n < 0xFF) {
                put(n, 1);
            } else if (n < 0xFFFE) {
                put(0xFF, 1);
                put(n, 2);
            } else {
                put(0xFFFFFF, 3);
                put(n, 4);
            }
            for (const QChar ch : strText)
                put(ch.unicode(), 2);
            return bytes;
        };
        const int bufferSizes[] = {4, 5, 7, 16, 64, 517, 4096};
        for (int nRun = 0; nRun < 200; ++nRun) {
            std::vector<QString> texts;
            QByteArray expected;
            const int nTexts = 1 + int(random() % 40);
            for (int i = 0; i < nTexts; ++i) {
                const unsigned nShape = random() % 10;
                const qsizetype nLength = nShape < 6   ? qsizetype(random() % 20)
                                          : nShape < 9 ? qsizetype(240 + random() % 30)
                                                       : qsizetype(random() % 70000);
                QString strText(nLength, Qt::Uninitialized);
                for (qsizetype k = 0; k < nLength; ++k)
                    strText[k] = QChar(char16_t(random() % 0x10000));
                texts.push_back(strText);
                expected += plain(strText);
                expected.append(char(nRun));
            }
            for (const int nBuffer : bufferSizes) {
                const QByteArray bytes = Written(
                    [&](CArchive& ar) {
                        for (const QString& strText : texts)
                            ar << strText << quint8(nRun);
                    },
                    nBuffer);
                CPPUNIT_ASSERT_MESSAGE("run " + std::to_string(nRun) + " buffer " + std::to_string(nBuffer),
                                       bytes == expected);
                CMemFile file(bytes);
                CArchive ar(&file, CArchive::load, nBuffer);
                for (const QString& strText : texts) {
                    QString strRead;
                    quint8 nMark = 0;
                    ar >> strRead >> nMark;
                    CPPUNIT_ASSERT(strRead == strText);
                    CPPUNIT_ASSERT_EQUAL(int(quint8(nRun)), int(nMark));
                }
            }
        }
    }

    // Records of random values written through spans, between values written one by one,
    // give the bytes of the same values all written one by one, whatever the buffer's size
    // and whether a record fits the span's own memory; the size from WideTextBytes is the
    // size of each text as written.
    void testGeneratedSpansAgainstPlainWrites()
    {
        std::mt19937_64 random(2407);
        struct SValue {
            int nKind = 0; // 0-3 integers of 1, 2, 4, 8 bytes, 4 double, 5 float, 6 text, 7 texts
            quint64 nBits = 0;
            std::vector<QString> texts;
        };
        const auto randomText = [&random]() {
            const unsigned nShape = unsigned(random() % 40);
            const qsizetype nLength = nShape < 20   ? 0
                                      : nShape < 32 ? qsizetype(random() % 20)
                                      : nShape < 38 ? qsizetype(250 + random() % 10)
                                      : nShape < 39 ? qsizetype(0xFFFC + random() % 5)
                                                    : qsizetype(random() % 70000);
            QString strText(nLength, QChar(char16_t(random() % 0x10000)));
            for (int k = 0; k < 8 && nLength > 0; ++k)
                strText[qsizetype(random() % quint64(nLength))] = QChar(char16_t(random() % 0x10000));
            return strText;
        };
        const auto putPlain = [](CArchive& ar, const SValue& value) {
            switch (value.nKind) {
            case 0:
                ar << quint8(value.nBits);
                break;
            case 1:
                ar << qint16(value.nBits);
                break;
            case 2:
                ar << quint32(value.nBits);
                break;
            case 3:
                ar << qint64(value.nBits);
                break;
            case 4:
                ar << std::bit_cast<double>(value.nBits);
                break;
            case 5:
                ar << std::bit_cast<float>(quint32(value.nBits));
                break;
            default:
                for (const QString& strText : value.texts)
                    ar << strText;
                break;
            }
        };
        const auto putSpan = [](CArchiveSpan& out, const SValue& value) {
            switch (value.nKind) {
            case 0:
                out << quint8(value.nBits);
                break;
            case 1:
                out << qint16(value.nBits);
                break;
            case 2:
                out << quint32(value.nBits);
                break;
            case 3:
                out << qint64(value.nBits);
                break;
            case 4:
                out << std::bit_cast<double>(value.nBits);
                break;
            case 5:
                out << std::bit_cast<float>(quint32(value.nBits));
                break;
            case 6:
                out << value.texts.front();
                break;
            default:
                out.PutTexts(value.texts.data(), value.texts.data() + value.texts.size());
                break;
            }
        };
        const auto bytesOf = [](const SValue& value) -> qint64 {
            static const qint64 sizes[] = {1, 2, 4, 8, 8, 4};
            if (value.nKind < 6)
                return sizes[value.nKind];
            return CArchiveSpan::TextsBytes(value.texts.data(), value.texts.data() + value.texts.size());
        };
        for (int nRun = 0; nRun < 150; ++nRun) {
            // Records; a record of one value is written one by one when it is not a span.
            std::vector<std::pair<bool, std::vector<SValue>>> records(size_t(1 + random() % 12));
            for (auto& [bSpan, values] : records) {
                bSpan = random() % 3 != 0;
                values.resize(size_t(1 + random() % 30));
                for (SValue& value : values) {
                    value.nKind = int(random() % 8);
                    value.nBits = random();
                    if (value.nKind == 6)
                        value.texts.push_back(randomText());
                    if (value.nKind == 7)
                        for (int i = int(random() % 22); i > 0; --i)
                            value.texts.push_back(randomText());
                }
            }
            for (const int nBuffer : {16, 64, 4096}) {
                const QByteArray expected = Written(
                    [&](CArchive& ar) {
                        for (const auto& record : records)
                            for (const SValue& value : record.second)
                                putPlain(ar, value);
                    },
                    nBuffer);
                const QByteArray bytes = Written(
                    [&](CArchive& ar) {
                        for (const auto& [bSpan, values] : records) {
                            if (!bSpan) {
                                for (const SValue& value : values)
                                    putPlain(ar, value);
                                continue;
                            }
                            qint64 nBytes = 0;
                            for (const SValue& value : values)
                                nBytes += bytesOf(value);
                            CArchiveSpan out(nBytes);
                            for (const SValue& value : values)
                                putSpan(out, value);
                            CPPUNIT_ASSERT_EQUAL(nBytes, out.GetCount());
                            out.WriteTo(ar);
                        }
                    },
                    nBuffer);
                CPPUNIT_ASSERT_MESSAGE("run " + std::to_string(nRun) + " buffer " + std::to_string(nBuffer),
                                       bytes == expected);
            }
            for (const auto& record : records) {
                for (const SValue& value : record.second) {
                    for (const QString& strText : value.texts) {
                        const qint64 nWritten = Written([&](CArchive& ar) { ar << strText; }).size();
                        CPPUNIT_ASSERT_EQUAL(nWritten, CArchiveSpan::WideTextBytes(quint64(strText.size())));
                    }
                }
            }
        }
        // The length forms at their borders.
        const std::pair<quint64, qint64> borders[] = {{0, 4},
                                                      {0xFE, 4 + 0x1FC},
                                                      {0xFF, 6 + 0x1FE},
                                                      {0xFFFD, 6 + 0x1FFFA},
                                                      {0xFFFE, 10 + 0x1FFFC},
                                                      {0xFFFFFFFEull, 10 + 0x1FFFFFFFCll},
                                                      {0xFFFFFFFFull, 18 + 0x1FFFFFFFEll}};
        for (const auto& [nLength, nBytes] : borders)
            CPPUNIT_ASSERT_EQUAL(nBytes, CArchiveSpan::WideTextBytes(nLength));
    }

    void testNarrowTexts()
    {
        struct SCase {
            const char* pszName;
            QByteArray bytes;
            const char16_t* pszExpected;
        };
        const SCase cases[] = {
            {"umlauts and euro", QByteArray::fromHex("054de472df80"), u"Märß€"},
            {"bytes 0x80-0x9F", QByteArray::fromHex("068a8c9f99858e"), u"ŠŒŸ™…Ž"},
            {"bytes without character", QByteArray::fromHex("03818d9d"), u"\u0081\u008d\u009d"},
            {"Latin-1 above 0x9F", QByteArray::fromHex("03a0ffd6"), u"\u00a0ÿÖ"},
            {"empty", QByteArray::fromHex("00"), u""},
        };
        for (const SCase& c : cases) {
            CMemFile file(c.bytes);
            CArchive ar(&file, CArchive::load);
            QString strRead;
            ar >> strRead;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromUtf16(c.pszExpected).toStdString(),
                                         strRead.toStdString());
        }

        // Narrow lengths escalate like wide ones: 300 bytes take 0xFF and a 16-bit length.
        const QString strLong = QString(300, u'ü');
        const QByteArray bytes = Written([&](CArchive& ar) { ar.WriteAnsiString(strLong); });
        CPPUNIT_ASSERT_EQUAL(std::string("ff2c01fc"), bytes.first(4).toHex().toStdString());
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        QString strRead;
        ar >> strRead;
        CPPUNIT_ASSERT(strRead == strLong);

        // Characters outside the code page become "?".
        CPPUNIT_ASSERT_EQUAL(std::string("033f3f61"),
                             Hex([](CArchive& ar) { ar.WriteAnsiString(QString::fromUtf16(u"日😀a")); }).toStdString());
    }

    void testCountsAtTheirBorders()
    {
        struct SCase {
            const char* pszName;
            quint64 nCount;
            const char* pszHex;
        };
        const SCase cases[] = {
            {"0", 0, "0000"},
            {"0xFFFE", 0xFFFE, "feff"},
            {"0xFFFF", 0xFFFF, "ffffffff0000"},
            {"0x10000", 0x10000, "ffff00000100"},
            {"0xFFFFFFFE", 0xFFFFFFFEu, "fffffeffffff"},
            {"0xFFFFFFFF", 0xFFFFFFFFu, "ffffffffffffffffffff00000000"},
            {"2^32", quint64(1) << 32, "ffffffffffff0000000001000000"},
        };
        for (const SCase& c : cases) {
            const QByteArray bytes = Written([&](CArchive& ar) { ar.WriteCount(c.nCount); });
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszHex), bytes.toHex().toStdString());
            quint64 nRead = 0;
            const int nCause = ReadCause(bytes, [&](CArchive& ar) { nRead = ar.ReadCount(0); });
            // Counts beyond reason are refused even when no element follows.
            if (c.nCount <= quint64(CArchive::nMaxCount)) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, -1, nCause);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nCount, nRead);
            } else {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, int(CArchiveException::genericException), nCause);
            }
        }
    }

    void testNumbersRoundTrip()
    {
        const quint64 doubleBits[] = {
            0x0000000000000000ULL,       0x8000000000000000ULL, // +0, -0
            0x7FF0000000000000ULL,       0xFFF0000000000000ULL, // infinities
            0x7FF8000000000123ULL,       0xFFF8000000000000ULL, // quiet NaNs with payload and sign
            0x7FF0000000000001ULL,                              // signalling NaN
            0x0000000000000001ULL,       0x7FEFFFFFFFFFFFFFULL, // smallest denormal, largest
            std::bit_cast<quint64>(0.1),
        };
        const QByteArray bytes = Written([&](CArchive& ar) {
            for (quint64 nBits : doubleBits)
                ar << std::bit_cast<double>(nBits);
            ar << std::numeric_limits<qint64>::min() << std::numeric_limits<quint64>::max();
            ar << std::numeric_limits<qint32>::min() << std::numeric_limits<qint16>::min();
            ar << qint8(-128) << std::bit_cast<float>(0x7FC00001u);
        });
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        for (quint64 nBits : doubleBits) {
            double dValue;
            ar >> dValue;
            CPPUNIT_ASSERT_EQUAL(nBits, std::bit_cast<quint64>(dValue));
        }
        qint64 nMin64;
        quint64 nMax64;
        qint32 nMin32;
        qint16 nMin16;
        qint8 nMin8;
        float fNan;
        ar >> nMin64 >> nMax64 >> nMin32 >> nMin16 >> nMin8 >> fNan;
        CPPUNIT_ASSERT_EQUAL(std::numeric_limits<qint64>::min(), nMin64);
        CPPUNIT_ASSERT_EQUAL(std::numeric_limits<quint64>::max(), nMax64);
        CPPUNIT_ASSERT_EQUAL(std::numeric_limits<qint32>::min(), nMin32);
        CPPUNIT_ASSERT_EQUAL(std::numeric_limits<qint16>::min(), nMin16);
        CPPUNIT_ASSERT_EQUAL(int(-128), int(nMin8));
        CPPUNIT_ASSERT_EQUAL(0x7FC00001u, std::bit_cast<quint32>(fNan));
        CPPUNIT_ASSERT_EQUAL(qint64(0), ar.GetBytesLeft());
    }

    void testSchemaBelongsToTheArchive()
    {
        CMemFile first(QByteArray(8, '\0'));
        CMemFile second(QByteArray(8, '\0'));
        CArchive arFirst(&first, CArchive::load);
        CArchive arSecond(&second, CArchive::load);
        CPPUNIT_ASSERT_EQUAL(CArchive::nSchemaNewest, arFirst.GetSchema());
        arFirst.SetSchema(46);
        CPPUNIT_ASSERT_EQUAL(46u, arFirst.GetSchema());
        CPPUNIT_ASSERT_EQUAL(CArchive::nSchemaNewest, arSecond.GetSchema());
        CArchive arThird(&second, CArchive::load);
        CPPUNIT_ASSERT_EQUAL(CArchive::nSchemaNewest, arThird.GetSchema());
    }

    void testBadDataIsRefused()
    {
        QString strText;
        struct SCase {
            const char* pszName;
            QByteArray bytes;
            std::function<void(CArchive&)> fRead;
            int nCause;
        };
        const auto readText = [&](CArchive& ar) { ar >> strText; };
        const auto readInt32 = [](CArchive& ar) {
            qint32 n;
            ar >> n;
        };
        const SCase cases[] = {
            {"cut int32", QByteArray::fromHex("010203"), readInt32, CArchiveException::endOfFile},
            {"empty", QByteArray(), readText, CArchiveException::endOfFile},
            {"cut wide mark", QByteArray::fromHex("fffe"), readText, CArchiveException::endOfFile},
            {"wide text longer than the data", QByteArray::fromHex("fffeff0a41004200"), readText,
             CArchiveException::endOfFile},
            {"32-bit length, 4 bytes left", QByteArray::fromHex("fffeffffffff0000100041424344"), readText,
             CArchiveException::endOfFile},
            {"64-bit length beyond reason", QByteArray::fromHex("fffeffffffffffffffff0000000000000040"), readText,
             CArchiveException::genericException},
            {"narrow text longer than the data", QByteArray::fromHex("ff0010414243"), readText,
             CArchiveException::endOfFile},
            {"negative record count", QByteArray::fromHex("ffffffff"), [](CArchive& ar) { ar.ReadInt32Count(); },
             CArchiveException::genericException},
            {"record count beyond the data", QByteArray::fromHex("e8030000") + QByteArray(10, 'x'),
             [](CArchive& ar) { ar.ReadInt32Count(4); }, CArchiveException::endOfFile},
            {"framework count beyond the data", QByteArray::fromHex("ffff40420f00"),
             [](CArchive& ar) { ar.ReadCount(1); }, CArchiveException::endOfFile},
            {"count beyond reason", QByteArray::fromHex("ffffffffffffffffffffffffffff"),
             [](CArchive& ar) { ar.ReadCount(0); }, CArchiveException::genericException},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nCause, ReadCause(c.bytes, c.fRead));

        // A record count that fits the data is accepted.
        CPPUNIT_ASSERT_EQUAL(-1, ReadCause(QByteArray::fromHex("02000000") + QByteArray(8, 'x'),
                                           [](CArchive& ar) { ar.ReadInt32Count(4); }));

        // The direction is the archive's.
        CMemFile file;
        CArchive arStore(&file, CArchive::store);
        try {
            qint32 n;
            arStore >> n;
            CPPUNIT_FAIL("reading from a storing archive");
        } catch (const CArchiveException& e) {
            CPPUNIT_ASSERT_EQUAL(int(CArchiveException::writeOnly), e.m_cause);
        }
        CPPUNIT_ASSERT_EQUAL(int(CArchiveException::readOnly),
                             ReadCause(QByteArray(4, 'x'), [](CArchive& ar) { ar << qint32(1); }));
    }

    void testRandomDamageIsRefused()
    {
        const QByteArray sample = Written(WriteSample);
        CPPUNIT_ASSERT_EQUAL(-1, ReadCause(sample, ReadSample));
        std::mt19937 random(20260101);
        int nRefused = 0;
        for (int nRound = 0; nRound < 3000; ++nRound) {
            QByteArray damaged = sample;
            if (nRound % 2 == 0) {
                damaged.truncate(qsizetype(random() % quint32(sample.size())));
            } else {
                for (int nFlip = 0; nFlip < 1 + nRound % 4; ++nFlip) {
                    const qsizetype nAt = qsizetype(random() % quint32(sample.size()));
                    damaged[nAt] = char(damaged[nAt] ^ (1 << (random() % 8)));
                }
            }
            // Every outcome is a completed read or an archive exception; nothing else escapes.
            if (ReadCause(damaged, ReadSample) != -1)
                ++nRefused;
        }
        CPPUNIT_ASSERT(nRefused > 1500);
    }

    // Streams of random records (mostly empty texts, as the model's records are, between
    // short, long and narrow texts, counts with their records, doubles, BOOLs and blocks
    // that the reader skips when they are next, trying a block that differs first) read into
    // targets in every state (null, the shared empty text, allocated empty, holding text)
    // with buffers of many sizes: every value comes back, an empty text read is the shared
    // empty text, and every cut of the stream fails where a plain decoder of the bytes says,
    // with the cause it says (endOfFile, or genericException for a count beyond reason).
    void testGeneratedRecordsAgainstPlainDecoder()
    {
        struct SItem {
            // 0 wide text, 1 narrow text, 2 count and its records, 3 double, 4 BOOL, 5 bad count, 6 block
            int nKind = 0;
            QString strText;
            QByteArray block;
            qint32 nCount = 0;
            qint64 nMinBytes = 1;
            double dValue = 0;
        };
        std::mt19937 random(61717);
        const auto makeItems = [&random]() {
            std::vector<SItem> items;
            const int nItems = 1 + int(random() % 30);
            for (int i = 0; i < nItems; ++i) {
                SItem item;
                const unsigned nShape = random() % 20;
                item.nKind = nShape < 11   ? 0
                             : nShape < 12 ? 1
                             : nShape < 14 ? 2
                             : nShape < 16 ? 3
                             : nShape < 18 ? 4
                                           : 6;
                if (i == nItems - 1 && random() % 6 == 0)
                    item.nKind = 5;
                if (item.nKind == 0) {
                    const unsigned nLength = random() % 4;
                    const qsizetype n = nLength < 2   ? 0
                                        : nLength < 3 ? qsizetype(random() % 12)
                                                      : 250 + qsizetype(random() % 10);
                    item.strText = QString(n, Qt::Uninitialized);
                    for (qsizetype k = 0; k < n; ++k)
                        item.strText[k] = QChar(char16_t(random() % 0x10000));
                } else if (item.nKind == 1) {
                    const qsizetype n = qsizetype(random() % 6);
                    item.strText = QString(n, Qt::Uninitialized);
                    for (qsizetype k = 0; k < n; ++k)
                        item.strText[k] = QChar(char16_t(0x20 + random() % 0x5F));
                } else if (item.nKind == 2) {
                    item.nCount = qint32(random() % 5);
                    item.nMinBytes = 1 + qint64(random() % 4);
                } else if (item.nKind == 3) {
                    item.dValue = std::bit_cast<double>(quint64(random()) << 32 | random());
                } else if (item.nKind == 4) {
                    item.nCount = qint32(random() % 3);
                } else if (item.nKind == 6) {
                    item.block.resize(qsizetype(random() % 40));
                    for (char& ch : item.block)
                        ch = char(random());
                } else if (item.nKind == 5) {
                    item.nCount =
                        random() % 2 ? -1 - qint32(random() % 1000) : qint32(CArchive::nMaxCount + 1 + random() % 1000);
                }
                items.push_back(item);
            }
            return items;
        };
        const auto write = [](CArchive& ar, const std::vector<SItem>& items) {
            for (const SItem& item : items) {
                if (item.nKind == 0) {
                    ar << item.strText;
                } else if (item.nKind == 1) {
                    ar.WriteAnsiString(item.strText);
                } else if (item.nKind == 2) {
                    ar.WriteInt32Count(item.nCount);
                    for (qint64 k = 0; k < item.nCount * item.nMinBytes; ++k)
                        ar << quint8(k);
                } else if (item.nKind == 3) {
                    ar << item.dValue;
                } else if (item.nKind == 4) {
                    ar << qint32(item.nCount);
                } else if (item.nKind == 6) {
                    ar.Write(item.block.constData(), item.block.size());
                } else {
                    ar << item.nCount;
                }
            }
        };
        // The plain decoder: the bytes each record takes; -1 where the bytes up to nEnd do
        // not hold it (endOfFile), -2 for a count beyond reason (genericException).
        const auto plainCause = [](const QByteArray& bytes, qsizetype nEnd, const std::vector<SItem>& items) {
            qsizetype nAt = 0;
            for (const SItem& item : items) {
                qsizetype nNeed = 0;
                if (item.nKind == 0 || item.nKind == 1) {
                    const qsizetype nPrefix = item.nKind == 1 ? 1 : item.strText.size() < 0xFF ? 4 : 6;
                    if (nAt + nPrefix > nEnd)
                        return int(CArchiveException::endOfFile);
                    nNeed = nPrefix + item.strText.size() * (item.nKind == 1 ? 1 : 2);
                } else if (item.nKind == 2 || item.nKind == 5) {
                    if (nAt + 4 > nEnd)
                        return int(CArchiveException::endOfFile);
                    qint32 nCount;
                    std::memcpy(&nCount, bytes.constData() + nAt, 4);
                    if (nCount < 0 || nCount > CArchive::nMaxCount)
                        return int(CArchiveException::genericException);
                    nNeed = 4 + qsizetype(nCount) * item.nMinBytes;
                } else {
                    nNeed = item.nKind == 3 ? 8 : item.nKind == 4 ? 4 : item.block.size();
                }
                if (nAt + nNeed > nEnd)
                    return int(CArchiveException::endOfFile);
                nAt += nNeed;
            }
            return -1;
        };
        const int bufferSizes[] = {16, 17, 23, 64, 4096};
        for (int nRun = 0; nRun < 300; ++nRun) {
            const std::vector<SItem> items = makeItems();
            const QByteArray bytes = Written([&](CArchive& ar) { write(ar, items); });
            for (const int nBuffer : bufferSizes) {
                for (qsizetype nEnd = bytes.size(); nEnd >= 0; nEnd -= nEnd > 40 ? 1 + qsizetype(random() % 17) : 1) {
                    const std::string strCase = "run " + std::to_string(nRun) + " buffer " + std::to_string(nBuffer) +
                                                " cut " + std::to_string(nEnd);
                    QString targets[4] = {QString(), QString(0, Qt::Uninitialized), QStringLiteral("held"),
                                          QStringLiteral("xy")};
                    targets[3].resize(0);
                    CMemFile file(bytes.first(nEnd));
                    CArchive ar(&file, CArchive::load, nBuffer);
                    int nCause = -1;
                    try {
                        int nText = 0;
                        for (const SItem& item : items) {
                            if (item.nKind == 0 || item.nKind == 1) {
                                QString& strTarget = targets[nText++ % 4];
                                ar >> strTarget;
                                CPPUNIT_ASSERT_MESSAGE(strCase, strTarget == item.strText);
                                if (item.strText.isEmpty())
                                    CPPUNIT_ASSERT_MESSAGE(strCase,
                                                           !strTarget.isNull() && !strTarget.data_ptr().d_ptr());
                            } else if (item.nKind == 2 || item.nKind == 5) {
                                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, item.nCount,
                                                             qint32(ar.ReadInt32Count(item.nMinBytes)));
                                for (qint64 k = 0; k < item.nCount * item.nMinBytes; ++k) {
                                    quint8 nByte;
                                    ar >> nByte;
                                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, int(quint8(k)), int(nByte));
                                }
                            } else if (item.nKind == 6) {
                                if (!item.block.isEmpty()) {
                                    QByteArray other = item.block;
                                    other[0] = char(other[0] ^ 0x40);
                                    CPPUNIT_ASSERT_MESSAGE(strCase, !ar.SkipIfNext(other));
                                }
                                const bool bFits = item.block.size() <= nBuffer;
                                if (!ar.SkipIfNext(item.block)) {
                                    CPPUNIT_ASSERT_MESSAGE(strCase, !bFits || nEnd < bytes.size());
                                    QByteArray read(item.block.size(), Qt::Uninitialized);
                                    ar.ReadExact(read.data(), read.size());
                                    CPPUNIT_ASSERT_MESSAGE(strCase, read == item.block);
                                }
                            } else if (item.nKind == 3) {
                                double dValue;
                                ar >> dValue;
                                CPPUNIT_ASSERT_MESSAGE(strCase, std::bit_cast<quint64>(dValue) ==
                                                                    std::bit_cast<quint64>(item.dValue));
                            } else {
                                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, item.nCount != 0, ar.ReadBOOL());
                            }
                        }
                    } catch (const CArchiveException& e) {
                        nCause = e.m_cause;
                    }
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, plainCause(bytes, nEnd, items), nCause);
                }
            }
        }
    }

    void testMemFileGrowthAndBuffer()
    {
        CMemFile file(524288);
        file.Write("abc", 3);
        CPPUNIT_ASSERT_EQUAL(qint64(524288), file.GetBufferSize());
        CPPUNIT_ASSERT_EQUAL(qint64(3), file.GetLength());
        file.Seek(600000, CFile::begin);
        file.Write("z", 1);
        CPPUNIT_ASSERT_EQUAL(qint64(1048576), file.GetBufferSize());
        CPPUNIT_ASSERT_EQUAL(qint64(600001), file.GetLength());
        const QByteArray bytes = file.Detach();
        CPPUNIT_ASSERT_EQUAL(qsizetype(600001), bytes.size());
        CPPUNIT_ASSERT_EQUAL(std::string("abc"), bytes.first(3).toStdString());
        CPPUNIT_ASSERT(bytes.mid(3, 599997).count('\0') == 599997); // the gap reads as zeros
        CPPUNIT_ASSERT_EQUAL(qint64(0), file.GetLength());

        // A fixed buffer over existing bytes: readable, writable in place, not growable.
        CMemFile fixed(QByteArray("hello"));
        char buffer[8] = {};
        CPPUNIT_ASSERT_EQUAL(qint64(5), fixed.Read(buffer, 8));
        CPPUNIT_ASSERT_EQUAL(std::string("hello"), std::string(buffer));
        fixed.SeekToBegin();
        fixed.Write("J", 1);
        CPPUNIT_ASSERT_EQUAL(std::string("Jello"), fixed.GetData().toStdString());
        try {
            fixed.SeekToEnd();
            fixed.Write("!", 1);
            CPPUNIT_FAIL("a fixed memory file grew");
        } catch (const CFileException& e) {
            CPPUNIT_ASSERT_EQUAL(int(CFileException::diskFull), e.m_cause);
        }
        try {
            fixed.Seek(-1, CFile::begin);
            CPPUNIT_FAIL("seek before the start");
        } catch (const CFileException& e) {
            CPPUNIT_ASSERT_EQUAL(int(CFileException::badSeek), e.m_cause);
        }
        fixed.Attach(QByteArray("xy"), 16);
        fixed.SeekToEnd();
        fixed.Write("z", 1);
        CPPUNIT_ASSERT_EQUAL(std::string("xyz"), fixed.GetData().toStdString());
    }

    // A length set past the end, after a shorter one, inside and beyond the grown buffer and
    // through a write past the end: every byte past the old end reads as zero.
    void testMemFileLengthPastEndReadsZeros()
    {
        static const struct {
            const char* pszName;
            qint64 nShortLength;
            qint64 nNewLength;
            bool bByWrite;
        } cases[] = {
            {"inside the buffer", 4, 30, false},
            {"beyond the buffer", 4, 70, false},
            {"to nothing, then beyond", 0, 40, false},
            {"a write past the end", 4, 50, true},
        };
        for (const auto& c : cases) {
            CMemFile file(32);
            file.Write(QByteArray(60, 'a').constData(), 60);
            file.SetLength(c.nShortLength);
            if (c.bByWrite) {
                file.Seek(c.nNewLength - 1, CFile::begin);
                file.Write("b", 1);
            } else {
                file.SetLength(c.nNewLength);
            }
            const QByteArray bytes = file.GetData();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.nNewLength), bytes.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.nShortLength), bytes.count('a'));
            const qsizetype nZeros = c.nNewLength - c.nShortLength - (c.bByWrite ? 1 : 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nZeros, bytes.mid(c.nShortLength, nZeros).count('\0'));
        }
    }

    void testDiskFileRoundTrip()
    {
        const QString strPath = QString::fromLocal8Bit(std::getenv("VELM_TEST_ROOT")) + QStringLiteral("/archive.kpj");
        {
            CDiskFile file(strPath, CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            WriteSample(ar);
            ar.Close();
            file.Close();
        }
        CDiskFile file;
        CPPUNIT_ASSERT(file.Open(strPath, CFile::modeRead));
        CPPUNIT_ASSERT_EQUAL(qint64(Written(WriteSample).size()), file.GetLength());
        CArchive ar(&file, CArchive::load);
        ReadSample(ar);
        CPPUNIT_ASSERT_EQUAL(qint64(0), ar.GetBytesLeft());
        try {
            ar.ReadBOOL();
            CPPUNIT_FAIL("read past the end");
        } catch (const CArchiveException& e) {
            CPPUNIT_ASSERT_EQUAL(int(CArchiveException::endOfFile), e.m_cause);
            CPPUNIT_ASSERT(e.m_strFileName == strPath);
        }

        CDiskFile missing;
        CFileException error;
        CPPUNIT_ASSERT(!missing.Open(strPath + QStringLiteral(".none"), CFile::modeRead, &error));
        CPPUNIT_ASSERT_EQUAL(int(CFileException::fileNotFound), error.m_cause);
        CPPUNIT_ASSERT(!missing.Open(QString::fromLocal8Bit(std::getenv("VELM_TEST_ROOT")), CFile::modeRead, &error));
        CPPUNIT_ASSERT_EQUAL(int(CFileException::accessDenied), error.m_cause);

        // modeNoTruncate keeps the contents.
        CDiskFile append(strPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        CPPUNIT_ASSERT_EQUAL(file.GetLength(), append.GetLength());
    }

    void testLoadingCloseGivesBackReadAhead()
    {
        // A loading archive reads ahead; closing it puts the file where the reading stopped,
        // so a second archive can go on from there.
        const QByteArray bytes = Written([](CArchive& ar) { ar << qint32(1) << QStringLiteral("rest"); });
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        qint32 nFirst;
        ar >> nFirst;
        ar.Close();
        CPPUNIT_ASSERT_EQUAL(qint64(4), file.GetPosition());
        CArchive arRest(&file, CArchive::load);
        QString strRest;
        arRest >> strRest;
        CPPUNIT_ASSERT_EQUAL(std::string("rest"), strRest.toStdString());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CArchiveTest, "Foundation");
