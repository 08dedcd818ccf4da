#include "server/RestLimits.h"

#include "foundation/RegistryKey.h"
#include "foundation/SettingsStore.h"

#include <algorithm>

namespace
{
int InRange(int nValue, int nMax, int nDefault)
{
    return nValue >= 1 && nValue <= nMax ? nValue : nDefault;
}
} // namespace

CRestLimits CRestLimits::FromSettings()
{
    CRegistryKey key;
    if (!key.SetRootKey(HKEY_CURRENT_USER, KEY_READ) || !key.SetKey(CSettingsStore::GetSettingsKeyPath(), false))
        return CRestLimits();
    return FromValues(key.ReadInt(QStringLiteral("Server.nConnectTimeout"), kDefaultConnectSeconds),
                      key.ReadInt(QStringLiteral("Server.nFirstByteTimeout"), kDefaultFirstByteSeconds),
                      key.ReadInt(QStringLiteral("Server.nIdleTimeout"), kDefaultIdleSeconds),
                      key.ReadInt(QStringLiteral("Server.nMaxAnswerMB"), kDefaultMaxAnswerMB));
}

CRestLimits CRestLimits::FromValues(int nConnectSeconds, int nFirstByteSeconds, int nIdleSeconds, int nMaxAnswerMB)
{
    CRestLimits limits;
    limits.m_connectTimeout = std::chrono::seconds(InRange(nConnectSeconds, kMaxSeconds, kDefaultConnectSeconds));
    limits.m_firstByteTimeout = std::chrono::seconds(InRange(nFirstByteSeconds, kMaxSeconds, kDefaultFirstByteSeconds));
    limits.m_idleTimeout = std::chrono::seconds(InRange(nIdleSeconds, kMaxSeconds, kDefaultIdleSeconds));
    limits.m_nMaxAnswerBytes = uint64_t(InRange(nMaxAnswerMB, kMaxAnswerMB, kDefaultMaxAnswerMB)) * 1024 * 1024;
    return limits;
}

std::chrono::milliseconds CRestLimits::LibraryTimeout() const
{
    // Ours come first; the library's only catches what ours could miss.
    return std::max({m_connectTimeout, m_firstByteTimeout, m_idleTimeout}) + std::chrono::seconds(30);
}
