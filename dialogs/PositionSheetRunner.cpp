#include "dialogs/PositionSheetRunner.h"

#include "dialogs/PositionSheet.h"

int CPositionSheetRunner::DoModal(CPack* pPack, SPositionResult& result)
{
    CPositionSheet sheet;
    sheet.m_pPack = pPack;
    const int nResult = int(sheet.DoModal());
    if (nResult == nResultFinish) {
        result.m_listNames = sheet.m_arrayName;
        result.m_listShares = sheet.m_arrayMapUnit;
    }
    return nResult;
}

void CPositionSheetRunner::Register()
{
    static CPositionSheetRunner s_runner;
    SetPositionSheetRunner(&s_runner);
}
