#include "platform/DiskFile.h"

#include "platform/FileException.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CDiskFile::CDiskFile(const QString& strPath, unsigned nOpenFlags)
{
    CFileException error;
    if (!Open(strPath, nOpenFlags, &error))
        throw error;
}

CDiskFile::~CDiskFile()
{
    Abort();
}

bool CDiskFile::Open(const QString& strPath, unsigned nOpenFlags, CFileException* pError)
{
    Abort();
    int nFlags = O_CLOEXEC;
    switch (nOpenFlags & 0x3) {
    case modeWrite:
        nFlags |= O_WRONLY;
        break;
    case modeReadWrite:
        nFlags |= O_RDWR;
        break;
    default:
        nFlags |= O_RDONLY;
        break;
    }
    if (nOpenFlags & modeCreate) {
        nFlags |= O_CREAT;
        if (!(nOpenFlags & modeNoTruncate))
            nFlags |= O_TRUNC;
    }
    if ((nOpenFlags & 0x3) == modeRead && !(nOpenFlags & modeCreate)) {
        // A read: only a regular file, opened without waiting on a FIFO or a device.
        int nError = 0;
        const int nDescriptor = CRegularFile::OpenForReading(strPath, &nError);
        if (nDescriptor < 0) {
            if (pError)
                *pError = nError == CRegularFile::nErrorNotRegular
                              ? CFileException(CFileException::invalidFile, 0, strPath)
                              : CFileException(CFileException::CauseFromErrno(nError), nError, strPath);
            return false;
        }
        m_nDescriptor = nDescriptor;
        m_strPath = strPath;
        return true;
    }
    // A write too takes only a regular file, and its open never waits: a FIFO without a
    // reader answers ENXIO at once instead of holding the thread.
    const QByteArray strNative = QFile::encodeName(strPath);
    int nDescriptor;
    do
        nDescriptor = ::open(strNative.constData(), nFlags | O_NONBLOCK, 0666);
    while (nDescriptor < 0 && errno == EINTR);
    if (nDescriptor < 0) {
        if (pError)
            *pError = CFileException(CFileException::CauseFromErrno(errno), errno, strPath);
        return false;
    }
    struct stat info {
    };
    const bool bKnown = ::fstat(nDescriptor, &info) == 0;
    if (bKnown && !S_ISREG(info.st_mode)) {
        ::close(nDescriptor);
        const int nError = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
        if (pError)
            *pError = S_ISDIR(info.st_mode) ? CFileException(CFileException::accessDenied, EISDIR, strPath)
                                            : CFileException(CFileException::invalidFile, nError, strPath);
        return false;
    }
    ::fcntl(nDescriptor, F_SETFL, ::fcntl(nDescriptor, F_GETFL) & ~O_NONBLOCK);
    m_nDescriptor = nDescriptor;
    m_strPath = strPath;
    return true;
}

qint64 CDiskFile::Read(void* pBuffer, qint64 nCount)
{
    CheckOpen();
    char* pOut = static_cast<char*>(pBuffer);
    qint64 nDone = 0;
    while (nDone < nCount) {
        const ssize_t nRead = ::read(m_nDescriptor, pOut + nDone, size_t(nCount - nDone));
        if (nRead < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (nRead == 0)
            break;
        nDone += nRead;
    }
    return nDone;
}

void CDiskFile::Write(const void* pBuffer, qint64 nCount)
{
    CheckOpen();
    const char* pIn = static_cast<const char*>(pBuffer);
    qint64 nDone = 0;
    while (nDone < nCount) {
        const ssize_t nWritten = ::write(m_nDescriptor, pIn + nDone, size_t(nCount - nDone));
        if (nWritten < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (nWritten == 0)
            ThrowErrno(ENOSPC);
        nDone += nWritten;
    }
}

qint64 CDiskFile::Seek(qint64 nOffset, int nFrom)
{
    CheckOpen();
    const int nWhence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    if (nFrom != begin && nFrom != current && nFrom != end)
        throw CFileException(CFileException::badSeek, EINVAL, m_strPath);
    const off_t nPosition = ::lseek(m_nDescriptor, off_t(nOffset), nWhence);
    if (nPosition < 0)
        throw CFileException(CFileException::badSeek, errno, m_strPath);
    return qint64(nPosition);
}

qint64 CDiskFile::GetPosition() const
{
    CheckOpen();
    const off_t nPosition = ::lseek(m_nDescriptor, 0, SEEK_CUR);
    if (nPosition < 0)
        ThrowErrno(errno);
    return qint64(nPosition);
}

qint64 CDiskFile::GetLength() const
{
    CheckOpen();
    struct stat info {
    };
    if (::fstat(m_nDescriptor, &info) != 0)
        ThrowErrno(errno);
    return qint64(info.st_size);
}

void CDiskFile::SetLength(qint64 nNewLength)
{
    CheckOpen();
    int nResult;
    do
        nResult = ::ftruncate(m_nDescriptor, off_t(nNewLength));
    while (nResult != 0 && errno == EINTR);
    if (nResult != 0)
        ThrowErrno(errno);
}

void CDiskFile::Flush()
{
    CheckOpen();
    if (::fsync(m_nDescriptor) != 0 && errno != EINVAL && errno != EROFS)
        ThrowErrno(errno);
}

void CDiskFile::Close()
{
    if (m_nDescriptor < 0)
        return;
    const int nDescriptor = m_nDescriptor;
    m_nDescriptor = -1;
    // close() reports delayed write errors (for example on network file systems).
    if (::close(nDescriptor) != 0 && errno != EINTR)
        ThrowErrno(errno);
}

void CDiskFile::Abort()
{
    if (m_nDescriptor >= 0)
        ::close(m_nDescriptor);
    m_nDescriptor = -1;
}

void CDiskFile::ThrowErrno(int nErrno) const
{
    throw CFileException(CFileException::CauseFromErrno(nErrno), nErrno, m_strPath);
}

void CDiskFile::CheckOpen() const
{
    if (m_nDescriptor < 0)
        throw CFileException(CFileException::invalidFile, EBADF, m_strPath);
}
