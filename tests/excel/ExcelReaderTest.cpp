// Workbooks written by the writer, read back by independent readers where they are
// installed: olefile and xlrd (Debian's python3-olefile and python3-xlrd, which
// scripts/install-deps.sh installs) and LibreOffice's headless conversion to CSV.
#include "excel/ExcelCellFormat.h"
#include "excel/ExcelFormatManager.h"
#include "excel/ExcelWorkbook.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
const char* const kReaderScript = R"PY(
import json, sys
import olefile, xlrd
path, expected_path, out_path = sys.argv[1:4]
result = {}
ole = olefile.OleFileIO(path)
result['entries'] = ['/'.join(e) for e in ole.listdir(streams=True, storages=True)]
data = ole.openstream('Workbook').read()
with open(expected_path, 'rb') as f:
    result['stream_equal'] = data == f.read()
ole.close()
import io
log = io.StringIO()
book = xlrd.open_workbook(path, formatting_info=True, logfile=log)
result['log'] = log.getvalue()
sheet = book.sheet_by_index(0)
result['sheets'] = book.sheet_names()
result['merged'] = [list(m) for m in sheet.merged_cells]
cells = []
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        xf = book.xf_list[cell.xf_index]
        font = book.font_list[xf.font_index]
        fmt = book.format_map[xf.format_key]
        cells.append([r, c, cell.ctype, cell.value, cell.xf_index, font.name, font.height, font.weight,
                      font.colour_index, xf.format_key, fmt.format_str])
result['cells'] = cells
with open(out_path, 'w', encoding='utf-8') as f:
    json.dump(result, f, ensure_ascii=False)
)PY";

// A Python interpreter that has olefile and xlrd; empty when none has.
QString ReaderPython()
{
    static const QString s_strPython = [] {
        for (const QString& strCandidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            QProcess process;
            process.start(strCandidate, {QStringLiteral("-c"), QStringLiteral("import olefile, xlrd")});
            if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
                return strCandidate;
        }
        std::fprintf(stderr, "note: python3 with olefile and xlrd not found; reader checks skipped\n");
        return QString();
    }();
    return s_strPython;
}

QString LibreOffice()
{
    for (const QString& strName : {QStringLiteral("soffice"), QStringLiteral("libreoffice")}) {
        const QString strPath = QStandardPaths::findExecutable(strName);
        if (!strPath.isEmpty())
            return strPath;
    }
    return QString();
}

// What a reader must find in a cell.
struct SExpected {
    int nType = 6; // xlrd: 1 text, 2 number, 6 blank
    double dValue = 0;
    QString strText;
    uint32_t nXF = 0;
};

// Fonts and formats of the globals, by the indices an XF record names.
struct SGlobals {
    QString strFont;
    int nHeight;
    int nWeight;
    int nColor;
    uint32_t nFormat;
};

SGlobals GlobalsOf(ExcelWorkbook& workbook, uint32_t nXF)
{
    const YExcel::Workbook::XF& xf = workbook.Globals().m_xfs[nXF];
    const uint32_t nFontPosition = xf.m_nFont < 4 ? xf.m_nFont : xf.m_nFont - 1u;
    const YExcel::Workbook::Font& font = workbook.Globals().m_fonts[nFontPosition];
    return {font.m_name.Text(), font.m_nHeight, font.m_nWeight, font.m_nColor, xf.m_nFormat};
}

std::vector<std::vector<SExpected>> ExpectedCells(ExcelWorkbook& workbook)
{
    auto pSheet = workbook.GetWorksheet(0);
    std::vector<std::vector<SExpected>> cells(size_t(pSheet->RowCount()));
    for (int r = 0; r < pSheet->RowCount(); ++r) {
        for (int c = 0; c < pSheet->ColumnCount(); ++c) {
            const ExcelCell& cell = pSheet->At(r, c);
            SExpected expected;
            expected.nXF = cell.XFIndex();
            switch (cell.Kind()) {
            case ExcelCell::kindInteger: expected.nType = 2; expected.dValue = cell.Integer(); break;
            case ExcelCell::kindDouble: expected.nType = 2; expected.dValue = cell.Double(); break;
            case ExcelCell::kindNarrowText: expected.nType = 1; expected.strText = QString::fromLatin1(cell.NarrowText()); break;
            case ExcelCell::kindWideText: expected.nType = 1; expected.strText = cell.WideText(); break;
            default: break;
            }
            cells[size_t(r)].push_back(expected);
        }
    }
    return cells;
}

// Saves the workbook, runs the readers over the file and compares every cell.
void CheckWithReaders(ExcelWorkbook& workbook, ExcelFormatManager& manager, const QString& strName,
                      const std::vector<std::vector<int>>& merged = {})
{
    QTemporaryDir dir;
    const QString strPath = dir.filePath(strName + QStringLiteral(".xls"));
    CPPUNIT_ASSERT(workbook.SaveAs(strPath));
    const QString strPython = ReaderPython();
    if (strPython.isEmpty())
        return;
    const QString strStream = dir.filePath(QStringLiteral("stream.bin"));
    const QString strOut = dir.filePath(QStringLiteral("out.json"));
    {
        QFile stream(strStream);
        CPPUNIT_ASSERT(stream.open(QIODevice::WriteOnly));
        stream.write(workbook.BuildStream());
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(strPython, {QStringLiteral("-c"), QString::fromUtf8(kReaderScript), strPath, strStream, strOut});
    CPPUNIT_ASSERT(process.waitForFinished(120000));
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strName.toStdString(), 0, process.exitCode());
    QFile out(strOut);
    CPPUNIT_ASSERT(out.open(QIODevice::ReadOnly));
    const QJsonObject result = QJsonDocument::fromJson(out.readAll()).object();

    CPPUNIT_ASSERT(result[QStringLiteral("entries")].toArray() == QJsonArray({QStringLiteral("Workbook")}));
    CPPUNIT_ASSERT(result[QStringLiteral("stream_equal")].toBool());
    // xlrd reports every irregularity it meets (sizes, chains, records) in its log.
    CPPUNIT_ASSERT_EQUAL(std::string(), result[QStringLiteral("log")].toString().toStdString());
    CPPUNIT_ASSERT(result[QStringLiteral("sheets")].toArray() == QJsonArray({QStringLiteral("Sheet1")}));
    QJsonArray mergedExpected;
    for (const std::vector<int>& range : merged)
        mergedExpected.append(QJsonArray({range[0], range[1], range[2], range[3]}));
    CPPUNIT_ASSERT(result[QStringLiteral("merged")].toArray() == mergedExpected);

    const std::vector<std::vector<SExpected>> expected = ExpectedCells(workbook);
    const QJsonArray cells = result[QStringLiteral("cells")].toArray();
    size_t nCells = 0;
    for (const auto& row : expected)
        nCells += row.size();
    CPPUNIT_ASSERT_EQUAL(nCells, size_t(cells.size()));
    for (const QJsonValue& value : cells) {
        const QJsonArray cell = value.toArray();
        const int r = cell[0].toInt();
        const int c = cell[1].toInt();
        const SExpected& e = expected.at(size_t(r)).at(size_t(c));
        const std::string strWhere = strName.toStdString() + " cell " + std::to_string(r) + "," + std::to_string(c);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, e.nType, cell[2].toInt());
        if (e.nType == 2)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, e.dValue, cell[3].toDouble());
        if (e.nType == 1)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, e.strText.toStdString(), cell[3].toString().toStdString());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, int(e.nXF), cell[4].toInt());
        const SGlobals globals = GlobalsOf(workbook, e.nXF);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, globals.strFont.toStdString(), cell[5].toString().toStdString());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, globals.nHeight, cell[6].toInt());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, globals.nWeight, cell[7].toInt());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, globals.nColor, cell[8].toInt());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, int(globals.nFormat), cell[9].toInt());
        // The user formats come back with their own text; the built-in ones are the
        // reader's own texts for the same index.
        if (globals.nFormat >= ExcelFormatManager::kFirstUserFormat)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, manager.NumberFormatText(globals.nFormat).toStdString(),
                                         cell[10].toString().toStdString());
    }
}

// Splits CSV text into rows of fields (quotes doubled inside quoted fields).
std::vector<std::vector<QString>> ParseCsv(const QString& strText)
{
    std::vector<std::vector<QString>> rows(1);
    QString strField;
    bool bQuoted = false;
    for (qsizetype i = 0; i < strText.size(); ++i) {
        const QChar ch = strText[i];
        if (bQuoted) {
            if (ch == u'"' && i + 1 < strText.size() && strText[i + 1] == u'"') {
                strField += u'"';
                ++i;
            } else if (ch == u'"') {
                bQuoted = false;
            } else {
                strField += ch;
            }
        } else if (ch == u'"') {
            bQuoted = true;
        } else if (ch == u',') {
            rows.back().push_back(strField);
            strField.clear();
        } else if (ch == u'\n') {
            rows.back().push_back(strField);
            strField.clear();
            rows.emplace_back();
        } else if (ch != u'\r') {
            strField += ch;
        }
    }
    if (!strField.isEmpty() || !rows.back().empty())
        rows.back().push_back(strField);
    else
        rows.pop_back();
    return rows;
}

void CheckWithLibreOffice(ExcelWorkbook& workbook)
{
    const QString strOffice = LibreOffice();
    if (strOffice.isEmpty()) {
        std::fprintf(stderr, "note: LibreOffice not found; CSV conversion check skipped\n");
        return;
    }
    QTemporaryDir dir;
    const QString strPath = dir.filePath(QStringLiteral("mixed.xls"));
    CPPUNIT_ASSERT(workbook.SaveAs(strPath));
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(strOffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                              QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false"),
                              QStringLiteral("--outdir"), dir.path(), strPath});
    CPPUNIT_ASSERT(process.waitForFinished(180000));
    QFile csv(dir.filePath(QStringLiteral("mixed.csv")));
    CPPUNIT_ASSERT(csv.open(QIODevice::ReadOnly));
    const std::vector<std::vector<QString>> rows = ParseCsv(QString::fromUtf8(csv.readAll()));
    const std::vector<std::vector<SExpected>> expected = ExpectedCells(workbook);
    CPPUNIT_ASSERT_EQUAL(expected.size(), rows.size());
    for (size_t r = 0; r < expected.size(); ++r) {
        for (size_t c = 0; c < expected[r].size(); ++c) {
            const SExpected& e = expected[r][c];
            const QString strCell = c < rows[r].size() ? rows[r][c] : QString();
            const std::string strWhere = "LibreOffice cell " + std::to_string(r) + "," + std::to_string(c);
            if (e.nType == 2) {
                bool bOk = false;
                const double dValue = strCell.toDouble(&bOk);
                CPPUNIT_ASSERT_MESSAGE(strWhere, bOk && std::fabs(dValue - e.dValue) <= 1e-12 * std::max(1.0, std::fabs(e.dValue)));
            } else {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, e.strText.toStdString(), strCell.toStdString());
            }
        }
    }
}

ExcelFont Font(uint16_t nWeight, uint16_t nColor)
{
    ExcelFont font;
    font.strName = QStringLiteral("Arial");
    font.nHeight = 200;
    font.nWeight = nWeight;
    font.nColor = nColor;
    return font;
}

// A sheet like a view's export: header rows, texts, integers, doubles, red negatives.
void FillMixed(ExcelWorkbook& workbook, ExcelFormatManager& manager, bool bFormats)
{
    auto pSheet = workbook.GetWorksheet(0);
    ExcelCellFormat header(manager);
    header.SetFont(Font(700, 0));
    header.SetNumberFormat(QByteArray("@"));
    header.SetAlignment(0x02);
    ExcelCellFormat headerDate(manager);
    headerDate.SetFont(Font(700, 0));
    headerDate.SetNumberFormat(QByteArray("M/D/YY"));
    headerDate.SetAlignment(0x03);
    headerDate.SetRotation(90);
    ExcelCellFormat integer(manager);
    integer.SetFont(Font(400, 0));
    integer.SetNumberFormat(QByteArray("0"));
    ExcelCellFormat decimal(manager);
    decimal.SetFont(Font(400, 0));
    decimal.SetNumberFormat(QByteArray("0.00"));
    ExcelCellFormat red(manager);
    red.SetFont(Font(400, 2));
    red.SetNumberFormat(QStringLiteral("0.000"));
    ExcelCellFormat filled(manager);
    filled.SetFont(Font(400, 4));
    filled.SetNumberFormat(QStringLiteral("#,##0.0000"));
    filled.SetFill(0x0007 | (0x41 << 7));

    const char* titles[] = {"Task", "Start", "Work", "Cost", "Delta", "Note"};
    for (int c = 0; c < 6; ++c) {
        ExcelCell* pCell = pSheet->Cell(0, c);
        pCell->SetText(QString::fromLatin1(titles[c]));
        if (bFormats)
            pCell->SetFormat(c == 1 ? headerDate : header);
    }
    const double doubles[] = {8.5, 0.1, -3.75, 123456.78, 0.333, 1e-7, 2.5e12, 1.0};
    for (int r = 1; r <= 40; ++r) {
        pSheet->Cell(r, 0)->SetText(QStringLiteral("Task %1 \u00E4\u00F6\u00FC").arg(r));
        pSheet->Cell(r, 1)->SetString(QByteArray("2026-12-") + QByteArray::number(r % 28 + 1));
        pSheet->Cell(r, 2)->SetInteger(r * 37 - 500);
        pSheet->Cell(r, 3)->SetDouble(doubles[r % 8] * r);
        pSheet->Cell(r, 4)->SetDouble(-doubles[(r + 3) % 8]);
        if (r % 3)
            pSheet->Cell(r, 5)->SetText(QStringLiteral("note %1").arg(r % 4));
        if (bFormats) {
            pSheet->Cell(r, 2)->SetFormat(integer);
            pSheet->Cell(r, 3)->SetFormat(r % 5 ? decimal : filled);
            pSheet->Cell(r, 4)->SetFormat(red);
        }
    }
    pSheet->Cell(41, 6)->SetInteger(1 << 29);
}

// A random grid of texts (repeated and distinct, narrow and wide, some over CONTINUE
// records), integers, doubles and empty cells, each with one of a few formats.
void FillGenerated(ExcelWorkbook& workbook, ExcelFormatManager& manager, quint32 nSeed)
{
    QRandomGenerator random(nSeed);
    auto pSheet = workbook.GetWorksheet(0);
    std::vector<std::unique_ptr<ExcelCellFormat>> formats;
    const char* const numberFormats[] = {"@", "0", "0.00", "#,##0.000"};
    for (int k = 0; k < 4; ++k) {
        formats.push_back(std::make_unique<ExcelCellFormat>(manager));
        formats.back()->SetFont(Font(k % 2 ? 700 : 400, k));
        formats.back()->SetNumberFormat(QByteArray(numberFormats[k]));
    }
    const int nRows = random.bounded(50, 400);
    const int nColumns = random.bounded(2, 30);
    for (int r = 0; r < nRows; ++r) {
        for (int c = 0; c < nColumns; ++c) {
            ExcelCell* pCell = pSheet->Cell(r, c);
            switch (random.bounded(7)) {
            case 0: break;
            case 1: pCell->SetInteger(int32_t(random.generate()) >> random.bounded(32)); break;
            case 2: pCell->SetDouble(random.bounded(100000) / 100.0 - 300); break;
            case 3: pCell->SetDouble((random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-6, 14))); break;
            case 4: pCell->SetText(QStringLiteral("Name %1 \u00E4").arg(random.bounded(60))); break;
            case 5: pCell->SetString(QByteArray("code-") + QByteArray::number(random.generate())); break;
            default: {
                const QChar ch(char16_t(random.bounded(2) ? 0x3B1 : 0x61));
                pCell->SetText(QString(random.bounded(1, 3000), ch) + QString::number(r));
                break;
            }
            }
            if (pCell->Kind() != ExcelCell::kindEmpty || random.bounded(2))
                pCell->SetFormat(*formats[size_t(random.bounded(4))]);
        }
    }
}
} // namespace

class CExcelReaderTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CExcelReaderTest);
    CPPUNIT_TEST(testMixedSheet);
    CPPUNIT_TEST(testSupplementaryTextsOverContinue);
    CPPUNIT_TEST(testLargeWorkbookWithDifat);
    CPPUNIT_TEST(testGeneratedGrids);
    CPPUNIT_TEST(testLibreOfficeCsv);
    CPPUNIT_TEST_SUITE_END();

public:
    void testMixedSheet()
    {
        ExcelWorkbook workbook;
        workbook.New();
        ExcelFormatManager manager(workbook);
        FillMixed(workbook, manager, true);
        workbook.GetWorksheet(0)->Cell(43, 0);
        workbook.GetWorksheet(0)->Cell(42, 0)->SetMerged(2, 3);
        CheckWithReaders(workbook, manager, QStringLiteral("mixed"), {{42, 44, 0, 3}});
    }

    // Texts outside the BMP, long enough to run over several CONTINUE records.
    void testSupplementaryTextsOverContinue()
    {
        ExcelWorkbook workbook;
        workbook.New();
        ExcelFormatManager manager(workbook);
        auto pSheet = workbook.GetWorksheet(0);
        const QString strPieces[] = {QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9D\x84\x9E"),
                                     QStringLiteral("\u00E9"), QStringLiteral("a"), QString::fromUtf8("\xE6\x97\xA5")};
        for (int r = 0; r < 30; ++r) {
            for (int c = 0; c < 3; ++c) {
                QString strText;
                const int nLength = (r * 3 + c) % 4 == 0 ? 3000 + 977 * r : 5 + r;
                for (int i = 0; i < nLength; ++i)
                    strText += strPieces[(i + r + c) % 5];
                pSheet->Cell(r, c)->SetText(strText);
            }
            pSheet->Cell(r, 3)->SetString(QByteArray(200 + 300 * r, char('A' + r % 26)));
        }
        CPPUNIT_ASSERT(workbook.BuildStream().count(QByteArray("\x3C\x00", 2)) > 5);
        CheckWithReaders(workbook, manager, QStringLiteral("supplementary"));
    }

    // Over 8 MB of stream: the compound file needs DIFAT sectors.
    void testLargeWorkbookWithDifat()
    {
        ExcelWorkbook workbook;
        workbook.New();
        ExcelFormatManager manager(workbook);
        auto pSheet = workbook.GetWorksheet(0);
        for (int r = 0; r < 1000; ++r) {
            for (int c = 0; c < 4; ++c) {
                QString strText = QStringLiteral("%1:%2 ").arg(r).arg(c);
                strText += QString(1100, QChar(0x100 + (r * 4 + c) % 300));
                pSheet->Cell(r, c)->SetText(strText);
            }
            pSheet->Cell(r, 4)->SetDouble(r * 1.25);
        }
        CPPUNIT_ASSERT(workbook.BuildStream().size() > 8 * 1024 * 1024);
        CheckWithReaders(workbook, manager, QStringLiteral("large"));
    }

    // Random grids: every cell read back by xlrd from the saved file.
    void testGeneratedGrids()
    {
        for (quint32 nSeed : {361u, 362u, 363u}) {
            ExcelWorkbook workbook;
            workbook.New();
            ExcelFormatManager manager(workbook);
            FillGenerated(workbook, manager, nSeed);
            CheckWithReaders(workbook, manager, QStringLiteral("generated%1").arg(nSeed));
        }
    }

    void testLibreOfficeCsv()
    {
        ExcelWorkbook workbook;
        workbook.New();
        ExcelFormatManager manager(workbook);
        FillMixed(workbook, manager, false);
        CheckWithLibreOffice(workbook);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CExcelReaderTest, "Excel");
