#include "controls/VelmoraxTreeCtrl.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

CVelmoraxTreeCtrl::CVelmoraxTreeCtrl(QWidget* pParent) : QTreeWidget(pParent), CMessageWnd(this)
{
    setDragEnabled(false);
    setHeaderHidden(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

CVelmoraxTreeCtrl::~CVelmoraxTreeCtrl()
{
    delete m_pDragImage;
}

bool CVelmoraxTreeCtrl::IsInvalidTarget(const QTreeWidgetItem* pDragged, const QTreeWidgetItem* pTarget)
{
    if (!pDragged || !pTarget)
        return true;
    if (pTarget == pDragged || pTarget == pDragged->parent())
        return true;
    for (const QTreeWidgetItem* p = pTarget->parent(); p; p = p->parent()) {
        if (p == pDragged)
            return true;
    }
    return false;
}

bool CVelmoraxTreeCtrl::BeginDrag(QTreeWidgetItem* pItem, const QPoint& point)
{
    // A root item cannot be dragged.
    if (!pItem || !pItem->parent() || m_bDragging)
        return false;
    // The picture is taken with a copy of the font without antialiasing, then the tree's own
    // font is set back.
    const QFont fontOwn = font();
    QFont fontPlain = fontOwn;
    fontPlain.setStyleStrategy(QFont::NoAntialias);
    setFont(fontPlain);
    const QRect rectItem = visualItemRect(pItem);
    const QPixmap picture = viewport()->grab(rectItem);
    setFont(fontOwn);
    if (picture.isNull())
        return false;
    m_pDragImage = new QLabel(viewport());
    m_pDragImage->setPixmap(picture);
    m_pDragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pDragImage->resize(picture.size());
    m_pointHotSpot = point - rectItem.topLeft();
    m_pDragImage->move(point - m_pointHotSpot);
    m_pDragImage->show();
    grabMouse();
    m_pDragItem = pItem;
    m_bDragging = true;
    m_pointLast = point;
    return true;
}

void CVelmoraxTreeCtrl::SetDropHighlight(QTreeWidgetItem* pItem)
{
    if (pItem == m_pDropHighlight)
        return;
    if (m_pDragImage)
        m_pDragImage->hide();
    m_pDropHighlight = pItem;
    viewport()->update();
    if (m_pDragImage && m_bDragging)
        m_pDragImage->show();
}

void CVelmoraxTreeCtrl::DragMove(const QPoint& point)
{
    if (!m_bDragging)
        return;
    m_pointLast = point;
    KillTimer(nDragTimer);
    if (m_pDragImage)
        m_pDragImage->move(point - m_pointHotSpot);
    QTreeWidgetItem* pItem = itemAt(point);
    SetDropHighlight(pItem);
    const bool bCollapsedParent = pItem && pItem->childCount() > 0 && !pItem->isExpanded();
    if (InTopZone(point) || InBottomZone(point) || bCollapsedParent)
        SetTimer(nDragTimer, nHoverDelayMs);
}

void CVelmoraxTreeCtrl::OnTimer(unsigned nId)
{
    if (nId == nDragTimer && m_bDragging) {
        SetTimer(nDragTimer, nScrollIntervalMs);
        const int nTopRow = verticalScrollBar()->value();
        if (InTopZone(m_pointLast))
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else if (InBottomZone(m_pointLast))
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        else
            return;
        if (verticalScrollBar()->value() == nTopRow)
            KillTimer(nDragTimer);
        else
            SetDropHighlight(itemAt(m_pointLast));
        return;
    }
    CMessageWnd::OnTimer(nId);
}

void CVelmoraxTreeCtrl::EndDrag()
{
    KillTimer(nDragTimer);
    m_bDragging = false;
    releaseMouse();
    SetDropHighlight(nullptr);
    delete m_pDragImage;
    m_pDragImage = nullptr;
}

void CVelmoraxTreeCtrl::DragDrop(const QPoint& point)
{
    if (!m_bDragging)
        return;
    EndDrag();
    QTreeWidgetItem* pTarget = itemAt(point);
    if (!pTarget)
        return;
    if (IsInvalidTarget(m_pDragItem, pTarget)) {
        QApplication::beep();
        return;
    }
    if (QObject* pParent = parent())
        PostWindowMessage(pParent, WM_TREE_DROP, quintptr(pTarget), qintptr(m_pDragItem));
    m_pDragItem = nullptr;
}

bool CVelmoraxTreeCtrl::event(QEvent* pEvent)
{
    return DispatchWindowEvent(pEvent) || QTreeWidget::event(pEvent);
}

void CVelmoraxTreeCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    QTreeWidget::mousePressEvent(pEvent);
    if (pEvent->button() == Qt::LeftButton) {
        m_pointPress = pEvent->position().toPoint();
        m_pPressItem = itemAt(m_pointPress);
    }
}

void CVelmoraxTreeCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint point = pEvent->position().toPoint();
    if (m_bDragging) {
        DragMove(point);
        return;
    }
    if ((pEvent->buttons() & Qt::LeftButton) && m_pPressItem &&
        (point - m_pointPress).manhattanLength() >= QApplication::startDragDistance()) {
        QTreeWidgetItem* pItem = m_pPressItem;
        m_pPressItem = nullptr;
        if (BeginDrag(pItem, m_pointPress)) {
            DragMove(point);
            return;
        }
    }
    QTreeWidget::mouseMoveEvent(pEvent);
}

void CVelmoraxTreeCtrl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    m_pPressItem = nullptr;
    if (m_bDragging && pEvent->button() == Qt::LeftButton) {
        DragDrop(pEvent->position().toPoint());
        return;
    }
    QTreeWidget::mouseReleaseEvent(pEvent);
}

void CVelmoraxTreeCtrl::drawRow(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_pDropHighlight && itemFromIndex(index) == m_pDropHighlight) {
        QStyleOptionViewItem optionHighlight(option);
        optionHighlight.state |= QStyle::State_Selected;
        QTreeWidget::drawRow(pPainter, optionHighlight, index);
        return;
    }
    QTreeWidget::drawRow(pPainter, option, index);
}
