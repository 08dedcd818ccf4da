#include "dialogs/PlanPackResourcePage.h"

#include "BaseCalss/calendar/CostExeprions.h"
#include "BaseCalss/calendar/ResourceQuantity.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "controls/MultiEditListCtrlExt.h"
#include "dialogs/PackResourcePage.h"
#include "dialogs/SuperDialog.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"

#include <algorithm>

namespace
{
const CPack* AsPack(const CShape* pShape)
{
    return pShape && pShape->IsPack() ? static_cast<const CPack*>(pShape) : nullptr;
}

qint64 StepOf(const CPack* pPack)
{
    const CConfig* pConfig = pPack ? pPack->GetConfig() : nullptr;
    return pConfig && pConfig->m_nStepTime > 0 ? pConfig->m_nStepTime : 1;
}
} // namespace

CPlanPackResourcePage::CPlanPackResourcePage(unsigned nCaptionId, int nHelpId) : CPlanResourcePage(nCaptionId, nHelpId)
{
}

CPlanPackResourcePage::~CPlanPackResourcePage() = default;

QString& CPlanPackResourcePage::WidthSetting() const
{
    auto& w = g_settings.ColumnWidths;
    QString* const arrWidths[6] = {&w.PlanPackEmployeeRolePage, &w.PlanPackTeamPage,        &w.PlanPackEmployeePage,
                                   &w.PlanPackMaterialPage,     &w.PlanPackMachineRolePage, &w.PlanPackMachinePage};
    return *arrWidths[std::clamp(GetTypeResource(), 0, 5)];
}

QString CPlanPackResourcePage::GetColumnWidths() const
{
    return WidthSetting();
}

void CPlanPackResourcePage::SetColumnWidths(const QString& strText)
{
    WidthSetting() = strText;
}

qint64 CPlanPackResourcePage::DemandSeconds(const QList<QPair<qint64, double>>& points)
{
    qint64 nSeconds = 0;
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        if (points[i].second > 0)
            nSeconds += points[i + 1].first - points[i].first;
    }
    return nSeconds;
}

double CPlanPackResourcePage::DemandCost(int nQuantity, double dUtilization, double dRate, qint64 nDemandSeconds,
                                         qint64 nStep)
{
    const qint64 nUnit = std::max<qint64>(1, nStep);
    const qint64 nBilled = (nDemandSeconds + nUnit - 1) / nUnit * nUnit;
    return double(nQuantity) * dUtilization * dRate * double(nBilled) / 3600.0;
}

QString CPlanPackResourcePage::UtilizationText(double dUtilization)
{
    return CPackResourcePage::ShareText(dUtilization, 1) + QStringLiteral(" %");
}

QString CPlanPackResourcePage::GroupName(const SSide& side) const
{
    if (side.node.IsNull())
        return QString();
    const CXmlNode group = side.node.GetParentNode();
    return group.IsNull() ? QString() : group.GetAttribute(u"name");
}

QString CPlanPackResourcePage::DemandHoursText(const SSide& side) const
{
    return DoubleToText(RoundDouble(double(side.nDemandSeconds) / 3600.0, 2));
}

QString CPlanPackResourcePage::CostText(const SSide& side) const
{
    double dRate = CResourceReference::GetNodeCost(side.node);
    if (const CCostExeprions* pExceptions = side.pPool->GetCostExeptions(GetTypeResource(), side.pEntry->GetId()))
        dRate = pExceptions->GetCostAt(side.tFirst);
    // A machine is one unit; a machine role entry asks for its quantity.
    const int nQuantity = GetTypeResource() == 4 ? side.pEntry->GetQuantity() : 1;
    return MoneyText(DemandCost(nQuantity, side.pEntry->GetUtilization(), dRate, side.nDemandSeconds, side.nStep));
}

QString CPlanPackResourcePage::TasksText(const SSide& side)
{
    return CPackResourcePage::TasksText(side.pEntry->GetTasks());
}

void CPlanPackResourcePage::Load()
{
    CTraceScope trace(u"CPlanPackResourcePage::Load");
    m_bLoadPending = false;
    if (!m_pList || !m_pSuperDialog)
        return;
    ClearRows();
    const int nKind = GetTypeResource();
    if (nKind < 0 || nKind > 5)
        return;
    const CPack* pPlan = AsPack(m_pSuperDialog->m_pPlanShape);
    const CPack* pCurrent = AsPack(m_pSuperDialog->m_pCurrentShape);
    CResourceFilter filter;
    for (const CPack* pPack : {pPlan, pCurrent}) {
        if (pPack)
            pPack->AddResourcesToFilter(filter, 2);
    }
    CResourceReference* pPlanPool = pPlan ? pPlan->GetReference() : nullptr;
    CResourceReference* pCurrentPool = pCurrent ? pCurrent->GetReference() : nullptr;
    const CMapResources& ids = filter.GetMapResources(nKind);
    for (POSITION pos = ids.GetStartPosition(); pos;) {
        int nId = 0;
        int nValue = 0;
        ids.GetNextAssoc(pos, nId, nValue);
        const CResourceShared* pPlanEntry = pPlan ? pPlan->GetResourceShareds(nKind).Find(nId) : nullptr;
        const CResourceShared* pCurrentEntry = pCurrent ? pCurrent->GetResourceShareds(nKind).Find(nId) : nullptr;
        const int nRow = AppendRow();
        UpdateItem(nRow, pPlanEntry, pPlanPool, StepOf(pPlan), pCurrentEntry, pCurrentPool, StepOf(pCurrent));
    }
    m_pList->viewport()->update();
}

void CPlanPackResourcePage::FillRow(int nRow, const CResourceShared* pPlan, CResourceReference* pPlanPool,
                                    qint64 nPlanStep, const CResourceShared* pCurrent, CResourceReference* pCurrentPool,
                                    qint64 nCurrentStep, const std::function<QStringList(const SSide&)>& texts)
{
    const int nKind = GetTypeResource();
    const int nValues = m_pList->GetColumnCountExt() - 1;
    QString strId;
    QStringList lines[2];
    const CResourceShared* arrEntries[2] = {pPlan, pCurrent};
    CResourceReference* arrPools[2] = {pPlanPool, pCurrentPool};
    const qint64 arrSteps[2] = {nPlanStep, nCurrentStep};
    for (int n = 0; n < 2; ++n) {
        SSide side;
        side.pEntry = arrEntries[n];
        side.pPool = arrPools[n];
        side.nStep = arrSteps[n];
        if (!side.pEntry) {
            for (int i = 0; i < nValues; ++i)
                lines[n].append(QStringLiteral("-"));
            continue;
        }
        if (!side.pPool) {
            for (int i = 0; i < nValues; ++i)
                lines[n].append(QString());
            continue;
        }
        side.node = side.pPool->GetNodeResource(nKind, side.pEntry->GetId());
        CResourceQuantitys curve;
        side.pEntry->GetQuantitys(nKind, curve, 0, 0);
        QList<QPair<qint64, double>> points;
        for (const CResourceQuantity* pPoint = curve.GetFirst(); pPoint; pPoint = pPoint->m_pNext)
            points.append({pPoint->m_nTime, pPoint->m_dValue});
        side.nDemandSeconds = DemandSeconds(points);
        side.tFirst = points.isEmpty() ? 0 : points.first().first;
        strId = FormatResourceId(side.pEntry->GetId(), side.pPool->m_nStep[nKind]);
        lines[n] = texts(side);
        while (lines[n].size() < nValues)
            lines[n].append(QString());
    }
    m_pList->SetItemString(nRow, 0, strId);
    for (int i = 0; i < nValues; ++i)
        m_pList->SetItemString(nRow, i + 1, TwoLines(lines[0][i], lines[1][i]));
}
