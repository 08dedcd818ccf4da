#include "platform/TcpSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <linux/sockios.h>
#include <poll.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace
{
sockaddr_in LoopbackAddress(quint16 nPort)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(nPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// The bytes in the socket's send queue the peer has not yet acknowledged, -1 when unknown.
int QueuedToSend(int nSocket)
{
    int nQueued = 0;
    return ::ioctl(nSocket, SIOCOUTQ, &nQueued) == 0 ? nQueued : -1;
}

// Waits until the socket is ready for the events or the milliseconds have passed; false on
// a time-out or failure. Hang-ups and errors count as ready: the next call reports them.
bool WaitFor(int nSocket, short nEvents, int nMilliseconds)
{
    pollfd entry{nSocket, nEvents, 0};
    for (;;) {
        const int nResult = ::poll(&entry, 1, nMilliseconds);
        if (nResult > 0)
            return true;
        if (nResult == 0 || errno != EINTR)
            return false;
    }
}
} // namespace

int CTcpSocket::ListenLoopback(quint16 nPort)
{
    const int nSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (nSocket < 0)
        return INVALID;
    const int nOne = 1;
    ::setsockopt(nSocket, SOL_SOCKET, SO_REUSEADDR, &nOne, sizeof(nOne));
    const sockaddr_in address = LoopbackAddress(nPort);
    if (::bind(nSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(nSocket, SOMAXCONN) != 0) {
        ::close(nSocket);
        return INVALID;
    }
    return nSocket;
}

quint16 CTcpSocket::LocalPort(int nSocket)
{
    sockaddr_in address{};
    socklen_t nLength = sizeof(address);
    if (::getsockname(nSocket, reinterpret_cast<sockaddr*>(&address), &nLength) != 0)
        return 0;
    return ntohs(address.sin_port);
}

int CTcpSocket::Accept(int nListenSocket, int* pnError)
{
    const int nSocket = ::accept4(nListenSocket, nullptr, nullptr, SOCK_CLOEXEC);
    if (nSocket < 0) {
        if (pnError)
            *pnError = errno;
        return INVALID;
    }
    const int nOne = 1;
    ::setsockopt(nSocket, IPPROTO_TCP, TCP_NODELAY, &nOne, sizeof(nOne));
    if (pnError)
        *pnError = 0;
    return nSocket;
}

bool CTcpSocket::IsTransientAcceptError(int nError)
{
    switch (nError) {
    case EINTR:
    case EAGAIN:
    case ECONNABORTED:
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM:
    case EPERM:
    case EPROTO:
    case ENOPROTOOPT:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENONET:
    case EOPNOTSUPP:
    case ETIMEDOUT:
        return true;
    default:
        return false;
    }
}

std::string CTcpSocket::ErrorText(int nError)
{
    char buffer[256] = {};
    // The GNU strerror_r may return a static text instead of filling the buffer.
    const char* pszText = strerror_r(nError, buffer, sizeof(buffer));
    return pszText ? std::string(pszText) : std::string();
}

int CTcpSocket::ConnectLoopback(quint16 nPort)
{
    const int nSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (nSocket < 0)
        return INVALID;
    const sockaddr_in address = LoopbackAddress(nPort);
    int nResult;
    do {
        nResult = ::connect(nSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    } while (nResult != 0 && errno == EINTR);
    if (nResult != 0) {
        ::close(nSocket);
        return INVALID;
    }
    const int nOne = 1;
    ::setsockopt(nSocket, IPPROTO_TCP, TCP_NODELAY, &nOne, sizeof(nOne));
    return nSocket;
}

qint64 CTcpSocket::Receive(int nSocket, char* pBuffer, size_t nSize)
{
    for (;;) {
        const ssize_t nRead = ::recv(nSocket, pBuffer, nSize, 0);
        if (nRead >= 0)
            return qint64(nRead);
        if (errno != EINTR)
            return -1;
    }
}

qint64 CTcpSocket::ReceiveWithin(int nSocket, char* pBuffer, size_t nSize, int nMilliseconds)
{
    if (!WaitFor(nSocket, POLLIN, nMilliseconds < 0 ? 0 : nMilliseconds))
        return -1;
    for (;;) {
        const ssize_t nRead = ::recv(nSocket, pBuffer, nSize, MSG_DONTWAIT);
        if (nRead >= 0)
            return qint64(nRead);
        if (errno != EINTR)
            return -1;
    }
}

bool CTcpSocket::SendAllWithin(int nSocket, const char* pData, size_t nSize, int nMilliseconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(nMilliseconds);
    size_t nSent = 0;
    while (nSent < nSize) {
        const ssize_t nResult = ::send(nSocket, pData + nSent, nSize - nSent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (nResult > 0) {
            nSent += size_t(nResult);
            continue;
        }
        if (nResult == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            return false;
        if (errno == EINTR)
            continue;
        const auto nLeft = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (nLeft <= 0 || !WaitFor(nSocket, POLLOUT, int(nLeft)))
            return false;
    }
    return true;
}

bool CTcpSocket::SendAllWhileTaken(int nSocket, const char* pData, size_t nSize, int nStallMilliseconds)
{
    using Clock = std::chrono::steady_clock;
    // A full send buffer only becomes writable again once a good part of it has drained, which
    // a slow reader may take longer for than the stall limit while it keeps taking bytes. So
    // the wait is cut into slices, and a send queue that shrank meanwhile counts as taken.
    constexpr int nSliceMs = 100;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(nStallMilliseconds);
    size_t nSent = 0;
    while (nSent < nSize) {
        const ssize_t nResult = ::send(nSocket, pData + nSent, nSize - nSent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (nResult > 0) {
            nSent += size_t(nResult);
            deadline = Clock::now() + std::chrono::milliseconds(nStallMilliseconds);
            continue;
        }
        if (nResult == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            return false;
        if (errno == EINTR)
            continue;
        int nQueued = QueuedToSend(nSocket);
        for (;;) {
            const auto nLeft = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (nLeft <= 0)
                return false;
            if (WaitFor(nSocket, POLLOUT, int(std::min<long long>(nLeft, nSliceMs))))
                break;
            const int nNow = QueuedToSend(nSocket);
            if (nNow >= 0 && nNow < nQueued)
                deadline = Clock::now() + std::chrono::milliseconds(nStallMilliseconds);
            nQueued = nNow;
        }
    }
    return true;
}

bool CTcpSocket::SendAll(int nSocket, const char* pData, size_t nSize)
{
    size_t nSent = 0;
    while (nSent < nSize) {
        const ssize_t nResult = ::send(nSocket, pData + nSent, nSize - nSent, MSG_NOSIGNAL);
        if (nResult < 0 && errno == EINTR)
            continue;
        if (nResult <= 0)
            return false;
        nSent += size_t(nResult);
    }
    return true;
}

bool CTcpSocket::SetReceiveTimeout(int nSocket, unsigned nMilliseconds)
{
    timeval timeout{};
    timeout.tv_sec = time_t(nMilliseconds / 1000);
    timeout.tv_usec = suseconds_t((nMilliseconds % 1000) * 1000);
    return ::setsockopt(nSocket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) == 0;
}

void CTcpSocket::Shutdown(int nSocket)
{
    if (nSocket >= 0)
        ::shutdown(nSocket, SHUT_RDWR);
}

void CTcpSocket::ShutdownSend(int nSocket)
{
    if (nSocket >= 0)
        ::shutdown(nSocket, SHUT_WR);
}

void CTcpSocket::Close(int nSocket)
{
    if (nSocket >= 0)
        ::close(nSocket);
}
