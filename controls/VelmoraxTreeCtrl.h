#pragma once

// The folder tree with drag and drop: any item but a root may be dragged with the left
// button; its picture follows the pointer, the item under the pointer is highlighted as
// the drop target, and holding the pointer within 10 pixels of the top or bottom edge
// scrolls one line every 200 ms (the first step after 500 ms) until the end is reached.
// A drop onto another item posts 1241 to the parent (wParam the target item, lParam the
// dragged item); a drop onto the dragged item itself, its parent or an item below it only
// beeps. The tree owns its drag picture from the drag's start to the drop.
#include "platform/ui/MessageWnd.h"

#include <QPixmap>
#include <QTreeWidget>

class QLabel;

constexpr unsigned WM_TREE_DROP = 1241; // WM_USER + 217

class CVelmoraxTreeCtrl : public QTreeWidget, public CMessageWnd
{
public:
    static constexpr unsigned nDragTimer = 1;
    static constexpr int nHoverDelayMs = 500;
    static constexpr int nEdgeZone = 10;
    static constexpr int nScrollIntervalMs = 200;

    explicit CVelmoraxTreeCtrl(QWidget* pParent = nullptr);
    ~CVelmoraxTreeCtrl() override;

    bool IsDragging() const { return m_bDragging; }
    QTreeWidgetItem* GetDraggedItem() const { return m_pDragItem; }
    QTreeWidgetItem* GetDropHighlight() const { return m_pDropHighlight; }
    // Whether a drop of the dragged item onto the target is refused.
    static bool IsInvalidTarget(const QTreeWidgetItem* pDragged, const QTreeWidgetItem* pTarget);
    // Drag steps at viewport points (the mouse handlers call them).
    bool BeginDrag(QTreeWidgetItem* pItem, const QPoint& point);
    void DragMove(const QPoint& point);
    void DragDrop(const QPoint& point);

    void OnTimer(unsigned nId) override;
    // The posted drop, by its pointers.
    static QTreeWidgetItem* ItemOf(quintptr nParam) { return reinterpret_cast<QTreeWidgetItem*>(nParam); }

protected:
    bool event(QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void drawRow(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void SetDropHighlight(QTreeWidgetItem* pItem);
    void EndDrag();
    bool InTopZone(const QPoint& point) const { return point.y() < nEdgeZone; }
    bool InBottomZone(const QPoint& point) const { return point.y() >= viewport()->height() - nEdgeZone; }

    bool m_bDragging = false;
    QTreeWidgetItem* m_pDragItem = nullptr;
    QTreeWidgetItem* m_pDropHighlight = nullptr;
    QLabel* m_pDragImage = nullptr;
    QPoint m_pointHotSpot;
    QPoint m_pointPress;
    QPoint m_pointLast;
    QTreeWidgetItem* m_pPressItem = nullptr;
};
