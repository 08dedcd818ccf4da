#include "foundation/ServerPoolClient.h"

namespace
{
CServerPoolClient* g_pServerPoolClient = nullptr;
} // namespace

CServerPoolClient* GetServerPoolClient()
{
    return g_pServerPoolClient;
}

CServerPoolClient* SetServerPoolClient(CServerPoolClient* pClient)
{
    CServerPoolClient* pPrevious = g_pServerPoolClient;
    g_pServerPoolClient = pClient;
    return pPrevious;
}
