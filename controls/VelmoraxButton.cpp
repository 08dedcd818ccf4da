#include "controls/VelmoraxButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace
{
void InitCheckBoxOption(const QPushButton* pButton, QStyleOptionButton& option)
{
    option.initFrom(pButton);
    option.text = pButton->text();
    option.state |= pButton->isChecked() ? QStyle::State_On : QStyle::State_Off;
    if (pButton->isDown())
        option.state |= QStyle::State_Sunken;
}
} // namespace

CVelmoraxButton::CVelmoraxButton(QWidget* pParent) : QPushButton(pParent) {}

CVelmoraxButton::~CVelmoraxButton() = default;

void CVelmoraxButton::SetCheckBoxStyle(bool bCheckBox)
{
    m_bCheckBox = bCheckBox;
    setCheckable(bCheckBox);
    if (bCheckBox) {
        setAutoDefault(false);
        setDefault(false);
    }
    updateGeometry();
    update();
}

QSize CVelmoraxButton::sizeHint() const
{
    if (!m_bCheckBox)
        return QPushButton::sizeHint();
    QStyleOptionButton option;
    InitCheckBoxOption(this, option);
    const QSize sizeText = fontMetrics().size(Qt::TextShowMnemonic, text());
    const int nIndicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    const int nSpacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    return style()->sizeFromContents(QStyle::CT_CheckBox, &option,
                                     QSize(nIndicator + nSpacing + sizeText.width(), sizeText.height()), this);
}

void CVelmoraxButton::paintEvent(QPaintEvent* pEvent)
{
    if (!m_bCheckBox) {
        QPushButton::paintEvent(pEvent);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    InitCheckBoxOption(this, option);
    painter.drawControl(QStyle::CE_CheckBox, option);
}
