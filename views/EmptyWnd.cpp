#include "views/EmptyWnd.h"

#include "controls/Menu.h"
#include "foundation/DC.h"
#include "foundation/Logger.h"
#include "platform/ui/ThemeMetrics.h"

#include <QMouseEvent>
#include <QPainter>

CEmptyWnd::CEmptyWnd(QWidget* pParent) : CWndEx(pParent)
{
    SetDlgCtrlID(-1);
}

CEmptyWnd::~CEmptyWnd() = default;

bool CEmptyWnd::IsMenuEnabled()
{
    return theLogger.m_nLevel > 0;
}

void CEmptyWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), CDC::ToQColor(CThemeMetrics::GetThemeColour(CThemeMetrics::colourCorner)));
}

void CEmptyWnd::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::RightButton && IsMenuEnabled()) {
        CMenu menu;
        if (menu.LoadMenu(nDiagnosticMenu) && menu.GetSubMenu(0)) {
            QObject* pTarget = m_pCommandTarget ? m_pCommandTarget : window();
            CMenu::TrackPopupMenu(menu.GetSubMenu(0), 0, pEvent->globalPosition().toPoint(), pTarget);
        }
    }
    CWndEx::mouseReleaseEvent(pEvent);
}
