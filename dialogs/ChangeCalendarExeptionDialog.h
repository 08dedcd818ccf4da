#pragma once

// Edits the calendar exceptions of a pool record: dated periods without working time, each
// with an optional one-character type that the year calendar shows on its days.
#include "dialogs/CustomDialog.h"

class CCalendar;

class CChangeCalendarExeptionDialog : public CCustomDialog
{
public:
    static constexpr int nTemplateId = 20085;
    static constexpr int nHelpId = 21740;
    enum { IDC_LIST = 17304 };

    CChangeCalendarExeptionDialog();
    ~CChangeCalendarExeptionDialog() override;

    QString m_strLabel;
    QString m_strExeptions;
    CCalendar* m_pCalendar = nullptr;

    CVelmoraxListCtrlExt* GetList() const { return m_pList; }
    CFPSMiniCalendarCtrl* GetCalendar() const { return m_pCalendarCtrl; }

    void LoadItems();
    static QString AddExeprion(const QString& strText, qint64 tFirst, qint64 tLast, const QString& strType);
    void UpdateExeprion(const QString& strRange, const QString& strType);
    void OnCalendarClick() override;
    void OnListChange() override;
    static COLORREF GetDayColor(const QDate& date, void* pContext);
    static QString GetDayText(const QDate& date, void* pContext);

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    int GetListId() const override { return IDC_LIST; }

private:
    CVelmoraxListCtrlExt* m_pList = nullptr;
    CFPSMiniCalendarCtrl* m_pCalendarCtrl = nullptr;
};
