#include "views/SplitterCtrl.h"

#include "foundation/DC.h"
#include "controls/ResourceCursor.h"
#include "platform/ui/ThemeMetrics.h"
#include "views/ViewMessages.h"

#include <QMouseEvent>
#include <QPainter>

CSplitterCtrl::CSplitterCtrl(QWidget* pParent) : CWndEx(pParent)
{
    UpdateCursor();
}

CSplitterCtrl::~CSplitterCtrl() = default;

void CSplitterCtrl::SetIndex(int nIndex)
{
    m_nIndex = nIndex;
    UpdateCursor();
}

void CSplitterCtrl::SetLocked(bool bLocked)
{
    m_bLocked = bLocked;
    UpdateCursor();
}

unsigned CSplitterCtrl::GetCursorId() const
{
    if (m_bLocked)
        return 0;
    return m_nIndex == 0 ? nCursorVertical : nCursorHorizontal;
}

void CSplitterCtrl::UpdateCursor()
{
    const unsigned nCursor = GetCursorId();
    if (nCursor == 0)
        unsetCursor();
    else if (HasResourceCursor(nCursor))
        setCursor(LoadResourceCursor(nCursor));
    else
        setCursor(m_nIndex == 0 ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void CSplitterCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), CDC::ToQColor(CThemeMetrics::GetThemeColour(CThemeMetrics::colourSplitter)));
}

void CSplitterCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    if (m_bLocked || pEvent->button() != Qt::LeftButton)
        return;
    m_bDragging = true;
    grabMouse();
    if (QWidget* pParent = parentWidget())
        SendWindowMessage(pParent, WM_VIEW_SPLITTERSTART, 0, m_nIndex);
}

void CSplitterCtrl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (m_bLocked || pEvent->button() != Qt::LeftButton)
        return;
    m_bDragging = false;
    releaseMouse();
    if (QWidget* pParent = parentWidget())
        SendWindowMessage(pParent, WM_VIEW_SPLITTEREND, 0, m_nIndex);
}

void CSplitterCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (!m_bDragging || m_bLocked)
        return;
    const QPoint point = pEvent->position().toPoint();
    int c = 0;
    int nLow = 0;
    int nHigh = 0;
    if (m_nIndex == 0) {
        c = point.x();
        nHigh = width() - 1;
    } else if (m_nIndex == 1) {
        c = point.y();
        nHigh = height() - 1;
    } else
        return;
    // Within the bar's own pixels nothing moves.
    if (c >= nLow && c <= nHigh)
        return;
    const int nDistance = c < nLow ? c - nLow : c - nHigh;
    if (QWidget* pParent = parentWidget())
        SendWindowMessage(pParent, WM_VIEW_MOVESPLITTER, quintptr(qintptr(nDistance)), m_nIndex);
}
