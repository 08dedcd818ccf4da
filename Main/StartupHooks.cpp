#include "Main/StartupHooks.h"

#include "BaseCalss/document/StartupValues.h"
#include "Main/MainFrmPool.h"

SStartupHooks& GetStartupHooks()
{
    static SStartupHooks hooks{
        LoadResourcePoolAtStart,
        [](CMainFrame*) { g_nTestResult = 1; },
        [](CMainFrame*) {},
        ReloadGlobalPortfolioOfFrame,
    };
    return hooks;
}
