#include "platform/TcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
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

int CTcpSocket::Accept(int nListenSocket)
{
    for (;;) {
        const int nSocket = ::accept4(nListenSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (nSocket >= 0) {
            const int nOne = 1;
            ::setsockopt(nSocket, IPPROTO_TCP, TCP_NODELAY, &nOne, sizeof(nOne));
            return nSocket;
        }
        // A connection that failed before it was taken does not end the listener.
        if (errno != EINTR && errno != ECONNABORTED)
            return INVALID;
    }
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

void CTcpSocket::Close(int nSocket)
{
    if (nSocket >= 0)
        ::close(nSocket);
}
