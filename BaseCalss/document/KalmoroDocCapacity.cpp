#include "BaseCalss/capacity/BuildResourceInfos.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/TraceScope.h"

#include <memory>

namespace
{

bool IsResourceView(int nViewType)
{
    return nViewType >= 4 && nViewType <= 9;
}

bool IsCapacityView(int nViewType)
{
    return nViewType == 12 || nViewType == 13;
}

bool IsTaskView(int nViewType)
{
    return (nViewType >= 0 && nViewType <= 3) || nViewType == 14;
}

// The lower pane shows the load chart.
constexpr int nTypeControlLoadChart = 10;
constexpr int nResourceKindNone = 6;

QList<int> StructureTypes(int nViewType, int nStructure, int nCombination)
{
    return CStructureHelper::Instance().GetStructureTypes(nViewType, nStructure, nCombination);
}

} // namespace

// --- capacity data of the shared state --------------------------------------------------

void CBase::DeleteCapacityData()
{
    if (m_pResourceInfos != m_pResourceInfosTestCaseExpect)
        delete m_pResourceInfos;
    delete m_pResourceInfosTestCaseExpect;
    m_pResourceInfos = nullptr;
    m_pResourceInfosTestCaseExpect = nullptr;
}

void CBase::DropOwnCapacityData()
{
    if (m_pResourceInfos == m_pResourceInfosTestCaseExpect)
        return;
    if (m_pResourceInfosSave == m_pResourceInfos)
        m_pResourceInfosSave = nullptr;
    delete m_pResourceInfos;
    m_pResourceInfos = nullptr;
}

bool CBase::IsGroupingActive() const
{
    const CControlConfig* pLayout = GetControlConfig(false);
    return pLayout->m_bGroupItem && pLayout->IsGroupingAllowed(GetControl(), StructureTypes);
}

void CBase::GetSelectedResourceNodes(QList<CResourceInfo*>& list) const
{
    if (m_pResourceInfo) {
        list.append(m_pResourceInfo);
        return;
    }
    if (m_pResourceNode) {
        if (m_pResourceNode->m_pInfo) {
            list.append(m_pResourceNode->m_pInfo);
            return;
        }
        QList<const CResourceNode*> leaves;
        m_pResourceNode->CollectLeaves(leaves);
        for (const CResourceNode* pLeaf : leaves) {
            if (pLeaf->m_pInfo)
                list.append(pLeaf->m_pInfo);
        }
        return;
    }
    if (!m_pResourceInfos)
        return;
    for (CResourceInfo* pInfo : *m_pResourceInfos)
        list.append(pInfo);
}

// --- UpdateResourceInfos ----------------------------------------------------------------

void CKalmoroDoc::UpdateResourceInfos(bool bBuild)
{
    CTraceScope trace(u"CKalmoroDoc::UpdateResourceInfos");
    CBase* pBase = m_pBase;
    pBase->m_pResourceNode = nullptr;
    pBase->m_pResourceInfo = nullptr;
    const int nView = pBase->GetControl();
    const bool bOwnTable = IsResourceView(nView) || IsCapacityView(nView);
    if (!bOwnTable && pBase->GetControlConfig(false)->m_typeControlAdd != nTypeControlLoadChart)
        return;

    std::unique_ptr<CDocumentProgress> pProgress;
    if (CMainFrameLink* pFrame = GetMainFrameLink())
        pProgress = pFrame->CreateProgressBar();
    const int nTable = bOwnTable ? nView : pBase->GetControlConfig(true)->m_typeChartCtrl;

    if (pBase->m_pResourceInfos != pBase->m_pResourceInfosTestCaseExpect)
        delete pBase->m_pResourceInfos;
    pBase->m_pResourceInfos = new CResourceInfos;
    CResourceInfos& infos = *pBase->m_pResourceInfos;
    infos.m_nRowKind = GetCapacityRowKind(nTable);
    infos.m_nMemberKind = GetCapacityMemberKind(nView);

    CPack* pMain = pBase->m_pMainPack;
    CPack* pPack = pBase->m_pPack ? pBase->m_pPack : pMain;
    const CConfig& config = pMain->m_config.Get();
    const CControlConfig* pLayout = pBase->GetControlConfig(!bOwnTable);
    if (bBuild) {
        BuildResourceInfos(infos, pProgress.get(), config, *pLayout, nTable, pPack, *pBase->GetFilter(),
                           pBase->m_pSnippet[0], pBase->m_pSnippet[1], pBase->m_strFilterText, IsTaskView(nView));
        if (nView == 6 || nView == 9 || IsCapacityView(nView)) {
            if (CResourceReference* pReference = pMain->GetReference())
                infos.BuildOverloadVolumes(pReference->m_nStep);
        }
        infos.BuildScaleVolumes(config);
        infos.BuildDurationMap(pMain);
    }
    infos.BuildResourceNodes(
        StructureTypes(pBase->m_typeControl, pLayout->m_typeStructure, pLayout->m_nStructureCombination), pPack);
    if (pProgress)
        pProgress->Close();
}

// --- use pages of the properties panel ----------------------------------------------------

void CKalmoroDoc::DialogUseResource(int nResourceKind, int nValue)
{
    CTraceScope trace(u"CKalmoroDoc::DialogUseResource");
    m_pBase->ClearEditPointers();
    if (CPropertiesPanel* pPanel = GetPropertiesPanel()) {
        CResourceInfo* pInfo = m_pBase->m_pResourceInfo;
        SPropertiesContext context;
        FillPanelContext(context, true, false);
        context.pPack = pInfo && pInfo->m_pProjectGroup ? pInfo->m_pProjectGroup : m_pBase->m_pPack;
        context.pTaskInfos = pInfo ? &pInfo->m_taskInfos : nullptr;
        context.timeStart = m_pBase->m_pSnippet[0];
        context.timeFinish = m_pBase->m_pSnippet[1];
        context.nResourceKind = nResourceKind;
        context.nValue = nValue;
        context.bNoPortfolio = !m_pBase->m_pMainPack->m_bPortfolio;
        context.bGroupingActive = m_pBase->IsGroupingActive();
        pPanel->SetContext(context);
        static constexpr int arrTypes[] = {10, 11, 12, 13, 14, 15};
        if (nResourceKind >= 0 && nResourceKind < 6) {
            int nType = arrTypes[nResourceKind];
            if (nResourceKind == 2 && !IsCapacityView(m_pBase->GetControl()))
                nType = 23;
            pPanel->SetType(nType, m_pBase->m_typeSource, -1);
        }
    }
    UpdateDialogFocus();
}

void CKalmoroDoc::DialogUseTasks(int nResourceKind, int nValue, CPack* pPack)
{
    CTraceScope trace(u"CKalmoroDoc::DialogUseTasks");
    m_pBase->ClearEditPointers();
    if (CPropertiesPanel* pPanel = GetPropertiesPanel()) {
        SPropertiesContext context;
        FillPanelContext(context, true, false);
        context.timeStart = m_pBase->GetSelectedTimeStart();
        context.timeFinish = m_pBase->GetSelectedTimeFinish();
        context.bNoPortfolio = !m_pBase->m_pMainPack->m_bPortfolio;
        context.bGroupingActive = m_pBase->IsGroupingActive();
        if (nValue == 0) {
            context.pPack = pPack;
            context.nResourceKind = nResourceKindNone;
            pPanel->SetContext(context);
            pPanel->SetType(22, m_pBase->m_typeSource, -1);
        } else {
            CResourceInfo* pInfo = m_pBase->m_pResourceInfo;
            context.pPack = pInfo && pInfo->m_pProjectGroup ? pInfo->m_pProjectGroup : m_pBase->m_pPack;
            context.pTaskInfos = pInfo ? &pInfo->m_taskInfos : nullptr;
            context.nResourceKind = nResourceKind;
            context.nValue = nValue;
            pPanel->SetContext(context);
            if (nResourceKind >= 0 && nResourceKind < 6)
                pPanel->SetType(16 + nResourceKind, m_pBase->m_typeSource, -1);
        }
    }
    UpdateDialogFocus();
}
