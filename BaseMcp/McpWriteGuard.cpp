#include "BaseMcp/McpWriteGuard.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/CommandKinds.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseMcp/McpElementTreeWriter.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpRequest.h"
#include "foundation/Logger.h"
#include "foundation/McpText.h"

namespace
{
constexpr unsigned nIdsRolledBackText = 34251;
constexpr unsigned nIdsOutsideModel = 34252;

const void* NewestStep(const CKalmoroDoc& doc)
{
    const CCommandHistory* pHistory = doc.m_pBase->m_pCommandHistory;
    return pHistory->m_listUndo.IsEmpty() ? nullptr : pHistory->m_listUndo.GetTail();
}

// Restores the newest undo step and forgets it (no redo step is kept). False when there is
// none, a bracket is open or the step could not be read.
bool DiscardNewestStep(CKalmoroDoc& doc)
{
    CCommandHistory* pHistory = doc.m_pBase->m_pCommandHistory;
    if (doc.IsCommandOpen() || !pHistory->CanUndo())
        return false;
    const qsizetype nUndo = pHistory->m_listUndo.GetCount();
    doc.OnEditUndo();
    if (pHistory->m_listUndo.GetCount() == nUndo)
        return false;
    pHistory->ClearRedo();
    return true;
}

// Whether the whole tree answer can be written: its dates within the formattable range, its
// numbers finite (looked at without writing the answer).
bool TreeReads(const CKalmoroDoc& doc)
{
    return CMcpElementTreeWriter::IsWritable(*doc.m_pBase->m_pMainPack);
}
} // namespace

CMcpWriteGuard::CMcpWriteGuard(CKalmoroDoc* pDoc, bool bWriting)
    : m_pDoc(bWriting && pDoc && pDoc->m_pBase && pDoc->m_pBase->m_pCommandHistory && pDoc->m_pBase->m_pMainPack
                 ? pDoc
                 : nullptr)
{
    if (!m_pDoc)
        return;
    m_pNewestStep = NewestStep(*m_pDoc);
    m_bModified = m_pDoc->IsModified();
}

bool CMcpWriteGuard::AddedStep() const
{
    const void* pNewest = NewestStep(*m_pDoc);
    return pNewest && pNewest != m_pNewestStep;
}

void CMcpWriteGuard::Abandon()
{
    if (!m_pDoc)
        return;
    if (m_pDoc->IsCommandOpen()) {
        const int nKind = m_pDoc->m_nCommand + CCommandKinds::nFirst;
        theLogger.Log(2000, u"CMcpWriteGuard: bracket %d left open by a failed call, rolled back", nKind);
        m_pDoc->EndCommand(nKind, true);
        return;
    }
    // Every step the call added, newest first.
    for (qsizetype n = m_pDoc->m_pBase->m_pCommandHistory->m_listUndo.GetCount(); n > 0 && AddedStep(); --n)
        if (!DiscardNewestStep(*m_pDoc))
            break;
}

bool CMcpWriteGuard::Verify(SMcpRequest& request)
{
    if (!m_pDoc || !AddedStep() || TreeReads(*m_pDoc))
        return true;
    if (!DiscardNewestStep(*m_pDoc))
        return true;
    // The undo that took the step back set the mark.
    m_pDoc->SetModifiedFlag(m_bModified);
    request.result = CMcpJson::null();
    request.strResultJson.clear();
    request.strError = CMcpText::Format(nIdsRolledBackText, request.strName, CMcpText::Load(nIdsOutsideModel));
    request.strErrorCode = MCP_ERR_CONFLICT_ROLLED_BACK;
    return false;
}
