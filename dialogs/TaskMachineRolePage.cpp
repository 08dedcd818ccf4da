#include "dialogs/TaskMachineRolePage.h"

#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "controls/IconEditListCtrlExt.h"
#include "foundation/NumberText.h"
#include "foundation/XmlNode.h"

namespace
{
constexpr int nKind = 4;
} // namespace

CTaskMachineRolePage::CTaskMachineRolePage() : CTaskResourcePage(nCaptionId, nSelectedCaptionId, nHelpId) {}

CTaskMachineRolePage::~CTaskMachineRolePage() = default;

void CTaskMachineRolePage::AddColumns()
{
    for (CVelmoraxListCtrlExt* pList : {GetEnableList(), static_cast<CVelmoraxListCtrlExt*>(m_pListSelected)}) {
        if (!pList)
            continue;
        const bool bSelected = pList == m_pListSelected;
        AddText(pList, 24160, 1, 60, true, true, CVelmoraxListCtrlExt::kindId);
        AddText(pList, 24142, 0, 190, true, true);
        AddText(pList, 24034, 0, 60, false, true);
        AddText(pList, 24236, 0, bSelected ? 210 : 190, true, true);
        if (bSelected) {
            AddInteger(pList, 24342, 70, true, false, 3, 1);
            AddDecimal(pList, 24472, 75, true, true, CVelmoraxListCtrlExt::kindDecimal, 3, 0.01, 100);
            AddText(pList, 24242, 0, 70, false, true, CVelmoraxListCtrlExt::kindText, 3);
        } else {
            AddDecimal(pList, 24046, 60, true, true, CVelmoraxListCtrlExt::kindDecimal2, 0, 0, 2147483647);
        }
    }
}

void CTaskMachineRolePage::FillRole(CVelmoraxListCtrlExt* pList, int nRow, CResourceReference* pPool, int nId)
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
}

void CTaskMachineRolePage::UpdateItemEnable(int nRow, CResourceReference* pPool, CResourceFilter&, const CXmlNode& node)
{
    CVelmoraxListCtrlExt* pEnable = GetEnableList();
    const int nId = CResourceReference::GetNodeId(node);
    FillRole(pEnable, nRow, pPool, nId);
    if (const CTask* pTask = GetTaskCopy())
        pEnable->SetItemString(nRow, 4,
                               pPool->GetCostRangeText(nKind, nId, pTask->GetStartTime(), pTask->GetFinishTime()));
}

void CTaskMachineRolePage::UpdateItemSelected1(int nRow, CResourceReference* pPool, const CResourceVirtual& assignment)
{
    FillRole(m_pListSelected, nRow, pPool, assignment.GetId());
    m_pListSelected->SetItemString(nRow, 4, QString::number(assignment.GetQuantity()));
    m_pListSelected->SetItemString(nRow, 5, PercentText(assignment.GetUtilization(), 1));
    m_pListSelected->SetItemString(nRow, 6, assignment.GetNotes());
}

void CTaskMachineRolePage::UpdateItemSelected2(int nRow, CResourceReference* pPool, const CResourceShared& shared)
{
    FillRole(m_pListSelected, nRow, pPool, shared.GetId());
    m_pListSelected->SetItemString(nRow, 0, IdText(nKind, shared.GetId()) + QLatin1Char('*'));
    m_pListSelected->SetItemString(nRow, 4, QString::number(shared.GetQuantity()));
    m_pListSelected->SetItemString(nRow, 5, DoubleToText(shared.GetUtilization() * 100.0));
}
