#pragma once

// Edits the cost exceptions of a pool record: days from which its cost is the base cost
// times a coefficient. A click on a day adds an exception with coefficient 1 there or
// removes the one of that day; the list edits the coefficient or the resulting cost.
#include "dialogs/CustomDialog.h"

class CChangeCostDialog : public CCustomDialog
{
public:
    static constexpr int nTemplateId = 20087;
    static constexpr int nHelpId = 21750;
    enum { IDC_LIST = 17308, IDC_BASE = 17012, IDC_METRIC = 19020, IDC_BASE_LABEL = 19551 };

    CChangeCostDialog();
    ~CChangeCostDialog() override;

    QString m_strCaption;
    QString m_strLabel;
    QString m_strBaseTitle;
    QString m_strCostExeptions;
    QString m_strBase;

    CVelmoraxListCtrlExt* GetList() const { return m_pList; }
    CFPSMiniCalendarCtrl* GetCalendar() const { return m_pCalendarCtrl; }

    // The leading decimal number of a text, 0 without one.
    static double LeadingNumber(QStringView strText);
    void LoadItems();
    static QString AddExeprion(const QString& strText, qint64 tDay, double dCoefficient);
    void OnCalendarClick() override;
    void OnListChange() override;
    static COLORREF GetDayColor(const QDate& date, void* pContext);

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    int GetListId() const override { return IDC_LIST; }

private:
    CVelmoraxListCtrlExt* m_pList = nullptr;
    CFPSMiniCalendarCtrl* m_pCalendarCtrl = nullptr;
};
