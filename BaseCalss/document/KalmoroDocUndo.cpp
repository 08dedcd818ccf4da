#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceScope.h"
#include "platform/ArchiveException.h"

namespace
{
constexpr unsigned nIdsCommandUndone = 31651;
} // namespace

// Undo and redo: the newest step of one list is restored inside its own bracket (which takes
// no snapshot of its own); the state it replaces goes onto the other list.

void CKalmoroDoc::OnEditUndo()
{
    CTraceScope trace(u"CKalmoroDoc::OnEditUndo");
    StepHistory(true);
}

void CKalmoroDoc::OnEditRedo()
{
    CTraceScope trace(u"CKalmoroDoc::OnEditRedo");
    StepHistory(false);
}

void CKalmoroDoc::StepHistory(bool bUndo)
{
    CCommandHistory* pHistory = m_pBase->m_pCommandHistory;
    if (bUndo ? !pHistory->CanUndo() : !pHistory->CanRedo())
        return;
    const int nKind = bUndo ? CCommandHistory::nKindUndo : CCommandHistory::nKindRedo;
    if (!BeginCommand(nKind))
        return;
    const qsizetype nFavorit = m_pBase->GetFavoritIndex();
    SCommandState state = m_pBase->GetCommandState();
    bool bUnread = false;
    QString strError;
    try {
        if (bUndo ? pHistory->Undo(state) : pHistory->Redo(state))
            m_pBase->SetCommandState(state, nFavorit);
    } catch (const CArchiveException& error) {
        // The step could not be read: the history and the project stay as they were.
        theLogger.Log(2000, u"CKalmoroDoc::StepHistory: the step could not be read");
        bUnread = true;
        strError = error.GetErrorMessage();
    }
    m_pBase->m_pSelectShapes->RemoveAll();
    if (CResourceReference* pReference = m_pBase->m_pMainPack->GetReference())
        pReference->BuildCaches();
    // What the snapshot does not hold: the server's read-only state, links and documents.
    UpdateReadOnly();
    AddDBLinks(false);
    AddDBDocuments();
    if (m_pView)
        m_pView->SendMessageParams(CDocumentView::nMsgChangeControl, quint64(m_pBase->GetControl()), 0);
    EndCommand(nKind, bUnread);
    if (!bUnread)
        return;
    // Nothing changed (the failed bracket kept the change mark), and the user learns why.
    McpMessageBox(nIdsCommandUndone, MB_ICONERROR | MB_OK, &strError);
}
