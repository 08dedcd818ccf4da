#include "server/SisSession.h"

#include "server/ApiClient.h"
#include "server/RestErrorReport.h"
#include "server/RestV2Client.h"
#include "server/SisServerDocumentClient.h"
#include "server/SisServerLockClient.h"
#include "server/SisServerPoolClient.h"

#include "BaseCalss/pool/ResourceReference.h"

#include "foundation/McpCallState.h"
#include "foundation/McpText.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SisConnectionSettings.h"

QString g_strJwtToken;
bool g_bLoginCancelled = false;
bool g_bServerInfoShown = false;

namespace
{
CServerLoginUi* g_pServerLoginUi = nullptr;

constexpr unsigned kIdsInvalidAddress = 26783;

QString InvalidAddressText(const std::exception& error)
{
    return FormatResourceString(kIdsInvalidAddress, g_strWebUrl, QString::fromUtf8(error.what()));
}

// Logs in on a temporary client; the token comes back in strToken.
void TryLogin(const QString& strWebUrl, const QString& strUserName, const QString& strPassword, QString& strToken)
{
    CRestV2Client client;
    client.m_strAcceptLanguage = g_restClient.m_strAcceptLanguage;
    client.Init(strWebUrl, QString());
    client.Login(strUserName, strPassword);
    strToken = client.m_token;
}
} // namespace

CServerLoginUi* GetServerLoginUi()
{
    return g_pServerLoginUi;
}

CServerLoginUi* SetServerLoginUi(CServerLoginUi* pUi)
{
    CServerLoginUi* pPrevious = g_pServerLoginUi;
    g_pServerLoginUi = pUi;
    return pPrevious;
}

bool DBLogin(bool bForceDialog)
{
    if (g_bMcpCallRunning)
        return DBLoginSilent();
    QString strWebUrl = g_strWebUrl;
    QString strUserName = g_strUserName;
    QString strPassword = g_strPassword;
    bool bShowDialog = bForceDialog || strWebUrl.isEmpty() || strUserName.isEmpty() || strPassword.isEmpty();
    while (true) {
        if (bShowDialog) {
            CServerLoginUi* pUi = GetServerLoginUi();
            if (!pUi || !pUi->RunLoginDialog(strWebUrl, strUserName, strPassword)) {
                g_bLoginCancelled = true;
                return false;
            }
        }
        try {
            QString strToken;
            TryLogin(strWebUrl, strUserName, strPassword, strToken);
            const bool bChanged =
                strWebUrl != g_strWebUrl || strUserName != g_strUserName || strPassword != g_strPassword;
            g_strWebUrl = strWebUrl;
            g_strUserName = strUserName;
            g_strPassword = strPassword;
            g_strJwtToken = strToken;
            g_restClient.Init(g_strWebUrl, g_strJwtToken);
            if (bChanged)
                SaveSisConnectionSettings();
            DBShowServerInfo();
            return true;
        } catch (const std::exception& error) {
            if (bShowDialog && GetServerLoginUi())
                GetServerLoginUi()->ShowLoginError(RestErrorUserText(error));
            bShowDialog = true;
        }
    }
}

bool DBLoginSilent()
{
    if (g_strWebUrl.isEmpty()) {
        g_strMcpRestError = CMcpText::Load(34640);
        return false;
    }
    if (g_strUserName.isEmpty() || g_strPassword.isEmpty()) {
        g_strMcpRestError = CMcpText::Format(34641, g_strWebUrl);
        return false;
    }
    try {
        QString strToken;
        TryLogin(g_strWebUrl, g_strUserName, g_strPassword, strToken);
        g_strJwtToken = strToken;
        g_restClient.Init(g_strWebUrl, g_strJwtToken);
        return true;
    } catch (const std::exception& error) {
        g_strMcpRestError = RestErrorUserText(error);
        return false;
    }
}

bool DBConnect()
{
    if (g_strWebUrl.isEmpty())
        return DBLogin(false);
    try {
        g_restClient.Init(g_strWebUrl, g_strJwtToken);
        return true;
    } catch (const std::exception& error) {
        DBReportError(InvalidAddressText(error), true);
        if (g_bMcpCallRunning)
            return false;
        return DBLogin(false);
    }
}

void DBInitClient()
{
    if (!g_strWebUrl.isEmpty()) {
        try {
            g_restClient.Init(g_strWebUrl, g_strJwtToken);
        } catch (const std::exception& error) {
            VelmMessageBoxText(InvalidAddressText(error), MB_OK | MB_ICONERROR);
        }
    }
    g_restClient.m_reloginHandler = []() { return DBLogin(false); };
    static CSisServerLockClient lockClient;
    SetServerLockClient(&lockClient);
    static CSisServerPoolClient poolClient;
    SetServerPoolClient(&poolClient);
    static CSisServerDocumentClient documentClient;
    SetServerDocumentClient(&documentClient);
}

void DBShowServerInfo()
{
    if (g_bServerInfoShown)
        return;
    g_bServerInfoShown = true;
    try {
        const QString strInfo = QString::fromStdString(g_restClient.GetParameter("velmorax_core.info", ""));
        if (!strInfo.isEmpty())
            VelmMessageBoxText(strInfo, MB_OK | MB_ICONINFORMATION);
    } catch (const std::exception&) {
        // The notice is optional.
    }
}

namespace
{
constexpr int IDS_POOL_FORMAT_NEWER = 25695;
constexpr int kNewestPoolVersion = 5;
} // namespace

bool DBSelectClient(bool bAutoPick)
{
    CServerLoginUi* pUi = GetServerLoginUi();
    CResourceReference pool;
    CServerLoginSnapshot snapshot;
    snapshot.bCommitted = bAutoPick;
    if (!bAutoPick && !DBLogin(true))
        return false;
    if (!pUi || !pUi->RunClientDialog(bAutoPick) || !pool.LoadFromServer(g_nClientId))
        return false;
    if (g_nReferenceVersion > kNewestPoolVersion) {
        VelmMessageBoxId(IDS_POOL_FORMAT_NEWER, MB_OKCANCEL | MB_ICONEXCLAMATION, g_strWebUrl);
        return false;
    }
    snapshot.bCommitted = true;
    return true;
}

bool DBConnectAndLoadPool()
{
    const QString strWebUrl = g_strWebUrl;
    const QString strUserName = g_strUserName;
    const QString strPassword = g_strPassword;
    const int nClientId = g_nClientId;
    g_bLoginCancelled = false;
    for (int nStep = 1; nStep <= 3 && !g_bLoginCancelled; ++nStep) {
        bool bStep = false;
        if (nStep == 1) {
            bStep = g_nClientId != -1;
        } else if (nStep == 2) {
            bStep = DBSelectClient(true);
        } else {
            // The dialog shows the stored values; the client choice logs in with them.
            QString strUrl = g_strWebUrl;
            QString strUser = g_strUserName;
            QString strSecret = g_strPassword;
            CServerLoginUi* pUi = GetServerLoginUi();
            bStep = pUi && pUi->RunLoginDialog(strUrl, strUser, strSecret) && DBSelectClient(true);
        }
        if (!bStep || !g_reference.LoadFromServer(g_nClientId))
            continue;
        if (g_nReferenceVersion > kNewestPoolVersion) {
            VelmMessageBoxId(IDS_POOL_FORMAT_NEWER, MB_OK | MB_ICONERROR, g_strWebUrl);
            return false;
        }
        if (strWebUrl != g_strWebUrl || strUserName != g_strUserName || strPassword != g_strPassword ||
            nClientId != g_nClientId)
            SaveSisConnectionSettings();
        return true;
    }
    return false;
}

CServerLoginSnapshot::CServerLoginSnapshot()
    : strWebUrl(g_strWebUrl), strUserName(g_strUserName), strPassword(g_strPassword), strJwtToken(g_strJwtToken),
      nClientId(g_nClientId)
{
}

CServerLoginSnapshot::~CServerLoginSnapshot()
{
    if (bCommitted || (strWebUrl == g_strWebUrl && strUserName == g_strUserName && strPassword == g_strPassword &&
                       strJwtToken == g_strJwtToken && nClientId == g_nClientId))
        return;
    g_strWebUrl = strWebUrl;
    g_strUserName = strUserName;
    g_strPassword = strPassword;
    g_strJwtToken = strJwtToken;
    g_nClientId = nClientId;
    try {
        g_restClient.Init(g_strWebUrl, g_strJwtToken);
    } catch (const std::exception&) {
        return;
    }
    SaveSisConnectionSettings();
}
