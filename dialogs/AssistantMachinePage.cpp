#include "dialogs/AssistantMachinePage.h"

CAssistantMachinePage::CAssistantMachinePage(CAssistantSheet* pSheet)
    : CAssistantResourcePage(pSheet, nTemplateId, IDC_LIST)
{
}
