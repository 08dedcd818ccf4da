#include "dialogs/PlanTaskMaterialPage.h"

#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/NumberText.h"
#include "foundation/TraceScope.h"

CPlanTaskMaterialPage::CPlanTaskMaterialPage() : CPlanTaskResourcePage(nCaptionId, nHelpId)
{
    m_typeResource = nKind;
}

CPlanTaskMaterialPage::~CPlanTaskMaterialPage() = default;

void CPlanTaskMaterialPage::AddColumns()
{
    CTraceScope trace(u"CPlanTaskMaterialPage::AddColumns");
    AddColumn(24160, 60, true, true);
    AddColumn(24144, 180, false);
    AddColumn(24034, 60, false);
    AddColumn(24238, 280, false);
    AddColumn(24214, 80, true);
    AddColumn(24046, 60, true);
    AddColumn(24004, 60, true);
    AddColumn(24461, 80, true);
}

void CPlanTaskMaterialPage::UpdateItem(int nRow, int nId, const CTask* pPlan, CResourceReference* pPlanPool,
                                       const CTask* pCurrent, CResourceReference* pCurrentPool)
{
    CTraceScope trace(u"CPlanTaskMaterialPage::UpdateItem");
    FillRow(nRow, nId, pPlan, pPlanPool, pCurrent, pCurrentPool, [](const SSide& s) {
        return QStringList{GroupName(s),
                           CResourceReference::GetNodeCode(s.node),
                           CResourceReference::GetNodeName(s.node),
                           CResourceReference::GetNodeMetric(s.node),
                           CostRateText(s, nKind),
                           DoubleToText(s.pAssignment->GetAmount()),
                           CostText(s, nKind)};
    });
}
