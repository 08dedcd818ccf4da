// The main view's selection and the scrolling of a shape or a time into view. Nothing here
// changes the project or opens the command bracket.
#include "Main/KalmoroView.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "views/BaseCtrl.h"
#include "views/BaseWnd.h"
#include "views/ViewMessages.h"

#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace
{
constexpr int nScrollUnit = 5;

bool IsRowView(int nType)
{
    return nType == 2 || nType == 3 || nType == 16 || nType == 17;
}

bool ShowsShapeHorizontally(int nType)
{
    return (nType >= 0 && nType <= 9) || nType == 12 || nType == 13 || nType == 16 || nType == 17;
}
} // namespace

int CKalmoroView::ScrollToShow(int nOrigin, int nLeft, int nRight, int nAreaLeft, int nAreaRight)
{
    int x = nOrigin;
    if (nLeft < nAreaLeft)
        x -= nAreaLeft - nLeft;
    else if (nRight > nAreaRight)
        x += std::min(nRight - nAreaRight, nLeft - nAreaLeft);
    return std::max(0, x);
}

int CKalmoroView::GetChartAreaWidth(int nViewType, int nWidth) const
{
    CBase* pBase = GetBase();
    const CConfig* pConfig = pBase && pBase->m_pMainPack ? pBase->m_pMainPack->GetConfig() : nullptr;
    const int nScroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int nList = 0;
    if (pConfig && nViewType >= 0 && nViewType < CConfig::nControls)
        nList = pConfig->m_arrControlConfig[nViewType].m_nWidthLeft;
    return std::max(0, nWidth - nList - nScroll - nScroll / 4);
}

qintptr CKalmoroView::OnCheckSelect(CShape* pShape, bool bModifier)
{
    CTraceScope trace(u"CKalmoroView::OnCheckSelect");
    CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pSelectShapes)
        return 1;
    CShapes& select = *pBase->m_pSelectShapes;
    if (!pShape || (!select.Find(pShape) && !bModifier)) {
        if (m_pBaseWnd)
            SendWindowMessage(m_pBaseWnd, nMsgSelectionDrop);
        select.RemoveAll();
        if (!pShape)
            return 1;
    }
    if (!select.Find(pShape)) {
        select.AddTail(pShape);
        if (m_pBaseWnd)
            SendWindowMessage(m_pBaseWnd, nMsgSelectionDraw);
    } else if (bModifier) {
        select.RemoveAt(select.Find(pShape));
        if (m_pBaseWnd)
            SendWindowMessage(m_pBaseWnd, nMsgSelectionDraw);
        PostWindowMessage(this, nMsgDialogInfo, 2);
    }
    return 1;
}

qintptr CKalmoroView::OnShowShape(CShape* pShape)
{
    CTraceScope trace(u"CKalmoroView::OnShowShape");
    CBase* pBase = GetBase();
    if (!pBase || !pShape || !pBase->m_pMainPack)
        return 1;
    const int nType = pBase->GetControl();
    const CControlConfig* pLayout = pBase->GetControlConfig(false);
    const bool bOpens = nType < 4 || nType == 16 || nType == 17 || (pLayout && pLayout->m_typeControlAdd == 14);
    if (bOpens && pShape->m_pParent && !pShape->m_pParent->IsExpanded())
        SendWindowMessage(this, nMsgOpenPack, reinterpret_cast<quintptr>(pShape->m_pParent));
    CBaseCtrl* pChart = m_pBaseWnd ? m_pBaseWnd->GetChartCtrl() : nullptr;
    if (pChart && ShowsShapeHorizontally(nType)) {
        // PERT: the box in network units, which the chart's scale factor turns into pixels
        // (its origin is 0); the other charts: the bar in time.
        const qint64 tOrigin = pChart->GetScrollOrigin();
        const double s = pChart->GetScaleFactor();
        const int nRectView = nType <= 1 || nType == 3 ? nType : 2;
        RECT rect{};
        pShape->GetRect(rect, nRectView, CShape::nRectWhole, tOrigin, false);
        // The bar widened by its shade, then cut to the analysis period when one is set (a
        // time range: not in the network).
        const int nShade = g_settings.Editor.nShade;
        int nPixelLeft = int(double(rect.left) / s) - nShade;
        int nPixelRight = int(double(rect.right) / s) + nShade;
        if (nType != 0 && pBase->m_pSnippet && pBase->m_pSnippet[0] != 0 && pBase->m_pSnippet[1] != 0) {
            nPixelLeft = std::max(nPixelLeft, int(double(pBase->m_pSnippet[0] - tOrigin) / s));
            nPixelRight = std::min(nPixelRight, int(double(pBase->m_pSnippet[1] - tOrigin) / s));
        }
        const int nOld = pBase->m_ptScroll[nType].x();
        const int nWidth = GetChartAreaWidth(nType, m_pBaseWnd->width());
        const int x = ScrollToShow(nOld, nPixelLeft, nPixelRight, nOld, nOld + nWidth);
        if (x != nOld) {
            m_pBaseWnd->OnScroll(unsigned(SB_THUMBTRACK) | (unsigned(SB_NONE) << 8), x / nScrollUnit, false);
            if (nType <= 1)
                m_pBaseWnd->OnScroll(unsigned(SB_NONE) | (unsigned(SB_THUMBTRACK) << 8),
                                     pBase->m_ptScroll[nType].y() / nScrollUnit, false);
        }
    }
    if (m_pBaseWnd)
        m_pBaseWnd->ShowShapeInList(pShape);
    return 1;
}

qintptr CKalmoroView::OnShowTime(qint64 t)
{
    CTraceScope trace(u"CKalmoroView::OnShowTime");
    CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    CBaseCtrl* pChart = m_pBaseWnd ? m_pBaseWnd->GetChartCtrl() : nullptr;
    const CConfig* pConfig = pRoot ? pRoot->GetConfig() : nullptr;
    if (!pRoot || !pConfig || !m_pBaseWnd)
        return 1;
    const double s = CConfig::GetSecondsPerPixel(pConfig->GetScalePosTime());
    if (s <= 0)
        return 1;
    const CPack* pPack = pBase->m_pPack ? pBase->m_pPack : pRoot;
    const qint64 nStep = qint64(s);
    const qint64 tOrigin = pChart && pChart->GetTypeCtrl() != 0
                               ? pChart->GetScrollOrigin()
                               : pConfig->GetPrevScaleTime(pPack->GetStartTime() - nStep, -1) + nStep;
    // The visible rows in outline order.
    CShapes rows;
    pPack->GetVisibleShapesInOutline(rows);
    static constexpr int arrTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17};
    int h = 0;
    for (const int v : arrTypes) {
        const int w = GetChartAreaWidth(v, m_pBaseWnd->width());
        int x = int(double(t - tOrigin) / s - double(w / 2));
        if (x < 1)
            x = 0;
        h = std::max(h, x);
        if (!IsRowView(v))
            continue;
        const qint64 tFrom = tOrigin + qint64(double(x) * s);
        const qint64 tTo = tOrigin + qint64(double(x + w) * s);
        int i = 0;
        for (const CShape* pRow : rows) {
            if (pRow->GetStartTime() < tTo && pRow->GetLastFinishTime() > tFrom) {
                pBase->m_ptScroll[v].setY(i * pConfig->GetRowHeight(v));
                break;
            }
            ++i;
        }
    }
    for (const int v : arrTypes)
        pBase->m_ptScroll[v].setX(h);
    m_pBaseWnd->UpdateHScrollPos();
    if (CBaseCtrl* pLeft = m_pBaseWnd->GetLeftCtrl())
        pLeft->SyncVerticalScroll(0);
    if (CBaseCtrl* pLowerLeft = m_pBaseWnd->GetLowerLeftCtrl())
        pLowerLeft->SyncVerticalScroll(0);
    m_pBaseWnd->UpdateVScrollPos();
    m_pBaseWnd->UpdateLowerVScrollPos();
    m_pBaseWnd->InvalidateAll();
    return 1;
}
