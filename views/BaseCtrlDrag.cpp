// The live drag of a bar, shared by the panes that drag bars (the chart and the capacity
// table): at every move the working copy is placed as the scheduling rules would accept it
// (links, no-delay chains, the calendars, the parents' limits and the incompatibility group),
// so that the overlay and the information window show the times the release gives.
#include "views/BaseCtrl.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "foundation/DC.h"
#include "foundation/DateTimeText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "views/InformWnd.h"

#include <QCursor>
#include <QImage>
#include <QScreen>

#include <algorithm>

namespace
{
// Number, name, start and finish of the dragged bar, for the status bar.
constexpr unsigned nIdsDragStatus = 24697;

// The "no date" time: the latest a drag to the right asks the rules about.
constexpr qint64 nNoDate = 32503680000LL;

// The gestures of a drag.
constexpr int modeMove = 3;
constexpr int modeStart = 4;
constexpr int modeFinish = 5;

qint64 ToStep(qint64 t, qint64 nStep)
{
    return nStep > 0 ? t / nStep * nStep : t;
}

bool HasGluedIn(const CTask& task)
{
    for (const CSerial* pSerial : task.m_serialsPrevious)
        if (pSerial->m_nTypeLink == typeConnectSerial1FSW)
            return true;
    return false;
}

bool HasGluedOut(const CTask& task)
{
    for (const CSerial* pSerial : task.m_serialsNext)
        if (pSerial->m_nTypeLink == typeConnectSerial1FSW)
            return true;
    return false;
}

// The start limit from the parents: the parent's start when it is fixed or the root, else
// the fixed start above it.
qint64 ParentLimit(const CShape& pressed)
{
    const CPack* pParent = pressed.m_pParent;
    return pParent ? pParent->GetChildStartBound() : 0;
}

// The unit of the first timescale row at a zoom level.
qint64 FirstRowUnit(int nLevel)
{
    if (nLevel <= 3)
        return 314496000;
    if (nLevel <= 9)
        return 31449600;
    if (nLevel <= 12)
        return 2332800;
    return 86400;
}

// Another member of the task's group that overlaps the copy, else null.
const CTask* OverlappingMember(const CIncompatibl* pGroup, const CTask& copy)
{
    if (!pGroup)
        return nullptr;
    for (const CTask* pMember : pGroup->m_tasks)
        if (pMember->m_nId != copy.m_nId && copy.m_timeStart < pMember->m_timeFinish &&
            pMember->m_timeStart < copy.m_timeFinish)
            return pMember;
    return nullptr;
}
// The drag's text the status bar shows last: one bar is dragged at a time.
QString s_strDragStatus;

// Number, name, start and finish of the dragged copy in the status bar's information pane,
// when they differ from what it shows.
void ShowDragStatus(const CShape& copy)
{
    const QString strStatus = FormatResourceString(nIdsDragStatus, copy.GetNumberText(), copy.GetName(),
                                                   FormatDateTime(copy.GetStartTime()),
                                                   FormatDateTime(copy.GetFinishTime()));
    if (strStatus == s_strDragStatus)
        return;
    s_strDragStatus = strStatus;
    if (CMainFrameLink* pFrame = GetMainFrameLink())
        pFrame->SetInformationText(strStatus);
}
} // namespace

void CBaseCtrl::LiveDrag(const QPoint& point)
{
    CBase* pBase = GetBase();
    CShape* pCopy = GetDragCopy();
    if (!pBase || !pCopy)
        return;
    const int nMode = m_nGestureMode;
    const int nKind = GetTypeCtrl();
    // 1. The information window.
    if (!m_pInformWnd && g_settings.bTooltips[9] &&
        (nKind == 1 || nKind == 2 || (nKind >= 4 && nKind <= 9) || nKind == 12 || nKind == 13 || nKind == 14))
        ShowInformWnd();
    // 2. The grab offset: a move follows the start edge going left and the finish edge going
    // right, each kept where it was grabbed and at least a pixel from the pointer.
    const qint64 tOrigin = GetScrollOrigin();
    const double h = GetScaleFactor();
    const int sx = GetScrollPosition().x();
    auto px = [&](qint64 t) { return int(double(t - tOrigin) / h) - sx; };
    CShape& E = *pCopy;
    int& G = m_pointGrabOffset.rx();
    const int Lx = m_pointLastDrag.x();
    if (nMode == modeMove) {
        if (Lx > point.x() && G >= 0) {
            const int d = px(E.m_timeStart) - Lx;
            G = d < -1 ? d : -1;
        } else if (Lx < point.x() && G <= 0) {
            const int d = px(E.m_timeFinish) - Lx;
            G = d > 1 ? d : 1;
        }
    } else if (nMode == modeStart && G == 0) {
        const int d = px(E.m_timeStart) - Lx;
        G = d < -1 ? d : -1;
    } else if (nMode == modeFinish && G == 0) {
        const int d = px(E.m_timeFinish) - Lx;
        G = d > 1 ? d : 1;
    }
    m_pointLastDrag = point;
    // 3, 4. The old picture and the time under the pointer.
    const QRect rectOld = DragPixelRect();
    const qint64 S0 = E.m_timeStart;
    const qint64 F0 = E.m_timeFinish;
    const qint64 K = tOrigin + qint64(h * double(sx + std::max(0, point.x() + G)));
    const CConfig* pConfig = GetConfig();
    const qint64 nStep = pConfig ? pConfig->m_nStepTime : 3600;
    const int z = pConfig ? pConfig->GetScalePosTime() : 10;
    auto trunc = [pConfig](qint64 t) { return pConfig ? pConfig->TruncateToScaleUnit(t) : t; };
    CTask* pHitTask = GetDragHitTask();
    CPack* pHitPack = pHitTask ? nullptr : GetDragHitPack();

    // 5. The case.
    if (pHitTask && !E.IsPack()) {
        CTask& T = static_cast<CTask&>(E);
        const CIncompatibl* pGroup = pHitTask->m_pIncompatibl;
        const bool bGluedIn = HasGluedIn(*pHitTask);
        const bool bGluedOut = HasGluedOut(*pHitTask);
        if (nMode == modeMove && !(bGluedIn && bGluedOut)) {
            // 6. A move keeps the duration, so the limits are those of the pressed task itself
            // (its no-delay chain is found by the task, which the copy is not).
            if (K < T.m_timeStart && !bGluedIn) {
                const qint64 lim = std::max(ParentLimit(*pHitTask), tOrigin);
                const qint64 m = BuildMinStartTime(pHitTask, lim);
                qint64 s = ToStep(std::max(K, m), nStep);
                T.ChangeStartTime(s);
                for (const CTask* pMember = OverlappingMember(pGroup, T); pMember;
                     pMember = OverlappingMember(pGroup, T)) {
                    s = pMember->m_timeFinish;
                    T.ChangeStartTime(s);
                }
                T.ChangeStartTime(std::min(s, T.m_timeStart));
            } else if (T.m_timeFinish < K && !bGluedOut) {
                const qint64 x = std::min(K + 3 * FirstRowUnit(z), nNoDate);
                const qint64 m = BuildMaxFinishTime(pHitTask, x);
                qint64 f = ToStep(std::min(K, m), nStep);
                T.ChangeFinishTime(f);
                for (const CTask* pMember = OverlappingMember(pGroup, T); pMember;
                     pMember = OverlappingMember(pGroup, T)) {
                    f = pMember->m_timeStart;
                    T.ChangeFinishTime(f);
                }
                T.ChangeFinishTime(std::max(f, T.m_timeFinish));
            }
        } else if ((nMode == modeStart && !bGluedIn) || (nMode == modeFinish && !bGluedOut)) {
            // 8. The work done so far, of the pressed task.
            const qint64 nDone = qint64(double(pHitTask->GetDuration()) * pHitTask->GetPercent());
            if (nMode == modeStart) {
                const qint64 lim = std::max(ParentLimit(*pHitTask), tOrigin);
                const qint64 m = BuildMinStartTime(&T, lim);
                qint64 b = F0;
                for (const CSerial* pSerial : pHitTask->m_serialsNext) {
                    if (!pSerial->m_pFinish)
                        continue;
                    if (pSerial->m_nTypeLink == typeConnectSerial2SS)
                        b = std::min(b, pSerial->m_pFinish->m_timeStart);
                    else if (pSerial->m_nTypeLink == typeConnectSerial4SF)
                        b = std::min(b, pSerial->m_pFinish->m_timeFinish);
                }
                b = T.GetValidStartTime(b);
                qint64 s = std::min(std::max(K, m), b);
                s = T.GetCalendarBalanceStartTime1(s);
                s = ToStep(std::min(s, F0), nStep);
                if (pGroup)
                    for (const CTask* pMember : pGroup->m_tasks)
                        if (pMember->m_nId != T.m_nId && pMember->m_timeFinish <= T.m_timeStart)
                            s = std::max(s, pMember->m_timeFinish);
                T.RebuildDuration(s, F0);
                T.ChangeFinishTime(F0);
                // Glued to a successor it ends where that one starts, as the passes glue it: a
                // task left without duration sits at the successor's start, not at the end of
                // the working time before.
                for (const CSerial* pSerial : pHitTask->m_serialsNext) {
                    if (pSerial->m_nTypeLink != typeConnectSerial1FSW || !pSerial->m_pFinish)
                        continue;
                    const qint64 x = T.GetCalendarBalanceStartTime2(
                        CSerialDelay(pSerial).Before(pSerial->m_pFinish->m_timeStart), 0);
                    if (T.m_timeStart < x)
                        T.ChangeStartTime(x);
                }
            } else {
                const qint64 x = K + 3 * FirstRowUnit(z);
                const qint64 m = BuildMaxFinishTime(&T, x);
                qint64 b = S0;
                for (const CSerial* pSerial : pHitTask->m_serialsPrevious) {
                    if (!pSerial->m_pStart)
                        continue;
                    if (pSerial->m_nTypeLink == typeConnectSerial3FF)
                        b = std::max(b, pSerial->m_pStart->m_timeFinish);
                    else if (pSerial->m_nTypeLink == typeConnectSerial4SF)
                        b = std::max(b, pSerial->m_pStart->m_timeStart);
                }
                b = T.GetValidFinishTime(b);
                qint64 f = std::max(std::min(K, m), b);
                f = T.GetCalendarBalanceFinishTime1(f);
                f = ToStep(std::max(f, S0), nStep);
                if (pGroup)
                    for (const CTask* pMember : pGroup->m_tasks)
                        if (pMember->m_nId != T.m_nId && pMember->m_timeStart >= T.m_timeFinish)
                            f = std::min(f, pMember->m_timeStart);
                T.RebuildDuration(S0, f);
                T.ChangeStartTime(S0);
            }
            // The amount already done stays the same.
            const qint64 nDuration = T.GetDuration();
            if (T.GetPercent() != 1.0 && nDone != 0)
                T.SetPercent(nDuration > nDone ? double(nDone) / double(nDuration) : 1.0);
        }
    } else if (pHitPack && E.IsPack() && pHitPack->m_bFixTime) {
        auto& N = static_cast<CPack&>(E);
        const qint64 lim = ParentLimit(*pHitPack);
        if (nMode == modeMove) {
            // 7. A fixed pack moves as a whole, on the step and the scale's unit.
            const qint64 D = N.m_timeFinish - N.m_timeStart;
            if (K < N.m_timeStart) {
                N.m_timeStart = trunc(ToStep(std::max(K, lim), nStep));
                N.m_timeFinish = trunc(N.m_timeStart + D);
            } else if (N.m_timeFinish < K) {
                N.m_timeFinish = trunc(ToStep(K, nStep));
                N.m_timeStart = trunc(N.m_timeFinish - D);
            }
        } else if (nMode == modeStart) {
            // 9.
            N.m_timeStart = trunc(std::min(std::max(K, lim), N.m_timeFinish));
        } else if (nMode == modeFinish) {
            N.m_timeFinish = trunc(std::max(std::max(K, lim), N.m_timeStart));
        }
        N.m_timeLastFinish = N.m_timeFinish;
    }
    // Where the bar lands, also without the information window (it is off by default).
    ShowDragStatus(E);
    // 10. Only what changed is repainted: the old and the new picture of the copy, and the
    // information window's dates.
    if (E.m_timeStart == S0 && E.m_timeFinish == F0)
        return;
    const QRect rectNew = DragPixelRect();
    update(rectOld.adjusted(0, 0, 1, 0) | m_rectOverlayDrawn | rectNew);
    m_rectOverlayDrawn = rectNew;
    if (m_pInformWnd)
        m_pInformWnd->update();
}

void CBaseCtrl::ShowInformWnd()
{
    const CShape* pCopy = GetDragCopy();
    if (m_pInformWnd || !pCopy)
        return;
    CInformWnd* pWnd = new CInformWnd(
        GetBase(), [this]() -> const CShape* { return GetDragCopy(); }, this);
    m_pInformWnd = pWnd;
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    int H = 0;
    {
        CDC dc(&image);
        H = pWnd->GetTextHeight(dc);
    }
    RECT r;
    pCopy->GetRect(r, GetTypeCtrl(), CShape::nRectWhole, GetScrollOrigin(), false);
    const int nBarTop = ModelToPixel(QPoint(r.left, r.top)).y();
    const int nBarBottom = ModelToPixel(QPoint(r.right, r.bottom)).y();
    const QPoint pointScreen = QCursor::pos();
    const QPoint pointClient = mapFromGlobal(pointScreen);
    const QScreen* pScreen = screen();
    const QRect rectScreen = pScreen ? pScreen->geometry() : QRect(0, 0, 1920, 1080);
    const int d = g_settings.Editor.nSensitivity;
    int x = pointScreen.x() > rectScreen.center().x() ? pointClient.x() - d - 4 * H : pointClient.x() + d;
    int y = pointScreen.y() > rectScreen.center().y() ? nBarTop - d - H : nBarBottom + d;
    x = std::max(0, x);
    y = std::max(0, y);
    pWnd->setGeometry(QRect(mapToGlobal(QPoint(x, y)), QSize(4 * H, H)));
    pWnd->show();
    pWnd->update();
    setFocus();
}

CInformWnd* CBaseCtrl::GetInformWnd() const
{
    return m_pInformWnd.data();
}

void CBaseCtrl::HideInformWnd()
{
    s_strDragStatus.clear();
    if (m_pInformWnd) {
        m_pInformWnd->hide();
        m_pInformWnd->deleteLater();
        m_pInformWnd = nullptr;
    }
}

std::unique_ptr<CTask> CBaseCtrl::MakeDragCopy(const CTask& task)
{
    auto pCopy = std::make_unique<CTask>(CShape::SUuidFromReader{});
    pCopy->Copy(task);
    pCopy->m_dPercent = task.m_dPercent;
    pCopy->m_bPrimaryCalendar = task.m_bPrimaryCalendar;
    pCopy->m_bPrimaryStart = task.m_bPrimaryStart;
    pCopy->m_resource.Copy(task.m_resource);
    pCopy->m_nRow = task.m_nRow;
    pCopy->m_pParent = task.m_pParent;
    return pCopy;
}

CShape* CBaseCtrl::GetDragCopy() const
{
    return nullptr;
}

CTask* CBaseCtrl::GetDragHitTask() const
{
    return nullptr;
}

CPack* CBaseCtrl::GetDragHitPack() const
{
    return nullptr;
}

QRect CBaseCtrl::DragPixelRect() const
{
    const CShape* pCopy = GetDragCopy();
    if (!pCopy)
        return QRect();
    RECT r;
    pCopy->GetRect(r, GetTypeCtrl(), CShape::nRectWhole, GetScrollOrigin(), false);
    return QRect(ModelToPixel(QPoint(r.left, r.top)), ModelToPixel(QPoint(r.right, r.bottom)))
        .normalized()
        .adjusted(-3, -3, 3, 3);
}
