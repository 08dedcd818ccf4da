#include "views/GanttChartLayers.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/draw/DevicePixels.h"
#include "BaseCalss/draw/SavedDC.h"
#include "BaseCalss/draw/SerialRoutes.h"
#include "BaseCalss/draw/SerialStrokes.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ProgressLine.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"
#include "views/BaseCtrl.h"
#include "views/BaseListCtrl.h"
#include "views/LinkOverpaint.h"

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

CGanttChartLayers::CGanttChartLayers(CBaseCtrl& pane, CDC& dc, const QPoint& pointScroll, const QRect& rectClip,
                                     bool bEager)
    : m_pane(pane), m_pBase(pane.GetBase()), m_dc(dc), m_pointScroll(pointScroll), m_nViewType(pane.GetTypeCtrl()),
      m_tOrigin(pane.GetScrollOrigin()),
      m_rectModel(PixelToModelRect(rectClip, pointScroll, pane.GetScaleFactor(), pane.GetVerticalFactor())),
      m_rectShapes(
          WidenForShapes(m_rectModel, m_nViewType, pane.GetConfig() ? pane.GetConfig()->GetRowHeight(m_nViewType) : 1)),
      m_bEager(bEager),
      m_shapes(m_pBase ? m_pBase->m_pPack : nullptr, m_nViewType, m_rectShapes, m_tOrigin, pane.GetScaleFactor(),
               bEager)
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

void CGanttChartLayers::SetRoutes(CSerialRoutes* pRoutes)
{
    m_pRoutes = pRoutes;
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

RECT CGanttChartLayers::ToRect(const QRect& rect)
{
    // Right and bottom outside, as the painters take them.
    RECT r;
    r.left = rect.left();
    r.top = rect.top();
    r.right = rect.right() + 1;
    r.bottom = rect.bottom() + 1;
    return r;
}

void CGanttChartLayers::DrawNonWorkingTime()
{
    const CConfig* pConfig = m_pane.GetConfig();
    if (!pConfig)
        return;
    CCalendar::DrawNonWorkingTime(m_dc, m_pointScroll, ToRect(m_rectModel), *pConfig, m_pBase->GetControlConfig(false),
                                  m_nViewType, m_shapes.GetUsedRowCount(), m_tOrigin, m_pCalendar, true);
}

void CGanttChartLayers::DrawRowGrid()
{
    const CConfig* pConfig = m_pane.GetConfig();
    if (pConfig)
        DrawChartGrid(m_dc, m_pointScroll, m_rectModel, *pConfig, nullptr, m_nViewType, m_shapes.GetUsedRowCount());
}

void CGanttChartLayers::DrawCorridors()
{
    const RECT rect = ToRect(m_rectShapes);
    for (const CPack* pPack : m_shapes.GetCorridorPacks())
        pPack->DrawLabel(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin, true);
}

void CGanttChartLayers::DrawResourceExceptions()
{
    const CConfig* pConfig = m_pane.GetConfig();
    CResourceReference* pPool = m_pBase->m_pMainPack ? m_pBase->m_pMainPack->GetReference() : nullptr;
    if (!pConfig || !pPool)
        return;
    const RECT rect = ToRect(m_rectShapes);
    const bool bText = ViewSwitch(g_settings.bDrawHolidayType, m_nViewType);
    for (const CTask* pTask : m_shapes.GetTasks())
        pTask->DrawCalendarExeptions(m_dc, m_pointScroll, rect, *pConfig, m_nViewType, bText, m_tOrigin);
}

void CGanttChartLayers::DrawEmploymentLimits()
{
    const CConfig* pConfig = m_pane.GetConfig();
    CResourceReference* pPool = m_pBase->m_pMainPack ? m_pBase->m_pMainPack->GetReference() : nullptr;
    if (!pConfig || !pPool)
        return;
    const RECT rect = ToRect(m_rectShapes);
    for (const CTask* pTask : m_shapes.GetTasks()) {
        qint64 tWorkStart = 0;
        qint64 tWorkFinish = CShape::timeNoDate;
        for (const CResourceVirtual* pVirtual : pTask->GetResource().GetResourceVirtuals(typeResourceEmployee)) {
            tWorkStart = qMax(tWorkStart, pPool->GetWorkStartDate(typeResourceEmployee, pVirtual->GetId()));
            tWorkFinish = qMin(tWorkFinish, pPool->GetWorkFinishDate(typeResourceEmployee, pVirtual->GetId()));
        }
        const bool bSelected = m_pBase->m_pSelectShapes && m_pBase->m_pSelectShapes->Find(const_cast<CTask*>(pTask));
        CCalendar::DrawStopTime(m_dc, m_pointScroll, rect, *pConfig, m_nViewType, pTask->m_nRow, tWorkStart, tWorkFinish,
                                bSelected, m_tOrigin);
    }
}

void CGanttChartLayers::DrawPayments()
{
    const CResourceFilter* pFilter = m_pBase->GetFilter();
    const bool bLate = pFilter && pFilter->m_bLatePaymentCost;
    const RECT rect = ToRect(m_rectShapes);
    for (const CTask* pTask : m_shapes.GetTasks())
        pTask->DrawPayment(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin, bLate);
}

void CGanttChartLayers::DrawMilestoneLines()
{
    const RECT rect = ToRect(m_rectShapes);
    for (const CTask* pTask : m_shapes.GetTasks())
        pTask->DrawMilestoneLine(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin);
    // A milestone in a closed pack borrows its nearest listed ancestor's row for the call;
    // then those below the visible rows, whose lines run up through the clip.
    for (const auto* pList : {&m_shapes.GetHiddenMilestones(), &m_shapes.GetMilestonesBelow()}) {
        for (const CGanttChartShapes::SHiddenMilestone& hidden : *pList) {
            const qint32 nOwnRow = hidden.pTask->m_nRow;
            if (nOwnRow < 0)
                hidden.pTask->m_nRow = hidden.nRow;
            hidden.pTask->DrawMilestoneLine(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin);
            hidden.pTask->m_nRow = nOwnRow;
        }
    }
}

void CGanttChartLayers::DrawReserves()
{
    const RECT rect = ToRect(m_rectShapes);
    if (IsOneOf(m_nViewType, {2, 3, 14})) {
        for (const CPack* pPack : m_shapes.GetPacks())
            pPack->DrawReserve(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin);
    }
    for (const CTask* pTask : m_shapes.GetTasks())
        pTask->DrawReserve(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin);
}

void CGanttChartLayers::DrawVarianceBars(bool bBaseline)
{
    const RECT rect = ToRect(m_rectShapes);
    if (bBaseline) {
        for (const CPack* pPack : m_shapes.GetPlanPacks())
            pPack->DrawVarianceBar(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin, true);
        for (const CTask* pTask : m_shapes.GetPlanTasks())
            pTask->DrawVarianceBar(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin, true);
        return;
    }
    for (const CPack* pPack : m_shapes.GetPacks())
        pPack->DrawVarianceBar(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin, false);
    for (const CTask* pTask : m_shapes.GetTasks())
        pTask->DrawVarianceBar(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin, false);
}

void CGanttChartLayers::DrawLinks()
{
    const RECT rect = ToRect(m_rectShapes);
    const std::vector<CSerial*>& serials = m_shapes.GetSerials();
    if (m_bEager || !CLinkOverpaint::IsExact(m_dc)) {
        for (const CSerial* pSerial : serials)
            pSerial->Draw(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin);
    } else {
        std::vector<CSerialStrokes> strokes;
        strokes.reserve(serials.size());
        if (m_pRoutes) {
            m_pRoutes->BeginPaint(m_nViewType, m_tOrigin);
            QPoint arrRoute[CSerial::nMaxPoints];
            for (const CSerial* pSerial : serials) {
                const int nCount = m_pRoutes->GetPath(*pSerial, arrRoute);
                strokes.emplace_back(*pSerial, arrRoute, nCount, m_pointScroll, rect, m_nViewType, m_tOrigin);
            }
        } else {
            for (const CSerial* pSerial : serials)
                strokes.emplace_back(*pSerial, m_pointScroll, rect, m_nViewType, m_tOrigin);
        }
        // From the last painted to the first: which are painted over by those after them.
        // A link painted fills only the parts of its runs that later ones leave uncovered.
        std::vector<bool> covered(strokes.size(), false);
        std::vector<size_t> firstStart(strokes.size(), 0);
        std::vector<QRect> pieces;
        std::vector<int> starts;
        CLinkOverpaint overpaint;
        const QPoint pointOffset = CLinkOverpaint::GetDeviceOffset(m_dc);
        std::vector<QRect> runs;
        bool bOnlyRuns = false;
        for (size_t n = strokes.size(); n-- > 0;) {
            CLinkOverpaint::GetRuns(strokes[n], pointOffset, runs, bOnlyRuns);
            covered[n] = bOnlyRuns && overpaint.IsCovered(runs);
            if (covered[n]) {
                ++m_nLinksPaintedOver;
                continue;
            }
            firstStart[n] = starts.size();
            const size_t nPiecesBefore = pieces.size();
            overpaint.GetUncovered(strokes[n], pointOffset, pieces, starts);
            for (const QRect& run : runs)
                m_nRunPixelsPaintedOver += qint64(run.width()) * run.height();
            for (size_t k = nPiecesBefore; k < pieces.size(); ++k)
                m_nRunPixelsPaintedOver -= qint64(pieces[k].width()) * pieces[k].height();
            overpaint.Add(runs);
        }
        // The state is kept once around the links: each sets the pens and brushes it paints with.
        const CSavedDC saved(m_dc);
        CSerialStrokes::SPaintOptions options;
        options.bFillRuns = true;
        options.pPieces = pieces.data();
        options.bStateKept = true;
        options.pDeviceOffset = &pointOffset;
        CDevicePixels pixels(m_dc.GetPainter());
        options.pPixels = &pixels;
        for (size_t n = 0; n < strokes.size(); ++n) {
            if (covered[n])
                continue;
            options.pPieceStarts = starts.data() + firstStart[n];
            strokes[n].Paint(m_dc, options);
        }
    }
    for (const CIncompatibl* pGroup : m_shapes.GetIncompatibls())
        pGroup->Draw(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin);
}

void CGanttChartLayers::DrawVarianceValues()
{
    const CControlConfig* pLayout = m_pBase->m_pMainPack ? m_pBase->GetControlConfig(false) : nullptr;
    if (!pLayout)
        return;
    const RECT rect = ToRect(m_rectShapes);
    for (const CPack* pPack : m_shapes.GetPacks())
        pPack->DrawVarianceValues(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin, *pLayout, false);
    for (const CTask* pTask : m_shapes.GetTasks())
        pTask->DrawVarianceValues(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin, *pLayout, false);
    // Tasks of the baseline that the project no longer has.
    for (const CTask* pTask : m_shapes.GetRemovedPlanTasks())
        pTask->DrawVarianceValues(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin, *pLayout, true);
}

void CGanttChartLayers::DrawBars()
{
    const RECT rect = ToRect(m_rectShapes);
    CResourceFilter* pFilter = GetDisplayFilter();
    for (const CPack* pPack : m_shapes.GetPacks())
        pPack->Draw(m_dc, m_pointScroll, &rect, m_nViewType, m_tOrigin, pFilter);
    for (const CTask* pTask : m_shapes.GetTasks())
        pTask->Draw(m_dc, m_pointScroll, &rect, m_nViewType, m_tOrigin, pFilter);
    if (!g_settings.bDrawMilestoneInPack)
        return;
    for (const CGanttChartShapes::SHiddenMilestone& hidden : m_shapes.GetHiddenMilestones())
        hidden.pTask->DrawMilestoneInPack(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin);
}

void CGanttChartLayers::DrawFixTimes()
{
    const RECT rect = ToRect(m_rectShapes);
    for (const CTask* pTask : m_shapes.GetTasks())
        pTask->DrawFixTime(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin);
}

void CGanttChartLayers::DrawMissingLinks()
{
    const RECT rect = ToRect(m_rectShapes);
    for (const CTask* pTask : m_shapes.GetTasks())
        pTask->DrawMissingLinks(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin);
}

void CGanttChartLayers::DrawTexts()
{
    const RECT rect = ToRect(m_rectShapes);
    for (const CPack* pPack : m_shapes.GetPacks())
        pPack->DrawTexts(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin);
    for (const CTask* pTask : m_shapes.GetTasks())
        pTask->DrawTexts(m_dc, m_pointScroll, rect, m_nViewType, m_tOrigin);
}

void CGanttChartLayers::DrawProgressLine()
{
    const CConfig* pConfig = m_pane.GetConfig();
    if (!pConfig)
        return;
    m_pBase->m_pProgressLine->Draw(m_dc, m_pointScroll, ToRect(m_rectShapes), *pConfig, m_nViewType, m_tOrigin,
                                   GetProgressStatusDate());
}

void CGanttChartLayers::DrawSelection()
{
    const RECT rect = ToRect(m_rectShapes);
    for (const CShape* pShape : *m_pBase->m_pSelectShapes) {
        if (m_shapes.IsShapeVisible(pShape))
            pShape->DrawSelection(m_dc, m_pointScroll, &rect, m_nViewType, m_tOrigin);
    }
}
