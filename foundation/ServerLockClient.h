#pragma once

#include <QString>

// The server calls that give back locks held on the integration server, as the lock
// records (CLockExt) need them. The server client implements this and registers itself at
// start-up; tests register a recording implementation. Each call reports its own failures
// and returns whether the server confirmed the release.
class CServerLockClient
{
public:
    virtual ~CServerLockClient() = default;

    // Releases the lock of client nClientId's resource pool.
    virtual bool UnlockReference(int nClientId) = 0;
    // Releases the lock of one project.
    virtual bool UnlockProjectCall(int nProjectId, int nClientId) = 0;
    // Releases several projects in one request; strProjectIds holds decimal ids joined by ",".
    virtual bool UnlockProjectsCall(const QString& strProjectIds, int nClientId) = 0;
};

// The registered implementation, not owned; nullptr while none is registered.
CServerLockClient* GetServerLockClient();
// Registers pClient (nullptr to unregister) and returns the one registered before.
CServerLockClient* SetServerLockClient(CServerLockClient* pClient);
