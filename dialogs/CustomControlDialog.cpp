#include "dialogs/CustomControlDialog.h"

#include <QLineEdit>

CCustomControlDialog::CCustomControlDialog(const QString& strName, QWidget* pParent)
    : CVelmoraxDialog(nTemplateId, pParent, nHelpId), m_strName(strName)
{
}

CCustomControlDialog::~CCustomControlDialog() = default;

bool CCustomControlDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    if (auto* pEdit = dynamic_cast<QLineEdit*>(GetDlgItem(IDC_NAME))) {
        pEdit->setText(m_strName);
        // Typing replaces the proposed name.
        pEdit->selectAll();
        pEdit->setFocus();
    }
    return true;
}

void CCustomControlDialog::OnOK()
{
    auto* pEdit = dynamic_cast<QLineEdit*>(GetDlgItem(IDC_NAME));
    const QString strName = pEdit ? pEdit->text() : m_strName;
    if (strName.isEmpty())
        return;
    m_strName = strName;
    EndDialog(1);
}
