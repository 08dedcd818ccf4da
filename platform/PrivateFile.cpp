#include "platform/PrivateFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenPrivateFile(const QString& strPath, int nFlags)
{
    const QByteArray path = QFile::encodeName(strPath);
    const int fd = open(path.constData(), (nFlags & O_CREAT) | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat status {
    };
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != getuid()) {
        close(fd);
        errno = EACCES;
        return -1;
    }
    if ((status.st_mode & 07777) != 0600 && fchmod(fd, 0600) != 0) {
        const int nError = errno;
        close(fd);
        errno = nError;
        return -1;
    }
    return fd;
}
