#include "controls/VelmoraxDateTimeCtrl.h"

#include "foundation/CivilTime.h"
#include "foundation/DisplayFormats.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/WeekNumber.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/ThemeMetrics.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

namespace
{
QDateTime ToDateTime(qint64 t)
{
    const SCivilTime civil = SplitModelTime(t);
    return QDateTime(QDate(int(civil.nYear), civil.nMonth, civil.nDay),
                     QTime(civil.nHour, civil.nMinute, civil.nSecond), Qt::UTC);
}

SIsoWeek WeekOf(const QDate& date)
{
    return IsoWeekOfDay(DaysFromCivil(date.year(), date.month(), date.day()));
}

QString Replaced(QString strText, const QList<std::pair<const char16_t*, const char16_t*>>& replacements)
{
    for (const auto& [pFrom, pTo] : replacements)
        strText.replace(QString::fromUtf16(pFrom), QString::fromUtf16(pTo));
    return strText;
}
} // namespace

CVelmoraxDateTimeCtrl::CVelmoraxDateTimeCtrl(QWidget* pParent) : CDateTimeCtrl(pParent)
{
    setMouseTracking(true);
}

CVelmoraxDateTimeCtrl::~CVelmoraxDateTimeCtrl() = default;

// --- formats ---

QString CVelmoraxDateTimeCtrl::GetFormatText() const
{
    const QString strDate =
        Replaced(DateFormat().toString(), {{u"%d", u"'dd'"}, {u"%m", u"'MM'"}, {u"%yy", u"'yyy'"}, {u"%y", u"'yy'"}});
    const QString strTime = Replaced(TimeFormat().toString(), {{u"%H", u"'HH'"}, {u"%M", u"'mm'"}, {u"%S", u"'ss'"}});
    QString strWeek = LoadResourceStringOrId(24922) + QLatin1Char(' ') + WeekFormat().toString();
    strWeek.replace(QLatin1String("%n"), QLatin1String("'XX'"));
    if (strWeek.contains(QLatin1String("XX")))
        strWeek.replace(QLatin1String("%yy"), QLatin1String("'XXXX'"));
    QString strFormat;
    switch (m_nMode) {
    case modeDate:
        strFormat = strDate;
        break;
    case modeTime:
        strFormat = strTime;
        break;
    case modeWeek:
        strFormat = strWeek;
        break;
    default:
        strFormat = strDate + QLatin1Char(' ') + strTime;
        break;
    }
    return QLatin1Char('\'') + strFormat + QLatin1Char('\'');
}

QString CVelmoraxDateTimeCtrl::GetEmptyFormatText() const
{
    return Replaced(GetFormatText(), {{u"'dd'", u"__"},
                                      {u"'MM'", u"__"},
                                      {u"'yyy'", u"____"},
                                      {u"'yy'", u"__"},
                                      {u"'HH'", u"__"},
                                      {u"'mm'", u"__"},
                                      {u"'ss'", u"__"},
                                      {u"'XXXX'", u"____"},
                                      {u"'XX'", u"__"}});
}

void CVelmoraxDateTimeCtrl::SetFormatText(const QString& strFormat)
{
    m_bEmptyShown = strFormat == GetEmptyFormatText();
    NotifyChange();
    SetFormat(strFormat);
}

void CVelmoraxDateTimeCtrl::NotifyChange()
{
    NotifyParent(this, unsigned(GetDlgCtrlID(this)), NOTIFY_CHANGE);
}

// --- values ---

void CVelmoraxDateTimeCtrl::SetTime(qint64 t)
{
    m_strTypedWeek.clear();
    m_strTypedYear.clear();
    // 0 means no value in every mode but the time of day (whose 0 is midnight).
    const bool bEmpty = t == 0 && m_nMode != modeTime;
    switch (m_nMode) {
    case modeDate:
        t = FloorDiv(t, SECONDS_PER_DAY) * SECONDS_PER_DAY;
        break;
    case modeTime:
        t = FloorMod(t, SECONDS_PER_DAY);
        break;
    case modeWeek:
        t = GetWeekStart(t);
        break;
    default:
        break;
    }
    SetFormatText(bEmpty ? GetEmptyFormatText() : GetFormatText());
    // A value outside the range widens it, so that showing a value never changes it.
    if (m_nMode != modeTime)
        SetRange(ToDateTime(bEmpty ? nRangeFirst : std::min(t, nRangeFirst)),
                 ToDateTime(bEmpty ? nRangeLast : std::max(t, nRangeLast)));
    SetDateTime(ToDateTime(t));
}

qint64 CVelmoraxDateTimeCtrl::GetTime() const
{
    const QDateTime value = GetDateTime();
    const QDate date = value.date();
    return MakeModelTime(date.year(), date.month(), date.day(), value.time().hour(), value.time().minute(), 0);
}

bool CVelmoraxDateTimeCtrl::CheckStep(qint64 nStep)
{
    if ((m_nMode == modeTime || m_nMode == modeDateTime) && nStep > 0 && FloorMod(GetTime(), nStep) != 0) {
        VelmMessageBoxId(24590, MB_ICONEXCLAMATION);
        setFocus();
        return false;
    }
    return true;
}

int CVelmoraxDateTimeCtrl::GetShownWeek() const
{
    return WeekOf(GetDateTime().date()).nWeek;
}

int CVelmoraxDateTimeCtrl::GetShownWeekYear() const
{
    return int(WeekOf(GetDateTime().date()).nYear);
}

// --- notifications ---

void CVelmoraxDateTimeCtrl::OnDateTimeChange()
{
    NotifyChange();
}

void CVelmoraxDateTimeCtrl::OnDropDown()
{
    m_bDroppedDown = true;
    if (m_bEmptyShown)
        SetFormatText(GetFormatText());
    if (QCalendarWidget* pCalendar = GetMonthCalendar()) {
        pCalendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
        pCalendar->setFont(font());
    }
}

void CVelmoraxDateTimeCtrl::OnCloseUp()
{
    m_bDroppedDown = false;
    NotifyChange();
}

// --- callback fields ---

QString CVelmoraxDateTimeCtrl::OnFormat(const QString& strField)
{
    if (strField == QLatin1String("XX")) {
        if (!m_strTypedWeek.isEmpty() && m_strTypedWeek.size() != 2)
            return m_strTypedWeek;
        return QStringLiteral("%1").arg(GetShownWeek(), 2, 10, QLatin1Char('0'));
    }
    if (strField == QLatin1String("XXXX")) {
        if (!m_strTypedYear.isEmpty() && m_strTypedYear.size() != 4)
            return m_strTypedYear;
        return QString::number(GetShownWeekYear());
    }
    return CDateTimeCtrl::OnFormat(strField);
}

QSize CVelmoraxDateTimeCtrl::OnFormatQuery(const QString& strField)
{
    const QFontMetrics metrics(font());
    const QString strSample = strField == QLatin1String("XXXX") ? QStringLiteral("8888") : QStringLiteral("88");
    return QSize(metrics.horizontalAdvance(strSample), metrics.height());
}

void CVelmoraxDateTimeCtrl::OnKeyDownField(const QString& strField, int nKey, QDateTime& value)
{
    if (strField == QLatin1String("XX"))
        KeyInWeekField(nKey, value);
    else if (strField == QLatin1String("XXXX"))
        KeyInYearField(nKey, value);
}

// a = the shown week, n = the weeks of its week-based year.
void CVelmoraxDateTimeCtrl::KeyInWeekField(int nKey, QDateTime& value)
{
    const SIsoWeek week = WeekOf(value.date());
    const int a = week.nWeek;
    const int n = IsoWeeksInYear(week.nYear);
    if (nKey == Qt::Key_Down || nKey == Qt::Key_Minus) {
        if (a > 1)
            value = value.addDays(-7);
        return;
    }
    if (nKey == Qt::Key_Up || nKey == Qt::Key_Plus) {
        if (a < n)
            value = value.addDays(7);
        return;
    }
    if (nKey < Qt::Key_0 || nKey > Qt::Key_9)
        return;
    const QChar chDigit(u'0' + (nKey - Qt::Key_0));
    m_strTypedWeek += chDigit;
    if (m_strTypedWeek.size() == 3 || m_strTypedWeek.toInt() > n)
        m_strTypedWeek = QString(chDigit);
    const int nTyped = m_strTypedWeek.toInt();
    if (nTyped == 0)
        value = value.addDays(qint64(1 - a) * 7);
    else if (nTyped <= n)
        value = value.addDays(qint64(nTyped - a) * 7);
}

void CVelmoraxDateTimeCtrl::KeyInYearField(int nKey, QDateTime& value)
{
    const SIsoWeek week = WeekOf(value.date());
    const int a = week.nWeek;
    const int n = IsoWeeksInYear(week.nYear);
    auto withYear = [&value](int nYear) {
        const QDate date = value.date();
        const int nDay = qMin(date.day(), QDate(nYear, date.month(), 1).daysInMonth());
        return QDateTime(QDate(nYear, date.month(), nDay), value.time(), Qt::UTC);
    };
    if (nKey == Qt::Key_Down || nKey == Qt::Key_Minus) {
        if (a > 1)
            value = withYear(value.date().year() - 1);
        return;
    }
    if (nKey == Qt::Key_Up || nKey == Qt::Key_Plus) {
        if (a < n)
            value = withYear(value.date().year() + 1);
        return;
    }
    if (nKey < Qt::Key_0 || nKey > Qt::Key_9)
        return;
    m_strTypedYear += QChar(u'0' + (nKey - Qt::Key_0));
    if (m_strTypedYear.size() == 5)
        m_strTypedYear = m_strTypedYear.right(4);
    const int nTyped = m_strTypedYear.toInt();
    if (nTyped >= 1971 && nTyped <= 2069)
        value = withYear(nTyped);
}

// --- keys ---

bool CVelmoraxDateTimeCtrl::PreTranslateKey(QKeyEvent* pEvent)
{
    const int nKey = pEvent->key();
    if (!m_bEmptyShown && (nKey == Qt::Key_Backspace || nKey == Qt::Key_Delete))
        SetFormatText(GetEmptyFormatText());
    else if (m_bEmptyShown && ((nKey >= Qt::Key_0 && nKey <= Qt::Key_9) || nKey == Qt::Key_Left ||
                               nKey == Qt::Key_Right || nKey == Qt::Key_Insert))
        SetFormatText(GetFormatText());
    return false;
}

// --- painting: a combo-box look, a frame in the shadow colour ---

QRect CVelmoraxDateTimeCtrl::GetButtonRect() const
{
    const int nWidth = CThemeMetrics::GetSystemMetrics(SM_CXVSCROLL) + 4;
    return QRect(width() - nWidth, 0, nWidth, height()).adjusted(2, 2, -2, -2);
}

void CVelmoraxDateTimeCtrl::SetButtonHot(bool bHot)
{
    if (bHot == m_bButtonHot)
        return;
    m_bButtonHot = bHot;
    update();
}

// Hot tracking without the left button. Qt reports the pointer leaving the window, so the
// mouse is not captured on entering the button (a capture would take the clicks meant for
// the other windows).
void CVelmoraxDateTimeCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (!(pEvent->buttons() & Qt::LeftButton))
        SetButtonHot(GetButtonRect().contains(pEvent->position().toPoint()));
    CDateTimeCtrl::mouseMoveEvent(pEvent);
}

void CVelmoraxDateTimeCtrl::leaveEvent(QEvent* pEvent)
{
    SetButtonHot(false);
    CDateTimeCtrl::leaveEvent(pEvent);
}

void CVelmoraxDateTimeCtrl::paintEvent(QPaintEvent* pEvent)
{
    CDateTimeCtrl::paintEvent(pEvent);
    QPainter painter(this);
    // The combo box's drop-down button over the picker's own arrow.
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = GetButtonRect();
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    if (IsDroppedDown())
        option.state |= QStyle::State_Sunken | QStyle::State_On;
    else
        option.state |= QStyle::State_Raised;
    if (m_bButtonHot && isEnabled())
        option.state |= QStyle::State_MouseOver;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    option.rect = option.rect.adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
    painter.setPen(palette().shadow().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().base().color());
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}
