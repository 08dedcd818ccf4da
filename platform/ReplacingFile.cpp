#include "platform/ReplacingFile.h"

#include "platform/StepProgress.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The piece a write watched by a step listener writes (and flushes) between two reports.
constexpr qsizetype nReportedPiece = qsizetype(1) << 20;

// Bytes [nFrom, nTo) of the whole, as WriteAll writes them. While a step listener is
// installed, in pieces, each reported once written: each piece is handed to the disk at once
// and the one before it waited for, so that the final flush has little left and the caller's
// window stays painted throughout (the pattern of streaming writers).
bool WriteReported(int fd, const QByteArray& bytes, qsizetype nFrom, qsizetype nTo)
{
    if (!CStepProgress::IsListened())
        return CReplacingFile::WriteAll(fd, bytes.constData() + nFrom, nTo - nFrom);
    for (qsizetype nAt = nFrom; nAt < nTo;) {
        const qsizetype nPiece = std::min(nReportedPiece, nTo - nAt);
        if (!CReplacingFile::WriteAll(fd, bytes.constData() + nAt, nPiece))
            return false;
        // Only a head start for the final fsync, which stays the one that counts: where the
        // file system has no such call, the bytes wait for it as before.
        ::sync_file_range(fd, nAt, nPiece, SYNC_FILE_RANGE_WRITE);
        if (nAt >= nReportedPiece)
            ::sync_file_range(fd, nAt - nReportedPiece, nReportedPiece,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        nAt += nPiece;
        CStepProgress::Report(nAt, bytes.size());
    }
    return true;
}

QByteArray FolderOf(const QByteArray& target)
{
    const qsizetype nSlash = target.lastIndexOf('/');
    if (nSlash < 0)
        return QByteArrayLiteral(".");
    return nSlash == 0 ? QByteArrayLiteral("/") : target.left(nSlash);
}

// A file or folder may be written when access says so and, for root, when it has a write
// bit at all.
int WritableError(const QByteArray& path, const struct stat& info)
{
    if (::access(path.constData(), W_OK) != 0)
        return errno;
    if (::geteuid() == 0 && (info.st_mode & 0222) == 0)
        return EACCES;
    return 0;
}
} // namespace

int CReplacingFile::CheckReplaceable(const QByteArray& target)
{
    const QByteArray folder = FolderOf(target);
    struct stat folderInfo {
    };
    if (::stat(folder.constData(), &folderInfo) != 0)
        return errno;
    if (!S_ISDIR(folderInfo.st_mode))
        return ENOTDIR;
    struct stat info {
    };
    if (::stat(target.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return EISDIR;
        // A pipe, socket or device is never replaced by a file (a link to /dev/zero would
        // otherwise put the file in the device's place).
        if (!S_ISREG(info.st_mode))
            return ENXIO;
        if (const int nError = WritableError(target, info))
            return nError;
    } else if (errno != ENOENT) {
        return errno;
    }
    return WritableError(folder, folderInfo);
}

QString CReplacingFile::TargetOf(const QString& strPath)
{
    const QFileInfo info(strPath);
    if (info.isSymLink()) {
        const QString strCanonical = info.canonicalFilePath();
        if (!strCanonical.isEmpty())
            return strCanonical;
        const QString strTarget = info.symLinkTarget();
        if (!strTarget.isEmpty())
            return strTarget;
    }
    return info.absoluteFilePath();
}

namespace
{
// The process id in a temporary file's name ".<name>.<pid>-<n>.tmp", 0 when the name is
// not of that form.
pid_t TemporaryOwner(const char* pszName)
{
    const QByteArrayView name(pszName);
    static constexpr QByteArrayView suffix(".tmp");
    if (name.size() < 8 || name[0] != '.' || !name.endsWith(suffix))
        return 0;
    const QByteArrayView stem = name.first(name.size() - suffix.size());
    const qsizetype nDash = stem.lastIndexOf('-');
    const qsizetype nDot = nDash > 0 ? stem.first(nDash).lastIndexOf('.') : -1;
    // A name of at least one character before the pid.
    if (nDot < 2)
        return 0;
    const auto allDigits = [](QByteArrayView digits) {
        return !digits.isEmpty() && digits.size() <= 10 &&
               std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    const QByteArrayView pid = stem.sliced(nDot + 1, nDash - nDot - 1);
    if (!allDigits(pid) || !allDigits(stem.sliced(nDash + 1)))
        return 0;
    const qint64 nPid = pid.toLongLong();
    return nPid > 0 && nPid <= std::numeric_limits<pid_t>::max() ? pid_t(nPid) : 0;
}

// The file name of a process's program ("" when it cannot be read), without the mark of a
// program file replaced while it runs.
QByteArray ProgramName(const QByteArray& exeLink)
{
    char szPath[4096];
    const ssize_t nLength = ::readlink(exeLink.constData(), szPath, sizeof szPath - 1);
    if (nLength <= 0)
        return QByteArray();
    QByteArray path(szPath, nLength);
    if (path.endsWith(" (deleted)"))
        path.chop(10);
    return path.mid(path.lastIndexOf('/') + 1);
}

// Whether a write of process nPid may still be going on: the process runs and is this
// program (or cannot be told apart from it).
bool MayStillWrite(pid_t nPid)
{
    if (nPid == ::getpid())
        return true;
    if (::kill(nPid, 0) != 0 && errno == ESRCH)
        return false;
    static const QByteArray s_self = ProgramName(QByteArrayLiteral("/proc/self/exe"));
    const QByteArray other = ProgramName("/proc/" + QByteArray::number(qint64(nPid)) + "/exe");
    if (other.isEmpty()) {
        // Unreadable: another user's process (kept), or one that has just ended.
        return ::kill(nPid, 0) == 0 || errno != ESRCH;
    }
    return s_self.isEmpty() || other == s_self;
}
} // namespace

int CReplacingFile::RemoveStaleTemporaries(const QByteArray& folder)
{
    DIR* pDir = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (!pDir)
        return 0;
    const int nFolder = ::dirfd(pDir);
    int nRemoved = 0;
    while (const dirent* pEntry = ::readdir(pDir)) {
        const pid_t nPid = TemporaryOwner(pEntry->d_name);
        if (nPid == 0)
            continue;
        struct stat info {
        };
        if (::fstatat(nFolder, pEntry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid() || MayStillWrite(nPid))
            continue;
        if (::unlinkat(nFolder, pEntry->d_name, 0) == 0)
            ++nRemoved;
    }
    ::closedir(pDir);
    return nRemoved;
}

int CReplacingFile::CreateTemporary(const QByteArray& target, QByteArray& temporary)
{
    const qsizetype nSlash = target.lastIndexOf('/');
    const QByteArray folder = nSlash >= 0 ? target.left(nSlash + 1) : QByteArray();
    const QByteArray name = nSlash >= 0 ? target.mid(nSlash + 1) : target;
    {
        const int nError = errno;
        RemoveStaleTemporaries(folder);
        errno = nError;
    }
    static std::atomic<unsigned> s_nCounter = 0;
    for (int nTry = 0; nTry < 100; ++nTry) {
        temporary = folder + '.' + name + '.' + QByteArray::number(qint64(::getpid())) + '-' +
                    QByteArray::number(++s_nCounter) + ".tmp";
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool CReplacingFile::WriteAll(int fd, const char* pData, qsizetype nSize)
{
    while (nSize > 0) {
        const ssize_t nWritten = ::write(fd, pData, size_t(nSize));
        if (nWritten < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        pData += nWritten;
        nSize -= nWritten;
    }
    return true;
}

int CReplacingFile::Finish(int fd, const QByteArray& temporary, const QByteArray& target)
{
    int nError = 0;
    struct stat existing {
    };
    if (::stat(target.constData(), &existing) == 0) {
        if (::fchmod(fd, existing.st_mode & 07777) != 0)
            nError = errno;
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            // Only root may give the file to another owner; the new file stays ours.
        }
    }
    if (nError == 0 && ::fsync(fd) != 0)
        nError = errno;
    if (::close(fd) != 0 && nError == 0)
        nError = errno;
    if (nError == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        nError = errno;
    if (nError != 0)
        ::unlink(temporary.constData());
    return nError;
}

int CReplacingFile::Write(const QString& strPath, const QByteArray& bytes, const StepWatcher& watcher)
{
    const auto watch = [&watcher](EStep step) { return watcher ? watcher(step) : 0; };
    const QByteArray target = QFile::encodeName(TargetOf(strPath));
    if (const int nError = CheckReplaceable(target))
        return nError;
    QByteArray temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0)
        return errno;
    const auto fail = [&](int nError) {
        ::close(fd);
        ::unlink(temporary.constData());
        return nError;
    };
    if (const int nError = watch(Opened))
        return fail(nError);
    const qsizetype nHalf = bytes.size() / 2;
    if (!WriteReported(fd, bytes, 0, nHalf))
        return fail(errno);
    if (const int nError = watch(HalfWritten))
        return fail(nError);
    if (!WriteReported(fd, bytes, nHalf, bytes.size()))
        return fail(errno);
    if (::fsync(fd) != 0)
        return fail(errno);
    if (const int nError = watch(Written))
        return fail(nError);
    if (const int nError = Finish(fd, temporary, target))
        return nError;
    watch(Replaced);
    return 0;
}

int CReplacingFile::ProbeWrite(const QString& strPath)
{
    const QByteArray target = QFile::encodeName(TargetOf(strPath));
    if (const int nError = CheckReplaceable(target))
        return nError;
    QByteArray temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0)
        return errno;
    // One byte shows a full disk; a file of no bytes takes no block.
    const int nError = WriteAll(fd, "\n", 1) ? 0 : errno;
    ::close(fd);
    ::unlink(temporary.constData());
    return nError;
}
