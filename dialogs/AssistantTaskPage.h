#pragma once

// The assistant's tasks page: the pack's tasks the mode may change, by start, each with a
// check box (all ticked at first). The ticked ones are the session's chosen tasks. For the
// keep-roles types it is the only page: the ticked tasks get their role demands anew from
// their assigned resources.
#include "dialogs/AssistantPage.h"

class CTask;

class CAssistantTaskPage : public CAssistantPage
{
public:
    static constexpr int nTemplateId = 20491;
    enum { IDC_LIST = 17391 };
    enum { COL_CHECK, COL_NUMBER, COL_NAME, COL_START, COL_FINISH, COL_PERCENT, COL_RESOURCES };

    explicit CAssistantTaskPage(CAssistantSheet* pSheet);

    bool OnSetActive() override;
    void AddColumns();
    void ReloadItems();
    // The row of a task, -1 when not listed.
    int FindRow(const CTask* pTask) const;

protected:
    void OnListChange() override;
};
