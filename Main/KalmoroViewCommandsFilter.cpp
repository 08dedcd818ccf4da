// The filter group: the filter dialog and the clearing of the filters, wholly or one part.
#include "Main/KalmoroViewCommands.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentEditCommands.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/Logger.h"
#include "foundation/TraceScope.h"
#include "platform/ui/CmdUI.h"

namespace
{
void TraceUpdate(const char16_t* pszName)
{
    theLogger.Log(8000, u"< %s", pszName);
}

bool IsFilterView(int t)
{
    return (t >= 0 && t <= 9) || t == 12 || t == 13 || t == 16 || t == 17;
}
} // namespace

void CKalmoroViewCommands::MapFilterCommands()
{
    OnCommand(nIdStartFilter, [this] { CDocumentEditCommands(*m_pDocument).OnStartFilter(); });
    OnCommand(nIdStartFilterDeleteAll, [this] { CDocumentEditCommands(*m_pDocument).OnStartFilterDeleteAll(); });
    OnCommand(nIdStartFilterDeletePeriod, [this] { CDocumentEditCommands(*m_pDocument).OnStartFilterDeletePeriod(); });
    OnCommand(nIdStartFilterDeleteResource,
              [this] { CDocumentEditCommands(*m_pDocument).OnStartFilterDeleteResource(); });
    OnCommand(nIdStartFilterDeletePack, [this] { CDocumentEditCommands(*m_pDocument).OnStartFilterDeletePack(); });
    OnCommand(nIdStartFilterDeleteTask, [this] { CDocumentEditCommands(*m_pDocument).OnStartFilterDeleteTask(); });
    OnCommand(nIdStartFilterDeleteText, [this] { CDocumentEditCommands(*m_pDocument).OnStartFilterDeleteText(); });

    OnUpdateCommand(nIdStartFilter, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartFilter");
        pCmdUI->Enable(IsFilterView(ViewType()));
    });
    OnUpdateCommand(nIdStartFilterDeleteAll, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartFilterDeleteAll");
        pCmdUI->Enable(IsFilterView(ViewType()) && CDocumentEditCommands(*m_pDocument).IsFilterActive());
    });
    OnUpdateCommand(nIdStartFilterDeletePeriod, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartFilterDeletePeriod");
        pCmdUI->Enable(Base()->m_pSnippet[0] != 0 && Base()->m_pSnippet[1] != 0);
    });
    OnUpdateCommand(nIdStartFilterDeleteResource, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartFilterDeleteResource");
        const CResourceFilter* pFilter = CurrentFilter();
        bool bOn = pFilter && pFilter->m_bProblemResource;
        for (int nKind = 0; pFilter && nKind <= 8 && !bOn; ++nKind)
            bOn = pFilter->HasSelection(nKind);
        pCmdUI->Enable(bOn);
    });
    OnUpdateCommand(nIdStartFilterDeletePack, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartFilterDeletePack");
        pCmdUI->Enable(Base()->m_pPack && Base()->m_pPack != Base()->m_pMainPack);
    });
    OnUpdateCommand(nIdStartFilterDeleteTask, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartFilterDeleteTask");
        const CResourceFilter* pFilter = CurrentFilter();
        pCmdUI->Enable(pFilter && pFilter->m_bHideTaskCompleted);
    });
    OnUpdateCommand(nIdStartFilterDeleteText, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartFilterDeleteText");
        pCmdUI->Enable(!Base()->m_strFilterText.isEmpty());
    });
}
