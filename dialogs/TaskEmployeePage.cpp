#include "dialogs/TaskEmployeePage.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "controls/IconEditListCtrlExt.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlNode.h"

#include <QAbstractButton>

namespace
{
constexpr int nKind = 2;
} // namespace

CTaskEmployeePage::CTaskEmployeePage() : CTaskResourcePage(nTemplateId, nCaptionId, nSelectedCaptionId, nHelpId) {}

CTaskEmployeePage::~CTaskEmployeePage() = default;

bool CTaskEmployeePage::IsProjectSwitch() const
{
    const CTask* pTask = GetTaskCopy();
    const CPack* pProject = pTask ? pTask->GetProject() : nullptr;
    return pProject && (pProject->m_bRedistributionDynamic || pProject->m_bTrustedScheduling);
}

bool CTaskEmployeePage::OnInitDialog()
{
    if (auto* pSwitch = Item<QAbstractButton>(IDC_REDISTRIBUTION_DYNAMIC)) {
        pSwitch->setEnabled(!IsProjectSwitch());
        if (!m_bSwitchConnected) {
            m_bSwitchConnected = true;
            connect(pSwitch, &QAbstractButton::clicked, this, [this] { OnChangeRedistributionDynamic(); });
        }
    }
    CTaskResourcePage::OnInitDialog();
    SetAnchor(IDC_TEAM_FILTER, 0.0f, 0.0f, 0.2f, 0.0f);
    SetAnchor(IDC_REDISTRIBUTION_DYNAMIC, 0.5f, 1.0f, 0.5f, 1.0f);
    return true;
}

void CTaskEmployeePage::DoDataExchange(bool bSave)
{
    CTaskResourcePage::DoDataExchange(bSave);
    auto* pSwitch = Item<QAbstractButton>(IDC_REDISTRIBUTION_DYNAMIC);
    if (!pSwitch)
        return;
    if (bSave) {
        m_bRedistributionDynamic = pSwitch->isChecked() ? 1 : 0;
    } else {
        const QSignalBlocker block(pSwitch);
        pSwitch->setChecked(m_bRedistributionDynamic != 0);
    }
}

void CTaskEmployeePage::ReloadItemsPrivate()
{
    CTaskResourcePage::ReloadItemsPrivate();
    const CTask* pTask = GetTaskCopy();
    if (!pTask)
        return;
    const CPack* pProject = pTask->GetProject();
    if (IsProjectSwitch())
        m_bRedistributionDynamic = pProject->m_bRedistributionDynamic ? 1 : 0;
    else
        m_bRedistributionDynamic = pTask->GetResource().GetRedistributionDynamic() ? 1 : 0;
}

void CTaskEmployeePage::OnChangeRedistributionDynamic()
{
    CTask* pTask = GetTaskCopy();
    if (!pTask || IsProjectSwitch())
        return;
    DoDataExchange(true);
    pTask->GetResource().SetRedistributionDynamic(m_bRedistributionDynamic);
    if (!m_bRedistributionDynamic)
        pTask->UpdateEmployeeRoleFactors();
    UpdateResourceProperty();
    ReloadItemsSelected();
    UpdateItemsPrivate();
}

QString CTaskEmployeePage::GetBalance(int nId)
{
    const CTask* pTask = GetTaskCopy();
    return pTask ? FormatSignedValue(RoundDouble(pTask->GetRoleVolume(nId), 2)) : QString();
}

bool CTaskEmployeePage::CanAddItem(int nId)
{
    if (!CTaskResourcePage::CanAddItem(nId))
        return false;
    const CTask* pTask = GetTaskCopy();
    CResourceReference* pPool = GetPool();
    if (!pTask || !pPool)
        return true;
    const int nStep = std::max(1, pPool->m_nStep[nKind]);
    for (const CResourceVirtual* pOther : pTask->GetResource().GetResourceVirtuals(nKind)) {
        if (pOther->GetId() / nStep == nId / nStep) {
            VelmMessageBoxId(int(nIdsSamePerson), nInformationStyle, pPool->GetResourceGroupName(nKind, nId));
            break;
        }
    }
    return true;
}

void CTaskEmployeePage::AddColumns()
{
    if (CVelmoraxListCtrlExt* pPrivate = m_pListPrivate) {
        pPrivate->AddColumnString(LoadResourceString(24160) + QLatin1Char(' ') + LoadResourceString(24107), 0, 0, 130,
                                  CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
        AddText(pPrivate, 24499, 1, 60, false, true);
        AddText(pPrivate, 24007, 1, 50, true, true);
    }
    if (CVelmoraxListCtrlExt* pEnable = GetEnableList()) {
        AddText(pEnable, 24160, 1, 50, true, true, CVelmoraxListCtrlExt::kindId);
        AddText(pEnable, 24230, 0, 70, true, true);
        AddText(pEnable, 24034, 0, 20, false, true);
        AddText(pEnable, 24013, 0, 50, false, true);
        AddInteger(pEnable, 24347, 40, true, true, 0, 1);
        AddInteger(pEnable, 24139, 40, true, true, 0, 1);
        AddText(pEnable, 24441, 0, 40, false, true);
        AddText(pEnable, 24107, 0, 220, true, true);
        AddInteger(pEnable, 24102, 40, true, true, 0, 1);
        AddDecimal(pEnable, 24046, 50, true, true, CVelmoraxListCtrlExt::kindDecimal2, 0, 0, 2147483647);
    }
    if (CVelmoraxListCtrlExt* pSelected = m_pListSelected) {
        AddText(pSelected, 24160, 1, 50, true, true, CVelmoraxListCtrlExt::kindId);
        AddText(pSelected, 24230, 0, 80, true, true);
        AddText(pSelected, 24034, 0, 20, false, true);
        AddText(pSelected, 24013, 0, 40, false, true);
        AddInteger(pSelected, 24347, 40, true, true, 0, 1);
        AddInteger(pSelected, 24139, 40, true, true, 0, 1);
        AddText(pSelected, 24441, 0, 30, false, true);
        AddText(pSelected, 24107, 0, 180, true, true);
        // The efficiency shows tenths of a percent (75.5), so its editor takes them: an
        // integer editor would refuse the cell's own text when it is left unchanged.
        AddDecimal(pSelected, 24102, 40, true, false, CVelmoraxListCtrlExt::kindDecimal, 3, 1, 2147483647);
        AddDecimal(pSelected, 24472, 55, true, false, CVelmoraxListCtrlExt::kindDecimal, 3, 0.01, 2147483647);
        AddText(pSelected, 24473, 1, 50, true, true);
        pSelected->AddColumnBoolOrCustomId(24476, pSelected->GetColumnCountExt(), 1, 45,
                                           CVelmoraxListCtrlExt::kindCustom, 1, true, true);
        AddDecimal(pSelected, 24495, 55, true, false, CVelmoraxListCtrlExt::kindDecimal, 3, 0, 2147483647);
        AddText(pSelected, 24496, 1, 50, true, true);
        AddText(pSelected, 24419, 1, 70, true, true);
        pSelected->AddColumnBoolOrCustomId(24246, pSelected->GetColumnCountExt(), 1, 35,
                                           CVelmoraxListCtrlExt::kindCheckBox, 3, false, true);
        AddText(pSelected, 24242, 0, 40, false, true, CVelmoraxListCtrlExt::kindText, 3);
    }
}

void CTaskEmployeePage::UpdateItemEnable(int nRow, CResourceReference* pPool, CResourceFilter& filter,
                                         const CXmlNode& node)
{
    CVelmoraxListCtrlExt* pEnable = GetEnableList();
    const CTask* pTask = GetTaskCopy();
    const CPack* pMain = GetMainPack();
    const int nId = CResourceReference::GetNodeId(node);
    const CXmlNode person = node.GetParentNode();
    pEnable->SetItemString(nRow, 0, IdText(nKind, nId));
    if (!person.IsNull()) {
        pEnable->SetItemString(nRow, 1, CResourceReference::GetNodePersonName(person));
        pEnable->SetItemString(nRow, 3, pPool->GetCalendarName(CResourceReference::GetNodeCalendarId(person)));
    }
    pEnable->SetItemString(nRow, 2, CResourceReference::GetNodeCode(node));
    pEnable->SetItemString(nRow, 6, pPool->GetResourceName(1, CResourceReference::GetNodeTeamId(node), 0, 0));
    pEnable->SetItemString(nRow, 7, pPool->GetResourceName(0, CResourceReference::GetNodeEmployeeRoleId(node), 0, 0));
    pEnable->SetItemString(nRow, 8, PercentText(CResourceReference::GetNodeEfficiency(node), 0));
    if (!pTask || !pMain)
        return;
    const qint64 tStart = pTask->GetStartTime();
    const qint64 tFinish = pTask->GetFinishTime();
    pEnable->SetItemString(nRow, 4,
                           PercentText(pPool->GetAvailabilityFactor(nKind, nId, tStart, tFinish, GetTaskCalendarId(),
                                                                    pTask->m_bPrimaryCalendar),
                                       0));
    pEnable->SetItemString(
        nRow, 5, PercentText(pMain->GetResourceFreeRatio(filter, GetLiveTask(), nKind, nId, tStart, tFinish), 0));
    pEnable->SetItemString(nRow, 9, pPool->GetCostRangeText(nKind, nId, tStart, tFinish));
}

void CTaskEmployeePage::UpdateItemSelected(int nRow, CResourceReference* pPool, const CResourceVirtual& assignment)
{
    CVelmoraxListCtrlExt* pSelected = m_pListSelected;
    const CTask* pTask = GetTaskCopy();
    const int nId = assignment.GetId();
    const CXmlNode node = pPool ? pPool->GetNodeResource(nKind, nId) : CXmlNode();
    pSelected->SetItemString(nRow, 0, IdText(nKind, nId));
    if (!node.IsNull()) {
        const CXmlNode person = node.GetParentNode();
        if (!person.IsNull()) {
            pSelected->SetItemString(nRow, 1, CResourceReference::GetNodePersonName(person));
            pSelected->SetItemString(nRow, 3, pPool->GetCalendarName(CResourceReference::GetNodeCalendarId(person)));
        }
        pSelected->SetItemString(nRow, 2, CResourceReference::GetNodeCode(node));
        pSelected->SetItemString(nRow, 6, pPool->GetResourceName(1, CResourceReference::GetNodeTeamId(node), 0, 0));
        pSelected->SetItemString(nRow, 7,
                                 pPool->GetResourceName(0, CResourceReference::GetNodeEmployeeRoleId(node), 0, 0));
    } else if (pPool) {
        pSelected->SetItemString(nRow, 1, pPool->GetResourceName(nKind, nId, 0, 0));
    }
    if (pPool && pTask)
        pSelected->SetItemString(
            nRow, 4,
            PercentText(pPool->GetAvailabilityFactor(nKind, nId, pTask->GetStartTime(), pTask->GetFinishTime(),
                                                     GetTaskCalendarId(), pTask->m_bPrimaryCalendar),
                        0));
    pSelected->SetItemString(nRow, 5, PercentText(GetSelectedFreeRatio(nKind, nId, 1.0), 0));
    pSelected->SetItemString(nRow, 8, PercentText(assignment.GetEfficiency(), 1));
    pSelected->SetItemString(nRow, 9, PercentText(assignment.GetUtilization(), 1));
    pSelected->SetItemString(nRow, 10,
                             assignment.GetUtilizationAdd() != 0.0
                                 ? QLatin1Char('+') + PercentText(assignment.GetUtilizationAdd(), 1)
                                 : QString());
    pSelected->SetItemString(nRow, 11, assignment.GetCalendarDisables().GetText(true));
    pSelected->SetItemString(nRow, 12, DoubleToText(VolumeInUnits(assignment.GetVolume())));
    pSelected->SetItemString(nRow, 13,
                             assignment.GetVolumeCompensator() != 0
                                 ? DoubleToText(VolumeInUnits(assignment.GetVolumeCompensator()))
                                 : QString());
    pSelected->SetItemString(nRow, 14,
                             assignment.GetSubstitutionId() != 0 && pPool
                                 ? pPool->GetResourceGroupName(nKind, assignment.GetSubstitutionId())
                                 : QString());
    pSelected->SetItemValue(nRow, 15, assignment.GetOwner() != 0 ? 1 : 0);
    pSelected->SetItemString(nRow, 16, assignment.GetNotes());
}
