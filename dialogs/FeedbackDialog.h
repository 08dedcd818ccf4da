#pragma once

// Takes the user's feedback (template 20101): name, e-mail address and the text. OK is
// enabled only while the text is not empty; an e-mail address, when given, must look like
// one (message 31214 otherwise, the dialog stays open).
#include "controls/VelmoraxDialog.h"

#include <QString>

class CFeedbackDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20101;
    static constexpr unsigned nIdsCue = 31215;
    static constexpr unsigned nIdsBadAddress = 31214;
    enum { IDC_NAME = 16420, IDC_EMAIL = 17026, IDC_TEXT = 16430 };

    explicit CFeedbackDialog(QWidget* pParent = nullptr);
    ~CFeedbackDialog() override;

    QString m_strName;
    QString m_strEmail;
    QString m_strText;

    // The address check of OK (already trimmed): no blank or tab, exactly one "@" and not
    // first, and a first "." after it that is neither first nor last of the part after it.
    static bool IsAddressAccepted(const QString& strAddress);
    void OnChangePrivate();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ReadControls();
};
