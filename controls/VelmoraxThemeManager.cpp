#include "controls/VelmoraxThemeManager.h"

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
    pFrame->setStyleSheet(pFrame->styleSheet() + QStringLiteral("\nQMainWindow::separator { width: %1px; height: %1px; "
                                                                "background: %2; }")
                                                     .arg(nDockingSliderWidth)
                                                     .arg(GetSplitterColour().name()));
}

void CVelmoraxThemeManager::DrawDockingSlider(QPainter* pPainter, const QRect& rect) const
{
    pPainter->fillRect(rect, GetSplitterColour());
}
