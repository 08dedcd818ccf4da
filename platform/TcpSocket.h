#pragma once

#include <QtGlobal>

#include <cstddef>
#include <string>

// TCP sockets over POSIX for the program's own loopback servers and their tests. Sockets
// are plain descriptors so that one thread can wake another that waits on the same socket
// (Shutdown) while only the waiting thread closes it. Sends never raise SIGPIPE.
class CTcpSocket
{
public:
    static constexpr int INVALID = -1;

    // A socket listening on 127.0.0.1 and the port (0: a free port), with SO_REUSEADDR and
    // the system's largest backlog; INVALID on failure.
    static int ListenLoopback(quint16 nPort);
    // The local port of a socket; 0 when it cannot be read.
    static quint16 LocalPort(int nSocket);
    // The next connection of a listening socket; INVALID once the socket is shut down or
    // closed, or on any other failure, with the system's error number in *pnError.
    static int Accept(int nListenSocket, int* pnError = nullptr);
    // Whether a failed accept may succeed later: descriptors or memory exhausted for the
    // moment, a connection that failed before it was taken, an interrupted call, and the
    // network errors that Linux passes on from the pending connection. Every other error
    // (a socket that is shut down, closed or no listener) is final.
    static bool IsTransientAcceptError(int nError);
    // The system's text of an error number.
    static std::string ErrorText(int nError);
    // A connection to 127.0.0.1 and the port; INVALID on failure.
    static int ConnectLoopback(quint16 nPort);
    // Up to nSize bytes; 0 when the peer closed, -1 on failure or when the receive timeout
    // expired.
    static qint64 Receive(int nSocket, char* pBuffer, size_t nSize);
    // Up to nSize bytes, waiting at most the milliseconds for the first; 0 when the peer
    // closed, -1 on failure or when the time ran out.
    static qint64 ReceiveWithin(int nSocket, char* pBuffer, size_t nSize, int nMilliseconds);
    // Sends every byte; false when a send fails or sends nothing.
    static bool SendAll(int nSocket, const char* pData, size_t nSize);
    // Sends every byte within the milliseconds (counted for the whole text); false when a
    // send fails or the time ran out before the last byte left.
    static bool SendAllWithin(int nSocket, const char* pData, size_t nSize, int nMilliseconds);
    // Sends every byte as long as the peer keeps taking them: false when a send fails or the
    // peer took no byte for the milliseconds (each byte taken, also from the kernel's send
    // queue, starts them again).
    static bool SendAllWhileTaken(int nSocket, const char* pData, size_t nSize, int nStallMilliseconds);
    // Receives time out after the milliseconds (0: never).
    static bool SetReceiveTimeout(int nSocket, unsigned nMilliseconds);
    // Wakes every thread blocked on the socket: receives, sends and accept fail from now on.
    static void Shutdown(int nSocket);
    // Ends the sending direction only: the peer reads the end of the data, receives go on.
    static void ShutdownSend(int nSocket);
    static void Close(int nSocket);
};
