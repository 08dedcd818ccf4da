#include "dialogs/PlanTaskTeamPage.h"

#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/NumberText.h"
#include "foundation/TraceScope.h"

CPlanTaskTeamPage::CPlanTaskTeamPage() : CPlanTaskResourcePage(nCaptionId, nHelpId)
{
    m_typeResource = nKind;
}

CPlanTaskTeamPage::~CPlanTaskTeamPage() = default;

void CPlanTaskTeamPage::AddColumns()
{
    CTraceScope trace(u"CPlanTaskTeamPage::AddColumns");
    AddColumn(24160, 60, true, true);
    AddColumn(24146, 210, false);
    AddColumn(24240, 210, false);
    AddColumn(24034, 60, false);
    AddColumn(24046, 60, true);
    AddColumn(24337, 60, true);
    AddColumn(24472, 60, true);
    AddColumn(24495, 60, true);
    AddColumn(24461, 80, true);
}

void CPlanTaskTeamPage::UpdateItem(int nRow, int nId, const CTask* pPlan, CResourceReference* pPlanPool,
                                   const CTask* pCurrent, CResourceReference* pCurrentPool)
{
    CTraceScope trace(u"CPlanTaskTeamPage::UpdateItem");
    FillRow(nRow, nId, pPlan, pPlanPool, pCurrent, pCurrentPool, [](const SSide& s) {
        return QStringList{GroupName(s),
                           CResourceReference::GetNodeName(s.node),
                           CResourceReference::GetNodeCode(s.node),
                           CostRateText(s, nKind),
                           DoubleToText(s.pAssignment->GetProductivity()),
                           PercentText(s.pAssignment->GetUtilization()),
                           HoursText(s.pAssignment->GetVolume()),
                           CostText(s, nKind)};
    });
}
