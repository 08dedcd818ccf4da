#include "platform/InstanceCounter.h"

#include "platform/NamedMutex.h"
#include "platform/PrivateFile.h"
#include "platform/RuntimeFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Registration waits this long for the other starting instances before it counts
// without them; a holder that hangs must not stop a start.
constexpr int g_nRegisterWaitMs = 10000;

bool TryLockWhole(int fd)
{
    struct flock lock {
    };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    for (;;) {
        if (fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// True when another process holds the instance file; a file nobody holds is removed.
bool IsLiveInstanceFile(const QString& strPath)
{
    const int fd = OpenPrivateFile(strPath, 0);
    if (fd < 0)
        return false;
    const bool bStale = TryLockWhole(fd);
    if (bStale)
        unlink(QFile::encodeName(strPath).constData());
    close(fd);
    return !bStale;
}
} // namespace

CInstanceCounter::~CInstanceCounter()
{
    Release();
}

int CInstanceCounter::CountRunning(const QString& strName)
{
    const QString strFolder = CRuntimeFolder::Get();
    if (strFolder.isEmpty() || CRuntimeFolder::PathOf(strName).isEmpty())
        return 0;
    const QStringList files =
        QDir(strFolder).entryList({strName + QStringLiteral(".*.instance")}, QDir::Files | QDir::Hidden | QDir::System);
    int nRunning = 0;
    for (const QString& strFile : files) {
        if (IsLiveInstanceFile(strFolder + QLatin1Char('/') + strFile))
            ++nRunning;
    }
    return nRunning;
}

int CInstanceCounter::Register(const QString& strName)
{
    if (m_fd >= 0)
        return m_nNumber;
    const QString strPath =
        CRuntimeFolder::PathOf(strName + QStringLiteral(".%1.instance").arg(static_cast<qlonglong>(getpid())));
    if (strPath.isEmpty())
        return 0;
    CNamedMutex mutex;
    const bool bGuarded =
        mutex.Open(strName + QStringLiteral(".mutex")) && mutex.Lock(g_nRegisterWaitMs) != CNamedMutex::ETimedOut;
    // Removes the dead instances' files, our own earlier one included (same pid, reused).
    const int nOthers = CountRunning(strName);
    const int fd = OpenPrivateFile(strPath, O_CREAT);
    if (fd >= 0 && TryLockWhole(fd)) {
        m_fd = fd;
        m_strPath = strPath;
        m_nNumber = nOthers + 1;
    } else if (fd >= 0) {
        close(fd);
    }
    if (bGuarded && mutex.IsHeld())
        mutex.Unlock();
    return m_nNumber;
}

void CInstanceCounter::Release()
{
    if (m_fd < 0)
        return;
    unlink(QFile::encodeName(m_strPath).constData());
    close(m_fd);
    m_fd = -1;
    m_nNumber = 0;
    m_strPath.clear();
}
