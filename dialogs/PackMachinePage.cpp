#include "dialogs/PackMachinePage.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "controls/IconEditListCtrlExt.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlNode.h"

namespace
{
constexpr int nKind = 5;
constexpr int nKindRole = 4;
} // namespace

CPackMachinePage::CPackMachinePage() : CPackResourcePage(nTemplateId, nCaptionId, nSelectedCaptionId, nHelpId) {}

CPackMachinePage::~CPackMachinePage() = default;

void CPackMachinePage::AddColumns()
{
    if (CVelmoraxListCtrlExt* pPrivate = m_pListPrivate) {
        pPrivate->AddColumnString(LoadResourceString(24160) + QLatin1Char(' ') + LoadResourceString(24198), 0, 0, 170,
                                  CVelmoraxListCtrlExt::kindText, 0, true, false, 0);
        AddText(pPrivate, 24344, 1, 60, false, true);
        AddText(pPrivate, 24007, 1, 50, true, true);
    }
    for (CVelmoraxListCtrlExt* pList : {GetEnableList(), static_cast<CVelmoraxListCtrlExt*>(m_pListSelected)}) {
        if (!pList)
            continue;
        const bool bSelected = pList == m_pListSelected;
        AddText(pList, 24160, 1, 50, true, true, CVelmoraxListCtrlExt::kindId);
        AddText(pList, 24234, 0, bSelected ? 110 : 100, true, true);
        AddText(pList, 24034, 0, 20, false, true);
        AddInteger(pList, 24139, 85, true, true, 0, 1);
        AddText(pList, 24441, 0, 40, false, true);
        AddText(pList, 24198, 0, bSelected ? 260 : 230, true, true);
        if (bSelected) {
            AddDecimal(pList, 24472, 75, true, false, CVelmoraxListCtrlExt::kindDecimal, 3, 0.01, 100);
            AddTasks(pList, 90);
            AddText(pList, 24242, 0, 70, false, true, CVelmoraxListCtrlExt::kindText, 3);
        } else {
            AddDecimal(pList, 24046, 60, true, true, CVelmoraxListCtrlExt::kindDecimal2, 0, 0, 2147483647);
        }
    }
}

void CPackMachinePage::FillMachine(CVelmoraxListCtrlExt* pList, int nRow, CResourceReference* pPool,
                                   const CXmlNode& node, int nId)
{
    pList->SetItemString(nRow, 0, IdText(nKind, nId));
    if (!pPool || node.IsNull())
        return;
    pList->SetItemString(nRow, 1, ParentName(node));
    pList->SetItemString(nRow, 2, CResourceReference::GetNodeCode(node));
    pList->SetItemString(nRow, 4, pPool->GetResourceName(1, CResourceReference::GetNodeTeamId(node), 0, 0));
    pList->SetItemString(nRow, 5,
                         pPool->GetResourceName(nKindRole, CResourceReference::GetNodeMachineRoleId(node), 0, 0));
}

void CPackMachinePage::UpdateItemEnable(int nRow, CResourceReference* pPool, CResourceFilter&, const CXmlNode& node)
{
    CVelmoraxListCtrlExt* pEnable = GetEnableList();
    const int nId = CResourceReference::GetNodeId(node);
    FillMachine(pEnable, nRow, pPool, node, nId);
    pEnable->SetItemDouble(nRow, 6, CResourceReference::GetNodeCost(node));
    // The free share over the shown pack's span: 1 - peak load / productivity.
    const CPack* pMain = GetMainPack();
    const CPack* pShown = GetShownPack();
    if (!pMain || !pShown || !pPool)
        return;
    const double dProductivity = pPool->GetResourceEfficiency(nKind, nId);
    const double dLoad =
        pMain->GetResourceLoad(nullptr, nKind, nId, pShown->GetStartTime(), pShown->GetLastFinishTime());
    const double dFree = 1.0 - (dProductivity > 0 ? dLoad / dProductivity : dLoad);
    pEnable->SetItemString(nRow, COL_FREE, ShareText(dFree, 0));
}

void CPackMachinePage::UpdateItemSelected(int nRow, int nColumn, CResourceReference* pPool, CResourceShared& shared,
                                          bool bEdit)
{
    CVelmoraxListCtrlExt* pSelected = m_pListSelected;
    if (bEdit) {
        const QString strCell = pSelected->GetItemString(nRow, nColumn);
        const CVelmoraxListCtrlExt::CColumn* pColumn = pSelected->GetColumn(nColumn);
        if (nColumn == COL_SHARE && pColumn) {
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
    FillMachine(pSelected, nRow, pPool, pPool ? pPool->GetNodeResource(nKind, nId) : CXmlNode(), nId);
    pSelected->SetItemString(nRow, COL_SHARE, ShareText(shared.GetUtilization(), 1));
    pSelected->SetItemString(nRow, COL_TASKS, TasksText(shared.GetTasks()));
    pSelected->SetItemString(nRow, COL_NOTES, shared.GetNotes());
}

CResourceShared* CPackMachinePage::CreateResource(int nId)
{
    auto* pNew = new CResourceShared(nId, 0, 1.0);
    CResourceReference* pPool = GetPool();
    const CResourceShareds* pRoles = GetShareds(nKindRole);
    const CResourceShared* pRole = pPool && pRoles ? pRoles->Find(pPool->GetMachineRoleId(nKind, nId)) : nullptr;
    if (pRole) {
        // The machine serves its role's entry: the same share and tasks.
        pNew->m_dUtilization = pRole->GetUtilization();
        for (CTask* pTask : pRole->GetTasks())
            pNew->GetTasks().AddTail(pTask);
    }
    return pNew;
}

QString CPackMachinePage::GetBalance(int nId)
{
    const CResourceShareds* pRoles = GetShareds(nKindRole);
    const CResourceShareds* pMachines = GetShareds(nKind);
    CResourceReference* pPool = GetPool();
    const CResourceShared* pRole = pRoles ? pRoles->Find(nId) : nullptr;
    // A role no longer shared (removed on the role page meanwhile) has no balance.
    if (!pRole || !pMachines || !pPool)
        return QString();
    int nMachines = 0;
    for (const CResourceShared* pMachine : *pMachines) {
        if (pPool->GetMachineRoleId(nKind, pMachine->GetId()) == nId)
            ++nMachines;
    }
    return QString::number(nMachines - pRole->GetQuantity());
}
