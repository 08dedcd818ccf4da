#pragma once

// Edits the calendar cycles of a pool record: dated periods in which the record works by
// another pool calendar. Days selected in the year calendar make or cut periods; the list
// chooses each period's calendar; Automatic repeats the cycle at the end of the text to the
// end of the shown year.
#include "BaseCalss/calendar/Cycles.h"
#include "dialogs/CustomDialog.h"

#include <QStringList>

class CCalendar;
class CResourceReference;

class CChangeCalendarCycleDialog : public CCustomDialog
{
public:
    static constexpr int nTemplateId = 20079;
    static constexpr int nHelpId = 21740;
    enum { IDC_LIST = 17317, IDC_AUTOMATIC = 15251 };

    CChangeCalendarCycleDialog();
    ~CChangeCalendarCycleDialog() override;

    QString m_strLabel;
    QString m_strCycles;
    CCalendar* m_pCalendar = nullptr;
    CResourceReference* m_pReference = nullptr;
    CCycles m_cycles;
    int m_nYear = 0;

    CVelmoraxListCtrlExt* GetList() const { return m_pList; }
    CFPSMiniCalendarCtrl* GetCalendar() const { return m_pCalendarCtrl; }

    void LoadItems();
    QString AddCycle(const QString& strText, qint64 tFirst, qint64 tLast, const QString& strCalendar) const;
    void UpdateExeprion(const QString& strRange, const QString& strCalendar);
    void UpdateCycle();
    void SelectItem(qint64 tDay);
    virtual void OnAutomatic();
    void OnCalendarClick() override;
    void OnListChange() override;
    // The colour of a pool calendar by its id text (white shown as 0x8080FF).
    COLORREF CalendarColor(const QString& strId) const;
    static COLORREF GetDayColor(const QDate& date, void* pContext);

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    int GetListId() const override { return IDC_LIST; }

private:
    CVelmoraxListCtrlExt* m_pList = nullptr;
    CFPSMiniCalendarCtrl* m_pCalendarCtrl = nullptr;
    QStringList m_arrChoices;
};
