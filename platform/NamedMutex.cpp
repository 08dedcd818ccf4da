#include "platform/NamedMutex.h"

#include "platform/PrivateFile.h"
#include "platform/RuntimeFolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
constexpr char g_chHeld = '1';
constexpr char g_chFree = '0';
} // namespace

CNamedMutex::~CNamedMutex()
{
    Close();
}

bool CNamedMutex::Open(const QString& strName)
{
    Close();
    const QString strPath = CRuntimeFolder::PathOf(strName);
    if (strPath.isEmpty()) {
        errno = EINVAL;
        return false;
    }
    m_fd = OpenPrivateFile(strPath, O_CREAT);
    return m_fd >= 0;
}

bool CNamedMutex::TryLockOnce(bool bWait)
{
    for (;;) {
        if (flock(m_fd, LOCK_EX | (bWait ? 0 : LOCK_NB)) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

CNamedMutex::ELockResult CNamedMutex::Lock(int nTimeoutMs)
{
    if (m_fd < 0) {
        errno = EBADF;
        return EFailed;
    }
    if (m_nDepth > 0) {
        ++m_nDepth;
        return EAcquired;
    }
    if (nTimeoutMs < 0) {
        if (!TryLockOnce(true))
            return EFailed;
    } else {
        // flock has no time-out of its own: poll every few milliseconds.
        const QDeadlineTimer deadline(nTimeoutMs);
        while (!TryLockOnce(false)) {
            if (errno != EWOULDBLOCK)
                return EFailed;
            if (deadline.hasExpired())
                return ETimedOut;
            QThread::msleep(5);
        }
    }
    char chState = g_chFree;
    const bool bAbandoned = pread(m_fd, &chState, 1, 0) == 1 && chState == g_chHeld;
    if (pwrite(m_fd, &g_chHeld, 1, 0) != 1) {
        flock(m_fd, LOCK_UN);
        return EFailed;
    }
    m_nDepth = 1;
    return bAbandoned ? EAbandoned : EAcquired;
}

bool CNamedMutex::Unlock()
{
    if (m_fd < 0 || m_nDepth == 0)
        return false;
    if (--m_nDepth > 0)
        return true;
    // Clear the mark before the kernel lets the next holder in.
    // A mark that cannot be cleared makes the next holder distrust the guarded data:
    // cautious, never unsafe.
    const bool bCleared = pwrite(m_fd, &g_chFree, 1, 0) == 1;
    Q_UNUSED(bCleared);
    flock(m_fd, LOCK_UN);
    return true;
}

void CNamedMutex::Close()
{
    if (m_fd < 0)
        return;
    if (m_nDepth > 0) {
        m_nDepth = 1;
        Unlock();
    }
    close(m_fd);
    m_fd = -1;
}
