#include "BaseCalss/document/FindShapeDialog.h"

namespace
{
CFindShapeDialog* g_pFindShapeDialog = nullptr;
} // namespace

CFindShapeDialog* GetFindShapeDialog()
{
    return g_pFindShapeDialog;
}

CFindShapeDialog* SetFindShapeDialog(CFindShapeDialog* pDialog)
{
    CFindShapeDialog* pBefore = g_pFindShapeDialog;
    g_pFindShapeDialog = pDialog;
    return pBefore;
}
