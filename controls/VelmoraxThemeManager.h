#pragma once

// The program's visual theme: docking sliders (the bars between docked panes) are 3 pixels
// wide and filled with the splitter colour; everything else is the platform style's.
#include <QColor>

class QMainWindow;
class QPainter;
class QRect;

class CVelmoraxThemeManager
{
public:
    static constexpr int nDockingSliderWidth = 3;

    CVelmoraxThemeManager();
    ~CVelmoraxThemeManager();

    // The splitter colour the sliders are filled with.
    static QColor GetSplitterColour();
    // Applies the sliders' width and colour to a frame's docking separators: the frame gets a
    // style of its own (owned by the frame) that changes nothing else.
    void Apply(QMainWindow* pFrame) const;
    // Draws one docking slider; the painter's brush and pen are left as they were.
    void DrawDockingSlider(QPainter* pPainter, const QRect& rect) const;
};
