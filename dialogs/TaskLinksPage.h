#pragma once

// A task's predecessors, successors and the other tasks of its incompatibility group, side by
// side; a double click on a row shows that task in the panel. Read-only.
#include "dialogs/BasePage.h"

class CVelmoraxListCtrlExt;

class CTaskLinksPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20380;
    static constexpr int nHelpId = 21450;
    enum {
        IDC_PREVIOUS = 17210,
        IDC_NEXT = 17200,
        IDC_INCOMPATIBLE = 17290,
        IDC_NEXT_CAPTION = 19040,
        IDC_INCOMPATIBLE_CAPTION = 18950,
    };

    CTaskLinksPage();
    ~CTaskLinksPage() override;

    void Load() override;
    void OnPrevTaskDblClick();
    void OnNextTaskDblClick();
    void OnIncompatiblTaskDblClick();

protected:
    bool OnInitDialog() override;
    bool event(QEvent* pEvent) override;
    bool OnListNotify(int nCtrlId, int nCode) override;
};
