#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Writes a whole file through a temporary file beside it that is renamed over the target,
// so a failed write leaves any earlier file byte for byte. Every failure is the errno the
// system gave (or one the step watcher injected); nothing is thrown. A link is followed
// to the file it names, so the link stays. An existing target keeps its permission bits (and its
// owner where allowed); a new one gets 0666 less the umask.
//
// A target or folder without any write bit counts as read-only even for root, as the
// permission bits say: EACCES before anything is written.
//
// While a step listener is installed on the thread (StepProgress.h), the bytes go out in
// pieces of 1 MiB, each pushed towards the disk and reported as written.
class CReplacingFile
{
public:
    // The steps of a write, in order: the temporary file is open, half of the bytes are in
    // it, all of them are (flushed to the disk), and it has replaced the target.
    enum EStep { Opened, HalfWritten, Written, Replaced };
    // Called at each step; 0 goes on, an errno fails the write there as the system would
    // (no effect at Replaced).
    using StepWatcher = std::function<int(EStep)>;

    // 0 when the target now holds the bytes, else the errno of the failed call. ENOENT and
    // ENOTDIR always mean that the folder is missing.
    static int Write(const QString& strPath, const QByteArray& bytes, const StepWatcher& watcher = {});

    // The errno a write of the path would meet before its first byte (the checks of Write
    // and a trial temporary file), 0 when none. For writers that cannot say why they failed.
    static int ProbeWrite(const QString& strPath);

    // Pieces of Write for writers that lay out their own bytes.
    // The file a write of the path replaces: a link's target, else the path, absolute.
    static QString TargetOf(const QString& strPath);
    // 0 when an existing target may be replaced (or there is none), else the errno: EISDIR
    // for a folder, ENXIO for anything else that is no regular file (a pipe, a socket, a
    // device).
    static int CheckReplaceable(const QByteArray& target);
    // A new file beside the target, created exclusively; its name in temporary. -1 with
    // errno set on failure. The temporary files that writes of ended processes left in the
    // folder go first (RemoveStaleTemporaries).
    static int CreateTemporary(const QByteArray& target, QByteArray& temporary);
    // Removes the temporary files of this kind (".<name>.<pid>-<n>.tmp", regular files of
    // this user) whose process no longer runs or is another program; a write killed on
    // the way leaves one. Files of this process and of other running copies of the program
    // stay, as does anything else in the folder. The number removed.
    static int RemoveStaleTemporaries(const QByteArray& folder);
    // Every byte, retrying interrupted calls; false with errno set.
    static bool WriteAll(int fd, const char* pData, qsizetype nSize);
    // The target's mode and owner given to the temporary file (nothing when no target),
    // flushed, closed and renamed over the target; the temporary file removed on failure.
    // 0 or the errno; fd is closed in every case.
    static int Finish(int fd, const QByteArray& temporary, const QByteArray& target);
};
