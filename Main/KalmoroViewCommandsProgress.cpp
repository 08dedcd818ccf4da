// Completion and split commands of the selected task: the ribbon's progress group and the
// task's context menu.
#include "Main/KalmoroViewCommands.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Logger.h"
#include "platform/ui/CmdUI.h"

namespace
{
void TraceUpdate(const char16_t* pszName)
{
    theLogger.Log(8000, u"< %s", pszName);
}
} // namespace

bool CKalmoroViewCommands::IsProgressTask(const CTask* pTask)
{
    return pTask && !pTask->IsResourceTimeSheet();
}

void CKalmoroViewCommands::MapProgressCommands()
{
    OnCommandRange(CKalmoroDoc::nIdTaskPercentFirst, CKalmoroDoc::nIdTaskPercentLast,
                   [this](unsigned nId) { m_pDocument->OnTaskPercent(nId); });
    OnUpdateCommandRange(CKalmoroDoc::nIdTaskPercentFirst, CKalmoroDoc::nIdTaskPercentLast, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateTaskPercent");
        pCmdUI->Enable(IsProgressTask(m_pDocument->GetSingleSelectedTask()));
    });
    OnCommand(nIdTaskSplit, [this] { m_pDocument->OnTaskSplit(); });
    OnUpdateCommand(nIdTaskSplit, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateTaskSplit");
        pCmdUI->Enable(IsProgressTask(m_pDocument->GetSingleSelectedTask()));
    });
    // The ribbon's menu of split points: its entries come with the menu.
    OnUpdateCommand(nIdTaskSplitTimeMenu, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateTaskSplitTime");
        const CTask* pTask = m_pDocument->GetSingleSelectedTask();
        pCmdUI->Enable(IsProgressTask(pTask) && pTask->GetPercent() != 1.0);
    });
}
