// The cell texts of one Gantt list row. In the variance views three passes fill the cells:
// the baseline element, a line feed, the current element; each difference column holds the
// current minus the baseline value. Only visible columns are computed.
#include "views/GanttListCtrl.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/MultiEditListCtrlExt.h"
#include "foundation/DateTimeText.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "foundation/WeekNumber.h"
#include "platform/InvalidArgException.h"

#include <array>
#include <limits>

namespace
{
using C = CGanttListColumn;
constexpr int nColumns = C::COLUMN_COUNT;
constexpr qint64 nPaymentDelayDay = 28800;
constexpr double dSecondsPerHour = 3600.0;

// Columns that take "-" for a missing element and the line feed of the middle pass.
bool IsSeparated(int c)
{
    switch (c) {
    case 10:
    case 12:
    case 14:
    case 16:
    case 17:
    case 19:
    case 21:
    case 23:
    case 25:
    case 27:
    case 29:
    case 31:
    case 33:
    case 34:
    case 35:
    case 37:
    case 38:
    case 39:
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 47:
    case 49:
    case 51:
    case 53:
    case 55:
    case 57:
    case 59:
    case 61:
    case 62:
    case 63:
    case 70:
    case 71:
        return true;
    default:
        return c >= C::COLUMN_USER_FIELD && c < nColumns;
    }
}

// Separated columns whose two equal lines show as one.
bool IsCollapsed(int c)
{
    switch (c) {
    case 10:
    case 12:
    case 14:
    case 16:
    case 17:
    case 19:
    case 27:
    case 33:
    case 34:
    case 35:
    case 37:
    case 38:
    case 39:
    case 53:
    case 55:
    case 62:
    case 63:
        return true;
    default:
        return false;
    }
}

// One row under construction.
class CRowBuild
{
public:
    CRowBuild(const CMultiEditListCtrlExt& list, int nLevel, qint64 nDurationUnit)
        : m_list(list), m_nLevel(nLevel), m_nDurationUnit(qMax<qint64>(1, nDurationUnit))
    {
        for (int c = 0; c < nColumns; ++c)
            m_arrVisible[size_t(c)] = list.IsColumnVisible(c);
    }

    bool Visible(int c) const { return m_arrVisible[size_t(c)]; }
    void Append(int c, const QString& strText)
    {
        if (Visible(c))
            m_arrText[size_t(c)] += strText;
    }
    void Assign(int c, const QString& strText) { m_arrText[size_t(c)] = strText; }
    // Adds the side's value to the sum of a difference column (sign -1 baseline, +1 current).
    void Sum(int nDifference, double dValue)
    {
        if (m_bVariance && Visible(nDifference))
            m_arrSum[size_t(nDifference)] += m_dSign * dValue;
    }
    void Separate(const QString& strSeparator)
    {
        for (int c = 0; c < nColumns; ++c) {
            if (IsSeparated(c))
                Append(c, strSeparator);
        }
    }
    QString Number(const CShape* pShape) const
    {
        return QString(m_nLevel, QLatin1Char(' ')) + (m_nPass == 0 ? QStringLiteral("?") : pShape->GetNumberText());
    }
    double Units(qint64 t) const { return double(t) / double(m_nDurationUnit); }

    void PackTexts(CPack* pPack);
    void TaskTexts(const QList<CTask*>& listTasks);
    void CommonTexts(const CShape* pFirst);
    void DateTexts(qint64 tStart, qint64 tFinish);
    void ReserveTexts(qint64 tStart, qint64 tFinish, qint64 tEarliest, qint64 tLatest);
    void CostTexts(double dExtra, double dEmployee, double dMaterial, double dMachine, double dAll, double dPayment);
    void Differences(bool bPackRow, bool bOneSided);

    const CMultiEditListCtrlExt& m_list;
    int m_nLevel;
    qint64 m_nDurationUnit;
    int m_nPass = 2;
    double m_dSign = 1.0;
    bool m_bVariance = false;
    std::array<bool, nColumns> m_arrVisible{};
    std::array<QString, nColumns> m_arrText{};
    std::array<double, nColumns> m_arrSum{};
    int m_nAttachment = -1;
    int m_nConflict = -1;
};

void CRowBuild::CommonTexts(const CShape* pFirst)
{
    Assign(C::COLUMN_NUMBER, Number(pFirst));
    Assign(C::COLUMN_NAME, pFirst->m_strName);
    Assign(C::COLUMN_CODE, pFirst->m_strCode);
    Assign(C::COLUMN_UUID, pFirst->m_strUUID);
    Assign(C::COLUMN_NOTES, pFirst->m_strNotes);
    m_nAttachment = -1;
    if (m_nPass != 0) {
        if (!pFirst->m_arrDBDocument.IsEmpty())
            m_nAttachment = 7;
        else if (!pFirst->m_strNotes.isEmpty())
            m_nAttachment = 2;
    }
    for (int n = 0; n < CGanttListCtrl::nUserFields; ++n) {
        if (Visible(C::COLUMN_USER_FIELD + n))
            Append(C::COLUMN_USER_FIELD + n, pFirst->GetUserFieldText(n, true));
    }
}

void CRowBuild::DateTexts(qint64 tStart, qint64 tFinish)
{
    Append(C::COLUMN_START_DATE_TIME, Visible(C::COLUMN_START_DATE_TIME) ? FormatDateTime(tStart) : QString());
    Append(C::COLUMN_START_DATE, Visible(C::COLUMN_START_DATE) ? FormatDate(tStart) : QString());
    Append(C::COLUMN_START_WEEK, Visible(C::COLUMN_START_WEEK) ? FormatWeek(tStart) : QString());
    Append(C::COLUMN_FINISH_DATE_TIME, Visible(C::COLUMN_FINISH_DATE_TIME) ? FormatDateTime(tFinish) : QString());
    Append(C::COLUMN_FINISH_DATE, Visible(C::COLUMN_FINISH_DATE) ? FormatDate(tFinish) : QString());
    Append(C::COLUMN_FINISH_WEEK, Visible(C::COLUMN_FINISH_WEEK) ? FormatWeek(tFinish) : QString());
    Sum(C::COLUMN_START_DIFF, Units(tStart));
    Sum(C::COLUMN_FINISH_DIFF, Units(tFinish));
}

void CRowBuild::ReserveTexts(qint64 tStart, qint64 tFinish, qint64 tEarliest, qint64 tLatest)
{
    if (!g_settings.Builder.bReserve || tEarliest == std::numeric_limits<qint64>::max() || tLatest == 0)
        return;
    Append(C::COLUMN_EARLIEST_START, Visible(C::COLUMN_EARLIEST_START) ? FormatDateTime(tEarliest) : QString());
    Append(C::COLUMN_LATEST_FINISH, Visible(C::COLUMN_LATEST_FINISH) ? FormatDateTime(tLatest) : QString());
    Append(C::COLUMN_START_RESERVE, FormatValueWithUnit(RoundDouble(Units(tStart - tEarliest), 0)));
    Append(C::COLUMN_FINISH_RESERVE, FormatValueWithUnit(RoundDouble(Units(tLatest - tFinish), 0)));
}

void CRowBuild::CostTexts(double dExtra, double dEmployee, double dMaterial, double dMachine, double dAll,
                          double dPayment)
{
    const std::pair<int, double> arrCosts[] = {{C::COLUMN_EXTRA_COST, dExtra},
                                               {C::COLUMN_EMPLOYEE_COST, dEmployee},
                                               {C::COLUMN_MATERIAL_COST, dMaterial},
                                               {C::COLUMN_MACHINE_COST, dMachine},
                                               {C::COLUMN_COST, dAll},
                                               {C::COLUMN_PAYMENT_COST, dPayment}};
    for (const auto& [c, dCost] : arrCosts) {
        Append(c, FormatTwoDecimals(dCost, {}, true));
        Sum(c + 1, dCost);
    }
}

void CRowBuild::PackTexts(CPack* pPack)
{
    CommonTexts(pPack);
    // The conflict icon is worked out only for a shown conflict column (a pack's asks every
    // task below it).
    m_nConflict = m_nPass == 0 || !Visible(C::COLUMN_CONFLICT) ? -1 : pPack->GetConflictImage();
    if (CResourceReference* pReference = pPack->GetReference()) {
        if (Visible(C::COLUMN_CATEGORY))
            Assign(C::COLUMN_CATEGORY, pReference->GetResourceName(6, pPack->m_nCategoryId, 0, 0));
        if (Visible(C::COLUMN_STATUS))
            Assign(C::COLUMN_STATUS, pReference->GetResourceName(7, pPack->m_nStatusId, 0, 0));
        if (Visible(C::COLUMN_CUSTOMER))
            Assign(C::COLUMN_CUSTOMER, pReference->GetResourceName(8, pPack->m_nCustomerId, 0, 0));
    }
    if (Visible(C::COLUMN_PRIORITY))
        Assign(C::COLUMN_PRIORITY, FormatPercentValue(pPack->m_dPriority));
    const std::pair<int, double> arrEfforts[] = {
        {C::COLUMN_LABOUR_INTENSITY, pPack->GetLabourIntensityInUnits()},
        {C::COLUMN_LABOUR_INTENSITY_DONE, pPack->GetLabourIntensityDoneInUnits()},
        {C::COLUMN_LABOUR_INTENSITY_REMAINING, pPack->GetLabourIntensityRemainingInUnits()},
        {C::COLUMN_LABOUR_INTENSITY_COMPENSATOR, pPack->GetLabourIntensityCompensatorInUnits()}};
    for (const auto& [c, dValue] : arrEfforts) {
        Append(c, FormatValueWithUnit(dValue));
        Sum(c + 1, dValue);
    }
    Append(C::COLUMN_DURATION, FormatValueWithUnit(pPack->GetDurationInUnits()));
    DateTexts(pPack->m_timeStart, pPack->m_timeFinish);
    ReserveTexts(pPack->m_timeStart, pPack->m_timeFinish, pPack->m_timeEarliestStart, pPack->m_timeLatestFinish);
    auto cost = [&](bool bExtra, bool bRole, bool bTeam, bool bEmployee, bool bMaterial, bool bMachineRole,
                    bool bMachine, int c) {
        return Visible(c) || Visible(c + 1)
                   ? pPack->GetResourceCost(bExtra, bRole, bTeam, bEmployee, bMaterial, bMachineRole, bMachine)
                   : 0.0;
    };
    CostTexts(cost(true, false, false, false, false, false, false, C::COLUMN_EXTRA_COST),
              cost(false, true, true, true, false, false, false, C::COLUMN_EMPLOYEE_COST),
              cost(false, false, false, false, true, false, false, C::COLUMN_MATERIAL_COST),
              cost(false, false, false, false, false, true, true, C::COLUMN_MACHINE_COST),
              cost(true, true, true, true, true, true, true, C::COLUMN_COST), pPack->GetPaymentCost());
    Append(C::COLUMN_PERCENT, FormatPercentValue(pPack->GetPercent(), {}, 0));
    Sum(C::COLUMN_PERCENT_DIFF, pPack->GetPercent());
    if (Visible(C::COLUMN_EMPLOYEE_BALANCE))
        Append(C::COLUMN_EMPLOYEE_BALANCE, FormatSignedValue(RoundDouble(pPack->GetEmployeeBalance(nullptr, 0), 2)));
    if (Visible(C::COLUMN_MACHINE_BALANCE))
        Append(C::COLUMN_MACHINE_BALANCE, FormatSignedValue(RoundDouble(pPack->GetMachineBalance(nullptr), 2)));
}

void CRowBuild::TaskTexts(const QList<CTask*>& listTasks)
{
    const CTask* pFirst = listTasks.front();
    CommonTexts(pFirst);
    m_nConflict = -1;
    if (m_nPass != 0 && Visible(C::COLUMN_CONFLICT)) {
        for (const CTask* pTask : listTasks)
            m_nConflict = qMax(m_nConflict, pTask->GetConflictImage());
    }
    const CPack* pProject = pFirst->GetProject();
    CResourceReference* pReference = pFirst->GetReference();
    if (pReference && pProject) {
        if (Visible(C::COLUMN_CATEGORY))
            Assign(C::COLUMN_CATEGORY, pReference->GetResourceName(6, pProject->m_nCategoryId, 0, 0));
        if (Visible(C::COLUMN_STATUS))
            Assign(C::COLUMN_STATUS, pReference->GetResourceName(7, pProject->m_nStatusId, 0, 0));
        if (Visible(C::COLUMN_CUSTOMER))
            Assign(C::COLUMN_CUSTOMER, pReference->GetResourceName(8, pFirst->GetCustomerId(), 0, 0));
    }

    // Texts that must agree over the row's tasks, else "...".
    auto agreed = [&listTasks](auto text) {
        const QString strFirst = text(listTasks.front());
        for (const CTask* pTask : listTasks) {
            if (text(pTask) != strFirst)
                return QStringLiteral("...");
        }
        return strFirst;
    };
    const QString strMetric = agreed([](const CTask* p) { return p->GetPhysicalMetric(); });
    const double dNormHours = RoundDouble(pFirst->GetPhysicalNorm() / dSecondsPerHour, 8);
    Append(C::COLUMN_PHYSICAL_METRIC, strMetric);
    Append(C::COLUMN_PHYSICAL_NORM,
           agreed([](const CTask* p) { return FormatValueWithUnit(RoundDouble(p->GetPhysicalNorm() / 3600.0, 8)); }));
    Sum(C::COLUMN_PHYSICAL_NORM_DIFF, dNormHours);
    const double dDelayDays = RoundDouble(double(pFirst->GetPaymentDelay()) / double(nPaymentDelayDay), 2);
    Append(C::COLUMN_PAYMENT_DELAY, agreed([](const CTask* p) {
               return FormatValueWithUnit(RoundDouble(double(p->GetPaymentDelay()) / double(nPaymentDelayDay), 2));
           }));
    Sum(C::COLUMN_PAYMENT_DELAY_DIFF, dDelayDays);
    Append(C::COLUMN_PAYMENT_DATE, agreed([](const CTask* p) {
               const qint64 t = p->GetPaymentDate(true);
               return t == 0 ? QString() : FormatDate(t);
           }));

    double dVolume = 0, dVolumeDone = 0, dVolumeRemaining = 0;
    double dEffort = 0, dEffortDone = 0, dEffortRemaining = 0, dCompensator = 0;
    double dDuration = 0, dDurationDone = 0, dDurationRemaining = 0;
    double arrCost[5] = {};
    double dPayment = 0, dEmployeeBalance = 0, dMachineBalance = 0;
    qint64 tStart = std::numeric_limits<qint64>::max(), tFinish = std::numeric_limits<qint64>::min();
    qint64 tEarliest = std::numeric_limits<qint64>::max(), tLatest = 0;
    bool bSameMetric = true;
    const bool bCosts = Visible(C::COLUMN_EXTRA_COST) || Visible(C::COLUMN_EMPLOYEE_COST) ||
                        Visible(C::COLUMN_MATERIAL_COST) || Visible(C::COLUMN_MACHINE_COST) ||
                        Visible(C::COLUMN_COST) || m_bVariance;
    for (const CTask* pTask : listTasks) {
        bSameMetric = bSameMetric && pTask->GetPhysicalMetric() == pFirst->GetPhysicalMetric();
        if (bSameMetric) {
            const double dOwn = pTask->GetResource().GetPhysicalVolume();
            dVolume += RoundDouble(dOwn, 2);
            dVolumeDone += RoundDouble(pTask->GetPercent() * dOwn, 2);
            dVolumeRemaining += RoundDouble(dOwn - pTask->GetPercent() * dOwn, 2);
        }
        dEffort += pTask->GetLabourIntensityInUnits();
        dEffortDone += pTask->GetLabourIntensityDoneInUnits();
        dEffortRemaining += pTask->GetLabourIntensityRemainingInUnits();
        dCompensator += pTask->GetLabourIntensityCompensatorInUnits();
        dDuration += pTask->GetDurationInUnits();
        dDurationDone += pTask->GetDurationDoneInUnits();
        dDurationRemaining += pTask->GetDurationInUnits() - pTask->GetDurationDoneInUnits();
        tStart = qMin(tStart, pTask->m_timeStart);
        tFinish = qMax(tFinish, pTask->m_timeFinish);
        if (pTask->m_timeEarliestStart != std::numeric_limits<qint64>::max() && pTask->m_timeLatestFinish != 0) {
            tEarliest = qMin(tEarliest, pTask->m_timeEarliestStart);
            tLatest = qMax(tLatest, pTask->m_timeLatestFinish);
        }
        if (bCosts) {
            arrCost[0] += pTask->GetResourceCost(true, false, false, false, false, false, false);
            arrCost[1] += pTask->GetResourceCost(false, true, true, true, false, false, false);
            arrCost[2] += pTask->GetResourceCost(false, false, false, false, true, false, false);
            arrCost[3] += pTask->GetResourceCost(false, false, false, false, false, true, true);
            arrCost[4] += pTask->GetResourceCost(true, true, true, true, true, true, true);
        }
        dPayment += pTask->GetPaymentCost();
        if (Visible(C::COLUMN_EMPLOYEE_BALANCE))
            dEmployeeBalance += pTask->GetEmployeeBalance(nullptr, 0);
        if (Visible(C::COLUMN_MACHINE_BALANCE))
            dMachineBalance += pTask->GetMachineBalance(nullptr);
    }
    const QString strDots = QStringLiteral("...");
    const bool bDots = strMetric == strDots;
    const std::pair<int, double> arrVolumes[] = {{C::COLUMN_PHYSICAL_VOLUME, dVolume},
                                                 {C::COLUMN_PHYSICAL_VOLUME_DONE, dVolumeDone},
                                                 {C::COLUMN_PHYSICAL_VOLUME_REMAINING, dVolumeRemaining}};
    for (const auto& [c, dValue] : arrVolumes) {
        Append(c, bDots ? strDots : FormatValueWithUnit(RoundDouble(dValue, 2)));
        Sum(c + 1, RoundDouble(dValue, 2));
    }
    const std::pair<int, double> arrWork[] = {{C::COLUMN_LABOUR_INTENSITY, dEffort},
                                              {C::COLUMN_LABOUR_INTENSITY_DONE, dEffortDone},
                                              {C::COLUMN_LABOUR_INTENSITY_REMAINING, dEffortRemaining},
                                              {C::COLUMN_LABOUR_INTENSITY_COMPENSATOR, dCompensator},
                                              {C::COLUMN_DURATION, dDuration},
                                              {C::COLUMN_DURATION_DONE, dDurationDone},
                                              {C::COLUMN_DURATION_REMAINING, dDurationRemaining}};
    for (const auto& [c, dValue] : arrWork) {
        Append(c, FormatValueWithUnit(dValue));
        if (c != C::COLUMN_LABOUR_INTENSITY_COMPENSATOR)
            Sum(c + 1, dValue);
    }
    DateTexts(tStart, tFinish);
    ReserveTexts(tStart, tFinish, tEarliest, tLatest);
    CostTexts(arrCost[0], arrCost[1], arrCost[2], arrCost[3], arrCost[4], dPayment);

    double dPercent = pFirst->GetPercent();
    if (listTasks.size() > 1)
        dPercent = dEffort > 0 ? dEffortDone / dEffort : dDuration > 0 ? dDurationDone / dDuration : 0.0;
    Append(C::COLUMN_PERCENT, FormatPercentValue(dPercent, {}, 2));
    Sum(C::COLUMN_PERCENT_DIFF, dPercent);
    if (Visible(C::COLUMN_PREDECESSORS))
        Append(C::COLUMN_PREDECESSORS, pFirst->GetPreviousText());
    if (Visible(C::COLUMN_SUCCESSORS))
        Append(C::COLUMN_SUCCESSORS, pFirst->GetNextText());
    for (int nKind = 0; nKind < 6; ++nKind) {
        if (!Visible(C::COLUMN_RESOURCE_ROLE + nKind))
            continue;
        CTasks listResourceTasks;
        for (CTask* pTask : listTasks)
            listResourceTasks.AddTail(pTask);
        QString strResources;
        listResourceTasks.GetResourcesText(strResources, TYPERESOURCE(nKind));
        Assign(C::COLUMN_RESOURCE_ROLE + nKind, strResources);
    }
    Append(C::COLUMN_EMPLOYEE_BALANCE, FormatSignedValue(RoundDouble(dEmployeeBalance, 2)));
    Append(C::COLUMN_MACHINE_BALANCE, FormatSignedValue(RoundDouble(dMachineBalance, 2)));
}

void CRowBuild::Differences(bool bPackRow, bool bOneSided)
{
    for (int c = 0; c < nColumns; ++c) {
        if (IsCollapsed(c))
            m_arrText[size_t(c)] = CollapseRepeatedLine(m_arrText[size_t(c)]);
    }
    if (bOneSided)
        m_arrSum.fill(0.0);
    struct SDifference {
        int nColumn;
        int nDecimals;
        bool bCost;
    };
    static constexpr SDifference arrDifferences[] = {
        {11, 2, false}, {13, 2, false}, {15, 2, false}, {18, 2, false}, {20, 2, false}, {22, 2, false}, {24, 2, false},
        {26, 2, false}, {28, 0, false}, {30, 2, false}, {32, 2, false}, {36, 0, false}, {40, 0, false}, {46, 2, true},
        {48, 2, true},  {50, 2, true},  {52, 2, true},  {54, 2, true},  {56, 2, false}, {58, 2, true},  {60, 0, false}};
    for (const SDifference& difference : arrDifferences) {
        const int c = difference.nColumn;
        if (!Visible(c))
            continue;
        if ((c == 26 && !bPackRow) || ((c == 28 || c == 30 || c == 32) && bPackRow))
            continue;
        double dValue = RoundDouble(m_arrSum[size_t(c)], difference.nDecimals);
        if (c == 56)
            dValue *= 100.0;
        m_arrText[size_t(c)] = difference.bCost ? FormatSignedTwoDecimals(dValue) : FormatSignedDouble(dValue);
    }
}
} // namespace

void CGanttListCtrl::SetShape(int nLevel, int nRow, CPack* pPlanPack, CPack* pPack, CTask* pPlanTask, CTask* pTask,
                              const CTasks* pPlanTasks, const CTasks* pTasks)
{
    CTraceScope trace(u"CGanttListCtrl::SetShape", 6000, 7000);
    CMultiEditListCtrlExt& list = *m_pList;
    if (nRow < 0 || nRow >= list.GetRowCount())
        throw CInvalidArgException(QStringLiteral("row %1").arg(nRow));
    const CBase* pBase = GetBase();
    const CConfig* pMainConfig = pBase && pBase->m_pMainPack ? pBase->m_pMainPack->GetConfig() : nullptr;
    CRowBuild row(list, qMax(0, nLevel), pMainConfig ? pMainConfig->GetDurationUnit() : 86400);
    row.m_bVariance = IsVarianceKind();
    const bool bPackRow = pPlanPack || pPack;

    auto taskList = [](CTask* pSingle, const CTasks* pList) {
        QList<CTask*> listTasks;
        if (pSingle)
            listTasks.append(pSingle);
        else if (pList) {
            for (CTask* p : *pList)
                listTasks.append(p);
        }
        return listTasks;
    };
    const QList<CTask*> listPlan = taskList(pPlanTask, pPlanTasks);
    const QList<CTask*> listCurrent = taskList(pTask, pTasks);

    const QList<int> arrPasses = row.m_bVariance ? QList<int>{0, 1, 2} : QList<int>{2};
    for (int nPass : arrPasses) {
        row.m_nPass = nPass;
        row.m_dSign = nPass == 0 ? -1.0 : 1.0;
        if (nPass == 1) {
            row.Separate(QStringLiteral("\n"));
            continue;
        }
        if (bPackRow) {
            CPack* pSide = nPass == 0 ? pPlanPack : pPack;
            if (pSide)
                row.PackTexts(pSide);
            else
                row.Separate(QStringLiteral("-"));
            continue;
        }
        const QList<CTask*>& listSide = nPass == 0 ? listPlan : listCurrent;
        if (listSide.isEmpty())
            row.Separate(QStringLiteral("-"));
        else
            row.TaskTexts(listSide);
    }
    if (row.m_bVariance) {
        const bool bOneSided = bPackRow ? (!pPlanPack != !pPack) : (listPlan.isEmpty() != listCurrent.isEmpty());
        row.Differences(bPackRow, bOneSided);
    }

    quint64 nData = 0;
    if (bPackRow)
        nData = pPack ? quint64(pPack->m_nId) : 0;
    else if (!listCurrent.isEmpty())
        nData = quint64(listCurrent.front()->m_nId);
    else if (!listPlan.isEmpty())
        nData = quint64(listPlan.front()->m_nId);

    bool bChanged = list.GetItemData(nRow) != nData;
    const int arrImages[2] = {row.m_nAttachment, row.m_nConflict};
    for (int k = 0; k < 2 && !bChanged; ++k) {
        const int c = COLUMN_ATTACHMENT + k;
        bChanged = row.Visible(c) && list.GetItemValue(nRow, c) != arrImages[k];
    }
    for (int c = 0; c < nColumns && !bChanged; ++c)
        bChanged = row.Visible(c) && list.GetItemString(nRow, c) != row.m_arrText[size_t(c)];
    if (!bChanged)
        return;
    ++m_nWrittenRows;
    list.SetItemData(nRow, nData);
    for (int k = 0; k < 2; ++k) {
        if (row.Visible(COLUMN_ATTACHMENT + k))
            list.SetItemValue(nRow, COLUMN_ATTACHMENT + k, arrImages[k]);
    }
    for (int c = 0; c < nColumns; ++c) {
        if (row.Visible(c) || c >= COLUMN_USER_FIELD)
            list.SetItemString(nRow, c, row.m_arrText[size_t(c)]);
    }
    // A row written while the list draws or reads it needs no redraw of its own.
    if (!m_bFillingRow)
        list.RedrawItems(nRow, nRow);
}
