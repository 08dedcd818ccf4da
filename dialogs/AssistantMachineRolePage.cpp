#include "dialogs/AssistantMachineRolePage.h"

CAssistantMachineRolePage::CAssistantMachineRolePage(CAssistantSheet* pSheet)
    : CAssistantCandidatePage(pSheet, nTemplateId, IDC_LIST)
{
}
