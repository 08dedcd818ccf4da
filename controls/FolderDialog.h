#pragma once

#include "controls/CommonDialog.h"

#include <QString>

// The folder picker: a modal run that answers IDOK with the chosen folder. In the
// unattended mode it takes the queued path answer.
class CFolderDialog : public CCommonDialog
{
public:
    explicit CFolderDialog(const QString& strInitialFolder = QString(), QWidget* pParent = nullptr);
    ~CFolderDialog() override;

    QString GetFolderPath() const { return m_strFolder; }

protected:
    QDialog* MakeDialog(QWidget* pParent) override;
    void ReadAnswer(QDialog* pDialog) override;
    void TakeUnattendedAnswer() override;

private:
    QString m_strFolder;
};
