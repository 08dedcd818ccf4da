#include "dialogs/PlanPackMachineRolePage.h"

#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "foundation/TraceScope.h"

CPlanPackMachineRolePage::CPlanPackMachineRolePage() : CPlanPackResourcePage(nCaptionId, nHelpId)
{
    m_typeResource = nKind;
}

CPlanPackMachineRolePage::~CPlanPackMachineRolePage() = default;

void CPlanPackMachineRolePage::AddColumns()
{
    CTraceScope trace(u"CPlanPackMachineRolePage::AddColumns");
    AddColumn(24160, 60, true, true);
    AddColumn(24142, 150, false);
    AddColumn(24034, 60, false);
    AddColumn(24236, 200, false);
    AddColumn(24046, 60, true);
    AddColumn(24342, 60, true);
    AddColumn(24472, 60, true);
    AddColumn(24402, 70, false);
    AddColumn(24090, 60, true);
    AddColumn(24461, 80, true);
}

void CPlanPackMachineRolePage::UpdateItem(int nRow, const CResourceShared* pPlan, CResourceReference* pPlanPool,
                                          qint64 nPlanStep, const CResourceShared* pCurrent,
                                          CResourceReference* pCurrentPool, qint64 nCurrentStep)
{
    CTraceScope trace(u"CPlanPackMachineRolePage::UpdateItem");
    FillRow(nRow, pPlan, pPlanPool, nPlanStep, pCurrent, pCurrentPool, nCurrentStep, [this](const SSide& s) {
        return QStringList{GroupName(s),
                           CResourceReference::GetNodeCode(s.node),
                           CResourceReference::GetNodeName(s.node),
                           MoneyText(CResourceReference::GetNodeCost(s.node)),
                           QString::number(s.pEntry->GetQuantity()),
                           UtilizationText(s.pEntry->GetUtilization()),
                           TasksText(s),
                           DemandHoursText(s),
                           CostText(s)};
    });
}
