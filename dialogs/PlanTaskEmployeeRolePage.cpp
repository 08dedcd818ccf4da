#include "dialogs/PlanTaskEmployeeRolePage.h"

#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/NumberText.h"
#include "foundation/TraceScope.h"

CPlanTaskEmployeeRolePage::CPlanTaskEmployeeRolePage() : CPlanTaskResourcePage(nCaptionId, nHelpId)
{
    m_typeResource = nKind;
}

CPlanTaskEmployeeRolePage::~CPlanTaskEmployeeRolePage() = default;

void CPlanTaskEmployeeRolePage::AddColumns()
{
    CTraceScope trace(u"CPlanTaskEmployeeRolePage::AddColumns");
    AddColumn(24160, 60, true, true);
    AddColumn(24232, 190, false);
    AddColumn(24034, 60, false);
    AddColumn(24345, 230, false);
    AddColumn(24046, 60, true);
    AddColumn(24342, 60, true);
    AddColumn(24472, 60, true);
    AddColumn(24495, 60, true);
    AddColumn(24461, 80, true);
}

void CPlanTaskEmployeeRolePage::UpdateItem(int nRow, int nId, const CTask* pPlan, CResourceReference* pPlanPool,
                                           const CTask* pCurrent, CResourceReference* pCurrentPool)
{
    CTraceScope trace(u"CPlanTaskEmployeeRolePage::UpdateItem");
    FillRow(nRow, nId, pPlan, pPlanPool, pCurrent, pCurrentPool, [](const SSide& s) {
        return QStringList{GroupName(s),
                           CResourceReference::GetNodeCode(s.node),
                           s.node.GetAttribute(u"rang"),
                           CostRateText(s, nKind),
                           QString::number(s.pAssignment->GetQuantity()),
                           PercentText(s.pAssignment->GetUtilization()),
                           HoursText(s.pAssignment->GetVolume()),
                           CostText(s, nKind)};
    });
}
