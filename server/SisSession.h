#pragma once

#include <QString>

// The session with the integration server: login (silent with the stored values, or
// through the login dialog), the program's REST client g_restClient prepared with address
// and token, the re-login handler it calls on 401, and the server notice shown once per
// process. Address, user, password and client id are the shared connection settings
// (foundation/SisConnectionSettings.h); the token lives only in memory.
//
// While an MCP tool call runs no dialog is ever shown: failures are left as texts in
// g_strMcpRestError. User-interface thread only.

// Bearer token of the last successful login; never stored.
extern QString g_strJwtToken;
// The user cancelled the login dialog.
extern bool g_bLoginCancelled;
// The server notice was fetched in this process.
extern bool g_bServerInfoShown;

// The dialogs of the login (address, user, password) and of the client choice. The window
// side registers its implementation; tests register a recording one.
class CServerLoginUi
{
public:
    virtual ~CServerLoginUi() = default;
    // Shows the login dialog with the three values; true for OK, with the typed values.
    virtual bool RunLoginDialog(QString& strWebUrl, QString& strUserName, QString& strPassword) = 0;
    // Shows an error of a login attempt (the login dialog opens again afterwards).
    virtual void ShowLoginError(const QString& strText) = 0;
    // Shows the client choice; true for OK with the chosen client's id in g_nClientId.
    // With bAutoPick the only client of a user is taken without asking.
    virtual bool RunClientDialog(bool bAutoPick) = 0;
};
// The registered implementation, not owned; nullptr: every dialog counts as cancelled.
CServerLoginUi* GetServerLoginUi();
CServerLoginUi* SetServerLoginUi(CServerLoginUi* pUi);

bool DBLogin(bool bForceDialog);
bool DBLoginSilent();
// Prepares g_restClient with the stored address and token; logs in first when no address
// is stored. Sends nothing.
bool DBConnect();
// Start-up: prepares g_restClient, installs its re-login handler and registers the
// server side of the lock records and of the resource pool.
void DBInitClient();
void DBShowServerInfo();
// The client choice: without bAutoPick the login dialog comes first, and a choice that
// fails or is cancelled puts the earlier login and client back. True when a client was
// chosen and its pool can be read; the caller loads it into its own pool.
bool DBSelectClient(bool bAutoPick);
// Start-up with the pool on the server: the stored client, else the client choice, else
// the login dialog and the client choice, until the client's pool is loaded into
// g_reference; a cancelled login ends the attempts.
bool DBConnectAndLoadPool();

// A scoped copy of the login state: unless committed, the destructor puts back address,
// user, password, token and client id when any of them changed, prepares g_restClient
// again and saves the connection settings.
class CServerLoginSnapshot
{
public:
    CServerLoginSnapshot();
    ~CServerLoginSnapshot();
    CServerLoginSnapshot(const CServerLoginSnapshot&) = delete;
    CServerLoginSnapshot& operator=(const CServerLoginSnapshot&) = delete;

    QString strWebUrl;
    QString strUserName;
    QString strPassword;
    QString strJwtToken;
    int nClientId;
    bool bCommitted = false;
};
