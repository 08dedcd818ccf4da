#include "controls/VelmoraxHeaderCtrl.h"

#include "foundation/DC.h"

#include <QPainter>

CVelmoraxHeaderCtrl::CVelmoraxHeaderCtrl(QWidget* pParent) : QHeaderView(Qt::Horizontal, pParent)
{
    m_font = CDC::MakeLogFont(QStringLiteral("Arial"), -12);
}

CVelmoraxHeaderCtrl::~CVelmoraxHeaderCtrl() = default;

void CVelmoraxHeaderCtrl::SetCustomLayout(bool bCustom)
{
    m_bCustomLayout = bCustom;
    ApplyLayout();
}

void CVelmoraxHeaderCtrl::SetHeaderHeight(int nHeight)
{
    m_nHeaderHeight = qMax(0, nHeight);
    ApplyLayout();
}

void CVelmoraxHeaderCtrl::SetHeaderFont(const LOGFONTW& font)
{
    m_font = font;
    viewport()->update();
}

// The layout request: with custom layout the header's height (and so the top of the rows)
// is the stored height; otherwise the style's own.
void CVelmoraxHeaderCtrl::ApplyLayout()
{
    if (m_bCustomLayout)
        setFixedHeight(m_nHeaderHeight);
    else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
    updateGeometry();
    if (QWidget* pParent = parentWidget())
        pParent->updateGeometry();
}

QSize CVelmoraxHeaderCtrl::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    if (m_bCustomLayout)
        size.setHeight(m_nHeaderHeight);
    return size;
}

void CVelmoraxHeaderCtrl::paintSection(QPainter* pPainter, const QRect& rect, int nLogicalIndex) const
{
    if (!m_bCustomLayout) {
        QHeaderView::paintSection(pPainter, rect, nLogicalIndex);
        return;
    }
    // The font lives for this item's drawing only.
    pPainter->save();
    pPainter->setFont(CDC::ToQFont(m_font));
    QHeaderView::paintSection(pPainter, rect, nLogicalIndex);
    pPainter->restore();
}
