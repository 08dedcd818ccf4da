#include "views/CorridorCtrl.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/draw/NetworkBox.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "controls/Menu.h"
#include "controls/ResourceCursor.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/WindowMessage.h"
#include "views/ModelCtrl.h"
#include "views/NetworkShapes.h"
#include "views/PaneContextMenu.h"
#include "views/ViewMessages.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace
{
bool InRect(const RECT& rect, const QPoint& point)
{
    return rect.left <= point.x() && point.x() < rect.right && rect.top <= point.y() && point.y() < rect.bottom;
}
} // namespace

CCorridorCtrl::CCorridorCtrl(int nViewType, QWidget* pParent) : CBaseCtrl(nViewType, pParent)
{
    LoadCorridorIcons();
}

void CCorridorCtrl::LoadCorridorIcons()
{
    // The closed and the open image are the first two of the shared 16 x 16 image list.
    if (!g_imageCorridorIcons.isNull())
        return;
    const QImage images(QStringLiteral(":/kalmoro/images/%1.png").arg(nImageList));
    if (images.width() >= 32 && images.height() >= 16)
        g_imageCorridorIcons = images.copy(0, 0, 32, 16);
}

CCorridorCtrl::~CCorridorCtrl() = default;

std::vector<CPack*> CCorridorCtrl::CollectPacks() const
{
    const CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pPack)
        return {};
    return CNetworkShapes(pBase->m_pPack, GetTypeCtrl()).GetCorridorPacks();
}

qint64 CCorridorCtrl::GetPainterOrigin() const
{
    return GetTypeCtrl() == 0 ? 0 : GetScrollOrigin();
}

QPoint CCorridorCtrl::ClientToModel(const QPoint& point) const
{
    return QPoint(point.x(), int((point.y() + GetScrollPosition().y()) * GetVerticalFactor()));
}

CPack* CCorridorCtrl::HitButton(const QPoint& pointModel) const
{
    const std::vector<CPack*> packs = CollectPacks();
    for (auto it = packs.rbegin(); it != packs.rend(); ++it)
        if ((*it)->HitTestCorridorButton(pointModel, GetTypeCtrl(), IsGanttRows()))
            return *it;
    return nullptr;
}

CPack* CCorridorCtrl::HitCorridor(const QPoint& pointModel, bool bInnermost) const
{
    const std::vector<CPack*> packs = CollectPacks();
    CPack* pHit = nullptr;
    for (auto it = packs.rbegin(); it != packs.rend(); ++it) {
        const CPack* pParent = (*it)->m_pParent;
        if (!pParent || !pParent->IsExpanded())
            continue;
        RECT rect;
        (*it)->GetRect(rect, GetTypeCtrl(), CShape::nRectCorridor, IsGanttRows() ? 1 : 0, false);
        if (!InRect(rect, pointModel))
            continue;
        pHit = *it;
        if (bInnermost)
            break;
    }
    return pHit;
}

int CCorridorCtrl::GetCursorIdAt(const QPoint& point) const
{
    const QPoint m = ClientToModel(point);
    if (HitButton(m))
        return 0;
    if (HitCorridor(m, true))
        return nCursorCorridor;
    return -1;
}

void CCorridorCtrl::SetHitPack(const CPack* pPack)
{
    if (CBase* pBase = GetBase())
        pBase->m_nInteractionMore[0] = pPack ? pPack->m_nId : 0;
}

void CCorridorCtrl::Post(unsigned nMessage, quintptr wParam)
{
    if (QObject* pMainView = GetMainView())
        PostWindowMessage(pMainView, nMessage, wParam, 0);
}

// --- painting ---

void CCorridorCtrl::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    painter.fillRect(pEvent->rect(), Qt::white);
    CDC dc(&painter);
    Draw(dc, QPoint(0, GetScrollPosition().y()), pEvent->rect());
}

void CCorridorCtrl::Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip)
{
    CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pPack)
        return;
    const double v = GetVerticalFactor();
    const int nMargin = int(GetDisplayScale() * g_settings.Layout.nHeightCrowd) / 4;
    RECT clip;
    clip.left = rectClip.left();
    clip.right = rectClip.right() + 1;
    clip.top = int((rectClip.top() + pointScroll.y()) * v) - nMargin;
    clip.bottom = int((rectClip.bottom() + 1 + pointScroll.y()) * v) + nMargin;
    const int nType = GetTypeCtrl();
    const qint64 tOrigin = GetPainterOrigin();
    const std::vector<CPack*> packs = CollectPacks();
    for (const CPack* pPack : packs)
        pPack->DrawLabel(dc, pointScroll, clip, nType, tOrigin, false);
    if (!dc.IsPrinting()) {
        if (pBase->m_pSelectShapes)
            for (const CShape* pShape : *pBase->m_pSelectShapes)
                if (pShape->IsPack())
                    pShape->DrawSelectionRect(dc, pointScroll, &clip, nType, tOrigin, false);
        return;
    }
    // A printed pane closes with a line only at its full list width.
    const CControlConfig* pLayout = pBase->m_pMainPack ? pBase->GetControlConfig(false) : nullptr;
    if (pLayout && rectClip.right() + 1 - rectClip.left() + pointScroll.x() == pLayout->m_nWidthLeft)
        DrawRightBorder(dc, rectClip);
}

QRect CCorridorCtrl::SelectionPixelRect(const CPack& pack) const
{
    RECT r;
    pack.GetRect(r, GetTypeCtrl(), CShape::nRectCorridor, IsGanttRows() ? 1 : 0, false);
    const double v = GetVerticalFactor();
    const int sy = GetScrollPosition().y();
    QRect rect;
    rect.setCoords(r.left, int(r.top / v) - sy, r.right - 1, int(r.bottom / v) - sy - 1);
    while (rect.width() < nTrackerMinimum)
        rect.adjust(-1, 0, 1, 0);
    while (rect.height() < nTrackerMinimum)
        rect.adjust(0, -1, 0, 1);
    return rect.adjusted(-3, -3, 3, 3);
}

void CCorridorCtrl::InvalidateSelection()
{
    const CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pSelectShapes)
        return;
    for (const CShape* pShape : *pBase->m_pSelectShapes)
        if (pShape->IsPack())
            update(SelectionPixelRect(static_cast<const CPack&>(*pShape)));
}

void CCorridorCtrl::DrawSelection()
{
    // The marks are painted with the pane; the selected corridors are repainted now.
    InvalidateSelection();
}

// --- mouse ---

void CCorridorCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    const bool bLeft = pEvent->button() == Qt::LeftButton;
    const bool bRight = pEvent->button() == Qt::RightButton;
    if ((!bLeft && !bRight) || m_bLeftButton || m_bRightButton || IsTracking())
        return;
    CBase* pBase = GetBase();
    if (pBase)
        pBase->ResetInteraction();
    const QPoint point = pEvent->position().toPoint();
    m_nMode = modeNone;
    m_pointPress = point;
    m_pointPressModel = ClientToModel(point);
    if (bLeft) {
        m_bLeftButton = true;
        // Named by its id: a command or an undo may take the pack away before the message
        // arrives, and another may then stand at its address.
        if (CPack* pPack = HitButton(m_pointPressModel))
            Post(pPack->IsExpanded() ? WM_VIEW_CLOSEPACK : WM_VIEW_OPENPACK, quintptr(pPack->m_nId));
    } else {
        unsetCursor();
        m_bRightButton = true;
    }
    TrackMouse(false, true);
}

void CCorridorCtrl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const QPoint point = pEvent->position().toPoint();
    if (pEvent->button() == Qt::LeftButton && m_bLeftButton) {
        m_bLeftButton = false;
        EndTracking();
        if (CPack* pPack = HitCorridor(ClientToModel(point), true)) {
            SetHitPack(pPack);
            m_nMode = modeSelected;
            if (QWidget* pWindow = parentWidget())
                SendWindowMessage(pWindow, WM_VIEW_INVALIDATESELECTION, 0, 0);
            Post(WM_VIEW_EDITPACK, quintptr(pPack->m_nId));
        }
        if (m_nMode == modeNone)
            Post(WM_VIEW_DIALOGINFO, 0);
    } else if (pEvent->button() == Qt::RightButton && m_bRightButton) {
        m_bRightButton = false;
        EndTracking();
        if (m_nMode != modeNone)
            return;
        CPack* pPack = HitCorridor(m_pointPressModel, false);
        SetHitPack(pPack);
        if (pPack)
            Post(WM_VIEW_EDITPACK, quintptr(pPack->m_nId));
        else
            Post(WM_VIEW_DIALOGINFO, 0);
        ShowContextMenu(point, GetContextMenuIndex());
    }
}

CPaneContextMenu::SHits CCorridorCtrl::GetContextMenuHits() const
{
    CPaneContextMenu::SHits hits;
    const CBase* pBase = GetBase();
    const qint64 nId = pBase ? pBase->m_nInteractionMore[0] : 0;
    if (nId && pBase->m_pMainPack)
        hits.pPack = pBase->m_pMainPack->m_nId == nId ? pBase->m_pMainPack : pBase->m_pMainPack->GetPackById(nId);
    return hits;
}

void CCorridorCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    CBaseCtrl::mouseMoveEvent(pEvent);
    if (m_bLeftButton || m_bRightButton)
        return;
    switch (GetCursorIdAt(pEvent->position().toPoint())) {
    case 0:
        setCursor(Qt::ArrowCursor);
        break;
    case nCursorCorridor:
        setCursor(LoadResourceCursor(nCursorCorridor));
        break;
    default:
        unsetCursor();
        break;
    }
}

void CCorridorCtrl::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // Each click of a double-click is a click of its own here.
    mousePressEvent(pEvent);
}
