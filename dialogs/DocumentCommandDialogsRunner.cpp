#include "dialogs/DocumentCommandDialogsRunner.h"

#include "dialogs/SelectPlanDialog.h"
#include "dialogs/SelectTaskDialog.h"
#include "dialogs/SplitDialog.h"

bool CDocumentCommandDialogsRunner::SplitTask(const CTask& task, QList<double>& listParts)
{
    CSplitDialog dialog(&task, &listParts);
    return dialog.DoModal() == 1;
}

bool CDocumentCommandDialogsRunner::SelectPlan(unsigned nTemplateId, unsigned nHelpId, const CPack& mainPack,
                                               QString& strName, qint64& nPlanId)
{
    CSelectPlanDialog dialog(int(nTemplateId), int(nHelpId), &mainPack, strName);
    if (dialog.DoModal() != 1)
        return false;
    strName = dialog.m_strName;
    nPlanId = dialog.m_nId;
    return true;
}

bool CDocumentCommandDialogsRunner::SelectTasks(const QString& strCaption, const QList<CTask*>& listCandidates,
                                                const QString& strPreselect, QList<CTask*>& listTicked)
{
    CSelectTaskDialog dialog;
    dialog.m_strHeadline = strCaption;
    dialog.m_tasks = listCandidates;
    dialog.SetValue(strPreselect);
    if (dialog.DoModal() != 1)
        return false;
    listTicked = dialog.GetTicked();
    return true;
}
