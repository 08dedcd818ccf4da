#include "views/CalendarCtrl.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/capacity/ResourceNode.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/ResourceCursor.h"
#include "foundation/CivilTime.h"
#include "foundation/ColorHls.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"
#include "views/TimeScaleMarks.h"
#include "views/ViewMessages.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace
{
// Windows-style edges of a rectangle: right and bottom exclusive.
int RightOf(const QRect& rect)
{
    return rect.x() + rect.width();
}

QRect RectFromEdges(int nLeft, int nTop, int nRight, int nBottom)
{
    return QRect(nLeft, nTop, nRight - nLeft, nBottom - nTop);
}

// The colour with its luminance lowered on the 0-240 scale, floored at 0.
COLORREF Darken(COLORREF colour, int nBy)
{
    quint8 nHue = 0;
    quint8 nLuminance = 0;
    quint8 nSaturation = 0;
    RgbToHls(colour, nHue, nLuminance, nSaturation);
    return HlsToRgb(nHue, qMax(0, int(nLuminance) - nBy), nSaturation);
}

// Whether the calendar has no working period on the day that starts at tDay.
bool IsNonWorkingDay(const CCalendar& calendar, qint64 tDay)
{
    return calendar.GetDayPeriods(tDay).IsEmpty();
}

// A text of one or more lines (split at line feeds) centred in equal bands of the cell,
// horizontally centred in the part of the cell inside the clip, clipped to it.
void DrawCellText(CDC& dc, const QRect& rectClip, const QRect& rectCell, const QString& strText, COLORREF colour)
{
    if (rectCell.isEmpty() || strText.isEmpty())
        return;
    const QRect rectVisible = rectCell.intersected(rectClip);
    if (rectVisible.isEmpty())
        return;
    LOGFONTW font = g_settings.Table.logfontResource;
    font.lfHeight = int(font.lfHeight * g_settings.dDpiFactor);
    font.lfWeight = 400;
    font.lfUnderline = 0;
    const LOGFONTW fontOld = dc.SelectFont(font);
    const COLORREF colourOld = dc.SetTextColor(colour);
    const int nModeOld = dc.SetBkMode(TRANSPARENT);
    const QStringList lines = strText.split(QLatin1Char('\n'));
    const int nBand = rectCell.height() / int(lines.size());
    dc.SaveDC();
    dc.IntersectClipRect(rectVisible);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QRect rectBand(rectVisible.left(), rectCell.top() + int(i) * nBand, rectVisible.width(), nBand);
        dc.DrawText(lines[i], rectBand, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc.RestoreDC(-1);
    dc.SetBkMode(nModeOld);
    dc.SetTextColor(colourOld);
    dc.SelectFont(fontOld);
}
} // namespace

CCalendarCtrl::CCalendarCtrl(int nTypeCtrl, QWidget* pParent) : CBaseCtrl(nTypeCtrl, pParent)
{
    SetDlgCtrlID(nIdCalendar);
}

CCalendarCtrl::~CCalendarCtrl() = default;

// --- geometry ---

int CCalendarCtrl::GetRowHeight()
{
    return GetScaleRowHeight();
}

int CCalendarCtrl::GetScaleRows() const
{
    const CConfig* pConfig = GetConfig();
    return pConfig ? qBound(1, pConfig->m_nScaleRows, CConfig::nScaleRowCount) : CConfig::nScaleRowCount;
}

int CCalendarCtrl::GetSumRowHeight() const
{
    const CBase* pBase = GetBase();
    const CConfig* pConfig = GetConfig();
    const CControlConfig* pLayout = pBase ? pBase->GetControlConfig(false) : nullptr;
    if (!pConfig || !pLayout || !pLayout->m_bShowSumm)
        return 0;
    return pConfig->GetRowHeight(GetTypeCtrl());
}

qint32 CCalendarCtrl::GetTimeOffsetAt(int x) const
{
    return qint32(qBound(-2147483648.0, (GetScrollPosition().x() + x) * GetScaleFactor(), 2147483647.0));
}

int CCalendarCtrl::PixelOf(qint64 t) const
{
    return TimeToPixelX(t);
}

qint64 CCalendarCtrl::GetProjectStart() const
{
    const CBase* pBase = GetBase();
    return pBase && pBase->m_pMainPack ? pBase->m_pMainPack->GetStartTime() : 0;
}

qint64 CCalendarCtrl::RoundToScaleUnit(qint64 t) const
{
    const CConfig* pConfig = GetConfig();
    return pConfig ? pConfig->RoundToScaleUnit(t) : t;
}

// --- drawing ---

void CCalendarCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), CDC::ToQColor(g_settings.colorrefCalendarBack));
    CDC dc(&painter);
    Draw(dc, GetScrollPosition(), rect());
    // The drag's private copies over the strip.
    const int R = GetRowHeight();
    for (const CTimeLine* pLine : {m_pDragLine.get(), m_pPeriodStart.get(), m_pPeriodFinish.get()}) {
        if (pLine)
            DrawTimeLineHead(dc, *pLine, PixelOf(pLine->m_time), R);
    }
}

void CCalendarCtrl::Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip)
{
    const CConfig* pConfig = GetConfig();
    if (!pConfig || !GetBase())
        return;
    const double s = GetScaleFactor();
    const qint64 tOrigin = GetScrollOrigin();
    const int R = GetRowHeight();
    const int nRows = GetScaleRows();
    const bool bPrinting = dc.IsPrinting();

    const int nSaved = dc.SaveDC();
    LOGPEN penSolid = CDC::MakeLogPen(PS_SOLID, 1, bPrinting ? 0 : g_settings.Calendar.colorrefPen);
    LOGFONTW font = g_settings.Calendar.logfont;
    font.lfHeight = int(font.lfHeight * GetDisplayScale());
    dc.SelectPen(penSolid);
    dc.SelectFont(font);
    dc.SetTextColor(g_settings.Calendar.colorrefFont);
    dc.SetBkMode(TRANSPARENT);

    // The visible range, as model times.
    const qint64 tFrom = tOrigin + qint64((pointScroll.x() + rectClip.left()) * s);
    const qint64 tTo = tOrigin + qint64((pointScroll.x() + RightOf(rectClip)) * s);
    m_nDrawScrollX = pointScroll.x();
    for (int i = 0; i < nRows; ++i)
        DrawScaleRow(dc, i, tFrom, tTo, rectClip);
    for (int i = 1; i <= nRows; ++i) {
        dc.MoveTo(QPoint(rectClip.left(), i * R - 1));
        dc.LineTo(QPoint(RightOf(rectClip) - 1, i * R - 1));
    }
    if (GetSumRowHeight() > 0)
        DrawSumRow(dc, pointScroll, tFrom, tTo, rectClip);
    dc.RestoreDC(nSaved);

    DrawHeads(dc, tFrom, tTo);
    if (g_settings.bDrawMilestoneInCalendar)
        DrawMilestones(dc, rectClip);
    m_nDrawScrollX = GetScrollPosition().x();
}

int CCalendarCtrl::LabelLeft(int nCellLeft, int nCellRight, int nWidth, const QRect& rectClip)
{
    // Centred in the cell; a cell that reaches past the strip's edge (a month at a narrow
    // window) keeps its label inside the part that shows.
    const int nCentred = nCellLeft + ((nCellRight - nWidth) - nCellLeft) / 2;
    const int nShownLeft = qMax(nCellLeft, rectClip.left());
    const int nShownRight = qMin(nCellRight, RightOf(rectClip));
    if (nShownRight - nShownLeft < nWidth)
        return nCellLeft < rectClip.left() && nCellRight > RightOf(rectClip) ? nShownLeft : nCentred;
    return qBound(nShownLeft, nCentred, nShownRight - nWidth);
}

int CCalendarCtrl::DrawPixelOf(qint64 t) const
{
    const double x = double(t - GetScrollOrigin()) / GetScaleFactor() - m_nDrawScrollX;
    return int(qBound(-1.0e9, x, 1.0e9));
}

void CCalendarCtrl::FirstCell(int nRow, qint64 tFrom, qint64& tCellStart, qint64& tCellEnd) const
{
    const CConfig* pConfig = GetConfig();
    tCellEnd = pConfig->GetNextScaleTime(tFrom, nRow);
    tCellStart = pConfig->GetPrevScaleTime(tFrom, nRow);
    // The cell under the left edge is drawn whole.
    if (DrawPixelOf(tCellStart) >= 0) {
        tCellEnd = tCellStart;
        tCellStart = pConfig->GetPrevScaleTime(tCellStart, nRow);
    }
}

bool CCalendarCtrl::IsBoundaryOfRow(qint64 t, int nRow) const
{
    const CConfig* pConfig = GetConfig();
    return t == pConfig->GetPrevScaleTime(t, nRow) || t == pConfig->GetNextScaleTime(t, nRow) ||
           t == pConfig->GetPrevScaleTime(t - 1, nRow) || t == pConfig->GetNextScaleTime(t - 1, nRow);
}

void CCalendarCtrl::DrawScaleRow(CDC& dc, int nRow, qint64 tFrom, qint64 tTo, const QRect& rectClip)
{
    const CConfig* pConfig = GetConfig();
    const int R = GetRowHeight();
    const int nTop = nRow * R;
    const int nBottom = (nRow + 1) * R - 1;
    const qint64 nStep = CConfig::GetScaleStep(nRow, pConfig->GetScalePosTime());
    if (nStep <= 0)
        return;
    qint64 tStart = 0;
    qint64 tEnd = 0;
    FirstCell(nRow, tFrom, tStart, tEnd);
    int nLeft = DrawPixelOf(tStart);
    while (tStart < tTo) {
        const int x = DrawPixelOf(tEnd);
        if (x > rectClip.left() && x < RightOf(rectClip)) {
            const bool bFull = nRow > 0 && IsBoundaryOfRow(tEnd, nRow - 1);
            dc.MoveTo(QPoint(x, bFull ? nTop : nTop + ((nBottom - nTop) / 3) * 2));
            dc.LineTo(QPoint(x, nBottom));
        }
        const QString strText = pConfig->FormatScaleText(tStart, nRow);
        const QSize size = dc.GetTextExtent(strText);
        const QRect rectCell = RectFromEdges(nLeft, nTop, x, nBottom).intersected(rectClip);
        if (!rectCell.isEmpty() && !strText.isEmpty()) {
            const QPoint point(LabelLeft(nLeft, x, size.width(), rectClip),
                               nTop + ((nBottom - size.height()) - nTop) / 2);
            dc.SaveDC();
            dc.IntersectClipRect(rectCell);
            dc.TextOut(point, strText);
            dc.RestoreDC(-1);
        }
        const qint64 tNext = pConfig->GetNextScaleTime(tEnd + nStep, nRow);
        if (tNext <= tEnd)
            break;
        nLeft = x + 1;
        tStart = tEnd;
        tEnd = tNext;
    }
}

void CCalendarCtrl::DrawSumRow(CDC& dc, const QPoint& pointScroll, qint64 tFrom, qint64 tTo, const QRect& rectClip)
{
    CBase* pBase = GetBase();
    const CConfig* pConfig = GetConfig();
    const int R = GetRowHeight();
    const int nRows = GetScaleRows();
    const int nBandTop = nRows * R;
    const int nBandHeight = GetSumRowHeight();
    const int nBandBottom = nBandTop + nBandHeight;
    const int nLast = nRows - 1;
    const qint64 nStep = CConfig::GetScaleStep(nLast, pConfig->GetScalePosTime());

    LOGPEN penNet = g_settings.Calendar.logpenNet;
    penNet.lopnWidth.x = 1;
    dc.SelectPen(penNet);
    const COLORREF colourBand = g_settings.Calendar.colorrefCrow;
    const QRect rectBand = RectFromEdges(rectClip.left(), nBandTop, RightOf(rectClip), nBandBottom);
    if (!rectBand.isEmpty())
        dc.FillSolidRect(rectBand, colourBand);

    // The working calendar of the filter pack, inherited from its ancestors.
    const CPack* pFilter = pBase->m_pPack ? pBase->m_pPack : pBase->m_pMainPack;
    CResourceReference* pReference = pFilter ? pFilter->GetReference() : nullptr;
    CCalendar* pCalendar = pReference ? pReference->GetCalendar(pFilter->GetCalendarId(true), 1, 6, 0) : nullptr;
    const qint64 tNow = GetNowModelTime();
    const int nLevel = pConfig->GetScalePosTime();
    const CControlConfig* pLayout = pBase->GetControlConfig(false);

    qint64 tStart = 0;
    qint64 tEnd = 0;
    FirstCell(nLast, tFrom, tStart, tEnd);
    int nLeft = DrawPixelOf(tStart);
    while (tStart < tTo && nStep > 0) {
        const int x = DrawPixelOf(tEnd);
        const int xStart = DrawPixelOf(tStart);
        // The cell of the present darker by 20, its non-working days by a further 20; the
        // non-working days of the other cells darker by 10.
        const bool bNowCell = g_settings.bDrawNowTime && tNow >= tStart && tNow < tEnd;
        COLORREF colourDays = Darken(colourBand, 10);
        if (bNowCell) {
            const COLORREF colourNow = Darken(colourBand, 20);
            dc.FillSolidRect(RectFromEdges(xStart + 1, nBandTop, qMax(x, xStart + 2), nBandBottom), colourNow);
            colourDays = Darken(colourNow, 20);
        }
        if (pCalendar && nLevel >= 7) {
            for (qint64 tDay = DayStart(tStart); tDay < tEnd; tDay += SECONDS_PER_DAY) {
                if (!IsNonWorkingDay(*pCalendar, tDay))
                    continue;
                const int x0 = DrawPixelOf(qMax(tDay, tStart)) + 1;
                const int x1 = qMax(DrawPixelOf(qMin(tDay + SECONDS_PER_DAY, tEnd)), x0 + 1);
                dc.FillSolidRect(RectFromEdges(x0, nBandTop, x1, nBandBottom), colourDays);
            }
        }
        if (x >= rectClip.left() && x <= RightOf(rectClip)) {
            dc.MoveTo(QPoint(x, nBandTop));
            dc.LineTo(QPoint(x, nBandBottom));
        }
        if (pBase->m_pResourceInfos && pLayout) {
            QString strText;
            int nState = 0;
            pBase->m_pResourceInfos->m_mapResourceNodes.GetCellText(strText, nState, *pBase->m_pResourceInfos,
                                                                    pBase->m_pMainPack, *pLayout, GetTypeCtrl(), tStart,
                                                                    tEnd, nullptr);
            DrawCellText(dc, rectClip, RectFromEdges(nLeft, nBandTop, x, nBandBottom), strText, 0);
        }
        const qint64 tNext = pConfig->GetNextScaleTime(tEnd + nStep, nLast);
        if (tNext <= tEnd)
            break;
        nLeft = x + 1;
        tStart = tEnd;
        tEnd = tNext;
    }
    dc.MoveTo(QPoint(rectClip.left(), nBandBottom - 1));
    dc.LineTo(QPoint(RightOf(rectClip), nBandBottom - 1));
    const qint64 tOrigin = GetScrollOrigin();
    DrawTimeMarkers(dc, pointScroll, tFrom - tOrigin, tTo - tOrigin, tOrigin);
}

void CCalendarCtrl::DrawHeads(CDC& dc, qint64 tFrom, qint64 tTo)
{
    const CBase* pBase = GetBase();
    const int R = GetRowHeight();
    const qint64 nMargin = qint64(R * GetScaleFactor());
    const bool bPrinting = dc.IsPrinting();
    auto draw = [&](const CTimeLine* pLine) {
        if (pLine && pLine->m_time >= tFrom - nMargin && pLine->m_time <= tTo + nMargin)
            DrawTimeLineHead(dc, *pLine, DrawPixelOf(pLine->m_time), R);
    };
    if (g_settings.bDrawControlTime)
        draw(pBase->m_pLineControl);
    if (g_settings.bDrawStartTime && !bPrinting)
        draw(pBase->m_pLineStart);
    const CPack* pFilter = pBase->m_pPack;
    if (g_settings.bDrawFinishTime &&
        (!bPrinting || (pFilter && pFilter->GetFinishTime() < pFilter->GetLastFinishTime())))
        draw(pBase->m_pLineFinish);
    if (GetTypeCtrl() != 1 && !bPrinting) {
        draw(pBase->m_pLineSnippetStart);
        draw(pBase->m_pLineSnippetFinish);
    }
}

void CCalendarCtrl::DrawMilestones(CDC& dc, const QRect& rectClip)
{
    const CBase* pBase = GetBase();
    const CPack* pFilter = pBase->m_pPack;
    if (!pFilter)
        return;
    const int R = GetRowHeight();
    const int nSize = GetCalendarMilestoneSize(R);
    CTasks tasks;
    pFilter->GetAllTasks(tasks);
    for (const CTask* pTask : tasks) {
        const int x = DrawPixelOf(pTask->GetStartTime());
        if (x + nSize >= rectClip.left() && x - nSize < RightOf(rectClip))
            DrawCalendarMilestone(dc, *pTask, x, R, GetTypeCtrl());
    }
}

// --- hit tests, tooltips and cursors ---

bool CCalendarCtrl::HitsLine(const CTimeLine* pLine, const QPoint& point) const
{
    return pLine && HitTestTimeLineHead(*pLine, GetScrollOrigin() + GetTimeOffsetAt(point.x()), point.y(),
                                        GetRowHeight(), GetScaleFactor());
}

bool CCalendarCtrl::HitsPeriodLine(const CTimeLine* pLine, const QPoint& point) const
{
    // The network view draws no period heads, so none can be hit there.
    return GetTypeCtrl() != 1 && HitsLine(pLine, point);
}

const CTask* CCalendarCtrl::HitMilestone(const QPoint& point) const
{
    const CBase* pBase = GetBase();
    const CPack* pFilter = pBase ? pBase->m_pPack : nullptr;
    if (!pFilter)
        return nullptr;
    const qint64 t = GetScrollOrigin() + GetTimeOffsetAt(point.x());
    CTasks tasks;
    pFilter->GetAllTasks(tasks);
    for (const CTask* pTask : tasks) {
        if (HitTestCalendarMilestone(*pTask, t, point.y(), GetRowHeight(), GetScaleFactor(), GetTypeCtrl()))
            return pTask;
    }
    return nullptr;
}

qint64 CCalendarCtrl::OnToolHitTest(const QPoint& point) const
{
    const CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pMainPack)
        return -1;
    const qint64 M = pBase->m_pMainPack->GetMaxId();
    qint64 nId = 0;
    if (HitsPeriodLine(pBase->m_pLineSnippetStart, point))
        nId = M + 4;
    else if (HitsPeriodLine(pBase->m_pLineSnippetFinish, point))
        nId = M + 5;
    else if (g_settings.bDrawStartTime && HitsLine(pBase->m_pLineStart, point))
        nId = M + 2;
    else if (g_settings.bDrawFinishTime && HitsLine(pBase->m_pLineFinish, point))
        nId = M + 3;
    else if (g_settings.bDrawControlTime && HitsLine(pBase->m_pLineControl, point))
        nId = M + 1;
    else if (g_settings.bDrawMilestoneInCalendar) {
        if (const CTask* pTask = HitMilestone(point))
            nId = pTask->m_nId;
    }
    return nId != 0 ? nId : -1;
}

unsigned CCalendarCtrl::GetCursorIdAt(const QPoint& point) const
{
    const CBase* pBase = GetBase();
    if (!pBase)
        return 0;
    if (HitsPeriodLine(pBase->m_pLineSnippetStart, point) || HitsPeriodLine(pBase->m_pLineSnippetFinish, point) ||
        (g_settings.bDrawStartTime && HitsLine(pBase->m_pLineStart, point)) ||
        (g_settings.bDrawFinishTime && HitsLine(pBase->m_pLineFinish, point)) ||
        (g_settings.bDrawControlTime && HitsLine(pBase->m_pLineControl, point)))
        return nCursorMarker;
    const int nKind = GetTypeCtrl();
    const bool bMilestoneKind = nKind == 1 || nKind == 2 || nKind == 3 || nKind == 16 || nKind == 17;
    if (g_settings.bDrawMilestoneInCalendar && bMilestoneKind && HitMilestone(point))
        return nCursorMilestone;
    return 0;
}

void CCalendarCtrl::UpdateCursor(const QPoint& point)
{
    const unsigned nCursor = GetCursorIdAt(point);
    if (nCursor != 0)
        setCursor(LoadResourceCursor(nCursor));
    else
        unsetCursor();
}

// --- mouse ---

bool CCalendarCtrl::IsLastCommand(int nKind) const
{
    const CBase* pBase = GetBase();
    const CCommandHistory* pHistory = pBase ? pBase->m_pCommandHistory : nullptr;
    return pHistory && !pHistory->m_listUndo.IsEmpty() && pHistory->m_listUndo.GetTail()->m_nKind == nKind;
}

void CCalendarCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    const QPoint point = pEvent->position().toPoint();
    if (m_bLeftButton || m_bRightButton)
        return;
    if (pEvent->button() == Qt::LeftButton) {
        OnLeftDown(point);
    } else if (pEvent->button() == Qt::RightButton) {
        m_bRightButton = true;
        if (CBase* pBase = GetBase())
            pBase->ResetInteraction();
        TrackMouse(true, false);
    }
}

void CCalendarCtrl::OnLeftDown(const QPoint& point)
{
    CBase* pBase = GetBase();
    m_bLeftButton = true;
    m_bNewPeriod = false;
    if (pBase)
        pBase->ResetInteraction();
    m_nAnchor = GetTimeOffsetAt(point.x());
    m_nAnchorY = point.y();
    const int R = GetRowHeight();
    if (pBase && point.y() < GetScaleRows() * R) {
        const qint64 tOrigin = GetScrollOrigin();
        const qint64 t = tOrigin + m_nAnchor;
        const bool bPeriods = GetTypeCtrl() != 1;
        const qint64 tPeriodStart = pBase->m_pLineSnippetStart->m_time;
        const qint64 tPeriodFinish = pBase->m_pLineSnippetFinish->m_time;
        auto makePeriod = [&](qint64 tStart, qint64 tFinish) {
            m_pPeriodStart = std::make_unique<CTimeLine>(CTimeLine::nKindSnippetStart, R / 2);
            m_pPeriodFinish = std::make_unique<CTimeLine>(CTimeLine::nKindSnippetFinish, R / 2);
            m_pPeriodStart->m_time = tStart;
            m_pPeriodFinish->m_time = tFinish;
        };
        if (HitsPeriodLine(pBase->m_pLineSnippetStart, point)) {
            makePeriod(t, tPeriodFinish);
            m_nAnchor = tPeriodFinish - tOrigin;
        } else if (HitsPeriodLine(pBase->m_pLineSnippetFinish, point)) {
            makePeriod(tPeriodStart, t);
            m_nAnchor = tPeriodStart - tOrigin;
        } else if (g_settings.bDrawFinishTime && HitsLine(pBase->m_pLineFinish, point)) {
            m_pDragLine = std::make_unique<CTimeLine>(*pBase->m_pLineFinish);
        } else if (g_settings.bDrawControlTime && HitsLine(pBase->m_pLineControl, point)) {
            m_pDragLine = std::make_unique<CTimeLine>(*pBase->m_pLineControl);
        } else if (bPeriods) {
            m_bNewPeriod = true;
            makePeriod(t, t);
        }
    }
    TrackMouse(true, false);
}

void CCalendarCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    CBaseCtrl::mouseMoveEvent(pEvent);
    const QPoint point = pEvent->position().toPoint();
    if (m_bLeftButton)
        DragTo(point);
    else if (!m_bRightButton)
        UpdateCursor(point);
}

void CCalendarCtrl::InvalidateHead(const CTimeLine* pLine)
{
    if (!pLine)
        return;
    const SHeadArea area = GetTimeLineHeadArea(PixelOf(pLine->m_time), GetRowHeight());
    update(RectFromEdges(area.nLeft, area.nTop, area.nRight, area.nBottom));
}

void CCalendarCtrl::DragTo(const QPoint& point)
{
    const qint64 tOrigin = GetScrollOrigin();
    const qint64 t = qMax<qint64>(0, GetTimeOffsetAt(point.x()));
    const qint64 tProjectStart = GetProjectStart();
    if (m_pDragLine) {
        if (tOrigin + t != m_pDragLine->m_time) {
            InvalidateHead(m_pDragLine.get());
            m_pDragLine->m_time = qMax(tOrigin + t, tProjectStart);
            InvalidateHead(m_pDragLine.get());
        }
        return;
    }
    if (!m_pPeriodStart || !m_pPeriodFinish || t == m_nAnchor)
        return;
    const CTimeLine* pMoving = t < m_nAnchor ? m_pPeriodStart.get() : m_pPeriodFinish.get();
    if (pMoving->m_time == tOrigin + t)
        return;
    InvalidateHead(m_pPeriodStart.get());
    InvalidateHead(m_pPeriodFinish.get());
    m_pPeriodStart->m_time = qMax(tOrigin + qMin(t, m_nAnchor), tProjectStart);
    m_pPeriodFinish->m_time = qMax(tOrigin + qMax(t, m_nAnchor), tProjectStart);
    InvalidateHead(m_pPeriodStart.get());
    InvalidateHead(m_pPeriodFinish.get());
}

void CCalendarCtrl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const QPoint point = pEvent->position().toPoint();
    if (pEvent->button() == Qt::LeftButton && m_bLeftButton) {
        OnLeftUp(point);
    } else if (pEvent->button() == Qt::RightButton && m_bRightButton) {
        m_bRightButton = false;
        EndTracking();
        ShowContextMenu(point, GetContextMenuIndex());
    }
}

void CCalendarCtrl::OnLeftUp(const QPoint& point)
{
    m_bLeftButton = false;
    QObject* pMainView = GetMainView();
    if (m_pDragLine && pMainView) {
        const bool bFinish = m_pDragLine->m_nKind == CTimeLine::nKindFinish;
        const int nKind = bFinish ? nCommandKindMoveFinish : nCommandKindMoveControl;
        const qint64 t = IsLastCommand(nKind) ? m_pDragLine->m_time : RoundToScaleUnit(m_pDragLine->m_time);
        PostWindowMessage(pMainView, bFinish ? WM_VIEW_MOVEFINISHTIME : WM_VIEW_MOVECONTROLTIME, quintptr(t), 0);
    } else if (m_pPeriodStart && m_pPeriodFinish && pMainView) {
        qint64 tStart = m_pPeriodStart->m_time;
        qint64 tFinish = m_pPeriodFinish->m_time;
        if (m_bNewPeriod) {
            tStart = RoundToScaleUnit(tStart);
            tFinish = RoundToScaleUnit(tFinish);
        }
        PostWindowMessage(pMainView, WM_VIEW_MOVEPERIODTIME, quintptr(tStart), qintptr(tFinish));
    }
    if (point.y() >= GetScaleRows() * GetRowHeight()) {
        if (QWidget* pViewWindow = parentWidget()) {
            SendWindowMessage(pViewWindow, WM_VIEW_SHOWROW, quintptr(nSumRow), 0);
            SendWindowMessage(pViewWindow, WM_VIEW_SYNCROWS, 0, 0);
        }
    } else if (g_settings.bDrawMilestoneInCalendar && pMainView) {
        // Named by its id: a command or an undo may take the task away before the message
        // arrives, and another may then stand at its address.
        if (const CTask* pTask = HitMilestone(point))
            PostWindowMessage(pMainView, WM_VIEW_EDITTASK, quintptr(pTask->m_nId), 0);
    }
    CancelTracking();
    EndTracking();
}

void CCalendarCtrl::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    const QPoint point = pEvent->position().toPoint();
    CBase* pBase = GetBase();
    QObject* pMainView = GetMainView();
    if (pEvent->button() != Qt::LeftButton || !pBase || !pMainView || point.y() >= GetScaleRows() * GetRowHeight())
        return;
    const qint64 t = RoundToScaleUnit(GetScrollOrigin() + GetTimeOffsetAt(point.x()));
    if (g_settings.bDrawFinishTime && HitsLine(pBase->m_pLineFinish, point))
        PostWindowMessage(pMainView, WM_VIEW_MOVEFINISHTIME, quintptr(t), 0);
    else if (g_settings.bDrawStartTime && HitsLine(pBase->m_pLineStart, point))
        // The project, not its root's address: an undo may replace the root before the
        // message arrives.
        PostWindowMessage(pMainView, WM_VIEW_EDITPACK, 0, VIEW_EDITPACK_PROJECT);
    else if (g_settings.bDrawControlTime && HitsLine(pBase->m_pLineControl, point))
        PostWindowMessage(pMainView, WM_VIEW_MOVECONTROLTIME, quintptr(t), 0);
    else if (HitsPeriodLine(pBase->m_pLineSnippetStart, point))
        PostWindowMessage(pMainView, WM_VIEW_MOVEPERIODTIME, quintptr(t), qintptr(pBase->m_pLineSnippetFinish->m_time));
    else if (HitsPeriodLine(pBase->m_pLineSnippetFinish, point))
        PostWindowMessage(pMainView, WM_VIEW_MOVEPERIODTIME, quintptr(pBase->m_pLineSnippetStart->m_time), qintptr(t));
}

void CCalendarCtrl::CancelTracking()
{
    for (std::unique_ptr<CTimeLine>* pLine : {&m_pDragLine, &m_pPeriodStart, &m_pPeriodFinish}) {
        if (*pLine) {
            InvalidateHead(pLine->get());
            pLine->reset();
        }
    }
    setCursor(Qt::ArrowCursor);
}
