#include "dialogs/ImportSheetRunner.h"

#include "dialogs/ImportTextSheet.h"

int CImportSheetRunner::DoModal(const QStringList& lines, SCsvImportSettings& settings)
{
    CImportTextSheet sheet;
    sheet.m_pLines = &lines;
    sheet.m_settings = settings;
    const int nResult = int(sheet.DoModal());
    if (nResult == nIdFinish)
        settings = sheet.m_settings;
    return nResult;
}

namespace
{
CImportSheetRunner s_runner;
}

void CImportSheetRunner::Register()
{
    SetImportSheet(&s_runner);
}

void CImportSheetRunner::Unregister()
{
    if (GetImportSheet() == &s_runner)
        SetImportSheet(nullptr);
}
