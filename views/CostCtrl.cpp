#include "views/CostCtrl.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/draw/SavedDC.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/DC.h"
#include "foundation/Geometry.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/ShadedLine.h"
#include "views/RulerCtrl.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void MoveVertically(RECT& rect, int nTop)
{
    const int h = rect.bottom - rect.top;
    rect.top = nTop;
    rect.bottom = nTop + h;
}

// The value of the cumulative curve at t between two points (linear).
double Interpolate(qint64 t0, double v0, qint64 t1, double v1, qint64 t)
{
    if (t1 == t0)
        return v1;
    return v0 + (v1 - v0) * double(t - t0) / double(t1 - t0);
}

int ClampPixel(double x)
{
    return int(qBound(-1.0e9, x, 1.0e9));
}

QString FormatLabel(unsigned nId, const QString& strValue)
{
    QString strFormat = LoadResourceString(nId);
    // The format's single argument is the value text; the text is never read as a format.
    const qsizetype i = strFormat.indexOf(QLatin1String("%s"));
    if (i < 0)
        return strFormat;
    return strFormat.left(i) + strValue + strFormat.mid(i + 2);
}
} // namespace

// --- labels ---

void CCostCtrl::CArrayText::RemoveDuplicates()
{
    for (qsizetype i = GetSize() - 1; i > 0; --i) {
        const CText& label = GetAt(i);
        for (qsizetype j = 0; j < i; ++j) {
            const CText& earlier = GetAt(j);
            if (earlier.m_x == label.m_x && earlier.m_y == label.m_y && earlier.m_strText == label.m_strText) {
                RemoveAt(i);
                break;
            }
        }
    }
}

void CCostCtrl::CArrayText::Arrange(int nBottom)
{
    Sort();
    const qsizetype n = GetSize();
    for (qsizetype i = 0; i < n; ++i) {
        for (qsizetype j = i + 1; j < n; ++j) {
            const RECT& ri = ElementAt(i).m_rect;
            RECT& rj = ElementAt(j).m_rect;
            if (!Overlap(ri, rj))
                continue;
            MoveVertically(rj, ri.bottom);
            if (rj.bottom > nBottom)
                MoveVertically(rj, nBottom - (rj.bottom - rj.top));
        }
    }
    for (qsizetype c = n - 1; c >= 1; --c) {
        for (qsizetype i = c - 1; i >= 0; --i) {
            const RECT& rc = ElementAt(c).m_rect;
            RECT& ri = ElementAt(i).m_rect;
            if (Overlap(ri, rc))
                MoveVertically(ri, rc.top - (ri.bottom - ri.top));
        }
    }
}

// --- the pane ---

CCostCtrl::CCostCtrl(QWidget* pParent) : CBaseCtrl(11, pParent) {}

CCostCtrl::~CCostCtrl()
{
    for (CResourceCosts& curve : m_curves)
        curve.RemoveAllDelete();
}

void CCostCtrl::MakeCategoryFilter(int nCategory, const CResourceFilter& view, CResourceFilter& filter)
{
    filter = view;
    const auto kinds = [&filter](std::initializer_list<int> list, int nValue) {
        for (const int nKind : list)
            filter.SelectAll(nKind, nValue);
    };
    switch (nCategory) {
    case 0:
        kinds({0, 1, 2, 3, 4, 5}, 1);
        filter.m_bExtraCost = 1;
        filter.m_bPaymentCost = filter.m_bLatePaymentCost = 0;
        break;
    case 1:
        kinds({0, 1, 2, 3, 4, 5}, 0);
        filter.m_bPaymentCost = filter.m_bLatePaymentCost = 0;
        break;
    case 2:
        kinds({3, 4, 5}, 0);
        filter.m_bExtraCost = filter.m_bPaymentCost = filter.m_bLatePaymentCost = 0;
        break;
    case 3:
        kinds({0, 1, 2, 4, 5}, 0);
        filter.m_bExtraCost = filter.m_bPaymentCost = filter.m_bLatePaymentCost = 0;
        break;
    case 4:
        kinds({0, 1, 2, 3}, 0);
        filter.m_bExtraCost = filter.m_bPaymentCost = filter.m_bLatePaymentCost = 0;
        break;
    case 5:
        filter.m_bPaymentCost = filter.m_bLatePaymentCost = 0;
        break;
    case 6:
        kinds({0, 1, 2, 3, 4, 5}, 0);
        filter.m_bExtraCost = filter.m_bLatePaymentCost = 0;
        break;
    case 7:
        kinds({0, 1, 2, 3, 4, 5}, 0);
        filter.m_bExtraCost = filter.m_bPaymentCost = 0;
        break;
    default:
        break;
    }
    filter.SetDirty();
}

unsigned CCostCtrl::GetLabelStringId(int nSeries, bool bEqual)
{
    const int k = nSeries % 8;
    const bool bActual = nSeries >= 8;
    if (k < 6)
        return unsigned(bEqual ? 25992 + k : (bActual ? 25986 : 25980) + k);
    const int nPay = k - 6;
    return unsigned(bEqual ? 26084 + nPay : (bActual ? 26082 : 26080) + nPay);
}

void CCostCtrl::Reload()
{
    CBase* pBase = GetBase();
    CMainFrameLink* pFrame = GetMainFrameLink();
    std::unique_ptr<CDocumentProgress> pProgress = pFrame ? pFrame->CreateProgressBar() : nullptr;
    for (CResourceCosts& curve : m_curves)
        curve.RemoveAllDelete();
    CPack* pFilterPack = pBase ? pBase->m_pPack : nullptr;
    const CResourceFilter* pView = pBase ? pBase->GetFilter() : nullptr;
    if (pFilterPack && pView) {
        qint64 tFrom = 0;
        qint64 tTo = 0;
        if (pBase->m_pSnippet && pBase->m_pSnippet[0] != 0 && pBase->m_pSnippet[1] != 0) {
            tFrom = pBase->m_pSnippet[0];
            tTo = pBase->m_pSnippet[1];
        }
        const bool bWindow = tFrom != 0 && tTo != 0;
        const qint64 tLastFinish = pFilterPack->GetLastFinishTime();
        CShapes planned;
        if (pFilterPack == pBase->m_pMainPack) {
            CTasks tasks;
            pFilterPack->GetPlanTasks(tasks);
            for (CTask* pTask : tasks)
                planned.AddTail(pTask);
        }
        CShapes actual;
        {
            CTasks tasks;
            pFilterPack->GetAllTasks(tasks);
            for (CTask* pTask : tasks)
                actual.AddTail(pTask);
        }
        const auto build = [&](CResourceCosts& curve, const CShapes& shapes, const CResourceFilter& filter) {
            const int nStart = pProgress ? pProgress->GetPos() : 0;
            curve.Build(pProgress.get(), std::min(100, nStart + 6), shapes, filter, tFrom, tTo);
            if (pProgress)
                pProgress->SetPos(std::min(100, nStart + 6));
            if (!bWindow)
                curve.ExtendTo(tLastFinish);
        };
        for (int k = 0; k < 8; ++k) {
            CResourceFilter filter;
            MakeCategoryFilter(k, *pView, filter);
            if (!planned.IsEmpty())
                build(m_curves[k], planned, filter);
            build(m_curves[k + 8], actual, filter);
        }
    }
    if (pProgress) {
        pProgress->SetPos(100);
        pProgress->Close();
    }
    // The baseline has no payments of its own.
    m_curves[6].RemoveAllDelete();
    m_curves[7].RemoveAllDelete();
}

double CCostCtrl::GetValueRange() const
{
    double dMax = 1.0;
    for (const CResourceCosts& curve : m_curves)
        dMax = std::max(dMax, curve.m_dMax);
    return dMax;
}

double CCostCtrl::ChooseScale(double dMaximum, int nHeight, double dPrevious)
{
    static constexpr double arrV[] = {5, 10, 15, 20, 25, 30, 40, 50, 60, 70, 80, 90};
    return CRulerCtrl::ChooseScale(dMaximum, nHeight, dPrevious, arrV);
}

void CCostCtrl::SetValueRange(double dMaximum, int nHeight)
{
    m_dScale = ChooseScale(dMaximum, nHeight, m_dScale);
    if (m_pRuler) {
        m_pRuler->SetScale(m_dScale);
        m_pRuler->SetUnitText(g_settings.Editor.strCostMetric + QLatin1Char(' '));
        m_pRuler->SetContextMenuIndex(GetContextMenuIndex());
    }
}

void CCostCtrl::paintEvent(QPaintEvent*)
{
    // The chart fills its background with the calendar's shading and white steps itself.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    CDC dc(&painter);
    Draw(dc, GetScrollPosition(), rect());
}

void CCostCtrl::Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip)
{
    CBase* pBase = GetBase();
    const CConfig* pConfig = GetConfig();
    m_lastLabels.RemoveAll();
    if (!pBase || !pBase->m_pMainPack || !pConfig || m_dScale <= 0)
        return;
    CSavedDC saved(dc);
    const double s = GetZoomSecondsPerPixel(pConfig->GetScalePosTime());
    const qint64 tOrigin = GetScrollOrigin();
    const bool bPrinting = dc.IsPrinting();
    const int nBottom = rectClip.bottom() + 1;
    const int nTop = rectClip.top();
    const QString strUnit = g_settings.Editor.strCostMetric;
    const auto xOf = [&](qint64 t) { return ClampPixel(double(t - tOrigin) / s - pointScroll.x()); };
    const auto yOf = [&](double v) { return nBottom - int(std::min(v / m_dScale, 1.0e9)); };
    const auto valueText = [&](double v) { return FormatTwoDecimals(v, strUnit, true); };

    // 1-3: the drawn series, their colours and end labels.
    bool arrDrawn[nSeries];
    for (int i = 0; i < nSeries; ++i)
        arrDrawn[i] = m_curves[i].m_dMax != 0;
    COLORREF arrColour[nSeries];
    const COLORREF colourShadow = CDC::FromQColor(QGuiApplication::palette().color(QPalette::Dark));
    for (int i = 0; i < nSeries; ++i) {
        const int k = i % 8;
        arrColour[i] = k >= 6 ? 0xff0000 : (i < 8 ? g_settings.colorrefCostPlan : g_settings.colorrefCostFact);
    }
    for (const int nGroup : {0, 8}) {
        for (int k = 1; k <= 5; ++k) {
            if (m_curves[nGroup + k].m_dMax != 0)
                arrColour[nGroup] = colourShadow;
        }
    }
    bool arrLabel[nSeries];
    bool arrEqual[nSeries] = {};
    for (int i = 0; i < nSeries; ++i) {
        arrLabel[i] = m_curves[i].m_dMax != 0;
        if (i % 8 == 5 && arrLabel[i]) {
            for (int j = i - 5; j < i; ++j) {
                if (m_curves[j].m_dMax == m_curves[i].m_dMax)
                    arrLabel[i] = false;
            }
        }
    }
    for (int k = 0; k < 8; ++k) {
        const CResourceCosts& plan = m_curves[k];
        const CResourceCosts& fact = m_curves[k + 8];
        if (arrLabel[k] && arrLabel[k + 8] && plan.m_dMax == fact.m_dMax && !plan.IsEmpty() && !fact.IsEmpty() &&
            plan.GetTail()->m_tTime == fact.GetTail()->m_tTime) {
            arrLabel[k] = false;
            arrEqual[k + 8] = true;
        }
    }

    // 4-5: font and background.
    LOGFONTW font = g_settings.Ruler.logfont;
    font.lfHeight = int(font.lfHeight * GetDisplayScale());
    dc.SelectFont(font);
    dc.SetTextColor(g_settings.Ruler.colorrefFont);
    dc.SetBkMode(TRANSPARENT);
    RECT rectModel;
    rectModel.left = int(qBound(-2.0e9, (double(pointScroll.x()) + rectClip.left()) * s, 2.0e9));
    rectModel.right = int(qBound(-2.0e9, (double(pointScroll.x()) + rectClip.right() + 1) * s, 2.0e9));
    rectModel.top = rectClip.top();
    rectModel.bottom = nBottom;
    CPack* pPack = pBase->m_pPack;
    CResourceReference* pPool = pPack ? pPack->GetReference() : nullptr;
    const CCalendar* pCalendar = pPool ? pPool->GetCalendar(pPack->GetCalendarId(true), 1, 6, 0) : nullptr;
    CCalendar::DrawNonWorkingTime(dc, pointScroll, rectModel, *pConfig, pBase->GetControlConfig(false), 11, 0, tOrigin,
                                  pCalendar, true);
    if (g_settings.bDrawRulerMap && m_pRuler)
        m_pRuler->DrawValueGrid(dc, pointScroll, rectModel, *pConfig);
    DrawTimeMarkers(dc, pointScroll, rectModel.left, rectModel.right, tOrigin);

    // 6: payment steps.
    CArrayRisk risks;
    for (const int i : {14, 15}) {
        const CResourceCosts& curve = m_curves[i];
        qint64 tPrevious = 0;
        double dPrevious = 0;
        for (POSITION position = curve.GetHeadPosition(); position;) {
            const CResourceCost* pPoint = curve.GetNext(position);
            if (pPoint->m_tTime != tPrevious && pPoint->m_dValue != dPrevious) {
                CRisk risk;
                risk.m_time = pPoint->m_tTime;
                risk.m_dPayment = pPoint->m_dValue;
                risk.m_bPaymentRising = position != nullptr && pPoint->m_dValue != curve.m_dMax;
                risks.Add(risk);
            }
            tPrevious = pPoint->m_tTime;
            dPrevious = pPoint->m_dValue;
        }
    }

    // 7: the curves.
    CArrayText labels;
    const auto addLabel = [&labels](int nKind, int x, int y, const QString& strText) {
        CText label;
        label.m_nKind = nKind;
        label.m_x = x;
        label.m_y = y;
        label.m_strText = strText;
        labels.Add(label);
    };
    const qint64 tControl = pBase->m_pLineControl ? pBase->m_pLineControl->m_time : 0;
    const QRect rectPane(rectClip.left(), nTop, rectClip.width(), nBottom - nTop);
    for (int i = 0; i < nSeries; ++i) {
        if (!arrDrawn[i])
            continue;
        const CResourceCosts& curve = m_curves[i];
        QPoint pointPrevious(0, nBottom);
        qint64 tPrevious = std::numeric_limits<qint64>::min();
        double dPrevious = 0;
        for (POSITION position = curve.GetHeadPosition(); position;) {
            const CResourceCost* pPoint = curve.GetNext(position);
            const bool bLast = position == nullptr;
            QPoint a = pointPrevious;
            QPoint b(xOf(pPoint->m_tTime), yOf(pPoint->m_dValue));
            const QPoint pointEnd = b;
            // Segments wholly left of the pane are not drawn.
            bool bVisible = a.x() >= rectPane.left() - 2 || b.x() >= rectPane.left() - 2;
            if (bVisible && b.x() > rectPane.right() + 2)
                bVisible = ClipLineToRect(rectPane, a, b);
            if (bVisible) {
                const bool bNarrow = std::abs(b.x() - a.x()) <= 1;
                if (a.y() == b.y())
                    b.rx() += 2;
                if (bNarrow)
                    b.ry() -= 2;
                else if (b.y() == nBottom)
                    b.ry() -= 1;
                if (bNarrow)
                    a.rx() += 1;
                if (a.y() == nBottom)
                    a.ry() -= 1;
                DrawShadedLine(dc, a, b, arrColour[i], true);
            }
            if (tControl >= tPrevious && tControl < pPoint->m_tTime &&
                tPrevious != std::numeric_limits<qint64>::min()) {
                const double v = Interpolate(tPrevious, dPrevious, pPoint->m_tTime, pPoint->m_dValue, tControl);
                if (v > 0)
                    addLabel(0, xOf(tControl), yOf(v), valueText(v));
            }
            if (i == 8) {
                for (qsizetype r = 0; r < risks.GetSize(); ++r) {
                    CRisk& risk = risks.ElementAt(r);
                    if (risk.m_time >= tPrevious && risk.m_time < pPoint->m_tTime) {
                        risk.m_dTotal =
                            tPrevious == std::numeric_limits<qint64>::min()
                                ? 0
                                : Interpolate(tPrevious, dPrevious, pPoint->m_tTime, pPoint->m_dValue, risk.m_time);
                        risk.m_bTotalRising = !bLast && pPoint->m_dValue != curve.m_dMax;
                    }
                }
            }
            pointPrevious = pointEnd;
            tPrevious = pPoint->m_tTime;
            dPrevious = pPoint->m_dValue;
        }
        if (arrLabel[i] && !curve.IsEmpty()) {
            const CResourceCost* pLast = curve.GetTail();
            addLabel(1, xOf(pLast->m_tTime), yOf(pLast->m_dValue),
                     FormatLabel(GetLabelStringId(i, arrEqual[i]), valueText(pLast->m_dValue)));
        }
    }

    // 8: payment lines.
    {
        CSavedDC savedPen(dc);
        dc.SelectPen(g_settings.logpenPayment);
        const bool bGantt = pBase->GetControl() == 2;
        for (qsizetype r = 0; r < risks.GetSize(); ++r) {
            const CRisk& risk = risks[r];
            if (risk.m_dPayment == 0)
                continue;
            const int x = xOf(risk.m_time);
            const int y1 = yOf(risk.m_dTotal);
            const int y2 = yOf(risk.m_dPayment);
            if (bGantt || (risk.m_dTotal != 0 && y1 < y2)) {
                dc.MoveTo(QPoint(x, y2));
                dc.LineTo(QPoint(x, bGantt ? nTop : y1));
            }
            if (risk.m_bTotalRising)
                addLabel(0, x, y1, valueText(risk.m_dTotal));
            if (risk.m_bPaymentRising)
                addLabel(1, x, y2, valueText(risk.m_dPayment));
        }
    }

    // 9-10: duplicates, then the labels' rectangles.
    labels.RemoveDuplicates();
    for (qsizetype n = 0; n < labels.GetSize(); ++n) {
        CText& label = labels.ElementAt(n);
        const QSize size = dc.GetTextExtent(label.m_strText);
        const int cx = size.width();
        const int cy = size.height();
        if (label.m_nKind == 0 && label.m_x - cx - cy / 2 + pointScroll.x() > 0) {
            label.m_rect.right = label.m_x - cy / 2;
            label.m_rect.left = label.m_rect.right - cx;
        } else {
            label.m_rect.left = label.m_x + cy / 2;
            label.m_rect.right = label.m_rect.left + cx;
        }
        label.m_rect.bottom = label.m_y;
        label.m_rect.top = label.m_y - cy;
        if (label.m_rect.top < 0)
            MoveVertically(label.m_rect, 0);
    }

    // 11: arranged and written.
    labels.Arrange(nBottom);
    for (qsizetype n = 0; n < labels.GetSize(); ++n) {
        const CText& label = labels[n];
        if (!g_settings.bDraw3D) {
            dc.FillSolidRect(QRect(label.m_x - 2, label.m_y - 2, 5, 5), 0x0000ff);
        } else {
            const int nLow = bPrinting ? 2 : 3;
            const QPoint corners[4] = {QPoint(label.m_x - 2, label.m_y - 2), QPoint(label.m_x + 2, label.m_y - 2),
                                       QPoint(label.m_x + 2, label.m_y + nLow),
                                       QPoint(label.m_x - 2, label.m_y + nLow)};
            FillQuadGradient(dc, corners);
        }
        dc.TextOut(QPoint(label.m_rect.left, label.m_rect.top), label.m_strText);
    }
    for (qsizetype n = 0; n < labels.GetSize(); ++n)
        m_lastLabels.Add(labels[n]);
}
