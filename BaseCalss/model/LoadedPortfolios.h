#pragma once

// The projects of the loaded server portfolios. The portfolio loader fills the list (and
// owns the packs); a listed project whose m_nSortKey is 1 takes part in the shared resource
// demand of the projects that use the application's pool (CPack::BuildResourceDemand,
// CPack::CollectResourceTasks). Used only on the user-interface thread.
#include "BaseCalss/model/Packs.h"

#include <QString>

extern CPacks g_loadedPortfolioPacks;

// The program-wide portfolio whose projects the main frame loads beside the open document:
// a portfolio file or a portfolio on the integration server (chosen in the properties panel).
struct SGlobalPortfolio {
    QString strFile;          // full path of the portfolio file; empty when none
    int nServerClientId = -1; // client of the server portfolio; -1 when none
    int nServerId = -1;       // id of the server portfolio; -1 when none
    QString strServerName;    // its name; empty when none
};
extern SGlobalPortfolio g_globalPortfolio;

// Deletes every loaded project of the global portfolio and empties the list.
void RemoveGlobalPortfolio();
