#include "dialogs/TaskTeamPage.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "controls/IconEditListCtrlExt.h"
#include "foundation/NumberText.h"
#include "foundation/XmlNode.h"

namespace
{
constexpr int nKind = 1;
} // namespace

CTaskTeamPage::CTaskTeamPage() : CTaskResourcePage(nCaptionId, nSelectedCaptionId, nHelpId) {}

CTaskTeamPage::~CTaskTeamPage() = default;

void CTaskTeamPage::AddColumns()
{
    if (CVelmoraxListCtrlExt* pEnable = GetEnableList()) {
        AddText(pEnable, 24160, 1, 60, true, true, CVelmoraxListCtrlExt::kindId);
        AddText(pEnable, 24146, 0, 190, true, true);
        AddText(pEnable, 24034, 0, 60, false, true);
        AddText(pEnable, 24240, 0, 150, true, true);
        AddText(pEnable, 24013, 0, 50, false, true);
        AddInteger(pEnable, 24347, 40, true, true, 0, 1);
        AddInteger(pEnable, 24139, 40, true, true, 0, 1);
        AddText(pEnable, 24337, 1, 40, true, true);
        AddDecimal(pEnable, 24046, 50, true, true, CVelmoraxListCtrlExt::kindDecimal2, 0, 0, 2147483647);
    }
    if (CVelmoraxListCtrlExt* pSelected = m_pListSelected) {
        AddText(pSelected, 24160, 1, 60, true, true, CVelmoraxListCtrlExt::kindId);
        AddText(pSelected, 24146, 0, 190, true, true);
        AddText(pSelected, 24034, 0, 50, false, true);
        AddText(pSelected, 24240, 0, 135, true, true);
        AddText(pSelected, 24013, 0, 50, false, true);
        AddInteger(pSelected, 24347, 40, true, true, 0, 1);
        AddInteger(pSelected, 24139, 40, true, true, 0, 1);
        AddDecimal(pSelected, 24337, 50, true, false, CVelmoraxListCtrlExt::kindDecimal, 3, 0.1, 2147483647);
        AddDecimal(pSelected, 24472, 75, true, false, CVelmoraxListCtrlExt::kindDecimal, 3, 0.1, 2147483647);
        AddDecimal(pSelected, 24495, 60, true, false, CVelmoraxListCtrlExt::kindDecimal, 3, 0, 2147483647);
        AddText(pSelected, 24242, 0, 70, false, true, CVelmoraxListCtrlExt::kindText, 3);
    }
}

void CTaskTeamPage::UpdateItemEnable(int nRow, CResourceReference* pPool, CResourceFilter& filter, const CXmlNode& node)
{
    CVelmoraxListCtrlExt* pEnable = GetEnableList();
    const CTask* pTask = GetTaskCopy();
    const CPack* pMain = GetMainPack();
    const int nId = CResourceReference::GetNodeId(node);
    pEnable->SetItemString(nRow, 0, IdText(nKind, nId));
    pEnable->SetItemString(nRow, 1, ParentName(node));
    pEnable->SetItemString(nRow, 2, CResourceReference::GetNodeCode(node));
    pEnable->SetItemString(nRow, 3, CResourceReference::GetNodeName(node));
    pEnable->SetItemString(nRow, 4, pPool->GetCalendarName(CResourceReference::GetNodeCalendarId(node)));
    pEnable->SetItemString(nRow, 7, DoubleToText(CResourceReference::GetNodeProductivity(node)));
    if (!pTask || !pMain)
        return;
    const qint64 tStart = pTask->GetStartTime();
    const qint64 tFinish = pTask->GetFinishTime();
    pEnable->SetItemString(nRow, 5,
                           PercentText(pPool->GetAvailabilityFactor(nKind, nId, tStart, tFinish, GetTaskCalendarId(),
                                                                    pTask->m_bPrimaryCalendar),
                                       0));
    pEnable->SetItemString(
        nRow, 6, PercentText(pMain->GetResourceFreeRatio(filter, GetLiveTask(), nKind, nId, tStart, tFinish), 0));
    pEnable->SetItemString(nRow, 8, pPool->GetCostRangeText(nKind, nId, tStart, tFinish));
}

void CTaskTeamPage::UpdateItemSelected(int nRow, CResourceReference* pPool, const CResourceVirtual& assignment)
{
    CVelmoraxListCtrlExt* pSelected = m_pListSelected;
    const CTask* pTask = GetTaskCopy();
    const int nId = assignment.GetId();
    const CXmlNode node = pPool ? pPool->GetNodeResource(nKind, nId) : CXmlNode();
    pSelected->SetItemString(nRow, 0, IdText(nKind, nId));
    if (!node.IsNull()) {
        pSelected->SetItemString(nRow, 1, ParentName(node));
        pSelected->SetItemString(nRow, 2, CResourceReference::GetNodeCode(node));
        pSelected->SetItemString(nRow, 3, CResourceReference::GetNodeName(node));
        pSelected->SetItemString(nRow, 4, pPool->GetCalendarName(CResourceReference::GetNodeCalendarId(node)));
    } else if (pPool) {
        pSelected->SetItemString(nRow, 1, pPool->GetResourceName(nKind, nId, 0, 0));
    }
    if (pPool && pTask)
        pSelected->SetItemString(
            nRow, 5,
            PercentText(pPool->GetAvailabilityFactor(nKind, nId, pTask->GetStartTime(), pTask->GetFinishTime(),
                                                     GetTaskCalendarId(), pTask->m_bPrimaryCalendar),
                        1));
    pSelected->SetItemString(nRow, 6, PercentText(GetSelectedFreeRatio(nKind, nId, assignment.GetProductivity()), 1));
    pSelected->SetItemString(nRow, 7, DoubleToText(assignment.GetProductivity()));
    pSelected->SetItemString(nRow, 8, PercentText(assignment.GetUtilization(), 1));
    pSelected->SetItemString(nRow, 9, DoubleToText(VolumeInUnits(assignment.GetVolume())));
    pSelected->SetItemString(nRow, 10, assignment.GetNotes());
}
