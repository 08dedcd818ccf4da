#pragma once

// The assistant's employee roles page (type 0).
#include "dialogs/AssistantCandidatePage.h"

class CAssistantEmployeeRolePage : public CAssistantCandidatePage
{
public:
    static constexpr int nTemplateId = 20492;
    enum { IDC_LIST = 17392 };

    explicit CAssistantEmployeeRolePage(CAssistantSheet* pSheet);
};
