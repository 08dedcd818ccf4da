#include "platform/SharedBlock.h"

#include "platform/PrivateFile.h"
#include "platform/RuntimeFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Lock offsets far beyond any block's data; byte-range locks do not need the bytes to exist.
constexpr off_t g_nHolderByte = off_t(1) << 40;
constexpr off_t g_nGuardByte = g_nHolderByte + 1;

bool SetByteLock(int fd, short nType, off_t nOffset, bool bWait)
{
    struct flock lock {
    };
    lock.l_type = nType;
    lock.l_whence = SEEK_SET;
    lock.l_start = nOffset;
    lock.l_len = 1;
    for (;;) {
        if (fcntl(fd, bWait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// True when a descriptor other than fd holds the block.
bool OthersHold(int fd)
{
    struct flock lock {
    };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = g_nHolderByte;
    lock.l_len = 1;
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return false;
    return lock.l_type != F_UNLCK;
}

void CloseKeepingErrno(int fd)
{
    const int nError = errno;
    close(fd);
    errno = nError;
}
} // namespace

CSharedBlock::~CSharedBlock()
{
    Close();
}

bool CSharedBlock::Create(const QString& strName, qint64 nSize)
{
    return Attach(strName, nSize, true);
}

bool CSharedBlock::Open(const QString& strName, qint64 nSize)
{
    return Attach(strName, nSize, false);
}

bool CSharedBlock::Attach(const QString& strName, qint64 nSize, bool bCreate)
{
    Close();
    if (nSize <= 0) {
        errno = EINVAL;
        return false;
    }
    const QString strPath = CRuntimeFolder::PathOf(strName);
    if (strPath.isEmpty()) {
        errno = EINVAL;
        return false;
    }
    const int fd = OpenPrivateFile(strPath, bCreate ? O_CREAT : 0);
    if (fd < 0)
        return false;
    if (!SetByteLock(fd, F_WRLCK, g_nGuardByte, true)) {
        CloseKeepingErrno(fd);
        return false;
    }
    bool bOk = true;
    bool bNew = false;
    if (OthersHold(fd)) {
        struct stat status {
        };
        if (fstat(fd, &status) != 0)
            bOk = false;
        else if (status.st_size < nSize) {
            errno = EINVAL;
            bOk = false;
        }
    } else if (!bCreate) {
        errno = ENOENT;
        bOk = false;
    } else {
        // A stale or new file: start from zeros, as a fresh mapping would.
        bOk = ftruncate(fd, 0) == 0 && ftruncate(fd, nSize) == 0;
        bNew = true;
    }
    if (bOk)
        bOk = SetByteLock(fd, F_RDLCK, g_nHolderByte, false);
    const int nError = errno;
    SetByteLock(fd, F_UNLCK, g_nGuardByte, false);
    errno = nError;
    if (!bOk) {
        CloseKeepingErrno(fd);
        return false;
    }
    void* pData = mmap(nullptr, static_cast<size_t>(nSize), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pData == MAP_FAILED) {
        m_fd = fd;
        const int nMapError = errno;
        Close();
        errno = nMapError;
        return false;
    }
    m_fd = fd;
    m_pData = pData;
    m_nSize = nSize;
    m_bNew = bNew;
    return true;
}

void CSharedBlock::Flush()
{
    if (m_pData)
        msync(m_pData, static_cast<size_t>(m_nSize), MS_SYNC);
}

void CSharedBlock::Close()
{
    if (m_pData) {
        Flush();
        munmap(m_pData, static_cast<size_t>(m_nSize));
        m_pData = nullptr;
    }
    if (m_fd >= 0) {
        const int nError = errno;
        if (SetByteLock(m_fd, F_WRLCK, g_nGuardByte, true)) {
            SetByteLock(m_fd, F_UNLCK, g_nHolderByte, false);
            // The last holder gives the memory back; the file stays as a stale name
            // (one that keeps its size is merely stale, nothing is lost).
            const bool bReleased = OthersHold(m_fd) || ftruncate(m_fd, 0) == 0;
            Q_UNUSED(bReleased);
        }
        close(m_fd);
        m_fd = -1;
        errno = nError;
    }
    m_nSize = 0;
    m_bNew = false;
}
