#include "platform/FileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CFileLock::~CFileLock()
{
    if (m_fd >= 0)
        close(m_fd);
}

namespace
{
// How often a lock taken on a file that lost its name meanwhile is tried again before
// giving up; each round needs a holder that released between our open and our lock.
constexpr int g_nAttempts = 64;

// Opens (creating when missing) and locks the file at `path`: the descriptor, -1 with
// errno set when it cannot, or -2 when the locked file no longer stands at `path` (its
// holder deleted it between our open and our lock), so that the caller tries again.
// bHeld tells a -1 for a lock that another process holds.
int OpenAndLock(const QByteArray& path, bool& bHeld)
{
    bHeld = false;
    const int nFlags = O_RDWR | O_NOFOLLOW | O_CLOEXEC;
    bool bCreated = true;
    int fd = open(path.constData(), nFlags | O_CREAT | O_EXCL, 0644);
    if (fd < 0 && errno == EEXIST) {
        bCreated = false;
        fd = open(path.constData(), nFlags);
        if (fd < 0 && errno == ENOENT)
            return -2;
    }
    if (fd < 0)
        return -1;
    struct stat held {
    };
    if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    struct flock lock {
    };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    int nResult;
    do {
        nResult = fcntl(fd, F_OFD_SETLK, &lock);
    } while (nResult != 0 && errno == EINTR);
    if (nResult != 0) {
        const int nError = errno;
        close(fd);
        bHeld = nError == EAGAIN || nError == EACCES;
        errno = nError;
        return -1;
    }
    // Only the file still named by the path is the lock: a holder deletes its file while
    // it still holds the lock, so a file locked after that is no longer anyone's lock.
    struct stat named {
    };
    if (lstat(path.constData(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
        close(fd);
        return -2;
    }
    // The user's umask must not hide the holder's name from the others.
    if (bCreated)
        fchmod(fd, 0644);
    return fd;
}
} // namespace

bool CFileLock::Acquire(const QString& strPath)
{
    if (m_fd >= 0) {
        errno = EBUSY;
        return false;
    }
    m_bHeldElsewhere = false;
    const QByteArray path = QFile::encodeName(strPath);
    for (int nAttempt = 0; nAttempt < g_nAttempts; ++nAttempt) {
        const int fd = OpenAndLock(path, m_bHeldElsewhere);
        if (fd == -1)
            return false;
        if (fd >= 0) {
            m_fd = fd;
            m_strPath = strPath;
            return true;
        }
    }
    errno = EAGAIN;
    return false;
}

bool CFileLock::WriteContent(const QByteArray& line)
{
    if (m_fd < 0)
        return false;
    if (ftruncate(m_fd, 0) != 0)
        return false;
    qsizetype nDone = 0;
    while (nDone < line.size()) {
        const ssize_t nWritten =
            pwrite(m_fd, line.constData() + nDone, static_cast<size_t>(line.size() - nDone), nDone);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        nDone += nWritten;
    }
    return true;
}

bool CFileLock::ReleaseAndDelete()
{
    if (m_fd < 0)
        return false;
    // Delete only our own file: one that took its name meanwhile belongs to someone else.
    // The file goes while we still hold its lock; whoever locks it after that finds that
    // its path names another file (or none) and tries again, so it never holds the
    // deleted file while a third process holds the new one.
    const QByteArray path = QFile::encodeName(m_strPath);
    struct stat held {
    };
    struct stat named {
    };
    if (fstat(m_fd, &held) == 0 && lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
        unlink(path.constData());
    close(m_fd);
    m_fd = -1;
    m_strPath.clear();
    return true;
}

QByteArray CFileLock::ReadStart(const QString& strPath, qint64 nMaxBytes)
{
    const int fd = open(QFile::encodeName(strPath).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat status {
    };
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && nMaxBytes > 0) {
        bytes.resize(qsizetype(nMaxBytes));
        qsizetype nDone = 0;
        while (nDone < bytes.size()) {
            const ssize_t nRead = read(fd, bytes.data() + nDone, size_t(bytes.size() - nDone));
            if (nRead < 0 && errno == EINTR)
                continue;
            if (nRead <= 0)
                break;
            nDone += nRead;
        }
        bytes.truncate(nDone);
    }
    close(fd);
    return bytes;
}
