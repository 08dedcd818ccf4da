#pragma once

// The editing commands' dialogs in the window: the pack and task searches and the three
// saved-view dialogs.
#include "BaseCalss/document/EditCommandDialogs.h"

class CEditCommandDialogsRunner : public CEditCommandDialogs
{
public:
    bool SearchPack(unsigned nTitleId, const QList<CPack*>& listPacks, qint64& nChosenId) override;
    bool SearchTask(unsigned nTitleId, const QList<CTask*>& listTasks, qint64& nChosenId) override;
    bool NameFavorit(QString& strName) override;
    bool NameFavoritExt(const QString& strShownName, int& nChoice, QString& strName) override;
    bool ManageFavorits(CArrFavorit& arrCopy, const CFavorit*& pCurrent) override;
};
