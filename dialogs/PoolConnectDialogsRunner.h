#pragma once

// Runs the pool comparison dialog and the normalisation wizard for the document's pool
// connection command.
#include "BaseCalss/document/PoolConnection.h"

class CPoolConnectDialogsRunner : public IPoolConnectDialogs
{
public:
    bool RunCompareDialog(CResourceReference& pool, CPack* pMainPack, CListDiffId (&arrLists)[10],
                          int& nAction) override;
    bool RunNormalizeSheet(CResourceReference& pool, CPack* pMainPack, CListDiffId (&arrLists)[10],
                           QStringList& listReplaced) override;

    // Makes this runner the registered one (program start).
    static void Register();
};
