#pragma once

// The network pane of the PERT view (view type 0): the project as boxes on a grid, packs
// that are open shown as the corridors (horizontal bands) that hold their children. It
// paints in five layers through the model's painters:
//   1 the corridor lines of every shown pack (across the visible width)
//   2 (the clip is widened by the box sizes, so boxes centred just outside still draw)
//   3 links and incompatibility groups (when the view's link switch is on)
//   4 the boxes: closed packs, then tasks
//   5 the selection marks (not on a printer): a frame round a task's or closed pack's box,
//     a frame across the chart round an open pack's corridor
// Both axes are network units: model = (int)((pixel + scroll) x f), f = 1 / display scale.
//
// The editing gestures come from the model panes' base. A pressed box is moved live: the
// working copy follows the pointer (never below 0 in x or y), only the old and the new box
// are repainted, and the release snaps the copy to the grid and posts 1060 with the new
// position when it differs from the box's own.
#include "views/ModelCtrl.h"

#include <QRect>

class CNetworkShapes;
class CResourceFilter;

class CPertCtrl : public CModelCtrl
{
public:
    static constexpr unsigned nMsgMoveShapePRT = 1060;
    static constexpr int nLayers = 5;

    explicit CPertCtrl(QWidget* pParent = nullptr);
    ~CPertCtrl() override;

    // Paints the layers for the clip rectangle (client pixels at the scroll position).
    void Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip) override;
    // One layer (1-5) with the lists of this paint; R is the clip in network units.
    void DrawLayer(int nLayer, CDC& dc, const QPoint& pointScroll, const CNetworkShapes& shapes, QRect& R) const;
    // The pixel size that reaches past every box and corridor by one grid step.
    QSize GetScrollExtent(bool bWithMargin) const override;
    void CancelTracking() override;

    // The clip widened by the largest box sizes (layer 2).
    static QRect WidenForBoxes(const QRect& rectModel);
    // The box of a shape (rectangle kind 0) in client pixels at the current scroll position.
    QRect BoxPixelRect(const CShape& shape) const;
    // The display filter of the view (saved view, resource views or task views).
    CResourceFilter* GetDisplayFilter() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void OnArmedMove(const QPoint& point) override;
    void LiveMove(const QPoint& point) override;
    void ReleaseMove() override;

private:
    // The pressed shape in the model: the hit task, else the hit pack.
    const CShape* GetPressedShape() const;
};
