#include "views/GanttChartShapes.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Incompatibls.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Packs.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "foundation/Settings.h"
#include "foundation/StartPhases.h"
#include "views/GanttChartRowIndex.h"

#include <QSet>

#include <algorithm>
#include <unordered_map>
#include <limits>

namespace
{
// Rounds towards minus infinity, so that rows above the first stay outside.
int FloorDiv(int a, int b)
{
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool IsShownPack(const CPack* pPack, const CPack* pFilterPack)
{
    return pPack == pFilterPack || pPack->IsExpanded();
}

bool IsBaselineView(int nViewType)
{
    return nViewType == 3 || nViewType == 16 || nViewType == 17;
}
} // namespace

CGanttChartShapes::CGanttChartShapes(CPack* pFilterPack, int nViewType, const QRect& rectModel, qint64 tOrigin,
                                     double dSecondsPerPixel, bool bWalk)
    : m_nViewType(nViewType), m_rectModel(rectModel), m_tOrigin(tOrigin), m_dSecondsPerPixel(dSecondsPerPixel)
{
    CStartPhase phase(u"chart shapes");
    if (!pFilterPack)
        return;
    if (IsRowView(nViewType)) {
        const CConfig* pConfig = pFilterPack->GetConfig();
        m_nRowHeight = qMax(1, pConfig ? pConfig->GetRowHeight(nViewType) : 1);
        m_nFirstRowOffset = GetFirstRowOffset(nViewType);
        m_nFirstRow = qMax(0, FloorDiv(rectModel.top() - m_nFirstRowOffset, m_nRowHeight));
        m_nLastRow = FloorDiv(rectModel.bottom() - m_nFirstRowOffset, m_nRowHeight);
        if (!bWalk && !IsBaselineView(nViewType)) {
            // An element moved without a new build of the rows: the index is built again.
            if (!CollectFromIndex(pFilterPack, false))
                CollectFromIndex(pFilterPack, true);
            CollectIncompatibls(pFilterPack);
            KeepLastMilestoneOfEachTime();
            return;
        }
    }
    Collect(pFilterPack);
}

bool CGanttChartShapes::CollectFromIndex(CPack* pFilterPack, bool bRebuild)
{
    m_packs.clear();
    m_tasks.clear();
    m_hiddenMilestones.clear();
    m_milestonesBelow.clear();
    m_serials.clear();
    const CGanttChartRowIndex& index = CGanttChartRowIndex::Get(pFilterPack, bRebuild);
    m_nUsedRows = index.GetUsedRowCount();
    auto isShown = [pFilterPack](const CPack* pPack) { return pPack && IsShownPack(pPack, pFilterPack); };
    std::vector<const CGanttChartRowIndex::SEntry*> entries;
    index.GetEntries(m_nFirstRow, m_nLastRow, entries);
    for (const CGanttChartRowIndex::SEntry* pEntry : entries) {
        CShape* pShape = pEntry->pShape;
        switch (pEntry->kind) {
        case CGanttChartRowIndex::EKind::pack:
            if (pShape->m_nRow != pEntry->nRow || !isShown(pShape->m_pParent))
                return false;
            m_packs.push_back(static_cast<CPack*>(pShape));
            break;
        case CGanttChartRowIndex::EKind::task:
            if (pShape->m_nRow != pEntry->nRow || !isShown(pShape->m_pParent))
                return false;
            m_tasks.push_back(static_cast<CTask*>(pShape));
            break;
        case CGanttChartRowIndex::EKind::hiddenTask:
            if (GetDisplayRow(pShape) != pEntry->nRow || isShown(pShape->m_pParent))
                return false;
            if (pShape->m_timeStart == pShape->m_timeFinish)
                m_hiddenMilestones.push_back({static_cast<CTask*>(pShape), pEntry->nRow});
            break;
        }
    }
    if (KeepsMilestonesBelow() && m_nLastRow < std::numeric_limits<int>::max()) {
        index.GetMilestonesFrom(m_nLastRow + 1, entries);
        for (const CGanttChartRowIndex::SEntry* pEntry : entries) {
            CTask* pTask = static_cast<CTask*>(pEntry->pShape);
            if (GetDisplayRow(pTask) != pEntry->nRow)
                return false;
            if (IsMilestoneInClipTime(pTask))
                m_milestonesBelow.push_back({pTask, pEntry->nRow});
        }
    }
    std::vector<const CGanttChartRowIndex::SLink*> links;
    index.GetLinks(m_nFirstRow, m_nLastRow, links);
    for (const CGanttChartRowIndex::SLink* pLink : links) {
        const CSerial* pSerial = pLink->pSerial;
        int a = pSerial->m_pStart ? GetDisplayRow(pSerial->m_pStart) : -1;
        int b = pSerial->m_pFinish ? GetDisplayRow(pSerial->m_pFinish) : -1;
        if (a < 0)
            a = b;
        if (b < 0)
            b = a;
        if (a != pLink->nStartRow || b != pLink->nFinishRow)
            return false;
        if (IsRouteInTimeRange(pSerial, m_nFirstRowOffset + a * m_nRowHeight, m_nFirstRowOffset + b * m_nRowHeight))
            m_serials.push_back(pLink->pSerial);
    }
    return true;
}

CGanttChartShapes::CGanttChartShapes(CPack* pFilterPack, int nViewType, SAllRows)
    : m_nViewType(nViewType),
      m_rectModel(QPoint(std::numeric_limits<int>::min(), std::numeric_limits<int>::min()),
                  QPoint(std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max() - 1))
{
    if (!pFilterPack)
        return;
    m_nFirstRow = 0;
    m_nLastRow = std::numeric_limits<int>::max();
    if (IsRowView(nViewType)) {
        const CConfig* pConfig = pFilterPack->GetConfig();
        m_nRowHeight = qMax(1, pConfig ? pConfig->GetRowHeight(nViewType) : 1);
        m_nFirstRowOffset = GetFirstRowOffset(nViewType);
    }
    Collect(pFilterPack);
}

void CGanttChartShapes::Collect(CPack* pFilterPack)
{
    CollectShapes(pFilterPack);
    CollectSerials(pFilterPack);
    CollectIncompatibls(pFilterPack);
    if (IsBaselineView(m_nViewType))
        CollectBaseline(pFilterPack);
    KeepLastMilestoneOfEachTime();
}

void CGanttChartShapes::KeepLastMilestoneOfEachTime()
{
    // Below the clip every line of one time covers the same pixels: the last drawn shows.
    if (m_milestonesBelow.size() < 2)
        return;
    std::unordered_map<qint64, size_t> last;
    for (size_t i = 0; i < m_milestonesBelow.size(); ++i)
        last[m_milestonesBelow[i].pTask->m_timeStart] = i;
    std::vector<SHiddenMilestone> kept;
    kept.reserve(last.size());
    for (size_t i = 0; i < m_milestonesBelow.size(); ++i) {
        if (last[m_milestonesBelow[i].pTask->m_timeStart] == i)
            kept.push_back(m_milestonesBelow[i]);
    }
    m_milestonesBelow.swap(kept);
}

int CGanttChartShapes::GetFirstRowOffset(int nViewType)
{
    if ((nViewType >= 2 && nViewType <= 9) || nViewType == 12 || nViewType == 13 || nViewType == 16 || nViewType == 17)
        return 0;
    if (nViewType == 14)
        return g_settings.nGanttListRowHeight;
    return 1;
}

int CGanttChartShapes::GetDisplayRow(const CShape* pShape)
{
    for (const CShape* p = pShape; p; p = p->m_pParent) {
        if (p->m_nRow >= 0)
            return p->m_nRow;
    }
    return -1;
}

int CGanttChartShapes::GetNetworkLine(const CShape* pShape)
{
    const double dRatio = g_settings.dNetworkToGanttRatio > 0 ? g_settings.dNetworkToGanttRatio : 1.0;
    return int((pShape->m_pointPert.y - g_settings.Editor.nStepStartShapePRTV) / dRatio +
               g_settings.Editor.nStepStartShapeGNTV);
}

bool CGanttChartShapes::IsSpanVisible(int nTop, int nBottom) const
{
    return nBottom >= m_rectModel.top() && nTop <= m_rectModel.bottom();
}

bool CGanttChartShapes::GetAnchor(const CShape* pShape, int& y) const
{
    if (!pShape)
        return false;
    if (!IsRowView(m_nViewType)) {
        y = GetNetworkLine(pShape);
        return true;
    }
    const int nRow = GetDisplayRow(pShape);
    if (nRow < 0)
        return false;
    y = m_nFirstRowOffset + nRow * m_nRowHeight;
    return true;
}

bool CGanttChartShapes::IsShapeVisible(const CShape* pShape) const
{
    if (IsRowView(m_nViewType))
        return IsRowVisible(pShape->m_nRow);
    const int y = GetNetworkLine(pShape);
    return IsSpanVisible(y, y);
}

bool CGanttChartShapes::IsSerialVisible(const CSerial* pSerial) const
{
    int yStart = 0;
    int yFinish = 0;
    const bool bStart = GetAnchor(pSerial->m_pStart, yStart);
    const bool bFinish = GetAnchor(pSerial->m_pFinish, yFinish);
    if (!bStart && !bFinish)
        return false;
    if (!bStart)
        yStart = yFinish;
    if (!bFinish)
        yFinish = yStart;
    const int nBand = IsRowView(m_nViewType) ? m_nRowHeight - 1 : 0;
    if (!IsSpanVisible(qMin(yStart, yFinish), qMax(yStart, yFinish) + nBand))
        return false;
    return IsRouteInTimeRange(pSerial, yStart, yFinish);
}

bool CGanttChartShapes::IsRouteInTimeRange(const CSerial* pSerial, int yStart, int yFinish) const
{
    const CTask* pStart = pSerial->m_pStart;
    const CTask* pFinish = pSerial->m_pFinish;
    if (m_dSecondsPerPixel <= 0 || !pStart || !pFinish)
        return true;
    const int nBars = IsRowView(m_nViewType) ? m_nRowHeight
                                             : int((qMax(g_settings.Task.nGNTV1, g_settings.Pack.nGNTV1) +
                                                    qMax(g_settings.Task.nGNTV2, g_settings.Pack.nGNTV2)) *
                                                   g_settings.Editor.dScaleStep * qMax(1.0, g_settings.dDpiFactor));
    const qint64 nMargin = qint64(double(nLinkMarginPixels + 2 * nBars) * m_dSecondsPerPixel);
    auto meets = [&](qint64 tFirst, qint64 tLast) {
        return tLast - m_tOrigin + nMargin >= m_rectModel.left() && tFirst - m_tOrigin - nMargin <= m_rectModel.right();
    };
    const qint64 tFirst = qMin(pStart->m_timeStart, pFinish->m_timeStart);
    const qint64 tLast = qMax(pStart->m_timeFinish, pFinish->m_timeFinish);
    // A straight route crosses the rows between its ends anywhere in its span; a delayed
    // one is anchored away from its tasks' times.
    if (g_settings.bDrawStraightLine || pSerial->m_nDelayTime != 0 || pSerial->m_dDelayRelative != 0.0)
        return meets(tFirst, tLast);
    // The horizontal segments run on the rows of the two ends (within a bar of them), the
    // vertical ones near the two tasks' times.
    auto nearEnd = [&](int y) { return IsSpanVisible(y - nBars, y + 2 * nBars); };
    if ((nearEnd(yStart) || nearEnd(yFinish)) && meets(tFirst, tLast))
        return true;
    return meets(pStart->m_timeStart, pStart->m_timeFinish) || meets(pFinish->m_timeStart, pFinish->m_timeFinish);
}

bool CGanttChartShapes::IsIncompatiblVisible(const CIncompatibl* pGroup) const
{
    bool bAny = false;
    int yTop = 0;
    int yBottom = 0;
    for (const CTask* pTask : pGroup->m_tasks) {
        int y = 0;
        if (!GetAnchor(pTask, y))
            continue;
        yTop = bAny ? qMin(yTop, y) : y;
        yBottom = bAny ? qMax(yBottom, y) : y;
        bAny = true;
    }
    const int nBand = IsRowView(m_nViewType) ? m_nRowHeight - 1 : 0;
    return bAny && IsSpanVisible(yTop, yBottom + nBand);
}

void CGanttChartShapes::CountRow(int nRow)
{
    if (nRow < 0)
        return;
    if (size_t(nRow) >= m_rowsUsed.size())
        m_rowsUsed.resize(size_t(nRow) + 1 + m_rowsUsed.size() / 2, false);
    if (!m_rowsUsed[size_t(nRow)]) {
        m_rowsUsed[size_t(nRow)] = true;
        ++m_nUsedRows;
    }
}

bool CGanttChartShapes::KeepsMilestonesBelow() const
{
    return g_settings.bDrawMilestoneInCalendar && (m_nViewType == 2 || m_nViewType == 3 || m_nViewType == 14);
}

bool CGanttChartShapes::IsMilestoneInClipTime(const CTask* pTask) const
{
    if (pTask->m_timeStart != pTask->m_timeFinish)
        return false;
    const qint64 t = pTask->m_timeStart - m_tOrigin;
    return t >= qint64(m_rectModel.left()) - 1 && t <= qint64(m_rectModel.right()) + 1;
}

void CGanttChartShapes::CollectShapes(CPack* pFilterPack)
{
    const bool bNetwork = m_nViewType == 0 || m_nViewType == 1;
    const bool bBelow = KeepsMilestonesBelow();
    const bool bUuids = m_nViewType == 16 || m_nViewType == 17;
    // Depth first in the order of the model's collectors: a pack's own tasks and its direct
    // sub-packs, then each sub-pack's subtree.
    std::vector<CPack*> stack{pFilterPack};
    while (!stack.empty()) {
        CPack* pPack = stack.back();
        stack.pop_back();
        const bool bShown = IsShownPack(pPack, pFilterPack);
        for (CTask* pTask : pPack->m_tasks) {
            if (bShown) {
                CountRow(pTask->m_nRow);
                if (bUuids)
                    m_shownUuids.insert(pTask->m_strUUID);
                if (IsShapeVisible(pTask))
                    m_tasks.push_back(pTask);
                else if (bBelow && pTask->m_nRow > m_nLastRow && IsMilestoneInClipTime(pTask))
                    m_milestonesBelow.push_back({pTask, pTask->m_nRow});
            } else if (pTask->m_timeStart == pTask->m_timeFinish) {
                const int nRow = GetDisplayRow(pTask);
                if (IsRowView(m_nViewType) ? IsRowVisible(nRow) : IsShapeVisible(pTask))
                    m_hiddenMilestones.push_back({pTask, nRow});
                else if (bBelow && nRow > m_nLastRow && IsMilestoneInClipTime(pTask))
                    m_milestonesBelow.push_back({pTask, nRow});
            }
        }
        if (bShown) {
            for (CPack* pChild : pPack->m_packs) {
                if (bNetwork)
                    m_corridorPacks.push_back(pChild);
                if (bNetwork && pChild->IsExpanded())
                    continue;
                CountRow(pChild->m_nRow);
                if (IsShapeVisible(pChild))
                    m_packs.push_back(pChild);
            }
        }
        const size_t nTop = stack.size();
        for (CPack* pChild : pPack->m_packs)
            stack.push_back(pChild);
        std::reverse(stack.begin() + qsizetype(nTop), stack.end());
    }
    if (!bNetwork)
        return;
    // The corridor packs in the order of the pack list's collector.
    m_corridorPacks.clear();
    CPacks all;
    pFilterPack->GetAllPacks(all);
    for (CPack* pPack : all) {
        if (IsShownPack(pPack->m_pParent, pFilterPack))
            m_corridorPacks.push_back(pPack);
    }
}

void CGanttChartShapes::CollectSerials(CPack* pFilterPack)
{
    CSerials list;
    pFilterPack->GetAllSerials(list, 6, true);
    CSerials between;
    pFilterPack->GetAllSortSerials(between);
    for (CSerial* pSerial : between) {
        const CPack* pCommon = pSerial->GetCommonPack();
        if (pCommon && pCommon->IsExpanded())
            list.AddTail(pSerial);
    }
    for (CSerial* pSerial : list) {
        if (IsSerialVisible(pSerial))
            m_serials.push_back(pSerial);
    }
}

void CGanttChartShapes::CollectIncompatibls(CPack* pFilterPack)
{
    CIncompatibls list;
    pFilterPack->GetAllIncompatibls(list);
    for (CIncompatibl* pGroup : list) {
        if (IsIncompatiblVisible(pGroup))
            m_incompatibls.push_back(pGroup);
    }
}

void CGanttChartShapes::CollectBaseline(CPack* pFilterPack)
{
    CPack* pMain = pFilterPack->GetRootPack();
    if (!pMain)
        return;
    CPacks packs;
    pMain->GetPlanPacks(packs);
    for (CPack* pPack : packs) {
        if (IsRowVisible(pPack->m_nRow))
            m_planPacks.push_back(pPack);
    }
    CTasks tasks;
    pMain->GetPlanTasks(tasks);
    const bool bRemoved = m_nViewType == 16 || m_nViewType == 17;
    for (CTask* pTask : tasks) {
        CountRow(pTask->m_nRow);
        if (!IsRowVisible(pTask->m_nRow))
            continue;
        m_planTasks.push_back(pTask);
        if (bRemoved && !m_shownUuids.contains(pTask->m_strUUID))
            m_removedPlanTasks.push_back(pTask);
    }
}
