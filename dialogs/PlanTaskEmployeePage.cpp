#include "dialogs/PlanTaskEmployeePage.h"

#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/NumberText.h"
#include "foundation/TraceScope.h"

CPlanTaskEmployeePage::CPlanTaskEmployeePage() : CPlanTaskResourcePage(nCaptionId, nHelpId)
{
    m_typeResource = nKind;
}

CPlanTaskEmployeePage::~CPlanTaskEmployeePage() = default;

void CPlanTaskEmployeePage::AddColumns()
{
    CTraceScope trace(u"CPlanTaskEmployeePage::AddColumns");
    AddColumn(24160, 60, true, true);
    AddColumn(24230, 140, false);
    AddColumn(24034, 60, false);
    AddColumn(24441, 110, false);
    AddColumn(24107, 110, false);
    AddColumn(24046, 60, true);
    AddColumn(24102, 60, true);
    AddColumn(24472, 60, true);
    AddColumn(24476, 60, true);
    AddColumn(24495, 60, true);
    AddColumn(24496, 60, true);
    AddColumn(24461, 80, true);
}

void CPlanTaskEmployeePage::UpdateItem(int nRow, int nId, const CTask* pPlan, CResourceReference* pPlanPool,
                                       const CTask* pCurrent, CResourceReference* pCurrentPool)
{
    CTraceScope trace(u"CPlanTaskEmployeePage::UpdateItem");
    FillRow(nRow, nId, pPlan, pPlanPool, pCurrent, pCurrentPool, [](const SSide& s) {
        return QStringList{CResourceReference::GetNodePersonName(s.node.GetParentNode()),
                           CResourceReference::GetNodeCode(s.node),
                           ReferenceName(s, 1, CResourceReference::GetNodeTeamId(s.node)),
                           ReferenceName(s, 0, CResourceReference::GetNodeEmployeeRoleId(s.node)),
                           CostRateText(s, nKind),
                           PercentText(s.pAssignment->GetEfficiency()),
                           PercentText(s.pAssignment->GetUtilization()),
                           s.pAssignment->GetCalendarDisables().GetText(true),
                           HoursText(s.pAssignment->GetVolume()),
                           HoursText(s.pAssignment->GetVolumeCompensator()),
                           CostText(s, nKind)};
    });
}
