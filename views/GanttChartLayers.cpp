#include "views/GanttChartLayers.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ProgressLine.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"
#include "views/BaseCtrl.h"

#include <limits>

namespace
{
bool IsOneOf(int nValue, std::initializer_list<int> values)
{
    for (int n : values) {
        if (n == nValue)
            return true;
    }
    return false;
}

int ClampToInt(double d)
{
    return int(qBound(double(std::numeric_limits<int>::min()), d, double(std::numeric_limits<int>::max())));
}

int ViewSwitch(const bool (&arrFlags)[CSettings::nViewTypes], int nViewType)
{
    return nViewType >= 0 && nViewType < CSettings::nViewTypes && arrFlags[nViewType];
}
} // namespace

CGanttChartLayers::CGanttChartLayers(CBaseCtrl& pane, CDC& dc, const QPoint& pointScroll, const QRect& rectClip)
    : m_pane(pane), m_pBase(pane.GetBase()), m_dc(dc), m_pointScroll(pointScroll), m_nViewType(pane.GetTypeCtrl()),
      m_tOrigin(pane.GetScrollOrigin()),
      m_rectModel(PixelToModelRect(rectClip, pointScroll, pane.GetScaleFactor(), pane.GetVerticalFactor())),
      m_rectShapes(
          WidenForShapes(m_rectModel, m_nViewType, pane.GetConfig() ? pane.GetConfig()->GetRowHeight(m_nViewType) : 1)),
      m_shapes(m_pBase ? m_pBase->m_pPack : nullptr, m_nViewType, m_rectShapes, m_tOrigin, pane.GetScaleFactor())
{
    CPack* pFilterPack = m_pBase ? m_pBase->m_pPack : nullptr;
    CResourceReference* pPool = pFilterPack ? pFilterPack->GetReference() : nullptr;
    if (pPool)
        m_pCalendar = pPool->GetCalendar(pFilterPack->GetCalendarId(true), 1, 6, 0);
}

QRect CGanttChartLayers::PixelToModelRect(const QRect& rectPixel, const QPoint& pointScroll, double h, double v)
{
    const int nLeft = ClampToInt((double(rectPixel.left()) + pointScroll.x()) * h);
    const int nTop = ClampToInt((double(rectPixel.top()) + pointScroll.y()) * v);
    const int nRight = ClampToInt((double(rectPixel.right()) + 1 + pointScroll.x()) * h);
    const int nBottom = ClampToInt((double(rectPixel.bottom()) + 1 + pointScroll.y()) * v);
    return QRect(QPoint(nLeft, nTop), QPoint(nRight - 1, nBottom - 1));
}

QRect CGanttChartLayers::WidenForShapes(const QRect& rectModel, int nViewType, int nRowHeight)
{
    int nAbove = 0;
    int nBelow = 0;
    if (nViewType == 1) {
        nAbove = 1 + qMax(g_settings.Task.nGNTV2, g_settings.Pack.nGNTV2);
        nBelow = 1 + qMax(g_settings.Task.nGNTV1, g_settings.Pack.nGNTV1);
    } else
        nAbove = nBelow = 1 + nRowHeight / 3;
    return rectModel.adjusted(0, -nAbove, 0, nBelow);
}

CResourceFilter* CGanttChartLayers::GetDisplayFilter() const
{
    if (!m_pBase)
        return nullptr;
    return m_nViewType == 14 ? m_pBase->m_pFilterAdd : m_pBase->GetFilter();
}

qint64 CGanttChartLayers::GetProgressStatusDate() const
{
    const CPack* pMain = m_pBase ? m_pBase->m_pMainPack : nullptr;
    if (!pMain)
        return 0;
    const CPack* pParent = pMain->m_pParent;
    if (pParent && !pParent->m_bPortfolio && !pParent->m_bCombine) {
        const CPack* pProject = pMain->GetProject();
        if (pProject)
            return pProject->m_timeStatus;
    }
    return pMain->m_timeStatus;
}

bool CGanttChartLayers::IsLayerShown(int nLayer) const
{
    const int v = m_nViewType;
    if (!m_pBase)
        return false;
    switch (nLayer) {
    case 1:
        return m_pCalendar != nullptr;
    case 2:
        return IsOneOf(v, {2, 3, 14, 16, 17});
    case 3:
        return true;
    case 5:
        return v == 1;
    case 6:
        return IsOneOf(v, {2, 14}) && g_settings.Calendar.bDrawHoliday;
    case 7:
        return IsOneOf(v, {2, 14});
    case 8: {
        if (v != 2)
            return false;
        const CControlConfig* pLayout = m_pBase->m_pMainPack ? m_pBase->GetControlConfig(false) : nullptr;
        const CResourceFilter* pFilter = m_pBase->GetFilter();
        return pLayout && pLayout->m_typeControlAdd == 11 && pFilter &&
               (pFilter->m_bPaymentCost || pFilter->m_bLatePaymentCost);
    }
    case 9:
        return g_settings.bDrawMilestoneInCalendar && IsOneOf(v, {2, 3, 14});
    case 10:
        return ViewSwitch(g_settings.bDrawReserve, v);
    case 11:
    case 13:
        return v == 3;
    case 12:
        return ViewSwitch(g_settings.bDrawConnect, v);
    case 14:
        return v == 16 || v == 17;
    case 15:
        return IsOneOf(v, {1, 2, 14});
    case 16:
        return IsOneOf(v, {2, 14});
    case 17:
        return IsOneOf(v, {2, 14}) && ViewSwitch(g_settings.bDrawConnect, v);
    case 18:
        return ViewSwitch(g_settings.bDrawText, v) && IsOneOf(v, {2, 3, 14});
    case 19:
        return v == 3 && (g_settings.bDrawProgressStart || g_settings.bDrawProgressFinish) &&
               m_pBase->m_pProgressLine != nullptr;
    case 20:
        return !m_dc.IsPrinting() && g_settings.bDrawSelectBorder && IsOneOf(v, {2, 3, 14}) &&
               m_pBase->m_pSelectShapes != nullptr;
    default:
        // Layer 4 widens the clip (done once, before the lists are built); it draws nothing.
        return false;
    }
}

void CGanttChartLayers::Draw()
{
    for (int nLayer = 1; nLayer <= nLayers; ++nLayer)
        DrawLayer(nLayer);
}

void CGanttChartLayers::DrawLayer(int nLayer)
{
    if (!IsLayerShown(nLayer))
        return;
    switch (nLayer) {
    case 1:
        DrawNonWorkingTime();
        break;
    case 2:
        DrawRowGrid();
        break;
    case 3:
        m_pane.DrawTimeMarkers(m_dc, m_pointScroll, m_rectModel.left(), qint64(m_rectModel.right()) + 1, m_tOrigin);
        break;
    case 5:
        DrawCorridors();
        break;
    case 6:
        DrawResourceExceptions();
        break;
    case 7:
        DrawEmploymentLimits();
        break;
    case 8:
        DrawPayments();
        break;
    case 9:
        DrawMilestoneLines();
        break;
    case 10:
        DrawReserves();
        break;
    case 11:
        DrawVarianceBars(true);
        break;
    case 12:
        DrawLinks();
        break;
    case 13:
        DrawVarianceBars(false);
        break;
    case 14:
        DrawVarianceValues();
        break;
    case 15:
        DrawBars();
        break;
    case 16:
        DrawFixTimes();
        break;
    case 17:
        DrawMissingLinks();
        break;
    case 18:
        DrawTexts();
        break;
    case 19:
        DrawProgressLine();
        break;
    case 20:
        DrawSelection();
        break;
    default:
        break;
    }
}

// --- the layers ---

void CGanttChartLayers::DrawNonWorkingTime() {}
void CGanttChartLayers::DrawRowGrid() {}
void CGanttChartLayers::DrawCorridors() {}
void CGanttChartLayers::DrawResourceExceptions() {}
void CGanttChartLayers::DrawEmploymentLimits() {}
void CGanttChartLayers::DrawPayments() {}
void CGanttChartLayers::DrawMilestoneLines() {}
void CGanttChartLayers::DrawReserves() {}
void CGanttChartLayers::DrawVarianceBars(bool) {}
void CGanttChartLayers::DrawLinks() {}
void CGanttChartLayers::DrawVarianceValues() {}
void CGanttChartLayers::DrawBars() {}
void CGanttChartLayers::DrawFixTimes() {}
void CGanttChartLayers::DrawMissingLinks() {}
void CGanttChartLayers::DrawTexts() {}
void CGanttChartLayers::DrawProgressLine() {}
void CGanttChartLayers::DrawSelection() {}
