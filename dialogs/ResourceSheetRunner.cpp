#include "dialogs/ResourceSheetRunner.h"

#include "BaseCalss/pool/ResourceReference.h"
#include "dialogs/ResourceCalendarPage.h"
#include "dialogs/ResourcePage.h"
#include "dialogs/ResourceSheet.h"

#include <QLineEdit>

bool CResourceSheetRunner::RunResourceSheet(CResourceReference& pool, const SResourceSheetRequest& request)
{
    CResourceSheet sheet(unsigned(request.nCaptionId), request.nStartPage);
    sheet.m_bReadOnly = request.bReadOnly ? 1 : 0;
    sheet.m_reference.CopyFrom(pool);
    sheet.m_reference.BuildCaches();
    if (request.nCalendarId != 0)
        sheet.GetCalendarPage()->m_nCalendarId = request.nCalendarId;
    if (CResourcePage* pPage = sheet.GetResourcePage(request.nFilterKind))
        pPage->m_strFilter = request.strFilterText;
    if (sheet.DoModal() != 1)
        return false;
    pool.CopyFrom(sheet.m_reference);
    return true;
}

void CResourceSheetRunner::Register()
{
    static CResourceSheetRunner runner;
    SetResourceSheetRunner(&runner);
}
