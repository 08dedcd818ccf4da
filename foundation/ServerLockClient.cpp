#include "foundation/ServerLockClient.h"

namespace
{
CServerLockClient* g_pServerLockClient = nullptr;
}

CServerLockClient* GetServerLockClient()
{
    return g_pServerLockClient;
}

CServerLockClient* SetServerLockClient(CServerLockClient* pClient)
{
    CServerLockClient* pPrevious = g_pServerLockClient;
    g_pServerLockClient = pClient;
    return pPrevious;
}
