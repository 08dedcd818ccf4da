#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// The stand-in listener's table of connections, by number (counted up from 1), each with its
// state and the thread that converses on it. A connection counts as open from Admit until its
// thread ends it or it is shut down to make room; an ended one stays until TakeEnded hands
// its thread over for joining. The table holds at most nMax open connections. Descriptors are
// polled and shut down through the calls given at construction, always with the table's
// mutex held and never once the connection has ended (its descriptor may be another's by
// then). Every operation takes the mutex.
class CSisConnectionTable
{
public:
    // What the table knows of one connection: its socket, since when it has waited for the
    // first byte of its next request (0 once a byte of it has come; bytes still in the socket
    // count as well), and since when it has waited for more bytes of a request head it has
    // begun (0 while it takes bytes, once the head is whole, and between requests). The
    // connection's thread writes both times, each before it takes the bytes it waited for.
    struct SState {
        int nSocket = -1;
        std::atomic<long long> nWaitingSinceMs{0};
        std::atomic<long long> nHeadSinceMs{0};
        // Shut down to make room; no longer counted.
        bool bDropped = false;
    };
    struct SSockets {
        // Whether bytes (or the end) wait unread in the socket: a request has begun.
        std::function<bool(int nSocket)> hasUnreadBytes;
        std::function<void(int nSocket)> shutDown;
    };
    using StartThread =
        std::function<std::thread(const std::shared_ptr<SState>& pState, unsigned long long nConnection)>;
    using Threads = std::vector<std::pair<unsigned long long, std::thread>>;

    CSisConnectionTable(size_t nMax, SSockets sockets);

    // A place for a new connection on nSocket, waiting since nNowMs; start gives its thread,
    // called with the mutex held (the thread's End waits for it). When the table is full,
    // the connection that has waited longest for its next request (of equal times the one
    // admitted first) is shut down to make room; when none waits, the one that has waited
    // longest for the rest of a request head. Bytes still in a socket show a connection on
    // its way: it is never chosen. 0 when the table is full and every connection is past
    // the head of its request, or when no thread or no memory can be had (start throws).
    unsigned long long Admit(int nSocket, long long nNowMs, const StartThread& start);
    // The connection's thread has done with it: close closes its descriptor, with the mutex
    // held. A number no longer in the table (after TakeAll) only closes.
    void End(unsigned long long nConnection, const std::function<void()>& close);
    // The threads of the connections that have ended, which leave the table.
    Threads TakeEnded();
    // Shuts down every connection that has not ended and empties the table: all the threads.
    Threads TakeAll();
    // The connections open now.
    size_t Open() const;

private:
    struct SConnection {
        std::thread thread;
        std::shared_ptr<SState> pState;
        bool bEnded = false;
    };
    // Shuts down the connection that has waited longest, when the table is full; false when
    // it is full and none waits.
    bool MakeRoom();
    // The connection that has waited longest by the time the member holds (0: not waiting),
    // among those not ended, not dropped and without bytes in their socket; null for none.
    SState* LongestWaiting(std::atomic<long long> SState::*pSince, bool bInRequest) const;

    const size_t m_nMax;
    const SSockets m_sockets;
    mutable std::mutex m_mutex;
    std::map<unsigned long long, SConnection> m_connections;
    unsigned long long m_nLastConnection = 0;
    // Ended and dropped connections still in the table: the open ones are the rest.
    size_t m_nEnded = 0;
    size_t m_nDropped = 0;
};
