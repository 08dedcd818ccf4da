// The labels around a bar of the Gantt chart and the resource tables.
#include "BaseCalss/model/Shape.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/draw/ChartGeometry.h"
#include "BaseCalss/draw/LabelLayout.h"
#include "BaseCalss/draw/SavedDC.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <vector>

namespace
{
bool IsLabelView(int nViewType)
{
    return (nViewType >= 2 && nViewType <= 9) || nViewType == 12 || nViewType == 13 || nViewType == 14 ||
           nViewType == 16 || nViewType == 17;
}

// Both rectangles (right and bottom outside) share an area, not just an edge.
bool OverlapsStrictly(const QRect& a, const QRect& b)
{
    return a.left() < b.left() + b.width() && b.left() < a.left() + a.width() && a.top() < b.top() + b.height() &&
           b.top() < a.top() + a.height();
}

// The shapes that share the shape's row: in the Gantt views the shape and its sub items.
std::vector<const CShape*> RowShapes(const CShape& shape, int nViewType)
{
    std::vector<const CShape*> vecShapes;
    if (nViewType == 2 || nViewType == 14) {
        CShapes listShapes;
        try {
            // Lists the group without changing a shape.
            const_cast<CShape&>(shape).GetWithSubItems(listShapes);
            for (const CShape* pShape : listShapes)
                vecShapes.push_back(pShape);
        } catch (const std::exception&) {
            // A shape outside its parent's children (a tree being edited) labels alone.
            vecShapes.clear();
        }
    }
    if (vecShapes.empty())
        vecShapes.push_back(&shape);
    return vecShapes;
}
} // namespace

void CShape::DrawTexts(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const
{
    const CShape& shape = *this;
    const CConfig* pConfig = GetConfig();
    if (m_nRow < 0 || !IsLabelView(nViewType) || !pConfig)
        return;
    const CChartGeometry geometry(pConfig, nViewType, tOrigin, pointScroll);
    const int nBandTop = geometry.GetRowTop(m_nRow);
    const int nBandBottom = nBandTop + geometry.GetRowHeight() + 1;
    if (nBandTop >= rectClip.bottom || nBandBottom <= rectClip.top)
        return;

    // The row's shapes, sorted by start before the label at position 0 and then by finish
    // before the one at position 2, are made when a label has a text.
    std::vector<const CShape*> vecRow;
    bool bRowMade = false;
    int nSorted = -1;
    const int x1 = geometry.TimeToPixel(shape.m_timeStart);
    const int x2 = geometry.TimeToPixel(shape.GetLastFinishTime());
    const int nTop = nBandTop - pointScroll.y();
    const int nBottom = nBandBottom - pointScroll.y();
    const int g = pConfig->GetRowHeight(2);
    const bool bMilestone = shape.m_timeStart == shape.m_timeFinish;
    const int d = bMilestone ? shape.GetMilestoneSize(nViewType) : 0;
    const CPack* pProject = shape.GetProject();
    const COLORREF colourText =
        pProject && pProject->m_bReadOnly ? g_settings.colorrefProjectFill : shape.GetColorrefFontOut();

    for (int i = 0; i < CShape::nTextPositions; ++i) {
        const QString strTemplate = shape.GetTextPosition(i, false);
        if (strTemplate.isEmpty())
            continue;
        const QString strText = shape.ExpandPlaceholders(strTemplate, false).trimmed();
        if (strText.isEmpty())
            continue;
        if (!bRowMade) {
            vecRow = RowShapes(shape, nViewType);
            bRowMade = true;
        }
        for (const int nSort : {0, 2}) {
            if (nSort > i || nSort <= nSorted)
                continue;
            const bool bByStart = nSort == 0;
            std::stable_sort(vecRow.begin(), vecRow.end(), [bByStart](const CShape* a, const CShape* b) {
                return bByStart ? a->m_timeStart < b->m_timeStart : a->m_timeFinish < b->m_timeFinish;
            });
            nSorted = nSort;
        }

        CSavedDC saved(dc);
        LOGFONTW font = shape.GetLogfontOut();
        font.lfHeight = CLabelLayout::LimitFontHeight(i, font.lfHeight, g);
        dc.SelectFont(font);
        dc.SetTextColor(colourText);
        dc.SetBkMode(TRANSPARENT);
        QRect rectLabel = CLabelLayout::GetLabelRect(i, dc.GetTextExtent(strText), x1, x2, nTop, nBottom, d);

        const bool bLeft = CLabelLayout::IsLeftPosition(i);
        const bool bAtEdge = i == 4 || (bLeft ? vecRow.front() == &shape : vecRow.back() == &shape);
        if (!bAtEdge) {
            // The label widened to reach its own bar must not cover another bar of the row.
            QRect rectTest = rectLabel;
            if (bLeft)
                rectTest.setWidth(x2 - rectTest.left());
            else
                rectTest.setLeft(x1);
            const bool bCovers = std::any_of(vecRow.begin(), vecRow.end(), [&](const CShape* pOther) {
                if (pOther == &shape)
                    return false;
                RECT rectOther;
                pOther->GetRect(rectOther, nViewType, nRectWhole, tOrigin, false);
                return OverlapsStrictly(rectTest, geometry.ModelToPixel(rectOther));
            });
            if (bCovers)
                continue;
        }
        dc.DrawText(strText, rectLabel, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
}
