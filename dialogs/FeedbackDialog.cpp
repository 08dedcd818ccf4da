#include "dialogs/FeedbackDialog.h"

#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"

#include <QLineEdit>
#include <QPlainTextEdit>

CFeedbackDialog::CFeedbackDialog(QWidget* pParent) : CVelmoraxDialog(nTemplateId, pParent) {}

CFeedbackDialog::~CFeedbackDialog() = default;

bool CFeedbackDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    if (auto* pName = dynamic_cast<QLineEdit*>(GetDlgItem(IDC_NAME)))
        pName->setText(m_strName);
    if (auto* pEmail = dynamic_cast<QLineEdit*>(GetDlgItem(IDC_EMAIL)))
        pEmail->setText(m_strEmail);
    if (auto* pText = dynamic_cast<QPlainTextEdit*>(GetDlgItem(IDC_TEXT))) {
        pText->setPlaceholderText(LoadResourceString(nIdsCue));
        pText->setPlainText(m_strText);
        QObject::connect(pText, &QPlainTextEdit::textChanged, this, [this] { OnChangePrivate(); });
    }
    OnChangePrivate();
    return true;
}

void CFeedbackDialog::ReadControls()
{
    if (auto* pName = dynamic_cast<QLineEdit*>(GetDlgItem(IDC_NAME)))
        m_strName = pName->text();
    if (auto* pEmail = dynamic_cast<QLineEdit*>(GetDlgItem(IDC_EMAIL)))
        m_strEmail = pEmail->text();
    if (auto* pText = dynamic_cast<QPlainTextEdit*>(GetDlgItem(IDC_TEXT)))
        m_strText = pText->toPlainText();
}

void CFeedbackDialog::OnChangePrivate()
{
    ReadControls();
    if (QWidget* pOk = GetDlgItem(1))
        pOk->setEnabled(!m_strText.isEmpty());
}

bool CFeedbackDialog::IsAddressAccepted(const QString& strAddress)
{
    if (strAddress.contains(QLatin1Char(' ')) || strAddress.contains(QLatin1Char('\t')))
        return false;
    if (strAddress.count(QLatin1Char('@')) != 1)
        return false;
    const qsizetype nAt = strAddress.indexOf(QLatin1Char('@'));
    if (nAt == 0)
        return false;
    const QString strDomain = strAddress.mid(nAt + 1);
    const qsizetype nDot = strDomain.indexOf(QLatin1Char('.'));
    return nDot > 0 && nDot < strDomain.size() - 1;
}

void CFeedbackDialog::OnOK()
{
    ReadControls();
    // Blanks only at the ends; inside they make the address invalid.
    qsizetype nFirst = 0;
    qsizetype nLast = m_strEmail.size();
    while (nFirst < nLast && m_strEmail[nFirst] == QLatin1Char(' '))
        ++nFirst;
    while (nLast > nFirst && m_strEmail[nLast - 1] == QLatin1Char(' '))
        --nLast;
    m_strEmail = m_strEmail.mid(nFirst, nLast - nFirst);
    if (!m_strEmail.isEmpty() && !IsAddressAccepted(m_strEmail)) {
        VelmMessageBoxId(int(nIdsBadAddress), MB_ICONEXCLAMATION | MB_OK);
        if (QWidget* pEmail = GetDlgItem(IDC_EMAIL))
            pEmail->setFocus();
        return;
    }
    EndDialog(1);
}
