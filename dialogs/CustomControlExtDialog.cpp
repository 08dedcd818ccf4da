#include "dialogs/CustomControlExtDialog.h"

#include <QAbstractButton>
#include <QLineEdit>

CCustomControlExtDialog::CCustomControlExtDialog(const QString& strName, QWidget* pParent)
    : CVelmoraxDialog(nTemplateId, pParent, nHelpId), m_strName(strName)
{
}

CCustomControlExtDialog::~CCustomControlExtDialog() = default;

bool CCustomControlExtDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    if (auto* pEdit = dynamic_cast<QLineEdit*>(GetDlgItem(IDC_NAME))) {
        pEdit->setText(m_strName);
        // Typing replaces the proposed name.
        pEdit->selectAll();
        pEdit->setFocus();
    }
    if (auto* pUpdate = dynamic_cast<QAbstractButton*>(GetDlgItem(IDC_UPDATE)))
        pUpdate->setChecked(m_nChoice == 0);
    if (auto* pNew = dynamic_cast<QAbstractButton*>(GetDlgItem(IDC_NEW)))
        pNew->setChecked(m_nChoice == 1);
    return true;
}

void CCustomControlExtDialog::OnOK()
{
    auto* pEdit = dynamic_cast<QLineEdit*>(GetDlgItem(IDC_NAME));
    const QString strName = pEdit ? pEdit->text() : m_strName;
    if (strName.isEmpty())
        return;
    m_strName = strName;
    auto* pUpdate = dynamic_cast<QAbstractButton*>(GetDlgItem(IDC_UPDATE));
    auto* pNew = dynamic_cast<QAbstractButton*>(GetDlgItem(IDC_NEW));
    m_nChoice = pUpdate && pUpdate->isChecked() ? 0 : pNew && pNew->isChecked() ? 1 : -1;
    EndDialog(1);
}
