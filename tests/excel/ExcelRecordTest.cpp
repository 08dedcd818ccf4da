#include "BiffWalker.h"

#include "excel/BOF.h"
#include "excel/YEOF.h"
#include "excel/YExcelWorkbook.h"
#include "excel/YExcelWorksheet.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QRandomGenerator>

using namespace YExcel;
using CellBlock = Worksheet::CellTable::RowBlock::CellBlock;

namespace
{
// A record of raw data that may continue, for the record layer's split rules.
class CRawRecord : public Record
{
public:
    CRawRecord(uint32_t nSize, std::vector<uint32_t> boundaries)
    {
        m_nCode = 0x1234;
        m_data.resize(nSize);
        for (uint32_t i = 0; i < nSize; ++i)
            m_data[i] = uint8_t(i * 7);
        m_nDataSize = nSize;
        m_boundaries = std::move(boundaries);
    }
    uint32_t RecordSize() override { return ContinuedRecordSize(); }
};

template <class T> QByteArray Written(T& record)
{
    QByteArray bytes(qsizetype(record.RecordSize()), '\0');
    const uint32_t nWritten = record.Write(reinterpret_cast<uint8_t*>(bytes.data()));
    CPPUNIT_ASSERT_EQUAL(uint32_t(bytes.size()), nWritten);
    return bytes;
}

// Textbook SST reader: strings continue across CONTINUE records; a string cut at a
// record end goes on after one option byte at the start of the next record.
std::vector<QString> ReadSst(const std::vector<SBiffRecord>& parts, uint32_t& nTotal, uint32_t& nUnique,
                             int* pSplitPairs = nullptr)
{
    size_t nPart = 0;
    int nPos = 0;
    auto byte = [&]() -> uint8_t {
        if (nPos >= parts[nPart].data.size()) {
            ++nPart;
            nPos = 0;
        }
        return uint8_t(parts[nPart].data[nPos++]);
    };
    auto u16 = [&]() { return uint16_t(byte() | (byte() << 8)); };
    nTotal = uint32_t(u16()) | (uint32_t(u16()) << 16);
    nUnique = uint32_t(u16()) | (uint32_t(u16()) << 16);
    std::vector<QString> strings;
    for (uint32_t k = 0; k < nUnique; ++k) {
        // A new string may begin a new part, without an option byte.
        if (nPos >= parts[nPart].data.size()) {
            ++nPart;
            nPos = 0;
        }
        const uint16_t nCount = u16();
        bool bWide = byte() & 1;
        QString strText;
        for (uint16_t i = 0; i < nCount; ++i) {
            if (nPos >= parts[nPart].data.size()) {
                ++nPart;
                nPos = 0;
                bWide = byte() & 1;
                if (pSplitPairs && !strText.isEmpty() && strText.back().isHighSurrogate())
                    ++*pSplitPairs;
            }
            strText.append(bWide ? QChar(u16()) : QChar(byte()));
        }
        strings.push_back(strText);
    }
    return strings;
}
} // namespace

class CExcelRecordTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CExcelRecordTest);
    CPPUNIT_TEST(testEofAndBofBytes);
    CPPUNIT_TEST(testContinuedRecordSplits);
    CPPUNIT_TEST(testString8Sheet1);
    CPPUNIT_TEST(testStyleAndBoundSheet);
    CPPUNIT_TEST(testFormatWrittenFrom164);
    CPPUNIT_TEST(testNewGlobals);
    CPPUNIT_TEST(testCellRecordBytes);
    CPPUNIT_TEST(testMergedCellsRecords);
    CPPUNIT_TEST(testEmptyWorksheet);
    CPPUNIT_TEST(testSstExactlyFull);
    CPPUNIT_TEST(testSstElevenBytesLeft);
    CPPUNIT_TEST(testSstWideTwelveBytesLeft);
    CPPUNIT_TEST(testSstLongWideString);
    CPPUNIT_TEST(testSstKeepsSurrogatePairsWhole);
    CPPUNIT_TEST(testSstGeneratedAgainstReader);
    CPPUNIT_TEST(testRecordsReadBack);
    CPPUNIT_TEST_SUITE_END();

public:
    void testEofAndBofBytes()
    {
        YEOF eof;
        CPPUNIT_ASSERT_EQUAL(QByteArray("0A 00 00 00"), Hex(Written(eof)));
        BOF bof(BOF::kWorkbookGlobals);
        CPPUNIT_ASSERT_EQUAL(QByteArray("09 08 10 00 00 06 05 00 A0 19 CD 07 C9 C0 00 00 06 03 00 00"), Hex(Written(bof)));
        BOF sheet(BOF::kWorksheet);
        CPPUNIT_ASSERT_EQUAL(uint32_t(20), sheet.RecordSize());
        CPPUNIT_ASSERT_EQUAL(char(0x10), Written(sheet)[6]);
    }

    void testContinuedRecordSplits()
    {
        struct SCase {
            const char* pszName;
            uint32_t nSize;
            std::vector<uint32_t> boundaries;
            std::vector<int> parts;
            uint32_t nRecordSize;
        };
        const SCase cases[] = {
            {"8224 bytes", 8224, {}, {8224}, 8228},
            {"8225 bytes", 8225, {}, {8224, 1}, 8233},
            {"two full parts and a byte", 2 * 8224 + 1, {}, {8224, 8224, 1}, 2 * 8224 + 1 + 12},
            {"boundaries 100 and 8300", 9000, {100, 8300}, {100, 8200, 700}, 9012},
            {"empty", 0, {}, {0}, 4},
        };
        for (const SCase& c : cases) {
            CRawRecord record(c.nSize, c.boundaries);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nRecordSize, record.RecordSize());
            const QByteArray bytes = Written(record);
            const std::vector<SBiffRecord> records = SplitRecords(bytes);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.parts.size(), records.size());
            QByteArray joined;
            for (size_t k = 0; k < records.size(); ++k) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, k == 0 ? uint16_t(0x1234) : uint16_t(0x003C), records[k].nCode);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.parts[k], int(records[k].data.size()));
                joined += records[k].data;
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, joined == QByteArray(reinterpret_cast<const char*>(record.m_data.constData()),
                                                                   record.m_data.size()));
        }
    }

    void testString8Sheet1()
    {
        String8 text;
        text.SetNarrow("Sheet1");
        QByteArray bytes(qsizetype(text.Size()), '\0');
        text.Write(reinterpret_cast<uint8_t*>(bytes.data()));
        CPPUNIT_ASSERT_EQUAL(QByteArray("06 00 53 68 65 65 74 31"), Hex(bytes));
        text.SetWide(QStringLiteral("Ab"));
        CPPUNIT_ASSERT_EQUAL(uint32_t(6), text.Size());
        CPPUNIT_ASSERT(text.m_strNarrow.isEmpty());
    }

    void testStyleAndBoundSheet()
    {
        Workbook::Style style;
        CPPUNIT_ASSERT_EQUAL(QByteArray("93 02 04 00 00 80 00 FF"), Hex(Written(style)));
        Workbook::BoundSheet sheet;
        sheet.m_nPosition = 658;
        CPPUNIT_ASSERT_EQUAL(uint32_t(14), sheet.DataSize());
        CPPUNIT_ASSERT_EQUAL(QByteArray("85 00 0E 00 92 02 00 00 00 00 06 00 53 68 65 65 74 31"), Hex(Written(sheet)));
        Workbook::Style named;
        named.m_nXF = 0x0010;
        named.m_name = String16::Narrow("Mine");
        CPPUNIT_ASSERT_EQUAL(QByteArray("93 02 09 00 10 00 04 00 00 4D 69 6E 65"), Hex(Written(named)));
    }

    void testFormatWrittenFrom164()
    {
        Workbook globals;
        globals.AddDefaultContent();
        Workbook::Format hidden;
        hidden.m_nIndex = 163;
        Workbook::Format shown;
        shown.m_nIndex = 164;
        shown.m_text = String16::Wide(QStringLiteral("0.0"));
        globals.m_formats = {hidden, shown};
        QByteArray bytes(qsizetype(globals.RecordSize()), '\0');
        globals.Write(reinterpret_cast<uint8_t*>(bytes.data()));
        const std::vector<SBiffRecord> records = SplitRecords(bytes);
        std::vector<uint16_t> codes;
        for (const SBiffRecord& record : records)
            codes.push_back(record.nCode);
        CPPUNIT_ASSERT_EQUAL(size_t(1), size_t(std::count(codes.begin(), codes.end(), uint16_t(0x041E))));
        const auto itFormat = std::find(codes.begin(), codes.end(), uint16_t(0x041E));
        CPPUNIT_ASSERT_EQUAL(uint16_t(0x0031), *(itFormat - 1));
        CPPUNIT_ASSERT_EQUAL(uint16_t(0x00E0), *(itFormat + 1));
        CPPUNIT_ASSERT_EQUAL(QByteArray("A4 00 03 00 01 30 00 2E 00 30 00"), Hex(records[size_t(itFormat - codes.begin())].data));
    }

    void testNewGlobals()
    {
        Workbook globals;
        globals.AddDefaultContent();
        CPPUNIT_ASSERT_EQUAL(uint32_t(658), globals.RecordSize());
        QByteArray bytes(658, '\0');
        CPPUNIT_ASSERT_EQUAL(uint32_t(658), globals.Write(reinterpret_cast<uint8_t*>(bytes.data())));
        std::vector<uint16_t> expected = {0x0809, 0x003D, 0x0031};
        expected.insert(expected.end(), 21, 0x00E0);
        expected.insert(expected.end(), 6, 0x0293);
        expected.insert(expected.end(), {0x0085, 0x00FC, 0x000A});
        const std::vector<SBiffRecord> records = SplitRecords(bytes);
        CPPUNIT_ASSERT_EQUAL(expected.size(), records.size());
        for (size_t k = 0; k < expected.size(); ++k)
            CPPUNIT_ASSERT_EQUAL(expected[k], records[k].nCode);
        CPPUNIT_ASSERT_EQUAL(QByteArray("78 00 78 00 1F 3B 54 24 38 00 00 00 00 00 01 00 58 02"), Hex(records[1].data));
        CPPUNIT_ASSERT_EQUAL(QByteArray("C8 00 00 00 FF 7F 90 01 00 00 00 00 00 00 05 01 41 00 72 00 69 00 61 00 6C 00"),
                             Hex(records[2].data));
        CPPUNIT_ASSERT_EQUAL(QByteArray("00 00 00 00 F5 FF 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"), Hex(records[3].data));
        CPPUNIT_ASSERT_EQUAL(QByteArray("00 00 00 00 00 00 00 00"), Hex(records[records.size() - 2].data));
    }

    void testCellRecordBytes()
    {
        CellBlock::Blank blank;
        blank.m_nRow = 3;
        blank.m_nColumn = 2;
        blank.m_nXF = 21;
        CPPUNIT_ASSERT_EQUAL(QByteArray("01 02 06 00 03 00 02 00 15 00"), Hex(Written(blank)));

        CellBlock::MulRK mulRK;
        mulRK.m_nRow = 7;
        mulRK.m_nColumn = 2;
        mulRK.m_entries = {{15, 0x16}, {16, 0x3FF00000}, {17, 0x408A9001}};
        mulRK.m_nLastColumn = 4;
        CPPUNIT_ASSERT_EQUAL(uint32_t(24), mulRK.DataSize());
        CPPUNIT_ASSERT_EQUAL(QByteArray("BD 00 18 00 07 00 02 00 0F 00 16 00 00 00 10 00 00 00 F0 3F 11 00 01 90 8A 40 04 00"),
                             Hex(Written(mulRK)));

        CellBlock::Number number;
        number.m_nRow = 1;
        number.m_dValue = 0.333;
        CPPUNIT_ASSERT_EQUAL(QByteArray("03 02 0E 00 01 00 00 00 00 00 1D 5A 64 3B DF 4F D5 3F"), Hex(Written(number)));

        CellBlock::LabelSST label;
        label.m_nColumn = 1;
        label.m_nSST = 0x010203;
        CPPUNIT_ASSERT_EQUAL(QByteArray("FD 00 0A 00 00 00 01 00 00 00 03 02 01 00"), Hex(Written(label)));

        Worksheet::CellTable::RowBlock::Row row;
        row.m_nRow = 5;
        row.m_nLastColumnPlus1 = 4;
        CPPUNIT_ASSERT_EQUAL(QByteArray("08 02 10 00 05 00 00 00 04 00 FF 00 00 00 00 00 00 01 00 00"), Hex(Written(row)));

        Worksheet::Window2 window;
        CPPUNIT_ASSERT_EQUAL(QByteArray("3E 02 12 00 B6 06 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00"), Hex(Written(window)));
    }

    void testMergedCellsRecords()
    {
        for (uint32_t nRanges : {1027u, 1028u}) {
            Worksheet sheet;
            for (uint32_t k = 0; k < nRanges; ++k)
                sheet.m_mergedCells.push_back({uint16_t(k), uint16_t(k), 0, 1});
            QByteArray bytes(qsizetype(sheet.RecordSize()), '\0');
            CPPUNIT_ASSERT_EQUAL(uint32_t(bytes.size()), sheet.Write(reinterpret_cast<uint8_t*>(bytes.data())));
            std::vector<SBiffRecord> merged;
            for (const SBiffRecord& record : SplitRecords(bytes)) {
                if (record.nCode == 0x00E5)
                    merged.push_back(record);
            }
            CPPUNIT_ASSERT_EQUAL(size_t(nRanges == 1027 ? 1 : 2), merged.size());
            CPPUNIT_ASSERT_EQUAL(8218, int(merged[0].data.size()));
            CPPUNIT_ASSERT_EQUAL(uint16_t(1027), merged[0].U16(0));
            if (nRanges == 1028) {
                CPPUNIT_ASSERT_EQUAL(10, int(merged[1].data.size()));
                CPPUNIT_ASSERT_EQUAL(uint16_t(1), merged[1].U16(0));
                CPPUNIT_ASSERT_EQUAL(uint16_t(1027), merged[1].U16(2));
            }
        }
    }

    void testEmptyWorksheet()
    {
        Worksheet sheet;
        CPPUNIT_ASSERT_EQUAL(uint32_t(88), sheet.RecordSize());
        QByteArray bytes(88, '\0');
        sheet.Write(reinterpret_cast<uint8_t*>(bytes.data()));
        const std::vector<SBiffRecord> records = SplitRecords(bytes);
        CPPUNIT_ASSERT_EQUAL(size_t(5), records.size());
        CPPUNIT_ASSERT_EQUAL(uint16_t(0x020B), records[1].nCode);
        CPPUNIT_ASSERT_EQUAL(QByteArray(20, '\0'), records[1].data);
        CPPUNIT_ASSERT_EQUAL(uint16_t(0x0200), records[2].nCode);
        CPPUNIT_ASSERT_EQUAL(QByteArray(14, '\0'), records[2].data);
        CPPUNIT_ASSERT_EQUAL(uint16_t(0x023E), records[3].nCode);
    }

    // Strings adding up to exactly 8224 data bytes: one record, no CONTINUE.
    void testSstExactlyFull()
    {
        Workbook::SharedStringTable sst;
        sst.m_strings = {String16::Narrow(QByteArray(8224 - 8 - 3 - 103, 'a')), String16::Narrow(QByteArray(100, 'b'))};
        sst.m_nUnique = 2;
        CPPUNIT_ASSERT_EQUAL(uint32_t(8224), sst.DataSize());
        CPPUNIT_ASSERT(sst.m_boundaries.empty());
        CPPUNIT_ASSERT_EQUAL(uint32_t(8228), sst.RecordSize());
    }

    void testSstElevenBytesLeft()
    {
        Workbook::SharedStringTable sst;
        const int nFirst = 8224 - 8 - 3 - 11;
        sst.m_strings = {String16::Narrow(QByteArray(nFirst, 'a')), String16::Narrow(QByteArray(20, 'b'))};
        sst.m_nUnique = 2;
        sst.DataSize();
        CPPUNIT_ASSERT_EQUAL(size_t(1), sst.m_boundaries.size());
        CPPUNIT_ASSERT_EQUAL(uint32_t(8213), sst.m_boundaries[0]);
        const std::vector<SBiffRecord> parts = SplitRecords(Written(sst));
        CPPUNIT_ASSERT_EQUAL(size_t(2), parts.size());
        CPPUNIT_ASSERT_EQUAL(8213, int(parts[0].data.size()));
        CPPUNIT_ASSERT_EQUAL(QByteArray("14 00 00 62"), Hex(parts[1].data.left(4)));
        CPPUNIT_ASSERT_EQUAL(23, int(parts[1].data.size()));
    }

    void testSstWideTwelveBytesLeft()
    {
        Workbook::SharedStringTable sst;
        const int nFirst = 8224 - 8 - 3 - 12;
        sst.m_strings = {String16::Narrow(QByteArray(nFirst, 'a')), String16::Wide(QString(10, QChar(u'\u00E9')))};
        sst.m_nUnique = 2;
        const std::vector<SBiffRecord> parts = SplitRecords(Written(sst));
        CPPUNIT_ASSERT_EQUAL(size_t(2), parts.size());
        CPPUNIT_ASSERT_EQUAL(8223, int(parts[0].data.size()));
        CPPUNIT_ASSERT_EQUAL(QByteArray("0A 00 01 E9 00 E9 00 E9 00 E9 00"), Hex(parts[0].data.right(11)));
        CPPUNIT_ASSERT_EQUAL(uint16_t(0x003C), parts[1].nCode);
        CPPUNIT_ASSERT_EQUAL(13, int(parts[1].data.size()));
        CPPUNIT_ASSERT_EQUAL(QByteArray("01 E9 00"), Hex(parts[1].data.left(3)));
    }

    void testSstLongWideString()
    {
        // The string starts a fresh part: a first string fills the record to 11 bytes
        // before its end.
        Workbook::SharedStringTable sst;
        QString strLong;
        for (int i = 0; i < 10000; ++i)
            strLong.append(QChar(0x4E00 + i % 500));
        sst.m_strings = {String16::Narrow(QByteArray(8224 - 8 - 3 - 11, 'a')), String16::Wide(strLong),
                         String16::Narrow("z")};
        sst.m_nUnique = 3;
        sst.m_nTotal = 3;
        const std::vector<SBiffRecord> parts = SplitRecords(Written(sst));
        CPPUNIT_ASSERT_EQUAL(size_t(4), parts.size());
        CPPUNIT_ASSERT_EQUAL(8223, int(parts[1].data.size()));
        CPPUNIT_ASSERT_EQUAL(QByteArray("10 27 01"), Hex(parts[1].data.left(3)));
        CPPUNIT_ASSERT_EQUAL(8223, int(parts[2].data.size()));
        CPPUNIT_ASSERT_EQUAL(char(1), parts[2].data[0]);
        CPPUNIT_ASSERT_EQUAL(3559 + 4, int(parts[3].data.size()));
        CPPUNIT_ASSERT_EQUAL(char(1), parts[3].data[0]);
        CPPUNIT_ASSERT_EQUAL(QByteArray("01 00 00 7A"), Hex(parts[3].data.right(4)));
        uint32_t nTotal = 0, nUnique = 0;
        const std::vector<QString> strings = ReadSst(parts, nTotal, nUnique);
        CPPUNIT_ASSERT(strings[1] == strLong);
    }

    // Strings of characters outside the BMP, shifted by one unit at a time across the
    // record end and across CONTINUE part ends: no part ends between the halves of a pair.
    void testSstKeepsSurrogatePairsWhole()
    {
        const QString strSmile = QString::fromUtf8("\xF0\x9F\x98\x80");
        for (int nShift = 0; nShift < 6; ++nShift) {
            Workbook::SharedStringTable sst;
            QString strLong;
            for (int i = 0; i < 6000; ++i)
                strLong += strSmile;
            sst.m_strings = {String16::Narrow(QByteArray(8100 + nShift, 'a')), String16::Wide(QString(nShift, QChar(u'x')) + strLong)};
            sst.m_nUnique = 2;
            const std::vector<SBiffRecord> parts = SplitRecords(Written(sst));
            CPPUNIT_ASSERT(parts.size() >= 3);
            uint32_t nTotal = 0, nUnique = 0;
            int nSplitPairs = 0;
            const std::vector<QString> strings = ReadSst(parts, nTotal, nUnique, &nSplitPairs);
            CPPUNIT_ASSERT_EQUAL(0, nSplitPairs);
            CPPUNIT_ASSERT(strings[1] == QString(nShift, QChar(u'x')) + strLong);
            for (const SBiffRecord& part : parts)
                CPPUNIT_ASSERT(part.data.size() <= 8224);
        }
    }

    // Random tables of narrow and wide strings of every length class: the written SST
    // parses back with a textbook reader, no part exceeds 8224 bytes, the computed size
    // is the written one, and the record's own read gives the strings back.
    void testSstGeneratedAgainstReader()
    {
        QRandomGenerator random(27);
        for (int nRound = 0; nRound < 40; ++nRound) {
            Workbook::SharedStringTable sst;
            const int nStrings = random.bounded(1, 60);
            std::vector<QString> expected;
            for (int k = 0; k < nStrings; ++k) {
                const int nClass = random.bounded(4);
                const int nLength = nClass == 0 ? random.bounded(0, 8) : nClass == 1 ? random.bounded(0, 300)
                                                                        : random.bounded(2000, 12000);
                const bool bWide = random.bounded(2);
                QString strText;
                for (int i = 0; i < nLength; ++i) {
                    if (bWide && random.bounded(4) == 0)
                        strText.append(QString::fromUtf8("\xF0\x9F\x8C\x8D"));
                    else
                        strText.append(QChar(bWide ? 0x400 + random.bounded(200) : 0x41 + random.bounded(50)));
                }
                expected.push_back(strText);
                sst.m_strings.push_back(bWide ? String16::Wide(strText) : String16::Narrow(strText.toLatin1()));
            }
            sst.m_nUnique = uint32_t(nStrings);
            sst.m_nTotal = uint32_t(nStrings + nRound);
            const QByteArray bytes = Written(sst);
            const std::vector<SBiffRecord> parts = SplitRecords(bytes);
            for (const SBiffRecord& part : parts)
                CPPUNIT_ASSERT(part.data.size() <= 8224);
            uint32_t nTotal = 0, nUnique = 0;
            int nSplitPairs = 0;
            const std::vector<QString> strings = ReadSst(parts, nTotal, nUnique, &nSplitPairs);
            CPPUNIT_ASSERT_EQUAL(0, nSplitPairs);
            CPPUNIT_ASSERT_EQUAL(uint32_t(nStrings + nRound), nTotal);
            CPPUNIT_ASSERT(strings == expected);

            Workbook::SharedStringTable readBack;
            CPPUNIT_ASSERT_EQUAL(uint32_t(bytes.size()),
                                 readBack.Read(reinterpret_cast<const uint8_t*>(bytes.constData()), uint32_t(bytes.size())));
            CPPUNIT_ASSERT_EQUAL(size_t(nStrings), readBack.m_strings.size());
            for (int k = 0; k < nStrings; ++k)
                CPPUNIT_ASSERT(readBack.m_strings[size_t(k)].Text() == expected[size_t(k)]);
            CPPUNIT_ASSERT(Written(readBack) == bytes);
        }
    }

    // Every record class reads back what it wrote; a cut record is refused.
    void testRecordsReadBack()
    {
        auto check = [](Record& written, Record& read) {
            const QByteArray bytes = Written(written);
            const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
            CPPUNIT_ASSERT_EQUAL(uint32_t(bytes.size()), read.Read(p, uint32_t(bytes.size())));
            CPPUNIT_ASSERT(Written(read) == bytes);
            CPPUNIT_ASSERT_EQUAL(uint32_t(0), read.Read(p, uint32_t(bytes.size() - 1)));
        };
        Workbook::Font font;
        font.m_nWeight = 700;
        font.m_name.SetWide(QStringLiteral("Courier"));
        Workbook::Font fontRead;
        check(font, fontRead);
        Workbook::XF xf;
        xf.m_nRotation = 90;
        Workbook::XF xfRead;
        check(xf, xfRead);
        Workbook::Format format;
        format.m_nIndex = 170;
        Workbook::Format formatRead;
        check(format, formatRead);
        CellBlock::Number number;
        number.m_dValue = -2.5e300;
        CellBlock::Number numberRead;
        check(number, numberRead);
        CellBlock::MulRK mulRK;
        mulRK.m_entries = {{1, 2}, {3, 4}};
        mulRK.m_nLastColumn = 1;
        CellBlock::MulRK mulRKRead;
        check(mulRK, mulRKRead);
        CellBlock::Formula formula;
        formula.m_tokens = QByteArray("\x03\x00\x1E\x05\x00", 5);
        formula.m_nFollowUp = int16_t(CellBlock::Formula::ShrFmla1::kCode);
        formula.m_shrFmla1.m_nLastRow = 9;
        formula.m_shrFmla1.m_tokens = QByteArray("\x01\x00\x17", 3);
        formula.m_string.m_strWide = QStringLiteral("result");
        CellBlock::Formula formulaRead;
        check(formula, formulaRead);
        CPPUNIT_ASSERT(formulaRead.m_string.m_strWide == QStringLiteral("result"));
        CPPUNIT_ASSERT_EQUAL(uint16_t(9), formulaRead.m_shrFmla1.m_nLastRow);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CExcelRecordTest, "Excel");
