#include "BiffWalker.h"

#include "excel/ExcelWorkbook.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <map>

using CellBlock = YExcel::Worksheet::CellTable::RowBlock::CellBlock;

namespace
{
// A cell value of a test row: 'i' integer, 'd' double, 't' wide text, 'n' narrow text,
// 'e' empty.
struct SValue {
    char cKind;
    double dValue = 0;
    const char* pszText = "";
};

void Fill(ExcelCell& cell, const SValue& value)
{
    switch (value.cKind) {
    case 'i': cell.SetInteger(int32_t(value.dValue)); break;
    case 'd': cell.SetDouble(value.dValue); break;
    case 't': cell.SetText(QString::fromUtf8(value.pszText)); break;
    case 'n': cell.SetString(QByteArray(value.pszText)); break;
    default: break;
    }
}

// The records of row 0 after assembly, as "CODE" strings and the holders.
std::vector<std::shared_ptr<CellBlock>> AssembleRow(ExcelWorkbook& workbook, const std::vector<SValue>& values)
{
    workbook.New();
    auto pSheet = workbook.GetWorksheet(0);
    for (size_t i = 0; i < values.size(); ++i)
        Fill(*pSheet->Cell(0, int32_t(i)), values[i]);
    workbook.AssembleRecords();
    return workbook.RecordWorksheets()[0].m_cellTable.m_rowBlocks[0].m_cellBlocks;
}

std::string Kinds(const std::vector<std::shared_ptr<CellBlock>>& holders)
{
    std::string strKinds;
    for (const auto& pHolder : holders) {
        switch (uint16_t(pHolder->Kind())) {
        case CellBlock::Blank::kCode: strKinds += "BLANK "; break;
        case CellBlock::RK::kCode: strKinds += "RK "; break;
        case CellBlock::MulRK::kCode: strKinds += "MULRK "; break;
        case CellBlock::Number::kCode: strKinds += "NUMBER "; break;
        case CellBlock::LabelSST::kCode: strKinds += "LABELSST "; break;
        default: strKinds += "? "; break;
        }
    }
    return strKinds;
}

double DecodeRK(uint32_t nRK)
{
    ExcelCell cell;
    cell.SetRK(nRK);
    return cell.Kind() == ExcelCell::kindInteger ? cell.Integer() : cell.Double();
}

// Position of the first cell record of every row, by a walk over the stream's records.
struct SBlockCheck {
    uint32_t nFirstRowRecord = 0;
    std::vector<uint32_t> firstCellOfRow;
};
} // namespace

class CExcelAssemblyTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CExcelAssemblyTest);
    CPPUNIT_TEST(testRkValues);
    CPPUNIT_TEST(testNumbersOutsideRkGoToNumber);
    CPPUNIT_TEST(testRunRules);
    CPPUNIT_TEST(testSharedStrings);
    CPPUNIT_TEST(testRowBlocksOf33Rows);
    CPPUNIT_TEST(testBlankBlockOffsets);
    CPPUNIT_TEST(testGeneratedGridsOffsetsAndValues);
    CPPUNIT_TEST(testMergedRanges);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRkValues()
    {
        struct SCase {
            const char* pszName;
            SValue value;
            uint32_t nRK;
        };
        const SCase cases[] = {
            {"integer 5", {'i', 5}, 0x00000016},       {"integer -3", {'i', -3}, 0xFFFFFFF6},
            {"double 1.0", {'d', 1.0}, 0x3FF00000},    {"double 8.5", {'d', 8.5}, 0x408A9001},
            {"double -3.75", {'d', -3.75}, 0xC0777001}, {"double 0.1", {'d', 0.1}, 0x40240001},
        };
        ExcelWorkbook workbook;
        for (const SCase& c : cases) {
            const auto holders = AssembleRow(workbook, {c.value});
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("RK "), Kinds(holders));
            const auto* pRK = holders[0]->As<CellBlock::RK>();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nRK, pRK->m_nRK);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.value.dValue, DecodeRK(pRK->m_nRK));
        }
    }

    // 0.333 fails the hundredths test; 123456.78 passes it but its RK form would give
    // 123456.64 back; integers beyond 30 bits have no RK form: all go into NUMBER whole.
    void testNumbersOutsideRkGoToNumber()
    {
        struct SCase {
            const char* pszName;
            SValue value;
            const char* pszKind;
        };
        const SCase cases[] = {
            {"0.333", {'d', 0.333}, "NUMBER "},
            {"123456.78", {'d', 123456.78}, "NUMBER "},
            {"1e300", {'d', 1e300}, "NUMBER "},
            {"largest RK integer", {'i', 536870911}, "RK "},
            {"smallest RK integer", {'i', -536870912}, "RK "},
            {"2^29", {'i', 536870912}, "NUMBER "},
            {"-2^29-1", {'i', -536870913}, "NUMBER "},
            {"int max", {'i', 2147483647}, "NUMBER "},
        };
        ExcelWorkbook workbook;
        for (const SCase& c : cases) {
            const auto holders = AssembleRow(workbook, {c.value});
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszKind), Kinds(holders));
            if (const auto* pNumber = holders[0]->As<CellBlock::Number>())
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.value.dValue, pNumber->m_dValue);
            else
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.value.dValue, DecodeRK(holders[0]->As<CellBlock::RK>()->m_nRK));
        }
    }

    void testRunRules()
    {
        struct SCase {
            const char* pszName;
            std::vector<SValue> values;
            const char* pszKinds;
        };
        const SCase cases[] = {
            {"three doubles", {{'d', 1.5}, {'d', 2.5}, {'d', 3.5}}, "MULRK "},
            {"non-qualifying middle", {{'d', 1.5}, {'d', 0.333}, {'d', 2.5}}, "RK NUMBER RK "},
            {"two non-qualifying", {{'d', 0.333}, {'d', 0.777}}, "NUMBER NUMBER "},
            {"integer beside double", {{'i', 1}, {'d', 2.5}}, "RK RK "},
            {"two integers", {{'i', 1}, {'i', 2}}, "MULRK "},
            {"empty ends a run", {{'i', 1}, {'e'}, {'i', 2}}, "RK BLANK RK "},
            {"text ends a run", {{'d', 1.5}, {'d', 2.5}, {'t', 0, "x"}, {'d', 3.5}}, "MULRK LABELSST RK "},
            {"run then non-qualifying", {{'d', 1.5}, {'d', 2.5}, {'d', 0.333}, {'d', 4.5}, {'d', 5.5}}, "MULRK NUMBER MULRK "},
            {"large integer breaks a run", {{'i', 1}, {'i', 1 << 30}, {'i', 2}}, "RK NUMBER RK "},
        };
        ExcelWorkbook workbook;
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszKinds), Kinds(AssembleRow(workbook, c.values)));

        const auto holders = AssembleRow(workbook, {{'e'}, {'d', 1.5}, {'d', 2.5}, {'d', 3.5}});
        const auto* pMulRK = holders[1]->As<CellBlock::MulRK>();
        CPPUNIT_ASSERT_EQUAL(uint16_t(1), pMulRK->m_nColumn);
        CPPUNIT_ASSERT_EQUAL(uint16_t(3), pMulRK->m_nLastColumn);
        CPPUNIT_ASSERT_EQUAL(size_t(3), pMulRK->m_entries.size());
        CPPUNIT_ASSERT_EQUAL(3.5, DecodeRK(pMulRK->m_entries[2].nRK));
    }

    void testSharedStrings()
    {
        ExcelWorkbook workbook;
        const auto holders =
            AssembleRow(workbook, {{'t', 0, "Plan"}, {'t', 0, "Plan"}, {'n', 0, "Plan"}, {'t', 0, "Other"}, {'n', 0, "Plan"}});
        const auto& sst = workbook.Globals().m_sst;
        CPPUNIT_ASSERT_EQUAL(uint32_t(5), sst.m_nTotal);
        CPPUNIT_ASSERT_EQUAL(uint32_t(3), sst.m_nUnique);
        // The wide "Plan" and the narrow one are separate entries; a wide text whose
        // characters all fit in one byte is written in the compressed form.
        CPPUNIT_ASSERT(!sst.m_strings[0].IsWide());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Plan").toStdString(), sst.m_strings[0].Text().toStdString());
        CPPUNIT_ASSERT(!sst.m_strings[1].IsWide());
        // Beyond one byte a character, the text stays wide; Latin-1 letters are compressed.
        ExcelWorkbook other;
        AssembleRow(other, {{'t', 0, "Gr\u00f6\u00dfe"}, {'t', 0, "\u03a9 Ohm"}});
        const auto& forms = other.Globals().m_sst;
        CPPUNIT_ASSERT(!forms.m_strings[0].IsWide());
        CPPUNIT_ASSERT_EQUAL(uint32_t(3 + 5), forms.m_strings[0].Size());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Gr\u00f6\u00dfe").toStdString(), forms.m_strings[0].Text().toStdString());
        CPPUNIT_ASSERT(forms.m_strings[1].IsWide());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("\u03a9 Ohm").toStdString(), forms.m_strings[1].Text().toStdString());
        const uint32_t expected[] = {0, 0, 1, 2, 1};
        for (size_t i = 0; i < 5; ++i)
            CPPUNIT_ASSERT_EQUAL(expected[i], holders[i]->As<CellBlock::LabelSST>()->m_nSST);
    }

    void testRowBlocksOf33Rows()
    {
        ExcelWorkbook workbook;
        workbook.New();
        workbook.GetWorksheet(0)->Cell(32, 1)->SetInteger(7);
        const QByteArray stream = workbook.BuildStream();
        const YExcel::Worksheet& sheet = workbook.RecordWorksheets()[0];
        CPPUNIT_ASSERT_EQUAL(size_t(2), sheet.m_cellTable.m_rowBlocks.size());
        CPPUNIT_ASSERT_EQUAL(size_t(32), sheet.m_cellTable.m_rowBlocks[0].m_rows.size());
        CPPUNIT_ASSERT_EQUAL(size_t(1), sheet.m_cellTable.m_rowBlocks[1].m_rows.size());
        CPPUNIT_ASSERT_EQUAL(size_t(2), sheet.m_index.m_dbCellPositions.size());
        CPPUNIT_ASSERT_EQUAL(uint32_t(0), sheet.m_index.m_nFirstRow);
        CPPUNIT_ASSERT_EQUAL(uint32_t(33), sheet.m_index.m_nLastRowPlus1);
        CPPUNIT_ASSERT_EQUAL(uint16_t(2), sheet.m_dimensions.m_nLastColumnPlus1);
        for (uint32_t nPosition : sheet.m_index.m_dbCellPositions)
            CPPUNIT_ASSERT_EQUAL(char(0xD7), stream[nPosition]);
    }

    // BLANK cells of 10 bytes: offsets 20 × (rows − 1) first, then 10 × c.
    void testBlankBlockOffsets()
    {
        ExcelWorkbook workbook;
        workbook.New();
        workbook.GetWorksheet(0)->Cell(4, 2);
        workbook.BuildStream();
        const auto& block = workbook.RecordWorksheets()[0].m_cellTable.m_rowBlocks[0];
        const std::vector<uint16_t> expected = {80, 30, 30, 30, 30};
        CPPUNIT_ASSERT(block.m_dbCell.m_cellOffsets == expected);
        CPPUNIT_ASSERT_EQUAL(uint32_t(5 * 20 + 15 * 10), block.m_dbCell.m_nRowOffset);
    }

    // Random grids of every cell kind: INDEX and DBCELL agree with a walk over the
    // written records, and loading the record worksheet gives every value back.
    void testGeneratedGridsOffsetsAndValues()
    {
        QRandomGenerator random(2027);
        for (int nRound = 0; nRound < 30; ++nRound) {
            ExcelWorkbook workbook;
            workbook.New();
            auto pSheet = workbook.GetWorksheet(0);
            const int nRows = random.bounded(1, 100);
            const int nColumns = random.bounded(1, 12);
            for (int r = 0; r < nRows; ++r) {
                for (int c = 0; c < nColumns; ++c) {
                    ExcelCell* pCell = pSheet->Cell(r, c);
                    switch (random.bounded(6)) {
                    case 0: break;
                    case 1: pCell->SetInteger(int32_t(random.generate()) >> random.bounded(32)); break;
                    case 2: pCell->SetDouble(random.bounded(2000) / 4.0 - 250); break;
                    case 3: pCell->SetDouble((random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-5, 12))); break;
                    case 4: {
                        // Plain, Latin-1 and wider characters.
                        static const char16_t* const pszHeads[] = {u"t", u"\u00e9", u"\u03a9"};
                        pCell->SetText(QString::fromUtf16(pszHeads[random.bounded(3)]) + QString::number(random.bounded(20)));
                        break;
                    }
                    default: pCell->SetString(QByteArray("n") + QByteArray::number(random.bounded(20))); break;
                    }
                    pCell->SetXFIndex(uint32_t(random.bounded(21)));
                }
            }
            const QByteArray stream = workbook.BuildStream();
            const YExcel::Worksheet& sheet = workbook.RecordWorksheets()[0];
            const uint32_t nSheetStart = workbook.Globals().m_boundSheets[0].m_nPosition;

            // Walk the worksheet's records.
            std::vector<SBlockCheck> blocks;
            std::map<int, uint32_t> firstCellOfRow;
            std::vector<uint32_t> dbCells;
            bool bInBlock = false;
            for (const SBiffRecord& record : SplitRecords(stream.mid(nSheetStart))) {
                const uint32_t nPosition = nSheetStart + record.nPosition;
                if (record.nCode == 0x0208 && !bInBlock) {
                    blocks.push_back({nPosition, {}});
                    bInBlock = true;
                } else if (record.nCode == 0x00D7) {
                    dbCells.push_back(nPosition);
                    CPPUNIT_ASSERT_EQUAL(nPosition - blocks.back().nFirstRowRecord, record.U32(0));
                    // Rebuild each row's first cell from the stored offsets.
                    uint32_t nCell = blocks.back().nFirstRowRecord + 20;
                    for (int k = 0; 4 + 2 * k < record.data.size(); ++k) {
                        nCell += record.U16(4 + 2 * k);
                        blocks.back().firstCellOfRow.push_back(nCell);
                    }
                    bInBlock = false;
                } else if (record.nCode != 0x0208 && bInBlock) {
                    const int nRow = record.U16(0);
                    if (!firstCellOfRow.count(nRow))
                        firstCellOfRow[nRow] = nPosition;
                }
            }
            CPPUNIT_ASSERT(dbCells == sheet.m_index.m_dbCellPositions);
            for (size_t b = 0; b < blocks.size(); ++b) {
                for (size_t k = 0; k < blocks[b].firstCellOfRow.size(); ++k)
                    CPPUNIT_ASSERT_EQUAL(firstCellOfRow[int(b * 32 + k)], blocks[b].firstCellOfRow[k]);
            }

            ExcelWorksheet loaded(workbook, 0);
            loaded.LoadCells(sheet, workbook.Globals().m_sst.m_strings);
            CPPUNIT_ASSERT_EQUAL(nRows, loaded.RowCount());
            CPPUNIT_ASSERT_EQUAL(nColumns, loaded.ColumnCount());
            for (int r = 0; r < nRows; ++r) {
                for (int c = 0; c < nColumns; ++c) {
                    const ExcelCell& before = pSheet->At(r, c);
                    const ExcelCell& after = loaded.At(r, c);
                    CPPUNIT_ASSERT_EQUAL(before.XFIndex(), after.XFIndex());
                    switch (before.Kind()) {
                    case ExcelCell::kindInteger:
                    case ExcelCell::kindDouble: {
                        const double dBefore = before.Kind() == ExcelCell::kindInteger ? before.Integer() : before.Double();
                        const double dAfter = after.Kind() == ExcelCell::kindInteger ? after.Integer() : after.Double();
                        CPPUNIT_ASSERT_EQUAL(dBefore, dAfter);
                        break;
                    }
                    case ExcelCell::kindWideText: {
                        // The format tells texts apart only by their characters: a wide text
                        // whose characters all fit in one byte comes back in the narrow form
                        // (one Latin-1 byte a character), any other wide.
                        const QString& strText = before.WideText();
                        const bool bOneByte = std::all_of(strText.begin(), strText.end(),
                                                          [](QChar ch) { return ch.unicode() <= 0xFF; });
                        CPPUNIT_ASSERT_EQUAL(int32_t(bOneByte ? ExcelCell::kindNarrowText : ExcelCell::kindWideText),
                                             after.Kind());
                        const QString strAfter =
                            bOneByte ? QString::fromLatin1(after.NarrowText()) : after.WideText();
                        CPPUNIT_ASSERT(strText == strAfter);
                        break;
                    }
                    default:
                        CPPUNIT_ASSERT_EQUAL(before.Kind(), after.Kind());
                        CPPUNIT_ASSERT(before.WideText() == after.WideText());
                        CPPUNIT_ASSERT(before.NarrowText() == after.NarrowText());
                        break;
                    }
                }
            }
        }
    }

    void testMergedRanges()
    {
        ExcelWorkbook workbook;
        workbook.New();
        auto pSheet = workbook.GetWorksheet(0);
        pSheet->Cell(3, 5)->SetMerged(2, 3);
        pSheet->Cell(0, 1)->SetMerged(1, 2);
        workbook.AssembleRecords();
        const auto& ranges = workbook.RecordWorksheets()[0].m_mergedCells;
        CPPUNIT_ASSERT_EQUAL(size_t(2), ranges.size());
        const YExcel::Worksheet::MergedCells::MergedCell first{0, 0, 1, 2};
        const YExcel::Worksheet::MergedCells::MergedCell second{3, 4, 5, 7};
        CPPUNIT_ASSERT(ranges[0] == first);
        CPPUNIT_ASSERT(ranges[1] == second);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CExcelAssemblyTest, "Excel");
