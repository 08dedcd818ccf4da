#pragma once

// The first page of a pack (project, subproject, portfolio root or combined project): start and
// finish, fixed time, calendar, the project's category, status, customer, priority, baseline,
// scheduling mode and redistribution, and for a project or portfolio root the status date, the
// time step, the display units and the two editing switches; fill colour and primary colour.
#include "dialogs/BasePage.h"

class CPack;

class CPackGeneralPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20280;
    static constexpr int nHelpId = 21240;
    enum {
        IDC_FIX_TIME = 15413,
        IDC_SCHEDULING_RESOURCES = 17498,
        IDC_SCHEDULING_CALENDAR = 17499,
        IDC_REDISTRIBUTION = 15431,
        IDC_EDIT_EFFORT = 15450,
        IDC_EDIT_PHYSICAL = 15451,
        IDC_PRIMARY_COLOR = 15432,
        IDC_START_DATE = 16890,
        IDC_START_TIME = 16910,
        IDC_FINISH_DATE = 16380,
        IDC_FINISH_TIME = 16400,
        IDC_STATUS_DATE = 17040,
        IDC_STATUS_TIME = 17041,
        IDC_CALENDAR = 15460,
        IDC_CATEGORY = 15578,
        IDC_STATUS = 15581,
        IDC_CUSTOMER = 15582,
        IDC_PRIORITY = 16535,
        IDC_PLAN = 15510,
        IDC_STEP = 15530,
        IDC_DURATION_UNIT = 15532,
        IDC_EFFORT_UNIT = 15534,
        IDC_COLOR = 15264,
        IDC_STATUS_LABEL = 19634,
        IDC_COLOR_LABEL = 19609,
        IDC_SCHEDULING_LABEL = 19604,
        IDC_REFERENCE = 15255,
    };

    CPackGeneralPage();
    ~CPackGeneralPage() override;

    void Load() override;
    bool Save() override;
    int GetLastId() const override;
    void OnChangeFixTime();
    void OnChangeTrustedScheduling();

protected:
    bool OnInitDialog() override;

private:
    CPack* Pack() const;
    // The pack itself at the top or below a portfolio or combined project, else its project.
    static CPack* OwningProject(CPack* pPack);
    bool AreProjectSettingsAllowed() const;
};
