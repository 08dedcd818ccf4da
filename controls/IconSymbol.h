#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// The pictures the program draws itself for images without a fitting freedesktop icon: Gantt
// bars, network boxes, curves, completion pies, outline levels, tree boxes, tick boxes. Each is
// drawn in vectors into any square, so it is as sharp at 144 dpi as at 96.
class CIconSymbol
{
public:
    // From the table's text "name[:value]" (without the leading '@'); an unknown name gives
    // an invalid symbol.
    static CIconSymbol FromText(const QString& strText);

    bool IsValid() const { return m_kind != kindNone; }
    // Whether the symbol takes its colour from the image list's own picture (colour marks).
    bool IsSampledColour() const { return m_kind == kindColour; }
    // Whether the image list's own picture is kept (a picture without letters).
    bool IsOwnPicture() const { return m_kind == kindPicture; }
    // Draws into rect; colourAccent is the image's colour (the badge's or the mark's).
    void Paint(QPainter* pPainter, const QRectF& rect, const QColor& colourAccent, bool bDisabled) const;

private:
    enum EKind {
        kindNone,
        kindGantt,
        kindNetwork,
        kindGanttNetwork,
        kindCapacity,
        kindLoadCurve,
        kindCostCurve,
        kindVariance,
        kindPie,
        kindOutline,
        kindProgress,
        kindSplitBar,
        kindNewTask,
        kindNewPack,
        kindFunnel,
        kindFit,
        kindBaseline,
        kindColumns,
        kindLogo,
        kindTreePlus,
        kindTreeMinus,
        kindColour,
        kindCheck,
        kindPicture,
    };
    EKind m_kind = kindNone;
    int m_nValue = 0;
};
