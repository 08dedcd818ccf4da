#pragma once

// A self-drawn grid of months (rows x columns; the program shows a year as 4 x 3): each
// month a header with name and year, the weekday initials, a column of ISO week numbers
// and six rows of days. A click or a drag selects a day or, with multi-selection, a range
// of at most m_nMaxSel days (-1 unlimited); the two arrows in the first and last header
// page by rows x columns months. The owner colours the days and may replace their numbers
// through the two callbacks, and reads the selection from m_dateSelStart/m_dateSelEnd
// (both invalid: none). With the Today and None buttons shown, they stand centred below
// the last row of months: Today shows the current month first and selects today, None shows
// it first and clears the selection. Parent notifications: NM_CLICK after paging, after a
// selection drag and after either button, NM_DBLCLK after a double click on a day (WM_NOTIFY
// with the control id).
#include "controls/FPSMiniCalendarCtrlFontInfo.h"

#include <QDate>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QPainter;

class CFPSMiniCalendarCtrl : public QWidget
{
public:
    static constexpr unsigned WM_NOTIFY = 0x004E;
    static constexpr int NM_CLICK = -2;
    static constexpr int NM_DBLCLK = -3;
    // Window styles (low word).
    static constexpr unsigned FMC_MULTISELECT = 0x40;
    static constexpr unsigned FMC_TODAYBUTTON = 0x100;
    static constexpr unsigned FMC_NONEBUTTON = 0x200;
    static constexpr unsigned FMC_AUTOSIZE = 0x400;
    static constexpr unsigned FMC_NO3DBORDER = 0x800;
    static constexpr unsigned FMC_NOSHOWNONMONTHDAYS = 0x1000;

    using PFNDAYCOLOR = COLORREF (*)(const QDate& date, void* pData);
    using PFNDAYTEXT = QString (*)(const QDate& date, void* pData);

    // One month block: header area, its place (1-based), the day area and 42 day cells.
    struct SMonthBlock {
        QRect rectHeader;
        int nRow = 0;
        int nColumn = 0;
        QRect rectDays;
        QRect rectCells[42];
        QDate dateCells[42];
    };

    explicit CFPSMiniCalendarCtrl(QWidget* pParent = nullptr, unsigned nStyle = 0);
    ~CFPSMiniCalendarCtrl() override;

    void SetRowsAndColumns(int nRows, int nColumns);
    // Day 1 Sunday ... 7 Saturday; other values are ignored.
    void SetFirstDayOfWeek(int nDay);
    int GetFirstDayOfWeek() const { return m_nFirstDayOfWeek; }
    // Orders the two dates; an invalid one clears the selection.
    void SetSelectedRange(const QDate& dateA, const QDate& dateB);
    // Computes the metrics; the size of one month block.
    QSize ComputeSize();
    void AutoSize();
    // The date of the day cell at a point, invalid when none.
    QDate HitTestDay(const QPoint& point) const;
    QRect GetPreviousArrowRect() const { return m_rectPrevious; }
    QRect GetNextArrowRect() const { return m_rectNext; }
    // Empty while the button is not shown.
    QRect GetTodayButtonRect() const { return m_rectToday; }
    QRect GetNoneButtonRect() const { return m_rectNone; }
    // Ids of the two buttons' texts.
    static constexpr unsigned IDS_TODAY = 62130;
    static constexpr unsigned IDS_NONE = 62131;
    const QList<SMonthBlock>& GetMonthBlocks() const { return m_arrBlocks; }
    // The week number drawn for each row of a block (0 where the row shows none).
    QList<int> GetWeekNumbers(int nBlock) const;
    // Moves the first month shown by n months (negative: back).
    void PageMonths(int nMonths);

    int m_nFirstMonth;
    int m_nFirstYear;
    CFPSMiniCalendarCtrlFontInfo m_fontHeader;
    CFPSMiniCalendarCtrlFontInfo m_fontDaysOfWeek;
    CFPSMiniCalendarCtrlFontInfo m_fontDays;
    CFPSMiniCalendarCtrlFontInfo m_fontWeekNumbers;
    COLORREF m_colourBack;
    COLORREF m_colourNonMonthDay;
    bool m_bShowTodayButton = false;
    bool m_bShowNoneButton = false;
    QStringList m_arrMonthNames;
    QStringList m_arrDayInitials;
    int m_nRows = 1;
    int m_nColumns = 1;
    bool m_bMultiSel = false;
    bool m_b3DBorder = true;
    bool m_bAutoSize = false;
    int m_nMaxSel = -1;
    bool m_bShowNonMonthDays = true;
    PFNDAYCOLOR m_pfnDayColor = nullptr;
    PFNDAYTEXT m_pfnDayText = nullptr;
    void* m_pDayColorData = nullptr;
    void* m_pDayTextData = nullptr;
    QDate m_dateSelStart;
    QDate m_dateSelEnd;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    QSize sizeHint() const override;

private:
    void CreateFonts();
    void Draw(QPainter& painter);
    void DrawHeader(QPainter& painter, SMonthBlock& block, int x, int y, int nMonth, int nYear);
    int DrawDaysOfWeek(QPainter& painter, int x, int y);
    void DrawDays(QPainter& painter, SMonthBlock& block, int x, int y, int nMonth, int nYear);
    COLORREF GetDayColor(const QDate& date) const;
    QString GetDayText(const QDate& date) const;
    void ClearCells();
    void Notify(int nCode);
    int DayColumnLeft(int x) const;
    // Height the buttons below the months take (0 when neither is shown).
    int GetButtonRowHeight() const;
    void DrawButtons(QPainter& painter, int nStart);
    void DrawButton(QPainter& painter, const QRect& rect, const QString& strText, bool bPushed);
    void OnButton(bool bToday);

    bool m_bFontsCreated = false;
    bool m_bMetricsComputed = false;
    bool m_bSelecting = false;
    bool m_bArrowPressed = false;
    bool m_bTodayPressed = false;
    bool m_bTodayHot = false;
    bool m_bNonePressed = false;
    bool m_bNoneHot = false;
    QDate m_dateAnchor;
    int m_nFirstDayOfWeek = 2;
    int m_nHeaderHeight = 0;
    int m_nIndividualDayWidth = 0;
    int m_nDaysOfWeekHeight = 0;
    int m_nDaysHeight = 0;
    int m_nMonthWidth = 0;
    int m_nMonthHeight = 0;
    QRect m_rectPrevious;
    QRect m_rectNext;
    QRect m_rectToday;
    QRect m_rectNone;
    QList<SMonthBlock> m_arrBlocks;
    QList<QList<int>> m_arrWeekNumbers;
};
