#include "BiffWalker.h"

#include "excel/ExcelWorkbook.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace
{
QByteArray ReadFile(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& strPath, const QByteArray& bytes)
{
    QFile file(strPath);
    CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

class CExcelWorkbookTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CExcelWorkbookTest);
    CPPUNIT_TEST(testNewWorkbookStream);
    CPPUNIT_TEST(testGridGrowth);
    CPPUNIT_TEST(testCellLimits);
    CPPUNIT_TEST(testCellSetters);
    CPPUNIT_TEST(testTextCutAt32767);
    CPPUNIT_TEST(testRkDecoding);
    CPPUNIT_TEST(testSaveWithoutSaveAs);
    CPPUNIT_TEST(testSavesGiveIdenticalBytes);
    CPPUNIT_TEST(testOverLimitGridRefused);
    CPPUNIT_TEST(testUnwritableTargets);
    CPPUNIT_TEST(testRepeatedLongTextsFit);
    CPPUNIT_TEST(testReplacedFileKeepsModeAndLink);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { CPPUNIT_ASSERT(m_dir.isValid()); }

    // 658 bytes of globals and an 88-byte worksheet at 658.
    void testNewWorkbookStream()
    {
        ExcelWorkbook workbook;
        workbook.New();
        auto pSheet = workbook.GetWorksheet(0);
        CPPUNIT_ASSERT(pSheet);
        CPPUNIT_ASSERT(!workbook.GetWorksheet(1));
        CPPUNIT_ASSERT_EQUAL(int32_t(0), pSheet->RowCount());
        CPPUNIT_ASSERT_EQUAL(int32_t(0), pSheet->ColumnCount());
        const QByteArray stream = workbook.BuildStream();
        CPPUNIT_ASSERT_EQUAL(746, int(stream.size()));
        const std::vector<SBiffRecord> records = SplitRecords(stream);
        std::vector<uint16_t> codes;
        for (const SBiffRecord& record : records)
            codes.push_back(record.nCode);
        const std::vector<uint16_t> tail = {0x0085, 0x00FC, 0x000A, 0x0809, 0x020B, 0x0200, 0x023E, 0x000A};
        CPPUNIT_ASSERT(std::vector<uint16_t>(codes.end() - 8, codes.end()) == tail);
        const SBiffRecord& boundSheet = records[records.size() - 8];
        CPPUNIT_ASSERT_EQUAL(uint32_t(658), boundSheet.U32(0));
        CPPUNIT_ASSERT_EQUAL(uint32_t(658), records[records.size() - 5].nPosition);
        CPPUNIT_ASSERT_EQUAL(uint16_t(0x0010), records[records.size() - 5].U16(2));
    }

    // Cell (2, 3) makes 3 × 4 cells, written as BLANK records with XF 0.
    void testGridGrowth()
    {
        ExcelWorkbook workbook;
        workbook.New();
        auto pSheet = workbook.GetWorksheet(0);
        pSheet->Cell(2, 3);
        CPPUNIT_ASSERT_EQUAL(int32_t(3), pSheet->RowCount());
        CPPUNIT_ASSERT_EQUAL(int32_t(4), pSheet->ColumnCount());
        pSheet->Cell(0, 0)->SetInteger(1);
        pSheet->Cell(1, 5)->SetInteger(2);
        CPPUNIT_ASSERT_EQUAL(int32_t(6), pSheet->ColumnCount());
        CPPUNIT_ASSERT_EQUAL(int32_t(1), pSheet->At(0, 0).Integer());
        int nBlanks = 0;
        for (const SBiffRecord& record : SplitRecords(workbook.BuildStream())) {
            if (record.nCode == 0x0201) {
                ++nBlanks;
                CPPUNIT_ASSERT_EQUAL(uint16_t(0), record.U16(4));
            }
        }
        CPPUNIT_ASSERT_EQUAL(3 * 6 - 2, nBlanks);
    }

    void testCellLimits()
    {
        ExcelWorkbook workbook;
        workbook.New();
        auto pSheet = workbook.GetWorksheet(0);
        CPPUNIT_ASSERT(!pSheet->Cell(1048577, 0));
        CPPUNIT_ASSERT(!pSheet->Cell(0, 16385));
        CPPUNIT_ASSERT(!pSheet->Cell(-1, 0));
        CPPUNIT_ASSERT(!pSheet->Cell(0, -1));
        CPPUNIT_ASSERT_EQUAL(int32_t(0), pSheet->RowCount());
        CPPUNIT_ASSERT(pSheet->Cell(0, 16384));
        CPPUNIT_ASSERT_EQUAL(int32_t(16385), pSheet->ColumnCount());
        workbook.New();
        pSheet = workbook.GetWorksheet(0);
        CPPUNIT_ASSERT(pSheet->Cell(1048576, 0));
        CPPUNIT_ASSERT_EQUAL(int32_t(1048577), pSheet->RowCount());
    }

    void testCellSetters()
    {
        ExcelCell cell;
        CPPUNIT_ASSERT_EQUAL(int32_t(ExcelCell::kindEmpty), cell.Kind());
        CPPUNIT_ASSERT_EQUAL(uint16_t(1), cell.MergedRows());
        cell.SetText(QStringLiteral("x"));
        CPPUNIT_ASSERT_EQUAL(int32_t(ExcelCell::kindWideText), cell.Kind());
        cell.SetString("y");
        CPPUNIT_ASSERT_EQUAL(int32_t(ExcelCell::kindNarrowText), cell.Kind());
        CPPUNIT_ASSERT(cell.WideText().isEmpty());
        cell.SetText(QString());
        CPPUNIT_ASSERT_EQUAL(int32_t(ExcelCell::kindEmpty), cell.Kind());
        CPPUNIT_ASSERT(cell.NarrowText().isEmpty());

        ExcelWorkbook workbook;
        workbook.New();
        workbook.GetWorksheet(0)->Cell(0, 0)->SetText(QString());
        const std::vector<SBiffRecord> records = SplitRecords(workbook.BuildStream());
        CPPUNIT_ASSERT(std::any_of(records.begin(), records.end(), [](const SBiffRecord& r) { return r.nCode == 0x0201; }));
    }

    void testTextCutAt32767()
    {
        ExcelCell cell;
        cell.SetText(QString(40000, QChar(u'a')));
        CPPUNIT_ASSERT_EQUAL(qsizetype(32767), cell.WideText().size());
        // A surrogate pair across the limit goes whole.
        QString strPair = QString(32766, QChar(u'b')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("c");
        cell.SetText(strPair);
        CPPUNIT_ASSERT_EQUAL(qsizetype(32766), cell.WideText().size());
        cell.SetText(QString(32767, QChar(u'd')));
        CPPUNIT_ASSERT_EQUAL(qsizetype(32767), cell.WideText().size());
        cell.SetString(QByteArray(70000, 'e'));
        CPPUNIT_ASSERT_EQUAL(qsizetype(32767), cell.NarrowText().size());
    }

    void testRkDecoding()
    {
        struct SCase {
            uint32_t nRK;
            int32_t nKind;
            double dValue;
        };
        const SCase cases[] = {
            {0x00000016, ExcelCell::kindInteger, 5},   {0xFFFFFFF6, ExcelCell::kindInteger, -3},
            {0x00000C83, ExcelCell::kindInteger, 8},   {0x00000D4B, ExcelCell::kindDouble, 8.5},
            {0x3FF00000, ExcelCell::kindDouble, 1.0},  {0x408A9001, ExcelCell::kindDouble, 8.5},
            {0xC0777001, ExcelCell::kindDouble, -3.75}, {0x40240001, ExcelCell::kindDouble, 0.1},
        };
        for (const SCase& c : cases) {
            ExcelCell cell;
            cell.SetRK(c.nRK);
            CPPUNIT_ASSERT_EQUAL(c.nKind, cell.Kind());
            CPPUNIT_ASSERT_EQUAL(c.dValue, c.nKind == ExcelCell::kindInteger ? double(cell.Integer()) : cell.Double());
        }
    }

    void testSaveWithoutSaveAs()
    {
        ExcelWorkbook workbook;
        workbook.New();
        CPPUNIT_ASSERT(!workbook.Save());
    }

    void testSavesGiveIdenticalBytes()
    {
        ExcelWorkbook workbook;
        workbook.New();
        auto pSheet = workbook.GetWorksheet(0);
        for (int r = 0; r < 40; ++r) {
            pSheet->Cell(r, 0)->SetText(QStringLiteral("Row %1").arg(r));
            pSheet->Cell(r, 1)->SetInteger(r * 3);
            pSheet->Cell(r, 2)->SetDouble(r / 7.0);
        }
        const QString strFirst = m_dir.filePath(QStringLiteral("first.xls"));
        const QString strSecond = m_dir.filePath(QStringLiteral("second.xls"));
        CPPUNIT_ASSERT(workbook.SaveAs(strFirst));
        const QByteArray first = ReadFile(strFirst);
        CPPUNIT_ASSERT(workbook.Save());
        CPPUNIT_ASSERT(ReadFile(strFirst) == first);
        CPPUNIT_ASSERT(workbook.SaveAs(strSecond));
        CPPUNIT_ASSERT(ReadFile(strSecond) == first);
        CPPUNIT_ASSERT(workbook.BuildStream() == workbook.BuildStream());
        // The file starts with the compound-file signature and no temporary file stays.
        CPPUNIT_ASSERT_EQUAL(QByteArray("D0 CF 11 E0 A1 B1 1A E1"), Hex(first.left(8)));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size());
    }

    // A grid beyond 65536 rows or 256 columns is refused, and an earlier file stays.
    void testOverLimitGridRefused()
    {
        const QString strPath = m_dir.filePath(QStringLiteral("big.xls"));
        WriteFile(strPath, "earlier");
        struct SCase {
            const char* pszName;
            int32_t nRow;
            int32_t nColumn;
            bool bSaved;
        };
        const SCase cases[] = {
            {"65537 rows", 65536, 0, false},
            {"257 columns", 0, 256, false},
            {"65536 rows", 65535, 0, true},
            {"256 columns", 0, 255, true},
        };
        for (const SCase& c : cases) {
            ExcelWorkbook workbook;
            workbook.New();
            workbook.GetWorksheet(0)->Cell(c.nRow, c.nColumn)->SetInteger(1);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bSaved, workbook.SaveAs(strPath));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, !c.bSaved, ReadFile(strPath) == "earlier");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1),
                                         QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size());
        }
    }

    void testUnwritableTargets()
    {
        ExcelWorkbook workbook;
        workbook.New();
        workbook.GetWorksheet(0)->Cell(0, 0)->SetText(QStringLiteral("x"));

        // A folder that does not exist, and a "folder" that is a file.
        CPPUNIT_ASSERT(!workbook.SaveAs(m_dir.filePath(QStringLiteral("missing/book.xls"))));
        WriteFile(m_dir.filePath(QStringLiteral("plain")), "file");
        CPPUNIT_ASSERT(!workbook.SaveAs(m_dir.filePath(QStringLiteral("plain/book.xls"))));
        CPPUNIT_ASSERT(!workbook.Save());

        // A folder nobody may write (root writes everywhere but into /proc).
        const QString strLocked = m_dir.filePath(QStringLiteral("locked"));
        QDir().mkpath(strLocked);
        QFile::setPermissions(strLocked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QString strUnwritable = ::geteuid() == 0 ? QStringLiteral("/proc/book.xls") : strLocked + QStringLiteral("/book.xls");
        CPPUNIT_ASSERT(!workbook.SaveAs(strUnwritable));
        CPPUNIT_ASSERT(!QFile::exists(strUnwritable));
        QFile::setPermissions(strLocked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        CPPUNIT_ASSERT(QDir(strLocked).entryList(QDir::Files | QDir::Hidden).isEmpty());

        // An existing file the user may not write keeps its bytes.
        const QString strReadOnly = m_dir.filePath(QStringLiteral("readonly.xls"));
        WriteFile(strReadOnly, "keep me");
        QFile::setPermissions(strReadOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        CPPUNIT_ASSERT(!workbook.SaveAs(strReadOnly));
        CPPUNIT_ASSERT(ReadFile(strReadOnly) == "keep me");

        // A file made read-only after SaveAs is not replaced by a later Save.
        const QString strLater = m_dir.filePath(QStringLiteral("later.xls"));
        CPPUNIT_ASSERT(workbook.SaveAs(strLater));
        const QByteArray saved = ReadFile(strLater);
        QFile::setPermissions(strLater, QFileDevice::ReadOwner);
        workbook.GetWorksheet(0)->Cell(1, 1)->SetInteger(5);
        CPPUNIT_ASSERT(!workbook.Save());
        CPPUNIT_ASSERT(ReadFile(strLater) == saved);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size());
    }

    // 65536 cells of one 32767-character text hold over 4 GB of text, but the shared
    // string table holds it once: the save goes through.
    void testRepeatedLongTextsFit()
    {
        ExcelWorkbook workbook;
        workbook.New();
        auto pSheet = workbook.GetWorksheet(0);
        const QString strLong(32767, QChar(u'\u00DF'));
        for (int r = 0; r < 65536; ++r)
            pSheet->Cell(r, 0)->SetText(strLong);
        const QString strPath = m_dir.filePath(QStringLiteral("repeated.xls"));
        CPPUNIT_ASSERT(workbook.SaveAs(strPath));
        CPPUNIT_ASSERT(QFileInfo(strPath).size() < 4 * 1024 * 1024);
    }

    // Replacing a file keeps its permissions; a link stays a link to the new file.
    void testReplacedFileKeepsModeAndLink()
    {
        ExcelWorkbook workbook;
        workbook.New();
        workbook.GetWorksheet(0)->Cell(0, 0)->SetInteger(3);
        const QString strTarget = m_dir.filePath(QStringLiteral("target.xls"));
        WriteFile(strTarget, "old");
        const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QFile::setPermissions(strTarget, mode);
        const QString strLink = m_dir.filePath(QStringLiteral("link.xls"));
        CPPUNIT_ASSERT(QFile::link(strTarget, strLink));
        CPPUNIT_ASSERT(workbook.SaveAs(strLink));
        CPPUNIT_ASSERT(QFileInfo(strLink).isSymLink());
        CPPUNIT_ASSERT(ReadFile(strTarget).startsWith("\xD0\xCF\x11\xE0"));
        const QFileDevice::Permissions userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
        CPPUNIT_ASSERT((QFile::permissions(strTarget) & ~userBits) == mode);
    }

private:
    QTemporaryDir m_dir;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CExcelWorkbookTest, "Excel");
