// Outline commands of the start category (levels of the project tree or of the resource
// table, deletion of the selection) and the editing-mode and arrangement commands of the
// document reached from the ribbon and the menus.
#include "Main/KalmoroViewCommands.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Shapes.h"
#include "foundation/Logger.h"
#include "platform/ui/CmdUI.h"

namespace
{
void TraceUpdate(const char16_t* pszName)
{
    theLogger.Log(8000, u"< %s", pszName);
}
} // namespace

void CKalmoroViewCommands::MapOutlineCommands()
{
    for (unsigned nId = nIdOutlineFirst; nId <= nIdOutlineLast; ++nId) {
        OnCommand(nId, [this, nId] { m_pDocument->OnStartOutline(nId); });
        const bool bCollapse = nId >= nIdOutlineCollapse;
        OnUpdateCommand(nId, [this, bCollapse](CCmdUI* pCmdUI) {
            TraceUpdate(bCollapse ? u"CKalmoroDoc::OnUpdateStartCollapse" : u"CKalmoroDoc::OnUpdateBuildExpand");
            pCmdUI->Enable(bCollapse ? m_pDocument->CanCollapseOutline() : m_pDocument->CanExpandOutline());
        });
    }
    OnCommand(nIdStartDelete, [this] { m_pDocument->OnStartDelete(); });
    OnUpdateCommand(nIdStartDelete, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartDelete");
        const CShapes* pSelect = Base()->m_pSelectShapes;
        pCmdUI->Enable(pSelect && !pSelect->IsEmpty());
    });
    OnUpdateCommand(nIdStructure, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStructure");
        pCmdUI->Enable(IsResourceView(ViewType()));
    });

    // Moving the selection between packs and in WBS order.
    OnCommand(nIdStartShapeMoveInPack, [this] { m_pDocument->OnStartShapeMoveInPack(); });
    OnCommand(nIdStartShapeMoveOutPack, [this] { m_pDocument->OnStartShapeMoveOutPack(); });
    OnCommand(nIdStartShapeMoveWBSCodeUp, [this] { m_pDocument->OnStartShapeMoveWBSCodeUp(); });
    OnCommand(nIdStartShapeMoveWBSCodeDown, [this] { m_pDocument->OnStartShapeMoveWBSCodeDown(); });
    OnUpdateCommand(nIdStartShapeMoveInPack, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartShapeMoveInPack");
        pCmdUI->Enable(m_pDocument->CanMoveInOrOutOfPack(false));
    });
    OnUpdateCommand(nIdStartShapeMoveOutPack, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartShapeMoveOutPack");
        pCmdUI->Enable(m_pDocument->CanMoveInOrOutOfPack(true));
    });
    OnUpdateCommand(nIdStartShapeMoveWBSCodeUp, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartShapeMoveWBSCodeUp");
        pCmdUI->Enable(m_pDocument->CanMoveWbsCode(false));
    });
    OnUpdateCommand(nIdStartShapeMoveWBSCodeDown, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartShapeMoveWBSCodeDown");
        pCmdUI->Enable(m_pDocument->CanMoveWbsCode(true));
    });

    // The project in the panel, the scroll targets and the saved views.
    OnCommand(nIdStartProject, [this] { m_pDocument->OnStartProject(); });
    OnCommand(nIdStartInfo, [this] { m_pDocument->OnDialogInfo(); });
    OnUpdateCommand(nIdStartInfo, [](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartInfo");
        pCmdUI->Enable(true);
    });
    OnCommand(nIdStartShowControlTime, [this] { m_pDocument->OnStartShowControlTime(); });
    OnCommand(nIdStartShowNow, [this] { m_pDocument->OnStartShowNow(); });
    OnCommand(nIdStartShowStart, [this] { m_pDocument->OnStartShowStart(); });
    OnCommand(nIdStartShowFinish, [this] { m_pDocument->OnStartShowFinish(); });
    OnCommand(nIdFavoritCreate, [this] { m_pDocument->OnFavoritCreate(); });
    OnCommand(nIdFavoritManage, [this] { m_pDocument->OnFavoritManage(); });
}
