#include "platform/SystemNames.h"

#include <QByteArray>
#include <QFile>

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

QString CSystemNames::ComputerName()
{
    char szHost[HOST_NAME_MAX + 1] = {};
    if (gethostname(szHost, sizeof(szHost) - 1) != 0)
        return {};
    return QString::fromLocal8Bit(szHost);
}

QString CSystemNames::UserName()
{
    long nBufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (nBufferSize <= 0)
        nBufferSize = 16384;
    std::vector<char> buffer(static_cast<size_t>(nBufferSize));
    struct passwd entry {
    };
    struct passwd* pResult = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &pResult) == 0 && pResult && pResult->pw_name)
        return QString::fromLocal8Bit(pResult->pw_name);
    const char* pszUser = std::getenv("USER");
    return pszUser ? QString::fromLocal8Bit(pszUser) : QString();
}
