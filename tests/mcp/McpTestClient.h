#pragma once

#include "platform/TcpSocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <cerrno>
#include <functional>
#include <string>
#include <thread>

#include <sys/socket.h>

// A raw HTTP/1.1 client of the MCP endpoint for the suites: bytes go out as given, answers
// are read one at a time (status, header block, body by Content-Length).
struct SMcpHttpAnswer {
    int nStatus = 0; // 0: the connection closed without an answer
    std::string strHeaders;
    std::string strBody;

    bool HasHeader(const std::string& strLine) const { return strHeaders.find(strLine) != std::string::npos; }
    std::string Header(const std::string& strName) const
    {
        const size_t nPos = strHeaders.find("\r\n" + strName + ": ");
        if (nPos == std::string::npos)
            return std::string();
        const size_t nStart = nPos + strName.size() + 4;
        return strHeaders.substr(nStart, strHeaders.find("\r\n", nStart) - nStart);
    }
};

class CMcpTestClient
{
public:
    explicit CMcpTestClient(unsigned nPort) : m_nSocket(CTcpSocket::ConnectLoopback(quint16(nPort)))
    {
        CTcpSocket::SetReceiveTimeout(m_nSocket, 20000);
    }
    ~CMcpTestClient() { CTcpSocket::Close(m_nSocket); }
    CMcpTestClient(const CMcpTestClient&) = delete;
    CMcpTestClient& operator=(const CMcpTestClient&) = delete;

    bool IsConnected() const { return m_nSocket != CTcpSocket::INVALID; }
    bool Send(const std::string& strBytes) { return CTcpSocket::SendAll(m_nSocket, strBytes.data(), strBytes.size()); }

    SMcpHttpAnswer Read()
    {
        SMcpHttpAnswer answer;
        size_t nEnd;
        while ((nEnd = m_strBuffer.find("\r\n\r\n")) == std::string::npos)
            if (!Fill())
                return answer;
        answer.strHeaders = m_strBuffer.substr(0, nEnd + 2);
        answer.nStatus = std::stoi(answer.strHeaders.substr(9, 3));
        const std::string strLength = answer.Header("Content-Length");
        const size_t nLength = strLength.empty() ? 0 : size_t(std::stoul(strLength));
        while (m_strBuffer.size() < nEnd + 4 + nLength)
            if (!Fill())
                return SMcpHttpAnswer();
        answer.strBody = m_strBuffer.substr(nEnd + 4, nLength);
        m_strBuffer.erase(0, nEnd + 4 + nLength);
        return answer;
    }

    // Whether the server closed the connection (nothing more arrives): an orderly end or a
    // reset, not the client's own receive time-out.
    bool IsClosedByServer()
    {
        char ch;
        for (;;) {
            const ssize_t nRead = ::recv(m_nSocket, &ch, 1, 0);
            if (nRead >= 0)
                return nRead == 0;
            if (errno != EINTR)
                return errno == ECONNRESET || errno == EPIPE;
        }
    }

    SMcpHttpAnswer Exchange(const std::string& strRequest)
    {
        Send(strRequest);
        return Read();
    }

private:
    bool Fill()
    {
        char chunk[4096];
        const qint64 nRead = CTcpSocket::Receive(m_nSocket, chunk, sizeof(chunk));
        if (nRead <= 0)
            return false;
        m_strBuffer.append(chunk, size_t(nRead));
        return true;
    }

    int m_nSocket;
    std::string m_strBuffer;
};

// A POST of a JSON-RPC body with the usual headers, plus extra header lines.
inline std::string McpPost(const std::string& strBody, const std::string& strExtra = std::string(),
                           const std::string& strKey = "k3y")
{
    return "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + strKey
         + "\r\nContent-Type: application/json\r\nAccept: application/json, text/event-stream\r\n" + strExtra
         + "Content-Length: " + std::to_string(strBody.size()) + "\r\n\r\n" + strBody;
}

// Runs the client work on its own thread while this (the user-interface) thread keeps
// delivering events, as the hand-off needs; bounded by the timeout.
inline bool McpRunClient(const std::function<void()>& work, int nTimeoutMs = 40000)
{
    std::atomic<bool> bDone{false};
    std::thread client([&] {
        work();
        bDone = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!bDone && timer.elapsed() < nTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    client.join();
    return bDone;
}
