// The main view's share of the command routing: the document's build, insert and
// display-option commands, and the two requests around a change of the pool in use.
#include "Main/KalmoroView.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/McpCall.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/TypeResource.h"
#include "Main/KalmoroViewCommands.h"
#include "foundation/TraceScope.h"
#include "platform/ui/WindowMessage.h"

#include <QPointer>

void CKalmoroView::MapDocumentCommands()
{
    m_pCommands = std::make_unique<CKalmoroViewCommands>(this, m_pDocument);
    OnMessage(nMsgChangeResource, [this](quintptr, qintptr) { return OnChangeResource(); });
    OnMessage(nMsgMakeResource, [this](quintptr wParam, qintptr) {
        return OnMakeResource(reinterpret_cast<CResourceFilter*>(wParam));
    });
}

qintptr CKalmoroView::OnChangeResource()
{
    CTraceScope trace(u"CKalmoroView::OnChangeResource");
    CBase* pBase = GetBase();
    if (!pBase || !m_pDocument)
        return 0;
    // Told from inside a command (connecting the project to the program's pool): the project
    // takes the pool when that command has ended, in a bracket of its own.
    if (m_pDocument->IsCommandOpen()) {
        const QPointer<CKalmoroView> pThis(this);
        m_pDocument->RunWhenIdle([pThis] {
            if (pThis)
                SendWindowMessage(pThis.data(), nMsgChangeResource, 0, 0);
        });
        return 1;
    }
    return m_pDocument->ApplyResourcePoolChange() ? 1 : 0;
}

qintptr CKalmoroView::OnMakeResource(CResourceFilter* pFilter)
{
    CTraceScope trace(u"CKalmoroView::OnMakeResource");
    CBase* pBase = GetBase();
    CPack* pMain = pBase ? pBase->m_pMainPack : nullptr;
    if (!pFilter || !pMain || pMain->GetRootReferenceMode() != 1)
        return 1;
    CResourceFilter used;
    pMain->AddResourcesToFilter(used, 0);
    for (const auto& entry : used.GetMapResources(typeResourceEmployeeRole))
        pFilter->AddResource(typeResourceEmployeeRole, entry.key, 1);
    pFilter->m_listShapes.RemoveAll();
    pFilter->SetDirty();
    pFilter->SetAllFrom(used, 1);
    pFilter->CollectEmployeeTimes(pMain);
    return 1;
}
