#include "dialogs/PoolConnectDialogsRunner.h"

#include "dialogs/CompareDialog.h"
#include "dialogs/NormalizeSheet.h"

#include <QApplication>

bool CPoolConnectDialogsRunner::RunCompareDialog(CResourceReference& pool, CPack* pMainPack,
                                                 CListDiffId (&arrLists)[10], int& nAction)
{
    CCompareDialog dialog(pool, pMainPack, arrLists, QApplication::activeWindow());
    dialog.m_nResult = nAction;
    if (dialog.DoModal() != 1)
        return false;
    nAction = dialog.m_nResult;
    return true;
}

bool CPoolConnectDialogsRunner::RunNormalizeSheet(CResourceReference& pool, CPack* pMainPack,
                                                  CListDiffId (&arrLists)[10], QStringList& listReplaced)
{
    CNormalizeSheet sheet(pool, pMainPack, arrLists, QApplication::activeWindow());
    if (sheet.Run() != 1)
        return false;
    listReplaced = sheet.GetReplacedLines();
    return true;
}

void CPoolConnectDialogsRunner::Register()
{
    static CPoolConnectDialogsRunner runner;
    SetPoolConnectDialogs(&runner);
}
