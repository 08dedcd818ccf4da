// What the resource table views draw for a task row: the link range under the bar and the
// demand per scale cell in the value row.
#include "BaseCalss/model/Shape.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/draw/ChartGeometry.h"
#include "BaseCalss/draw/SavedDC.h"
#include "BaseCalss/draw/ScaleCells.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/DC.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"

#include <algorithm>
#include <limits>

namespace
{
// Link type "finish_start_no_delay".
constexpr int nTypeLinkNoDelay = 1;

bool IsResourceTableView(int nViewType)
{
    return (nViewType >= 4 && nViewType <= 9) || nViewType == 12 || nViewType == 13;
}

bool HasNoDelayLink(const CSerials& serials)
{
    for (const CSerial* pSerial : serials) {
        if (pSerial && pSerial->m_nTypeLink == nTypeLinkNoDelay)
            return true;
    }
    return false;
}
} // namespace

void CShape::DrawLinkRange(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const
{
    if (IsPack() || m_nRow < 0 || !IsResourceTableView(nViewType))
        return;
    // The limit passes read the task and change nothing.
    auto& task = const_cast<CTask&>(static_cast<const CTask&>(*this));
    const CConfig* pConfig = task.GetConfig();
    const CChartGeometry geometry(pConfig, nViewType, tOrigin, pointScroll);
    if (!geometry.IsRowInClip(task.m_nRow, rectClip))
        return;
    const int nRowHeight = geometry.GetRowHeight();
    const int y0 = geometry.GetRowTop(task.m_nRow + 1) - pointScroll.y() - 3;
    const int nTick = nRowHeight / 4;

    CSavedDC saved(dc);
    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, 0));
    if (!task.m_serialsPrevious.IsEmpty()) {
        qint64 o = task.m_timeStart;
        if (!HasNoDelayLink(task.m_serialsPrevious)) {
            const qint64 r = task.m_pParent ? task.m_pParent->GetFixedParentStart() : task.GetFixedParentStart();
            o = BuildMinStartTime(&task, r);
        }
        if (o != 0) {
            const int x = geometry.TimeToPixel(o) - 1;
            dc.MoveTo(QPoint(geometry.TimeToPixel(task.m_timeFinish), y0));
            dc.LineTo(QPoint(x, y0));
            dc.MoveTo(QPoint(x, y0));
            dc.LineTo(QPoint(x, y0 - nTick));
        }
    }
    if (!task.m_serialsNext.IsEmpty()) {
        qint64 o = task.m_timeFinish;
        if (!HasNoDelayLink(task.m_serialsNext))
            o = BuildMaxFinishTime(&task, std::numeric_limits<qint64>::max());
        if (o != 0) {
            const int x = geometry.TimeToPixel(o);
            dc.MoveTo(QPoint(geometry.TimeToPixel(task.m_timeStart), y0));
            dc.LineTo(QPoint(x, y0));
            dc.MoveTo(QPoint(x, y0));
            dc.LineTo(QPoint(x, y0 - nTick));
        }
    }
}

void CShape::DrawTableValues(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin,
                             const CResourceFilter* pFilter) const
{
    const CShape& shape = *this;
    const CConfig* pConfig = shape.GetConfig();
    const CPack* pRoot = shape.GetRootPack();
    if (!pConfig || !pRoot || shape.m_nRow < 0)
        return;
    const CChartGeometry geometry(pConfig, nViewType, tOrigin, pointScroll);
    const int nRowHeight = geometry.GetRowHeight();
    // The value row's band [RH x row, RH x (row + 1)): nothing to write beside the clip.
    if (nRowHeight * shape.m_nRow >= rectClip.bottom || nRowHeight * (shape.m_nRow + 1) <= rectClip.top)
        return;
    const int nTop = nRowHeight * shape.m_nRow - pointScroll.y();
    const qint64 tFrom = std::max(shape.m_timeStart, tOrigin + rectClip.left);
    const qint64 tVisibleEnd = tOrigin + rectClip.right;
    const int nDisplayType = pConfig->m_arrControlConfig[std::clamp(nViewType, 0, CConfig::nControls - 1)].m_nResourceView;
    SItemValueSource source;
    pRoot->GetItemValueSource(source);

    const CScaleCells cells(*pConfig);
    qint64 u = cells.GetNext(tFrom);
    qint64 t = cells.GetPrev(u - 1);
    CResourceQuantitys curve;
    while (t < shape.m_timeFinish && t < tVisibleEnd && u > t) {
        curve.RemoveAll();
        const STimeWindow window{t, u};
        shape.GetQuantitys(curve, pFilter, &window, 1.0, 1);
        const double dValue = curve.GetItemValue(source, nDisplayType, t, u, -1, 0);
        if (dValue != 0) {
            const int x1 = geometry.TimeToPixel(t);
            const int x2 = geometry.TimeToPixel(u) - 1;
            const RECT rectCell{x1, nTop, x2, nTop + nRowHeight};
            CCalendar::DrawCellText(dc, rectCell, rectCell, FormatOneDecimal(dValue),
                                    g_settings.Table.colorrefFontResource, false, false);
        }
        t = u;
        u = cells.GetNextEnd(u);
    }
}
