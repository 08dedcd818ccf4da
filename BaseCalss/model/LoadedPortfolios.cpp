#include "BaseCalss/model/LoadedPortfolios.h"

#include "BaseCalss/model/Pack.h"

CPacks g_loadedPortfolioPacks;
SGlobalPortfolio g_globalPortfolio;

void RemoveGlobalPortfolio()
{
    // The list owns the loaded projects.
    while (!g_loadedPortfolioPacks.IsEmpty())
        delete g_loadedPortfolioPacks.RemoveHead();
}
