#include "views/ModelCtrl.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ElementParams.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Incompatibls.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Packs.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "foundation/DC.h"
#include "foundation/Geometry.h"
#include "foundation/Settings.h"
#include "platform/ui/WindowMessage.h"
#include "views/GanttChartShapes.h"
#include "views/InformWnd.h"
#include "views/PaneContextMenu.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace
{
// Slots of the hit ids in the shared state's "more" words.
constexpr int nSlotPack = 0;
constexpr int nSlotPackTarget = 1;
constexpr int nSlotTask = 2;
constexpr int nSlotTaskTarget = 3;
constexpr int nSlotSerial = CModelCtrl::nHitSlotSerial;
constexpr int nSlotIncompatibl = CModelCtrl::nHitSlotIncompatibl;

bool InRect(const QRect& rect, const QPoint& point)
{
    return rect.left() <= point.x() && point.x() < rect.right() && rect.top() <= point.y() &&
           point.y() < rect.bottom();
}

// The rectangle between two corners, right and bottom exclusive.
QRect Normalised(const QPoint& a, const QPoint& b)
{
    QRect rect;
    rect.setCoords(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y()));
    return rect;
}

bool Overlaps(const QRect& a, const QRect& b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

} // namespace

int CModelCtrl::GetCursorId(EZone zone)
{
    switch (zone) {
    case zoneStrike:
        return 15810;
    case zoneGroup:
        return 15830;
    case zoneLink:
        return 15840;
    case zoneBody:
        return 15850;
    case zoneBar:
        return 15890;
    case zoneBox:
        return 15900;
    case zoneConnector:
        return 15910;
    case zoneCreateRect:
        return 15930;
    case zoneStartHandle:
        return 15950;
    case zoneFinishHandle:
        return 15960;
    case zoneSelectRect:
        return 15970;
    case zoneNone:
        break;
    }
    return 0;
}

CModelCtrl::CModelCtrl(int nViewType, QWidget* pParent) : CBaseCtrl(nViewType, pParent) {}

CModelCtrl::~CModelCtrl() = default;

// --- edit context ---

void CModelCtrl::SetHit(int nSlot, qint64 nId)
{
    if (CBase* pBase = GetBase())
        pBase->m_nInteractionMore[nSlot] = nId;
}

qint64 CModelCtrl::GetHit(int nSlot) const
{
    const CBase* pBase = GetBase();
    return pBase ? pBase->m_nInteractionMore[nSlot] : 0;
}

qint64 CModelCtrl::GetHitPackId() const { return GetHit(nSlotPack); }
qint64 CModelCtrl::GetHitPackTargetId() const { return GetHit(nSlotPackTarget); }
qint64 CModelCtrl::GetHitTaskId() const { return GetHit(nSlotTask); }
qint64 CModelCtrl::GetHitTaskTargetId() const { return GetHit(nSlotTaskTarget); }

QPoint CModelCtrl::GetPointNew() const
{
    const CBase* pBase = GetBase();
    const quint64 nWord = pBase ? quint64(pBase->m_nInteractionWord[0]) : 0;
    return QPoint(qint32(quint32(nWord & 0xFFFFFFFFu)), qint32(quint32(nWord >> 32)));
}

qint64 CModelCtrl::GetTimeNewStart() const { return GetBase() ? GetBase()->m_nInteractionWord[1] : 0; }
qint64 CModelCtrl::GetTimeNewFinish() const { return GetBase() ? GetBase()->m_nInteractionWord[2] : 0; }
int CModelCtrl::GetRowNew() const { return GetBase() ? GetBase()->m_nInteractionInt[3] : -1; }

CTask* CModelCtrl::FindTask(qint64 nId) const
{
    const CBase* pBase = GetBase();
    return nId && pBase && pBase->m_pMainPack ? pBase->m_pMainPack->GetTaskById(nId) : nullptr;
}

CPack* CModelCtrl::FindPack(qint64 nId) const
{
    const CBase* pBase = GetBase();
    if (!nId || !pBase || !pBase->m_pMainPack)
        return nullptr;
    return pBase->m_pMainPack->m_nId == nId ? pBase->m_pMainPack : pBase->m_pMainPack->GetPackById(nId);
}

void CModelCtrl::Post(unsigned nMessage, qint64 wParam, qint64 lParam)
{
    if (QObject* pMainView = GetMainView())
        PostWindowMessage(pMainView, nMessage, quintptr(wParam), qintptr(lParam));
}

void CModelCtrl::PostSerial(unsigned nMessage, const CSerial* pSerial)
{
    quint64 wParam = 0;
    quint64 lParam = 0;
    if (pSerial && ElementParams::SerialParams(*pSerial, pSerial->m_nTypeLink, wParam, lParam))
        Post(nMessage, qint64(wParam), qint64(lParam));
}

void CModelCtrl::PostGroup(unsigned nMessage, const CIncompatibl* pGroup)
{
    quint64 wParam = 0;
    quint64 lParam = 0;
    if (pGroup && ElementParams::GroupParams(*pGroup, wParam, lParam))
        Post(nMessage, qint64(wParam), qint64(lParam));
}

void CModelCtrl::SendToWindow(unsigned nMessage, quintptr wParam)
{
    if (QWidget* pWindow = parentWidget())
        SendWindowMessage(pWindow, nMessage, wParam, 0);
}

int CModelCtrl::CountSelected() const
{
    const CBase* pBase = GetBase();
    return pBase && pBase->m_pSelectShapes ? int(pBase->m_pSelectShapes->GetCount()) : 0;
}

// --- the shapes shown ---

void CModelCtrl::CollectTasks(CTasks& list) const
{
    const CBase* pBase = GetBase();
    const CPack* pFilter = pBase ? pBase->m_pPack : nullptr;
    if (!pFilter)
        return;
    CTasks all;
    pFilter->GetAllTasks(all);
    for (CTask* pTask : all)
        if (pTask->m_pParent == pFilter || (pTask->m_pParent && pTask->m_pParent->IsExpanded()))
            list.AddTail(pTask);
}

void CModelCtrl::CollectPacks(CPacks& list) const
{
    const CBase* pBase = GetBase();
    const CPack* pFilter = pBase ? pBase->m_pPack : nullptr;
    if (!pFilter)
        return;
    CPacks all;
    pFilter->GetAllPacks(all);
    const int nType = GetTypeCtrl();
    for (CPack* pPack : all) {
        if (pPack->m_pParent != pFilter && !(pPack->m_pParent && pPack->m_pParent->IsExpanded()))
            continue;
        if ((nType == 0 || nType == 1) && pPack->IsExpanded())
            continue;
        list.AddTail(pPack);
    }
}

void CModelCtrl::CollectClosedMilestones(CTasks& list) const
{
    const CBase* pBase = GetBase();
    const CPack* pFilter = pBase ? pBase->m_pPack : nullptr;
    if (!pFilter)
        return;
    CTasks all;
    pFilter->GetAllTasks(all);
    for (CTask* pTask : all)
        if (pTask->m_pParent && !pTask->m_pParent->IsExpanded() && pTask->IsMilestone())
            list.AddTail(pTask);
}

bool CModelCtrl::IsRowView() const
{
    const int n = GetTypeCtrl();
    return (n >= 2 && n <= 9) || n == 12 || n == 13 || n == 14 || n == 16 || n == 17;
}

QRect CModelCtrl::ShapeRect(const CShape& shape, bool bGrow) const
{
    RECT r;
    shape.GetRect(r, GetTypeCtrl(), CShape::nRectWhole, GetScrollOrigin(), false);
    QRect rect;
    rect.setCoords(r.left, r.top, r.right, r.bottom);
    if (bGrow && IsRowView())
        rect.setCoords(r.left, r.top - 3, r.right, r.bottom + 3);
    return rect;
}

QRect CModelCtrl::ConnectorRect(const CShape& shape) const
{
    RECT r;
    shape.GetRect(r, GetTypeCtrl(), CShape::nRectLower, GetScrollOrigin(), true);
    QRect rect;
    rect.setCoords(r.left, r.top, r.right, r.bottom);
    return rect;
}

bool CModelCtrl::BeyondThreshold(const QPoint& point) const
{
    const QPoint press = ModelToPixel(m_pointPress);
    const int n = g_settings.Editor.nSensitivity;
    return std::abs(point.x() - press.x()) > n || std::abs(point.y() - press.y()) > n;
}

// --- insertion context ---

void CModelCtrl::SetInsertContext(const QPoint& a, const QPoint& b)
{
    CBase* pBase = GetBase();
    if (!pBase)
        return;
    QPoint point((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
    const int nType = GetTypeCtrl();
    if (nType == 1 || nType == 2 || nType == 3 || nType == 14) {
        const qint64 tOrigin = GetScrollOrigin();
        pBase->m_nInteractionWord[1] = tOrigin + a.x();
        pBase->m_nInteractionWord[2] = tOrigin + b.x();
        point.setX(0);
        if (nType == 1) {
            const double r = 150.0 / 56.0;
            point.setY(int((point.y() - g_settings.Editor.nStepStartShapeGNTV) * r +
                           g_settings.Editor.nStepStartShapePRTV));
        } else {
            const CConfig* pConfig = GetConfig();
            const int H = pConfig ? pConfig->GetRowHeight(nType) : 0;
            const int t = nType == 14 ? CGanttChartShapes::GetFirstRowOffset(nType) : 0;
            pBase->m_nInteractionInt[3] = H > 0 ? (point.y() - t) / H : -1;
            point.setY(0);
        }
    }
    if (nType == 0 || nType == 1)
        point = SnapToPertGrid(point);
    pBase->m_nInteractionWord[0] = qint64(quint64(quint32(point.x())) | (quint64(quint32(point.y())) << 32));
}

QPoint CModelCtrl::SnapToPertGrid(const QPoint& point)
{
    auto snap = [](int v, int v0, int vs) {
        if (v <= 0 || vs <= 0)
            return v;
        int k = (v - v0) / vs;
        if ((v - v0) % vs >= vs / 2)
            ++k;
        return v0 + vs * k;
    };
    return QPoint(snap(point.x(), g_settings.Editor.nStepStartShapePRTH, g_settings.Editor.nStepShapePRTH),
                  snap(point.y(), g_settings.Editor.nStepStartShapePRTV, g_settings.Editor.nStepShapePRTV));
}

// --- cursor and zones ---

void CModelCtrl::SetCursorId(int nId)
{
    m_nCursorId = nId;
    switch (nId) {
    case 15950:
    case 15960:
        setCursor(Qt::SizeHorCursor);
        break;
    case 15890:
    case 15900:
        setCursor(Qt::SizeAllCursor);
        break;
    case 15910:
        setCursor(Qt::CrossCursor);
        break;
    case 15850:
        setCursor(Qt::PointingHandCursor);
        break;
    case 15810:
        setCursor(Qt::ForbiddenCursor);
        break;
    case 15930:
    case 15970:
        setCursor(Qt::CrossCursor);
        break;
    case 15830:
    case 15840:
        setCursor(Qt::UpArrowCursor);
        break;
    default:
        unsetCursor();
        break;
    }
}

// --- overlay ---

bool CModelCtrl::HasOverlay() const
{
    return m_bLineShown || m_bRectShown || (m_pEditShape && m_nGestureMode >= modeMove && m_nGestureMode <= modeFinish);
}

QRect CModelCtrl::OverlayPixelRect() const
{
    QRect rect;
    if (m_bLineShown)
        rect |= QRect(ModelToPixel(m_lineTrack.pointStart), ModelToPixel(m_lineTrack.pointEnd)).normalized();
    if (m_bRectShown)
        rect |= QRect(ModelToPixel(m_rectTrack.pointFirst), ModelToPixel(m_rectTrack.pointSecond)).normalized();
    if (m_pEditShape && m_nGestureMode >= modeMove && m_nGestureMode <= modeFinish) {
        const QRect r = ShapeRect(*m_pEditShape, false);
        rect |= QRect(ModelToPixel(r.topLeft()), ModelToPixel(r.bottomRight())).normalized();
    }
    return rect.isNull() ? rect : rect.adjusted(-3, -3, 3, 3);
}

void CModelCtrl::UpdateOverlay()
{
    const QRect rect = OverlayPixelRect();
    update(m_rectOverlayDrawn | rect);
    m_rectOverlayDrawn = rect;
}

void CModelCtrl::DrawOverlay(QPainter& painter) const
{
    painter.save();
    if (m_pEditShape && m_nGestureMode >= modeMove && m_nGestureMode <= modeFinish) {
        // The dragged copy as the chart draws a bar, with the view's resource filter.
        const int nKind = GetTypeCtrl();
        CBase* pBase = GetBase();
        CResourceFilter* pFilter = !pBase ? nullptr : nKind == 14 ? pBase->m_pFilterAdd : pBase->GetFilter();
        CDC dc(&painter);
        m_pEditShape->Draw(dc, GetScrollPosition(), nullptr, nKind, GetScrollOrigin(), pFilter);
    }
    if (m_bLineShown) {
        const unsigned c = m_lineTrack.colour;
        // The tracker colour is a COLORREF (blue in the high byte); black on white stands in
        // for the former inverted white.
        QColor colour = c == 0xFFFFFF ? QColor(Qt::black) : QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        if (m_nGestureMode == modeStrike)
            colour = QColor(220, 0, 0);
        painter.setPen(QPen(colour, m_lineTrack.nWidth));
        painter.drawLine(ModelToPixel(m_lineTrack.pointStart), ModelToPixel(m_lineTrack.pointEnd));
    }
    if (m_bRectShown) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(m_nGestureMode == modeCreateRect ? QColor(0, 160, 0, 40) : QColor(0, 0, 200, 30));
        painter.drawRect(
            QRect(ModelToPixel(m_rectTrack.pointFirst), ModelToPixel(m_rectTrack.pointSecond)).normalized());
    }
    painter.restore();
}

// --- cancel ---

void CModelCtrl::CancelTracking()
{
    m_bLineShown = false;
    m_bRectShown = false;
    m_pEditShape.reset();
    UpdateOverlay();
    HideInformWnd();
    if (CBase* pBase = GetBase())
        pBase->ResetInteraction();
    m_nGestureMode = modeCancelled;
    m_bLeftButton = false;
    m_bRightButton = false;
    SetCursorId(0);
}

void CModelCtrl::EndGesture()
{
    HideInformWnd();
    m_bLineShown = false;
    m_bRectShown = false;
    m_pEditShape.reset();
    UpdateOverlay();
    SetCursorId(0);
}

// --- press ---

void CModelCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    const bool bLeft = pEvent->button() == Qt::LeftButton;
    const bool bRight = pEvent->button() == Qt::RightButton;
    CBase* pBase = GetBase();
    if ((!bLeft && !bRight) || m_bLeftButton || m_bRightButton || !pBase || !pBase->m_pMainPack)
        return;
    setFocus();
    const QPoint point = pEvent->position().toPoint();
    (bLeft ? m_bLeftButton : m_bRightButton) = true;
    pBase->ResetInteraction();
    m_pEditShape.reset();
    m_nGestureMode = modePressed;
    m_pointPress = PixelToModel(point);
    const QPoint m = m_pointPress;
    const int nType = GetTypeCtrl();
    const qint64 tOrigin = GetScrollOrigin();
    CTasks tasks;
    CollectTasks(tasks);
    CPacks packs;
    CollectPacks(packs);

    if (bLeft) {
        if (g_settings.bDrawMilestoneInPack && (nType == 1 || nType == 2 || nType == 3 || nType == 16 || nType == 17)) {
            CTasks milestones;
            CollectClosedMilestones(milestones);
            for (const CTask* pTask : milestones) {
                if (pTask->HitTestHiddenMilestone(m, nType, tOrigin)) {
                    Post(nMsgEditTask, pTask->m_nId);
                    m_bLeftButton = false;
                    return;
                }
            }
        }
        // Handles, bars and connector zones, each test over the whole list in turn.
        auto armed = [&](auto& list, auto makeCopy, int nSlot) -> bool {
            for (int nTest = 0; nTest < 4; ++nTest) {
                for (auto* pShape : list) {
                    bool bHit = false;
                    switch (nTest) {
                    case 0:
                        bHit = pShape->HitTestStart(m, nType, tOrigin);
                        break;
                    case 1:
                        bHit = pShape->HitTestFinish(m, nType, tOrigin);
                        break;
                    case 2:
                        bHit = pShape->HitTestBar(m, nType, tOrigin);
                        break;
                    default:
                        bHit = InRect(ConnectorRect(*pShape), m);
                        break;
                    }
                    if (bHit) {
                        SetHit(nSlot, pShape->m_nId);
                        m_pEditShape.reset(makeCopy(pShape).release());
                        m_nGestureMode = modeArmed;
                        return true;
                    }
                }
            }
            for (auto* pShape : list) {
                if (InRect(ShapeRect(*pShape, true), m)) {
                    SetHit(nSlot, pShape->m_nId);
                    m_nGestureMode = modeClick;
                    return true;
                }
            }
            return false;
        };
        const bool bTask = armed(
            tasks, [](CTask* pTask) { return std::unique_ptr<CShape>(MakeDragCopy(*pTask)); }, nSlotTask);
        if (!bTask)
            armed(
                packs,
                [](CPack* pPack) {
                    auto pCopy = std::make_unique<CPack>();
                    pCopy->Copy(pPack);
                    pCopy->m_nRow = pPack->m_nRow;
                    pCopy->m_pParent = pPack->m_pParent;
                    return std::unique_ptr<CShape>(std::move(pCopy));
                },
                nSlotPack);
    } else {
        bool bFound = false;
        for (CPack* pPack : packs)
            if (InRect(ShapeRect(*pPack, true), m)) {
                SetHit(nSlotPack, pPack->m_nId);
                bFound = true;
                break;
            }
        if (!bFound)
            for (CTask* pTask : tasks)
                if (InRect(ShapeRect(*pTask, true), m)) {
                    SetHit(nSlotTask, pTask->m_nId);
                    break;
                }
    }
    CShape* pPressed = FindTask(GetHitTaskId());
    if (!pPressed)
        pPressed = FindPack(GetHitPackId());
    if (QObject* pMainView = GetMainView())
        SendWindowMessage(pMainView, nMsgCheckSelect, quintptr(pPressed ? pPressed->m_nId : 0), 0);
    TrackMouse(true, true);
}

// --- move ---

void CModelCtrl::DecideRectMode()
{
    const QRect rect = Normalised(m_rectTrack.pointFirst, m_rectTrack.pointSecond);
    const int nType = GetTypeCtrl();
    int nMode = modeSelectRect;
    if (nType == 0) {
        if (rect.width() > (g_settings.Task.nPRTH + g_settings.Pack.nPRTH) / 4 &&
            rect.height() > (g_settings.Task.nPRTV1 + g_settings.Task.nPRTV2 + g_settings.Pack.nPRTV1 +
                             g_settings.Pack.nPRTV2) / 8)
            nMode = modeCreateRect;
    } else if (nType != 3 && rect.height() > (g_settings.Task.nGNTV1 + g_settings.Task.nGNTV2 +
                                               g_settings.Pack.nGNTV1 + g_settings.Pack.nGNTV2) / 8) {
        nMode = modeCreateRect;
    }
    if (nMode == modeCreateRect) {
        CTasks tasks;
        CollectTasks(tasks);
        CPacks packs;
        CollectPacks(packs);
        for (const CTask* pTask : tasks)
            if (Overlaps(rect, ShapeRect(*pTask, false)))
                nMode = modeSelectRect;
        for (const CPack* pPack : packs)
            if (Overlaps(rect, ShapeRect(*pPack, false)))
                nMode = modeSelectRect;
    }
    m_nGestureMode = nMode;
    SetCursorId(GetCursorId(nMode == modeCreateRect ? zoneCreateRect : zoneSelectRect));
}

void CModelCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    CBaseCtrl::mouseMoveEvent(pEvent);
    const QPoint point = pEvent->position().toPoint();
    if (!m_bLeftButton && !m_bRightButton) {
        SetCursorId(GetCursorId(GetZone(point)));
        return;
    }
    const int nType = GetTypeCtrl();
    const QPoint m = PixelToModel(point);
    switch (m_nGestureMode) {
    case modePressed:
        if (!BeyondThreshold(point))
            break;
        if (m_bLeftButton) {
            m_nGestureMode = modeSelectRect;
            m_rectTrack.pointFirst = m_rectTrack.pointSecond = m_pointPress;
            m_bRectShown = true;
            SetCursorId(15970);
        } else if (!GetHitTaskId() && !GetHitPackId()) {
            m_nGestureMode = modeStrike;
            m_lineTrack.nWidth = 2;
            m_lineTrack.colour = 0xFFFF00;
            m_lineTrack.pointStart = m_lineTrack.pointEnd = m_pointPress;
            m_bLineShown = true;
            SetCursorId(15810);
        }
        break;
    case modeArmed: {
        OnArmedMove(point);
        if (!BeyondThreshold(point) || !m_pEditShape || !(nType == 0 || nType == 1 || nType == 2 || nType == 14))
            break;
        const qint64 tOrigin = GetScrollOrigin();
        const QPoint p = m_pointPress;
        if (m_pEditShape->HitTestStart(p, nType, tOrigin))
            m_nGestureMode = modeStart;
        else if (m_pEditShape->HitTestFinish(p, nType, tOrigin))
            m_nGestureMode = modeFinish;
        else if (m_pEditShape->HitTestBar(p, nType, tOrigin))
            m_nGestureMode = modeMove;
        else if (InRect(ConnectorRect(*m_pEditShape), p))
            m_nGestureMode = modeLine;
        else
            break;
        m_pointLastDrag = ModelToPixel(m_pointPress);
        m_pointGrabOffset = QPoint(0, 0);
        if (m_nGestureMode == modeStart || m_nGestureMode == modeFinish) {
            SendToWindow(nMsgInvalidateSelection);
            CShape* pPressed = FindTask(GetHitTaskId());
            if (!pPressed)
                pPressed = FindPack(GetHitPackId());
            if (pPressed && GetBase()->m_pSelectShapes)
                GetBase()->m_pSelectShapes->AddTail(pPressed);
            SendToWindow(nMsgDrawSelection);
        } else if (m_nGestureMode == modeLine) {
            SendToWindow(nMsgInvalidateSelection);
            QPoint start;
            const int nSerial = GetBase()->m_typeNewSerial;
            if (nSerial == typeConnectSerial2SS || nSerial == typeConnectSerial4SF)
                m_pEditShape->GetStartPoint(start, nType, tOrigin, 0, false);
            else
                m_pEditShape->GetFinishPoint(start, nType, tOrigin, 0, false);
            m_lineTrack = SLineTrack{};
            m_lineTrack.pointStart = m_lineTrack.pointEnd = start;
            m_bLineShown = true;
            SetCursorId(15910);
            break;
        }
        if (m_nGestureMode == modeMove)
            LiveMove(point);
        else
            LiveDrag(point);
        break;
    }
    case modeLine:
    case modeStrike:
        if (m_nGestureMode == modeLine)
            HideInformWnd();
        m_lineTrack.pointEnd = m;
        UpdateOverlay();
        break;
    case modeSelectRect:
    case modeCreateRect:
        m_rectTrack.pointSecond = m;
        DecideRectMode();
        UpdateOverlay();
        break;
    case modeMove:
        LiveMove(point);
        break;
    case modeStart:
    case modeFinish:
        LiveDrag(point);
        break;
    default:
        break;
    }
}

void CModelCtrl::OnArmedMove(const QPoint&) {}

void CModelCtrl::LiveMove(const QPoint& point)
{
    LiveDrag(point);
}

void CModelCtrl::ReleaseMove() {}

CTask* CModelCtrl::GetDragHitTask() const
{
    return FindTask(GetHitTaskId());
}

CPack* CModelCtrl::GetDragHitPack() const
{
    return FindPack(GetHitPackId());
}

// --- release ---

void CModelCtrl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const QPoint point = pEvent->position().toPoint();
    if (pEvent->button() == Qt::LeftButton && m_bLeftButton) {
        m_bLeftButton = false;
        EndTracking();
        ReleaseLeft(PixelToModel(point));
    } else if (pEvent->button() == Qt::RightButton && m_bRightButton) {
        m_bRightButton = false;
        EndTracking();
        ReleaseRight(PixelToModel(point), point);
    }
}

void CModelCtrl::ReleaseLeft(const QPoint& m)
{
    CBase* pBase = GetBase();
    if (!pBase)
        return;
    const int nType = GetTypeCtrl();
    CTasks tasks;
    CollectTasks(tasks);
    CPacks packs;
    CollectPacks(packs);
    CTask* pHitTask = FindTask(GetHitTaskId());
    CPack* pHitPack = FindPack(GetHitPackId());
    const int nMode = m_nGestureMode;
    const CShape* E = m_pEditShape.get();
    // The copy's time goes into the context; the hit task (else pack) is posted when its
    // own time differs from the copy's.
    const auto postIfMoved = [&](unsigned nMsg, int nWord, qint64 CShape::*pTime) {
        pBase->m_nInteractionWord[nWord] = E->*pTime;
        if (pHitTask && pHitTask->*pTime != E->*pTime)
            Post(nMsg, pHitTask->m_nId);
        else if (!pHitTask && pHitPack && pHitPack->*pTime != E->*pTime)
            Post(nMsg, pHitPack->m_nId);
    };
    switch (nMode) {
    case modeMove:
        if (E && nType == 0)
            ReleaseMove();
        else if (E && (nType == 1 || nType == 2 || nType == 3 || nType == 14))
            postIfMoved(nMsgMoveShapeGNT, 1, &CShape::m_timeStart);
        break;
    case modeStart:
        if (E)
            postIfMoved(nMsgMoveShapeStartGNT, 1, &CShape::m_timeStart);
        break;
    case modeFinish:
        if (E)
            postIfMoved(nMsgMoveShapeFinishGNT, 2, &CShape::m_timeFinish);
        break;
    case modeLine: {
        CShape* pTarget = nullptr;
        for (CPack* pPack : packs)
            if (InRect(ShapeRect(*pPack, true), m)) {
                SetHit(nSlotPackTarget, pPack->m_nId);
                pTarget = pPack;
                break;
            }
        if (!pTarget)
            for (CTask* pTask : tasks)
                if (InRect(ShapeRect(*pTask, true), m)) {
                    SetHit(nSlotTaskTarget, pTask->m_nId);
                    pTarget = pTask;
                    break;
                }
        const CShape* pSource = pHitTask ? static_cast<CShape*>(pHitTask) : pHitPack;
        if (pSource)
            Post(nMsgNewConnect, pSource->m_nId, pTarget ? pTarget->m_nId : 0);
        break;
    }
    case modeSelectRect: {
        const QRect rect = Normalised(m_rectTrack.pointFirst, m_rectTrack.pointSecond);
        CShapes* pSelect = pBase->m_pSelectShapes;
        if (pSelect) {
            for (CTask* pTask : tasks)
                if (Overlaps(rect, ShapeRect(*pTask, false)) && !pSelect->Find(pTask)) {
                    SetHit(nSlotTask, pTask->m_nId);
                    pSelect->AddTail(pTask);
                }
            if (nType == 2 || nType == 3 || nType == 14)
                for (CPack* pPack : packs)
                    if (Overlaps(rect, ShapeRect(*pPack, false)) && !pSelect->Find(pPack)) {
                        SetHit(nSlotPack, pPack->m_nId);
                        pSelect->AddTail(pPack);
                    }
        }
        pHitTask = FindTask(GetHitTaskId());
        pHitPack = FindPack(GetHitPackId());
        break;
    }
    case modeCreateRect: {
        const QRect rect = Normalised(m_rectTrack.pointFirst, m_rectTrack.pointSecond);
        SetInsertContext(rect.topLeft(), QPoint(rect.right(), rect.bottom()));
        const QPoint pointNew = GetPointNew();
        Post(nMsgNewShape, quint32(pointNew.x()), qint32(pointNew.y()));
        break;
    }
    case modeClick:
        if (pHitTask)
            Post(nMsgEditTask, pHitTask->m_nId);
        else if (pHitPack)
            Post(nMsgEditPack, pHitPack->m_nId);
        break;
    default:
        break;
    }
    if (nMode == modePressed || nMode == modeArmed || nMode == modeMove || nMode == modeStart ||
        nMode == modeFinish || nMode == modeSelectRect) {
        const int nSelected = CountSelected();
        if (nSelected == 1) {
            // Only the shape that is selected opens: one taken out of a selection of two
            // with Ctrl stays out, and the panel stays with the project.
            const CShape* pOpened = pHitTask ? static_cast<const CShape*>(pHitTask) : pHitPack;
            if (pOpened && pBase->m_pSelectShapes->GetHead() == pOpened)
                Post(pHitTask ? nMsgEditTask : nMsgEditPack, pOpened->m_nId);
        } else if (nSelected == 0 && nMode == modePressed) {
            const qint64 tOrigin = GetScrollOrigin();
            if (g_settings.bDrawConnect[nType] && (nType == 2 || nType == 14))
                for (CTask* pTask : tasks)
                    if (pTask->HitTestDBSerialMarker(m, nType, tOrigin)) {
                        SetHit(nSlotTask, pTask->m_nId);
                        pHitTask = pTask;
                        break;
                    }
            SearchSerialAndGroup(m);
            if (pHitTask)
                Post(nMsgDialogInfo, 3);
            else if (CSerial* pSerial = GetHitSerial())
                PostSerial(nMsgEditSerial, pSerial);
            else if (CIncompatibl* pGroup = GetHitIncompatibl())
                PostGroup(nMsgEditIncompatibl, pGroup);
            else
                Post(nMsgDialogInfo, 2);
            if (QWidget* pWindow = parentWidget())
                PostWindowMessage(pWindow, nMsgShowShape, 0, 0);
        } else if (nSelected >= 2) {
            if (QWidget* pWindow = parentWidget())
                PostWindowMessage(pWindow, nMsgShowShape, 0, 0);
            Post(nMsgDialogInfo, 2);
        }
    }
    EndGesture();
}

void CModelCtrl::ReleaseRight(const QPoint& m, const QPoint& pointClient)
{
    CBase* pBase = GetBase();
    if (!pBase)
        return;
    if (m_nGestureMode == modeStrike) {
        CTasks tasks;
        CollectTasks(tasks);
        CPacks packs;
        CollectPacks(packs);
        // Pack before task.
        const CShape* pStruck = nullptr;
        bool bPack = false;
        auto crosses = [&](const CShape& shape) {
            QPoint a = m_pointPress;
            QPoint b = m;
            return ClipLineToRect(ShapeRect(shape, false), a, b);
        };
        for (const CPack* pPack : packs)
            if (crosses(*pPack)) {
                pStruck = pPack;
                bPack = true;
                SetHit(nSlotPack, pPack->m_nId);
                break;
            }
        if (!pStruck)
            for (const CTask* pTask : tasks)
                if (crosses(*pTask)) {
                    pStruck = pTask;
                    SetHit(nSlotTask, pTask->m_nId);
                    break;
                }
        CSerial* pSerialStruck = nullptr;
        CIncompatibl* pGroupStruck = nullptr;
        if (!pStruck && g_settings.bDrawConnect[GetTypeCtrl()]) {
            const qint64 tOrigin = GetScrollOrigin();
            CSerials serials;
            CollectSerials(serials);
            for (CSerial* pSerial : serials)
                if (pSerial->HitTestLine(m_pointPress, m, GetTypeCtrl(), tOrigin)) {
                    pSerialStruck = pSerial;
                    break;
                }
            if (!pSerialStruck) {
                CIncompatibls groups;
                CollectIncompatibls(groups);
                for (CIncompatibl* pGroup : groups)
                    if (pGroup->HitTest(m_pointPress, m, GetTypeCtrl(), tOrigin)) {
                        pGroupStruck = pGroup;
                        break;
                    }
            }
        }
        if (pStruck) {
            Post(bPack ? nMsgDeletePack : nMsgDeleteTask, pStruck->m_nId);
        } else if (pGroupStruck) {
            pBase->m_nInteractionMore[nSlotIncompatibl] = qint64(reinterpret_cast<quintptr>(pGroupStruck));
            PostGroup(nMsgDeleteIncompatibl, pGroupStruck);
        } else if (pSerialStruck) {
            pBase->m_nInteractionMore[nSlotSerial] = qint64(reinterpret_cast<quintptr>(pSerialStruck));
            PostSerial(nMsgDeleteSerial, pSerialStruck);
        }
    } else if (m_nGestureMode == modePressed) {
        const int nSelected = CountSelected();
        const CTask* pHitTask = FindTask(GetHitTaskId());
        const CPack* pHitPack = FindPack(GetHitPackId());
        QPoint q = m;
        if (nSelected == 1) {
            if (pHitTask) {
                Post(nMsgEditTask, pHitTask->m_nId);
            } else if (pHitPack) {
                Post(nMsgEditPack, pHitPack->m_nId);
                QPoint start;
                pHitPack->GetStartPoint(start, GetTypeCtrl(), GetScrollOrigin(), 0, false);
                q.setX(start.x());
            }
        } else if (nSelected == 0) {
            if (QWidget* pWindow = parentWidget())
                PostWindowMessage(pWindow, nMsgShowShape, 0, 0);
            SearchSerialAndGroup(m);
            if (CSerial* pSerial = GetHitSerial())
                PostSerial(nMsgEditSerial, pSerial);
            else if (CIncompatibl* pGroup = GetHitIncompatibl())
                PostGroup(nMsgEditIncompatibl, pGroup);
            else
                Post(nMsgDialogInfo, 0);
        } else {
            if (QWidget* pWindow = parentWidget())
                PostWindowMessage(pWindow, nMsgShowShape, 0, 0);
            Post(nMsgDialogInfo, 2);
        }
        SetInsertContext(q, q);
        EndGesture();
        ShowContextMenu(pointClient, GetContextMenuIndex());
        return;
    }
    EndGesture();
}

// --- double-click ---

void CModelCtrl::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    const int nType = GetTypeCtrl();
    const bool bCreatingView = nType == 0 || nType == 1 || nType == 2 || nType == 14;
    const CPack* pHitPack = FindPack(GetHitPackId());
    // The click before it left its hits: a link or a group found there was opened by that
    // click, and only empty space makes a new element.
    const bool bEmpty = !GetHitTaskId() && !GetHitPackId() && !GetHitSerial() && !GetHitIncompatibl();
    if (bEmpty && bCreatingView && GetBase()) {
        const QPoint m = PixelToModel(pEvent->position().toPoint());
        SetInsertContext(m, m);
        const QPoint pointNew = GetPointNew();
        Post(nMsgNewShape, quint32(pointNew.x()), qint32(pointNew.y()));
    }
    if (pHitPack && !pHitPack->IsExpanded() && bCreatingView)
        Post(nMsgOpenPack, pHitPack->m_nId);
    if (g_settings.Editor.bDialogShowOnLBDblClk)
        Post(nMsgSuperDialogShow, 0);
}
