#pragma once

// The find command's dialog in the window: the search dialog over the command's candidates.
#include "BaseCalss/document/FindShapeDialog.h"

class CFindShapeDialogRunner : public CFindShapeDialog
{
public:
    bool Find(unsigned nPromptId, const QList<CTask*>& listTasks, const QList<CPack*>& listPacks,
              qint64& nChosenId) override;
};
