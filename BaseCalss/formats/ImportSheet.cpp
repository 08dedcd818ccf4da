#include "BaseCalss/formats/ImportSheet.h"

namespace
{
CImportSheet* g_pImportSheet = nullptr;
}

CImportSheet* GetImportSheet()
{
    return g_pImportSheet;
}

void SetImportSheet(CImportSheet* pSheet)
{
    g_pImportSheet = pSheet;
}
