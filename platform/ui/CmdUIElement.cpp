#include "platform/ui/CmdUIElement.h"

#include "platform/ui/CmdUI.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>

CCmdUIElement::CCmdUIElement(unsigned nId) : m_nId(nId) {}

CCmdUIElement::~CCmdUIElement() = default;

int CCmdUIElement::Apply(const CCmdUI& cmdUI)
{
    if (!IsAlive())
        return 0;
    int nWritten = 0;
    if (cmdUI.GetEnabled() && *cmdUI.GetEnabled() != IsEnabled()) {
        SetEnabled(*cmdUI.GetEnabled());
        ++nWritten;
    }
    if (cmdUI.GetCheck() && *cmdUI.GetCheck() != GetCheck()) {
        SetCheck(*cmdUI.GetCheck(), cmdUI.IsRadio());
        ++nWritten;
    }
    if (cmdUI.GetText() && *cmdUI.GetText() != GetText()) {
        SetText(*cmdUI.GetText());
        ++nWritten;
    }
    return nWritten;
}

CCmdUIElement::CAction::CAction(QAction* pAction, unsigned nId) : CCmdUIElement(nId), m_pAction(pAction) {}

bool CCmdUIElement::CAction::IsAlive() const
{
    return !m_pAction.isNull();
}

const QObject* CCmdUIElement::CAction::GetObject() const
{
    return m_pAction.data();
}

bool CCmdUIElement::CAction::IsEnabled() const
{
    return m_pAction->isEnabled();
}

void CCmdUIElement::CAction::SetEnabled(bool bOn)
{
    m_pAction->setEnabled(bOn);
}

int CCmdUIElement::CAction::GetCheck() const
{
    return m_pAction->isCheckable() && m_pAction->isChecked() ? 1 : 0;
}

void CCmdUIElement::CAction::SetCheck(int nCheck, bool bRadio)
{
    // An action shows no indeterminate state: it counts as ticked.
    if (nCheck != 0 && !m_pAction->isCheckable())
        m_pAction->setCheckable(true);
    m_pAction->setChecked(nCheck != 0);
    Q_UNUSED(bRadio);
}

QString CCmdUIElement::CAction::GetText() const
{
    return m_pAction->text();
}

void CCmdUIElement::CAction::SetText(const QString& strText)
{
    m_pAction->setText(strText);
}

CCmdUIElement::CButton::CButton(QAbstractButton* pButton, unsigned nId) : CCmdUIElement(nId), m_pButton(pButton) {}

bool CCmdUIElement::CButton::IsAlive() const
{
    return !m_pButton.isNull();
}

const QObject* CCmdUIElement::CButton::GetObject() const
{
    return m_pButton.data();
}

bool CCmdUIElement::CButton::IsEnabled() const
{
    return m_pButton->isEnabled();
}

void CCmdUIElement::CButton::SetEnabled(bool bOn)
{
    m_pButton->setEnabled(bOn);
}

int CCmdUIElement::CButton::GetCheck() const
{
    if (auto* pCheckBox = qobject_cast<QCheckBox*>(m_pButton.data()))
        return pCheckBox->checkState() == Qt::PartiallyChecked ? 2 : (pCheckBox->isChecked() ? 1 : 0);
    return m_pButton->isCheckable() && m_pButton->isChecked() ? 1 : 0;
}

void CCmdUIElement::CButton::SetCheck(int nCheck, bool bRadio)
{
    Q_UNUSED(bRadio);
    if (auto* pCheckBox = qobject_cast<QCheckBox*>(m_pButton.data())) {
        if (nCheck == 2)
            pCheckBox->setTristate(true);
        pCheckBox->setCheckState(nCheck == 2 ? Qt::PartiallyChecked : (nCheck ? Qt::Checked : Qt::Unchecked));
        return;
    }
    if (nCheck != 0 && !m_pButton->isCheckable())
        m_pButton->setCheckable(true);
    m_pButton->setChecked(nCheck != 0);
}

QString CCmdUIElement::CButton::GetText() const
{
    return m_pButton->text();
}

void CCmdUIElement::CButton::SetText(const QString& strText)
{
    m_pButton->setText(strText);
}
