#include "BaseCalss/capacity/ResourceNode.h"

#include "BaseCalss/calendar/CostExeprions.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/Format.h"
#include "foundation/NumberText.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace
{
CPack* FindPack(CPack* pPack, qint64 nId)
{
    if (!pPack)
        return nullptr;
    if (pPack->GetId() == nId)
        return pPack;
    for (CPack* pChild : pPack->m_packs) {
        if (CPack* pFound = FindPack(pChild, nId))
            return pFound;
    }
    return nullptr;
}

qint64 KeyOf(CResourceReference* pReference, int nRowKind, const CResourceInfo& info, int nLevel)
{
    if (nLevel == nRowKind)
        return info.m_nResourceId;
    const CPack* pGroup = info.m_pProjectGroup;
    switch (nLevel) {
    case 0:
        return pReference ? pReference->GetEmployeeRoleId(nRowKind, info.m_nResourceId) : -1;
    case 1:
        return pReference ? pReference->GetTeamId(nRowKind, info.m_nResourceId) : -1;
    case 4:
        return pReference ? pReference->GetMachineRoleId(nRowKind, info.m_nResourceId) : -1;
    case 6:
        return pGroup ? pGroup->GetCategoryId() : -1;
    case 7:
        return pGroup ? pGroup->GetStatusId() : -1;
    case 8:
        return pGroup ? pGroup->GetCustomerId() : -1;
    case 9:
        return pGroup ? pGroup->GetId() : -1;
    default:
        return -1;
    }
}

double Percent(double v)
{
    double dPercent = RoundDouble(100 * v, 0);
    if (dPercent == 100 && v < 1 && RoundDouble(v, 10) < 1)
        dPercent = double(qint64(100 * v)); // a ratio below 1 never shows as 100
    return dPercent;
}

// The display value of a leaf for the views that show demand only.
double LeafValue(const CResourceInfo& info, const SItemValueSource& source, int nDisplayType, qint64 tFrom, qint64 tTo)
{
    return info.m_quantitysDemand.GetItemValue(source, nDisplayType, tFrom, tTo, info.m_nKind, info.m_nResourceId);
}

double AmountSum(const CResourceInfo& info, qint64 tFrom, qint64 tTo)
{
    double dSum = 0.0;
    for (const CResourceAmount* pAmount : info.m_amounts) {
        if (pAmount->m_tTime >= tFrom && pAmount->m_tTime < tTo)
            dSum += pAmount->m_dAmount;
    }
    return dSum;
}

bool IsDemandView(int nViewType)
{
    return nViewType == 4 || nViewType == 5 || nViewType == 6 || nViewType == 8 || nViewType == 9;
}
} // namespace

CMapResourceNode::~CMapResourceNode()
{
    for (auto& entry : *this)
        delete entry.value;
    RemoveAll();
}

void CMapResourceNode::GetSortedList(QList<CResourceNode*>& list) const
{
    QList<qint64> lstSequences;
    for (const auto& entry : *this)
        lstSequences.append(entry.key);
    std::sort(lstSequences.begin(), lstSequences.end());
    for (const qint64 nSequence : lstSequences) {
        CResourceNode* pNode = nullptr;
        Lookup(nSequence, pNode);
        list.append(pNode);
    }
}

CMapResourceNode2D::~CMapResourceNode2D()
{
    RemoveAllNodes();
}

void CMapResourceNode2D::RemoveAllNodes()
{
    for (auto& entry : *this)
        delete entry.value;
    RemoveAll();
    m_arraySorted.RemoveAll();
    m_mapTexts.RemoveAllDelete();
    m_mapCapacityStates.RemoveAllDelete();
    m_mapStates.RemoveAllDelete();
}

void CMapResourceNode2D::InsertInfo(CResourceReference* pReference, int nRowKind, CResourceInfo* pInfo,
                                    const QList<int>& levels, int i0)
{
    CMapResourceNode2D* m = this;
    CResourceNode* pRow = nullptr;
    for (qsizetype i = i0; i < levels.size(); ++i) {
        const int k = levels[i];
        m->m_nLevelKind = k;
        const qint64 nKey = KeyOf(pReference, nRowKind, *pInfo, k);
        CMapResourceNode*& pInner = (*m)[nKey];
        if (!pInner)
            pInner = new CMapResourceNode;
        CResourceNode*& pNode = (*pInner)[pInfo->m_nSequence];
        if (!pNode)
            pNode = new CResourceNode(nKey, k);
        pRow = pNode;
        m = &pRow->m_children;
    }
    if (pRow)
        pRow->m_pInfo = pInfo;
}

void CMapResourceNode2D::BuildSortedRows(int nSortMode, bool bAscending, CPack* pPack, CResourceReference* pReference)
{
    m_arraySorted.RemoveAll();
    m_arraySorted.SetSize(GetCount());
    qsizetype nIndex = 0;
    const int k = m_nLevelKind;
    for (const auto& entry : *this) {
        CSortHelper& item = m_arraySorted[nIndex++];
        const qint64 nKey = entry.key;
        item.m_nId = nKey;
        const QString strKeyText = FormatText(u"%09d", int(nKey));
        if (k >= 0 && k <= 8) {
            const bool bResource = k <= 5;
            switch (nSortMode) {
            case 0:
                item.m_nTag = CSortHelper::tagInt64;
                item.m_nKey64 = nKey;
                break;
            case 1:
                item.m_nTag = CSortHelper::tagText;
                item.m_strKey = (pReference ? pReference->GetResourceName(k, int(nKey), 0, 0) : QString()) + strKeyText;
                break;
            case 2:
                item.m_nTag = CSortHelper::tagText;
                item.m_strKey = (pReference ? pReference->GetResourceCode(k, int(nKey)) : QString()) + strKeyText;
                break;
            case 6:
                if (bResource) {
                    item.m_nTag = CSortHelper::tagDouble;
                    const CCostExeprions* pCosts = pReference ? pReference->GetCostExeptions(k, int(nKey)) : nullptr;
                    item.m_dKey = pCosts ? pCosts->GetCostAt(0) : 0.0;
                } else {
                    item.m_nTag = CSortHelper::tagInt64;
                    item.m_nKey64 = nKey;
                }
                break;
            default:
                // No sort value at these levels: by key.
                item.m_nTag = CSortHelper::tagInt64;
                item.m_nKey64 = nKey;
                break;
            }
            continue;
        }
        if (k != 9)
            continue;
        CPack* pKeyPack = FindPack(pPack, nKey);
        switch (nSortMode) {
        case 0:
            item.m_nTag = CSortHelper::tagInt64;
            if (pKeyPack) {
                const CPack* pParent = pKeyPack->m_pParent;
                item.m_nKey64 = pParent && (pParent->m_bCombine || pParent->m_bPortfolio)
                                    ? pParent->m_nWbsCode * 1000000 + pKeyPack->m_nWbsCode
                                    : pKeyPack->m_nWbsCode * 1000000;
            }
            break;
        case 1:
        case 2:
            item.m_nTag = CSortHelper::tagText;
            item.m_strKey =
                (pKeyPack ? (nSortMode == 1 ? pKeyPack->GetName() : pKeyPack->GetCode()) : QString()) + strKeyText;
            break;
        case 3:
        case 4:
            item.m_nTag = CSortHelper::tagInt64;
            item.m_nKey64 = pKeyPack ? (nSortMode == 3 ? pKeyPack->GetStartTime() : pKeyPack->GetFinishTime()) : 0;
            break;
        case 5:
            item.m_nTag = CSortHelper::tagDouble;
            item.m_dKey = pKeyPack ? pKeyPack->GetPriority() : 0.0;
            break;
        case 6:
            item.m_nTag = CSortHelper::tagDouble;
            item.m_dKey = pKeyPack ? pKeyPack->GetCost(nullptr, nullptr, 0) : 0.0;
            break;
        default:
            item.m_nTag = CSortHelper::tagInt64;
            item.m_nKey64 = nKey;
            break;
        }
    }
    if (m_arraySorted.GetSize() >= 2)
        CQArray<CSortHelper>::QuickSort(m_arraySorted.GetData(), m_arraySorted.GetSize(), bAscending);
}

void CMapResourceNode2D::GetNodes(QList<CResourceNode*>& list) const
{
    for (const auto& entry : *this) {
        for (const auto& inner : *entry.value)
            list.append(inner.value);
    }
}

void CMapResourceNode2D::GetSortedNodes(QList<CResourceNode*>& list) const
{
    if (m_arraySorted.GetSize() != GetCount()) {
        // Not sorted yet: keys ascending.
        QList<qint64> lstKeys;
        for (const auto& entry : *this)
            lstKeys.append(entry.key);
        std::sort(lstKeys.begin(), lstKeys.end());
        for (const qint64 nKey : lstKeys) {
            CMapResourceNode* pInner = nullptr;
            Lookup(nKey, pInner);
            pInner->GetSortedList(list);
        }
        return;
    }
    for (qsizetype i = 0; i < m_arraySorted.GetSize(); ++i) {
        CMapResourceNode* pInner = nullptr;
        if (Lookup(m_arraySorted[i].m_nId, pInner) && pInner)
            pInner->GetSortedList(list);
    }
}

void CMapResourceNode2D::GetVisibleNodes(QList<CResourceNode*>& list) const
{
    QList<CResourceNode*> nodes;
    GetNodes(nodes);
    for (CResourceNode* pNode : nodes) {
        list.append(pNode);
        if (pNode->IsExpanded())
            pNode->m_children.GetVisibleNodes(list);
    }
}

qsizetype CMapResourceNode2D::CountVisibleRows(bool bTaskChart, bool bTaskValue, bool bCapacity) const
{
    QList<CResourceNode*> nodes;
    GetNodes(nodes);
    qsizetype nCount = nodes.size();
    for (const CResourceNode* pNode : nodes) {
        if (!pNode->IsExpanded())
            continue;
        nCount += pNode->m_children.CountVisibleRows(bTaskChart, bTaskValue, bCapacity);
        if (const CResourceInfo* pInfo = pNode->m_pInfo) {
            if (bTaskChart)
                nCount += pInfo->m_taskInfos.m_nLanes;
            if (bTaskValue)
                nCount += pInfo->m_taskInfos.m_nLanes;
            if (bCapacity)
                nCount += pInfo->m_mapMemberQuantitys.GetCount();
        }
    }
    return nCount;
}

void CMapResourceNode2D::GetCellText(QString& strText, int& nState, CResourceInfos& infos, const CShape* pShape,
                                     const CControlConfig& layout, int nViewType, qint64 tFrom, qint64 tTo,
                                     const CResourceNode* pOwner)
{
    QString strCached;
    int nCached = 0;
    if (m_mapTexts.Get(tFrom, tTo, strCached) && m_mapCapacityStates.Get(tFrom, tTo, nCached)) {
        strText = strCached;
        nState = nCached;
        return;
    }
    QList<CResourceNode*> nodes;
    GetNodes(nodes);
    QList<const CResourceNode*> leaves;
    for (const CResourceNode* pNode : nodes)
        pNode->CollectLeaves(leaves);
    SItemValueSource source;
    if (pShape)
        pShape->GetItemValueSource(source);
    const int d = layout.m_nResourceView;
    nState = 0;
    if (IsDemandView(nViewType)) {
        double dSum = 0.0;
        for (const CResourceNode* pLeaf : leaves)
            dSum += LeafValue(*pLeaf->m_pInfo, source, d, tFrom, tTo);
        strText = FormatOneDecimal(dSum, false);
    } else if (nViewType == 12 || nViewType == 13) {
        double x = 0.0;
        double c = 0.0;
        double b = 0.0;
        const qint64 nUnit = pShape ? pShape->GetVolumeUnitSeconds() : 1;
        for (const CResourceNode* pLeaf : leaves) {
            const CResourceInfo& info = *pLeaf->m_pInfo;
            x += info.m_quantitysDemand.GetItemValue(source, 0, tFrom, tTo, 6, -1);
            c += info.m_mapMemberQuantitys.GetItemValue(infos.m_steps, source, 0, tFrom, tTo);
            const double dBalance = nUnit != 0 ? -info.GetVolume(tFrom, tTo) / double(nUnit) : 0.0;
            if (dBalance < 0)
                b += dBalance;
        }
        const double e = infos.GetCapacityFactor(pOwner ? d : 3, pShape, tFrom, tTo, pOwner ? pOwner->m_nLevelKind : 6,
                                                 pOwner ? int(pOwner->m_nKey) : -1);
        FormatCapacityCell(strText, nState, d, x, c, b, e);
    } else if (nViewType == 7) {
        double dSum = 0.0;
        for (const CResourceNode* pLeaf : leaves)
            dSum += AmountSum(*pLeaf->m_pInfo, tFrom, tTo);
        strText = FormatOneDecimal(dSum, false);
    }
    m_mapTexts.Set(tFrom, tTo, strText);
    m_mapCapacityStates.Set(tFrom, tTo, nState);
}

void CResourceNode::CollectLeaves(QList<const CResourceNode*>& list) const
{
    if (m_pInfo) {
        list.append(this);
        return;
    }
    QList<CResourceNode*> nodes;
    m_children.GetNodes(nodes);
    for (const CResourceNode* pNode : nodes)
        pNode->CollectLeaves(list);
}

namespace
{
template <class T>
T Combine(const CResourceNode& node, T start, const std::function<T(const CResourceInfo&)>& leaf,
          const std::function<T(T, T)>& combine)
{
    QList<const CResourceNode*> leaves;
    node.CollectLeaves(leaves);
    T value = start;
    for (const CResourceNode* pLeaf : leaves)
        value = combine(value, leaf(*pLeaf->m_pInfo));
    return value;
}
} // namespace

qint64 CResourceNode::GetEarliestStart() const
{
    if (m_pInfo)
        return m_pInfo->m_timeEarliestStart;
    return Combine<qint64>(
        *this, CResourceInfo::timeNoStart, [](const CResourceInfo& i) { return i.m_timeEarliestStart; },
        [](qint64 a, qint64 b) { return std::min(a, b); });
}

qint64 CResourceNode::GetLatestFinish() const
{
    if (m_pInfo)
        return m_pInfo->m_timeLatestFinish;
    return Combine<qint64>(
        *this, 0, [](const CResourceInfo& i) { return i.m_timeLatestFinish; },
        [](qint64 a, qint64 b) { return std::max(a, b); });
}

double CResourceNode::GetTasksVolume() const
{
    return Combine<double>(
        *this, 0.0, [](const CResourceInfo& i) { return i.m_dTotalVolume; }, [](double a, double b) { return a + b; });
}

double CResourceNode::GetTotalCost() const
{
    return Combine<double>(
        *this, 0.0, [](const CResourceInfo& i) { return i.m_dTotalCost; }, [](double a, double b) { return a + b; });
}

double CResourceNode::GetOverloadVolume() const
{
    return Combine<double>(
        *this, 0.0, [](const CResourceInfo& i) { return i.m_dOverloadVolume; },
        [](double a, double b) { return a + b; });
}

double CResourceNode::GetTotalVolume() const
{
    return Combine<double>(
        *this, 0.0, [](const CResourceInfo& i) { return i.GetVolume(0, INT64_MAX); },
        [](double a, double b) { return a + b; });
}

void CResourceNode::AddDemand(CResourceQuantitys& curve) const
{
    QList<const CResourceNode*> leaves;
    CollectLeaves(leaves);
    for (const CResourceNode* pLeaf : leaves)
        curve.Add(pLeaf->m_pInfo->m_quantitysDemand);
}

void CResourceNode::AddAssignedCount(CResourceQuantitys& curve) const
{
    QList<const CResourceNode*> leaves;
    CollectLeaves(leaves);
    for (const CResourceNode* pLeaf : leaves)
        curve.Add(pLeaf->m_pInfo->m_quantitysAssignedCount);
}

void CResourceNode::AddAssignedUnits(CResourceQuantitys& curve) const
{
    QList<const CResourceNode*> leaves;
    CollectLeaves(leaves);
    for (const CResourceNode* pLeaf : leaves)
        curve.Add(pLeaf->m_pInfo->m_quantitysAssignedUnits);
}

qint64 CResourceNode::GetDemandDuration() const
{
    CResourceQuantitys curve;
    AddDemand(curve);
    return curve.GetDuration();
}

double CResourceNode::GetCountRatio() const
{
    CResourceQuantitys demand;
    CResourceQuantitys count;
    AddDemand(demand);
    AddAssignedCount(count);
    const double v2 = count.GetVolume(0, INT64_MAX);
    return v2 <= 0 ? 1.0 : demand.GetVolume(0, INT64_MAX) / v2;
}

double CResourceNode::GetUnitsRatio() const
{
    CResourceQuantitys demand;
    CResourceQuantitys units;
    AddDemand(demand);
    AddAssignedUnits(units);
    const double v2 = units.GetVolume(0, INT64_MAX);
    return v2 <= 0 ? 1.0 : demand.GetVolume(0, INT64_MAX) / v2;
}

void CResourceNode::GetCellText(QString& strText, int& nState, CResourceInfos& infos, const CShape* pShape,
                                const CControlConfig& layout, int nViewType, qint64 tFrom, qint64 tTo)
{
    if (!m_pInfo) {
        m_children.GetCellText(strText, nState, infos, pShape, layout, nViewType, tFrom, tTo, this);
        return;
    }
    if (m_mapTexts.Get(tFrom, tTo, strText) && m_mapTextStates.Get(tFrom, tTo, nState))
        return;
    nState = 0;
    strText.clear();
    const CResourceInfo& info = *m_pInfo;
    SItemValueSource source;
    if (pShape)
        pShape->GetItemValueSource(source);
    const int d = layout.m_nResourceView;
    if (IsDemandView(nViewType)) {
        strText = FormatOneDecimal(LeafValue(info, source, d, tFrom, tTo), false);
    } else if (nViewType == 12 || nViewType == 13) {
        const double x = info.m_quantitysDemand.GetItemValue(source, 0, tFrom, tTo, 6, -1);
        const double c = info.m_mapMemberQuantitys.GetItemValue(infos.m_steps, source, 0, tFrom, tTo);
        const qint64 nUnit = pShape ? pShape->GetVolumeUnitSeconds() : 1;
        const double b = nUnit != 0 ? -info.GetVolume(tFrom, tTo) / double(nUnit) : 0.0;
        const double e = infos.GetCapacityFactor(d, pShape, tFrom, tTo, info.m_nKind, info.m_nResourceId);
        FormatCapacityCell(strText, nState, d, x, c, b, e);
    } else if (nViewType == 7) {
        strText = FormatOneDecimal(AmountSum(info, tFrom, tTo), false);
    }
    m_mapTexts.Set(tFrom, tTo, strText);
    m_mapTextStates.Set(tFrom, tTo, nState);
}

int CResourceNode::GetMemberCellState(CResourceInfos& infos, CResourceReference* pReference,
                                      const CResourceQuantitys* pCandidate, const CControlConfig& layout, int nMember,
                                      qint64 tFrom, qint64 tTo)
{
    if (!m_pInfo)
        return 0;
    std::unique_ptr<CMapTime2TypeItem2D>& pStates = m_mapMemberStates[nMember];
    if (!pStates)
        pStates = std::make_unique<CMapTime2TypeItem2D>();
    int nState = 0;
    if (pStates->Get(tFrom, tTo, nState))
        return nState;
    nState =
        GetAssignmentState(infos, pReference, pCandidate, layout, *m_pInfo, tFrom, tTo, infos.m_nMemberKind, nMember);
    pStates->Set(tFrom, tTo, nState);
    return nState;
}

int CResourceNode::GetCellState(CResourceInfos& infos, CResourceReference* pReference,
                                const CResourceQuantitys* pCandidate, const CControlConfig& layout, qint64 tFrom,
                                qint64 tTo)
{
    int nState = 0;
    if (m_mapStates.Get(tFrom, tTo, nState))
        return nState;
    if (!m_pInfo) {
        if (m_children.m_mapStates.Get(tFrom, tTo, nState))
            return nState;
        QList<const CResourceNode*> leaves;
        CollectLeaves(leaves);
        for (const CResourceNode* pLeaf : leaves)
            nState = std::max(nState, const_cast<CResourceNode*>(pLeaf)->GetCellState(infos, pReference, pCandidate,
                                                                                      layout, tFrom, tTo));
        m_children.m_mapStates.Set(tFrom, tTo, nState);
        return nState;
    }
    const CResourceInfo& info = *m_pInfo;
    if (infos.m_nMemberKind == 6) {
        if (info.m_pProjectGroup && info.m_quantitysDemand.GetPeak(tFrom, tTo) <= 0)
            nState = 0;
        else
            nState = GetAssignmentState(infos, pReference, pCandidate, layout, info, tFrom, tTo, info.m_nKind,
                                        info.m_nResourceId);
    } else {
        for (const int nMember : info.m_arrMembers)
            nState = std::max(nState, GetAssignmentState(infos, pReference, pCandidate, layout, info, tFrom, tTo,
                                                         infos.m_nMemberKind, nMember));
    }
    m_mapStates.Set(tFrom, tTo, nState);
    return nState;
}

void FormatCapacityCell(QString& strText, int& nState, int nDisplayType, double x, double c, double b, double e)
{
    strText.clear();
    nState = 0;
    if (!(x > 0 || c > 0))
        return;
    const double dFree = c - x;
    if (nDisplayType == 2 || nDisplayType == 3) {
        strText = DoubleToText(Percent(x * e)) + u'%';
        if (!(x == c && b >= 0)) {
            strText += u'\n';
            if (b < 0) {
                strText += DoubleToText(Percent(b * e));
                if (!(RoundDouble(b, 3) == RoundDouble(dFree, 3) || RoundDouble(dFree, 3) == 0)) {
                    strText += QStringLiteral(" / ");
                    if (dFree > 0)
                        strText += u'+';
                    strText += DoubleToText(Percent(dFree * e));
                }
            } else {
                strText += u'+' + DoubleToText(Percent(dFree * e));
            }
        }
    } else {
        strText = FormatOneDecimal(x, false);
        if (!(x == c && b >= 0)) {
            strText += u'\n';
            if (b < 0) {
                strText += FormatOneDecimal(b, false);
                if (b != dFree)
                    strText += QStringLiteral(" / ") + FormatOneDecimal(dFree, true);
            } else {
                strText += FormatOneDecimal(dFree, true);
            }
        }
    }
    if (b < 0)
        nState = dFree > 0 ? 2 : 1;
    else if (b > 0)
        nState = 3;
}

int GetAssignmentState(CResourceInfos& infos, CResourceReference* pReference, const CResourceQuantitys* pCandidate,
                       const CControlConfig& layout, const CResourceInfo& info, qint64 tFrom, qint64 tTo, int nKind,
                       int nId)
{
    if (const CResourceQuantitysCache* pMember = info.GetMemberQuantitys(nId)) {
        if (pMember->GetPeak(tFrom, tTo) == 0)
            return 0;
    }
    CResourceFilter filter;
    filter.Reset();
    for (int k = 0; k < 6; ++k)
        filter.GetMapResources(k).RemoveAll();
    filter.AddResource(nKind, nId, 1);
    if (layout.m_bGroupItem && pReference)
        filter.SelectWholeGroups(nKind, pReference);
    const STimeWindow window{tFrom, tTo};
    int d = 0;
    for (const CTaskInfo* pInfo : info.m_taskInfos) {
        const CTask* pTask = pInfo->m_pTask;
        if (!pTask || !(pTask->GetStartTime() < tTo && tFrom < pTask->GetFinishTime()) || pTask->m_resource.IsEmpty())
            continue;
        CResourceQuantitys demand;
        pTask->GetQuantitys(demand, &filter, nullptr, 1.0, 0);
        demand.Clip(tFrom, tTo);
        if (!demand.IsEmpty()) {
            d = 2;
            break;
        }
    }
    if (d == 0) {
        for (const CTaskInfo* pInfo : info.m_taskInfos) {
            const CTask* pTask = pInfo->m_pTask;
            if (!pTask || !(pTask->GetStartTime() < tTo && tFrom < pTask->GetFinishTime()))
                continue;
            CResourceQuantitys demand;
            pTask->GetQuantitys(demand, &filter, &window, 1.0, 1);
            if (demand.IsEmpty())
                pTask->GetSharedQuantitys(demand, filter, &window);
            if (!demand.IsEmpty()) {
                d = 1;
                break;
            }
        }
    }
    if (d == 0)
        return 0;
    const double dCandidate = pCandidate ? pCandidate->GetPeak(tFrom, tTo) : 0.0;
    if (nKind == typeResourceTeam) {
        double P = 1.0;
        if (pReference) {
            const CXmlNode node = pReference->GetNodeResource(typeResourceTeam, nId);
            if (!node.IsNull())
                P = CResourceReference::GetNodeProductivity(node);
        }
        const double dPeak = info.m_quantitysDemand.GetPeak(tFrom, tTo);
        if (dPeak > P)
            return 6;
        if (dPeak + dCandidate > P)
            return 5;
        return d;
    }
    if (nKind == typeResourceEmployee || nKind == typeResourceMachine) {
        const int nStep = pReference && pReference->m_nStep[nKind] > 0 ? pReference->m_nStep[nKind] : 1;
        const CResourceQuantitysCache* pBlock = infos.m_mapBlockQuantitys.Find(nId - nId % nStep);
        const double dBlock = pBlock ? pBlock->GetPeak(tFrom, tTo) : 0.0;
        if (dBlock > 1)
            return d == 2 ? 4 : 6;
        if (dCandidate + dBlock > 1)
            return d == 2 ? 3 : 5;
        return d;
    }
    return d;
}
