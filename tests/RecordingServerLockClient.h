#pragma once

#include "foundation/ServerLockClient.h"

#include <QStringList>

#include <string>

// Stands in for the server client's lock releases in tests: records each call as
// "reference <client>", "project <id> <client>" or "projects <ids> <client>".
class CRecordingServerLockClient : public CServerLockClient
{
public:
    bool UnlockReference(int nClientId) override
    {
        m_calls << QStringLiteral("reference %1").arg(nClientId);
        return true;
    }
    bool UnlockProjectCall(int nProjectId, int nClientId) override
    {
        m_calls << QStringLiteral("project %1 %2").arg(nProjectId).arg(nClientId);
        return true;
    }
    bool UnlockProjectsCall(const QString& strProjectIds, int nClientId) override
    {
        m_calls << QStringLiteral("projects %1 %2").arg(strProjectIds).arg(nClientId);
        return true;
    }

    // The calls since the last take, joined with ';'.
    std::string TakeCalls()
    {
        const QString strCalls = m_calls.join(QLatin1Char(';'));
        m_calls.clear();
        return strCalls.toStdString();
    }

private:
    QStringList m_calls;
};

// Registers a lock client for its lifetime and puts back the one it replaced.
class CServerLockClientScope
{
public:
    explicit CServerLockClientScope(CServerLockClient* pClient) : m_pPrevious(SetServerLockClient(pClient)) {}
    ~CServerLockClientScope() { SetServerLockClient(m_pPrevious); }
    CServerLockClientScope(const CServerLockClientScope&) = delete;
    CServerLockClientScope& operator=(const CServerLockClientScope&) = delete;

private:
    CServerLockClient* m_pPrevious;
};
