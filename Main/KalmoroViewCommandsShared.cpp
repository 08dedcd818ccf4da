// Shared and exclusive machine and machine-role assignments of the selected resource row.
#include "Main/KalmoroViewCommands.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "foundation/Logger.h"
#include "platform/ui/CmdUI.h"

void CKalmoroViewCommands::MapSharedCommands()
{
    OnCommand(nIdResourceShared, [this] { m_pDocument->OnResourceShared(); });
    OnCommand(nIdResourceExclusive, [this] { m_pDocument->OnResourceExclusive(); });
    OnUpdateCommand(nIdResourceShared, [this](CCmdUI* pCmdUI) {
        theLogger.Log(8000, u"< %s", u"CKalmoroDoc::OnUpdateResourceShared");
        pCmdUI->Enable(m_pDocument->CanShareResource(true));
    });
    OnUpdateCommand(nIdResourceExclusive, [this](CCmdUI* pCmdUI) {
        theLogger.Log(8000, u"< %s", u"CKalmoroDoc::OnUpdateResourceExclusive");
        pCmdUI->Enable(m_pDocument->CanShareResource(false));
    });
}
