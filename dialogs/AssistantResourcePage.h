#pragma once

// The assistant's resource page (employees or machines): the pool resources the mode works
// with, highest cost first, each with a check box. Assigning offers the resources whose role
// a valid task asks for; a tick limits the assistant to the ticked ones (none ticked: all
// offered). Removing offers the resources assigned to a valid task; only ticked ones go.
// The ticks are the session's resource map.
#include "dialogs/AssistantPage.h"

class CAssistantResourcePage : public CAssistantPage
{
public:
    enum { COL_CHECK, COL_ID, COL_NAME, COL_ROLE, COL_COST };

    CAssistantResourcePage(CAssistantSheet* pSheet, int nTemplateId, unsigned nListId);

    bool OnSetActive() override;
    void AddColumns();
    void ReloadItems();
    // The row of a pool id, -1 when not listed.
    int FindRow(int nId) const;

protected:
    void OnListChange() override;
};
