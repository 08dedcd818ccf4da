#include "dialogs/TaskMachinePage.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "controls/IconEditListCtrlExt.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlNode.h"

namespace
{
constexpr int nKind = 5;
constexpr int nKindRole = 4;
constexpr quint32 nExclamationStyle = 48;
} // namespace

CTaskMachinePage::CTaskMachinePage() : CTaskResourcePage(nTemplateId, nCaptionId, nSelectedCaptionId, nHelpId) {}

CTaskMachinePage::~CTaskMachinePage() = default;

bool CTaskMachinePage::OnInitDialog()
{
    CTaskResourcePage::OnInitDialog();
    SetAnchor(IDC_TEAM_FILTER, 0.0f, 0.0f, 0.2f, 0.0f);
    return true;
}

QString CTaskMachinePage::GetBalance(int nId)
{
    const CTask* pTask = GetTaskCopy();
    CResourceReference* pPool = GetPool();
    if (!pTask || !pPool)
        return QString();
    const CResource& resource = pTask->GetResource();
    const CResourceVirtual* pRole = resource.FindResourceVirtual(nKindRole, nId);
    const double dAsked = pRole ? double(pRole->GetQuantity()) : 0.0;
    int nMachines = 0;
    for (const CResourceVirtual* pMachine : resource.GetResourceVirtuals(nKind)) {
        if (pPool->GetMachineRoleId(nKind, pMachine->GetId()) == nId)
            ++nMachines;
    }
    const CPack* pRoot = pTask->GetRootPack();
    const qint64 nUnit = pRoot ? pRoot->GetVolumeUnitSeconds() : 3600;
    return FormatSignedValue((double(nMachines) - dAsked) * double(pTask->GetDuration()) /
                             double(nUnit > 0 ? nUnit : 1));
}

bool CTaskMachinePage::CanAddItem(int nId)
{
    if (!CTaskResourcePage::CanAddItem(nId))
        return false;
    const CTask* pTask = GetTaskCopy();
    CResourceReference* pPool = GetPool();
    if (!pTask || !pPool)
        return true;
    const int nStep = std::max(1, pPool->m_nStep[nKind]);
    for (const CResourceVirtual* pOther : pTask->GetResource().GetResourceVirtuals(nKind)) {
        if (pOther->GetId() != nId && pOther->GetId() / nStep == nId / nStep) {
            VelmMessageBoxId(int(nIdsAlreadyAssigned), nExclamationStyle, pPool->GetResourceGroupName(nKind, nId));
            return false;
        }
    }
    return true;
}

void CTaskMachinePage::AddColumns()
{
    if (CVelmoraxListCtrlExt* pPrivate = m_pListPrivate) {
        pPrivate->AddColumnString(LoadResourceString(24160) + QLatin1Char(' ') + LoadResourceString(24198), 0, 0, 170,
                                  CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
        AddText(pPrivate, 24344, 1, 60, false, true);
        AddText(pPrivate, 24007, 1, 50, true, true);
    }
    for (CVelmoraxListCtrlExt* pList : {GetEnableList(), static_cast<CVelmoraxListCtrlExt*>(m_pListSelected)}) {
        if (!pList)
            continue;
        const bool bSelected = pList == m_pListSelected;
        AddText(pList, 24160, 1, 50, true, true, CVelmoraxListCtrlExt::kindId);
        AddText(pList, 24234, 0, bSelected ? 130 : 100, true, true);
        AddText(pList, 24034, 0, 20, false, true);
        AddInteger(pList, 24139, 85, true, true, 0, 1);
        AddText(pList, 24441, 0, 40, false, true);
        AddText(pList, 24198, 0, bSelected ? 260 : 230, true, true);
        if (bSelected) {
            AddDecimal(pList, 24472, 75, true, false, CVelmoraxListCtrlExt::kindDecimal, 3, 0.01, 100);
            AddText(pList, 24242, 0, 70, false, true, CVelmoraxListCtrlExt::kindText, 3);
        } else {
            AddDecimal(pList, 24046, 60, true, true, CVelmoraxListCtrlExt::kindDecimal2, 0, 0, 2147483647);
        }
    }
}

void CTaskMachinePage::FillMachine(CVelmoraxListCtrlExt* pList, int nRow, CResourceReference* pPool, int nId)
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
    pList->SetItemString(nRow, 4, pPool->GetResourceName(1, CResourceReference::GetNodeTeamId(node), 0, 0));
    pList->SetItemString(nRow, 5,
                         pPool->GetResourceName(nKindRole, CResourceReference::GetNodeMachineRoleId(node), 0, 0));
}

void CTaskMachinePage::UpdateItemEnable1(int nRow, CResourceReference* pPool, CResourceFilter& filter,
                                         const CXmlNode& node)
{
    CVelmoraxListCtrlExt* pEnable = GetEnableList();
    const int nId = CResourceReference::GetNodeId(node);
    FillMachine(pEnable, nRow, pPool, nId);
    const CTask* pTask = GetTaskCopy();
    const CPack* pMain = GetMainPack();
    if (!pTask || !pMain)
        return;
    const qint64 tStart = pTask->GetStartTime();
    const qint64 tFinish = pTask->GetFinishTime();
    pEnable->SetItemString(
        nRow, 3, PercentText(pMain->GetResourceFreeRatio(filter, GetLiveTask(), nKind, nId, tStart, tFinish), 0));
    pEnable->SetItemString(nRow, 6, pPool->GetCostRangeText(nKind, nId, tStart, tFinish));
}

void CTaskMachinePage::UpdateItemSelected2(int nRow, CResourceReference* pPool, const CResourceVirtual& assignment)
{
    FillMachine(m_pListSelected, nRow, pPool, assignment.GetId());
    m_pListSelected->SetItemString(nRow, 3, PercentText(GetSelectedFreeRatio(nKind, assignment.GetId(), 1.0), 1));
    m_pListSelected->SetItemString(nRow, 6, PercentText(assignment.GetUtilization(), 1));
    m_pListSelected->SetItemString(nRow, 7, assignment.GetNotes());
}

void CTaskMachinePage::UpdateItemSelected3(int nRow, CResourceReference* pPool, const CResourceShared& shared)
{
    FillMachine(m_pListSelected, nRow, pPool, shared.GetId());
    m_pListSelected->SetItemString(nRow, 0, IdText(nKind, shared.GetId()) + QLatin1Char('*'));
    m_pListSelected->SetItemString(nRow, 6, PercentText(shared.GetUtilization(), 1));
}
