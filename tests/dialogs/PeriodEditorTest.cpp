// The period editors: the shared text rules (reading, the toggle of a day selection), the
// calendar cycle editor's repeating cycle, the exception editor's types and the cost
// editor's coefficients.
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/FPSMiniCalendarCtrl.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/ChangeCalendarCycleDialog.h"
#include "dialogs/ChangeCalendarExeptionDialog.h"
#include "dialogs/ChangeCostDialog.h"
#include "dialogs/ChangeUtilizationDialog.h"
#include "dialogs/PeriodText.h"
#include "foundation/CivilTime.h"
#include "foundation/Settings.h"
#include "platform/ui/WindowMessage.h"

#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTest>

#include <cppunit/extensions/HelperMacros.h>

#include <memory>
#include <vector>

namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

qint64 Day(int nYear, int nMonth, int nDay)
{
    return MakeModelTime(nYear, nMonth, nDay);
}

QString Append(const QString& strText, qint64 tFirst, qint64 tLast, const QString& strValue)
{
    QString strResult = strText;
    if (!strResult.isEmpty())
        strResult += QLatin1Char(';');
    strResult += CPeriodText::FormatRange(tFirst, tLast);
    if (!strValue.isEmpty())
        strResult += QLatin1Char('/') + strValue;
    return strResult;
}

// Day -> value of every day an entry covers (the first entry wins).
QMap<qint64, QString> DayMap(const QString& strText)
{
    QMap<qint64, QString> map;
    for (const SPeriodEntry& entry : CPeriodText::Read(strText)) {
        for (qint64 t = entry.tFirst; t <= entry.tLast; t += CPeriodText::nDay) {
            if (!map.contains(t))
                map.insert(t, entry.strValue);
        }
    }
    return map;
}

// Selects days in a dialog's calendar and lets it take the click.
void Click(QWidget* pDialog, CFPSMiniCalendarCtrl* pCalendar, const QDate& dateA, const QDate& dateB)
{
    pCalendar->SetSelectedRange(dateA, dateB);
    SendWindowMessage(pDialog, CFPSMiniCalendarCtrl::WM_NOTIFY, CCustomDialog::IDC_CALENDAR,
                      CFPSMiniCalendarCtrl::NM_CLICK);
}

QStringList Column(const CVelmoraxListCtrlExt* pList, int nColumn)
{
    QStringList arr;
    for (int r = 0; r < pList->GetRowCount(); ++r)
        arr << pList->GetItemString(r, nColumn);
    return arr;
}

// A pool with two calendars, 1 (white) and 2 (green).
class CPoolFile
{
public:
    CPoolFile()
    {
        const QString strPath = m_dir.filePath(QStringLiteral("pool.xml"));
        QFile file(strPath);
        file.open(QIODevice::WriteOnly);
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kalmoro_reference version=\"5\">"
                   "<calendars max_id=\"2\">"
                   "<calendar id=\"1\" name=\"Early\" code=\"E\" rgb_color=\"16777215\"><week>"
                   "<dayweek id=\"2\" shift=\"06:00-14:00\"/></week><exeption/></calendar>"
                   "<calendar id=\"2\" name=\"Late\" code=\"L\" rgb_color=\"65280\"><week>"
                   "<dayweek id=\"2\" shift=\"14:00-22:00\"/></week><exeption/></calendar>"
                   "</calendars></kalmoro_reference>\n");
        file.close();
        m_pool.LoadFile(strPath);
    }
    QTemporaryDir m_dir;
    CResourceReference m_pool;
};
} // namespace

class CPeriodEditorTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPeriodEditorTest);
    CPPUNIT_TEST(testReadingRules);
    CPPUNIT_TEST(testToggleWorkedExamples);
    CPPUNIT_TEST(testUnreadableDayIsKeptAsWritten);
    CPPUNIT_TEST(testToggleAgainstDaySet);
    CPPUNIT_TEST(testCycleAutomaticRepeatsToYearEnd);
    CPPUNIT_TEST(testCycleButtonNeedsAContiguousCycle);
    CPPUNIT_TEST(testCycleSelectionAddsPeriodWithFirstCalendar);
    CPPUNIT_TEST(testExceptionTypesAndYears);
    CPPUNIT_TEST(testCostClicksAndEdits);
    CPPUNIT_TEST(testColumnWidthsFollowDpiFactor);
    CPPUNIT_TEST_SUITE_END();

public:
    void testReadingRules()
    {
        const struct {
            const char* pszText;
            int nEntries;
            const char* pszFirstValue;
        } arrCases[] = {
            {"", 0, ""},
            {";01.03.24/1", 0, ""},
            {"01.03.24/1;;05.03.24/2", 1, "1"},
            {"01.03.24-05.03.24/7/junk", 1, "7"},
            {"01.03.24", 1, ""},
        };
        for (const auto& c : arrCases) {
            const QList<SPeriodEntry> arr = CPeriodText::Read(QString::fromUtf8(c.pszText));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, qsizetype(c.nEntries), arr.size());
            if (!arr.isEmpty())
                CPPUNIT_ASSERT_EQUAL(std::string(c.pszFirstValue), S(arr[0].strValue));
        }
        const SPeriodEntry entry = CPeriodText::Read(u"01.03.24-05.03.24/7").first();
        CPPUNIT_ASSERT_EQUAL(qint64(5), CPeriodText::DayCount(entry.tFirst, entry.tLast));
        // 30.12.24 to 02.01.25 touches both years.
        CPPUNIT_ASSERT(CPeriodText::IsInYear(Day(2024, 12, 30), Day(2025, 1, 2), 2024));
        CPPUNIT_ASSERT(CPeriodText::IsInYear(Day(2024, 12, 30), Day(2025, 1, 2), 2025));
        CPPUNIT_ASSERT(!CPeriodText::IsInYear(Day(2024, 12, 30), Day(2024, 12, 31), 2025));
    }

    void testToggleWorkedExamples()
    {
        const struct {
            const char* pszText;
            qint64 tS, tT;
            const char* pszExpected;
        } arrCases[] = {
            {"01.03.24-10.03.24/1", Day(2024, 3, 3), Day(2024, 3, 5), "01.03.24-02.03.24/1;06.03.24-10.03.24/1"},
            {"01.03.24-10.03.24/1", Day(2024, 3, 11), Day(2024, 3, 12), "01.03.24-10.03.24/1;11.03.24-12.03.24/N"},
            {"01.03.24-10.03.24/1", Day(2024, 3, 10), Day(2024, 3, 12), "01.03.24-09.03.24/1"},
            {"24.12.24-26.12.24/U", Day(2024, 12, 25), Day(2024, 12, 25), "24.12.24/U;26.12.24/U"},
            {"24.12.24-26.12.24/U", Day(2024, 12, 20), Day(2024, 12, 24), "20.12.24-24.12.24/N;25.12.24-26.12.24/U"},
            {"", Day(2024, 3, 1), Day(2024, 3, 5), "01.03.24-05.03.24/N"},
            {";05.03.24/1", Day(2024, 3, 1), Day(2024, 3, 1), "01.03.24/N"},
        };
        for (const auto& c : arrCases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.pszText, std::string(c.pszExpected),
                S(CPeriodText::Toggle(QString::fromUtf8(c.pszText), c.tS, c.tT, QStringLiteral("N"), &Append)));
        }
    }

    // A day that does not read is kept verbatim, never rewritten as 01.01.70.
    void testUnreadableDayIsKeptAsWritten()
    {
        const QString strText = QStringLiteral("32.01.24/1;05.03.24-06.03.24/2");
        CPPUNIT_ASSERT_EQUAL(
            std::string("32.01.24/1;05.03.24/2"),
            S(CPeriodText::Toggle(strText, Day(2024, 3, 6), Day(2024, 3, 7), QStringLiteral("N"), &Append)));
        CChangeCostDialog cost;
        cost.m_strCostExeptions = QStringLiteral("1.13.24/2;01.07.24/1.1");
        cost.m_strBase = QStringLiteral("50");
        cost.Create();
        Click(&cost, cost.GetCalendar(), QDate(2024, 5, 1), QDate(2024, 5, 1));
        CPPUNIT_ASSERT_EQUAL(std::string("1.13.24/2;01.05.24/1;01.07.24/1.1"), S(cost.m_strCostExeptions));
    }

    // Random ascending entries and selections: the toggled text covers the days of a plain
    // day-set model (a selection starting on an uncovered day takes the new value; the
    // selected days leave every entry), its entries stay ascending and a second toggle of
    // the same selection puts an uncovered start back.
    void testToggleAgainstDaySet()
    {
        QRandomGenerator random(1703);
        const qint64 tBase = Day(2024, 1, 1);
        for (int nRound = 0; nRound < 2000; ++nRound) {
            QString strText;
            qint64 tAt = tBase + qint64(random.bounded(5)) * CPeriodText::nDay;
            const int nEntries = int(random.bounded(5));
            for (int i = 0; i < nEntries; ++i) {
                const qint64 tFirst = tAt;
                const qint64 tLast = tFirst + qint64(random.bounded(6)) * CPeriodText::nDay;
                strText = Append(strText, tFirst, tLast, QString::number(i + 1));
                tAt = tLast + qint64(1 + random.bounded(4)) * CPeriodText::nDay;
            }
            const qint64 tS = tBase + qint64(random.bounded(40)) * CPeriodText::nDay;
            const qint64 tT = tS + qint64(random.bounded(8)) * CPeriodText::nDay;

            QMap<qint64, QString> mapModel = DayMap(strText);
            const bool bInsert = !mapModel.contains(tS);
            for (qint64 t = tS; t <= tT; t += CPeriodText::nDay) {
                if (bInsert)
                    mapModel.insert(t, QStringLiteral("N"));
                else
                    mapModel.remove(t);
            }
            const QString strResult = CPeriodText::Toggle(strText, tS, tT, QStringLiteral("N"), &Append);
            CPPUNIT_ASSERT_MESSAGE(S(strText + QStringLiteral(" -> ") + strResult), DayMap(strResult) == mapModel);
            qint64 tPrevious = -1;
            for (const SPeriodEntry& entry : CPeriodText::Read(strResult)) {
                CPPUNIT_ASSERT(entry.bRead && entry.tFirst <= entry.tLast && entry.tFirst > tPrevious);
                tPrevious = entry.tLast;
            }
        }
    }

    void testCycleAutomaticRepeatsToYearEnd()
    {
        CPoolFile pool;
        CChangeCalendarCycleDialog dialog;
        dialog.m_pReference = &pool.m_pool;
        dialog.m_strCycles = QStringLiteral("01.01.24-07.01.24/1;08.01.24-14.01.24/2;15.01.24-21.01.24/1");
        dialog.Create();
        dialog.GetCalendar()->m_nFirstYear = 2024;
        dialog.LoadItems();
        dialog.UpdateCycle();
        QWidget* pButton = dialog.GetDlgItem(CChangeCalendarCycleDialog::IDC_AUTOMATIC);
        CPPUNIT_ASSERT(pButton->isEnabled());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), dialog.m_cycles.GetCount());
        QTest::mouseClick(pButton, Qt::LeftButton);
        const QList<SPeriodEntry> arr = CPeriodText::Read(dialog.m_strCycles);
        CPPUNIT_ASSERT(dialog.m_strCycles.startsWith(QStringLiteral(
            "01.01.24-07.01.24/1;08.01.24-14.01.24/2;15.01.24-21.01.24/1;22.01.24-28.01.24/2;29.01.24-04.02.24/1;")));
        // Week periods alternating 2, 1 from 22 January; the last begins on or before 1 January.
        for (qsizetype i = 3; i < arr.size(); ++i) {
            CPPUNIT_ASSERT_EQUAL(arr[i - 1].tLast + CPeriodText::nDay, arr[i].tFirst);
            CPPUNIT_ASSERT_EQUAL(qint64(7), CPeriodText::DayCount(arr[i].tFirst, arr[i].tLast));
            CPPUNIT_ASSERT_EQUAL(std::string(i % 2 == 1 ? "2" : "1"), S(arr[i].strValue));
        }
        CPPUNIT_ASSERT(arr.last().tFirst <= Day(2025, 1, 1));
        CPPUNIT_ASSERT(arr.last().tLast + CPeriodText::nDay > Day(2025, 1, 1));
        CPPUNIT_ASSERT(!pButton->isEnabled());
        // The list shows the periods of 2024.
        CPPUNIT_ASSERT_EQUAL(std::string("Early"), S(dialog.GetList()->GetItemString(0, 2)).substr(2, 5));
    }

    void testCycleButtonNeedsAContiguousCycle()
    {
        CPoolFile pool;
        const struct {
            const char* pszText;
            bool bEnabled;
        } arrCases[] = {
            {"01.01.24-07.01.24/1;09.01.24-15.01.24/2", false},
            {"01.01.24-07.01.24/1", false},
            {"01.01.24-07.01.24/1;08.01.24-14.01.24/2", true},
            {"", false},
        };
        for (const auto& c : arrCases) {
            CChangeCalendarCycleDialog dialog;
            dialog.m_pReference = &pool.m_pool;
            dialog.m_strCycles = QString::fromUtf8(c.pszText);
            dialog.Create();
            dialog.GetCalendar()->m_nFirstYear = 2024;
            dialog.UpdateCycle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, c.bEnabled,
                                         dialog.GetDlgItem(CChangeCalendarCycleDialog::IDC_AUTOMATIC)->isEnabled());
        }
    }

    void testCycleSelectionAddsPeriodWithFirstCalendar()
    {
        CPoolFile pool;
        CChangeCalendarCycleDialog dialog;
        dialog.m_pReference = &pool.m_pool;
        dialog.Create();
        dialog.GetCalendar()->m_nFirstYear = 2024;
        dialog.LoadItems();
        Click(&dialog, dialog.GetCalendar(), QDate(2024, 3, 1), QDate(2024, 3, 5));
        CPPUNIT_ASSERT_EQUAL(std::string("01.03.24-05.03.24/1"), S(dialog.m_strCycles));
        CPPUNIT_ASSERT_EQUAL(std::string("01.03.24-05.03.24"), S(Column(dialog.GetList(), 0).join(QLatin1Char(','))));
        CPPUNIT_ASSERT_EQUAL(std::string("5"), S(Column(dialog.GetList(), 1).join(QLatin1Char(','))));
        // The selection is used up: a later notification without one changes nothing.
        SendWindowMessage(&dialog, CFPSMiniCalendarCtrl::WM_NOTIFY, CCustomDialog::IDC_CALENDAR,
                          CFPSMiniCalendarCtrl::NM_CLICK);
        CPPUNIT_ASSERT_EQUAL(std::string("01.03.24-05.03.24/1"), S(dialog.m_strCycles));
        // Calendar 1 is white, shown light red; another calendar in the row changes the text.
        CPPUNIT_ASSERT_EQUAL(COLORREF(0x8080FF), CChangeCalendarCycleDialog::GetDayColor(QDate(2024, 3, 2), &dialog));
        dialog.GetList()->SetItemString(0, 2, pool.m_pool.GetCalendarName(2));
        SendWindowMessage(&dialog, WM_COMMAND,
                          quintptr(CChangeCalendarCycleDialog::IDC_LIST) |
                              (quintptr(CVelmoraxListCtrlExt::LVEN_CHANGED) << 16));
        CPPUNIT_ASSERT_EQUAL(std::string("01.03.24-05.03.24/2"), S(dialog.m_strCycles));
        CPPUNIT_ASSERT_EQUAL(COLORREF(65280), CChangeCalendarCycleDialog::GetDayColor(QDate(2024, 3, 2), &dialog));
    }

    void testExceptionTypesAndYears()
    {
        CChangeCalendarExeptionDialog dialog;
        dialog.m_strExeptions = QStringLiteral("24.12.24-26.12.24/U;30.12.24-02.01.25");
        dialog.Create();
        dialog.GetCalendar()->m_nFirstYear = 2024;
        dialog.LoadItems();
        CPPUNIT_ASSERT_EQUAL(std::string("24.12.24-26.12.24,30.12.24-02.01.25"),
                             S(Column(dialog.GetList(), 0).join(QLatin1Char(','))));
        CPPUNIT_ASSERT_EQUAL(std::string("3,4"), S(Column(dialog.GetList(), 1).join(QLatin1Char(','))));
        CPPUNIT_ASSERT_EQUAL(std::string("U,"), S(Column(dialog.GetList(), 2).join(QLatin1Char(','))));
        CPPUNIT_ASSERT_EQUAL(std::string("U"),
                             S(CChangeCalendarExeptionDialog::GetDayText(QDate(2024, 12, 25), &dialog)));
        CPPUNIT_ASSERT_EQUAL(COLORREF(0x8080FF),
                             CChangeCalendarExeptionDialog::GetDayColor(QDate(2024, 12, 25), &dialog));
        CPPUNIT_ASSERT_EQUAL(COLORREF(0xFFFFFF),
                             CChangeCalendarExeptionDialog::GetDayColor(QDate(2024, 12, 27), &dialog));
        // Clearing the type writes the range without "/".
        dialog.GetList()->SetItemString(0, 2, QString());
        SendWindowMessage(&dialog, WM_COMMAND,
                          quintptr(CChangeCalendarExeptionDialog::IDC_LIST) |
                              (quintptr(CVelmoraxListCtrlExt::LVEN_CHANGED) << 16));
        CPPUNIT_ASSERT_EQUAL(std::string("24.12.24-26.12.24;30.12.24-02.01.25"), S(dialog.m_strExeptions));
        // Scrolled to 2025: only the period that reaches into it, with its 4 days.
        dialog.GetCalendar()->m_nFirstYear = 2025;
        Click(&dialog, dialog.GetCalendar(), QDate(), QDate());
        CPPUNIT_ASSERT_EQUAL(std::string("30.12.24-02.01.25"), S(Column(dialog.GetList(), 0).join(QLatin1Char(','))));
        CPPUNIT_ASSERT_EQUAL(std::string("4"), S(Column(dialog.GetList(), 1).join(QLatin1Char(','))));
        CPPUNIT_ASSERT_EQUAL(std::string("24.12.24-26.12.24;30.12.24-02.01.25"), S(dialog.m_strExeptions));
    }

    void testCostClicksAndEdits()
    {
        {
            CChangeCostDialog dialog;
            dialog.m_strBase = QStringLiteral("50");
            dialog.Create();
            Click(&dialog, dialog.GetCalendar(), QDate(2024, 3, 1), QDate(2024, 3, 1));
            CPPUNIT_ASSERT_EQUAL(std::string("01.03.24/1"), S(dialog.m_strCostExeptions));
            CPPUNIT_ASSERT_EQUAL(std::string("01.03.24|1|50.00"),
                                 S(dialog.GetList()->GetItemString(0, 0) + QLatin1Char('|') +
                                   dialog.GetList()->GetItemString(0, 1) + QLatin1Char('|') +
                                   dialog.GetList()->GetItemString(0, 2)));
            // The cost of the row edited to 60: the coefficient follows.
            CVelmoraxListCtrlExt* pList = dialog.GetList();
            pList->EditCell(0, pList->GetDisplayIndex(2));
            QWidget* pEditor = pList->GetEditingColumn()->GetEditorWnd();
            if (auto* pEdit = qobject_cast<QLineEdit*>(pEditor))
                pEdit->selectAll();
            QTest::keyClicks(pEditor, QStringLiteral("60"));
            pList->EndEdit(true);
            CPPUNIT_ASSERT_EQUAL(std::string("01.03.24/1.2"), S(dialog.m_strCostExeptions));
        }
        CChangeCostDialog dialog;
        dialog.m_strBase = QStringLiteral("1200");
        dialog.m_strCostExeptions = QStringLiteral("01.03.24/1;01.07.24/1.5");
        dialog.Create();
        CPPUNIT_ASSERT_EQUAL(std::string("1 800.00"), S(dialog.GetList()->GetItemString(1, 2)));
        Click(&dialog, dialog.GetCalendar(), QDate(2024, 5, 1), QDate(2024, 5, 1));
        CPPUNIT_ASSERT_EQUAL(std::string("01.03.24/1;01.05.24/1;01.07.24/1.5"), S(dialog.m_strCostExeptions));
        CPPUNIT_ASSERT_EQUAL(COLORREF(0x8080FF), CChangeCostDialog::GetDayColor(QDate(2024, 5, 1), &dialog));
        Click(&dialog, dialog.GetCalendar(), QDate(2024, 5, 1), QDate(2024, 5, 1));
        CPPUNIT_ASSERT_EQUAL(std::string("01.03.24/1;01.07.24/1.5"), S(dialog.m_strCostExeptions));
        CPPUNIT_ASSERT_EQUAL(COLORREF(0xFFFFFF), CChangeCostDialog::GetDayColor(QDate(2024, 5, 1), &dialog));
    }

    // The lists' widths are given at 96 dpi and shown times the display factor.
    void testColumnWidthsFollowDpiFactor()
    {
        const QScopedValueRollback<double> factor(g_settings.dDpiFactor, 2.0);
        auto& widths = g_settings.ColumnWidths;
        auto& placement = g_settings.Placement;
        std::vector<std::unique_ptr<QScopedValueRollback<QString>>> arrKept;
        for (QString* pText :
             {&widths.ChangeCalendarCycleDialog, &widths.ChangeCalendarExeptionDialog, &widths.ChangeCostDialog,
              &widths.ChangeUtilizationDialog, &placement.ChangeCalendarCycleDialog,
              &placement.ChangeCalendarExeptionDialog, &placement.ChangeCostDialog, &placement.ChangeUtilizationDialog})
            arrKept.push_back(std::make_unique<QScopedValueRollback<QString>>(*pText, QString()));
        CPoolFile pool;
        const auto check = [](auto& dialog, int nWidth) {
            dialog.Create();
            CPPUNIT_ASSERT(dialog.GetList());
            CPPUNIT_ASSERT_EQUAL(2 * nWidth, dialog.GetList()->GetColumn(0)->m_nWidth);
            dialog.reject();
        };
        {
            CChangeCalendarCycleDialog dialog;
            dialog.m_pReference = &pool.m_pool;
            check(dialog, 100);
        }
        {
            CChangeCalendarExeptionDialog dialog;
            check(dialog, 150);
        }
        {
            CChangeCostDialog dialog;
            check(dialog, 75);
        }
        {
            CChangeUtilizationDialog dialog;
            check(dialog, 230);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPeriodEditorTest, "PoolEditor");
