#include "views/ChartCtrl.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/draw/SavedDC.h"
#include "BaseCalss/draw/ScaleCells.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/DC.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "foundation/ShadedLine.h"
#include "views/RulerCtrl.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSet>

#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace
{
// A bound for the walks over the cells of the time scale.
constexpr int nMaxCells = 1000000;

int IdStep(const CResourceReference* pPool, int nKind)
{
    if (!pPool || nKind < 0 || nKind >= 6)
        return 1;
    return pPool->m_nStep[nKind] > 0 ? pPool->m_nStep[nKind] : 1;
}

// The resource block of an id: employees and machines count once per group of ids.
int BlockOf(const CResourceReference* pPool, int nKind, int nId)
{
    if (nKind != 2 && nKind != 5)
        return nId;
    const int nStep = IdStep(pPool, nKind);
    return nId - ((nId % nStep) + nStep) % nStep;
}

double TeamProductivity(CResourceReference* pPool, int nId)
{
    if (!pPool)
        return 1.0;
    return CResourceReference::GetNodeProductivity(pPool->GetNodeResource(1, nId));
}

int PixelOf(qint64 t, qint64 tOrigin, double s, int nScroll)
{
    return int(qBound(-1.0e9, double(t - tOrigin) / s - nScroll, 1.0e9));
}
} // namespace

CChartCtrl::CChartCtrl(QWidget* pParent) : CBaseCtrl(10, pParent) {}

CChartCtrl::~CChartCtrl() = default;

double CChartCtrl::GetCurvePeak(const CResourceQuantitys& curve)
{
    double dPeak = 0;
    for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext)
        dPeak = std::max(dPeak, p->m_dValue);
    return dPeak;
}

void CChartCtrl::CapAt(CResourceQuantitys& curve, double v)
{
    for (CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext)
        p->m_dValue = std::min(p->m_dValue, v);
}

bool CChartCtrl::IsCapacityView() const
{
    const CBase* pBase = GetBase();
    const int nView = pBase ? pBase->GetControl() : -1;
    return nView == 12 || nView == 13;
}

bool CChartCtrl::IsAllShown() const
{
    const CBase* pBase = GetBase();
    return pBase && !pBase->IsResourceRowSelected() && (g_settings.bDrawChartAll || IsCapacityView());
}

void CChartCtrl::Reload()
{
    for (CResourceQuantitys* pCurve : {&m_overflow, &m_hiring, &m_offer, &m_demand, &m_all, &m_capacity})
        pCurve->RemoveAll();
    CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pMainPack)
        return;
    CControlConfig* pLayout = pBase->GetControlConfig(false);
    const int R = pLayout ? pLayout->m_nResourceView : 0;
    CResourceInfos* pInfos = pBase->m_pResourceInfos;
    CResourceReference* pPool = pBase->m_pMainPack->GetReference();
    const bool bCapacity = IsCapacityView();

    QList<CResourceInfo*> selected;
    pBase->GetSelectedResourceNodes(selected);
    // The capacity of the selected entries' members, for the level line.
    if (bCapacity) {
        for (const CResourceInfo* pEntry : selected) {
            for (const int nMember : pEntry->m_arrMembers) {
                if (const CResourceQuantitysCache* pQ = pEntry->GetMemberQuantitys(nMember))
                    m_capacity.Add(*pQ, 1.0, 0, std::numeric_limits<qint64>::max());
            }
        }
    }

    CResourceInfo* pEntry = pBase->m_pResourceInfo;
    if (!pEntry && pBase->m_pResourceNode)
        pEntry = pBase->m_pResourceNode->m_pInfo;

    if (R == 5 || R == 6) {
        ReloadStepValues(R, selected);
    } else if (pEntry) {
        // B: one selected entry.
        m_overflow.Add(pEntry->m_quantitysDemand, 1.0, 0, std::numeric_limits<qint64>::max());
        m_hiring.Add(pEntry->m_quantitysDemand, 1.0, 0, std::numeric_limits<qint64>::max());
        if (bCapacity) {
            AddMembers(*pEntry, R, nullptr);
        } else {
            m_demand.Add(pEntry->m_quantitysDemand, 1.0, 0, std::numeric_limits<qint64>::max());
            switch (pEntry->m_nKind) {
            case 2:
                CapAt(m_demand, pPool ? pPool->GetEmployeeEfficiency(2, pEntry->m_nResourceId) : 1.0);
                break;
            case 5:
                CapAt(m_demand, 1.0);
                break;
            case 1:
                CapAt(m_demand, TeamProductivity(pPool, pEntry->m_nResourceId));
                break;
            default:
                break;
            }
        }
    } else if (pInfos) {
        // C: the leaf entries below the selected row, or of the whole structure.
        QList<const CResourceNode*> leaves;
        if (pBase->m_pResourceNode) {
            pBase->m_pResourceNode->CollectLeaves(leaves);
        } else {
            QList<CResourceNode*> roots;
            pInfos->m_mapResourceNodes.GetSortedNodes(roots);
            for (const CResourceNode* pRoot : roots)
                pRoot->CollectLeaves(leaves);
        }
        QList<CResourceInfo*> entries;
        for (const CResourceNode* pLeaf : leaves) {
            if (pLeaf->m_pInfo)
                entries.append(pLeaf->m_pInfo);
        }
        if (leaves.isEmpty() && !pBase->m_pResourceNode) {
            for (CResourceInfo* pInfo : *pInfos)
                entries.append(pInfo);
        }
        const int k = pInfos->m_nRowKind;
        std::map<int, std::unique_ptr<CResourceQuantitys>> blocks;
        for (CResourceInfo* pInfo : entries) {
            m_overflow.Add(pInfo->m_quantitysDemand, 1.0, 0, std::numeric_limits<qint64>::max());
            if (bCapacity) {
                CResourceQuantitys capped;
                AddMembers(*pInfo, R, &capped);
            } else {
                m_hiring.Add(pInfo->m_quantitysDemand, 1.0, 0, std::numeric_limits<qint64>::max());
                std::unique_ptr<CResourceQuantitys>& pBlock =
                    blocks[BlockOf(pPool, pInfo->m_nKind, pInfo->m_nResourceId)];
                if (!pBlock)
                    pBlock = std::make_unique<CResourceQuantitys>();
                pBlock->Add(pInfo->m_quantitysDemand, 1.0, 0, std::numeric_limits<qint64>::max());
            }
        }
        for (auto& [nBlock, pBlock] : blocks) {
            if (k == 1)
                CapAt(*pBlock, TeamProductivity(pPool, nBlock));
            else if (k == 2 || k == 5)
                CapAt(*pBlock, 1.0);
            m_demand.Add(*pBlock, 1.0, 0, std::numeric_limits<qint64>::max());
        }
    }

    // Dips of two pixels' worth of time or less are smoothed away.
    const qint64 nGap = qint64(2 * GetZoomSecondsPerPixel(GetZoomLevel()));
    for (CResourceQuantitys* pCurve : {&m_overflow, &m_hiring, &m_demand}) {
        if (!pCurve->IsEmpty())
            pCurve->Smooth(nGap);
    }
    if (IsAllShown())
        ReloadAllCurve();
}

void CChartCtrl::AddMembers(const CResourceInfo& entry, int nDisplayMode, CResourceQuantitys* pCappedDemand)
{
    CBase* pBase = GetBase();
    CResourceReference* pPool = pBase && pBase->m_pMainPack ? pBase->m_pMainPack->GetReference() : nullptr;
    const int nMemberKind = pBase && pBase->m_pResourceInfos ? pBase->m_pResourceInfos->m_nMemberKind : 2;
    constexpr qint64 tEnd = std::numeric_limits<qint64>::max();
    CResourceQuantitys sum;
    for (const int nMember : entry.m_arrMembers) {
        const CResourceQuantitysCache* pQ = entry.GetMemberQuantitys(nMember);
        if (!pQ)
            continue;
        CResourceQuantitys capped;
        capped.Add(*pQ);
        if (nDisplayMode == 2)
            CapAt(capped, pPool ? pPool->GetEmployeeEfficiency(nMemberKind, nMember) : 1.0);
        else if (nDisplayMode == 5)
            CapAt(capped, 1.0);
        m_offer.Add(capped, 1.0, 0, tEnd);
        m_demand.Add(capped, 1.0, 0, tEnd);
        m_demand.SubtractInForce(*pQ);
        sum.Add(*pQ);
    }
    // The curve capped by the members' sum: S is 0 where it does not reach.
    CResourceQuantitys* pTarget = &m_hiring;
    if (pCappedDemand) {
        pCappedDemand->RemoveAll();
        pCappedDemand->Add(entry.m_quantitysDemand);
        pTarget = pCappedDemand;
    }
    if (!pTarget->IsEmpty()) {
        const qint64 tFirst = pTarget->GetFirst()->m_nTime;
        const qint64 tLast = pTarget->GetLast()->m_nTime;
        if (sum.IsEmpty() || sum.GetFirst()->m_nTime > tFirst - 1)
            sum.InsertBefore(sum.GetFirst(), tFirst - 1, 0);
        if (sum.GetLast()->m_nTime < tLast + 1)
            sum.AddTail(tLast + 1, 0);
        pTarget->Limit(sum);
    }
    if (pCappedDemand) {
        m_hiring.Add(*pCappedDemand, 1.0, 0, tEnd);
        m_demand.Add(*pCappedDemand, 1.0, 0, tEnd);
    } else {
        m_demand.Add(m_hiring, 1.0, 0, tEnd);
    }
}

void CChartCtrl::ReloadStepValues(int R, const QList<CResourceInfo*>& entries)
{
    CBase* pBase = GetBase();
    CPack* pMain = pBase->m_pMainPack;
    const CConfig* pConfig = GetConfig();
    if (!pConfig)
        return;
    const int nView = pBase->GetControl();
    const int k = CStructureHelper::GetViewResourceKind(nView);
    const bool bCapacity = IsCapacityView();
    SItemValueSource source;
    pMain->GetItemValueSource(source);
    const CScaleCells cells(*pConfig);
    const qint64 tLast = cells.GetNext(pMain->GetLastFinishTime());
    qint64 d = cells.GetPrev(pMain->GetStartTime());
    const auto addCell = [](CResourceQuantitys& curve, qint64 tFrom, qint64 tTo, double v) {
        CResourceQuantity* pLast = curve.GetLast();
        if (pLast && pLast->m_nTime == tFrom)
            pLast->m_dValue += v;
        else
            curve.AddTail(tFrom, v);
        curve.AddTail(tTo, 0);
    };
    for (int n = 0; n < nMaxCells && d < tLast; ++n) {
        const qint64 c = cells.GetNextEnd(d);
        if (c <= d)
            break;
        double dTotal = 0;
        double dMembers = 0;
        for (const CResourceInfo* pEntry : entries) {
            dTotal += pEntry->m_quantitysDemand.GetItemValue(source, R, d, c, k, pEntry->m_nResourceId);
            if (bCapacity) {
                for (const int nMember : pEntry->m_arrMembers) {
                    if (const CResourceQuantitysCache* pQ = pEntry->GetMemberQuantitys(nMember))
                        dMembers += pQ->GetItemValue(source, R, d, c, k, nMember);
                }
            }
        }
        if (dTotal > 0)
            addCell(m_hiring, d, c, dTotal);
        if (dMembers > 0)
            addCell(m_demand, d, c, dMembers);
        d = c;
    }
    if (bCapacity)
        return;
    m_demand.Add(m_hiring, 1.0, 0, std::numeric_limits<qint64>::max());
    if (m_demand.IsEmpty())
        return;
    CResourceReference* pPool = pMain->GetReference();
    if (k == 1) {
        double dSum = 0;
        for (const CResourceInfo* pEntry : entries)
            dSum += TeamProductivity(pPool, pEntry->m_nResourceId);
        CapAt(m_demand, dSum);
    } else if (k == 2 || k == 5) {
        QSet<int> setBlocks;
        for (const CResourceInfo* pEntry : entries)
            setBlocks.insert(BlockOf(pPool, pEntry->m_nKind, pEntry->m_nResourceId));
        CapAt(m_demand, double(setBlocks.size()));
    }
}

void CChartCtrl::ReloadAllCurve()
{
    CBase* pBase = GetBase();
    CPack* pPack = pBase->m_pPack;
    const CConfig* pConfig = GetConfig();
    CResourceReference* pPool = pBase->m_pMainPack->GetReference();
    if (!pPack || !pConfig || !pPool)
        return;
    qint64 tFrom = pPack->GetStartTime();
    qint64 tTo = pPack->GetLastFinishTime();
    if (pBase->m_pSnippet && pBase->m_pSnippet[0] != 0 && pBase->m_pSnippet[1] != 0) {
        tFrom = pBase->m_pSnippet[0];
        tTo = pBase->m_pSnippet[1];
    }
    const qint64 nStep = pConfig->m_nStepTime > 0 ? pConfig->m_nStepTime : 1;
    tFrom -= ((tFrom % nStep) + nStep) % nStep;
    tTo -= ((tTo % nStep) + nStep) % nStep;
    int nView = pBase->GetControl();
    if (nView == 1 || nView == 2) {
        const CControlConfig* pAdd = pBase->GetControlConfig(true);
        nView = pAdd ? pAdd->m_typeChartCtrl : -1;
    }
    int nKind = -1;
    if (nView == 4 || nView == 5 || nView == 6 || nView == 12)
        nKind = 2;
    else if (nView == 8 || nView == 9 || nView == 13)
        nKind = 5;
    if (nKind < 0)
        return;
    CResourceFilter filter;
    pPool->AddKindToFilter(nKind, filter);
    QList<int> ids;
    for (const auto& entry : filter.GetMapResources(nKind))
        ids.append(entry.key);
    std::sort(ids.begin(), ids.end());
    QSet<int> setBlocks;
    const int nCalendar = pPack->GetCalendarId(true);
    for (const int nId : ids) {
        const int nBlock = BlockOf(pPool, nKind, nId);
        if (setBlocks.contains(nBlock))
            continue;
        setBlocks.insert(nBlock);
        // Each item's working time is a curve of its own, added to the others: the curve the
        // calendar writes continues only a curve that ends before it starts.
        CResourceQuantitys available;
        pPool->GetResourceAvailability(available, nCalendar, nKind, nId, tFrom, tTo);
        m_all.Add(available);
    }
}

double CChartCtrl::GetValueRange() const
{
    const CBase* pBase = GetBase();
    const bool bSelected = pBase && pBase->IsResourceRowSelected();
    if (!IsCapacityView()) {
        double dMax =
            std::max({GetCurvePeak(m_overflow), GetCurvePeak(m_hiring), GetCurvePeak(m_offer), GetCurvePeak(m_demand)});
        if (!bSelected && g_settings.bDrawChartAll)
            dMax = std::max(dMax, GetCurvePeak(m_all));
        return dMax > 0 ? dMax : 1.0;
    }
    const double dOverflow = std::max(1.0, GetCurvePeak(m_overflow));
    if (bSelected)
        return std::max(dOverflow, GetCurvePeak(m_capacity));
    // The capacity data's largest value: the highest demand or summed capacity of an entry.
    double dData = GetCurvePeak(m_capacity);
    if (pBase && pBase->m_pResourceInfos) {
        for (const CResourceInfo* pInfo : *pBase->m_pResourceInfos)
            dData = std::max(dData, GetCurvePeak(pInfo->m_quantitysDemand));
    }
    return std::max({dOverflow, GetCurvePeak(m_all), dData});
}

double CChartCtrl::ChooseScale(double dMaximum, int nHeight, double dPrevious)
{
    static constexpr double arrV[] = {10, 15, 20, 25, 30, 40, 50, 60, 70, 80, 90};
    return CRulerCtrl::ChooseScale(dMaximum, nHeight, dPrevious, arrV);
}

void CChartCtrl::SetValueRange(double dMaximum, int nHeight)
{
    m_dScale = ChooseScale(dMaximum, nHeight, m_dScale);
    if (m_pRuler) {
        m_pRuler->SetScale(m_dScale);
        m_pRuler->SetContextMenuIndex(GetContextMenuIndex());
    }
}

void CChartCtrl::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    painter.fillRect(pEvent->rect(), Qt::white);
    CDC dc(&painter);
    Draw(dc, GetScrollPosition(), rect());
}

template <class Level>
void CChartCtrl::DrawLevelLine(CDC& dc, const QPoint& pointScroll, qint64 tFrom, qint64 tTo, int nBottom,
                               COLORREF colour, const Level& level) const
{
    const CConfig* pConfig = GetConfig();
    if (!pConfig || m_dScale <= 0)
        return;
    const double s = GetZoomSecondsPerPixel(pConfig->GetScalePosTime());
    const qint64 tOrigin = GetScrollOrigin();
    const bool bShaded = g_settings.bDraw3D;
    const CScaleCells cells(*pConfig);
    const auto yOf = [&](double v) { return nBottom - int(std::min(v / m_dScale, 1.0e9)); };
    // From the cell before the visible one, so that its level joins the first visible cell.
    qint64 d = cells.GetPrev(cells.GetPrev(std::max(tOrigin, tFrom)) - 1);
    if (d < tOrigin)
        d = cells.GetPrev(tOrigin);
    double dPrevious = 0;
    bool bFirst = true;
    for (int n = 0; n < nMaxCells && d < tTo; ++n) {
        const qint64 c = cells.GetNextEnd(d);
        if (c <= d)
            break;
        const double v = level(d, c);
        const int x1 = PixelOf(d, tOrigin, s, pointScroll.x());
        const int x2 = PixelOf(c, tOrigin, s, pointScroll.x());
        const int y = yOf(v);
        if (!bFirst && v != dPrevious) {
            const int yPrevious = yOf(dPrevious);
            const int nUp = y < yPrevious ? -1 : 1;
            DrawShadedLine(dc, QPoint(x1, yPrevious - nUp), QPoint(x1, y + nUp), colour, bShaded);
        }
        if (bShaded)
            DrawShadedLine(dc, QPoint(x1 + 1, y), QPoint(x2 + 1, y), colour, bShaded);
        else
            DrawShadedLine(dc, QPoint(x1, y), QPoint(x2, y), colour, bShaded);
        dPrevious = v;
        bFirst = false;
        d = c;
    }
}

void CChartCtrl::DrawPeakTexts(CDC& dc, const QPoint& pointScroll, const QRect& rectClip, qint64 tFrom, qint64 tTo,
                               int nBottom) const
{
    const CConfig* pConfig = GetConfig();
    const CBase* pBase = GetBase();
    if (!pConfig || !pBase || m_dScale <= 0)
        return;
    const CControlConfig* pLayout = pBase->GetControlConfig(false);
    const int R = pLayout ? pLayout->m_nResourceView : 0;
    const CResourceQuantitys& curve = R == 5 || R == 6 ? m_hiring : m_overflow;
    if (curve.IsEmpty())
        return;
    CSavedDC saved(dc);
    LOGFONTW font = g_settings.Table.logfontResource;
    font.lfHeight = int(font.lfHeight * GetDisplayScale());
    dc.SelectFont(font);
    dc.SetTextColor(g_settings.Table.colorrefFontResource);
    dc.SetBkMode(TRANSPARENT);
    dc.IntersectClipRect(rectClip);
    const double s = GetZoomSecondsPerPixel(pConfig->GetScalePosTime());
    const qint64 tOrigin = GetScrollOrigin();
    const CScaleCells cells(*pConfig);
    // The peak in the cell [d, c) and where it is reached.
    const auto peakOf = [&curve](qint64 d, qint64 c, qint64* pAt) {
        double dPeak = 0;
        qint64 tPeak = d;
        const CResourceQuantity* p = curve.FindAtOrBefore(d);
        if (p && p->m_dValue > dPeak) {
            dPeak = p->m_dValue;
            tPeak = d;
        }
        for (p = p ? p->m_pNext : curve.GetFirst(); p && p->m_nTime < c; p = p->m_pNext) {
            if (p->m_nTime >= d && p->m_dValue > dPeak) {
                dPeak = p->m_dValue;
                tPeak = p->m_nTime;
            }
        }
        if (pAt)
            *pAt = tPeak;
        return dPeak;
    };
    // Labels of cells left of the clip may reach into it: start as far left as the widest
    // label and its 5 px, and place the first label against the peak of the cell before it,
    // as a paint from the time origin on does.
    const int nReach = dc.GetTextExtent(FormatOneDecimal(GetCurvePeak(curve)) + QStringLiteral("00")).width() + 5;
    const qint64 dFirst = cells.GetPrev(tOrigin);
    qint64 d = cells.GetPrev(std::max(tOrigin, tFrom - qint64(double(nReach) * s)));
    double dPrevious = 0;
    if (d > dFirst) {
        const qint64 b = cells.GetPrev(d - 1);
        dPrevious = peakOf(std::max(b, dFirst), d, nullptr);
    }
    for (int n = 0; n < nMaxCells && d < tTo; ++n) {
        const qint64 c = cells.GetNextEnd(d);
        if (c <= d)
            break;
        qint64 tPeak = d;
        const double dPeak = peakOf(d, c, &tPeak);
        if (dPeak > 0) {
            const QString strText = FormatOneDecimal(dPeak);
            const QSize size = dc.GetTextExtent(strText);
            const int y = nBottom - int(std::min(dPeak / m_dScale, 1.0e9)) - 3;
            int x = 0;
            if (dPeak <= dPrevious)
                x = PixelOf(d, tOrigin, s, pointScroll.x()) + 5;
            else
                x = PixelOf(tPeak, tOrigin, s, pointScroll.x()) + 5 - size.width();
            QRect rectText(QPoint(x, y - size.height()), QPoint(x + size.width() - 1, y - 1));
            // Drawn whole under the clip: a label cut by the clip keeps its place.
            if (rectText.intersects(rectClip))
                dc.DrawText(strText, rectText, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        }
        dPrevious = dPeak;
        d = c;
    }
}

void CChartCtrl::Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip)
{
    CBase* pBase = GetBase();
    const CConfig* pConfig = GetConfig();
    if (!pBase || !pBase->m_pMainPack || !pConfig)
        return;
    CSavedDC saved(dc);
    const double s = GetZoomSecondsPerPixel(pConfig->GetScalePosTime());
    const qint64 tOrigin = GetScrollOrigin();
    const bool bPrinting = dc.IsPrinting();
    const int nOffset = bPrinting ? pointScroll.y() : 0;
    RECT rectModel;
    rectModel.left = int(qBound(-2.0e9, (double(pointScroll.x()) + rectClip.left()) * s, 2.0e9));
    rectModel.right = int(qBound(-2.0e9, (double(pointScroll.x()) + rectClip.right() + 1) * s, 2.0e9));
    rectModel.top = rectClip.top() + nOffset;
    rectModel.bottom = rectClip.bottom() + 1 + nOffset;
    const qint64 tFrom = tOrigin + rectModel.left;
    const qint64 tTo = tOrigin + rectModel.right;
    const int nBottom = (bPrinting ? rectClip.bottom() + 1 : height()) - nOffset;
    const int nTop = rectClip.top();

    CPack* pPack = pBase->m_pPack;
    CResourceReference* pPool = pPack ? pPack->GetReference() : nullptr;
    const CCalendar* pCalendar = pPool ? pPool->GetCalendar(pPack->GetCalendarId(true), 1, 6, 0) : nullptr;
    CCalendar::DrawNonWorkingTime(dc, pointScroll, rectModel, *pConfig, pBase->GetControlConfig(false), 10, 0, tOrigin,
                                  pCalendar, true);
    if (g_settings.bDrawRulerMap && m_pRuler) {
        RECT rectGrid = rectModel;
        rectGrid.bottom = nBottom;
        m_pRuler->DrawValueGrid(dc, pointScroll, rectGrid, *pConfig);
    }
    DrawTimeMarkers(dc, pointScroll, rectModel.left, rectModel.right, tOrigin);

    m_overflow.Draw(dc, pointScroll, rectModel, *pConfig, tOrigin, nTop, nBottom, g_settings.colorrefChartOverflow,
                    g_settings.colorrefChartOverflow, m_dScale);
    m_hiring.Draw(dc, pointScroll, rectModel, *pConfig, tOrigin, nTop, nBottom, g_settings.colorrefChartHiring,
                  g_settings.colorrefChartHiring, m_dScale);
    m_demand.Draw(dc, pointScroll, rectModel, *pConfig, tOrigin, nTop, nBottom, g_settings.colorrefChartDemand,
                  g_settings.colorrefChartDemand, m_dScale);

    if (IsCapacityView()) {
        const CResourceQuantitys& capacity = m_capacity;
        const CResourceQuantitys& offer = m_offer;
        DrawLevelLine(dc, pointScroll, tFrom, tTo, nBottom, g_settings.colorrefChartOffer,
                      [&](qint64 a, qint64 b) { return std::min(capacity.GetPeak(a, b), offer.GetPeak(a, b)); });
    }
    if (!m_all.IsEmpty() && !pBase->IsResourceRowSelected() && (g_settings.bDrawChartAll || IsCapacityView())) {
        const CResourceQuantitys& all = m_all;
        DrawLevelLine(dc, pointScroll, tFrom, tTo, nBottom, g_settings.colorrefChartAll,
                      [&](qint64 a, qint64 b) { return all.GetPeak(a, b); });
    }
    if (g_settings.bDrawMaxQuantity)
        DrawPeakTexts(dc, pointScroll, rectClip, tFrom, tTo, nBottom);
}
