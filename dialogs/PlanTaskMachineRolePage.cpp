#include "dialogs/PlanTaskMachineRolePage.h"

#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/NumberText.h"
#include "foundation/TraceScope.h"

CPlanTaskMachineRolePage::CPlanTaskMachineRolePage() : CPlanTaskResourcePage(nCaptionId, nHelpId)
{
    m_typeResource = nKind;
}

CPlanTaskMachineRolePage::~CPlanTaskMachineRolePage() = default;

void CPlanTaskMachineRolePage::AddColumns()
{
    CTraceScope trace(u"CPlanTaskMachineRolePage::AddColumns");
    AddColumn(24160, 60, true, true);
    AddColumn(24142, 200, false);
    AddColumn(24034, 60, false);
    AddColumn(24236, 280, false);
    AddColumn(24046, 60, true);
    AddColumn(24472, 60, true);
    AddColumn(24342, 60, true);
    AddColumn(24461, 80, true);
}

void CPlanTaskMachineRolePage::UpdateItem(int nRow, int nId, const CTask* pPlan, CResourceReference* pPlanPool,
                                          const CTask* pCurrent, CResourceReference* pCurrentPool)
{
    CTraceScope trace(u"CPlanTaskMachineRolePage::UpdateItem");
    FillRow(nRow, nId, pPlan, pPlanPool, pCurrent, pCurrentPool, [](const SSide& s) {
        return QStringList{GroupName(s),
                           CResourceReference::GetNodeCode(s.node),
                           CResourceReference::GetNodeName(s.node),
                           CostRateText(s, nKind),
                           PercentText(s.pAssignment->GetUtilization()),
                           QString::number(s.pAssignment->GetQuantity()),
                           CostText(s, nKind)};
    });
}
