#include "Main/MainServerLoginUi.h"

#include "dialogs/DBClientDialog.h"
#include "dialogs/JWTLoginDialog.h"
#include "foundation/McpCallState.h"
#include "foundation/MessageBox.h"

CMainServerLoginUi::CMainServerLoginUi(std::function<QWidget*()> parentWindow)
    : m_parentWindow(std::move(parentWindow)), m_pPrevious(SetServerLoginUi(this))
{
}

CMainServerLoginUi::~CMainServerLoginUi()
{
    // Only this object's registration is taken back.
    if (GetServerLoginUi() == this)
        SetServerLoginUi(m_pPrevious);
}

QWidget* CMainServerLoginUi::Parent() const
{
    return m_parentWindow ? m_parentWindow() : nullptr;
}

bool CMainServerLoginUi::RunLoginDialog(QString& strWebUrl, QString& strUserName, QString& strPassword)
{
    if (g_bMcpCallRunning)
        return false;
    CJWTLoginDialog dialog(Parent());
    dialog.m_strWebUrl = strWebUrl;
    dialog.m_strUserName = strUserName;
    dialog.m_strPassword = strPassword;
    if (dialog.DoModal() != IDOK)
        return false;
    strWebUrl = dialog.m_strWebUrl;
    strUserName = dialog.m_strUserName;
    strPassword = dialog.m_strPassword;
    return true;
}

void CMainServerLoginUi::ShowLoginError(const QString& strText)
{
    if (g_bMcpCallRunning)
        return;
    VelmMessageBoxText(strText, MB_OK | MB_ICONERROR);
}

bool CMainServerLoginUi::RunClientDialog(bool bAutoPick)
{
    if (g_bMcpCallRunning)
        return false;
    CDBClientDialog dialog(bAutoPick, Parent());
    return dialog.DoModal() == IDOK;
}
