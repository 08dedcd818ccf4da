#include "controls/VelmoraxHeaderCtrl.h"

#include "foundation/DC.h"

#include <QPainter>
#include <QStyleOptionHeader>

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
    if (!rect.isValid())
        return;
    // The font lives for this item's drawing only.
    pPainter->save();
    if (m_bCustomLayout)
        pPainter->setFont(CDC::ToQFont(m_font));
    // The style's option for the item as the header gives it (text, alignment, sort mark,
    // position, and the pressed, hot and selected states), measured in the drawing font.
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, nLogicalIndex);
    option.rect = rect;
    option.fontMetrics = pPainter->fontMetrics();
    // A title wider than its label space ends in "..." whatever its alignment, measured
    // with the font it is drawn in.
    const QRect rectLabel = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    option.text = option.fontMetrics.elidedText(option.text, Qt::ElideRight, qMax(0, rectLabel.width()));
    style()->drawControl(QStyle::CE_Header, &option, pPainter, this);
    pPainter->restore();
}
