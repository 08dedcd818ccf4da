#include "views/BaseCtrl.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/draw/ChartGeometry.h"
#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Task.h"
#include "foundation/DC.h"
#include "foundation/DateTimeText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRouter.h"
#include "views/PaneStyle.h"
#include "views/ViewMessages.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Texts of the marker tooltips, by marker index 0-4 (control time, project start and
// finish, period start and finish).
constexpr unsigned g_arrMarkerTitleIds[5] = {26024, 26025, 26026, 26027, 26028};

// The latest finish over every task of the baselines of a project pack.
qint64 LatestBaselineFinish(const CPack& project)
{
    qint64 tLatest = std::numeric_limits<qint64>::min();
    for (const CPlan* pPlan : project.m_plans) {
        std::vector<const CPack*> stack{&pPlan->m_pack};
        while (!stack.empty()) {
            const CPack* pAt = stack.back();
            stack.pop_back();
            for (const CTask* pTask : pAt->m_tasks)
                tLatest = std::max(tLatest, pTask->GetFinishTime());
            for (const CPack* pSub : pAt->m_packs)
                stack.push_back(pSub);
        }
    }
    return tLatest;
}

QString CutTrailingLineEnds(QString strText)
{
    while (strText.endsWith(QLatin1Char('\r')) || strText.endsWith(QLatin1Char('\n')))
        strText.chop(1);
    return strText;
}
} // namespace

CBaseCtrl::CBaseCtrl(int nTypeCtrl, QWidget* pParent)
    : CWndEx(pParent), m_nContextMenuIndex(GetContextMenuIndexForView(nTypeCtrl)), m_nTypeCtrl(nTypeCtrl)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The panes' tooltip timing.
    if (CPaneStyle* pStyle = CPaneStyle::Get())
        setStyle(pStyle);
}

CBaseCtrl::~CBaseCtrl() = default;

bool CBaseCtrl::IsTimeScaledKind(int nKind)
{
    return (nKind >= 1 && nKind <= 14) || nKind == 16 || nKind == 17 || nKind == 19;
}

bool CBaseCtrl::IsListKind(int nKind)
{
    return (nKind >= 2 && nKind <= 9) || nKind == 12 || nKind == 13 || nKind == 14 || nKind == 16 || nKind == 17;
}

bool CBaseCtrl::IsScaledVerticalKind(int nKind)
{
    return nKind == 0 || nKind == 1 || nKind == 11;
}

double CBaseCtrl::GetZoomSecondsPerPixel(int nLevel)
{
    return CConfig::GetSecondsPerPixel(nLevel);
}

double CBaseCtrl::GetDisplayScale()
{
    return g_settings.Editor.dScaleStep * g_settings.dDpiFactor;
}

CConfig* CBaseCtrl::GetConfig() const
{
    return m_pBase && m_pBase->m_pMainPack ? m_pBase->m_pMainPack->GetConfig() : nullptr;
}

int CBaseCtrl::GetZoomLevel() const
{
    const CConfig* pConfig = GetConfig();
    return pConfig ? pConfig->GetScalePosTime() : 10;
}

double CBaseCtrl::GetScaleFactor() const
{
    if (IsTimeScaledKind(m_nTypeCtrl))
        return GetZoomSecondsPerPixel(GetZoomLevel());
    if (m_nTypeCtrl == 0)
        return 1.0 / GetDisplayScale();
    return 1.0;
}

double CBaseCtrl::GetVerticalFactor() const
{
    return IsScaledVerticalKind(m_nTypeCtrl) ? 1.0 / GetDisplayScale() : 1.0;
}

qint64 CBaseCtrl::GetScrollOrigin() const
{
    if (m_nTypeCtrl == 0)
        return 0;
    const CConfig* pConfig = GetConfig();
    const CPack* pPack = m_pBase ? m_pBase->m_pPack : nullptr;
    if (!pConfig || !pPack)
        return 0;
    const qint64 s = qint64(GetZoomSecondsPerPixel(pConfig->GetScalePosTime()));
    return pConfig->GetPrevScaleTime(pPack->GetStartTime() - s, -1) + s;
}

QPoint CBaseCtrl::GetScrollPosition() const
{
    if (!m_pBase || m_nTypeCtrl < 0 || m_nTypeCtrl >= CBase::nViewTypes)
        return QPoint();
    return m_pBase->m_ptScroll[m_nTypeCtrl];
}

QPoint CBaseCtrl::ModelToPixel(const QPoint& pointModel) const
{
    const QPoint pointScroll = GetScrollPosition();
    return QPoint(int(pointModel.x() / GetScaleFactor() - pointScroll.x()),
                  int(pointModel.y() / GetVerticalFactor() - pointScroll.y()));
}

QPoint CBaseCtrl::PixelToModel(const QPoint& pointPixel) const
{
    const QPoint pointScroll = GetScrollPosition();
    return QPoint(int((pointPixel.x() + pointScroll.x()) * GetScaleFactor()),
                  int((pointPixel.y() + pointScroll.y()) * GetVerticalFactor()));
}

int CBaseCtrl::TimeToPixelX(qint64 t) const
{
    const double x = double(t - GetScrollOrigin()) / GetScaleFactor() - GetScrollPosition().x();
    // Times far outside are clamped to the pixel range, never cut.
    return int(qBound(-1.0e9, x, 1.0e9));
}

// --- virtual operations: the bodies every pane starts from ---

void CBaseCtrl::ShowShape(CShape*) {}
void CBaseCtrl::Reload() {}
void CBaseCtrl::Update() {}
int CBaseCtrl::SyncVerticalScroll(int)
{
    return 0;
}
void CBaseCtrl::FitColumnWidth() {}
void CBaseCtrl::SetValueRange(double, int) {}
void CBaseCtrl::CancelTracking() {}
void CBaseCtrl::InvalidateSelection() {}
void CBaseCtrl::DrawSelection() {}
double CBaseCtrl::GetValueRange() const
{
    return 1.0;
}
void CBaseCtrl::CollectExportData(ExcelWorksheet&, std::span<ExcelCellFormat* const>, int) {}
void CBaseCtrl::DrawHeader(CDC&, const QPoint&, const QRect&) {}
void CBaseCtrl::Draw(CDC&, const QPoint&, const QRect&) {}
bool CBaseCtrl::IsFolded() const
{
    return false;
}
qint64 CBaseCtrl::OnToolHitTest(const QPoint&) const
{
    return -1;
}

QSize CBaseCtrl::GetScrollExtent(bool bWithMargin) const
{
    const CConfig* pConfig = GetConfig();
    const CPack* pPack = m_pBase ? m_pBase->m_pPack : nullptr;
    if (!pConfig || !pPack)
        return QSize(0, 1);
    const qint64 tOrigin = GetScrollOrigin();
    const qint64 s = qint64(GetZoomSecondsPerPixel(pConfig->GetScalePosTime()));
    qint64 tFinish = qMax(pPack->GetFinishTime(), pPack->GetLastFinishTime());
    // The variance views draw the baselines' bars too: at the root the width reaches the latest
    // of them, of each project of a portfolio.
    const bool bVariance = m_nTypeCtrl == 3 || m_nTypeCtrl == 16 || m_nTypeCtrl == 17;
    if (bVariance && !pPack->m_pParent) {
        if (pPack->m_bPortfolio) {
            for (const CPack* pProject : pPack->m_packs)
                tFinish = qMax(tFinish, LatestBaselineFinish(*pProject));
        } else {
            tFinish = qMax(tFinish, LatestBaselineFinish(*pPack));
        }
    }
    qint64 nWidth = qint32(tFinish - tOrigin);
    qint64 nHeight = 1;
    if (bWithMargin) {
        nWidth = pConfig->GetNextScaleTime(nWidth + s, -1);
        nWidth = pConfig->GetNextScaleTime(nWidth + s, -1);
        nHeight += pConfig->GetRowHeight(m_nTypeCtrl);
    }
    return QSize(int(double(nWidth) / GetScaleFactor()), int(double(nHeight) / GetVerticalFactor()));
}

QString CBaseCtrl::GetShapeText(const CShape* pShape) const
{
    return pShape ? pShape->GetToolTipText() : QString();
}

QString CBaseCtrl::GetTimeText(qint64 t, int nRow) const
{
    const int z = GetZoomLevel();
    const CConfig* pConfig = GetConfig();
    const QString strLabel = pConfig ? pConfig->FormatScaleText(t, nRow) : QString();
    const QString strYear = FormatDate(t, u"%Y");
    if (z == 0)
        return strYear;
    if (z <= 3)
        return LoadResourceString(24923) + QLatin1Char(' ') + strLabel + QLatin1Char(' ') + strYear;
    if (z <= 6)
        return strLabel + QLatin1Char(' ') + strYear;
    if (z <= 9)
        return LoadResourceString(24922) + QLatin1Char(' ') + strLabel + QLatin1Char(' ') + FormatDate(t, u"%d.%m.%Y");
    if (z <= 12)
        return FormatDate(t, u"%d.%m.%Y");
    if (z <= 21)
        return FormatDate(t, u"%H:%M %d.%m.%Y");
    return QString();
}

// --- tooltips ---

const CTimeLine* CBaseCtrl::GetMarker(int nIndex) const
{
    if (!m_pBase)
        return nullptr;
    switch (nIndex) {
    case 0:
        return m_pBase->m_pLineControl;
    case 1:
        return m_pBase->m_pLineStart;
    case 2:
        return m_pBase->m_pLineFinish;
    case 3:
        return m_pBase->m_pLineSnippetStart;
    case 4:
        return m_pBase->m_pLineSnippetFinish;
    default:
        return nullptr;
    }
}

bool CBaseCtrl::GetToolTipTexts(qint64 nToolId, QString& strTitle, QString& strDescription) const
{
    strTitle.clear();
    strDescription.clear();
    if (!m_pBase || !m_pBase->m_pMainPack || nToolId < 1)
        return false;
    const qint64 nMaxId = m_pBase->m_pMainPack->GetMaxId();
    if (nToolId <= nMaxId) {
        if (!g_settings.bShowTooltip)
            return false;
        const CShape* pShape = m_pBase->m_pMainPack->GetShapeById(nToolId);
        if (!pShape)
            return false;
        strTitle = QStringLiteral("%1 %2").arg(pShape->GetNumberText(), pShape->GetName());
        strDescription = GetShapeText(pShape);
        const CTask* pTask = dynamic_cast<const CTask*>(pShape);
        if (strDescription.isEmpty() && m_bMilestoneDate && pTask && pTask->GetStartTime() == pTask->GetFinishTime() &&
            pTask->m_nRow == -1)
            strDescription = FormatDateTime(pTask->GetStartTime());
    } else if (nToolId <= nMaxId + 5) {
        const int nMarker = int(nToolId - nMaxId - 1);
        const CTimeLine* pMarker = GetMarker(nMarker);
        if (!pMarker)
            return false;
        strTitle = LoadResourceString(g_arrMarkerTitleIds[nMarker]);
        strDescription = FormatDateTime(pMarker->m_time);
    } else
        return false;
    strDescription = CutTrailingLineEnds(strDescription);
    return true;
}

bool CBaseCtrl::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ToolTip) {
        QHelpEvent* pHelp = static_cast<QHelpEvent*>(pEvent);
        const qint64 nToolId = OnToolHitTest(pHelp->pos());
        QString strTitle;
        QString strDescription;
        if (nToolId < 0 || !GetToolTipTexts(nToolId, strTitle, strDescription)) {
            QToolTip::hideText();
            return true;
        }
        m_nLastToolId = nToolId;
        QString strTip = QStringLiteral("<b>%1</b>").arg(strTitle.toHtmlEscaped());
        if (!strDescription.isEmpty())
            strTip += QStringLiteral("<br>") + strDescription.toHtmlEscaped()
                                                   .replace(QLatin1Char('\t'), QLatin1String("&nbsp;&nbsp;"))
                                                   .replace(QLatin1Char('\r'), QLatin1String("<br>"));
        QToolTip::showText(pHelp->globalPos(), strTip, this, QRect(), 32000);
        return true;
    }
    return CWndEx::event(pEvent);
}

// --- mouse ---

QObject* CBaseCtrl::GetMainView() const
{
    QWidget* pViewWindow = parentWidget();
    return pViewWindow ? pViewWindow->parent() : nullptr;
}

void CBaseCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    const bool bLeft = pEvent->button() == Qt::LeftButton;
    const bool bRight = pEvent->button() == Qt::RightButton;
    // A press of the other button while one is tracked is ignored.
    if ((!bLeft && !bRight) || m_bLeftButton || m_bRightButton)
        return;
    (bLeft ? m_bLeftButton : m_bRightButton) = true;
    if (m_pBase)
        m_pBase->ResetInteraction();
    m_pointTrack = pEvent->position().toPoint();
    TrackMouse(true, true);
}

void CBaseCtrl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton && m_bLeftButton) {
        m_bLeftButton = false;
        EndTracking();
        if (QObject* pMainView = GetMainView())
            PostWindowMessage(pMainView, WM_VIEW_DIALOGINFO, 0, 0);
    } else if (pEvent->button() == Qt::RightButton && m_bRightButton) {
        m_bRightButton = false;
        EndTracking();
        if (QObject* pMainView = GetMainView())
            PostWindowMessage(pMainView, WM_VIEW_DIALOGINFO, 0, 0);
        if (m_nContextMenuIndex != -1)
            ShowContextMenu(pEvent->position().toPoint(), m_nContextMenuIndex);
    }
}

// --- context menu ---

CPaneContextMenu::SHits CBaseCtrl::GetContextMenuHits() const
{
    return {};
}

void CBaseCtrl::ShowContextMenu(const QPoint& pointClient, int nMenuIndex)
{
    QObject* pMainView = GetMainView();
    if (!m_pBase || !pMainView)
        return;
    m_pShownMenu = nullptr;
    m_pContextMenu = std::make_unique<CPaneContextMenu>();
    QMenu* pMenu = m_pContextMenu->Build(*m_pBase, m_nTypeCtrl, nMenuIndex, GetContextMenuHits());
    if (!pMenu)
        return;
    CMenu::ConnectCommands(pMenu, pMainView);
    // The frame's routing (view, document, frame, application) answers for the entries, as
    // for every other menu; without a frame the main view does.
    if (CCommandRouter* pRouter = FindCommandRouter())
        UpdateMenuCommands(pMenu, pRouter, true);
    else
        UpdateMenuCommands(pMenu, dynamic_cast<CCmdTarget*>(pMainView), false);
    m_pShownMenu = pMenu;
    pMenu->popup(mapToGlobal(pointClient));
}

QMenu* CBaseCtrl::GetShownContextMenu() const
{
    return m_pShownMenu;
}

CCommandRouter* CBaseCtrl::FindCommandRouter() const
{
    // The router has no meta-object of its own: findChild would take any child.
    if (QWidget* pWindow = window())
        for (QObject* pChild : pWindow->children())
            if (auto* pRouter = dynamic_cast<CCommandRouter*>(pChild))
                return pRouter;
    return nullptr;
}

void CBaseCtrl::UpdateMenuCommands(QMenu* pMenu, CCmdTarget* pTarget, bool bDisableIfNoHandler)
{
    if (!pMenu || !pTarget)
        return;
    for (QAction* pAction : pMenu->actions()) {
        if (QMenu* pPopup = pAction->menu()) {
            UpdateMenuCommands(pPopup, pTarget, bDisableIfNoHandler);
            continue;
        }
        const int nId = CMenu::GetCommandId(pAction);
        if (nId <= 0)
            continue;
        // Only what an update handler says is applied (and, through the whole routing, that
        // no target handles the command): the rest keep their state.
        CCmdUI ui{unsigned(nId)};
        if (!ui.DoUpdate(pTarget, bDisableIfNoHandler) && !ui.GetEnabled())
            continue;
        if (ui.GetEnabled())
            pAction->setEnabled(*ui.GetEnabled());
        if (ui.GetCheck()) {
            pAction->setCheckable(true);
            pAction->setChecked(*ui.GetCheck() != 0);
        }
    }
}

void CBaseCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    m_pointTrack = pEvent->position().toPoint();
    // A new tool under the pointer pops the tooltip, so that it shows again for that tool.
    const qint64 nToolId = OnToolHitTest(m_pointTrack);
    if (nToolId != m_nLastToolId && QToolTip::isVisible())
        QToolTip::hideText();
}

void CBaseCtrl::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton && g_settings.Editor.bDialogShowOnLBDblClk) {
        if (QObject* pMainView = GetMainView())
            PostWindowMessage(pMainView, WM_VIEW_SUPERDIALOGSHOW, 0, 0);
    }
}

void CBaseCtrl::keyPressEvent(QKeyEvent* pEvent)
{
    if (m_bTracking && pEvent->key() == Qt::Key_Escape) {
        CancelTracking();
        InvalidateSelection();
        if (!m_bLeftButton && !m_bRightButton)
            EndTracking();
        return;
    }
    CWndEx::keyPressEvent(pEvent);
}

void CBaseCtrl::TrackMouse(bool bHorizontal, bool bVertical)
{
    m_bTrackHorizontal = bHorizontal;
    m_bTrackVertical = bVertical;
    m_bTracking = true;
    grabMouse();
    grabKeyboard();
    SetTimer(nAutoScrollTimer, nAutoScrollIntervalMs);
}

void CBaseCtrl::EndTracking()
{
    if (!m_bTracking)
        return;
    m_bTracking = false;
    KillTimer(nAutoScrollTimer);
    releaseKeyboard();
    releaseMouse();
}

void CBaseCtrl::OnTimer(unsigned nId)
{
    if (nId == nAutoScrollTimer && m_bTracking) {
        if (!m_bLeftButton && !m_bRightButton)
            EndTracking();
        else
            AutoScrollTick();
    }
    CWndEx::OnTimer(nId);
}

bool CBaseCtrl::AutoScrollTick()
{
    QWidget* pViewWindow = parentWidget();
    if (!m_bTracking || !pViewWindow)
        return false;
    const QPoint p = m_pointTrack;
    const int nZone = g_settings.nAutoScrollZone;
    bool bScrolled = false;
    // The client rectangle's right and bottom edges are exclusive: a pointer on them does
    // not scroll, one pixel beyond does.
    if (m_bTrackHorizontal) {
        int nCode = -1;
        if (p.x() < 0)
            nCode = -p.x() < nZone ? SB_LINELEFT : SB_PAGELEFT;
        else if (p.x() > width())
            nCode = p.x() - width() < nZone ? SB_LINERIGHT : SB_PAGERIGHT;
        if (nCode >= 0) {
            SendWindowMessage(pViewWindow, WM_HSCROLL, MakeWParam(unsigned(nCode), 0), 0);
            bScrolled = true;
        }
    }
    if (m_bTrackVertical) {
        int nCode = -1;
        if (p.y() < 0)
            nCode = -p.y() < nZone ? SB_LINEUP : SB_PAGEUP;
        else if (p.y() > height())
            nCode = p.y() - height() < nZone ? SB_LINEDOWN : SB_PAGEDOWN;
        if (nCode >= 0) {
            SendWindowMessage(pViewWindow, WM_VSCROLL, MakeWParam(unsigned(nCode), 0), 0);
            bScrolled = true;
        }
    }
    if (bScrolled) {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(this, &move);
    }
    return bScrolled;
}

// --- drawing ---

void CBaseCtrl::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    CDC dc(&painter);
    Draw(dc, GetScrollPosition(), pEvent->rect());
}

void CBaseCtrl::DrawTimeMarkers(CDC& dc, const QPoint& pointScroll, qint64 tFrom, qint64 tTo, qint64 tOrigin)
{
    const CConfig* pConfig = GetConfig();
    if (!m_pBase || !pConfig)
        return;
    // The lines run over the whole pane: its rows in model units (the network's units are
    // scaled, the other panes' are pixels).
    const int nHeight = qMax(height(), dc.GetClipBox().bottom() + 1);
    const bool bScaled = m_nTypeCtrl == 0 || m_nTypeCtrl == 1 || m_nTypeCtrl == 11;
    const double s = bScaled ? CChartGeometry(pConfig, m_nTypeCtrl, tOrigin, pointScroll).GetScale() : 1.0;
    const auto clampToInt = [](double d) {
        return qint32(
            qBound(double(std::numeric_limits<qint32>::min()), d, double(std::numeric_limits<qint32>::max())));
    };
    RECT rectClip;
    rectClip.left = clampToInt(double(tFrom));
    rectClip.right = clampToInt(double(tTo));
    rectClip.top = clampToInt(std::floor(pointScroll.y() / s));
    rectClip.bottom = clampToInt(std::ceil((double(pointScroll.y()) + nHeight) / s));
    const auto draw = [&](const CTimeLine* pMarker) {
        if (pMarker)
            pMarker->Draw(dc, pointScroll, rectClip, *pConfig, m_nTypeCtrl, tOrigin);
    };
    const bool bPrinting = dc.IsPrinting();
    if (g_settings.bDrawControlTime)
        draw(m_pBase->m_pLineControl);
    if (g_settings.bDrawStartTime && !bPrinting)
        draw(m_pBase->m_pLineStart);
    const CPack* pPack = m_pBase->m_pPack;
    if (g_settings.bDrawFinishTime && (!bPrinting || (pPack && pPack->GetFinishTime() < pPack->GetLastFinishTime())))
        draw(m_pBase->m_pLineFinish);
    if (m_nTypeCtrl != 1 && !bPrinting) {
        draw(m_pBase->m_pLineSnippetStart);
        draw(m_pBase->m_pLineSnippetFinish);
    }
    // With the milestones marked in the timescale and the second Gantt below, every pane of
    // the view shows their lines; a milestone hidden in a closed pack takes the row of its
    // nearest listed ancestor.
    if (g_settings.bDrawMilestoneInCalendar && pPack) {
        const CControlConfig* pLayout = m_pBase->GetControlConfig(false);
        if (pLayout && pLayout->m_typeControlAdd == 14) {
            CTasks tasks;
            pPack->GetAllTasks(tasks);
            for (const CTask* pTask : tasks)
                if (pTask->GetStartTime() == pTask->GetFinishTime())
                    pTask->DrawMilestoneLine(dc, pointScroll, rectClip, m_nTypeCtrl, tOrigin);
        }
    }
}

void DrawRightBorder(CDC& dc, const QRect& rect)
{
    const LOGPEN penOld = dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, 0));
    dc.MoveTo(QPoint(rect.right(), rect.top()));
    dc.LineTo(QPoint(rect.right(), rect.bottom() + 1));
    dc.SelectPen(penOld);
}
