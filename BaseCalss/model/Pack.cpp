#include "BaseCalss/model/Pack.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/model/ShapeInTree.h"
#include "BaseCalss/model/ShapeIndex.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Settings.h"
#include "foundation/UuidText.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The elements of a typed list in list order (its iterators are not standard ones).
template <class TList> auto ToVector(const TList& list)
{
    std::vector<std::remove_cv_t<std::remove_reference_t<decltype(*list.begin())>>> elements;
    elements.reserve(size_t(list.GetCount()));
    for (auto pElement : list)
        elements.push_back(pElement);
    return elements;
}

CPack* RootOf(const CPack* pPack)
{
    while (pPack->m_pParent)
        pPack = pPack->m_pParent;
    return const_cast<CPack*>(pPack);
}

qsizetype CountSubtree(const CPack* pPack)
{
    qsizetype nCount = 1 + pPack->m_tasks.GetCount();
    for (const CPack* pChild : pPack->m_packs)
        nCount += CountSubtree(pChild);
    return nCount;
}

void IndexSubtree(CShapeIndex& index, CPack* pPack)
{
    index.Insert(pPack);
    for (CTask* pTask : pPack->m_tasks)
        index.Insert(pTask);
    for (CPack* pChild : pPack->m_packs)
        IndexSubtree(index, pChild);
}

void EraseSubtree(CShapeIndex& index, CPack* pPack)
{
    index.Erase(pPack);
    for (CTask* pTask : pPack->m_tasks)
        index.Erase(pTask);
    for (CPack* pChild : pPack->m_packs)
        EraseSubtree(index, pChild);
}

// The root's index, built from the tree when there is none.
CShapeIndex& EnsureIndex(const CPack* pPack)
{
    CPack* pRoot = RootOf(pPack);
    if (!pRoot->m_pIndex) {
        pRoot->m_pIndex = new CShapeIndex;
        pRoot->m_pIndex->Reserve(CountSubtree(pRoot));
        IndexSubtree(*pRoot->m_pIndex, pRoot);
    }
    return *pRoot->m_pIndex;
}

void RebuildIndex(const CPack* pPack)
{
    CPack* pRoot = RootOf(pPack);
    delete pRoot->m_pIndex;
    pRoot->m_pIndex = nullptr;
    EnsureIndex(pRoot);
}

template <class TList, class TElement> qsizetype IndexInList(const TList& list, const TElement* pElement)
{
    qsizetype nIndex = 0;
    for (auto* pItem : list) {
        if (pItem == pElement)
            return nIndex;
        ++nIndex;
    }
    return nIndex;
}

// The search orders of the lookups, for choosing among shapes that share a key.
enum class ESearchOrder {
    Shapes, // the pack, its sub-packs, its tasks, then each sub-pack's subtree
    Packs,  // the pack, then each sub-pack's subtree
    Tasks,  // the tasks, then each sub-pack's subtree
};

// Path from pTop down to pShape (pTop first); empty when pShape is not in pTop's subtree.
std::vector<const CShape*> PathFrom(const CPack* pTop, const CShape* pShape)
{
    std::vector<const CShape*> path;
    for (const CShape* pNode = pShape; pNode; pNode = pNode->m_pParent) {
        path.push_back(pNode);
        if (pNode == pTop) {
            std::reverse(path.begin(), path.end());
            return path;
        }
    }
    return {};
}

// Rank of the path's node at level i under the common pack path[i - 1].
std::pair<int, qsizetype> RankAt(const std::vector<const CShape*>& path, size_t i, ESearchOrder order)
{
    const CPack* pCommon = static_cast<const CPack*>(path[i - 1]);
    const CShape* pNode = path[i];
    const bool bDirect = i + 1 == path.size();
    if (!pNode->IsPack())
        return {order == ESearchOrder::Shapes ? 1 : 0, IndexInList(pCommon->m_tasks, static_cast<const CTask*>(pNode))};
    const qsizetype nPack = IndexInList(pCommon->m_packs, static_cast<const CPack*>(pNode));
    switch (order) {
    case ESearchOrder::Shapes:
        return {bDirect ? 0 : 2, nPack};
    case ESearchOrder::Packs:
        return {0, nPack};
    case ESearchOrder::Tasks:
        break;
    }
    return {1, nPack};
}

bool SearchBefore(const CPack* pTop, const CShape* pFirst, const CShape* pSecond, ESearchOrder order)
{
    const auto pathFirst = PathFrom(pTop, pFirst);
    const auto pathSecond = PathFrom(pTop, pSecond);
    size_t i = 0;
    while (i < pathFirst.size() && i < pathSecond.size() && pathFirst[i] == pathSecond[i])
        ++i;
    if (i == pathFirst.size())
        return true; // the first is an ancestor of (or the same as) the second
    if (i == pathSecond.size())
        return false;
    return RankAt(pathFirst, i, order) < RankAt(pathSecond, i, order);
}

bool InSubtree(const CPack* pTop, const CShape* pShape)
{
    return pShape == pTop || pTop->IsAncestorOf(pShape);
}

// Keeps, among the shapes registered under a key, the first in the search order that lies
// in pTop's subtree and passes bAccept. bStale is set when a shape's current key no longer
// matches the one it was registered under.
template <class TKeyMatches, class TAccept> struct SCandidatePicker {
    const CPack* pTop;
    ESearchOrder order;
    TKeyMatches keyMatches;
    TAccept accept;
    CShape* pBest = nullptr;
    bool bStale = false;

    void operator()(CShape* pShape)
    {
        if (!keyMatches(pShape)) {
            bStale = true;
            return;
        }
        if (!accept(pShape) || !InSubtree(pTop, pShape))
            return;
        if (!pBest || SearchBefore(pTop, pShape, pBest, order))
            pBest = pShape;
    }
};

template <class TAccept> CShape* FindById(const CPack* pTop, qint64 nId, ESearchOrder order, TAccept accept)
{
    const auto keyMatches = [nId](const CShape* pShape) { return pShape->m_nId == nId; };
    for (int nTry = 0; nTry < 2; ++nTry) {
        SCandidatePicker<decltype(keyMatches), TAccept> picker{pTop, order, keyMatches, accept};
        EnsureIndex(pTop).ForEachWithId(nId, [&picker](CShape* pShape) { picker(pShape); });
        if (!picker.bStale)
            return picker.pBest;
        RebuildIndex(pTop);
    }
    return nullptr;
}

template <class TAccept>
CShape* FindByUuid(const CPack* pTop, const QString& strUuid, ESearchOrder order, TAccept accept)
{
    const CUuid uuid(strUuid);
    const auto keyMatches = [&uuid](const CShape* pShape) { return pShape->m_strUUID == uuid; };
    for (int nTry = 0; nTry < 2; ++nTry) {
        SCandidatePicker<decltype(keyMatches), TAccept> picker{pTop, order, keyMatches, accept};
        EnsureIndex(pTop).ForEachWithUuid(uuid, [&picker](CShape* pShape) { picker(pShape); });
        if (!picker.bStale)
            return picker.pBest;
        RebuildIndex(pTop);
    }
    return nullptr;
}

bool IsPackShape(const CShape* pShape)
{
    return pShape->IsPack();
}

bool IsTaskShape(const CShape* pShape)
{
    return !pShape->IsPack();
}

bool AnyShape(const CShape*)
{
    return true;
}

// Direct tasks, then direct sub-packs, ordered by WBS code and then id; equal pairs keep
// that order. Each child's sort key becomes its WBS code.
std::vector<CShape*> SortedChildren(const CPack* pPack)
{
    std::vector<CShape*> children;
    children.reserve(size_t(pPack->m_tasks.GetCount() + pPack->m_packs.GetCount()));
    for (CTask* pTask : pPack->m_tasks)
        children.push_back(pTask);
    for (CPack* pChild : pPack->m_packs)
        children.push_back(pChild);
    for (CShape* pShape : children)
        pShape->m_nSortKey = pShape->m_nWbsCode;
    std::stable_sort(children.begin(), children.end(), [](const CShape* pFirst, const CShape* pSecond) {
        if (pFirst->m_nWbsCode != pSecond->m_nWbsCode)
            return pFirst->m_nWbsCode < pSecond->m_nWbsCode;
        return pFirst->m_nId < pSecond->m_nId;
    });
    return children;
}

std::vector<CPack*> SortedSubPacks(const CPack* pPack)
{
    std::vector<CPack*> packs = ToVector(pPack->m_packs);
    std::stable_sort(packs.begin(), packs.end(), [](const CPack* pFirst, const CPack* pSecond) {
        if (pFirst->m_nWbsCode != pSecond->m_nWbsCode)
            return pFirst->m_nWbsCode < pSecond->m_nWbsCode;
        return pFirst->m_nId < pSecond->m_nId;
    });
    return packs;
}

int ToGanttRows(int nValue)
{
    const double dRatio = g_settings.dNetworkToGanttRatio;
    if (dRatio == 0.0)
        return nValue;
    return int(double(nValue - g_settings.Editor.nStepStartCorridorPRTV) / dRatio +
               double(g_settings.Editor.nStepStartCorridorGNTV));
}

LOGFONTW ScaledFont(const LOGFONTW& logfont)
{
    LOGFONTW result = logfont;
    result.lfHeight = decltype(result.lfHeight)(double(logfont.lfHeight) * g_settings.Editor.dScaleStep *
                                                g_settings.dDpiFactor);
    return result;
}

void CloseSubtree(CPack* pPack)
{
    for (CPack* pChild : pPack->m_packs) {
        pChild->m_bExpanded = 0;
        CloseSubtree(pChild);
    }
}

void OpenSubtree(CPack* pPack)
{
    for (CPack* pChild : pPack->m_packs) {
        pChild->m_bExpanded = 1;
        OpenSubtree(pChild);
    }
}

void OpenWithAncestors(CPack* pPack)
{
    for (CPack* pNode = pPack; pNode; pNode = pNode->m_pParent)
        pNode->m_bExpanded = 1;
}

template <class TPredicate> bool AnySubpack(const CPack* pPack, TPredicate predicate)
{
    for (const CPack* pChild : pPack->m_packs) {
        if (predicate(pChild) || AnySubpack(pChild, predicate))
            return true;
    }
    return false;
}

// The calendar of the pack's own id or, when 0, of the id its parent inherits.
CCalendar* PackCalendar(const CPack* pPack)
{
    int nCalendarId = pPack->m_nCalendarId;
    if (nCalendarId == 0 && pPack->m_pParent)
        nCalendarId = pPack->m_pParent->GetCalendarId(true);
    CResourceReference* pReference = pPack->GetReference();
    return pReference ? pReference->GetCalendar(nCalendarId, 1, 6, 0) : nullptr;
}

void CollectTasks(const CPack* pPack, std::vector<CTask*>& tasks)
{
    for (CTask* pTask : pPack->m_tasks)
        tasks.push_back(pTask);
    for (const CPack* pChild : pPack->m_packs)
        CollectTasks(pChild, tasks);
}

void CollectLinkEnds(const CPack* pPack, QSet<const CTask*>& starts, QSet<const CTask*>& finishes)
{
    for (const CSerial* pSerial : pPack->m_serials) {
        starts.insert(pSerial->m_pStart);
        finishes.insert(pSerial->m_pFinish);
    }
    for (const CPack* pChild : pPack->m_packs)
        CollectLinkEnds(pChild, starts, finishes);
}

} // namespace

// Construction and destruction.

CPack::CPack()
{
    m_strTextDefaultPosition[0][2] = QStringLiteral("%name%");
    m_strTextDefaultPosition[1][2] = QStringLiteral("%name%");
}

CPack::~CPack()
{
    // The comparison packs list baseline tasks they do not own.
    for (CPack* pPlanPack : m_planPacks) {
        pPlanPack->m_tasks.RemoveAll();
        delete pPlanPack;
    }
    m_planPacks.RemoveAll();
    m_planTasks.RemoveAll();
    if (m_pParent)
        m_pParent->UnregisterShape(this);
    delete m_pIndex;
    m_pIndex = nullptr;
    ClearContents(true);
    // Mode 0 owns a copy of a pool; the application's pool itself is never the pack's.
    if (GetRootReferenceMode() == 0 && m_pReference && m_pReference != &g_reference) {
        delete m_pReference;
        m_pReference = nullptr;
    }
}

void CPack::ClearContents(bool bDelete)
{
    for (CResourceShareds& shareds : m_resourceShareds)
        shareds.DeleteAll();
    m_resourceColors.RemoveAllDelete();

    if (!bDelete) {
        InvalidateIndex();
        m_serials.RemoveAll();
        m_serialsIncompatibl.RemoveAll();
        m_sortSerials.RemoveAll();
        m_incompatibls.RemoveAll();
        m_packs.RemoveAll();
        m_tasks.RemoveAll();
        m_plans.RemoveAll();
        m_arrFavorit.RemoveAllKeep();
        m_pParent = nullptr;
        return;
    }

    // Children leave the root's index before they go; a root simply drops its index.
    if (!m_pParent) {
        InvalidateIndex();
    } else if (CShapeIndex* pIndex = RootOf(this)->m_pIndex) {
        for (CTask* pTask : m_tasks)
            pIndex->Erase(pTask);
        for (CPack* pChild : m_packs)
            pIndex->Erase(pChild);
    }
    // Links and groups go before their tasks, whose lists they leave.
    m_serials.RemoveAllDelete();
    m_serialsIncompatibl.RemoveAllDelete();
    m_sortSerials.RemoveAllDelete();
    m_incompatibls.RemoveAllDelete();
    while (!m_packs.IsEmpty())
        delete m_packs.RemoveHead();
    while (!m_tasks.IsEmpty())
        delete m_tasks.RemoveHead();
    m_plans.RemoveAllDelete();
    m_arrFavorit.RemoveAll();
    m_pParent = nullptr;
}

// Index.

void CPack::RegisterShape(CShape* pShape)
{
    CPack* pRoot = RootOf(this);
    if (pShape->IsPack()) {
        // A former root brings its own index along: the tree's root indexes it now.
        CPack* pPack = static_cast<CPack*>(pShape);
        if (pPack != pRoot && pPack->m_pIndex) {
            delete pPack->m_pIndex;
            pPack->m_pIndex = nullptr;
        }
        if (pRoot->m_pIndex) {
            const qsizetype nCount = CountSubtree(pPack);
            // A large subtree joins at once: the tables grow once, not step by step.
            if (nCount > 64)
                pRoot->m_pIndex->Reserve(pRoot->m_pIndex->GetCount() + nCount);
            IndexSubtree(*pRoot->m_pIndex, pPack);
        }
    } else if (pRoot->m_pIndex) {
        pRoot->m_pIndex->Insert(pShape);
    }
}

void CPack::UnregisterShape(CShape* pShape)
{
    CShapeIndex* pIndex = RootOf(this)->m_pIndex;
    if (!pIndex)
        return;
    if (pShape->IsPack())
        EraseSubtree(*pIndex, static_cast<CPack*>(pShape));
    else
        pIndex->Erase(pShape);
}

void CPack::RekeyShape(CShape* pShape)
{
    CShapeIndex* pIndex = RootOf(this)->m_pIndex;
    if (pIndex && pIndex->Contains(pShape))
        pIndex->Insert(pShape);
}

bool IsShapeInTree(const CPack* pTree, const CShape* pShape)
{
    return pTree && pShape && EnsureIndex(pTree).Contains(pShape);
}

void CPack::InvalidateIndex()
{
    CPack* pRoot = RootOf(this);
    delete pRoot->m_pIndex;
    pRoot->m_pIndex = nullptr;
}

// Shape interface.

qint64 CPack::SetViewOrder(qint64 nNumber)
{
    const std::vector<CShape*> children = SortedChildren(this);
    m_nViewOrder = nNumber++;
    for (CShape* pShape : children)
        nNumber = pShape->SetViewOrder(nNumber);
    return nNumber;
}

int CPack::GetCorridorTop(bool bGanttRows) const
{
    if (bGanttRows && m_nCorridorTop != 0)
        return ToGanttRows(m_nCorridorTop);
    return m_nCorridorTop;
}

int CPack::GetCorridorFirstTop(bool bGanttRows) const
{
    if (m_bExpanded && !m_packs.IsEmpty())
        return SortedSubPacks(this).front()->GetCorridorTop(bGanttRows);
    return GetCorridorBottom(bGanttRows);
}

int CPack::GetCorridorBottom(bool bGanttRows) const
{
    return bGanttRows ? ToGanttRows(m_nCorridorBottom) : m_nCorridorBottom;
}

bool CPack::IsExpanded() const
{
    return m_bExpanded != 0;
}

int CPack::GetPrtH() const
{
    return g_settings.Pack.nPRTH;
}

int CPack::GetPrtV1() const
{
    return g_settings.Pack.nPRTV1;
}

int CPack::GetPrtV2() const
{
    return g_settings.Pack.nPRTV2;
}

int CPack::GetGntV1() const
{
    return g_settings.Pack.nGNTV1;
}

int CPack::GetGntV2() const
{
    return g_settings.Pack.nGNTV2;
}

COLORREF CPack::GetColorrefFontIn() const
{
    return g_settings.Pack.colorrefFontIn;
}

COLORREF CPack::GetColorrefFontOut() const
{
    return g_settings.Pack.colorrefFontOut;
}

LOGFONTW CPack::GetLogfontIn() const
{
    return ScaledFont(g_settings.Pack.logfontIn);
}

LOGFONTW CPack::GetLogfontOut() const
{
    return ScaledFont(g_settings.Pack.logfontOut);
}

double CPack::GetPercent() const
{
    const qint64 nEffort = GetLabourIntensity();
    if (nEffort <= 0)
        return 0.0;
    return double(GetLabourIntensityDone()) / double(nEffort);
}

// A figure of the pack: the sum of the tasks' and the sub-packs' figures.
qint64 CPack::SumOverChildren(qint64 (CShape::*pfnFigure)() const) const
{
    qint64 nSum = 0;
    for (const CTask* pTask : m_tasks)
        nSum += (pTask->*pfnFigure)();
    for (const CPack* pChild : m_packs)
        nSum += (pChild->*pfnFigure)();
    return nSum;
}

qint64 CPack::GetLabourIntensity() const
{
    return SumOverChildren(&CShape::GetLabourIntensity);
}

qint64 CPack::GetLabourIntensityDone() const
{
    return SumOverChildren(&CShape::GetLabourIntensityDone);
}

qint64 CPack::GetLabourIntensityCompensator() const
{
    return SumOverChildren(&CShape::GetLabourIntensityCompensator);
}

qint64 CPack::GetProgressTime() const
{
    qint64 timeLow = std::numeric_limits<qint64>::max();
    qint64 timeHigh = m_timeStart;
    for (const CTask* pTask : m_tasks) {
        const double dPercent = pTask->GetPercent();
        if (dPercent != 0.0)
            timeHigh = std::max(timeHigh, pTask->GetProgressTime());
        if (dPercent != 1.0)
            timeLow = std::min(timeLow, pTask->GetProgressTime());
    }
    for (const CPack* pChild : m_packs) {
        const qint64 timeProgress = pChild->GetProgressTime();
        if (timeProgress != pChild->m_timeStart) {
            timeLow = std::min(timeLow, timeProgress);
            timeHigh = std::max(timeHigh, timeProgress);
        }
    }
    return std::min(timeLow, timeHigh);
}

qint64 CPack::GetLastFinishTime() const
{
    return m_timeLastFinish;
}

int CPack::GetBuildMark() const
{
    return 0;
}

bool CPack::IsPack() const
{
    return true;
}

CConfig* CPack::GetConfig() const
{
    return &const_cast<CPack*>(RootOf(this))->m_config.Get();
}

qint64 CPack::GetDuration() const
{
    CCalendar* pCalendar = PackCalendar(this);
    return pCalendar ? pCalendar->GetDuration(nullptr, m_timeStart, m_timeFinish) : 0;
}

qint64 CPack::GetWorkSecondsPerDay() const
{
    const CCalendar* pCalendar = PackCalendar(this);
    return pCalendar ? pCalendar->GetWorkSecondsPerDay() : 0;
}

qint64 CPack::GetWorkSecondsPerWeek() const
{
    const CCalendar* pCalendar = PackCalendar(this);
    if (!pCalendar)
        return 0;
    qint64 nSeconds = 0;
    for (qsizetype nDay = 0; nDay < pCalendar->m_arrWeek.GetSize() && nDay < 7; ++nDay) {
        const CPeriods* pPeriods = pCalendar->m_arrWeek[nDay];
        for (const CPeriod* pPeriod = pPeriods ? pPeriods->GetHead() : nullptr; pPeriod; pPeriod = pPeriod->GetNext()) {
            if (pPeriod->m_nValue == 1)
                nSeconds += pPeriod->m_tFinish - pPeriod->m_tStart;
        }
    }
    return nSeconds;
}

int CPack::GetCategoryId() const
{
    return m_nCategoryId;
}

int CPack::GetStatusId() const
{
    return m_nStatusId;
}

CResourceReference* CPack::GetReference() const
{
    return RootOf(this)->m_pReference;
}

int CPack::GetRootReferenceMode() const
{
    return RootOf(this)->m_nReferenceMode;
}

bool CPack::IsPlanDifferent() const
{
    if (m_nPlanState != 0)
        return true;
    // The baseline side: the selected baseline's tree, else the comparison packs.
    const CPack* pProject = GetProject();
    if (!pProject)
        pProject = this;
    const CPack* pPlanPack = nullptr;
    if (const CPlan* pPlan = pProject->m_plans.FindPlan(pProject->m_nPlanSelect); pPlan && pProject->m_nPlanSelect != 0) {
        pPlanPack = pPlan->m_pack.GetPackByUUID(m_strUUID);
    } else {
        for (const CPack* pComparison : pProject->m_planPacks) {
            if (pComparison->m_strUUID == m_strUUID) {
                pPlanPack = pComparison;
                break;
            }
        }
    }
    if (!pPlanPack)
        return true;
    for (const CTask* pTask : m_tasks) {
        if (pTask->IsPlanDifferent())
            return true;
    }
    for (const CPack* pChild : m_packs) {
        if (pChild->IsPlanDifferent())
            return true;
    }
    return false;
}

bool CPack::IsResourceTypeEmpty(int nKind) const
{
    for (const CTask* pTask : m_tasks) {
        if (!pTask->IsResourceTypeEmpty(nKind))
            return false;
    }
    for (const CPack* pChild : m_packs) {
        if (!pChild->IsResourceTypeEmpty(nKind))
            return false;
    }
    return true;
}

bool CPack::IsAnyResourceInFilter(const CResourceFilter& filter) const
{
    for (const CTask* pTask : m_tasks) {
        if (pTask->IsAnyResourceInFilter(filter))
            return true;
    }
    for (const CPack* pChild : m_packs) {
        if (pChild->IsAnyResourceInFilter(filter))
            return true;
    }
    return false;
}

bool CPack::IsIndirectResourceInFilter(CResourceReference* pReference, int nKind, const CResourceFilter& filter) const
{
    for (const CTask* pTask : m_tasks) {
        if (pTask->IsIndirectResourceInFilter(pReference, nKind, filter))
            return true;
    }
    for (const CPack* pChild : m_packs) {
        if (pChild->IsIndirectResourceInFilter(pReference, nKind, filter))
            return true;
    }
    return false;
}

bool CPack::IsResourceOverload(const CResourceFilter* pFilter) const
{
    for (const CTask* pTask : m_tasks) {
        if (pTask->IsResourceOverload(pFilter))
            return true;
    }
    for (const CPack* pChild : m_packs) {
        if (pChild->IsResourceOverload(pFilter))
            return true;
    }
    return false;
}

namespace {

// The base match on the pack, its tasks and every shape below (each task's own answer
// adds its ancestors, which the caller checks once).
bool TextMatchDown(const CPack* pPack, const QString& strText)
{
    if (pPack->CShape::IsTextMatch(strText))
        return true;
    for (const CTask* pTask : pPack->m_tasks) {
        if (pTask->CShape::IsTextMatch(strText))
            return true;
    }
    for (const CPack* pChild : pPack->m_packs) {
        if (TextMatchDown(pChild, strText))
            return true;
    }
    return false;
}

} // namespace

bool CPack::IsTextMatch(const QString& strText) const
{
    if (TextMatchDown(this, strText))
        return true;
    for (const CPack* pAncestor = m_pParent; pAncestor; pAncestor = pAncestor->m_pParent) {
        if (pAncestor->CShape::IsTextMatch(strText))
            return true;
    }
    return false;
}

void CPack::AddResourcesToFilter(CResourceFilter& filter, int nMode) const
{
    if (m_nCalendarId != 0)
        filter.AddCalendar(m_nCalendarId);
    if (m_nCategoryId != 0)
        filter.AddResource(6, m_nCategoryId, 1);
    if (m_nStatusId != 0)
        filter.AddResource(7, m_nStatusId, 1);
    if (m_nCustomerId != 0)
        filter.AddResource(8, m_nCustomerId, 1);
    if (nMode == 0 || nMode == 2) {
        for (int nKind = 0; nKind < 6; ++nKind) {
            for (const CResourceShared* pShared : m_resourceShareds[nKind])
                filter.AddResource(nKind, pShared->m_nId, 1);
        }
    }
    if (nMode == 0 || nMode == 1) {
        for (const CTask* pTask : m_tasks)
            pTask->AddResourcesToFilter(filter, nMode);
        for (const CPack* pChild : m_packs)
            pChild->AddResourcesToFilter(filter, nMode);
    }
}

QString CPack::GetConflictText(int nKind) const
{
    std::vector<CTask*> tasks;
    CollectTasks(this, tasks);
    QString strText;
    for (const CTask* pTask : tasks) {
        if (pTask->GetConflictState(nKind) == 0)
            continue;
        strText += QStringLiteral("\r\t") + pTask->GetNumberText() + QLatin1Char(' ') + pTask->m_strName +
                   QStringLiteral("\r\t\t") + pTask->GetConflictText(nKind);
    }
    return strText;
}

void CPack::RenewUUID()
{
    SetUUID(CreateUuidText());
    for (CTask* pTask : m_tasks)
        pTask->RenewUUID();
    for (CPack* pChild : m_packs)
        pChild->RenewUUID();
}

// Lookups.

CShape* CPack::GetShapeById(qint64 nId) const
{
    return FindById(this, nId, ESearchOrder::Shapes, AnyShape);
}

CPack* CPack::GetPackById(qint64 nId) const
{
    return static_cast<CPack*>(FindById(this, nId, ESearchOrder::Packs, IsPackShape));
}

CTask* CPack::GetTaskById(qint64 nId) const
{
    return static_cast<CTask*>(FindById(this, nId, ESearchOrder::Tasks, IsTaskShape));
}

CShape* CPack::GetShapeByUUID(const QString& strUUID) const
{
    if (strUUID.isEmpty())
        return nullptr;
    return FindByUuid(this, strUUID, ESearchOrder::Shapes, AnyShape);
}

CPack* CPack::GetPackByUUID(const QString& strUUID) const
{
    if (strUUID.isEmpty())
        return nullptr;
    return static_cast<CPack*>(FindByUuid(this, strUUID, ESearchOrder::Packs, IsPackShape));
}

CTask* CPack::GetTaskByUUID(const QString& strUUID) const
{
    if (strUUID.isEmpty())
        return nullptr;
    return static_cast<CTask*>(FindByUuid(this, strUUID, ESearchOrder::Tasks, IsTaskShape));
}

CTask* CPack::GetTaskByNumberText(const QString& strText) const
{
    // With ids as number texts the text names one id: take the index.
    if (g_settings.Editor.nTypeId == 0) {
        bool bNumber = false;
        const qint64 nId = strText.toLongLong(&bNumber);
        if (bNumber && QString::number(nId) == strText && qint32(quint32(quint64(nId))) >= 0)
            return GetTaskById(nId);
    }
    for (CTask* pTask : m_tasks) {
        if (pTask->GetNumberText() == strText)
            return pTask;
    }
    for (const CPack* pChild : m_packs) {
        if (CTask* pTask = pChild->GetTaskByNumberText(strText))
            return pTask;
    }
    return nullptr;
}

CPack* CPack::GetPackAtCorridorY(int nY)
{
    for (CPack* pChild : SortedSubPacks(this)) {
        if (m_bExpanded && pChild->m_nCorridorTop <= nY && nY <= pChild->m_nCorridorBottom)
            return pChild;
        CPack* pFound = pChild->GetPackAtCorridorY(nY);
        if (pFound != pChild)
            return pFound;
    }
    return this;
}

// Queries.

qint64 CPack::GetChildStartBound() const
{
    if (m_bFixTime || !m_pParent)
        return m_timeStart;
    return m_pParent->GetFixedParentStart();
}

qint64 CPack::GetChildFinishBound() const
{
    if (m_bFixTime || !m_pParent)
        return m_timeFinish;
    return m_pParent->GetFixedParentFinish();
}

bool CPack::IsAncestorOf(const CShape* pShape) const
{
    for (const CPack* pNode = pShape ? pShape->m_pParent : nullptr; pNode; pNode = pNode->m_pParent) {
        if (pNode == this)
            return true;
    }
    return false;
}

int CPack::CountShapesInRow(int nRow) const
{
    int nCount = 0;
    for (const CTask* pTask : m_tasks) {
        if (pTask->m_nRow == nRow)
            ++nCount;
    }
    for (const CPack* pChild : m_packs)
        nCount += pChild->CountShapesInRow(nRow);
    return nCount;
}

qsizetype CPack::GetTaskCount() const
{
    qsizetype nCount = m_tasks.GetCount();
    for (const CPack* pChild : m_packs)
        nCount += pChild->GetTaskCount();
    return nCount;
}

bool CPack::HasTimeSheetTasks() const
{
    for (const CTask* pTask : m_tasks) {
        if (pTask->m_nTimeSheet != 0)
            return true;
    }
    for (const CPack* pChild : m_packs) {
        if (pChild->HasTimeSheetTasks())
            return true;
    }
    return false;
}

bool CPack::HasClosedSubpack() const
{
    return AnySubpack(this, [](const CPack* pPack) { return pPack->m_bExpanded == 0; });
}

bool CPack::HasOpenSubpack() const
{
    return AnySubpack(this, [](const CPack* pPack) { return pPack->m_bExpanded != 0; });
}

bool CPack::IsInProjectFilter(const CResourceFilter& filter) const
{
    if (m_bCombine) {
        for (const CPack* pChild : m_packs) {
            if (pChild->IsInProjectFilter(filter))
                return true;
        }
        return false;
    }
    const int nIds[3] = {m_nCategoryId, m_nStatusId, m_nCustomerId};
    for (int nKind = 6; nKind <= 8; ++nKind) {
        if (filter.HasSelection(nKind) && filter.IsSelected(nKind, nIds[nKind - 6]) == 0)
            return false;
    }
    return true;
}

QPoint CPack::GetFreePertPosition(int nRow) const
{
    QSet<QPair<int, int>> occupied;
    for (const CTask* pTask : m_tasks)
        occupied.insert({int(pTask->m_pointPert.x), int(pTask->m_pointPert.y)});
    for (const CPack* pChild : m_packs)
        occupied.insert({int(pChild->m_pointPert.x), int(pChild->m_pointPert.y)});
    int nX = g_settings.Editor.nStepStartShapePRTH;
    int nY = nRow != 0 ? nRow : g_settings.Editor.nStepStartShapePRTV;
    // Each step passes one occupied position at most, so the walk ends.
    for (qsizetype nStep = 0; nStep <= occupied.size() && occupied.contains({nX, nY}); ++nStep) {
        if (nRow != 0)
            nX += g_settings.Editor.nStepShapePRTH;
        else
            nY += g_settings.Editor.nStepShapePRTV;
    }
    return QPoint(nX, nY);
}

namespace {

void ReachRect(const CShape& shape, int nViewType, qint64 tOrigin, QSize& size)
{
    RECT rect;
    shape.GetRect(rect, nViewType, CShape::nRectWhole, tOrigin, false);
    size.setWidth(std::max(size.width(), int(rect.right)));
    size.setHeight(std::max(size.height(), int(rect.bottom)));
}

void ReachTasks(const CPack& pack, int nViewType, qint64 tOrigin, QSize& size)
{
    CTasks tasks;
    pack.GetAllTasks(tasks);
    for (const CTask* pTask : tasks)
        ReachRect(*pTask, nViewType, tOrigin, size);
}

bool IsVarianceViewType(int nViewType)
{
    return nViewType == 3 || nViewType == 16 || nViewType == 17;
}

bool CountsPackRects(int nViewType)
{
    return nViewType <= 3 || nViewType == 14 || IsVarianceViewType(nViewType);
}

} // namespace

QSize CPack::GetExtent(int nViewType, qint64 tOrigin) const
{
    QSize size(0, 0);
    for (const CTask* pTask : m_tasks)
        ReachRect(*pTask, nViewType, tOrigin, size);
    if (IsVarianceViewType(nViewType) && !m_pParent) {
        const auto reachBaselines = [&](const CPack& project) {
            for (const CPlan* pPlan : project.m_plans)
                ReachTasks(pPlan->m_pack, nViewType, tOrigin, size);
        };
        if (m_bPortfolio) {
            for (const CPack* pProject : m_packs)
                reachBaselines(*pProject);
        } else {
            reachBaselines(*this);
        }
    }
    for (const CPack* pChild : m_packs) {
        if (nViewType == 0 || nViewType == 1)
            size.setHeight(std::max(size.height(), pChild->GetCorridorBottom(nViewType == 1)));
        if (CountsPackRects(nViewType))
            ReachRect(*pChild, nViewType, tOrigin, size);
        size = size.expandedTo(pChild->GetExtent(nViewType, tOrigin));
    }
    return size;
}

void CPack::TakeUserFieldNames(const CPack& other)
{
    for (int i = 0; i < 20; ++i) {
        if (m_strUserFieldName[i].isEmpty() && !other.m_strUserFieldName[i].isEmpty())
            m_strUserFieldName[i] = other.m_strUserFieldName[i];
    }
}

// Collectors.

void CPack::GetAllShapes(CShapes& list) const
{
    for (CTask* pTask : m_tasks)
        list.AddTail(pTask);
    for (CPack* pChild : m_packs) {
        list.AddTail(pChild);
        pChild->GetAllShapes(list);
    }
}

void CPack::GetAllTasks(CTasks& list) const
{
    for (CTask* pTask : m_tasks)
        list.AddTail(pTask);
    for (const CPack* pChild : m_packs)
        pChild->GetAllTasks(list);
}

void CPack::GetAllPacks(CPacks& list) const
{
    for (CPack* pChild : m_packs)
        list.AddTail(pChild);
    for (const CPack* pChild : m_packs)
        pChild->GetAllPacks(list);
}

void CPack::GetAllSerials(CSerials& list, int nTypeLink, bool bOnlyOpen) const
{
    if (bOnlyOpen && !m_bExpanded)
        return;
    for (CSerial* pSerial : m_serials) {
        if (nTypeLink == 6 || pSerial->m_nTypeLink == nTypeLink)
            list.AddTail(pSerial);
    }
    for (const CPack* pChild : m_packs)
        pChild->GetAllSerials(list, nTypeLink, bOnlyOpen);
}

void CPack::GetAllIncompatiblSerials(CSerials& list) const
{
    for (CSerial* pSerial : m_serialsIncompatibl)
        list.AddTail(pSerial);
    for (const CPack* pChild : m_packs)
        pChild->GetAllIncompatiblSerials(list);
}

void CPack::GetAllSortSerials(CSerials& list) const
{
    for (CSerial* pSerial : m_sortSerials)
        list.AddTail(pSerial);
    for (const CPack* pChild : m_packs)
        pChild->GetAllSortSerials(list);
}

void CPack::GetAllIncompatibls(CIncompatibls& list) const
{
    for (CIncompatibl* pGroup : m_incompatibls)
        list.AddTail(pGroup);
    for (const CPack* pChild : m_packs)
        pChild->GetAllIncompatibls(list);
}

void CPack::GetAllResourceShareds(CResourceShareds& list, int nKind) const
{
    for (CResourceShared* pShared : m_resourceShareds[nKind])
        list.AddTail(pShared);
    for (const CPack* pChild : m_packs)
        pChild->GetAllResourceShareds(list, nKind);
}

void CPack::GetChildrenSorted(CShapes& list) const
{
    for (CShape* pShape : SortedChildren(this))
        list.AddTail(pShape);
}

void CPack::GetAllTasksSorted(CTasks& list) const
{
    // Outline order as the WBS codes along each task's path from the root, compared
    // lexicographically: a strict weak order that agrees with ShapeOutlineLess wherever that
    // decides (siblings of equal codes keep the depth-first order). O(n log n x depth).
    std::vector<CTask*> tasks;
    CollectTasks(this, tasks);
    std::vector<std::pair<std::vector<qint64>, CTask*>> keyed;
    keyed.reserve(tasks.size());
    for (CTask* pTask : tasks) {
        std::vector<qint64> path;
        for (const CShape* pNode = pTask; pNode->m_pParent; pNode = pNode->m_pParent)
            path.push_back(pNode->m_nWbsCode);
        std::reverse(path.begin(), path.end());
        keyed.emplace_back(std::move(path), pTask);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& first, const auto& second) { return first.first < second.first; });
    for (const auto& entry : keyed)
        list.AddTail(entry.second);
}

void CPack::GetVisibleShapesInOutline(CShapes& list) const
{
    for (CShape* pShape : SortedChildren(this)) {
        list.AddTail(pShape);
        if (pShape->IsPack() && pShape->IsExpanded())
            static_cast<const CPack*>(pShape)->GetVisibleShapesInOutline(list);
    }
}

void CPack::GetStartTasks(CTasks& list) const
{
    QSet<const CTask*> starts;
    QSet<const CTask*> finishes;
    CollectLinkEnds(this, starts, finishes);
    std::vector<CTask*> tasks;
    CollectTasks(this, tasks);
    for (CTask* pTask : tasks) {
        if (!finishes.contains(pTask))
            list.AddTail(pTask);
    }
}

void CPack::GetEndTasks(CTasks& list) const
{
    QSet<const CTask*> starts;
    QSet<const CTask*> finishes;
    CollectLinkEnds(this, starts, finishes);
    std::vector<CTask*> tasks;
    CollectTasks(this, tasks);
    for (CTask* pTask : tasks) {
        if (!starts.contains(pTask))
            list.AddTail(pTask);
    }
}

// Ids and uuids.

qint64 CPack::GetMaxId() const
{
    // The whole tree: every id is registered at the root, whose own id counts at least 0.
    if (!m_pParent) {
        qint64 nMaxId = 0;
        if (EnsureIndex(this).GetMaxId(nMaxId))
            return std::max<qint64>(0, nMaxId);
        return 0;
    }
    qint64 nMaxId = std::max<qint64>(0, m_nId);
    for (const CTask* pTask : m_tasks)
        nMaxId = std::max(nMaxId, pTask->m_nId);
    for (const CPack* pChild : m_packs)
        nMaxId = std::max(nMaxId, pChild->GetMaxId());
    return nMaxId;
}

qint64 CPack::GetMaxIdByWalk() const
{
    qint64 nMaxId = std::max<qint64>(0, m_nId);
    for (const CTask* pTask : m_tasks)
        nMaxId = std::max(nMaxId, pTask->m_nId);
    for (const CPack* pChild : m_packs)
        nMaxId = std::max(nMaxId, pChild->GetMaxIdByWalk());
    return nMaxId;
}

qint64 CPack::GetMinId() const
{
    constexpr qint64 nNone = 4294967295;
    qint64 nMinId = (m_nId >= 1 && m_nId <= nNone - 1) ? m_nId : nNone;
    for (const CTask* pTask : m_tasks)
        nMinId = std::min(nMinId, pTask->m_nId);
    for (const CPack* pChild : m_packs)
        nMinId = std::min(nMinId, pChild->GetMinId());
    return nMinId;
}

void CPack::OffsetIds(qint64 nOffset)
{
    if (m_nId >= 0)
        SetId(m_nId + nOffset);
    for (CTask* pTask : m_tasks) {
        if (pTask->m_nId >= 0)
            pTask->SetId(pTask->m_nId + nOffset);
    }
    for (CPack* pChild : m_packs)
        pChild->OffsetIds(nOffset);
    for (CPlan* pPlan : m_plans)
        pPlan->m_pack.OffsetIds(nOffset);
}

void CPack::EnsureUUIDs()
{
    if (m_strUUID.isEmpty())
        SetUUID(CreateUuidText());
    for (CTask* pTask : m_tasks) {
        if (pTask->m_strUUID.isEmpty())
            pTask->SetUUID(CreateUuidText());
    }
    for (CPack* pChild : m_packs)
        pChild->EnsureUUIDs();
    for (CPlan* pPlan : m_plans)
        pPlan->m_pack.EnsureUUIDs();
}

// Open and closed packs.

void CPack::SetExpanded(bool bExpanded)
{
    m_bExpanded = bExpanded ? 1 : 0;
    if (!bExpanded)
        CloseSubtree(this);
}

bool CPack::ExpandNextLevel()
{
    if (!m_bExpanded) {
        OpenWithAncestors(this);
        return true;
    }
    // Decided before anything opens, so that exactly one more level shows.
    CPacks packs;
    GetAllPacks(packs);
    std::vector<CPack*> toOpen;
    for (CPack* pPack : packs) {
        if (!pPack->m_bExpanded && pPack->m_pParent && pPack->m_pParent->m_bExpanded)
            toOpen.push_back(pPack);
    }
    for (CPack* pPack : toOpen)
        pPack->m_bExpanded = 1;
    return !toOpen.empty();
}

bool CPack::CollapseLastLevel()
{
    CPacks packs;
    GetAllPacks(packs);
    std::vector<CPack*> toClose;
    for (CPack* pPack : packs) {
        if (!pPack->m_bExpanded)
            continue;
        bool bOpenChild = false;
        for (const CPack* pChild : pPack->m_packs)
            bOpenChild = bOpenChild || pChild->m_bExpanded != 0;
        if (!bOpenChild)
            toClose.push_back(pPack);
    }
    for (CPack* pPack : toClose)
        pPack->SetExpanded(false);
    return !toClose.empty();
}

namespace {

void ApplyDepth(CPack* pPack, int nDepth, int nMaxDepth)
{
    for (CTask* pTask : pPack->m_tasks)
        pTask->m_nSortKey = 0;
    for (CPack* pChild : pPack->m_packs) {
        pChild->m_nSortKey = nDepth;
        if (nDepth <= nMaxDepth) {
            pChild->m_bExpanded = 1;
            ApplyDepth(pChild, nDepth + 1, nMaxDepth);
        } else {
            pChild->SetExpanded(false);
            ApplyDepth(pChild, nDepth + 1, nMaxDepth);
        }
    }
}

} // namespace

bool CPack::ExpandToLevel(int nDepth)
{
    m_nSortKey = 0;
    ApplyDepth(this, 1, nDepth);
    OpenWithAncestors(this);
    return true;
}

bool CPack::ExpandAll()
{
    OpenSubtree(this);
    OpenWithAncestors(this);
    return true;
}

bool CPack::CollapseAll()
{
    CloseSubtree(this);
    return true;
}
