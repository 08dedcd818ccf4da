#pragma once

#include <QString>

// Counts the running instances of the program for the user, in place of a named
// counting semaphore. Each registered instance holds an OFD lock on a file of its own,
// "<name>.<pid>.instance" in the runtime folder; the kernel drops the lock when the
// instance dies, so a crashed instance stops counting at once. Registration runs under
// the named mutex "<name>.mutex" so that instances starting together count each other.
class CInstanceCounter
{
public:
    CInstanceCounter() = default;
    ~CInstanceCounter();
    CInstanceCounter(const CInstanceCounter&) = delete;
    CInstanceCounter& operator=(const CInstanceCounter&) = delete;

    // Registers this instance and returns the number of instances running now, this one
    // included (1 for the first); numbers repeat once earlier instances have ended.
    // Returns 0 when the runtime folder or the instance file cannot be used. A second
    // call while registered returns the first number.
    int Register(const QString& strName);
    // Gives the count back and removes the instance file.
    void Release();

    bool IsRegistered() const { return m_fd >= 0; }
    int Number() const { return m_nNumber; }

    // The number of instances registered under strName at this moment; instance files
    // left by dead instances are removed on the way.
    static int CountRunning(const QString& strName);

private:
    int m_fd = -1;
    int m_nNumber = 0;
    QString m_strPath;
};
