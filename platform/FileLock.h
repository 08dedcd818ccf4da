#pragma once

#include <QByteArray>
#include <QString>

// An exclusive lock on a lock file beside a document (for example "~$plan.kpj"), held as
// one open descriptor with an OFD write lock over the whole file. Another process that
// tries the same file is refused at once; anyone may still read the file, which names
// its holder. The kernel drops the lock when the holder dies; the file itself stays.
//
// Links are not followed, so a link planted under the lock file's name cannot turn the
// write of the holder's line against another file. A file we create gets mode 0644:
// other users must be able to read who holds it.
class CFileLock
{
public:
    CFileLock() = default;
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // Opens (creating when missing, never emptying) and locks the file; false with errno
    // set when it cannot be opened for writing or another process holds the lock. The
    // lock counts only when the path still names the locked file afterwards (same device
    // and inode); a file deleted by its releasing holder meanwhile is tried again.
    // After a failure WasHeldElsewhere tells the two cases apart; a link at the path
    // fails with ELOOP, anything but a plain file with EINVAL.
    bool Acquire(const QString& strPath);
    // The last Acquire failed because another process holds the lock (not because the
    // file could not be made or opened).
    bool WasHeldElsewhere() const { return m_bHeldElsewhere; }
    // The first nMaxBytes of the plain file at the path, without following a link: empty
    // for a link, a missing or unreadable file and anything but a plain file. Opening
    // never blocks (a FIFO planted there is not waited for).
    static QByteArray ReadStart(const QString& strPath, qint64 nMaxBytes);
    // Replaces the file's content by `line`; false on a write error.
    bool WriteContent(const QByteArray& line);
    // Deletes the file and then gives the lock up (in that order, so that a process
    // which takes the lock in between never loses its fresh file, and one that opened the
    // old file before the delete finds it gone from its path). False when nothing
    // was held; a file that cannot be deleted, or that is no longer ours, stays.
    bool ReleaseAndDelete();

    bool IsHeld() const { return m_fd >= 0; }
    const QString& Path() const { return m_strPath; }

private:
    int m_fd = -1;
    QString m_strPath;
    bool m_bHeldElsewhere = false;
};
