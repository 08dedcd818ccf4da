#include "dialogs/PlanPackMachinePage.h"

#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "foundation/TraceScope.h"

CPlanPackMachinePage::CPlanPackMachinePage() : CPlanPackResourcePage(nCaptionId, nHelpId)
{
    m_typeResource = nKind;
}

CPlanPackMachinePage::~CPlanPackMachinePage() = default;

void CPlanPackMachinePage::AddColumns()
{
    CTraceScope trace(u"CPlanPackMachinePage::AddColumns");
    AddColumn(24160, 60, true, true);
    AddColumn(24234, 150, false);
    AddColumn(24034, 60, false);
    AddColumn(24441, 130, false);
    AddColumn(24198, 130, false);
    AddColumn(24046, 60, true);
    AddColumn(24472, 60, true);
    AddColumn(24402, 70, false);
    AddColumn(24090, 60, true);
    AddColumn(24461, 80, true);
}

void CPlanPackMachinePage::UpdateItem(int nRow, const CResourceShared* pPlan, CResourceReference* pPlanPool,
                                      qint64 nPlanStep, const CResourceShared* pCurrent,
                                      CResourceReference* pCurrentPool, qint64 nCurrentStep)
{
    CTraceScope trace(u"CPlanPackMachinePage::UpdateItem");
    FillRow(nRow, pPlan, pPlanPool, nPlanStep, pCurrent, pCurrentPool, nCurrentStep, [this](const SSide& s) {
        const int nTeam = CResourceReference::GetNodeTeamId(s.node);
        const int nRole = CResourceReference::GetNodeMachineRoleId(s.node);
        return QStringList{GroupName(s),
                           CResourceReference::GetNodeCode(s.node),
                           nTeam < 0 ? QString() : s.pPool->GetResourceName(1, nTeam, 1, 0),
                           nRole < 0 ? QString() : s.pPool->GetResourceName(4, nRole, 1, 0),
                           MoneyText(CResourceReference::GetNodeCost(s.node)),
                           UtilizationText(s.pEntry->GetUtilization()),
                           TasksText(s),
                           DemandHoursText(s),
                           CostText(s)};
    });
}
