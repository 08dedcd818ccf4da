#pragma once

#include <QString>

#include <memory>

class CFileLock;

// The lock file of a document that this instance edits (a project or a resource pool
// file): "~$" and the document's name in its folder, holding one line that names the
// holder (optionally the time, then "Computer:%s  User:%s"). The holder keeps the file
// open with an exclusive lock, so another instance, here or on another computer through
// a shared folder, fails to take it but can still read the holder's line.
//
// A lock never given back (the holder crashed) leaves the file behind; the kernel has
// dropped the lock, so the next Lock takes the file over and replaces its line.
class CLock
{
public:
    CLock();
    // Gives the lock back (CLock::Unlock).
    virtual ~CLock();
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

    // Takes the lock file strLockPath (created when missing) and writes the holder's
    // line: with bWriteTime the current local time as the run-time library's "%c "
    // first. bGrantAccess widens the file's access for shared use (GrantFileAccess).
    // False, holding nothing, when the file cannot be opened for writing or another
    // process holds it; only to be called while no lock is held.
    bool Lock(const QString& strLockPath, bool bGrantAccess, bool bWriteTime);
    // Closes and deletes the lock file; false when no lock is held. A file that cannot
    // be deleted stays.
    bool Unlock();
    bool IsLocked() const { return m_pFile != nullptr; }
    // After a Lock that failed: true when another process holds the lock file, false when
    // the file could not be made or opened at all (a read-only folder, a link or another
    // kind of file at its path); then GetLockFailure names the system's reason.
    bool IsHeldElsewhere() const { return m_bHeldElsewhere; }
    // The system's reason why the last Lock could not make or open the lock file
    // (its errno), 0 after a Lock that succeeded or met another holder.
    int GetLockFailure() const { return m_nLockFailure; }
    // The path of the held lock file; empty when none is held.
    QString GetLockPath() const;

    // The owner format filled with the computer and the user name, in full; a name that
    // cannot be read becomes "unknown".
    QString GetOwnerText() const;
    // The same for given names (for the tests and for other holders' names).
    QString FormatOwnerText(const QString& strComputer, const QString& strUser) const;

protected:
    std::unique_ptr<CFileLock> m_pFile;
    QString m_strOwnerFormat;
    bool m_bHeldElsewhere = false;
    int m_nLockFailure = 0;
};
