#include "dialogs/ResourceMaterialDialog.h"

#include "foundation/Settings.h"

CResourceMaterialDialog::CResourceMaterialDialog(CResourcePage* pPage)
    : CResourceMeteredDialog(pPage, nTemplateId, g_settings.Editor.strCostMetric)
{
}
