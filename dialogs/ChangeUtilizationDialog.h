#pragma once

// Edits the utilisation periods of one resource assignment: the periods inside the span of
// the assigning task in which the resource works on it. Each entry of the text is one
// half-open period [start, end); whole days are written as days. A calendar selection
// inserts a period that starts where no period is and cuts what it overlaps; one that starts
// inside a period only cuts the selected days out.
#include "BaseCalss/calendar/Periods.h"
#include "dialogs/CustomDialog.h"

#include <QStringView>

class CCalendar;

class CChangeUtilizationDialog : public CCustomDialog
{
public:
    static constexpr int nTemplateId = 20084;
    static constexpr int nHelpId = 21760;
    enum { IDC_LIST = 17285 };

    CChangeUtilizationDialog();
    ~CChangeUtilizationDialog() override;

    // Inputs, set before the dialog shows; m_strUtilization is also the result on OK.
    qint64 m_timeStart = 0;
    qint64 m_timeFinish = 2147483647;
    QString m_strLabel;
    QString m_strUtilization;
    CPeriods m_periods;
    CCalendar* m_pCalendar = nullptr;

    CVelmoraxListCtrlExt* GetList() const { return m_pList; }
    CFPSMiniCalendarCtrl* GetCalendar() const { return m_pCalendarCtrl; }

    // Refills the list and m_periods from the text.
    void LoadItems();
    // Inserts [tA, tB) into m_strUtilization, cutting what it overlaps.
    void AddExeprion(qint64 tA, qint64 tB);
    // The same on a text; entries that do not read are dropped.
    static QString AddExeprion(const QString& strText, qint64 tA, qint64 tB);
    // One entry as a period; false for an entry that is not in canonical form, ends at or
    // before its start or touches the first day of model time.
    static bool ReadEntry(QStringView strEntry, qint64& tStart, qint64& tFinish);
    void OnCalendarClick() override;
    // A cell edit ended: the text is rebuilt from the rows in list order.
    void OnListUtilizationChange();
    static COLORREF GetDayColor(const QDate& date, void* pContext);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool bSave) override;
    void OnDestroy() override;
    void OnListChange() override { OnListUtilizationChange(); }
    int GetListId() const override { return IDC_LIST; }

private:
    CVelmoraxListCtrlExt* m_pList = nullptr;
    CFPSMiniCalendarCtrl* m_pCalendarCtrl = nullptr;
};
