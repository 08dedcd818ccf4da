#include "controls/SpinButtonCtrl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* pParent)
    : QWidget(pParent), m_pUp(new QToolButton(this)), m_pDown(new QToolButton(this))
{
    setFocusPolicy(Qt::TabFocus);
    for (QToolButton* pButton : {m_pUp, m_pDown}) {
        pButton->setFocusPolicy(Qt::NoFocus);
        pButton->setAutoRepeat(true);
    }
    m_pUp->setArrowType(Qt::UpArrow);
    m_pDown->setArrowType(Qt::DownArrow);
    connect(m_pUp, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_pDown, &QToolButton::clicked, this, [this] { Step(-1); });
}

CSpinButtonCtrl::~CSpinButtonCtrl() = default;

void CSpinButtonCtrl::SetRange(int nLower, int nUpper)
{
    m_nLower = std::min(nLower, nUpper);
    m_nUpper = std::max(nLower, nUpper);
}

void CSpinButtonCtrl::Step(int nDelta)
{
    if (!isEnabled())
        return;
    if (m_pBuddy) {
        bool bOk = false;
        const int nValue = m_pBuddy->text().trimmed().toInt(&bOk);
        const int nNew = bOk ? std::clamp(nValue + nDelta, m_nLower, m_nUpper) : m_nLower;
        m_pBuddy->setText(QString::number(nNew));
    }
    if (m_onDeltaPos)
        m_onDeltaPos();
}

void CSpinButtonCtrl::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    const int nHalf = height() / 2;
    m_pUp->setGeometry(0, 0, width(), nHalf);
    m_pDown->setGeometry(0, nHalf, width(), height() - nHalf);
}

void CSpinButtonCtrl::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Up || pEvent->key() == Qt::Key_Down) {
        Step(pEvent->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

void CSpinButtonCtrl::changeEvent(QEvent* pEvent)
{
    QWidget::changeEvent(pEvent);
    if (pEvent->type() == QEvent::EnabledChange) {
        m_pUp->setEnabled(isEnabled());
        m_pDown->setEnabled(isEnabled());
    }
}
