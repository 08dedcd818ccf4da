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

bool CFileLock::Acquire(const QString& strPath)
{
    if (m_fd >= 0) {
        errno = EBUSY;
        return false;
    }
    const QByteArray path = QFile::encodeName(strPath);
    const int nFlags = O_RDWR | O_NOFOLLOW | O_CLOEXEC;
    bool bCreated = true;
    int fd = open(path.constData(), nFlags | O_CREAT | O_EXCL, 0644);
    if (fd < 0 && errno == EEXIST) {
        bCreated = false;
        fd = open(path.constData(), nFlags);
    }
    if (fd < 0)
        return false;
    struct stat status {
    };
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        errno = EINVAL;
        return false;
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
        errno = nError;
        return false;
    }
    // The user's umask must not hide the holder's name from the others.
    if (bCreated)
        fchmod(fd, 0644);
    m_fd = fd;
    m_strPath = strPath;
    return true;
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
