#pragma once

#include <QString>

// A mutex shared by all processes of the user, named like a file in the runtime folder
// (CRuntimeFolder). It is an flock on the file "<folder>/<name>": the kernel drops the
// lock when its holder dies, so a crashed holder never blocks the others.
//
// Abandonment: the first byte of the file is '1' while a holder is inside; a holder that
// dies leaves it set, and the next Lock reports EAbandoned (the lock is then held, but
// what the dead holder guarded may be half written). Like a Windows mutex, one object
// may lock again while it holds the lock; each Lock needs its Unlock.
class CNamedMutex
{
public:
    enum ELockResult { EAcquired, EAbandoned, ETimedOut, EFailed };

    CNamedMutex() = default;
    ~CNamedMutex();
    CNamedMutex(const CNamedMutex&) = delete;
    CNamedMutex& operator=(const CNamedMutex&) = delete;

    // Opens or creates the mutex file (mode 0600); false with errno set on failure.
    bool Open(const QString& strName);
    bool IsOpen() const { return m_fd >= 0; }

    // Waits for the lock; nTimeoutMs < 0 waits without limit, 0 only tries.
    ELockResult Lock(int nTimeoutMs = -1);
    // Gives one level of the lock back; false when this object does not hold it.
    bool Unlock();
    bool IsHeld() const { return m_nDepth > 0; }

    // Gives the lock back (whatever the depth) and closes the file.
    void Close();

private:
    bool TryLockOnce(bool bWait);

    int m_fd = -1;
    int m_nDepth = 0;
};
