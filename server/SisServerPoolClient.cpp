#include "server/SisServerPoolClient.h"

#include "server/ApiClient.h"

bool CSisServerPoolClient::GetReference(int nClientId, const CXmlDocument& document)
{
    return g_apiClient.GetReference(nClientId, document);
}

bool CSisServerPoolClient::SetReference(int nClientId, const CXmlDocument& document)
{
    return g_apiClient.SetReference(nClientId, document);
}

bool CSisServerPoolClient::LockReference(int nClientId)
{
    return g_apiClient.LockReference(nClientId);
}

bool CSisServerPoolClient::IsUpdatedReference(int nClientId, int nVersionId)
{
    return g_apiClient.IsUpdatedReference(nClientId, nVersionId);
}

QString CSisServerPoolClient::GetClientTag(int nClientId, const QString& strTag)
{
    return g_apiClient.GetClientTag(nClientId, strTag);
}

QString CSisServerPoolClient::GetClientNameCall(int nClientId)
{
    return g_apiClient.GetClientName(nClientId);
}
