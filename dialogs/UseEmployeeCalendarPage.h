#pragma once

// With which working calendars the selected employee works on its tasks: the left list
// groups the tasks under the calendar that applies to the employee on each (with the
// calendar's weekly and daily hours and where it comes from), the right list shows the
// seven weekdays of the calendar row selected on the left. Read-only.
#include "dialogs/BasePage.h"

using COLORREF = quint32;

class CCalendar;
class CIconEditListCtrlExt;

class CUseEmployeeCalendarPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20410;
    static constexpr unsigned nCaptionId = 23172;
    static constexpr int nHelpId = 21562;
    enum { IDC_CALENDARS = 17201, IDC_WEEKDAYS = 17300 };

    CUseEmployeeCalendarPage();
    ~CUseEmployeeCalendarPage() override;

    int GetTypeResource() const override { return 2; }
    int GetLastId() const override;
    void Load() override;
    // Fills the weekday list from the calendar of the selected row.
    void OnListCalendarSelect(int nRow);

    CIconEditListCtrlExt* GetCalendarList() const;
    CIconEditListCtrlExt* GetWeekdayList() const;
    // The weekday shown in row i (0-6): 1 (Sunday) to 7, from 2 on when the week starts on
    // Monday.
    static int WeekdayOfRow(int nRow);
    // Working hours of weekday d (1-7) of the calendar, as "8 hours".
    static QString WeekdayHoursText(const CCalendar* pCalendar, int nWeekday);

protected:
    bool OnInitDialog() override;

    static void CalendarColour(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                               void* pContext);
    static void CalendarFormat(unsigned& nFormat, bool bPrinting, int nRow, int nColumn, void* pContext);
    static void WeekdayColour(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                              void* pContext);

private:
    bool m_bConnected = false;
};
