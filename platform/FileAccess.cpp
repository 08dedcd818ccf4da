#include "platform/FileAccess.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool CFileAccess::IsWriteDenied(const QString& strPath)
{
    if (access(QFile::encodeName(strPath).constData(), W_OK) == 0)
        return false;
    return errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY;
}

int CFileAccess::CreateFolders(const QString& strPath)
{
    const QByteArray path = QFile::encodeName(strPath);
    struct stat info {
    };
    for (qsizetype nEnd = 1; nEnd <= path.size(); ++nEnd) {
        if (nEnd < path.size() && path[nEnd] != '/')
            continue;
        const QByteArray part = path.left(nEnd);
        if (part.endsWith('/'))
            continue;
        if (::mkdir(part.constData(), 0777) == 0 || errno == EEXIST) {
            if (::stat(part.constData(), &info) != 0)
                return errno;
            if (!S_ISDIR(info.st_mode))
                return ENOTDIR;
            continue;
        }
        return errno;
    }
    return 0;
}

int CFileAccess::StatusError(const QString& strPath)
{
    struct stat info {
    };
    return ::stat(QFile::encodeName(strPath).constData(), &info) == 0 ? 0 : errno;
}

int CFileAccess::ReadError(const QString& strPath)
{
    const QByteArray path = QFile::encodeName(strPath);
    struct stat info {
    };
    if (::stat(path.constData(), &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    // A pipe or a device is never opened here: an open could wait for a writer.
    if (!S_ISREG(info.st_mode))
        return 0;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}
