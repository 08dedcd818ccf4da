#include "controls/FolderDialog.h"

#include "controls/UnattendedAnswers.h"

#include <QFileDialog>

CFolderDialog::CFolderDialog(const QString& strInitialFolder, QWidget* pParent)
    : CCommonDialog(pParent), m_strFolder(strInitialFolder)
{
}

CFolderDialog::~CFolderDialog() = default;

QDialog* CFolderDialog::MakeDialog(QWidget* pParent)
{
    auto* pDialog = new QFileDialog(pParent, QString(), m_strFolder);
    pDialog->setOption(QFileDialog::DontUseNativeDialog, true);
    pDialog->setFileMode(QFileDialog::Directory);
    pDialog->setOption(QFileDialog::ShowDirsOnly, true);
    return pDialog;
}

void CFolderDialog::ReadAnswer(QDialog* pDialog)
{
    const QStringList folders = static_cast<QFileDialog*>(pDialog)->selectedFiles();
    if (!folders.isEmpty())
        m_strFolder = folders.front();
}

void CFolderDialog::TakeUnattendedAnswer()
{
    QString strPath;
    if (CUnattendedAnswers::TakePath(strPath))
        m_strFolder = strPath;
}
