#include "Main/PlaceholderViewWnd.h"

#include "foundation/Settings.h"

#include <QPainter>

CPlaceholderViewWnd::CPlaceholderViewWnd(const QString& strClassName, int nViewType, QWidget* pParent)
    : CBaseWnd(pParent), m_strClassName(strClassName), m_nViewType(nViewType)
{
    setObjectName(strClassName);
}

CPlaceholderViewWnd::~CPlaceholderViewWnd() = default;

void CPlaceholderViewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(Qt::white));
    painter.setPen(QColor(Qt::darkGray));
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("%1 (%2)").arg(m_strClassName).arg(m_nViewType));
}
