#include "server/SisServerLockClient.h"

#include "server/ApiClient.h"

bool CSisServerLockClient::UnlockReference(int nClientId)
{
    return g_apiClient.UnlockReference(nClientId);
}

bool CSisServerLockClient::UnlockProjectCall(int nProjectId, int nClientId)
{
    return g_apiClient.UnlockProject(nClientId, nProjectId);
}

bool CSisServerLockClient::UnlockProjectsCall(const QString& strProjectIds, int nClientId)
{
    return g_apiClient.UnlockProjects(nClientId, strProjectIds);
}
