// The main frame's reload of the program-wide portfolio.
#include "BaseCalss/document/GlobalPortfolio.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/MainFrmPool.h"
#include "Main/MainProgressBar.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"

namespace
{
constexpr unsigned nIdsLoadingPortfolio = 26555;
}

void ReloadGlobalPortfolioOfFrame(CMainFrame*, bool bLoad)
{
    CTraceScope trace(u"CMainFrame::ReloadGlobalPortfolio");
    if (g_reference.m_nClientId == -1) {
        const QStringList listProjects = CGlobalPortfolio::LoadFileName(g_globalPortfolio.strFile);
        if (bLoad || !CGlobalPortfolio::CheckPortfolio(listProjects))
            CGlobalPortfolio::LoadPortfolio(listProjects);
        return;
    }
    // A server portfolio only of the pool's own client.
    const int nClientId = g_globalPortfolio.nServerClientId;
    if (nClientId == -1 || g_globalPortfolio.nServerId == -1 || nClientId != g_reference.m_nClientId)
        return;
    CMainProgressBar progress(LoadResourceString(nIdsLoadingPortfolio));
    QList<quint32> listIds;
    QList<quint32> listFlags;
    CGlobalPortfolio::LoadProjectIdShared(nClientId, g_globalPortfolio.nServerId, listIds, listFlags);
    if (bLoad || !CGlobalPortfolio::CheckServerPortfolio(nClientId, listIds))
        CGlobalPortfolio::LoadServerPortfolio(nClientId, listIds, &progress, !bLoad);
    progress.RemovePanes();
}
