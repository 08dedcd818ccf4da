#include "dialogs/AssistantEmployeePage.h"

CAssistantEmployeePage::CAssistantEmployeePage(CAssistantSheet* pSheet)
    : CAssistantResourcePage(pSheet, nTemplateId, IDC_LIST)
{
}
