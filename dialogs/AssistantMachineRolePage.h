#pragma once

// The assistant's machine roles page (type 2).
#include "dialogs/AssistantCandidatePage.h"

class CAssistantMachineRolePage : public CAssistantCandidatePage
{
public:
    static constexpr int nTemplateId = 20494;
    enum { IDC_LIST = 17394 };

    explicit CAssistantMachineRolePage(CAssistantSheet* pSheet);
};
