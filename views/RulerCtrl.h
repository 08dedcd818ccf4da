#pragma once

// The value axis of the lower pane, left of the load chart (kind 10) or the cost chart
// (kind 11): ticks with their values, the legend of the chart's colours and, on request of
// its chart, the value grid across the chart. It follows its chart vertically and never
// scrolls horizontally.
//
// Units: y pixels from the top of the pane; a value v stands at y = H - v / scale, the scale
// (units per pixel) being the chart's. W and H are the pane base's m_nWidth and m_nHeight,
// set by the paint handler to the list width of the view and the height of the lower pane.
#include "foundation/ColorHls.h"
#include "foundation/WinRecords.h"
#include "views/BaseCtrl.h"

#include <QString>
#include <span>

class CConfig;

class CRulerCtrl : public CBaseCtrl
{
public:
    // One row of the legend: a line in the colour and a text from the resource module.
    struct SLegendEntry {
        COLORREF colour;
        unsigned nStringId;
    };
    static constexpr int nLegendEntries = 13;

    explicit CRulerCtrl(int nChartKind, QWidget* pParent = nullptr);
    ~CRulerCtrl() override;

    // Tick step: the first of 1, 2, 5, 10, 20, 50, ... that is greater than maximum / 10.
    void SetValueRange(double dMaximum, int nHeight) override;
    void Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip) override;
    // One horizontal line per tick value across the rectangle (model units: x seconds after
    // the time origin), with the pen Ruler.logpenNet; the scroll x is subtracted.
    void DrawValueGrid(CDC& dc, const QPoint& pointScroll, const RECT& rectModel, const CConfig& config) const;

    // The step for a maximum and the power of ten it reached (1 for steps 1, 2, 5; 10 for
    // 10, 20, 50; ...).
    static double ChooseTickStep(double dMaximum, double* pPower = nullptr);
    // Value per pixel of a chart nHeight pixels high: the first round value (roundValues
    // times a power of ten) above dMaximum fills 90 % of the height; dPrevious when the
    // chart has no height.
    static double ChooseScale(double dMaximum, int nHeight, double dPrevious, std::span<const double> roundValues);
    // The legend table: colour (from the settings) and text id of an entry 0-12.
    static SLegendEntry GetLegendEntry(int nEntry);
    // The text id of the resource-kind title for a lower-pane chart type (0 for none).
    static unsigned GetTitleStringId(int nChartType);

    // The legend entries shown, first to last; false when none.
    bool GetLegendRange(int& nFirst, int& nLast) const;
    // Whether the title row is written above the legend.
    bool HasTitle() const;

    void SetScale(double dScale) { m_dScale = dScale; }
    double GetScale() const { return m_dScale; }
    double GetTickStep() const { return m_dStep; }
    void SetUnitText(const QString& strUnit) { m_strUnit = strUnit; }
    const QString& GetUnitText() const { return m_strUnit; }
    // The label of a tick value.
    QString FormatTick(double dValue) const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    // Whether the legend belongs on this ruler now (list not folded, full list width, the
    // view window's lower-left pane).
    bool IsLegendShown() const;

    QString m_strUnit;
    double m_dScale = 1.0;
    double m_dStep = 1.0;
};
