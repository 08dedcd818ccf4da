#pragma once

#include <QString>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>

// A FIFO and a thread that counts the readers that opened it. The thread tries a
// non-blocking open for writing every two milliseconds, which succeeds only while a reader
// has the FIFO open, and closes at once: a reader stuck in open() goes on and reads the end
// of the file, so a reader that would block for good is seen instead of hanging the suite.
class CFifoWatch
{
public:
    explicit CFifoWatch(const QString& strPath) : m_path(strPath.toLocal8Bit())
    {
        m_bMade = ::mkfifo(m_path.constData(), 0600) == 0;
        if (m_bMade)
            m_thread = std::thread([this] { Watch(); });
    }
    ~CFifoWatch()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    CFifoWatch(const CFifoWatch&) = delete;
    CFifoWatch& operator=(const CFifoWatch&) = delete;

    bool IsMade() const { return m_bMade; }
    int ReaderCount() const { return m_nReaders; }

private:
    void Watch()
    {
        // A reader that goes before the close would raise SIGPIPE in this thread only.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        const timespec pause{0, 2000000};
        while (!m_bStop) {
            const int nDescriptor = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (nDescriptor >= 0) {
                ++m_nReaders;
                ::close(nDescriptor);
            }
            ::nanosleep(&pause, nullptr);
        }
    }

    QByteArray m_path;
    bool m_bMade = false;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nReaders{0};
    std::thread m_thread;
};
