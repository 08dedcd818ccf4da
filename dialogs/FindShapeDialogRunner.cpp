#include "dialogs/FindShapeDialogRunner.h"

#include "dialogs/SearchShapeDialog.h"

bool CFindShapeDialogRunner::Find(unsigned nPromptId, const QList<CTask*>& listTasks, const QList<CPack*>& listPacks,
                                  qint64& nChosenId)
{
    CSearchShapeDialog dialog(nPromptId, &listTasks, &listPacks);
    if (dialog.DoModal() != 1)
        return false;
    nChosenId = dialog.m_nId;
    return true;
}
