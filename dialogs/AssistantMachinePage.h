#pragma once

// The assistant's machines page (types 2 and 3).
#include "dialogs/AssistantResourcePage.h"

class CAssistantMachinePage : public CAssistantResourcePage
{
public:
    static constexpr int nTemplateId = 20493;
    enum { IDC_LIST = 17393 };

    explicit CAssistantMachinePage(CAssistantSheet* pSheet);
};
