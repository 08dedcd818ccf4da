#include "controls/VelmoraxThemeManager.h"

#include "controls/VelmoraxDockSeparatorStyle.h"

#include "foundation/DC.h"
#include "platform/ui/ThemeMetrics.h"

#include <QMainWindow>
#include <QPainter>

CVelmoraxThemeManager::CVelmoraxThemeManager() = default;

CVelmoraxThemeManager::~CVelmoraxThemeManager() = default;

QColor CVelmoraxThemeManager::GetSplitterColour()
{
    return CDC::ToQColor(CThemeMetrics::GetThemeColour(CThemeMetrics::colourSplitter));
}

void CVelmoraxThemeManager::Apply(QMainWindow* pFrame) const
{
    if (!pFrame)
        return;
    // A style of the frame's own rather than a style sheet: a sheet on the frame would put every
    // window inside it under the sheet's style, polished and painted through its rules.
    auto* pStyle = new CVelmoraxDockSeparatorStyle(nDockingSliderWidth, GetSplitterColour());
    pStyle->setParent(pFrame);
    QStyle* pPrevious = pFrame->style();
    pFrame->setStyle(pStyle);
    if (dynamic_cast<CVelmoraxDockSeparatorStyle*>(pPrevious) && pPrevious->parent() == pFrame)
        delete pPrevious;
}

void CVelmoraxThemeManager::DrawDockingSlider(QPainter* pPainter, const QRect& rect) const
{
    pPainter->fillRect(rect, GetSplitterColour());
}
