#include "controls/DateTimeCtrlEx.h"
#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/ThemeMetrics.h"
#include "tests/QtGeometryTraits.h"
#include "tests/RecordingMessageBoxPresenter.h"

#include <QCalendarWidget>
#include "tests/platform/WindowTestSupport.h"

#include <QTest>

#include <random>

namespace
{
class CCodeRecorder : public QWidget, public CMessageWnd
{
public:
    CCodeRecorder() : CMessageWnd(this)
    {
        OnMessage(WM_COMMAND, [this](quintptr wParam, qintptr) -> qintptr {
            m_codes.append(int((wParam >> 16) & 0xFFFF));
            m_ids.append(int(wParam & 0xFFFF));
            return 0;
        });
    }
    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QWidget::event(pEvent); }
    QList<int> m_codes;
    QList<int> m_ids;
};

qint64 Day(int nYear, int nMonth, int nDay, int nHour = 0, int nMinute = 0)
{
    return MakeModelTime(nYear, nMonth, nDay, nHour, nMinute);
}

void Type(QWidget& widget, const QString& strKeys)
{
    for (QChar ch : strKeys)
        QTest::keyClick(&widget, Qt::Key(Qt::Key_0 + (ch.unicode() - u'0')));
}

// A plain model of typing digits into "dd.MM.yy": each field collects digits; a value
// above the field's maximum restarts with the digit; two digits, or a value that cannot
// take another digit, move on. Days are cut to the month's length; a 0 day or month is
// held without changing the value.
struct SDateModel {
    int nDay, nMonth, nYear;
    int nField = 0;
    QString strTyped;
    void Type(int nDigit)
    {
        static const int maxima[] = {31, 12, 99};
        const int nMax = maxima[nField];
        strTyped += QChar(u'0' + nDigit);
        int v = strTyped.toInt();
        if (v > nMax) {
            strTyped = QString(QChar(u'0' + nDigit));
            v = nDigit;
        }
        if (nField == 0 && v > 0)
            nDay = v;
        else if (nField == 1 && v > 0)
            nMonth = v;
        else if (nField == 2)
            nYear = v < 70 ? 2000 + v : 1900 + v;
        nDay = qMin(nDay, QDate(nYear, nMonth, 1).daysInMonth());
        // The picker's range begins on 1 January 1971.
        if (QDate(nYear, nMonth, nDay) < QDate(1971, 1, 1)) {
            nYear = 1971;
            nMonth = 1;
            nDay = 1;
        }
        if (strTyped.size() >= 2 || v * 10 > nMax) {
            strTyped.clear();
            nField = qMin(nField + 1, 2);
        }
    }
};
} // namespace

class CDateTimePickerTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDateTimePickerTest);
    CPPUNIT_TEST(testFormats);
    CPPUNIT_TEST(testWeekDisplay);
    CPPUNIT_TEST(testWeekNumbersOfEveryDay);
    CPPUNIT_TEST(testWeekFieldKeys);
    CPPUNIT_TEST(testYearFieldKeys);
    CPPUNIT_TEST(testEmptyState);
    CPPUNIT_TEST(testNotifications);
    CPPUNIT_TEST(testStep);
    CPPUNIT_TEST(testTextsByMode);
    CPPUNIT_TEST(testTypingAgainstPlainModel);
    CPPUNIT_TEST(testCalendarDropDown);
    CPPUNIT_TEST(testDropDownButtonStates);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFormats()
    {
        static const struct {
            int nMode;
            const char* format;
            const char* empty;
        } cases[] = {
            {0, "''dd'.'MM'.'yy''", "'__.__.__'"},
            {1, "''HH':'mm''", "'__:__'"},
            {2, "''dd'.'MM'.'yy' 'HH':'mm''", "'__.__.__ __:__'"},
            {3, "'Week 'XX'/'XXXX''", "'Week __/____'"},
        };
        for (const auto& c : cases) {
            CVelmoraxDateTimeCtrl picker;
            picker.m_nMode = c.nMode;
            CPPUNIT_ASSERT_EQUAL(QString::fromLatin1(c.format), picker.GetFormatText());
            CPPUNIT_ASSERT_EQUAL(QString::fromLatin1(c.empty), picker.GetEmptyFormatText());
        }
        CVelmoraxDateTimeCtrl picker;
        picker.m_nMode = 2;
        picker.SetTime(Day(2007, 1, 2, 8, 30));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("02.01.07 08:30"), picker.GetDisplayText());
        CPPUNIT_ASSERT_EQUAL(5, picker.GetFieldCount());
    }

    void testWeekDisplay()
    {
        static const struct {
            int y, m, d;
            const char* shown;
        } cases[] = {
            {2025, 12, 29, "Week 01/2026"},
            {2026, 12, 28, "Week 53/2026"},
            {2022, 1, 1, "Week 52/2021"},
            {2021, 1, 3, "Week 53/2020"},
        };
        for (const auto& c : cases) {
            CDateTimeCtrlEx picker;
            picker.m_nMode = 3;
            picker.SetTime(Day(c.y, c.m, c.d));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.shown, QString::fromLatin1(c.shown), picker.GetDisplayText());
        }
        // A Wednesday shows its week and is stored as that week's Monday.
        CDateTimeCtrlEx picker;
        picker.m_nMode = 3;
        picker.SetTime(Day(2026, 3, 11, 15, 0));
        CPPUNIT_ASSERT_EQUAL(Day(2026, 3, 9), picker.GetTime());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Week 11/2026"), picker.GetDisplayText());
    }

    void testWeekNumbersOfEveryDay()
    {
        CVelmoraxDateTimeCtrl picker;
        picker.m_nMode = 3;
        for (QDate date(1990, 1, 1); date.year() <= 2040; date = date.addDays(1)) {
            picker.SetTime(Day(date.year(), date.month(), date.day(), 13, 0));
            int nYear = 0;
            const int nWeek = date.weekNumber(&nYear);
            if (picker.GetShownWeek() != nWeek || picker.GetShownWeekYear() != nYear)
                CPPUNIT_FAIL(date.toString(Qt::ISODate).toStdString());
        }
    }

    void testWeekFieldKeys()
    {
        // 2026 has 53 weeks, 2027 has 52.
        CVelmoraxDateTimeCtrl picker;
        picker.m_nMode = 3;
        picker.SetTime(Day(2027, 6, 9));
        Type(picker, QStringLiteral("5"));
        CPPUNIT_ASSERT_EQUAL(5, picker.GetShownWeek());
        Type(picker, QStringLiteral("3"));
        CPPUNIT_ASSERT_EQUAL(3, picker.GetShownWeek());
        CPPUNIT_ASSERT_EQUAL(2027, picker.GetShownWeekYear());
        // In a 53-week year the same keys give week 53; a third digit restarts.
        picker.SetTime(Day(2026, 6, 10));
        Type(picker, QStringLiteral("53"));
        CPPUNIT_ASSERT_EQUAL(53, picker.GetShownWeek());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Week 53/2026"), picker.GetDisplayText());
        Type(picker, QStringLiteral("2"));
        CPPUNIT_ASSERT_EQUAL(2, picker.GetShownWeek());
        // Typing 0 jumps to week 1.
        picker.SetTime(Day(2027, 6, 9));
        Type(picker, QStringLiteral("0"));
        CPPUNIT_ASSERT_EQUAL(1, picker.GetShownWeek());
        CPPUNIT_ASSERT_EQUAL(2027, picker.GetShownWeekYear());
        // Down in week 1 and Up in the last week do nothing.
        QTest::keyClick(&picker, Qt::Key_Down);
        CPPUNIT_ASSERT_EQUAL(Day(2027, 1, 4), picker.GetTime());
        picker.SetTime(Day(2027, 12, 27));
        QTest::keyClick(&picker, Qt::Key_Up);
        CPPUNIT_ASSERT_EQUAL(Day(2027, 12, 27), picker.GetTime());
        QTest::keyClick(&picker, Qt::Key_Down);
        CPPUNIT_ASSERT_EQUAL(Day(2027, 12, 20), picker.GetTime());
    }

    void testYearFieldKeys()
    {
        CVelmoraxDateTimeCtrl picker;
        picker.m_nMode = 3;
        picker.SetTime(Day(2027, 6, 9));
        QTest::keyClick(&picker, Qt::Key_Right);
        CPPUNIT_ASSERT_EQUAL(1, picker.GetCurrentField());
        QTest::keyClick(&picker, Qt::Key_Up);
        CPPUNIT_ASSERT_EQUAL(2028, picker.GetShownWeekYear());
        Type(picker, QStringLiteral("203"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Week 23/203"), picker.GetDisplayText());
        Type(picker, QStringLiteral("0"));
        CPPUNIT_ASSERT_EQUAL(2030, picker.GetShownWeekYear());
        // Outside 1971-2069 a typed year is ignored.
        Type(picker, QStringLiteral("2"));
        Type(picker, QStringLiteral("199"));
        CPPUNIT_ASSERT_EQUAL(2030, picker.GetShownWeekYear());
        // Up and Down do nothing in the last and the first week.
        picker.SetTime(Day(2027, 1, 4));
        QTest::keyClick(&picker, Qt::Key_Right);
        QTest::keyClick(&picker, Qt::Key_Down);
        CPPUNIT_ASSERT_EQUAL(Day(2027, 1, 4), picker.GetTime());
    }

    void testEmptyState()
    {
        for (int nMode : {0, 2, 3}) {
            CVelmoraxDateTimeCtrl picker;
            picker.m_nMode = nMode;
            picker.SetTime(0);
            CPPUNIT_ASSERT(picker.IsEmptyShown());
            CPPUNIT_ASSERT(picker.GetDisplayText().contains(QStringLiteral("__")));
            CPPUNIT_ASSERT(!picker.GetDisplayText().contains(QLatin1Char('0')));
        }
        CVelmoraxDateTimeCtrl time;
        time.m_nMode = 1;
        time.SetTime(0);
        CPPUNIT_ASSERT(!time.IsEmptyShown());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("00:00"), time.GetDisplayText());

        // Delete shows underscores; a digit brings the date back and reaches the day field.
        CVelmoraxDateTimeCtrl picker;
        picker.m_nMode = 0;
        picker.SetTime(Day(2026, 5, 20));
        QTest::keyClick(&picker, Qt::Key_Delete);
        CPPUNIT_ASSERT(picker.IsEmptyShown());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("__.__.__"), picker.GetDisplayText());
        Type(picker, QStringLiteral("7"));
        CPPUNIT_ASSERT(!picker.IsEmptyShown());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("07.05.26"), picker.GetDisplayText());
    }

    void testNotifications()
    {
        CCodeRecorder parent;
        auto* pPicker = new CVelmoraxDateTimeCtrl(&parent);
        SetDlgCtrlID(pPicker, 4711);
        pPicker->m_nMode = 0;
        pPicker->SetTime(Day(2026, 5, 20));
        CPPUNIT_ASSERT(!parent.m_codes.isEmpty()); // the format was set
        parent.m_codes.clear();
        QTest::keyClick(pPicker, Qt::Key_Up);
        CPPUNIT_ASSERT(QList<int>{0x52C} == parent.m_codes);
        CPPUNIT_ASSERT_EQUAL(4711, parent.m_ids.last());
        parent.m_codes.clear();
        pPicker->DropDown();
        CPPUNIT_ASSERT(pPicker->IsDroppedDown());
        pPicker->CloseUp(false);
        CPPUNIT_ASSERT(QList<int>{0x52C} == parent.m_codes);
    }

    void testStep()
    {
        CRecordingMessageBoxPresenter presenter;
        CVelmoraxDateTimeCtrl time;
        time.m_nMode = 1;
        time.SetTime(10 * 3600 + 7 * 60);
        CPPUNIT_ASSERT(time.CheckStep(60));
        CVelmoraxDateTimeCtrl both;
        both.m_nMode = 2;
        both.SetTime(Day(2026, 5, 20, 8, 0));
        CPPUNIT_ASSERT(!both.CheckStep(86400));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(24590, presenter.m_requests[0].nMessageId);
        both.SetTime(Day(2026, 5, 20));
        CPPUNIT_ASSERT(both.CheckStep(86400));
        CVelmoraxDateTimeCtrl date;
        date.m_nMode = 0;
        date.SetTime(Day(2026, 5, 20));
        CPPUNIT_ASSERT(date.CheckStep(7 * 86400));
    }

    void testTextsByMode()
    {
        static const struct {
            int nMode;
            const char* text;
        } cases[] = {
            {0, "29.12.25"},
            {1, "10:07"},
            {2, "29.12.25 10:07"},
            {3, "Week 01/2026"},
        };
        for (const auto& c : cases) {
            CDateTimeCtrlEx picker;
            picker.m_nMode = c.nMode;
            picker.SetTimeText(QString::fromLatin1(c.text));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.text, QString::fromLatin1(c.text), picker.GetTimeText());
        }
        // An impossible date shows the empty state.
        CDateTimeCtrlEx picker;
        picker.m_nMode = 0;
        picker.SetTimeText(QStringLiteral("31.02.26"));
        CPPUNIT_ASSERT(picker.IsEmptyShown());
    }

    void testTypingAgainstPlainModel()
    {
        std::mt19937 random(2026);
        for (int nRound = 0; nRound < 300; ++nRound) {
            CVelmoraxDateTimeCtrl picker;
            picker.m_nMode = 0;
            picker.SetTime(Day(2010, 6, 15));
            SDateModel model{15, 6, 2010, 0, QString()};
            QString strKeys;
            const int nKeys = 1 + int(random() % 7);
            for (int i = 0; i < nKeys; ++i) {
                const int nDigit = int(random() % 10);
                strKeys += QChar(u'0' + nDigit);
                QTest::keyClick(&picker, Qt::Key(Qt::Key_0 + nDigit));
                model.Type(nDigit);
            }
            const QString strExpected =
                QStringLiteral("%1.%2.%3")
                    .arg(model.nDay, 2, 10, QLatin1Char('0'))
                    .arg(model.nMonth, 2, 10, QLatin1Char('0'))
                    .arg(model.nYear % 100, 2, 10, QLatin1Char('0'));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strKeys.toStdString(), strExpected, picker.GetDisplayText());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strKeys.toStdString(), model.nField, picker.GetCurrentField());
        }
    }

    void testCalendarDropDown()
    {
        CVelmoraxDateTimeCtrl picker;
        picker.m_nMode = 0;
        picker.SetTime(0);
        picker.DropDown();
        QCalendarWidget* pCalendar = picker.GetMonthCalendar();
        CPPUNIT_ASSERT(pCalendar);
        CPPUNIT_ASSERT(QCalendarWidget::ISOWeekNumbers == pCalendar->verticalHeaderFormat());
        // The drop-down leaves the empty state.
        CPPUNIT_ASSERT(!picker.IsEmptyShown());
        const QDate date(2025, 12, 29);
        pCalendar->setSelectedDate(date);
        Q_EMIT pCalendar->clicked(date);
        CPPUNIT_ASSERT(!picker.IsDroppedDown());
        CPPUNIT_ASSERT_EQUAL(Day(2025, 12, 29), picker.GetTime());
    }

    // The drop-down button takes a scroll bar's width plus 4 at the right, inset by 2, and
    // shows its states: hot while the pointer is over it (and not after it left), pushed
    // while the calendar is down, disabled with the window. The fields beside it stay as
    // they are; the picker keeps its frame.
    void testDropDownButtonStates()
    {
        QWidget parent;
        auto* pPicker = new CVelmoraxDateTimeCtrl(&parent);
        pPicker->m_nMode = 0;
        pPicker->SetTime(Day(2026, 3, 9));
        pPicker->setGeometry(10, 10, 160, 24);
        parent.resize(200, 60);
        parent.show();
        CPPUNIT_ASSERT(QTest::qWaitForWindowExposed(&parent));
        const QRect rectButton = pPicker->GetButtonRect();
        const int nWidth = CThemeMetrics::GetSystemMetrics(SM_CXVSCROLL) + 4;
        CPPUNIT_ASSERT_EQUAL(QRect(160 - nWidth + 2, 2, nWidth - 4, 20), rectButton);
        const QRect rectFields(2, 2, rectButton.left() - 4, 20);
        const auto shot = [pPicker]() { return pPicker->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        const QImage normal = shot();
        QTest::mouseMove(pPicker, rectButton.center());
        CPPUNIT_ASSERT(pPicker->IsButtonHot());
        const QImage hot = shot();
        QTest::mouseMove(pPicker, QPoint(10, 12));
        CPPUNIT_ASSERT(!pPicker->IsButtonHot());
        CPPUNIT_ASSERT(shot() == normal);
        pPicker->DropDown();
        const QImage pushed = shot();
        pPicker->CloseUp(false);
        pPicker->setEnabled(false);
        const QImage disabled = shot();
        const struct {
            const char* pszName;
            const QImage& image;
        } states[] = {{"hot", hot}, {"pushed", pushed}, {"disabled", disabled}};
        for (const auto& c : states) {
            CPPUNIT_ASSERT_MESSAGE(c.pszName, c.image.copy(rectButton) != normal.copy(rectButton));
            if (&c.image == &disabled)
                continue;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, c.image.copy(rectFields) == normal.copy(rectFields));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, normal.pixel(0, 12), c.image.pixel(0, 12));
        }
        CPPUNIT_ASSERT(hot.copy(rectButton) != pushed.copy(rectButton));
        SavePaintArtefact(hot, QStringLiteral("date-picker-button-hot"));
        SavePaintArtefact(pushed, QStringLiteral("date-picker-button-pushed"));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDateTimePickerTest, "Lists");
