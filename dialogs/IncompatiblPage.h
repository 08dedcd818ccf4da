#pragma once

// The tasks of an incompatibility group (tasks that must not run at the same time) with
// their durations in hours; a double click shows the task. Read-only.
#include "dialogs/BasePage.h"

class CIncompatiblPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20160;
    static constexpr int nHelpId = 21200;
    enum { IDC_LIST = 17290 };

    CIncompatiblPage();
    ~CIncompatiblPage() override;

    void Load() override;
    bool Save() override;
    void OnIncompatiblTaskDblClick();

protected:
    bool OnInitDialog() override;
    bool OnListNotify(int nCtrlId, int nCode) override;
};
