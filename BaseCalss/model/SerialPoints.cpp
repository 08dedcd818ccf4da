// The orthogonal route of a link in each view: anchors at the bars or boxes, the step sizes
// of the route, lanes of the network, hidden ends in closed packs and bevelled corners.
#include "BaseCalss/model/Serial.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Geometry.h"
#include "foundation/Settings.h"

#include <algorithm>
#include <cstdlib>

namespace
{
bool IsRowLinkView(int nViewType)
{
    return nViewType == 2 || nViewType == 3 || nViewType == 14;
}

bool IsParentOpen(const CShape* pShape)
{
    return !pShape->m_pParent || pShape->m_pParent->IsExpanded();
}

int RectHeight(const CShape& shape, int nViewType, int nPart, qint64 tOrigin)
{
    RECT rect;
    shape.GetRect(rect, nViewType, nPart, tOrigin, false);
    return rect.bottom - rect.top;
}

// A route under construction: at most CSerial::nMaxPoints points.
class CRoute
{
public:
    explicit CRoute(QPoint* pPoints) : m_pPoints(pPoints) {}
    int Count() const { return m_nCount; }
    QPoint& operator[](int n) { return m_pPoints[n]; }
    void Add(QPoint point)
    {
        if (m_nCount < CSerial::nMaxPoints)
            m_pPoints[m_nCount++] = point;
    }
    void Insert(int nAt, QPoint point)
    {
        if (m_nCount >= CSerial::nMaxPoints)
            return;
        for (int n = m_nCount; n > nAt; --n)
            m_pPoints[n] = m_pPoints[n - 1];
        m_pPoints[nAt] = point;
        ++m_nCount;
    }
    void Set(std::initializer_list<QPoint> points)
    {
        m_nCount = 0;
        for (const QPoint& point : points)
            Add(point);
    }
    void Simplify() { m_nCount = CSerial::SimplifyPoints(m_pPoints, m_nCount); }

private:
    QPoint* m_pPoints;
    int m_nCount = 0;
};

// Bevels every corner of the route: each interior point is doubled and its two copies move
// b back along the incoming and forward along the outgoing segment, b being the tuning
// offset limited to half of either segment (lengths in pixels).
void BevelCorners(CRoute& route, int nViewType, double k)
{
    QPoint arrPoints[CSerial::nMaxPoints];
    int nCount = 0;
    for (int n = 0; n < route.Count(); ++n) {
        if (nCount > 0 && arrPoints[nCount - 1] == route[n])
            continue;
        arrPoints[nCount++] = route[n];
    }
    const double dUnitX = nViewType == 0 ? 1.0 : k;
    QPoint arrResult[CSerial::nMaxPoints];
    int nResult = 0;
    arrResult[nResult++] = arrPoints[0];
    for (int n = 1; n + 1 < nCount && nResult + 3 <= CSerial::nMaxPoints; ++n) {
        const QPoint in = arrPoints[n] - arrPoints[n - 1];
        const QPoint out = arrPoints[n + 1] - arrPoints[n];
        const double dIn = in.x() != 0 ? std::abs(in.x()) / dUnitX : std::abs(in.y());
        const double dOut = out.x() != 0 ? std::abs(out.x()) / dUnitX : std::abs(out.y());
        const int b = int(std::min({double(g_settings.Editor.nOffsetTuning), dIn / 2, dOut / 2}));
        auto stepAlong = [&](QPoint direction, int nSign) {
            const int dx = direction.x() > 0 ? 1 : (direction.x() < 0 ? -1 : 0);
            const int dy = direction.y() > 0 ? 1 : (direction.y() < 0 ? -1 : 0);
            return QPoint(nSign * dx * int(b * dUnitX), nSign * dy * b);
        };
        arrResult[nResult++] = arrPoints[n] + stepAlong(in, -1);
        arrResult[nResult++] = arrPoints[n] + stepAlong(out, 1);
    }
    if (nCount > 1)
        arrResult[nResult++] = arrPoints[nCount - 1];
    route.Set({});
    for (int n = 0; n < nResult; ++n)
        route.Add(arrResult[n]);
}
} // namespace

int CSerial::GetPath(QPoint* pPoints, int nViewType, qint64 tOrigin) const
{
    if (!pPoints || !m_pStart || !m_pFinish)
        return 0;
    const CTask* pStart = m_pStart;
    const CTask* pFinish = m_pFinish;
    // 1. Visibility.
    const bool bOpen = IsParentOpen(pStart) && IsParentOpen(pFinish);
    if (!(bOpen && (nViewType == 0 || nViewType == 1))) {
        if (!IsRowLinkView(nViewType))
            return 0;
        if (pStart->GetVisibleRow() == -1 || pFinish->GetVisibleRow() == -1)
            return 0;
        if (pStart->m_nRow == -1 && pFinish->m_nRow == -1 && pStart->GetVisibleRow() == pFinish->GetVisibleRow())
            return 0;
    }
    // 2. Hidden ends.
    const bool bRowView = IsRowLinkView(nViewType);
    const bool bStartHidden = bRowView && pStart->m_nRow == -1;
    const bool bFinishHidden = bRowView && pFinish->m_nRow == -1;
    const CConfig& config = pStart->GetConfigOrDefault();
    const double k = config.GetSecondsPerPixel();
    const double s = CConfig::GetDisplayScale();
    const int nRowHeight = config.GetRowHeight(nViewType);
    const int nFirst = CConfig::GetFirstRowOffset(nViewType);
    const bool bFromFinish = m_nTypeLink == 0 || m_nTypeLink == 1 || m_nTypeLink == 3;
    const bool bToStart = m_nTypeLink == 0 || m_nTypeLink == 1 || m_nTypeLink == 2;
    const qint64 nDelay = GetDelayTime();

    // 3. and 4. The anchors.
    QPoint S;
    if (bFromFinish)
        pStart->GetFinishPoint(S, nViewType, tOrigin, nDelay, bStartHidden);
    else
        pStart->GetStartPoint(S, nViewType, tOrigin, nDelay, bStartHidden);
    if (bStartHidden) {
        if (bFromFinish)
            S.rx() = ClampToInt32(qint64(S.x()) - qint64(k));
        S.ry() = nFirst + (pStart->GetVisibleRow() + 1) * nRowHeight - 1;
    }
    QPoint E;
    if (bToStart)
        pFinish->GetStartPoint(E, nViewType, tOrigin, 0, bFinishHidden);
    else
        pFinish->GetFinishPoint(E, nViewType, tOrigin, 0, bFinishHidden);
    if (bFinishHidden)
        E.ry() = nFirst + pFinish->GetVisibleRow() * nRowHeight - 1;

    // 5. The route.
    CRoute route(pPoints);
    const bool bDown = S.y() < E.y();
    if (g_settings.bDrawStraightLine || S.y() == E.y() || bFinishHidden) {
        route.Set({S, E});
    } else {
        qint64 I = 0;
        qint64 J = 0;
        qint64 H = 0;
        if (nViewType == 0) {
            I = g_settings.Editor.nSpacePRT / 2;
            H = RectHeight(*pStart, nViewType, bDown ? CShape::nRectLower : CShape::nRectUpper, tOrigin) + I;
            J = s > 2 ? 10 : I;
        } else if (nViewType == 1) {
            const int L = RectHeight(*pStart, nViewType, CShape::nRectWhole, tOrigin) / 2;
            H = RectHeight(*pStart, nViewType, bDown ? CShape::nRectLower : CShape::nRectUpper, tOrigin) + L;
            I = qint64(L * k);
            J = qint64(10 * k);
        } else {
            H = RectHeight(*pStart, nViewType, CShape::nRectWhole, tOrigin);
            I = qint64(double(H) / 2 * k);
            J = qint64(10 * k);
        }
        const qint64 Sx = S.x();
        const qint64 Ex = E.x();
        const auto X = [](qint64 x) { return ClampToInt32(x); };
        const qint64 xEnd = bToStart ? Ex - J : Ex + J;
        if (nDelay != 0 && nViewType != 0) {
            route.Set({S, QPoint(X(xEnd), S.y()), QPoint(X(xEnd), E.y()), E});
        } else if (m_nTypeLink == 2) {
            const qint64 x = std::min(Sx - I, Ex - J) + 1;
            route.Set({S, QPoint(X(x), S.y()), QPoint(X(x), E.y()), E});
        } else if (m_nTypeLink == 3) {
            const qint64 x = std::max(Sx + I, Ex + J);
            route.Set({S, QPoint(X(x), S.y()), QPoint(X(x), E.y()), E});
        } else if (m_nTypeLink == 4 || (nViewType != 0 && Ex - Sx < I + J)) {
            const qint64 i = bFromFinish ? I : -I;
            const qint64 h = E.y() > S.y() ? H : -H;
            const qint64 Ax = Sx + i;
            qint64 x = xEnd;
            if (std::llabs(Ax - x) < I)
                x = x < Ax ? Ax - I : Ax + I;
            const int yh = ClampToInt32(qint64(S.y()) + h);
            route.Set({S, QPoint(X(Ax), S.y()), QPoint(X(Ax), yh), QPoint(X(x), yh), QPoint(X(x), E.y()), E});
        } else {
            route.Set({S, QPoint(X(Sx + I), S.y()), QPoint(X(Sx + I), E.y()), E});
        }
    }
    // 6. Lanes of the network.
    if (nViewType == 0 && route.Count() > 2) {
        const int nShift = (bDown ? -4 : 4) * m_nLane;
        route[1].rx() += nShift;
        route[2].rx() += nShift;
    }
    // 7.
    route.Simplify();
    const int g = std::max(int(g_settings.Layout.nHeightItem * s), int(-g_settings.Table.logfontList.lfHeight * s) + 2);
    // 8. A hidden finish drops into the pack's bar.
    if (bFinishHidden) {
        const int r = g / 4 + 2;
        const qint64 d = qint64(r * k);
        const QPoint first = route[0];
        const QPoint last = route[route.Count() - 1];
        if (first.y() < last.y()) {
            route.Set({first, QPoint(last.x(), first.y()), last});
        } else if (first.y() > last.y()) {
            const int x = ClampToInt32(first.x() < last.x() ? qint64(last.x()) - d : qint64(last.x()) + d);
            route.Set({first, QPoint(x, first.y()), QPoint(x, last.y()), last});
        }
        route.Add(QPoint(route[route.Count() - 1].x(), route[route.Count() - 1].y() + r));
        if (!bStartHidden && bToStart && route.Count() > 1 && route[1].x() < route[0].x() && route[1].y() < route[0].y()) {
            const int kk = RectHeight(*pStart, nViewType, CShape::nRectWhole, tOrigin);
            const int x = ClampToInt32(qint64(route[0].x()) + qint64(double(kk) / 2 * k));
            const int y = route[0].y() - kk;
            route.Insert(1, QPoint(x, route[0].y()));
            route.Insert(2, QPoint(x, y));
            if (route.Count() > 3)
                route[3].ry() = y;
        }
    }
    // 9. A hidden start rises out of the pack's bar.
    if (bStartHidden && route.Count() > 1) {
        if (route[0].x() == route[1].x())
            route[0].ry() -= 5 * g / 8 + 1;
        else
            route.Insert(0, QPoint(route[0].x(), route[0].y() - 5 * g / 8 + 1));
    }
    // 10.
    route.Simplify();
    if (route.Count() > 2) {
        BevelCorners(route, nViewType, k);
        route.Simplify();
        route.Simplify();
    }
    return route.Count();
}

bool CSerial::HitTestLine(QPoint point1, QPoint point2, int nViewType, qint64 tOrigin) const
{
    QPoint arrPoints[nMaxPoints];
    const int nCount = GetPath(arrPoints, nViewType, tOrigin);
    return HitTestPolyline(arrPoints, nCount, point1, point2);
}
