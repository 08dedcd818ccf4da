#pragma once

// A splitter bar of a view window: index 0 between the list and the chart (moves along x),
// 1 between the upper and the lower part (moves along y), 2 the lower list splitter (always
// locked). A drag sends 1139 at the press and 1140 at the release (wParam 0, lParam the
// index) and, whenever the pointer leaves the bar's own pixels, 1031 with the signed
// distance (wParam) and the index; the view window moves the bar by laying out again, so
// the bar follows the pointer in steps. A locked bar keeps the default cursor and sends
// nothing. Owned by its view window.
#include "views/WndEx.h"

class CSplitterCtrl : public CWndEx
{
public:
    static constexpr unsigned nCursorVertical = 15800;   // index 0
    static constexpr unsigned nCursorHorizontal = 15805; // the other indexes

    explicit CSplitterCtrl(QWidget* pParent = nullptr);
    ~CSplitterCtrl() override;

    void SetIndex(int nIndex);
    int GetIndex() const { return m_nIndex; }
    void SetLocked(bool bLocked);
    bool IsLocked() const { return m_bLocked; }
    bool IsDragging() const { return m_bDragging; }
    // The resource id of the cursor shown over the bar; 0 for the default cursor.
    unsigned GetCursorId() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;

private:
    void UpdateCursor();

    bool m_bDragging = false;
    bool m_bLocked = false;
    int m_nIndex = 0;
};
