#include "dialogs/PackMachineRolePage.h"

#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "controls/IconEditListCtrlExt.h"
#include "foundation/XmlNode.h"

namespace
{
constexpr int nKind = 4;
} // namespace

CPackMachineRolePage::CPackMachineRolePage() : CPackResourcePage(nTemplateId, nCaptionId, nSelectedCaptionId, nHelpId)
{
}

CPackMachineRolePage::~CPackMachineRolePage() = default;

void CPackMachineRolePage::AddColumns()
{
    if (CVelmoraxListCtrlExt* pEnable = GetEnableList()) {
        AddText(pEnable, 24160, 1, 60, true, false, CVelmoraxListCtrlExt::kindId);
        AddText(pEnable, 24142, 0, 190, true, true);
        AddText(pEnable, 24034, 0, 60, false, true);
        AddText(pEnable, 24236, 0, 190, true, true);
        AddDecimal(pEnable, 24046, 60, false, true, CVelmoraxListCtrlExt::kindDecimal2, 0, 0, 2147483647);
    }
    if (CVelmoraxListCtrlExt* pSelected = m_pListSelected) {
        AddText(pSelected, 24160, 1, 60, true, false, CVelmoraxListCtrlExt::kindId);
        AddText(pSelected, 24142, 0, 190, true, true);
        AddText(pSelected, 24034, 0, 60, false, true);
        AddText(pSelected, 24236, 0, 170, true, true);
        AddInteger(pSelected, 24342, 70, true, false, 3, 1);
        AddDecimal(pSelected, 24472, 75, true, false, CVelmoraxListCtrlExt::kindDecimal, 3, 0.01, 100);
        AddTasks(pSelected, 90);
        AddText(pSelected, 24242, 0, 70, false, true, CVelmoraxListCtrlExt::kindText, 3);
    }
}

void CPackMachineRolePage::UpdateItemEnable(int nRow, CResourceReference*, CResourceFilter&, const CXmlNode& node)
{
    CVelmoraxListCtrlExt* pEnable = GetEnableList();
    pEnable->SetItemString(nRow, 0, IdText(nKind, CResourceReference::GetNodeId(node)));
    pEnable->SetItemString(nRow, 1, ParentName(node));
    pEnable->SetItemString(nRow, 2, CResourceReference::GetNodeCode(node));
    pEnable->SetItemString(nRow, 3, CResourceReference::GetNodeName(node));
    pEnable->SetItemDouble(nRow, 4, CResourceReference::GetNodeCost(node));
}

void CPackMachineRolePage::UpdateItemSelected(int nRow, int nColumn, CResourceReference* pPool, CResourceShared& shared,
                                              bool bEdit)
{
    CVelmoraxListCtrlExt* pSelected = m_pListSelected;
    if (bEdit) {
        const QString strCell = pSelected->GetItemString(nRow, nColumn);
        const CVelmoraxListCtrlExt::CColumn* pColumn = pSelected->GetColumn(nColumn);
        if (nColumn == COL_COUNT && pColumn) {
            shared.m_nQuantity = pColumn->TextToInt(strCell);
        } else if (nColumn == COL_SHARE && pColumn) {
            shared.m_dUtilization = pColumn->TextToDouble(strCell) / 100.0;
        } else if (nColumn == COL_TASKS) {
            CTasks candidates;
            GetCandidateTasks(GetShownPack(), candidates);
            ReadTaskCell(strCell, candidates, shared.GetTasks());
        } else if (nColumn == COL_NOTES) {
            shared.SetNotes(strCell);
        }
        return;
    }
    const int nId = shared.GetId();
    pSelected->SetItemString(nRow, 0, IdText(nKind, nId));
    const CXmlNode node = pPool ? pPool->GetNodeResource(nKind, nId) : CXmlNode();
    if (!node.IsNull()) {
        pSelected->SetItemString(nRow, 1, ParentName(node));
        pSelected->SetItemString(nRow, 2, CResourceReference::GetNodeCode(node));
        pSelected->SetItemString(nRow, 3, CResourceReference::GetNodeName(node));
    }
    pSelected->SetItemString(nRow, COL_COUNT, QString::number(shared.GetQuantity()));
    pSelected->SetItemString(nRow, COL_SHARE, ShareText(shared.GetUtilization(), 1));
    pSelected->SetItemString(nRow, COL_TASKS, TasksText(shared.GetTasks()));
    pSelected->SetItemString(nRow, COL_NOTES, shared.GetNotes());
}

CResourceShared* CPackMachineRolePage::CreateResource(int nId)
{
    return new CResourceShared(nId, 1, 1.0);
}
