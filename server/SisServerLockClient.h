#pragma once

#include "foundation/ServerLockClient.h"

// The lock records' way to the integration server: the lock releases of the server
// operations. Registered by DBInitClient.
class CSisServerLockClient : public CServerLockClient
{
public:
    bool UnlockReference(int nClientId) override;
    bool UnlockProjectCall(int nProjectId, int nClientId) override;
    bool UnlockProjectsCall(const QString& strProjectIds, int nClientId) override;
};
