#include "views/GanttCtrl.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "controls/DC.h"
#include "views/GanttChartLayers.h"

#include <QPaintEvent>
#include <QPainter>

CGanttCtrl::CGanttCtrl(int nViewType, QWidget* pParent) : CBaseCtrl(nViewType, pParent) {}

CGanttCtrl::~CGanttCtrl() = default;

bool CGanttCtrl::CanDraw() const
{
    const CBase* pBase = GetBase();
    return pBase && pBase->m_pMainPack && pBase->m_pPack && pBase->m_pMainPack->GetReference();
}

void CGanttCtrl::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    painter.fillRect(pEvent->rect(), Qt::white);
    if (!CanDraw())
        return;
    CDC dc(&painter);
    Draw(dc, GetScrollPosition(), pEvent->rect());
}

void CGanttCtrl::Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip)
{
    if (!CanDraw())
        return;
    CGanttChartLayers layers(*this, dc, pointScroll, rectClip);
    layers.Draw();
}
