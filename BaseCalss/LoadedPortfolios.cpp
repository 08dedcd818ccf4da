#include "BaseCalss/LoadedPortfolios.h"

CPacks g_loadedPortfolioPacks;
