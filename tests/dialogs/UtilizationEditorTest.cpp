// The utilisation editor: calendar selections insert or cut half-open periods, list edits
// rebuild the text, and the day colours follow the periods, the calendar and the span.
#include "controls/FPSMiniCalendarCtrl.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/ChangeUtilizationDialog.h"
#include "foundation/CivilTime.h"
#include "foundation/PeriodText.h"
#include "foundation/TextSplit.h"
#include "platform/ui/WindowMessage.h"
#include "tests/RecordingMessageBoxPresenter.h"

#include <QRandomGenerator>
#include <QSet>

#include <cppunit/extensions/HelperMacros.h>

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

void Select(CChangeUtilizationDialog& dialog, const QDate& dateA, const QDate& dateB)
{
    dialog.GetCalendar()->SetSelectedRange(dateA, dateB);
    SendWindowMessage(&dialog, CFPSMiniCalendarCtrl::WM_NOTIFY, CCustomDialog::IDC_CALENDAR,
                      CFPSMiniCalendarCtrl::NM_CLICK);
}

QStringList Rows(const CVelmoraxListCtrlExt* pList)
{
    QStringList arr;
    for (int r = 0; r < pList->GetRowCount(); ++r)
        arr << pList->GetItemString(r, 0);
    return arr;
}

// Edits row nRow of the list to the text as the closing cell editor does.
void EditRow(CChangeUtilizationDialog& dialog, int nRow, const QString& strText)
{
    CVelmoraxListCtrlExt* pList = dialog.GetList();
    pList->SetItemString(nRow, 0, strText);
    SendWindowMessage(&dialog, WM_COMMAND,
                      quint64(CChangeUtilizationDialog::IDC_LIST) | (quint64(CVelmoraxListCtrlExt::LVEN_CHANGED) << 16),
                      0);
}

// The whole days the text's readable entries cover.
QSet<qint64> Days(const QString& strText)
{
    QSet<qint64> set;
    for (QStringView strEntry : SplitTextUpToEmpty(strText, u';')) {
        qint64 tStart = 0, tFinish = 0;
        if (!CChangeUtilizationDialog::ReadEntry(strEntry, tStart, tFinish))
            continue;
        for (qint64 t = tStart; t < tFinish; t += SECONDS_PER_DAY)
            set.insert(t);
    }
    return set;
}
} // namespace

class CUtilizationEditorTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CUtilizationEditorTest);
    CPPUNIT_TEST(testSelections);
    CPPUNIT_TEST(testEntryReading);
    CPPUNIT_TEST(testListEdits);
    CPPUNIT_TEST(testUnreadableRowIsRefused);
    CPPUNIT_TEST(testDayColours);
    CPPUNIT_TEST(testSelectionsAgainstDaySet);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSelections()
    {
        const struct {
            const char* pszText;
            QDate dateA, dateB;
            const char* pszExpected;
            int nRows;
        } arrCases[] = {
            {"", QDate(2024, 3, 4), QDate(2024, 3, 6), "04.03.24-06.03.24", 1},
            {"04.03.24-06.03.24", QDate(2024, 3, 5), QDate(2024, 3, 5), "04.03.24;06.03.24", 2},
            // Starts inside a period: only the selected days are cut, nothing is added.
            {"04.03.24-06.03.24", QDate(2024, 3, 6), QDate(2024, 3, 8), "04.03.24-05.03.24", 1},
            // Touching periods stay apart.
            {"04.03.24-06.03.24", QDate(2024, 3, 7), QDate(2024, 3, 8), "04.03.24-06.03.24;07.03.24-08.03.24", 2},
            // A period starting in a gap cuts what follows it.
            {"04.03.24-06.03.24;10.03.24-12.03.24", QDate(2024, 3, 8), QDate(2024, 3, 10),
             "04.03.24-06.03.24;08.03.24-10.03.24;11.03.24-12.03.24", 3},
            {"10.03.24", QDate(2024, 3, 2), QDate(2024, 3, 1), "01.03.24-02.03.24;10.03.24", 2},
            // Entries that do not read are dropped by the change.
            {"1.3.24;04.03.24", QDate(2024, 3, 6), QDate(2024, 3, 6), "04.03.24;06.03.24", 2},
        };
        for (const auto& c : arrCases) {
            CChangeUtilizationDialog dialog;
            dialog.m_strUtilization = QString::fromUtf8(c.pszText);
            dialog.m_timeStart = Day(2024, 3, 1);
            dialog.m_timeFinish = Day(2024, 4, 1);
            dialog.Create();
            CPPUNIT_ASSERT_EQUAL(2024, dialog.GetCalendar()->m_nFirstYear);
            Select(dialog, c.dateA, c.dateB);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, std::string(c.pszExpected), S(dialog.m_strUtilization));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, c.nRows, dialog.GetList()->GetRowCount());
            CPPUNIT_ASSERT(!dialog.GetCalendar()->m_dateSelStart.isValid());
            // A click without a selection (paging) changes nothing.
            SendWindowMessage(&dialog, CFPSMiniCalendarCtrl::WM_NOTIFY, CCustomDialog::IDC_CALENDAR,
                              CFPSMiniCalendarCtrl::NM_CLICK);
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszExpected), S(dialog.m_strUtilization));
        }
    }

    void testEntryReading()
    {
        const struct {
            const char* pszEntry;
            bool bValid;
            qint64 tStart, tFinish;
        } arrCases[] = {
            {"04.03.24", true, Day(2024, 3, 4), Day(2024, 3, 5)},
            {"04.03.24-06.03.24", true, Day(2024, 3, 4), Day(2024, 3, 7)},
            {"04.03.24 08:00-04.03.24 12:00", true, Day(2024, 3, 4) + 8 * 3600, Day(2024, 3, 4) + 12 * 3600},
            {"04.03.24 08:00-06.03.24", true, Day(2024, 3, 4) + 8 * 3600, Day(2024, 3, 7)},
            {"1.3.24", false, 0, 0},
            {"04.03.24-04.03.24", false, 0, 0},
            {"06.03.24-04.03.24", false, 0, 0},
            {"01.01.70", false, 0, 0},
            {"04.03.24 ", false, 0, 0},
            {"", false, 0, 0},
        };
        for (const auto& c : arrCases) {
            qint64 tStart = -1, tFinish = -1;
            const bool bRead = CChangeUtilizationDialog::ReadEntry(QString::fromUtf8(c.pszEntry), tStart, tFinish);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszEntry, c.bValid, bRead);
            if (c.bValid) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszEntry, c.tStart, tStart);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszEntry, c.tFinish, tFinish);
            }
        }
    }

    void testListEdits()
    {
        CChangeUtilizationDialog dialog;
        dialog.m_strUtilization = QStringLiteral("04.03.24-06.03.24;10.03.24;;12.03.24");
        dialog.Create();
        // Reading stops at the first empty entry; the rows show the entries as written.
        CPPUNIT_ASSERT_EQUAL(std::string("04.03.24-06.03.24|10.03.24"), S(Rows(dialog.GetList()).join(u'|')));
        EditRow(dialog, 1, QString());
        CPPUNIT_ASSERT_EQUAL(std::string("04.03.24-06.03.24"), S(dialog.m_strUtilization));
        CPPUNIT_ASSERT_EQUAL(1, dialog.GetList()->GetRowCount());
        EditRow(dialog, 0, QStringLiteral("04.03.24 08:00-04.03.24 12:00"));
        CPPUNIT_ASSERT_EQUAL(std::string("04.03.24 08:00-04.03.24 12:00"), S(dialog.m_strUtilization));
        CPPUNIT_ASSERT_EQUAL(COLORREF(0x8080FF), CChangeUtilizationDialog::GetDayColor(QDate(2024, 3, 4), &dialog));
        CPPUNIT_ASSERT(COLORREF(0x8080FF) != CChangeUtilizationDialog::GetDayColor(QDate(2024, 3, 5), &dialog));
        // A row whose period starts inside an earlier row's cuts that one and is not inserted.
        dialog.m_strUtilization = QStringLiteral("04.03.24-08.03.24;06.03.24-10.03.24");
        dialog.LoadItems();
        EditRow(dialog, 0, QStringLiteral("04.03.24-08.03.24"));
        CPPUNIT_ASSERT_EQUAL(std::string("04.03.24-05.03.24"), S(dialog.m_strUtilization));
        // Scrolling the calendar to another year leaves the text.
        dialog.GetCalendar()->m_nFirstYear = 2025;
        SendWindowMessage(&dialog, CFPSMiniCalendarCtrl::WM_NOTIFY, CCustomDialog::IDC_CALENDAR,
                          CFPSMiniCalendarCtrl::NM_CLICK);
        CPPUNIT_ASSERT_EQUAL(std::string("04.03.24-05.03.24"), S(dialog.m_strUtilization));
    }

    // A typed row that does not read is refused with a message; every period stays.
    void testUnreadableRowIsRefused()
    {
        for (const char16_t* pszRow : {u"10.03.2024", u"1.3.24", u"10.03.24-12.03.2024", u"10.03.24 x"}) {
            const QString strRow = QString::fromUtf16(pszRow);
            CRecordingMessageBoxPresenter presenter;
            CChangeUtilizationDialog dialog;
            dialog.m_strUtilization = QStringLiteral("04.03.24-06.03.24;10.03.24");
            dialog.Create();
            EditRow(dialog, 1, strRow);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(S(strRow), std::string("04.03.24-06.03.24;10.03.24"),
                                         S(dialog.m_strUtilization));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(S(strRow), std::string("04.03.24-06.03.24|10.03.24"),
                                         S(Rows(dialog.GetList()).join(u'|')));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(S(strRow), qsizetype(1), presenter.m_requests.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(S(strRow), 24541, presenter.m_requests[0].nMessageId);
        }
    }

    void testDayColours()
    {
        CChangeUtilizationDialog dialog;
        dialog.m_strUtilization = QStringLiteral("05.03.24 12:00-07.03.24;1.3.24");
        dialog.m_timeStart = Day(2024, 3, 1) + 9 * 3600;
        dialog.m_timeFinish = Day(2024, 3, 12);
        dialog.Create();
        const COLORREF nSpan = CChangeUtilizationDialog::GetDayColor(QDate(2024, 3, 4), &dialog);
        const struct {
            QDate date;
            COLORREF nColour;
        } arrCases[] = {
            {QDate(2024, 2, 29), 0xFFFFFF}, // before the span's first day
            {QDate(2024, 3, 5), 0x8080FF},  // the period's first day, from its 00:00
            {QDate(2024, 3, 7), 0x8080FF},  // its last day
            {QDate(2024, 3, 8), nSpan},     // inside the span
            {QDate(2024, 3, 1), nSpan},     // an invalid entry colours nothing
            {QDate(2024, 3, 12), 0xFFFFFF}, // the span's end is exclusive
        };
        for (const auto& c : arrCases)
            CPPUNIT_ASSERT_EQUAL(c.nColour, CChangeUtilizationDialog::GetDayColor(c.date, &dialog));
        CPPUNIT_ASSERT(nSpan != 0xFFFFFF && nSpan != 0x8080FF);
        // Without the caller's span every day counts as inside it.
        CChangeUtilizationDialog plain;
        plain.Create();
        CPPUNIT_ASSERT_EQUAL(nSpan, CChangeUtilizationDialog::GetDayColor(QDate(1970, 1, 2), &plain));
        CPPUNIT_ASSERT_EQUAL(nSpan, CChangeUtilizationDialog::GetDayColor(QDate(2037, 12, 31), &plain));
    }

    // Random selections and one-day clicks against a plain day set: a selection whose first
    // day is free adds its days, one whose first day is taken removes them. The text stays
    // ascending, reads back to itself, and rebuilding it from its rows changes nothing.
    void testSelectionsAgainstDaySet()
    {
        QRandomGenerator random(6301);
        CChangeUtilizationDialog dialog;
        dialog.Create();
        const qint64 tBase = Day(2024, 3, 1);
        for (int nRound = 0; nRound < 60; ++nRound) {
            dialog.m_strUtilization.clear();
            dialog.LoadItems();
            QSet<qint64> setModel;
            for (int nStep = 0; nStep < 25; ++nStep) {
                const qint64 tA = tBase + qint64(random.bounded(30)) * SECONDS_PER_DAY;
                const qint64 tB = random.bounded(3) == 0 ? tA : tA + qint64(random.bounded(6)) * SECONDS_PER_DAY;
                const bool bAdd = !setModel.contains(tA);
                for (qint64 t = tA; t <= tB; t += SECONDS_PER_DAY) {
                    if (bAdd)
                        setModel.insert(t);
                    else
                        setModel.remove(t);
                }
                const QDate dateA = QDate(1970, 1, 1).addDays(tA / SECONDS_PER_DAY);
                const QDate dateB = QDate(1970, 1, 1).addDays(tB / SECONDS_PER_DAY);
                if (random.bounded(2))
                    Select(dialog, dateA, dateB);
                else
                    Select(dialog, dateB, dateA);
                const QString strText = dialog.m_strUtilization;
                CPPUNIT_ASSERT_MESSAGE(S(strText), Days(strText) == setModel);
                qint64 tPrevious = 0;
                QStringList arrWritten;
                for (QStringView strEntry : SplitTextUpToEmpty(strText, u';')) {
                    qint64 tStart = 0, tFinish = 0;
                    CPPUNIT_ASSERT(CChangeUtilizationDialog::ReadEntry(strEntry, tStart, tFinish));
                    CPPUNIT_ASSERT_MESSAGE(S(strText), tStart >= tPrevious);
                    tPrevious = tFinish;
                    arrWritten << FormatDateRange(tStart, tFinish, true);
                }
                CPPUNIT_ASSERT_EQUAL(S(strText), S(arrWritten.join(u';')));
                CPPUNIT_ASSERT_EQUAL(int(arrWritten.size()), dialog.GetList()->GetRowCount());
                CPPUNIT_ASSERT_EQUAL(int(arrWritten.size()), dialog.m_periods.GetCount());
                if (dialog.GetList()->GetRowCount() > 0 && random.bounded(4) == 0) {
                    EditRow(dialog, 0, dialog.GetList()->GetItemString(0, 0));
                    CPPUNIT_ASSERT_EQUAL(S(strText), S(dialog.m_strUtilization));
                }
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CUtilizationEditorTest, "PoolEditor");
