#include "SisHttpServer.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/read.hpp>

#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <system_error>

using boost::asio::ip::tcp;

namespace
{
bool EqualNoCase(const std::string& strLeft, const char* pszRight)
{
    const size_t nLength = std::char_traits<char>::length(pszRight);
    if (strLeft.size() != nLength)
        return false;
    for (size_t i = 0; i < nLength; ++i) {
        if (std::tolower(static_cast<unsigned char>(strLeft[i])) !=
            std::tolower(static_cast<unsigned char>(pszRight[i])))
            return false;
    }
    return true;
}

bool ContainsNoCase(std::string strText, const char* pszWord)
{
    std::string strWord = pszWord;
    for (char& ch : strText)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (char& ch : strWord)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return strText.find(strWord) != std::string::npos;
}

std::string Trim(const std::string& strText)
{
    const size_t nFirst = strText.find_first_not_of(" \t");
    if (nFirst == std::string::npos)
        return std::string();
    return strText.substr(nFirst, strText.find_last_not_of(" \t") - nFirst + 1);
}

long long NowMs()
{
    // Never 0, which stands for a connection inside a request.
    return 1 + std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                   .count();
}

// Whether the socket is ready for the events (bytes or its end to read, room to write) within
// nTimeoutMs.
bool WaitForSocket(int nSocket, short nEvents, int nTimeoutMs)
{
    pollfd descriptor{nSocket, nEvents, 0};
    int nReady = 0;
    do {
        nReady = ::poll(&descriptor, 1, nTimeoutMs);
    } while (nReady < 0 && errno == EINTR);
    return nReady > 0;
}

// Reads a connection's bytes: lines up to a delimiter and blocks of a known length. Every
// read blocks until a byte comes, for the idle limit at most; a closed or shut down
// connection, or one silent for that long, ends it with false. The first byte of a request
// marks the connection as inside one.
class CConnectionReader
{
public:
    CConnectionReader(tcp::socket& socket, CSisConnectionTable::SState& state, int nIdleMs)
        : m_socket(socket), m_state(state), m_nIdleMs(nIdleMs)
    {
    }

    // Whether bytes of a next request are already here.
    bool HasBuffered() const { return m_nPos < m_buffer.size(); }
    // A request head begins, begun at nSinceMs; until EndHead a wait for more of its bytes
    // shows in the state as a wait since then.
    void BeginHead(long long nSinceMs) { m_nHeadSinceMs = nSinceMs; }
    void EndHead()
    {
        m_nHeadSinceMs = 0;
        m_state.nHeadSinceMs = 0;
    }

    // The bytes up to the delimiter (left out), at most nMax of them.
    bool ReadUntil(const char* pszDelimiter, size_t nMax, std::string& strOut)
    {
        const size_t nDelimiter = std::char_traits<char>::length(pszDelimiter);
        // Where the search goes on, counted from the first unread byte (Fill may move them).
        size_t nSkip = 0;
        for (;;) {
            const size_t nFound = m_buffer.find(pszDelimiter, m_nPos + nSkip, nDelimiter);
            if (nFound != std::string::npos) {
                if (nFound - m_nPos > nMax)
                    return false;
                strOut.assign(m_buffer, m_nPos, nFound - m_nPos);
                m_nPos = nFound + nDelimiter;
                return true;
            }
            const size_t nUnread = m_buffer.size() - m_nPos;
            if (nUnread > nMax + nDelimiter)
                return false;
            nSkip = nUnread >= nDelimiter ? nUnread - (nDelimiter - 1) : 0;
            if (!Fill())
                return false;
        }
    }

    // Appends exactly nCount bytes; what is not buffered yet is read in steps, so that the
    // text grows with the bytes that arrive, never ahead by more than one step.
    bool ReadExactly(size_t nCount, std::string& strOut)
    {
        const size_t nBuffered = std::min(nCount, m_buffer.size() - m_nPos);
        strOut.append(m_buffer, m_nPos, nBuffered);
        m_nPos += nBuffered;
        Compact();
        for (size_t nMissing = nCount - nBuffered; nMissing > 0;) {
            const size_t nStep = std::min(nMissing, kReadStep);
            const size_t nOld = strOut.size();
            strOut.resize(nOld + nStep);
            boost::system::error_code error;
            const size_t nRead =
                WaitForBytes() ? m_socket.read_some(boost::asio::buffer(strOut.data() + nOld, nStep), error) : 0;
            strOut.resize(nOld + nRead);
            if (error || nRead == 0)
                return false;
            nMissing -= nRead;
        }
        return true;
    }

private:
    bool Fill()
    {
        Compact();
        std::array<char, 64 * 1024> chunk;
        boost::system::error_code error;
        const size_t nRead = WaitForBytes() ? m_socket.read_some(boost::asio::buffer(chunk), error) : 0;
        if (error || nRead == 0)
            return false;
        m_buffer.append(chunk.data(), nRead);
        return true;
    }

    // Whether the socket has bytes (or its end) to read within the idle limit; bytes put the
    // connection inside a request.
    bool WaitForBytes()
    {
        if (m_nHeadSinceMs != 0)
            m_state.nHeadSinceMs = m_nHeadSinceMs;
        if (!WaitForSocket(m_socket.native_handle(), POLLIN, m_nIdleMs))
            return false;
        // Before the bytes leave the socket: the table never finds them gone and the
        // connection still waiting.
        m_state.nWaitingSinceMs = 0;
        m_state.nHeadSinceMs = 0;
        return true;
    }

    void Compact()
    {
        if (m_nPos > 0 && m_nPos == m_buffer.size()) {
            m_buffer.clear();
            m_nPos = 0;
        } else if (m_nPos > 64 * 1024) {
            m_buffer.erase(0, m_nPos);
            m_nPos = 0;
        }
    }

    static constexpr size_t kReadStep = 1024 * 1024;

    tcp::socket& m_socket;
    CSisConnectionTable::SState& m_state;
    const int m_nIdleMs;
    long long m_nHeadSinceMs = 0;
    std::string m_buffer;
    size_t m_nPos = 0;
};

enum class ERead { Request, Closed, Malformed, TooLarge };

bool ReadChunkedBody(CConnectionReader& reader, std::string& strBody)
{
    for (;;) {
        std::string strLine;
        if (!reader.ReadUntil("\r\n", 1024, strLine))
            return false;
        char* pEnd = nullptr;
        const unsigned long long nSize = std::strtoull(strLine.c_str(), &pEnd, 16);
        // Compared with what is left, so that no size wraps the sum round.
        if (pEnd == strLine.c_str() || strBody.size() > CSisHttpServer::kMaxBody ||
            nSize > CSisHttpServer::kMaxBody - strBody.size())
            return false;
        if (nSize == 0) {
            // Trailer fields up to the empty line.
            do {
                if (!reader.ReadUntil("\r\n", CSisHttpServer::kMaxHead, strLine))
                    return false;
            } while (!strLine.empty());
            return true;
        }
        if (!reader.ReadExactly(static_cast<size_t>(nSize), strBody) || !reader.ReadUntil("\r\n", 0, strLine))
            return false;
    }
}

ERead ReadRequest(CConnectionReader& reader, SSisHttpRequest& request, bool& bKeepAlive)
{
    std::string strHead;
    // A closed connection or a head beyond the limit: the connection ends without an answer.
    if (!reader.ReadUntil("\r\n\r\n", CSisHttpServer::kMaxHead, strHead))
        return ERead::Closed;
    reader.EndHead();
    size_t nLineEnd = strHead.find("\r\n");
    const std::string strRequestLine = strHead.substr(0, nLineEnd);
    const size_t nFirstBlank = strRequestLine.find(' ');
    const size_t nSecondBlank =
        nFirstBlank == std::string::npos ? nFirstBlank : strRequestLine.find(' ', nFirstBlank + 1);
    if (nSecondBlank == std::string::npos)
        return ERead::Malformed;
    request.strMethod = strRequestLine.substr(0, nFirstBlank);
    request.strTarget = strRequestLine.substr(nFirstBlank + 1, nSecondBlank - nFirstBlank - 1);
    const std::string strVersion = strRequestLine.substr(nSecondBlank + 1);
    if (request.strMethod.empty() || request.strTarget.empty() || strVersion.rfind("HTTP/1.", 0) != 0)
        return ERead::Malformed;
    while (nLineEnd != std::string::npos) {
        const size_t nStart = nLineEnd + 2;
        nLineEnd = strHead.find("\r\n", nStart);
        const std::string strLine =
            strHead.substr(nStart, nLineEnd == std::string::npos ? nLineEnd : nLineEnd - nStart);
        const size_t nColon = strLine.find(':');
        if (nColon == std::string::npos || nColon == 0)
            return ERead::Malformed;
        request.headers.emplace_back(strLine.substr(0, nColon), Trim(strLine.substr(nColon + 1)));
    }
    const std::string strConnection = request.Header("Connection");
    bKeepAlive = strVersion == "HTTP/1.1" ? !ContainsNoCase(strConnection, "close")
                                          : ContainsNoCase(strConnection, "keep-alive");
    if (ContainsNoCase(request.Header("Transfer-Encoding"), "chunked"))
        return ReadChunkedBody(reader, request.strBody) ? ERead::Request : ERead::Malformed;
    if (request.HasHeader("Content-Length")) {
        const std::string strLength = request.Header("Content-Length");
        char* pEnd = nullptr;
        const unsigned long long nLength = std::strtoull(strLength.c_str(), &pEnd, 10);
        if (strLength.empty() || *pEnd != '\0' || !std::isdigit(static_cast<unsigned char>(strLength[0])))
            return ERead::Malformed;
        if (nLength > CSisHttpServer::kMaxBody)
            return ERead::TooLarge;
        if (!reader.ReadExactly(static_cast<size_t>(nLength), request.strBody))
            return ERead::Closed;
    }
    return ERead::Request;
}

// Sends the parts in order, waiting at most nIdleMs each time the socket takes nothing: a
// client that reads no answer does not hold its connection (and its thread) longer.
bool SendAll(int nSocket, std::array<iovec, 2> parts, int nIdleMs)
{
    size_t nFirst = 0;
    while (nFirst < parts.size()) {
        if (parts[nFirst].iov_len == 0) {
            ++nFirst;
            continue;
        }
        msghdr message{};
        message.msg_iov = parts.data() + nFirst;
        message.msg_iovlen = parts.size() - nFirst;
        const ssize_t nSent = ::sendmsg(nSocket, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (nSent < 0 && errno == EINTR)
            continue;
        if (nSent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitForSocket(nSocket, POLLOUT, nIdleMs))
                return false;
            continue;
        }
        if (nSent <= 0)
            return false;
        for (size_t nLeft = size_t(nSent); nLeft > 0;) {
            const size_t nTaken = std::min(nLeft, parts[nFirst].iov_len);
            parts[nFirst].iov_base = static_cast<char*>(parts[nFirst].iov_base) + nTaken;
            parts[nFirst].iov_len -= nTaken;
            nLeft -= nTaken;
            if (parts[nFirst].iov_len == 0)
                ++nFirst;
        }
    }
    return true;
}

bool WriteAnswer(tcp::socket& socket, const SSisHttpAnswer& answer, bool bKeepAlive, int nIdleMs)
{
    std::string strHead =
        "HTTP/1.1 " + std::to_string(answer.nStatus) + " " + CSisHttpServer::ReasonPhrase(answer.nStatus) + "\r\n";
    const bool bBodyless = answer.nStatus == 204 || answer.nStatus == 304 || answer.nStatus < 200;
    if (!answer.strContentType.empty() && !bBodyless)
        strHead += "Content-Type: " + answer.strContentType + "\r\n";
    if (!bBodyless)
        strHead += "Content-Length: " + std::to_string(answer.Body().size()) + "\r\n";
    if (!bKeepAlive)
        strHead += "Connection: close\r\n";
    strHead += "\r\n";
    const std::string& strBody = answer.Body();
    return SendAll(socket.native_handle(),
                   {iovec{strHead.data(), strHead.size()},
                    iovec{const_cast<char*>(strBody.data()), bBodyless ? 0 : strBody.size()}},
                   nIdleMs);
}

// Bytes (or the end) that the connection's thread has not taken yet: a request has begun, even
// when the thread has not seen it yet.
bool HasUnreadBytes(int nSocket)
{
    pollfd descriptor{nSocket, POLLIN, 0};
    return ::poll(&descriptor, 1, 0) > 0;
}

void Refuse(tcp::socket& socket)
{
    // Only what the socket takes at once: the listener waits for no client.
    WriteAnswer(socket, SSisHttpAnswer{503, std::string(), std::string()}, false, 0);
    boost::system::error_code error;
    socket.shutdown(tcp::socket::shutdown_both, error);
    socket.close(error);
}
} // namespace

std::string SSisHttpRequest::Header(const char* pszName) const
{
    for (const auto& [strName, strValue] : headers) {
        if (EqualNoCase(strName, pszName))
            return strValue;
    }
    return std::string();
}

bool SSisHttpRequest::HasHeader(const char* pszName) const
{
    return std::any_of(headers.begin(), headers.end(),
                       [pszName](const auto& header) { return EqualNoCase(header.first, pszName); });
}

CSisHttpServer::CSisHttpServer(Handler handler)
    : m_handler(std::move(handler)), m_acceptor(m_context),
      m_connections(kMaxConnections, {HasUnreadBytes, [](int nSocket) { ::shutdown(nSocket, SHUT_RDWR); }})
{
}

void CSisHttpServer::SetIdleSeconds(int nSeconds)
{
    m_nIdleSeconds = std::max(1, nSeconds);
}

CSisHttpServer::~CSisHttpServer()
{
    Close();
}

int CSisHttpServer::Open()
{
    boost::system::error_code error;
    const tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), 0);
    m_acceptor.open(endpoint.protocol(), error);
    if (!error)
        m_acceptor.bind(endpoint, error);
    if (!error)
        m_acceptor.listen(boost::asio::socket_base::max_listen_connections, error);
    if (error)
        return 0;
    const int nPort = m_acceptor.local_endpoint().port();
    m_thread = std::thread([this]() { Serve(); });
    return nPort;
}

void CSisHttpServer::Close()
{
    if (!m_thread.joinable())
        return;
    m_bStop = true;
    // A blocked accept wakes only for a connection: make one.
    boost::system::error_code error;
    tcp::socket waker(m_context);
    waker.connect(m_acceptor.local_endpoint(error), error);
    m_thread.join();
    waker.close(error);
    m_acceptor.close(error);
    for (auto& [nConnection, thread] : m_connections.TakeAll())
        thread.join();
}

size_t CSisHttpServer::OpenConnections()
{
    return m_connections.Open();
}

void CSisHttpServer::Serve()
{
    while (!m_bStop) {
        boost::system::error_code error;
        try {
            auto pSocket = std::make_shared<tcp::socket>(m_context);
            m_acceptor.accept(*pSocket, error);
            if (m_bStop)
                return;
            for (auto& [nConnection, thread] : m_connections.TakeEnded())
                thread.join();
            if (!error) {
                pSocket->set_option(tcp::no_delay(true), error);
                Admit(pSocket);
                continue;
            }
        } catch (const std::exception&) {
            // No memory for this connection (it is closed): the listener goes on.
        }
        // Out of descriptors or memory, for instance: wait for connections to end instead of
        // spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void CSisHttpServer::Admit(const std::shared_ptr<tcp::socket>& pSocket)
{
    const auto start = [this, pSocket](const std::shared_ptr<CSisConnectionTable::SState>& pState,
                                       unsigned long long nConnection) {
        return std::thread([this, pSocket, pState, nConnection]() { Converse(pSocket, pState, nConnection); });
    };
    if (m_connections.Admit(pSocket->native_handle(), NowMs(), start) == 0)
        Refuse(*pSocket);
}

void CSisHttpServer::Converse(const std::shared_ptr<tcp::socket>& pSocket,
                              const std::shared_ptr<CSisConnectionTable::SState>& pState,
                              unsigned long long nConnection)
{
    const int nIdleMs = m_nIdleSeconds * 1000;
    try {
        CConnectionReader reader(*pSocket, *pState, nIdleMs);
        bool bKeepAlive = true;
        while (bKeepAlive && !m_bStop) {
            const long long nNowMs = NowMs();
            if (!reader.HasBuffered())
                pState->nWaitingSinceMs = nNowMs;
            reader.BeginHead(nNowMs);
            SSisHttpRequest request;
            const ERead read = ReadRequest(reader, request, bKeepAlive);
            if (read == ERead::Closed)
                break;
            SSisHttpAnswer answer;
            if (read == ERead::Malformed || read == ERead::TooLarge) {
                answer.nStatus = read == ERead::Malformed ? 400 : 413;
                bKeepAlive = false;
            } else {
                try {
                    answer = m_handler(request);
                } catch (const std::exception&) {
                    answer = SSisHttpAnswer{500, std::string(), std::string()};
                }
            }
            if (!WriteAnswer(*pSocket, answer, bKeepAlive, nIdleMs))
                break;
        }
    } catch (const std::exception&) {
        // No memory for this connection's bytes: it ends, the server goes on.
    }
    m_connections.End(nConnection, [&pSocket]() {
        boost::system::error_code error;
        pSocket->shutdown(tcp::socket::shutdown_both, error);
        pSocket->close(error);
    });
}

const char* CSisHttpServer::ReasonPhrase(int nStatus)
{
    switch (nStatus) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 207:
        return "Multi-Status";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}
