#pragma once

// Logs the program's server client in to a running stand-in server as the first user and
// makes its test client current (g_nClientId), as the program does at start-up.
#include "SisStandInProcess.h"

#include "server/ApiClient.h"
#include "server/RestErrorReport.h"
#include "server/RestV2Client.h"
#include "server/SisSession.h"

#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlHelpers.h"

// False when the login or the client list fails.
inline bool LoginToStandIn(const CSisStandInProcess& server)
{
    // As the settings give it: without the closing "/".
    g_strWebUrl = server.BaseUrl();
    while (g_strWebUrl.endsWith(u'/'))
        g_strWebUrl.chop(1);
    g_strUserName = QStringLiteral("tester");
    g_strPassword = server.Password();
    g_strJwtToken.clear();
    g_nClientId = -1;
    g_bServerInfoShown = true;
    g_restClient.m_strAcceptLanguage = QStringLiteral("en");
    g_bSuppressRestErrorBox = true;
    DBInitClient();
    if (!DBLogin(false))
        return false;
    const CXmlDocument clients = CXmlDocument::Create();
    InitDocumentXML(clients, u"clients");
    if (!g_apiClient.GetClients(QStringLiteral("ProjectRead"), clients))
        return false;
    const CXmlNode client = clients.GetDocumentElement().SelectSingleNode(u"client[ @name = 'APITestCase' ]");
    if (client.IsNull())
        return false;
    g_nClientId = GetAttributIntXML(client, u"id", -1);
    return g_nClientId != -1;
}
