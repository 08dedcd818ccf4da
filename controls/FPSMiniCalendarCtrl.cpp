#include "controls/FPSMiniCalendarCtrl.h"

#include "foundation/CivilTime.h"
#include "foundation/DC.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace
{
int IsoWeek(const QDate& date)
{
    return IsoWeekOfDay(DaysFromCivil(date.year(), date.month(), date.day())).nWeek;
}

// Qt's day of the week (1 Monday ... 7 Sunday) as the calendar's (1 Sunday ... 7 Saturday).
int CalendarDayOf(const QDate& date)
{
    return date.dayOfWeek() % 7 + 1;
}

// A frame one pixel wide around the rectangle: top and left in one colour, bottom and right
// in the other (the bottom-right corner takes the second).
void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& colourTopLeft, const QColor& colourBottomRight)
{
    const int x = rect.left();
    const int y = rect.top();
    const int cx = rect.width();
    const int cy = rect.height();
    painter.fillRect(QRect(x, y, cx - 1, 1), colourTopLeft);
    painter.fillRect(QRect(x, y, 1, cy - 1), colourTopLeft);
    painter.fillRect(QRect(x + cx - 1, y, 1, cy), colourBottomRight);
    painter.fillRect(QRect(x, y + cy - 1, cx, 1), colourBottomRight);
}
} // namespace

CFPSMiniCalendarCtrl::CFPSMiniCalendarCtrl(QWidget* pParent, unsigned nStyle)
    : QWidget(pParent), m_colourBack(CDC::FromQColor(QApplication::palette().color(QPalette::Base))),
      m_colourNonMonthDay(CDC::FromQColor(QApplication::palette().color(QPalette::Disabled, QPalette::Text)))
{
    const QDate today = QDate::currentDate();
    m_nFirstMonth = today.month();
    m_nFirstYear = today.year() >= 100 && today.year() <= 9999 ? today.year() : 2000;
    m_fontHeader.m_bBold = true;
    m_fontHeader.m_colour = CDC::FromQColor(QApplication::palette().color(QPalette::ButtonText));
    m_fontDays.m_colour = m_fontHeader.m_colour;
    m_fontDaysOfWeek.m_colour = CDC::FromQColor(QApplication::palette().color(QPalette::Dark));
    m_fontWeekNumbers.m_colour = m_fontDaysOfWeek.m_colour;
    const QLocale locale;
    for (int nMonth = 1; nMonth <= 12; ++nMonth)
        m_arrMonthNames.append(locale.standaloneMonthName(nMonth, QLocale::LongFormat));
    m_bMultiSel = nStyle & FMC_MULTISELECT;
    m_bShowTodayButton = nStyle & FMC_TODAYBUTTON;
    m_bShowNoneButton = nStyle & FMC_NONEBUTTON;
    m_bAutoSize = nStyle & FMC_AUTOSIZE;
    m_b3DBorder = !(nStyle & FMC_NO3DBORDER);
    m_bShowNonMonthDays = !(nStyle & FMC_NOSHOWNONMONTHDAYS);
    // The locale's first weekday (Qt: 1 Monday ... 7 Sunday) as 1 Sunday ... 7 Saturday.
    SetFirstDayOfWeek(locale.firstDayOfWeek() % 7 + 1);
    SetRowsAndColumns(1, 1);
    setMouseTracking(false);
}

CFPSMiniCalendarCtrl::~CFPSMiniCalendarCtrl() = default;

void CFPSMiniCalendarCtrl::SetRowsAndColumns(int nRows, int nColumns)
{
    m_nRows = nRows;
    m_nColumns = nColumns;
    if (nRows * nColumns > 0) {
        m_arrBlocks.clear();
        m_arrWeekNumbers.clear();
        for (int r = 1; r <= nRows; ++r) {
            for (int c = 1; c <= nColumns; ++c) {
                SMonthBlock block;
                block.nRow = r;
                block.nColumn = c;
                m_arrBlocks.append(block);
                m_arrWeekNumbers.append(QList<int>(6, 0));
            }
        }
    }
    if (m_bAutoSize) {
        ComputeSize();
        AutoSize();
    }
}

void CFPSMiniCalendarCtrl::SetFirstDayOfWeek(int nDay)
{
    if (nDay < 1 || nDay > 7)
        return;
    m_nFirstDayOfWeek = nDay;
    m_arrDayInitials.clear();
    const QLocale locale;
    QDate date = QDate::currentDate();
    while (CalendarDayOf(date) != nDay)
        date = date.addDays(1);
    for (int i = 0; i < 7; ++i)
        m_arrDayInitials.append(locale.dayName(date.addDays(i).dayOfWeek(), QLocale::LongFormat).left(1));
}

void CFPSMiniCalendarCtrl::SetSelectedRange(const QDate& dateA, const QDate& dateB)
{
    if (!dateA.isValid() || !dateB.isValid()) {
        m_dateSelStart = QDate();
        m_dateSelEnd = QDate();
    } else {
        m_dateSelStart = qMin(dateA, dateB);
        m_dateSelEnd = qMax(dateA, dateB);
    }
    update();
}

void CFPSMiniCalendarCtrl::CreateFonts()
{
    if (m_bFontsCreated)
        return;
    for (CFPSMiniCalendarCtrlFontInfo* pInfo : {&m_fontHeader, &m_fontDaysOfWeek, &m_fontDays, &m_fontWeekNumbers})
        pInfo->CreateFont(this);
    m_bFontsCreated = true;
}

QSize CFPSMiniCalendarCtrl::ComputeSize()
{
    CreateFonts();
    const QFontMetrics metricsDays(m_fontDays.GetFont());
    const QFontMetrics metricsWeeks(m_fontWeekNumbers.GetFont());
    int w = 0;
    int h = 0;
    for (int n = 1; n <= 53; ++n) {
        const QString strNumber = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        if (n <= 31) {
            w = qMax(w, metricsDays.horizontalAdvance(strNumber));
            h = qMax(h, metricsDays.height());
        }
        w = qMax(w, metricsWeeks.horizontalAdvance(strNumber));
        h = qMax(h, metricsWeeks.height());
    }
    const int N = w * 8 + 65;
    const QFontMetrics metricsWeekdays(m_fontDaysOfWeek.GetFont());
    int i = 0;
    int d = 0;
    for (const char* pszInitial : {"S", "M", "T", "W", "F"}) {
        i = qMax(i, metricsWeekdays.horizontalAdvance(QLatin1String(pszInitial)));
        d = qMax(d, metricsWeekdays.height());
    }
    const int I = i * 8 + 65;
    m_nIndividualDayWidth = qMax(w, i);
    m_nDaysOfWeekHeight = d;
    m_nDaysHeight = h;
    const QFontMetrics metricsHeader(m_fontHeader.GetFont());
    int H = 0;
    int T = 0;
    for (const QString& strMonth : m_arrMonthNames) {
        for (int nYear = m_nFirstYear - 10; nYear <= m_nFirstYear + 10; ++nYear) {
            const QString strText = strMonth + QLatin1Char(' ') + QString::number(nYear);
            H = qMax(H, metricsHeader.horizontalAdvance(strText));
            T = qMax(T, metricsHeader.height());
        }
    }
    m_nHeaderHeight = T + 6;
    m_nMonthWidth = qMax(qMax(H + 30, I), N);
    m_nMonthHeight = T + 6 * h + d + 30;
    m_bMetricsComputed = true;
    return QSize(m_nMonthWidth, m_nMonthHeight);
}

void CFPSMiniCalendarCtrl::AutoSize()
{
    if (!m_bMetricsComputed)
        ComputeSize();
    resize(sizeHint());
}

// The buttons stand below the months, so a window that fits its months holds their row too.
QSize CFPSMiniCalendarCtrl::sizeHint() const
{
    const int nBorder = m_b3DBorder ? 3 : 0;
    return QSize(m_nColumns * m_nMonthWidth + nBorder, m_nRows * m_nMonthHeight + nBorder + GetButtonRowHeight());
}

int CFPSMiniCalendarCtrl::GetButtonRowHeight() const
{
    if (!m_bShowTodayButton && !m_bShowNoneButton)
        return 0;
    return QFontMetrics(m_fontDays.GetFont()).height() + 6 + 4;
}

// --- painting ---

void CFPSMiniCalendarCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Draw(painter);
}

void CFPSMiniCalendarCtrl::Draw(QPainter& painter)
{
    if (!m_bMetricsComputed)
        ComputeSize();
    painter.fillRect(rect(), CDC::ToQColor(m_colourBack));
    int nStart = 0;
    if (m_b3DBorder) {
        Draw3dRect(painter, rect(), palette().color(QPalette::Dark), palette().color(QPalette::Base));
        Draw3dRect(painter, rect().adjusted(1, 1, -1, -1), palette().color(QPalette::ButtonText),
                   palette().color(QPalette::Button));
        nStart = 2;
    }
    int nMonth = m_nFirstMonth;
    int nYear = m_nFirstYear;
    for (SMonthBlock& block : m_arrBlocks) {
        const int x = nStart + (block.nColumn - 1) * m_nMonthWidth;
        const int y = nStart + (block.nRow - 1) * m_nMonthHeight;
        DrawHeader(painter, block, x, y, nMonth, nYear);
        const int nWeekdayHeight = DrawDaysOfWeek(painter, x, y + m_nHeaderHeight);
        DrawDays(painter, block, x, y + m_nHeaderHeight + nWeekdayHeight, nMonth, nYear);
        if (++nMonth > 12) {
            nMonth = 1;
            ++nYear;
        }
    }
    DrawButtons(painter, nStart);
}

void CFPSMiniCalendarCtrl::DrawButtons(QPainter& painter, int nStart)
{
    m_rectToday = QRect();
    m_rectNone = QRect();
    if (!m_bShowTodayButton && !m_bShowNoneButton)
        return;
    const QFontMetrics metrics(m_fontDays.GetFont());
    const QString strToday = LoadResourceString(IDS_TODAY);
    const QString strNone = LoadResourceString(IDS_NONE);
    const int nHeight = metrics.height() + 6;
    const int nTodayWidth = m_bShowTodayButton ? metrics.horizontalAdvance(strToday) + 12 : 0;
    const int nNoneWidth = m_bShowNoneButton ? metrics.horizontalAdvance(strNone) + 12 : 0;
    const int nGap = m_bShowTodayButton && m_bShowNoneButton ? 10 : 0;
    int x = nStart + (m_nColumns * m_nMonthWidth - (nTodayWidth + nGap + nNoneWidth)) / 2;
    const int y = nStart + m_nRows * m_nMonthHeight + 2;
    if (m_bShowTodayButton) {
        m_rectToday = QRect(x, y, nTodayWidth, nHeight);
        DrawButton(painter, m_rectToday, strToday, m_bTodayPressed && m_bTodayHot);
        x += nTodayWidth + nGap;
    }
    if (m_bShowNoneButton) {
        m_rectNone = QRect(x, y, nNoneWidth, nHeight);
        DrawButton(painter, m_rectNone, strNone, m_bNonePressed && m_bNoneHot);
    }
}

// A push button: raised (light top left, shadow bottom right), sunken with its text moved
// one pixel down and right while pushed.
void CFPSMiniCalendarCtrl::DrawButton(QPainter& painter, const QRect& rect, const QString& strText, bool bPushed)
{
    const QPalette& colours = palette();
    painter.fillRect(rect, colours.color(QPalette::Button));
    const QRect rectInner = rect.adjusted(1, 1, -1, -1);
    if (bPushed) {
        Draw3dRect(painter, rect, colours.color(QPalette::Shadow), colours.color(QPalette::Light));
        Draw3dRect(painter, rectInner, colours.color(QPalette::Dark), colours.color(QPalette::Midlight));
    } else {
        Draw3dRect(painter, rect, colours.color(QPalette::Light), colours.color(QPalette::Shadow));
        Draw3dRect(painter, rectInner, colours.color(QPalette::Midlight), colours.color(QPalette::Dark));
    }
    painter.setFont(m_fontDays.GetFont());
    painter.setPen(colours.color(QPalette::ButtonText));
    painter.drawText(rect.translated(bPushed ? QPoint(1, 1) : QPoint()), Qt::AlignCenter | Qt::TextSingleLine, strText);
}

void CFPSMiniCalendarCtrl::DrawHeader(QPainter& painter, SMonthBlock& block, int x, int y, int nMonth, int nYear)
{
    const QRect rectHeader(x, y, m_nMonthWidth - 1, m_nHeaderHeight);
    painter.fillRect(rectHeader, palette().color(QPalette::Button));
    Draw3dRect(painter, rectHeader, palette().color(QPalette::Base), palette().color(QPalette::Dark));
    painter.setPen(CDC::ToQColor(m_fontHeader.m_colour));
    painter.setFont(m_fontHeader.GetFont());
    const QString strMonth = nMonth >= 1 && nMonth <= 12 ? m_arrMonthNames.value(nMonth - 1) : QString();
    painter.drawText(QRect(QPoint(x + 1, y + 1), QPoint(x + m_nMonthWidth - 10, y + m_nHeaderHeight - 2)),
                     Qt::AlignCenter | Qt::TextSingleLine, strMonth + QLatin1Char(' ') + QString::number(nYear));
    block.rectHeader = QRect(QPoint(x + 10, y + 1), QPoint(x + m_nMonthWidth - 20, y + m_nHeaderHeight - 2));
    const int nCentre = y + m_nHeaderHeight / 2;
    const int B = m_nHeaderHeight / 4;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    if (block.nRow == 1 && block.nColumn == 1) {
        painter.drawPolygon(QPolygon({QPoint(x + 6, nCentre), QPoint(x + 6 + B, nCentre - B),
                                      QPoint(x + 6 + B, nCentre + B)}));
        m_rectPrevious = QRect(x, y, m_nHeaderHeight, m_nHeaderHeight);
    }
    if (block.nRow == 1 && block.nColumn == m_nColumns) {
        const int nTip = x + m_nMonthWidth - 10;
        painter.drawPolygon(
            QPolygon({QPoint(nTip, nCentre), QPoint(nTip - B, nCentre - B), QPoint(nTip - B, nCentre + B)}));
        m_rectNext = QRect(x + m_nMonthWidth - m_nHeaderHeight, y, m_nHeaderHeight, m_nHeaderHeight);
    }
    painter.setBrush(Qt::NoBrush);
}

int CFPSMiniCalendarCtrl::DayColumnLeft(int x) const
{
    return x + m_nMonthWidth / 2 - (m_nIndividualDayWidth * 8 + 35) / 2;
}

int CFPSMiniCalendarCtrl::DrawDaysOfWeek(QPainter& painter, int x, int y)
{
    const int w = m_nIndividualDayWidth;
    const int d = m_nDaysOfWeekHeight;
    const int x0 = DayColumnLeft(x);
    painter.setFont(m_fontDaysOfWeek.GetFont());
    painter.setPen(CDC::ToQColor(m_fontDaysOfWeek.m_colour));
    for (int k = 0; k < 7; ++k) {
        const int nLeft = x0 + (k + 1) * (w + 5);
        painter.drawText(QRect(QPoint(nLeft, y + 1), QPoint(nLeft + w, y + d + 2)),
                         Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, m_arrDayInitials.value(k));
    }
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(x0 + w + 1, y + d + 3, x0 + 7 * (w + 5) + w - 3, y + d + 3);
    return d + 4;
}

void CFPSMiniCalendarCtrl::DrawDays(QPainter& painter, SMonthBlock& block, int x, int y, int nMonth, int nYear)
{
    const int w = m_nIndividualDayWidth;
    const int h = m_nDaysHeight;
    const int x0 = DayColumnLeft(x);
    const int nBlock = int(&block - m_arrBlocks.data());
    const bool bFirstBlock = block.nRow == 1 && block.nColumn == 1;
    const bool bLastBlock = block.nRow == m_nRows && block.nColumn == m_nColumns;
    QDate date(nYear, nMonth, 1);
    while (CalendarDayOf(date) != m_nFirstDayOfWeek)
        date = date.addDays(-1);
    for (int nRow = 0; nRow < 6; ++nRow) {
        const int yRow = y + nRow * (h + 2);
        m_arrWeekNumbers[nBlock][nRow] = 0;
        if (nRow == 0 || date.month() == nMonth) {
            const int nWeek = IsoWeek(date);
            m_arrWeekNumbers[nBlock][nRow] = nWeek;
            painter.setFont(m_fontWeekNumbers.GetFont());
            painter.setPen(CDC::ToQColor(m_fontWeekNumbers.m_colour));
            painter.drawText(QRect(x0, yRow, w, h), Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine,
                             QString::number(nWeek));
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawLine(x0 + w + 1, yRow, x0 + w + 1, yRow + h + 3);
        }
        for (int k = 0; k < 7; ++k, date = date.addDays(1)) {
            const bool bInMonth = date.month() == nMonth && date.year() == nYear;
            const bool bAfter = date > QDate(nYear, nMonth, 1) && !bInMonth;
            const bool bShown =
                bInMonth || (m_bShowNonMonthDays && ((bAfter && bLastBlock) || (!bAfter && bFirstBlock)));
            if (!bShown)
                continue;
            const int xDay = x0 + (k + 1) * (w + 5);
            const QRect rectCell(xDay - 3, yRow, w + 5, h + 2);
            painter.fillRect(rectCell, CDC::ToQColor(GetDayColor(date)));
            const QString strText = GetDayText(date);
            painter.setFont(m_fontDays.GetFont());
            painter.setPen(CDC::ToQColor(bInMonth ? m_fontDays.m_colour : m_colourNonMonthDay));
            painter.drawText(QRect(xDay, yRow, w, h), Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine,
                             strText.isEmpty() ? QString::number(date.day()) : strText);
            if (m_dateSelStart.isValid() && m_dateSelEnd.isValid() && date >= m_dateSelStart &&
                date <= m_dateSelEnd) {
                painter.setPen(QColor(0, 0x80, 0));
                painter.drawRect(rectCell.adjusted(0, 0, -1, -1));
            }
            block.rectCells[nRow * 7 + k] = rectCell;
            block.dateCells[nRow * 7 + k] = date;
        }
    }
    block.rectDays = QRect(QPoint(x0, y), QPoint(x0 + w * 8 + 35, y + 6 * (h + 2)));
}

QList<int> CFPSMiniCalendarCtrl::GetWeekNumbers(int nBlock) const
{
    return m_arrWeekNumbers.value(nBlock);
}

// The owner's callbacks run inside the paint handler: one that throws counts as absent for
// that day (white, the day number), so no exception leaves the event handler.
COLORREF CFPSMiniCalendarCtrl::GetDayColor(const QDate& date) const
{
    if (!m_pfnDayColor)
        return COLORREF(0xFFFFFF);
    try {
        return m_pfnDayColor(date, m_pDayColorData);
    } catch (...) {
        return COLORREF(0xFFFFFF);
    }
}

QString CFPSMiniCalendarCtrl::GetDayText(const QDate& date) const
{
    if (!m_pfnDayText)
        return QString();
    try {
        return m_pfnDayText(date, m_pDayTextData);
    } catch (...) {
        return QString();
    }
}

// --- mouse ---

void CFPSMiniCalendarCtrl::ClearCells()
{
    for (SMonthBlock& block : m_arrBlocks) {
        for (int i = 0; i < 42; ++i) {
            block.rectCells[i] = QRect();
            block.dateCells[i] = QDate();
        }
    }
}

void CFPSMiniCalendarCtrl::PageMonths(int nMonths)
{
    const int nIndex = m_nFirstYear * 12 + (m_nFirstMonth - 1) + nMonths;
    m_nFirstYear = nIndex / 12;
    m_nFirstMonth = nIndex % 12 + 1;
}

QDate CFPSMiniCalendarCtrl::HitTestDay(const QPoint& point) const
{
    for (const SMonthBlock& block : m_arrBlocks) {
        if (!block.rectDays.contains(point))
            continue;
        for (int i = 0; i < 42; ++i) {
            if (block.dateCells[i].isValid() && block.rectCells[i].contains(point))
                return block.dateCells[i];
        }
    }
    return QDate();
}

void CFPSMiniCalendarCtrl::Notify(int nCode)
{
    if (parent())
        SendWindowMessage(parent(), WM_NOTIFY, quintptr(GetDlgCtrlID(this)), qintptr(nCode));
}

void CFPSMiniCalendarCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint point = pEvent->position().toPoint();
    const bool bToday = m_rectToday.contains(point);
    if (bToday || m_rectNone.contains(point)) {
        (bToday ? m_bTodayPressed : m_bNonePressed) = true;
        (bToday ? m_bTodayHot : m_bNoneHot) = true;
        grabMouse();
        repaint();
        return;
    }
    const bool bPrevious = m_rectPrevious.contains(point);
    if (bPrevious || m_rectNext.contains(point)) {
        m_bArrowPressed = true;
        ClearCells();
        PageMonths((bPrevious ? -1 : 1) * m_nRows * m_nColumns);
        repaint();
        Notify(NM_CLICK);
        return;
    }
    const QDate date = HitTestDay(point);
    if (!date.isValid())
        return;
    if (m_bMultiSel)
        m_dateAnchor = date;
    m_dateSelStart = date;
    m_dateSelEnd = date;
    grabMouse();
    m_bSelecting = true;
    update();
}

void CFPSMiniCalendarCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (m_bTodayPressed || m_bNonePressed) {
        const bool bHot = (m_bTodayPressed ? m_rectToday : m_rectNone).contains(pEvent->position().toPoint());
        bool& bWasHot = m_bTodayPressed ? m_bTodayHot : m_bNoneHot;
        if (bHot != bWasHot) {
            bWasHot = bHot;
            update();
        }
        return;
    }
    if (!m_bSelecting)
        return;
    const QDate date = HitTestDay(pEvent->position().toPoint());
    if (!date.isValid())
        return;
    if (!m_bMultiSel) {
        m_dateSelStart = m_dateSelEnd = date;
    } else {
        const QDate dateLow = qMin(m_dateAnchor, date);
        const QDate dateHigh = qMax(m_dateAnchor, date);
        if (m_nMaxSel == -1 || m_nMaxSel >= dateLow.daysTo(dateHigh)) {
            m_dateSelStart = dateLow;
            m_dateSelEnd = dateHigh;
        } else if (date > m_dateAnchor) {
            m_dateSelStart = m_dateAnchor;
            m_dateSelEnd = m_dateAnchor.addDays(m_nMaxSel);
        } else {
            m_dateSelStart = m_dateAnchor.addDays(-m_nMaxSel);
            m_dateSelEnd = m_dateAnchor;
        }
    }
    update();
}

void CFPSMiniCalendarCtrl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    if (m_bTodayPressed || m_bNonePressed) {
        const bool bToday = m_bTodayPressed;
        const bool bHot = bToday ? m_bTodayHot : m_bNoneHot;
        releaseMouse();
        m_bTodayPressed = m_bTodayHot = m_bNonePressed = m_bNoneHot = false;
        update();
        if (bHot)
            OnButton(bToday);
    } else if (m_bSelecting) {
        releaseMouse();
        m_bSelecting = false;
        update();
        Notify(NM_CLICK);
    } else if (m_bArrowPressed) {
        m_bArrowPressed = false;
        update();
    }
}

// Today shows the current month first and selects today; None shows it first and clears the
// selection.
void CFPSMiniCalendarCtrl::OnButton(bool bToday)
{
    const QDate today = QDate::currentDate();
    m_nFirstMonth = today.month();
    m_nFirstYear = today.year();
    ClearCells();
    if (bToday)
        SetSelectedRange(today, today);
    else
        SetSelectedRange(QDate(), QDate());
    repaint();
    Notify(NM_CLICK);
}

void CFPSMiniCalendarCtrl::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // The second click of a double click on a button presses it again.
    if (m_rectToday.contains(pEvent->position().toPoint()) || m_rectNone.contains(pEvent->position().toPoint())) {
        mousePressEvent(pEvent);
        return;
    }
    const QDate date = HitTestDay(pEvent->position().toPoint());
    if (pEvent->button() != Qt::LeftButton || !date.isValid())
        return;
    m_dateSelStart = m_dateSelEnd = date;
    Notify(NM_DBLCLK);
    update();
}
