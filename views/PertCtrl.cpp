#include "views/PertCtrl.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"
#include "platform/ui/WindowMessage.h"
#include "views/GanttChartLayers.h"
#include "views/NetworkShapes.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace
{
// A model rectangle as the painters take it (right and bottom outside).
RECT ToRect(const QRect& rect)
{
    RECT r;
    r.left = rect.left();
    r.top = rect.top();
    r.right = rect.right() + 1;
    r.bottom = rect.bottom() + 1;
    return r;
}
} // namespace

CPertCtrl::CPertCtrl(QWidget* pParent) : CModelCtrl(0, pParent) {}

CPertCtrl::~CPertCtrl() = default;

CResourceFilter* CPertCtrl::GetDisplayFilter() const
{
    const CBase* pBase = GetBase();
    return pBase ? pBase->GetFilter() : nullptr;
}

QRect CPertCtrl::WidenForBoxes(const QRect& rectModel)
{
    const int nSide = 1 + std::max(g_settings.Task.nPRTH, g_settings.Pack.nPRTH);
    const int nAbove = 1 + std::max(g_settings.Task.nPRTV2, g_settings.Pack.nPRTV2);
    const int nBelow = 1 + std::max(g_settings.Task.nPRTV1, g_settings.Pack.nPRTV1);
    return rectModel.adjusted(-nSide, -nAbove, nSide, nBelow);
}

QRect CPertCtrl::BoxPixelRect(const CShape& shape) const
{
    RECT r;
    shape.GetRect(r, 0, CShape::nRectWhole, 0, false);
    return QRect(ModelToPixel(QPoint(r.left, r.top)), ModelToPixel(QPoint(r.right, r.bottom))).normalized();
}

void CPertCtrl::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    painter.fillRect(pEvent->rect(), Qt::white);
    const CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pPack)
        return;
    {
        CDC dc(&painter);
        Draw(dc, GetScrollPosition(), pEvent->rect());
        // The box being moved, drawn where the pointer holds it.
        if (m_nGestureMode == modeMove)
            if (const CShape* pCopy = GetEditShape())
                pCopy->Draw(dc, GetScrollPosition(), nullptr, 0, 0, GetDisplayFilter());
    }
    DrawOverlay(painter);
}

void CPertCtrl::Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip)
{
    CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pPack)
        return;
    const CNetworkShapes shapes(pBase->m_pPack, 0);
    QRect R = CGanttChartLayers::PixelToModelRect(rectClip, pointScroll, GetScaleFactor(), GetVerticalFactor());
    for (int nLayer = 1; nLayer <= nLayers; ++nLayer)
        DrawLayer(nLayer, dc, pointScroll, shapes, R);
}

void CPertCtrl::DrawLayer(int nLayer, CDC& dc, const QPoint& pointScroll, const CNetworkShapes& shapes, QRect& R) const
{
    const CBase* pBase = GetBase();
    if (!pBase)
        return;
    const RECT rect = ToRect(R);
    switch (nLayer) {
    case 1:
        for (const CPack* pPack : shapes.GetCorridorPacks())
            pPack->DrawLabel(dc, pointScroll, rect, 0, 0, true);
        break;
    case 2:
        R = WidenForBoxes(R);
        break;
    case 3:
        if (!g_settings.bDrawConnect[0])
            break;
        for (const CSerial* pSerial : shapes.GetSerials())
            pSerial->Draw(dc, pointScroll, rect, 0, 0);
        for (const CIncompatibl* pGroup : shapes.GetIncompatibls())
            pGroup->Draw(dc, pointScroll, rect, 0, 0);
        break;
    case 4: {
        CResourceFilter* pFilter = GetDisplayFilter();
        for (const CPack* pPack : shapes.GetPacks())
            pPack->Draw(dc, pointScroll, &rect, 0, 0, pFilter);
        for (const CTask* pTask : shapes.GetTasks())
            pTask->Draw(dc, pointScroll, &rect, 0, 0, pFilter);
        break;
    }
    case 5:
        if (dc.IsPrinting() || !pBase->m_pSelectShapes)
            break;
        for (const CShape* pShape : *pBase->m_pSelectShapes) {
            if (!pShape->IsPack()) {
                // A task inside a closed pack has no box here.
                if (CNetworkShapes::IsTaskShown(pShape, pBase->m_pPack))
                    pShape->DrawSelection(dc, pointScroll, &rect, 0, 0);
                continue;
            }
            const CPack* pParent = pShape->m_pParent;
            if (!pParent || !(pParent == pBase->m_pPack || pParent->IsExpanded()))
                continue;
            if (!pShape->IsExpanded())
                pShape->DrawSelection(dc, pointScroll, &rect, 0, 0);
            pShape->DrawSelectionRect(dc, pointScroll, &rect, 0, 0, true);
        }
        break;
    default:
        break;
    }
}

QSize CPertCtrl::GetScrollExtent(bool bWithMargin) const
{
    const CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pPack)
        return QSize(0, 0);
    const CNetworkShapes shapes(pBase->m_pPack, 0);
    int nRight = 0;
    int nBottom = 0;
    auto reach = [&](const CShape& shape, int nPart) {
        RECT r;
        shape.GetRect(r, 0, nPart, 0, false);
        if (nPart == CShape::nRectWhole)
            nRight = std::max(nRight, int(r.right));
        nBottom = std::max(nBottom, int(r.bottom));
    };
    for (const CTask* pTask : shapes.GetTasks())
        reach(*pTask, CShape::nRectWhole);
    for (const CPack* pPack : shapes.GetPacks())
        reach(*pPack, CShape::nRectWhole);
    for (const CPack* pPack : shapes.GetCorridorPacks())
        if (pPack->GetCorridorTop(false) >= 0 && pPack->GetCorridorBottom(false) >= 0)
            reach(*pPack, CShape::nRectCorridor);
    if (bWithMargin) {
        nRight += g_settings.Editor.nStepShapePRTH;
        nBottom += g_settings.Editor.nStepShapePRTV;
    }
    return QSize(int(std::ceil(nRight / GetScaleFactor())), int(std::ceil(nBottom / GetVerticalFactor())));
}

// --- live move ---

const CShape* CPertCtrl::GetPressedShape() const
{
    const CBase* pBase = GetBase();
    const CPack* pMain = pBase ? pBase->m_pMainPack : nullptr;
    if (!pMain)
        return nullptr;
    if (const qint64 nTask = GetHitTaskId())
        if (const CShape* pTask = pMain->GetTaskById(nTask))
            return pTask;
    if (const qint64 nPack = GetHitPackId())
        return pMain->m_nId == nPack ? static_cast<const CShape*>(pMain) : pMain->GetPackById(nPack);
    return nullptr;
}

void CPertCtrl::OnArmedMove(const QPoint&)
{
    if (const CShape* pCopy = GetEditShape())
        m_pointGrabOffset = m_pointPress - QPoint(pCopy->m_pointPert.x, pCopy->m_pointPert.y);
}

void CPertCtrl::LiveMove(const QPoint& point)
{
    CShape* pCopy = GetEditCopy();
    if (!pCopy)
        return;
    // The grab offset is the press point's distance from the box's own position, which the
    // drag never changes.
    const CShape* pPressed = GetPressedShape();
    const POINT origin = pPressed ? pPressed->m_pointPert : pCopy->m_pointPert;
    m_pointGrabOffset = m_pointPress - QPoint(origin.x, origin.y);
    const QPoint m = PixelToModel(point) - m_pointGrabOffset;
    const QPoint position(std::max(0, m.x()), std::max(0, m.y()));
    if (position.x() == pCopy->m_pointPert.x && position.y() == pCopy->m_pointPert.y)
        return;
    update(BoxPixelRect(*pCopy).adjusted(-1, -1, 2, 2));
    pCopy->m_pointPert.x = position.x();
    pCopy->m_pointPert.y = position.y();
    update(BoxPixelRect(*pCopy).adjusted(-1, -1, 2, 2));
}

void CPertCtrl::ReleaseMove()
{
    const CShape* pCopy = GetEditShape();
    if (!pCopy)
        return;
    update(BoxPixelRect(*pCopy).adjusted(-1, -1, 2, 2));
    const QPoint snapped = SnapToPertGrid(QPoint(pCopy->m_pointPert.x, pCopy->m_pointPert.y));
    const CShape* pPressed = GetPressedShape();
    if (!pPressed || (snapped.x() == pPressed->m_pointPert.x && snapped.y() == pPressed->m_pointPert.y))
        return;
    if (QObject* pMainView = GetMainView())
        PostWindowMessage(pMainView, nMsgMoveShapePRT, quintptr(quint32(snapped.x())), qintptr(qint32(snapped.y())));
}

void CPertCtrl::CancelTracking()
{
    if (const CShape* pCopy = GetEditShape())
        update(BoxPixelRect(*pCopy).adjusted(-1, -1, 2, 2));
    CModelCtrl::CancelTracking();
}
