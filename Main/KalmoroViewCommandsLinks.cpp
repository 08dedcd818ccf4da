// Link and incompatibility commands that the view's context-menu handlers do not serve:
// the panel task's detachment from its group.
#include "Main/KalmoroViewCommands.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Logger.h"
#include "platform/ui/CmdUI.h"

void CKalmoroViewCommands::MapLinkCommands()
{
    OnCommand(nIdTaskDetachIncompatibl, [this] { m_pDocument->OnTaskDetachIncompatibl(); });
    OnUpdateCommand(nIdTaskDetachIncompatibl, [this](CCmdUI* pCmdUI) {
        theLogger.Log(8000, u"< %s", u"CKalmoroDoc::OnUpdateTaskDetachIncompatibl");
        const CTask* pTask = m_pDocument->GetSingleSelectedTask();
        pCmdUI->Enable(IsChartView(ViewType()) && pTask && pTask->m_pIncompatibl &&
                       pTask->m_pIncompatibl->m_tasks.GetCount() >= 1);
    });
}
