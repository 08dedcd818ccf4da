// The main frame's reload of the program-wide portfolio.
#include "BaseCalss/document/GlobalPortfolio.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/MainFrmPool.h"
#include "foundation/TraceScope.h"

void ReloadGlobalPortfolioOfFrame(CMainFrame*, bool bLoad)
{
    CTraceScope trace(u"CMainFrame::ReloadGlobalPortfolio");
    if (g_reference.m_nClientId != -1)
        return;
    const QStringList listProjects = CGlobalPortfolio::LoadFileName(g_globalPortfolio.strFile);
    if (bLoad || !CGlobalPortfolio::CheckPortfolio(listProjects))
        CGlobalPortfolio::LoadPortfolio(listProjects);
}
