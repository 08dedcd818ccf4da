#include "BiffWalker.h"

#include "excel/ExcelCellFormat.h"
#include "excel/ExcelFormatManager.h"
#include "excel/ExcelWorkbook.h"

#include <cppunit/extensions/HelperMacros.h>

namespace
{
ExcelFont FontOf(uint16_t nWeight, uint16_t nColor)
{
    ExcelFont font;
    font.strName = QStringLiteral("Arial");
    font.nHeight = 200;
    font.nWeight = nWeight;
    font.nColor = nColor;
    return font;
}
} // namespace

class CExcelFormatTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CExcelFormatTest);
    CPPUNIT_TEST(testFontIndicesSkipFour);
    CPPUNIT_TEST(testCellFormats);
    CPPUNIT_TEST(testNumberFormats);
    CPPUNIT_TEST(testManagerReadsExistingFormats);
    CPPUNIT_TEST(testDescriptionCache);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFontIndicesSkipFour()
    {
        ExcelWorkbook workbook;
        workbook.New();
        ExcelFormatManager manager(workbook);
        CPPUNIT_ASSERT_EQUAL(uint32_t(1), manager.RegisterFont(FontOf(700, 0)));
        CPPUNIT_ASSERT_EQUAL(uint32_t(2), manager.RegisterFont(FontOf(400, 2)));
        CPPUNIT_ASSERT_EQUAL(uint32_t(3), manager.RegisterFont(FontOf(700, 2)));
        CPPUNIT_ASSERT_EQUAL(uint32_t(5), manager.RegisterFont(FontOf(400, 4)));
        CPPUNIT_ASSERT_EQUAL(uint32_t(5), manager.RegisterFont(FontOf(400, 4)));
        CPPUNIT_ASSERT_EQUAL(uint32_t(6), manager.RegisterFont(FontOf(400, 7)));
        CPPUNIT_ASSERT_EQUAL(uint32_t(1), manager.RegisterFont(FontOf(700, 0)));
        ExcelFont other = FontOf(700, 0);
        other.strName = QStringLiteral("Arial Black");
        CPPUNIT_ASSERT_EQUAL(uint32_t(7), manager.RegisterFont(other));
        // The default font equals the description of the workbook's first FONT.
        CPPUNIT_ASSERT_EQUAL(uint32_t(0), manager.RegisterFont(FontOf(400, 0x7FFF)));
        CPPUNIT_ASSERT_EQUAL(size_t(7), workbook.Globals().m_fonts.size());
    }

    void testCellFormats()
    {
        ExcelWorkbook workbook;
        workbook.New();
        ExcelFormatManager manager(workbook);
        ExcelCellFormat standard(manager);
        standard.SetAlignment(0x20);
        CPPUNIT_ASSERT_EQUAL(int32_t(0), manager.RegisterCellFormat(standard));
        CPPUNIT_ASSERT_EQUAL(size_t(21), workbook.Globals().m_xfs.size());

        ExcelCellFormat upright(manager);
        upright.SetFontIndex(manager.RegisterFont(FontOf(700, 0)));
        upright.SetAlignment(0x03 | 0x00);
        ExcelCellFormat rotated = upright;
        rotated.SetRotation(90);
        CPPUNIT_ASSERT_EQUAL(int32_t(21), manager.RegisterCellFormat(upright));
        CPPUNIT_ASSERT_EQUAL(int32_t(22), manager.RegisterCellFormat(rotated));
        CPPUNIT_ASSERT_EQUAL(int32_t(21), manager.RegisterCellFormat(upright));
        const YExcel::Workbook::XF& xf = workbook.Globals().m_xfs[22];
        CPPUNIT_ASSERT_EQUAL(uint16_t(1), xf.m_nFont);
        CPPUNIT_ASSERT_EQUAL(uint16_t(0x0078), xf.m_nTypeProtection);
        CPPUNIT_ASSERT_EQUAL(uint8_t(90), xf.m_nRotation);
        CPPUNIT_ASSERT_EQUAL(uint8_t(0), xf.m_nUsedAttributes);
    }

    void testNumberFormats()
    {
        ExcelWorkbook workbook;
        workbook.New();
        ExcelFormatManager manager(workbook);
        CPPUNIT_ASSERT_EQUAL(uint32_t(2), manager.RegisterNumberFormat(QStringLiteral("0.00")));
        CPPUNIT_ASSERT_EQUAL(uint32_t(14), manager.RegisterNumberFormat(QStringLiteral("M/D/YY")));
        CPPUNIT_ASSERT_EQUAL(uint32_t(49), manager.RegisterNumberFormat(QStringLiteral("@")));
        CPPUNIT_ASSERT_EQUAL(uint32_t(44),
                             manager.RegisterNumberFormat(QStringLiteral("_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)")));
        CPPUNIT_ASSERT(workbook.Globals().m_formats.empty());
        CPPUNIT_ASSERT_EQUAL(uint32_t(164), manager.RegisterNumberFormat(QStringLiteral("0.000")));
        CPPUNIT_ASSERT_EQUAL(uint32_t(165), manager.RegisterNumberFormat(QStringLiteral("dd.mm.yyyy")));
        CPPUNIT_ASSERT_EQUAL(uint32_t(164), manager.RegisterNumberFormat(QStringLiteral("0.000")));
        CPPUNIT_ASSERT_EQUAL(size_t(2), workbook.Globals().m_formats.size());

        // Both are written, after the fonts and before the first XF.
        const std::vector<SBiffRecord> records = SplitRecords(workbook.BuildStream());
        CPPUNIT_ASSERT_EQUAL(uint16_t(0x0031), records[2].nCode);
        CPPUNIT_ASSERT_EQUAL(uint16_t(0x041E), records[3].nCode);
        CPPUNIT_ASSERT_EQUAL(uint16_t(164), records[3].U16(0));
        CPPUNIT_ASSERT_EQUAL(uint16_t(0x041E), records[4].nCode);
        CPPUNIT_ASSERT_EQUAL(uint16_t(0x00E0), records[5].nCode);
    }

    void testManagerReadsExistingFormats()
    {
        ExcelWorkbook workbook;
        workbook.New();
        YExcel::Workbook::Format format;
        format.m_nIndex = 170;
        format.m_text = YExcel::String16::Narrow("0.0%");
        workbook.Globals().m_formats.push_back(format);
        format.m_nIndex = 60;
        format.m_text = YExcel::String16::Wide(QStringLiteral("@"));
        workbook.Globals().m_formats.push_back(format);
        ExcelFormatManager manager(workbook);
        CPPUNIT_ASSERT_EQUAL(uint32_t(170), manager.RegisterNumberFormat(QStringLiteral("0.0%")));
        CPPUNIT_ASSERT_EQUAL(uint32_t(60), manager.RegisterNumberFormat(QStringLiteral("@")));
        CPPUNIT_ASSERT_EQUAL(uint32_t(171), manager.RegisterNumberFormat(QStringLiteral("0.0000")));
    }

    void testDescriptionCache()
    {
        ExcelWorkbook workbook;
        workbook.New();
        ExcelFormatManager manager(workbook);
        ExcelCellFormat format(manager);
        ExcelCell cell;
        cell.SetFormat(format);
        CPPUNIT_ASSERT_EQUAL(uint32_t(0), cell.XFIndex());
        CPPUNIT_ASSERT_EQUAL(size_t(21), workbook.Globals().m_xfs.size());

        format.SetFont(FontOf(700, 2));
        format.SetNumberFormat(QByteArray("M/D/YY h:mm"));
        CPPUNIT_ASSERT_EQUAL(int32_t(-1), format.CachedXFIndex());
        CPPUNIT_ASSERT_EQUAL(uint32_t(22), format.NumberFormatIndex());
        cell.SetFormat(format);
        CPPUNIT_ASSERT_EQUAL(uint32_t(21), cell.XFIndex());
        CPPUNIT_ASSERT_EQUAL(int32_t(21), format.CachedXFIndex());
        ExcelCell other;
        other.SetFormat(format);
        CPPUNIT_ASSERT_EQUAL(size_t(22), workbook.Globals().m_xfs.size());
        format.SetFill(0x0007 | (0x41 << 7));
        other.SetFormat(format);
        CPPUNIT_ASSERT_EQUAL(uint32_t(22), other.XFIndex());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CExcelFormatTest, "Excel");
