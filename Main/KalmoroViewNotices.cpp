// The main view's notices and the requests it passes on: warnings of the lists and the
// document, the modified mark of the panes, test-case replay, the structure check and the
// self-test requests to the view window.
#include "Main/KalmoroView.h"

#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/SamplePool.h"
#include "BaseCalss/document/ServerTestCase.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"
#include "platform/ui/WindowMessage.h"
#include "views/BaseWnd.h"
#include "views/ViewMessages.h"

namespace
{
constexpr unsigned nMsgUpdateCriticalPath = 1135; // +111
constexpr unsigned nMsgLoadTestCase = 1151;       // +127
constexpr unsigned nMsgCheckStructure = 1143;     // +119
constexpr quint32 nNoticeStyle = 0x1000040;
constexpr quint32 nStructureStyle = 48;
constexpr int nIdsSamplePool = 25862;
constexpr int nIdsColumnWarning1 = 25868;
constexpr int nIdsColumnWarning2 = 25869;
constexpr int nIdsStepTimeRaised = 25950;
constexpr int nIdsStructureMismatch = 31535;

bool IsTableViewType(int nType)
{
    return (nType >= 4 && nType <= 9) || nType == 12 || nType == 13;
}
} // namespace

int CKalmoroView::GetExpectedResourceKind(int nViewType)
{
    return CStructureHelper::GetViewResourceKind(nViewType);
}

void CKalmoroView::RegisterNoticeMessages()
{
    OnMessage(nMsgEditReference,
              [this](quintptr wParam, qintptr lParam) { return OnEditReference(int(wParam), int(lParam)); });
    OnMessage(nMsgWarning, [this](quintptr wParam, qintptr) { return OnWarning(int(wParam)); });
    OnMessage(WM_VIEW_MODIFIED, [this](quintptr, qintptr) { return OnModified(); });
    OnMessage(nMsgLoadTestCase, [this](quintptr, qintptr) { return OnLoadTestCase(); });
    OnMessage(nMsgCheckStructure, [this](quintptr, qintptr) { return OnCheckStructure(); });
    OnMessage(nMsgUpdateCriticalPath, [this](quintptr, qintptr) -> qintptr {
        if (m_pDocument)
            m_pDocument->UpdateCriticalPath();
        return 1;
    });
    OnMessage(WM_VIEW_DEBUGITEM, [this](quintptr wParam, qintptr) -> qintptr {
        CTraceScope trace(u"CKalmoroView::OnDebugItem");
        return m_pBaseWnd ? SendWindowMessage(m_pBaseWnd, WM_VIEW_DEBUGITEM, wParam, 0) : 0;
    });
    OnMessage(WM_VIEW_DEBUGMOUSE, [this](quintptr wParam, qintptr lParam) -> qintptr {
        CTraceScope trace(u"CKalmoroView::OnDebugMaus");
        return m_pBaseWnd ? SendWindowMessage(m_pBaseWnd, WM_VIEW_DEBUGMOUSE, wParam, lParam) : 0;
    });
}

qintptr CKalmoroView::OnWarning(int nKind)
{
    CTraceScope trace(u"CKalmoroView::OnWarning");
    if (!m_pDocument)
        return 1;
    switch (nKind) {
    case 0:
        if (!WarnSamplePoolMismatch(m_pDocument, m_pDocument->GetPathName()))
            m_pDocument->McpMessageBox(nIdsSamplePool, nNoticeStyle);
        break;
    case 1:
        m_pDocument->McpMessageBox(nIdsColumnWarning1, nNoticeStyle);
        break;
    case 2:
        m_pDocument->McpMessageBox(nIdsColumnWarning2, nNoticeStyle);
        break;
    case 3: {
        const CPack* pMain = m_pBase ? m_pBase->m_pMainPack : nullptr;
        const qint64 nStep = pMain ? pMain->m_config.Peek().m_nStepTime : 0;
        const int nNameId = CConfig::GetStepTimeNameId(nStep);
        const QString strName = nNameId < 0 ? QString() : LoadResourceString(unsigned(nNameId));
        m_pDocument->McpMessageBox(nIdsStepTimeRaised, nNoticeStyle, &strName);
        break;
    }
    default:
        break;
    }
    return 1;
}

qintptr CKalmoroView::OnModified()
{
    CTraceScope trace(u"CKalmoroView::OnModified");
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    return 1;
}

qintptr CKalmoroView::OnLoadTestCase()
{
    CTraceScope trace(u"CKalmoroView::OnLoadTestCase");
    return m_pDocument && ReplayTestCase(*m_pDocument) ? 1 : 0;
}

qintptr CKalmoroView::OnCheckStructure()
{
    CBase* pBase = GetBase();
    if (!pBase || !m_pDocument)
        return 1;
    const CResourceFilter* pFilter = pBase->GetFilter();
    if (pFilter && pFilter->m_bUseResource)
        return 1;
    const int nType = pBase->GetControl();
    const CControlConfig* pLayout = pBase->GetControlConfig(!IsTableViewType(nType));
    if (!pLayout)
        return 1;
    const QList<int> levels = CStructureHelper::Instance().GetStructureTypes(nType, pLayout->m_typeStructure,
                                                                             pLayout->m_nStructureCombination);
    if (levels.isEmpty())
        return 1;
    if (levels.front() != GetExpectedResourceKind(nType) || levels.size() > 1)
        m_pDocument->McpMessageBox(nIdsStructureMismatch, nStructureStyle);
    return 1;
}
