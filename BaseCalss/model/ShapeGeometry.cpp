// Where a shape lies in the charts: its rectangles, link points, milestone size and the hit
// tests of the chart panes. Everything is computed from the shape, its parents and the
// settings on each call.
#include "BaseCalss/model/Shape.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Geometry.h"
#include "foundation/Settings.h"

#include <QPoint>

#include <algorithm>
#include <limits>

namespace
{
// The row views other than the variance views (3, 16, 17), which have geometry of their own.
bool IsRowView(int nViewType)
{
    return nViewType == 2 || (nViewType >= 4 && nViewType <= 9) || nViewType == 12 || nViewType == 13 ||
           nViewType == 14;
}

bool IsVarianceView(int nViewType)
{
    return nViewType == 3 || nViewType == 16 || nViewType == 17;
}

bool IsTimeView(int nViewType)
{
    return (nViewType >= 1 && nViewType <= 9) || nViewType == 12 || nViewType == 13 || nViewType == 14 ||
           nViewType == 16 || nViewType == 17;
}

// Whether a point lies in [left, right) x [top, bottom), the edges as 64-bit values.
bool InRect(const QPoint& point, qint64 nLeft, qint64 nTop, qint64 nRight, qint64 nBottom)
{
    return point.x() >= nLeft && point.x() < nRight && point.y() >= nTop && point.y() < nBottom;
}

bool InRect(const QPoint& point, const RECT& rect)
{
    return InRect(point, rect.left, rect.top, rect.right, rect.bottom);
}

int CrowdHeight()
{
    return int(g_settings.Layout.nHeightCrowd * CConfig::GetDisplayScale());
}
} // namespace

int CShape::GetMilestoneSize(int nViewType) const
{
    const int nCrowd = CrowdHeight() / 4;
    if (nViewType == 1)
        return nCrowd;
    if (IsRowView(nViewType))
        return std::min(GetConfigOrDefault().GetRowHeight(nViewType) / 4, nCrowd);
    if (IsVarianceView(nViewType))
        return std::min(GetConfigOrDefault().GetRowHeight(nViewType) / 8, nCrowd) + 1;
    return 0;
}

const CShape* CShape::GetRowedAncestor() const
{
    for (const CShape* pShape = m_pParent; pShape; pShape = pShape->m_pParent) {
        if (pShape->m_nRow != -1)
            return pShape;
    }
    return nullptr;
}

int CShape::GetVisibleRow() const
{
    if (m_nRow != -1)
        return m_nRow;
    const CShape* pAncestor = GetRowedAncestor();
    return pAncestor ? pAncestor->m_nRow : -1;
}

double CShape::GetNetworkMiddle() const
{
    return double(m_pointPert.y - g_settings.Editor.nStepStartShapePRTV) / g_settings.dNetworkToGanttRatio +
           double(g_settings.Editor.nStepStartShapeGNTV);
}

bool CShape::IsParentOpen() const
{
    for (const CShape* pShape = m_pParent; pShape; pShape = pShape->m_pParent) {
        if (!pShape->IsExpanded())
            return false;
    }
    return true;
}

void CShape::GetRect(RECT& rect, int nViewType, int nPart, qint64 nOriginOrFlag, bool bBand) const
{
    rect = RECT{-1, -1, -1, -1};
    if (nPart == nRectCorridor) {
        const bool bGanttRows = nOriginOrFlag != 0;
        if (GetCorridorTop(false) < 0 || GetCorridorBottom(false) < 0)
            return;
        int nAncestors = 0;
        for (const CShape* pShape = m_pParent; pShape; pShape = pShape->m_pParent)
            ++nAncestors;
        rect.left = nAncestors > 1 ? 16 * (nAncestors - 1) : 0;
        const int nView = std::clamp(nViewType, 0, CConfig::nControls - 1);
        rect.right = GetConfigOrDefault().m_arrControlConfig[nView].m_nWidthLeft;
        rect.top = GetCorridorTop(bGanttRows);
        rect.bottom = GetCorridorBottom(bGanttRows);
        return;
    }
    const bool bUpper = nPart == nRectWhole || nPart == nRectUpper;
    const bool bLower = nPart == nRectWhole || nPart == nRectLower;
    if (nViewType == 0) {
        const int nX = m_pointPert.x;
        const int nY = m_pointPert.y;
        rect.left = nX - GetPrtH();
        rect.right = nX + GetPrtH();
        rect.top = bUpper ? nY - GetPrtV1() : nY;
        rect.bottom = bLower ? nY + GetPrtV2() : nY;
        if (IsPack()) {
            --rect.left;
            --rect.top;
        }
        return;
    }
    const qint64 tOrigin = nOriginOrFlag;
    qint64 nLeft = SaturatedDifference(m_timeStart, tOrigin);
    qint64 nRight = SaturatedDifference(m_timeFinish, tOrigin);
    const bool bMilestone = IsMilestone();
    const CConfig& config = GetConfigOrDefault();
    if (nViewType == 1) {
        const double y0 = GetNetworkMiddle();
        if (bMilestone) {
            const int nHalf = CrowdHeight() / 4;
            rect.top = int(y0 - (bUpper ? nHalf : 0) - 1);
            rect.bottom = int(y0 + (bLower ? nHalf : 0));
        } else {
            rect.top = int(y0 - (bUpper ? GetGntV1() : 0));
            rect.bottom = int(y0 + (bLower ? GetGntV2() : 0));
        }
    } else if (IsRowView(nViewType) && m_nRow != -1) {
        const int nRowHeight = config.GetRowHeight(nViewType);
        const int nBandTop = CConfig::GetFirstRowOffset(nViewType) + nRowHeight * m_nRow;
        const int y = nBandTop + nRowHeight / 2;
        const int q = config.GetRowHeight(2) / 4;
        rect.top = bUpper ? y - q : y;
        rect.bottom = bLower ? (IsPack() ? y + 2 * q - 2 : y + q) : y;
        if (bBand) {
            if (bUpper)
                rect.top = nBandTop + 2;
            if (bLower)
                rect.bottom = nBandTop + nRowHeight - 2;
        }
    } else if (IsVarianceView(nViewType) && m_nRow != -1) {
        const int nRowHeight = config.GetRowHeight(nViewType);
        const int y = nRowHeight * m_nRow + nRowHeight / 2;
        const int e = bMilestone ? nRowHeight / 4 : nRowHeight / 5;
        rect.top = bUpper ? y - e : y;
        rect.bottom = bLower ? y + e + 1 : y + 1;
    } else {
        rect.top = 0;
        rect.bottom = 0;
    }
    if (bMilestone) {
        const double k = config.GetSecondsPerPixel();
        const int nSize = GetMilestoneSize(nViewType);
        nLeft -= qint64(nSize * k);
        nRight += qint64((nSize + 1) * k);
        ++rect.bottom;
    }
    rect.left = ClampToInt32(nLeft);
    rect.right = ClampToInt32(nRight);
}

namespace
{
// y of a link point in views other than 0 (steps 3-5 of the link points).
int LinkPointY(const CShape& shape, int nViewType, bool bOffset)
{
    const CConfig& config = shape.GetConfigOrDefault();
    const int nRowHeight = config.GetRowHeight(nViewType);
    int y = 0;
    if (nViewType == 1)
        y = int(shape.GetNetworkMiddle());
    else if (nViewType == 2 || nViewType == 3 || nViewType == 14 || nViewType == 16 || nViewType == 17)
        y = CConfig::GetFirstRowOffset(nViewType) + nRowHeight * shape.m_nRow + nRowHeight / 2;
    if (bOffset) {
        if (nViewType == 1)
            y += int(shape.GetGntV2() * CConfig::GetDisplayScale()) + 3;
        else
            y += nRowHeight / 3 + 3;
    } else if (IsVarianceView(nViewType)) {
        y += shape.IsMilestone() ? shape.GetMilestoneSize(nViewType) : nRowHeight / 8;
    }
    return y;
}
} // namespace

void CShape::GetStartPoint(QPoint& point, int nViewType, qint64 tOrigin, qint64 nOffset, bool bHidden) const
{
    if (nViewType == 0) {
        point = QPoint(m_pointPert.x - GetPrtH() - 1, m_pointPert.y);
        return;
    }
    const qint64 o = bHidden ? 0 : nOffset;
    qint64 x = SaturatedDifference(m_timeStart, tOrigin);
    x = x > 0 && o > 0 && x > std::numeric_limits<qint64>::max() - o ? std::numeric_limits<qint64>::max() : x + o;
    if (IsMilestone() && o == 0 && !bHidden)
        x -= qint64(GetMilestoneSize(nViewType) * GetConfigOrDefault().GetSecondsPerPixel());
    point = QPoint(ClampToInt32(x), LinkPointY(*this, nViewType, o != 0));
}

void CShape::GetFinishPoint(QPoint& point, int nViewType, qint64 tOrigin, qint64 nOffset, bool bHidden) const
{
    if (nViewType == 0) {
        point = QPoint(m_pointPert.x + GetPrtH(), m_pointPert.y);
        return;
    }
    const qint64 o = bHidden ? 0 : nOffset;
    const double k = GetConfigOrDefault().GetSecondsPerPixel();
    qint64 x = SaturatedDifference(m_timeFinish, tOrigin);
    const qint64 nShift = qint64(k) + o;
    x = x > 0 && nShift > 0 && x > std::numeric_limits<qint64>::max() - nShift ? std::numeric_limits<qint64>::max()
                                                                                  : x + nShift;
    if (IsMilestone() && o == 0 && !bHidden)
        x += qint64(GetMilestoneSize(nViewType) * k);
    point = QPoint(ClampToInt32(x), LinkPointY(*this, nViewType, o != 0));
}

bool CShape::HitTestBar(const QPoint& point, int nViewType, qint64 tOrigin) const
{
    RECT rect;
    GetRect(rect, nViewType, nRectUpper, tOrigin, true);
    return InRect(point, rect);
}

bool CShape::HitTestStart(const QPoint& point, int nViewType, qint64 tOrigin) const
{
    if (nViewType == 0)
        return false;
    RECT rect;
    GetRect(rect, nViewType, nRectWhole, tOrigin, true);
    return CTask::IsInHandleZone(point, rect.left, rect.right, rect.top, rect.bottom, CrowdHeight(),
                                 GetConfigOrDefault().GetSecondsPerPixel(), true);
}

bool CShape::HitTestFinish(const QPoint& point, int nViewType, qint64 tOrigin) const
{
    if (nViewType == 0)
        return false;
    RECT rect;
    GetRect(rect, nViewType, nRectWhole, tOrigin, true);
    return CTask::IsInHandleZone(point, rect.left, rect.right, rect.top, rect.bottom, CrowdHeight(),
                                 GetConfigOrDefault().GetSecondsPerPixel(), false);
}

bool CShape::HitTestCorridor(const QPoint& point, int nViewType, bool bGanttRows) const
{
    if (!m_pParent || !m_pParent->IsExpanded())
        return false;
    RECT rect;
    GetRect(rect, nViewType, nRectCorridor, bGanttRows ? 1 : 0, false);
    return InRect(point, rect);
}

bool CShape::HitTestCorridorButton(const QPoint& point, int nViewType, bool bGanttRows) const
{
    if (!m_pParent || !m_pParent->IsExpanded())
        return false;
    RECT rect;
    GetRect(rect, nViewType, nRectCorridor, bGanttRows ? 1 : 0, false);
    const int u = int(16 / CConfig::GetDisplayScale());
    return InRect(point, qint64(rect.left) + 8, qint64(rect.top) + u, qint64(rect.left) + 24, qint64(rect.top) + 2 * u);
}

namespace
{
// Whether the milestone's time t lies within half a crowd height of the point's x.
bool IsNearMilestoneTime(const CShape& shape, const QPoint& point, qint64 tOrigin, int nCrowd)
{
    const double dHalf = double(nCrowd / 2) * shape.GetConfigOrDefault().GetSecondsPerPixel();
    const double dPoint = double(point.x()) + double(tOrigin);
    const double t = double(shape.m_timeStart);
    return t < qint64(dPoint + dHalf) && qint64(dPoint - dHalf) < t;
}
} // namespace

bool CShape::HitTestMilestone(const QPoint& point, int nViewType, qint64 tOrigin) const
{
    if (!IsTimeView(nViewType) || IsPack() || !IsMilestone())
        return false;
    const int nCrowd = CrowdHeight();
    if (!IsNearMilestoneTime(*this, point, tOrigin, nCrowd))
        return false;
    return nCrowd - nCrowd / 2 - 1 < point.y() && point.y() < nCrowd - 1;
}

bool CShape::HitTestHiddenMilestone(const QPoint& point, int nViewType, qint64 tOrigin) const
{
    if (!IsTimeView(nViewType) || IsPack() || !IsMilestone() || m_nRow != -1)
        return false;
    if (!IsNearMilestoneTime(*this, point, tOrigin, CrowdHeight()))
        return false;
    int c = 0;
    if (nViewType == 1) {
        c = int(GetNetworkMiddle() * CConfig::GetDisplayScale());
    } else {
        const int nRow = GetVisibleRow();
        if (nRow == -1)
            return false;
        const int nRowHeight = GetConfigOrDefault().GetRowHeight(nViewType);
        c = CConfig::GetFirstRowOffset(nViewType) + nRow * nRowHeight + nRowHeight / 2;
    }
    const int m = GetMilestoneSize(nViewType);
    return c - m < point.y() && point.y() < c + m;
}

bool CShape::HitTestDBSerialMarker(const QPoint& point, int nViewType, qint64 tOrigin) const
{
    if (IsPack() || (!m_bDBPreviousMissing && !m_bDBNextMissing))
        return false;
    RECT rect;
    GetRect(rect, nViewType, nRectWhole, tOrigin, true);
    const double d = 4.0 * GetConfigOrDefault().GetSecondsPerPixel();
    const qint64 nTop = qint64(rect.top) - 8;
    if (m_bDBPreviousMissing &&
        InRect(point, qint64(rect.left - d), nTop, qint64(rect.left + d), rect.top))
        return true;
    return m_bDBNextMissing && InRect(point, qint64(rect.right - d), nTop, qint64(rect.right + d), rect.top);
}
