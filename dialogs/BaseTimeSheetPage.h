#pragma once

// Base of the two timesheet pages of the properties panel. The upper list holds one row per
// employee assignment (on a task of the panel's working copy or on the tasks of a selected
// employee); a click on a row's box ticks or unticks it. The lower list shows, for every
// ticked row, the days on which the assignment works on its task with its planned hours and
// the hours booked that day; the field below it sums the booked hours of the selected days.
// Where the page allows it, the booked total of the selected upper row can be set: the
// assignment's booked periods then grow along its working time or are cut from the latest.
// The derived pages fill the upper rows and keep the column layouts of both lists.
#include "controls/VelmoraxImageList.h"
#include "dialogs/BasePage.h"

#include <QList>
#include <QString>

class CIconEditListCtrlExt;
class CResourceVirtual;
class CTask;
class CVelmoraxListCtrlExt;

class CBaseTimeSheetPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20385;
    static constexpr unsigned nCaptionId = 34800;
    enum {
        IDC_LIST = 17235,
        IDC_LIST_TIMESHEET = 17236,
        IDC_VOLUME_LABEL = 19295,
        IDC_VOLUME = 16996,
        IDC_BOOKED_LABEL = 19296,
        IDC_BOOKED = 16997,
    };
    // Columns of the day list.
    enum { columnDate, columnName, columnFrom, columnTo, columnPlanned, columnBooked, columnCount };
    // The largest booked total the field takes, in hours.
    static constexpr int nMaxBookedHours = 100000;

    // One day of an assignment on its task: the day's start (model time, UTC midnight), the
    // first and last instant of work or booking in it, the planned work (working seconds
    // times utilisation and efficiency) and the booked seconds.
    struct SDay {
        qint64 tDay = 0;
        qint64 tFrom = 0;
        qint64 tTo = 0;
        double dPlanned = 0.0;
        qint64 nBooked = 0;
    };

    explicit CBaseTimeSheetPage(int nHelpId);
    ~CBaseTimeSheetPage() override;

    // Column layouts of the upper and the lower list, kept by the derived page.
    // The column widths or visibilities of the upper or lower list, kept for the program's run.
    virtual QString& LayoutSetting(bool bWidths, bool bLower) const = 0;
    QString GetColumnWidths() const { return LayoutSetting(true, false); }
    void SetColumnWidths(const QString& strText) { LayoutSetting(true, false) = strText; }
    QString GetColumnVisibles() const { return LayoutSetting(false, false); }
    void SetColumnVisibles(const QString& strText) { LayoutSetting(false, false) = strText; }
    QString GetLowerColumnWidths() const { return LayoutSetting(true, true); }
    void SetLowerColumnWidths(const QString& strText) { LayoutSetting(true, true) = strText; }
    QString GetLowerColumnVisibles() const { return LayoutSetting(false, true); }
    void SetLowerColumnVisibles(const QString& strText) { LayoutSetting(false, true) = strText; }

    // Takes a changed booked total over; false (after the message) for bad input.
    bool Save() override;
    // The booked hours of the selected day rows into the volume field.
    void UpdateSelectedVolume();
    // The day rows of every ticked upper row.
    void ReloadItemsTimeSheet();
    // Ticks or unticks an upper row and refills the day list.
    void SetTick(int nRow, bool bTick);
    // Books the text of the booked field on the selected upper row's assignment; true when
    // the text was taken (also when nothing changed), false after a message.
    bool OnBookedChange();

    CIconEditListCtrlExt* GetList() const;
    CVelmoraxListCtrlExt* GetTimeSheetList() const;
    CResourceVirtual* GetRowAssignment(int nRow) const;
    CTask* GetRowTask(int nRow) const;
    qint64 GetSelectedVolume() const { return m_nSelectedVolume; }
    // Whether the booked field takes input on this page.
    virtual bool IsBookingEditable() const { return false; }

    // The days of the assignment's working time and bookings on the task, in time order.
    static QList<SDay> BuildDays(const CResourceVirtual& assignment, const CTask* pTask);
    // "8", "7.5": hours with at most two decimals.
    static QString HoursText(double dSeconds);
    // "08:00"; the end of a day is "24:00".
    static QString TimeOfDayText(qint64 t, qint64 tDay);

protected:
    bool OnInitDialog() override;
    bool event(QEvent* pEvent) override;
    bool OnListNotify(int nCtrlId, int nCode) override;
    void OnDestroy();
    // Load steps shared by the pages: empty the upper list, append a row, then stretch the
    // name column, tick and select the first row and fill the day list.
    void ClearRows();
    int AppendRow(CResourceVirtual* pAssignment, CTask* pTask, const QString& strNumber, const QString& strName,
                  const QString& strCode);
    void FinishLoad();
    // The booked total of the selected upper row into the booked field.
    void UpdateBooked();

private:
    QList<CTask*> m_rowTasks;
    qint64 m_nSelectedVolume = 0;
    bool m_bBooking = false;
    // The booked text was refused and has not been edited since.
    bool m_bRefused = false;
    bool m_bConnected = false;
    CVelmoraxImageList m_imageList;
};
