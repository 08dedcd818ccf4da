#include "dialogs/ResourceMachineRoleDialog.h"

#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"

CResourceMachineRoleDialog::CResourceMachineRoleDialog(CResourcePage* pPage)
    : CResourceMeteredDialog(pPage, nTemplateId, FormatResourceString(nIdsCostPerHour, g_settings.Editor.strCostMetric))
{
}
