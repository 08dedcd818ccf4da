#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
int ModeError(mode_t nMode)
{
    if (S_ISDIR(nMode))
        return EISDIR;
    return S_ISREG(nMode) ? 0 : CRegularFile::nErrorNotRegular;
}

// The error for what the path leads to now, before it is opened; 0 for a regular file.
int KindError(const QByteArray& strNative)
{
    struct stat info {
    };
    if (::stat(strNative.constData(), &info) != 0)
        return errno;
    return ModeError(info.st_mode);
}
} // namespace

int CRegularFile::OpenForReading(const QString& strPath, int* pnError)
{
    const auto fail = [pnError](int nError) {
        if (pnError)
            *pnError = nError;
        return -1;
    };
    const QByteArray strNative = QFile::encodeName(strPath);
    if (strNative.isEmpty())
        return fail(ENOENT);
    // Some devices act on being opened: the path is looked at first. Then the open:
    // O_NONBLOCK returns at once for a FIFO without a writer or a device put there since,
    // O_NOCTTY keeps a terminal from becoming the program's; what was opened is looked at
    // again.
    const int nKindError = KindError(strNative);
    if (nKindError != 0)
        return fail(nKindError);
    int nDescriptor;
    do
        nDescriptor = ::open(strNative.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (nDescriptor < 0 && errno == EINTR);
    if (nDescriptor < 0)
        return fail(errno);
    struct stat info {
    };
    int nError = 0;
    if (::fstat(nDescriptor, &info) != 0)
        nError = errno;
    else if (const int nOpenedError = ModeError(info.st_mode); nOpenedError != 0)
        nError = nOpenedError;
    else {
        const int nFlags = ::fcntl(nDescriptor, F_GETFL);
        if (nFlags == -1 || ::fcntl(nDescriptor, F_SETFL, nFlags & ~O_NONBLOCK) == -1)
            nError = errno;
    }
    if (nError != 0) {
        ::close(nDescriptor);
        return fail(nError);
    }
    return nDescriptor;
}

bool CRegularFile::CanRead(const QString& strPath, QString* pstrError)
{
    int nError = 0;
    const int nDescriptor = OpenForReading(strPath, &nError);
    if (nDescriptor < 0) {
        if (pstrError)
            *pstrError = ErrorText(nError);
        return false;
    }
    ::close(nDescriptor);
    return true;
}

bool CRegularFile::ReadAll(const QString& strPath, QByteArray& bytes, QString* pstrError)
{
    bytes.clear();
    int nError = 0;
    const int nDescriptor = OpenForReading(strPath, &nError);
    if (nDescriptor < 0) {
        if (pstrError)
            *pstrError = ErrorText(nError);
        return false;
    }
    QFile file;
    if (!file.open(nDescriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(nDescriptor);
        if (pstrError)
            *pstrError = file.errorString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        if (pstrError)
            *pstrError = file.errorString();
        return false;
    }
    return true;
}

QString CRegularFile::ErrorText(int nError)
{
    if (nError == nErrorNotRegular)
        return QStringLiteral("not a regular file");
    return QString::fromLocal8Bit(std::strerror(nError));
}
