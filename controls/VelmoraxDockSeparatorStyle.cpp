#include "controls/VelmoraxDockSeparatorStyle.h"

#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace
{
// A style of its own of the application's kind: the proxy owns its base, so it cannot be the
// application's instance. Without a known name the proxy picks the platform's default.
QStyle* BaseStyle()
{
    const QStyle* pApplication = QApplication::style();
    return pApplication ? QStyleFactory::create(pApplication->name()) : nullptr;
}

bool IsMainWindow(const QWidget* pWidget)
{
    return qobject_cast<const QMainWindow*>(pWidget) != nullptr;
}
} // namespace

CVelmoraxDockSeparatorStyle::CVelmoraxDockSeparatorStyle(int nWidth, const QColor& colour)
    : QProxyStyle(BaseStyle()), m_nWidth(nWidth), m_colour(colour)
{
}

int CVelmoraxDockSeparatorStyle::pixelMetric(PixelMetric metric, const QStyleOption* pOption,
                                             const QWidget* pWidget) const
{
    if (metric == PM_DockWidgetSeparatorExtent && IsMainWindow(pWidget))
        return m_nWidth;
    return QProxyStyle::pixelMetric(metric, pOption, pWidget);
}

void CVelmoraxDockSeparatorStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* pOption,
                                                QPainter* pPainter, const QWidget* pWidget) const
{
    if (element == PE_IndicatorDockWidgetResizeHandle && pOption && IsMainWindow(pWidget)) {
        pPainter->fillRect(pOption->rect, m_colour);
        return;
    }
    QProxyStyle::drawPrimitive(element, pOption, pPainter, pWidget);
}
