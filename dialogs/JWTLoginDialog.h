#pragma once

// The login of the integration server: address, user and password, starting with the stored
// connection settings. OK accepts only an address beginning with "http://" or "https://" and
// takes its closing "/" characters off; the caller logs in with the three fields afterwards.
#include "controls/VelmoraxDialog.h"

#include <QString>

class QLineEdit;

class CJWTLoginDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20141;
    enum { IDC_WEB_URL = 17600, IDC_USER_NAME = 17601, IDC_PASSWORD = 17602 };
    // Shown when the address does not name an http or https server.
    static constexpr int nIdsInvalidUrl = 25829;

    explicit CJWTLoginDialog(QWidget* pParent = nullptr);
    ~CJWTLoginDialog() override;

    // The three fields: set before the dialog runs, read after OK.
    QString m_strWebUrl;
    QString m_strUserName;
    QString m_strPassword;

    QLineEdit* GetEdit(int nId) const;

    void done(int nResult) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool m_bPlacementStored = false;
};
