#include "views/RulerCtrl.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/draw/SavedDC.h"
#include "foundation/DC.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/ShadedLine.h"
#include "views/BaseWnd.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace
{
// Far more ticks than any pane can show: a bound for the walks over the tick values.
constexpr int nMaxTicks = 100000;
} // namespace

CRulerCtrl::CRulerCtrl(int nChartKind, QWidget* pParent) : CBaseCtrl(nChartKind, pParent) {}

CRulerCtrl::~CRulerCtrl() = default;

double CRulerCtrl::ChooseTickStep(double dMaximum, double* pPower)
{
    const double dLimit = dMaximum / 10.0;
    double dPower = 1.0;
    // 1, 2, 5 times the powers of ten from 10^0 upward.
    for (int i = 0; i < 40; ++i, dPower *= 10.0) {
        for (const double d : {1.0, 2.0, 5.0}) {
            if (d * dPower > dLimit) {
                if (pPower)
                    *pPower = dPower;
                return d * dPower;
            }
        }
    }
    if (pPower)
        *pPower = dPower;
    return dPower;
}

void CRulerCtrl::SetValueRange(double dMaximum, int)
{
    m_dStep = ChooseTickStep(dMaximum);
}

CRulerCtrl::SLegendEntry CRulerCtrl::GetLegendEntry(int nEntry)
{
    switch (nEntry) {
    case 0:
        return {0xff0000, 26012};
    case 1:
        return {g_settings.colorrefCostPlan, 26010};
    case 2:
        return {g_settings.colorrefCostFact, 26011};
    case 3:
    case 5:
        return {g_settings.colorrefChartDemand, 26013};
    case 4:
    case 7:
    case 12:
        return {g_settings.colorrefChartAll, 26018};
    case 6:
    case 9:
        return {g_settings.colorrefChartHiring, 26017};
    case 8:
        return {g_settings.colorrefChartDemand, 26015};
    case 10:
        return {g_settings.colorrefChartOverflow, 26016};
    case 11:
        return {g_settings.colorrefChartOffer, 26014};
    default:
        return {0, 0};
    }
}

unsigned CRulerCtrl::GetTitleStringId(int nChartType)
{
    switch (nChartType) {
    case 4:
    case 12:
        return 26420;
    case 5:
        return 26421;
    case 6:
        return 26422;
    case 7:
        return 26423;
    case 8:
    case 13:
        return 26424;
    case 9:
        return 26425;
    default:
        return 0;
    }
}

bool CRulerCtrl::GetLegendRange(int& nFirst, int& nLast) const
{
    nFirst = nLast = -1;
    const CBase* pBase = GetBase();
    const auto* pWnd = dynamic_cast<const CBaseWnd*>(parentWidget());
    if (!pBase || !pWnd || pWnd->GetLowerLeftCtrl() != this)
        return false;
    const int nKind = GetTypeCtrl();
    if (nKind == 11) {
        nFirst = 0;
        nLast = 2;
        return true;
    }
    if (nKind != 10)
        return false;
    const int nView = pBase->GetControl();
    const bool bAll = pBase->IsChartAllVisible();
    const auto range = [&](int a, int b, bool bWithAll) {
        nFirst = a;
        nLast = bWithAll ? b + 1 : b;
    };
    switch (nView) {
    case 12:
    case 13:
        range(8, 11, bAll);
        break;
    case 4:
    case 5:
    case 8:
        range(3, 3, bAll);
        break;
    case 6:
    case 9:
        range(5, 6, bAll);
        break;
    case 1:
    case 2: {
        const CControlConfig* pAdd = pBase->m_pMainPack ? pBase->GetControlConfig(true) : nullptr;
        const int nChart = pAdd ? pAdd->m_typeChartCtrl : -1;
        const bool bDrawAll = g_settings.bDrawChartAll;
        if (nChart == 4 || nChart == 5 || nChart == 8)
            range(3, 3, bDrawAll);
        else
            range(5, 6, bDrawAll);
        break;
    }
    default:
        nFirst = nLast = 0;
        break;
    }
    return true;
}

bool CRulerCtrl::HasTitle() const
{
    const CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pMainPack)
        return false;
    const CControlConfig* pLayout = pBase->GetControlConfig(false);
    const int nView = pBase->GetControl();
    return pLayout && pLayout->m_typeControlAdd == 10 && (nView == 1 || nView == 2);
}

bool CRulerCtrl::IsLegendShown() const
{
    const CBase* pBase = GetBase();
    const auto* pWnd = dynamic_cast<const CBaseWnd*>(parentWidget());
    if (!pBase || !pBase->m_pMainPack || !pWnd)
        return false;
    const CBaseCtrl* pList = pWnd->GetLeftCtrl();
    if (pList && pList->IsFolded())
        return false;
    const CControlConfig* pLayout = pBase->GetControlConfig(false);
    return pLayout && m_nWidth == pLayout->m_nWidthLeft;
}

QString CRulerCtrl::FormatTick(double dValue) const
{
    return FormatTwoDecimals(dValue, {}, true) + QLatin1Char(' ') + m_strUnit;
}

void CRulerCtrl::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    painter.fillRect(pEvent->rect(), Qt::white);
    const CBase* pBase = GetBase();
    const CControlConfig* pLayout = pBase && pBase->m_pMainPack ? pBase->GetControlConfig(false) : nullptr;
    m_nWidth = pLayout ? pLayout->m_nWidthLeft : width();
    m_nHeight = height();
    CDC dc(&painter);
    Draw(dc, QPoint(0, GetScrollPosition().y()), pEvent->rect());
}

void CRulerCtrl::Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip)
{
    CSavedDC saved(dc);
    const double dScale = GetDisplayScale();
    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, 0));
    LOGFONTW font = g_settings.Ruler.logfont;
    font.lfHeight = int(font.lfHeight * dScale);
    dc.SelectFont(font);
    dc.SetTextColor(g_settings.Ruler.colorrefFont);
    dc.SetBkMode(TRANSPARENT);
    const int h = dc.GetTextExtent(QStringLiteral("1234567890")).height() / 2;
    const int W = m_nWidth;
    const int H = m_nHeight;
    const int sx = pointScroll.x();
    const int sy = pointScroll.y();

    // Ticks: a label is written only when its band lies wholly above the previous one.
    if (m_dScale > 0 && m_dStep > 0) {
        int nPreviousTop = H - h;
        for (int k = 1; k <= nMaxTicks; ++k) {
            const double v = k * m_dStep;
            const int y = int(H - v / m_dScale);
            if (y + h < nPreviousTop && y - h - sy >= rectClip.top()) {
                dc.MoveTo(QPoint(qMax(0, W - 5) - sx, y - sy));
                dc.LineTo(QPoint(W - sx, y - sy));
                QRect rectText(QPoint(0 - sx, y - h - sy), QPoint(W - 7 - sx - 1, y + h - sy - 1));
                dc.DrawText(FormatTick(v), rectText, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
                nPreviousTop = y - h;
            }
            if (y <= 0)
                break;
        }
    }

    if (!IsLegendShown())
        return;
    int nFirst = -1;
    int nLast = -1;
    if (!GetLegendRange(nFirst, nLast))
        return;
    const int nRow = int(20 * dScale);
    int y = rectClip.bottom() + 1 - 20;
    for (int i = nFirst; i <= nLast; ++i, y -= nRow) {
        const SLegendEntry entry = GetLegendEntry(i);
        DrawShadedLine(dc, QPoint(int(10 * dScale), y), QPoint(int(33 * dScale), y), entry.colour, g_settings.bDraw3D);
        QRect rectText(QPoint(int(40 * dScale), y - nRow / 2), QPoint(W - 1, y + nRow / 2 - 1));
        dc.DrawText(LoadResourceString(entry.nStringId), rectText,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    if (HasTitle()) {
        const CControlConfig* pAdd = GetBase()->GetControlConfig(true);
        const unsigned nTitle = pAdd ? GetTitleStringId(pAdd->m_typeChartCtrl) : 0;
        if (nTitle != 0) {
            QRect rectText(QPoint(10, y - nRow / 2), QPoint(W - 1, y + nRow / 2 - 1));
            dc.DrawText(LoadResourceString(nTitle), rectText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
}

void CRulerCtrl::DrawValueGrid(CDC& dc, const QPoint& pointScroll, const RECT& rectModel, const CConfig& config) const
{
    if (m_dScale <= 0 || m_dStep <= 0)
        return;
    CSavedDC saved(dc);
    LOGPEN pen = g_settings.Ruler.logpenNet;
    pen.lopnWidth.x = 1;
    dc.SelectPen(pen);
    const double s = CConfig::GetSecondsPerPixel(config.GetScalePosTime());
    const int x1 = int(rectModel.left / s) - pointScroll.x();
    const int x2 = int(rectModel.right / s) - pointScroll.x();
    for (int k = 1; k <= nMaxTicks; ++k) {
        const int y = int(rectModel.bottom - k * m_dStep / m_dScale);
        dc.MoveTo(QPoint(x1, y));
        dc.LineTo(QPoint(x2, y));
        if (y <= 0)
            break;
    }
}

double CRulerCtrl::ChooseScale(double dMaximum, int nHeight, double dPrevious, std::span<const double> roundValues)
{
    if (nHeight <= 0)
        return dPrevious;
    double dScale = dMaximum / (nHeight * 0.9);
    double dPower = 1.0;
    bool bFound = false;
    for (int i = 0; i <= 9 && !bFound; ++i, dPower *= 10.0) {
        for (const double v : roundValues) {
            if (v * dPower > dMaximum) {
                dScale = v * dPower / (nHeight * 0.9);
                bFound = true;
                break;
            }
        }
    }
    return dScale == 0 ? 0.01 : dScale;
}
