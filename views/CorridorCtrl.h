#pragma once

// The corridor pane left of the PERT chart (view type 0) and of the Gantt network chart
// (view type 1). It draws each shown pack's corridor: the band's edges, the open/close
// button and the caption; a press on a button opens or closes the pack (posted 1100, 1101),
// a click in a corridor selects its pack (the view window clears the old selection, 1070)
// and opens its properties (1047), a click elsewhere shows the project information (1039).
// It scrolls vertically with the chart and never horizontally.
//
// Units: x client pixels; y the chart's model units, (int)((pixel + scroll) x f) with the
// chart's vertical factor f and scroll position. The packs are the sub-packs of the filter
// pack and everything below them in outline order; hit tests walk them from the last to the
// first, so of nested corridors a left click finds the innermost, a right click keeps the
// outermost.
#include "views/BaseCtrl.h"

#include <memory>
#include <vector>

class QMenu;
class CPack;

class CCorridorCtrl : public CBaseCtrl
{
public:
    static constexpr int nCursorCorridor = 15850;
    static constexpr unsigned nImageList = 15208;
    enum EMode { modeNone = 0, modeSelected = 10 };

    explicit CCorridorCtrl(int nViewType, QWidget* pParent = nullptr);
    ~CCorridorCtrl() override;

    void InvalidateSelection() override;
    void DrawSelection() override;
    void Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip) override;

    // The shown packs in outline order.
    std::vector<CPack*> CollectPacks() const;
    // A client point as the pane's hit tests take it (x pixels, y model units).
    QPoint ClientToModel(const QPoint& point) const;
    // The pack whose open/close button holds the point (model point), null for none.
    CPack* HitButton(const QPoint& pointModel) const;
    // The pack whose corridor holds the point: the innermost (bInnermost) or the outermost.
    CPack* HitCorridor(const QPoint& pointModel, bool bInnermost) const;
    // The cursor under a client point: 0 the system arrow, 15850 a corridor, -1 the pane's.
    int GetCursorIdAt(const QPoint& point) const;
    // The selection rectangle of a pack's corridor in client pixels, as invalidated.
    QRect SelectionPixelRect(const CPack& pack) const;
    int GetMode() const { return m_nMode; }
    // The menu the last right click opened (null for none).
    QMenu* GetShownMenu() const { return GetShownContextMenu(); }
    // Gives the corridor painter its open and closed images (the image resource's first two)
    // unless it has them already.
    static void LoadCorridorIcons();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    // The pack whose corridor the right click hit.
    CPaneContextMenu::SHits GetContextMenuHits() const override;

private:
    // The time origin handed to the painters: 0 in the PERT, the chart's in view type 1.
    qint64 GetPainterOrigin() const;
    bool IsGanttRows() const { return GetTypeCtrl() == 1; }
    void SetHitPack(const CPack* pPack);
    void Post(unsigned nMessage, quintptr wParam);

    QPoint m_pointPressModel;
    int m_nMode = modeNone;
};
