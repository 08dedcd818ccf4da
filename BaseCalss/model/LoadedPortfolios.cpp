#include "BaseCalss/model/LoadedPortfolios.h"

CPacks g_loadedPortfolioPacks;
