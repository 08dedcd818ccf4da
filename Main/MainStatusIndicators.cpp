#include "Main/MainStatusIndicators.h"

#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentPoolCommands.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/Logger.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/CmdUI.h"

#include <functional>

namespace
{
void TraceUpdate(const char16_t* pszName)
{
    theLogger.Log(8000, u"< %s", QString::fromUtf16(pszName));
}

bool IsResourceViewType(int nType)
{
    return (nType >= 4 && nType <= 9) || nType == 12 || nType == 13;
}
} // namespace

CMainStatusIndicators::CMainStatusIndicators(CKalmoroDoc* pDocument) : m_pDocument(pDocument)
{
    MapPanes();
    MapEnableRules();
}

bool CMainStatusIndicators::IsPortfolio() const
{
    const CPack* pMain = m_pDocument->m_pBase->m_pMainPack;
    return pMain && pMain->m_bPortfolio;
}

int CMainStatusIndicators::GetPoolMode() const
{
    const CPack* pMain = m_pDocument->m_pBase->m_pMainPack;
    return pMain ? pMain->GetRootReferenceMode() : 2;
}

QString CMainStatusIndicators::GetPortfolioProjectsText()
{
    return LoadResourceString(g_loadedPortfolioPacks.IsEmpty() ? nIdsNoPortfolioProjects : nIdsPortfolioProjects);
}

QString CMainStatusIndicators::GetTypeLockText() const
{
    if (m_pDocument->m_bReadOnly)
        return LoadResourceString(nIdsReadOnly);
    const int nSource = m_pDocument->m_pBase->m_typeSource;
    if ((nSource == 6 || nSource == 7) && m_pDocument->m_nTypeLock != 0)
        return LoadResourceString(nIdsNoLock);
    return LoadResourceString(nIdsLocked);
}

QString CMainStatusIndicators::GetTypeReferenceText() const
{
    return LoadResourceString(GetPoolMode() == 0 ? nIdsOwnPool : nIdsApplicationPool);
}

QString CMainStatusIndicators::GetPerspectiveText() const
{
    if (m_pDocument->m_nPortfolioId == -1)
        return QString();
    return LoadResourceString(m_pDocument->m_bCombine ? nIdsCombinedPortfolio : nIdsPortfolio);
}

bool CMainStatusIndicators::IsFilterActive() const
{
    const CBase* pBase = m_pDocument->m_pBase;
    if (const CResourceFilter* pFilter = pBase->GetFilter(); pFilter && pFilter->IsActive())
        return true;
    if (pBase->m_pSnippet && pBase->m_pSnippet[0] != 0 && pBase->m_pSnippet[1] != 0)
        return true;
    if (!pBase->m_strFilterText.isEmpty())
        return true;
    // The pack filter: the views show a pack other than the main pack.
    return pBase->m_pPack && pBase->m_pPack != pBase->m_pMainPack;
}

QString CMainStatusIndicators::GetFilterText() const
{
    return LoadResourceString(IsFilterActive() ? nIdsFilterOn : nIdsFilterOff);
}

QString CMainStatusIndicators::GetStructureText() const
{
    const CBase* pBase = m_pDocument->m_pBase;
    const int nType = pBase->GetControl();
    if (!IsResourceViewType(nType) || !pBase->m_pMainPack)
        return QString();
    const CControlConfig* pLayout = pBase->GetControlConfig(false);
    QList<int> levels;
    CStructureHelper::Instance().GetLayoutStructureTypes(levels, nType, *pLayout);
    return CStructureHelper::FormatStructureName(levels);
}

void CMainStatusIndicators::MapPanes()
{
    OnUpdateCommand(nIdPanePortfolioProjects, [](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateIndicatorTypeLock");
        pCmdUI->SetText(GetPortfolioProjectsText());
    });
    OnUpdateCommand(nIdPaneTypeLock, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateIndicatorTypeLock");
        pCmdUI->SetText(GetTypeLockText());
    });
    OnUpdateCommand(nIdPaneTypeReference, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateIndicatorTypeReference");
        pCmdUI->SetText(GetTypeReferenceText());
    });
    OnUpdateCommand(nIdPanePerspective, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateIndicatorPerspective");
        pCmdUI->SetText(GetPerspectiveText());
    });
    OnUpdateCommand(nIdPaneFilter, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateIndicatorFilter");
        pCmdUI->SetText(GetFilterText());
    });
    OnUpdateCommand(nIdPaneStructure, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateIndicatorTypeLock");
        pCmdUI->SetText(GetStructureText());
    });
}

void CMainStatusIndicators::MapEnableRules()
{
    const auto rule = [this](std::initializer_list<unsigned> listIds, const char16_t* pszName,
                             std::function<bool()> enabled) {
        for (unsigned nId : listIds) {
            OnUpdateCommand(nId, [pszName, enabled](CCmdUI* pCmdUI) {
                TraceUpdate(pszName);
                pCmdUI->Enable(enabled());
            });
        }
    };
    CKalmoroDoc* pDoc = m_pDocument;
    const auto always = [] { return true; };
    const auto notPortfolio = [this] { return !IsPortfolio(); };
    rule({57603, 11084}, u"CKalmoroDoc::OnUpdateFileSave", [pDoc] { return !pDoc->m_bReadOnly && pDoc->IsModified(); });
    rule({11085}, u"CKalmoroDoc::OnUpdateQuickSaveAs", notPortfolio);
    rule({57604}, u"CKalmoroDoc::OnUpdateFileSaveAs", notPortfolio);
    rule({11281}, u"CKalmoroDoc::OnUpdateFileSaveTemplate", notPortfolio);
    rule({11313}, u"CKalmoroDoc::OnUpdateFileSaveTestCase", always);
    rule({11292}, u"CKalmoroDoc::OnUpdateFileExportMSP", always);
    rule({11294}, u"CKalmoroDoc::OnUpdateFileExportXLS", always);
    rule({11293}, u"CKalmoroDoc::OnUpdateFileExportXML", always);
    rule({11088, 11315}, u"CKalmoroDoc::OnUpdateFileReload", [this, pDoc] {
        const bool bHasSource =
            !pDoc->GetPathName().isEmpty() || pDoc->m_nProjectId != -1 || pDoc->m_nPortfolioId != -1;
        return bHasSource && (pDoc->m_pBase->m_typeSource == 6 || IsPortfolio());
    });
    rule({11503}, u"CKalmoroDoc::OnUpdateDBSave", [pDoc] { return !pDoc->m_bReadOnly; });
    rule({11506}, u"CKalmoroDoc::OnUpdateDBSaveAsProject", notPortfolio);
    rule({11444}, u"CKalmoroDoc::OnUpdateDBSaveAsTemplate", notPortfolio);
    rule({11316}, u"CKalmoroDoc::OnUpdateDBTestCaseSave", always);
    rule({11160, 11161}, u"CKalmoroDoc::OnUpdateCustomControl", always);
    rule({10608, 10609, 10610, 10611, 10612}, u"CKalmoroDoc::OnUpdateStartShow",
         [pDoc] { return pDoc->m_pBase->GetControl() != 0; });
    rule({10922}, u"CKalmoroDoc::OnUpdateToolsEditReferenceLocal", [this] { return GetPoolMode() == 0; });
    rule({10107}, u"CKalmoroDoc::OnUpdateBuildResourceGlobal", [pDoc] { return CDocumentPoolCommands(*pDoc).CanBuildResourceGlobal(); });
    rule({10105}, u"CKalmoroDoc::OnUpdateBuildResourceLocal", [pDoc] { return CDocumentPoolCommands(*pDoc).CanBuildResourceLocal(); });
}
