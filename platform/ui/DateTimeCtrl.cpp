#include "platform/ui/DateTimeCtrl.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace
{
constexpr int nButtonWidth = 18;

bool IsNumericKind(int nKind)
{
    return nKind != 0 && nKind != 8; // neither literal nor callback
}
} // namespace

CDateTimeCtrl::CDateTimeCtrl(QWidget* pParent) : QWidget(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    m_minimum = QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC);
    m_maximum = QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC);
    m_value = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    SetFormat(QStringLiteral("dd.MM.yyyy"));
}

CDateTimeCtrl::~CDateTimeCtrl()
{
    delete m_pCalendar;
}

// --- format ---

QList<CDateTimeCtrl::SToken> CDateTimeCtrl::ParseFormat(const QString& strFormat)
{
    QList<SToken> tokens;
    auto appendLiteral = [&tokens](QChar ch) {
        if (tokens.isEmpty() || tokens.last().nKind != SToken::literal)
            tokens.append({SToken::literal, QString(), 0});
        tokens.last().strText += ch;
    };
    bool bQuoted = false;
    for (qsizetype i = 0; i < strFormat.size(); ++i) {
        const QChar ch = strFormat.at(i);
        if (ch == u'\'') {
            bQuoted = !bQuoted;
            continue;
        }
        if (bQuoted) {
            appendLiteral(ch);
            continue;
        }
        qsizetype nRun = 1;
        while (i + nRun < strFormat.size() && strFormat.at(i + nRun) == ch)
            ++nRun;
        SToken token{SToken::literal, QString(), int(nRun)};
        switch (ch.unicode()) {
        case u'd':
            token.nKind = SToken::day;
            break;
        case u'M':
            token.nKind = SToken::month;
            break;
        case u'y':
            token.nKind = nRun <= 2 ? SToken::year2 : SToken::year4;
            break;
        case u'H':
        case u'h':
            token.nKind = SToken::hour;
            break;
        case u'm':
            token.nKind = SToken::minute;
            break;
        case u's':
            token.nKind = SToken::second;
            break;
        case u'X':
            token.nKind = SToken::callback;
            token.strText = strFormat.mid(i, nRun);
            break;
        default:
            appendLiteral(ch);
            continue;
        }
        tokens.append(token);
        i += nRun - 1;
    }
    return tokens;
}

bool CDateTimeCtrl::SetFormat(const QString& strFormat)
{
    m_strFormat = strFormat;
    m_tokens = ParseFormat(strFormat);
    m_strTyped.clear();
    m_nCurrentField = qBound(0, m_nCurrentField, qMax(0, GetFieldCount() - 1));
    updateGeometry();
    update();
    return true;
}

int CDateTimeCtrl::GetFieldCount() const
{
    int nFields = 0;
    for (const SToken& token : m_tokens)
        nFields += token.nKind != SToken::literal;
    return nFields;
}

int CDateTimeCtrl::TokenOfField(int nField) const
{
    for (int i = 0, nSeen = 0; i < m_tokens.size(); ++i) {
        if (m_tokens[i].nKind == SToken::literal)
            continue;
        if (nSeen++ == nField)
            return i;
    }
    return -1;
}

void CDateTimeCtrl::SetCurrentField(int nField)
{
    const int nCount = GetFieldCount();
    m_nCurrentField = nCount ? qBound(0, nField, nCount - 1) : 0;
    m_strTyped.clear();
    update();
}

// --- value ---

QDateTime CDateTimeCtrl::Clamped(const QDateTime& value) const
{
    if (!value.isValid())
        return m_minimum;
    return qBound(m_minimum, value, m_maximum);
}

void CDateTimeCtrl::SetDateTime(const QDateTime& value)
{
    QDateTime utc = value;
    utc.setTimeSpec(Qt::UTC);
    m_value = Clamped(utc);
    m_strTyped.clear();
    update();
}

void CDateTimeCtrl::SetRange(const QDateTime& minimum, const QDateTime& maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_minimum.setTimeSpec(Qt::UTC);
    m_maximum.setTimeSpec(Qt::UTC);
    m_value = Clamped(m_value);
    update();
}

void CDateTimeCtrl::ChangeValue(const QDateTime& value)
{
    const QDateTime clamped = Clamped(value);
    if (clamped == m_value)
        return;
    m_value = clamped;
    update();
    OnDateTimeChange();
    if (m_fnNotify)
        m_fnNotify(notifyDateTimeChange);
}

int CDateTimeCtrl::FieldValue(const SToken& token) const
{
    const QDate date = m_value.date();
    const QTime time = m_value.time();
    switch (token.nKind) {
    case SToken::day:
        return date.day();
    case SToken::month:
        return date.month();
    case SToken::year2:
    case SToken::year4:
        return date.year();
    case SToken::hour:
        return time.hour();
    case SToken::minute:
        return time.minute();
    case SToken::second:
        return time.second();
    default:
        return 0;
    }
}

int CDateTimeCtrl::FieldMaximum(const SToken& token) const
{
    switch (token.nKind) {
    case SToken::day:
        return 31;
    case SToken::month:
        return 12;
    case SToken::year2:
        return 99;
    case SToken::year4:
        return 9999;
    case SToken::hour:
        return 23;
    default:
        return 59;
    }
}

// The value with one field replaced; the day is cut to the month's length.
QDateTime CDateTimeCtrl::WithField(const SToken& token, int nValue) const
{
    const QDate date = m_value.date();
    const QTime time = m_value.time();
    int nYear = date.year();
    int nMonth = date.month();
    int nDay = date.day();
    int nHour = time.hour();
    int nMinute = time.minute();
    int nSecond = time.second();
    switch (token.nKind) {
    case SToken::day:
        nDay = nValue;
        break;
    case SToken::month:
        nMonth = nValue;
        break;
    case SToken::year2:
    case SToken::year4:
        nYear = nValue;
        break;
    case SToken::hour:
        nHour = nValue;
        break;
    case SToken::minute:
        nMinute = nValue;
        break;
    case SToken::second:
        nSecond = nValue;
        break;
    default:
        break;
    }
    const int nDays = QDate(nYear, nMonth, 1).daysInMonth();
    return QDateTime(QDate(nYear, nMonth, qBound(1, nDay, nDays)), QTime(nHour, nMinute, nSecond), Qt::UTC);
}

// Up and Down: the field wraps within its own range (days within the month); years step.
void CDateTimeCtrl::StepField(const SToken& token, int nDelta)
{
    int nValue = FieldValue(token) + nDelta;
    int nLow = 0;
    int nHigh = FieldMaximum(token);
    switch (token.nKind) {
    case SToken::day:
        nLow = 1;
        nHigh = m_value.date().daysInMonth();
        break;
    case SToken::month:
        nLow = 1;
        break;
    case SToken::year2:
    case SToken::year4:
        ChangeValue(WithField(token, nValue));
        return;
    default:
        break;
    }
    if (nValue < nLow)
        nValue = nHigh;
    else if (nValue > nHigh)
        nValue = nLow;
    ChangeValue(WithField(token, nValue));
}

// A digit typed into a numeric field: the digits so far form the value; a value above the
// field's maximum restarts with the digit alone. A full field, or one that no further digit
// could extend, passes the caret to the next field.
void CDateTimeCtrl::TypeDigit(const SToken& token, int nDigit)
{
    const int nWidth = token.nKind == SToken::year4 ? 4 : 2;
    const int nMax = FieldMaximum(token);
    m_strTyped += QChar(u'0' + nDigit);
    int nTyped = m_strTyped.toInt();
    if (nTyped > nMax) {
        m_strTyped = QString(QChar(u'0' + nDigit));
        nTyped = nDigit;
    }
    const bool bZeroless = token.nKind == SToken::day || token.nKind == SToken::month;
    if (token.nKind == SToken::year2)
        ChangeValue(WithField(token, nTyped < 70 ? 2000 + nTyped : 1900 + nTyped));
    else if (token.nKind == SToken::year4) {
        if (m_strTyped.size() == 4)
            ChangeValue(WithField(token, nTyped));
    } else if (!(bZeroless && nTyped == 0))
        ChangeValue(WithField(token, nTyped));
    update();
    if (m_strTyped.size() >= nWidth || nTyped * 10 > nMax) {
        m_strTyped.clear();
        if (m_nCurrentField + 1 < GetFieldCount())
            ++m_nCurrentField;
    }
}

// --- display ---

QString CDateTimeCtrl::FieldText(const SToken& token) const
{
    const int nValue = FieldValue(token);
    switch (token.nKind) {
    case SToken::literal:
        return token.strText;
    case SToken::callback:
        return const_cast<CDateTimeCtrl*>(this)->OnFormat(token.strText);
    case SToken::year2:
        return QStringLiteral("%1").arg(nValue % 100, 2, 10, QLatin1Char('0'));
    case SToken::year4:
        return QStringLiteral("%1").arg(nValue, 4, 10, QLatin1Char('0'));
    default:
        return token.nWidth >= 2 ? QStringLiteral("%1").arg(nValue, 2, 10, QLatin1Char('0')) : QString::number(nValue);
    }
}

QString CDateTimeCtrl::GetDisplayText() const
{
    QString strText;
    for (const SToken& token : m_tokens)
        strText += FieldText(token);
    return strText;
}

QRect CDateTimeCtrl::GetButtonRect() const
{
    return QRect(width() - nButtonWidth, 0, nButtonWidth, height());
}

QSize CDateTimeCtrl::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(GetDisplayText()) + nButtonWidth + 8, metrics.height() + 6);
}

void CDateTimeCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QFontMetrics metrics(font());
    int x = 3;
    const int nTextTop = (height() - metrics.height()) / 2;
    int nField = 0;
    for (const SToken& token : m_tokens) {
        const QString strText = FieldText(token);
        int nWidth = metrics.horizontalAdvance(strText);
        if (token.nKind == SToken::callback)
            nWidth = qMax(nWidth, OnFormatQuery(token.strText).width());
        const QRect rectText(x, nTextTop, nWidth, metrics.height());
        const bool bCurrent = token.nKind != SToken::literal && nField == m_nCurrentField && hasFocus();
        if (bCurrent) {
            painter.fillRect(rectText, palette().highlight());
            painter.setPen(palette().highlightedText().color());
        } else
            painter.setPen(palette().text().color());
        painter.drawText(rectText, Qt::AlignLeft | Qt::AlignVCenter, strText);
        nField += token.nKind != SToken::literal;
        x += nWidth;
    }
    // The drop-down button: a small arrow pointing down.
    const QRect rectButton = GetButtonRect();
    QStyleOption option;
    option.initFrom(this);
    option.rect = rectButton.adjusted(4, 4, -4, -4);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
}

// --- input ---

bool CDateTimeCtrl::PreTranslateKey(QKeyEvent*)
{
    return false;
}

void CDateTimeCtrl::keyPressEvent(QKeyEvent* pEvent)
{
    if (PreTranslateKey(pEvent))
        return;
    const int nKey = pEvent->key();
    if ((nKey == Qt::Key_Down && (pEvent->modifiers() & Qt::AltModifier)) || nKey == Qt::Key_F4) {
        DropDown();
        return;
    }
    const int nToken = TokenOfField(m_nCurrentField);
    switch (nKey) {
    case Qt::Key_Left:
        SetCurrentField(m_nCurrentField - 1);
        return;
    case Qt::Key_Right:
        SetCurrentField(m_nCurrentField + 1);
        return;
    default:
        break;
    }
    if (nToken < 0) {
        QWidget::keyPressEvent(pEvent);
        return;
    }
    const SToken token = m_tokens[nToken];
    if (token.nKind == SToken::callback) {
        const bool bFieldKey = nKey == Qt::Key_Up || nKey == Qt::Key_Down || nKey == Qt::Key_Plus ||
                               nKey == Qt::Key_Minus || (nKey >= Qt::Key_0 && nKey <= Qt::Key_9);
        if (!bFieldKey) {
            QWidget::keyPressEvent(pEvent);
            return;
        }
        QDateTime value = m_value;
        OnKeyDownField(token.strText, nKey, value);
        ChangeValue(value);
        update();
        return;
    }
    switch (nKey) {
    case Qt::Key_Up:
    case Qt::Key_Plus:
        m_strTyped.clear();
        StepField(token, 1);
        return;
    case Qt::Key_Down:
    case Qt::Key_Minus:
        m_strTyped.clear();
        StepField(token, -1);
        return;
    default:
        if (nKey >= Qt::Key_0 && nKey <= Qt::Key_9 && IsNumericKind(token.nKind)) {
            TypeDigit(token, nKey - Qt::Key_0);
            return;
        }
        QWidget::keyPressEvent(pEvent);
    }
}

void CDateTimeCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    setFocus(Qt::MouseFocusReason);
    if (pEvent->button() == Qt::LeftButton && GetButtonRect().contains(pEvent->position().toPoint())) {
        if (IsDroppedDown())
            CloseUp(false);
        else
            DropDown();
        return;
    }
    // The field under the pointer gets the caret.
    const QFontMetrics metrics(font());
    int x = 3;
    int nField = 0;
    for (const SToken& token : m_tokens) {
        int nWidth = metrics.horizontalAdvance(FieldText(token));
        if (token.nKind == SToken::callback)
            nWidth = qMax(nWidth, OnFormatQuery(token.strText).width());
        if (token.nKind != SToken::literal) {
            if (pEvent->position().x() < x + nWidth) {
                SetCurrentField(nField);
                return;
            }
            ++nField;
        }
        x += nWidth;
    }
}

void CDateTimeCtrl::focusOutEvent(QFocusEvent* pEvent)
{
    QWidget::focusOutEvent(pEvent);
    m_strTyped.clear();
    update();
    if (m_fnNotify)
        m_fnNotify(notifyKillFocus);
}

// --- drop-down calendar ---

void CDateTimeCtrl::DropDown()
{
    if (m_pCalendar)
        return;
    m_pCalendar = new QCalendarWidget(nullptr);
    m_pCalendar->setWindowFlags(Qt::Popup);
    m_pCalendar->setFirstDayOfWeek(Qt::Monday);
    m_pCalendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    m_pCalendar->setDateRange(m_minimum.date(), m_maximum.date());
    m_pCalendar->setSelectedDate(m_value.date());
    m_pCalendar->installEventFilter(this);
    QObject::connect(m_pCalendar, &QCalendarWidget::clicked, this, [this](QDate) { CloseUp(true); });
    QObject::connect(m_pCalendar, &QCalendarWidget::activated, this, [this](QDate) { CloseUp(true); });
    OnDropDown();
    if (m_fnNotify)
        m_fnNotify(notifyDropDown);
    if (!m_pCalendar)
        return;
    m_pCalendar->adjustSize();
    m_pCalendar->move(mapToGlobal(QPoint(0, height())));
    m_pCalendar->show();
}

void CDateTimeCtrl::CloseUp(bool bTake)
{
    QCalendarWidget* pCalendar = m_pCalendar;
    if (!pCalendar)
        return;
    m_pCalendar = nullptr;
    const QDate date = pCalendar->selectedDate();
    pCalendar->removeEventFilter(this);
    pCalendar->hide();
    pCalendar->deleteLater();
    if (bTake && date.isValid())
        ChangeValue(QDateTime(date, m_value.time(), Qt::UTC));
    OnCloseUp();
    if (m_fnNotify)
        m_fnNotify(notifyCloseUp);
}

bool CDateTimeCtrl::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The popup closed by a click outside or by Escape.
    if (pWatched == m_pCalendar && pEvent->type() == QEvent::Hide)
        CloseUp(false);
    return QWidget::eventFilter(pWatched, pEvent);
}

// --- notifications (defaults) ---

void CDateTimeCtrl::OnDateTimeChange() {}

void CDateTimeCtrl::OnDropDown() {}

void CDateTimeCtrl::OnCloseUp() {}

QString CDateTimeCtrl::OnFormat(const QString& strField)
{
    return QString(strField.size(), QLatin1Char(' '));
}

QSize CDateTimeCtrl::OnFormatQuery(const QString& strField)
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(QString(strField.size(), QLatin1Char('8'))), metrics.height());
}

void CDateTimeCtrl::OnKeyDownField(const QString&, int, QDateTime&) {}
