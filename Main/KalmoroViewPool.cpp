// The main view's pool editor: the resource pool editor over a copy of the project's pool,
// whose confirmed result becomes the project's own pool.
#include "Main/KalmoroView.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/ResourceSheetRunner.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/PoolCopy.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlError.h"
#include "platform/ui/WindowMessage.h"

namespace
{
constexpr int nIdsProjectPoolCaption = 25910;
constexpr unsigned nIdsCommandUndone = 31651;

// A pool copy that could not be made: the user learns why.
void TellCopyFailed(CKalmoroDoc* pDocument, const CXmlError& error)
{
    QString strReason = CPoolCopy::FailureReason(error);
    if (pDocument)
        pDocument->McpMessageBox(nIdsCommandUndone, MB_ICONERROR | MB_OK, &strReason);
}
} // namespace

qintptr CKalmoroView::OnEditReference(int nKind, int nId)
{
    CTraceScope trace(u"CKalmoroView::OnEditReference");
    CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    CResourceReference* pProjectPool = pRoot ? pRoot->GetReference() : nullptr;
    if (!pProjectPool)
        return 1;

    CResourceReference working;
    try {
        // The sheet edits a copy of its own and hands it back: either copy may fail.
        working.CopyFrom(*pProjectPool);
        working.BuildCaches();
        const SResourceSheetRequest request =
            MakeResourceSheetRequest(nIdsProjectPoolCaption, nKind == 6 ? -1 : nKind, nId, working);
        if (!GetResourceSheetRunner().RunResourceSheet(working, request))
            return 1;
    } catch (const CXmlError& error) {
        TellCopyFailed(m_pDocument, error);
        return 1;
    }

    std::unique_ptr<CDocumentProgress> pProgress;
    if (CMainFrameLink* pFrame = GetMainFrameLink()) {
        pProgress = pFrame->CreateProgressBar();
        if (pProgress)
            pProgress->SetPos(1);
    }
    SendWindowMessage(this, nMsgDialogInfo, 0, 0);
    SendWindowMessage(this, nMsgResetSelectShape, 0, 0);
    try {
        pRoot->SetReference(0, &working);
    } catch (const CXmlError& error) {
        // SetReference copies before it lets the old pool go: the project keeps its pool,
        // so nothing is re-applied, and the undo lists and the change mark stay.
        if (pProgress)
            pProgress->Close();
        TellCopyFailed(m_pDocument, error);
        return 1;
    }
    SendWindowMessage(this, nMsgChangeResource, 0, 0);
    if (pProgress)
        pProgress->Close();
    return 1;
}
