#include "platform/RuntimeFolder.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
void SetError(QString* pstrError, const QString& strText)
{
    if (pstrError)
        *pstrError = strText;
}

QString ErrnoText(int nError)
{
    return QString::fromLocal8Bit(std::strerror(nError));
}

QString CandidatePath()
{
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    if (pszRuntime && pszRuntime[0] == '/')
        return QFile::decodeName(pszRuntime) + QStringLiteral("/velmorax");
    return QStringLiteral("/tmp/velmorax-%1").arg(static_cast<qulonglong>(getuid()));
}

// Creates the folder when missing and checks that it is ours and private.
bool EnsurePrivateFolder(const QString& strPath, QString* pstrError)
{
    const QByteArray path = QFile::encodeName(strPath);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        SetError(pstrError, QStringLiteral("cannot create %1: %2").arg(strPath, ErrnoText(errno)));
        return false;
    }
    // Open without following a link, then judge the opened directory itself, so the
    // checks and the repair apply to one and the same object.
    const int fd = open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        SetError(pstrError, QStringLiteral("cannot open %1 as a folder: %2").arg(strPath, ErrnoText(errno)));
        return false;
    }
    struct stat status {
    };
    bool bOk = fstat(fd, &status) == 0;
    if (!bOk)
        SetError(pstrError, QStringLiteral("cannot inspect %1: %2").arg(strPath, ErrnoText(errno)));
    else if (status.st_uid != getuid()) {
        SetError(pstrError, QStringLiteral("%1 belongs to another user (uid %2)")
                                .arg(strPath)
                                .arg(static_cast<qulonglong>(status.st_uid)));
        bOk = false;
    } else if ((status.st_mode & 07777) != 0700 && fchmod(fd, 0700) != 0) {
        SetError(pstrError, QStringLiteral("cannot make %1 private: %2").arg(strPath, ErrnoText(errno)));
        bOk = false;
    }
    close(fd);
    return bOk;
}
} // namespace

QString CRuntimeFolder::Get(QString* pstrError)
{
    const QString strPath = CandidatePath();
    if (!EnsurePrivateFolder(strPath, pstrError))
        return {};
    return strPath;
}

QString CRuntimeFolder::PathOf(const QString& strName, QString* pstrError)
{
    if (strName.isEmpty() || strName == QLatin1String(".") || strName == QLatin1String("..") ||
        strName.contains(QLatin1Char('/')) || strName.contains(QChar(0))) {
        SetError(pstrError, QStringLiteral("\"%1\" is not a plain object name").arg(strName));
        return {};
    }
    const QString strFolder = Get(pstrError);
    if (strFolder.isEmpty())
        return {};
    return strFolder + QLatin1Char('/') + strName;
}
