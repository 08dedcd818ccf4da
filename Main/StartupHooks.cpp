#include "Main/StartupHooks.h"

#include "BaseCalss/document/StartupValues.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/DefaultFolders.h"
#include "foundation/Logger.h"

#include <QFileInfo>

bool LoadPoolFileOfSettings()
{
    if (g_strFileReference.isEmpty() || !QFileInfo(g_strFileReference).isFile())
        return true;
    if (!g_reference.m_pXmlDocument.Load(g_strFileReference)) {
        theLogger.Log(1000, u"pool file not readable: %s", g_strFileReference);
        return true;
    }
    g_reference.m_strFileName = g_strFileReference;
    g_reference.BuildCaches();
    return true;
}

SStartupHooks& GetStartupHooks()
{
    static SStartupHooks hooks{
        LoadPoolFileOfSettings,
        [](CMainFrame*) { g_nTestResult = 1; },
        [](CMainFrame*) {},
        [](CMainFrame*, bool) {},
    };
    return hooks;
}
