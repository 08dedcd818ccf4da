#include "controls/DragEditListCtrl.h"

#include <QApplication>
#include <QMouseEvent>

CDragEditListCtrl::CDragEditListCtrl(QWidget* pParent) : CVelmoraxListCtrlExt(pParent) {}

CDragEditListCtrl::~CDragEditListCtrl() = default;

void CDragEditListCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton) {
        CVelmoraxListCtrlExt::mousePressEvent(pEvent);
        return;
    }
    // The list view's own rules first: select the pressed row and take the focus.
    const QPoint point = pEvent->position().toPoint() + viewport()->geometry().topLeft();
    const int nRow = HitTest(point);
    if (nRow >= 0)
        SetSelectedItem(nRow);
    setFocus(Qt::MouseFocusReason);
    m_pointPress = pEvent->position().toPoint();
    m_nDragRow = nRow;
    m_bDragStarted = false;
    // Then the list's own left-button handling.
    CVelmoraxListCtrlExt::mousePressEvent(pEvent);
}

void CDragEditListCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (m_nDragRow >= 0 && !m_bDragStarted && (pEvent->buttons() & Qt::LeftButton) &&
        (pEvent->position().toPoint() - m_pointPress).manhattanLength() >= QApplication::startDragDistance()) {
        m_bDragStarted = true;
        Notify(LVN_BEGINDRAG);
        return;
    }
    CVelmoraxListCtrlExt::mouseMoveEvent(pEvent);
}

void CDragEditListCtrl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton) {
        m_nDragRow = -1;
        m_bDragStarted = false;
    }
    CVelmoraxListCtrlExt::mouseReleaseEvent(pEvent);
}
