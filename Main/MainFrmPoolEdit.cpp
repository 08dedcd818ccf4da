// The main frame's pool editor over the program's pool (g_reference).
#include "Main/MainFrm.h"

#include "BaseCalss/document/PoolConnection.h"
#include "BaseCalss/document/ResourcePoolCheck.h"
#include "BaseCalss/document/ResourceSheetRunner.h"
#include "BaseCalss/pool/PoolCopy.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrmPool.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlError.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/WindowMessage.h"

namespace
{
constexpr int nIdsResourcePoolCaption = 25915;
constexpr unsigned nIdsCommandUndone = 31651;
} // namespace

qintptr CMainFrame::OnEditReference(int nKind, int nId)
{
    CTraceScope trace(u"CMainFrame::OnEditReference");
    if (ReloadResourcePoolFile(false) && m_pView)
        SendWindowMessage(m_pView, CKalmoroView::nMsgChangeResource, 0, 0);

    SResourceSheetRequest request = MakeResourceSheetRequest(nIdsResourcePoolCaption, nKind, nId, g_reference);
    if (nKind == 6)
        request.nCalendarId = nId;
    request.bReadOnly = !CResourceReference::CheckWritable();

    bool bApplied = false;
    {
        CResourceReference working;
        QString strError;
        bool bOk = false;
        try {
            // The sheet edits a copy of its own and hands it back: either copy may fail.
            working.CopyFrom(g_reference);
            working.BuildCaches();
            bOk = GetResourceSheetRunner().RunResourceSheet(working, request) && !request.bReadOnly;
        } catch (const CXmlError& error) {
            strError = CPoolCopy::FailureReason(error);
        }
        // The sheet may hand its pool back without caches: the check reads them.
        if (bOk)
            working.BuildCaches();
        if (bOk && CheckResourcePoolChanges(m_pDocument, &working, nullptr)) {
            if (m_pView) {
                SendWindowMessage(m_pView, CKalmoroView::nMsgDialogInfo, 0, 0);
                SendWindowMessage(m_pView, CKalmoroView::nMsgResetSelectShape, 0, 0);
            }
            try {
                // A pool that cannot be saved (its message told the user why) stays in use
                // as it was, and the project keeps to it.
                CResourceReference previous;
                previous.CopyFrom(g_reference);
                g_reference.CopyFrom(working);
                if (IsKeyDown(VK_CONTROL))
                    CResourceReference::AddParentIdAttributes(g_reference.m_pXmlDocument.GetDocumentElement());
                if (g_reference.Save()) {
                    g_reference.Upgrade();
                    bApplied = true;
                } else {
                    g_reference.CopyFrom(previous);
                }
            } catch (const CXmlError& error) {
                // The copy is made aside: the pool in use stays as it was.
                strError = CPoolCopy::FailureReason(error);
            }
            g_reference.BuildCaches();
        }
        if (!strError.isEmpty())
            VelmMessageBoxId(int(nIdsCommandUndone), MB_ICONERROR | MB_OK, strError);
    }
    if (bApplied && m_pView)
        SendWindowMessage(m_pView, CKalmoroView::nMsgChangeResource, 0, 0);

    ReleaseResourcePoolLocks();
    ReloadResourcePoolFile(false);
    return 1;
}
