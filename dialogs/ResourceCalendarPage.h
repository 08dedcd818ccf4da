#pragma once

// The calendar tab of the pool editor sheet: the pool's working calendars in a list (id,
// name, code, weekly hours, colour, notes), the shift texts of the seven weekdays of the
// current calendar, and a twelve-month calendar whose days show how the calendar works
// on them, with the day panel that turns a date into an exception day and back. Every
// accepted change goes at once into the sheet's working pool.
#include "controls/VelmoraxPropertyPage.h"
#include "foundation/XmlNode.h"
#include "platform/ui/MessageWnd.h"

#include <QDate>
#include <QString>

class CFPSMiniCalendarCtrl;
class CResourceReference;
class CResourceSheet;
class CVelmoraxListCtrlExt;
class QLineEdit;

using COLORREF = quint32;

class CResourceCalendarPage : public CVelmoraxPropertyPage, public CMessageWnd
{
public:
    static constexpr int nTemplateId = 20120;
    static constexpr unsigned nCaptionId = 23030;
    static constexpr int nHelpId = 21345;
    enum {
        IDC_LIST = 17201,
        IDC_NEW = 15290,
        IDC_DELETE = 15270,
        IDC_IMPORT = 15278,
        IDC_DELETE_ALL_EXEPTIONS = 15271,
        IDC_SHIFT_FIRST = 16800, // + weekday id - 1
        IDC_COLOR_FIRST = 18100, // + 10 x (weekday id - 1)
        IDC_HOURS_FIRST = 18660, // + weekday id - 1
        IDC_HOURS_WEEK = 18750,
        IDC_PLACEHOLDER = 17320,
        IDC_CALENDAR = 17350,
        IDC_DAY_CAPTION = 18440,
        IDC_MODE_FIRST = 17410, // + day mode 0-3
        IDC_DAYWEEK = 15470,
        IDC_SHIFT_EXEPTION = 16820,
        IDC_HOURS_EXEPTION = 18730,
    };
    static constexpr COLORREF nColorDayOff = 0x8080FF;
    static constexpr COLORREF nColorLikeWorkingDay = 0xFFFFC0;
    static constexpr COLORREF nColorLikeFreeDay = 0xFFC0FF;
    static constexpr COLORREF nColorOwnShift = 0xFFC0C0;
    static constexpr COLORREF nColorFreeWeekday = 0xC0C0FF;
    static constexpr COLORREF nColorWhite = 0xFFFFFF;

    CResourceCalendarPage();
    ~CResourceCalendarPage() override;

    void SetResourceSheet(CResourceSheet* pSheet) { m_pResourceSheet = pSheet; }
    CResourceReference* GetReference() const;

    // The calendar to select when the page opens (0: the first row).
    int m_nCalendarId = 0;
    CXmlNode m_pCalendarNode;

    CVelmoraxListCtrlExt* GetList() const { return m_pList; }
    CFPSMiniCalendarCtrl* GetCalendar() const { return m_pCalendar; }

    // The working seconds of a shift text, -1 when it is no valid shift text: periods
    // "HH:MM-HH:MM" joined by ";" in exactly that form, starts before 24:00, ends at 24:00
    // at most, following each other around the clock without overlapping.
    static qint64 ShiftSeconds(const QString& strText);
    // The hours text of a number of seconds: two decimals at most, no unit.
    static QString HoursText(qint64 nSeconds);
    // Whether a weekday (id 1-7) of the current calendar is a day off.
    bool IsDayweekFree(int nDayweek) const;

    void EnableCalendar(bool bEnable);
    void UpdateCalendar();
    void UpdateWeek();
    void UpdateShiftDuration();
    void UpdateCalendarDuration();
    bool CanDelete(const QString& strId);
    void UpdateDay(const QDate& date);
    void CreateExeptionDay(const QDate& date, const QString& strShift, const QString& strDayweek);
    QString GetBestDayweek() const;
    QString GetBestShift() const;
    CXmlNode GetExeptionDay(const QDate& date) const;

    void OnListCalendarSelect(int nRow);
    void OnListCalendarChange();
    void OnNew();
    void OnDelete();
    void OnChangeEditShiftDayweek(int nId);
    void OnChangeEditShiftExeption();
    void OnSelChangeComboDayweek();
    void OnBnClickedExeption(int nId);
    void OnCalendarClick();
    void OnCalendarDblClick();
    void OnDeleteAllExeption();
    // Fills the current calendar with the ticked days of a holiday source, year by year.
    void OnImport();
    // The colour chosen for a row: 0xFFFFFF stays, any other colour is lightened to
    // luminance 180 of 240.
    static COLORREF LightenColor(COLORREF colour);
    void ApplyChosenColor(int nRow, COLORREF colour);

    static COLORREF GetDayColor(const QDate& date, void* pContext);
    static void GetCellColor(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                             void* pContext);
    static void OnChooseColor(QString& strText, int nRow, int nColumn, void* pContext);

    bool PreTranslateMessage(QObject* pReceiver, QEvent* pEvent) override;

protected:
    bool OnInitDialog() override;
    bool event(QEvent* pEvent) override;

private:
    QWidget* FindItem(int nId) const;
    QLineEdit* ShiftEdit(int nDayweek) const;
    void SetEditColors(QWidget* pEdit, COLORREF colourBack, COLORREF colourText) const;
    void SetSwatch(int nId, COLORREF colour) const;
    void SetText(int nId, const QString& strText) const;
    bool IsNewRow(int nRow) const;
    int AppendNewRow();
    void SelectRow(int nRow);
    void PostTabTitles() const;
    bool HasFocus(int nId) const;
    // Puts the copy taken before an import back in place of the calendar.
    void RestoreCalendar(const CXmlNode& target, const CXmlNode& original);
    // The single selected date of the mini calendar, invalid when none or a range.
    QDate SingleSelectedDay() const;

    CResourceSheet* m_pResourceSheet = nullptr;
    CVelmoraxListCtrlExt* m_pList = nullptr;
    CFPSMiniCalendarCtrl* m_pCalendar = nullptr;
    bool m_bConnected = false;
};
