// The main frame's reload of the resource pool from its source.
#include "Main/MainFrm.h"

#include "BaseCalss/document/ResourcePoolCheck.h"
#include "BaseCalss/pool/PoolCopy.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/KalmoroView.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlError.h"
#include "platform/ui/WindowMessage.h"

namespace
{
constexpr int nIdsPoolChangedOutside = 25270;
constexpr unsigned nIdsCommandUndone = 31651;
constexpr unsigned nMsgDialogInfo = 1039;       // WM_USER+15 to the view
constexpr unsigned nMsgResetSelectShape = 1070; // WM_USER+46 to the view
constexpr unsigned nMsgChangeResource = 1027;   // WM_USER+3 to the view
} // namespace

bool CMainFrame::ReloadResourcePoolFile(bool bForce)
{
    CTraceScope trace(u"CMainFrame::ReloadResourcePoolFile");
    if (!bForce) {
        if (!CResourceReference::IsChangedOutside())
            return false;
        if (VelmMessageBoxId(nIdsPoolChangedOutside, MB_YESNO | MB_ICONEXCLAMATION) == IDNO)
            return false;
    }
    CResourceReference pool;
    bool bLoaded = !g_reference.m_strFileName.isEmpty() && pool.LoadFile(g_reference.m_strFileName);
    if (!bLoaded && g_reference.IsDB())
        bLoaded = pool.LoadFromServer(g_reference.m_nClientId);
    if (!bLoaded)
        return false;
    if (!CheckResourcePoolChanges(m_pDocument, &pool, nullptr))
        return false;
    if (m_pView) {
        SendWindowMessage(m_pView, nMsgDialogInfo, 0, 0);
        SendWindowMessage(m_pView, nMsgResetSelectShape, 0, 0);
    }
    try {
        g_reference.CopyFrom(pool);
    } catch (const CXmlError& error) {
        // The copy is made aside: the pool in use stays as it was.
        VelmMessageBoxId(int(nIdsCommandUndone), MB_ICONERROR | MB_OK, CPoolCopy::FailureReason(error));
        return false;
    }
    g_reference.Upgrade();
    g_reference.BuildCaches();
    return true;
}

qintptr CMainFrame::OnReloadReference()
{
    CTraceScope trace(u"CMainFrame::OnReloadReference");
    if (ReloadResourcePoolFile(true) && m_pView)
        SendWindowMessage(m_pView, nMsgChangeResource, 0, 0);
    return 1;
}
