// Baseline commands of the build category.
#include "Main/KalmoroViewCommands.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "foundation/Logger.h"
#include "platform/ui/CmdUI.h"

void CKalmoroViewCommands::MapBaselineCommands()
{
    OnCommand(nIdBuildAddPlan, [this] { m_pDocument->OnBuildAddPlan(); });
    OnCommand(nIdBuildSelectPlan, [this] { m_pDocument->OnBuildSelectPlan(); });
    OnCommand(nIdBuildDeletePlan, [this] { m_pDocument->OnBuildDeletePlan(); });
    OnUpdateCommand(nIdBuildAddPlan, [this](CCmdUI* pCmdUI) {
        theLogger.Log(8000, u"< %s", u"CKalmoroDoc::OnUpdateBuildAddPlan");
        pCmdUI->Enable(!Base()->m_pMainPack->m_bPortfolio);
    });
    OnUpdateCommand(nIdBuildSelectPlan, [this](CCmdUI* pCmdUI) {
        theLogger.Log(8000, u"< %s", u"CKalmoroDoc::OnUpdateBuildSelectPlan");
        pCmdUI->Enable(!Base()->m_pMainPack->m_plans.IsEmpty());
    });
    OnUpdateCommand(nIdBuildDeletePlan, [this](CCmdUI* pCmdUI) {
        theLogger.Log(8000, u"< %s", u"CKalmoroDoc::OnUpdateBuildDeletePlan");
        pCmdUI->Enable(!Base()->m_pMainPack->m_plans.IsEmpty());
    });
}
