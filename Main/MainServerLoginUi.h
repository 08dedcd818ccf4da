#pragma once

// The window side of the server login: the login dialog (CJWTLoginDialog), its error box and
// the client choice (CDBClientDialog). The object registers itself for the server session
// while it lives and gives the previous implementation back when it goes. While an MCP tool
// call runs it shows nothing and every dialog counts as cancelled.
#include "server/SisSession.h"

#include <functional>

class QWidget;

class CMainServerLoginUi : public CServerLoginUi
{
public:
    // parentWindow gives the window the dialogs open over (none before the main window exists).
    explicit CMainServerLoginUi(std::function<QWidget*()> parentWindow = {});
    ~CMainServerLoginUi() override;
    CMainServerLoginUi(const CMainServerLoginUi&) = delete;
    CMainServerLoginUi& operator=(const CMainServerLoginUi&) = delete;

    bool RunLoginDialog(QString& strWebUrl, QString& strUserName, QString& strPassword) override;
    void ShowLoginError(const QString& strText) override;
    bool RunClientDialog(bool bAutoPick) override;

private:
    QWidget* Parent() const;

    std::function<QWidget*()> m_parentWindow;
    CServerLoginUi* m_pPrevious;
};
