// The Excel export of a view window, read back from the saved file by xlrd (Debian's
// python3-xlrd) cell by cell: list columns by kind with their formats, the Gantt list's rows,
// a capacity view's two lines per structure row and its label column, and a folder that
// refuses the file.
#include "BaseCalss/model/Shapes.h"
#include "excel/ExcelCell.h"
#include "excel/ExcelWorkbook.h"
#include "excel/ExcelWorksheet.h"
#include "foundation/DateTimeText.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/views/GanttListFixture.h"
#include "tests/views/TableViewFixture.h"
#include "views/BaseListCtrl.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <map>

namespace
{
const char* const kReadScript = R"PY(
import json, sys, xlrd
path, out_path = sys.argv[1:3]
book = xlrd.open_workbook(path, formatting_info=True)
sheet = book.sheet_by_index(0)
cells = {}
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        xf = book.xf_list[cell.xf_index]
        font = book.font_list[xf.font_index]
        cells['%d,%d' % (r, c)] = [cell.ctype, cell.value, font.weight, font.colour_index,
                                   book.format_map[xf.format_key].format_str, xf.alignment.hor_align,
                                   xf.alignment.rotation, xf.alignment.vert_align, font.name, font.height]
with open(out_path, 'w', encoding='utf-8') as f:
    json.dump({'rows': sheet.nrows, 'cols': sheet.ncols, 'cells': cells}, f, ensure_ascii=False)
)PY";

// A Python interpreter that has xlrd; empty when none has.
QString ReaderPython()
{
    static const QString s_strPython = [] {
        for (const QString& strCandidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            QProcess process;
            process.start(strCandidate, {QStringLiteral("-c"), QStringLiteral("import xlrd")});
            if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
                process.exitCode() == 0)
                return strCandidate;
        }
        std::fprintf(stderr, "note: python3 with xlrd not found; the exported files are not read back\n");
        return QString();
    }();
    return s_strPython;
}

bool HasReader()
{
    return !ReaderPython().isEmpty();
}

// One cell as read back: xlrd's type (0 empty, 1 text, 2 number, 6 blank), value and format.
struct SCell {
    int nType = 0;
    QString strText;
    double dValue = 0;
    int nWeight = 0;
    int nColor = -1;
    QString strFormat;
    int nAlign = -1;
    int nRotation = 0;
    int nVertical = -1;
    QString strFont;
    int nHeight = 0;
};

struct SBook {
    int nRows = 0;
    int nColumns = 0;
    std::map<std::pair<int, int>, SCell> cells;
    SCell At(int r, int c) const
    {
        auto it = cells.find({r, c});
        return it == cells.end() ? SCell() : it->second;
    }
};

SBook ReadBack(const QString& strPath)
{
    SBook book;
    QTemporaryDir dir;
    const QString strOut = dir.filePath(QStringLiteral("cells.json"));
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(ReaderPython(), {QStringLiteral("-c"), QString::fromUtf8(kReadScript), strPath, strOut});
    CPPUNIT_ASSERT(process.waitForFinished(120000));
    CPPUNIT_ASSERT_EQUAL(0, process.exitCode());
    QFile out(strOut);
    CPPUNIT_ASSERT(out.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(out.readAll()).object();
    book.nRows = root[QStringLiteral("rows")].toInt();
    book.nColumns = root[QStringLiteral("cols")].toInt();
    const QJsonObject cells = root[QStringLiteral("cells")].toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QStringList key = it.key().split(u',');
        const QJsonArray a = it.value().toArray();
        SCell cell;
        cell.nType = a[0].toInt();
        if (cell.nType == 1)
            cell.strText = a[1].toString();
        else
            cell.dValue = a[1].toDouble();
        cell.nWeight = a[2].toInt();
        cell.nColor = a[3].toInt();
        cell.strFormat = a[4].toString();
        cell.nAlign = a[5].toInt();
        cell.nRotation = a[6].toInt();
        cell.nVertical = a[7].toInt();
        cell.strFont = a[8].toString();
        cell.nHeight = a[9].toInt();
        book.cells[{key[0].toInt(), key[1].toInt()}] = cell;
    }
    return book;
}

// A list pane whose columns and rows the test makes.
class CExportListPane : public CBaseListCtrl
{
public:
    using CBaseListCtrl::CBaseListCtrl;
    void AddColumn() override {}
    void OpenItem(int) override {}
    void CloseItem(int) override {}
    void SelectItem(int) override {}
    void ChangeItem(int) override {}
};

// A view window of a made list and a chart stand-in of a view type.
struct SMadeList {
    CListSettingsScope settings;
    CBase base;
    CMainViewRecorder mainView;
    CListWindow* pWindow = nullptr;
    CExportListPane* pList = nullptr;
    CChartStandIn* pChart = nullptr;

    explicit SMadeList(int nChartType)
    {
        mainView.resize(900, 400);
        pWindow = new CListWindow;
        pWindow->Create(&mainView, QRect(0, 0, 900, 400));
        pList = new CExportListPane(2, pWindow);
        pChart = new CChartStandIn(nChartType, pWindow);
        pWindow->SetPanes(pList, pChart);
        pList->Create(pWindow, QRect(0, 0, 500, 360), 22170);
        pChart->Create(pWindow, QRect(500, 0, 380, 360), 22160);
    }
    ~SMadeList() { delete pWindow; }
    CMultiEditListCtrlExt& List() const { return pList->GetList(); }
    void Column(const QString& strTitle, const QString& strMetric, int nKind, int nFormat)
    {
        CMultiEditListCtrlExt& list = List();
        CPPUNIT_ASSERT(
            list.AddColumnString(strTitle, list.GetColumnCountExt(), nFormat, 80, nKind, 0, true, false, 255));
        list.GetColumn(list.GetColumnCountExt() - 1)->m_strMetric = strMetric;
    }
    void Row(int nOpen, const QStringList& texts)
    {
        CMultiEditListCtrlExt& list = List();
        const int r = list.AppendItem();
        for (int c = 0; c < texts.size(); ++c)
            list.SetItemString(r, c, texts[c]);
        list.SetItemValue(r, 0, nOpen);
    }
};

QString DateText(qint64 t, const char* pszFormat)
{
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(QString::fromLatin1(pszFormat));
}
} // namespace

class CExcelExportTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CExcelExportTest);
    CPPUNIT_TEST(testCellsByKind);
    CPPUNIT_TEST(testGanttDropsThreeRows);
    CPPUNIT_TEST(testEmployeeColumn21);
    CPPUNIT_TEST(testGanttListReadBack);
    CPPUNIT_TEST(testCapacityViewTwoLines);
    CPPUNIT_TEST(testRefusedFolder);
    CPPUNIT_TEST(testGeneratedLists);
    CPPUNIT_TEST_SUITE_END();

public:
    // A table of cells: text, integer, decimal, date, date-time and a kind without value, in
    // a structure row, a plain row and a plain row with negative numbers.
    void testCellsByKind()
    {
        SMadeList made(3);
        made.Column(QStringLiteral("Name"), QString(), 0, CListCtrl::LVCFMT_LEFT);
        made.Column(QStringLiteral("Count"), QStringLiteral("pcs"), 1, CListCtrl::LVCFMT_RIGHT);
        made.Column(QStringLiteral("Effort"), QStringLiteral("h"), 2, CListCtrl::LVCFMT_RIGHT);
        made.Column(QStringLiteral("Start"), QString(), 4, CListCtrl::LVCFMT_CENTER);
        made.Column(QStringLiteral("Day"), QString(), 5, CListCtrl::LVCFMT_CENTER);
        made.Column(QStringLiteral("Flag"), QString(), 12, CListCtrl::LVCFMT_LEFT);
        made.Row(1, {QStringLiteral("Pack A"), QStringLiteral("1 234"), QStringLiteral("3,5"),
                     QStringLiteral("15.07.24 08:30"), QStringLiteral("15.07.24"), QStringLiteral("x")});
        made.Row(-1, {QStringLiteral("  Task b"), QStringLiteral("'12"), QStringLiteral("0.25"), QString(),
                      QStringLiteral("01.08.24"), QString()});
        made.Row(-1, {QStringLiteral("  Task c"), QStringLiteral("-7"), QStringLiteral("-2.25"), QString(), QString(),
                      QString()});
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("cells.xls"));
        CPPUNIT_ASSERT(made.pWindow->ExportExcel(strPath));
        CPPUNIT_ASSERT(QFile::exists(strPath));
        if (!HasReader())
            return;
        const SBook book = ReadBack(strPath);
        CPPUNIT_ASSERT_EQUAL(5, book.nRows);
        CPPUNIT_ASSERT_EQUAL(6, book.nColumns);

        struct SCase {
            const char* name;
            int r, c;
            int nType;
            QString strText;
            double dValue;
            int nWeight, nColor;
            QString strFormat;
            int nAlign;
        };
        const SCase cases[] = {
            {"title", 0, 1, 1, QStringLiteral("Count"), 0, 700, 0, QStringLiteral("0"), 3},
            {"unit", 1, 2, 1, QStringLiteral("h"), 0, 400, 0, QStringLiteral("0.00"), 3},
            {"empty unit keeps its format", 1, 0, 0, QString(), 0, 400, 0, QStringLiteral("@"), 1},
            {"structure row text", 2, 0, 1, QStringLiteral("Pack    A"), 0, 700, 0, QStringLiteral("@"), 1},
            {"blanks of position 0 times four", 3, 0, 1, QStringLiteral("        Task    b"), 0, 400, 0,
             QStringLiteral("@"), 1},
            {"integer without blanks", 2, 1, 2, QString(), 1234, 700, 0, QStringLiteral("0"), 3},
            {"integer without apostrophe", 3, 1, 2, QString(), 12, 400, 0, QStringLiteral("0"), 3},
            {"negative integer red", 4, 1, 2, QString(), -7, 400, 2, QStringLiteral("0"), 3},
            {"decimal comma", 2, 2, 2, QString(), 3.5, 700, 0, QStringLiteral("0.00"), 3},
            {"decimal", 3, 2, 2, QString(), 0.25, 400, 0, QStringLiteral("0.00"), 3},
            {"negative decimal red", 4, 2, 2, QString(), -2.25, 400, 2, QStringLiteral("0.00"), 3},
            // Dates are dates to the reader (xlrd's type 3): Excel's day numbers.
            {"date-time as a date", 2, 3, 3, QString(), 45488.0 + 8.5 / 24, 700, 0, QStringLiteral("M/D/YY h:mm"), 2},
            {"date as a date", 3, 4, 3, QString(), 45505, 400, 0, QStringLiteral("M/D/YY"), 2},
            {"empty date keeps its format", 4, 4, 0, QString(), 0, 400, 0, QStringLiteral("M/D/YY"), 2},
            {"other kind no value", 2, 5, 0, QString(), 0, 700, 0, QStringLiteral("General"), 1},
        };
        for (const SCase& c : cases) {
            const SCell cell = book.At(c.r, c.c);
            // xlrd reads an empty cell with a format as blank (6).
            const int nType = cell.nType == 6 ? 0 : cell.nType;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nType, nType);
            if (c.nType == 1)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.strText.toStdString(), cell.strText.toStdString());
            if (c.nType == 2 || c.nType == 3)
                CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dValue, cell.dValue, 1e-9);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nWeight, cell.nWeight);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nColor, cell.nColor);
            // The date formats are built-in ones, which the reader names in lower case.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.strFormat.toLower().toStdString(),
                                         cell.strFormat.toLower().toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nAlign, cell.nAlign);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 0, cell.nVertical);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::string("Arial"), cell.strFont.toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 200, cell.nHeight);
        }
    }

    // The Gantt chart (view type 2) leaves out the list's last three rows; view type 3 not.
    void testGanttDropsThreeRows()
    {
        for (const int nChart : {2, 14, 3}) {
            SMadeList made(nChart);
            made.Column(QStringLiteral("Name"), QString(), 0, CListCtrl::LVCFMT_LEFT);
            for (int n = 0; n < 6; ++n)
                made.Row(-1, {QStringLiteral("Row %1").arg(n)});
            QTemporaryDir dir;
            const QString strPath = dir.filePath(QStringLiteral("rows.xls"));
            CPPUNIT_ASSERT(made.pWindow->ExportExcel(strPath));
            if (!HasReader())
                continue;
            const SBook book = ReadBack(strPath);
            const int nListed = nChart == 3 ? 6 : 3;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nChart), 2 + nListed, book.nRows);
            CPPUNIT_ASSERT_EQUAL(std::string("Row    2"), book.At(4, 0).strText.toStdString());
        }
    }

    // In the employee view column 21 is red only while column 22 of its row is empty.
    void testEmployeeColumn21()
    {
        SMadeList made(6);
        for (int c = 0; c < 23; ++c)
            made.Column(QStringLiteral("C%1").arg(c), QString(), c == 21 ? 2 : 0, CListCtrl::LVCFMT_RIGHT);
        QStringList withNote(23);
        withNote[21] = QStringLiteral("-1.5");
        withNote[22] = QStringLiteral("note");
        QStringList withoutNote(23);
        withoutNote[21] = QStringLiteral("-1.5");
        made.Row(-1, withNote);
        made.Row(-1, withoutNote);
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("employees.xls"));
        CPPUNIT_ASSERT(made.pWindow->ExportExcel(strPath));
        if (!HasReader())
            return;
        const SBook book = ReadBack(strPath);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(-1.5, book.At(2, 21).dValue, 1e-12);
        CPPUNIT_ASSERT_EQUAL(0, book.At(2, 21).nColor);
        CPPUNIT_ASSERT_EQUAL(2, book.At(3, 21).nColor);
    }

    // The Gantt list of the small project: every listed row and shown column, read back.
    void testGanttListReadBack()
    {
        CGanttListFixture fx;
        fx.Create(2);
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("gantt.xls"));
        CPPUNIT_ASSERT(fx.pWindow->ExportExcel(strPath));
        if (!HasReader())
            return;
        const SBook book = ReadBack(strPath);
        const CMultiEditListCtrlExt& list = fx.List();
        const int nRows = list.GetItemCount() - 3;
        CPPUNIT_ASSERT(nRows > 5);
        CPPUNIT_ASSERT_EQUAL(2 + nRows, book.nRows);
        CPPUNIT_ASSERT_EQUAL(list.GetShownColumnCount(), book.nColumns);
        for (int i = 0; i < list.GetShownColumnCount(); ++i) {
            const int c = list.GetColumnIndex(i);
            const auto* pColumn = list.GetColumn(c);
            CPPUNIT_ASSERT_EQUAL(pColumn->m_strTitle.toStdString(), book.At(0, i).strText.toStdString());
            for (int r = 0; r < nRows; ++r) {
                const std::string strWhere = "row " + std::to_string(r) + " column " + std::to_string(c);
                QString strText = list.GetItemText(r, c);
                const SCell cell = book.At(2 + r, i);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, list.GetItemImage(r) == -1 ? 400 : 700, cell.nWeight);
                if (strText.isEmpty()) {
                    CPPUNIT_ASSERT_MESSAGE(strWhere, cell.nType == 0 || cell.nType == 6);
                    continue;
                }
                QString strBare = strText;
                strBare.remove(u' ').remove(u'\'');
                switch (pColumn->m_nKind) {
                case 0:
                case 11:
                case 13:
                case 14:
                    if (i == 0)
                        strText.replace(QStringLiteral(" "), QStringLiteral("    "));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, strText.toStdString(), cell.strText.toStdString());
                    break;
                case 1:
                case 6:
                case 9:
                    CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strWhere, double(strBare.toInt()), cell.dValue, 0);
                    break;
                case 2:
                case 3:
                case 10:
                    CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strWhere, ParseDecimalText(strBare), cell.dValue, 1e-9);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, strText.contains(u'-') ? 2 : 0, cell.nColor);
                    break;
                case 4:
                case 5:
                    // A date cell (xlrd's type 3) whose day number is the list's date.
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, 3, cell.nType);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(
                        strWhere, DateText(ParseDateTimeTextLoose(strText), "dd.MM.yyyy HH:mm").toStdString(),
                        DateText(qint64(std::llround((cell.dValue - 25569.0) * 86400.0)), "dd.MM.yyyy HH:mm")
                            .toStdString());
                    break;
                default:
                    break;
                }
            }
        }
    }

    // A capacity view: each structure row in two sheet rows with the same list cells, the
    // line labels in the column after the list, and the two lines of the table's cell text.
    void testCapacityViewTwoLines()
    {
        // The crane serves the machine role on Monday; on Tuesday the role has no provider.
        CTableViewFixture fx(13);
        CTask* pMonday = fx.AddTask(11, 1, 8, 8);
        CTask* pTuesday = fx.AddTask(12, 2, 8, 8);
        CTableViewFixture::Assign(pMonday, 4, 11001, 8);
        CTableViewFixture::Assign(pMonday, 5, 1101, 8);
        CTableViewFixture::Assign(pTuesday, 4, 11001, 8);
        fx.Build({4});
        fx.Open();
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("capacity.xls"));
        CPPUNIT_ASSERT(fx.pWnd->ExportExcel(strPath));
        if (!HasReader())
            return;
        const SBook book = ReadBack(strPath);
        const CMultiEditListCtrlExt& rows = fx.Rows();
        const int n = rows.GetShownColumnCount();
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(28805).toStdString(), book.At(0, n).strText.toStdString());
        CPPUNIT_ASSERT_EQUAL(700, book.At(0, n).nWeight);
        CPPUNIT_ASSERT_EQUAL(2, book.At(0, n).nAlign);
        // The first chart column: its caption in the header-date format, rotated.
        const SCell header = book.At(0, n + 1);
        CPPUNIT_ASSERT_EQUAL(1, header.nType);
        CPPUNIT_ASSERT_EQUAL(90, header.nRotation);
        CPPUNIT_ASSERT_EQUAL(std::string("m/d/yy"), header.strFormat.toLower().toStdString());
        const QList<CResourceNode*> structure = fx.Table().GetStructureRows();
        CPPUNIT_ASSERT(!structure.isEmpty());
        int nSheet = 2;
        int nChecked = 0;
        for (int r = 0; r < rows.GetItemCount(); ++r) {
            const bool bStructure = rows.GetItemImage(r) != -1;
            const int nSpan = bStructure ? 2 : 1;
            for (int s = 0; s < nSpan; ++s) {
                CPPUNIT_ASSERT_EQUAL(QString(rows.GetItemText(r, rows.GetColumnIndex(0)))
                                         .replace(u' ', QStringLiteral("    "))
                                         .toStdString(),
                                     book.At(nSheet + s, 0).strText.toStdString());
            }
            if (bStructure) {
                CPPUNIT_ASSERT_EQUAL(LoadResourceString(28806).toStdString(), book.At(nSheet, n).strText.toStdString());
                CPPUNIT_ASSERT_EQUAL(LoadResourceString(28807).toStdString(),
                                     book.At(nSheet + 1, n).strText.toStdString());
                // The chart cells against the table's own cell text of the day.
                const CResourceNode* pNode = nullptr;
                for (const CResourceNode* p : structure)
                    if (p->m_nRow == r)
                        pNode = p;
                CPPUNIT_ASSERT(pNode);
                const CConfig* pConfig = fx.Root()->GetConfig();
                qint64 a = pConfig->GetPrevScaleTime(fx.Root()->GetStartTime(), 2);
                for (int k = 0; k < 3; ++k) {
                    const qint64 b = pConfig->GetNextScaleTime(a + 1, 2);
                    QString strText;
                    int nState = 0;
                    const_cast<CResourceNode*>(pNode)->GetCellText(strText, nState, *fx.base.m_pResourceInfos,
                                                                   fx.Root(), *fx.Layout(), 13, a, b);
                    const QStringList lines = strText.split(u'\n');
                    for (int l = 0; l < 2; ++l) {
                        const SCell cell = book.At(nSheet + l, n + 1 + k);
                        const QString strLine = l < lines.size() ? lines[l] : QString();
                        if (strLine.isEmpty()) {
                            CPPUNIT_ASSERT(cell.nType == 0 || cell.nType == 6 ||
                                           (cell.nType == 1 && cell.strText.isEmpty()));
                        } else {
                            CPPUNIT_ASSERT_EQUAL(2, cell.nType);
                            CPPUNIT_ASSERT_DOUBLES_EQUAL(ParseDecimalText(strLine), cell.dValue, 1e-9);
                            ++nChecked;
                        }
                        // Columns after the last finish are not written.
                        if (cell.nColor != -1 && (nState == 1 || nState == 0 || nState == 3))
                            CPPUNIT_ASSERT_EQUAL(nState == 1 ? 2 : nState == 3 ? 4 : 0, cell.nColor);
                    }
                    a = b;
                }
            }
            nSheet += nSpan;
        }
        CPPUNIT_ASSERT(nChecked > 0);
        CPPUNIT_ASSERT_EQUAL(nSheet, book.nRows);
    }

    // A folder that refuses the file: the message, false, and no file left behind.
    void testRefusedFolder()
    {
        SMadeList made(3);
        made.Column(QStringLiteral("Name"), QString(), 0, CListCtrl::LVCFMT_LEFT);
        made.Row(-1, {QStringLiteral("Row")});
        QTemporaryDir dir;
        // A plain file where the folder should be refuses every name below it, whoever runs.
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        CPPUNIT_ASSERT(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString strPath = dir.filePath(QStringLiteral("blocker/out.xls"));
        CRecordingMessageBoxPresenter presenter;
        CPPUNIT_ASSERT(!made.pWindow->ExportExcel(strPath));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
        CPPUNIT_ASSERT(presenter.m_requests.front().strText.contains(strPath));
        CPPUNIT_ASSERT(QStringList{QStringLiteral("blocker")} ==
                       QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries));
    }

    // Generated lists of every value kind, read back against the list texts by a plain
    // conversion written here.
    void testGeneratedLists()
    {
        if (!HasReader())
            return;
        QRandomGenerator random(51);
        for (int nRound = 0; nRound < 6; ++nRound) {
            SMadeList made(3);
            const int kinds[] = {0, 1, 2, 3, 6, 9, 10, 11};
            const int nColumns = 3 + int(random.bounded(6));
            QList<int> columnKinds;
            for (int c = 0; c < nColumns; ++c) {
                columnKinds.append(c == 0 ? 0 : kinds[random.bounded(8)]);
                made.Column(QStringLiteral("K%1").arg(columnKinds.back()), QString(), columnKinds.back(),
                            CListCtrl::LVCFMT_RIGHT);
            }
            const int nRows = 1 + int(random.bounded(40));
            QList<QStringList> texts;
            QList<int> opens;
            for (int r = 0; r < nRows; ++r) {
                QStringList row;
                for (int c = 0; c < nColumns; ++c) {
                    if (random.bounded(5) == 0) {
                        row.append(QString());
                        continue;
                    }
                    const int nValue = int(random.bounded(200001)) - 100000;
                    row.append(columnKinds[c] == 0 || columnKinds[c] == 11
                                   ? QStringLiteral("t %1").arg(nValue)
                                   : QStringLiteral("%1.%2").arg(nValue).arg(random.bounded(100), 2, 10, QChar(u'0')));
                }
                texts.append(row);
                opens.append(int(random.bounded(3)) - 1);
                made.Row(opens.back(), row);
            }
            QTemporaryDir dir;
            const QString strPath = dir.filePath(QStringLiteral("generated.xls"));
            CPPUNIT_ASSERT(made.pWindow->ExportExcel(strPath));
            const SBook book = ReadBack(strPath);
            CPPUNIT_ASSERT_EQUAL(2 + nRows, book.nRows);
            for (int r = 0; r < nRows; ++r) {
                for (int c = 0; c < nColumns; ++c) {
                    const SCell cell = book.At(2 + r, c);
                    const QString& strText = texts[r][c];
                    const bool bNegative = strText.contains(u'-');
                    const int nIndex =
                        (opens[r] == -1 ? 1 : 0) + (bNegative && columnKinds[c] != 0 && columnKinds[c] != 11 ? 2 : 0);
                    CPPUNIT_ASSERT_EQUAL(nIndex == 0 ? 700 : 400, cell.nWeight);
                    CPPUNIT_ASSERT_EQUAL(nIndex >= 2 ? 2 : 0, cell.nColor);
                    if (strText.isEmpty())
                        continue;
                    const int k = columnKinds[c];
                    if (k == 0 || k == 11) {
                        QString strExpected = strText;
                        if (c == 0)
                            strExpected.replace(QStringLiteral(" "), QStringLiteral("    "));
                        CPPUNIT_ASSERT_EQUAL(strExpected.toStdString(), cell.strText.toStdString());
                    } else if (k == 1 || k == 6 || k == 9) {
                        // The whole part, as the C library reads it.
                        CPPUNIT_ASSERT_DOUBLES_EQUAL(strText.section(u'.', 0, 0).toDouble(), cell.dValue, 0);
                    } else {
                        CPPUNIT_ASSERT_DOUBLES_EQUAL(strText.toDouble(), cell.dValue, 1e-9);
                    }
                }
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CExcelExportTest, "Panes");
