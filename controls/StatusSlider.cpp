#include "controls/StatusSlider.h"

#include <QHBoxLayout>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

CStatusSlider::CStatusSlider(unsigned nId, int nWidth, QWidget* pParent)
    : QWidget(pParent), m_nId(nId), m_pSlider(new QSlider(Qt::Horizontal, this)), m_pMinus(new QToolButton(this)),
      m_pPlus(new QToolButton(this))
{
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    m_pMinus->setText(QStringLiteral("-"));
    m_pPlus->setText(QStringLiteral("+"));
    m_pMinus->setAutoRaise(true);
    m_pPlus->setAutoRaise(true);
    // The zoom buttons are as small as their sign; the whole stays at its natural width.
    for (QToolButton* pButton : {m_pMinus, m_pPlus})
        pButton->setFixedWidth(pButton->fontMetrics().horizontalAdvance(QStringLiteral("+")) + 12);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // One step per click: holding a zoom button does not repeat.
    m_pMinus->setAutoRepeat(false);
    m_pPlus->setAutoRepeat(false);
    m_pSlider->setFixedWidth(nWidth);
    m_pSlider->setRange(0, 100);
    m_pSlider->setPageStep(1);
    m_pSlider->setSingleStep(1);
    pLayout->addWidget(m_pMinus);
    pLayout->addWidget(m_pSlider);
    pLayout->addWidget(m_pPlus);
    SetZoomButtons(false);
    const auto changed = [this] {
        if (m_onChanged)
            m_onChanged(m_nId);
    };
    connect(m_pMinus, &QToolButton::clicked, this, [this, changed] {
        if (GetPos() > GetMin()) {
            m_pSlider->setValue(std::max(GetMin(), GetPos() - m_nPage));
            changed();
        }
    });
    connect(m_pPlus, &QToolButton::clicked, this, [this, changed] {
        if (GetPos() < GetMax()) {
            m_pSlider->setValue(std::min(GetMax(), GetPos() + m_nPage));
            changed();
        }
    });
    connect(m_pSlider, &QSlider::actionTriggered, this, [this, changed](int) {
        // The new position is taken after the action moved the slider.
        QMetaObject::invokeMethod(this, changed, Qt::QueuedConnection);
    });
}

void CStatusSlider::SetRange(int nMin, int nMax)
{
    m_pSlider->setRange(nMin, nMax);
}

void CStatusSlider::SetPageSize(int nPage)
{
    m_nPage = std::max(1, nPage);
    m_pSlider->setPageStep(m_nPage);
}

void CStatusSlider::SetPos(int nPos)
{
    m_pSlider->setValue(nPos);
}

int CStatusSlider::GetPos() const
{
    return m_pSlider->value();
}

int CStatusSlider::GetMin() const
{
    return m_pSlider->minimum();
}

int CStatusSlider::GetMax() const
{
    return m_pSlider->maximum();
}

void CStatusSlider::SetZoomButtons(bool bOn)
{
    m_pMinus->setVisible(bOn);
    m_pPlus->setVisible(bOn);
}
