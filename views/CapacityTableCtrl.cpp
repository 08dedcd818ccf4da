#include "views/CapacityTableCtrl.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/capacity/ResourceNode.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/ResourceCursor.h"
#include "foundation/ColorHls.h"
#include "foundation/DC.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "views/BaseListCtrl.h"
#include "views/TableListCtrl.h"
#include "views/ViewMessages.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <limits>

namespace
{
COLORREF Darker(COLORREF colour, int nDown)
{
    quint8 nHue = 0;
    quint8 nLightness = 0;
    quint8 nSaturation = 0;
    RgbToHls(colour, nHue, nLightness, nSaturation);
    return HlsToRgb(nHue, quint8(qMax(0, int(nLightness) - nDown)), nSaturation);
}

COLORREF KindColour(int nKind)
{
    return nKind >= 0 && nKind <= 9 ? g_settings.GetBarColor(nKind) : 0;
}

int ClampToInt(double d)
{
    return int(qBound(double(std::numeric_limits<int>::min()), d, double(std::numeric_limits<int>::max())));
}

RECT ToRect(const QRect& rect)
{
    RECT r;
    r.left = rect.left();
    r.top = rect.top();
    r.right = rect.right() + 1;
    r.bottom = rect.bottom() + 1;
    return r;
}

bool ViewSwitch(const bool (&arrFlags)[CSettings::nViewTypes], int nViewType)
{
    return nViewType >= 0 && nViewType < CSettings::nViewTypes && arrFlags[nViewType];
}

// A filter that selects exactly one resource.
void SelectOnly(CResourceFilter& filter, int nKind, int nId)
{
    filter.Reset();
    for (int k = 0; k < 6; ++k)
        filter.GetMapResources(k).RemoveAll();
    if (nKind >= 0 && nKind < 6)
        filter.AddResource(nKind, nId, 1);
    filter.m_bDirty = 1;
}
} // namespace

CTableCtrl::CTableCtrl(int nViewType, QWidget* pParent) : CBaseCtrl(nViewType, pParent)
{
    setMouseTracking(true);
}

CTableCtrl::~CTableCtrl() = default;

const CControlConfig* CTableCtrl::GetLayout() const
{
    const CBase* pBase = GetBase();
    return pBase && pBase->m_pMainPack ? pBase->GetControlConfig(false) : nullptr;
}

int CTableCtrl::RowHeight() const
{
    const CConfig* pConfig = GetConfig();
    return pConfig ? qMax(1, pConfig->GetRowHeight(GetTypeCtrl())) : 1;
}

int CTableCtrl::GetRowNew() const
{
    return GetBase() ? GetBase()->m_nInteractionInt[3] : -1;
}

qint64 CTableCtrl::GetTimeNewStart() const
{
    return GetBase() ? GetBase()->m_nInteractionWord[1] : 0;
}

qint64 CTableCtrl::GetTimeNewFinish() const
{
    return GetBase() ? GetBase()->m_nInteractionWord[2] : 0;
}

bool CTableCtrl::IsSelectedRow(int nRow, bool bPrinting) const
{
    return !bPrinting && nRow >= 0 && nRow == GetRowNew();
}

// --- row layout ---

QList<CResourceNode*> CTableCtrl::GetStructureRows() const
{
    QList<CResourceNode*> rows;
    const CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pResourceInfos)
        return rows;
    QList<CResourceNode*> all;
    pBase->m_pResourceInfos->m_mapResourceNodes.GetVisibleNodes(all);
    for (CResourceNode* pNode : all) {
        if (pNode->m_nRow >= 0)
            rows.append(pNode);
    }
    return rows;
}

int CTableCtrl::GetTotalRows() const
{
    const CBase* pBase = GetBase();
    const CControlConfig* pLayout = GetLayout();
    if (!pBase || !pBase->m_pResourceInfos || !pLayout)
        return 0;
    return int(pBase->m_pResourceInfos->m_mapResourceNodes.CountVisibleRows(
        pLayout->m_bShowItemTaskChart, pLayout->m_bShowItemTaskValue, pLayout->m_bShowItemCapacity));
}

QList<int> CTableCtrl::GetProviderIds(const CResourceInfo& info)
{
    QList<int> ids;
    for (const int nId : info.m_arrMembers) {
        if (info.GetMemberQuantitys(nId))
            ids.append(nId);
    }
    return ids;
}

int CTableCtrl::GetChartRow(const CResourceNode& node, int k) const
{
    const CControlConfig* pLayout = GetLayout();
    if (!pLayout || !pLayout->m_bShowItemTaskChart)
        return -1;
    const int m = pLayout->m_bShowItemTaskValue ? 2 : 1;
    return node.m_nRow + 1 + m * k;
}

int CTableCtrl::GetValueRow(const CResourceNode& node, int k) const
{
    const CControlConfig* pLayout = GetLayout();
    if (!pLayout || !pLayout->m_bShowItemTaskValue)
        return -1;
    if (pLayout->m_bShowItemTaskChart)
        return node.m_nRow + 2 + 2 * k;
    return node.m_nRow + 1 + k;
}

int CTableCtrl::GetCapacityRow(const CResourceNode& node, int i) const
{
    const CControlConfig* pLayout = GetLayout();
    if (!pLayout || !pLayout->m_bShowItemCapacity || !node.m_pInfo)
        return -1;
    const int n = node.m_pInfo->m_taskInfos.m_nLanes;
    return node.m_nRow + 1 + i + (pLayout->m_bShowItemTaskChart ? n : 0) + (pLayout->m_bShowItemTaskValue ? n : 0);
}

// The line of task k of an entry: its lane when lanes are packed, else its position.
static int LineOf(const CTaskInfo& taskInfo, int k)
{
    return taskInfo.m_nLane >= 0 ? taskInfo.m_nLane : k;
}

// --- other projects' load ---

QList<const CTask*> CTableCtrl::CollectForeignTasks(const CPack* pMain)
{
    QList<const CTask*> tasks;
    if (!pMain || pMain->GetRootReferenceMode() != 1 || pMain->m_bPortfolio)
        return tasks;
    for (const CPack* pProject : g_loadedPortfolioPacks) {
        if (!pProject || pProject->m_strPath == pMain->m_strPath || pProject->m_nSortKey != 1)
            continue;
        CTasks list;
        pProject->GetAllTasks(list);
        for (const CTask* pTask : list)
            tasks.append(pTask);
    }
    return tasks;
}

void CTableCtrl::BuildForeignDemand(CResourceQuantitys& curve, const QList<const CTask*>& tasks,
                                    CResourceReference* pPool, int nKind, int nId)
{
    if (tasks.isEmpty() || !pPool || nKind < 0 || nKind >= 6)
        return;
    CResourceFilter filter;
    filter.Reset();
    for (int k = 0; k < 6; ++k)
        filter.GetMapResources(k).RemoveAll();
    if (const QList<int>* pMembers = pPool->GetGroupMemberIds(nKind, nId)) {
        for (const int nMember : *pMembers)
            filter.AddResource(nKind, nMember, 1);
    }
    filter.m_bDirty = 1;
    for (const CTask* pTask : tasks) {
        CResourceQuantitys demand;
        pTask->GetQuantitys(demand, &filter, nullptr, 1.0, 0);
        curve.Add(demand, 1.0);
    }
}

// --- extent ---

QSize CTableCtrl::GetScrollExtent(bool bWithMargin) const
{
    const CBase* pBase = GetBase();
    const CPack* pPack = pBase ? pBase->m_pPack : nullptr;
    const CConfig* pConfig = GetConfig();
    if (!pPack || !pConfig)
        return QSize();
    const qint64 tOrigin = GetScrollOrigin();
    qint64 nWidth = qMax(pPack->GetFinishTime(), pPack->GetLastFinishTime()) - tOrigin;
    const int H = RowHeight();
    qint64 nHeight = qint64(GetTotalRows()) * H;
    const double h = GetScaleFactor();
    if (bWithMargin) {
        for (int i = 0; i < 2; ++i)
            nWidth = pConfig->GetNextScaleTime(nWidth + qint64(h), -1);
        nHeight += H;
    }
    return QSize(ClampToInt(double(nWidth) / h), ClampToInt(double(nHeight) / GetVerticalFactor()));
}

// --- painting ---

void CTableCtrl::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    painter.fillRect(pEvent->rect(), Qt::white);
    CDC dc(&painter);
    Draw(dc, GetScrollPosition(), pEvent->rect());
    // The dragged copy over the table, with the resource tables' filter.
    if (m_pEditShape && (m_nGestureMode == modeMove || m_nGestureMode == modeStart || m_nGestureMode == modeFinish)) {
        CBase* pBase = GetBase();
        m_pEditShape->Draw(dc, GetScrollPosition(), nullptr, GetTypeCtrl(), GetScrollOrigin(),
                           pBase ? pBase->GetFilter() : nullptr);
    }
}

void CTableCtrl::Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip)
{
    CBase* pBase = GetBase();
    const CConfig* pConfig = GetConfig();
    const CControlConfig* pLayout = GetLayout();
    if (!pBase || !pConfig || !pLayout || !pBase->m_pPack || !pBase->m_pResourceInfos)
        return;
    CResourceInfos& infos = *pBase->m_pResourceInfos;
    CPack* pMain = pBase->m_pMainPack;
    CPack* pFilterPack = pBase->m_pPack;
    CResourceReference* pPool = pMain->GetReference();
    const int nType = GetTypeCtrl();
    const bool bPrinting = dc.IsPrinting();
    const double h = GetScaleFactor();
    const qint64 tOrigin = GetScrollOrigin();
    const qint64 tFrom = tOrigin + qint64((double(rectClip.left()) + pointScroll.x()) * h);
    const qint64 tTo = tOrigin + qint64((double(rectClip.right()) + 1 + pointScroll.x()) * h);
    const CCalendar* pCalendar = pPool ? pPool->GetCalendar(pFilterPack->GetCalendarId(true), 1, 6, 0) : nullptr;
    const QList<CResourceNode*> rows = GetStructureRows();
    const int nTotalRows = GetTotalRows();
    const int H = RowHeight();
    const bool bSnippet = pBase->m_pSnippet && pBase->m_pSnippet[0] != 0 && pBase->m_pSnippet[1] != 0;
    const qint64 tSnippetStart = bSnippet ? pBase->m_pSnippet[0] : 0;
    const qint64 tSnippetFinish = bSnippet ? pBase->m_pSnippet[1] : 0;
    // The clip in model units: x seconds after the origin, y the unscrolled rows.
    const QRect rectModel(QPoint(ClampToInt((double(rectClip.left()) + pointScroll.x()) * h),
                                 rectClip.top() + pointScroll.y()),
                          QPoint(ClampToInt((double(rectClip.right()) + 1 + pointScroll.x()) * h) - 1,
                                 rectClip.bottom() + pointScroll.y()));
    const RECT clipModel = ToRect(rectModel);
    const int nDisplay = pLayout->m_nResourceView;
    auto px = [&](qint64 t) { return ClampToInt(double(t - tOrigin) / h - pointScroll.x()); };
    auto rowTop = [&](int nRow) { return nRow * H - pointScroll.y(); };
    auto rowVisible = [&](int nRow) {
        const int y = rowTop(nRow);
        return nRow >= 0 && y + H > rectClip.top() && y <= rectClip.bottom();
    };
    // The cells of the finest scale row over the visible range.
    auto forEachCell = [&](auto&& fn) {
        qint64 a = pConfig->GetPrevScaleTime(tFrom, -1);
        for (int nGuard = 0; a < tTo && nGuard < 100000; ++nGuard) {
            qint64 b = pConfig->GetNextScaleTime(a + 1, -1);
            if (b <= a)
                break;
            fn(a, b);
            a = b;
        }
    };

    // The present time, read once for the whole paint.
    const qint64 tNow = g_settings.bDrawNowTime ? CCalendar::GetNow() : 0;
    auto drawRowBackground = [&](int nRow, COLORREF fill, bool bNarrow) {
        const int y = rowTop(nRow);
        int x0 = rectClip.left();
        int x1 = rectClip.right() + 1;
        if (bNarrow && bSnippet) {
            x0 = qMax(x0, px(tSnippetStart));
            x1 = qMin(x1, px(tSnippetFinish));
        }
        COLORREF weekend = g_settings.Calendar.colorrefWeekend;
        COLORREF now = g_settings.Calendar.colorrefNow;
        if (fill != 0xFFFFFF) {
            if (x1 > x0)
                dc.FillSolidRect(QRect(x0, y, x1 - x0, H), fill);
            weekend = Darker(fill, 10);
            now = Darker(fill, 20);
        }
        forEachCell([&](qint64 a, qint64 b) {
            if (bSnippet) {
                a = qMax(a, tSnippetStart);
                b = qMin(b, tSnippetFinish);
                if (b <= a)
                    return;
            }
            CCalendar::DrawWeekends(dc, pointScroll, *pConfig, pCalendar, weekend, y, y + H, a, b, tOrigin);
            if (g_settings.bDrawNowTime)
                CCalendar::DrawNow(dc, pointScroll, *pConfig, pCalendar, now, y, y + H, a, b, tOrigin, tNow);
        });
    };
    auto drawResourceShading = [&](int nRow, int nKind, qint64 nId, bool bExceptions, bool bCycles = false) {
        if (!pPool || nId < 0 || (nKind != 1 && nKind != 2))
            return;
        if (bCycles) {
            if (const CMapPeriods* pCycles = pPool->GetCalendarCyclePeriods(nKind, int(nId)))
                pCycles->DrawCycles(dc, pointScroll, clipModel, *pConfig, nType, *pPool, nRow,
                                    IsSelectedRow(nRow, bPrinting), tOrigin);
        }
        if (bExceptions) {
            if (CMapPeriods* pPeriods = pPool->GetCalendarExeptionPeriods(nKind, int(nId)))
                pPeriods->DrawAbsences(dc, pointScroll, clipModel, *pConfig, nType,
                                       g_settings.bDrawHolidayType[qBound(0, nType, CSettings::nViewTypes - 1)], nRow,
                                       false, tOrigin);
        }
        if (nKind == 2)
            CCalendar::DrawStopTime(dc, pointScroll, clipModel, *pConfig, nType, nRow,
                                    pPool->GetWorkStartDate(2, int(nId)), pPool->GetWorkFinishDate(2, int(nId)), false,
                                    tOrigin);
    };

    // Pass 1: row backgrounds.
    const int C = infos.m_nMemberKind;
    const int nRowKind = infos.m_nRowKind;
    for (CResourceNode* pNode : rows) {
        const int R = pNode->m_nRow;
        const int k = pNode->m_nLevelKind;
        if (rowVisible(R)) {
            const bool bSelected = IsSelectedRow(R, bPrinting);
            drawRowBackground(R, bSelected ? Darker(g_settings.GetBarColor(k), 20) : KindColour(k), !bSelected);
            drawResourceShading(R, k, pNode->m_nKey, g_settings.Calendar.bDrawHoliday,
                                pLayout->m_bShowCalendarCycle != 0);
        }
        if (!pNode->IsExpanded() || !pNode->m_pInfo)
            continue;
        const CResourceInfo& info = *pNode->m_pInfo;
        int k2 = 0;
        for (const CTaskInfo* pTaskInfo : info.m_taskInfos) {
            const int nLine = LineOf(*pTaskInfo, k2++);
            for (const int nRow : {GetChartRow(*pNode, nLine), GetValueRow(*pNode, nLine)}) {
                if (!rowVisible(nRow))
                    continue;
                // A selected line is marked across the pane, as a selected resource row is.
                const bool bSelected = IsSelectedRow(nRow, bPrinting);
                drawRowBackground(nRow, bSelected ? 0xFAE6E6 : 0xFFFFFF, !bSelected);
                drawResourceShading(nRow, k, pNode->m_nKey, true);
            }
        }
        const QList<int> providers = GetProviderIds(info);
        for (int i = 0; i < providers.size(); ++i) {
            const int nRow = GetCapacityRow(*pNode, i);
            if (!rowVisible(nRow))
                continue;
            const bool bSelected = IsSelectedRow(nRow, bPrinting);
            drawRowBackground(nRow, bSelected ? g_settings.GetBarColorDark(C) : 0xFFFFFF, !bSelected);
            drawResourceShading(nRow, C, providers[i], g_settings.Calendar.bDrawHoliday);
        }
    }

    // Overlays: non-working time, the row grid, the time markers.
    CCalendar::DrawNonWorkingTime(dc, pointScroll, clipModel, *pConfig, pLayout, nType, nTotalRows, tOrigin,
                                  pCalendar, false);
    DrawChartGrid(dc, pointScroll, rectModel, *pConfig, pLayout, nType, nTotalRows);
    DrawTimeMarkers(dc, pointScroll, tFrom - tOrigin, tTo - tOrigin, tOrigin);

    // Pass 2: cells and the rows below open rows.
    const qint64 tSelStart = GetTimeNewStart();
    const qint64 tSelFinish = GetTimeNewFinish();
    const COLORREF colourFont = g_settings.Table.colorrefFontResource;
    auto cellRect = [&](int nRow, qint64 a, qint64 b) {
        const int x0 = px(a);
        const int x1 = px(b);
        const int y = rowTop(nRow);
        return QRect(QPoint(x0 + 1, y), QPoint(x1 - 2, y + H - 3));
    };
    const RECT clipPixels = ToRect(rectClip);
    const QList<const CTask*> foreignTasks = CollectForeignTasks(pMain);
    for (CResourceNode* pNode : rows) {
        const int R = pNode->m_nRow;
        const bool bSelected = IsSelectedRow(R, bPrinting);
        if (rowVisible(R)) {
            CResourceQuantitys foreign;
            if (pNode->m_pInfo)
                BuildForeignDemand(foreign, foreignTasks, pPool, nRowKind, pNode->m_pInfo->m_nResourceId);
            const CResourceQuantitys* pForeign = foreignTasks.isEmpty() ? nullptr : &foreign;
            forEachCell([&](qint64 a, qint64 b) {
                QString strText;
                int nTextState = 0;
                pNode->GetCellText(strText, nTextState, infos, pMain, *pLayout, nType, a, b);
                const int nLoad = pNode->GetCellState(infos, pPool, pForeign, *pLayout, a, b);
                const QRect rect = cellRect(R, a, b);
                const bool bWarn = nTextState == 1 || nLoad == 5 || nLoad == 6;
                const COLORREF warning =
                    bSelected ? Darker(g_settings.colorrefBGWarning, 20) : g_settings.colorrefBGWarning;
                if (bWarn)
                    dc.FillSolidRect(rect, warning);
                if (nTextState == 2) {
                    const QPoint corners[3] = {QPoint(rect.left(), rect.top()),
                                               QPoint(rect.right() + 1, rect.bottom() + 1),
                                               QPoint(rect.left(), rect.bottom() + 1)};
                    const int nSaved = dc.SaveDC();
                    dc.SelectPen(CDC::MakeLogPen(0, 1, warning));
                    dc.SelectBrush(warning);
                    dc.Polygon(corners, 3);
                    dc.RestoreDC(nSaved);
                }
                const bool bSelectedCell = bSelected && a == tSelStart && b == tSelFinish;
                if (bSelectedCell)
                    dc.FillSolidRect(rect, 0xFFFFFF);
                const COLORREF colourText = bSelectedCell && (nTextState == 1 || nTextState == 2 || nLoad == 5 ||
                                                              nLoad == 6)
                                                ? g_settings.colorrefCritical
                                                : colourFont;
                m_cellTexts.Draw(dc, clipPixels, ToRect(rect), strText, colourText,
                                 nLoad == 2 || nLoad == 5 || nLoad == 6, nLoad == 2 || nLoad == 5);
            });
            // Milestones in the row itself.
            if (pNode->m_pInfo && g_settings.bDrawMilestoneInResouece &&
                !(pNode->IsExpanded() && pLayout->m_bShowItemTaskChart)) {
                for (const CTaskInfo* pTaskInfo : pNode->m_pInfo->m_taskInfos) {
                    CTask* pTask = pTaskInfo->m_pTask;
                    if (!pTask || pTask->GetStartTime() != pTask->GetFinishTime())
                        continue;
                    CResourceFilter filter;
                    SelectOnly(filter, nRowKind, pTaskInfo->m_nResourceId);
                    const int nOldRow = pTask->m_nRow;
                    pTask->m_nRow = R;
                    pTask->Draw(dc, pointScroll, &clipModel, nType, tOrigin, &filter);
                    pTask->m_nRow = nOldRow;
                }
            }
        }
        if (!pNode->IsExpanded() || !pNode->m_pInfo)
            continue;
        const CResourceInfo& info = *pNode->m_pInfo;
        // Task rows.
        int k2 = 0;
        for (const CTaskInfo* pTaskInfo : info.m_taskInfos) {
            const int nLine = LineOf(*pTaskInfo, k2++);
            CTask* pTask = pTaskInfo->m_pTask;
            if (!pTask)
                continue;
            const int nChart = GetChartRow(*pNode, nLine);
            const int nValue = GetValueRow(*pNode, nLine);
            const bool bChartVisible = nChart >= 0 && rowVisible(nChart);
            const bool bValueVisible = nValue >= 0 && rowVisible(nValue);
            if (!bChartVisible && !bValueVisible)
                continue;
            CResourceFilter filter;
            SelectOnly(filter, nRowKind, pTaskInfo->m_nResourceId);
            const int nOldRow = pTask->m_nRow;
            if (bChartVisible) {
                pTask->m_nRow = nChart;
                if (ViewSwitch(g_settings.bDrawReserve, nType))
                    pTask->DrawReserve(dc, pointScroll, clipModel, nType, tOrigin);
                if (ViewSwitch(g_settings.bDrawConnect, nType))
                    pTask->DrawLinkRange(dc, pointScroll, clipModel, nType, tOrigin);
                pTask->Draw(dc, pointScroll, &clipModel, nType, tOrigin, &filter);
                pTask->DrawFixTime(dc, pointScroll, clipModel, nType, tOrigin);
                if (ViewSwitch(g_settings.bDrawText, nType))
                    pTask->DrawTexts(dc, pointScroll, clipModel, nType, tOrigin);
            }
            if (bValueVisible) {
                pTask->m_nRow = nValue;
                pTask->DrawTableValues(dc, pointScroll, clipModel, nType, tOrigin, &filter);
            }
            pTask->m_nRow = nOldRow;
        }
        // Capacity rows.
        const QList<int> providers = GetProviderIds(info);
        SItemValueSource source;
        pMain->GetItemValueSource(source);
        for (int i = 0; i < providers.size(); ++i) {
            const int nRow = GetCapacityRow(*pNode, i);
            if (!rowVisible(nRow))
                continue;
            const int c = providers[i];
            const CResourceQuantitysCache* pCurve = info.GetMemberQuantitys(c);
            const bool bRowSelected = IsSelectedRow(nRow, bPrinting);
            CResourceQuantitys foreign;
            BuildForeignDemand(foreign, foreignTasks, pPool, C, c);
            const CResourceQuantitys* pForeign = foreignTasks.isEmpty() ? nullptr : &foreign;
            forEachCell([&](qint64 a, qint64 b) {
                const double dValue = pCurve ? pCurve->GetItemValue(source, nDisplay, a, b, C, c) : 0.0;
                const QString strText = FormatOneDecimal(dValue, false);
                const int nState = pNode->GetMemberCellState(infos, pPool, pForeign, *pLayout, c, a, b);
                const QRect rect = cellRect(nRow, a, b);
                bool bBold = false;
                bool bUnderline = false;
                switch (nState) {
                case 1:
                case 2:
                    dc.FillSolidRect(rect, KindColour(C));
                    bBold = true;
                    bUnderline = nState == 2;
                    break;
                case 5:
                case 6:
                    dc.FillSolidRect(rect, g_settings.colorrefBGWarning);
                    bBold = true;
                    bUnderline = nState == 5;
                    break;
                default:
                    break;
                }
                const bool bSelectedCell = bRowSelected && a == tSelStart && b == tSelFinish;
                if (bSelectedCell)
                    dc.FillSolidRect(rect, g_settings.GetBarColorDark(C));
                const COLORREF colourText =
                    bSelectedCell && (nState == 5 || nState == 6) ? g_settings.colorrefCritical : colourFont;
                m_cellTexts.Draw(dc, clipPixels, ToRect(rect), strText, colourText, bBold, bUnderline);
            });
        }
    }
}

QString CTableCtrl::GetCellTextAt(int nRow, qint64 t) const
{
    const CBase* pBase = GetBase();
    const CConfig* pConfig = GetConfig();
    const CControlConfig* pLayout = GetLayout();
    if (!pBase || !pConfig || !pLayout || !pBase->m_pResourceInfos)
        return QString();
    for (CResourceNode* pNode : GetStructureRows()) {
        if (pNode->m_nRow != nRow)
            continue;
        const qint64 a = pConfig->GetPrevScaleTime(t + 1, -1);
        const qint64 b = pConfig->GetNextScaleTime(a + 1, -1);
        QString strText;
        int nState = 0;
        pNode->GetCellText(strText, nState, *pBase->m_pResourceInfos, pBase->m_pMainPack, *pLayout, GetTypeCtrl(), a, b);
        return strText;
    }
    return QString();
}

// --- hit tests ---

template <class F> void CTableCtrl::ForEachChartTask(F&& fn) const
{
    const CControlConfig* pLayout = GetLayout();
    if (!pLayout)
        return;
    for (CResourceNode* pNode : GetStructureRows()) {
        if (!pNode->m_pInfo)
            continue;
        const bool bChart = pNode->IsExpanded() && pLayout->m_bShowItemTaskChart;
        int k = 0;
        for (const CTaskInfo* pTaskInfo : pNode->m_pInfo->m_taskInfos) {
            const int nLine = LineOf(*pTaskInfo, k++);
            CTask* pTask = pTaskInfo->m_pTask;
            if (!pTask)
                continue;
            int nRow = -1;
            if (bChart)
                nRow = GetChartRow(*pNode, nLine);
            else if (g_settings.bDrawMilestoneInResouece && pTask->GetStartTime() == pTask->GetFinishTime())
                nRow = pNode->m_nRow;
            if (nRow < 0)
                continue;
            const int nOldRow = pTask->m_nRow;
            pTask->m_nRow = nRow;
            const bool bStop = fn(pTask, bChart);
            pTask->m_nRow = nOldRow;
            if (bStop)
                return;
        }
    }
}

CTask* CTableCtrl::HitTask(const QPoint& pointModel, int* pZone, bool bTextOnly) const
{
    const int nType = GetTypeCtrl();
    const qint64 tOrigin = GetScrollOrigin();
    CTask* pHit = nullptr;
    int nZone = 0;
    ForEachChartTask([&](CTask* pTask, bool bChart) {
        if (bChart && !bTextOnly) {
            if (pTask->HitTestStart(pointModel, nType, tOrigin))
                nZone = 1;
            else if (pTask->HitTestFinish(pointModel, nType, tOrigin))
                nZone = 2;
            else if (pTask->HitTestBar(pointModel, nType, tOrigin))
                nZone = 3;
            else {
                RECT rect;
                pTask->GetRect(rect, nType, 2, tOrigin, false);
                if (pointModel.x() >= rect.left && pointModel.x() < rect.right && pointModel.y() >= rect.top &&
                    pointModel.y() < rect.bottom)
                    nZone = 3;
            }
        }
        if (nZone == 0) {
            RECT rect;
            pTask->GetRect(rect, nType, 0, tOrigin, false);
            // Widened by 3 pixels to each side, in model units.
            const int w = ClampToInt(3 * GetScaleFactor());
            if (pointModel.x() >= rect.left - w && pointModel.x() < rect.right + w && pointModel.y() >= rect.top &&
                pointModel.y() < rect.bottom)
                nZone = 4;
        }
        if (nZone != 0) {
            pHit = pTask;
            return true;
        }
        return false;
    });
    if (pZone)
        *pZone = nZone;
    return pHit;
}

unsigned CTableCtrl::GetCursorIdAt(const QPoint& point) const
{
    int nZone = 0;
    if (!HitTask(PixelToModel(point), &nZone, false))
        return 0;
    switch (nZone) {
    case 1:
        return nCursorStart;
    case 2:
        return nCursorFinish;
    case 3:
        return nCursorBar;
    default:
        return nCursorText;
    }
}

qint64 CTableCtrl::OnToolHitTest(const QPoint& point) const
{
    int nZone = 0;
    const CTask* pTask = HitTask(PixelToModel(point), &nZone, true);
    return pTask ? qint64(quint32(pTask->m_nId & 0xFFFFFFFF)) : -1;
}

void CTableCtrl::InvalidateSelectedRow()
{
    const int nRow = GetRowNew();
    if (nRow < 0)
        return;
    const int H = RowHeight();
    update(QRect(0, nRow * H - GetScrollPosition().y(), width(), H));
}

void CTableCtrl::SetCursorId(unsigned nId)
{
    if (nId == m_nCursorId)
        return;
    m_nCursorId = nId;
    if (nId && HasResourceCursor(nId))
        setCursor(LoadResourceCursor(nId));
    else
        unsetCursor();
}

// --- mouse ---

void CTableCtrl::PressCommon(const QPoint& point)
{
    InvalidateSelectedRow();
    if (CBase* pBase = GetBase())
        pBase->ResetInteraction();
    m_pointPress = PixelToModel(point);
    m_pointLastDrag = point;
    m_pointGrabOffset = QPoint();
    m_pHitTask = nullptr;
    m_pEditShape.reset();
    m_nGestureMode = modeNone;
}

void CTableCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    const QPoint point = pEvent->position().toPoint();
    if (m_bLeftButton || m_bRightButton)
        return;
    if (pEvent->button() == Qt::LeftButton) {
        m_bLeftButton = true;
        PressCommon(point);
        int nZone = 0;
        CTask* pTask = HitTask(m_pointPress, &nZone, false);
        if (pTask && nZone != 4) {
            m_pHitTask = pTask;
            std::unique_ptr<CTask> pCopy = MakeDragCopy(*pTask);
            // The copy's row: the chart row the press found.
            ForEachChartTask([&](CTask* p, bool) {
                if (p != pTask)
                    return false;
                pCopy->m_nRow = p->m_nRow;
                return true;
            });
            m_pEditShape.reset(pCopy.release());
            m_nGestureMode = modeArmed;
        } else if (pTask) {
            m_pHitTask = pTask;
            m_nGestureMode = modeText;
        }
    } else if (pEvent->button() == Qt::RightButton) {
        m_bRightButton = true;
        PressCommon(point);
        int nZone = 0;
        m_pHitTask = HitTask(m_pointPress, &nZone, true);
    } else {
        return;
    }
    if (QObject* pMainView = GetMainView())
        SendWindowMessage(pMainView, nMsgCheckSelect, quintptr(m_pHitTask), 0);
    TrackMouse(true, true);
}

CShape* CTableCtrl::GetDragCopy() const
{
    return m_pEditShape.get();
}

CPaneContextMenu::SHits CTableCtrl::GetContextMenuHits() const
{
    CPaneContextMenu::SHits hits;
    hits.pTask = m_pHitTask;
    return hits;
}

CTask* CTableCtrl::GetDragHitTask() const
{
    return m_pHitTask;
}

void CTableCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    CBaseCtrl::mouseMoveEvent(pEvent);
    const QPoint point = pEvent->position().toPoint();
    if (!m_bLeftButton && !m_bRightButton) {
        const unsigned nCursor = GetCursorIdAt(point);
        SetCursorId(nCursor);
        return;
    }
    if (!m_bLeftButton)
        return;
    if (m_nGestureMode == modeArmed && m_pEditShape) {
        const QPoint pointPressPixel = m_pointLastDrag;
        const int nSensitivity = g_settings.Editor.nSensitivity;
        if (qAbs(point.x() - pointPressPixel.x()) > nSensitivity ||
            qAbs(point.y() - pointPressPixel.y()) > nSensitivity) {
            const int nType = GetTypeCtrl();
            const qint64 tOrigin = GetScrollOrigin();
            if (m_pEditShape->HitTestStart(m_pointPress, nType, tOrigin))
                m_nGestureMode = modeStart;
            else if (m_pEditShape->HitTestFinish(m_pointPress, nType, tOrigin))
                m_nGestureMode = modeFinish;
            else
                m_nGestureMode = modeMove;
        }
    }
    if (m_nGestureMode == modeMove || m_nGestureMode == modeStart || m_nGestureMode == modeFinish)
        LiveDrag(point);
}

void CTableCtrl::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    pEvent->accept();
}

void CTableCtrl::EndGesture()
{
    EndTracking();
    HideInformWnd();
    m_pEditShape.reset();
    m_nGestureMode = modeNone;
    SetCursorId(0);
    update();
}

void CTableCtrl::ReleaseLeft()
{
    m_bLeftButton = false;
    CBase* pBase = GetBase();
    QObject* pMainView = GetMainView();
    const int H = RowHeight();
    const int nPressRow = m_pointPress.y() >= 0 ? m_pointPress.y() / H : -1;
    if (pBase && m_pEditShape && m_pHitTask &&
        (m_nGestureMode == modeMove || m_nGestureMode == modeStart || m_nGestureMode == modeFinish)) {
        // The task is named by its id: a command or an undo may take it away before the
        // message arrives, and another may then stand at its address.
        if (m_nGestureMode == modeFinish) {
            pBase->m_nInteractionWord[2] = m_pEditShape->m_timeFinish;
            if (m_pEditShape->m_timeFinish != m_pHitTask->m_timeFinish && pMainView)
                PostWindowMessage(pMainView, nMsgMoveShapeFinishGNT, quintptr(m_pHitTask->m_nId), 0);
        } else {
            pBase->m_nInteractionWord[1] = m_pEditShape->m_timeStart;
            if (m_pEditShape->m_timeStart != m_pHitTask->m_timeStart && pMainView)
                PostWindowMessage(pMainView, m_nGestureMode == modeMove ? nMsgMoveShapeGNT : nMsgMoveShapeStartGNT,
                                  quintptr(m_pHitTask->m_nId), 0);
        }
    } else if (pBase) {
        // A click selects the cell of a structure row or a capacity row.
        bool bCellRow = false;
        for (CResourceNode* pNode : GetStructureRows()) {
            if (pNode->m_nRow == nPressRow)
                bCellRow = true;
            if (pNode->IsExpanded() && pNode->m_pInfo) {
                const qsizetype n = GetProviderIds(*pNode->m_pInfo).size();
                for (int i = 0; i < n; ++i)
                    bCellRow = bCellRow || GetCapacityRow(*pNode, i) == nPressRow;
            }
            if (bCellRow)
                break;
        }
        if (bCellRow) {
            const CConfig* pConfig = GetConfig();
            const qint64 t = GetScrollOrigin() + m_pointPress.x();
            const qint64 a = pConfig ? pConfig->GetPrevScaleTime(t, -1) : t;
            pBase->m_nInteractionWord[1] = a;
            pBase->m_nInteractionWord[2] = pConfig ? pConfig->GetNextScaleTime(a + 1, -1) : t;
            pBase->m_nInteractionInt[3] = nPressRow;
        }
    }
    if (QWidget* pWindow = parentWidget())
        SendWindowMessage(pWindow, nMsgShowRow, quintptr(qMax(0, nPressRow)), 0);
    const CControlConfig* pLayout = GetLayout();
    if (pLayout && pLayout->m_bGroupTask && m_pHitTask && pMainView)
        SendWindowMessage(pMainView, nMsgEditTask, quintptr(m_pHitTask), 0);
    InvalidateSelectedRow();
    EndGesture();
}

void CTableCtrl::ReleaseRight()
{
    m_bRightButton = false;
    const int H = RowHeight();
    const int nPressRow = m_pointPress.y() >= 0 ? m_pointPress.y() / H : -1;
    if (QWidget* pWindow = parentWidget())
        SendWindowMessage(pWindow, nMsgShowRow, quintptr(qMax(0, nPressRow)), 0);
    EndGesture();
    CTableListCtrl::ShowPaneMenu(this, ModelToPixel(m_pointPress), GetContextMenuIndex());
}

void CTableCtrl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton && m_bLeftButton) {
        // A synthetic release (the test click) carries the press point itself.
        if (m_nGestureMode == modeNone && !IsTracking())
            m_pointPress = PixelToModel(pEvent->position().toPoint());
        ReleaseLeft();
    } else if (pEvent->button() == Qt::RightButton && m_bRightButton) {
        ReleaseRight();
    }
}
