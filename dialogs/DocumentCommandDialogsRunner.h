#pragma once

// The document commands' split, baseline and task-selection dialogs in the window.
#include "BaseCalss/document/DocumentCommandDialogs.h"

class CDocumentCommandDialogsRunner : public CDocumentCommandDialogs
{
public:
    bool SplitTask(const CTask& task, QList<double>& listParts) override;
    bool SelectPlan(unsigned nTemplateId, unsigned nHelpId, const CPack& mainPack, QString& strName,
                    qint64& nPlanId) override;
    bool SelectTasks(const QString& strCaption, const QList<CTask*>& listCandidates, const QString& strPreselect,
                     QList<CTask*>& listTicked) override;
};
