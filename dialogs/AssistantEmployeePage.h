#pragma once

// The assistant's employees page (types 0 and 1).
#include "dialogs/AssistantResourcePage.h"

class CAssistantEmployeePage : public CAssistantResourcePage
{
public:
    static constexpr int nTemplateId = 20490;
    enum { IDC_LIST = 17390 };

    explicit CAssistantEmployeePage(CAssistantSheet* pSheet);
};
