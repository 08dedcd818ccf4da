#include "BiffWalker.h"

#include "excel/ByteCursor.h"
#include "excel/ExcelWorkbook.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

using CellBlock = YExcel::Worksheet::CellTable::RowBlock::CellBlock;

namespace
{
// The first byte at which two streams differ, or -1.
qsizetype FirstDifference(const QByteArray& first, const QByteArray& second)
{
    const qsizetype nCommon = std::min(first.size(), second.size());
    for (qsizetype k = 0; k < nCommon; ++k) {
        if (first[k] != second[k])
            return k;
    }
    return first.size() == second.size() ? -1 : nCommon;
}

// Reads a stream's first worksheet back with the record classes' own Read: the SST, the
// cell records (into one row block) and the merged ranges. False when a record does not
// decode.
bool ReadBack(const QByteArray& stream, YExcel::Workbook::SharedStringTable& sst, YExcel::Worksheet& sheet)
{
    const auto* pBytes = reinterpret_cast<const uint8_t*>(stream.constData());
    const uint32_t nSize = uint32_t(stream.size());
    sheet.m_cellTable.m_rowBlocks.resize(1);
    auto& holders = sheet.m_cellTable.m_rowBlocks[0].m_cellBlocks;
    uint32_t nPos = 0;
    int nBofs = 0;
    while (nPos + 4 <= nSize) {
        const uint16_t nCode = YExcel::GetU16(pBytes + nPos);
        uint32_t nConsumed = 4 + YExcel::GetU16(pBytes + nPos + 2);
        if (nCode == 0x0809) {
            ++nBofs;
        } else if (nCode == YExcel::Workbook::SharedStringTable::kCode) {
            nConsumed = sst.Read(pBytes + nPos, nSize - nPos);
        } else if (nCode == YExcel::Worksheet::MergedCells::kCode) {
            YExcel::Worksheet::MergedCells merged;
            nConsumed = merged.Read(pBytes + nPos, nSize - nPos);
            sheet.m_mergedCells.insert(sheet.m_mergedCells.end(), merged.m_ranges.begin(), merged.m_ranges.end());
        } else if (nBofs == 2) {
            auto pHolder = std::make_shared<CellBlock>();
            pHolder->SetKind(int16_t(nCode));
            if (pHolder->Get()) {
                nConsumed = pHolder->Get()->Read(pBytes + nPos, nSize - nPos);
                holders.push_back(pHolder);
            }
        }
        if (!nConsumed)
            return false;
        nPos += nConsumed;
    }
    return nPos == nSize;
}

// A random text: plain letters, Latin-1 letters, Greek, or characters outside the BMP,
// sometimes long enough to be cut into CONTINUE records.
QString RandomText(QRandomGenerator& random)
{
    static const char16_t* const pszPieces[] = {u"ab", u"\u00e9\u00df", u"\u03a9\u03b2", u"\U0001F600", u"x"};
    const int nPieces = random.bounded(8) == 0 ? random.bounded(1000, 6000) : random.bounded(1, 6);
    const int nStyle = random.bounded(4);
    QString strText;
    for (int k = 0; k < nPieces; ++k)
        strText += QString::fromUtf16(pszPieces[nStyle == 3 ? random.bounded(5) : (nStyle == 0 ? 0 : nStyle)]);
    return strText;
}

std::shared_ptr<ExcelFormula> RandomFormula(QRandomGenerator& random)
{
    auto pFormula = std::make_shared<ExcelFormula>();
    static const int16_t nFollowUps[] = {-1, 0x04BC, 0x0036, 0x0221};
    pFormula->nFollowUp = nFollowUps[random.bounded(4)];
    pFormula->tokens = QByteArray(random.bounded(1, 12), char(random.bounded(256)));
    pFormula->dResult = random.bounded(1000) / 8.0;
    if (pFormula->nFollowUp == 0x04BC) {
        pFormula->nSharedFirstRow = 1;
        pFormula->nSharedLastRow = 3;
        pFormula->nSharedLastColumn = 2;
        pFormula->sharedTokens = QByteArray(3, '\x1E');
    }
    if (random.bounded(2))
        pFormula->strResult = RandomText(random);
    return pFormula;
}

// An equal text in characters of its own.
QString Copy(const QString& strText)
{
    return QString(strText.constData(), strText.size());
}

// Fills a random grid of every cell kind, formats and merged ranges. Texts repeat: as the
// same string in several cells and as equal copies.
void FillRandom(ExcelWorkbook& workbook, QRandomGenerator& random)
{
    workbook.New();
    auto pSheet = workbook.GetWorksheet(0);
    const bool bWide = random.bounded(5) == 0;
    const int nRows = bWide ? random.bounded(1, 5) : random.bounded(1, 130);
    const int nColumns = bWide ? random.bounded(100, 257) : random.bounded(1, 24);
    std::vector<QString> pool;
    for (int k = 0; k < 12; ++k)
        pool.push_back(RandomText(random));
    for (int r = 0; r < nRows; ++r) {
        for (int c = 0; c < nColumns; ++c) {
            ExcelCell* pCell = pSheet->Cell(r, c);
            // Runs of one kind are likely, so MULRK records appear.
            switch (random.bounded(10)) {
            case 0:
                break;
            case 1:
            case 2:
                pCell->SetInteger(int32_t(random.generate()) >> random.bounded(32));
                break;
            case 3:
                pCell->SetDouble(random.bounded(4000) / 4.0 - 500);
                break;
            case 4:
                pCell->SetDouble((random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-6, 14)));
                break;
            case 5:
                pCell->SetText(pool[size_t(random.bounded(int(pool.size())))]);
                break;
            case 6:
                pCell->SetText(Copy(pool[size_t(random.bounded(int(pool.size())))]));
                break;
            case 7:
                pCell->SetText(RandomText(random));
                break;
            case 8:
                pCell->SetString(pool[size_t(random.bounded(int(pool.size())))].toLatin1());
                break;
            default:
                if (random.bounded(10) == 0)
                    pCell->SetFormula(RandomFormula(random));
                else
                    pCell->SetInteger(random.bounded(100));
                break;
            }
            pCell->SetXFIndex(uint32_t(random.bounded(21)));
            if (random.bounded(40) == 0)
                pCell->SetMerged(uint16_t(random.bounded(1, 3)), uint16_t(random.bounded(1, 4)));
        }
    }
}

double Number(const ExcelCell& cell)
{
    return cell.Kind() == ExcelCell::kindInteger ? cell.Integer() : cell.Double();
}

// A text cell's characters; a wide text whose characters all fit in one byte comes back
// in the narrow form.
QString Text(const ExcelCell& cell)
{
    return cell.Kind() == ExcelCell::kindWideText ? cell.WideText() : QString::fromLatin1(cell.NarrowText());
}

// Every cell of the grid against the cell read back.
void CompareCells(const ExcelWorksheet& written, const ExcelWorksheet& read, const std::string& strRound)
{
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strRound, written.RowCount(), read.RowCount());
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strRound, written.ColumnCount(), read.ColumnCount());
    for (int r = 0; r < written.RowCount(); ++r) {
        for (int c = 0; c < written.ColumnCount(); ++c) {
            const ExcelCell& before = written.At(r, c);
            const ExcelCell& after = read.At(r, c);
            const std::string strCell = strRound + " cell " + std::to_string(r) + "," + std::to_string(c);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCell, before.XFIndex(), after.XFIndex());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCell, before.MergedRows(), after.MergedRows());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCell, before.MergedColumns(), after.MergedColumns());
            switch (before.Kind()) {
            case ExcelCell::kindInteger:
            case ExcelCell::kindDouble:
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCell, Number(before), Number(after));
                break;
            case ExcelCell::kindNarrowText:
            case ExcelCell::kindWideText:
                CPPUNIT_ASSERT_MESSAGE(strCell, after.Kind() == ExcelCell::kindNarrowText ||
                                                    after.Kind() == ExcelCell::kindWideText);
                CPPUNIT_ASSERT_MESSAGE(strCell, Text(before) == Text(after));
                break;
            case ExcelCell::kindFormula:
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCell, int32_t(ExcelCell::kindFormula), after.Kind());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCell, before.Formula()->dResult, after.Formula()->dResult);
                CPPUNIT_ASSERT_MESSAGE(strCell, before.Formula()->tokens == after.Formula()->tokens);
                CPPUNIT_ASSERT_MESSAGE(strCell, before.Formula()->strResult == after.Formula()->strResult);
                break;
            default:
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCell, int32_t(ExcelCell::kindEmpty), after.Kind());
                break;
            }
        }
    }
}
} // namespace

class CExcelStreamEncoderTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CExcelStreamEncoderTest);
    CPPUNIT_TEST(testGeneratedGridsAsRecordsWriteThem);
    CPPUNIT_TEST(testTextsAlikeInSampledBytesStayApart);
    CPPUNIT_TEST(testEmptyAndBlankGrids);
    CPPUNIT_TEST_SUITE_END();

public:
    // Random grids: the encoded stream is byte for byte the stream of the record
    // worksheets, and reading it back with the record classes gives every cell.
    void testGeneratedGridsAsRecordsWriteThem()
    {
        QRandomGenerator random(36);
        for (int nRound = 0; nRound < 40; ++nRound) {
            const std::string strRound = "round " + std::to_string(nRound);
            ExcelWorkbook workbook;
            FillRandom(workbook, random);
            const QByteArray encoded = workbook.EncodeStream();
            const uint32_t nEncodedSheet = workbook.Globals().m_boundSheets[0].m_nPosition;
            const QByteArray assembled = workbook.BuildStream();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRound, qsizetype(-1), FirstDifference(encoded, assembled));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRound, workbook.Globals().m_boundSheets[0].m_nPosition, nEncodedSheet);

            YExcel::Workbook::SharedStringTable sst;
            YExcel::Worksheet records;
            CPPUNIT_ASSERT_MESSAGE(strRound, ReadBack(encoded, sst, records));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRound, uint32_t(sst.m_strings.size()), sst.m_nUnique);
            ExcelWorksheet read(workbook, 0);
            read.LoadCells(records, sst.m_strings);
            CompareCells(*workbook.GetWorksheet(0), read, strRound);
        }
    }

    // Long texts are hashed on samples of their characters: two that differ only between
    // the samples still get an SST entry each, and the same string in many cells one.
    void testTextsAlikeInSampledBytesStayApart()
    {
        ExcelWorkbook workbook;
        workbook.New();
        auto pSheet = workbook.GetWorksheet(0);
        QString strFirst(2000, QChar(u'\u0416'));
        QString strSecond = strFirst;
        strSecond[1000] = QChar(u'\u0417');
        for (int r = 0; r < 50; ++r) {
            pSheet->Cell(r, 0)->SetText(strFirst);
            pSheet->Cell(r, 1)->SetText(strSecond);
            pSheet->Cell(r, 2)->SetText(Copy(strSecond));
        }
        const QByteArray encoded = workbook.EncodeStream();
        CPPUNIT_ASSERT_EQUAL(qsizetype(-1), FirstDifference(encoded, workbook.BuildStream()));
        YExcel::Workbook::SharedStringTable sst;
        YExcel::Worksheet records;
        CPPUNIT_ASSERT(ReadBack(encoded, sst, records));
        CPPUNIT_ASSERT_EQUAL(uint32_t(150), sst.m_nTotal);
        CPPUNIT_ASSERT_EQUAL(size_t(2), sst.m_strings.size());
        CPPUNIT_ASSERT(sst.m_strings[0].Text() == strFirst);
        CPPUNIT_ASSERT(sst.m_strings[1].Text() == strSecond);
    }

    // A new workbook's stream (746 bytes) and a grid of blank cells match the record
    // worksheets too.
    void testEmptyAndBlankGrids()
    {
        ExcelWorkbook workbook;
        workbook.New();
        const QByteArray empty = workbook.EncodeStream();
        CPPUNIT_ASSERT_EQUAL(qsizetype(746), empty.size());
        CPPUNIT_ASSERT_EQUAL(qsizetype(-1), FirstDifference(empty, workbook.BuildStream()));
        workbook.GetWorksheet(0)->Cell(40, 0)->SetText(QStringLiteral("x"));
        workbook.GetWorksheet(0)->Cell(40, 0)->SetText(QString());
        CPPUNIT_ASSERT_EQUAL(qsizetype(-1), FirstDifference(workbook.EncodeStream(), workbook.BuildStream()));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CExcelStreamEncoderTest, "Excel");
