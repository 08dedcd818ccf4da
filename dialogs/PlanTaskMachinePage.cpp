#include "dialogs/PlanTaskMachinePage.h"

#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/NumberText.h"
#include "foundation/TraceScope.h"

CPlanTaskMachinePage::CPlanTaskMachinePage() : CPlanTaskResourcePage(nCaptionId, nHelpId)
{
    m_typeResource = nKind;
}

CPlanTaskMachinePage::~CPlanTaskMachinePage() = default;

void CPlanTaskMachinePage::AddColumns()
{
    CTraceScope trace(u"CPlanTaskMachinePage::AddColumns");
    AddColumn(24160, 60, true, true);
    AddColumn(24234, 240, false);
    AddColumn(24034, 60, false);
    AddColumn(24441, 150, false);
    AddColumn(24198, 150, false);
    AddColumn(24046, 60, true);
    AddColumn(24472, 60, true);
    AddColumn(24461, 80, true);
}

void CPlanTaskMachinePage::UpdateItem(int nRow, int nId, const CTask* pPlan, CResourceReference* pPlanPool,
                                      const CTask* pCurrent, CResourceReference* pCurrentPool)
{
    CTraceScope trace(u"CPlanTaskMachinePage::UpdateItem");
    FillRow(nRow, nId, pPlan, pPlanPool, pCurrent, pCurrentPool, [](const SSide& s) {
        return QStringList{GroupName(s),
                           CResourceReference::GetNodeCode(s.node),
                           ReferenceName(s, 1, CResourceReference::GetNodeTeamId(s.node)),
                           ReferenceName(s, 4, CResourceReference::GetNodeMachineRoleId(s.node)),
                           CostRateText(s, nKind),
                           PercentText(s.pAssignment->GetUtilization()),
                           CostText(s, nKind)};
    });
}
