#include "Main/CapacityReportCommand.h"

#include "BaseCalss/document/CapacityReport.h"
#include "platform/ui/CmdUI.h"

CCapacityReportCommand::CCapacityReportCommand(CKalmoroDoc* pDocument) : m_pDocument(pDocument)
{
    OnCommand(CCapacityReport::nIdCommand, [this] {
        if (m_pDocument)
            CCapacityReport(*m_pDocument).OnProjectSISReportSave();
    });
    OnUpdateCommand(CCapacityReport::nIdCommand,
                    [](CCmdUI* pCmdUI) { pCmdUI->Enable(CCapacityReport::OnUpdateProjectSISReportSave()); });
}
