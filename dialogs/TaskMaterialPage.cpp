#include "dialogs/TaskMaterialPage.h"

#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "controls/IconEditListCtrlExt.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlNode.h"

namespace
{
constexpr int nKind = 3;
} // namespace

CTaskMaterialPage::CTaskMaterialPage() : CTaskResourcePage(nCaptionId, nSelectedCaptionId, nHelpId) {}

CTaskMaterialPage::~CTaskMaterialPage() = default;

void CTaskMaterialPage::AddColumns()
{
    for (CVelmoraxListCtrlExt* pList : {GetEnableList(), static_cast<CVelmoraxListCtrlExt*>(m_pListSelected)}) {
        if (!pList)
            continue;
        const bool bSelected = pList == m_pListSelected;
        AddText(pList, 24160, 1, 60, true, true, CVelmoraxListCtrlExt::kindId);
        AddText(pList, 24144, 0, 190, true, true);
        AddText(pList, 24034, 0, 60, false, true);
        AddText(pList, 24238, 0, bSelected ? 180 : 190, true, true);
        AddText(pList, 24214, 0, 70, bSelected, true);
        if (bSelected) {
            QStringList choices;
            for (unsigned n = 0; n < 4; ++n)
                choices.append(LoadResourceString(nIdsCalculationFirst + n));
            pList->AddColumnComboBox(24464, pList->GetColumnCountExt(), 0, 85, CVelmoraxListCtrlExt::kindText, 3, true,
                                     true, choices);
            AddDecimal(pList, 24004, 50, true, false, CVelmoraxListCtrlExt::kindDecimal, 3, 0, 2147483647);
            AddText(pList, 24242, 0, 70, false, true, CVelmoraxListCtrlExt::kindText, 3);
        } else {
            AddDecimal(pList, 24046, 60, true, true, CVelmoraxListCtrlExt::kindDecimal2, 0, 0, 2147483647);
        }
    }
}

void CTaskMaterialPage::FillMaterial(CVelmoraxListCtrlExt* pList, int nRow, CResourceReference* pPool, int nId)
{
    pList->SetItemString(nRow, 0, IdText(nKind, nId));
    if (!pPool)
        return;
    const CXmlNode node = pPool->GetNodeResource(nKind, nId);
    if (node.IsNull()) {
        pList->SetItemString(nRow, 1, pPool->GetResourceName(nKind, nId, 0, 0));
        return;
    }
    pList->SetItemString(nRow, 1, ParentName(node));
    pList->SetItemString(nRow, 2, CResourceReference::GetNodeCode(node));
    pList->SetItemString(nRow, 3, CResourceReference::GetNodeName(node));
    pList->SetItemString(nRow, 4, CResourceReference::GetNodeMetric(node));
}

void CTaskMaterialPage::UpdateItemEnable(int nRow, CResourceReference* pPool, CResourceFilter&, const CXmlNode& node)
{
    CVelmoraxListCtrlExt* pEnable = GetEnableList();
    const int nId = CResourceReference::GetNodeId(node);
    FillMaterial(pEnable, nRow, pPool, nId);
    if (const CTask* pTask = GetTaskCopy())
        pEnable->SetItemString(nRow, 5,
                               pPool->GetCostRangeText(nKind, nId, pTask->GetStartTime(), pTask->GetFinishTime()));
}

void CTaskMaterialPage::UpdateItemSelected(int nRow, CResourceReference* pPool, const CResourceVirtual& assignment)
{
    FillMaterial(m_pListSelected, nRow, pPool, assignment.GetId());
    const int nType = assignment.GetTypeCalculate();
    m_pListSelected->SetItemString(
        nRow, 5, nType >= 0 && nType <= 3 ? LoadResourceString(nIdsCalculationFirst + unsigned(nType)) : QString());
    m_pListSelected->SetItemDouble(nRow, 6, assignment.GetAmount());
    m_pListSelected->SetItemString(nRow, 7, assignment.GetNotes());
}
