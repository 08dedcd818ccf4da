#include "dialogs/JWTLoginDialog.h"

#include "controls/WindowPlacement.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/TraceScope.h"

#include <QLineEdit>

CJWTLoginDialog::CJWTLoginDialog(QWidget* pParent)
    : CVelmoraxDialog(nTemplateId, pParent), m_strWebUrl(g_strWebUrl), m_strUserName(g_strUserName),
      m_strPassword(g_strPassword)
{
}

CJWTLoginDialog::~CJWTLoginDialog() = default;

QLineEdit* CJWTLoginDialog::GetEdit(int nId) const
{
    return qobject_cast<QLineEdit*>(GetDlgItem(nId));
}

bool CJWTLoginDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    QLineEdit* pUrl = GetEdit(IDC_WEB_URL);
    QLineEdit* pUser = GetEdit(IDC_USER_NAME);
    QLineEdit* pPassword = GetEdit(IDC_PASSWORD);
    if (!pUrl || !pUser || !pPassword)
        return false;
    pUrl->setText(m_strWebUrl);
    pUser->setText(m_strUserName);
    pPassword->setEchoMode(QLineEdit::Password);
    pPassword->setText(m_strPassword);
    SetAnchor(IDC_WEB_URL, 0, 0, 1, 0);
    SetAnchor(IDC_USER_NAME, 0, 0, 1, 0);
    SetAnchor(IDC_PASSWORD, 0, 0, 1, 0);
    SetAnchor(1, 1, 1, 1, 1);
    SetAnchor(2, 1, 1, 1, 1);
    if (!g_settings.Placement.DBLoginDialog.isEmpty())
        SetWindowPlacementText(g_settings.Placement.DBLoginDialog);
    // The first empty field takes the focus, else the password.
    QLineEdit* pFocus = pPassword;
    for (QLineEdit* pEdit : {pUrl, pUser, pPassword}) {
        if (pEdit->text().isEmpty()) {
            pFocus = pEdit;
            break;
        }
    }
    pFocus->setFocus();
    return false;
}

void CJWTLoginDialog::OnOK()
{
    CTraceScope trace(u"CJWTLoginDialog::OnOK");
    QString strWebUrl = GetEdit(IDC_WEB_URL)->text();
    if (!strWebUrl.startsWith(QLatin1String("http://")) && !strWebUrl.startsWith(QLatin1String("https://"))) {
        VelmMessageBoxId(nIdsInvalidUrl, MB_OK | MB_ICONEXCLAMATION);
        GetEdit(IDC_WEB_URL)->setFocus();
        return;
    }
    while (strWebUrl.endsWith(u'/'))
        strWebUrl.chop(1);
    m_strWebUrl = strWebUrl;
    m_strUserName = GetEdit(IDC_USER_NAME)->text();
    m_strPassword = GetEdit(IDC_PASSWORD)->text();
    CVelmoraxDialog::OnOK();
}

void CJWTLoginDialog::done(int nResult)
{
    if (!m_bPlacementStored && GetEdit(IDC_WEB_URL)) {
        m_bPlacementStored = true;
        g_settings.Placement.DBLoginDialog = GetWindowPlacementText(this);
    }
    CVelmoraxDialog::done(nResult);
}
