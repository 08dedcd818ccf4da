// The edit group: undo and redo captions, the element clipboard, select all and find.
#include "Main/KalmoroViewCommands.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentEditCommands.h"
#include "BaseCalss/document/ElementClipboard.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Shapes.h"
#include "foundation/Logger.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"
#include "platform/ui/CmdUI.h"

namespace
{
void TraceUpdate(const char16_t* pszName)
{
    theLogger.Log(8000, u"< %s", pszName);
}
} // namespace

QString CKalmoroViewCommands::HistoryCaption(const CBase* pBase, bool bUndo)
{
    const CCommandHistory* pHistory = pBase ? pBase->m_pCommandHistory : nullptr;
    const auto* pList = pHistory ? (bUndo ? &pHistory->m_listUndo : &pHistory->m_listRedo) : nullptr;
    const unsigned nKind = pList && !pList->IsEmpty() ? unsigned(pList->GetTail()->m_nKind) : 0;
    // An empty list puts nothing in: no blank is left where the step's name would stand.
    return FormatResourceString1(bUndo ? unsigned(CCommandHistory::nKindUndo) : unsigned(CCommandHistory::nKindRedo),
                                 nKind)
        .trimmed();
}

void CKalmoroViewCommands::MapEditCommands()
{
    OnCommand(nIdEditCopy, [this] { CDocumentEditCommands(*m_pDocument).OnEditCopy(); });
    OnCommand(nIdEditCut, [this] { CDocumentEditCommands(*m_pDocument).OnEditCut(); });
    OnCommand(nIdEditPaste, [this] { CDocumentEditCommands(*m_pDocument).OnEditPaste(); });
    OnUpdateCommand(nIdEditCopy, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateEditCopy");
        pCmdUI->Enable(!Base()->m_pSelectShapes->IsEmpty());
    });
    OnUpdateCommand(nIdEditCut, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateEditCut");
        pCmdUI->Enable(!Base()->m_pSelectShapes->IsEmpty());
    });
    OnCommand(nIdEditSelectAll, [this] { CDocumentEditCommands(*m_pDocument).OnEditSelectAll(); });
    OnUpdateCommand(nIdEditSelectAll, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateEditSelectAll");
        pCmdUI->Enable(CDocumentEditCommands(*m_pDocument).CanSelectAll());
    });
    OnCommand(nIdEditFind, [this] { CDocumentEditCommands(*m_pDocument).OnEditFind(); });
    // The offer is the clipboard's cached flag: the update pass never reads the clipboard.
    OnUpdateCommand(nIdEditPaste, [](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateEditPaste");
        const CElementClipboard* pClipboard = GetElementClipboard();
        pCmdUI->Enable(pClipboard && pClipboard->IsFormatOffered());
    });
}
