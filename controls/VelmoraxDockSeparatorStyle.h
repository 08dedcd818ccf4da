#pragma once

// The frame's style: the application's style with the docking sliders of a main window (the
// bars between its docked panes and the central window) a given width both ways and filled
// with one colour, hovered, pressed or not. Everything else, the frame's children included,
// is the application's style as it stands.
#include <QColor>
#include <QProxyStyle>

class CVelmoraxDockSeparatorStyle : public QProxyStyle
{
public:
    CVelmoraxDockSeparatorStyle(int nWidth, const QColor& colour);

    int GetWidth() const { return m_nWidth; }
    QColor GetColour() const { return m_colour; }

    int pixelMetric(PixelMetric metric, const QStyleOption* pOption = nullptr,
                    const QWidget* pWidget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* pOption, QPainter* pPainter,
                       const QWidget* pWidget = nullptr) const override;

private:
    int m_nWidth;
    QColor m_colour;
};
