// The rows of the resource-table list: node rows of the resource structure, task lines
// and provider rows below open nodes, their texts, and the open-row keys.
#include "BaseCalss/calendar/CostExeprions.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/capacity/ResourceNode.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/MultiEditListCtrlExt.h"
#include "foundation/DateTimeText.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "views/EmptyViewHint.h"
#include "views/TableListCtrl.h"
#include "views/ViewMessages.h"

namespace
{
// 2 decimals, halves away from zero.
QString Decimals2(double x)
{
    return DoubleToText(RoundDouble(x, 2));
}

QString DateText(qint64 t)
{
    return FormatDate(t, u"%d.%m.%y").left(25);
}

// The pool's cost rate of an item at a time: the base rate times the factor of its last
// dated step at or before the time.
double CostRateAt(CResourceReference* pPool, int nKind, int nId, qint64 t)
{
    if (!pPool)
        return 0.0;
    const CCostExeprions* pCosts = pPool->GetCostExeptions(nKind, nId);
    return pCosts ? pCosts->GetCostAt(t) : 0.0;
}

void ResetRows(CMapResourceNode2D& m)
{
    QList<CResourceNode*> nodes;
    m.GetNodes(nodes);
    for (CResourceNode* pNode : nodes) {
        pNode->m_nRow = -1;
        ResetRows(pNode->m_children);
    }
}

CPack* FindPackOrRoot(CPack* pRoot, qint64 nId)
{
    if (!pRoot)
        return nullptr;
    return pRoot->m_nId == nId ? pRoot : pRoot->GetPackById(nId);
}

// The project of a task: its ancestor directly below the root.
const CPack* ProjectOf(const CTask& task, const CPack* pRoot)
{
    const CPack* pParent = task.m_pParent;
    if (!pParent || pParent == pRoot)
        return pRoot;
    while (pParent->m_pParent && pParent->m_pParent != pRoot)
        pParent = pParent->m_pParent;
    return pParent;
}
} // namespace

QString CTableListCtrl::PercentText(double x)
{
    double p = RoundDouble(x * 100, 1);
    if (p == 100 && x < 1 && RoundDouble(x, 10) < 1)
        p = double(qint64(x * 1000) / 10);
    return DoubleToText(p);
}

qint64 CTableListCtrl::EffortUnitSeconds() const
{
    const CBase* pBase = GetBase();
    const qint64 n = pBase && pBase->m_pMainPack ? pBase->m_pMainPack->GetVolumeUnitSeconds() : 3600;
    return n > 0 ? n : 1;
}

qint64 CTableListCtrl::DurationUnitSeconds() const
{
    const CBase* pBase = GetBase();
    const qint64 n = pBase && pBase->m_pMainPack ? pBase->m_pMainPack->GetDurationUnitSeconds() : 3600;
    return n > 0 ? n : 1;
}

CResourceNode* CTableListCtrl::GetNodeOfRow(int nRow) const
{
    if (!IsNodeRow(nRow))
        return nullptr;
    return reinterpret_cast<CResourceNode*>(quintptr(m_pList->GetItemData(nRow)));
}

bool CTableListCtrl::IsNodeRow(int nRow) const
{
    return nRow >= 0 && nRow < m_pList->GetRowCount() && m_pList->GetColumnCountExt() > 0 &&
           m_pList->GetItemValue(nRow, 0) != -1;
}

int CTableListCtrl::GetOpenState(int nRow) const
{
    if (!IsNodeRow(nRow))
        return -1;
    return m_pList->GetItemValue(nRow, 0) == 1 ? 1 : 0;
}

int CTableListCtrl::GetRowOfNode(const CResourceNode* pNode) const
{
    if (!pNode || pNode->m_nRow < 0 || GetNodeOfRow(pNode->m_nRow) != pNode)
        return -1;
    return pNode->m_nRow;
}

QString CTableListCtrl::GetRowKey(int nRow) const
{
    const CMultiEditListCtrlExt& list = *m_pList;
    if (nRow < 0 || nRow >= list.GetRowCount())
        return QString();
    QStringList parts;
    int nIndent = list.GetItemIndent(nRow);
    parts.prepend(list.GetItemString(nRow, 0));
    for (int r = nRow - 1; r >= 0 && nIndent > 0; --r) {
        const int n = list.GetItemIndent(r);
        if (n < nIndent && IsNodeRow(r)) {
            parts.prepend(list.GetItemString(r, 0));
            nIndent = n;
        }
    }
    QString strKey = parts.join(QString());
    strKey.replace(u' ', u'_');
    return strKey;
}

QString CTableListCtrl::NodeIdText(const CMapResourceNode2D& m, const CResourceNode& node) const
{
    const CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    const int k = m.m_nLevelKind;
    if (k == 9) {
        const CPack* pPack = FindPackOrRoot(pRoot, node.m_nKey);
        return pPack ? pPack->GetNumberText() : QString();
    }
    CResourceReference* pPool = pRoot ? pRoot->GetReference() : nullptr;
    const int nBase = pPool && k >= 0 && k < 9 ? pPool->m_nStep[k] : 0;
    QString strText = node.m_nKey == 0 || node.m_nKey == -1 ? QStringLiteral("?")
                                                              : FormatResourceId(int(node.m_nKey), nBase);
    if (node.m_pInfo && node.m_pInfo->m_nSequence != -1)
        strText += QStringLiteral("-%1").arg(node.m_pInfo->m_nSequence);
    return strText;
}

void CTableListCtrl::SetUnitTexts()
{
    const CConfig* pConfig = GetConfig();
    if (!pConfig)
        return;
    CMultiEditListCtrlExt& list = *m_pList;
    const int K = GetMainKind();
    const int v = qBound(0, pConfig->m_nScalePosVolume, CSettings::nUnitTexts - 1);
    const int d = qBound(0, pConfig->m_nScalePosDuration, CSettings::nUnitTexts - 1);
    auto setMetric = [&list](int nColumn, const QString& strUnit) {
        if (CVelmoraxListCtrlExt::CColumn* pColumn = list.GetColumn(nColumn))
            pColumn->m_strMetric = strUnit;
    };
    const QString strEmployee = g_settings.strUnitTexts[1][v];
    const QString strMachine = g_settings.strUnitTexts[2][v];
    if (K == 0 || K == 2) {
        for (int nColumn : {COLUMN_VOLUME, COLUMN_BALANCE, COLUMN_CAPACITY, COLUMN_OVERLOAD})
            setMetric(nColumn, strEmployee);
    } else if (K == 4) {
        for (int nColumn : {COLUMN_VOLUME, COLUMN_BALANCE, COLUMN_CAPACITY})
            setMetric(nColumn, strMachine);
    }
    setMetric(COLUMN_RATE, K == 3 ? g_settings.Editor.strCostMetric
                                  : FormatResourceString(25960, g_settings.Editor.strCostMetric));
    setMetric(COLUMN_COST, g_settings.Editor.strCostMetric);
    setMetric(COLUMN_VOLUME_DIFFERENCE, strEmployee);
    setMetric(COLUMN_DURATION, g_settings.strUnitTexts[0][d]);
    setMetric(COLUMN_SHARE, QStringLiteral("%"));
    setMetric(COLUMN_UTILIZATION, QStringLiteral("%"));
    list.UpdateColumnTooltips();
    const CBase* pBase = GetBase();
    const CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    if (!pRoot)
        return;
    for (int n = 0; n < nUserFields; ++n) {
        QString strTitle = pRoot->m_strUserFieldName[n];
        if (strTitle.isEmpty())
            strTitle = FormatResourceString(25975, n + 1);
        CVelmoraxListCtrlExt::CColumn* pColumn = list.GetColumn(COLUMN_USER_FIELD + n);
        if (pColumn && pColumn->m_strTitle != strTitle)
            list.SetColumnTitle(COLUMN_USER_FIELD + n, strTitle);
    }
}

// --- reload ---

void CTableListCtrl::Reload()
{
    CTraceScope trace(u"CTableListCtrl::Reload");
    CBaseListCtrl::Reload();
    if (m_bReload)
        return;
    CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pMainPack)
        return;
    m_bReload = true;
    CMultiEditListCtrlExt& list = *m_pList;
    const int h = GetKindRowHeight();
    const int nTop = VerticalOrigin() / h;

    // The selected row's path: its text, then its ancestors' up to level 0.
    QStringList path;
    const int nSelected = list.GetSelectedItem();
    if (nSelected >= 0 && nSelected < list.GetRowCount()) {
        int nIndent = list.GetItemIndent(nSelected);
        path.append(list.GetItemString(nSelected, 0));
        for (int r = nSelected - 1; r >= 0 && nIndent > 0; --r) {
            if (list.GetItemIndent(r) == nIndent - 1) {
                path.append(list.GetItemString(r, 0));
                --nIndent;
            }
        }
    }

    list.setUpdatesEnabled(false);
    list.EndEdit(false);
    list.DeleteAllItems();
    SetUnitTexts();
    if (CResourceInfos* pInfos = pBase->m_pResourceInfos) {
        ResetRows(pInfos->m_mapResourceNodes);
        ReloadLevel(pInfos->m_mapResourceNodes, 0, -1);
    }

    const CConfig* pConfig = GetConfig();
    const int nRowHeight = pConfig ? pConfig->GetRowHeight(GetTypeCtrl()) : list.GetRowHeight();
    if (nRowHeight != list.GetRowHeight())
        list.SetRowHeight(nRowHeight);
    LOGFONTW font = g_settings.Calendar.logfont;
    font.lfHeight = int(double(font.lfHeight) * GetDisplayScale());
    list.SetFontRecord(font);
    list.setUpdatesEnabled(true);
    list.SetItemCountEx(list.GetRowCount());
    UpdateEmptyHint();
    if (list.GetTopIndex() != nTop) {
        list.Scroll((nTop - list.GetTopIndex()) * list.GetRowHeight());
        if (list.GetTopIndex() != nTop)
            SyncChartScroll();
    }

    // Find the selected row again, outermost ancestor first.
    if (!path.isEmpty()) {
        qsizetype i = path.size() - 1;
        for (int r = 0; r < list.GetRowCount() && i >= 0; ++r) {
            if (list.GetItemString(r, 0) != path[i])
                continue;
            if (i == 0) {
                list.SetSelectedItem(r);
                list.EnsureVisible(r, true);
                m_nCurrentItem = r;
                SelectItem(r);
                break;
            }
            --i;
        }
    }
    SendToWindow(WM_VIEW_UPDATESCROLLRANGE);
    list.update();
    m_bReload = false;
}

void CTableListCtrl::UpdateEmptyHint()
{
    // The capacity views list roles only: a project staffed with people alone shows none.
    constexpr unsigned nIdsEmptyEmployeeCapacity = 27103;
    constexpr unsigned nIdsEmptyMachineCapacity = 27104;
    const int nKind = GetCapacityKind();
    if (nKind != 2 && nKind != 5)
        return;
    if (!m_pEmptyHint)
        m_pEmptyHint = new CEmptyViewHint(m_pList->viewport());
    m_pEmptyHint->Update(m_pList->GetRowCount() == 0,
                         LoadResourceString(nKind == 2 ? nIdsEmptyEmployeeCapacity : nIdsEmptyMachineCapacity));
}

void CTableListCtrl::ReloadLevel(CMapResourceNode2D& m, int nLevel, qint64 nFilter)
{
    CTraceScope trace(u"CTableListCtrl::Reload");
    CBase* pBase = GetBase();
    CPack* pRoot = pBase->m_pMainPack;
    const CControlConfig* pLayout = pBase->GetControlConfig(false);
    const int k = m.m_nLevelKind;
    if (m.IsEmpty() || !pLayout)
        return;
    const int nSort = k >= 0 && k < CControlConfig::nSortItems ? pLayout->m_arrSortItem[k] : 0;
    m.BuildSortedRows(nSort, !(nSort == 5 || nSort == 6), pRoot, pRoot->GetReference());
    QList<CResourceNode*> nodes;
    m.GetSortedNodes(nodes);
    CMultiEditListCtrlExt& list = *m_pList;
    for (CResourceNode* pNode : nodes) {
        const int nRow = list.AppendItem();
        FillNodeRow(nRow, *pNode, nLevel, nFilter);
        // The open state from the remembered keys.
        const QString strKey = GetRowKey(nRow);
        const bool bOpen = pLayout->m_lstOpenItems.Find(strKey) >= 0;
        pNode->m_nExpanded = bOpen ? 1 : 0;
        list.SetItemValue(nRow, 0, bOpen ? 1 : 0);
        list.SetItemData(nRow, quint64(quintptr(pNode)));
        pNode->m_nRow = nRow;
        if (bOpen && pNode->m_pInfo) {
            if (pLayout->m_bShowItemTaskChart || pLayout->m_bShowItemTaskValue)
                AppendTaskLines(*pNode->m_pInfo, nLevel);
            if (pLayout->m_bShowItemCapacity && (GetCapacityKind() == 2 || GetCapacityKind() == 5))
                AppendProviderRows(*pNode->m_pInfo, nLevel);
        }
        if (bOpen) {
            const int nKind = pNode->m_nLevelKind;
            ReloadLevel(pNode->m_children, nLevel + 1, nKind == 0 || nKind == 4 ? pNode->m_nKey : -1);
        }
    }
}

void CTableListCtrl::FillNodeRow(int nRow, CResourceNode& node, int nLevel, qint64 nFilter)
{
    CBase* pBase = GetBase();
    CPack* pRoot = pBase->m_pMainPack;
    CResourceReference* pPool = pRoot->GetReference();
    CResourceInfos* pInfos = pBase->m_pResourceInfos;
    CMultiEditListCtrlExt& list = *m_pList;
    const int k = node.m_nLevelKind;
    const int K = GetMainKind();
    const int V = GetTypeCtrl();
    const bool G = pBase->IsGroupingActive();
    const QString strIndent(nLevel, u' ');
    const qint64 nEffort = EffortUnitSeconds();
    const qint64 nDurationUnit = DurationUnitSeconds();
    CPack* pProject = nullptr;

    if (k != 9) {
        // Column 0 takes the id text; the parent map's kind is the node's own.
        CMapResourceNode2D dummy;
        dummy.m_nLevelKind = k;
        list.SetItemString(nRow, COLUMN_NUMBER, strIndent + NodeIdText(dummy, node));
        if (node.m_nKey == 0 || node.m_nKey == -1) {
            list.SetItemString(nRow, COLUMN_NAME, LoadResourceString(26216 + unsigned(qBound(0, k, 8))));
        } else if (pPool) {
            const int nId = int(node.m_nKey);
            const bool bGroupName = k == 2 || ((k == 0 || k == 1 || k == 4 || k == 5) && k == K && G);
            list.SetItemString(nRow, COLUMN_NAME, bGroupName ? pPool->GetResourceGroupName(k, nId)
                                                             : pPool->GetResourceName(k, nId, 0, 0));
            list.SetItemString(nRow, COLUMN_CODE, pPool->GetResourceCode(k, nId));
            if (!G && k == 2) {
                list.SetItemString(nRow, COLUMN_TEAM, pPool->GetResourceName(1, pPool->GetTeamId(2, nId), 0, 0));
                list.SetItemString(nRow, COLUMN_EMPLOYEE_ROLE,
                                   pPool->GetResourceName(0, pPool->GetEmployeeRoleId(2, nId), 0, 0));
            } else if (!G && k == 5) {
                list.SetItemString(nRow, COLUMN_TEAM, pPool->GetResourceName(1, pPool->GetTeamId(5, nId), 0, 0));
                list.SetItemString(nRow, COLUMN_MACHINE_ROLE,
                                   pPool->GetResourceName(4, pPool->GetMachineRoleId(5, nId), 0, 0));
            }
        }
    } else {
        pProject = FindPackOrRoot(pRoot, node.m_nKey);
        if (pProject) {
            list.SetItemString(nRow, COLUMN_NUMBER, strIndent + pProject->GetNumberText());
            list.SetItemString(nRow, COLUMN_NAME, pProject->GetName());
            list.SetItemString(nRow, COLUMN_CODE, pProject->GetCode());
            list.SetItemString(nRow, COLUMN_PRIORITY, DoubleToText(pProject->GetPriority() * 100));
            if (pPool) {
                list.SetItemString(nRow, COLUMN_CATEGORY, pPool->GetResourceName(6, pProject->GetCategoryId(), 0, 0));
                list.SetItemString(nRow, COLUMN_STATUS, pProject->GetStatusId() > 0
                                                            ? pPool->GetResourceName(7, pProject->GetStatusId(), 0, 0)
                                                            : QString());
            }
            list.SetItemString(nRow, COLUMN_START_DATE_TIME, FormatDateTime(pProject->GetStartTime()));
            list.SetItemString(nRow, COLUMN_START_DATE, DateText(pProject->GetStartTime()));
            list.SetItemString(nRow, COLUMN_FINISH_DATE_TIME, FormatDateTime(pProject->GetFinishTime()));
            list.SetItemString(nRow, COLUMN_FINISH_DATE, DateText(pProject->GetFinishTime()));
            list.SetItemString(nRow, COLUMN_DURATION,
                               Decimals2(double(pProject->GetDuration()) / double(nDurationUnit)));
            for (int n = 0; n < nUserFields; ++n)
                list.SetItemString(nRow, COLUMN_USER_FIELD + n, pProject->GetUserFieldText(n, true));
        }
    }

    if (k != 9) {
        const qint64 tStart = node.GetEarliestStart();
        const qint64 tFinish = node.GetLatestFinish();
        if (tFinish >= tStart) {
            list.SetItemString(nRow, COLUMN_START_DATE_TIME, FormatDateTime(tStart));
            list.SetItemString(nRow, COLUMN_START_DATE, DateText(tStart));
            list.SetItemString(nRow, COLUMN_FINISH_DATE_TIME, FormatDateTime(tFinish));
            list.SetItemString(nRow, COLUMN_FINISH_DATE, DateText(tFinish));
        }
        list.SetItemString(nRow, COLUMN_DURATION, Decimals2(double(node.GetDemandDuration()) / double(nDurationUnit)));
    }

    // Sums over the project's entries at the project level.
    auto projectSum = [&](double (*fnValue)(const CResourceInfo&), bool bFilter) {
        double dSum = 0.0;
        if (!pInfos)
            return dSum;
        for (const CResourceInfo* pInfo : *pInfos) {
            if (pInfo->m_pProjectGroup != pProject || !pProject)
                continue;
            if (bFilter && nFilter != -1 && pInfo->m_nResourceId != nFilter)
                continue;
            dSum += fnValue(*pInfo);
        }
        return dSum;
    };
    const double D = k == 9 ? projectSum([](const CResourceInfo& i) { return i.m_dTotalVolume; }, false)
                            : node.GetTasksVolume();
    list.SetItemString(nRow, COLUMN_VOLUME,
                       K == 3 ? DoubleToText(D) : Decimals2(D / double(nEffort)));
    const double A = k == 9 ? projectSum([](const CResourceInfo& i) { return i.m_dOverloadVolume; }, true)
                            : node.GetOverloadVolume();
    if (A > 0) {
        QString strText = FormatSignedValue(RoundDouble(A / double(nEffort), 2));
        if (V != 12 && V != 13 && D - A != 0)
            strText += QStringLiteral(" (%1%)").arg(qRound64(A / (D - A) * 100) + 100);
        list.SetItemString(nRow, COLUMN_OVERLOAD, strText);
    }
    list.SetItemString(nRow, COLUMN_COST, FormatTwoDecimals(node.GetTotalCost(), {}, true));
    list.SetItemString(nRow, COLUMN_UTILIZATION, PercentText(node.GetUnitsRatio()));
    list.SetItemString(nRow, COLUMN_COUNT, DoubleToText(RoundDouble(node.GetCountRatio(), 1)));
    if (GetCapacityKind() != 6) {
        const double dVolume = k == 9 ? projectSum([](const CResourceInfo& i) { return i.GetVolume(0, INT64_MAX); }, true)
                                      : node.GetTotalVolume();
        if (dVolume > 0 && D > 0)
            list.SetItemString(nRow, COLUMN_CAPACITY, QStringLiteral("%1 (%2%)")
                                                          .arg(Decimals2(-dVolume / double(nEffort)))
                                                          .arg(qRound64(dVolume / D * 100)));
    }
    if (const CResourceInfo* pInfo = node.m_pInfo) {
        list.SetItemString(nRow, COLUMN_PROJECT, pInfo->m_pProjectGroup ? pInfo->m_pProjectGroup->GetName() : QString());
        list.SetItemString(nRow, COLUMN_UNIT, pInfo->m_strUnit);
        QString strRate = FormatTwoDecimals(pInfo->m_dLowestCostRate, {}, true);
        if (pInfo->m_dHighestCostRate != pInfo->m_dLowestCostRate)
            strRate += QStringLiteral(" - ") + FormatTwoDecimals(pInfo->m_dHighestCostRate, {}, true);
        list.SetItemString(nRow, COLUMN_RATE, strRate);
    }
}

void CTableListCtrl::AppendTaskLines(const CResourceInfo& info, int nLevel)
{
    CBase* pBase = GetBase();
    CPack* pRoot = pBase->m_pMainPack;
    CResourceReference* pPool = pRoot->GetReference();
    const CControlConfig* pLayout = pBase->GetControlConfig(false);
    CMultiEditListCtrlExt& list = *m_pList;
    const int nPerLine = (pLayout->m_bShowItemTaskChart ? 1 : 0) + (pLayout->m_bShowItemTaskValue ? 1 : 0);
    const int K = GetMainKind();
    const bool G = pBase->IsGroupingActive();
    const QString strIndent(nLevel, u' ');
    if (pLayout->m_bGroupTask) {
        for (int i = 0; i < info.m_taskInfos.m_nLanes * nPerLine; ++i) {
            const int nRow = list.AppendItem();
            list.SetItemValue(nRow, 0, -1);
            list.SetItemData(nRow, quint64(-1));
            list.SetItemString(nRow, COLUMN_NUMBER, QStringLiteral(" -//-"));
        }
        return;
    }
    // The working filter of the balance column.
    CResourceFilter filter;
    if (const CResourceFilter* pViewFilter = pBase->GetFilter())
        filter = *pViewFilter;
    for (int nKind = 0; nKind <= 5; ++nKind)
        filter.SelectAll(nKind, 0);
    const bool bShared = info.m_nSequence != -1;
    for (const CTaskInfo* T : info.m_taskInfos) {
        const CTask* X = T->m_pTask;
        if (!X)
            continue;
        const CPack* pTaskRoot = X->m_pParent;
        while (pTaskRoot && pTaskRoot->m_pParent)
            pTaskRoot = pTaskRoot->m_pParent;
        const qint64 nEffort = qMax<qint64>(1, pTaskRoot ? pTaskRoot->GetVolumeUnitSeconds() : EffortUnitSeconds());
        const qint64 nDurationUnit =
            qMax<qint64>(1, pTaskRoot ? pTaskRoot->GetDurationUnitSeconds() : DurationUnitSeconds());
        for (int i = 0; i < nPerLine; ++i) {
            const int nRow = list.AppendItem();
            list.SetItemValue(nRow, 0, -1);
            list.SetItemData(nRow, quint64(X->m_nId));
            list.SetItemString(nRow, COLUMN_NUMBER, strIndent + X->GetNumberText());
            list.SetItemString(nRow, COLUMN_NAME, X->GetName());
            list.SetItemString(nRow, COLUMN_CODE, X->GetCode());
            if (pPool) {
                list.SetItemString(nRow, COLUMN_CATEGORY, pPool->GetResourceName(6, X->GetCategoryId(), 0, 0));
                list.SetItemString(nRow, COLUMN_STATUS,
                                   X->GetStatusId() > 0 ? pPool->GetResourceName(7, X->GetStatusId(), 0, 0) : QString());
            }
            list.SetItemString(nRow, COLUMN_DURATION, Decimals2(double(X->GetDuration()) / double(nDurationUnit)));
            list.SetItemString(nRow, COLUMN_START_DATE_TIME, FormatDateTime(X->GetStartTime()));
            list.SetItemString(nRow, COLUMN_START_DATE, DateText(X->GetStartTime()));
            list.SetItemString(nRow, COLUMN_FINISH_DATE_TIME, FormatDateTime(X->GetFinishTime()));
            list.SetItemString(nRow, COLUMN_FINISH_DATE, DateText(X->GetFinishTime()));
            list.SetItemString(nRow, COLUMN_SHARE, DoubleToText(RoundDouble(T->m_dEfficiency * 100, 2)));
            list.SetItemString(nRow, COLUMN_UNIT, info.m_strUnit);
            list.SetItemLong(nRow, COLUMN_COUNT, T->m_nQuantity);
            if (T->m_nValue1 != 0)
                list.SetItemString(nRow, COLUMN_VOLUME_DIFFERENCE, Decimals2(double(T->m_nValue1) / double(nEffort)));
            if (pPool) {
                if (T->m_nSubstitute)
                    list.SetItemString(nRow, COLUMN_RELATED_1, pPool->GetResourceGroupName(K, T->m_nSubstitute));
                if (T->m_nSubstitutionId)
                    list.SetItemString(nRow, COLUMN_RELATED_2, pPool->GetResourceGroupName(K, T->m_nSubstitutionId));
            }
            for (int n = 0; n < nUserFields; ++n)
                list.SetItemString(nRow, COLUMN_USER_FIELD + n, X->GetUserFieldText(n, true));
            if (const CPack* pProject = ProjectOf(*X, pRoot))
                list.SetItemString(nRow, COLUMN_PROJECT, pProject->GetName());

            QString U = PercentText(T->m_dUnits) + (bShared ? QStringLiteral("'") : QString());
            const double r = bShared ? info.m_dLowestCostRate : CostRateAt(pPool, K, T->m_nResourceId, X->GetStartTime());
            QString R = FormatTwoDecimals(r, {}, true);
            QString W = K == 3 ? DoubleToText(T->m_dVolume) : Decimals2(T->m_dVolume / double(nEffort));
            QString strCost = FormatTwoDecimals(T->m_dCost, {}, true);
            QString strText = T->m_strText;
            const bool bVirtual = (K == 0 || K == 1) && !X->m_resource.GetResourceVirtuals(2).IsEmpty();
            if (bVirtual) {
                const double dDuration = double(X->GetDuration());
                const double dShare = T->m_nQuantity == 0 || dDuration < 1
                                          ? 0.0
                                          : T->m_dVolume / double(T->m_nQuantity) / dDuration;
                U = PercentText(dShare) + u'\'';
                R = FormatTwoDecimals(T->m_dVolume > 0 ? T->m_dCost / (T->m_dVolume / 3600.0) : 0.0, {}, true) + u'\'';
                W += u'\'';
                strCost += u'\'';
                strText = QStringLiteral("-//-");
            }
            list.SetItemString(nRow, COLUMN_UTILIZATION, U);
            list.SetItemString(nRow, COLUMN_RATE, R);
            list.SetItemString(nRow, COLUMN_VOLUME, W);
            list.SetItemString(nRow, COLUMN_COST, strCost);
            list.SetItemString(nRow, COLUMN_TEXT, strText);
            if (!G && pPool && K == 1) {
                list.SetItemString(nRow, COLUMN_TEAM, pPool->GetResourceName(1, T->m_nResourceId, 0, 0));
            } else if (!G && pPool && K == 2) {
                list.SetItemString(nRow, COLUMN_TEAM,
                                   pPool->GetResourceName(1, pPool->GetTeamId(2, T->m_nResourceId), 0, 0));
                list.SetItemString(nRow, COLUMN_EMPLOYEE_ROLE,
                                   pPool->GetResourceName(0, pPool->GetEmployeeRoleId(2, T->m_nResourceId), 0, 0));
            } else if (!G && pPool && K == 5) {
                list.SetItemString(nRow, COLUMN_TEAM,
                                   pPool->GetResourceName(1, pPool->GetTeamId(5, T->m_nResourceId), 0, 0));
                list.SetItemString(nRow, COLUMN_MACHINE_ROLE,
                                   pPool->GetResourceName(4, pPool->GetMachineRoleId(5, T->m_nResourceId), 0, 0));
            } else if (K == 0 || K == 4) {
                filter.GetMapResources(K).RemoveAll();
                filter.AddResource(K, T->m_nResourceId, 1);
                filter.m_listShapes.RemoveAll();
                filter.m_bDirty = 1;
                const double dBalance =
                    K == 0 ? X->GetEmployeeBalance(&filter, 0) : X->GetMachineBalance(&filter);
                list.SetItemString(nRow, COLUMN_BALANCE, Decimals2(dBalance / double(nEffort)));
            }
        }
    }
}

void CTableListCtrl::AppendProviderRows(const CResourceInfo& info, int nLevel)
{
    CBase* pBase = GetBase();
    CPack* pRoot = pBase->m_pMainPack;
    CResourceReference* pPool = pRoot->GetReference();
    CMultiEditListCtrlExt& list = *m_pList;
    const int C = GetCapacityKind();
    const QString strIndent(nLevel, u' ');
    const qint64 nEffort = EffortUnitSeconds();
    const int nBase = pPool ? pPool->m_nStep[C] : 0;
    for (const int Q : info.m_arrMembers) {
        const CResourceQuantitysCache* pCurve = info.GetMemberQuantitys(Q);
        if (!pCurve)
            continue;
        const int nRow = list.AppendItem();
        list.SetItemValue(nRow, 0, -1);
        list.SetItemData(nRow, quint64(Q));
        list.SetItemString(nRow, COLUMN_NUMBER, strIndent + FormatResourceId(Q, nBase));
        if (pPool) {
            list.SetItemString(nRow, COLUMN_NAME, pPool->GetResourceGroupName(C, Q));
            list.SetItemString(nRow, COLUMN_CODE, pPool->GetResourceCode(C, Q));
            list.SetItemString(nRow, COLUMN_RATE,
                               FormatTwoDecimals(CostRateAt(pPool, C, Q, info.m_timeEarliestStart), {}, true));
            list.SetItemString(nRow, COLUMN_TEAM, pPool->GetResourceName(1, pPool->GetTeamId(C, Q), 0, 0));
            if (C == 2)
                list.SetItemString(nRow, COLUMN_EMPLOYEE_ROLE,
                                   pPool->GetResourceName(0, pPool->GetEmployeeRoleId(C, Q), 0, 0));
            else
                list.SetItemString(nRow, COLUMN_MACHINE_ROLE,
                                   pPool->GetResourceName(4, pPool->GetMachineRoleId(C, Q), 0, 0));
        }
        const double dCapacity = pCurve->GetVolume(0, INT64_MAX);
        if (dCapacity > 0)
            list.SetItemString(nRow, COLUMN_OVERLOAD, FormatSignedValue(RoundDouble(dCapacity / double(nEffort), 2)));
    }
}
