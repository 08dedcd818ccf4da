#include "SisFaultPort.h"

#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <istream>
#include <string>

using boost::asio::ip::tcp;

CSisFaultPort::CSisFaultPort() : m_acceptor(m_context)
{
}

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
}

void CSisFaultPort::Serve()
{
    while (!m_bStop) {
        tcp::socket socket(m_context);
        boost::system::error_code error;
        m_acceptor.accept(socket, error);
        if (error || m_bStop)
            return;
        try {
            Answer(socket);
        } catch (const std::exception&) {
            // A client that went away first ends only its own exchange.
        }
        socket.shutdown(tcp::socket::shutdown_both, error);
        socket.close(error);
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
    if (strHead.compare(nPathStart, 5, "/cut/") == 0) {
        const std::string strAnswer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n"
                                      "Connection: close\r\n\r\n{\"status\":\"success\",\"details\":[{\"id\":1,\"na";
        boost::asio::write(socket, boost::asio::buffer(strAnswer));
    }
}
