#include "dialogs/AssistantEmployeeRolePage.h"

CAssistantEmployeeRolePage::CAssistantEmployeeRolePage(CAssistantSheet* pSheet)
    : CAssistantCandidatePage(pSheet, nTemplateId, IDC_LIST)
{
}
