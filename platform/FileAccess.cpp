#include "platform/FileAccess.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

bool CFileAccess::IsWriteDenied(const QString& strPath)
{
    if (access(QFile::encodeName(strPath).constData(), W_OK) == 0)
        return false;
    return errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY;
}
