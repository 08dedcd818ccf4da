#include "views/MinCtrl.h"

#include "foundation/DC.h"
#include "foundation/Settings.h"
#include "platform/ui/ThemeMetrics.h"
#include "views/BaseCtrl.h"

#include <QMouseEvent>
#include <QPainter>

CMinCtrl::CMinCtrl(QWidget* pParent) : CWndEx(pParent)
{
    setMouseTracking(true);
}

CMinCtrl::~CMinCtrl() = default;

void CMinCtrl::SetCaption(const QString& strCaption)
{
    m_strCaption = strCaption;
    update();
}

void CMinCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CDC dc(&painter);
    LOGFONTW font = g_settings.Calendar.logfont;
    font.lfHeight = int(font.lfHeight * CBaseCtrl::GetDisplayScale());
    const LOGFONTW fontOld = dc.SelectFont(font);
    dc.SetTextColor(g_settings.Calendar.colorrefFont);
    dc.SetBkMode(TRANSPARENT);
    const LOGPEN penOld =
        dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, CThemeMetrics::GetThemeColour(CThemeMetrics::colourFoldFrame)));
    const QRect rectClient = rect();
    dc.FillSolidRect(rectClient, CThemeMetrics::GetThemeColour(CThemeMetrics::colourFoldFace));
    dc.MoveTo(QPoint(0, 0));
    dc.LineTo(QPoint(0, rectClient.height()));
    if (m_bHover)
        dc.FillSolidRect(rectClient.adjusted(1, 1, 0, 0), CDC::FromQColor(palette().color(QPalette::Highlight)));
    QRect rectText = rectClient;
    dc.DrawText(m_strCaption, rectText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc.SelectPen(penOld);
    dc.SelectFont(fontOld);
}

void CMinCtrl::OnMouseMove(const QPoint& point, bool bLeftDown)
{
    if (bLeftDown)
        return;
    const bool bHover = rect().contains(point);
    if (bHover == m_bHover)
        return;
    m_bHover = bHover;
    // Holding the capture while hovered lets the button see the pointer leave.
    if (m_bHover && !m_bCapture) {
        grabMouse();
        m_bCapture = true;
    } else if (!m_bHover && m_bCapture) {
        releaseMouse();
        m_bCapture = false;
    }
    update();
}

void CMinCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    OnMouseMove(pEvent->position().toPoint(), pEvent->buttons() & Qt::LeftButton);
}

void CMinCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    NotifyParent(this, unsigned(GetDlgCtrlID()), 0);
    OnMouseMove(QPoint(-1, -1), false);
}
