#pragma once

// The first page of a task in the properties panel: fixed time, start and finish with the
// arrangement that decides which of them the apply step keeps, percent complete, calendar,
// sub-item, fill colour, extra cost and payment, the milestone switch, and the calendars the
// assigned resources work on.
#include "dialogs/BasePage.h"

class CTask;

class CTaskGeneralPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20370;
    static constexpr int nHelpId = 21440;
    static constexpr qint64 nDelayDaySeconds = 28800;
    enum {
        IDC_COST_LABEL = 19480,
        IDC_PAYMENT_LABEL = 19520,
        IDC_FIX_TIME = 15413,
        IDC_PRIMARY_CALENDAR = 15419,
        IDC_PRIMARY_START = 15420,
        IDC_SUB_ITEM = 15421,
        IDC_START_DATE = 16890,
        IDC_START_TIME = 16910,
        IDC_FINISH_DATE = 16380,
        IDC_FINISH_TIME = 16400,
        IDC_PERCENT = 16530,
        IDC_ARRANGE_START = 17420,
        IDC_ARRANGE_FINISH = 17421,
        IDC_CALENDAR = 15460,
        IDC_EMPLOYEE_CALENDARS = 17201,
        IDC_EXTRA_COST_TYPE = 15590,
        IDC_EXTRA_COST = 16280,
        IDC_PAYMENT_COST = 17022,
        IDC_PAYMENT_DELAY = 17023,
        IDC_PAYMENT_DATE = 17024,
        IDC_COLOR = 15264,
        IDC_MILESTONE = 15447,
    };

    CTaskGeneralPage();
    ~CTaskGeneralPage() override;

    void Load() override;
    bool Save() override;
    void Activate() override { LoadEmployeeCalendar(); }
    int GetLastId() const override;
    bool OnKillActive() override;

    void LoadEmployeeCalendar();
    void LoadTypeExtraCost();
    void UpdatePaymentDelay();
    void UpdatePaymentDate();
    void UpdateMilestone();
    void OnChangeArrange();
    void OnChangePrimaryCalendar();
    void OnChangeMilestone();
    void OnSelectCalendar();
    void OnChangePercent();
    void OnChangePaymentCost();

    // The arrangement radio: 0 by start, 1 by finish.
    int GetArrange() const;

protected:
    bool OnInitDialog() override;

private:
    CTask* Task() const;
    // The calendar the task works on: its own, else the one inherited from its pack.
    int TaskCalendarId() const;
    double PercentField() const;
    double PaymentCostField() const;
};
