#include "SisFaultPort.h"

#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <istream>
#include <string>

using boost::asio::ip::tcp;

namespace
{
constexpr auto kDripPause = std::chrono::milliseconds(100);

bool StartsWith(const std::string& strHead, size_t nPos, const char* pszPrefix)
{
    return strHead.compare(nPos, std::char_traits<char>::length(pszPrefix), pszPrefix) == 0;
}

std::string Chunk(const std::string& strData)
{
    char szSize[32];
    std::snprintf(szSize, sizeof szSize, "%zx\r\n", strData.size());
    return szSize + strData + "\r\n";
}
} // namespace

CSisFaultPort::CSisFaultPort() : m_acceptor(m_context), m_fullAcceptor(m_context), m_filler(m_context) {}

CSisFaultPort::~CSisFaultPort()
{
    Close();
}

int CSisFaultPort::Open()
{
    const tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), 0);
    m_acceptor.open(endpoint.protocol());
    m_acceptor.bind(endpoint);
    m_acceptor.listen();
    const int nPort = m_acceptor.local_endpoint().port();
    m_thread = std::thread([this]() { Serve(); });
    // A queue of one place, taken by a connection of our own that is never accepted.
    m_fullAcceptor.open(endpoint.protocol());
    m_fullAcceptor.bind(endpoint);
    m_fullAcceptor.listen(0);
    m_nFullPort = m_fullAcceptor.local_endpoint().port();
    m_filler.connect(m_fullAcceptor.local_endpoint());
    return nPort;
}

void CSisFaultPort::Close()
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
    m_filler.close(error);
    m_fullAcceptor.close(error);
    std::lock_guard<std::mutex> lock(m_connectionsMutex);
    for (std::thread& connection : m_connections)
        connection.join();
    m_connections.clear();
}

void CSisFaultPort::Serve()
{
    while (!m_bStop) {
        auto pSocket = std::make_shared<tcp::socket>(m_context);
        boost::system::error_code error;
        m_acceptor.accept(*pSocket, error);
        if (error || m_bStop)
            return;
        std::lock_guard<std::mutex> lock(m_connectionsMutex);
        m_connections.emplace_back([this, pSocket]() {
            try {
                Answer(*pSocket);
            } catch (const std::exception&) {
                // A client that went away first ends only its own exchange.
            }
            boost::system::error_code closeError;
            pSocket->shutdown(tcp::socket::shutdown_both, closeError);
            pSocket->close(closeError);
        });
    }
}

void CSisFaultPort::Hold(tcp::socket& socket)
{
    // Until the client closes (readable with nothing to read), the port closes or the time is up.
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(kHoldSeconds);
    while (!m_bStop && std::chrono::steady_clock::now() < tEnd) {
        pollfd descriptor{socket.native_handle(), POLLIN, 0};
        if (poll(&descriptor, 1, 100) > 0) {
            char byte = 0;
            boost::system::error_code error;
            if (socket.read_some(boost::asio::buffer(&byte, 1), error) == 0 || error)
                return;
        }
    }
}

bool CSisFaultPort::Send(tcp::socket& socket, const std::string& strBytes)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(kHoldSeconds);
    size_t nSent = 0;
    while (nSent < strBytes.size()) {
        if (m_bStop || std::chrono::steady_clock::now() >= tEnd)
            return false;
        pollfd descriptor{socket.native_handle(), POLLOUT, 0};
        if (poll(&descriptor, 1, 100) <= 0)
            continue;
        if (descriptor.revents & (POLLERR | POLLHUP))
            return false;
        const ssize_t nWritten = ::send(socket.native_handle(), strBytes.data() + nSent, strBytes.size() - nSent,
                                        MSG_DONTWAIT | MSG_NOSIGNAL);
        if (nWritten < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (nWritten > 0)
            nSent += static_cast<size_t>(nWritten);
    }
    return true;
}

bool CSisFaultPort::Drip(tcp::socket& socket, const std::string& strBytes, bool bChunked)
{
    for (const char ch : strBytes) {
        if (!Send(socket, bChunked ? Chunk(std::string(1, ch)) : std::string(1, ch)))
            return false;
        std::this_thread::sleep_for(kDripPause);
    }
    return true;
}

void CSisFaultPort::StreamNumbers(tcp::socket& socket, bool bChunked)
{
    std::string strBlock;
    while (strBlock.size() < 16 * 1024)
        strBlock += "1,";
    if (!Send(socket, bChunked ? Chunk("[") : std::string("[")))
        return;
    for (size_t nSent = 0; nSent < kMaxStreamBytes; nSent += strBlock.size()) {
        if (!Send(socket, bChunked ? Chunk(strBlock) : strBlock))
            return;
    }
}

void CSisFaultPort::Answer(tcp::socket& socket)
{
    constexpr size_t kMaxRequest = 64 * 1024 * 1024;
    boost::asio::streambuf buffer(kMaxRequest);
    const size_t nHeadLength = boost::asio::read_until(socket, buffer, "\r\n\r\n");
    std::string strHead(boost::asio::buffers_begin(buffer.data()), boost::asio::buffers_begin(buffer.data()) + nHeadLength);
    buffer.consume(nHeadLength);
    // The body is read so that the client's send completes before the answer.
    size_t nContentLength = 0;
    const std::string strKey = "\r\ncontent-length: ";
    std::string strLower = strHead;
    for (char& ch : strLower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const size_t nPos = strLower.find(strKey);
    if (nPos != std::string::npos)
        nContentLength = std::stoul(strHead.substr(nPos + strKey.size()));
    if (nContentLength > buffer.size())
        boost::asio::read(socket, buffer, boost::asio::transfer_exactly(std::min(nContentLength, kMaxRequest) - buffer.size()));
    const size_t nPathStart = strHead.find(' ') + 1;
    if (StartsWith(strHead, nPathStart, "/cut/")) {
        const std::string strAnswer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n"
                                      "Connection: close\r\n\r\n{\"status\":\"success\",\"details\":[{\"id\":1,\"na";
        boost::asio::write(socket, boost::asio::buffer(strAnswer));
    } else if (StartsWith(strHead, nPathStart, "/silent/")) {
        Hold(socket);
    } else if (StartsWith(strHead, nPathStart, "/drip_head/")) {
        Drip(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}", false);
    } else if (StartsWith(strHead, nPathStart, "/drip/")) {
        if (Send(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000000\r\n\r\n"))
            Drip(socket, "{\"details\":[" + std::string(1000000, ' '), false);
    } else if (StartsWith(strHead, nPathStart, "/drip_chunked/")) {
        if (Send(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"))
            Drip(socket, std::string(1000000, ' '), true);
    } else if (StartsWith(strHead, nPathStart, "/redirect/")) {
        Send(socket, "HTTP/1.1 302 Found\r\nLocation: " + m_strRedirectTarget +
                         "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    } else if (StartsWith(strHead, nPathStart, "/big_length/")) {
        if (Send(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1073741824\r\n\r\n"))
            StreamNumbers(socket, false);
    } else if (StartsWith(strHead, nPathStart, "/big_stream/")) {
        if (Send(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n"))
            StreamNumbers(socket, false);
    } else if (StartsWith(strHead, nPathStart, "/big_chunked/")) {
        if (Send(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"))
            StreamNumbers(socket, true);
    }
}
