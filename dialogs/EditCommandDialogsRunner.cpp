#include "dialogs/EditCommandDialogsRunner.h"

#include "BaseCalss/files/ArrFavorit.h"
#include "dialogs/CustomControlDialog.h"
#include "dialogs/CustomControlExtDialog.h"
#include "dialogs/CustomControlManageDialog.h"
#include "dialogs/SearchShapeDialog.h"

bool CEditCommandDialogsRunner::SearchPack(unsigned nTitleId, const QList<CPack*>& listPacks, qint64& nChosenId)
{
    const QList<CTask*> listTasks;
    CSearchShapeDialog dialog(nTitleId, &listTasks, &listPacks);
    if (dialog.DoModal() != 1)
        return false;
    nChosenId = dialog.m_nId;
    return true;
}

bool CEditCommandDialogsRunner::SearchTask(unsigned nTitleId, const QList<CTask*>& listTasks, qint64& nChosenId)
{
    const QList<CPack*> listPacks;
    CSearchShapeDialog dialog(nTitleId, &listTasks, &listPacks);
    if (dialog.DoModal() != 1)
        return false;
    nChosenId = dialog.m_nId;
    return true;
}

bool CEditCommandDialogsRunner::NameFavorit(QString& strName)
{
    CCustomControlDialog dialog(strName);
    if (dialog.DoModal() != 1)
        return false;
    strName = dialog.m_strName;
    return true;
}

bool CEditCommandDialogsRunner::NameFavoritExt(const QString& strShownName, int& nChoice, QString& strName)
{
    CCustomControlExtDialog dialog(strShownName);
    if (dialog.DoModal() != 1)
        return false;
    nChoice = dialog.m_nChoice;
    strName = dialog.m_strName;
    return true;
}

bool CEditCommandDialogsRunner::ManageFavorits(CArrFavorit& arrCopy, const CFavorit*& pCurrent)
{
    CCustomControlManageDialog dialog(arrCopy, pCurrent);
    if (dialog.DoModal() != 1)
        return false;
    // The shown saved view cannot be deleted, so its copy is still in the list.
    return true;
}
