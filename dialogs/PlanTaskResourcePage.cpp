#include "dialogs/PlanTaskResourcePage.h"

#include "BaseCalss/calendar/CostExeprions.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "controls/MultiEditListCtrlExt.h"
#include "dialogs/SuperDialog.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"

#include <algorithm>

namespace
{
const CTask* AsTask(const CShape* pShape)
{
    return pShape && !pShape->IsPack() ? static_cast<const CTask*>(pShape) : nullptr;
}
} // namespace

CPlanTaskResourcePage::CPlanTaskResourcePage(unsigned nCaptionId, int nHelpId) : CPlanResourcePage(nCaptionId, nHelpId)
{
}

CPlanTaskResourcePage::~CPlanTaskResourcePage() = default;

QString& CPlanTaskResourcePage::WidthSetting() const
{
    auto& w = g_settings.ColumnWidths;
    QString* const arrWidths[6] = {&w.PlanTaskEmployeeRolePage, &w.PlanTaskTeamPage,        &w.PlanTaskEmployeePage,
                                   &w.PlanTaskMaterialPage,     &w.PlanTaskMachineRolePage, &w.PlanTaskMachinePage};
    return *arrWidths[std::clamp(GetTypeResource(), 0, 5)];
}

QString CPlanTaskResourcePage::GetColumnWidths() const
{
    return WidthSetting();
}

void CPlanTaskResourcePage::SetColumnWidths(const QString& strText)
{
    WidthSetting() = strText;
}

QString CPlanTaskResourcePage::GroupName(const SSide& side)
{
    if (side.node.IsNull())
        return QString();
    const CXmlNode group = side.node.GetParentNode();
    return group.IsNull() ? QString() : group.GetAttribute(u"name");
}

QString CPlanTaskResourcePage::CostRateText(const SSide& side, int nKind)
{
    double dRate = CResourceReference::GetNodeCost(side.node);
    if (const CCostExeprions* pExceptions = side.pPool->GetCostExeptions(nKind, side.pAssignment->GetId()))
        dRate = pExceptions->GetCostAt(side.pTask->GetStartTime());
    return MoneyText(dRate);
}

QString CPlanTaskResourcePage::CostText(const SSide& side, int nKind)
{
    return MoneyText(side.pTask->GetResource().GetCost(side.pPool, side.pTask, nKind, side.pAssignment->GetId()));
}

QString CPlanTaskResourcePage::ReferenceName(const SSide& side, int nKind, int nId)
{
    return nId < 0 ? QString() : side.pPool->GetResourceName(nKind, nId, 1, 0);
}

void CPlanTaskResourcePage::Load()
{
    CTraceScope trace(u"CPlanTaskResourcePage::Load");
    m_bLoadPending = false;
    if (!m_pList || !m_pSuperDialog)
        return;
    ClearRows();
    const int nKind = GetTypeResource();
    const CTask* pPlan = AsTask(m_pSuperDialog->m_pPlanShape);
    const CTask* pCurrent = AsTask(m_pSuperDialog->m_pCurrentShape);
    if (nKind < 0 || nKind > 5)
        return;
    CResourceFilter filter;
    for (const CTask* pTask : {pPlan, pCurrent}) {
        if (pTask)
            pTask->AddResourcesToFilter(filter, 1);
    }
    CResourceReference* pPlanPool = pPlan ? pPlan->GetReference() : nullptr;
    CResourceReference* pCurrentPool = pCurrent ? pCurrent->GetReference() : nullptr;
    const CMapResources& ids = filter.GetMapResources(nKind);
    for (POSITION pos = ids.GetStartPosition(); pos;) {
        int nId = 0;
        int nValue = 0;
        ids.GetNextAssoc(pos, nId, nValue);
        const int nRow = AppendRow();
        UpdateItem(nRow, nId, pPlan, pPlanPool, pCurrent, pCurrentPool);
    }
    m_pList->viewport()->update();
}

void CPlanTaskResourcePage::FillRow(int nRow, int nId, const CTask* pPlan, CResourceReference* pPlanPool,
                                    const CTask* pCurrent, CResourceReference* pCurrentPool,
                                    const std::function<QStringList(const SSide&)>& texts)
{
    const int nKind = GetTypeResource();
    const int nValues = m_pList->GetColumnCountExt() - 1;
    QString strId;
    QStringList lines[2];
    const CTask* arrTasks[2] = {pPlan, pCurrent};
    CResourceReference* arrPools[2] = {pPlanPool, pCurrentPool};
    for (int n = 0; n < 2; ++n) {
        SSide side;
        side.pTask = arrTasks[n];
        side.pPool = arrPools[n];
        if (side.pTask) {
            for (const CResourceVirtual* pAssignment : side.pTask->GetResource().GetResourceVirtuals(nKind)) {
                if (pAssignment->GetId() == nId) {
                    side.pAssignment = pAssignment;
                    break;
                }
            }
        }
        if (side.pAssignment && side.pPool) {
            side.node = side.pPool->GetNodeResource(nKind, nId);
            strId = FormatResourceId(nId, side.pPool->m_nStep[nKind]);
        }
        // A resource the side's pool no longer has reads like a missing assignment.
        if (!side.pAssignment || !side.pPool || side.node.IsNull()) {
            for (int i = 0; i < nValues; ++i)
                lines[n].append(QStringLiteral("-"));
            continue;
        }
        lines[n] = texts(side);
        while (lines[n].size() < nValues)
            lines[n].append(QString());
    }
    m_pList->SetItemString(nRow, 0, strId);
    for (int i = 0; i < nValues; ++i)
        m_pList->SetItemString(nRow, i + 1, TwoLines(lines[0][i], lines[1][i]));
}
