#include "BaseCalss/document/FilterDialog.h"

namespace
{
CFilterDialog* g_pFilterDialog = nullptr;
} // namespace

CFilterDialog* GetFilterDialog()
{
    return g_pFilterDialog;
}

CFilterDialog* SetFilterDialog(CFilterDialog* pDialog)
{
    CFilterDialog* pBefore = g_pFilterDialog;
    g_pFilterDialog = pDialog;
    return pBefore;
}
