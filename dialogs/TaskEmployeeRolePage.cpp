#include "dialogs/TaskEmployeeRolePage.h"

#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "controls/IconEditListCtrlExt.h"
#include "foundation/NumberText.h"
#include "foundation/XmlNode.h"

namespace
{
constexpr int nKind = 0;
constexpr quint16 nLanguageRussian = 1049;
} // namespace

CTaskEmployeeRolePage::CTaskEmployeeRolePage() : CTaskResourcePage(nCaptionId, nSelectedCaptionId, nHelpId) {}

CTaskEmployeeRolePage::~CTaskEmployeeRolePage() = default;

void CTaskEmployeeRolePage::AddColumns()
{
    const bool bRussian = g_nLanguageId == nLanguageRussian;
    if (CVelmoraxListCtrlExt* pEnable = GetEnableList()) {
        AddText(pEnable, 24160, 1, 60, true, true, CVelmoraxListCtrlExt::kindId);
        AddText(pEnable, 24232, 0, bRussian ? 200 : 160, true, true);
        AddText(pEnable, 24034, 0, 70, false, true);
        AddText(pEnable, 24345, 0, bRussian ? 80 : 200, true, true);
        AddDecimal(pEnable, 24046, 60, true, true, CVelmoraxListCtrlExt::kindDecimal2, 0, 0, 2147483647);
    }
    if (CVelmoraxListCtrlExt* pSelected = m_pListSelected) {
        AddText(pSelected, 24160, 1, 60, true, true, CVelmoraxListCtrlExt::kindId);
        AddText(pSelected, 24232, 0, bRussian ? 210 : 170, true, true);
        AddText(pSelected, 24034, 0, 70, false, true);
        AddText(pSelected, 24345, 0, bRussian ? 90 : 210, true, true);
        AddInteger(pSelected, 24342, 50, true, false, 3, 1);
        AddDecimal(pSelected, 24472, 75, true, false, CVelmoraxListCtrlExt::kindDecimal, 3, 0.01, 2147483647);
        AddDecimal(pSelected, 24495, 60, true, false, CVelmoraxListCtrlExt::kindDecimal, 3, 0, 2147483647);
        AddText(pSelected, 24242, 0, 70, false, true, CVelmoraxListCtrlExt::kindText, 3);
    }
}

void CTaskEmployeeRolePage::UpdateItemEnable(int nRow, CResourceReference* pPool, CResourceFilter&,
                                             const CXmlNode& node)
{
    CVelmoraxListCtrlExt* pEnable = GetEnableList();
    const CTask* pTask = GetTaskCopy();
    const int nId = CResourceReference::GetNodeId(node);
    pEnable->SetItemString(nRow, 0, IdText(nKind, nId));
    pEnable->SetItemString(nRow, 1, ParentName(node));
    pEnable->SetItemString(nRow, 2, CResourceReference::GetNodeCode(node));
    pEnable->SetItemString(nRow, 3, CResourceReference::GetNodeRang(node));
    if (pTask)
        pEnable->SetItemString(nRow, 4,
                               pPool->GetCostRangeText(nKind, nId, pTask->GetStartTime(), pTask->GetFinishTime()));
}

void CTaskEmployeeRolePage::UpdateItemSelected(int nRow, CResourceReference* pPool, const CResourceVirtual& assignment)
{
    CVelmoraxListCtrlExt* pSelected = m_pListSelected;
    const int nId = assignment.GetId();
    const CXmlNode node = pPool ? pPool->GetNodeResource(nKind, nId) : CXmlNode();
    pSelected->SetItemString(nRow, 0, IdText(nKind, nId));
    if (!node.IsNull()) {
        pSelected->SetItemString(nRow, 1, ParentName(node));
        pSelected->SetItemString(nRow, 2, CResourceReference::GetNodeCode(node));
        pSelected->SetItemString(nRow, 3, CResourceReference::GetNodeRang(node));
    } else if (pPool) {
        pSelected->SetItemString(nRow, 1, pPool->GetResourceName(nKind, nId, 0, 0));
    }
    pSelected->SetItemString(nRow, 4, QString::number(assignment.GetQuantity()));
    pSelected->SetItemString(nRow, 5, PercentText(assignment.GetUtilization(), 1));
    pSelected->SetItemString(nRow, 6, DoubleToText(VolumeInUnits(assignment.GetVolume())));
    pSelected->SetItemString(nRow, 7, assignment.GetNotes());
}
