#pragma once

// The projects of the loaded server portfolios. The portfolio loader fills the list (and
// owns the packs); a listed project whose m_nSortKey is 1 takes part in the shared resource
// demand of the projects that use the application's pool (CPack::BuildResourceDemand,
// CPack::CollectResourceTasks). Used only on the user-interface thread.
#include "BaseCalss/model/Packs.h"

extern CPacks g_loadedPortfolioPacks;
