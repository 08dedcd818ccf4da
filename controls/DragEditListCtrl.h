#pragma once

// The typed list whose rows can be dragged: a left press first selects the row under the
// pointer and takes the focus (the list view's own rules), then the list's own left-button
// handling runs (edit cell, LVEN_LBUTTONDOWN). While the button stays down and the pointer
// moves the system's drag distance away from the press, the parent is told once that a row
// drag begins (LVN_BEGINDRAG, as WM_COMMAND from the list); the parent runs the drag.
#include "controls/VelmoraxListCtrlExt.h"

class CDragEditListCtrl : public CVelmoraxListCtrlExt
{
public:
    // The notification code as the low word of WM_COMMAND's wParam (LVN_FIRST - 9).
    static constexpr int LVN_BEGINDRAG = 0xFF93;

    explicit CDragEditListCtrl(QWidget* pParent = nullptr);
    ~CDragEditListCtrl() override;

    // The row a drag begins with (the row pressed), -1 while no press is held.
    int GetDragRow() const { return m_nDragRow; }
    bool IsDragStarted() const { return m_bDragStarted; }

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    QPoint m_pointPress;
    int m_nDragRow = -1;
    bool m_bDragStarted = false;
};
