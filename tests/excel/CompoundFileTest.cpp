#include "BiffWalker.h"

#include "platform/CompoundFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <map>

namespace
{
uint32_t U32(const QByteArray& bytes, qsizetype nAt)
{
    return uint32_t(uint8_t(bytes[nAt])) | (uint32_t(uint8_t(bytes[nAt + 1])) << 8) |
           (uint32_t(uint8_t(bytes[nAt + 2])) << 16) | (uint32_t(uint8_t(bytes[nAt + 3])) << 24);
}

uint16_t U16(const QByteArray& bytes, qsizetype nAt)
{
    return uint16_t(uint8_t(bytes[nAt]) | (uint8_t(bytes[nAt + 1]) << 8));
}

// A compound-file reader as the format describes it: header, DIFAT chain, FAT, the
// directory chain, the mini FAT and the mini stream held by the root entry.
struct SCompoundReader {
    QByteArray file;
    std::vector<uint32_t> fat;
    std::vector<uint32_t> miniFat;
    QByteArray miniStream;
    std::map<QString, QByteArray> streams;
    uint32_t nDifatSectors = 0;

    QByteArray Sector(uint32_t nSector) const { return file.mid(512 + qsizetype(nSector) * 512, 512); }

    QByteArray Chain(uint32_t nStart, const std::vector<uint32_t>& table, int nSize, const QByteArray* pSource) const
    {
        QByteArray data;
        size_t nGuard = 0;
        for (uint32_t n = nStart; n < 0xFFFFFFFA; n = table.at(n)) {
            data += pSource ? pSource->mid(qsizetype(n) * nSize, nSize) : Sector(n);
            CPPUNIT_ASSERT(++nGuard <= table.size());
        }
        return data;
    }

    void Parse()
    {
        CPPUNIT_ASSERT_EQUAL(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), file.left(8));
        CPPUNIT_ASSERT_EQUAL(uint16_t(3), U16(file, 26));
        CPPUNIT_ASSERT_EQUAL(uint16_t(9), U16(file, 30));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), file.size() % 512);
        const uint32_t nFatSectors = U32(file, 44);
        std::vector<uint32_t> fatSectors;
        for (int k = 0; k < 109 && fatSectors.size() < nFatSectors; ++k)
            fatSectors.push_back(U32(file, 76 + 4 * k));
        for (uint32_t d = U32(file, 68); d < 0xFFFFFFFA; ++nDifatSectors) {
            const QByteArray sector = Sector(d);
            for (int k = 0; k < 127 && fatSectors.size() < nFatSectors; ++k)
                fatSectors.push_back(U32(sector, 4 * k));
            d = U32(sector, 508);
        }
        CPPUNIT_ASSERT_EQUAL(U32(file, 72), nDifatSectors);
        for (uint32_t nSector : fatSectors) {
            const QByteArray sector = Sector(nSector);
            for (int k = 0; k < 128; ++k)
                fat.push_back(U32(sector, 4 * k));
        }
        // Every sector of the file is covered by the FAT.
        CPPUNIT_ASSERT(fat.size() >= size_t((file.size() - 512) / 512));
        const QByteArray directory = Chain(U32(file, 48), fat, 512, nullptr);
        const QByteArray miniFatBytes = U32(file, 64) ? Chain(U32(file, 60), fat, 512, nullptr) : QByteArray();
        for (qsizetype k = 0; k + 4 <= miniFatBytes.size(); k += 4)
            miniFat.push_back(U32(miniFatBytes, k));
        CPPUNIT_ASSERT_EQUAL(uint8_t(5), uint8_t(directory[66]));
        miniStream = Chain(U32(directory, 116), fat, 512, nullptr).left(U32(directory, 120));
        const uint32_t nCutoff = U32(file, 56);
        // Walk the sibling tree under the root.
        std::vector<uint32_t> pending = {U32(directory, 76)};
        while (!pending.empty()) {
            const uint32_t nId = pending.back();
            pending.pop_back();
            if (nId == 0xFFFFFFFF)
                continue;
            const qsizetype nAt = qsizetype(nId) * 128;
            QString strName;
            for (int i = 0; i + 2 < U16(directory, nAt + 64); i += 2)
                strName.append(QChar(U16(directory, nAt + i)));
            const uint32_t nSize = U32(directory, nAt + 120);
            const uint32_t nStart = U32(directory, nAt + 116);
            QByteArray data;
            if (nSize == 0)
                data.clear();
            else if (nSize < nCutoff)
                data = Chain(nStart, miniFat, 64, &miniStream).left(nSize);
            else
                data = Chain(nStart, fat, 512, nullptr).left(nSize);
            streams[strName] = data;
            pending.push_back(U32(directory, nAt + 68));
            pending.push_back(U32(directory, nAt + 72));
        }
    }
};

QByteArray RandomBytes(QRandomGenerator& random, qsizetype nSize)
{
    QByteArray bytes(nSize, '\0');
    for (qsizetype i = 0; i < nSize; ++i)
        bytes[i] = char(random.bounded(256));
    return bytes;
}
} // namespace

class CCompoundFileTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCompoundFileTest);
    CPPUNIT_TEST(testStreamSizesAgainstReader);
    CPPUNIT_TEST(testSeveralStreams);
    CPPUNIT_TEST(testDifatForLargeStream);
    CPPUNIT_TEST(testStreamRules);
    CPPUNIT_TEST_SUITE_END();

public:
    // Streams on both sides of the mini-stream cutoff and of sector boundaries.
    void testStreamSizesAgainstReader()
    {
        QTemporaryDir dir;
        QRandomGenerator random(11);
        for (qsizetype nSize : {0, 1, 63, 64, 65, 746, 4095, 4096, 4097, 5000, 512 * 128, 512 * 128 + 1}) {
            const QString strPath = dir.filePath(QStringLiteral("s%1.xls").arg(nSize));
            CCompoundFile file;
            CPPUNIT_ASSERT(file.Create(strPath));
            CPPUNIT_ASSERT(file.CreateStream(QStringLiteral("Workbook")));
            const QByteArray data = RandomBytes(random, nSize);
            CPPUNIT_ASSERT(file.WriteStream(QStringLiteral("Workbook"), data));
            QFile written(strPath);
            CPPUNIT_ASSERT(written.open(QIODevice::ReadOnly));
            SCompoundReader reader;
            reader.file = written.readAll();
            CPPUNIT_ASSERT(reader.file == file.Image());
            reader.Parse();
            CPPUNIT_ASSERT_EQUAL(size_t(1), reader.streams.size());
            CPPUNIT_ASSERT(reader.streams[QStringLiteral("Workbook")] == data);
        }
    }

    void testSeveralStreams()
    {
        QTemporaryDir dir;
        QRandomGenerator random(12);
        CCompoundFile file;
        CPPUNIT_ASSERT(file.Create(dir.filePath(QStringLiteral("many.bin"))));
        std::map<QString, QByteArray> expected;
        const char* names[] = {"Workbook", "A", "Zeta", "SummaryInformation", "b", "Large one"};
        for (const char* pszName : names) {
            const QString strName = QString::fromLatin1(pszName);
            expected[strName] = RandomBytes(random, random.bounded(2) ? random.bounded(4000) : random.bounded(4096, 20000));
            CPPUNIT_ASSERT(file.CreateStream(strName));
        }
        for (const auto& [strName, data] : expected)
            CPPUNIT_ASSERT(file.WriteStream(strName, data));
        SCompoundReader reader;
        reader.file = file.Image();
        reader.Parse();
        CPPUNIT_ASSERT(reader.streams == expected);
    }

    // 109 FAT sectors in the header cover 13952 sectors: the directory, the FAT itself
    // and 13842 sectors of stream; one byte more needs a DIFAT sector.
    void testDifatForLargeStream()
    {
        const qsizetype kLastWithoutDifat = qsizetype(13842) * 512;
        QRandomGenerator random(13);
        for (qsizetype nSize : {kLastWithoutDifat, kLastWithoutDifat + 1, qsizetype(9) * 1024 * 1024}) {
            QTemporaryDir dir;
            CCompoundFile file;
            CPPUNIT_ASSERT(file.Create(dir.filePath(QStringLiteral("large.xls"))));
            CPPUNIT_ASSERT(file.CreateStream(QStringLiteral("Workbook")));
            QByteArray data(nSize, '\0');
            for (qsizetype i = 0; i < nSize; i += 4096)
                data[i] = char(random.bounded(256));
            CPPUNIT_ASSERT(file.WriteStream(QStringLiteral("Workbook"), data));
            SCompoundReader reader;
            reader.file = file.Image();
            reader.Parse();
            CPPUNIT_ASSERT(reader.streams[QStringLiteral("Workbook")] == data);
            CPPUNIT_ASSERT_EQUAL(nSize > kLastWithoutDifat, reader.nDifatSectors > 0);
        }
    }

    void testStreamRules()
    {
        QTemporaryDir dir;
        CCompoundFile file;
        CPPUNIT_ASSERT(!file.CreateStream(QStringLiteral("Workbook")));
        CPPUNIT_ASSERT(!file.Create(QString()));
        CPPUNIT_ASSERT(file.Create(dir.filePath(QStringLiteral("x.xls"))));
        CPPUNIT_ASSERT(!file.WriteStream(QStringLiteral("Workbook"), "data"));
        CPPUNIT_ASSERT(!file.CreateStream(QString(32, QChar(u'n'))));
        CPPUNIT_ASSERT(file.CreateStream(QString(31, QChar(u'n'))));
        CPPUNIT_ASSERT(!QFile::exists(dir.filePath(QStringLiteral("x.xls"))));
        CPPUNIT_ASSERT(!file.Create(dir.path()));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCompoundFileTest, "Excel");
